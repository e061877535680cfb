/*
 * Drives the stroke worker, which stamps on its own thread while the caller feeds it samples. A
 * test starts the worker on an image and a mask, sets the parameters, begins a stroke, queues
 * positions or batches, and ends the stroke. The calls hand back rectangles of what was stamped,
 * which the caller has to unite to cover the whole stroke. Ending a stroke waits for the queued
 * work, so the pixels may be read afterwards, and it is also where a failure on the worker's
 * thread surfaces. Pen and pencil sets are global and shared between workers.
 */
#include "lib/simd/image/class/pen/pen_thread.h"

#include "lib/simd/image/class/pen/pencil_fixture.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <thread>

using namespace SIMD;
using PencilTest::makeImage;
using PencilTest::pixelsOf;
using SIMD::Raster::ImageARGB32;

namespace {

struct PencilSettings {
    std::int32_t blur = 0, minimum = 0, maximum = 16;
    Bgr24u paint = Bgr24u::fromRgb(0, 0, 0);
};

// The settings are static because init receives their addresses, which thus stay valid after this
// function returns. The drawing loader is installed before init and the update. Calling it again
// from another test repeats the whole setup on the same settings.
PencilImages& initialisedPencils()
{
    static PencilSettings settings;
    PencilTest::installDrawingLoader();
    getPencilImages().init(4624, 4638, 4608, 4622, &settings.blur, &settings.minimum, &settings.maximum,
                           &settings.paint);
    updatePencilImages();
    return getPencilImages();
}

// Every changed pixel lies inside r.
bool changesInside(const std::vector<std::uint32_t>& before, const ImageARGB32& image, const Rect& r)
{
    // Expects both pixel lists row by row at the image's width, so index i is column i % w and row
    // i / w. The list taken before must come from an image of the same size.
    const std::vector<std::uint32_t> after = pixelsOf(image);
    const int w = image.source().width();
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i] && !r.contains(Point(int(i % w), int(i / w))))
            return false;
    return true;
}

// The samples advance by 0.7 in x across batch borders, so the batches form one continuous stroke,
// and y wobbles by 0 to 6. With 20 batches of 5, x runs from 5 to 5 + 99 x 0.7 = 74.3.
PointerSampleBatches batchesAlong(float y, int batchCount, int perBatch)
{
    PointerSampleBatches batches;
    for (int b = 0; b < batchCount; ++b) {
        auto batch = std::make_unique<PointerSampleBatch>();
        for (int i = 0; i < perBatch; ++i)
            batch->emplace_back(5.0f + float(b * perBatch + i) * 0.7f, y + float(i % 7), 0.8f);
        batches.push_back(std::move(batch));
    }
    batches.push_back(nullptr); // a null entry brings nothing
    return batches;
}

// Turns a failed assertion into an exception that carries the condition's text, so a test can
// watch it travel from the worker's thread to the caller.
void throwingHook(const char* condition, const char*, int) { throw std::runtime_error(condition); }

} // namespace

TEST(StrokeWorker, StartAndStop)
{
    bool erase = false;
    PenThreadBase<PenImages> worker(&erase, 1000, 1000);
    ImageARGB32 empty(false), mask(false);
    // The image must have pixels, but the mask need not: the starts below succeed with the empty
    // one.
    EXPECT_FALSE(worker.start(empty, mask)) << "an image without pixels";
    EXPECT_FALSE(worker.isRunning());
    worker.stop(); // nothing runs: nothing happens
    auto image = makeImage(50, 50, [](int, int) { return 0u; });
    EXPECT_TRUE(worker.start(*image, mask));
    // The refused start must leave the running worker as it is, since the stop below still has one
    // to end.
    EXPECT_FALSE(worker.start(*image, mask)) << "a worker already runs";
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(worker.start(*image, mask)) << "a stopped worker starts again";
}

TEST(StrokeWorker, PressAndReleaseWithoutMovement)
{
    updatePenImages();
    bool erase = false;
    PenThreadBase<PenImages> worker(&erase, 1000, 1000);
    // Filled with 0, which is also what erasing writes; a green pixel thus proves that the stroke
    // painted and did not erase.
    auto image = makeImage(50, 50, [](int, int) { return 0u; });
    ImageARGB32 mask(false);
    ASSERT_TRUE(worker.start(*image, mask));
    worker.setColor(0xFF00FF00u);
    // Checked through the global set, because the parameters are stored there and not in the
    // worker. The size is set back to 5 before stamping.
    worker.setPenParameters(750.0f, false, 50, 50);
    EXPECT_EQ(thePenImages().penSize_, 500.0f) << "the tips stop at 500";
    worker.setPenParameters(5.0f, false, 50, 50);
    Rect first, last;
    worker.beginStroke(first, PointerSample(20, 20, 1), false, false);
    // Size 5 around 20 covers 18 to 22. The first sample is already in the image when beginStroke
    // returns, with nothing queued.
    EXPECT_EQ(first, Rect(18, 18, 22, 22));
    EXPECT_EQ(image->source().row(20)[20], 0xFF00FF00u);
    worker.endStroke(last, PointF(20, 20));
    EXPECT_EQ(last, Rect(18, 18, 22, 22)) << "the release position's tip, changed or not";
    // The erase setting is read at the next stroke; the inverted pen erases
    // only the stroke it began.
    erase = true;
    // The worker holds a pointer to the flag, so the change needs no call to reach it.
    worker.beginStroke(first, PointerSample(30, 30, 1), false, false);
    worker.endStroke(last, PointF(30, 30));
    EXPECT_EQ(image->source().row(30)[30], 0u);
    // Back to painting, to show that the erasing stroke leaves no state behind for the next one.
    erase = false;
    worker.beginStroke(first, PointerSample(10, 10, 1), false, false);
    EXPECT_EQ(image->source().row(10)[10], 0xFF00FF00u);
    worker.endStroke(last, PointF(10, 10));
}

TEST(StrokeWorker, TheWorkerLeavesTheImagesChangedFlagToTheCaller)
{
    // The caller's thread writes the flag while the worker stamps; the
    // worker stamps through a view and only hands the rectangles back.
    updatePenImages();
    bool erase = false;
    PenThreadBase<PenImages> worker(&erase, 1000, 1000);
    auto image = makeImage(60, 30, [](int, int) { return 0u; });
    ImageARGB32 mask(false);
    ASSERT_TRUE(worker.start(*image, mask));
    worker.setColor(0xFF00FF00u);
    worker.setPenParameters(3.0f, false, 60, 30);
    // Cleared after start and the parameters, so what follows is down to the stroke alone.
    image->changed() = false;
    Rect r;
    // A first sample outside the image stamps nothing on this thread.
    worker.beginStroke(r, PointerSample(-50, 15, 1), false, false);
    EXPECT_FALSE(image->changed());
    worker.queueSampleAndWait(r, PointF(30, 15));
    worker.endStroke(r, PointF(50, 15));
    // Column 40 lies between the queued position 30 and the release at 50, so it was drawn while
    // the stroke was being ended, by the worker and not by the press.
    EXPECT_EQ(image->source().row(15)[40], 0xFF00FF00u);
    EXPECT_TRUE(r.isValid());
    EXPECT_FALSE(image->changed());
}

TEST(StrokeWorker, MouseDragWaitsForEveryPosition)
{
    bool erase = false;
    PenThreadBase<PenImages> worker(&erase, 1000, 1000);
    auto image = makeImage(100, 40, [](int, int) { return 0u; });
    ImageARGB32 mask(false);
    ASSERT_TRUE(worker.start(*image, mask));
    worker.setColor(0xFFFF0000u);
    worker.setPenParameters(3.0f, false, 100, 40);
    Rect r;
    worker.beginStroke(r, PointerSample(5, 20, 1), false, false);
    for (float x = 10; x <= 90; x += 10) {
        // Blocks until the worker has stamped the position, which is what allows the next line to
        // read the pixel without further locking.
        worker.queueSampleAndWait(r, PointF(x, 20));
        EXPECT_EQ(image->source().row(20)[int(x)], 0xFFFF0000u) << "stamped before the call returns";
        // The rectangle must reach at least the new position, so a caller who redraws just this
        // part shows the newest piece of the stroke.
        EXPECT_GE(r.right(), int(x)) << x;
    }
    worker.endStroke(r, PointF(90, 20));
}

TEST(StrokeWorker, ReleaseWhileStampingReturnsTheWholeStroke)
{
    PencilImages& set = initialisedPencils();
    (void)set;
    bool erase = false;
    PenThreadBase<PencilImages> worker(&erase, 100000, 100000);
    auto image = makeImage(700, 120, [](int, int) { return 0u; });
    // The reference for changesInside; it has to be taken before the press, which already stamps.
    const std::vector<std::uint32_t> before = pixelsOf(*image);
    ImageARGB32 mask(false);
    ASSERT_TRUE(worker.start(*image, mask));
    worker.setPencilParameters(9.0f, true, 700, 120);
    Rect all, step;
    worker.beginStroke(step, PointerSample(5, 60, 0.8f), false, true);
    // Each call overwrites step with its own part, so the union has to be formed after every one
    // of them, the press included.
    all = all.united(step);
    for (int round = 0; round < 5; ++round) {
        PointerSampleBatches batches = batchesAlong(40.0f + round * 8, 20, 5);
        // Does not promise that these samples are stamped on return; the rectangle may cover
        // earlier work. The emptied list shows that ownership of the batches has passed on.
        worker.queueBatches(step, batches);
        EXPECT_TRUE(batches.empty()) << "the batches now belong to the curve";
        all = all.united(step);
    }
    PointerSampleBatches last = batchesAlong(100.0f, 4, 5);
    // Called without waiting for the rounds above, so it has to finish what is still queued, add
    // these last batches and report the rest. If it left work out, a change outside the union
    // would show.
    worker.endStrokeWithBatches(step, last);
    all = all.united(step);
    EXPECT_TRUE(all.isValid());
    EXPECT_NE(pixelsOf(*image), before);
    EXPECT_TRUE(changesInside(before, *image, all)) << "the steps' rectangles cover every change";
    // The curve is empty: the next stroke's release brings only its own.
    const std::vector<std::uint32_t> afterStroke = pixelsOf(*image);
    // Far to the right of the first stroke, whose samples end near x = 74. Samples left over in
    // the curve would draw outside the small rectangle checked below.
    worker.beginStroke(step, PointerSample(600, 10, 1.0f), false, false);
    worker.endStroke(step, PointF(600, 10));
    EXPECT_TRUE(changesInside(afterStroke, *image, Rect(590, 0, 610, 20)));
    worker.stop();
}

TEST(StrokeWorker, TwoWorkersOfOneKindBothProgress)
{
    // Two strokes at one tip size at once, one along row 5 and one along
    // row 50: each image holds exactly the stroke drawn on it, as when the
    // stroke is drawn alone (the shared tip carries no placement).
    bool erase = false;
    // x climbs from 5 to 54 and jumps back when i reaches a multiple of 50, so 400 moves cross the
    // image several times. One sample per batch gives the two workers many small rounds in which
    // they can meet.
    const auto stroke = [](PenThreadBase<PenImages>& worker, float y, int moves) {
        Rect r;
        worker.beginStroke(r, PointerSample(5, y, 1), false, true);
        for (int i = 1; i <= moves; ++i) {
            PointerSampleBatches batch;
            batch.push_back(std::make_unique<PointerSampleBatch>(
                PointerSampleBatch{PointerSample(5.0f + float(i % 50), y + float(i % 3), 1)}));
            worker.queueBatches(r, batch);
        }
        // An empty list still ends the stroke: the call is needed so that the queued moves are
        // stamped before the pixels are read.
        PointerSampleBatches none;
        worker.endStrokeWithBatches(r, none);
    };
    // Draws the same stroke with the same colour and size and no other worker busy, as the
    // expected picture. The settings must match those of a and b below, or the comparison means
    // nothing.
    const auto alone = [&](float y, int moves) {
        PenThreadBase<PenImages> worker(&erase, 1000, 1000);
        auto image = makeImage(60, 60, [](int, int) { return 0u; });
        ImageARGB32 mask(false);
        EXPECT_TRUE(worker.start(*image, mask));
        worker.setColor(0xFF123456u);
        worker.setPenParameters(4.0f, false, 60, 60);
        stroke(worker, y, moves);
        return pixelsOf(*image);
    };
    const int moves = 400;
    PenThreadBase<PenImages> a(&erase, 1000, 1000), b(&erase, 1000, 1000);
    auto imageA = makeImage(60, 60, [](int, int) { return 0u; });
    auto imageB = makeImage(60, 60, [](int, int) { return 0u; });
    ImageARGB32 mask(false);
    ASSERT_TRUE(a.start(*imageA, mask));
    ASSERT_TRUE(b.start(*imageB, mask));
    a.setColor(0xFF123456u);
    b.setColor(0xFF123456u);
    a.setPenParameters(4.0f, false, 60, 60);
    b.setPenParameters(4.0f, false, 60, 60);
    // Worker b is fed from a second thread and a from this one, so both strokes are under way
    // together. The join must come before imageB is read.
    std::thread other([&] { stroke(b, 50, moves); });
    stroke(a, 5, moves);
    other.join();
    EXPECT_EQ(imageA->source().row(5)[40], 0xFF123456u);
    EXPECT_EQ(imageB->source().row(50)[40], 0xFF123456u);
    // Runs after both strokes have ended, so the workers made here do not disturb them. A tip
    // placed with the other worker's position would show as a pixel difference.
    EXPECT_EQ(pixelsOf(*imageA), alone(5, moves));
    EXPECT_EQ(pixelsOf(*imageB), alone(50, moves));
}

TEST(StrokeWorker, AFailedRoundIsReportedByTheNextStep)
{
    initialisedPencils();
    bool erase = false;
    PenThreadBase<PencilImages> worker(&erase, 1000, 1000);
    auto image = makeImage(60, 60, [](int, int) { return 0u; });
    auto smallMask = makeImage(30, 30, [](int, int) { return 0xFFFFFFFFu; });
    // A mask of the wrong size does not stop the start; it matters only once the worker stamps
    // through it.
    ASSERT_TRUE(worker.start(*image, *smallMask));
    worker.setPencilParameters(5.0f, false, 60, 60);
    Rect r;
    worker.beginStroke(r, PointerSample(10, 10, 1.0f), false, true);
    // A mask of another size is a caller's error; with a throwing hook the
    // worker's round fails.
    RasterTest::AssertionCatcher restore;
    SIMD::setAssertionHook(&throwingHook);
    PointerSampleBatches batches;
    batches.push_back(std::make_unique<PointerSampleBatch>(
        PointerSampleBatch{PointerSample(20, 10, 1.0f), PointerSample(30, 10, 1.0f)}));
    // The exception is raised on the worker's thread, kept there and thrown again here, on the
    // caller's. Uncaught in the thread it would end the program.
    EXPECT_THROW(worker.endStrokeWithBatches(r, batches), std::runtime_error);
    EXPECT_TRUE(worker.isRunning()) << "the worker survives its failed round";
    // The mask is fixed at start, so changing it takes a stop first; start refuses while a worker
    // runs.
    worker.stop();
    // The next stroke, with a sound mask, works and reports nothing.
    auto mask = makeImage(60, 60, [](int, int) { return 0xFFFFFFFFu; });
    ASSERT_TRUE(worker.start(*image, *mask));
    worker.setPencilParameters(5.0f, false, 60, 60);
    worker.beginStroke(r, PointerSample(40, 40, 1.0f), false, false);
    // The throwing hook is still set, so this also shows that no assertion fails in the new stroke
    // and that the old failure was reported once and then forgotten.
    EXPECT_NO_THROW(worker.endStroke(r, PointF(50, 40)));
    // Column 45 lies between press and release; a nonzero alpha proves that the stroke between
    // them was drawn.
    EXPECT_NE(image->source().row(40)[45] >> 24, 0u);
}

TEST(StrokeWorker, APencilSizeThatIsNotANumberStampsTheLargestSize)
{
    initialisedPencils();
    bool erase = false;
    PenThreadBase<PencilImages> worker(&erase, 1000, 1000);
    auto image = makeImage(80, 40, [](int, int) { return 0u; });
    ImageARGB32 mask(false);
    ASSERT_TRUE(worker.start(*image, mask));
    // A comparison with NaN is false, so a plain range check can let it through, and a spacing
    // derived from it would spoil the curve's steps. The size must become an ordinary number
    // before it gets that far.
    worker.setPencilParameters(std::numeric_limits<float>::quiet_NaN(), false, 80, 40);
    EXPECT_EQ(getPencilImages().width(), 15.0f);
    Rect r;
    worker.beginStroke(r, PointerSample(10, 20, 1.0f), false, false);
    worker.queueSampleAndWait(r, PointF(60, 20));
    EXPECT_TRUE(r.isValid()) << "the curve keeps its points";
    // Column 40 is well away from both samples, at 10 and 60, so paint there can come only from
    // the points between them.
    EXPECT_NE(image->source().row(20)[40] >> 24, 0u) << "the stroke between the samples is drawn";
    worker.endStroke(r, PointF(60, 20));
}
