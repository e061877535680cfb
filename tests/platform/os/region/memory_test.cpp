// Running out of memory: every region call answers ERROR, false or a null
// handle with ENOMEM and never leaves a region half built. A child process
// lowers its address-space limit just above what it already uses, so the
// large requests fail for real.
#include "region_grid.h"
#include "support/address_limit.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace regiontest;

namespace {

// Many separate one-pixel rectangles in band order; alternate rows are
// offset by a column, so no two rows join into one band.
std::vector<unsigned char> scatteredData(int count)
{
    std::vector<unsigned char> bytes(32 + 16 * std::size_t(count));
    const RGNDATAHEADER h{32, 1, std::uint32_t(count), std::uint32_t(16 * count), {}};
    std::memcpy(bytes.data(), &h, 32);
    for (int i = 0; i < count; ++i) {
        const int y = i / 1000;
        const int x = (i % 1000) * 2 + y % 2;
        const RECT r{x, y, x + 1, y + 1};
        std::memcpy(bytes.data() + 32 + 16 * std::size_t(i), &r, 16);
    }
    return bytes;
}

#define CHECK_OR_EXIT(condition, code)                                                                                 \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            std::_Exit(code);                                                                                          \
    } while (0)

[[maybe_unused]] void runOutOfMemory()
{
    // Large blocks come from and go back to the system at once, so memory
    // freed before the limit cannot serve the requests after it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    const int count = 2000000;
    const auto data = scatteredData(count);
    const auto dataOdd = scatteredData(count / 2);
    HRGN a = ExtCreateRegion(nullptr, std::uint32_t(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    CHECK_OR_EXIT(a, 3);
    // b: the same pixels moved right beside a, so a OR b needs twice the
    // rectangles of a.
    HRGN b = CreateRectRgn(0, 0, 0, 0);
    HRGN shift = CreateRectRgn(0, 0, 0, 0);
    CHECK_OR_EXIT(b && shift, 4);
    std::vector<unsigned char> before(GetRegionData(a, 0, nullptr));
    GetRegionData(a, std::uint32_t(before.size()), reinterpret_cast<RGNDATA*>(before.data()));
    {
        auto moved = data;
        for (int i = 0; i < count; ++i) {
            RECT r;
            std::memcpy(&r, moved.data() + 32 + 16 * std::size_t(i), 16);
            r.left += 4000;
            r.right += 4000;
            std::memcpy(moved.data() + 32 + 16 * std::size_t(i), &r, 16);
        }
        DeleteObject(b);
        b = ExtCreateRegion(nullptr, std::uint32_t(moved.size()), reinterpret_cast<const RGNDATA*>(moved.data()));
        CHECK_OR_EXIT(b, 5);
    }
    HRGN out = CreateRectRgn(1, 1, 5, 5);
    CHECK_OR_EXIT(out, 6);
    std::vector<unsigned char> after(before.size());

    malloc_trim(0);
    limitAddressSpace(8u << 20);

    // Import: the copy of 2 million rectangles does not fit.
    errno = 0;
    CHECK_OR_EXIT(
        !ExtCreateRegion(nullptr, std::uint32_t(dataOdd.size()), reinterpret_cast<const RGNDATA*>(dataOdd.data())), 10);
    CHECK_OR_EXIT(errno == ENOMEM, 11);

    // Combining into a source keeps it whole.
    errno = 0;
    CHECK_OR_EXIT(CombineRgn(a, a, b, RGN_OR) == ERROR && errno == ENOMEM, 12);
    CHECK_OR_EXIT(
        GetRegionData(a, std::uint32_t(after.size()), reinterpret_cast<RGNDATA*>(after.data())) == after.size(), 13);
    CHECK_OR_EXIT(after == before, 14);
    errno = 0;
    CHECK_OR_EXIT(CombineRgn(a, a, b, RGN_XOR) == ERROR && errno == ENOMEM, 15);
    CHECK_OR_EXIT(GetRegionData(a, 0, nullptr) == before.size(), 16);

    // Into another destination: left empty, never partly combined.
    errno = 0;
    CHECK_OR_EXIT(CombineRgn(out, a, b, RGN_OR) == ERROR && errno == ENOMEM, 17);
    RECT box{1, 1, 1, 1};
    CHECK_OR_EXIT(GetRgnBox(out, &box) == NULLREGION, 18);

    // Shapes and outlines of that size fail cleanly too.
    errno = 0;
    CHECK_OR_EXIT(!CreateEllipticRgn(0, 0, 4000, 4000000), 19);
    CHECK_OR_EXIT(errno == ENOMEM, 20);
    const POINT line[] = {{0, 0}, {0, 4000000}};
    errno = 0;
    CHECK_OR_EXIT(!CreateWidenedPathRgn(line, 2, false, 3), 21);
    CHECK_OR_EXIT(errno == ENOMEM, 22);
    std::vector<std::vector<POINT>> loops;
    errno = 0;
    CHECK_OR_EXIT(!GetRgnOutline(a, loops) && errno == ENOMEM && loops.empty(), 23);

    // Small work still goes through.
    HRGN small = CreateRectRgn(0, 0, 10, 10);
    CHECK_OR_EXIT(small && CombineRgn(small, small, small, RGN_XOR) == NULLREGION, 24);
    std::_Exit(0);
}

} // namespace

TEST(RegionMemory, FailuresLeaveNoHalfBuiltRegion)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runOutOfMemory(), ::testing::ExitedWithCode(0), "");
#endif
}
