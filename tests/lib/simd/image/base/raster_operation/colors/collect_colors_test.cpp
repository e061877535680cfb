// The distinct colour collection against a sorted-unique reference, plain
// and masked, over the four list types, serial and parallel.
#include "lib/simd/image/base/raster_operation/colors/collect_colors.h"

#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;
using ColorSet = std::set<std::uint32_t>;

// The values of the selected pixels inside the list's rectangles, minus 0,
// and whether some rectangle met the image (and the mask image).
bool referenceColors(ColorSet& out, const Grid<std::uint32_t>& image, const Grid<std::uint32_t>* mask,
                     const RectList& list)
{
    // The two single forms read list.rect and the other two read list.rects, so the loop below
    // handles one vector in either case. The offset counts only for the two moved forms and is
    // taken as 0 for the others.
    const bool single = list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset;
    const bool moved = list.type == RectList::OneRectWithOffset || list.type == RectList::RectsWithOffset;
    const std::vector<SIMD::Rect> rects = single ? std::vector<SIMD::Rect>{list.rect} : list.rects;
    // The offsets are 64-bit, so adding them to a rectangle's edges below cannot overflow.
    const std::int64_t ox = moved ? list.offset.x() : 0, oy = moved ? list.offset.y() : 0;
    std::vector<std::uint32_t> values;
    bool result = false;
    for (const SIMD::Rect& r : rects) {
        if (!r.isValid())
            continue;
        // Edges are inclusive, hence the limits width - 1 and height - 1. Columns -3 to 4 moved by
        // 5 become 2 to 9; columns 30 to 45 without an offset in a 37 wide image become 30 to 36.
        std::int64_t l = std::max<std::int64_t>(r.left() + ox, 0), t = std::max<std::int64_t>(r.top() + oy, 0);
        std::int64_t rt = std::min<std::int64_t>(r.right() + ox, image.width - 1);
        std::int64_t b = std::min<std::int64_t>(r.bottom() + oy, image.height - 1);
        // The mask may be smaller than the image. Clipping to it keeps mask->at inside its grid
        // and makes a rectangle that lies wholly beside the mask count as not met.
        if (mask) {
            rt = std::min<std::int64_t>(rt, mask->width - 1);
            b = std::min<std::int64_t>(b, mask->height - 1);
        }
        if (l > rt || t > b)
            continue;
        // Set before any pixel is looked at: a rectangle that meets the image gives true even when
        // the mask selects nothing in it or every pixel is 0.
        result = true;
        // Overlapping rectangles push the same pixels again; the sort and unique below remove the
        // repeats.
        for (std::int64_t y = t; y <= b; ++y)
            for (std::int64_t x = l; x <= rt; ++x)
                if (!mask || mask->at(std::int32_t(x), std::int32_t(y)) == 0xFFFFFFFFu)
                    values.push_back(image.at(std::int32_t(x), std::int32_t(y)));
    }
    // std::unique drops only neighbouring repeats, so the values must be sorted first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    // Cleared on both results, so what the caller had in the set never survives, not even when
    // false is returned.
    out.clear();
    if (result)
        for (std::uint32_t v : values)
            if (v != 0)
                out.insert(v);
    return result;
}

// Builds a random list of the wanted type. The comparison with OneRectWithOffset relies on the two
// single forms having the lowest type values.
RectList listOfType(RasterTest::Random& random, std::int32_t type, std::int32_t w, std::int32_t h)
{
    auto rect = [&] {
        // Edges run from -10 to w + 9, for w = 37 from -10 to 46, so a rectangle may stick out on
        // any side or miss the image altogether. The min and max below put the edges in order, so
        // the rectangle is never inverted.
        std::int32_t l = std::int32_t(random() % (w + 20)) - 10, r = std::int32_t(random() % (w + 20)) - 10;
        std::int32_t t = std::int32_t(random() % (h + 20)) - 10, b = std::int32_t(random() % (h + 20)) - 10;
        return SIMD::Rect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    };
    const SIMD::Point offset(std::int32_t(random() % 11) - 5, std::int32_t(random() % 11) - 5);
    if (type <= RectList::OneRectWithOffset) {
        RectList list(rect());
        // The list is built from a rectangle alone, so the moved single form is made by setting
        // its type and offset afterwards.
        if (type == RectList::OneRectWithOffset) {
            list.type = type;
            list.offset = offset;
        }
        return list;
    }
    // Three independent rectangles often overlap, so a pixel may be visited more than once without
    // changing the expected set.
    std::vector<SIMD::Rect> rects{rect(), rect(), rect()};
    return type == RectList::Rects ? RectList(rects) : RectList(offset, rects);
}

struct Picture {
    const char* name;
    std::vector<std::uint32_t> palette; // empty: noise
};

TEST(CollectColors, MatchesSortedUniqueReference)
{
    RasterTest::Random random(17);
    const Picture pictures[] = {
        {"uniform", {0xFF336699u}},
        {"flat", {0xFFFFFFFFu, 0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0x00000000u, 0x00FFFFFFu}},
        {"noise", {}},
    };
    struct Size {
        std::int32_t w, h;
        bool parallel;
    };
    const Size sizes[] = {{37, 13, false}, {1, 1, false}, {7, 5, false}, {170, 150, true}, {300, 131, true}};
    // Only 0xFFFFFFFF selects a pixel. The other words have many bits set, or none, and must
    // select nothing.
    const std::vector<std::uint32_t> maskWords = {0, 0xFFFFFFFFu, 0xFF000000u, 0x7FFFFFFFu};
    for (const Size& size : sizes) {
        RasterTest::WorkerCount workers(size.parallel ? 4 : 1);
        for (const Picture& picture : pictures) {
            // Flat pictures in runs: whole groups of one colour.
            Grid<std::uint32_t> grid = RasterTest::randomGrid32(random, size.w, size.h, picture.palette);
            // Each pixel copies the one before it in 22 of 23 cases, which gives runs of about 23
            // pixels or more. The index is linear, so runs also continue across row ends.
            if (!picture.palette.empty())
                for (std::size_t i = 1; i < grid.pixels.size(); ++i)
                    if (random() % 23 != 0)
                        grid.pixels[i] = grid.pixels[i - 1];
            // The mask is a quarter narrower than the image: 28 columns for a width of 37, so the
            // last 9 columns have no mask and must not be collected.
            const Grid<std::uint32_t> maskGrid =
                RasterTest::randomGrid32(random, size.w - size.w / 4, size.h, maskWords);
            auto image = RasterTest::makeImage(grid);
            RasterTest::SkewedView skewed(grid, 5, 3);
            auto mask = RasterTest::makeImage(maskGrid);
            RasterTest::SkewedView skewedMask(maskGrid, 2, 1);
            for (std::int32_t type = 0; type < 4; ++type) {
                // Pass 0 reads the plain images and pass 1 the skewed views of the same grids, so
                // one reference serves both. Each pass draws its own list.
                for (int pass = 0; pass < 2; ++pass) {
                    const RectList list = listOfType(random, type, size.w, size.h);
                    const auto& target = pass == 0 ? *image : *skewed.view;
                    const auto& maskImage = pass == 0 ? *mask : *skewedMask.view;

                    // The output starts with values that the call has to discard; a collection
                    // that only added to the set would leave 1, 2 and 3 behind.
                    ColorSet expected, actual{1u, 2u, 3u};
                    bool expectedResult = referenceColors(expected, grid, nullptr, list);
                    EXPECT_EQ(collectColors(actual, target, list), expectedResult) << picture.name << " " << type;
                    EXPECT_EQ(actual, expected) << picture.name << " type " << type;

                    // Filled again because the plain call has replaced the contents; expected
                    // needs no reset, as referenceColors clears it.
                    actual = {1u, 2u, 3u};
                    expectedResult = referenceColors(expected, grid, &maskGrid, list);
                    EXPECT_EQ(collectColorsInMask(actual, target, list, maskImage), expectedResult)
                        << picture.name << " masked " << type;
                    EXPECT_EQ(actual, expected) << picture.name << " masked type " << type;
                }
            }
        }
    }
}

TEST(CollectColors, ZeroIsNeverCollectedAndOrderIsUnsigned)
{
    Grid<std::uint32_t> grid(40, 3, 0);
    const std::uint32_t values[] = {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    // Runs of five pixels in a cycle of 20: pixels 0 to 4 hold 0, 5 to 9 hold 0x00FFFFFF, and so
    // on, twice in each row of 40.
    for (std::size_t i = 0; i < grid.pixels.size(); ++i)
        grid.pixels[i] = values[(i / 5) % 4];
    auto image = RasterTest::makeImage(grid);
    ColorSet out;
    EXPECT_TRUE(collectColors(out, *image, RectList(image->rect())));
    // Compared as a sequence to check the order too. Read as signed numbers, the two values with
    // the top bit set would come before 0x00FFFFFF.
    EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.end()),
              (std::vector<std::uint32_t>{0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFFu}));

    auto zero = RasterTest::makeImage(Grid<std::uint32_t>(50, 20, 0));
    out = {5u};
    // The result tells that a rectangle met the image, not that a colour was found: it is true
    // here although the set ends empty.
    EXPECT_TRUE(collectColors(out, *zero, RectList(zero->rect())));
    EXPECT_TRUE(out.empty());
}

TEST(CollectColors, RefusalsLeaveTheOutputEmpty)
{
    auto image = RasterTest::makeImage(Grid<std::uint32_t>(20, 10, 0xFF0000FFu));
    const ImageSource<unsigned int, 1> empty(true);
    ColorSet out{7u};
    // Column 30 lies beyond the 20 columns of the image, so nothing is left after clipping.
    EXPECT_FALSE(collectColors(out, *image, RectList(SIMD::Rect(30, 0, 40, 5))));
    EXPECT_TRUE(out.empty());
    out = {7u};
    EXPECT_FALSE(collectColors(out, empty, RectList(SIMD::Rect(0, 0, 5, 5))));
    EXPECT_TRUE(out.empty());
    out = {7u};
    EXPECT_FALSE(collectColors(out, *image, RectList(std::vector<SIMD::Rect>{})));
    EXPECT_TRUE(out.empty());

    // A mask image that is not valid collects as the plain form; one that
    // lies beside the rectangles collects nothing.
    out.clear();
    EXPECT_TRUE(collectColorsInMask(out, *image, RectList(image->rect()), empty));
    EXPECT_EQ(out, (ColorSet{0xFF0000FFu}));
    auto smallMask = RasterTest::makeImage(Grid<std::uint32_t>(4, 4, 0xFFFFFFFFu));
    // The mask covers columns and rows 0 to 3 and the rectangle starts at column 10, row 5. The
    // set still holds the colour from the call above, so finding it empty shows that it was
    // cleared.
    EXPECT_FALSE(collectColorsInMask(out, *image, RectList(SIMD::Rect(10, 5, 19, 9)), *smallMask));
    EXPECT_TRUE(out.empty());
}

} // namespace

// An image of many colours in bands over eight workers: the parts' unions,
// cut into pieces by value, give the sorted-unique set of one thread.
TEST(CollectColors, ManyColoursMergedInParallelGiveTheSerialSet)
{
    RasterTest::Random random(31);
    Grid<std::uint32_t> grid = RasterTest::randomGrid32(random, 801, 701);
    // 5 and 977 have no common factor, so the written pixels take every value from 0 to 976. Each
    // value returns after 4885 pixels, about six rows of 801, and so turns up all over the image.
    for (std::size_t i = 0; i < grid.pixels.size(); i += 5)
        grid.pixels[i] = std::uint32_t(i % 977); // repeats across the bands, and 0
    auto image = RasterTest::makeImage(grid);
    ColorSet expected;
    ASSERT_TRUE(referenceColors(expected, grid, nullptr, RectList(SIMD::Rect(0, 0, 800, 700))));
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        ColorSet colors;
        EXPECT_TRUE(collectColors(colors, *image, RectList(SIMD::Rect(0, 0, 800, 700))));
        // Compared inside EXPECT_TRUE so that a failure reports the two sizes and not the contents
        // of very large sets.
        EXPECT_TRUE(colors == expected) << "workers " << workers << ": " << colors.size() << " of " << expected.size();
    }
}

// Many colours that share some of their bytes (opaque colours, one varying
// channel, a varying alpha over one colour): the batch sort that passes
// over a byte every value holds still gives the sorted-unique set.
TEST(CollectColors, ManyColoursSharingBytesGiveTheReferenceSet)
{
    // A pixel becomes (v & keep) | set: keep names the bits that stay random and set the bits that
    // are fixed to 1.
    struct Case {
        std::uint32_t keep, set;
    };
    // In turn: constant alpha; only the second lowest byte varying, so at most 256 colours; only
    // alpha varying; and two varying bytes between two that are 0. For the second case 0xAABBCCDD
    // becomes 0x8020CC07.
    for (const Case c : {Case{0x00FFFFFFu, 0xFF000000u}, Case{0x0000FF00u, 0x80200007u}, Case{0xFF000000u, 0x00123456u},
                         Case{0x00FF00FFu, 0u}}) {
        RasterTest::Random random(7);
        Grid<std::uint32_t> grid = RasterTest::randomGrid32(random, 333, 211);
        for (std::uint32_t& v : grid.pixels)
            v = (v & c.keep) | c.set;
        auto image = RasterTest::makeImage(grid);
        // Leaves out column 0, the last two columns, the first two rows and the last row, so rows
        // are not read from their first pixel.
        const RectList list(SIMD::Rect(1, 2, 330, 209));
        ColorSet expected;
        ASSERT_TRUE(referenceColors(expected, grid, nullptr, list));
        for (int workers : RasterTest::workerCounts()) {
            RasterTest::WorkerCount count(workers);
            ColorSet colors;
            EXPECT_TRUE(collectColors(colors, *image, list));
            EXPECT_TRUE(colors == expected) << std::hex << c.keep << " workers " << std::dec << workers << ": "
                                            << colors.size() << " of " << expected.size();
        }
    }
}
