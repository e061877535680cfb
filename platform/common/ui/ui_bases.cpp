/*
 * Refreshes MDI tabs, builds toolbars from resource numbers and lays button images over white.
 */
#include "common/ui/ui_bases.h"

#include "afx/res/resources.h"

#include <QPainter>
#include <QToolBar>

namespace Kestrova {

void UiMDIFrameWndEx::ClearRemovedMDITabs()
{
    // Does nothing until the client area has a window and shows tabbed groups.
    if (m_wndClientArea.GetSafeHwnd() != nullHwnd && m_wndClientArea.IsMDITabbedGroup())
        m_wndClientArea.UpdateMDITabbedGroups(false);
}

bool ToolBarBase::Create(CFrameWnd* parent)
{
    if (!CreateEx(parent, 0, idw_))
        return false;
    // A missing name only leaves the title unset; creation goes on.
    if (const QString name = AfxLoadString(idv_); !name.isEmpty())
        toolBar()->setWindowTitle(name);
    return LoadToolBar(idr_);
}

void ToolBarBase::whitenBackground(QImage& strip)
{
    if (strip.isNull())
        return;
    QImage white(strip.size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    {
        QPainter p(&white);
        p.drawImage(0, 0, strip);
    }
    // Returns to the strip's own format; a fully transparent pixel is now white.
    strip = white.convertToFormat(strip.format());
}

void ToolBarBase::ChangeImagesBackWhite(ToolBarBase* /*bar*/, CMFCToolBarImages& images)
{
    whitenBackground(images.strip());
}

} // namespace Kestrova
