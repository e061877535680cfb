/*
 * Runs a first-in, first-out queue of export jobs on one std::thread. AddJobs builds the jobs on
 * the caller's thread and queues them together; Work sleeps on the condition variable, takes one
 * job at a time and gives up the queue lock while RunJob converts. Results go into lists that the
 * caller empties by polling. Cancel and Stop raise a flag and wake the worker, which looks at the
 * flags before a job and after a successful conversion, so the conversion in hand is finished
 * first; Stop also joins. Start has to come before AddJobs, since without a thread nothing is
 * queued.
 */
#include "dialog/export/export_thread.h"

#include "common/error/error_ids.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"

#include <system_error>

namespace Kestrova::Export {

namespace {

constexpr const char* sourceName = "export_thread";
const QString underline(61, u'_');

// The test hook, set from the test's thread while a worker may run.
std::mutex stepHookLock;
std::function<void(Thread&, Thread::Step)> stepHook;

QString leafOf(const fos::wpath_class& path) { return path.leaf().str(); }

bool isMultiPage(Settings::Mode mode)
{
    return mode == Settings::MultiAlpha32 || mode == Settings::MultiWhiteKey || mode == Settings::MultiColorFill;
}

// Notifies the worker when it goes out of scope, whichever way AddJobs ends.
struct WakeOnExit {
    std::condition_variable& wake;
    ~WakeOnExit() { wake.notify_one(); }
};

} // namespace

void Thread::setStepHook(std::function<void(Thread&, Step)> hook)
{
    const std::lock_guard lock(stepHookLock);
    stepHook = std::move(hook);
}

void Thread::RunStepHook(Step step)
{
    std::function<void(Thread&, Step)> hook;
    {
        // The hook is copied under the lock and called after it is released, so a hook may itself
        // call setStepHook without a deadlock.
        const std::lock_guard lock(stepHookLock);
        hook = stepHook;
    }
    if (hook)
        hook(*this, step);
}

Thread::Thread(const std::int32_t& priority, std::int32_t processPriority)
    : priority(priority), processPriority(processPriority)
{
}

// Destroying a std::thread that is still joinable terminates the program, so the worker is joined
// first.
Thread::~Thread() { Stop(); }

bool Thread::Start()
{
    if (thread)
        return true;
    // Cleared before the thread exists. Done afterwards, it could overwrite the true that a worker
    // with a failed set-up had already stored, and IsIdle would wait for a dead thread.
    exited = false;
    try {
        thread = std::make_unique<std::thread>([this] { Work(); });
    } catch (const std::system_error&) {
        thread.reset();
        DropImagingFactory();
        return false;
    }
    return true;
}

std::uint64_t Thread::AddJobs(const Settings& settings)
{
    if (!thread)
        return 0;
    const WakeOnExit signal{wake};
    CelFiles cels;
    std::vector<QString> lines;
    CollectCelFiles(settings, cels, lines);
    std::uint64_t queued = 0;
    std::vector<Job> jobs;
    for (const auto& [name, files] : cels) {
        Job job;
        BuildJob(job, name, files, settings);
        // A job whose output folders could not be made is dropped whole. Its files are not
        // counted, so the returned total covers only files the worker will meet.
        if (!MakeOutputFolders(lines, job))
            continue;
        queued += job.files.size();
        jobs.push_back(std::move(job));
    }
    {
        // The jobs are queued at once, so that a cancel the worker sees meets
        // all of them or none. The count rises with them, under the queue's
        // lock: the worker zeroes the count when it finds the queue empty,
        // and must not do so between the two. (queueLock before countLock,
        // as the worker.)
        const std::lock_guard lock(queueLock);
        AddRemaining(queued);
        for (Job& job : jobs)
            queue.push_back(std::move(job));
    }
    if (!lines.empty()) {
        // The worker may already be adding its own errors to this list, as the jobs were queued
        // above.
        const std::lock_guard lock(logLock);
        errors.insert(errors.end(), lines.begin(), lines.end());
    }
    return queued;
}

bool Thread::IsIdle() const
{
    // exited is tested first because a worker that has left its loop leaves busy true, and one
    // ended by an exception may leave remaining above 0.
    if (!thread || exited)
        return true;
    const std::lock_guard lock(countLock);
    return remaining == 0 && !busy;
}

std::uint64_t Thread::GetRemaining() const
{
    const std::lock_guard lock(countLock);
    return remaining;
}

void Thread::Cancel()
{
    if (!thread)
        return;
    // The flag is raised under the lock the worker holds while it tests its wait condition;
    // otherwise the wake could fall between that test and the sleep and be lost.
    const std::lock_guard lock(queueLock);
    clearRequested = true;
    wake.notify_one();
}

void Thread::TakeLog(std::deque<QString>& lines, std::deque<fos::wpath_class>& files)
{
    const std::lock_guard lock(logLock);
    lines = std::move(log);
    files = std::move(written);
    // A moved-from deque is valid but its content is unspecified, so it is emptied explicitly.
    log.clear();
    written.clear();
}

void Thread::TakeErrors(std::deque<QString>& lines)
{
    const std::lock_guard lock(logLock);
    lines = std::move(errors);
    errors.clear();
}

void Thread::Stop()
{
    if (!thread)
        return;
    {
        const std::lock_guard lock(queueLock);
        stopRequested = true;
        wake.notify_one();
    }
    // Joined after queueLock is released: the worker needs that lock to see the flag, and holding
    // it here would block both threads for good.
    thread->join();
    thread.reset();
    // The converter belongs to the worker while that runs, so it is touched only after the join.
    // The flag below is lowered so that a later Start gets a worker that stays.
    DropImagingFactory();
    stopRequested = false;
}

void Thread::DropImagingFactory()
{
    convert.loadOption.factory = nullptr;
    convert.loadOption.vendor = nullptr;
    convert.encodeOption.factory = nullptr;
    convert.encodeOption.vendor = nullptr;
}

void Thread::AddLog(const QString& line, const fos::wpath_class& first, const fos::wpath_class& second)
{
    // The line and its files go in under one lock, so a poll gets them together.
    const std::lock_guard lock(logLock);
    log.push_back(line);
    if (!first.empty())
        written.push_back(first);
    if (!second.empty())
        written.push_back(second);
}

void Thread::AddError(const QString& line)
{
    const std::lock_guard lock(logLock);
    errors.push_back(line);
}

void Thread::AddRemaining(std::uint64_t count)
{
    const std::lock_guard lock(countLock);
    remaining += count;
}

void Thread::DecRemaining()
{
    const std::lock_guard lock(countLock);
    // The count is unsigned: a decrement at 0 would wrap to the largest value.
    if (remaining > 0)
        --remaining;
}

// Logs the stop line each time it answers true, so a caller has to leave its job at once. The flag
// stays up; Work lowers clearRequested at the top of its loop, which is why a cancel met inside a
// job is logged once.
bool Thread::CheckInterrupted()
{
    bool interrupted = false;
    {
        const std::lock_guard lock(queueLock);
        interrupted = clearRequested || stopRequested;
    }
    if (interrupted)
        AddLog(to_wstring(4608));
    return interrupted;
}

void Thread::AddConvertError()
{
    // One failure can give two lines: the converter's own text, if there is one, and a line chosen
    // by the phase. Phases outside the cases add nothing.
    if (!convert.errorText.isEmpty())
        AddError(to_wstring1(4857, convert.errorText));
    const QString file = convert.path.toQString();
    switch (convert.phase) {
    case 3: AddError(to_wstring1(4852, file)); break;
    case 4:
        // A write refused because the output folder was moved or replaced
        // is no full or protected disk.
        AddError(convert.within.isHeld() && !convert.within.nameLeadsHere()
                     ? file + QStringLiteral(": ") + LoadStringToWstr(ErrorText::boundFolderReplaced)
                     : to_wstring1(4855, file));
        break;
    case 1:
    case 6:
    case 7: AddError(to_wstring2(4856, file, QString::number(convert.phase))); break;
    default: break;
    }
}

bool Thread::AnyNeedsExport(const Job& job)
{
    for (const JobFile& file : job.files)
        if (file.needsExport)
            return true;
    return false;
}

void Thread::Work()
{
    QString errorText;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        Property::MainSection::SetCallingThreadNice(Property::MainSection::jobThreadNice(processPriority, priority));
        RunStepHook(Step::SetUp);
        std::unique_lock lock(queueLock);
        for (;;) {
            Job job;
            if (clearRequested) {
                clearRequested = false;
                queue.clear();
            }
            // Some jobs end without counting off their files, such as an interrupted one or a
            // multi-page job that was up to date. Zeroing the count at an empty queue lets IsIdle
            // become true all the same.
            if (queue.empty()) {
                const std::lock_guard count(countLock);
                remaining = 0;
            }
            busy = false;
            wake.wait(lock, [&] { return !queue.empty() || clearRequested || stopRequested; });
            busy = true;
            if (stopRequested)
                break;
            // CheckInterrupted takes queueLock itself, and a std::mutex must not be locked twice
            // by one thread.
            lock.unlock();
            if (CheckInterrupted()) {
                lock.lock();
                continue;
            }
            lock.lock();
            if (queue.empty())
                continue;
            job = std::move(queue.front());
            queue.pop_front();
            // The job runs without the lock, so that AddJobs and Cancel need not wait for a
            // conversion.
            lock.unlock();
            RunJob(job);
            lock.lock();
            // The closing line is logged only when the queue ran dry by itself. The lock is given
            // up around AddLog because logLock is taken alone; jobs added meanwhile are found at
            // the top of the loop.
            if (!clearRequested && !stopRequested && queue.empty()) {
                lock.unlock();
                AddLog(to_wstring(4640));
                lock.lock();
            }
        }
        queue.clear();
        {
            const std::lock_guard count(countLock);
            remaining = 0;
        }
        convert.loadOption.factory = nullptr;
        convert.encodeOption.factory = nullptr;
    });
    // The error line is stored before exited is set, so whoever sees the worker as idle also finds
    // the line.
    if (!errorText.isEmpty())
        AddError(errorText);
    exited = true;
}

void Thread::RunJob(Job& job)
{
    QString folders = job.folder.toQString();
    // The mask folder is named only when it differs by more than letter case.
    if (job.mode == Settings::ColorAndMask && job.folder.upper_compare(job.maskFolder) != 0)
        folders += QStringLiteral("\n( Mask : ") + job.maskFolder.toQString() + QStringLiteral(" )");
    AddLog(to_wstring2(4624, job.name, folders));
    // Set for each job, because the converter outlives the job and AddConvertError reads the bound
    // back after a failure.
    convert.within = job.within;
    const bool layered = isMultiPage(job.mode) || job.mode == Settings::Material;
    if (layered) {
        // The multi-page writers take encodeOption as it stands.
        convert.ClearPages();
        convert.encodeOption.encodeType = job.style.encodeType;
        convert.encodeOption.compressionType = job.style.compressionType;
    }
    if (isMultiPage(job.mode))
        RunMultiPageJob(job);
    else
        RunPerFileJob(job);
    // The converter is used again for the next job, so this job's pages and encode options must
    // not stay in it.
    if (layered) {
        convert.ClearPages();
        convert.encodeOption.encodeType = 0;
        convert.encodeOption.compressionType = 0;
    }
    AddLog(underline);
}

bool Thread::ConvertFile(const Job& job, const JobFile& file)
{
    switch (job.mode) {
    case Settings::Alpha32: return convert.Convert(file.source, file.target, job.invertAlpha, job.style);
    case Settings::ColorAndMask:
        return convert.ConvertWithMask(file.source, file.target, file.maskTarget, job.invertAlpha, job.style,
                                       job.maskStyle);
    case Settings::WhiteKey: return convert.ConvertOnWhite(file.source, file.target, job.style);
    case Settings::ColorFill: return convert.ConvertOnColor(file.source, file.target, job.background, job.style);
    case Settings::MaskOnly: return convert.ConvertAlpha(file.source, file.target, job.invertAlpha, job.style);
    case Settings::Material: return convert.ConvertLayers(file.source, file.target);
    // The multi-page modes do not come here; RunJob sends them to RunMultiPageJob.
    default: return false;
    }
}

void Thread::RunPerFileJob(const Job& job)
{
    const bool withMask = job.mode == Settings::ColorAndMask;
    for (const JobFile& file : job.files) {
        const QString text = withMask ? QStringLiteral("24bit : ") + leafOf(file.target) +
                                            QStringLiteral(", 8bit(mask) : ") + leafOf(file.maskTarget)
                                      : leafOf(file.target);
        if (file.needsExport) {
            const bool converted = ConvertFile(job, file);
            RunStepHook(Step::FileDone);
            if (converted) {
                AddLog(to_wstring1(4672, text), file.target, withMask ? file.maskTarget : fos::wpath_class());
                // The flags are read only after a successful conversion. The early return leaves
                // this file uncounted, and Work zeroes the count once the queue is emptied.
                if (CheckInterrupted())
                    return;
            } else {
                AddConvertError();
            }
        } else {
            AddLog(to_wstring1(4656, text));
        }
        DecRemaining();
    }
}

void Thread::RunMultiPageJob(const Job& job)
{
    // One cel that needs export is enough to build the whole file again: with 10 cels of which one
    // is newer, all 10 are added as pages.
    if (!AnyNeedsExport(job)) {
        AddLog(to_wstring1(4656, job.multiFile.toQString()));
        return;
    }
    for (const JobFile& file : job.files) {
        const bool added = job.mode == Settings::MultiWhiteKey    ? convert.AddPageOnWhite(file.source)
                           : job.mode == Settings::MultiColorFill ? convert.AddPageOnColor(file.source, job.background)
                                                                  : convert.AddPage(file.source);
        RunStepHook(Step::FileDone);
        // A page that fails gives error lines and the other pages still go on. An interruption
        // returns before SavePages, so the multi-page file is not written.
        if (!added)
            AddConvertError();
        else if (CheckInterrupted())
            return;
        DecRemaining();
    }
    if (!convert.SavePages(job.multiFile)) {
        AddConvertError();
        return;
    }
    AddLog(to_wstring1(4672, leafOf(job.multiFile)), job.multiFile);
    // Pages left out are reported as errors although the file itself was written.
    for (const fos::wpath_class& page : convert.leftOutPages)
        AddError(to_wstring1(4858, page.toQString()));
}

} // namespace Kestrova::Export
