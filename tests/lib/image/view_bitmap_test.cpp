// The view bitmaps' channel operations: the dispatchers, inversion and
// histograms inside a mask, noise and white balance outside it, and the
// 8-bit marks against a reference.
#include "support/image_test_support.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace imagetest;
using Kestrova::ViewBitmap;
using Kestrova::ViewBitmap8;

namespace {

constexpr std::int32_t W = 11, H = 7;

// Gives the four bytes of a pixel different ramps, so a mix-up of channels shows. With x up to 10
// and y up to 6 the bytes peak at 160, 206, 190 and 67, so none spills into its neighbour;
// enlarging W or H can break this. Pixel (2, 1) is 0x53292009.
std::uint32_t pattern(std::int32_t x, std::int32_t y)
{
    return std::uint32_t(0x40 + x * 9 + y) << 24 | std::uint32_t(x * 20 + y) << 16 | std::uint32_t(y * 30 + x) << 8 |
           std::uint32_t(x * y + 7);
}

// A 32-bit mask allowing the pixels where (x + y) % 3 != 0 (or none).
void maskSome(ViewBitmap& w, bool none = false)
{
    w.mask.release();
    w.mask.create(SIMD::Size(W, H));
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            reinterpret_cast<std::uint32_t*>(w.mask.source().start() + y * w.mask.source().strideBytes())[x] =
                !none && (x + y) % 3 ? 0xFFFFFFFFu : 0u;
}

// Must state the same rule as maskSome, because the tests work out their expected pixels from it.
bool allowed(std::int32_t x, std::int32_t y) { return (x + y) % 3 != 0; }

} // namespace

TEST(ViewBitmapOps, RemapChannelPicksItsChannels)
{
    // Indexed by the channel selector: 0 covers the three colour bytes, 1 to 3 one byte each from
    // high to low, and 4 none.
    const std::uint32_t channelMasks[5] = {0x00FFFFFFu, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    for (std::int16_t select = 0; select <= 4; ++select) {
        ViewBitmap w;
        fillWrapper(w, W, H, pattern);
        for (int i = 0; i < 256; ++i)
            w.lookUpTable[i] = std::uint8_t(255 - i);
        // Filling may have raised the flag, so it is lowered here to show what RemapChannel does
        // by itself. Selector 4 must leave it down.
        w.image.changed() = false;
        w.RemapChannel(select);
        for (std::int32_t y = 0; y < H; ++y)
            for (std::int32_t x = 0; x < W; ++x)
                ASSERT_EQ(pixelAt(w, x, y), pattern(x, y) ^ channelMasks[select]) << select << " " << x << "," << y;
        EXPECT_EQ(w.image.changed(), select != 4) << select;
    }
}

TEST(ViewBitmapOps, InvertAInsideTheMaskOnly)
{
    ViewBitmap w;
    fillWrapper(w, W, H, pattern);
    maskSome(w);
    w.image.changed() = false;
    EXPECT_TRUE(w.InvertA());
    // Allowed pixels have their top byte flipped and keep the other three; the rest must come
    // through untouched.
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            ASSERT_EQ(pixelAt(w, x, y), pattern(x, y) ^ (allowed(x, y) ? 0xFF000000u : 0u)) << x << "," << y;
    EXPECT_TRUE(w.image.changed());

    // A mask selecting nothing: no pixel changes, the inversion still ran.
    ViewBitmap n;
    fillWrapper(n, W, H, pattern);
    maskSome(n, true);
    EXPECT_TRUE(n.InvertA());
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            ASSERT_EQ(pixelAt(n, x, y), pattern(x, y));
}

TEST(ViewBitmapOps, HistogramsCountTheMaskedPixels)
{
    ViewBitmap w;
    fillWrapper(w, W, H, pattern);
    maskSome(w);
    std::uint32_t expected[256] = {};
    std::uint32_t selectedCount = 0;
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            if (allowed(x, y))
                ++expected[pattern(x, y) & 0xFF], ++selectedCount;
    std::uint32_t counts[256];
    // Starting from 99 in place of 0 makes the sums wrong if HistogramB adds to old counts instead
    // of clearing them first.
    std::fill(std::begin(counts), std::end(counts), 99u);
    w.HistogramB(counts);
    // The mask lets 51 of the 77 pixels through, so that is the sum expected here.
    EXPECT_EQ(std::accumulate(std::begin(counts), std::end(counts), 0u), selectedCount);
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(expected)));
    // Selector 3 has to give the same low-byte counts as HistogramB, this time in the bitmap's own
    // array.
    w.HistogramChannel(3);
    EXPECT_TRUE(std::equal(std::begin(w.histogramCounts), std::end(w.histogramCounts), std::begin(expected)));
    // Without a mask each of the 77 pixels counts once.
    w.mask.release();
    w.HistogramChannel(0);
    EXPECT_EQ(std::accumulate(std::begin(w.histogramCounts), std::end(w.histogramCounts), 0u), std::uint32_t(W * H));
}

TEST(ViewBitmapOps, NoiseAndWhiteBalanceStayInsideTheMask)
{
    const std::vector<std::pair<const char*, std::function<void(ViewBitmap&)>>> cases = {
        {"AddNoiseRGB", [](ViewBitmap& w) { w.AddNoiseRGB({60}); }},
        {"AddNoiseChannel 2", [](ViewBitmap& w) { w.AddNoiseChannel({60}, 2); }},
        {"AddNoiseRGBA", [](ViewBitmap& w) { w.AddNoiseRGBA({60}); }},
        {"WhiteBalance", [](ViewBitmap& w) { w.WhiteBalance(0); }},
        {"StretchIntensityRGB", [](ViewBitmap& w) { w.StretchIntensityRGB(true); }},
        {"IntensityDetectR", [](ViewBitmap& w) { w.IntensityDetectR(10, 90); }},
    };
    // Just the pixels outside the mask are compared, which needs no knowledge of the noise values
    // or of the balance that was computed inside it.
    for (const auto& [name, run] : cases) {
        ViewBitmap w;
        fillWrapper(w, W, H, pattern);
        maskSome(w);
        run(w);
        for (std::int32_t y = 0; y < H; ++y)
            for (std::int32_t x = 0; x < W; ++x)
                if (!allowed(x, y)) {
                    ASSERT_EQ(pixelAt(w, x, y), pattern(x, y)) << name << " at " << x << "," << y;
                }
    }
}

TEST(ViewBitmapOps, MarksFollowTheOtherImage)
{
    constexpr std::uint32_t key = 0xFF00FF00u;
    ViewBitmap other;
    // The key stands where x * y is not a multiple of 4. Row 0 and column 0 are therefore free of
    // it, (1, 1) holds it and (2, 2) does not.
    fillWrapper(other, W, H, [](std::int32_t x, std::int32_t y) { return (x * y) % 4 ? key : 0xFF000000u; });
    const SIMD::Point offset(0, 0);
    for (const bool differs : {false, true}) {
        for (const bool withMask : {false, true}) {
            ViewBitmap8 w;
            w.image.create(SIMD::Size(W, H));
            w.image.source().start();
            // The stride may be wider than W, so each row is filled on its own. The value 1 stands
            // for unmarked and differs from both marks used below.
            for (std::int32_t y = 0; y < H; ++y)
                std::fill_n(w.image.source().start() + y * w.image.source().strideBytes(), W, std::uint8_t(1));
            if (withMask) {
                w.mask.create(SIMD::Size(W, H));
                for (std::int32_t y = 0; y < H; ++y)
                    for (std::int32_t x = 0; x < W; ++x)
                        w.mask.source().start()[y * w.mask.source().strideBytes() + x] = allowed(x, y) ? 255 : 0;
            }
            const SIMD::Rect changed = differs ? w.MarkWhereOtherDiffers(key, 9, other, offset)
                                               : w.MarkWhereOtherEquals(key, 9, other, offset);
            EXPECT_TRUE(changed.isValid());
            EXPECT_TRUE(w.image.changed());
            for (std::int32_t y = 0; y < H; ++y)
                for (std::int32_t x = 0; x < W; ++x) {
                    // Comparing with differs flips the test for the second operation. Pixel (1, 1)
                    // holds the key and is allowed, so it becomes 9 under the equality mark and
                    // stays 1 under the difference mark, with or without the mask.
                    const bool hit = (pixelAt(other, x, y) == key) != differs && (!withMask || allowed(x, y));
                    ASSERT_EQ(w.image.source().start()[y * w.image.source().strideBytes() + x], hit ? 9 : 1)
                        << differs << withMask << " at " << x << "," << y;
                }
            // The pixel at (0, 0) has product 0 and so is not the key; with nothing to mark, the
            // returned rectangle must be invalid.
            const SIMD::Rect inRect = w.MarkWhereOtherEqualsInRect(SIMD::Rect(0, 0, 0, 0), key, 3, other, offset);
            EXPECT_FALSE(inRect.isValid()) << "(0, 0) of the other image is not the key";
        }
    }
}

TEST(ViewBitmapOps, AnInvalidImageRaisesTheOperationsTextOnce)
{
    // No image is created, so each call below has to throw.
    ViewBitmap none;
    std::uint8_t table[256] = {};
    std::uint32_t counts[256];
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { none.RemapR(table); },
             [&] { none.HistogramB(counts); },
             [&] { none.AddNoiseRGB({10}); },
             [&] { none.IntensityDetectRGB(1, 2); },
         }) {
        const Thrown thrown = thrownBy(call);
        EXPECT_FALSE(thrown.what.empty());
        // Comparing the whole list also catches a trace name that was added twice on the way out.
        EXPECT_EQ(thrown.trace, QStringList{"ViewBitmap"}) << thrown.what;
    }
}
