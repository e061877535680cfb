// CPaneFrameWnd: the floating frame of a toolbar. The floating bar stays
// Qt's own floating toolbar, so the frame's dock layout keeps it and a drag
// of its handle moves it or docks it again: the handle is the frame's
// caption. The window is an ordinary tool window of its frame window,
// which the window manager stacks with the frame and its dialogs. The frame
// answers what a point of the window is (HitTest) and how many panes it
// holds. A bar makes its frame from its mini-frame class when it floats and
// deletes it when it docks.
#pragma once

#include "afx/dock/docking.h"
#include "afx/obj/object.h"

#include <QRect>

class CMFCToolBar;

enum : int { HTBORDER = 18 };

class CPaneFrameWnd : public CObject {
    DECLARE_DYNCREATE(CPaneFrameWnd)
public:
    CPaneFrameWnd() = default;

    // Binds the frame to a floating bar; false when the bar has no window
    // or does not float.
    virtual bool Create(CMFCToolBar* bar);
    CMFCToolBar* GetPane() const { return bar_; }

    // What the point (screen coordinates) of the floating window is:
    // HTCAPTION on the handle (HTCLIENT when detectCaption is false),
    // HTBORDER on the window's edge, HTCLIENT on the buttons, HTNOWHERE
    // outside or while hidden.
    virtual int HitTest(CPoint point, bool detectCaption) const;
    // The panes the frame holds: 1 while the bar's window exists, and 1
    // while it is also shown.
    virtual int GetPaneCount() const;
    virtual int GetVisiblePaneCount() const;
    // The rectangle where the bar would dock if dropped at the point, and
    // whether it would become a tab: a toolbar shows none.
    virtual bool CalcExpectedDockedRect(CPoint point, CRect& rect, bool& tab) const;

    // The caption (the handle) in screen coordinates; empty for a bar that
    // cannot move.
    QRect captionRect() const;

private:
    CMFCToolBar* bar_ = nullptr;
};
