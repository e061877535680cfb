// TimeSheetView: the view of a time sheet document. It hosts the sheet's
// grid editor at the view's left, as wide as the grid, hands the document's update
// hints to it and lets it answer commands first, so the sheet's keys and
// menu commands reach the grid wherever the focus is in the frame.
//
// TimeSheetFrame: the MDI child frame of a time sheet, split by a static
// splitter into the sheet view and the frame preview (TsView) in one of
// four layouts, fixed from the layout setting when the frame is made.
#pragma once

#include "afx/doc/view.h"
#include "afx/frame/splitter.h"
#include "frame_window/childframe.h"
#include "time_sheet/time_sheet_editor.h"

#include <QObject>

#include <memory>

namespace Kestrova {

class TimeSheetView : public CView, public TimeSheetEditorOwner {
    DECLARE_DYNCREATE(TimeSheetView)
public:
    TimeSheetView();
    ~TimeSheetView() override;

    TimeSheetDocument* GetTimeSheetDocument() const override;
    // The dialog bar is not built yet: the title stays with the grid.
    void FocusTitle() override {}
    void FocusEditor();
    TimeSheetEditor* editor() const { return editor_.get(); }

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldFocus) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

private:
    void LayoutEditor();
    std::unique_ptr<TimeSheetEditor> editor_;
};

class TsView;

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
    int layout() const { return layout_; }
    const TimeSheetPanes& panes() const { return panes_; }
    TsView* preview() const { return preview_; }
    TimeSheetView* sheetView() const { return sheetView_; }
    CSplitterWnd& splitter() { return splitter_; }

private:
    int layout_;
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
