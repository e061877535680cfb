// The mask image against a scalar reference (selection and colour keying in
// every mask mode, area rebuilds, a resized image), the colour-set
// operations, the palette conversions and the choice of save format.
#include "support/image_test_support.h"

#include <gtest/gtest.h>

using namespace imagetest;
using Kestrova::PaletteColor;
using Kestrova::ViewBitmap;
using Kestrova::ViewBitmap8;

namespace {

// A mask pixel holds one of two values here: all bits set where the image may be edited, zero
// where it is masked off.
constexpr std::uint32_t on = 0xFFFFFFFFu, off = 0;
// The last entry is half transparent. Colour sets hold whole 32-bit pixels, so it is matched with
// its alpha byte, not by colour alone.
const std::uint32_t palette[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0x80102030u};

// Repeatable noise: (0, 1) gives 13 % 4 = 1, blue, and (1, 0) gives 7 % 4 = 3, the
// half-transparent entry. The cast keeps the index in 0..3 even for a negative sum, because 4
// divides the unsigned range evenly.
std::uint32_t noisePixel(std::int32_t x, std::int32_t y) { return palette[std::uint32_t(x * 7 + y * 13 + x * y) % 4]; }

// What the mask holds at (x, y) for the wrapper's state.
std::uint32_t expectedMask(const ViewBitmap& w, const Grid& selected, std::int32_t x, std::int32_t y)
{
    // The selection shapes the mask unless the mode is -1 or the selection state is 1. Without a
    // region handle there is nothing to shape it with.
    const bool shaped = w.selection.GetSafeHandle() && w.maskMode != -1 && w.selectionState != 1;
    // Colours count in modes 0 and 2 alone. In modes 1 and 7 a filled colour set has no effect,
    // and an empty set never keys, so mode 2 with no colours does not mask off the whole image.
    const bool keyed = (w.maskMode == 0 || w.maskMode == 2) && !w.selectedColors.empty();
    if (shaped && !selected.at(x, y))
        return off;
    if (keyed) {
        const bool inSet = w.selectedColors.count(pixelAt(w, x, y)) != 0;
        // Mode 0 masks off the colours in the set, mode 2 those not in it. The selection was
        // tested first, so with both in force a pixel has to pass both tests to stay on.
        if (w.maskMode == 2 ? !inSet : inSet)
            return off;
    }
    return on;
}

// Recomputes each mask pixel from the wrapper's present image, selection, mode and colours. A
// failed ASSERT returns from this helper only, so the calling test still runs on.
void expectMaskMatches(const ViewBitmap& w, const char* what)
{
    const std::int32_t width = w.image.source().width(), height = w.image.source().height();
    // The selection is read back from the wrapper's region at the image's size, so pixels that the
    // region does not reach count as unselected.
    const Grid selected = gridOf(w.selection, width, height);
    ASSERT_TRUE(w.mask.source().isValid()) << what;
    ASSERT_EQ(w.mask.source().rect(), w.image.source().rect()) << what;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            ASSERT_EQ(maskAt(w, x, y), expectedMask(w, selected, x, y)) << what << " at " << x << ", " << y;
}

Grid ring(std::int32_t w, std::int32_t h)
{
    // A rectangle with a block cut out. For 37 x 23 it selects x 4..31 and y 3..19 except x
    // 11..19, y 9..13. For 20 x 20 the right edge is x 14, so the cut opens to the side instead of
    // being a closed hole.
    Grid g(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            g.at(x, y) = (x > 3 && x < w - 5 && y > 2 && y < h - 3) && !(x > 10 && x < 20 && y > 8 && y < 14);
    return g;
}

} // namespace

TEST(Mask, FollowsSelectionAndKeyingInEveryMode)
{
    for (const std::int32_t mode : {-1, 0, 1, 2, 7}) {
        for (const bool withSelection : {false, true})
            for (const bool withColors : {false, true})
                for (const std::uint32_t state : {0u, 1u}) {
                    // A fresh wrapper for each combination, so no mask or colour set carries over
                    // from the one before.
                    ViewBitmap w;
                    fillWrapper(w, 37, 23, noisePixel);
                    if (withSelection)
                        regionOf(w.selection, ring(37, 23));
                    if (withColors) {
                        w.AddSelectedColor(palette[0]);
                        w.AddSelectedColor(palette[3]);
                    }
                    // Mode and state are written straight into the fields, so no setter rebuilds
                    // the mask and UpdateMask is the first to act on the new values.
                    w.maskMode = mode;
                    w.selectionState = state;
                    // Has to be read before UpdateMask, which drops the mask when nothing shapes
                    // or keys it. In that case its answer tells whether there was a mask to drop.
                    const bool hadMask = w.mask.source().isValid();
                    const bool answer = w.UpdateMask(w.image.source().rect());
                    // The same two conditions as in expectedMask, but taken from the loop's
                    // inputs, so they don't depend on what the wrapper has stored.
                    const bool shaped = withSelection && mode != -1 && state != 1;
                    const bool keyed = withColors && (mode == 0 || mode == 2);
                    if (!shaped && !keyed) {
                        EXPECT_FALSE(w.mask.source().isValid());
                        EXPECT_EQ(answer, hadMask);
                        continue;
                    }
                    EXPECT_TRUE(answer);
                    expectMaskMatches(w, "whole rebuild");
                }
    }
}

TEST(Mask, AnAreaRebuildLeavesTheRestAlone)
{
    ViewBitmap w;
    fillWrapper(w, 300, 200, noisePixel);
    regionOf(w.selection, ring(300, 200));
    w.maskMode = 0;
    w.AddSelectedColor(palette[1]);
    // With no mask made yet, a default Rect yields a mask for the whole image, which the next
    // check compares in full.
    ASSERT_TRUE(w.UpdateMask(SIMD::Rect()));
    expectMaskMatches(w, "first build");
    std::vector<std::uint32_t> before(std::size_t(300 * 200));
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 300; ++x)
            before[std::size_t(y * 300 + x)] = maskAt(w, x, y);

    // Paint new keyed and unkeyed colours everywhere, rebuild one area.
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 300; ++x)
            w.image.source().row(y)[x] = noisePixel(x + 1, y);
    // The area keeps clear of all four image edges, so pixels on each side of it can show a
    // rebuild that spills over.
    const SIMD::Rect area(37, 21, 141, 96);
    ASSERT_TRUE(w.UpdateMask(area));
    const Grid selected = gridOf(w.selection, 300, 200);
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 300; ++x) {
            // Inside the area the mask must follow the new colours. Outside it must still hold the
            // old values, although the image there has changed and the mask no longer agrees with
            // it.
            const bool inside = area.contains(SIMD::Point(x, y));
            ASSERT_EQ(maskAt(w, x, y), inside ? expectedMask(w, selected, x, y) : before[std::size_t(y * 300 + x)])
                << x << ", " << y;
        }

    // An area reaching out of the image rebuilds its inside part.
    ASSERT_TRUE(w.UpdateMask(SIMD::Rect(-20, -20, 400, 400)));
    expectMaskMatches(w, "area beyond the image");
}

TEST(Mask, AResizedImageGetsAWholeNewMask)
{
    ViewBitmap w;
    fillWrapper(w, 40, 30, noisePixel);
    regionOf(w.selection, ring(40, 30));
    ASSERT_TRUE(w.UpdateMask(SIMD::Rect()));
    Kestrova::ImgOption keepSelection;
    // Create would otherwise be free to drop the region, and the last check needs a selection that
    // survives the new size.
    keepSelection.clearSelection = false;
    w.Create(64, 48, &keepSelection);
    ASSERT_EQ(w.mask.source().width(), 40) << "the mask is not made again yet";
    for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            w.image.source().row(y)[x] = noisePixel(x, y);
    // The area is a small corner, yet the whole 64 x 48 mask has to match afterwards: a mask whose
    // size differs from the image's cannot be patched and is made anew.
    ASSERT_TRUE(w.UpdateMask(SIMD::Rect(0, 0, 3, 3)));
    expectMaskMatches(w, "after the resize");
}

TEST(Mask, ModeAndStateChangesRebuildIt)
{
    ViewBitmap w;
    fillWrapper(w, 20, 20, noisePixel);
    regionOf(w.selection, ring(20, 20));
    // Both setters return the value they replace. State 1 puts the selection aside, which leaves
    // nothing to mask and releases the mask; state 0 brings it back.
    EXPECT_EQ(w.SetSelectionActive(1), 0u);
    EXPECT_FALSE(w.mask.source().isValid());
    EXPECT_EQ(w.SetSelectionActive(0), 1u);
    expectMaskMatches(w, "selection on again");
    // The returned 1 is the mode in force until now, in which the selection alone shapes the mask.
    EXPECT_EQ(w.SetMaskMode(-1), 1);
    EXPECT_FALSE(w.mask.source().isValid());
    w.AddSelectedColor(palette[2]);
    EXPECT_EQ(w.SetMaskMode(2), -1);
    expectMaskMatches(w, "invert");
    EXPECT_EQ(w.SetMaskMode(0), 2);
    expectMaskMatches(w, "mask on");

    // Painting a colour rebuilds only when it can change the mask.
    EXPECT_FALSE(w.UpdateMaskForColor(palette[0], SIMD::Rect(0, 0, 5, 5)));
    // The answer is true when the painted colour is itself one the keying masks off: in mode 0 a
    // colour in the set, in mode 2 one outside it. The two colours therefore swap answers after
    // the mode change below.
    EXPECT_TRUE(w.UpdateMaskForColor(palette[2], SIMD::Rect(0, 0, 5, 5)));
    // An empty area gives false even for a keyed colour, unlike UpdateMask, where a default Rect
    // built the whole mask.
    EXPECT_FALSE(w.UpdateMaskForColor(palette[2], SIMD::Rect()));
    w.SetMaskMode(2);
    EXPECT_FALSE(w.UpdateMaskForColor(palette[2], SIMD::Rect(0, 0, 5, 5)));
    EXPECT_TRUE(w.UpdateMaskForColor(palette[0], SIMD::Rect(0, 0, 5, 5)));
}

TEST(Mask, EightBitWrapperFollowsItsSelection)
{
    ViewBitmap8 w;
    w.Create(30, 20, nullptr);
    regionOf(w.selection, ring(30, 20));
    ASSERT_TRUE(w.UpdateMask(SIMD::Rect()));
    const Grid selected = ring(30, 20);
    // The 8-bit wrapper's mask has one byte per pixel, 255 for selected and 0 for not, and follows
    // the selection without any colour keying.
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(w.mask.source().row(y)[x], selected.at(x, y) ? 255 : 0) << x << ", " << y;
    w.ClearSelection();
    EXPECT_FALSE(w.mask.source().isValid());
}

TEST(ColorSets, ProtectSelectReleaseAndPrune)
{
    ViewBitmap w;
    fillWrapper(w, 8, 8, noisePixel);
    const std::uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, white = 0xFFFFFFFFu;
    EXPECT_TRUE(w.SelectColor(red));
    EXPECT_FALSE(w.ProtectColor(red)) << "already selected";
    EXPECT_TRUE(w.protectedColors.empty());
    // Protecting a colour also selects it, but a colour that is already selected cannot be
    // protected, as red showed.
    EXPECT_TRUE(w.ProtectColor(white));
    EXPECT_TRUE(w.HasProtectedColor(white));
    EXPECT_TRUE(w.HasSelectedColor(white));
    EXPECT_TRUE(w.ReleaseSelectedColor(white));
    EXPECT_TRUE(w.HasProtectedColor(white)) << "only the selection is released";
    EXPECT_FALSE(w.ReleaseProtectedColor(white)) << "not selected any more";
    EXPECT_TRUE(w.SelectColor(white));
    // Releasing the protection works only while the colour is selected as well, and then takes it
    // out of both sets.
    EXPECT_TRUE(w.ReleaseProtectedColor(white));
    EXPECT_FALSE(w.HasSelectedColor(white));

    w.SelectColor(green);
    w.ProtectColor(white);
    // Red is still selected from the start, so the selection is red, green and white while only
    // white is protected. Pruning cuts the selection down to the protected colours.
    w.PruneSelectionColors();
    EXPECT_EQ(w.selectedColors, (std::set<std::uint32_t>{white}));
    EXPECT_EQ(w.protectedColors, (std::set<std::uint32_t>{white}));
    w.ReleaseAllProtectedColors();
    EXPECT_TRUE(w.selectedColors.empty());
    EXPECT_TRUE(w.protectedColors.empty());
}

TEST(ColorSets, PaletteConversions)
{
    using Kestrova::transparentColor;
    // transparentColor is a global that the conversions read. The checks here are all EXPECTs, so
    // a failure still reaches the line that puts it back.
    const PaletteColor saved = transparentColor;
    const PaletteColor red = PaletteColor::fromRgb(255, 0, 0), white = PaletteColor::fromRgb(255, 255, 255);
    // A colour with this flag byte becomes pixel 0, whatever transparentColor is at the time.
    const PaletteColor flagged(0x01000000u);
    transparentColor = PaletteColor(0xFF000000u);
    EXPECT_EQ(Kestrova::ToPixelColorSet({red, flagged}), (std::set<std::uint32_t>{0xFFFF0000u, 0}));
    EXPECT_EQ(Kestrova::ToPixelColorSet({white}), (std::set<std::uint32_t>{0xFFFFFFFFu}));
    EXPECT_EQ(Kestrova::ToGrayValueSet({PaletteColor::fromRgb(1, 2, 3), flagged}), (std::set<std::uint8_t>{3, 0}));
    transparentColor = PaletteColor(0x00FFFFFFu);
    // White equals transparentColor now, so it turns into pixel 0 and no longer into opaque white
    // as above.
    EXPECT_EQ(Kestrova::ToPixelColorSet({white}), (std::set<std::uint32_t>{0}));
    // Two keys that meet (white is transparent, the flag is none): the
    // first in the map's order, white, wins.
    const auto map = Kestrova::ToPixelColorMap({{flagged, red}, {white, PaletteColor::fromRgb(0, 0, 255)}});
    EXPECT_EQ(map, (std::map<std::uint32_t, std::uint32_t>{{0, 0xFF0000FFu}}));

    std::set<PaletteColor> back;
    // Going back, the alpha byte is dropped from a visible pixel, 0x80102030 giving (0x10, 0x20,
    // 0x30), and a pixel with alpha 0 becomes transparentColor.
    Kestrova::ToPaletteColorSet({0x80102030u, 0x00000000u}, back);
    EXPECT_EQ(back, (std::set<PaletteColor>{PaletteColor::fromRgb(0x10, 0x20, 0x30), PaletteColor(0x00FFFFFFu)}));
    transparentColor = PaletteColor(0xFF000000u);
    Kestrova::ToPaletteColorSet({0x00123456u}, back);
    // Alpha 0 decides even though the colour bytes are not zero. The two earlier entries are gone,
    // so the call replaces the set's content and does not add to it.
    EXPECT_EQ(back, (std::set<PaletteColor>{PaletteColor(0xFF000000u)}));
    EXPECT_EQ(Kestrova::CopyPixelColorSet({1u, 2u}), (std::set<std::uint32_t>{1u, 2u}));
    transparentColor = saved;
}

TEST(ColorSets, SaveFormatChoice)
{
    ViewBitmap w;
    fillWrapper(w, 33, 17, [](std::int32_t, std::int32_t) { return 0xFF336699u; });
    EXPECT_EQ(Kestrova::ChooseSavePixelFormat(w.image, true), Kestrova::GUID_WICPixelFormat24bppBGR);
    // The very last pixel gets alpha 0xFE, and that alone must rule out the 24-bit format. A width
    // of 33 leaves one column over after blocks of 2, 4, 8, 16 or 32 pixels, so a scan that stops
    // at whole blocks would miss it.
    w.image.source().row(16)[32] = 0xFE336699u;
    EXPECT_EQ(Kestrova::ChooseSavePixelFormat(w.image, true), Kestrova::GUID_WICPixelFormat32bppBGRA);
    w.image.premultiplied() = true;
    EXPECT_EQ(Kestrova::ChooseSavePixelFormat(w.image, false), Kestrova::GUID_WICPixelFormat32bppPBGRA);
    w.image.premultiplied() = false;
    EXPECT_EQ(Kestrova::ChooseSavePixelFormat(w.image, false), Kestrova::GUID_WICPixelFormat32bppBGRA);
}
