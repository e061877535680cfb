// The sheet document: its undo list (snapshots every tenth cel entry, steps
// otherwise, replay from the nearest snapshot), the modified state by
// revisions, saving by extension, the recovery copies and the frame
// picture over real images.
#include "time_sheet/time_sheet_document.h"

#include "afx/app/winapp.h"
#include "support/image_set_fixture.h"
#include "time_sheet_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// The unset marker. In these tests it is what frameIndex reports while no frame is shown.
constexpr std::int32_t U = kTimeSheetUnset;

// Because every change gets the same second, change times cannot tell two edits apart, and the
// tests see whether the document relies on them.
std::int64_t fixedSecond() { return 1700000000; }

// A document on a fixed clock (every change in the same second) whose
// sheet has the given layers and an opening snapshot.
struct DocFixture {
    // The default sheet has two layers of twelve frames, each empty at frame 0 and held from
    // there. Members are built in declaration order, so the clock is swapped while previous is set
    // and is already fixed when doc is constructed.
    DocFixture(std::vector<std::string> layers = {"e,h,h,h,h,h,h,h,h,h,h,h", "e,h,h,h,h,h,h,h,h,h,h,h"})
        : previous(TimeSheetDocument::SetClock(&fixedSecond))
    {
        fillLayers(doc.sheet(), layers);
        // The snapshot is taken after the layers are filled and becomes entry 0. Undo replays from
        // it and cannot go behind it.
        doc.PushUndoSnapshot();
    }
    ~DocFixture() { TimeSheetDocument::SetClock(previous); }
    // Types a cel into one cell and records it as the editor does.
    void type(std::int32_t layer, std::int32_t frame, std::int32_t number)
    {
        doc.sheet().SetSelection(layer, frame, layer, frame);
        // A failed assertion here ends only this helper, not the calling test. The entry is then
        // not recorded, and the undo indexes the test expects no longer fit.
        ASSERT_TRUE(doc.sheet().SetSelectedCells(number, 0));
        doc.RecordChange(number, 0, 7);
    }
    TimeSheetDocument::Clock previous;
    TimeSheetDocument doc;
};

} // namespace

TEST(TimeSheetUndo, SnapshotsEveryTenthCelEntryAndStepsOtherwise)
{
    DocFixture fx;
    EXPECT_FALSE(fx.doc.CanUndo()) << "right after opening";
    fx.type(0, 0, 1);
    EXPECT_EQ(fx.doc.undoIndex(), 1);
    EXPECT_FALSE(fx.doc.undoList()[1]->snapshot_);
    // Frames 1 to 8 get the numbers 2 to 9. With the first cel that makes nine entries, so the
    // next change lands on index 10.
    for (int i = 1; i < 9; ++i)
        fx.type(0, i, i + 1);
    EXPECT_EQ(fx.doc.undoIndex(), 9);
    fx.doc.sheet().SetTitle(QStringLiteral("title"));
    fx.doc.RecordChange(-2, 0, 1);
    EXPECT_EQ(fx.doc.undoIndex(), 10);
    EXPECT_FALSE(fx.doc.undoList()[10]->snapshot_) << "a text is a step at any index";
    fx.type(0, 10, 11);
    // The title took index 10, and the cel entry that follows at 11 gets no snapshot to make up
    // for it.
    EXPECT_TRUE(fx.doc.undoList()[11]->snapshot_ == nullptr);
    fx.type(1, 0, 5);
    EXPECT_EQ(fx.doc.undoIndex(), 12);
    EXPECT_FALSE(fx.doc.CanRedo());

    // Undo replays from the nearest snapshot and keeps the selection shown.
    fx.doc.sheet().SetSelection(1, 3, 1, 4);
    // This goes from entry 12 to 11. The cel typed into layer 1 is gone and its first cell is
    // empty again (-1), while everything up to entry 11 is rebuilt. The selection set just before
    // belongs to no entry, so it must survive the replay.
    fx.doc.Undo();
    EXPECT_EQ(fx.doc.sheet().GetLayer(1).cells()[0].number, -1);
    EXPECT_EQ(fx.doc.sheet().GetLayer(0).cells()[10].number, 11);
    EXPECT_EQ(fx.doc.sheet().title(), QStringLiteral("title"));
    EXPECT_EQ(fx.doc.sheet().anchorFrame(), 3);
    EXPECT_EQ(fx.doc.sheet().currentFrame(), 4);
    fx.doc.Undo();
    fx.doc.Undo();
    // Three undos led from index 12 to 9, one entry before the title.
    EXPECT_EQ(fx.doc.sheet().title(), QString()) << "the title before the step";
    EXPECT_TRUE(fx.doc.CanRedo());
    fx.doc.Redo();
    EXPECT_EQ(fx.doc.sheet().title(), QStringLiteral("title"));
    EXPECT_EQ(fx.doc.undoIndex(), 10);
    // A new change drops the two redo entries.
    fx.type(0, 11, 7);
    // The change was made at index 10, so entries 11 and 12 went and the new one became 11.
    // Entries 0 to 11 make twelve.
    EXPECT_EQ(fx.doc.undoList().size(), 12u);
    EXPECT_FALSE(fx.doc.CanRedo());
}

TEST(TimeSheetUndo, ModifiedFollowsRevisionsNotSeconds)
{
    QTemporaryDir dir;
    DocFixture fx;
    const QString path = dir.path() + QStringLiteral("/s.tolmi_ts");
    // The document's own path, as an open or a save under a name sets it.
    fx.doc.SetPathName(path, false);
    // The save below clears the modified state only because it goes to the document's own path.
    // The same save to S.tolmi_ts further down leaves the state set.
    const_cast<fos::wpath_class&>(fx.doc.GetFilePath()) = fos::wpath_class(path);
    fx.type(0, 0, 1);
    EXPECT_TRUE(fx.doc.IsModified());
    ASSERT_TRUE(fx.doc.OnSaveDocument(path));
    EXPECT_FALSE(fx.doc.IsModified());
    // Two edits in the second of the save.
    fx.type(0, 1, 2);
    // The save was made at index 1 and these edits lead to 3. The undos then pass 2 (modified), 1
    // (the saved state) and 0 (modified again), and the redo returns to 1.
    fx.type(0, 2, 3);
    EXPECT_TRUE(fx.doc.IsModified());
    // The change time still equals the second of the save, so comparing times would call these
    // edits saved.
    EXPECT_EQ(fx.doc.GetChangeTime(), fixedSecond());
    fx.doc.Undo();
    EXPECT_TRUE(fx.doc.IsModified());
    fx.doc.Undo();
    EXPECT_FALSE(fx.doc.IsModified()) << "back at the saved state";
    fx.doc.Undo();
    EXPECT_TRUE(fx.doc.IsModified());
    fx.doc.Redo();
    EXPECT_FALSE(fx.doc.IsModified());

    // An export, or the own path in another case (another file here),
    // leaves the document modified.
    fx.type(0, 3, 4);
    const QString csv = dir.path() + QStringLiteral("/s.csv");
    // Message boxes are answered with No while the hook is set, so an export cannot stop the test
    // to wait for a user.
    const AfxMessageBoxHook previous =
        AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDNO; });
    fx.doc.OnSaveDocument(csv);
    EXPECT_TRUE(fx.doc.IsModified());
    ASSERT_TRUE(fx.doc.OnSaveDocument(dir.path() + QStringLiteral("/S.tolmi_ts")));
    EXPECT_TRUE(fx.doc.IsModified());
    // An extension that is neither the sheet's own nor an export format is refused.
    EXPECT_FALSE(fx.doc.OnSaveDocument(dir.path() + QStringLiteral("/s.txt")));
    AfxSetMessageBoxHook(previous);

    // The image kind: no change for the kind shown, else modified, no entry.
    const std::size_t entries = fx.doc.undoList().size();
    // Saving first gives an unmodified start, so the two calls below can be told apart: kind 1 is
    // already shown, kind 0 is not.
    ASSERT_TRUE(fx.doc.OnSaveDocument(path));
    fx.doc.SetImageKind(1);
    EXPECT_FALSE(fx.doc.IsModified());
    fx.doc.SetImageKind(0);
    EXPECT_TRUE(fx.doc.IsModified());
    EXPECT_EQ(fx.doc.undoList().size(), entries);
}

TEST(TimeSheetUndo, ReplayedCutCopiesToTheClipboardAgain)
{
    RecordingClipboard clipboard;
    DocFixture fx({"4,h,h,h", "e,h,h,h"});
    fx.doc.sheet().SetSelection(0, 0, 0, 1);
    // The cut is put together by hand, and the copy has to come before the emptying, or the
    // clipboard would get empty cells.
    ASSERT_TRUE(fx.doc.sheet().CopySelection());
    ASSERT_TRUE(fx.doc.sheet().SetSelectedCells(0, 0));
    fx.doc.RecordChange(-7, 0, 12);
    fx.type(1, 0, 2);
    ASSERT_EQ(clipboard.texts.size(), 1);
    // Undoing the entry after the cut rebuilds the sheet from the opening snapshot, and the cut
    // lies on that way. Its replay copies again, which raises the count of clipboard texts from
    // one to two.
    fx.doc.Undo();
    EXPECT_EQ(clipboard.texts.size(), 2) << "the cut step ran again";
    EXPECT_EQ(fx.doc.sheet().GetLayer(0).cells()[0].number, -1);
    // Only frames 0 and 1 were emptied. Frame 2 was a hold of 4 and goes on showing 4, although
    // the cell that began the hold is gone.
    EXPECT_EQ(fx.doc.sheet().GetLayer(0).cells()[2].number, 4);
    // The clip is shared by all sheets. Left filled, it would reach the next test, which expects
    // that nothing can be pasted at its start.
    TimeSheetData::clip().clear();
}

TEST(TimeSheetDocumentCore, SlotAnswersRecoveryAndFramePicture)
{
    CutFixture cut;
    ErrorWatch errors;
    // Neither image is the larger one in both directions: 6 by 4 and 8 by 2. The compose size
    // checked below takes the larger width and the larger height, 8 by 4.
    writeImage(cut.paint(QStringLiteral("a001.png")), 1, 6, 4, 0xFF102030u);
    writeImage(cut.paint(QStringLiteral("a002.png")), 1, 8, 2, 0xFF102030u);
    DocFixture fx(std::vector<std::string>{});
    TimeSheetDocument& doc = fx.doc;
    EXPECT_EQ(doc.GetImageState(), 3);
    EXPECT_FALSE(doc.IsReadOnlyImage());
    EXPECT_TRUE(doc.GetPaintPath().empty());
    EXPECT_TRUE(doc.IsUndoEnabled() && doc.CanPasteTransfer());
    EXPECT_FALSE(doc.CanPaste() || doc.CanClearClipboard() || doc.CanPasteRegion());
    const fos::wpath_class cutDir = CutPath::toCutDir(cut.paint(QStringLiteral("a001.png")));
    fillLayers(doc.sheet(), {"1,2,h", "2,e,1", "e", "e", "e"});
    EXPECT_TRUE(doc.sheet().SetLayerFolder(0, cutDir, fos::wpath_class("A")));
    EXPECT_TRUE(doc.sheet().SetLayerFolder(1, cutDir, fos::wpath_class("A.R1")));
    EXPECT_FALSE(doc.sheet().SetLayerFolder(1, cutDir, fos::wpath_class("A"))) << "the extension is dropped";
    // There are five layers, 0 to 4, so index 5 is the first one past the end.
    EXPECT_FALSE(doc.sheet().SetLayerFolder(5, cutDir, fos::wpath_class("A")));
    doc.sheet().SetSelection(0, 0, 0, 0);
    EXPECT_TRUE(doc.CanCopy());
    doc.sheet().CopySelectionShape();
    EXPECT_TRUE(doc.CanClearClipboard() && doc.CanPasteRegion());
    TimeSheetData::clip().clear();

    doc.SetCurrentFrame(doc.sheet().frameCount());
    EXPECT_EQ(doc.frameIndex(), U) << "beyond the sheet";
    doc.SetCurrentFrame(0);
    EXPECT_EQ(doc.frameIndex(), 0);
    // At frame 0 layer 0 shows cel 1 and layer 1 shows cel 2. The three empty layers add no
    // context.
    ASSERT_EQ(doc.viewData.contexts.size(), 2u);
    EXPECT_EQ(doc.viewData.contexts[1]->current().path, cut.paint(QStringLiteral("a002.png")));
    EXPECT_EQ(doc.cachedImageCount(), 2u);
    EXPECT_EQ(doc.viewData.composeSize.width(), 8);
    EXPECT_EQ(doc.viewData.composeSize.height(), 4);
    // The selection asks for layers 2 to 9 but is cut to the five that exist. The end layer is
    // exclusive, hence 5.
    doc.sheet().SetSelection(2, 0, 9, 0);
    doc.SetCurrentFrameOfSelection(0);
    EXPECT_EQ(doc.frameFirstLayer(), 2);
    EXPECT_EQ(doc.frameEndLayer(), 5);
    // Layer 1 holds "2,e,1", so its frame 1 is empty. A single cell still gets one context, only
    // without an image.
    doc.SetCurrentCell(1, 1);
    EXPECT_EQ(doc.viewData.contexts.size(), 1u);
    EXPECT_TRUE(doc.viewData.contexts[0]->isEmpty()) << "an empty cell shows nothing";
    doc.ClearFrame();
    EXPECT_EQ(doc.frameIndex(), U);

    QTemporaryDir dir;
    const fos::wpath_class recovery(dir.path() + QStringLiteral("/r.tolmi_ts"));
    ASSERT_TRUE(doc.SaveRecoveryCopy(recovery));
    TimeSheetDocument restored;
    ASSERT_TRUE(restored.RestoreRecoveryCopy(recovery));
    // The restored sheet counts as modified although nobody edited it.
    EXPECT_TRUE(restored.IsModified());
    ASSERT_EQ(restored.undoList().size(), 1u);
    // Undo needs a snapshot to replay from, so the restored document starts with one as its only
    // entry.
    EXPECT_TRUE(restored.undoList()[0]->snapshot_);
    EXPECT_TRUE(restored.sheet() == doc.sheet());
    EXPECT_FALSE(restored.RestoreRecoveryCopy(fos::wpath_class(dir.path() + QStringLiteral("/none"))));
    // Not even the failed restore of a file that does not exist reported an error; the caller
    // learns of it by the return value alone.
    EXPECT_TRUE(errors.takeIds().empty());
}
