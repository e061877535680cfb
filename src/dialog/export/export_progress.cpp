/*
 * Drives one export run from window timers: the start tick creates the worker and queues the jobs,
 * refresh ticks move the bar and copy the worker's lines, and the refresh that finds the worker
 * idle drains the rest and ends the run. A run has three phases, told apart by ended_ and
 * runningTimer_: not started, running, ended. StopOrEnd reads them in that light for the stop
 * button, Escape and the close box. The worker pushes nothing to the window; log, errors and count
 * are fetched through its locked calls.
 */
#include "dialog/export/export_progress.h"

#include "main/batch_job.h"

#include "afx/app/winapp.h"
#include "afx/bar/status_bar.h"
#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/file/atomic_file.h"
#include "common/os/desktop.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "frame_window/mainframe.h"
#include "frame_window/status_bar.h"
#include "main/local_time.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\export\\exportprogress";

CWnd* windowOf(HWND hwnd) { return hwnd == nullHwnd ? nullptr : CWnd::FromHandle(hwnd); }

} // namespace

const MessageMap* ExportMsgDlg::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&ExportMsgDlg::OnStop>(stopId),
    };
    static constexpr MessageMap map{&UiDialog::GetThisMessageMap, entries};
    return &map;
}

ExportMsgDlg::ExportMsgDlg(Export::Settings& settings, bool autoClose, HWND ownerWindow)
    : UiDialog(templateId, windowOf(ownerWindow)), settings_(&settings), autoClose_(autoClose),
      ownerWindow_(ownerWindow), worker_(Property::theProp.mainSection.batchThreadPriority.get(),
                                         Property::theProp.mainSection.batchProcessPriority.get())
{
}

ExportMsgDlg::~ExportMsgDlg() { worker_.Stop(); }

// errorLogWritten counts only together with IDOK: a stopped export gives 2 whether or not it had
// error lines.
int ExportMsgDlg::RunnerResult(std::intptr_t modalResult, bool errorLogWritten)
{
    if (modalResult != IDOK)
        return 2;
    return errorLogWritten ? 1 : 0;
}

bool ExportMsgDlg::DestroyWindow()
{
    // The worker is joined while the window still exists. The destructor's second Stop then finds
    // no thread and returns at once.
    worker_.Stop();
    return UiDialog::DestroyWindow();
}

bool ExportMsgDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    logBox_ = item<CMultiLineEdit>(logId);
    progress_ = item<CProgressCtrl>(progressId);
    stopButton_ = item<CButton>(stopId);
    // The jobs are collected in the first tick, not here, so initialisation returns first. Until
    // that tick runningTimer_ is 0, which StopOrEnd reads as "nothing written yet".
    SetTimer(startTimer, 100);
    return true;
}

void ExportMsgDlg::OnOK()
{
    if (ended_)
        EndDialog(IDOK);
}

void ExportMsgDlg::OnStop() { StopOrEnd(IDOK); }

void ExportMsgDlg::OnCancel()
{
    if (!StopOrEnd(IDCANCEL))
        return;
    // Reached only while the export runs. OnRefresh sets the button's text again and enables it
    // once the worker is idle, so that it can close the dialog.
    SetDlgItemText(stopId, to_wstring(16385));
    if (stopButton_)
        stopButton_->EnableWindow(false);
}

bool ExportMsgDlg::StopOrEnd(int afterEnd)
{
    // ended_ has to be tested before runningTimer_: OnRefresh sets runningTimer_ back to 0 at the
    // end, so the test for 0 alone would take a finished run for one that had not started and
    // answer IDCANCEL.
    if (ended_) {
        EndDialog(afterEnd);
        return false;
    }
    // Set only before the end, so it keeps meaning "stopped early": ProgressStep freezes the bar
    // on it and an unattended dialog ends with IDCANCEL.
    cancelled_ = true;
    if (runningTimer_ == 0) {
        // Nothing was written, and nothing will be.
        KillTimer(startTimer);
        EndDialog(IDCANCEL);
        return false;
    }
    worker_.Cancel();
    return true;
}

void ExportMsgDlg::OnTimer(UINT_PTR id)
{
    if (MainFrame::routingCommand)
        return;
    switch (id) {
    case startTimer: RunInErrorLadderBox({sourceName, __LINE__, QString(), QString()}, [&] { OnStart(); }); break;
    case refreshTimer: RunInErrorLadderBox({sourceName, __LINE__, QString(), QString()}, [&] { OnRefresh(); }); break;
    case memoryTimer:
        RunInErrorLadderBox({sourceName, __LINE__, QString(), QString()},
                            [&] { SetDlgItemText(memoryId, FormatMemoryStatus(true)); });
        break;
    default: UiDialog::OnTimer(id); break;
    }
}

void ExportMsgDlg::OnStart()
{
    KillTimer(startTimer);
    // Timers and the folder text follow whatever the start gave, so that a
    // failed start ends the dialog at the first refresh.
    RunInErrorLadderBox({sourceName, __LINE__, QString(), settings_->dir().toQString()}, [&] {
        // Without a worker IsIdle answers true, and that is how the first refresh comes to end the
        // run.
        if (!worker_.Start())
            return;
        total_ = worker_.AddJobs(*settings_);
        if (progress_) {
            progress_->SetPos(0);
            // The bar takes signed 32-bit positions, so a larger total is cut to INT32_MAX.
            progress_->SetRange(0, std::int32_t(std::min<std::uint64_t>(total_, INT32_MAX)));
        }
    });
    SetTimer(memoryTimer, 500);
    runningTimer_ = std::int32_t(refreshTimer);
    SetTimer(refreshTimer, 100);
    SetDlgItemText(folderId, settings_->dir().toQString());
}

void ExportMsgDlg::OnRefresh()
{
    // Idle is tested before the lists are fetched. A job's lines are in the lists before the
    // worker drops its busy flag, so the final LogStep and ErrorStep below find them.
    if (!worker_.IsIdle()) {
        ProgressStep();
        LogStep();
        return;
    }
    KillTimer(refreshTimer);
    runningTimer_ = 0;
    ended_ = true;
    SetDlgItemText(stopId, to_wstring(16384));
    if (stopButton_)
        stopButton_->EnableWindow(true);
    ProgressStep();
    LogStep();
    ErrorStep();
    // An unattended export is one cut of a run, whose end sounds once; a
    // watched one sounds at its end, stopped or not.
    if (autoClose_)
        PostMessage(WM_COMMAND, cancelled_ ? IDCANCEL : IDOK);
    else
        PlayJobDoneSound();
}

void ExportMsgDlg::ProgressStep()
{
    // After a cancel the worker sets its count to 0, which would make the bar jump to full; it
    // stays where the stop found it.
    if (cancelled_ || !progress_)
        return;
    // With 40 files queued and 12 remaining the position is 28.
    const std::int32_t position = std::int32_t(total_ - worker_.GetRemaining());
    if (position != shownProgress_) {
        shownProgress_ = position;
        progress_->SetPos(position);
    }
}

void ExportMsgDlg::AppendLog(const std::deque<QString>& lines)
{
    if (!logBox_)
        return;
    QPlainTextEdit* box = logBox_->edit();
    for (const QString& line : lines) {
        // textCursor() returns a copy. It is moved to the end because the user may have put the
        // cursor elsewhere, and only setTextCursor makes the box follow it.
        QTextCursor cursor = box->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(line + u'\n');
        box->setTextCursor(cursor);
        box->ensureCursorVisible();
    }
}

void ExportMsgDlg::LogStep()
{
    std::deque<QString> lines;
    std::deque<fos::wpath_class> files;
    // The lists are emptied even without an owner window, so that they do not grow over the run.
    worker_.TakeLog(lines, files);
    AppendLog(lines);
    if (ownerWindow_ == nullHwnd)
        return;
    for (const fos::wpath_class& file : files)
        if (fos::is_regular(fos::status(file)))
            ::PostMessage(ownerWindow_, WM_FILE_CHANGED, 0, 0,
                          std::make_unique<PathsPayload>(file.toQString().toStdU16String()));
}

void ExportMsgDlg::ErrorStep()
{
    std::deque<QString> lines;
    worker_.TakeErrors(lines);
    if (lines.empty())
        return;
    lines.push_front(to_wstring(4849));
    // Errors always make the end message report them; a log that cannot
    // be written leaves them in the box.
    errorLogWritten_ = true;
    // The order matters: a watched dialog never tries the file, and an unattended one falls back
    // to the box when WriteErrorLog answers false.
    if (!autoClose_ || !WriteErrorLog(lines))
        AppendLog(lines);
}

bool ExportMsgDlg::WriteErrorLog(const std::deque<QString>& lines)
{
    const fos::wpath_class path = CutPath::ownPlace(settings_->dir(), CutPlace::ExportLog);
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    // Replaced whole within the cut folder, as the job logs are.
    try {
        // Only a write error becomes false; other exceptions pass through.
        WriteJobLog(path, text, CutPath::boundOf(settings_->dir()));
    } catch (const File::WriteError&) {
        return false;
    }
    OS::play(path.toQString());
    return true;
}

} // namespace Kestrova
