// CMultiPaneFrameWnd: a floating frame that holds several panes; stands on
// a frameless tool window of the frame (widget(); the panes' captions are
// its only title, its border resizes it) around a QMainWindow (inner()) in
// which the panes' QDockWidgets dock, one below the other. It adds adding and taking
// out panes (a pane taken out docks at its frame's side again, but one
// another frame takes goes there straight; the frame closes when its last
// pane goes), maximising and restoring, and what a
// maximised frame refuses: panes docked onto it, resizing, a drag by its
// caption, a border; a double click maximises or restores it when it is
// maximised or holds a pane that may not dock, and docks its panes back
// otherwise; a move of a maximised frame (OnMoving, also fed from the
// window's own moves) restores it first. A frame that FloatPane made
// (auto-delete) ends when its last pane leaves.
#pragma once

#include "afx/dock/docking.h"

#include <QRect>

#include <vector>

class QMainWindow;

class CMultiPaneFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CMultiPaneFrameWnd)
public:
    CMultiPaneFrameWnd() = default;
    ~CMultiPaneFrameWnd() override;

    // A frame at rect (screen coordinates) over the frame window.
    virtual bool Create(CFrameWnd* frame, const CRect& rect);
    QMainWindow* inner() const { return inner_; }

    // The pane docks in this frame, below the last one; a pane of another
    // floating frame comes straight from it.
    bool AddPane(CDockablePane* pane);
    // The pane docks at its frame's left side again.
    bool RemovePane(CDockablePane* pane) { return takeOut(pane, true); }
    int GetPaneCount() const { return int(panes_.size()); }
    CDockablePane* GetPane(int index) const;
    // Every pane back at its frame's side; the frame closes.
    void DockPanesBack();
    // The window shows while a pane of it shows (raised over its frame on
    // request, as a pane shown by its command is), and hides when none
    // does, so that no empty frame stays.
    void ShowWithPanes(bool raise);

    bool IsMaximized() const;
    void Maximize();
    void Restore();
    // The place of the window when not maximised (screen coordinates).
    QRect normalPlace() const;

    virtual bool CanBeDockedToPane(const CDockablePane* pane) const;
    // The border around the panes: none while maximised.
    virtual CRect CalcBorderSize() const;
    // Whether the frame may be resized: not while maximised.
    virtual bool CanResize() const { return !IsMaximized(); }
    // A drag by the caption (no handle) starts only when not maximised.
    virtual bool EnterDragMode(HWND handle);
    // Whether a move goes on: a maximised frame is restored instead.
    virtual bool OnMoving();
    void OnLButtonDblClk(UINT flags, CPoint point) override;

    // The frame deletes itself when its window ends, and ends its window
    // when its last pane leaves.
    void setAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }
    void OnDestroy() override;
    void PostNcDestroy() override;

    // The floating frames of several panes over frame, in creation order.
    static std::vector<CMultiPaneFrameWnd*> framesOf(const CFrameWnd* frame);

private:
    friend class MultiPaneMoveWatch;
    // A move of the window while maximised that the frame did not make.
    void windowMoved();
    // The window is named as its first pane, for the window manager's lists.
    void nameWindow();
    // The pane out of this frame, docked at its frame's left side again
    // (dockBack) or left undocked for another floating frame to take.
    bool takeOut(CDockablePane* pane, bool dockBack);
    CFrameWnd* frame_ = nullptr;
    bool autoDelete_ = false;
    bool changingState_ = false;
    QRect normalPlace_; // the place before the frame was maximised
    QRect firstPlace_;  // the place of a frame made before its frame showed
    QMainWindow* inner_ = nullptr;
    std::vector<CDockablePane*> panes_;
};
