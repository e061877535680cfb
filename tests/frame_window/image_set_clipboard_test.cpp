// The image sets over the main frame's clipboard: a copied selection comes
// back as the clipboard values every set compares itself against, a cut
// erases and records one step, a paste puts the pixels back, a line image
// goes to the clipboard and back as dark ink on white paper, and clearing
// the clipboard refuses every paste.
#include "frame_fixture.h"

#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "support/image_set_fixture.h"
#include "undo/undomanager.h"

namespace Kestrova::FrameTest {
namespace {

constexpr std::uint32_t gray = 0xFF808080u;
constexpr std::uint32_t black = 0xFF000000u;

std::uint32_t at(const ViewBitmap& bitmap, int x, int y)
{
    std::uint32_t pixel = 0;
    bitmap.GetPixelInMask(pixel, SIMD::Point(x, y), -1);
    return pixel;
}

class ImageSetClipboard : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        undoWas = undoEnabled;
        undoEnabled = true;
        compositeWas = Property::theProp.toolOptions.compositePaste.get();
        Property::theProp.toolOptions.compositePaste.set(false);
        Kestrova::Test::writeImage(cut.paint("a.png"), 1, 10, 8, gray);
        Kestrova::Test::writeImage(cut.line("a.png"), 0, 10, 8, black);
    }
    void TearDown() override
    {
        theApp.ClearClipboardRegion();
        D2DViewBitmap::SetClipboardInfo(0, 0, 0);
        undoEnabled = undoWas;
        Property::theProp.toolOptions.compositePaste.set(compositeWas);
        FrameFixture::TearDown();
    }
    Kestrova::Test::CutFixture cut;
    bool undoWas = true;
    bool compositeWas = true;
};

TEST_F(ImageSetClipboard, CopyCutAndPasteGoThroughTheFramesClipboard)
{
    D2DViewBitmap paint(cut.paint("a.png")), line(cut.line("a.png"));
    ASSERT_TRUE(paint.LoadFile() && line.LoadFile());
    ASSERT_TRUE(paint.InitUndo());
    paint.image.SelectRect(SIMD::Rect(2, 1, 5, 4), RegionReplace);
    paint.CheckPastable();
    ASSERT_TRUE(paint.Copy());
    frame->OnClipboardUpdate();
    EXPECT_EQ(clipboardWidth, 10);
    EXPECT_EQ(clipboardHeight, 8);
    EXPECT_EQ(clipboardBitDepth, 24) << "a paint image's clipboard depth";
    EXPECT_TRUE(paint.pasteFits);
    EXPECT_FALSE(line.pasteFits) << "a line image takes 8 bits";
    EXPECT_TRUE(line.canPasteRegion) << "the copied selection region is held";

    ASSERT_TRUE(paint.Cut());
    EXPECT_EQ(at(paint.image, 3, 2), 0u) << "the selection is erased";
    EXPECT_EQ(at(paint.image, 7, 2), gray);
    EXPECT_EQ(paint.undo.stepCount(), 1);
    EXPECT_TRUE(paint.IsModified());
    frame->OnClipboardUpdate();
    ASSERT_TRUE(paint.Paste());
    EXPECT_EQ(at(paint.image, 3, 2), gray) << "the cut pixels come back";
    EXPECT_EQ(at(paint.image, 1, 2), gray);

    ASSERT_TRUE(paint.ClearClipboard());
    EXPECT_EQ(clipboardBitDepth, 0);
    EXPECT_FALSE(paint.pasteFits || paint.canPaste || line.canPasteRegion);
    EXPECT_FALSE(paint.Paste());
}

TEST_F(ImageSetClipboard, ALineImageCopiesAtEightBitsAndEntersTheTransferMode)
{
    D2DViewBitmap line(cut.line("a.png"));
    ASSERT_TRUE(line.LoadFile());
    line.image.SelectRect(SIMD::Rect(0, 0, 3, 3), RegionReplace);
    line.CheckPastable();
    ASSERT_TRUE(line.Copy());
    frame->OnClipboardUpdate();
    EXPECT_EQ(clipboardBitDepth, 8);
    ASSERT_TRUE(line.pasteFits);
    // The clipboard holds the line image as its file does: dark ink on
    // white paper, outside the selection paper; it comes back as it went.
    ViewBitmap shared; // read as any program reads it, in colour
    ASSERT_TRUE(frame->GetClipboardImage(shared, 3));
    EXPECT_EQ(at(shared, 1, 1), black) << "the black ink";
    EXPECT_EQ(at(shared, 6, 6), 0xFFFFFFFFu) << "paper outside the selection";
    line.EnterPasteMode();
    ASSERT_TRUE(line.pasteMode);
    EXPECT_TRUE(line.workImage.HasBitmap());
    EXPECT_EQ(at(line.workImage, 1, 1), black) << "the ink floats as ink";
    EXPECT_EQ(at(line.workImage, 6, 6), 0u);
    line.CommitPendingToolEdit();
    EXPECT_FALSE(line.pasteMode);
}

TEST_F(ImageSetClipboard, TheIdlePassReadsTheQueuedFilesAgain)
{
    D2DViewDataContext one, two;
    ASSERT_TRUE(one.OpenImage(cut.paint("a.png"), false));
    ASSERT_TRUE(two.OpenImage(cut.paint("a.png"), false));
    one.current().image.FillRects({SIMD::Rect(0, 0, 9, 7)}, black);
    theApp.reloadQueue = {cut.paint("a.png")};
    theApp.OnIdle(2);
    EXPECT_FALSE(theApp.reloadQueue.empty()) << "only the pass with count 3";
    theApp.OnIdle(3);
    EXPECT_TRUE(theApp.reloadQueue.empty());
    EXPECT_EQ(at(two.current().image, 4, 4), gray) << "the file's content again";
}

} // namespace
} // namespace Kestrova::FrameTest
