#include "dialog/other/base_msg_dlg.h"

#include "main/batch_job.h"

#include "common/cut/cut_path.h"
#include "common/error/error.h"
#include "common/error/error_ids.h"
#include "common/error/message_box.h"
#include "common/file/atomic_file.h"
#include "common/os/com_thread_init.h"
#include "common/os/desktop.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "frame_window/status_bar.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/thumb_bmp.h"
#include "main/local_time.h"

#include "afx/app/winapp.h"
#include "afx/bar/status_bar.h"
#include "afx/dlg/controls.h"
#include "afx/draw/image.h"
#include "afx/wnd/message_queue.h"
#include "pane/dockable/wnd/updates_off.h"
#include "resource_ids.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <omp.h>
#include <set>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\other\\BaseMsgDlg";

CWnd* parentFor(HWND ownerWindow)
{
    if (CWnd* owner = CWnd::FromHandle(ownerWindow))
        return owner;
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- binding

JobDialogDetail::BindingHolder::BindingHolder(std::int32_t requestedWorkers)
{
    const std::vector<int> allowed = AllowedJobProcessors();
    binding = ProcessBinding::make(requestedWorkers, Property::theProp.mainSection.batchThreadCount.get(),
                                   allowed.empty() ? nullptr : &allowed);
    // Inside a job every raster operation runs as one part: the workers are
    // the parallelism.
    SIMD::setCoreCount(1);
}

JobDialogDetail::BindingHolder::~BindingHolder() { SIMD::setCoreCount(SIMD::maxParts); }

// ---------------------------------------------------------------- the dialog

BaseMsgDlg::BaseMsgDlg(const std::int32_t& requestedWorkers, const bool& autoClose, const HWND& ownerWindow)
    : BindingHolder(requestedWorkers), UiDialog(JobTemplateFor(binding.workerCount), parentFor(ownerWindow)),
      ownerWindow_(ownerWindow), autoClose_(autoClose), workerCount_(binding.workerCount)
{
    total_ = workerCount_;
}

BaseMsgDlg::~BaseMsgDlg() { shutdown(); }

void BaseMsgDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    if (!controlsBound_)
        return;
    controlsBound_ = false;
    progressBar_ = item<CProgressCtrl>(progressControl);
    memoryText_ = item<CStatic>(memoryControl);
    settingsText_ = item<CStatic>(settingsControl);
    stopButton_ = item<CButton>(IDCANCEL);
    for (int i = 0; i < workerCount_; ++i) {
        edits_[std::size_t(i)] = item<CEdit>(firstEditControl + UINT(i));
        pictures_[std::size_t(i)] = item<CStatic>(firstPictureControl + UINT(i));
    }
}

bool BaseMsgDlg::OnInitDialog()
{
    bool ok = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        UiDialog::OnInitDialog();
        UpdateData(false);
        if (QWidget* window = widget())
            window->setWindowTitle(title_);
        if (!slots_[0].settingsName.isEmpty() && settingsText_)
            settingsText_->label()->setText(slots_[0].settingsName);
        for (int i = 0; i < workerCount_; ++i) {
            JobWorkerSlot& s = slots_[std::size_t(i)];
            if (CEdit* edit = edits_[std::size_t(i)])
                edit->edit()->setText(QStringLiteral("CPU %1").arg(i));
            if (CStatic* picture = pictures_[std::size_t(i)]) {
                const QSize size = picture->widget()->contentsRect().size();
                s.previewSize = SIMD::Size(size.width(), size.height());
            }
        }
        if (stopButton_) {
            stopButton_->button()->setText(LoadStringToWstr(IDS_JOB_STOP));
            // The keyboard goes to the one control the user acts on (stop,
            // then close), not to the first worker's read-only status box.
            stopButton_->button()->setFocus(Qt::OtherFocusReason);
        }
        doneText_ = LoadStringToWstr(IDS_JOB_DONE_SUFFIX);
        if (progressBar_) {
            // A range of 0 to 0 would make a busy bar: a job of no items
            // shows 0 of 1 and is full at its end.
            progressBar_->SetPos(0);
            progressBar_->SetRange(0, std::max(total_, 1));
        }
        SetTimer(startTimer, 500);
        ok = true;
    });
    if (!ok) {
        // The job never starts, so the close that follows must end the
        // dialog rather than wait for a job.
        openFailed_ = true;
        PostMessage(WM_CLOSE);
    }
    return ok;
}

void BaseMsgDlg::OnOK()
{
    if (!isRunning() && done_.load())
        EndDialog(IDOK);
}

void BaseMsgDlg::OnCancel()
{
    if (done_.load() || openFailed_) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!isRunning())
        return;
    paused_ = true;
    if (ShowMessageBox(IDS_JOB_STOP_QUESTION, MB_YESNO) == IDYES) {
        std::lock_guard<std::mutex> hold(dialogMutex_);
        // Only the bodies between items wait for the answer (one that threw,
        // or is past its last wait, does not): the job may have ended while
        // the question was up, and then nothing is stopped.
        if (isRunning()) {
            running_ = 0;
            cancelled_ = true;
            if (stopButton_) {
                stopButton_->button()->setText(LoadStringToWstr(IDS_JOB_STOPPING));
                stopButton_->EnableWindow(false);
            }
        }
    }
    paused_ = false;
}

void BaseMsgDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case startTimer:
        KillTimer(startTimer);
        startJob();
        break;
    case refreshTimer: {
        const bool wasDone = done_.load();
        RefreshTexts();
        if (total_ == progress_.load() && autoClose_) {
            // The last previews, before the dialog closes by itself.
            for (int round = 0; round < 100; ++round) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                RefreshPreviews();
            }
        } else
            RefreshPreviews();
        if (wasDone)
            finishTick();
        break;
    }
    case memoryTimer:
        if (memoryText_)
            memoryText_->label()->setText(FormatMemoryStatus(true));
        break;
    default: UiDialog::OnTimer(id); break;
    }
}

void BaseMsgDlg::OnDestroy()
{
    shutdown();
    UiDialog::OnDestroy();
}

void BaseMsgDlg::WaitIdle() const
{
    while (paused_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void BaseMsgDlg::SetSettingsName(const QString& name) { slots_[0].settingsName = name; }

QString BaseMsgDlg::AppendLeaf(const QString& text, const fos::wpath_class& path) { return text + path.leaf().str(); }

bool BaseMsgDlg::goOnWithItem(JobWorkerSlot& slot)
{
    if (!isRunning())
        return false;
    if (paused_.load()) {
        {
            std::lock_guard<std::mutex> hold(slot.textMutex);
            slot.statusText = LoadStringToWstr(IDS_JOB_STOPPING);
        }
        WaitIdle();
        return isRunning();
    }
    return true;
}

void BaseMsgDlg::countItem()
{
    std::lock_guard<std::mutex> hold(dialogMutex_);
    if (isRunning())
        ++progress_;
}

// ---------------------------------------------------------------- the job thread

void BaseMsgDlg::startJob()
{
    bool started = false;
    QString failure;
    {
        std::lock_guard<std::mutex> hold(dialogMutex_);
        try {
            jobThread_ = std::make_unique<std::thread>([this] { jobMain(); });
            started = true;
        } catch (...) {
            ErrorLadder::reportCurrent(failure, {sourceName, __LINE__, QStringLiteral("job thread"), {}});
        }
    }
    if (!started) {
        // No thread: the error line goes to the log, and the job counts as
        // ended so the dialog can close.
        slots_[0].errorList.push_back(failure);
        if (!logPath_.empty())
            writeErrorLog(1);
        done_ = true;
    }
    SetTimer(refreshTimer, 10);
    SetTimer(memoryTimer, 500);
}

void BaseMsgDlg::jobMain()
{
    try {
        // The team of this thread only; it ends with the thread.
        omp_set_num_threads(workerCount_);
        {
            std::lock_guard<std::mutex> hold(dialogMutex_);
            paused_ = false;
            running_ = 1;
            SIMD::setCoreCount(1);
            if (!binding.jobThreadProcessors.empty())
                BindCallingThread(binding.jobThreadProcessors);
        }
        Property::theProp.mainSection.SetThreadAffinity(workerCount_);
        SIMD::parallelFor(workerCount_, [this](std::int32_t worker) { Run(worker); });

        bool any = false;
        std::size_t longest = 0;
        for (int i = 0; i < workerCount_; ++i) {
            const auto& list = slots_[std::size_t(i)].errorList;
            longest = std::max(longest, list.size());
            for (const QString& m : list)
                any = any || !m.isEmpty();
        }
        if (any && longest > 0 && !logPath_.empty())
            writeErrorLog(longest);
        else {
            std::lock_guard<std::mutex> hold(dialogMutex_);
            if (!cancelled_)
                progress_ = total_;
        }
    } catch (...) {
        // Whatever left the steps above, the dialog must be able to close.
    }
    running_ = 0;
    done_ = true;
}

void BaseMsgDlg::Run(std::int32_t worker)
{
    if (!isRunning())
        return;
    JobWorkerSlot& s = slots_[std::size_t(worker)];
    QString message;
    const QString prefix = QStringLiteral("BaseMsgDlg::Run() : cpu = %1").arg(worker);
    RunInErrorLadder(message, {sourceName, __LINE__, prefix, {}}, [&] {
        const OS::ComThreadInit com;
        IWICImagingFactory* factory = nullptr; // the imaging helpers need none
        {
            std::lock_guard<std::mutex> hold(dialogMutex_);
            SIMD::setCoreCount(1);
            s.previewImage.image.source().setParallel(false);
            if (binding.inForce)
                BindCallingThread(binding.selection);
            Property::theProp.mainSection.SetThreadAffinity(workerCount_);
        }
        ProcessItems(worker, s, factory);
        WaitIdle();
        std::lock_guard<std::mutex> hold(s.textMutex);
        s.statusText = QStringLiteral("CPU %1 ").arg(worker) + doneText_;
    });
    if (!message.isEmpty())
        s.errorList.push_back(message);
}

void BaseMsgDlg::writeErrorLog(std::size_t longest)
{
    QString failure;
    RunInErrorLadder(failure, {sourceName, __LINE__, logPath_.toQString(), {}}, [&] {
        QString text;
        bool bitmapDC = false, dib = false;
        for (std::size_t k = 0; k < longest; ++k)
            for (int l = 0; l < workerCount_; ++l) {
                const auto& list = slots_[std::size_t(l)].errorList;
                if (k >= list.size() || list[k].isEmpty())
                    continue;
                const QString line = CutPath::toNormalDot(list[k]).str();
                bitmapDC = bitmapDC || line.contains(QLatin1String("BitmapDCisNull"));
                dib = dib || line.contains(QLatin1String("DIBisNull"));
                text += line + u'\n';
            }
        if (bitmapDC || dib)
            text += QStringLiteral("\n") + (bitmapDC ? QStringLiteral("BitmapDCisNull ") : QString()) +
                    (dib ? QStringLiteral("DIBisNull ") : QString()) + LoadStringToWstr(IDS_JOB_OVERLOAD_NOTE);
        // The log lies in the cut folder and is replaced there, never
        // written through a link or into a file with other names.
        try {
            WriteJobLog(logPath_, text, logWithin_);
        } catch (const File::WriteError&) {
            return;
        }
        errorLogWritten_ = true;
    });
    // A cut folder moved or replaced while the job ran refused its changes
    // (the log's too): the end of the job says so.
    if (logWithin_.isHeld() && !logWithin_.nameLeadsHere())
        failure = LoadStringToWstr(ErrorText::boundFolderReplaced) + QStringLiteral("\n") +
                  QString::fromStdString(logWithin_.folder());
    std::lock_guard<std::mutex> hold(dialogMutex_);
    logFailure_ = failure;
}

// ---------------------------------------------------------------- refresh

void BaseMsgDlg::RefreshTexts()
{
    std::set<QString> names;
    for (int i = 0; i < workerCount_; ++i) {
        JobWorkerSlot& s = slots_[std::size_t(i)];
        CEdit* edit = edits_[std::size_t(i)];
        // The texts are taken by swapping, so the worker waits for no
        // window.
        QString text, name;
        {
            std::lock_guard<std::mutex> hold(s.textMutex);
            if (edit)
                text.swap(s.statusText);
            name.swap(s.settingsName);
        }
        if (!text.isEmpty()) {
            edit->edit()->setText(text);
            edit->widget()->repaint();
        }
        if (!name.isEmpty())
            names.insert(std::move(name));
    }
    if (!names.empty() && settingsText_) {
        const QString joined = QStringList(names.begin(), names.end()).join(QStringLiteral(", "));
        if (settingsText_->label()->text() != joined)
            settingsText_->label()->setText(joined);
    }
    const std::int32_t now = progress_.load();
    if (now != shownProgress_) {
        shownProgress_ = now;
        if (progressBar_)
            progressBar_->SetPos(now);
    }
}

void BaseMsgDlg::RefreshPreviews()
{
    for (int i = 0; i < workerCount_; ++i) {
        JobWorkerSlot& s = slots_[std::size_t(i)];
        // A worker putting its preview copies a whole scan under the lock,
        // and all workers put theirs at the same moments (their first items,
        // the items after a No to the stop question): waiting for them would
        // hold the window's input for a second. Its preview is taken at a
        // later tick.
        std::unique_lock<std::mutex> hold(s.previewMutex, std::try_to_lock);
        // Most ticks find nothing new: no wrapper is made then.
        if (!hold.owns_lock() || !s.previewImage.HasBitmap())
            continue;
        ViewBitmap taken;
        taken.Swap(s.previewImage);
        hold.unlock();
        CStatic* picture = pictures_[std::size_t(i)];
        if (!jobThread_ || !picture || s.previewSize.isEmpty())
            continue;
        {
            const UpdatesOff render(picture->widget());
            ThumbBmp thumb;
            QString text;
            float divisor = 1.0f;
            CImage bitmap;
            // Taken, not copied: the tick makes no copy of a whole scan.
            if (thumb.TakeImage(text, taken, s.previewSize, divisor) &&
                thumb.Render(text, bitmap, divisor, s.previewSize, false))
                picture->label()->setPixmap(QPixmap::fromImage(bitmap.image()));
        }
        picture->Invalidate(false);
        picture->UpdateWindow();
    }
}

void BaseMsgDlg::finishTick()
{
    if (progressBar_)
        progressBar_->SetPos(total_ > 0 ? progress_.load() : 1);
    if (stopButton_) {
        stopButton_->button()->setText(LoadStringToWstr(IDS_JOB_CLOSE));
        stopButton_->EnableWindow(true);
    }
    KillTimer(refreshTimer);
    if (endShown_)
        return;
    endShown_ = true;
    QString failure;
    {
        std::lock_guard<std::mutex> hold(dialogMutex_);
        failure = logFailure_;
    }
    // Boxes and the desktop belong to this thread, not to the job thread.
    if (!failure.isEmpty())
        ErrMessageBox(failure);
    QStringList shown;
    for (int i = 0; i < workerCount_; ++i)
        for (const QString& line : slots_[std::size_t(i)].shownErrors)
            shown << line;
    if (!shown.isEmpty() && (!autoClose_ || !errorLogWritten_.load()))
        ErrMessageBox(MessageBox::nameList(shown, 5));
    if (errorLogWritten_.load())
        OS::play(logPath_.toQString());
    // An unattended job is one cut of a run, whose end sounds once.
    if (!autoClose_ && !cancelled_)
        PlayJobDoneSound();
    if (autoClose_)
        PostMessage(WM_COMMAND, cancelled_ ? IDCANCEL : IDOK, 0);
}

void BaseMsgDlg::shutdown()
{
    if (!jobThread_)
        return;
    {
        std::lock_guard<std::mutex> hold(dialogMutex_);
        running_ = 0;
    }
    // A stop question that is still up must not keep the bodies waiting.
    paused_ = false;
    // A worker may be sending to a window of this thread: serve it while
    // the job ends.
    AfxWaitServingSends([this] { return done_.load(); });
    if (jobThread_->joinable())
        jobThread_->join();
    RefreshPreviews();
    jobThread_.reset();
}

} // namespace Kestrova
