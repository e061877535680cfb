// Rectangles, combining, boxes and region data against a boolean grid.
#include "region_grid.h"

#include <cerrno>
#include <climits>
#include <random>
#include <thread>

using namespace regiontest;

namespace {

// Stays blank: tests copy it as the starting point of an expected grid, and gridOf takes its
// bounds.
const Grid window(-4, -4, 44, 44);

// A region of a few random rectangles inside the window, and its grid.
struct RandomRegion {
    Owned region;
    Grid grid = window;
    RandomRegion(std::mt19937& rng, int count) : region(CreateRectRgn(0, 0, 0, 0))
    {
        // 44 may be drawn but serves only as an exclusive edge, so the last pixel is 43 and the
        // grid's outside count stays 0.
        std::uniform_int_distribution<int> coord(-4, 44);
        for (int i = 0; i < count; ++i) {
            // Corners in any order, as dragged.
            RECT r{coord(rng), coord(rng), coord(rng), coord(rng)};
            Owned part(CreateRectRgn(r.left, r.top, r.right, r.bottom));
            EXPECT_NE(CombineRgn(region, region, part, RGN_OR), ERROR);
            // The corners are sorted here because fill ignores reversed rectangles, while
            // CreateRectRgn puts them in order itself.
            grid.fill({std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                       std::max(r.top, r.bottom)});
        }
    }
};

// Derives the code from the exported rectangles: none, one or several. Comparing it with the
// returned code ties the two together.
int expectedCode(HRGN region)
{
    const auto rects = regionRects(region);
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Works cell by cell, so both grids must cover the shared window. RGN_COPY takes the last branch,
// which ignores the second grid.
Grid combineGrids(const Grid& a, const Grid& b, int mode)
{
    Grid g = window;
    for (std::size_t i = 0; i < g.cells.size(); ++i) {
        const bool x = a.cells[i], y = b.cells[i];
        g.cells[i] = mode == RGN_AND    ? x && y
                     : mode == RGN_OR   ? x || y
                     : mode == RGN_XOR  ? x != y
                     : mode == RGN_DIFF ? x && !y
                                        : x;
    }
    return g;
}

} // namespace

TEST(Region, CombineMatchesTheGridInEveryModeAndWithTheDestinationAsSource)
{
    std::mt19937 rng(22);
    for (int round = 0; round < 60; ++round) {
        RandomRegion a(rng, 1 + round % 7);
        RandomRegion b(rng, 1 + round % 5);
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
            const Grid expected = combineGrids(a.grid, b.grid, mode);
            SCOPED_TRACE(::testing::Message() << "round " << round << " mode " << mode);
            // Into a third region.
            Owned out(CreateRectRgn(5, 5, 9, 9));
            // The destination starts with a rectangle of its own, so leftovers of its old content
            // would show up in the grid.
            const int code = CombineRgn(out, a.region, b.region, mode);
            EXPECT_EQ(gridOf(out, window), expected) << gridOf(out, window).picture();
            EXPECT_EQ(code, expectedCode(out));
            // Into the first source, and into the second.
            Owned a2(CreateRectRgn(0, 0, 0, 0));
            Owned b2(CreateRectRgn(0, 0, 0, 0));
            // The in-place calls overwrite a source, so they work on copies; the originals are
            // needed again for the next mode.
            ASSERT_NE(CombineRgn(a2, a.region, nullptr, RGN_COPY), ERROR);
            ASSERT_NE(CombineRgn(b2, b.region, nullptr, RGN_COPY), ERROR);
            EXPECT_EQ(CombineRgn(a2, a2, b2, mode), code);
            EXPECT_EQ(gridOf(a2, window), expected);
            // The call before replaced a2 with the result, so it is restored before it serves as a
            // source again. b2 has only been read so far and still holds its copy.
            ASSERT_NE(CombineRgn(a2, a.region, nullptr, RGN_COPY), ERROR);
            EXPECT_EQ(CombineRgn(b2, a2, b2, mode), code);
            EXPECT_EQ(gridOf(b2, window), expected);
        }
    }
}

TEST(Region, CombineCodesAndRefusals)
{
    Owned a(CreateRectRgn(0, 0, 4, 4));
    Owned b(CreateRectRgn(10, 0, 14, 4));
    Owned l(CreateRectRgn(0, 0, 0, 0));
    Owned out(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(out, a, a, RGN_XOR), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
    // The gap between x = 4 and x = 10 keeps the two squares apart, so the result needs two
    // rectangles.
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(out, a, l, RGN_OR), SIMPLEREGION);
    // A copy accepts a null second source, whereas RGN_AND below refuses one.
    EXPECT_EQ(CombineRgn(out, l, nullptr, RGN_COPY), NULLREGION);

    // No destination, no source, a bad mode: ERROR, and the destination
    // keeps what it held.
    ASSERT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
    // Cleared first, so that a value left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), ERROR);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(CombineRgn(out, nullptr, b, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, 0), ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, 6), ERROR);
    // Still the two squares from before, so none of the refused calls touched the destination.
    EXPECT_EQ(regionRects(out).size(), 2u);
}

TEST(Region, RectanglesOrderTheirCornersAndBoxesAreExclusive)
{
    // The box of (2, 3, 12, 8).
    Owned box(CreateRectRgn(2, 3, 12, 8));
    RECT r{};
    EXPECT_EQ(GetRgnBox(box, &r), SIMPLEREGION);
    // The box returns the constructor's numbers unchanged: the last pixel covered is (11, 7),
    // while right and bottom read 12 and 8.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 8);

    // The drag (2, 3) to (6, 8), forwards (2, 3, 7, 9) and backwards
    // (7, 9, 2, 3), covers x 2..6 and y 3..8 both times.
    Grid expected = window;
    expected.fill({2, 3, 7, 9});
    Owned forward(CreateRectRgn(2, 3, 7, 9));
    Owned backward(CreateRectRgn(7, 9, 2, 3));
    EXPECT_EQ(gridOf(forward, window), expected);
    EXPECT_EQ(gridOf(backward, window), expected);

    // Zero width or height is the empty region, not a failure.
    for (const RECT& e : {RECT{3, 3, 3, 9}, RECT{3, 3, 9, 3}, RECT{0, 0, 0, 0}}) {
        Owned empty(CreateRectRgn(e.left, e.top, e.right, e.bottom));
        ASSERT_NE(empty.h, nullptr);
        r = {1, 1, 1, 1};
        EXPECT_EQ(GetRgnBox(empty, &r), NULLREGION);
        EXPECT_TRUE(IsRectEmpty(&r));
    }
    EXPECT_EQ(GetRgnBox(nullptr, &r), ERROR);
    EXPECT_TRUE(IsRectEmpty(nullptr));
    const RECT thin{0, 0, 1, 0};
    // One side of zero length is enough to be empty, even though this rectangle is 1 wide.
    EXPECT_TRUE(IsRectEmpty(&thin));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Region, CoordinatesAreClampedOnConstructionAndImport)
{
    // The vertical corners are also reversed, so both ordering and clamping must work at the
    // extremes of int.
    Owned huge(CreateRectRgn(INT_MIN, INT_MAX, INT_MAX, INT_MIN));
    RECT r{};
    EXPECT_EQ(GetRgnBox(huge, &r), SIMPLEREGION);
    EXPECT_EQ(r.left, -regionLimit);
    EXPECT_EQ(r.top, -regionLimit);
    EXPECT_EQ(r.right, regionLimit);
    EXPECT_EQ(r.bottom, regionLimit);

    // Combining clamped regions stays exact: the whole range minus a pixel.
    Owned pixel(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(CombineRgn(huge, huge, pixel, RGN_XOR), COMPLEXREGION);
    // Putting the pixel back must also join the bands around it again, or the result would still
    // be COMPLEXREGION.
    EXPECT_EQ(CombineRgn(huge, huge, pixel, RGN_OR), SIMPLEREGION);

    // The header followed directly by the rectangles has the layout of region data, so the struct
    // can be passed as 64 bytes of it.
    struct {
        RGNDATAHEADER h;
        RECT r[2];
    } data{{32, 1, 2, 32, {}}, {{INT_MIN, INT_MIN, -5, INT_MAX}, {INT_MAX - 1, 0, INT_MAX, 10}}};
    // The first rectangle keeps its right edge of -5 while its other three edges are clamped. In
    // the second, INT_MAX - 1 and INT_MAX both become regionLimit, which leaves no width.
    Owned imported(ExtCreateRegion(nullptr, sizeof data, reinterpret_cast<const RGNDATA*>(&data)));
    ASSERT_NE(imported.h, nullptr);
    const auto rects = regionRects(imported);
    ASSERT_EQ(rects.size(), 1u); // the second is empty once clamped
    EXPECT_EQ(rects[0].left, -regionLimit);
    EXPECT_EQ(rects[0].top, -regionLimit);
    EXPECT_EQ(rects[0].right, -5);
    EXPECT_EQ(rects[0].bottom, regionLimit);

    // The squared axes of a clamped ellipse need 112 bits.
    Owned ellipse(CreateEllipticRgn(INT_MIN, 0, INT_MAX, 4));
    EXPECT_EQ(GetRgnBox(ellipse, &r), COMPLEXREGION);
    EXPECT_GT(r.left, -regionLimit);
    EXPECT_LT(r.right, regionLimit);
    // Left and right cancel out, so the shape is still symmetric about x = 0 after clamping.
    EXPECT_EQ(r.left + r.right, 0);
    EXPECT_EQ(r.bottom, 4);
}

namespace {

// Returns the raw exported bytes, which lets tests compare regions byte for byte. A null handle
// gives an empty vector.
std::vector<unsigned char> dataOf(HRGN region)
{
    std::vector<unsigned char> bytes(GetRegionData(region, 0, nullptr));
    if (!bytes.empty()) {
        EXPECT_EQ(GetRegionData(region, std::uint32_t(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data())),
                  bytes.size());
    }
    return bytes;
}

// Region data of the given rectangles, with room for extra bytes after them.
std::vector<unsigned char> makeData(const std::vector<RECT>& rects, std::uint32_t count, std::size_t extra = 0,
                                    std::uint32_t dwSize = 32, std::uint32_t iType = 1)
{
    // The count goes into the header as passed, while nRgnSize follows the real list, so a test
    // can make the two disagree. Extra bytes keep the non-zero filler.
    std::vector<unsigned char> bytes(32 + 16 * rects.size() + extra, 0xCD);
    // The whole 32-bit range as bound, as the image-to-region builder writes it.
    RGNDATAHEADER h{dwSize, iType, count, std::uint32_t(16 * rects.size()), {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    std::memcpy(bytes.data(), &h, 32);
    // An empty vector may return a null pointer, which memcpy must not receive even for zero
    // bytes.
    if (!rects.empty())
        std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    return bytes;
}

// The size is passed apart from the vector, so a test can claim fewer bytes than it holds. The
// caller owns the returned handle.
HRGN import(const std::vector<unsigned char>& bytes, std::size_t size)
{
    return ExtCreateRegion(nullptr, std::uint32_t(size), reinterpret_cast<const RGNDATA*>(bytes.data()));
}

} // namespace

TEST(RegionData, LayoutSizesAndTheTwoBandExample)
{
    // (0, 0, 4, 2) and (0, 2, 4, 3) import as the one rectangle (0, 0, 4, 3),
    // 48 bytes of data; the size passed may exceed the data (36 + 16 n).
    const auto bytes = makeData({{0, 0, 4, 2}, {0, 2, 4, 3}}, 2, 4);
    // The 68 bytes are the header's 32, two rectangles of 16 and the 4 extra bytes, so the claimed
    // size matches the buffer.
    Owned region(import(bytes, 36 + 16 * 2));
    ASSERT_NE(region.h, nullptr);
    const auto out = dataOf(region);
    ASSERT_EQ(out.size(), 48u);
    RGNDATAHEADER h;
    std::memcpy(&h, out.data(), 32);
    EXPECT_EQ(h.dwSize, 32u);
    EXPECT_EQ(h.iType, 1u);
    EXPECT_EQ(h.nCount, 1u);
    EXPECT_EQ(h.nRgnSize, 16u);
    RECT r;
    std::memcpy(&r, out.data() + 32, 16);
    // makeData wrote the whole int range as the bound, so reading (0, 0, 4, 3) here shows that the
    // export states the region's own box.
    for (const RECT& x : {h.rcBound, r}) {
        EXPECT_EQ(x.left, 0);
        EXPECT_EQ(x.top, 0);
        EXPECT_EQ(x.right, 4);
        EXPECT_EQ(x.bottom, 3);
    }

    // An empty region exports its 32-byte header; no handle gives 0.
    Owned empty(CreateRectRgn(0, 0, 0, 0));
    const auto e = dataOf(empty);
    ASSERT_EQ(e.size(), 32u);
    std::memcpy(&h, e.data(), 32);
    EXPECT_EQ(h.nCount, 0u);
    EXPECT_EQ(h.rcBound.right, 0);
    EXPECT_EQ(GetRegionData(nullptr, 0, nullptr), 0u);

    // A buffer one byte short gives 0 and is not written.
    std::vector<unsigned char> small(47, 0xAB);
    // The region needs 32 + 16 = 48 bytes. The filler must survive whole, which rules out a partly
    // written header too.
    EXPECT_EQ(GetRegionData(region, 47, reinterpret_cast<RGNDATA*>(small.data())), 0u);
    EXPECT_EQ(small, std::vector<unsigned char>(47, 0xAB));
}

TEST(RegionData, RoundTripsKeepPixelsAndBytes)
{
    std::mt19937 rng(108);
    for (int round = 0; round < 40; ++round) {
        RandomRegion a(rng, 1 + round % 9);
        const auto bytes = dataOf(a.region);
        Owned back(import(bytes, bytes.size()));
        ASSERT_NE(back.h, nullptr);
        EXPECT_EQ(gridOf(back, window), a.grid);
        // Equal bytes, beyond equal pixels, mean that exporting and importing again does not split
        // the region into rectangles differently.
        EXPECT_EQ(dataOf(back), bytes);
    }
}

TEST(RegionData, ImportUnitesRectanglesInAnyOrderAndDropsEmptyOnes)
{
    std::mt19937 rng(5108);
    std::uniform_int_distribution<int> coord(-4, 44);
    for (int round = 0; round < 40; ++round) {
        std::vector<RECT> rects;
        Grid expected = window;
        for (int i = 0; i < 1 + round; ++i) {
            RECT r{coord(rng), coord(rng), coord(rng), coord(rng)};
            rects.push_back(r); // reversed ones add nothing
            // Unlike CreateRectRgn, the import does not sort corners, so a reversed rectangle
            // counts as empty and stays out of the expected grid.
            if (r.left < r.right && r.top < r.bottom)
                expected.fill(r);
        }
        Owned region(import(makeData(rects, std::uint32_t(rects.size())), 32 + 16 * rects.size()));
        ASSERT_NE(region.h, nullptr);
        EXPECT_EQ(gridOf(region, window), expected);
    }
}

TEST(RegionData, LyingOrTruncatedHeadersAreRefused)
{
    const std::vector<RECT> two{{0, 0, 4, 2}, {5, 5, 6, 6}};
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::size_t size;
    };
    // Each buffer holds 64 bytes. A count of 3 would need 80. With 0xFFFFFFFF, 32 + 16 n wraps to
    // 16 in 32-bit arithmetic, which would seem to fit, so this case catches a size check that
    // overflows.
    const Case cases[] = {
        {"dwSize 33", makeData(two, 2, 0, 33), 64},
        {"dwSize 0", makeData(two, 2, 0, 0), 64},
        {"iType 2", makeData(two, 2, 0, 32, 2), 64},
        {"nCount beyond the size", makeData(two, 3), 64},
        {"nCount far beyond", makeData(two, 0xFFFFFFFFu), 64},
        {"size cuts the last rectangle", makeData(two, 2), 63},
        {"size cuts the header", makeData(two, 2), 31},
        {"size 0", makeData(two, 2), 0},
    };
    for (const Case& c : cases) {
        errno = 0;
        Owned region(import(c.bytes, c.size));
        EXPECT_EQ(region.h, nullptr) << c.what;
        EXPECT_EQ(errno, EINVAL) << c.what;
    }
    errno = 0;
    EXPECT_EQ(ExtCreateRegion(nullptr, 64, nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL);
    // nCount 0 is the empty region.
    Owned empty(import(makeData({}, 0), 32));
    // A null handle would also read as zero rectangles below, so success is established first.
    ASSERT_NE(empty.h, nullptr);
    EXPECT_EQ(regionRects(empty).size(), 0u);
}

TEST(Region, DistinctRegionsOnDifferentThreads)
{
    // Each thread builds, combines and exports its own regions; all must
    // agree with the result of one thread.
    auto work = [](int seed) {
        // Every call seeds its own generator, so threads share no random state and the same seed
        // gives the same regions.
        std::mt19937 rng(seed);
        RandomRegion a(rng, 30);
        RandomRegion b(rng, 30);
        Owned out(CreateRectRgn(0, 0, 0, 0));
        CombineRgn(out, a.region, b.region, RGN_XOR);
        return dataOf(out);
    };
    // Computed before any thread starts, so it is the single-threaded reference.
    const auto expected = work(7);
    // Sized in advance: each thread assigns only its own element, and the vector never reallocates
    // while they run.
    std::vector<std::vector<unsigned char>> results(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run;
    // the rest is captured by reference.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            // Repeating the work makes it likelier that the threads overlap. Only the last result
            // of each is kept and compared.
            for (int k = 0; k < 20; ++k)
                results[i] = work(7);
        });
    // Every thread must be joined before the results are read, and before the vectors it refers to
    // are destroyed.
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}
