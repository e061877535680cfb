// The path registry and the view data: one set per file shared by every
// slot, names compared exactly, reloads, the refusals and their lines, the
// in-memory keys, the slot counts of additions and working copies, and the
// slots that keep a file locked.
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"

#include "common/strings/string_table.h"
#include "support/image_set_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t white = 0xFF3050A0u; // not white: white of a file without alpha loads as transparent
constexpr std::uint32_t red = 0xFFFF0000u;

// The result starts at 0, which is neither test colour, so a read that writes nothing fails the
// comparison instead of passing by chance.
std::uint32_t pixelAt(const D2DViewBitmap& set, int x, int y)
{
    std::uint32_t pixel = 0;
    set.image.GetPixelInMask(pixel, SIMD::Point(x, y), -1);
    return pixel;
}

} // namespace

// The file is swapped for one of another colour between the two opens, so the pixel read back
// tells whether the pixels came from the shared set or from disk.
TEST(ImageRegistry, TwoSlotsShareOneSetReadOnceAndTheLastReleaseDeletesIt)
{
    CutFixture cut;
    ErrorWatch errors;
    const fos::wpath_class path = cut.other("a.png");
    writeImage(path, 3, 6, 4, red);
    auto first = std::make_unique<D2DViewDataContext>();
    auto second = std::make_unique<D2DViewDataContext>();
    ASSERT_TRUE(first->OpenImage(path, false));
    D2DViewBitmap* set = first->currentSet;
    // shareCount counts the slots beyond the first: 0 with one slot, 1 with two, and 0 again when
    // one of the two has gone.
    EXPECT_EQ(set->shareCount, 0);
    // The file goes away: a second open must not read it.
    ASSERT_TRUE(QFile::rename(path.toQString(), path.toQString() + ".moved"));
    // The new file has the same name and size and differs only in colour, so a red pixel after the
    // second open proves that nothing was read.
    writeImage(path, 3, 6, 4, white);
    const std::int64_t loadedTime = set->savedTime;
    ASSERT_TRUE(second->OpenImage(path, false));
    EXPECT_EQ(second->currentSet, set);
    EXPECT_EQ(set->shareCount, 1);
    EXPECT_EQ(set->savedTime, loadedTime);
    EXPECT_EQ(pixelAt(*set, 1, 1), red);
    // Attaching the path the slot already shows must not count that slot a second time, or the set
    // would outlive its last slot.
    ASSERT_TRUE(second->AttachImageSet(path)) << "the slot's own path changes nothing";
    EXPECT_EQ(set->shareCount, 1);
    SIMD::Size size;
    // The size is asked by path, without a slot. It is found as long as some slot has the path
    // open, and the same call fails after the last release below.
    ASSERT_TRUE(D2DViewDataContext::GetOpenImageSize(path, size));
    EXPECT_EQ(size.width(), 6);
    EXPECT_EQ(size.height(), 4);
    // A reload reads the file again, for every slot.
    ASSERT_TRUE(second->OpenImage(path, true));
    EXPECT_EQ(pixelAt(*first->currentSet, 1, 1), white);
    // The slot that opened the file goes first, which shows that the set belongs to all its slots
    // and not to its opener.
    first.reset();
    EXPECT_EQ(viewBitmapRegistry.count(path), 1u);
    EXPECT_EQ(set->shareCount, 0);
    second.reset();
    EXPECT_EQ(viewBitmapRegistry.count(path), 0u);
    // Only the address is looked up here. The set has been deleted by now, so the pointer must not
    // be dereferenced.
    EXPECT_EQ(liveViewBitmaps.count(set), 0u);
    EXPECT_FALSE(D2DViewDataContext::GetOpenImageSize(path, size));
    EXPECT_TRUE(errors.takeIds().empty());
}

// This needs a file system that tells letter case apart. Elsewhere the second write would replace
// the first file and both slots would read white.
TEST(ImageRegistry, NamesThatDifferInCaseAreTwoSets)
{
    CutFixture cut;
    writeImage(cut.other("A.png"), 3, 4, 4, red);
    writeImage(cut.other("a.png"), 3, 4, 4, white);
    D2DViewDataContext upper, lower;
    ASSERT_TRUE(upper.OpenImage(cut.other("A.png"), false));
    ASSERT_TRUE(lower.OpenImage(cut.other("a.png"), false));
    EXPECT_NE(upper.currentSet, lower.currentSet);
    EXPECT_EQ(pixelAt(upper.current(), 0, 0), red);
    EXPECT_EQ(pixelAt(lower.current(), 0, 0), white);
}

TEST(ImageRegistry, ReloadImagesReadsOpenPathsOnly)
{
    CutFixture cut;
    writeImage(cut.other("a.png"), 3, 4, 4, red);
    D2DViewDataContext slot;
    ASSERT_TRUE(slot.OpenImage(cut.other("a.png"), false));
    writeImage(cut.other("a.png"), 3, 4, 4, white);
    // Neither name is open: one has no file, and the other differs from the open a.png in case.
    // The slot therefore keeps its red pixels although the file is already white.
    D2DViewDataContext::ReloadImages({cut.other("missing.png"), cut.other("A.PNG")});
    EXPECT_EQ(pixelAt(slot.current(), 0, 0), red);
    D2DViewDataContext::ReloadImage(cut.other("a.png"));
    EXPECT_EQ(pixelAt(slot.current(), 0, 0), white);
}

TEST(ImageRegistry, RefusalsReportTheirLineAndKeepTheSlot)
{
    CutFixture cut;
    ErrorWatch errors;
    writeImage(cut.other("a.png"), 3, 4, 4, red);
    D2DViewDataContext slot;
    ASSERT_TRUE(slot.OpenImage(cut.other("a.png"), false));
    // The address is kept to show that none of the three refused opens replaces or releases the
    // set the slot is showing.
    D2DViewBitmap* held = slot.currentSet;
    EXPECT_FALSE(slot.OpenImage(fos::wpath_class(), false));
    EXPECT_FALSE(slot.OpenImage(cut.other("none.png"), false));
    // A set with neither path nor pixels, used as a source that has nothing to copy.
    D2DViewBitmap empty{fos::wpath_class()};
    EXPECT_FALSE(slot.OpenImageFrom(empty, cut.other("copy.png")));
    EXPECT_EQ(slot.currentSet, held);
    // The texts come in the order of the refused calls: no path, no such file, empty source. The
    // second one also carries the path on a line of its own.
    const std::vector<QString> texts = errors.takeTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], LoadStringToWstr(6898));
    EXPECT_EQ(texts[1], LoadStringToWstr(6899) + QLatin1Char('\n') + cut.other("none.png").toQString());
    EXPECT_EQ(texts[2], LoadStringToWstr(6907));
    EXPECT_FALSE(empty.TakeOverImage(*held)) << "the empty set takes nothing";
}

TEST(ImageRegistry, InMemorySetsGetDistinctKeysAndNeverTouchAFile)
{
    ViewBitmap bitmap;
    makeImage(bitmap, 5, 3, red);
    D2DViewDataContext one, two;
    ASSERT_TRUE(one.LoadFromBitmap(bitmap));
    ASSERT_TRUE(two.LoadFromBitmap(bitmap));
    EXPECT_NE(one.currentSet, two.currentSet);
    for (const D2DViewDataContext* slot : {&one, &two}) {
        // The key looks like a full path to a png although no file stands behind it, so the lock
        // file stays closed.
        const QString key = slot->current().path.toQString();
        EXPECT_TRUE(key.startsWith(QStringLiteral("C:\\")) && key.endsWith(QStringLiteral(".png")))
            << key.toStdString();
        EXPECT_TRUE(slot->current().readOnly);
        EXPECT_FALSE(slot->current().lockFile.isOpen());
        EXPECT_EQ(slot->current().kind, 3);
    }
    // The path is copied out first, because the next load releases the set that holds it.
    const fos::wpath_class firstKey = one.current().path;
    ASSERT_TRUE(one.LoadFromBitmap(bitmap));
    EXPECT_EQ(viewBitmapRegistry.count(firstKey), 0u) << "the second load released the first set";
    // Saved under a name, an in-memory set writes its image.
    CutFixture cut;
    // The read-only flag seen on in-memory sets does not stop a save under a new name.
    ASSERT_TRUE(one.current().SaveAs(cut.other("mem.png")));
    EXPECT_TRUE(fos::exists(cut.other("mem.png")));
}

// A writable drawing keeps its lock while a holding slot shows it: a
// preview's slot alone holds none, a document's slot beside it takes the
// lock, and once that slot goes the file is free again while the preview
// still shows it.
TEST(ImageRegistry, OnlyAHoldingSlotKeepsTheFileLocked)
{
    CutFixture cut;
    ErrorWatch errors;
    // Files made under paint() load as writable, those under other() as read-only. Only a writable
    // set shows the lock coming and going.
    const fos::wpath_class path = cut.paint("a.png");
    writeImage(path, 1, 6, 4, red);
    // With false as the second argument the slots do not hold the file. The documents below leave
    // that argument at its default and take the lock.
    D2DViewData preview(false, false);
    ASSERT_TRUE(preview.AddImage(path));
    D2DViewBitmap& set = preview.currentSet();
    EXPECT_FALSE(set.readOnly);
    EXPECT_FALSE(set.lockFile.isOpen()) << "a preview reads the picture and lets the file go";
    {
        // The inner scope ends the document while the preview still shows the same set.
        D2DViewData document(false);
        ASSERT_TRUE(document.LoadImage(path));
        EXPECT_EQ(&document.currentSet(), &set);
        EXPECT_TRUE(set.lockFile.isOpen());
        EXPECT_TRUE(set.editable);
    }
    EXPECT_FALSE(set.lockFile.isOpen()) << "the document gone, the file is free";
    EXPECT_TRUE(preview.currentSet().HasImage());
    // Now the slots go in the other order: the preview leaves first and the holding slot remains.
    D2DViewData document(false);
    ASSERT_TRUE(document.LoadImage(path));
    preview.Reset();
    EXPECT_TRUE(document.currentSet().lockFile.isOpen()) << "the preview's going leaves the document's lock";
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST(ViewData, SlotCountsOfAdditionsAndRefusals)
{
    CutFixture cut;
    ErrorWatch errors;
    writeImage(cut.other("a.png"), 3, 4, 4, red);
    writeImage(cut.other("b.png"), 3, 4, 4, white);
    // This file exists but cannot be decoded, while none.png further down does not exist at all.
    // Neither may add a slot.
    QFile bad(cut.other("bad.png").toQString());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an image");
    bad.close();
    D2DViewData data(false);
    // View data never starts without a slot: a new one has a single empty slot, which the first
    // successful addition fills.
    EXPECT_EQ(data.contexts.size(), 1u);
    EXPECT_EQ(data.composeKind, 3);
    EXPECT_FALSE(data.AddImage(cut.other("bad.png")));
    EXPECT_EQ(data.contexts.size(), 1u);
    EXPECT_TRUE(data.contexts[0]->isEmpty());
    ASSERT_TRUE(data.AddImage(cut.other("a.png")));
    EXPECT_EQ(data.contexts.size(), 1u) << "the empty slot is filled";
    ASSERT_TRUE(data.AddImage(cut.other("b.png")));
    EXPECT_EQ(data.contexts.size(), 2u);
    EXPECT_EQ(data.currentIndex, 1u);
    // With both slots filled, an addition needs a third one. After the failure the count is back
    // at 2 and the current index still names b.png.
    EXPECT_FALSE(data.AddImage(cut.other("bad.png")));
    EXPECT_EQ(data.contexts.size(), 2u);
    EXPECT_EQ(data.currentIndex, 1u);
    EXPECT_FALSE(data.AddImage(cut.other("none.png")));
    // The lines of the refused additions are dropped here, so the next check sees only what
    // LoadImage reports.
    errors.takeIds();
    // LoadImage works on fresh view data in the other tests. Here two slots are filled, so it is
    // refused with text 6900 and the paths stay as they were.
    EXPECT_FALSE(data.LoadImage(cut.other("a.png")));
    EXPECT_EQ(errors.takeTexts(), std::vector<QString>{LoadStringToWstr(6900)});
    std::vector<fos::wpath_class> paths;
    data.GetImagePaths(paths);
    EXPECT_EQ(paths, (std::vector<fos::wpath_class>{cut.other("a.png"), cut.other("b.png")}));
    QStringList titles;
    data.GetImageTitles(titles);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    data.Reset();
    EXPECT_EQ(data.contexts.size(), 1u);
    EXPECT_TRUE(data.contexts[0]->isEmpty());
    // After the reset there is one slot, so index 4 is out of range and must throw instead of
    // reading past the slots.
    data.currentIndex = 4;
    EXPECT_THROW(data.currentContext(), std::out_of_range);
}

TEST(ViewData, WorkingCopiesKeyTheirOwnSet)
{
    CutFixture cut;
    writeImage(cut.paint("A0001.png"), 1, 4, 4, red);
    D2DViewData data(false);
    // The copy's key is the source's name with $$$ before the extension, so A0001.png gives
    // A0001$$$.png. The copy lives in memory and no such file is written.
    ASSERT_TRUE(data.LoadImageCopy(cut.paint("A0001.png"), fos::wpath_class(), false));
    EXPECT_EQ(data.currentSet().path, cut.paint("A0001$$$.png"));
    EXPECT_EQ(viewBitmapRegistry.count(cut.paint("A0001.png")), 0u) << "the source's share is released";
    EXPECT_FALSE(fos::exists(cut.paint("A0001$$$.png")));
    EXPECT_EQ(pixelAt(data.currentSet(), 2, 2), red);
    // The last argument asks for a further slot. Its key is already registered, so both slots
    // point at one set and no second copy is made.
    ASSERT_TRUE(data.LoadImageCopy(cut.paint("A0001.png"), fos::wpath_class(), true));
    EXPECT_EQ(data.contexts.size(), 2u);
    EXPECT_EQ(data.contexts[0]->currentSet, data.contexts[1]->currentSet) << "the registered copy is used";
    // A missing source must not leave an empty third slot behind.
    EXPECT_FALSE(data.LoadImageCopy(cut.paint("none.png"), fos::wpath_class(), true));
    EXPECT_EQ(data.contexts.size(), 2u);
}

TEST(ViewData, SavesAskTheSetAndRefuseItsOwnPathAsAnotherName)
{
    CutFixture cut;
    ErrorWatch errors;
    writeImage(cut.other("a.png"), 3, 4, 4, red);
    writeImage(cut.paint("p.png"), 1, 4, 4, white);
    D2DViewData data(false);
    ASSERT_TRUE(data.LoadImage(cut.other("a.png")));
    EXPECT_FALSE(data.SaveImage()) << "read-only";
    EXPECT_FALSE(data.SaveImageAs(cut.other("a.png")));
    EXPECT_FALSE(data.ExportCurrentImage(cut.other("export.png"))) << "not a line or paint image";
    D2DViewData paint(false);
    ASSERT_TRUE(paint.LoadImage(cut.paint("p.png")));
    // An export writes a file but is not a save: the change time and the path of the set must be
    // the same afterwards.
    const std::int64_t changed = paint.currentSet().changeTime;
    ASSERT_TRUE(paint.ExportCurrentImage(cut.other("export.png")));
    EXPECT_TRUE(fos::exists(cut.other("export.png")));
    EXPECT_EQ(paint.currentSet().changeTime, changed);
    EXPECT_EQ(paint.currentSet().path, cut.paint("p.png"));
    EXPECT_FALSE(paint.RestoreImage(cut.other("none.png")));
    // Another letter case is another file: the copy is written beside it.
    const fos::wpath_class upper(cut.paint("P.png"));
    ASSERT_TRUE(paint.SaveImageAs(upper));
    EXPECT_TRUE(fos::exists(upper));
    EXPECT_TRUE(fos::exists(cut.paint("p.png")));
    // The refusals in this test return false without reporting a line.
    EXPECT_TRUE(errors.takeIds().empty());
}
