// The wrapper's pixel operations against a scalar reference of each rule,
// with and without a mask image, and its point queries and clipboard DIB.
#include "support/image_test_support.h"

#include "lib/image/packed_dib.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace imagetest;
using Kestrova::PaletteColor;
using Kestrova::ViewBitmap;
using Kestrova::ViewBitmap8;

namespace {

// With W = 13 and H = 9 the last valid pixel is (12, 8).
constexpr std::int32_t W = 13, H = 9;
constexpr std::uint32_t keyed = 0xFF00FF00u; // masked off by the colour keying
// Not among the palette's colours, so an erased pixel cannot be mistaken for a painted one.
constexpr std::uint32_t eraseColour = 0x11223344u;
// Holds an all-zero pixel as well, which the transparent copies skip, and the keyed colour, which
// the mask shuts out.
const std::uint32_t palette[5] = {0xFFFF0000u, 0xFF0000FFu, keyed, 0x80102030u, 0};

// Two different patterns over the same colours: paint(0, 0) is entry 0, red, and other(0, 0) is
// entry 1, blue. Coordinates are expected not to be negative, since 5 does not divide the unsigned
// range evenly and a wrapped sum would break the pattern.
std::uint32_t paint(std::int32_t x, std::int32_t y) { return palette[std::uint32_t(x * 7 + y * 13 + x * y) % 5]; }
std::uint32_t other(std::int32_t x, std::int32_t y) { return palette[std::uint32_t(x * 3 + y * 5 + 1) % 5]; }

// A paint image with, when asked, a selection (3, 2)-(10, 7) and the keyed
// colour masked off.
void makePaint(ViewBitmap& w, bool withMask)
{
    fillWrapper(w, W, H, paint);
    w.eraseValue = eraseColour;
    if (withMask) {
        // The Rect includes its right and bottom edges, so 8 x 6 pixels are selected. Of these,
        // the ones in the keyed colour are masked off again.
        w.SelectRect(SIMD::Rect(3, 2, 10, 7), Kestrova::RegionReplace);
        w.SetMaskMode(Kestrova::MaskModeOn);
        w.SelectColor(keyed);
        ASSERT_TRUE(w.mask.source().isValid());
    }
    // Filling and selecting may have set the flag. Cleared here, it can only be set later by the
    // member under test.
    w.image.changed() = false;
}

void makeOther(SIMD::Raster::ImageARGB32& img)
{
    img.create(SIMD::Size(W, H));
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            reinterpret_cast<std::uint32_t*>(img.source().start() + y * img.source().strideBytes())[x] = other(x, y);
}

bool inRect(const SIMD::Rect& r, std::int32_t x, std::int32_t y)
{
    // Right and bottom belong to the Rect, unlike in a Win32 RECT: Rect(0, 0, 4, 2) covers the
    // same pixels as RECT{0, 0, 5, 3}.
    return x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
}

// One member call together with an independent formula for its result. The test runs the first and
// compares each pixel with the second.
struct Case {
    const char* name;
    // Runs the member; answers its result (true for members without one).
    std::function<bool(ViewBitmap&, const SIMD::Raster::ImageARGB32&)> run;
    // The pixel an editable (x, y) holds afterwards.
    std::function<std::uint32_t(const ViewBitmap&, std::int32_t, std::int32_t, std::uint32_t)> rule;
    // Set for a member that changes masked pixels too; the test then treats each pixel as
    // editable.
    bool ignoresMask = false;
};

} // namespace

// Each case runs without and with a mask. Editable pixels must follow the rule and the others must
// keep their old value.
TEST(PixelOps, EveryMemberChangesOnlyEditablePixelsByItsRule)
{
    const SIMD::Rect rect(1, 1, 9, 7);
    const SIMD::Point offset(2, 1);
    // Whole pixel values again: opaque red and the all-zero pixel.
    const std::set<std::uint32_t> keys{0xFFFF0000u, 0};
    const std::vector<SIMD::Rect> rects{SIMD::Rect(0, 0, 4, 2), SIMD::Rect(6, 5, 12, 8)};
    // The lambdas in the cases capture this and the values above by reference. That holds because
    // the cases run within this same test body.
    auto inRects = [&](std::int32_t x, std::int32_t y) { return inRect(rects[0], x, y) || inRect(rects[1], x, y); };
    const std::vector<Case> cases = {
        {"CopyImageAt", [&](ViewBitmap& w, auto& o) { return w.CopyImageAt(o, offset); },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             // The pixel at (x, y) comes from source (x + 2, y + 1). Columns 11 and 12 and row 8
             // would read past the 13 x 9 source, so they keep their old value.
             const std::int32_t sx = x + offset.x(), sy = y + offset.y();
             return sx < W && sy < H ? other(sx, sy) : old;
         }},
        {"CopyRectAt", [&](ViewBitmap& w, auto& o) { return w.CopyRectAt(rect, o, offset); },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             // Here the offset is the source position for the Rect's top left corner, not a shift
             // of the whole image: destination (1, 1) reads source (2, 1), and (9, 7) reads (10,
             // 7).
             const std::int32_t sx = x - rect.left() + offset.x(), sy = y - rect.top() + offset.y();
             return inRect(rect, x, y) && sx < W && sy < H ? other(sx, sy) : old;
         }},
        {"CopyRectAtTransparent", [&](ViewBitmap& w, auto& o) { return w.CopyRectAtTransparent(rect, o, offset); },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             const std::int32_t sx = x - rect.left() + offset.x(), sy = y - rect.top() + offset.y();
             // A source pixel is skipped only when all four bytes are 0. The half-transparent
             // colour is copied as it is, without blending.
             return inRect(rect, x, y) && sx < W && sy < H && other(sx, sy) != 0 ? other(sx, sy) : old;
         }},
        {"CopyRegionAt",
         [&](ViewBitmap& w, auto& o) {
             CRgn region;
             // RECT leaves out its right and bottom edges, so these two cover the same pixels as
             // the inclusive rects above, and inRects can serve as the reference for the region
             // members too.
             regionOfRects(region, {RECT{0, 0, 5, 3}, RECT{6, 5, 13, 9}});
             return w.CopyRegionAt(region, o, offset);
         },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             // The offset counts from the image's origin, not from the region's corner:
             // destination (6, 5) reads source (8, 6).
             const std::int32_t sx = x + offset.x(), sy = y + offset.y();
             return inRects(x, y) && sx < W && sy < H ? other(sx, sy) : old;
         }},
        {"CopyRegionAtTransparent",
         [&](ViewBitmap& w, auto& o) {
             CRgn region;
             regionOfRects(region, {RECT{0, 0, 5, 3}, RECT{6, 5, 13, 9}});
             return w.CopyRegionAtTransparent(region, o, offset);
         },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             const std::int32_t sx = x + offset.x(), sy = y + offset.y();
             return inRects(x, y) && sx < W && sy < H && other(sx, sy) != 0 ? other(sx, sy) : old;
         }},
        {"FillRects", [&](ViewBitmap& w, auto&) { return w.FillRects(rects, 0xFF123456u); },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) { return inRects(x, y) ? 0xFF123456u : old; }},
        {"FillRegion",
         [&](ViewBitmap& w, auto&) {
             CRgn region;
             regionOfRects(region, {RECT{0, 0, 5, 3}, RECT{6, 5, 13, 9}});
             return w.FillRegion(region, 0xFF123456u);
         },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) { return inRects(x, y) ? 0xFF123456u : old; }},
        {"FillSelection",
         [&](ViewBitmap& w, auto&) {
             // The pass without a mask has no selection yet, and FillSelection would have nothing
             // to fill. One is made here, and the flag is cleared again so that a set flag
             // afterwards comes from the fill and not from the selecting.
             if (!w.selection.GetSafeHandle())
                 w.SelectRect(SIMD::Rect(3, 2, 10, 7), Kestrova::RegionReplace), w.image.changed() = false;
             w.FillSelection();
             return true;
         },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             // Filled with the wrapper's eraseValue. In the masked pass the keyed pixels inside
             // the selection are kept, which the test handles through its list of editable pixels.
             return inRect(SIMD::Rect(3, 2, 10, 7), x, y) ? eraseColour : old;
         }},
        {"EraseWhereColors",
         [&](ViewBitmap& w, auto& o) {
             w.EraseWhereColors(o, keys);
             return true;
         },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             // The colours are looked up in the other image at the same position, without an
             // offset; the erasing happens in the wrapper's own image.
             return keys.count(other(x, y)) ? eraseColour : old;
         }},
        {"EraseWhereOtherColors",
         [&](ViewBitmap& w, auto& o) {
             w.EraseWhereOtherColors(o, keys);
             return true;
         },
         [&](auto&, std::int32_t x, std::int32_t y, std::uint32_t old) {
             // The exact reverse of the case before: pixels whose counterpart is in the set
             // survive.
             return keys.count(other(x, y)) ? old : eraseColour;
         }},
        {"EraseViewModeColors",
         [&](ViewBitmap& w, auto&) {
             // The set is stored in the wrapper, and the rule reads it from there. This works
             // because the rules are evaluated after the member has run.
             w.viewModeColors = {0xFF0000FFu, 0x80102030u};
             w.EraseViewModeColors();
             return true;
         },
         [&](auto& w, std::int32_t, std::int32_t, std::uint32_t old) {
             // Tests the value from before the call, since the image itself has already been
             // changed by now.
             return w.viewModeColors.count(old) ? eraseColour : old;
         }},
        {"ClearExceptViewModeColors",
         [&](ViewBitmap& w, auto&) {
             w.viewModeColors = {0xFF0000FFu, 0x80102030u};
             w.ClearExceptViewModeColors();
             return true;
         },
         [&](auto& w, std::int32_t, std::int32_t, std::uint32_t old) { return w.viewModeColors.count(old) ? old : 0u; },
         true},
    };
    SIMD::Raster::ImageARGB32 source(false);
    makeOther(source);
    for (const Case& c : cases) {
        for (const bool withMask : {false, true}) {
            ViewBitmap w;
            makePaint(w, withMask);
            const ViewBitmap& cw = w;
            std::vector<std::uint32_t> before, editable;
            // Pixels and mask are recorded before the call, because a case may change the mask
            // while it runs, as the FillSelection case does when it has to make a selection.
            for (std::int32_t y = 0; y < H; ++y)
                for (std::int32_t x = 0; x < W; ++x) {
                    before.push_back(pixelAt(w, x, y));
                    editable.push_back(c.ignoresMask || !withMask || maskAt(w, x, y) == 0xFFFFFFFFu);
                }
            const bool result = c.run(w, source);
            bool anyChanged = false;
            for (std::int32_t y = 0; y < H; ++y)
                for (std::int32_t x = 0; x < W; ++x) {
                    const std::uint32_t old = before[std::size_t(y * W + x)];
                    const std::uint32_t want = editable[std::size_t(y * W + x)] ? c.rule(cw, x, y, old) : old;
                    ASSERT_EQ(pixelAt(w, x, y), want) << c.name << " mask " << withMask << " at " << x << ", " << y;
                    // Collects whether the rule asks for any change at all. Without it, a case
                    // whose expected result equals the starting image would pass even if the
                    // member did nothing.
                    anyChanged |= want != old;
                }
            EXPECT_TRUE(anyChanged) << c.name << " mask " << withMask << ": the fixture shows no change";
            EXPECT_TRUE(result) << c.name;
            EXPECT_TRUE(w.image.changed()) << c.name << " mask " << withMask;
        }
    }
}

// Calls with nothing to work on answer false where they have an answer, and leave the changed flag
// clear, so an unchanged image is not reported as edited.
TEST(PixelOps, ResultsAndFlagsWhenNothingRuns)
{
    SIMD::Raster::ImageARGB32 source(false);
    makeOther(source);
    ViewBitmap w;
    makePaint(w, true);
    // A Rect beyond the image: the copy does not run, the flag stays clear.
    EXPECT_FALSE(w.CopyRectAt(SIMD::Rect(100, 100, 120, 120), source, SIMD::Point(0, 0)));
    EXPECT_FALSE(w.image.changed());
    EXPECT_FALSE(w.FillRects({}, 1));
    EXPECT_FALSE(w.image.changed());
    // Without image the eraseColour members do nothing, FillSelection likewise.
    ViewBitmap empty;
    empty.EraseWhereColors(source, {0});
    empty.EraseWhereOtherColors(source, {0});
    empty.FillSelection();
    EXPECT_FALSE(empty.image.changed());
}

TEST(PixelOps, EightBitMembersFollowTheMask)
{
    ViewBitmap8 w;
    w.image.create(SIMD::Size(W, H));
    auto at = [&](std::int32_t x, std::int32_t y) -> std::uint8_t& {
        // Returns a reference, so the same lambda serves for reading and for writing a pixel.
        return w.image.source().start()[y * w.image.source().strideBytes() + x];
    };
    auto reset = [&] {
        for (std::int32_t y = 0; y < H; ++y)
            for (std::int32_t x = 0; x < W; ++x)
                at(x, y) = std::uint8_t(x * 17 + y * 5);
        w.image.changed() = false;
    };
    SIMD::Raster::Image8 src(false);
    src.create(SIMD::Size(W, H));
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            src.source().start()[y * src.source().strideBytes() + x] = std::uint8_t(100 + x - y);
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = std::uint8_t(255 - i);
    struct EightCase {
        const char* name;
        std::function<bool()> run;
        std::function<std::uint8_t(std::int32_t, std::int32_t, std::uint8_t)> rule;
    };
    const SIMD::Point offset(1, 0);
    const std::vector<EightCase> cases = {
        {"Fill", [&] { return w.Fill(7); }, [](std::int32_t, std::int32_t, std::uint8_t) { return std::uint8_t(7); }},
        {"Invert", [&] { return w.Invert(); },
         [](std::int32_t, std::int32_t, std::uint8_t v) { return std::uint8_t(~v); }},
        {"MinWith", [&] { return w.MinWith(src, offset, 0); },
         [&](std::int32_t x, std::int32_t y, std::uint8_t v) {
             // The offset of (1, 0) reads one column to the right. The last column, x = 12, has no
             // source pixel and keeps its value.
             const std::int32_t sx = x + 1;
             return sx < W ? std::min<std::uint8_t>(v, std::uint8_t(100 + sx - y)) : v;
         }},
        {"Remap",
         [&] {
             w.Remap(table);
             return true;
         },
         [&](std::int32_t, std::int32_t, std::uint8_t v) { return table[v]; }},
    };
    for (const EightCase& c : cases) {
        for (const bool withMask : {false, true}) {
            // The mask is written by hand, without a selection, so these members are tested
            // against the mask image alone. It has to be released first because all cases share
            // one wrapper.
            w.mask.release();
            if (withMask) {
                w.mask.create(SIMD::Size(W, H));
                for (std::int32_t y = 0; y < H; ++y)
                    for (std::int32_t x = 0; x < W; ++x)
                        w.mask.source().start()[y * w.mask.source().strideBytes() + x] = (x + y) % 3 ? 255 : 0;
            }
            // Brings back the starting pixels and clears the flag, both of which the previous case
            // has changed.
            reset();
            std::vector<std::uint8_t> before;
            for (std::int32_t y = 0; y < H; ++y)
                for (std::int32_t x = 0; x < W; ++x)
                    before.push_back(at(x, y));
            const bool result = c.run();
            for (std::int32_t y = 0; y < H; ++y)
                for (std::int32_t x = 0; x < W; ++x) {
                    const std::uint8_t old = before[std::size_t(y * W + x)];
                    const bool editable = !withMask || (x + y) % 3;
                    ASSERT_EQ(at(x, y), editable ? c.rule(x, y, old) : old)
                        << c.name << " mask " << withMask << " at " << x << ", " << y;
                }
            EXPECT_TRUE(result) << c.name;
            EXPECT_TRUE(w.image.changed()) << c.name;
        }
    }
}

TEST(PixelOps, PointQueries)
{
    ViewBitmap w;
    makePaint(w, true);
    std::uint32_t out = 0;
    // A point outside the image gives false even when the mask is to be ignored, as with the -1 in
    // the next call.
    EXPECT_FALSE(w.GetPixelInMask(out, SIMD::Point(-1, 0), 0));
    EXPECT_FALSE(w.GetPixelInMask(out, SIMD::Point(W, 0), -1));
    // (0, 0) lies outside the selection: masked out unless the mask is ignored.
    EXPECT_FALSE(w.GetPixelInMask(out, SIMD::Point(0, 0), 0));
    // The last argument chooses the rule: 0 obeys the mask, -1 ignores it, and -2 goes by the
    // wrapper's own mode. That mode is on here, so the point is refused; after the switch to
    // MaskModeIgnore below, the same call succeeds.
    EXPECT_FALSE(w.GetPixelInMask(out, SIMD::Point(0, 0), -2));
    EXPECT_TRUE(w.IsMaskedOut(SIMD::Point(0, 0)));
    ASSERT_TRUE(w.GetPixelInMask(out, SIMD::Point(0, 0), -1));
    EXPECT_EQ(out, paint(0, 0));
    w.SetMaskMode(Kestrova::MaskModeIgnore);
    ASSERT_TRUE(w.GetPixelInMask(out, SIMD::Point(0, 0), -2));
    EXPECT_EQ(out, paint(0, 0));

    ViewBitmap plain;
    // One opaque pixel, one with white colour bytes under alpha 0, and one that is zero
    // throughout.
    fillWrapper(plain, 3, 1, [](std::int32_t x, std::int32_t) {
        return x == 0 ? 0xFF102030u : x == 1 ? 0x00FFFFFFu : 0u;
    });
    // Without a mask, points outside the image still count as masked out, while a point inside
    // does not, even if its pixel is fully transparent.
    EXPECT_TRUE(plain.IsMaskedOut(SIMD::Point(3, 0)));
    EXPECT_TRUE(plain.IsMaskedOut(SIMD::Point(0, -1)));
    EXPECT_FALSE(plain.IsMaskedOut(SIMD::Point(2, 0)));
    ASSERT_TRUE(plain.GetColorAt(out, SIMD::Point(0, 0), 0));
    // Red and blue trade places and the alpha byte is dropped: 0xFF102030 becomes 0x00302010.
    EXPECT_EQ(out, 0x302010u); // red in the low byte
    const PaletteColor saved = Kestrova::transparentColor;
    for (const std::uint32_t transparent : {0xFF000000u, 0x00FFFFFFu}) {
        Kestrova::transparentColor = PaletteColor(transparent);
        for (const std::int32_t x : {1, 2}) {
            ASSERT_TRUE(plain.GetColorAt(out, SIMD::Point(x, 0), 0));
            // Both pixels with alpha 0 give the same answer, so the white under the first one is
            // ignored. With transparentColor at 0xFF000000 the answer is 0, otherwise it is
            // transparentColor itself.
            EXPECT_EQ(out, transparent == 0xFF000000u ? 0u : 0x00FFFFFFu) << x;
        }
    }
    Kestrova::transparentColor = saved;
    EXPECT_FALSE(plain.GetColorAt(out, SIMD::Point(-1, 0), 0));
}

TEST(PixelOps, UsedColorsLeaveAnEmptyAnswerAlone)
{
    ViewBitmap w;
    // A chequered image of opaque blue and all-zero pixels.
    fillWrapper(w, 4, 2, [](std::int32_t x, std::int32_t y) { return (x + y) % 2 ? 0xFF0000FFu : 0u; });
    w.viewModeColors = {0xFF0000FFu};
    std::set<PaletteColor> out;
    // Blue is left out because it is a view mode colour, and the zero pixels are never reported,
    // so nothing is found and the answer is false.
    EXPECT_FALSE(w.UsedColors(out));
    EXPECT_TRUE(out.empty());
    out.insert(PaletteColor::fromRgb(1, 2, 3));
    const auto kept = out;
    // Again nothing new is found, but the set already holds an entry, so the answer is true and
    // the entry stays.
    EXPECT_TRUE(w.UsedColors(out));
    EXPECT_EQ(out, kept);
    w.viewModeColors.clear();
    out.clear();
    EXPECT_TRUE(w.UsedColors(out));
    // With the view mode colours gone, blue is reported, and it is still the only one.
    EXPECT_EQ(out, std::set<PaletteColor>{PaletteColor::fromRgb(0, 0, 255)});
}

TEST(PixelOps, ClipboardDibPerViewMode)
{
    struct DibCase {
        std::int32_t mode;
        std::int32_t bits;
    };
    // The view mode decides the bit count of the block: 8 for mode 0, 24 for mode 1, and 32 for
    // modes 2 and 3.
    for (const DibCase c : {DibCase{0, 8}, DibCase{1, 24}, DibCase{2, 32}, DibCase{3, 32}}) {
        ViewBitmap w;
        fillWrapper(w, 2, 1, [](std::int32_t x, std::int32_t) { return x == 0 ? 0x40102030u : 0u; });
        w.viewMode = c.mode;
        HGLOBAL dib = w.CreateDIB(1);
        ASSERT_NE(dib, nullptr);
        auto* header = static_cast<const Kestrova::BITMAPV5HEADER*>(GlobalLock(dib));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->bV5BitCount, c.bits) << c.mode;
        EXPECT_LT(header->bV5Height, 0) << "top-down";
        // At 8 bits, a table of 256 four-byte entries stands between the header and the pixels.
        const std::uint8_t* pixels =
            reinterpret_cast<const std::uint8_t*>(header) + header->bV5Size + (c.bits == 8 ? 256 * 4 : 0);
        if (c.bits == 8) {
            // The 8-bit form shows inverted alpha: 0x40 gives 191, and the fully transparent
            // second pixel gives 255.
            EXPECT_EQ(pixels[0], 255 - 0x40);
            EXPECT_EQ(pixels[1], 255);
        } else if (c.bits == 24) {
            // Blue comes first, and the second pixel starts at byte 3, straight after the three
            // bytes of the first.
            EXPECT_EQ(pixels[0], 0x30);
            EXPECT_EQ(pixels[3], 255) << "transparent black becomes white";
            EXPECT_EQ(pixels[4], 255);
        } else {
            std::uint32_t first;
            std::memcpy(&first, pixels, 4);
            // At 32 bits the pixel keeps its alpha and its colour bytes.
            EXPECT_EQ(first, 0x40102030u);
        }
        GlobalUnlock(dib);
        GlobalFree(dib);
    }
    ViewBitmap none;
    const Thrown thrown = thrownBy([&] { none.CreateDIB(0); });
    EXPECT_EQ(thrown.what, "!HasBitmap");
    EXPECT_EQ(thrown.trace, QStringList{"ImgBase"});
}

TEST(PixelOps, RotateKindsChooseTheirType)
{
    // Kind 4 must select rotate type 3, while kinds 2 and 7 both end up as type 1.
    for (const std::int16_t kind : {std::int16_t(2), std::int16_t(4), std::int16_t(7)}) {
        ViewBitmap w;
        fillWrapper(w, 7, 5, paint);
        SIMD::Raster::ImageARGB32 expected(false);
        // Gives the target unrelated content of another size to begin with, so the comparison
        // cannot succeed on leftovers of the picture being rotated.
        makeOther(expected);
        SIMD::Raster::ImageARGB32 src(false);
        // The source has to be cloned before w.Rotate replaces the wrapper's image.
        src.source().cloneImageSource(w.image.source());
        SIMD::Raster::rotate(expected, src, 30.25f, SIMD::Raster::RotateType{kind == 4 ? 3 : 1}, true, 0x00FFFFFFu);
        // The wrapper takes the angle in hundredths of a degree: 3025 is the 30.25 passed to the
        // reference call.
        w.Rotate(3025, true, 0x00FFFFFFu, kind);
        // Sizes must agree before the rows are compared, as the loop below runs over the expected
        // height and width in both images. Rows are compared one at a time over their pixel bytes,
        // so stride and padding may differ.
        ASSERT_EQ(w.image.source().size(), expected.source().size()) << kind;
        for (std::int32_t y = 0; y < expected.source().height(); ++y)
            ASSERT_EQ(std::memcmp(w.image.source().start() + y * w.image.source().strideBytes(),
                                  expected.source().start() + y * expected.source().strideBytes(),
                                  std::size_t(expected.source().width()) * 4),
                      0)
                << kind << " row " << y;
        EXPECT_TRUE(w.image.changed());
    }
}

TEST(PixelOps, AnInvalidImageRaisesTheOperationsTextOnce)
{
    SIMD::Raster::ImageARGB32 source(false);
    makeOther(source);
    ViewBitmap none;
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { none.IntensityDetect(10, 20); },
             [&] { none.Rotate(100, false, 0, 1); },
         }) {
        const Thrown thrown = thrownBy(call);
        EXPECT_FALSE(thrown.what.empty());
        // Exactly one entry: the error is tagged once on its way out, even if it passes through
        // more than one of the wrapper's functions.
        EXPECT_EQ(thrown.trace, QStringList{"ImgBase"}) << thrown.what;
    }
}
