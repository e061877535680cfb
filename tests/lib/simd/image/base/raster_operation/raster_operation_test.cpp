// The framework's steps with a kernel that records what it is given.
#include "lib/simd/image/base/raster_operation/raster_operation.h"

#include "lib/simd/image/base/image_source.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <omp.h>
#include <set>
#include <stdexcept>
#include <vector>

using namespace SIMD::Raster;

namespace {

using Image32 = ImageSource<unsigned int, 1>;

// Acts as the owner that the binding hands back to the kernel through op.owner. Each test case
// uses a fresh one, so records never mix.
struct Recorder {
    using Binding = RasterOperation<Recorder, Image32>;
    Binding binding;
    // Guards seen and threads, since the kernel may run on several threads at once.
    std::mutex lock;
    std::vector<SIMD::Rect> seen;
    std::set<int> threads;
    // Top row at which the kernel throws. The default matches no valid rectangle clipped to the
    // image, whose rows start at 0.
    int throwAtTop = -1;
};

// Records the rectangle before anything else, so calls that throw or get an invalid rectangle are
// listed too. It returns false for an invalid rectangle and otherwise adds the area to the
// statistics, if there are any.
bool recordingKernel(const Recorder::Binding& op, const SIMD::Rect& r, std::int32_t* statistics)
{
    Recorder& recorder = *op.owner;
    {
        std::lock_guard<std::mutex> guard(recorder.lock);
        recorder.seen.push_back(r);
        recorder.threads.insert(omp_get_thread_num());
    }
    if (r.top() == recorder.throwAtTop)
        throw std::runtime_error("kernel failed");
    if (!r.isValid())
        return false;
    // This addition happens outside the lock, so it relies on threads that run at the same time
    // not sharing one counter.
    if (statistics)
        *statistics += r.width() * r.height();
    return true;
}

} // namespace

// Parts are half-open ranges of equal size, and the last one takes the remainder: 20 items in 8
// parts give seven of 2 and a last one of 6. Fewer items than workers give one part per item.
TEST(RasterOperation, PartitionRange)
{
    struct Case {
        int workers, maxParts, count;
        std::vector<std::pair<std::int64_t, std::int64_t>> parts;
    } cases[] = {
        {4, 4, 10, {{0, 2}, {2, 4}, {4, 6}, {6, 10}}},
        {3, 3, 7, {{0, 2}, {2, 4}, {4, 7}}},
        {8, 8, 3, {{0, 1}, {1, 2}, {2, 3}}},
        {8, 2, 3, {{0, 1}, {1, 3}}},
        {8, 1, 50, {{0, 50}}},
        {8, 8, 20, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 12}, {12, 14}, {14, 20}}},
    };
    for (const Case& c : cases) {
        RasterTest::WorkerCount workers(c.workers);
        // The arrays are sized by the constant maxParts, not by the case's member of the same
        // name. The limit passed below must not exceed that constant.
        std::int64_t first[maxParts], end[maxParts];
        const int n = partitionRange(first, end, c.maxParts, c.count);
        std::vector<std::pair<std::int64_t, std::int64_t>> parts;
        for (int i = 0; i < n; ++i)
            parts.emplace_back(first[i], end[i]);
        EXPECT_EQ(parts, c.parts) << c.count << " items";
    }
}

// The offsets lead from the area to the source: dx = origin.x - left, here -5 - 10 = -15. Source
// columns start at 0, so the left edge moves to 15, as 15 - 15 = 0. With origin 200 nothing
// overlaps, and the result has right = left - 1 and bottom = top - 1.
TEST(RasterOperation, ClipOffsetRect)
{
    struct Case {
        SIMD::Rect area;
        SIMD::Point origin;
        OffsetClip expected;
    } cases[] = {
        {SIMD::Rect(10, 20, 19, 29), SIMD::Point(-5, 0), {15, 20, 19, 29, -15, -20}},
        {SIMD::Rect(10, 20, 19, 29), SIMD::Point(30, 40), {10, 20, 19, 29, 20, 20}},
        {SIMD::Rect(10, 20, 19, 29), SIMD::Point(200, 0), {-190, 20, -191, 19, 190, -20}},
    };
    for (const Case& c : cases) {
        const OffsetClip got = clipOffsetRect(c.area, SIMD::Rect(0, 0, 99, 99), c.origin);
        EXPECT_EQ(std::vector<int>({got.left, got.top, got.right, got.bottom, got.dx, got.dy}),
                  std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom, c.expected.dx,
                                    c.expected.dy}));
    }
}

TEST(RasterOperation, RectanglesAreMovedAndClippedBeforeTheKernel)
{
    Image32 image(false);
    image.create(SIMD::Size(100, 100));
    struct Case {
        RectList list;
        std::vector<SIMD::Rect> seen;
        bool result;
    };
    RectList withOffset(SIMD::Rect(0, 0, 9, 9));
    withOffset.type = RectList::OneRectWithOffset;
    withOffset.offset = SIMD::Point(10, 20);
    RectList ignoredOffset(SIMD::Rect(0, 0, 9, 9));
    ignoredOffset.offset = SIMD::Point(10, 20); // type 0 reads no offset
    // A rectangle clipped away completely still reaches the kernel, as an invalid one, and a
    // single success makes the whole run true. An empty list never calls the kernel and gives
    // false. In the last case, -2147483632 - 50 falls below the 32-bit range and is held at its
    // end, while the right edge becomes 120 - 50 = 70.
    const std::vector<Case> cases{
        {withOffset, {SIMD::Rect(10, 20, 19, 29)}, true},
        {ignoredOffset, {SIMD::Rect(0, 0, 9, 9)}, true},
        {RectList(SIMD::Rect(-5, -5, 4, 4)), {SIMD::Rect(0, 0, 4, 4)}, true},
        {RectList(SIMD::Rect(200, 0, 210, 9)), {SIMD::Rect()}, false},
        {RectList(std::vector<SIMD::Rect>{}), {}, false},
        {RectList(SIMD::Point(95, 0), {SIMD::Rect(0, 0, 9, 9), SIMD::Rect(20, 0, 29, 9)}),
         {SIMD::Rect(95, 0, 99, 9), SIMD::Rect()},
         true},
        // An edge moved past the 32-bit range is held at its end instead of
        // wrapping round, so the rectangle keeps the columns it covers.
        {RectList(SIMD::Point(50, 0), {SIMD::Rect(-100, 0, 0x7FFFFFFF, 9)}), {SIMD::Rect(0, 0, 99, 9)}, true},
        {RectList(SIMD::Point(-50, 0), {SIMD::Rect(-0x7FFFFFF0, 0, 120, 9)}), {SIMD::Rect(0, 0, 70, 9)}, true},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.binding.setTarget(recorder, image);
        EXPECT_EQ(recorder.binding.rowCount, 100);
        EXPECT_EQ(recorder.binding.run<recordingKernel>(c.list, nullptr), c.result);
        // The order can be compared because the image is not parallel and the list runs on one
        // thread.
        EXPECT_EQ(recorder.seen, c.seen);
    }
}

TEST(RasterOperation, InvalidImagesRunNothing)
{
    Image32 never(false), image(false);
    image.create(SIMD::Size(10, 10));
    Recorder recorder;
    recorder.binding.setTarget(recorder, never);
    // An image that was never created has no rows, and the run then returns false without a kernel
    // call.
    EXPECT_EQ(recorder.binding.rowCount, 0);
    EXPECT_FALSE(recorder.binding.run<recordingKernel>(RectList(SIMD::Rect(0, 0, 5, 5)), nullptr));
    recorder.binding.setTarget(recorder, image);
    // Here the target is valid and the extra image passed first is not. The run must refuse and
    // leave maskImage null.
    EXPECT_FALSE(recorder.binding.run<recordingKernel>(never, RectList(SIMD::Rect(0, 0, 5, 5)), nullptr));
    EXPECT_EQ(recorder.binding.maskImage, nullptr);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(RasterOperation, ParallelDestinationsAreCutIntoBandsAndParts)
{
    // In force before the image is created, so that its parallel flag comes out true.
    RasterTest::WorkerCount workers(8);
    Image32 image(true);
    image.create(SIMD::Size(300, 1000));
    ASSERT_TRUE(image.parallelFlag());
    // The byte limit counts the whole list: 256 * 255 * 4 = 261120 bytes stay serial and 262144
    // are shared out. The hundred small rectangles add up to 320000 bytes, so they are spread over
    // threads, but at 20 rows each none is cut.
    struct Case {
        std::vector<SIMD::Rect> rects;
        std::size_t calls;
        bool callingThreadOnly;
    } cases[] = {
        {{SIMD::Rect(0, 0, 299, 999)}, 8, false}, // seven bands of 142 rows and one of 6
        {{SIMD::Rect(0, 0, 299, 30)}, 1, true},   // below 4 x 8 rows: whole
        {std::vector<SIMD::Rect>(20, SIMD::Rect(0, 0, 9, 9)), 20, true},
        // Below parallelRunBytes the rectangles run whole and in order on
        // the calling thread; from it on they are cut into bands.
        {{SIMD::Rect(0, 0, 255, 254)}, 1, true},
        {{SIMD::Rect(0, 0, 255, 255)}, 8, false},
        {std::vector<SIMD::Rect>(100, SIMD::Rect(0, 0, 39, 19)), 100, false},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.binding.setTarget(recorder, image);
        std::int32_t pixels = 0;
        EXPECT_TRUE(recorder.binding.run<recordingKernel>(RectList(c.rects), &pixels));
        EXPECT_EQ(recorder.seen.size(), c.calls);
        // With several threads the order of the records depends on timing, so only their number
        // and the pixel sum are checked in those cases.
        if (c.callingThreadOnly) {
            EXPECT_EQ(recorder.threads, std::set<int>{0});
            EXPECT_EQ(recorder.seen, c.rects) << "whole and in order";
        }
        std::int64_t expectedPixels = 0;
        for (const SIMD::Rect& r : c.rects)
            expectedPixels += std::int64_t(r.width()) * r.height();
        EXPECT_EQ(pixels, expectedPixels) << "the parts' counts are added up";
    }
    // Serial: one part on the calling thread, the list as it is.
    image.setParallel(false);
    Recorder serial;
    serial.binding.setTarget(serial, image);
    EXPECT_TRUE(serial.binding.run<recordingKernel>(RectList(SIMD::Rect(0, 0, 299, 999)), nullptr));
    EXPECT_EQ(serial.seen, std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 299, 999)});
    EXPECT_EQ(serial.threads, std::set<int>{0});
}

// OpenMP does not let an exception leave a parallel region, so it has to be caught on the thread
// that threw it and raised again after the region.
TEST(RasterOperation, AnExceptionInAPartReachesTheCallerAfterTheRegion)
{
    RasterTest::WorkerCount workers(8);
    Image32 image(true);
    image.create(SIMD::Size(300, 1000));
    // Sixteen full-width rectangles of 20 rows: enough bytes to be shared
    // out, too few rows each to be cut.
    std::vector<SIMD::Rect> rects;
    // 16 * 20 rows of 300 pixels make 384000 bytes. The rectangle with i = 3 starts at row 60,
    // where the kernel throws.
    for (int i = 0; i < 16; ++i)
        rects.push_back(SIMD::Rect(0, i * 20, 299, i * 20 + 19));
    Recorder recorder;
    recorder.throwAtTop = 60;
    recorder.binding.setTarget(recorder, image);
    EXPECT_THROW(recorder.binding.run<recordingKernel>(RectList(rects), nullptr), std::runtime_error);
    // The other parts still ran: only the part that failed stopped early.
    EXPECT_GE(recorder.seen.size(), 15u);
}
