// The image set's colour previews, the paste layer's filters and composite
// modes, the paste opacity, the line transfer's new paint file, and the two
// colour routines the previews call.
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"

#include "afx/app/winapp.h"
#include "common/property/main.h"
#include "common/wic/wic.h"
#include "document_view/tool_test_support.h"
#include "support/image_set_fixture.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue; 0 is the fully
// transparent pixel.
constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t traceRed = 0xFFFF0000u;
constexpr std::uint32_t gray = 0xFF808080u;
constexpr std::uint32_t green = 0xFF20C040u;

// The result of GetPixelInMask is ignored, so a call that writes nothing reads as 0, the same as a
// transparent pixel.
std::uint32_t at(const ViewBitmap& bitmap, int x, int y)
{
    std::uint32_t pixel = 0;
    bitmap.GetPixelInMask(pixel, SIMD::Point(x, y), -1);
    return pixel;
}

// Answers message boxes and counts them.
struct BoxAnswer {
    // The hook is installed while previous is initialised. texts is declared before previous, so
    // the list already exists when the first box arrives. The lambda keeps this, so the object has
    // to stay where it was built.
    explicit BoxAnswer(int answer)
        : previous(AfxSetMessageBoxHook([this, answer](const QString& text, const QString&, unsigned) {
              texts.push_back(text);
              return answer;
          }))
    {
    }
    // The old hook goes back before texts is destroyed, so no later box can write to a dead list,
    // and nested answers unwind in order.
    ~BoxAnswer() { AfxSetMessageBoxHook(previous); }
    std::vector<QString> texts;
    AfxMessageBoxHook previous;
};

// Alpha is dropped: 0xFF20C040 becomes red 0x20, green 0xC0, blue 0x40.
PaletteColor palette(std::uint32_t pixel)
{
    return SIMD::Bgr24u::fromRgb(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
}

} // namespace

TEST(ColorRoutines, ReplaceAndExtractChangeOnlyInsideTheMask)
{
    ViewBitmap image;
    makeImage(image, 10, 6, gray, 1);
    PaintReplaceColors::ReplaceTable table;
    EXPECT_FALSE(PaintReplaceColors::FindColorsRect(image, table).isValid()) << "an empty table";
    EXPECT_EQ(at(image, 0, 0), gray);
    table[palette(gray)] = palette(green);
    // Right and bottom edges are inclusive: this selects columns 0 to 4 in rows 0 to 5, so x = 4
    // is the last column that may change and x = 5 the first that must stay.
    image.SelectRect(SIMD::Rect(0, 0, 4, 5), RegionReplace);
    const SIMD::Rect changed = PaintReplaceColors::FindColorsRect(image, table);
    ASSERT_TRUE(changed.isValid());
    EXPECT_EQ(changed.right(), 4);
    EXPECT_EQ(at(image, 4, 3), green);
    EXPECT_EQ(at(image, 5, 3), gray) << "outside the selection";
    // The palette's transparent entry stands for the pixel 0.
    table.clear();
    table[palette(green)] = SIMD::Bgr24u::none();
    EXPECT_TRUE(PaintReplaceColors::FindColorsRect(image, table).isValid());
    EXPECT_EQ(at(image, 1, 1), 0u);
    // A table whose colours lie outside the selection changes nothing.
    table.clear();
    table[palette(gray)] = palette(green);
    // By now columns 0 to 4 hold 0 and gray remains only from column 5 on, so a selection of
    // columns 0 and 1 contains no colour of the table.
    image.SelectRect(SIMD::Rect(0, 0, 1, 1), RegionReplace);
    EXPECT_FALSE(PaintReplaceColors::FindColorsRect(image, table).isValid());

    ViewBitmap extract;
    makeImage(extract, 10, 6, gray, 1);
    // The green bar spans columns 2 to 7 and crosses the selection's edge at column 4, so its
    // columns 5 to 7 show whether the routine stops at the mask.
    extract.FillRects({SIMD::Rect(2, 2, 7, 3)}, green);
    extract.SelectRect(SIMD::Rect(0, 0, 4, 5), RegionReplace);
    const SIMD::Rect extracted = PaintExtractColors::FindColorsRect(extract, {palette(green)}, 0);
    for (int x = 5; x < 10; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(at(extract, x, y), y >= 2 && y <= 3 && x <= 7 ? green : gray) << x << ", " << y;
    // The returned rectangle may be invalid here; only a valid one has to end at the selection's
    // last column.
    if (extracted.isValid()) {
        EXPECT_LE(extracted.right(), 4);
    }
}

TEST(ImageSetModes, PreviewsRunOnACopyAndEndAsTheyBegan)
{
    CutFixture cut;
    ErrorWatch errors;
    writeImage(cut.paint("a.png"), 1, 8, 8, gray);
    writeImage(cut.cel("a.tif"), 3, 8, 8, gray);
    D2DViewBitmap set(cut.paint("a.png"));
    D2DViewBitmap cel(cut.cel("a.tif"));
    ASSERT_TRUE(set.LoadFile() && cel.LoadFile());
    {
        // Two refusals, one box each: the cel set, and a paint set whose paste mode is on. The
        // argument is the set's own flag for the wanted preview and stays false when the start is
        // refused.
        BoxAnswer boxes(IDOK);
        cel.BeginPreview(cel.replacePreview);
        EXPECT_FALSE(cel.replacePreview);
        set.pasteMode = true;
        set.BeginPreview(set.replacePreview);
        set.pasteMode = false;
        EXPECT_FALSE(set.replacePreview);
        EXPECT_EQ(boxes.texts.size(), 2u);
    }
    set.BeginPreview(set.replacePreview);
    ASSERT_TRUE(set.replacePreview);
    EXPECT_TRUE(set.readOnly);
    EXPECT_TRUE(set.undo.suspended());
    // The replace preview is the one running, so an extract setting returns an invalid rectangle
    // and leaves the image as it is.
    EXPECT_FALSE(set.BeginExtractPreview({palette(gray)}, 0).isValid()) << "the other kind does nothing";
    std::map<PaletteColor, PaletteColor> table{{palette(gray), palette(green)}};
    EXPECT_TRUE(set.BeginReplacePreview(table).isValid());
    EXPECT_EQ(at(set.image, 3, 3), green);
    // The key is gray again although the image now shows green. The table can match only if the
    // loaded pixels are put back before each new setting is applied.
    table = {{palette(gray), palette(white)}};
    set.BeginReplacePreview(table);
    EXPECT_EQ(at(set.image, 3, 3), white) << "each setting starts again from the copy";
    {
        BoxAnswer boxes(IDOK);
        set.BeginPreview(set.extractPreview);
        EXPECT_TRUE(boxes.texts.empty()) << "a running preview: nothing, no message";
    }
    set.EndPreview();
    EXPECT_FALSE(set.replacePreview || set.readOnly || set.undo.suspended());
    EXPECT_EQ(at(set.image, 3, 3), gray);
    EXPECT_FALSE(set.workImage.HasBitmap());
    // A second end with no preview running must leave the restored pixels alone.
    set.EndPreview();
    EXPECT_EQ(at(set.image, 3, 3), gray);
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST(ImageSetModes, PasteLayerFiltersAndCompositeModes)
{
    CutFixture cut;
    writeImage(cut.paint("a.png"), 1, 4, 2, gray);
    D2DViewBitmap set(cut.paint("a.png"));
    ASSERT_TRUE(set.LoadFile());
    // The options are program-wide, so both values are noted here and written back at the end for
    // the tests that follow.
    auto& options = Property::theProp.toolOptions;
    const std::int32_t filterWas = options.pasteFilter.get();
    const bool compositeWas = options.compositePaste.get();
    // The clipboard copy: a trace colour in column 0, paint colours after.
    makeImage(set.pasteImage, 4, 2, green, 1);
    set.pasteImage.FillRects({SIMD::Rect(0, 0, 0, 1)}, traceRed);
    set.pasteMode = true;
    options.compositePaste.set(false);
    struct Case {
        std::int32_t filter;
        std::uint32_t trace;
        std::uint32_t paint;
    };
    // Filter 0 keeps both kinds of colour, 1 clears the trace colours and 2 clears the paint
    // colours. Column 0 stands for trace and column 2 for paint.
    for (const Case& c : {Case{0, traceRed, green}, Case{1, 0u, green}, Case{2, traceRed, 0u}}) {
        options.pasteFilter.set(c.filter);
        ASSERT_TRUE(set.UpdatePasteMode());
        EXPECT_EQ(at(set.workImage, 0, 0), c.trace) << c.filter;
        EXPECT_EQ(at(set.workImage, 2, 0), c.paint) << c.filter;
    }
    // Composite: mode 0 clears the layer where the image holds a selected
    // colour, mode 2 where it does not.
    options.pasteFilter.set(0);
    options.compositePaste.set(true);
    // Row 0 of the image stays gray and row 1 gets another colour, so a single layer column tests
    // both a match and a mismatch with the selected colour.
    set.image.FillRects({SIMD::Rect(0, 1, 3, 1)}, 0xFF445566u);
    ASSERT_EQ(at(set.image, 2, 1), 0xFF445566u);
    set.image.AddSelectedColor(gray);
    for (MaskMode mode : {MaskModeOn, MaskModeInvert}) {
        set.image.SetMaskMode(mode);
        ASSERT_TRUE(set.UpdatePasteMode());
        // With MaskModeOn the layer is cleared over gray, so (2, 0) becomes 0 and (2, 1) stays
        // green; MaskModeInvert swaps the two.
        const bool clearedOnGray = mode == MaskModeOn;
        EXPECT_EQ(at(set.workImage, 2, 0), clearedOnGray ? 0u : green) << mode;
        EXPECT_EQ(at(set.workImage, 2, 1), clearedOnGray ? green : 0u) << mode;
    }
    set.updatingViews = true;
    EXPECT_FALSE(set.UpdatePasteMode()) << "not while the views are refreshed";
    set.updatingViews = false;
    // Committing ends the mode and releases both the layer and its source.
    set.CommitPendingToolEdit();
    EXPECT_FALSE(set.pasteMode || set.workImage.HasBitmap() || set.pasteImage.HasBitmap());
    options.pasteFilter.set(filterWas);
    options.compositePaste.set(compositeWas);
}

// The views of the set show a new opacity at once: the active one redraws,
// another is invalidated.
TEST(ImageSetModes, PasteOpacityIsClampedAndOnlyStoredInThePasteMode)
{
    ToolFixture f(4, 4, gray);
    D2DViewBitmap& set = f.set();
    // A second view is entered in the set by hand. It is a local object, so it is erased from
    // views below before it goes out of scope.
    RecordingView other(&f.data);
    other.isActive = false;
    set.views.insert(&other);
    auto& opacity = Property::theProp.toolOptions.pasteOpacity;
    const std::int32_t was = opacity.get();
    opacity.set(40);
    set.SetPasteOpacity(70);
    EXPECT_EQ(opacity.get(), 40) << "outside the paste mode nothing is stored";
    // One sum covers both views: any redraw or invalidation in either of them would make it
    // non-zero.
    EXPECT_EQ(f.view->redraws + f.view->invalidations + other.redraws + other.invalidations, 0);
    set.pasteMode = true;
    // 170 is above the option's maximum, so the stored percentage stops there; the static
    // pasteOpacity holds the same value as a fraction, as 30 gives 0.3 below.
    set.SetPasteOpacity(170);
    EXPECT_EQ(opacity.get(), opacity.maximum());
    EXPECT_FLOAT_EQ(D2DViewBitmap::pasteOpacity, float(opacity.maximum()) / 100.0f);
    set.SetPasteOpacity(30);
    EXPECT_FLOAT_EQ(D2DViewBitmap::pasteOpacity, 0.3f);
    EXPECT_EQ(f.view->redraws, 2) << "the active view shows each opacity";
    EXPECT_EQ(other.invalidations, 2);
    EXPECT_EQ(other.redraws, 0);
    // The flag that blocks UpdatePasteMode during a refresh must be down again once the opacity
    // has been set.
    EXPECT_FALSE(set.updatingViews);
    set.pasteMode = false;
    set.views.erase(&other);
    opacity.set(was);
}

TEST(ImageSetModes, TheLineTransferMakesAWhitePaintFileOnlyOnYes)
{
    CutFixture cut;
    ErrorWatch errors;
    // Only the line file exists at first. Its 12 x 7 size differs in both directions, so a new
    // paint file with swapped or default dimensions would be noticed.
    writeImage(cut.line("a0001.png"), 0, 12, 7, 0xFF000000u);
    D2DViewBitmap line(cut.line("a0001.png"));
    ASSERT_TRUE(line.LoadFile());
    {
        // A No must still have asked exactly once, naming the paint file that would be made, and
        // must leave the disk without it.
        BoxAnswer boxes(IDNO);
        line.TransferLines();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts[0].contains(cut.paint("a0001.png").toQString()));
    }
    EXPECT_FALSE(fos::exists(cut.paint("a0001.png")));
    {
        BoxAnswer boxes(IDYES);
        line.TransferLines();
    }
    ASSERT_TRUE(fos::exists(cut.paint("a0001.png")));
    WIC::Data data;
    WIC::GetFileInfo(data, cut.paint("a0001.png"));
    EXPECT_EQ(data.width, 12u);
    EXPECT_EQ(data.height, 7u);
    EXPECT_FALSE(data.hasAlpha);
    ViewBitmap check;
    // The file is read through a plain ViewBitmap, where white stays white; a set's own load turns
    // the white of a paint image into 0.
    check.Load(cut.paint("a0001.png"), nullptr, nullptr);
    EXPECT_EQ(at(check, 5, 3), white) << "unpainted white, not a trace colour";
    {
        // The question belongs to creating the file, so a second transfer runs without asking.
        BoxAnswer boxes(IDYES);
        line.TransferLines();
        EXPECT_TRUE(boxes.texts.empty()) << "the file exists now";
    }
    EXPECT_TRUE(errors.takeIds().empty());
}
