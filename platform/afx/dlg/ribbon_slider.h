// CMFCRibbonSlider: the class library's ribbon slider element, hosted by a
// window outside any ribbon. It has no widget of its own: the host gives it
// its rectangle, mouse input and paint requests (QPainter), and it asks its
// parent window to repaint (GetParentWnd). Parts, as HitTest numbers them:
// 0 the thumb, 1 the channel, 2 the zoom-in button (right end), 3 the
// zoom-out button (left end), -1 none. A press on a zoom button steps by
// the page size, on the channel moves a page towards the point, on the
// thumb drags it; every change of position sends the element's command
// (WM_COMMAND with its id) to the parent. SliderLayout is the plain
// geometry.
#pragma once

#include "afx/wnd/rect.h"
#include "afx/wnd/wnd.h"

class QPainter;

struct SliderLayout {
    CRect bounds;
    bool zoomButtons = true;
    CRect zoomOut() const;
    CRect zoomIn() const;
    CRect channel() const;
    // The thumb for a position within [minimum, maximum].
    CRect thumb(int pos, int minimum, int maximum) const;
    // The position of a point on the channel, clamped into the range.
    int positionAt(int x, int minimum, int maximum) const;
};

class CMFCRibbonSlider {
public:
    explicit CMFCRibbonSlider(UINT id = 0, int width = 100);
    virtual ~CMFCRibbonSlider() = default;

    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    void SetPos(int pos, bool redraw = true);
    int GetPos() const { return pos_; }
    void SetPageSize(int page) { page_ = std::max(1, page); }
    int GetPageSize() const { return page_; }
    void SetZoomButtons(bool show = true) { layout_.zoomButtons = show; }
    bool HasZoomButtons() const { return layout_.zoomButtons; }
    void SetRect(const CRect& rect) { layout_.bounds = rect; }
    CRect GetRect() const { return layout_.bounds; }
    const SliderLayout& layout() const { return layout_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    UINT GetID() const { return id_; }

    int HitTest(CPoint point) const;
    // The part under the pointer is drawn hot.
    void SetHotPart(int part) { hot_ = part; }
    int GetHotPart() const { return hot_; }

    void OnDraw(QPainter& painter) const;
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);

    // The window that shows the element (repainted on changes, told of
    // commands).
    virtual CWnd* GetParentWnd() const { return nullptr; }

protected:
    // Sends the command to the parent window.
    virtual void NotifyCommand();

private:
    void moveTo(int pos);

    UINT id_;
    int min_ = 0, max_ = 100, pos_ = 0, page_ = 10;
    SliderLayout layout_;
    bool enabled_ = true;
    int hot_ = -1;
    bool dragging_ = false;
};
