// TimeSheetView: the view of a time sheet document. It hosts the sheet's
// grid editor at the view's left, as wide as the grid, hands the document's update
// hints to it and lets it answer commands first, so the sheet's keys and
// menu commands reach the grid wherever the focus is in the frame.
//
// TimeSheetFrame: the MDI child frame of a time sheet.
#pragma once

#include "afx/doc/view.h"
#include "frame_window/childframe.h"
#include "time_sheet/time_sheet_editor.h"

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

class TimeSheetFrame : public CChildFrame {
    DECLARE_DYNCREATE(TimeSheetFrame)
public:
    TimeSheetFrame() = default;
    ~TimeSheetFrame() override = default;
};

} // namespace Kestrova
