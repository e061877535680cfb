// The export worker: what each of the nine modes writes and logs, the
// remaining count, up-to-date jobs, cancels inside a job, the closing line,
// the lists handed over once, and a worker whose set-up failed.
#include "export_fixture.h"
#include "support/file_time.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

using namespace ExportTest;
using Export::Settings;
using Export::Thread;

namespace {

// Format numbers handed to ExportCut::settings. With 0 the cases below expect PNG files, and the
// mask files of ColorAndMask stay PNG even when the colour files are TIFF.
constexpr std::int32_t tiff = 1, psd = 4;
// The log line that closes a job. The tests compare it as a whole line, so a different length
// would count as no underline at all.
const QString underline(61, u'_');

// Installs a step hook for one test.
class StepHook {
public:
    // The hook is static and so applies to every Thread in the process. Create this object before
    // the worker starts and keep it alive until the worker is idle.
    explicit StepHook(std::function<void(Thread&, Thread::Step)> hook) { Thread::setStepHook(std::move(hook)); }
    // Clears the hook instead of putting an earlier one back, so two StepHooks must not be nested.
    ~StepHook() { Thread::setStepHook(nullptr); }
};

std::size_t countOf(const std::deque<QString>& lines, const QString& line)
{
    return std::size_t(std::count(lines.begin(), lines.end(), line));
}

// PSD files are counted in layers, everything else in frames. The extension is compared as
// written, so ".PSD" would go to the frame count.
std::uint32_t frameCountOrLayers(const fos::wpath_class& file)
{
    return file.extension().str() == u".psd" ? std::uint32_t(psdLayerCount(file)) : frameCount(file);
}

} // namespace

TEST(ExportThread, EveryModeWritesReadableFilesAndLogsThem)
{
    // One row for each mode. A pages value of 0 marks the multi-page modes, where the number
    // depends on how many cels the folder holds and is worked out in the loop.
    struct Case {
        Settings::Mode mode;
        std::int32_t format;
        std::vector<const char*> written; // relative to the output folder
        std::uint32_t pages;              // frames or layers of each file
    };
    const Case cases[] = {
        {Settings::Alpha32, 0, {"A/a001.png", "A/a002.png", "B.R1/b001.png"}, 1},
        {Settings::ColorAndMask,
         tiff,
         {"A/a001.tif", "A.M/a001.png", "A/a002.tif", "A.M/a002.png", "B.R1/b001.tif", "B.M.R1/b001.png"},
         1},
        {Settings::WhiteKey, 0, {"A/a001.png", "A/a002.png", "B.R1/b001.png"}, 1},
        {Settings::ColorFill, 0, {"A/a001.png", "A/a002.png", "B.R1/b001.png"}, 1},
        {Settings::MaskOnly, tiff, {"A/a001.tif", "A/a002.tif", "B.R1/b001.tif"}, 1},
        {Settings::MultiAlpha32, psd, {"A.psd", "B.R1.psd"}, 0},
        {Settings::MultiWhiteKey, psd, {"A.psd", "B.R1.psd"}, 0},
        {Settings::MultiColorFill, psd, {"A.psd", "B.R1.psd"}, 0},
        {Settings::Material, psd, {"A/a001.psd", "A/a002.psd", "B.R1/b001.psd"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // A new cut for each mode, because outputs left by an earlier mode could make a later job
        // count as up to date.
        ExportCut cut;
        cut.cel("A", "a001.tif");
        cut.cel("A", "a002.tif");
        cut.cel("B.R1", "b001.tif");
        const RunResult r = runExport(cut.settings(c.mode, c.format));
        // The queue counts cel files, not outputs: three cels give 3 both when ColorAndMask writes
        // six files and when a multi-page mode writes two.
        EXPECT_EQ(r.queued, 3u);
        EXPECT_EQ(r.remaining, 0u);
        EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0].toStdString());

        std::deque<fos::wpath_class> expected;
        for (const char* file : c.written)
            expected.push_back(cut.output() / fos::wpath_class(file));
        // Compares the order too: each mask must come directly after its colour file, and folder A
        // before B.R1.
        EXPECT_EQ(r.written, expected);
        for (const fos::wpath_class& file : expected) {
            SCOPED_TRACE(file.toQString().toStdString());
            // A multi-page file has one page a cel file: A two, B.R1 one.
            const std::uint32_t pages = c.pages ? c.pages : file.leaf().str().startsWith(u'A') ? 2 : 1;
            EXPECT_EQ(frameCountOrLayers(file), pages);
        }

        // Header, one line a written file (or multi-page file), the
        // underline per job, the closing line once at the very end.
        ASSERT_FALSE(r.log.empty());
        // The range test relies on the three multi-page modes being neighbours in the enum. Their
        // files lie directly in the output folder, so the header names that folder and not the A
        // folder below it.
        const QString folderA = (c.mode >= Settings::MultiAlpha32 && c.mode <= Settings::MultiColorFill)
                                    ? cut.output().toQString()
                                    : (cut.output() / "A").toQString();
        // Only the start is compared, since ColorAndMask adds the mask folder to the same header
        // line.
        EXPECT_TRUE(r.log[0].startsWith(to_wstring2(4624, QStringLiteral("A"), folderA))) << r.log[0].toStdString();
        // Two underlines for three cels: A and B.R1 are one job each, whatever the number of files
        // in them.
        EXPECT_EQ(countOf(r.log, underline), 2u);
        EXPECT_EQ(countOf(r.log, to_wstring(4640)), 1u);
        EXPECT_EQ(r.log.back(), to_wstring(4640));
        EXPECT_EQ(r.log[r.log.size() - 2], underline);
    }
}

// A multi-page file whose path a folder takes cannot be written (the
// tests run as root, so a read-only folder would not stop the write): an
// error line, no file and no "written" line; the next job goes on.
TEST(ExportThread, AMultiPageFileThatCannotBeWrittenGivesAnErrorAndNoWrittenLine)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    cut.cel("A", "a002.tif");
    cut.cel("B.R1", "b001.tif");
    // A folder at the exact path of the PSD makes the write of A.psd fail, while B.R1.psd beside
    // it can still be written.
    const fos::wpath_class blocked = cut.output() / "A.psd";
    ASSERT_TRUE(QDir().mkpath(blocked.toQString()));
    const RunResult r = runExport(cut.settings(Settings::MultiAlpha32, psd));
    EXPECT_TRUE(std::any_of(r.errors.begin(), r.errors.end(), [&](const QString& e) {
        return e.contains(blocked.toQString());
    })) << "an error line names the file";
    EXPECT_EQ(r.written, std::deque<fos::wpath_class>{cut.output() / "B.R1.psd"});
    EXPECT_TRUE(QFileInfo(blocked.toQString()).isDir()) << "the folder stays";
    // 4672 is the text logged for a written file. It must be missing for A.psd and present once
    // for B.R1.psd, which shows that the failure stayed within its own job.
    EXPECT_EQ(countOf(r.log, to_wstring1(4672, QStringLiteral("A.psd"))), 0u);
    EXPECT_EQ(countOf(r.log, to_wstring1(4672, QStringLiteral("B.R1.psd"))), 1u);
    EXPECT_EQ(r.log.back(), to_wstring(4640));
}

TEST(ExportThread, ColorAndMaskHeaderNamesTheMaskFolder)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    const RunResult r = runExport(cut.settings(Settings::ColorAndMask));
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log[0], to_wstring2(4624, QStringLiteral("A"),
                                    (cut.output() / "A").toQString() + QStringLiteral("\n( Mask : ") +
                                        (cut.output() / "A.M").toQString() + QStringLiteral(" )")));
    // The colour file and its mask share one log line, although they count as two entries in the
    // written list.
    EXPECT_EQ(r.log[1], to_wstring1(4672, QStringLiteral("24bit : a001.png, 8bit(mask) : a001.png")));
}

TEST(ExportThread, UpToDateJobsLogTheirFilesAndWriteNothing)
{
    // Runs one per-file mode and one multi-page mode, because the two log an up-to-date output
    // differently.
    for (const auto& [mode, format] : {std::pair{Settings::Alpha32, 0}, std::pair{Settings::MultiAlpha32, psd}}) {
        SCOPED_TRACE(int(mode));
        ExportCut cut;
        cut.cel("A", "a001.tif");
        cut.cel("A", "a002.tif");
        const Settings s = cut.settings(mode, format);
        runExport(s);
        // Times of a second's grain must not make the outputs look as old
        // as their sources.
        for (const char* cel : {"a001.tif", "a002.tif"})
            ASSERT_TRUE(Kestrova::Test::setLastWriteTime(cut.celFile("A", cel), 130'000'000'000'000'000));
        const RunResult again = runExport(s);
        EXPECT_TRUE(again.written.empty());
        // The header is taken from the run itself, so this test checks the lines after it and not
        // the header's own text.
        std::deque<QString> expected{again.log[0]};
        if (mode == Settings::Alpha32) {
            expected.push_back(to_wstring1(4656, QStringLiteral("a001.png")));
            expected.push_back(to_wstring1(4656, QStringLiteral("a002.png")));
        } else {
            // A multi-page output is logged with its full path, a per-file output with its leaf
            // name only.
            expected.push_back(to_wstring1(4656, (cut.output() / "A.psd").toQString()));
        }
        expected.push_back(underline);
        expected.push_back(to_wstring(4640));
        EXPECT_EQ(again.log, expected);
    }
}

TEST(ExportThread, CancelInAPerFileJobStopsAfterTheNextWrittenFile)
{
    ExportCut cut;
    cut.brokenCel("A", "a001.tif"); // fails: does not end the job
    cut.cel("A", "a002.tif");
    cut.cel("A", "a003.tif");
    cut.cel("B", "b001.tif");
    // Atomic because the hook runs on the worker's thread while the test thread owns the variable.
    std::atomic<int> steps{0};
    const StepHook hook([&](Thread& worker, Thread::Step step) {
        // The counter moves only on FileDone steps, so Cancel is called once, at the first of
        // them.
        if (step == Thread::Step::FileDone && steps++ == 0)
            worker.Cancel();
    });
    const RunResult r = runExport(cut.settings(Settings::Alpha32));
    // Neither a003 nor the whole B job is written: the cancel drops the queued jobs as well as the
    // rest of the current one, which is why remaining ends at 0.
    EXPECT_EQ(r.written, std::deque<fos::wpath_class>{cut.output() / "A" / "a002.png"});
    EXPECT_EQ(countOf(r.log, to_wstring(4608)), 1u);
    EXPECT_EQ(countOf(r.log, to_wstring(4640)), 0u);
    EXPECT_EQ(r.log.back(), underline);
    EXPECT_FALSE(r.errors.empty()) << "the broken file is reported";
    EXPECT_EQ(r.remaining, 0u);
}

TEST(ExportThread, CancelInAMultiPageJobStopsBeforeTheFileAndLeavesNoPages)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    cut.cel("A", "a002.tif");
    const Settings s = cut.settings(Settings::MultiAlpha32, psd);
    // The worker is built by hand instead of through runExport, because the same object must take
    // a second round of jobs after the cancel.
    Thread worker(3);
    {
        // The inner block ends the hook before the second round; otherwise that round would be
        // cancelled as well.
        const StepHook hook([](Thread& w, Thread::Step step) {
            if (step == Thread::Step::FileDone)
                w.Cancel();
        });
        ASSERT_TRUE(worker.Start());
        EXPECT_EQ(worker.AddJobs(s), 2u);
        ASSERT_TRUE(waitIdle(worker));
    }
    EXPECT_FALSE(fos::exists(cut.output() / "A.psd"));
    std::deque<QString> log;
    std::deque<fos::wpath_class> written;
    worker.TakeLog(log, written);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(countOf(log, to_wstring(4608)), 1u);

    // The worker waits again, ready for new jobs; the next file holds its
    // own pages only.
    EXPECT_EQ(worker.AddJobs(s), 2u);
    ASSERT_TRUE(waitIdle(worker));
    worker.TakeLog(log, written);
    EXPECT_EQ(written, std::deque<fos::wpath_class>{cut.output() / "A.psd"});
    // Two layers and no more: pages kept from the cancelled round would raise the number.
    EXPECT_EQ(psdLayerCount(cut.output() / "A.psd"), 2);
}

TEST(ExportThread, ListsAreHandedOverOnceAndAWorkerNeverStartedDoesNothing)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    Thread worker(3);
    // Stop and Cancel must both be harmless on a worker that was never started, and the worker
    // must still start normally afterwards.
    worker.Stop();
    EXPECT_TRUE(worker.IsIdle());
    EXPECT_EQ(worker.AddJobs(cut.settings(Settings::Alpha32)), 0u) << "no worker, no jobs";
    worker.Cancel();

    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(worker.AddJobs(cut.settings(Settings::Alpha32)), 1u);
    ASSERT_TRUE(waitIdle(worker));
    std::deque<QString> log;
    std::deque<fos::wpath_class> written;
    worker.TakeLog(log, written);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(written.size(), 1u);
    // TakeLog replaces what the caller's lists hold. Both were filled by the first call, so
    // finding them empty shows that nothing was handed over twice and nothing was left behind.
    worker.TakeLog(log, written);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(written.empty());
    worker.Stop();
    worker.Stop();
}

TEST(ExportThread, ASetUpFailureEndsTheWorkerIdleWithItsErrorLine)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    const StepHook hook([](Thread&, Thread::Step step) {
        // Thrown on the worker's thread, where an exception that got out would end the whole
        // process. The worker has to catch it and turn it into an error line.
        if (step == Thread::Step::SetUp)
            throw std::runtime_error("no imaging factory");
    });
    Thread worker(3);
    ASSERT_TRUE(worker.Start());
    // The result is not checked, because the worker may already have ended when the job arrives
    // and either answer is then right.
    worker.AddJobs(cut.settings(Settings::Alpha32));
    ASSERT_TRUE(waitIdle(worker)) << "a dead worker reads as idle";
    std::deque<QString> errors;
    worker.TakeErrors(errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("no imaging factory"))) << errors[0].toStdString();
    EXPECT_FALSE(fos::exists(cut.output() / "A" / "a001.png"));
}
