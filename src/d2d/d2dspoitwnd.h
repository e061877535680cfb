// D2DSpoitWnd: the window of one reference image (an eyedropper pane's tab,
// a motion checker's tab), on D2DWnd. It owns its engine D2DSpoitView over
// the owner's view data and hands it the window's messages: paint, size,
// timers (none while the main frame routes a command), the left button and
// the view commands of the pane menus (ID_SPOIT_FIT_WINDOW to ID_SPOIT_SCROLL_BARS of the eyedropper
// pane, ID_CHECKER_ZOOM_100 to ID_CHECKER_SCROLL_BARS of the checker). The right button does nothing.
// Its scroll bars, hidden until ID_SPOIT_SCROLL_BARS (ID_CHECKER_SCROLL_BARS) shows them, follow the
// engine's zoom and centre, and dragging them scrolls the image.
#pragma once

#include "d2d/d2dwnd.h"
#include "d2d/view_scroll_bars.h"
#include "resource_ids.h"

#include <memory>

class CCmdUI;

namespace Kestrova {

class D2DSpoitView;
class D2DViewData;
class NavigatorBar;
class ScaleSlider;
class SignalColor;

class D2DSpoitWnd : public D2DWnd {
    DECLARE_DYNAMIC(D2DSpoitWnd)
public:
    D2DSpoitWnd(D2DViewData* viewData, SignalColor* colorReceiver, ScaleSlider* slider, NavigatorBar* zoomBar);
    ~D2DSpoitWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // A visible child "D2DSpoitWnd" of parent with an empty rectangle;
    // false (reported) on failure.
    bool Create(CWnd* parent, UINT id);
    // The engine; null once the window is destroyed.
    D2DSpoitView* GetSpoitView() const { return view_.get(); }

    // The eyedropper pane's scroll-bar command, under the name its pane uses.
    enum : UINT { idScrollBars = ID_SPOIT_SCROLL_BARS };

    void Draw(CRenderTarget* target) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool PreTranslateMessage(MSG* msg) override;
    // The engine's scrolling by a bar, with the scroll code and the thumb
    // position; the bars then show where it went.
    void OnHScroll(UINT code, UINT position);
    void OnVScroll(UINT code, UINT position);
    // The horizontal (0) or vertical (1) bar widget; null before creation.
    QScrollBar* ScrollBar(int index) const { return bars_.Bar(index); }

    void OnFitWindow();
    void OnFitWidth();
    void OnFitHeight();
    void OnZoom100();
    void OnToggleHandScroll();
    void OnToggleScrollBars();
    void OnUpdateFitWindow(CCmdUI* cmdUI);
    void OnUpdateFitWidth(CCmdUI* cmdUI);
    void OnUpdateFitHeight(CCmdUI* cmdUI);
    void OnUpdateZoom100(CCmdUI* cmdUI);
    void OnUpdateHandScroll(CCmdUI* cmdUI);
    void OnUpdateScrollBars(CCmdUI* cmdUI);

private:
    // The engine's cursor, asked before each mouse message as the window
    // system would.
    void SetEngineCursor();
    // Runs body on the engine (when there is one) in the error ladder.
    template <class Body>
    void withView(int line, Body&& body);

    // The bars show the engine's values; the engine learns their thickness.
    void SyncScrollBars();

    std::unique_ptr<D2DSpoitView> view_;
    ViewScrollBars bars_;
};

} // namespace Kestrova
