// Export::Thread: exports the cel images of one cut folder on one worker
// thread for the export progress dialog, which polls it.
//
// AddJobs (user-interface thread) turns the settings into one Export::Job
// per cel folder: the cel files with their output paths and up-to-date
// flags, the output folders made. The worker takes the jobs first in, first
// out and converts their files with its own Image::FileConvert. It touches
// no window: it reports through the log lines with the files it wrote, the
// error lines and the count of cel files still to handle.
//
// Locks: queueLock guards the queue and the clear, stop and busy flags
// (wake waits on it); countLock guards remaining; logLock the three lists.
// countLock is taken inside queueLock (the worker zeroing the count, AddJobs
// raising it with each job it queues), never the other way; logLock alone.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/export_settings.h"
#include "lib/image/file_convert.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestrova::Export {

// One cel image file of a job.
struct JobFile {
    JobFile() = default;
    // Output paths under the job's folders (multi-page modes: the per-file
    // target is not written; the test compares with multiFile instead) and
    // the up-to-date test: needsExport stays true unless isUpdateAll is off
    // and every output is a regular file newer than the cel file.
    JobFile(const fos::wpath_class& celFile, const Settings& settings, const fos::wpath_class& folder,
            const fos::wpath_class& maskFolder, const fos::wpath_class& multiFile);

    bool needsExport = true;
    fos::wpath_class source;
    fos::wpath_class target;
    fos::wpath_class maskTarget;
};

// One cel folder to export.
struct Job {
    QString name; // the cel folder's name in upper case
    Settings::Mode mode = Settings::Alpha32;
    bool invertAlpha = false;
    bool hasMaskFolder = false;
    fos::wpath_class folder;
    Image::SaveStyle style;
    fos::wpath_class maskFolder;
    Image::SaveStyle maskStyle;
    std::vector<JobFile> files;
    std::uint32_t background = 0; // packed B, G, R, A
    fos::wpath_class multiFile;
    // Every folder and file of the job is made below this one alone,
    // never through a link (Settings::heldWriteBound, held once when the
    // job is made).
    File::Bound within = File::Bound::none();
};

// The cel folders of a cut by upper-case name (folders that differ only in
// case are one entry), ordered by UTF-16 code units.
using CelFiles = std::map<QString, std::vector<JobFile>>;

class Thread {
public:
    // priority: the job-thread priority index (0 idle .. 5 highest);
    // processPriority: the job-process priority index (0 idle .. 4, 2
    // normal). The worker runs at their niceness added, as a job thread.
    explicit Thread(const std::int32_t& priority, std::int32_t processPriority = 2);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Creates the worker; false when the system refused a thread.
    bool Start();
    // Builds and queues the jobs of settings; the number of cel files
    // queued. Without a worker 0. Wakes the worker on every way out, an
    // exception too.
    std::uint64_t AddJobs(const Settings& settings);
    // No worker, a worker that has ended, or nothing left and not busy.
    bool IsIdle() const;
    std::uint64_t GetRemaining() const;
    // Drops the queued jobs; the current one ends after its next written
    // file (a multi-page job before its file).
    void Cancel();
    // Hands over and empties the lists gathered since the last call.
    void TakeLog(std::deque<QString>& log, std::deque<fos::wpath_class>& written);
    void TakeErrors(std::deque<QString>& errors);
    // Ends the worker like a cancel and joins it; nothing without one.
    void Stop();

    // The steps of AddJobs, on the calling thread; they touch no state.
    static void CollectCelFiles(const Settings& settings, CelFiles& files, std::vector<QString>& errors);
    static void BuildJob(Job& job, const QString& name, const std::vector<JobFile>& files, const Settings& settings);
    static bool MakeOutputFolders(std::vector<QString>& errors, const Job& job);
    static fos::wpath_class JoinPath(const fos::wpath_class& first, const fos::wpath_class& second);

    // Test hook, run on the worker at its set-up (a throw there stands for
    // a set-up that failed) and after each file or page it handled. Not
    // for program use.
    enum class Step { SetUp, FileDone };
    static void setStepHook(std::function<void(Thread&, Step)> hook);

private:
    void Work();
    void RunJob(Job& job);
    void RunPerFileJob(const Job& job);
    void RunMultiPageJob(const Job& job);
    bool ConvertFile(const Job& job, const JobFile& file);
    void RunStepHook(Step step);
    // The converter forgets its factory and decoder preference (no worker
    // runs).
    void DropImagingFactory();
    void AddLog(const QString& line, const fos::wpath_class& first = {}, const fos::wpath_class& second = {});
    void AddError(const QString& line);
    void AddRemaining(std::uint64_t count);
    void DecRemaining();
    bool CheckInterrupted();
    void AddConvertError();
    static bool AnyNeedsExport(const Job& job);

    std::unique_ptr<std::thread> thread;
    std::int32_t priority;
    std::int32_t processPriority;
    std::mutex queueLock;
    std::atomic<bool> clearRequested{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> busy{false};
    // Set by the worker as it returns, so that a worker that died on its
    // set-up or an exception reads as idle.
    std::atomic<bool> exited{false};
    std::deque<Job> queue;
    std::condition_variable wake;
    mutable std::mutex countLock;
    std::uint64_t remaining = 0;
    std::mutex logLock;
    std::deque<QString> errors;
    std::deque<QString> log;
    std::deque<fos::wpath_class> written;
    Image::FileConvert convert;
};

} // namespace Kestrova::Export
