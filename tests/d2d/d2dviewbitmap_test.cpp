// The image set: kinds and flags from the path, the memory figures and the
// estimates' order, the free-memory note, loads, saves and save-as targets,
// restore, undo, the file lock against other writers, and the paste flags.
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"

#include "common/file/atomic_file.h"
#include "common/file/file.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/wic/wic.h"
#include "main/celvane_app.h"
#include "support/child_job.h"
#include "support/image_set_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t blue = 0xFF0000FFu;

// Keeps the program-wide undo switch as the test found it.
struct UndoSwitchGuard {
    // The value is read when the guard is built, so a test declares the guard before it touches
    // the switch.
    bool saved = undoEnabled;
    ~UndoSwitchGuard() { undoEnabled = saved; }
};

// Whether a write through the program's atomic writer may replace path.
bool canReplace(const fos::wpath_class& path)
{
    try {
        File::writeFileAtomically(path.path(), "x", 1, File::Bound::usersOwnFile());
        return true;
    } catch (const File::WriteError&) {
        return false;
    }
}

// Runs in the child process; the exit code carries the answer, 0 for a file that could be
// replaced.
CELVANE_CHILD_JOB(CanReplaceFile) { return canReplace(fos::wpath_class(QString::fromStdString(args.at(0)))) ? 0 : 1; }

// The same from another process.
bool canReplaceFromChild(const fos::wpath_class& path)
{
    return ChildJob::run("CanReplaceFile", {path.toQString().toStdString()}) == 0;
}

// An image without alpha of which `percent` percent of 100 pixels are white.
void writeWhiteShare(const fos::wpath_class& path, int percent)
{
    // The format has no alpha channel, so only the share of white can decide how such a file is
    // treated.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 60));
    // White fills the image row by row: 11 percent is all of row 0 and the first pixel of row 1.
    for (int i = 0; i < percent; ++i)
        image.setPixel(i % 10, i / 10, qRgb(255, 255, 255));
    ASSERT_TRUE(image.save(path.toQString(), "PNG"));
}

} // namespace

TEST(ImageSet, KindFlagsAndPathsFollowThePath)
{
    CutFixture cut;
    struct Case {
        fos::wpath_class path;
        std::int32_t kind;
        bool readOnly;
        QString folder;
    };
    // Kind 0 is a line image, 1 paint, 2 cel and 3 any other file. Only the first two are
    // writable, and the empty path falls under kind 3 with no folder.
    const Case cases[] = {
        {cut.line("a0001.png"), 0, false, "A"}, {cut.paint("a0001.png"), 1, false, "A"},
        {cut.cel("a0001.tif"), 2, true, "A"},   {cut.other("photo.png"), 3, true, ""},
        {fos::wpath_class(), 3, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toQString().toStdString());
        // No file is written in this test: everything checked here comes from the path alone,
        // before any load.
        D2DViewBitmap set(c.path);
        EXPECT_EQ(set.kind, c.kind);
        EXPECT_EQ(set.isLine, c.kind == 0);
        EXPECT_EQ(set.isPaint, c.kind == 1);
        EXPECT_EQ(set.isCel, c.kind == 2);
        EXPECT_EQ(set.isOther, c.kind == 3);
        EXPECT_EQ(set.readOnly, c.readOnly);
        EXPECT_EQ(set.folderName.toQString(), c.folder);
        EXPECT_EQ(set.title, c.kind == 3 ? c.path.leaf().str() : CutPath::toTitle(c.path).str());
        // The constructor enters the set in the program-wide list.
        EXPECT_EQ(liveViewBitmaps.count(&set), 1u);
        EXPECT_FALSE(set.HasImage());
        EXPECT_FALSE(set.CanSave());
        // Each file of the cut leads to the same pair of paths, so the cel a0001.tif also finds
        // the paint and line images with their .png extension.
        if (c.kind != 3) {
            EXPECT_EQ(set.paintPath, cut.paint("a0001.png"));
            EXPECT_EQ(set.linePath, cut.line("a0001.png"));
        }
    }
}

TEST(ImageSet, MemoryFiguresAndTheEstimatesLargestLast)
{
    CutFixture cut;
    writeImage(cut.paint("a.png"), 1, 40, 30, white);
    writeImage(cut.other("b.png"), 3, 100, 100, red);
    D2DViewBitmap paint(cut.paint("a.png"));
    D2DViewBitmap other(cut.other("b.png"));
    // Empty: the image and its mask and selection are missing; a writable
    // set also misses the undo manager's copy.
    EXPECT_EQ(paint.MissingBytesPerPixel(), 32u);
    EXPECT_EQ(other.MissingBytesPerPixel(), 16u);
    // Without a registered view each set counts one view of its kind (9,
    // 45 for a writable paint image) and the edit layer's 8 when writable.
    EXPECT_EQ(other.EstimateBytesPerPixel(), 8u + 9);
    // The terms add up to 125 bytes a pixel, against 17 for the read-only set above.
    EXPECT_EQ(paint.EstimateBytesPerPixel(), 8u + 16 + 8 + 16 + 8 + 8 + 8 + 45 + 8);
    ASSERT_TRUE(paint.LoadFile());
    ASSERT_TRUE(other.LoadFile());
    paint.UpdateGpuUsage(false);
    other.UpdateGpuUsage(false);
    // 40 x 30 pixels; the pending bytes are this count times whatever is still missing for each
    // pixel.
    EXPECT_EQ(paint.pixelCount, 1200u);
    EXPECT_EQ(paint.pendingBytes, std::uint64_t(paint.MissingBytesPerPixel()) * 1200);
    // The container is ordered by bytes and not by set, so finding a set's entries takes a walk
    // over all of them.
    const auto count = [](D2DViewBitmap* set) {
        std::size_t n = 0;
        for (const auto& [bytes, entry] : memoryEstimates)
            n += entry == set;
        return n;
    };
    EXPECT_EQ(count(&paint), 1u);
    // Counting again has to remove the old entry before adding the new one, or the set would weigh
    // twice.
    paint.UpdateGpuUsage(false);
    EXPECT_EQ(count(&paint), 1u) << "one entry a set";
    // The larger of the two estimates is last.
    const std::uint64_t paintEstimate = 1200u * paint.EstimateBytesPerPixel();
    const std::uint64_t otherEstimate = 10000u * other.EstimateBytesPerPixel();
    // The order is ascending, so the last entry is the set with the largest estimate.
    EXPECT_EQ(std::prev(memoryEstimates.end())->first, std::max(paintEstimate, otherEstimate));
    paint.Close();
    EXPECT_EQ(count(&paint), 1u) << "Close leaves the entry to the next count";
    // The closed set has no image left, so this count removes its entry and adds none.
    paint.UpdateGpuUsage(false);
    EXPECT_EQ(count(&paint), 0u);
}

TEST(ImageSet, MemoryNoteOnlyWhenTheFreeMemoryIsShort)
{
    CutFixture cut;
    writeImage(cut.paint("a.png"), 1, 64, 64, white);
    D2DViewBitmap set(cut.paint("a.png"));
    ASSERT_TRUE(set.LoadFile());
    // The reserve is set to 1 MiB, 1048576 bytes, so the limit below can be computed exactly; the
    // old value is put back at the end.
    const std::int64_t reserve = std::exchange(memoryReserveBytes, 1 << 20);
    set.UpdateGpuUsage(false);
    const std::uint64_t need = set.pendingBytes + (1u << 20);
    QString text = QStringLiteral("overlay");
    // Free memory equal to the need is still enough; one byte less, as in the next call, adds the
    // note.
    set.AppendMemoryNote(text, need);
    EXPECT_EQ(text, QStringLiteral("overlay"));
    set.AppendMemoryNote(text, need - 1);
    // The note follows the existing text after an empty line and names the amount needed, not the
    // amount free.
    EXPECT_EQ(text, QStringLiteral("overlay\n\n") + to_CString1(6904, OS::toDisplayString(need)));
    memoryReserveBytes = reserve;
}

TEST(ImageSet, LoadsSetFlagsAndLockAndLeaveTheUndoSwitchAlone)
{
    UndoSwitchGuard guard;
    CutFixture cut;
    ErrorWatch errors;
    writeImage(cut.paint("a.png"), 1, 20, 10, white);
    writeImage(cut.line("a.png"), 0, 20, 10, 0xFF000000u);
    writeImage(cut.cel("a.tif"), 3, 20, 10, red);
    // 11 and 9 percent lie on either side of the share from which white counts as transparent in a
    // file without alpha.
    writeWhiteShare(cut.other("w11.png"), 11);
    writeWhiteShare(cut.other("w9.png"), 9);
    writeImage(cut.other("alpha.png"), 3, 20, 10, 0x80000000u);
    struct Case {
        fos::wpath_class path;
        bool readOnly;
        bool whiteTransparent;
        bool transparency;
        MaskMode maskMode;
    };
    // White is transparent for paint images whatever they contain, and for other files by their
    // share of white. The selection mask starts switched on for paint images alone.
    const Case cases[] = {
        {cut.paint("a.png"), false, true, true, MaskModeOn},
        {cut.line("a.png"), false, false, true, MaskModeOff},
        {cut.cel("a.tif"), true, false, true, MaskModeOff},
        {cut.other("w11.png"), true, true, false, MaskModeOff},
        {cut.other("w9.png"), true, false, false, MaskModeOff},
        {cut.other("alpha.png"), true, false, true, MaskModeOff},
    };
    // Each file is loaded with the undo switch on and off, so a load that forced either value
    // would show.
    for (bool switchOn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.toQString().toStdString() + (switchOn ? " on" : " off"));
            undoEnabled = switchOn;
            D2DViewBitmap set(c.path);
            ASSERT_TRUE(set.LoadFile());
            EXPECT_EQ(undoEnabled, switchOn) << "a load never flips the program-wide switch";
            EXPECT_EQ(set.readOnly, c.readOnly);
            EXPECT_EQ(set.editable, !c.readOnly);
            EXPECT_EQ(set.whiteIsTransparent, c.whiteTransparent);
            EXPECT_EQ(set.hasTransparency, c.transparency);
            EXPECT_EQ(set.image.maskMode, c.maskMode);
            // The lock is held exactly by the sets that may write their file.
            EXPECT_EQ(set.lockFile.isOpen(), !c.readOnly);
            EXPECT_EQ(set.changeTime, fos::last_write_time(c.path));
            EXPECT_EQ(set.savedTime, set.changeTime);
            // The files whose names begin with w are 10 pixels wide and the rest 20; the
            // comparison counts as 1 or 0 in the product.
            EXPECT_EQ(set.width, 20u - 10 * (c.path.leaf().str().startsWith('w')));
            EXPECT_FALSE(set.CanSave());
            // InitUndo also succeeds when there is nothing to keep; whether a copy was made shows
            // only in previous().
            EXPECT_EQ(set.InitUndo(), true);
            EXPECT_EQ(set.undo.previous().HasBitmap(), !c.readOnly && switchOn) << "a read-only set keeps no undo copy";
        }
    }
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST(ImageSet, AFileThatDoesNotDecodeLeavesTheSetEmpty)
{
    CutFixture cut;
    ErrorWatch errors;
    QFile f(cut.paint("bad.png").toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The PNG signature is intact but no valid chunk follows, so the file looks like a PNG and
    // fails when it is decoded.
    f.write("\x89PNG\r\n\x1a\n truncated");
    f.close();
    D2DViewBitmap set(cut.paint("bad.png"));
    EXPECT_FALSE(set.LoadFile());
    EXPECT_FALSE(set.HasImage());
    EXPECT_FALSE(set.editable);
    EXPECT_FALSE(set.lockFile.isOpen());
    // Taking the ids also empties the watch, so the single text expected below belongs to the load
    // through the slot.
    const std::vector<unsigned> ids = errors.takeIds();
    EXPECT_EQ(ids, std::vector<unsigned>{6832});
    // Through a slot: the slot is released again.
    D2DViewDataContext slot;
    EXPECT_FALSE(slot.OpenImage(cut.paint("bad.png"), false));
    EXPECT_TRUE(slot.isEmpty());
    // A failed open must not leave the path registered, or a later open of the same path would
    // find the empty set.
    EXPECT_EQ(viewBitmapRegistry.count(cut.paint("bad.png")), 0u);
    const std::vector<QString> texts = errors.takeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].contains(cut.paint("bad.png").toQString())) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(set.title)) << texts[0].toStdString();
}

TEST(ImageSet, SaveWritesOnlyAfterAnEditAndTheDocumentTimesFollow)
{
    UndoSwitchGuard guard;
    undoEnabled = true;
    CutFixture cut;
    ErrorWatch errors;
    const fos::wpath_class path = cut.paint("a.png");
    writeImage(path, 1, 16, 16, white);
    D2DViewBitmap set(path);
    ASSERT_TRUE(set.LoadFile());
    EXPECT_FALSE(set.Save()) << "not modified";
    const QByteArray before = fileBytes(path);
    // InitUndo comes before the edit because it keeps the pixels as loaded; AddUndo comes after it
    // with the rectangle that was painted.
    ASSERT_TRUE(set.InitUndo());
    set.image.FillRects({SIMD::Rect(2, 2, 5, 5)}, red);
    set.AddUndo(SIMD::Rect(2, 2, 5, 5));
    EXPECT_TRUE(set.IsModified());
    EXPECT_TRUE(set.CanSave());
    // Saving has to let go of the set's own lock to replace the file, so the lock is checked again
    // afterwards.
    ASSERT_TRUE(set.Save());
    EXPECT_FALSE(set.IsModified());
    EXPECT_NE(fileBytes(path), before);
    EXPECT_TRUE(set.lockFile.isOpen()) << "the lock is taken again";
    // The saved pixels come back.
    ViewBitmap check;
    check.Load(path, nullptr, nullptr);
    std::uint32_t pixel = 0;
    ASSERT_TRUE(check.GetPixelInMask(pixel, SIMD::Point(3, 3), -1));
    // Only the colour bytes are compared; alpha is masked off on both sides.
    EXPECT_EQ(pixel & 0x00FFFFFFu, red & 0x00FFFFFFu);
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST(ImageSet, UndoAtZeroRestoreByOneStepAndRestoreOfAnotherSize)
{
    UndoSwitchGuard guard;
    undoEnabled = true;
    CutFixture cut;
    ErrorWatch errors;
    const fos::wpath_class path = cut.paint("a.png");
    writeImage(path, 1, 16, 16, white);
    writeImage(cut.other("same.png"), 1, 16, 16, blue);
    // One column wider than the image, which is enough for a restore to be refused without marking
    // the set as modified.
    writeImage(cut.other("other.png"), 1, 17, 16, blue);
    D2DViewBitmap set(path);
    ASSERT_TRUE(set.LoadFile());
    EXPECT_FALSE(set.Undo()) << "nothing to undo at position 0";
    ASSERT_TRUE(set.InitUndo());
    EXPECT_FALSE(set.RestoreFromFile(cut.other("other.png")));
    EXPECT_FALSE(set.IsModified());
    // A restore of the right size is an ordinary edit: it makes one undo step and leaves the set
    // modified until it is saved or undone.
    ASSERT_TRUE(set.RestoreFromFile(cut.other("same.png")));
    EXPECT_TRUE(set.IsModified());
    std::uint32_t pixel = 0;
    ASSERT_TRUE(set.image.GetPixelInMask(pixel, SIMD::Point(8, 8), -1));
    EXPECT_EQ(pixel, blue);
    ASSERT_TRUE(set.Undo());
    EXPECT_FALSE(set.IsModified()) << "one step back to the loaded state";
    ASSERT_TRUE(set.image.GetPixelInMask(pixel, SIMD::Point(8, 8), -1));
    EXPECT_EQ(pixel, 0u) << "white of a paint image loads as transparent";
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST(ImageSet, EditsWithUndoOffOnlyMoveTheChangeTime)
{
    UndoSwitchGuard guard;
    undoEnabled = false;
    CutFixture cut;
    writeImage(cut.paint("a.png"), 1, 8, 8, white);
    D2DViewBitmap set(cut.paint("a.png"));
    ASSERT_TRUE(set.LoadFile());
    // No pixel is changed and no undo copy exists, yet the set counts as modified. With undo off
    // the call itself is the only sign of an edit, so CanSave must rely on it.
    set.AddUndo(SIMD::Rect(0, 0, 3, 3));
    EXPECT_EQ(set.undo.stepCount(), 0);
    EXPECT_TRUE(set.IsModified());
    EXPECT_TRUE(set.CanSave());
}

TEST(ImageSet, TheLockRefusesOtherWritersUntilReleased)
{
    CutFixture cut;
    ErrorWatch errors;
    const fos::wpath_class path = cut.line("a.png");
    writeImage(path, 0, 8, 8, 0xFF000000u);
    D2DViewBitmap set(path);
    ASSERT_TRUE(set.LoadFile());
    const QByteArray before = fileBytes(path);
    // The lock also holds against a second open in the same process, not only against other
    // processes.
    EXPECT_FALSE(canReplace(path)) << "another description of this process";
    EXPECT_FALSE(canReplaceFromChild(path)) << "another process";
    EXPECT_EQ(fileBytes(path), before);
    // Paths are compared with their case, so the upper-case name matches no set and the lock
    // stays.
    D2DViewBitmap::ReleaseFileLockOfPath(fos::wpath_class(path.toQString().toUpper()));
    EXPECT_TRUE(set.lockFile.isOpen()) << "another name is another file";
    D2DViewBitmap::ReleaseFileLockOfPath(path);
    EXPECT_FALSE(set.lockFile.isOpen());
    // Giving up the lock does not turn the set read-only.
    EXPECT_FALSE(set.readOnly);
    // This write succeeds and replaces the image with one byte, so it stands last.
    EXPECT_TRUE(canReplaceFromChild(path));
}

TEST(ImageSet, AFileHeldElsewhereMakesTheSetReadOnlyWithoutHistory)
{
    CutFixture cut;
    const fos::wpath_class path = cut.line("a.png");
    writeImage(path, 0, 8, 8, 0xFF000000u);
    CFile writer;
    // The exclusive handle is taken before the load. The set can still read the pixels but not
    // lock the file, so it loads as read-only even though its path is that of a writable line
    // image.
    ASSERT_TRUE(writer.Open(path.toQString(), CFile::modeReadWrite | CFile::shareExclusive));
    D2DViewBitmap set(path);
    ASSERT_TRUE(set.LoadFile());
    EXPECT_TRUE(set.readOnly);
    EXPECT_FALSE(set.editable);
    EXPECT_EQ(set.undo.stepCount(), 0);
}

TEST(ImageSet, AFailedSaveKeepsTheOldFileAndTheModifiedState)
{
    UndoSwitchGuard guard;
    undoEnabled = true;
    CutFixture cut;
    ErrorWatch errors;
    const fos::wpath_class path = cut.paint("a.png");
    writeImage(path, 1, 8, 8, white);
    D2DViewBitmap set(path);
    ASSERT_TRUE(set.LoadFile());
    set.InitUndo();
    set.image.FillRects({SIMD::Rect(0, 0, 3, 3)}, red);
    set.AddUndo(SIMD::Rect(0, 0, 3, 3));
    // The edit lives in memory only, so these are still the bytes first written.
    const QByteArray before = fileBytes(path);
    // Another Celvane description holds the file while the set saves.
    CFile other;
    // The set's own lock has to go first, or the second handle could not be opened; that handle
    // then is what blocks the save.
    set.ReleaseFileLock();
    ASSERT_TRUE(other.Open(path.toQString(), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_FALSE(set.Save());
    EXPECT_EQ(fileBytes(path), before);
    // The edit stays unsaved, so the set must remain modified and the user can try again.
    EXPECT_TRUE(set.IsModified());
    EXPECT_EQ(errors.takeIds(), std::vector<unsigned>{6833});
}

TEST(ImageSet, SaveAsTargets)
{
    CutFixture cut;
    ErrorWatch errors;
    QTemporaryDir data;
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // The trash lies under XDG_DATA_HOME, so pointing it at a temporary folder keeps the test away
    // from the user's own trash and lets it look inside.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    writeImage(cut.paint("a.png"), 1, 8, 8, white);
    writeImage(cut.other("o.png"), 3, 8, 8, red);
    writeImage(cut.cel("c.tif"), 3, 8, 8, blue);
    D2DViewBitmap paint(cut.paint("a.png"));
    D2DViewBitmap other(cut.other("o.png"));
    D2DViewBitmap cel(cut.cel("c.tif"));
    ASSERT_TRUE(paint.LoadFile() && other.LoadFile() && cel.LoadFile());

    // written is the expected result of SaveAs. copiesBytes asks for a target identical to the
    // source file; where it is false the bytes are simply not compared.
    struct Case {
        D2DViewBitmap* set;
        fos::wpath_class target;
        bool written;
        bool copiesBytes;
    };
    // PNG, TGA, TIF and PSD targets are written. JPG, BMP and a missing extension are refused,
    // whatever the case of the letters. A read-only set saved under its own type, as o.png to
    // copy.PNG, is copied byte for byte.
    const Case cases[] = {
        {&paint, cut.other("p.jpg"), false, false},   {&paint, cut.other("noextension"), false, false},
        {&paint, cut.other("p.BMP"), false, false},   {&paint, cut.other("p.png"), true, false},
        {&paint, cut.other("p.tga"), true, false},    {&other, cut.other("o.png"), false, false},
        {&other, cut.other("copy.PNG"), true, true},  {&other, cut.other("conv.tif"), true, false},
        {&other, cut.other("conv.psd"), true, false}, {&cel, cut.other("c.tga"), true, false},
        {&cel, cut.other("c2.TIF"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toQString().toStdString());
        EXPECT_EQ(c.set->SaveAs(c.target), c.written);
        // A set's own path exists although nothing was written to it, hence the second condition.
        EXPECT_EQ(fos::exists(c.target), c.written || c.target == c.set->path);
        if (c.copiesBytes) {
            EXPECT_EQ(fileBytes(c.target), fileBytes(c.set->path));
        }
        const QString ext = c.target.extension().upper_string().str();
        if (c.written && (ext == ".PNG" || ext == ".TIF")) {
            WIC::Data info;
            WIC::GetFileInfo(info, c.target);
            EXPECT_EQ(info.width, 8u);
        }
        const std::vector<QString> texts = errors.takeTexts();
        // Saving onto the set's own path fails silently; only an unsupported extension brings a
        // message, with the target's path on its first line.
        const bool refused = !c.written && c.target != c.set->path;
        ASSERT_EQ(texts.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(texts[0], c.target.toQString() + QLatin1Char('\n') + LoadStringToWstr(6906));
        }
        // Saving elsewhere does not touch the modified state of the set.
        EXPECT_FALSE(c.set->IsModified());
    }
    // A read-only set saved over an existing file moves that file to the
    // trash first; a writable one replaces it.
    const QByteArray tgaBefore = fileBytes(cut.other("c.tga"));
    // c.tga exists because the cel set wrote it in the loop above, so this save of a read-only set
    // has a file to move away.
    ASSERT_TRUE(other.SaveAs(cut.other("c.tga")));
    EXPECT_FALSE(QDir(data.filePath(QStringLiteral("Trash/files"))).isEmpty());
    // A trash that refuses: the save fails and the old file stays.
    QFile blocker(data.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    const QByteArray kept = fileBytes(cut.other("c.tga"));
    EXPECT_FALSE(cel.SaveAs(cut.other("c.tga")));
    // The save stops as soon as the old file cannot be moved, before anything is written over it.
    EXPECT_EQ(fileBytes(cut.other("c.tga")), kept);
    EXPECT_EQ(errors.takeIds(), std::vector<unsigned>{6834});
    qputenv("XDG_DATA_HOME", savedData);
    (void)tgaBefore;
}

TEST(ImageSet, PasteFlagsFollowKindDepthSizeModeAndSelection)
{
    CutFixture cut;
    writeImage(cut.line("a.png"), 0, 8, 6, 0xFF000000u);
    writeImage(cut.paint("a.png"), 1, 8, 6, white);
    writeImage(cut.cel("a.tif"), 3, 8, 6, red);
    writeImage(cut.other("a.png"), 3, 8, 6, red);
    D2DViewBitmap line(cut.line("a.png")), paint(cut.paint("a.png")), cel(cut.cel("a.tif")), other(cut.other("a.png"));
    for (D2DViewBitmap* set : {&line, &paint, &cel, &other})
        ASSERT_TRUE(set->LoadFile());
    struct Case {
        D2DViewBitmap* set;
        std::int32_t depth;
        bool fits;
    };
    // The depth decides: 8 bits fit a line image, 24 bits a paint image, 32 bits neither.
    // Read-only sets accept none.
    const Case cases[] = {
        {&line, 8, true},   {&line, 24, false},  {&line, 32, false},  {&paint, 8, false},
        {&paint, 24, true}, {&paint, 32, false}, {&cel, 8, false},    {&cel, 24, false},
        {&cel, 32, false},  {&other, 8, false},  {&other, 24, false}, {&other, 32, false},
    };
    for (const Case& c : cases) {
        for (bool selected : {false, true}) {
            for (bool selectionOn : {true, false}) {
                for (bool paste : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.set->kind << " depth " << c.depth << " selected " << selected
                                                    << " on " << selectionOn << " paste " << paste);
                    c.set->image.ClearSelection();
                    if (selected)
                        c.set->image.SelectRect(SIMD::Rect(1, 1, 2, 2), RegionReplace);
                    // The argument runs against the name of the loop variable: 0 switches the
                    // selection on and 1 switches it off.
                    c.set->image.SetSelectionActive(selectionOn ? 0 : 1);
                    c.set->pasteMode = paste;
                    // This call comes after the selection and the mode are set, because it works
                    // out the flags of the live sets from their state at that moment.
                    D2DViewBitmap::SetClipboardInfo(8, 6, c.depth);
                    // Copying needs a selection that exists, is switched on and is not in use by
                    // the paste mode; cutting needs a writable set as well.
                    const bool copy = selected && selectionOn && !paste;
                    EXPECT_EQ(c.set->canCopy, copy);
                    EXPECT_EQ(c.set->canCut, copy && !c.set->readOnly);
                    EXPECT_EQ(c.set->pasteFits, c.fits && !paste);
                    EXPECT_EQ(c.set->canPasteRegion, false);
                    // canPaste is true for a fitting image or a held region. No region is held in
                    // this loop, so it equals pasteFits.
                    EXPECT_EQ(c.set->canPaste, c.fits && !paste);
                    c.set->pasteMode = false;
                }
            }
        }
    }
    D2DViewBitmap::SetClipboardInfo(9, 6, 24);
    EXPECT_FALSE(paint.pasteFits) << "another size";
    // A held clipboard region can be pasted into writable sets only.
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 2, 2));
    // Detach hands the handle over to the application, so the local CRgn no longer deletes it when
    // it goes out of scope.
    theApp.SetClipboardRegion(region.Detach());
    // The empty clipboard info serves to refresh the flags. It also takes the image away, so
    // canPaste below can come only from the region.
    D2DViewBitmap::SetClipboardInfo(0, 0, 0);
    EXPECT_TRUE(paint.canPasteRegion && paint.canPaste);
    EXPECT_TRUE(line.canPasteRegion);
    EXPECT_FALSE(cel.canPasteRegion || other.canPasteRegion);
    EXPECT_FALSE(paint.pasteFits);
    // The region is dropped first and the flags are refreshed after it, so nothing held here
    // reaches the next test.
    theApp.ClearClipboardRegion();
    D2DViewBitmap::SetClipboardInfo(0, 0, 0);
}

TEST(RegionHelpers, RectListBufferAndFailures)
{
    // Sizes go up to a multiple of 16 with room to spare: 40 becomes 48, and 48, already a
    // multiple, becomes 64.
    EXPECT_EQ(RectListBufferSize(48), 64u);
    EXPECT_EQ(RectListBufferSize(40), 48u);
    QString errorText;
    RGNDATA* list = nullptr;
    CRgn none;
    // An empty CRgn has no handle; the call reports E_FAIL and leaves the caller's pointer null,
    // so there is nothing to free.
    EXPECT_EQ(RegionToRectList(list, none, errorText), E_FAIL);
    EXPECT_EQ(list, nullptr);
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(1, 2, 5, 9));
    ASSERT_EQ(RegionToRectList(list, region, errorText), S_OK);
    ASSERT_NE(list, nullptr);
    // The list starts on a 16-byte boundary, so it has to be released through FreeRectList, which
    // also sets the pointer to null.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list) % 16, 0u);
    EXPECT_EQ(list->rdh.nCount, 1u);
    FreeRectList(list, errorText);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(errorText.isEmpty());

    ViewBitmap bitmap;
    makeImage(bitmap, 10, 10, 0);
    EXPECT_FALSE(HasValidSelection(bitmap));
    // Edges are inclusive, so equal corners still cover one pixel.
    bitmap.SelectRect(SIMD::Rect(3, 3, 3, 3), RegionReplace);
    EXPECT_TRUE(HasValidSelection(bitmap)) << "one pixel is a selection";
    bitmap.ClearSelection();
    SIMD::Rect content;
    ImageContentRect(bitmap, content);
    // An image of only transparent pixels has no content, which is reported as an invalid
    // rectangle.
    EXPECT_FALSE(content.isValid());
    // A bar one row high: top and bottom are both 4, and the rectangle found must still be valid.
    bitmap.FillRects({SIMD::Rect(2, 4, 6, 4)}, red);
    ImageContentRect(bitmap, content);
    EXPECT_EQ(content.left(), 2);
    EXPECT_EQ(content.top(), 4);
    EXPECT_EQ(content.right(), 6);
    EXPECT_EQ(content.bottom(), 4);
}

TEST(ImageSet, SelectionCopiesAndPastesThroughTheHeldRegion)
{
    CutFixture cut;
    ErrorWatch errors;
    writeImage(cut.paint("a.png"), 1, 10, 8, 0xFF808080u);
    writeImage(cut.line("a.png"), 0, 10, 8, 0xFF000000u);
    D2DViewBitmap paint(cut.paint("a.png")), line(cut.line("a.png"));
    ASSERT_TRUE(paint.LoadFile() && line.LoadFile());
    D2DViewBitmap::SetClipboardInfo(0, 0, 0);
    EXPECT_FALSE(paint.Copy()) << "nothing selected";
    EXPECT_FALSE(paint.CopySelectionOnly());
    paint.image.SelectRect(SIMD::Rect(2, 1, 5, 4), RegionReplace);
    // The flags are worked out again after the selection changed, so canCopy and canCut speak of
    // the new selection.
    paint.CheckPastable();
    ASSERT_TRUE(paint.canCopy && paint.canCut);
    // Without a main frame there is no clipboard to copy to.
    EXPECT_FALSE(paint.Copy());
    // Cut copies first and clears only when that worked; otherwise the pixels would be lost
    // without a copy, which the pixel check below rules out.
    EXPECT_FALSE(paint.Cut());
    std::uint32_t pixel = 0;
    ASSERT_TRUE(paint.image.GetPixelInMask(pixel, SIMD::Point(3, 3), -1));
    EXPECT_EQ(pixel, 0xFF808080u) << "a cut that could not copy changes nothing";
    EXPECT_TRUE(errors.takeIds().empty());
    // The selection alone: every set learns that a region is held.
    ASSERT_TRUE(paint.CopySelectionOnly());
    ASSERT_NE(theApp.clipboardRegion, nullptr);
    // The line set was not asked to check anything: the copy in the paint set updated its flags
    // too.
    EXPECT_TRUE(line.canPasteRegion && line.canPaste);
    ASSERT_TRUE(line.PasteSelectionOnly());
    // The region arrives at its old place: the right edge is column 5, as selected in the paint
    // image.
    EXPECT_EQ(line.image.RegionBoundingRect(line.image.selection.GetSafeHandle()).right(), 5);
    ASSERT_TRUE(line.image.GetPixelInMask(pixel, SIMD::Point(3, 3), -1));
    EXPECT_EQ(pixel, 0xFF000000u) << "no pixel changes";
    EXPECT_FALSE(line.IsModified());
    theApp.ClearClipboardRegion();
    D2DViewBitmap::SetClipboardInfo(0, 0, 0);
    // With no region held the paste is refused quietly, without an error message.
    EXPECT_FALSE(line.PasteSelectionOnly());
    EXPECT_TRUE(errors.takeIds().empty());
}
