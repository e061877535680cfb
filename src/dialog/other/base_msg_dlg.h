// BaseMsgDlg: the modal dialog (a UiDialog, on QDialog) that every batch
// job runs under. Construction picks the workers and their processors
// (ProcessBinding) and the window template with one pane per worker. Half
// a second after the window opens one job thread starts; it runs the
// workers as one OpenMP loop over the worker indices (worker 0 on the job
// thread itself), each calling the derived dialog's job body ProcessItems
// once for its share of the items. A 10 ms timer shows the workers' status
// texts and previews, the progress and the settings names in use; a 500 ms
// timer shows the memory status. The stop button asks first while the
// bodies wait; when all have returned the job thread writes the errors
// they collected to the error log, which the user-interface thread then
// opens.
//
// Job bodies touch no window: they write a worker's status text and
// settings name under its textMutex, its preview under its previewMutex,
// append to its own errorList and shownErrors without a lock (they are
// read after the loop), and count finished items through countItem. While the dialog
// exists the raster library runs every operation as one part.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"
#include "dialog/other/process_binding.h"
#include "lib/image/view_bitmap.h"
#include "resource_ids.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CEdit;
class CStatic;
class CButton;
class CProgressCtrl;

namespace Kestrova {

class IWICImagingFactory;

// One worker's share of the dialog's state.
struct JobWorkerSlot {
    std::mutex textMutex;
    QString statusText;   // shown next by the refresh tick, then emptied
    QString settingsName; // the same, into static text IDC_LABEL_2
    std::mutex previewMutex;
    ViewBitmap previewImage; // taken by swapping when shown
    std::vector<QString> errorList;
    // Errors the dialog also shows itself when the job ends (the user must
    // see them, not only the log): with the dialog left open always, with
    // autoClose when the log could not be written.
    std::vector<QString> shownErrors;
    SIMD::Size previewSize;
};

namespace JobDialogDetail {
// Made before the dialog base, whose template depends on the worker count.
struct BindingHolder {
    explicit BindingHolder(std::int32_t requestedWorkers);
    ~BindingHolder();
    ProcessBinding binding;
};
} // namespace JobDialogDetail

class BaseMsgDlg : private JobDialogDetail::BindingHolder, public UiDialog {
public:
    static constexpr UINT_PTR startTimer = 100;
    static constexpr UINT_PTR refreshTimer = 110;
    static constexpr UINT_PTR memoryTimer = 120;
    static constexpr UINT progressControl = IDC_PROGRESS;
    static constexpr UINT memoryControl = IDC_LABEL_1;
    static constexpr UINT settingsControl = IDC_LABEL_2;
    static constexpr UINT firstEditControl = IDC_EDIT_1;
    static constexpr UINT firstPictureControl = IDC_LABEL_3;

    // requestedWorkers: the number of items (no more workers than items;
    // below 1 keeps the setting). The parent is ownerWindow's window, else
    // the application's main window.
    BaseMsgDlg(const std::int32_t& requestedWorkers, const bool& autoClose, const HWND& ownerWindow);
    ~BaseMsgDlg() override;
    BaseMsgDlg(const BaseMsgDlg&) = delete;
    BaseMsgDlg& operator=(const BaseMsgDlg&) = delete;

    void DoDataExchange(CDataExchange* dx) override;
    // A derived dialog sets its fields first and calls this last.
    bool OnInitDialog() override;
    // Ends with IDOK only after the job ended.
    void OnOK() override;
    // While running: asks, with the bodies paused, and a Yes stops the job
    // unless it ended meanwhile; after the end, or after an opening that
    // failed: IDCANCEL; otherwise nothing.
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    // The job body of one worker; see the header comment.
    virtual void ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory) = 0;
    // Sleeps in 10 ms steps while the stop question is on screen.
    void WaitIdle() const;
    void SetSettingsName(const QString& name);
    static QString AppendLeaf(const QString& text, const fos::wpath_class& path);

    // What the batch runner and the tests read.
    bool errorLogWritten() const { return errorLogWritten_.load(); }
    int workerCount() const { return workerCount_; }
    const ProcessBinding& processBinding() const { return binding; }
    UINT templateId() const { return templateId_; }
    std::int32_t progress() const { return progress_.load(); }
    std::int32_t total() const { return total_; }
    bool isDone() const { return done_.load(); }
    bool isCancelled() const { return cancelled_; }
    bool jobThreadStarted() const { return jobThread_ != nullptr; }
    const fos::wpath_class& logPath() const { return logPath_; }
    JobWorkerSlot& slot(int worker) { return slots_.at(std::size_t(worker)); }
    // One refresh tick's preview pass (the benchmarks time it).
    void RefreshPreviews();
    // One refresh tick's text and progress pass.
    void RefreshTexts();

protected:
    // For job bodies: false when the body must return, after waiting out
    // the stop question (the status shows string 7683 meanwhile).
    bool goOnWithItem(JobWorkerSlot& slot);
    bool isRunning() const { return running_.load() != 0; }
    bool isPaused() const { return paused_.load(); }
    // An item finished: counted while the job runs.
    void countItem();

    std::int32_t total_ = 0;
    QString title_;
    QString doneText_;
    fos::wpath_class logPath_;
    // The cut's hold the log is kept in: it is replaced within it alone,
    // never written through a link.
    File::Bound logWithin_ = File::Bound::none();
    const HWND ownerWindow_;
    // BuildCore and the import conversion read the flag as a byte.
    std::atomic<std::uint8_t> running_{0};
    std::mutex dialogMutex_;

private:
    void startJob();
    void jobMain();
    void Run(std::int32_t worker);
    void writeErrorLog(std::size_t longest);
    void shutdown();
    void finishTick();

    const bool autoClose_;
    std::unique_ptr<std::thread> jobThread_;
    int workerCount_ = 1;
    bool controlsBound_ = true;
    bool openFailed_ = false;
    std::atomic<bool> paused_{false};
    bool cancelled_ = false;
    std::atomic<bool> errorLogWritten_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::int32_t> progress_{0};
    std::int32_t shownProgress_ = 0;
    // Set by the job thread; shown on the user-interface thread after the
    // end: a failure while writing the log.
    QString logFailure_;
    bool endShown_ = false;
    std::array<JobWorkerSlot, maxJobWorkers> slots_;

    std::array<CEdit*, maxJobWorkers> edits_{};
    std::array<CStatic*, maxJobWorkers> pictures_{};
    CProgressCtrl* progressBar_ = nullptr;
    CButton* stopButton_ = nullptr;
    CStatic* memoryText_ = nullptr;
    CStatic* settingsText_ = nullptr;
};

} // namespace Kestrova
