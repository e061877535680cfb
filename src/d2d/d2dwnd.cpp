// The Direct2D window base: render-target support, the draw message, focus
// on click.
#include "d2d/d2dwnd.h"

#include "afx/cmd/message_map.h"
#include "afx/d2d/window_render.h"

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

int D2DWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    EnableD2DSupport();
    return 0;
}

void D2DWnd::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    if (widget() != nullptr && !widget()->hasFocus())
        widget()->setFocus(Qt::MouseFocusReason);
}

LRESULT D2DWnd::OnDraw2DMessage(WPARAM, LPARAM lParam)
{
    Draw(reinterpret_cast<CRenderTarget*>(lParam));
    return 1;
}

} // namespace Kestrova
