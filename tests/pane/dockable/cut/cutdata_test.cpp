// The cut model on fixture cuts: takes and groups, the read-only older
// takes, the view's repairs, groups, the in-place refresh with marks, what
// changed on disk between refreshes, the build settings the open's listing
// feeds, the project file, and the file operations with their confirmations,
// rollbacks and refusals (boxes answered through the message box hook).
#include "pane/dockable/cut/cutdata.h"

#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "dialog/build/build_options.h"
#include "main/batch_job.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/cut/thumbnail_store.h"

#include "afx/app/winapp.h"
#include "afx/file/file.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "support/answered_boxes.h"
#include "support/cut_swap.h"
#include "support/file_time.h"
#include "support/held_lock.h"
#include "support/image_set_fixture.h"
#include "support/immutable_file.h"
#include "support/scoped_variable.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

using namespace Kestrova;

namespace {

// A cut folder under a temporary folder; files hold their own name.
class CutFolder {
public:
    // The cut sits one level below the temporary folder, so a test can put a trash, a shared
    // palette or another folder beside it, outside the cut, and still have it removed with the
    // fixture.
    CutFolder() { QDir().mkpath(root()); }
    QString root() const { return dir_.filePath(QStringLiteral("cut")); }
    fos::wpath_class path(const QString& relative) const { return fos::wpath_class(root() + u'/' + relative); }
    // Makes the missing parent folders, then writes the file, replacing an earlier one of that
    // name. Empty bytes stand for the relative path as content, so this helper cannot make an
    // empty file. Answers the full path, ready to use in a plan or a delete set.
    fos::wpath_class add(const QString& relative, const QByteArray& bytes = {}) const
    {
        const QString file = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.isEmpty() ? relative.toUtf8() : bytes);
        return fos::wpath_class(file);
    }
    // A file that cannot be opened reads as "<missing>", so that a comparison tells an absent file
    // from an empty one.
    QByteArray read(const QString& relative) const
    {
        QFile f(root() + u'/' + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(root() + u'/' + relative); }
    const QTemporaryDir& dir() const { return dir_; }

private:
    QTemporaryDir dir_;
};

using Boxes = Kestrova::Test::AnsweredBoxes;

// Puts back the process-wide hooks when a test ends, also when an ASSERT leaves it early;
// otherwise a planned failure would reach the next test. Declare it first in a scope: it is then
// destroyed last, after the model has closed its cut.
struct HooksReset {
    ~HooksReset()
    {
        File::testHooks::failMoveCalls.clear();
        // Minus one is the resting value: no copy is made to fail.
        File::testHooks::failCopyAfterBytes = -1;
        OS::testHooks::beforeChange = nullptr;
        CutData::shiftHeld = [] { return false; };
    }
};

// A cut model without a window or a build pane, closed at the end of the scope. The path is
// declared before the data because the data is given its address, and so the path is also
// destroyed after it.
struct Model {
    Model() : data(nullptr, &cutPath, nullptr)
    {
        // Replaces the keyboard's answer, so a shift key that happens to be down during the run
        // cannot turn a trash delete into one for good.
        CutData::shiftHeld = [] { return false; };
    }
    ~Model()
    {
        // A test may have closed the cut itself, or its open may have been refused; only a cut
        // still open is closed here.
        if (cutPath.isValid())
            data.Close();
    }
    CutPath cutPath;
    CutData data;
};

// The names in the order of the list, unsorted, so that tests can check positions as well as
// content.
std::vector<QString> fileNames(const CutData& data)
{
    std::vector<QString> names;
    for (std::int32_t i = 0; i < data.ImageCount(); ++i)
        names.push_back(data.GetImage(i).fileName.toQString());
    return names;
}

} // namespace

// One cel has a first take and an .R1, another only an .R2. The take suffix is compared over the
// whole cut, not per cel, so .R2 is the latest and both takes of A count as older.
TEST(CutData, TakesGroupsAndOlderTakesReadOnly)
{
    CutFolder cut;
    for (const char* file : {"_Line/A/a0001.png", "_Paint/A/a0001.png", "_Line/A.R1/a0001.png", "_Paint/A.R1/a0001.png",
                             "_Line/B.R2/b0001.png", "_Paint/B.R2/b0001.png", "_Cell/B.R2/b0001.tif"})
        cut.add(QString::fromLatin1(file));
    Boxes boxes;
    Model model;
    // The path given is a folder inside the cut; the open finds the cut that it belongs to.
    ASSERT_TRUE(model.data.OpenCut(cut.path(QStringLiteral("_Line/A"))));
    EXPECT_EQ(model.data.latestTake, QStringLiteral(".R2"));
    std::vector<QString> keys;
    for (const auto& [key, group] : model.data.takeGroups)
        keys.push_back(key.toQString());
    // The keys come in sorted order: the empty key, "*" for folders without a suffix, then one key
    // for each take suffix.
    EXPECT_EQ(keys,
              (std::vector<QString>{QString(), QStringLiteral("*"), QStringLiteral("*.R1"), QStringLiteral("*.R2")}));
    // The seven files lie in seven folders, but these have only three different names, A, A.R1 and
    // B.R2, and a name shared by the line, paint and cel folders counts once.
    EXPECT_EQ(model.data.takeGroups[fos::wpath_class()].dirs.size(), 3u);
    EXPECT_TRUE(model.data.hasLineFiles && model.data.hasPaintFiles && model.data.hasCelFiles);
    // Opening changes the older takes on disk: their files become read-only, while those of .R2
    // stay writable.
    for (const char* file :
         {"_Line/A/a0001.png", "_Paint/A/a0001.png", "_Line/A.R1/a0001.png", "_Paint/A.R1/a0001.png"})
        EXPECT_TRUE(File::isReadOnly(cut.path(QString::fromLatin1(file)))) << file;
    EXPECT_FALSE(File::isReadOnly(cut.path(QStringLiteral("_Line/B.R2/b0001.png"))));
    EXPECT_FALSE(File::isReadOnly(cut.path(QStringLiteral("_Cell/B.R2/b0001.tif"))));
    // The same cut again, through a file inside it: nothing reloads.
    model.data.section->imageKind.set(1);
    EXPECT_TRUE(model.data.OpenCut(cut.path(QStringLiteral("_Paint/A/a0001.png"))));
    EXPECT_EQ(model.data.section->imageKind.get(), 1);
    EXPECT_TRUE(boxes.texts.empty());

    // Selecting a group: the current key changes nothing; "*.R1" moves to
    // its sub-folder.
    EXPECT_FALSE(model.data.SelectGroup(model.data.section->currentGroup.get()));
    EXPECT_TRUE(model.data.SelectGroup(u"*.R1"));
    // A.R1 is the only sub-folder of that take, so the selection has one place to go.
    EXPECT_EQ(model.data.section->currentSubFolder.get().toQString(), QStringLiteral("A.R1"));
}

// A kind folder alone does not make a cut. The refused open shows its box and leaves the path
// invalid, so nothing half open remains for the caller to close.
TEST(CutData, ACutWithoutImagesIsRefusedAndClosed)
{
    CutFolder cut;
    QDir().mkpath(cut.root() + QStringLiteral("/_Line"));
    Boxes boxes;
    Model model;
    EXPECT_FALSE(model.data.OpenCut(cut.path(QString())));
    EXPECT_TRUE(boxes.saw(6001));
    EXPECT_FALSE(model.cutPath.isValid());
}

// The view holds a kind and a sub-folder that may no longer exist on disk. The fixture has paint
// files only, so a view of another kind has nothing to show.
TEST(CutData, ValidateViewRepairsKindAndSubFolder)
{
    CutFolder cut;
    for (const char* file : {"_Paint/A/a0001.png", "_Paint/B/b0001.png", "_Paint/C/c0001.png"})
        cut.add(QString::fromLatin1(file));
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    // No line images: kind 0 and kind 3 become 1.
    for (int kind : {0, 3}) {
        model.data.section->imageKind.set(kind);
        model.data.ValidateView();
        EXPECT_EQ(model.data.section->imageKind.get(), 1);
    }
    // A vanished sub-folder: the next one, or the one before the last.
    struct Case {
        const char* removed;
        const char* expected;
    };
    // Both cases run on the same cut, so their order matters. B goes from A, B, C and the next
    // one, C, is taken; then C goes from A, C, has none after it, and the one before it, A, is
    // taken.
    for (const Case& c : {Case{"B", "C"}, Case{"C", "A"}}) {
        model.data.SetKindAndSubFolder(1, fos::wpath_class(c.removed));
        // The folder goes behind the model's back; the refresh has to notice it and repair the
        // selection.
        QDir(cut.root() + QStringLiteral("/_Paint/") + QLatin1String(c.removed)).removeRecursively();
        model.data.Refresh(true);
        EXPECT_EQ(model.data.section->currentSubFolder.get().toQString(), QLatin1String(c.expected)) << c.removed;
    }
}

// The list must not be sorted again at a refresh, as positions carry the marks and callers may
// keep references to entries. One file goes and one comes in the same refresh, to test both shifts
// together.
TEST(CutData, RefreshKeepsEntriesInPlaceAndMovesMarks)
{
    CutFolder cut;
    for (const char* file : {"_Paint/A/a0001.png", "_Paint/A/a0002.png", "_Paint/A/a0003.png"})
        cut.add(QString::fromLatin1(file));
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    model.data.SetKindAndSubFolder(1, u"A");
    ASSERT_EQ(fileNames(model.data).size(), 3u);
    // The address of the entry for a0003.png, compared later to show that the same object was kept
    // and not an equal one made.
    const CutData::ImageEntry* kept = &model.data.GetImage(2);
    QFile::remove(cut.path(QStringLiteral("_Paint/A/a0002.png")).toQString());
    // This name sorts before all others, so its place at the end of the list can only come from
    // appending.
    cut.add(QStringLiteral("_Paint/A/a0000.png"));
    // Marks are keyed by position: 7 is on a0002.png, 9 on a0003.png, and position 5 is beyond the
    // three entries.
    CutData::Marks marks{{1, 7}, {2, 9}, {5, 1}};
    EXPECT_TRUE(model.data.RefreshKeepingMarks(marks));
    // The new file goes to the end; the others keep their order and entries.
    EXPECT_EQ(fileNames(model.data), (std::vector<QString>{QStringLiteral("a0001.png"), QStringLiteral("a0003.png"),
                                                           QStringLiteral("a0000.png")}));
    EXPECT_EQ(&model.data.GetImage(1), kept);
    EXPECT_EQ(model.data.PositionOf(u"a0003.png"), 1);
    // The mark of the removed file goes with it, the 9 follows a0003.png from position 2 to 1, and
    // the mark on position 5 is dropped for want of an entry.
    EXPECT_EQ(marks, (CutData::Marks{{1, 9}}));
    // The list still has three entries, so 3 is the first position out of range; the access is
    // checked and throws.
    EXPECT_THROW(model.data.GetImage(3), std::out_of_range);
}

// Each refresh reads the cut's folders anew: what changed on disk since the
// last one shows in the list, the counts, the takes and the thumbnail job.
TEST(CutData, ARefreshSeesWhatChangedOnDiskSinceTheLast)
{
    // A change made on disk and a test of whether the model shows it. The test must fail before
    // the refresh and hold after it, so a condition that is true from the start proves nothing and
    // is caught.
    struct Case {
        const char* what;
        std::function<void(const CutFolder&)> change;
        std::function<bool(const CutData&)> seen;
    };
    const Case cases[] = {
        {"a file added to the shown folder",
         [](const CutFolder& cut) { cut.add(QStringLiteral("_Paint/A/a0003.png")); },
         [](const CutData& data) { return data.ImageCount() == 3 && data.HasImageNamed(u"a0003.png"); }},
        {"a file taken from the shown folder",
         [](const CutFolder& cut) { QFile::remove(cut.path(QStringLiteral("_Paint/A/a0002.png")).toQString()); },
         [](const CutData& data) { return data.ImageCount() == 1 && !data.HasImageNamed(u"a0002.png"); }},
        {"a file added to another folder", [](const CutFolder& cut) { cut.add(QStringLiteral("_Paint/B/b0002.png")); },
         [](const CutData& data) {
             // The counts are kept by sub-folder name. B starts with one file, so the count must
             // be 2 though A is the folder shown.
             const auto count = data.fileCounts.find(fos::wpath_class(u"B"));
             return count != data.fileCounts.end() && count->second == 2;
         }},
        {"a cel of the latest take", [](const CutFolder& cut) { cut.add(QStringLiteral("_Cell/A/a0001.tif")); },
         [](const CutData& data) { return data.hasCelFiles; }},
        {"a new take", [](const CutFolder& cut) { cut.add(QStringLiteral("_Paint/A.R1/a0001.png")); },
         [](const CutData& data) {
             // The folders so far have no suffix; the new one raises the latest take to .R1 and
             // must be listed as a sub-folder as well.
             return data.latestTake == QStringLiteral(".R1") && data.HasSubFolder(fos::wpath_class(u"A.R1"));
         }},
    };
    for (const Case& c : cases) {
        // A new cut for each case, as the changes would otherwise add up and upset the starting
        // count of two.
        CutFolder cut;
        for (const char* file : {"_Paint/A/a0001.png", "_Paint/A/a0002.png", "_Paint/B/b0001.png"})
            cut.add(QString::fromLatin1(file));
        Boxes boxes;
        Model model;
        ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
        model.data.SetKindAndSubFolder(1, u"A");
        ASSERT_EQ(model.data.ImageCount(), 2) << c.what;
        ASSERT_FALSE(c.seen(model.data)) << c.what;
        c.change(cut);
        model.data.Refresh(true);
        EXPECT_TRUE(c.seen(model.data)) << c.what;
    }
}

// A file whose content changed since its thumbnail was made is made again
// at the next refresh, though the folder lists the same names.
TEST(CutData, AFileChangedSinceItsThumbnailIsMadeAgain)
{
    CutFolder cut;
    QDir().mkpath(cut.root() + QStringLiteral("/_Paint/A"));
    Kestrova::Test::writeImage(cut.path(QStringLiteral("_Paint/A/a0001.png")), 3, 64, 36, 0xFFFF0000);
    Kestrova::Test::writeImage(cut.path(QStringLiteral("_Paint/A/a0002.png")), 3, 64, 36, 0xFFFF0000);
    // Set before any worker runs.
    std::vector<fos::wpath_class> rendered;
    // Thumbnails are rendered on worker threads, which add to the list through the hook. The list,
    // the mutex and the hook's reset are declared before the model, so they outlive it.
    std::mutex mutex;
    ThumbnailTestHooks::afterRender = [&](const fos::wpath_class& file) {
        std::lock_guard lock(mutex);
        rendered.push_back(file);
    };
    struct HookReset {
        ~HookReset() { ThumbnailTestHooks::afterRender = nullptr; }
    } hookReset;
    Boxes boxes;
    Model model;
    // The window the worker's end is posted to.
    ASSERT_EQ(model.data.thumbnail.Create(nullptr), 1);
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    model.data.SetKindAndSubFolder(1, u"A");
    // The worker's end arrives as a posted event, so the events have to be processed while waiting
    // or hasWorker would stay true. After 30 seconds the wait gives up, and the checks that follow
    // decide.
    const auto waitForWorker = [&] {
        QElapsedTimer timer;
        timer.start();
        while (model.data.thumbnail.hasWorker() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    waitForWorker();
    ASSERT_EQ(rendered.size(), 2u);
    // Forget the first round, so that only what the refresh renders is counted.
    rendered.clear();
    const fos::wpath_class changed = cut.path(QStringLiteral("_Paint/A/a0002.png"));
    // The same name and the same dimensions in another colour: the folder listing gives no hint of
    // the change.
    Kestrova::Test::writeImage(changed, 3, 64, 36, 0xFF0000FF);
    // The time is moved on explicitly, since a rewrite this soon after the first could get the
    // same time stamp on a coarse clock.
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(changed, fos::last_write_time(changed) + 10000000));
    model.data.Refresh(true);
    waitForWorker();
    // Exactly one file: the changed one is rendered again, and the unchanged a0001.png keeps its
    // thumbnail.
    EXPECT_EQ(rendered, std::vector<fos::wpath_class>{changed});
}

// View settings travel through Cut.ini: the close writes them and resets the section, and a later
// open reads them back. A second model is used for the reading, so nothing can survive in memory.
TEST(CutData, TheProjectFileIsWrittenOnCloseAndReadOnOpen)
{
    CutFolder cut;
    cut.add(QStringLiteral("_Line/A/a0001.png"));
    cut.add(QStringLiteral("_Paint/A/a0001.png"));
    Boxes boxes;
    {
        Model model;
        ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
        EXPECT_TRUE(model.data.section->imageTabShown.get());
        model.data.section->imageKind.set(1);
        model.data.section->thumbnailSize.set(4);
        model.data.Close();
        EXPECT_TRUE(cut.exists(QStringLiteral("Cut.ini")));
        // The closed model is back at its default kind; the 1 set above lives on in the file only.
        EXPECT_EQ(model.data.section->imageKind.get(), 0);
    }
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    EXPECT_EQ(model.data.section->imageKind.get(), 1);
    EXPECT_EQ(model.data.section->thumbnailSize.get(), 4);
}

// The palette tabs of a cut name its own palette wherever the cut goes: a
// path inside the cut is stored relative to it, one outside it as it is.
TEST(CutData, PaletteTabsInsideTheCutMoveWithIt)
{
    CutFolder cut;
    cut.add(QStringLiteral("_Paint/A/a0001.png"));
    const fos::wpath_class own = cut.add(QStringLiteral("pal/Own.kpl"));
    // In the temporary folder but beside the cut, so no relative path inside the cut can name it.
    const fos::wpath_class outside(cut.dir().filePath(QStringLiteral("Shared.kpl")));
    Boxes boxes;
    // The values are the same for both tabs; only their paths matter here.
    const Property::PaletteTabValues values{0, 1, 100, 100, 100, 0, 0};
    {
        Model model;
        ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
        model.data.section->palettePanel.add(own, values);
        model.data.section->palettePanel.add(outside, values);
        model.data.Close();
    }
    const QByteArray ini = cut.read(QStringLiteral("Cut.ini"));
    // The part stored is the path below the cut's folder, with forward slashes and no leading one.
    EXPECT_TRUE(ini.contains("tabPath.0=pal/Own.kpl")) << ini.constData();
    EXPECT_TRUE(ini.contains("tabPath.1=" + outside.toQString().toUtf8())) << ini.constData();

    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("copy"));
    // Copies the cut file by file with its tree, hidden files too. The part after the root is
    // kept: for _Paint/A/a0001.png it is "/_Paint/A/a0001.png", which is put after the new folder.
    // The original stays where it is.
    for (QDirIterator it(cut.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString from = it.next();
        const QString to = copy + from.mid(cut.root().size());
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
    Model model;
    ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(copy)));
    const Property::PalettePanelSection& tabs = model.data.section->palettePanel;
    ASSERT_EQ(tabs.size(), 2);
    fos::wpath_class path;
    Property::PaletteTabValues read{};
    ASSERT_TRUE(tabs.get(0, path, read));
    // The original Own.kpl still exists, so a tab that had kept the full path would open without
    // complaint and name the wrong file.
    EXPECT_EQ(path, fos::wpath_class(copy + QStringLiteral("/pal/Own.kpl"))) << "the copy's own palette";
    ASSERT_TRUE(tabs.get(1, path, read));
    EXPECT_EQ(path, outside);
}

// The path, the options, the build data and the cut data are built in this order, as each takes
// the address of or a reference to one before it. A running batch job stops an open; an external
// process does not, though either makes the cut unusable.
TEST(CutData, JobsAndTheBuildSettingsFollowTheCut)
{
    CutFolder cut;
    for (const char* file : {"_Line/A/a0001.png", "_Paint/A/a0001.png", "_Cell/A/a0001.tif"})
        cut.add(QString::fromLatin1(file));
    Boxes boxes;
    CutPath cutPath;
    BuildOptions options(cutPath);
    BuildPanelData build(&options);
    CutData data(nullptr, &cutPath, &build);
    // The application object is global, and one of its fields is about to point to a local job.
    // The reset also runs when an ASSERT leaves the test early, so later tests find no job
    // running.
    struct JobReset {
        ~JobReset()
        {
            theApp.runningBatchJob = nullptr;
            theApp.externalJobProcess = 0;
        }
    } jobReset;
    // While a batch job runs no cut opens, and nothing is said.
    const BatchJob job;
    theApp.runningBatchJob = &job;
    EXPECT_FALSE(data.OpenCut(cut.path(QString())));
    EXPECT_FALSE(cutPath.isValid());
    EXPECT_FALSE(data.IsUsable());
    // An external job process does not keep a cut from opening.
    theApp.runningBatchJob = nullptr;
    // The number is no real process; any value but zero counts as one running.
    theApp.externalJobProcess = 4242;
    ASSERT_TRUE(data.OpenCut(cut.path(QString())));
    theApp.externalJobProcess = 0;
    // The new cut's build settings are loaded: its default file is listed.
    ASSERT_EQ(build.settingsPaths().size(), 1u);
    EXPECT_EQ(build.settingsPaths()[0].filename().toQString(), QStringLiteral("Build.ini"));
    struct Case {
        bool batchJob;
        qint64 process;
        bool usable;
    };
    // The cut is usable only when there is neither a batch job nor an external process. The last
    // row has both, so clearing one of them would not be enough.
    for (const Case& c : {Case{false, 0, true}, Case{true, 0, false}, Case{false, 4242, false}, Case{true, 1, false}}) {
        theApp.runningBatchJob = c.batchJob ? &job : nullptr;
        theApp.externalJobProcess = c.process;
        EXPECT_EQ(data.IsUsable(), c.usable) << c.batchJob << ' ' << c.process;
    }
    theApp.runningBatchJob = nullptr;
    theApp.externalJobProcess = 0;

    // Closing writes the changed settings and empties the pane's list.
    const QByteArray before = cut.read(QStringLiteral("Build.ini"));
    Property::BuildSection* section = options.FindSectionByName(build.settingsPaths()[0]);
    ASSERT_NE(section, nullptr);
    // The value is turned round rather than set, so the section differs from the file whatever its
    // default is, and the close has something to write.
    section->setIsPaintSlimLine(!section->isPaintSlimLine().get());
    data.Close();
    EXPECT_NE(cut.read(QStringLiteral("Build.ini")), before);
    EXPECT_TRUE(build.settingsPaths().empty());
    // Minus one means no selection, which has to go together with the emptied list.
    EXPECT_EQ(build.selectedIndex(), -1);
    EXPECT_FALSE(data.IsUsable());
    EXPECT_TRUE(boxes.texts.empty());
}

// The open hands its reading of the folders to the build settings: the
// same takes and line images as the settings read on their own.
TEST(CutData, TheBuildSettingsOfAnOpenSeeTheTakesAsTheyReadThemAlone)
{
    // The files to lay out and what the settings must find: whether there are line images, and the
    // number of the latest take, 0 when no folder has a suffix.
    struct Case {
        std::vector<const char*> files;
        bool lineImages;
        std::size_t latestTake;
    };
    // Edge cases in the rows: an empty _Line folder gives no line images; a suffix found only in
    // _Cell does not raise the latest take, so .R3 there still leaves 2; and a lower-case .r4
    // counts as 4, above the .R1 of the line folder.
    const Case cases[] = {
        {{"_Paint/A/a0001.png"}, false, 0},
        {{"_Line/A/a0001.png", "_Paint/A/a0001.png"}, true, 0},
        {{"_Line/B/", "_Paint/A/a0001.png", "_Paint/A.R2/a0001.png", "_Cell/C.R3/c0001.tif"}, false, 2},
        {{"_Line/A.R1/a0001.png", "_Paint/A.r4/a0001.png"}, true, 4},
    };
    for (const Case& c : cases) {
        CutFolder cut;
        for (const char* file : c.files) {
            const QString name = QString::fromLatin1(file);
            // A name with a closing slash makes an empty folder; any other name makes a file.
            if (name.endsWith(u'/'))
                QDir().mkpath(cut.root() + u'/' + name);
            else
                cut.add(name);
        }
        Boxes boxes;
        CutPath cutPath;
        BuildOptions options(cutPath);
        BuildPanelData build(&options);
        CutData data(nullptr, &cutPath, &build);
        ASSERT_TRUE(data.OpenCut(cut.path(QString()))) << c.files.back();
        // These settings are given the path directly and read the folders themselves, without the
        // listing of an open.
        const BuildOptions alone(cut.path(QString()));
        // The cast gives both pointers the same type, which the braced list needs for its element
        // type to be deduced. The alone settings are checked too, so a wrong expectation in the
        // table shows up as a failure of both.
        for (const BuildOptions* o : {static_cast<const BuildOptions*>(&options), &alone}) {
            EXPECT_EQ(o->hasLineImages(), c.lineImages) << c.files.back();
            EXPECT_EQ(o->latestTake(), c.latestTake) << c.files.back();
            for (std::size_t t = 0; t < BuildOptions::takeCount; ++t)
                EXPECT_EQ(o->takeFolders(t), alone.takeFolders(t)) << c.files.back() << ' ' << t;
        }
        // No Model closes this cut, so it is closed by hand while the build objects it uses still
        // exist.
        data.Close();
    }
}

// Two files trade names in one plan. A direct rename of the first would land on the second, so
// every source first moves to a temporary name with a dollar sign, and only then to its target.
TEST(CutData, MovesExchangeNamesThroughDollarNames)
{
    CutFolder cut;
    cut.add(QStringLiteral("_Paint/A/a0001.png"), "one");
    cut.add(QStringLiteral("_Paint/A/a0002.png"), "two");
    // Already has the name that a0001.png would get for the first phase, so the move has to find
    // another one and must leave this file alone.
    cut.add(QStringLiteral("_Paint/A/a0001.png$"), "stray");
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    const auto p = [&](const char* r) { return cut.path(QString::fromLatin1(r)); };
    ASSERT_TRUE(model.data.MoveFiles(
        {{p("_Paint/A/a0001.png"), p("_Paint/A/a0002.png")}, {p("_Paint/A/a0002.png"), p("_Paint/A/a0001.png")}}));
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A/a0001.png")), "two");
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A/a0002.png")), "one");
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A/a0001.png$")), "stray");
    // The longer temporary name is gone after the second phase; no leftovers stay in the folder.
    EXPECT_FALSE(cut.exists(QStringLiteral("_Paint/A/a0001.png$$")));
    EXPECT_TRUE(boxes.saw(5914));
}

// A plan of five moves takes ten calls, and a failure in either phase must bring every file home
// and remove the new folder. If an undo fails as well, the file stays under its temporary name and
// the user is told that name.
TEST(CutData, FailedMovesRollBackAndNameWhatStaysBehind)
{
    struct Case {
        const char* name;
        std::set<int> failingCalls; // moveFile calls: 1-5 first phase, 6-10 second, then the undo
        unsigned message;
        bool leftBehind;
    };
    const Case cases[] = {
        {"third temporary name", {3}, 6007, false},
        {"second phase", {7}, 6008, false},
        {"rollback", {3, 4}, 6007, true},
    };
    for (const Case& c : cases) {
        HooksReset reset;
        Kestrova::Test::ErrorWatch errors;
        CutFolder cut;
        for (int i = 1; i <= 5; ++i)
            cut.add(QStringLiteral("_Paint/A/a000%1.png").arg(i));
        Boxes boxes;
        Model model;
        ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
        CutData::FileMap plan;
        for (int i = 1; i <= 5; ++i)
            plan[cut.path(QStringLiteral("_Paint/A/a000%1.png").arg(i))] =
                cut.path(QStringLiteral("_Paint/N/n000%1.png").arg(i));
        // Counting starts at the plan; moves made while the cut was opened must not shift the
        // numbers in the table.
        File::testHooks::moveCalls = 0;
        File::testHooks::failMoveCalls = c.failingCalls;
        EXPECT_FALSE(model.data.MoveFiles(plan)) << c.name;
        // Cleared at once, since the counter runs on and a planned number could otherwise hit a
        // later move, such as one made by the close.
        File::testHooks::failMoveCalls.clear();
        EXPECT_TRUE(boxes.saw(c.message)) << c.name;
        // One box; what stays behind is named in it and in the error window.
        const bool named = std::any_of(boxes.texts.begin(), boxes.texts.end(),
                                       [](const QString& t) { return t.contains(QStringLiteral("a0001.png$")); });
        EXPECT_EQ(named, c.leftBehind) << c.name;
        // The target folder was new, so a plan that failed takes it back instead of leaving it
        // empty.
        EXPECT_FALSE(cut.exists(QStringLiteral("_Paint/N"))) << c.name;
        int home = 0;
        for (int i = 1; i <= 5; ++i)
            home += cut.exists(QStringLiteral("_Paint/A/a000%1.png").arg(i));
        // Five at home after a full undo, four when a0001.png stayed behind.
        EXPECT_EQ(home, c.leftBehind ? 4 : 5) << c.name;
        if (c.leftBehind) {
            EXPECT_TRUE(cut.exists(QStringLiteral("_Paint/A/a0001.png$"))) << c.name;
            const auto ids = errors.takeIds();
            // The file left behind goes to the error window once, not once for each step that
            // failed.
            EXPECT_EQ(std::count(ids.begin(), ids.end(), 6012u), 1) << c.name;
        }
    }
}

// A plan is checked as a whole before the first change. A target that exists is accepted only if
// the plan itself moves it away, as in an exchange of names; here nothing frees the target.
TEST(CutData, PlansThatWouldReplaceAreRefusedBeforeAnyChange)
{
    CutFolder cut;
    cut.add(QStringLiteral("_Paint/A/a0001.png"), "one");
    cut.add(QStringLiteral("_Paint/A/a0002.png"), "two");
    cut.add(QStringLiteral("_Paint/B/b0001.png"), "other");
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    const auto p = [&](const char* r) { return cut.path(QString::fromLatin1(r)); };
    // The target exists and is not among the files to be moved.
    EXPECT_FALSE(model.data.MoveFiles({{p("_Paint/A/a0001.png"), p("_Paint/B/b0001.png")}}));
    // The target is free, but two sources want it, and the second would replace the first.
    EXPECT_FALSE(model.data.MoveFiles(
        {{p("_Paint/A/a0001.png"), p("_Paint/C/c.png")}, {p("_Paint/A/a0002.png"), p("_Paint/C/c.png")}}));
    // A copy leaves its sources in place, so an existing target can never become free within the
    // plan.
    EXPECT_FALSE(model.data.CopyFiles({{p("_Paint/A/a0001.png"), p("_Paint/A/a0002.png")}}));
    // Only the first ten characters of the message are compared, which leaves the rest of the text
    // free to differ. There must be one box for each of the three refused plans.
    EXPECT_EQ(std::count_if(boxes.texts.begin(), boxes.texts.end(),
                            [](const QString& t) { return t.startsWith(LoadStringToWstr(6011).left(10)); }),
              3);
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/B/b0001.png")), "other");
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A/a0002.png")), "two");
    // Not even the folder was made, which shows that the check comes before the preparation.
    EXPECT_FALSE(cut.exists(QStringLiteral("_Paint/C")));
}

// Copies are not rolled back as moves are: what was copied stays, the file that failed is listed,
// and the answer is false for the whole plan.
TEST(CutData, AFailedCopyIsListedAndAnswersFalse)
{
    HooksReset reset;
    CutFolder cut;
    cut.add(QStringLiteral("_Paint/A/a0001.png"), "s");
    cut.add(QStringLiteral("_Paint/A/a0002.png"), QByteArray(5000, 'x'));
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    const auto p = [&](const char* r) { return cut.path(QString::fromLatin1(r)); };
    // The limit is 100 bytes: the first file has one byte and gets through, the second has 5000
    // and breaks off partway.
    File::testHooks::failCopyAfterBytes = 100;
    EXPECT_FALSE(model.data.CopyFiles(
        {{p("_Paint/A/a0001.png"), p("_Paint/B/b0001.png")}, {p("_Paint/A/a0002.png"), p("_Paint/B/b0002.png")}}));
    EXPECT_TRUE(cut.exists(QStringLiteral("_Paint/B/b0001.png")));
    // The part already written is removed, so no truncated drawing is left under the new name.
    EXPECT_FALSE(cut.exists(QStringLiteral("_Paint/B/b0002.png")));
    EXPECT_TRUE(boxes.saw(6010));
    EXPECT_FALSE(boxes.saw(5916));
    EXPECT_TRUE(boxes.texts.back().contains(QStringLiteral("a0002.png")));
}

// Two rules of the delete: a long list is cut after ten names with a line for the rest, and a
// refused paint file takes the other files of the same cel drawing out of the delete with it.
TEST(CutData, FileListTextAndTheRestOfACel)
{
    CutFolder cut;
    CutData::PathSet files;
    // Four digits with leading zeros, a0001.png to a0012.png, so that the order by name is the
    // order by number.
    for (int i = 1; i <= 12; ++i)
        files.insert(cut.add(QStringLiteral("_Paint/A/a%1.png").arg(i, 4, 10, QChar(u'0'))));
    const QString text = CutData::FileListText(files);
    // Ten lines with names and one that says 2 more, each ended by a line feed: 11 for 12 files.
    EXPECT_EQ(text.count(u'\n'), 11);
    EXPECT_TRUE(text.endsWith(LoadStringToWstr(5904).arg(2) + u'\n')) << text.toStdString();

    // No to 5908 for a checked paint file of cel 12 keeps its line and
    // cel files out too.
    const fos::wpath_class line12 = cut.add(QStringLiteral("_Line/A/a0012.png"));
    const fos::wpath_class cel12 = cut.add(QStringLiteral("_Cell/A/a0012.tif"));
    const fos::wpath_class paint12 = cut.path(QStringLiteral("_Paint/A/a0012.png"));
    const fos::wpath_class line11 = cut.add(QStringLiteral("_Line/A/a0011.png"));
    // The read-only mark on the paint file is what brings up the question answered with no below.
    File::setReadOnly(paint12, true, File::Bound::usersOwnFile());
    Boxes boxes;
    boxes.answers = {IDNO, IDNO}; // 5908, then 5911 ends it
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    // From here the index counts the delete's own boxes: 0 is the question, 1 the list of what is
    // left.
    boxes.texts.clear();
    EXPECT_FALSE(model.data.DeleteFiles({paint12, line12, cel12, line11}));
    ASSERT_GE(boxes.texts.size(), 2u);
    EXPECT_TRUE(boxes.saw(5908));
    // Only a0011 is left on the list. The line and cel files of a0012 were asked for by name and
    // are writable, yet they stay out because of their paint file.
    EXPECT_FALSE(boxes.texts[1].contains(QStringLiteral("a0012")));
    EXPECT_TRUE(boxes.texts[1].contains(QStringLiteral("a0011")));
    EXPECT_TRUE(boxes.saw(5905));
}

// The target is free and the plan is a single rename, so only the lock can be the reason for the
// refusal.
TEST(CutData, AFileHeldByAnotherProgramStopsAMove)
{
    CutFolder cut;
    const fos::wpath_class held = cut.add(QStringLiteral("_Paint/A/a0001.png"));
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    {
        HeldLock lock(held.native());
        // Without the lock in place the move would succeed and the test would say nothing about
        // held files.
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(model.data.MoveFiles({{held, cut.path(QStringLiteral("_Paint/A/a0002.png"))}}));
    }
    EXPECT_TRUE(boxes.saw(6005));
    EXPECT_TRUE(cut.exists(QStringLiteral("_Paint/A/a0001.png")));
}

// A cel folder swapped for a link to a folder of same-named files outside,
// between the check and the move to the trash (or the delete for good):
// nothing outside goes, and the box names each file refused.
TEST(CutData, ADeleteRefusedByASwappedFolderNamesTheFile)
{
    for (const bool forGood : {false, true}) {
        SCOPED_TRACE(forGood ? "for good" : "to the trash");
        HooksReset reset;
        CutFolder cut;
        const fos::wpath_class file = cut.add(QStringLiteral("_Paint/A/a0001.png"));
        const QString outside = cut.dir().filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        // The same name as the file to be deleted, so a delete that followed the link would find a
        // file to take.
        QFile same(outside + QStringLiteral("/a0001.png"));
        ASSERT_TRUE(same.open(QIODevice::WriteOnly));
        same.write("outside");
        same.close();
        const QString data = cut.dir().filePath(QStringLiteral("data"));
        // The home trash lies under this variable's folder, so the test uses its own and keeps out
        // of the user's trash.
        const ScopedVariable dataHome("XDG_DATA_HOME", data.toStdString());
        Boxes boxes;
        Model model;
        ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
        CutData::shiftHeld = [forGood] { return forGood; };
        const QString folder = cut.path(QStringLiteral("_Paint/A")).toQString();
        bool swapped = false;
        OS::testHooks::beforeChange = [&](const std::string&) {
            // The hook is called before each change, but only the first call may swap; exchange
            // answers the earlier value and sets the flag in one step.
            if (std::exchange(swapped, true))
                return;
            // The real folder steps aside under another name and a link takes its place, so the
            // path checked a moment ago now leads outside.
            QDir().rename(folder, folder + QStringLiteral(".checked"));
            QFile::link(outside, folder);
        };
        EXPECT_FALSE(model.data.DeleteFiles({file}));
        // The hook refers to locals that are destroyed before the model closes its cut, so it is
        // taken out as soon as the delete returns.
        OS::testHooks::beforeChange = nullptr;
        // Shows that the hook ran at all; without the swap the checks below would pass for the
        // wrong reason.
        EXPECT_TRUE(swapped);
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/a0001.png"))) << "nothing outside went";
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral(".checked/a0001.png")));
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Trash/files/a0001.png")));
        ASSERT_TRUE(boxes.saw(6004));
        const auto box = std::find_if(boxes.texts.begin(), boxes.texts.end(),
                                      [](const QString& t) { return t.startsWith(LoadStringToWstr(6004)); });
        ASSERT_NE(box, boxes.texts.end());
        EXPECT_TRUE(box->contains(file.toQString())) << box->toStdString();
        // ELOOP is what the system answers when a path must not go through a link and does; the
        // box has to give that reason in the system's words.
        EXPECT_TRUE(box->contains(QString::fromLocal8Bit(std::strerror(ELOOP)))) << box->toStdString();
    }
}

// A file another program holds is said to be in use; a file the system
// will not let change (immutable) is not: its delete is tried and the box
// names it with the reason the system gave.
TEST(CutData, OnlyAFileHeldByAnotherProgramIsSaidToBeInUse)
{
    HooksReset reset;
    CutFolder cut;
    const fos::wpath_class file = cut.add(QStringLiteral("_Paint/A/a0001.png"));
    const QString data = cut.dir().filePath(QStringLiteral("data"));
    const ScopedVariable dataHome("XDG_DATA_HOME", data.toStdString());
    // The model comes before the boxes, because each block below has its own: what the first
    // delete showed must not count for the second.
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    {
        Boxes boxes;
        boxes.answers = {IDNO}; // the file in use leaves the delete: it ends
        HeldLock lock(file.native());
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(model.data.DeleteFiles({file}));
        EXPECT_TRUE(boxes.saw(5910));
    }
    {
        const ImmutableFile immutable(file.native());
        // Setting the attribute takes a privilege and a file system that knows it. Where either is
        // missing the rest of the test is skipped, the last check included.
        if (!immutable.set())
            GTEST_SKIP() << "the immutable attribute cannot be set here";
        Boxes boxes;
        EXPECT_FALSE(model.data.DeleteFiles({file}));
        EXPECT_FALSE(boxes.saw(5910)) << "not in use";
        const auto box = std::find_if(boxes.texts.begin(), boxes.texts.end(),
                                      [](const QString& t) { return t.startsWith(LoadStringToWstr(6004)); });
        ASSERT_NE(box, boxes.texts.end());
        // The path, a colon and the system's text for EPERM together, so the reason stands with
        // its own file.
        EXPECT_TRUE(
            box->contains(file.toQString() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EPERM))))
            << box->toStdString();
    }
    EXPECT_TRUE(fos::exists(file));
}

// A drawing that one of this program's panes shows (a holding slot, its
// lock taken) is no other program's: the delete and the move let the lock
// go and change the file, with no word of another program.
TEST(CutData, WhatThisProgramHoldsIsNotInUse)
{
    HooksReset reset;
    CutFolder cut;
    const fos::wpath_class first = cut.add(QStringLiteral("_Paint/A/a0001.png"));
    const fos::wpath_class second = cut.add(QStringLiteral("_Paint/A/a0002.png"));
    // The fixture's files hold only their names as text; these must be real images, because a pane
    // is going to open them.
    for (const auto& file : {first, second})
        Kestrova::Test::writeImage(file, 1, 8, 8, 0xFFFFFFFFu);
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    // Deletes for good, which keeps the trash out of this test.
    CutData::shiftHeld = [] { return true; };
    D2DViewDataContext shown;
    // Tries to open the file for writing with no sharing, which fails while a lock is on it. The
    // probe closes at the end of the call, so it leaves no hold of its own.
    const auto locked = [](const fos::wpath_class& file) {
        CFile probe;
        return !probe.Open(file.toQString(), CFile::modeWrite | CFile::shareExclusive);
    };
    {
        Boxes boxes;
        ASSERT_TRUE(shown.OpenImage(first, false));
        // Checked first, as without the pane's lock the move would prove nothing.
        ASSERT_TRUE(locked(first)) << "the pane's slot holds its drawing";
        EXPECT_TRUE(model.data.MoveFiles({{first, cut.path(QStringLiteral("_Paint/A/a0003.png"))}}));
        EXPECT_FALSE(boxes.saw(6005));
        EXPECT_FALSE(fos::exists(first));
        EXPECT_TRUE(cut.exists(QStringLiteral("_Paint/A/a0003.png")));
    }
    {
        Boxes boxes;
        ASSERT_TRUE(shown.OpenImage(second, false));
        ASSERT_TRUE(locked(second));
        EXPECT_TRUE(model.data.DeleteFiles({second}));
        EXPECT_FALSE(boxes.saw(5910));
        EXPECT_FALSE(fos::exists(second));
    }
}

// The default delete puts the file in the trash; with shift held it is gone at once. A trash that
// fails must not fall back to deleting for good.
TEST(CutData, DeletingTrashesOrWithShiftDeletesForGood)
{
    HooksReset reset;
    CutFolder cut;
    const fos::wpath_class trashed = cut.add(QStringLiteral("_Paint/A/a0001.png"));
    const fos::wpath_class gone = cut.add(QStringLiteral("_Paint/A/a0002.png"));
    const fos::wpath_class kept = cut.add(QStringLiteral("_Paint/A/a0003.png"));
    cut.add(QStringLiteral("_Paint/B/b0001.png"));
    const QString data = cut.dir().filePath(QStringLiteral("data"));
    const ScopedVariable dataHome("XDG_DATA_HOME", data.toStdString());
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(cut.path(QString())));
    EXPECT_TRUE(model.data.DeleteFiles({trashed}));
    // In the desktop's trash layout the file itself lies under Trash/files with its name kept.
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/Trash/files/a0001.png")));
    CutData::shiftHeld = [] { return true; };
    EXPECT_TRUE(model.data.DeleteFiles({gone}));
    EXPECT_FALSE(fos::exists(gone));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Trash/files/a0002.png")));
    EXPECT_TRUE(boxes.saw(5912));
    // A trash that cannot be made refuses: nothing is deleted.
    CutData::shiftHeld = [] { return false; };
    const QString blocked = cut.dir().filePath(QStringLiteral("blocked"));
    // A plain file in the place of the data folder: no Trash folder can be made below it.
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    EXPECT_FALSE(model.data.DeleteFiles({kept}));
    EXPECT_TRUE(boxes.saw(6004));
    EXPECT_TRUE(fos::exists(kept));
}

// The open cut's folder itself swapped for a link to the user's other cut
// of the same layout, before a job or between its first check and change:
// every job on the cut keeps to the folder held when the cut was opened,
// so the other cut's files stay as they were, and the user is told that
// the cut folder was moved or replaced.
TEST(CutData, NoJobFollowsTheCutFoldersNameToAnotherFolder)
{
    struct Job {
        const char* name;
        std::function<void(CutData&, const Kestrova::Test::CutSwap&)> run;
    };
    // Builds the path from the cut's name, not from the folder held. After the swap this name
    // leads to the other cut, which is just what a job must not follow.
    const auto in = [](const Kestrova::Test::CutSwap& swap, const char* relative) {
        return fos::wpath_class(swap.cut() + u'/' + QString::fromLatin1(relative));
    };
    const std::vector<Job> jobs = {
        {"delete to the trash",
         [&](CutData& data, const Kestrova::Test::CutSwap& s) {
             data.DeleteFiles({in(s, "_Paint/A/a0001.png"), in(s, "_Paint/A/a0002.png"), in(s, "_Line/A/a0001.png")});
         }},
        {"delete for good",
         [&](CutData& data, const Kestrova::Test::CutSwap& s) {
             // The reset at the head of each round puts this back, so the later jobs are not run
             // with shift held.
             CutData::shiftHeld = [] { return true; };
             data.DeleteFiles({in(s, "_Paint/A/a0001.png"), in(s, "_Paint/A/a0002.png"), in(s, "_Line/A/a0001.png")});
         }},
        {"move to another cel",
         [&](CutData& data, const Kestrova::Test::CutSwap& s) {
             data.MoveFiles({{in(s, "_Paint/A/a0001.png"), in(s, "_Paint/B/b0001.png")},
                             {in(s, "_Paint/A/a0002.png"), in(s, "_Paint/B/b0002.png")}});
         }},
        {"rename in the cel",
         [&](CutData& data, const Kestrova::Test::CutSwap& s) {
             data.MoveFiles({{in(s, "_Paint/A/a0001.png"), in(s, "_Paint/A/a0009.png")},
                             {in(s, "_Paint/A/a0002.png"), in(s, "_Paint/A/a0008.png")}});
         }},
        {"copy",
         [&](CutData& data, const Kestrova::Test::CutSwap& s) {
             data.CopyFiles({{in(s, "_Paint/A/a0001.png"), in(s, "_Paint/C/c0001.png")},
                             {in(s, "_Paint/A/a0002.png"), in(s, "_Paint/C/c0002.png")}});
         }},
        {"the project file", [](CutData& data, const Kestrova::Test::CutSwap&) { data.SaveProject(); }},
        {"the marks", [](CutData& data, const Kestrova::Test::CutSwap&) { data.SetCheckedForAll(true); }},
        {"the thumbnail cache",
         [&](CutData& data, const Kestrova::Test::CutSwap& s) {
             CImage bitmap;
             bitmap.Create(8, 8, 32, CImage::createAlphaChannel);
             ThumbnailPng png;
             QString text;
             ASSERT_TRUE(EncodeThumbnail(bitmap, png, text));
             ThumbnailStore store;
             const fos::wpath_class cache = in(s, "_Thumbnail/96dpi.dat");
             // Follows the steps of a thumbnail write by hand with the cut's bound folder. Any
             // step may be the one that notices the swap, and each leaves its reason in the same
             // text.
             if (!File::makeFolder(cache.parent_path(), data.cutPath->bound()))
                 text = File::errorReason(errno);
             else if (OpenThumbnailStore(store, cache, data.cutPath->bound(), true, text)) {
                 StoreThumbnail(store, png, in(s, "_Paint/A/a0001.png"), QStringLiteral("PaA"), QStringLiteral("PaAt"),
                                true, text, data.cutPath->bound());
                 CloseThumbnailStore(store);
             }
             // This job works below the level that shows boxes, so the refusal may come in the
             // file module's words or in the user's; either will do.
             EXPECT_TRUE(text.contains(QStringLiteral("moved or replaced")) ||
                         text.contains(LoadStringToWstr(ErrorText::boundFolderReplaced)))
                 << text.toStdString();
         }},
    };
    // Every job runs with both timings: the name already leads elsewhere when it starts, or
    // changes between its first check and its change.
    for (const bool beforeTheJob : {true, false})
        for (const Job& job : jobs) {
            SCOPED_TRACE(std::string(job.name) +
                         (beforeTheJob ? ", swapped before the job" : ", swapped at its check"));
            HooksReset reset;
            Kestrova::Test::CutSwap swap;
            // Both cuts get the same files with the same content, so a job that went astray would
            // find all it needs in the other one and succeed there.
            for (const char* file : {"_Line/A/a0001.png", "_Paint/A/a0001.png", "_Paint/A/a0002.png",
                                     "_Cell/A/a0001.tif", "_Paint/B/b0001.png", "Cut.ini", "_Thumbnail/96dpi.dat"})
                swap.addToBoth(QString::fromLatin1(file), QByteArray(file));
            // The targets of the move are freed in both cuts, or the plan would be refused for an
            // existing file before the swap mattered. Removing the files leaves the B folders in
            // place.
            QFile::remove(swap.cut() + QStringLiteral("/_Paint/B/b0001.png"));
            // Only the user's cut loses its cache, so the store has to be made there, while the
            // other cut's file would show a stray write.
            QFile::remove(swap.cut() + QStringLiteral("/_Thumbnail/96dpi.dat"));
            QFile::remove(swap.other() + QStringLiteral("/_Paint/B/b0001.png"));
            const QString data = swap.root() + QStringLiteral("/data");
            const ScopedVariable dataHome("XDG_DATA_HOME", data.toStdString());
            Boxes boxes;
            Model model;
            ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(swap.cut())));
            // Taken after the preparation is complete and just before the swap, so any later
            // difference comes from the job.
            swap.hashOther();
            if (beforeTheJob)
                swap.swapNow();
            else
                swap.swapAtFirstChange();
            job.run(model.data, swap);
            OS::testHooks::beforeChange = nullptr;
            EXPECT_TRUE(swap.swapped());
            EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
            // Passes when the trash folder is missing or empty; only a folder with something in it
            // fails.
            EXPECT_FALSE(QDir(data + QStringLiteral("/Trash/files")).exists() &&
                         !QDir(data + QStringLiteral("/Trash/files")).isEmpty())
                << "nothing went to the trash";
            // The thumbnail job reports through its text and has been checked there; every other
            // job has to show a box.
            if (std::string(job.name) != "the thumbnail cache") {
                EXPECT_TRUE(boxes.saw(ErrorText::boundFolderReplaced)) << "the user is told";
            }
            model.data.Close();
        }
}

// Opening the open cut again does nothing while its name leads to the
// folder opened; once the folder was moved or replaced, the name is opened
// anew, so that the user's reopening lets changes be made again.
TEST(CutData, OpeningAReplacedCutAgainHoldsWhereItsNameLeadsNow)
{
    Kestrova::Test::CutSwap swap;
    swap.addToBoth(QStringLiteral("_Paint/A/a0001.png"), "a0001");
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(swap.cut())));
    // Keeps the bound folder of the first open, to tell later whether an open took hold of the
    // same folder or of another.
    const File::Bound first = model.cutPath.bound();
    ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(swap.cut())));
    EXPECT_TRUE(model.cutPath.bound().holdsSame(first)) << "the open cut again does nothing";
    swap.swapNow();
    EXPECT_TRUE(model.cutPath.isReplaced());
    // The same path as before, but the folder it was opened on is no longer the one it names, so
    // the shortcut for an open cut does not apply.
    ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(swap.cut())));
    EXPECT_FALSE(model.cutPath.isReplaced());
    EXPECT_FALSE(model.cutPath.bound().holdsSame(first));
}

// A refusal because the open cut's folder was replaced is said once, in the
// user's words (24638), never as another failure or in the file module's
// English; the close writes nothing and says it once too.
TEST(CutData, ARefusalUnderAReplacedFolderIsSaidOnceInTheUsersWords)
{
    struct Row {
        const char* name;
        std::function<void(CutData&, const Kestrova::Test::CutSwap&)> run;
    };
    const Row rows[] = {
        {"a rename into a new cel",
         [](CutData& data, const Kestrova::Test::CutSwap& s) {
             data.MoveFiles({{fos::wpath_class(s.cut() + QStringLiteral("/_Paint/A/a0001.png")),
                              fos::wpath_class(s.cut() + QStringLiteral("/_Paint/B/b0001.png"))}});
         }},
        {"the project file", [](CutData& data, const Kestrova::Test::CutSwap&) { data.SaveProject(); }},
        {"the close", [](CutData& data, const Kestrova::Test::CutSwap&) { data.Close(); }},
    };
    // The user's wording. It must not itself contain the English phrase looked for below, since
    // the box that holds it is checked for that phrase too.
    const QString words = LoadStringToWstr(ErrorText::boundFolderReplaced);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HooksReset reset;
        Kestrova::Test::CutSwap swap;
        swap.addToBoth(QStringLiteral("_Paint/A/a0001.png"), "a0001");
        Boxes boxes;
        Model model;
        ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(swap.cut())));
        // Empties the error window's list, so that what is read after the job comes from the job
        // alone.
        theErrDlg.TakeAllMessages();
        swap.hashOther();
        swap.swapNow();
        row.run(model.data, swap);
        const QString logged = theErrDlg.TakeAllMessages();
        EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
        // One box over the whole job: a refusal met at several steps, such as making the folder
        // and then moving the file, must not be said again for each.
        EXPECT_EQ(
            std::count_if(boxes.texts.begin(), boxes.texts.end(), [&](const QString& t) { return t.contains(words); }),
            1)
            << "said once";
        EXPECT_FALSE(boxes.saw(6006)) << "no folder failed to be made";
        for (const QString& text : boxes.texts)
            EXPECT_FALSE(text.contains(QStringLiteral("moved or replaced"))) << text.toStdString();
        EXPECT_FALSE(logged.contains(QStringLiteral("moved or replaced"))) << logged.toStdString();
        // Looked for where the held folder is now, as the cut's old name leads to the other cut.
        EXPECT_FALSE(QFileInfo::exists(swap.moved() + QStringLiteral("/_Paint/B"))) << "no folder made and left";
        // The close row has closed its cut already. For the others the close comes after the
        // count, since it says the refusal once more for itself.
        if (model.cutPath.isValid())
            model.data.Close();
    }
}

// A move into a new cel whose cut folder is replaced after the new cel's
// folder was made takes that folder back, in the folder held, though the
// cut's name leads elsewhere now.
TEST(CutData, AMoveRefusedAfterItMadeItsFolderTakesTheFolderBack)
{
    HooksReset reset;
    Kestrova::Test::CutSwap swap;
    swap.addToBoth(QStringLiteral("_Paint/A/a0001.png"), "a0001");
    Boxes boxes;
    Model model;
    ASSERT_TRUE(model.data.OpenCut(fos::wpath_class(swap.cut())));
    swap.hashOther();
    // The swap at the check before the drawing's first move, once the new
    // cel's folder was made (the thumbnails' checks pass by).
    std::mutex swapping;
    // The thumbnail workers can reach this hook from their own threads, so the test and the swap
    // are done under one lock. Only the path of the drawing sets off the swap, which leaves the
    // earlier making of the B folder undisturbed.
    OS::testHooks::beforeChange = [&](const std::string& path) {
        const std::lock_guard lock(swapping);
        if (!swap.swapped() && path.ends_with("_Paint/A/a0001.png"))
            swap.swapNow();
    };
    EXPECT_FALSE(model.data.MoveFiles({{fos::wpath_class(swap.cut() + QStringLiteral("/_Paint/A/a0001.png")),
                                        fos::wpath_class(swap.cut() + QStringLiteral("/_Paint/B/b0001.png"))}}));
    // The hook refers to the mutex, which is destroyed before the model closes its cut, so it is
    // removed here.
    OS::testHooks::beforeChange = nullptr;
    ASSERT_TRUE(swap.swapped());
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    // The drawing never left its cel; it is found under the name that the held folder has now.
    EXPECT_TRUE(QFileInfo::exists(swap.moved() + QStringLiteral("/_Paint/A/a0001.png")));
    EXPECT_FALSE(QFileInfo::exists(swap.moved() + QStringLiteral("/_Paint/B"))) << "the folder made is taken back";
    EXPECT_TRUE(boxes.saw(ErrorText::boundFolderReplaced));
}
