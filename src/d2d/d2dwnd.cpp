// The Direct2D window base: render-target support, the draw message, focus
// on click.
#include "d2d/d2dwnd.h"

#include "afx/cmd/message_map.h"
#include "afx/d2d/window_render.h"

#include <QWidget>

namespace Kestrova {

IMPLEMENT_DYNAMIC(D2DWnd, CWnd)

D2DWnd::D2DWnd() = default;
D2DWnd::~D2DWnd() = default;

const MessageMap* D2DWnd::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {onMessage<&D2DWnd::OnDraw2DMessage>(AFX_WM_DRAW2D)};
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

bool D2DWnd::CreateChild(CWnd* parent, UINT id, const QString& name)
{
    // Without a parent widget the child becomes a top-level window of its own, as Qt does for a
    // null parent.
    auto* child = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
    child->setObjectName(name);
    // Qt no longer clears the background before a paint, so Draw has to cover the whole client
    // area.
    child->setAttribute(Qt::WA_OpaquePaintEvent);
    if (!CreateEx(child, parent, id))
        return false;
    child->show();
    return true;
}

int D2DWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Derived classes call this OnCreate first and build on the support it enables.
    EnableD2DSupport();
    return 0;
}

void D2DWnd::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    // An override has to call this one to keep focus on click.
    if (widget() != nullptr && !widget()->hasFocus())
        widget()->setFocus(Qt::MouseFocusReason);
}

LRESULT D2DWnd::OnDraw2DMessage(WPARAM, LPARAM lParam)
{
    // The message carries the render target as a pointer in lParam.
    Draw(reinterpret_cast<CRenderTarget*>(lParam));
    return 1;
}

} // namespace Kestrova
