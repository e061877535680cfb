// CMultiPaneFrameWnd: a floating frame that holds several panes; stands on
// a tool window (widget()) around a QMainWindow (inner()) in which the
// panes' QDockWidgets dock, one below the other. It adds adding and taking
// out panes (a pane taken out docks at its frame's side again; the frame
// closes when its last pane goes), maximising and restoring, and what a
// maximised frame refuses: panes docked onto it, resizing, a drag by its
// caption, a border; a double click maximises or restores it when it is
// maximised or holds a pane that may not dock, and docks its panes back
// otherwise; a move of a maximised frame restores it first.
#pragma once

#include "afx/dock/docking.h"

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

    // The pane docks in this frame, below the last one.
    bool AddPane(CDockablePane* pane);
    // The pane docks at its frame's left side again.
    bool RemovePane(CDockablePane* pane);
    int GetPaneCount() const { return int(panes_.size()); }
    CDockablePane* GetPane(int index) const;
    // Every pane back at its frame's side; the frame closes.
    void DockPanesBack();

    bool IsMaximized() const;
    void Maximize();
    void Restore();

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

private:
    CFrameWnd* frame_ = nullptr;
    QMainWindow* inner_ = nullptr;
    std::vector<CDockablePane*> panes_;
};
