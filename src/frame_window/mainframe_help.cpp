// The main frame's F1 hit test: the pane under a screen point answers its
// help id, which opens the help as a context.
#include "frame_window/mainframe.h"

#include "frame_window/mainframe_private.h"
#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/palette/palettepanel.h"

#include "afx/wnd/input_keys.h"

#include <QCursor>
#include <QDockWidget>
#include <QGuiApplication>

namespace Kestrova {

namespace {

// Turns a screen point into a help id by asking the panes in a fixed order, with 0 meaning no
// answer. The lookups here test the point with paneHolds before they ask the pane itself, and
// PaneHelpIdAt chains them and returns the first nonzero id. OnPaneHelpKey feeds it the cursor
// position, while ContextHelpIdAt feeds it a given point and falls back to the base frame.
int convertPanelHelpId(const MainFramePrivate& d, std::size_t kind, QPoint screenPoint)
{
    // With two panels, kind 2 fails 2 < 2 and gives null, so paneHolds must answer false for null:
    // the pane is dereferenced right after.
    const ConvertPanel* pane = kind < d.convertPanels.size() ? d.convertPanels[kind].get() : nullptr;
    return MainFramePrivate::paneHolds(pane, screenPoint) ? pane->HelpIdFromPoint(screenPoint) : 0;
}

} // namespace

int MainFrame::ConvertPanel0HelpId(QPoint screenPoint) const { return convertPanelHelpId(*d_, 0, screenPoint); }
int MainFrame::ConvertPanel1HelpId(QPoint screenPoint) const { return convertPanelHelpId(*d_, 1, screenPoint); }
int MainFrame::ConvertPanel2HelpId(QPoint screenPoint) const { return convertPanelHelpId(*d_, 2, screenPoint); }

int MainFrame::PalettePanelHelpId(QPoint screenPoint) const
{
    // The first pane that holds the point ends the search, even when its own answer is 0.
    for (const auto& pane : d_->palettePanels)
        if (MainFramePrivate::paneHolds(pane.get(), screenPoint))
            return pane->HelpIdFromPoint(screenPoint);
    return 0;
}

unsigned MainFrame::CheckerPanelHelpId(QPoint screenPoint) const
{
    const CheckerPanel* pane = GetCheckerPanel();
    return MainFramePrivate::paneHolds(pane, screenPoint) ? pane->HelpHitTest(screenPoint) : 0;
}

int MainFrame::ColorPanelHelpId(QPoint screenPoint) const
{
    const ColorPanel* pane = GetColorPanel();
    return MainFramePrivate::paneHolds(pane, screenPoint) ? pane->HelpIdFromPoint(screenPoint) : 0;
}

std::uint32_t MainFrame::PaneHelpIdAt(QPoint screenPoint) const
{
    // The cut pane holds an eyedropper and a palette pane of its own: it
    // answers first.
    for (const int id :
         {CutPanelHelpId(screenPoint), ConvertPanel0HelpId(screenPoint), ConvertPanel1HelpId(screenPoint),
          ConvertPanel2HelpId(screenPoint), PalettePanelHelpId(screenPoint)})
        if (id != 0)
            return std::uint32_t(id);
    // Kept out of the list above because its id is unsigned, and a braced list needs one element
    // type.
    if (const unsigned id = CheckerPanelHelpId(screenPoint); id != 0)
        return id;
    if (const int id = ColorPanelHelpId(screenPoint); id != 0)
        return std::uint32_t(id);
    // Asked last, so its 0 becomes the overall answer.
    return SpoitPanelHelpId(screenPoint);
}

// Modifiers must be exactly none, so Ctrl+F1 returns false too.
bool MainFrame::OnPaneHelpKey(const MSG& msg)
{
    // Shift+F1 is the accelerator of the context-help mode.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1 || QGuiApplication::keyboardModifiers() != Qt::NoModifier)
        return false;
    const std::uint32_t id = PaneHelpIdAt(QCursor::pos());
    if (id == 0)
        return false;
    WinHelpInternal(id, HELP_CONTEXT);
    return true;
}

UINT_PTR MainFrame::ContextHelpIdAt(QPoint screen) const
{
    const std::uint32_t id = PaneHelpIdAt(screen);
    return id != 0 ? id : UiMDIFrameWndEx::ContextHelpIdAt(screen);
}

} // namespace Kestrova
