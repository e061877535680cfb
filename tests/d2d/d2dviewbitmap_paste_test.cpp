// Pastes of the clipboard image into an image set, over a clipboard image
// source: the selection made from the content, the pasted bound grown by
// one pixel, the whole replace, a paste of identical pixels, the composite
// paste, and the paste-and-transfer mode's layer and selection.
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/frame_calls.h"

#include "common/property/main.h"
#include "support/image_set_fixture.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// The paint image is filled with gray and the clipboard rectangles with green, so a pixel's colour
// tells which of the two it came from.
constexpr std::uint32_t gray = 0xFF808080u;
constexpr std::uint32_t green = 0xFF20C040u;

// Starts from 0 and ignores the call's result, so a pixel that is not delivered reads as
// transparent.
std::uint32_t at(const ViewBitmap& bitmap, int x, int y)
{
    std::uint32_t pixel = 0;
    bitmap.GetPixelInMask(pixel, SIMD::Point(x, y), -1);
    return pixel;
}

// Compares all four inclusive edges.
bool sameRect(const SIMD::Rect& a, const SIMD::Rect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// The clipboard holds a 10 x 8 image: transparent, with the given
// rectangles in green.
class Pastes : public ::testing::Test {
protected:
    // Undo is switched on and both paste options are set to neutral, so a test sees a plain paste
    // unless it changes them itself. The old values are kept for TearDown.
    void SetUp() override
    {
        undoWas = undoEnabled;
        undoEnabled = true;
        compositeWas = Property::theProp.toolOptions.compositePaste.get();
        filterWas = Property::theProp.toolOptions.pasteFilter.get();
        Property::theProp.toolOptions.compositePaste.set(false);
        Property::theProp.toolOptions.pasteFilter.set(0);
        // Replaces the clipboard read. The lambda looks at clip and clipValue when it is called,
        // so a test may fill them after SetUp, and reads counts how often a paste really fetched
        // the image.
        previous = FrameCalls::setClipboardSource([this](ViewBitmap& receiver, const std::int32_t& viewMode) {
            ImgOption option;
            option.viewMode = viewMode;
            receiver.Create(10, 8, &option);
            // The new bitmap is cleared explicitly, so what lies outside the rectangles is
            // transparent; with an empty clip the whole image has no content.
            receiver.image.source().fill(0);
            if (!clip.empty())
                receiver.FillRects(clip, clipValue);
            ++reads;
            return true;
        });
        writeImage(cut.paint("a.png"), 1, 10, 8, gray);
        writeImage(cut.line("a.png"), 0, 10, 8, 0xFF000000u);
    }
    void TearDown() override
    {
        FrameCalls::setClipboardSource(previous);
        // The clipboard's size and depth are static and shared by all sets, so they are reset to
        // keep the next test from starting with an image that seems to fit.
        D2DViewBitmap::SetClipboardInfo(0, 0, 0);
        undoEnabled = undoWas;
        Property::theProp.toolOptions.compositePaste.set(compositeWas);
        Property::theProp.toolOptions.pasteFilter.set(filterWas);
    }

    CutFixture cut;
    ErrorWatch errors;
    std::vector<SIMD::Rect> clip;
    std::uint32_t clipValue = green;
    int reads = 0;
    FrameCalls::ClipboardSource previous;
    bool undoWas = true;
    bool compositeWas = true;
    std::int32_t filterWas = 0;
};

} // namespace

TEST_F(Pastes, ContentBecomesTheSelectionAndTheBoundGrowsByOnePixel)
{
    D2DViewBitmap set(cut.paint("a.png"));
    ASSERT_TRUE(set.LoadFile());
    ASSERT_TRUE(set.InitUndo());
    // No size has been announced yet, so the paste is refused before the source is asked, and
    // reads stays 0.
    EXPECT_FALSE(set.Paste()) << "no image of this size and depth on the clipboard";
    EXPECT_EQ(reads, 0);
    clip = {SIMD::Rect(3, 2, 5, 4)};
    D2DViewBitmap::SetClipboardInfo(10, 8, 24);
    ASSERT_TRUE(set.Paste());
    EXPECT_TRUE(sameRect(set.image.RegionBoundingRect(set.image.selection.GetSafeHandle()), SIMD::Rect(3, 2, 5, 4)));
    ASSERT_EQ(set.undo.stepCount(), 1);
    // The content (3, 2) to (5, 4) grown by one pixel on each side gives (2, 1) to (6, 5). The
    // selection above keeps the exact content, and the loop below shows that the extra border
    // holds unchanged pixels.
    EXPECT_TRUE(sameRect(set.undo.step(0)->rect_, SIMD::Rect(2, 1, 6, 5)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(at(set.image, x, y), x >= 3 && x <= 5 && y >= 2 && y <= 4 ? green : gray) << x << ", " << y;
    EXPECT_TRUE(set.IsModified());
    // The same pixels again: the paste runs, the step records no change.
    ASSERT_TRUE(set.Paste());
    // The count stays at 1, so the single Undo below leads straight back to the loaded image and
    // clears the modified state.
    EXPECT_EQ(set.undo.stepCount(), 1);
    ASSERT_TRUE(set.Undo());
    EXPECT_FALSE(set.IsModified());
    EXPECT_EQ(at(set.image, 4, 3), gray);
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(Pastes, WithoutContentTheWholeImageIsReplacedInOneStep)
{
    D2DViewBitmap set(cut.paint("a.png"));
    ASSERT_TRUE(set.LoadFile());
    ASSERT_TRUE(set.InitUndo());
    D2DViewBitmap::SetClipboardInfo(10, 8, 24);
    // clip was left empty, so the clipboard is all transparent. There is no content to select, and
    // the paste writes 0 everywhere instead of skipping those pixels.
    ASSERT_TRUE(set.Paste());
    EXPECT_EQ(set.image.selection.GetSafeHandle(), nullptr);
    EXPECT_EQ(at(set.image, 0, 0), 0u);
    EXPECT_EQ(at(set.image, 9, 7), 0u);
    ASSERT_EQ(set.undo.stepCount(), 1);
    // Edges are inclusive, so the full 10 x 8 image is (0, 0) to (9, 7), with no growth past the
    // border.
    EXPECT_TRUE(sameRect(set.undo.step(0)->rect_, SIMD::Rect(0, 0, 9, 7)));
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(at(set.image, 5, 5), gray);
}

TEST_F(Pastes, CompositePasteSkipsTransparentPixels)
{
    Property::theProp.toolOptions.compositePaste.set(true);
    D2DViewBitmap set(cut.paint("a.png"));
    ASSERT_TRUE(set.LoadFile());
    set.InitUndo();
    // A selection away from the origin: the clipboard still lies at it.
    set.image.SelectRect(SIMD::Rect(1, 1, 8, 6), RegionReplace);
    clip = {SIMD::Rect(1, 1, 2, 2)};
    D2DViewBitmap::SetClipboardInfo(10, 8, 24);
    ASSERT_TRUE(set.Paste());
    EXPECT_EQ(at(set.image, 1, 1), green);
    EXPECT_EQ(at(set.image, 5, 5), gray) << "a transparent clipboard pixel leaves the image";
}

TEST_F(Pastes, TheTransferModeHoldsTheLayerAndSelectsItsContent)
{
    D2DViewBitmap paint(cut.paint("a.png")), line(cut.line("a.png"));
    ASSERT_TRUE(paint.LoadFile() && line.LoadFile());
    // Both sets read this same rectangle: the paint set fetches it at depth 24, the line set
    // further down at depth 8.
    clip = {SIMD::Rect(4, 3, 6, 5)};
    D2DViewBitmap::SetClipboardInfo(10, 8, 24);
    paint.EnterPasteMode();
    ASSERT_TRUE(paint.pasteMode);
    EXPECT_FALSE(paint.canCopy || paint.pasteFits || paint.canPaste) << "no flag while the mode runs";
    // The pasted pixels live in workImage while the mode runs; the image gets only the selection
    // around them.
    EXPECT_EQ(at(paint.workImage, 5, 4), green);
    EXPECT_EQ(at(paint.image, 5, 4), gray) << "the image itself is untouched";
    EXPECT_TRUE(paint.pasteImage.HasBitmap());
    EXPECT_TRUE(
        sameRect(paint.image.RegionBoundingRect(paint.image.selection.GetSafeHandle()), SIMD::Rect(4, 3, 6, 5)));
    paint.CommitPendingToolEdit();
    EXPECT_FALSE(paint.pasteMode || paint.workImage.HasBitmap() || paint.pasteImage.HasBitmap());
    // Leaving the mode brings the flags back, since the clipboard still fits.
    EXPECT_TRUE(paint.pasteFits);
    // A line image selects its layer's content too.
    D2DViewBitmap::SetClipboardInfo(10, 8, 8);
    line.EnterPasteMode();
    ASSERT_TRUE(line.pasteMode);
    // A line set holds just the layer, without the separate source copy that a paint set keeps.
    EXPECT_FALSE(line.pasteImage.HasBitmap());
    EXPECT_TRUE(line.workImage.HasBitmap());
    EXPECT_TRUE(sameRect(line.image.RegionBoundingRect(line.image.selection.GetSafeHandle()), SIMD::Rect(4, 3, 6, 5)));
    line.CommitPendingToolEdit();
    // Refused: another size, or a read-only set.
    D2DViewBitmap::SetClipboardInfo(11, 8, 24);
    paint.EnterPasteMode();
    EXPECT_FALSE(paint.pasteMode);
    EXPECT_TRUE(errors.takeIds().empty());
}
