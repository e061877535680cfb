// TimeSheetView: the view of a time sheet document. It draws nothing
// itself: the dialog bar (TimeSheetDlg) runs across its top and the grid
// editor fills the rest. The document's hints All and the three texts'
// (and undo, redo and the settings: Undone, Redone, SheetReplaced) give the
// bar the sheet's texts; every hint goes to the editor. Commands go to the part that has the focus, then to the
// frame preview, then along the usual route.
//
// TimeSheetFrame: the MDI child frame of a time sheet, split by a static
// splitter into the sheet view and the frame preview (TsView) in one of
// four layouts, fixed from the layout setting when the frame is made. Each
// activation links the preview and the editor and switches the preview's
// engine on or off; the active frame binds the tool box and the option bar
// to the preview.
#pragma once

#include "afx/doc/view.h"
#include "afx/frame/splitter.h"
#include "frame_window/childframe.h"
#include "time_sheet/time_sheet_dlg.h"
#include "time_sheet/time_sheet_editor.h"

#include <QObject>

#include <memory>

namespace Kestrova {

class TsView;

class TimeSheetView : public CView, public TimeSheetEditorOwner {
    DECLARE_DYNCREATE(TimeSheetView)
public:
    TimeSheetView();
    ~TimeSheetView() override;

    TimeSheetDocument* GetTimeSheetDocument() const override;
    // Tab in the grid: the bar's title box takes the focus.
    void FocusTitle() override;
    // Tab on the bar's play button: the grid takes the focus.
    void FocusEditor();
    void SetCursorLock(bool locked);
    void Play();
    // The frame's preview, linked with the editor (once per preview).
    void AttachPreview(TsView* preview);
    TimeSheetEditor* editor() const { return editor_.get(); }
    TimeSheetDlg* bar() const { return bar_.get(); }
    TsView* preview() const { return preview_; }

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldFocus) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

private:
    void Layout();
    void RefreshTitle();
    void RefreshCut();
    void RefreshMemo();
    TsView* preview_ = nullptr;
    HWND previewHandle_ = nullHwnd;
    std::unique_ptr<TimeSheetDlg> bar_;
    std::unique_ptr<TimeSheetEditor> editor_;
};

// Where the sheet and the preview go: layout 0 sheet left, 1 sheet right
// (one row of two columns), 2 sheet on top, 3 sheet below (two rows); any
// other layout is 0. Side by side, the sheet is as wide as the most layer
// columns (5 down to 1) that fit with the frame column and a scroll bar
// (one column when none fits), and the preview takes the rest (none in a
// narrower window); one above
// the other, each pane asks for half the height.
struct TimeSheetPanes {
    int layout = 0;
    int rows = 1, columns = 2;
    int sheetRow = 0, sheetColumn = 0;
    int previewRow = 0, previewColumn = 1;
    CSize sheetSize, previewSize;
};
TimeSheetPanes PlanTimeSheetPanes(int layout, int width, int height, int columnWidth, int frameColumnWidth,
                                  int scrollExtent);

class TimeSheetFrame : public CChildFrame {
    DECLARE_DYNCREATE(TimeSheetFrame)
public:
    TimeSheetFrame();
    ~TimeSheetFrame() override;

    bool OnCreateClient(CCreateContext* context) override;
    // The panes take their planned sizes once the splitter has a size of
    // its own; after that the user's bar positions stand.
    void OnSize(UINT type, int cx, int cy) override;
    void OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated) override;
    // The panes go first: a deactivation while the frame is torn down
    // links nothing.
    void OnDestroy() override;
    // While this frame is active: the tool box and the option bar show the
    // preview's tool.
    void UpdateToolBars();
    bool isActive() const { return active_; }
    int layout() const { return layout_; }
    const TimeSheetPanes& panes() const { return panes_; }
    TsView* preview() const { return preview_; }
    TimeSheetView* sheetView() const { return sheetView_; }
    CSplitterWnd& splitter() { return splitter_; }

private:
    int layout_;
    bool active_ = false;
    TimeSheetPanes panes_;
    TsView* preview_ = nullptr;
    TimeSheetView* sheetView_ = nullptr;
    CSplitterWnd splitter_;
    bool panesSized_ = false;
    // The queued sizing's context: it dies with this object, so a frame
    // abandoned before the call drops it.
    std::unique_ptr<QObject> sizing_ = std::make_unique<QObject>();
};

} // namespace Kestrova
