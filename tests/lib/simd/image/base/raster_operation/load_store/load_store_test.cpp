// The load and store entries against per-pixel rules, over raw rows at odd
// addresses and strides of both signs, rectangles at every alignment and
// partly outside either side.
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"

#include "lib/simd/block/streaming.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace SIMD::Raster;
using RasterTest::invalidArgumentText;
using RasterTest::RawRows;

namespace {

// Raw rows may start at any byte address, so the four bytes are copied out with memcpy. Reading
// them through a std::uint32_t pointer would be undefined for a misaligned address.
std::uint32_t word(const std::uint8_t* p)
{
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// Reference rule for a premultiplying load: each colour byte becomes (c * (a + 1)) >> 8 and the
// alpha byte is kept. Adding 1 makes full alpha exact, since a = 255 multiplies by 256 and the
// shift undoes it. With a = 0 the factor is 1, and any byte shifted right by 8 gives 0. In
// between, c = 128 and a = 128 give 128 * 129 = 16512, which shifts down to 64.
std::uint32_t premultiplied(std::uint32_t w)
{
    const std::uint32_t m = (w >> 24) + 1;
    std::uint32_t out = w & 0xFF000000u;
    // Each channel is isolated before the multiplication. The largest product, 255 * 256 = 65280,
    // still fits in 16 bits, so after the shift no channel can carry into its neighbour.
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((w >> shift) & 0xFFu) * m) >> 8) << shift;
    return out;
}

// Fills every pixel with a sequence that depends on the seed alone, so two images of one size
// filled with the same seed are equal. About one pixel in three comes from the fixed list; the
// others are random words.
void fillImage(ImageSource32& image, unsigned seed)
{
    RasterTest::Random random(seed);
    // The zero word matters to the store32_0RGB rule, which treats it apart from all other pixels
    // and which random words would hardly ever hit. The last word has four different bytes, so a
    // swapped channel shows.
    const std::uint32_t some[] = {0u, 0xFF000000u, 0x00FFFFFFu, 0xFFFFFFFFu, 0x00FF0000u, 0x80402010u};
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            *image.pixel(x, y) = random() % 3 ? std::uint32_t(random()) : some[random() % 6];
}

using RasterTest::pixelsOf;

using LoadEntry = bool (*)(ImageSource32&, const SIMD::Rect&, const RawBuffer&, const SIMD::Point&,
                           const std::uint32_t*);

// One load entry together with an independent statement of its result, which lets a single checker
// serve all entries.
struct LoadCase {
    const char* name;
    LoadEntry entry;
    std::int32_t pixByte;
    // Takes the address of one raw pixel, reads pixByte bytes from it and returns the image pixel
    // that the load must write.
    std::function<std::uint32_t(const std::uint8_t*)> rule;
};

// load32_A000 turns a gray byte into inverted alpha with zero colour: 0x80 becomes 0x7F000000. The
// pixByte given here must agree with the entry, because a raw buffer of another pixel size is
// rejected, as CheckTextsInTheirOrder shows.
std::vector<LoadCase> loads()
{
    return {
        {"load32_A000", load32_A000, 1, [](const std::uint8_t* p) { return std::uint32_t(255 - *p) << 24; }},
        {"load32_FRGB", load32_FRGB, 4, [](const std::uint8_t* p) { return word(p) | 0xFF000000u; }},
        {"load32_premultiplied", load32_premultiplied, 4, [](const std::uint8_t* p) { return premultiplied(word(p)); }},
        {"load32_ARGB", load32_ARGB, 4, [](const std::uint8_t* p) { return word(p); }},
    };
}

// Image pixel (L + i, T + j) pairs with raw pixel (sx + i, sy + j) for a load;
// raw (L + i, T + j) with image (sx + i, sy + j) for a store. Pairs with both
// sides inside are copied.
void expectLoad(const LoadCase& c, ImageSource32& image, RawRows& raw, const SIMD::Rect& dstRect,
                const SIMD::Point& srcPos, const std::string& where)
{
    // The image gets known content first. Pixels outside the pairing then have an expected value
    // too, and a write beyond the clipped rectangle is caught by the full comparison below.
    fillImage(image, 3);
    std::vector<std::uint32_t> expected = pixelsOf(image);
    bool any = false;
    // Right and bottom are inclusive, hence the <= in both loops. The walk covers the unclipped
    // rectangle and drops pairs one at a time, so it shares no clipping arithmetic with the code
    // under test. That also means the rectangle has to be small enough to walk.
    for (std::int32_t j = 0; j <= dstRect.bottom() - dstRect.top(); ++j)
        for (std::int32_t i = 0; i <= dstRect.right() - dstRect.left(); ++i) {
            const std::int32_t x = dstRect.left() + i, y = dstRect.top() + j;
            const std::int32_t u = srcPos.x() + i, v = srcPos.y() + j;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || u < 0 || v < 0 || u >= raw.width ||
                v >= raw.height)
                continue;
            // Set by the first pair that survives. An entry must return true exactly when at least
            // one pixel was there to copy.
            any = true;
            expected[std::size_t(y) * image.width() + x] = c.rule(raw.memory.data() + raw.offsetOf(u, v));
        }
    const std::uint32_t zero = 0;
    // Has to be alive before the entry is called, because a load without overlap raises an
    // assertion report. The last check of this function counts those reports: one without overlap,
    // none otherwise.
    RasterTest::AssertionCatcher catcher;
    EXPECT_EQ(c.entry(image, dstRect, raw.buffer(), srcPos, &zero), any) << c.name << " " << where;
    ASSERT_TRUE(pixelsOf(image) == expected) << c.name << " " << where;
    // A load must leave its source bytes alone, including those between and around the rows.
    ASSERT_EQ(raw.memory, raw.original) << c.name << " " << where;
    EXPECT_EQ(RasterTest::AssertionCatcher::reports().size(), any ? 0u : 1u);
}

using Store = std::function<bool(const RawBuffer&, const SIMD::Rect&, const ImageSource32&, const SIMD::Point&)>;

// Counterpart of LoadCase for the other direction. The entry is a std::function because the store
// entries take different numbers of trailing pointers; the lambdas in stores() bind these to give
// one signature.
struct StoreCase {
    const char* name;
    Store entry;
    std::int32_t pixByte;
    // Writes pixByte bytes at the given raw address from one image pixel. The address may be
    // misaligned.
    std::function<void(std::uint8_t*, std::uint32_t)> rule;
};

std::vector<StoreCase> stores()
{
    // Static storage is needed: the lambdas use these values without capturing them and run after
    // stores() has returned.
    static const std::uint32_t white = 0x00FFFFFFu, zero = 0;
    return {
        {"store32_0RGB",
         [](const RawBuffer& d, const SIMD::Rect& r, const ImageSource32& s, const SIMD::Point& p) {
             return store32_0RGB(d, r, s, p, &white, &white);
         },
         4,
         [](std::uint8_t* d, std::uint32_t p) {
             // A pixel of all zeros becomes white, and any other pixel just loses its alpha byte.
             // Opaque black 0xFF000000 therefore stores 0, while 0 stores 0x00FFFFFF.
             const std::uint32_t w = p == 0 ? 0x00FFFFFFu : p & 0x00FFFFFFu;
             std::memcpy(d, &w, 4);
         }},
        {"store8_A000",
         [](const RawBuffer& d, const SIMD::Rect& r, const ImageSource32& s, const SIMD::Point& p) {
             return store8_A000(d, r, s, p, &zero);
         },
         1, [](std::uint8_t* d, std::uint32_t p) { *d = std::uint8_t(255 - (p >> 24)); }},
    };
}

// Here dstRect lies in raw coordinates and srcPos in image coordinates, the reverse of expectLoad.
// Otherwise the pairing is worked out in the same way.
void expectStore(const StoreCase& c, ImageSource32& image, RawRows& raw, const SIMD::Rect& dstRect,
                 const SIMD::Point& srcPos, const std::string& where)
{
    fillImage(image, 4);
    const std::vector<std::uint32_t> before = pixelsOf(image);
    // Memory and expectation start from the same bytes. Gaps between rows, guard bytes and pixels
    // outside the overlap must therefore come out unchanged, or the comparison of the whole memory
    // fails.
    raw.memory = raw.original;
    std::vector<std::uint8_t> expected = raw.original;
    bool any = false;
    for (std::int32_t j = 0; j <= dstRect.bottom() - dstRect.top(); ++j)
        for (std::int32_t i = 0; i <= dstRect.right() - dstRect.left(); ++i) {
            const std::int32_t x = dstRect.left() + i, y = dstRect.top() + j;
            const std::int32_t u = srcPos.x() + i, v = srcPos.y() + j;
            if (x < 0 || y < 0 || x >= raw.width || y >= raw.height || u < 0 || v < 0 || u >= image.width() ||
                v >= image.height())
                continue;
            any = true;
            c.rule(expected.data() + raw.offsetOf(x, y), *image.pixel(u, v));
        }
    RasterTest::AssertionCatcher catcher;
    EXPECT_EQ(c.entry(raw.buffer(), dstRect, image, srcPos), any) << c.name << " " << where;
    ASSERT_TRUE(raw.memory == expected) << c.name << " " << where;
    // The image is only read by a store, so every pixel must still be what fillImage wrote.
    ASSERT_TRUE(pixelsOf(image) == before) << c.name << " " << where;
}

// Most widths sit just below, at or just above a power of two, where a row splits differently into
// blocks and leftover pixels. The largest also sets the image size the alignment tests need.
const std::int32_t widths[] = {1,   3,   7,   8,   9,   15,  16,  17,  31,  32,  33, 127,
                               128, 129, 131, 140, 257, 511, 512, 513, 543, 544, 600};

// Runs check(raw rows, width, image-side start, where) over every width,
// start column, raw-row misalignment and row order; stops at the first
// fatal failure.
template <class Check>
void forEachPlacement(std::int32_t pixByte, Check&& check)
{
    // Gives 23 widths * 6 start columns * 3 misalignments * 2 row orders = 828 placements for each
    // entry.
    for (std::int32_t width : widths)
        for (std::int32_t left : {0, 1, 3, 7, 8, 13})
            for (std::size_t misalignment : {0, 1, 3})
                for (bool bottomUp : {false, true}) {
                    // Five spare columns leave room for the callers' raw start columns of 2 and 3:
                    // with start 3 the last column used is width + 2, and the rows end at width +
                    // 4. Nothing is clipped sideways in these sweeps.
                    RawRows raw(width + 5, 3, pixByte, 3, bottomUp, misalignment, unsigned(width));
                    const std::string where = "width " + std::to_string(width) + " left " + std::to_string(left) +
                                              " misalignment " + std::to_string(misalignment) +
                                              (bottomUp ? " bottom-up" : "");
                    check(raw, width, left, where);
                    // An ASSERT inside the check only returns from the function that contains it.
                    // Without this test the sweep would go on and report the same failure for
                    // hundreds of placements.
                    if (testing::Test::HasFatalFailure())
                        return;
                }
}

} // namespace

TEST(LoadStore, LoadsFollowTheirPixelRulesAtEveryAlignment)
{
    for (const LoadCase& c : loads()) {
        ImageSource32 image(false);
        // The widest placement ends at column 13 + 600 - 1 = 612, so 620 columns hold it with
        // pixels to spare on the right. These spare pixels reveal a row that runs on too far.
        image.create(SIMD::Size(620, 4));
        forEachPlacement(c.pixByte, [&](RawRows& raw, std::int32_t width, std::int32_t left, const std::string& where) {
            // Image rows 1 to 3 receive raw rows 0 to 2, so image row 0 must stay as it was. The
            // different row starts also expose an offset applied to the wrong side.
            expectLoad(c, image, raw, SIMD::Rect(left, 1, left + width - 1, 3), SIMD::Point(2, 0), where);
        });
        // The return in forEachPlacement leaves only that function, so the failure has to be
        // tested again here to skip the remaining entries.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(LoadStore, StoresFollowTheirPixelRulesAtEveryAlignment)
{
    for (const StoreCase& c : stores()) {
        ImageSource32 image(false);
        image.create(SIMD::Size(620, 4));
        forEachPlacement(c.pixByte, [&](RawRows& raw, std::int32_t width, std::int32_t left, const std::string& where) {
            // For stores the varying start column is on the image side, while the raw side always
            // starts at column 3. Raw rows 0 to 2 receive image rows 1 to 3.
            expectStore(c, image, raw, SIMD::Rect(3, 0, 3 + width - 1, 2), SIMD::Point(left, 1), where);
        });
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(LoadStore, RectanglesPartlyOutsideEitherSideKeepTheirPairing)
{
    struct Case {
        SIMD::Rect rect;
        SIMD::Point pos;
    } cases[] = {
        {SIMD::Rect(-3, 0, 20, 3), SIMD::Point(0, 0)},  // image column 0 receives raw column 3
        {SIMD::Rect(4, 0, 20, 3), SIMD::Point(-2, 0)},  // image columns 4 and 5 are not written
        {SIMD::Rect(0, -2, 79, 9), SIMD::Point(0, -1)}, // larger than both sides
        {SIMD::Rect(30, 1, 39, 1), SIMD::Point(0, 0)},  // one row
        {SIMD::Rect(70, 0, 90, 3), SIMD::Point(0, 0)},  // entirely right of the image
        {SIMD::Rect(0, 0, 5, 3), SIMD::Point(40, 0)},   // entirely right of the raw rows
    };
    // The destination is 64 by 4 and the source 30 by 5 in both directions, so each case has the
    // same overlap for loads and stores. In the case larger than both sides, destination row 0 is
    // reached at j = 2 and pairs with source row 1; source rows 1 to 4 fill destination rows 0 to
    // 3, in columns 0 to 29.
    for (const Case& c : cases) {
        const std::string where = "rect " + std::to_string(c.rect.left()) + "," + std::to_string(c.rect.top());
        for (const LoadCase& load : loads()) {
            ImageSource32 image(false);
            image.create(SIMD::Size(64, 4));
            RawRows raw(30, 5, load.pixByte, 0, true, 1, 8);
            expectLoad(load, image, raw, c.rect, c.pos, where);
        }
        for (const StoreCase& store : stores()) {
            ImageSource32 image(false);
            image.create(SIMD::Size(30, 5));
            RawRows raw(64, 4, store.pixByte, 0, false, 2, 9);
            expectStore(store, image, raw, c.rect, c.pos, where);
        }
    }
}

TEST(LoadStore, RectangleReachingTheEndOfTheRangeClipsToItsOverlap)
{
    // Its width does not fit in 32 bits; the overlap with both sides does.
    ImageSource32 image(false);
    image.create(SIMD::Size(8, 4));
    std::vector<std::uint32_t> raw(8 * 4);
    // Every pixel gets its own value, so a shifted row or column cannot go unnoticed. The largest,
    // 31 * 0x010203 = 0x1F3E5D, stays below the alpha byte.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = 0xFF000000u | std::uint32_t(i * 0x010203u);
    const std::uint32_t zero = 0;
    RasterTest::AssertionCatcher catcher;
    // Columns 0 to 2147483647 make a width of 2^31, one more than a signed 32-bit integer can
    // hold. The overlap is the whole 8 by 4 image, so the result must equal the raw words.
    EXPECT_TRUE(load32_ARGB(image, SIMD::Rect(0, 0, std::numeric_limits<std::int32_t>::max(), 3),
                            RawBuffer(reinterpret_cast<std::uint8_t*>(raw.data()), 32, 4, 128, 8, 4), SIMD::Point(0, 0),
                            &zero));
    EXPECT_EQ(pixelsOf(image), raw);
    EXPECT_TRUE(RasterTest::AssertionCatcher::reports().empty());
}

TEST(LoadStore, BandsOverWorkersGiveTheSingleCallImage)
{
    for (const LoadCase& c : loads()) {
        std::vector<std::uint32_t> results[2];
        for (int run = 0; run < 2; ++run) {
            // Set before the image is created: the image asks for parallel work in both runs, yet
            // its flag comes out true only in the run with eight workers.
            RasterTest::WorkerCount workers(run == 0 ? 1 : 8);
            ImageSource32 image(true);
            image.create(SIMD::Size(300, 1000));
            EXPECT_EQ(image.parallelFlag(), run == 1);
            fillImage(image, 1);
            RawRows raw(290, 1003, c.pixByte, 2, true, 1, 5);
            const std::uint32_t zero = 0;
            // Rectangle row -1 pairs with raw row 2 and is clipped away, so image row 0 takes raw
            // row 3 and row 999 takes raw row 1002, the last one. The 290 raw columns end at image
            // column 292; columns 293 to 299 keep their fill, which is the same in both runs.
            EXPECT_TRUE(c.entry(image, SIMD::Rect(3, -1, 299, 999), raw.buffer(), SIMD::Point(0, 2), &zero));
            results[run] = pixelsOf(image);
        }
        EXPECT_TRUE(results[0] == results[1]) << c.name;
    }
    RasterTest::WorkerCount workers(8);
    ImageSource32 image(true);
    image.create(SIMD::Size(300, 1000));
    fillImage(image, 2);
    // Same seed, so both buffers begin with equal bytes and any difference afterwards comes from
    // the two stores.
    RawRows serial(300, 1000, 4, 0, false, 0, 1), parallel(300, 1000, 4, 0, false, 0, 1);
    const std::uint32_t white = 0x00FFFFFFu;
    EXPECT_TRUE(store32_0RGB(parallel.buffer(), SIMD::Rect(0, 0, 299, 999), image, SIMD::Point(0, 0), &white, &white));
    // The source image carries the flag that a store goes by. Clearing it makes the second call
    // serial although eight workers are still set.
    image.setParallel(false);
    EXPECT_TRUE(store32_0RGB(serial.buffer(), SIMD::Rect(0, 0, 299, 999), image, SIMD::Point(0, 0), &white, &white));
    // Rows of 300 pixels take 1200 bytes and follow each other without gaps, so one comparison
    // covers all 1000 rows.
    EXPECT_TRUE(std::equal(serial.first, serial.first + 1200 * 1000, parallel.first));
}

TEST(LoadStore, RoundTripsAndWorkedValues)
{
    // Every gray value through load32_A000 and back through store8_A000.
    std::vector<std::uint8_t> gray(256);
    for (int v = 0; v < 256; ++v)
        gray[std::size_t(v)] = std::uint8_t(v);
    ImageSource32 image(false);
    image.create(SIMD::Size(256, 1));
    const std::uint32_t zero = 0;
    EXPECT_TRUE(load32_A000(image, SIMD::Rect(0, 0, 255, 0), RawBuffer(gray.data(), 256, 1, 256, 256, 1),
                            SIMD::Point(0, 0), &zero));
    EXPECT_EQ(*image.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(*image.pixel(0x80, 0), 0x7F000000u);
    EXPECT_EQ(*image.pixel(0xFF, 0), 0u);
    // The filler differs from every expected byte but the one at index 0x55, so a byte that the
    // store skips is noticed.
    std::vector<std::uint8_t> back(256, 0x55);
    EXPECT_TRUE(store8_A000(RawBuffer(back.data(), 256, 1, 256, 256, 1), SIMD::Rect(0, 0, 255, 0), image,
                            SIMD::Point(0, 0), &zero));
    EXPECT_EQ(back, gray);

    // In order: the zero pixel that turns white, opaque black that loses its alpha, a red that is
    // already free of alpha, and white that loses its alpha.
    const std::uint32_t words[] = {0u, 0xFF000000u, 0x00FF0000u, 0xFFFFFFFFu};
    const std::uint32_t stored[] = {0x00FFFFFFu, 0u, 0x00FF0000u, 0x00FFFFFFu};
    ImageSource32 four(false);
    four.create(SIMD::Size(4, 1));
    std::memcpy(four.row(0), words, sizeof words);
    std::uint32_t out[4] = {};
    const std::uint32_t white = 0x00FFFFFFu;
    EXPECT_TRUE(store32_0RGB(RawBuffer(reinterpret_cast<std::uint8_t*>(out), 16, 4, 16, 4, 1), SIMD::Rect(0, 0, 3, 0),
                             four, SIMD::Point(0, 0), &white, &white));
    EXPECT_EQ(std::vector<std::uint32_t>(out, out + 4), std::vector<std::uint32_t>(stored, stored + 4));

    // The expected bytes are worked by hand and do not come from premultiplied(). For example 1 *
    // 255 >> 8 = 0, 2 * 128 >> 8 = 1, and 255 * 129 = 32895 >> 8 = 128.
    struct Premultiplied {
        std::uint32_t c, a, expected;
    } worked[] = {{1, 254, 0}, {2, 127, 1}, {128, 128, 64}, {255, 128, 128}, {255, 1, 1}, {200, 0, 0}, {77, 255, 77}};
    for (const Premultiplied& p : worked) {
        const std::uint32_t in = (p.a << 24) | (p.c << 16) | (p.c << 8) | p.c;
        std::vector<std::uint32_t> row(40, in);
        ImageSource32 dst(false);
        dst.create(SIMD::Size(40, 1));
        EXPECT_TRUE(load32_premultiplied(dst, SIMD::Rect(0, 0, 39, 0),
                                         RawBuffer(reinterpret_cast<std::uint8_t*>(row.data()), 160, 4, 160, 40, 1),
                                         SIMD::Point(0, 0), &zero));
        const std::uint32_t expected = (p.a << 24) | (p.expected << 16) | (p.expected << 8) | p.expected;
        EXPECT_EQ(*dst.pixel(0, 0), expected) << p.c << "/" << p.a;  // a pixel of the head
        EXPECT_EQ(*dst.pixel(20, 0), expected) << p.c << "/" << p.a; // a pixel of a block
    }
}

TEST(LoadStore, CheckTextsInTheirOrder)
{
    ImageSource32 image(false), never(false);
    image.create(SIMD::Size(8, 8));
    std::vector<std::uint8_t> memory(1024);
    std::uint8_t* p = memory.data();
    const std::uint32_t zero = 0;
    const SIMD::Rect r(0, 0, 3, 3);
    const SIMD::Point o(0, 0);
    struct Case {
        const char* expected;
        std::function<void()> call;
    };
    // A case may break several rules at once, and the text then tells which check runs first: an
    // image that was never created wins over a null buffer with zero stride. In the oversized
    // case, 0x40000000 * 4 is 2^32, which would wrap to 0 in 32 bits and pass as smaller than
    // 1024. The last buffer starts at byte 224 with stride -32, so its row 7 lies at p.
    const std::vector<Case> cases{
        {"load : dst.isNull", [&] { load32_ARGB(never, r, RawBuffer(nullptr, 0, 4, 0, 0, 0), o, &zero); }},
        {"load : _dst_rect.isEmpty",
         [&] { load32_ARGB(image, SIMD::Rect(), RawBuffer(p, 32, 4, 256, 8, 8), o, &zero); }},
        {"load : _dst_rect.isEmpty",
         [&] {
             // One unset edge is enough to make the whole rectangle count as empty.
             load32_ARGB(image, SIMD::Rect(SIMD::unsetCoordinate, 0, 3, 3), RawBuffer(p, 32, 4, 256, 8, 8), o, &zero);
         }},
        {"load : !posY0", [&] { load32_ARGB(image, r, RawBuffer(nullptr, 32, 4, 256, 8, 8), o, &zero); }},
        {"load : stride == 0", [&] { load32_ARGB(image, r, RawBuffer(p, 0, 4, 256, 8, 8), o, &zero); }},
        {"load : !width", [&] { load32_ARGB(image, r, RawBuffer(p, 32, 4, 256, 0, 8), o, &zero); }},
        {"load : !height", [&] { load32_ARGB(image, r, RawBuffer(p, 32, 4, 256, 8, 0), o, &zero); }},
        {"load : src.pixByte != sizeof(pixel_type)",
         [&] { load32_A000(image, r, RawBuffer(p, 32, 4, 256, 8, 8), o, &zero); }},
        {"load : abs(stride) < width * pixByte",
         [&] { load32_ARGB(image, r, RawBuffer(p, -28, 4, 256, 8, 8), o, &zero); }},
        {"load : allByte < abs(stride) * height",
         [&] { load32_ARGB(image, r, RawBuffer(p, 32, 4, 255, 8, 8), o, &zero); }},
        // An oversized description must not pass by wrapping in 32 bits.
        {"load : allByte < abs(stride) * height",
         [&] { load32_ARGB(image, r, RawBuffer(p, 0x40000000, 4, 1024, 8, 4), o, &zero); }},
        {"load : src.isNull", [&] { store8_A000(RawBuffer(nullptr, 0, 1, 0, 0, 0), r, never, o, &zero); }},
        {"load : src.pixByte != sizeof(pixel_type)",
         [&] { store32_0RGB(RawBuffer(p, 32, 1, 256, 8, 8), r, image, o, &zero, &zero); }},
        // Bottom-up rows: row 0 is the last row in memory.
        {"", [&] { load32_ARGB(image, r, RawBuffer(p + 7 * 32, -32, 4, 256, 8, 8), o, &zero); }},
    };
    for (const Case& c : cases) {
        RasterTest::AssertionCatcher catcher;
        EXPECT_EQ(invalidArgumentText(c.call), c.expected);
    }
    RasterTest::AssertionCatcher catcher;
    // The rectangle is valid but begins at column 8 of an image with columns 0 to 7. That is no
    // invalid argument: the call returns false and leaves a single assertion report.
    EXPECT_FALSE(load32_ARGB(image, SIMD::Rect(8, 0, 20, 3), RawBuffer(p, 32, 4, 256, 8, 8), o, &zero));
    // Fatal on a mismatch, because the next lines index the first report.
    ASSERT_EQ(RasterTest::AssertionCatcher::reports().size(), 1u);
    EXPECT_EQ(RasterTest::AssertionCatcher::reports()[0].condition, "false");
    EXPECT_NE(RasterTest::AssertionCatcher::reports()[0].file.find("load_store"), std::string::npos);
}

TEST(LoadStore, RoutinesNoEntryRuns)
{
    // loadRows32_FRGB_keyed forces alpha before comparing with the key.
    std::vector<std::uint32_t> words(50);
    // The first kind of word equals the key only after its alpha is forced. The second is one
    // below the key and must survive. The third has a varying alpha that must come out as 0xFF:
    // for i = 2, 0x02020202 becomes 0xFF020202.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = i % 3 == 0 ? 0x00FFFFFFu : i % 3 == 1 ? 0xFFFFFFFEu : std::uint32_t(i * 0x01010101u);
    ImageSource32 image(false);
    image.create(SIMD::Size(60, 1));
    const std::uint32_t key = 0xFFFFFFFFu;
    const RawBuffer raw(reinterpret_cast<std::uint8_t*>(words.data()), 200, 4, 200, 50, 1);
    loadRows32_FRGB_keyed(image, SIMD::Rect(5, 0, 54, 0), raw, SIMD::Point(0, 0), &key);
    for (std::int32_t i = 0; i < 50; ++i) {
        const std::uint32_t x = words[std::size_t(i)] | 0xFF000000u;
        EXPECT_EQ(*image.pixel(5 + i, 0), x == key ? 0u : x) << i;
    }

    ImageSource8 gray(false);
    gray.create(SIMD::Size(100, 2));
    // One leading byte puts row 0 at an offset of 1, and the stride of 97 shifts row 1 again.
    // Multiplying by 7 below gives 195 different bytes modulo 256, so misplaced bytes show up.
    std::vector<std::uint8_t> bytes(2 * 97 + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7);
    const RawBuffer raw8(bytes.data() + 1, 97, 1, 194, 97, 2);
    loadRows8(gray, SIMD::Rect(1, 0, 97, 1), raw8, SIMD::Point(0, 0));
    std::vector<std::uint8_t> back(bytes.size(), 0);
    const RawBuffer back8(back.data() + 1, 97, 1, 194, 97, 2);
    // The rectangle names the image side in both calls, and the point names the raw side. The
    // store thus reads back exactly the columns 1 to 97 that the load wrote.
    storeRows8(back8, SIMD::Point(0, 0), gray, SIMD::Rect(1, 0, 97, 1));
    EXPECT_TRUE(std::equal(back.begin() + 1, back.end(), bytes.begin() + 1));

    std::vector<std::uint8_t> rows(3 * 70, 0);
    const std::uint8_t v8 = 0xAB;
    fillRows8(RawBuffer(rows.data(), 70, 1, 210, 70, 3), SIMD::Rect(2, 1, 66, 1), &v8);
    // Row 1 begins at byte 70, so columns 2 to 66 are bytes 72 to 136 inclusive. All other bytes,
    // rows 0 and 2 included, must still be 0.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], (i >= 72 && i <= 136) ? 0xAB : 0) << i;
    std::vector<std::uint8_t> rows32(3 * 4 * 40 + 1, 0);
    const std::uint32_t v32 = 0x11223344u;
    fillRows32(RawBuffer(rows32.data() + 1, 160, 4, 480, 40, 3), SIMD::Rect(3, 2, 38, 2), &v32);
    // Row 2 starts 2 * 160 = 320 bytes after the odd start address, which is why the pixels are
    // read through word().
    for (std::int32_t x = 0; x < 40; ++x)
        EXPECT_EQ(word(rows32.data() + 1 + 320 + 4 * x), (x >= 3 && x <= 38) ? v32 : 0u) << x;
}

// Loads whose image side covers more than streamingStoreBytes store their
// blocks past the caches: the same pixels, serial and in bands.
TEST(LoadStore, LoadsLargerThanTheCachesWriteTheSamePixels)
{
    const std::int32_t w = 2001;
    // The divisions round down and lose less than one row, so the three added rows always bring
    // the image above the limit, whatever value the function returns.
    const std::int32_t h = std::int32_t(SIMD::streamingStoreBytes() / 4 / w) + 3;
    for (const LoadCase& c : loads()) {
        RawRows raw(w, h, c.pixByte, 5, false, 1, 7);
        for (int workers : RasterTest::workerCounts()) {
            RasterTest::WorkerCount count(workers);
            ImageSource32 image(true);
            image.create(SIMD::Size(w, h));
            image.fill(0x12345678u);
            const std::uint32_t zero = 0;
            // Starting at column 1 puts the first written pixel four bytes into each row. Image
            // column x pairs with raw column x - 1, and column 0 must keep the fill value.
            EXPECT_TRUE(c.entry(image, SIMD::Rect(1, 0, w - 1, h - 1), raw.buffer(), SIMD::Point(0, 0), &zero));
            // Mismatches are counted and checked once per run; an expectation per pixel could
            // print millions of messages.
            std::size_t wrong = 0;
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x) {
                    const std::uint32_t expected =
                        x == 0 ? 0x12345678u : c.rule(raw.memory.data() + raw.offsetOf(x - 1, y));
                    wrong += *image.pixel(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0u) << c.name << " workers " << workers;
        }
    }
}
