// ExportMsgDlg: the modal dialog under which the cel images of one cut
// folder are exported. It owns one Export::Thread, hands it the folder's
// settings and polls it every 100 ms: the bar follows the remaining count,
// the log box gets the worker's lines, every written file is announced to
// the owner window (WM_FILE_CHANGED with its path), and at the end the
// error lines are shown in the log box or, when the dialog closes by
// itself, written to "ExportError.txt" in the cut folder and opened. The
// stop button, Escape and the close box stop the export at once (the
// worker after the file in hand); Enter ends the dialog only after the end.
//
// Timers: 100 starts the export once, 110 shows the memory status every
// 500 ms, 120 refreshes while the export runs. A tick while the main frame
// routes a command is skipped; the next one catches up.
#pragma once

#include "common/property/export_settings.h"
#include "common/ui/ui_dialog.h"
#include "dialog/export/export_thread.h"
#include "resource_ids.h"

#include <cstdint>
#include <deque>

class CButton;
class CMultiLineEdit;
class CProgressCtrl;

namespace Kestrova {

class ExportMsgDlg : public UiDialog {
public:
    enum : UINT {
        templateId = IDD_EXPORT_PROGRESS,
        progressId = IDC_PROGRESS,
        logId = IDC_EDIT_1,
        stopId = IDC_BUTTON_1,
        memoryId = IDC_LABEL_1,
        folderId = IDC_LABEL_2
    };
    enum : UINT_PTR { startTimer = 100, memoryTimer = 110, refreshTimer = 120 };

    // settings stay alive until the dialog is gone; ownerWindow (none:
    // null) is the parent and receives the written-file notices.
    ExportMsgDlg(Export::Settings& settings, bool autoClose, HWND ownerWindow);
    ~ExportMsgDlg() override;

    // Error lines were shown in the log box or written to the error log.
    bool errorLogWritten() const { return errorLogWritten_; }
    // The code of the export's end message: 0 IDOK without errors, 1 IDOK
    // with errors, 2 any other end.
    static int RunnerResult(std::intptr_t modalResult, bool errorLogWritten);

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    bool DestroyWindow() override;
    bool OnInitDialog() override;
    // Enter ends the dialog with IDOK once the export has ended, and does
    // nothing before: it stops no export.
    void OnOK() override;
    // Escape and the close box: while the export runs they stop it, the
    // button reading "停止中..." and disabled; before the start, as the stop
    // button; after the end IDCANCEL.
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

private:
    // The stop button: while the export runs it stops it and keeps its
    // text; otherwise as StopOrEnd with IDOK.
    void OnStop();
    // After the end: ends the dialog with afterEnd. Before the start:
    // IDCANCEL, and nothing is written. While the export runs: stops it
    // (the worker logs that the user stopped it) and returns true.
    bool StopOrEnd(int afterEnd);
    void OnStart();
    void OnRefresh();
    void ProgressStep();
    void LogStep();
    void ErrorStep();
    void AppendLog(const std::deque<QString>& lines);
    // Writes the lines after the log header; false when the file could not
    // be opened or written.
    bool WriteErrorLog(const std::deque<QString>& lines);

    Export::Settings* settings_;
    bool autoClose_;
    HWND ownerWindow_;
    Export::Thread worker_;
    bool cancelled_ = false;
    bool ended_ = false;
    bool errorLogWritten_ = false;
    std::int32_t shownProgress_ = 0;
    std::uint64_t total_ = 0;
    std::int32_t runningTimer_ = 0;
    CMultiLineEdit* logBox_ = nullptr;
    CProgressCtrl* progress_ = nullptr;
    CButton* stopButton_ = nullptr;
};

} // namespace Kestrova
