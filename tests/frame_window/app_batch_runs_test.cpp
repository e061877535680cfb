// The batch runs over cuts on the real main frame: export runs over fixture
// cuts through the real job dialog, the ends of a run over several cuts as a
// table, unusable build settings, a thousand queued cuts run one message at
// a time, the batch export command from the menu, the import commands
// through the wizard, the file messages on open image views, and the
// program's icon on every dialog of the build and export roads.
#include "frame_window/frame_fixture.h"

#include "d2d/d2dresource/d2dviewbitmap.h"
#include "dialog/build/build_dirs_dlg.h"
#include "dialog/build/build_dlg.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"
#include "dialog/build/modal_steps.h"
#include "dialog/export/export_dirs_dlg.h"
#include "dialog/export/export_dlg.h"
#include "dialog/export/export_fixture.h"
#include "dialog/export/export_progress.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_dirs_dlg.h"
#include "dialog/import/import_msg_dlg.h"
#include "dialog/import/import_wizard.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "main/batch_job.h"
#include "main/open_view_kinds.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"

#include "afx/frame/mdi.h"
#include "common/os/desktop.h"
#include "common/strings/string_table.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace Kestrova;
using namespace Kestrova::FrameTest;

namespace {

using ExportTest::ExportCut;
using Kestrova::Test::pumpEvents;

// Common ground for the batch cases. What a run would show or hand to the desktop ends up in
// lists: message boxes in boxes, files to open in opened. A case starts a run, pumps events until
// it is idle, then compares those lists.
class BatchRuns : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        // The dialogs' window timers run on the test clock, driven from the
        // event loop of whichever modal run is open.
        QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(50); });
        ticker.start(1);
        // The hook answers true as if the desktop had opened the file, so a run carries on while
        // nothing leaves the test. The previous hook is kept because this one captures the fixture
        // and must not outlive it.
        savedOpen = OS::setOpenUrlHook([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        // The timer and the hook both reach into this fixture, so they go before the base class
        // takes the frame down. EndBatch then clears the run state in theApp, which the next test
        // shares.
        ticker.stop();
        OS::setOpenUrlHook(savedOpen);
        theApp.EndBatch();
        FrameFixture::TearDown();
    }
    // Pumps until the run is idle (nothing queued, no job record left).
    void waitForIdle(int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // An empty queue is not enough: the last job is already off the queue while batchCutDir
        // still names its cut. On a timeout the loop just ends, and the caller's own expectations
        // report the failure.
        while (t.elapsed() < ms && (!theApp.cutQueue.empty() || !theApp.batchCutDir.empty()))
            pumpEvents(2);
        pumpEvents(10);
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        // Section 1 to the end drops what stands before the first bar and keeps any later bars:
        // "x|Done|a" gives "Done|a".
        for (const QString& box : boxes)
            texts << box.section(u'|', 1);
        return texts;
    }

    QTimer ticker;
    OS::OpenUrlHook savedOpen;
    QStringList opened;
};

// Makes the folders above the path and an empty file in it. WriteOnly truncates, so a file that
// was there loses its content.
void touch(const fos::wpath_class& path)
{
    File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
    QFile(path.toQString()).open(QIODevice::WriteOnly);
}

// Builds the text expected in an error summary: the heading, the fixed second line, then one
// folder per line, each line ended by a newline. With the folder /no/cut/B it ends in "Cut folder
// :\n/no/cut/B\n".
QString summary(unsigned heading, const QStringList& folders)
{
    QString text = LoadStringToWstr(heading) + QStringLiteral("\nCut folder :\n");
    for (const QString& f : folders)
        text += f + u'\n';
    return text;
}

} // namespace

TEST_F(BatchRuns, ThreeCutsWithErrorsInTheSecondEndWithTheFinishedBoxThenTheSummary)
{
    // The broken cut stands in the middle, so the case shows both that an error does not stop the
    // run and that the cut before it is not blamed.
    ExportCut cuts[3];
    cuts[0].cel("A", "a001.tif");
    cuts[1].brokenCel("A", "a001.tif");
    cuts[2].cel("A", "a001.tif");
    theApp.EndBatch();
    for (const ExportCut& c : cuts)
        theApp.cutQueue.push_back(c.cut());
    theApp.batchMultiCut = true;
    theApp.autoCloseJobDialog = true;
    // The argument is the kind of job, numbered as in the table of the next test: 0 import, 1
    // build, 2 export.
    theApp.RunNextBatchJob(2);
    // One job ran; the rest wait for its end message.
    EXPECT_EQ(theApp.cutQueue.size(), 2u);
    waitForIdle();
    // One finished box serves the whole run, and the summary after it names the second cut alone.
    // Its error file is also the one file handed to the desktop.
    EXPECT_EQ(boxTexts(), (QStringList{LoadStringToWstr(16512), summary(16514, {cuts[1].cut().toQString()})}));
    for (const ExportCut* c : {&cuts[0], &cuts[2]})
        EXPECT_TRUE(fos::is_regular(c->output() / "A" / "a001.png"));
    EXPECT_EQ(opened, QStringList{(cuts[1].cut() / "ExportError.txt").toQString()});
    EXPECT_FALSE(theApp.batchMultiCut);
    EXPECT_TRUE(theApp.batchErrors.isEmpty());
}

TEST_F(BatchRuns, TheEndOfEachJobOfARunOverSeveralCuts)
{
    // The run's state when a job's end arrives: the errors so far, one more
    // cut queued or none, and what follows.
    ExportCut fixture;
    // A real cut is needed just to fill a CellData for the queue. The cuts named in the table do
    // not exist.
    touch(fixture.cut() / "_Paint" / "A" / "a001.png");
    CellData cels(fixture.cut());
    ASSERT_TRUE(cels.addAll());
    struct Case {
        const char* name;
        // As the table uses them, result 0 is fine, 1 is with errors and 2 is cancelled. The 7
        // checks that any other number is taken as a failure and not as a success.
        int kind, result;
        bool earlierErrors, more;
        QStringList boxes;
        bool nextStarted;
    };
    const QString cut = QStringLiteral("/no/cut/B");
    // The same text that summary(12785, {"/no/cut/A"}) gives, spelled out because it is planted in
    // batchErrors as the state an earlier job left behind.
    const QString earlier = LoadStringToWstr(12785) + QStringLiteral("\nCut folder :\n/no/cut/A\n");
    const Case cases[] = {
        {"last build fine", 1, 0, false, false, {LoadStringToWstr(12624)}, false},
        {"last build with errors", 1, 1, false, false, {LoadStringToWstr(12624), summary(12785, {cut})}, false},
        {"an unknown result counts as failed",
         1,
         7,
         false,
         false,
         {LoadStringToWstr(12624), summary(12785, {cut})},
         false},
        {"cancelled without earlier errors", 1, 2, false, true, {LoadStringToWstr(12608)}, false},
        {"cancelled after earlier errors", 1, 2, true, true, {LoadStringToWstr(12608), earlier}, false},
        // The next cut's folder is no cut: its job posts its end with 1,
        // which ends the run.
        {"more to run",
         1,
         1,
         false,
         true,
         {LoadStringToWstr(12624), summary(12785, {cut, QStringLiteral("/no/cut/C")})},
         true},
        {"import finished", 0, 0, false, false, {LoadStringToWstr(8224)}, false},
        {"export cancelled", 2, 2, false, false, {LoadStringToWstr(16513)}, false},
        {"unknown kind", 3, 0, true, true, {earlier}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        theApp.EndBatch();
        theApp.batchMultiCut = true;
        // The cut whose job has just ended. An error result adds this folder to the summary, which
        // is why the expected boxes name /no/cut/B.
        theApp.batchCutDir = fos::wpath_class(cut);
        if (c.earlierErrors)
            theApp.batchErrors = earlier;
        if (c.more) {
            // A build takes its cut and its cels from two queues, so both get an entry together
            // and stay in step.
            theApp.cutQueue.push_back(fos::wpath_class(QStringLiteral("/no/cut/C")));
            theApp.celQueue.push_back(cels);
        }
        theApp.OnBatchJobDone(c.kind, c.result);
        // Traced for "more to run": the end of B with 1 notes B and starts C, which leaves the
        // queue empty and batchCutDir on C. No box may show yet. Pumping then delivers C's own end
        // with 1, and a single finished box is followed by one summary listing B and C.
        if (c.nextStarted) {
            EXPECT_TRUE(theApp.batchMultiCut);
            EXPECT_TRUE(theApp.cutQueue.empty());
            EXPECT_EQ(theApp.batchCutDir, fos::wpath_class(QStringLiteral("/no/cut/C")));
            EXPECT_TRUE(boxes.empty());
            waitForIdle();
        }
        // Whatever the end was, finished, cancelled or of unknown kind, the run must leave nothing
        // behind that the next one could inherit, such as old errors or a cut still queued.
        EXPECT_FALSE(theApp.batchMultiCut);
        EXPECT_TRUE(theApp.cutQueue.empty());
        EXPECT_TRUE(theApp.batchErrors.isEmpty());
        EXPECT_EQ(boxTexts(), c.boxes);
    }
}

TEST_F(BatchRuns, AnUnknownKindOrAnEmptyQueueOnlyResets)
{
    // Kind 3 gets a queued cut, so the reset must come from the unknown kind. Kind 1 is a known
    // kind with nothing queued, so there it must come from the empty queue.
    for (std::uint32_t kind : {3u, 1u}) {
        theApp.EndBatch();
        theApp.batchMultiCut = true;
        theApp.autoCloseJobDialog = true;
        theApp.openWrittenFiles = true;
        if (kind == 3)
            theApp.cutQueue.push_back(fos::wpath_class(QStringLiteral("/no/cut")));
        theApp.RunNextBatchJob(kind);
        EXPECT_FALSE(theApp.batchMultiCut || theApp.autoCloseJobDialog || theApp.openWrittenFiles) << kind;
        EXPECT_TRUE(theApp.cutQueue.empty());
        // A box shown by a posted message would come up only once events run, so they are pumped
        // before the check that there was none.
        pumpEvents(20);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BatchRuns, AThousandCutsWithoutBuildSettingsRunOneMessageAtATime)
{
    ExportCut cut;
    touch(cut.cut() / "_Paint" / "A" / "a001.png");
    CellData cels(cut.cut());
    ASSERT_TRUE(cels.addAll());
    theApp.EndBatch();
    // Folders that are no cut have no build settings: each job posts its
    // end with 1 and shows no dialog.
    QStringList folders;
    for (int i = 0; i < 1000; ++i) {
        const QString folder = QStringLiteral("/no/cut/%1").arg(i);
        theApp.cutQueue.push_back(fos::wpath_class(folder));
        // One entry per queued cut. The same cels serve for all of them, since no job gets as far
        // as building.
        theApp.celQueue.push_back(cels);
        folders << folder;
    }
    theApp.batchMultiCut = true;
    theApp.RunNextBatchJob(1);
    // The first job posted its end and returned: nothing nests.
    EXPECT_EQ(theApp.cutQueue.size(), 999u);
    waitForIdle();
    // A thousand failures still give one finished box and one summary, with the folders in the
    // order they were queued.
    EXPECT_EQ(boxTexts(), (QStringList{LoadStringToWstr(12624), summary(12785, folders)}));
}

TEST_F(BatchRuns, TheBatchExportCommandExportsTheListedCuts)
{
    ExportCut one, two;
    one.cel("A", "a001.tif");
    two.cel("B", "b001.tif");
    for (const ExportCut* c : {&one, &two})
        touch(c->cut() / "Cut.ini");
    Property::theProp.mainSection.exportOneFolder.set(false);
    // Every export dialog the list opens is confirmed.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<CExportDlg*>(CWnd::FromWidget(w)); e && w->isVisible())
                e->EndModalLoop(IDOK);
    });
    confirm.start(10);
    // Set up before the command is sent, because the list dialog may hold the call until it is
    // closed.
    BuildTest::whenShown<ExportDirsDlg>([&](ExportDirsDlg& d) {
        d.AddChosen(one.cut());
        // The second cut is chosen by a folder inside it. That it counts as the cut itself shows
        // in the list's size of 2 and in the image found under its output folder.
        d.AddChosen(two.cut() / "_Cell");
        EXPECT_EQ(d.cuts.size(), 2u);
        d.OnOK();
    });
    EXPECT_TRUE(frame->OnCmdMsg(33123, CN_COMMAND, nullptr, nullptr));
    QElapsedTimer t;
    t.start();
    while (boxes.empty() && t.elapsed() < 20000)
        pumpEvents(5);
    EXPECT_TRUE(fos::is_regular(one.output() / "A" / "a001.png"));
    EXPECT_TRUE(fos::is_regular(two.output() / "B" / "b001.png"));
    EXPECT_EQ(boxTexts(), QStringList{LoadStringToWstr(16512)});
}

TEST_F(BatchRuns, TheNewCutCommandQueuesTheImportTheWizardSetUpAndNothingWhenCancelled)
{
    QTemporaryDir scratch;
    const fos::wpath_class cutDir = fos::wpath_class(scratch.path()) / "NewCut";
    File::makeFolder(cutDir, File::Bound::usersOwnFile());
    const fos::wpath_class settings = cutDir / "Import_std.ini";
    // Cancelled on its first page: nothing is queued.
    int wizards = 0;
    BuildTest::whenShown<ImportWizard>([&](ImportWizard& w) {
        // The count runs on over both halves of the test: 1 after the cancelled wizard, 2 after
        // the finished one.
        ++wizards;
        EXPECT_EQ(w.GetActivePage(), &w.pageNew);
        w.EndModalLoop(IDCANCEL);
    });
    EXPECT_TRUE(frame->OnCmdMsg(33024, CN_COMMAND, nullptr, nullptr));
    QElapsedTimer t;
    t.start();
    // The loop allows for a wizard that comes up only after the command has returned. Without it,
    // the empty queues checked below would prove nothing.
    while (wizards == 0 && t.elapsed() < 10000)
        pumpEvents(5);
    pumpEvents(20);
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(theApp.cutQueue.empty() && theApp.importQueue.empty());
    // A new cut set up to the end: its settings file is written and run.
    bool jobShown = false;
    BuildTest::whenShown<ImportMsgDlg>([&](ImportMsgDlg& d) {
        jobShown = true;
        EXPECT_EQ(theApp.batchCutDir, cutDir);
        d.EndModalLoop(IDOK);
    });
    BuildTest::whenShown<ImportWizard>([&](ImportWizard& w) {
        ++wizards;
        ASSERT_TRUE(w.pageNew.ChooseFolder(cutDir));
        w.pageNew.importData.data.settingsPath = settings;
        EXPECT_TRUE(w.SetActivePage(w.GetPageCount() - 1));
        // Finish is pressed from a timer so that this callback has returned to the wizard before
        // the wizard is asked to close.
        QTimer::singleShot(20, [&w] { w.PressButton(PSBTN_FINISH); });
    });
    EXPECT_TRUE(frame->OnCmdMsg(33024, CN_COMMAND, nullptr, nullptr));
    t.restart();
    // The job dialog is awaited first because the state before an import is queued looks just like
    // the idle state after it, and waitForIdle could return at once.
    while (!jobShown && t.elapsed() < 20000)
        pumpEvents(5);
    waitForIdle();
    EXPECT_EQ(wizards, 2);
    EXPECT_TRUE(jobShown);
    EXPECT_TRUE(fos::is_regular(settings));
    EXPECT_TRUE(theApp.importQueue.empty());
}

namespace {

// What the user sees of the frame while a job dialog is open: the run's wait
// cursor (or any other) over it, the frame's updates, and whether the frame
// paints what is asked of it.
struct FrameBehindJob {
    const QCursor* cursor = nullptr;
    int waitCursors = -1;
    bool updatesEnabled = false;
    bool painted = false;
};

// Counts the paint events of a window and of all widgets inside it. The filter sits on the
// application because a filter on the window alone would miss its children's events. It returns
// false, so the events still reach their widgets, and the destructor takes it off again.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == window_)
                ++paints;
        return false;
    }

private:
    QWidget* window_;
};

// Called while the job dialog is open. The cursor state is read first, because pumping events
// could change it. The counter is in place before update(), which merely asks for a paint; the
// event loop delivers it, and three seconds without one count as a frame that does not paint.
FrameBehindJob lookBehind(MainFrame& frame)
{
    FrameBehindJob seen;
    seen.cursor = QGuiApplication::overrideCursor();
    seen.waitCursors = theApp.waitCursorDepth();
    QWidget* window = frame.widget()->window();
    seen.updatesEnabled = window->updatesEnabled() && frame.widget()->updatesEnabled();
    const PaintCounter counter(window);
    window->update();
    QElapsedTimer t;
    t.start();
    while (counter.paints == 0 && t.elapsed() < 3000)
        pumpEvents(5);
    seen.painted = counter.paints > 0;
    return seen;
}

} // namespace

// The job dialogs as the user opens them, the import after the new-cut
// wizard and the export of the shown cut: over the dialog no wait cursor
// shows though the run holds one (it comes back when the dialog closes and
// ends with the run), and the frame behind the dialog paints.
TEST_F(BatchRuns, AJobDialogShowsNoWaitCursorAndTheFrameBehindItPaints)
{
    QTemporaryDir scratch;
    const fos::wpath_class cutDir = fos::wpath_class(scratch.path()) / "NewCut";
    File::makeFolder(cutDir, File::Bound::usersOwnFile());
    ExportCut exported;
    exported.cel("A", "a001.tif");
    Property::theProp.mainSection.exportOneFolder.set(false);
    struct Job {
        const char* name;
        // Starts the job and passes its dialog to the given function once it shows. That may be
        // after open has returned, so the inner callbacks hold the function by copy.
        std::function<void(std::function<void(CWnd&)>)> open;
    };
    const Job jobs[] = {
        {"import after the wizard",
         [&](std::function<void(CWnd&)> look) {
             BuildTest::whenShown<ImportWizard>([&](ImportWizard& w) {
                 ASSERT_TRUE(w.pageNew.ChooseFolder(cutDir));
                 w.pageNew.importData.data.settingsPath = cutDir / "Import_std.ini";
                 EXPECT_TRUE(w.SetActivePage(w.GetPageCount() - 1));
                 QTimer::singleShot(20, [&w] { w.PressButton(PSBTN_FINISH); });
             });
             BuildTest::whenShown<ImportMsgDlg>([look](ImportMsgDlg& d) { look(d); });
             EXPECT_TRUE(frame->OnCmdMsg(33024, CN_COMMAND, nullptr, nullptr));
         }},
        {"export",
         [&](std::function<void(CWnd&)> look) {
             BuildTest::whenShown<ExportMsgDlg>([look](ExportMsgDlg& d) { look(d); });
             theApp.EndBatch();
             theApp.cutQueue.push_back(exported.cut());
             theApp.RunNextBatchJob(2);
         }},
    };
    for (const Job& job : jobs) {
        // Empty until the dialog has been looked at, which is what the wait below goes by. A fresh
        // one for each job keeps the first job's result from standing in for the second's.
        std::optional<FrameBehindJob> seen;
        job.open([&](CWnd& dialog) {
            seen = lookBehind(*frame);
            dialog.EndModalLoop(IDOK);
        });
        QElapsedTimer t;
        t.start();
        while (!seen && t.elapsed() < 20000)
            pumpEvents(5);
        waitForIdle();
        ASSERT_TRUE(seen) << job.name;
        EXPECT_EQ(seen->cursor, nullptr) << job.name << ": the wait cursor shows over the job dialog";
        // Depth 1 with no override cursor is the point of the case: the run still holds its wait
        // cursor, but it is hidden while the dialog is open. After the run both must be gone.
        EXPECT_EQ(seen->waitCursors, 1) << job.name << ": the run's is counted";
        EXPECT_TRUE(seen->updatesEnabled) << job.name;
        EXPECT_TRUE(seen->painted) << job.name << ": the frame behind the dialog does not paint";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << job.name << ": it ends with the run";
        EXPECT_EQ(theApp.waitCursorDepth(), 0) << job.name;
    }
}

TEST_F(BatchRuns, TheBatchImportCommandRunsTheListedImportsInOrder)
{
    QTemporaryDir scratch;
    std::vector<fos::wpath_class> cuts;
    for (const char* name : {"CutA", "CutB"}) {
        cuts.push_back(fos::wpath_class(scratch.path()) / name);
        File::makeFolder(cuts.back(), File::Bound::usersOwnFile());
    }
    BuildTest::whenShown<ImportDirsDlg>([&](ImportDirsDlg& d) {
        for (const fos::wpath_class& cut : cuts) {
            auto entry = std::make_unique<ImportData>(cut);
            entry->data.settingsPath = cut / "Import_std.ini";
            // The settings are saved before the entry joins the list, so each import has its file
            // on disk when its job starts.
            ASSERT_TRUE(entry->data.Save());
            EXPECT_TRUE(d.AddFinished(std::move(entry)));
        }
        d.OnOK();
    });
    // Each job dialog is closed as it comes, noting its cut.
    std::vector<fos::wpath_class> ran;
    QTimer close;
    // Ticks come every 10 ms, so a dialog may be met twice. If CutA is seen again, ran.back() is
    // already CutA and nothing is added; the next entry comes when batchCutDir moves to CutB.
    QObject::connect(&close, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* job = dynamic_cast<ImportMsgDlg*>(CWnd::FromWidget(w)); job && w->isVisible()) {
                // A dialog still closing is seen once.
                if (ran.empty() || ran.back() != theApp.batchCutDir)
                    ran.push_back(theApp.batchCutDir);
                job->EndModalLoop(IDOK);
            }
    });
    close.start(10);
    EXPECT_TRUE(frame->OnCmdMsg(33120, CN_COMMAND, nullptr, nullptr));
    QElapsedTimer t;
    t.start();
    while (ran.size() < 2 && t.elapsed() < 20000)
        pumpEvents(5);
    waitForIdle();
    // Comparing the whole lists checks the order as well as that no cut ran twice or was left out.
    EXPECT_EQ(ran, cuts);
    EXPECT_TRUE(theApp.importQueue.empty());
}

namespace {

// Adds image views to the batch fixture, with two paint images of the same colour on disk. The
// images are not opened here, since some cases need them closed.
class FileMessages : public BatchRuns {
protected:
    void SetUp() override
    {
        BatchRuns::SetUp();
        frame->widget()->resize(900, 600);
        templates = std::make_unique<Kestrova::Test::ImageViewTemplates>();
        Kestrova::Test::writeImage(cut.paint(QStringLiteral("a0001.png")), 1, 8, 8, 0xFF0000FFu);
        Kestrova::Test::writeImage(cut.paint(QStringLiteral("a0002.png")), 1, 8, 8, 0xFF0000FFu);
    }
    void TearDown() override
    {
        // The changed marks are cleared before the templates go, so that no document left open by
        // a case still counts as modified.
        theApp.ClearModifiedFlags();
        templates.reset();
        // These pointers are static and would otherwise still name views of this test's frame when
        // the next test starts.
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        BatchRuns::TearDown();
    }
    static std::uint32_t pixel(TolmiDocument& d)
    {
        std::uint32_t value = 0;
        d.currentSet().image.GetPixelInMask(value, SIMD::Point(1, 1), -1);
        return value;
    }
    Kestrova::Test::CutFixture cut;
    std::unique_ptr<Kestrova::Test::ImageViewTemplates> templates;
};

} // namespace

TEST_F(FileMessages, AWrittenOpenFileReloadsAndComesToTheFront)
{
    const fos::wpath_class first = cut.paint(QStringLiteral("a0001.png"));
    TolmiDocument* shown = templates->open(first);
    // Opened second so that it is the active one. The assertion below makes sure of that, or
    // coming to the front could not be told from having been there.
    TolmiDocument* other = templates->open(cut.paint(QStringLiteral("a0002.png")));
    ASSERT_TRUE(shown && other);
    const std::uint32_t before = pixel(*shown);
    CFrameWnd* shownChild = ViewKinds::asView(templates->viewOf(shown))->GetParentFrame();
    ASSERT_NE(frame->MDIGetActive(), shownChild);

    // The document's hold on the file is released before the file is written over, and the reload
    // comes last, when the new content is complete.
    theApp.ReleaseImageFileHandle(first);
    Kestrova::Test::writeImage(first, 1, 8, 8, 0xFF00FF00u);
    theApp.ReloadAndShowFile(first);
    EXPECT_NE(pixel(*shown), before);
    EXPECT_EQ(frame->MDIGetActive(), shownChild);

    // Paths compare exactly: another spelling is another file.
    theApp.ReleaseImageFileHandle(first);
    Kestrova::Test::writeImage(first, 1, 8, 8, 0xFFFF0000u);
    const std::uint32_t green = pixel(*shown);
    // The file already holds another colour by now, so an unchanged pixel proves that the
    // upper-case path matched no open document.
    theApp.ReloadAndShowFile(fos::wpath_class(first.toQString().toUpper()));
    EXPECT_EQ(pixel(*shown), green);
}

TEST_F(FileMessages, AWrittenFileThatIsNotOpenOpensOnlyWhenAsked)
{
    const fos::wpath_class file = cut.paint(QStringLiteral("a0001.png"));
    // First with openWrittenFiles still off: a file that is not open stays closed. The same call
    // opens it once the flag is set.
    theApp.ReloadAndShowFile(file);
    EXPECT_EQ(theApp.FindOpenDocument(file), nullptr);
    theApp.openWrittenFiles = true;
    theApp.ReloadAndShowFile(file);
    EXPECT_NE(theApp.FindOpenDocument(file), nullptr);
    // Empty paths and unknown paths do nothing.
    theApp.ReloadAndShowFile({});
    theApp.DiscardOpenFile(cut.paint(QStringLiteral("a0009.png")));
    // An empty new name must leave the document under its old path, as the check below confirms.
    theApp.RenameOpenFile(file, {});
    EXPECT_NE(theApp.FindOpenDocument(file), nullptr);
}

TEST_F(FileMessages, DiscardClosesWithoutAskingAndRenameFollowsTheFile)
{
    const fos::wpath_class first = cut.paint(QStringLiteral("a0001.png"));
    TolmiDocument* document = templates->open(first);
    ASSERT_NE(document, nullptr);
    const fos::wpath_class moved = cut.paint(QStringLiteral("a0003.png"));
    // The file moves on disk first and the program is told afterwards. The document must then be
    // found under the new path as the same object, not as a reopened one.
    ASSERT_TRUE(QFile::rename(first.toQString(), moved.toQString()));
    theApp.RenameOpenFile(first, moved);
    EXPECT_EQ(theApp.FindOpenDocument(first), nullptr);
    EXPECT_EQ(theApp.FindOpenDocument(moved), document);

    // Marked as changed so that a close which asks about saving would put up a box. None may
    // appear.
    document->SetModifiedFlag(true);
    theApp.DiscardOpenFile(moved);
    pumpEvents(20);
    EXPECT_EQ(theApp.FindOpenDocument(moved), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BatchRuns, TheJobDoneSoundGoesToThePlayerOrTheDesktop)
{
    struct Case {
        const char* name;
        QString sound, player;
        QStringList opened, started;
    };
    // The space in the name matters: the path must reach the player as one argument and not as
    // two.
    const QString wav = QStringLiteral("/tmp/done sound.wav");
    const Case cases[] = {
        {"no sound: a beep", QString(), QStringLiteral("/bin/sh"), {}, {}},
        {"no player: the desktop's handler", wav, QString(), {wav}, {}},
        {"a player: the sound as its one argument", wav, QStringLiteral("/bin/sh"), {}, {wav}},
    };
    QStringList started;
    // The launcher in use is replaced by one that notes the arguments and reports success, so no
    // player starts. It refers to a local list and has to be put back before the test returns.
    const Property::DetachedLauncher saved =
        Property::SetDetachedLauncher([&](const QString&, const QStringList& arguments) {
            started = arguments;
            return true;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        started.clear();
        Property::theProp.mainSection.jobDoneSound.set(fos::wpath_class(c.sound));
        Property::theProp.playback.soundPlayerApp.set(fos::wpath_class(c.player));
        PlayJobDoneSound();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(started, c.started);
    }
    Property::SetDetachedLauncher(saved);
    Property::theProp.mainSection.jobDoneSound.set(fos::wpath_class());
    Property::theProp.playback.soundPlayerApp.set(fos::wpath_class());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileMessages, BuildingOneCelToOpenRunsWithoutTheTargetDialogAndOpensTheCel)
{
    Kestrova::Test::writeImage(cut.line(QStringLiteral("a0001.png")), 0, 8, 8, 0xFF000000u);
    // The setting would allow the target dialog, so its absence must come from the way the build
    // was called.
    Property::theProp.mainSection.skipBuildTargetDialog.set(false);
    bool targetDialogShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<BuildDlg*>(CWnd::FromWidget(w)); d && w->isVisible()) {
                targetDialogShown = true;
                // Cancelled if it shows after all, so that a failure is reported instead of the
                // test hanging in a modal dialog.
                d->EndModalLoop(IDCANCEL);
            }
    });
    watch.start(10);
    // Three steps up lead from the image to its cut, as from _Paint/A/a0001.png over A and _Paint
    // to the cut folder.
    CellData cels(cut.paint(QStringLiteral("a0001.png")).parent_path().parent_path().parent_path());
    ASSERT_TRUE(cels.add(cut.paint(QStringLiteral("a0001.png"))));
    const bool updateOnly = false, autoClose = true, openAfter = true;
    theApp.StartBuildCut(updateOnly, cels, autoClose, openAfter);
    QElapsedTimer t;
    t.start();
    const fos::wpath_class cel = cut.cel(QStringLiteral("a0001.tif"));
    while (!theApp.FindOpenDocument(cel) && t.elapsed() < 20000)
        pumpEvents(5);
    waitForIdle();
    EXPECT_FALSE(targetDialogShown);
    EXPECT_NE(theApp.FindOpenDocument(cel), nullptr);
    // The run was asked to open its results, which must not carry over to the runs after it.
    EXPECT_FALSE(theApp.openWrittenFiles);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BatchRuns, SeveralCutsWithNothingToUpdateStartNoJob)
{
    ExportCut cut;
    File::makeFolder(cut.cut() / "_Paint" / "A", File::Bound::usersOwnFile());
    Kestrova::Test::writeImage(cut.cut() / "_Paint" / "A" / "a001.png", 1, 8, 8, 0xFF0000FFu);
    // The default settings file is written once; the cel image is newer
    // than it and than the paint image.
    {
        BuildOptions written(cut.cut());
    }
    pumpEvents(20);
    // Touched last, so that by its time the cel is newer than all it is built from and an update
    // finds nothing to do.
    touch(cut.cut() / "_Cell" / "A" / "a001.tif");
    BuildTest::whenShown<BuildDirsDlg>([&](BuildDirsDlg& d) {
        d.AddChosen(cut.cut());
        d.EndModalLoop(IDOK);
    });
    const bool updateOnly = true;
    theApp.StartBuildCuts(updateOnly);
    waitForIdle();
    // A job would have ended with the finished box.
    EXPECT_EQ(boxTexts(), QStringList{LoadStringToWstr(13041)});
}

// The cel build's target dialog, the job dialog after it, the batch build
// list, the batch export list and the export dialog it opens each wear the
// program's icon, in the widget and in the window the window system shows,
// whether the dialog has a parent or not.
TEST_F(FileMessages, EveryDialogOfTheBuildAndExportRoadsWearsTheProgramsIcon)
{
    const QIcon program = frame->widget()->windowIcon();
    ASSERT_FALSE(program.isNull());
    ASSERT_NE(frame->widget()->windowHandle(), nullptr);
    // QIcon has no comparison of its own. Copies of one icon share a cache key, so equal keys mean
    // the same icon and not just a similar one.
    EXPECT_EQ(frame->widget()->windowHandle()->icon().cacheKey(), program.cacheKey());
    QStringList seen;
    // The name is noted before the checks, so the final list tells which dialogs came up even when
    // one wears the wrong icon. An ASSERT in here leaves the lambda, not the test.
    const auto wears = [&](CWnd& dialog, const char* name) {
        SCOPED_TRACE(name);
        seen << QString::fromLatin1(name);
        QWidget* window = dialog.widget()->window();
        EXPECT_EQ(window->windowIcon().cacheKey(), program.cacheKey());
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->icon().cacheKey(), program.cacheKey());
    };

    Kestrova::Test::writeImage(cut.line(QStringLiteral("a0001.png")), 0, 8, 8, 0xFF000000u);
    Property::theProp.mainSection.skipBuildTargetDialog.set(false);
    BuildTest::whenShown<BuildDlg>([&](BuildDlg& d) {
        wears(d, "BuildDlg");
        // Set up while the target dialog is still open, because ending that with OK is what brings
        // up the job dialog.
        BuildTest::whenShown<BuildMsgDlg>([&](BuildMsgDlg& job) {
            wears(job, "BuildMsgDlg");
            job.EndModalLoop(IDCANCEL);
        });
        d.EndModalLoop(IDOK);
    });
    CellData cels(cut.paint(QStringLiteral("a0001.png")).parent_path().parent_path().parent_path());
    ASSERT_TRUE(cels.add(cut.paint(QStringLiteral("a0001.png"))));
    const bool updateOnly = false, autoClose = false, openAfter = false;
    theApp.StartBuildCut(updateOnly, cels, autoClose, openAfter);
    waitForIdle();

    BuildTest::whenShown<BuildDirsDlg>([&](BuildDirsDlg& d) {
        wears(d, "BuildDirsDlg");
        d.EndModalLoop(IDCANCEL);
    });
    theApp.StartBuildCuts(updateOnly);

    ExportCut exported;
    exported.cel("A", "a001.tif");
    touch(exported.cut() / "Cut.ini");
    BuildTest::whenShown<ExportDirsDlg>([&](ExportDirsDlg& d) {
        wears(d, "ExportDirsDlg");
        // Set up before the cut is added, since adding it opens the export dialog while the list
        // is still showing.
        BuildTest::whenShown<CExportDlg>([&](CExportDlg& e) {
            wears(e, "CExportDlg");
            e.EndModalLoop(IDCANCEL);
        });
        d.AddChosen(exported.cut());
        d.EndModalLoop(IDCANCEL);
    });
    theApp.ExportCuts();
    // The checks run inside callbacks, and a dialog that never opened would skip its own without a
    // failure. The list closes that gap by requiring all five, in order.
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("BuildDlg"), QStringLiteral("BuildMsgDlg"), QStringLiteral("BuildDirsDlg"),
                           QStringLiteral("ExportDirsDlg"), QStringLiteral("CExportDlg")}));
}
