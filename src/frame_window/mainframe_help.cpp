// The main frame's F1 hit test: the pane under a screen point answers its
// help id, which opens the help as a context.
#include "frame_window/mainframe.h"

#include "frame_window/mainframe_private.h"
#include "pane/dockable/checker/CheckerPanel.h"

#include "afx/wnd/input_keys.h"

#include <QCursor>
#include <QDockWidget>
#include <QGuiApplication>

namespace Kestrova {

unsigned MainFrame::CheckerPanelHelpId(QPoint screenPoint) const
{
    const CheckerPanel* pane = GetCheckerPanel();
    if (!pane || pane->GetSafeHwnd() == nullHwnd || !pane->IsVisible())
        return 0;
    const QWidget* dock = pane->dockWidget();
    if (!dock || !dock->isVisible() || !dock->rect().contains(dock->mapFromGlobal(screenPoint)))
        return 0;
    return pane->HelpHitTest(screenPoint);
}

std::uint32_t MainFrame::PaneHelpIdAt(QPoint screenPoint) const
{
    // The cut pane holds an eyedropper pane of its own: it answers first.
    if (const int id = CutPanelHelpId(screenPoint); id != 0)
        return std::uint32_t(id);
    if (const unsigned id = CheckerPanelHelpId(screenPoint); id != 0)
        return id;
    return SpoitPanelHelpId(screenPoint);
}

bool MainFrame::OnPaneHelpKey(const MSG& msg)
{
    // Shift+F1 is the accelerator of the context-help mode.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1 || QGuiApplication::keyboardModifiers() != Qt::NoModifier)
        return false;
    const std::uint32_t id = PaneHelpIdAt(QCursor::pos());
    if (id == 0)
        return false;
    WinHelpInternal(id, helpContext);
    return true;
}

} // namespace Kestrova
