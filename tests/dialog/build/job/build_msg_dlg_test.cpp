// The build job under its dialog, on fixture cuts of real PNG images: every
// cel to one worker and built once, the section of a cel's folder (by its
// line image when it has no paint image), and the failures it logs: no
// section, no selected settings, a broken image, a line image that does
// not load (reached through the target dialog); invalid entries skipped.
#include "../../other/job_test_support.h"

#include "common/cut/cell_data.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/file/file.h"
#include "common/strings/text.h"
#include "dialog/build/build_dlg.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"
#include "resource_ids.h"
#include "support/cut_swap.h"
#include "support/modal_run.h"

#include "afx/dlg/controls.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>

using namespace Kestrova;
using namespace JobTest;

namespace {

class BuildMsgDlgTest : public JobFixture {
protected:
    fos::wpath_class cut() const { return fos::wpath_class(dir_.path()) / "cut"; }
    // A 24-bit paint image (or a grey line image) of a few colours.
    void image(const QString& tree, const QString& folder, const QString& name, bool line = false) const
    {
        const fos::wpath_class path =
            cut() / fos::wpath_class(tree) / fos::wpath_class(folder) / fos::wpath_class(name);
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        QImage img(48, 32, line ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        img.fill(Qt::white);
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 40; ++x)
                img.setPixel(x, y, line ? 0 : qRgb(200, 40, 40));
        ASSERT_TRUE(img.save(path.toQString(), "PNG"));
    }
    void paint(const QString& folder, const QString& name) const { image(QStringLiteral("_Paint"), folder, name); }
    QString logText() const { return readLog(cut() / "BuildError.txt"); }

    QTemporaryDir dir_;
};

// While it lives, this thread and the threads it starts (the job's) lack
// the capabilities by which root reads a file of mode 000.
class WithoutReadOverride {
public:
    WithoutReadOverride()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        less[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        dropped_ = syscall(SYS_capset, &header_, less) == 0;
    }
    ~WithoutReadOverride()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

} // namespace

TEST_F(BuildMsgDlgTest, EveryCelReachesOneWorkerAndIsBuilt)
{
    allowWorkers(3, 4);
    for (const char* n : {"a001.png", "a002.png", "a003.png", "a004.png"})
        paint(QStringLiteral("A"), QString::fromLatin1(n));
    for (const char* n : {"b001.png", "b002.png", "b003.png"})
        paint(QStringLiteral("B"), QString::fromLatin1(n));
    BuildOptions options(cut());
    options.Load();
    CellData cels(cut());
    ASSERT_TRUE(cels.addAll());
    ASSERT_EQ(cels.size(), 7);

    const QString cwd = QDir::currentPath();
    BuildMsgDlg job(cels, options, true, nullHwnd);
    ASSERT_EQ(job.workerCount(), std::min(3, int(someProcessors(4).size()) - 1));
    std::multiset<QString> dealt;
    for (int w = 0; w < job.workerCount(); ++w)
        for (int i = 0; i < job.workerCels(w).size(); ++i)
            dealt.insert(job.workerCels(w).name(i).str());
    std::multiset<QString> all;
    for (int i = 0; i < cels.size(); ++i)
        all.insert(cels.name(i).str());
    EXPECT_EQ(dealt, all);

    EXPECT_EQ(runOnClock(job), IDOK);
    EXPECT_FALSE(job.errorLogWritten());
    EXPECT_EQ(job.progress(), 7);
    for (int i = 0; i < cels.size(); ++i)
        EXPECT_TRUE(fos::is_regular(cels.cellPath(i))) << cels.cellPath(i).toQString().toStdString();
    EXPECT_EQ(job.GetDlgItemText(513), QStringLiteral("Build.ini"));
    EXPECT_EQ(job.widget()->windowTitle(), LoadStringToWstr(12912) + QStringLiteral("cut"));
    // The process's current folder is never the job's.
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST_F(BuildMsgDlgTest, ACelIsBuiltWithTheSectionOfItsFolder)
{
    allowWorkers(1, 2);
    paint(QStringLiteral("A"), QStringLiteral("a001.png"));
    image(QStringLiteral("_Line"), QStringLiteral("A"), QStringLiteral("a001.png"), true);
    paint(QStringLiteral("B"), QStringLiteral("b001.png"));
    BuildOptions options(cut());
    options.Load();
    fos::wpath_class named;
    ASSERT_TRUE(options.AddSettings(named, QStringLiteral("X")));
    ASSERT_TRUE(options.SetTargets({fos::wpath_class("A")}, named));
    // The default file keeps the folders no named file claims.
    Property::BuildSection::TargetSet rest;
    options.GetTargets(rest, options.defaultPath(0));
    rest.erase(fos::wpath_class("A"));
    options.SetTargets(rest, options.defaultPath(0));
    // One cel a run, so the settings text shows that cel's section.
    for (const auto& [image, settings] : {std::pair{QStringLiteral("A/a001.png"), named.leaf().str()},
                                          std::pair{QStringLiteral("B/b001.png"), QStringLiteral("Build.ini")}}) {
        CellData cels(cut());
        ASSERT_TRUE(cels.add(cut() / "_Paint" / fos::wpath_class(image)));
        BuildMsgDlg job(cels, options, true, nullHwnd);
        EXPECT_EQ(runOnClock(job), IDOK);
        EXPECT_EQ(job.GetDlgItemText(513), settings);
        EXPECT_TRUE(fos::is_regular(cels.cellPath(0)));
    }
}

TEST_F(BuildMsgDlgTest, FailuresAreLoggedAndInvalidEntriesNeitherBuildNorCount)
{
    allowWorkers(2, 3);
    paint(QStringLiteral("A"), QStringLiteral("a001.png"));
    paint(QStringLiteral("A"), QStringLiteral("a002.png"));
    paint(QStringLiteral("A.R2"), QStringLiteral("a001.png"));
    BuildOptions options(cut());
    options.Load();
    // Take 1 got no settings file: its folder has no section.
    paint(QStringLiteral("B.R1"), QStringLiteral("b001.png"));
    CellData cels(cut());
    ASSERT_TRUE(cels.addAll());
    ASSERT_EQ(cels.size(), 4);
    // An entry whose image went away, and an image that is no image.
    QFile::remove((cut() / "_Paint" / "A" / "a002.png").toQString());
    {
        QFile broken((cut() / "_Paint" / "A.R2" / "a001.png").toQString());
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a png");
    }
    BuildMsgDlg job(cels, options, true, nullHwnd);
    EXPECT_EQ(runOnClock(job), IDOK);
    EXPECT_TRUE(job.errorLogWritten());
    // The built cel, the one without a section and the broken one count.
    EXPECT_EQ(job.progress(), 3);
    EXPECT_EQ(job.total(), 4);
    const QString log = logText();
    const QString noSection = LoadStringToWstr(12928);
    EXPECT_TRUE(log.contains((cut() / "_Paint" / "B.R1" / "b001.png").toQString() + QStringLiteral(" : ") + noSection))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("a001"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("a002"))) << log.toStdString();
    EXPECT_TRUE(fos::is_regular(cels.cellPath(0)));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BuildMsgDlgTest, NoSelectedSettingsIsOneErrorLine)
{
    allowWorkers(2, 3);
    paint(QStringLiteral("A"), QStringLiteral("a001.png"));
    paint(QStringLiteral("A"), QStringLiteral("a002.png"));
    // Options of a folder that is no cut: no settings are selected.
    BuildOptions options(fos::wpath_class(dir_.path()) / "none");
    ASSERT_FALSE(options.HasSelectedSettings());
    CellData cels(cut());
    ASSERT_TRUE(cels.addAll());
    BuildMsgDlg job(cels, options, true, nullHwnd);
    EXPECT_EQ(runOnClock(job), IDOK);
    EXPECT_TRUE(job.errorLogWritten());
    EXPECT_EQ(job.progress(), 0);
    const QString log = logText();
    EXPECT_EQ(log.count(LoadStringToWstr(12928)), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(cut().toQString() + QStringLiteral(" : ") + LoadStringToWstr(12928)));
    EXPECT_FALSE(fos::is_regular(cels.cellPath(0)));
}

// A cel image that cannot be written (a folder stands where the file goes,
// as a full disk refuses it): the dialog says so with the cel's file, as the
// export does, besides logging it; the other cel is built.
TEST_F(BuildMsgDlgTest, ACelImageThatCannotBeWrittenIsSaidInTheDialog)
{
    allowWorkers(1, 2);
    paint(QStringLiteral("A"), QStringLiteral("a001.png"));
    paint(QStringLiteral("A"), QStringLiteral("a002.png"));
    BuildOptions options(cut());
    options.Load();
    CellData cels(cut());
    ASSERT_TRUE(cels.addAll());
    ASSERT_EQ(cels.size(), 2);
    ASSERT_TRUE(File::makeFolder(cels.cellPath(0), File::Bound::usersOwnFile()));
    const QString said = to_wstring1(4855, cels.cellPath(0).toQString());
    for (const bool autoClose : {false, true}) {
        boxes.clear();
        BuildMsgDlg job(cels, options, autoClose, nullHwnd);
        // A dialog left open ends once its close button shows.
        const auto step = [&](unsigned long long) {
            if (job.isDone() && job.GetDlgItemText(IDCANCEL) == LoadStringToWstr(7681))
                job.EndModalLoop(IDOK);
        };
        EXPECT_EQ(runOnClock(job, step), IDOK) << autoClose;
        EXPECT_TRUE(job.errorLogWritten());
        const QString log = logText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(log.contains(said)) << log.toStdString();
        EXPECT_TRUE(fos::is_regular(cels.cellPath(1)));
        const auto saidInABox =
            std::count_if(boxes.begin(), boxes.end(), [&](const QString& box) { return box.contains(said); });
        // Unattended, the log (written) carries it; a box would hold the run.
        EXPECT_EQ(saidInABox, autoClose ? 0 : 1) << autoClose;
    }
}

// A cel whose line image is gone, is no picture or cannot be read, reached
// the user's way: the target dialog shown and 開始, then the job dialog. The
// attempt fails: the cel image of the last build stays byte for byte, the
// log has the attempt's error, the error window names the file, and the
// job's end says in words which cel was not built and why; the other cel
// is built.
TEST_F(BuildMsgDlgTest, ACelWhoseLineImageDoesNotLoadIsNotBuiltOverItsLastCel)
{
    enum class Broken { Missing, NoPicture, Unreadable };
    const struct {
        Broken broken;
        const char* name;
        QString words;
    } cases[] = {
        {Broken::Missing, "missing", LoadStringToWstr(ErrorText::resultFileNotFound)},
        {Broken::NoPicture, "no picture", LoadStringToWstr(IDS_IMAGE_NOT_AN_IMAGE_FILE)},
        {Broken::Unreadable, "mode 000", LoadStringToWstr(IDS_IMAGE_FILE_UNREADABLE)},
    };
    allowWorkers(1, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a001.png", "a002.png"}) {
            paint(QStringLiteral("A"), QString::fromLatin1(name));
            image(QStringLiteral("_Line"), QStringLiteral("A"), QString::fromLatin1(name), true);
        }
        BuildOptions options(cut());
        options.Load();
        CellData cels(cut());
        ASSERT_TRUE(cels.addAll());
        ASSERT_EQ(cels.size(), 2);
        const auto bytes = [](const fos::wpath_class& path) {
            QFile f(path.toQString());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        {
            BuildMsgDlg good(cels, options, true, nullHwnd);
            ASSERT_EQ(runOnClock(good), IDOK);
            ASSERT_FALSE(good.errorLogWritten());
        }
        const QByteArray lastCel = bytes(cels.cellPath(1));
        ASSERT_FALSE(lastCel.isEmpty());
        const QString line = cels.linePath(1).toQString();
        QFile lineFile(line);
        std::optional<WithoutReadOverride> asUser;
        switch (c.broken) {
        case Broken::Missing: ASSERT_TRUE(lineFile.remove()); break;
        case Broken::NoPicture:
            ASSERT_TRUE(lineFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lineFile.write("not a picture");
            lineFile.close();
            break;
        case Broken::Unreadable:
            ASSERT_TRUE(lineFile.setPermissions({}));
            // Run as root, the file is unreadable to the job as to a user.
            asUser.emplace();
            if (lineFile.open(QIODevice::ReadOnly))
                GTEST_SKIP() << "a file of mode 000 stays readable here";
            break;
        }
        // A newer paint, so that a cel built anyway would differ.
        paint(QStringLiteral("A"), QStringLiteral("a002.png"));
        theErrDlg.entries().clear();
        boxes.clear();

        BuildDlg target(false, &cels, &options, nullptr);
        const auto started = Kestrova::Test::runModal(target, {[&] {
                                                          CButton* start = target.item<CButton>(IDOK);
                                                          EXPECT_EQ(start->button()->text(), QStringLiteral("開始"));
                                                          start->button()->click();
                                                      }});
        ASSERT_EQ(started, IDOK);
        BuildMsgDlg job(cels, options, false, nullHwnd);
        const auto step = [&](unsigned long long) {
            if (job.isDone() && job.GetDlgItemText(IDCANCEL) == LoadStringToWstr(7681))
                job.EndModalLoop(IDOK);
        };
        EXPECT_EQ(runOnClock(job, step), IDOK);

        EXPECT_EQ(bytes(cels.cellPath(1)), lastCel) << "the cel of the last build stays";
        EXPECT_TRUE(fos::is_regular(cels.cellPath(0)));
        EXPECT_EQ(job.progress(), 2);
        EXPECT_TRUE(job.errorLogWritten());
        const QString log = logText();
        EXPECT_TRUE(log.contains(QStringLiteral("a002"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("a001"))) << log.toStdString();
        // The end names the cel not built and the file, in words.
        const QString end = boxes.empty() ? QString() : boxes.back();
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(end.contains(cels.cellPath(1).toQString())) << end.toStdString();
        EXPECT_TRUE(end.contains(line + QStringLiteral(" : ") + c.words)) << end.toStdString();
        for (const char* english : {"!exists", "cannot open", "not an image"})
            EXPECT_FALSE(end.contains(QLatin1String(english))) << end.toStdString();
        EXPECT_TRUE(log.contains(line + QStringLiteral(" : ") + c.words)) << log.toStdString();
        // The error window lists the file, whatever kept it from loading.
        std::uint64_t generation = 0;
        const auto entries = theErrDlg.entries().from(0, generation);
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const ErrorEntries::Entry& e) {
            return e.text.startsWith(line + u'\n');
        })) << theErrDlg.entries().text().toStdString();
        asUser.reset();
        lineFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QDir(cut().toQString()).removeRecursively();
    }
}

// The open cut's folder swapped for a link to another cut of the same
// layout, before the build or at its first check: no cel image and no log
// lands in the other cut, and the dialog says the cut folder was moved or
// replaced.
TEST_F(BuildMsgDlgTest, ABuildNeverFollowsTheCutFoldersNameElsewhere)
{
    for (const bool beforeTheJob : {true, false}) {
        SCOPED_TRACE(beforeTheJob ? "swapped before the build" : "swapped at its first check");
        allowWorkers(1, 2);
        boxes.clear();
        Kestrova::Test::CutSwap swap;
        QImage img(48, 32, QImage::Format_RGB888);
        img.fill(Qt::white);
        for (const char* name : {"a001.png", "a002.png", "a003.png"})
            for (const QString& base : {swap.cut(), swap.other()}) {
                QDir().mkpath(base + QStringLiteral("/_Paint/A"));
                ASSERT_TRUE(img.save(base + QStringLiteral("/_Paint/A/") + QString::fromLatin1(name), "PNG"));
            }
        CutPath open;
        ASSERT_TRUE(open.openDir(fos::wpath_class(swap.cut())));
        BuildOptions options(open);
        CellData cels(open.dir());
        ASSERT_TRUE(cels.addAll());
        ASSERT_EQ(cels.size(), 3);
        swap.hashOther();
        if (beforeTheJob)
            swap.swapNow();
        else
            swap.swapAtFirstChange();
        {
            BuildMsgDlg job(cels, options, false, nullHwnd);
            const auto step = [&](unsigned long long) {
                if (job.isDone() && job.GetDlgItemText(IDCANCEL) == LoadStringToWstr(7681))
                    job.EndModalLoop(IDOK);
            };
            EXPECT_EQ(runOnClock(job, step), IDOK);
        }
        OS::testHooks::beforeChange = nullptr;
        EXPECT_TRUE(swap.swapped());
        EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
        const QString told = LoadStringToWstr(ErrorText::boundFolderReplaced);
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const QString& box) { return box.contains(told); }))
            << "the user is told";
    }
}
