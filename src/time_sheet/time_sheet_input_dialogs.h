// The editor's two small modal entries (dialogs 8194 and 8195), on
// UiDialog: seconds and frames (a row count to insert, at most 12 seconds,
// or a frame to jump to, at most 360 seconds), and the start, end and
// interval of a repeat input. Each opens at a screen point beside the rows
// it acts on; the class library's data exchange refuses values out of
// range.
#pragma once

#include "common/ui/ui_dialog.h"

namespace Kestrova {

class TimeSheetSecKomaDlg : public UiDialog {
public:
    // titleId IDS_SHEET_INSERT_TITLE (insert: up to 12 seconds) or
    // IDS_SHEET_JUMP_TITLE (jump: 360).
    TimeSheetSecKomaDlg(UINT titleId, int framesPerSecond, CPoint at);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int secondsLimit() const { return secondsLimit_; }
    // The help context of the insert form (the jump form keeps the
    // template's).
    static constexpr UINT insertHelpId = 8196;
    int seconds() const { return seconds_; }
    int frames() const { return frames_; }

private:
    UINT titleId_;
    int framesPerSecond_;
    int secondsLimit_;
    CPoint at_;
    int seconds_ = 0;
    int frames_ = 0;
};

class TimeSheetInputNoDlg : public UiDialog {
public:
    TimeSheetInputNoDlg(int start, int end, int interval, CPoint at);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int start() const { return start_; }
    int end() const { return end_; }
    int interval() const { return interval_; }

private:
    int start_;
    int end_;
    int interval_;
    CPoint at_;
};

} // namespace Kestrova
