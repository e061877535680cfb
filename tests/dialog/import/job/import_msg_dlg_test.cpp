// The import job under its dialog, on fixture cuts of real PNG scans: the
// items dealt in turn, every drawing imported with the workers' trace logs,
// a protected image refused by name, and a stop that reaches the
// conversion.
#include "../../other/job_test_support.h"

#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_run.h"
#include "dialog/import/import_msg_dlg.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

using namespace Kestrova;
using namespace JobTest;

namespace {

class ImportMsgDlgTest : public JobFixture {
protected:
    void SetUp() override
    {
        JobFixture::SetUp();
        // A trash of the test's own.
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/data")).toUtf8());
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.defaultCellNames.set({});
        Property::theProp.mainSection.fileNamePrefixCase.set(1);
    }
    void TearDown() override
    {
        Property::theProp.importOption.reset();
        if (oldDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome_);
        JobFixture::TearDown();
    }
    fos::wpath_class cut() const { return fos::wpath_class(dir_.path()) / "cut"; }

    // Drawing n's paint image exists and is protected: the job refuses it
    // by name.
    void protectPaint(const ImportData& job, int n)
    {
        const fos::wpath_class paint = job.data.GetPaintPath(0, n);
        File::makeFolder(paint.parent_path(), File::Bound::usersOwnFile());
        {
            QFile f(paint.toQString());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        ASSERT_TRUE(File::setReadOnly(paint, true, File::Bound::usersOwnFile()));
    }

    // Cell A of count drawings, each from its own small scan; from drawing
    // largeFrom on the scans are large, so that a stop finds work left even
    // on a loaded machine.
    std::unique_ptr<ImportData> makeJob(int count, int largeFrom = 1 << 30)
    {
        File::makeFolder(cut(), File::Bound::usersOwnFile());
        auto job = std::make_unique<ImportData>(cut());
        job->data.AddCell(QStringLiteral("A"));
        ImportCell& cell = job->data.cells[0];
        cell.InsertEntries(0, count);
        QDir().mkpath(dir_.path() + QStringLiteral("/scans"));
        for (int i = 0; i < count; ++i) {
            const QString file = dir_.path() + QStringLiteral("/scans/a%1.png").arg(i);
            const int scale = i >= largeFrom ? 16 : 1;
            QImage img(64 * scale, 48 * scale, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.scale(scale, scale);
            p.setPen(QPen(QColor(20, 20, 20), 2));
            p.drawRect(4 + i % 5, 4, 50, 36);
            p.setPen(QPen(QColor(250, 30, 30), 2));
            p.drawLine(10, 10, 50, 30);
            p.end();
            img.save(file, "PNG");
            cell.entries[std::size_t(i)].source.path = fos::wpath_class(file);
            cell.entries[std::size_t(i)].flags = ImportFlagLine | ImportFlagPaint;
        }
        job->data.takeSuffix = QStringLiteral(".R2");
        job->data.switches.retake = 2;
        return job;
    }
    QString errorLog() const { return readLog(cut() / "ImportError.txt"); }

    QTemporaryDir dir_;
    QByteArray oldDataHome_;
};

} // namespace

TEST_F(ImportMsgDlgTest, ItemsAreDealtToTheWorkersInTurn)
{
    allowWorkers(3, 4);
    if (someProcessors(4).size() < 4)
        GTEST_SKIP() << "needs four processors";
    auto data = makeJob(5);
    ImportMsgDlg job(*data, true, nullHwnd);
    ASSERT_EQ(job.workerCount(), 3);
    EXPECT_EQ(job.DealItems(), 5);
    EXPECT_EQ(job.workerItems(0), (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(job.workerItems(1), (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(job.workerItems(2), (std::vector<std::uint32_t>{2}));
    EXPECT_TRUE(job.logFolder().empty());
}

TEST_F(ImportMsgDlgTest, ImportsEveryDrawingWithLogsAndRefusesProtectedImages)
{
    allowWorkers(2, 3);
    Property::theProp.mainSection.importLog.set(true);
    auto data = makeJob(5);
    ASSERT_NO_FATAL_FAILURE(protectPaint(*data, 2));
    const fos::wpath_class protectedPaint = data->data.GetPaintPath(0, 2);

    ImportMsgDlg job(*data, true, nullHwnd);
    ASSERT_EQ(job.workerCount(), 2);
    ASSERT_FALSE(job.logFolder().empty());
    EXPECT_EQ(job.logFolder().parent_path(), cut() / "_Log" / "Import");
    EXPECT_TRUE(job.logFolder().leaf().str().startsWith(QStringLiteral("Import_20")));
    EXPECT_EQ(runOnClock(job), IDOK);

    EXPECT_TRUE(fos::is_regular(job.logFolder() / "cpu0.txt"));
    EXPECT_TRUE(fos::is_regular(job.logFolder() / "cpu1.txt"));
    EXPECT_FALSE(fos::exists(job.logFolder() / "cpu2.txt"));
    for (int e : {0, 1, 3, 4}) {
        EXPECT_TRUE(fos::is_regular(data->data.GetPaintPath(0, e))) << e;
        EXPECT_TRUE(fos::is_regular(data->data.GetLinePath(0, e))) << e;
    }
    EXPECT_TRUE(job.errorLogWritten());
    EXPECT_EQ(job.progress(), 5); // the refused drawing counts too
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(CutPath::toTitle(protectedPaint).str() + QStringLiteral(" : ") + LoadStringToWstr(9605)))
        << log.toStdString();
    QFile kept(protectedPaint.toQString());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_EQ(job.widget()->windowTitle(), LoadStringToWstr(11713) + QStringLiteral("cut"));
}

TEST_F(ImportMsgDlgTest, AStopReachesTheConversionAndReportsNothing)
{
    allowWorkers(1, 2);
    answer = [](const QString&) { return IDYES; };
    auto data = makeJob(24, 1);
    ImportMsgDlg job(*data, true, nullHwnd);
    bool asked = false;
    EXPECT_EQ(runOnClock(job,
                         [&](unsigned long long) {
                             if (!asked && job.progress() >= 1) {
                                 asked = true;
                                 job.OnCancel();
                             }
                         }),
              IDCANCEL);
    EXPECT_TRUE(job.isCancelled());
    EXPECT_LT(job.progress(), 24);
    int imported = 0;
    for (int e = 0; e < 24; ++e)
        imported += fos::is_regular(data->data.GetPaintPath(0, e)) ? 1 : 0;
    EXPECT_GE(imported, 1);
    EXPECT_LT(imported, 24);
    EXPECT_FALSE(job.errorLogWritten());
    EXPECT_FALSE(fos::exists(cut() / "ImportError.txt"));

    // The conversion's go-on test is the job's flag itself.
    std::atomic<std::uint8_t> running{1};
    std::mutex folder, text;
    QString status, message;
    ImportRunParams params(message, nullptr, &running, &folder, &text, &status);
    EXPECT_TRUE(params.progress.goOn());
    running = 0;
    EXPECT_FALSE(params.progress.goOn());
}

// The job's log planted as a link to a file outside the cut and as a second
// name of one: a job with an error leaves the outside file as it was and
// writes its log as a file of its own in the cut.
TEST_F(ImportMsgDlgTest, TheLogIsWrittenWithinTheCut)
{
    allowWorkers(1, 1);
    const QByteArray profile = "export PATH=/usr/bin\n";
    for (const bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "a second name" : "a link");
        QDir(cut().toQString()).removeRecursively();
        const fos::wpath_class outside = fos::wpath_class(dir_.path()) / ".profile";
        {
            QFile f(outside.toQString());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(profile);
        }
        auto data = makeJob(2);
        const fos::wpath_class log = cut() / "ImportError.txt";
        ASSERT_EQ(hardLink ? ::link(outside.c_str(), log.c_str()) : ::symlink(outside.c_str(), log.c_str()), 0);
        // Drawing 1's paint image is protected: the job logs it.
        ASSERT_NO_FATAL_FAILURE(protectPaint(*data, 1));

        ImportMsgDlg job(*data, true, nullHwnd);
        EXPECT_EQ(runOnClock(job), IDOK);
        EXPECT_TRUE(job.errorLogWritten());
        QFile kept(outside.toQString());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), profile);
        struct stat st {};
        ASSERT_EQ(::lstat(log.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1);
        EXPECT_TRUE(errorLog().contains(CutPath::toTitle(data->data.GetPaintPath(0, 1)).str()))
            << errorLog().toStdString();
    }
}

// A tree or a cel folder of the cut that is a link to a folder elsewhere
// (the cel folder holding a file of the drawing's name): importing a drawing
// makes nothing there, not even an empty cel folder, trashes nothing there,
// and the refusal is logged.
TEST_F(ImportMsgDlgTest, AFolderLinkedOutOfTheCutGetsNothing)
{
    allowWorkers(1, 1);
    struct Case {
        const char* what;
        bool line;      // the line image's folder, else the paint image's
        bool celFolder; // the cel folder holding the drawing's name, else the tree
    };
    const Case cases[] = {
        {"_Line linked", true, false},
        {"_Paint linked", false, false},
        {"the line cel folder linked, holding the drawing", true, true},
        {"the paint cel folder linked, holding the drawing", false, true},
    };
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(cut().toQString()).removeRecursively();
        QDir(dir_.path() + QStringLiteral("/data")).removeRecursively();
        const QString elsewhere = dir_.path() + QStringLiteral("/elsewhere");
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        auto data = makeJob(1);
        const fos::wpath_class target = c.line ? data->data.GetLinePath(0, 0) : data->data.GetPaintPath(0, 0);
        const fos::wpath_class linked = c.celFolder ? target.parent_path() : target.parent_path().parent_path();
        ASSERT_EQ(c.celFolder ? linked.parent_path().parent_path() : linked.parent_path(), cut());
        if (c.celFolder) {
            QFile held(elsewhere + u'/' + target.leaf().str());
            ASSERT_TRUE(held.open(QIODevice::WriteOnly));
            held.write("the user's");
            ASSERT_TRUE(QDir().mkpath(linked.parent_path().toQString()));
        }
        ASSERT_TRUE(QFile::link(elsewhere, linked.toQString()));

        ImportMsgDlg job(*data, true, nullHwnd);
        runOnClock(job);
        EXPECT_EQ(QDir(elsewhere).entryList(all).join(u' ').toStdString(),
                  c.celFolder ? target.leaf().str().toStdString() : std::string());
        if (c.celFolder) {
            QFile held(elsewhere + u'/' + target.leaf().str());
            EXPECT_EQ(held.open(QIODevice::ReadOnly) ? held.readAll() : QByteArray(), QByteArray("the user's"));
        }
        EXPECT_TRUE(QDir(dir_.path() + QStringLiteral("/data/Trash/files")).isEmpty(all));
        EXPECT_TRUE(QFileInfo(linked.toQString()).isSymLink());
        EXPECT_TRUE(job.errorLogWritten());
    }
}
