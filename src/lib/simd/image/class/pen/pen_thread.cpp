/*
 * Runs a worker thread that turns queued pen or pencil samples into curve points and stamps them,
 * while the calling thread feeds it. The stroke steps queue into curve_, raise pending_ and wake
 * the worker; the worker builds the points, stamps them and gathers the changed area in dirty_,
 * which a later step hands back. The lock and both conditions belong to the kind of tool, not to
 * one object. A worker exception is stored and rethrown by the next stroke step. The order is
 * start, then beginStroke, queue steps and an end step for each stroke, then stop.
 */
#include "lib/simd/image/class/pen/pen_thread.h"

#include <cmath>

namespace SIMD {

// One static state serves every pen thread object, so a notification may be meant for another
// object. That is why the waits test their own flags and the wakes use notify_all.
StrokeKindState& penKind()
{
    static StrokeKindState state;
    return state;
}

StrokeKindState& pencilKind()
{
    static StrokeKindState state;
    return state;
}

// Rebuilding under the kind's lock keeps it apart from the other users of that lock, such as the
// settings and the first stamp of a stroke.
void updatePenImages()
{
    std::lock_guard lock(penKind().lock);
    thePenImages().update();
}

void updatePencilImages()
{
    std::lock_guard lock(pencilKind().lock);
    thePencilImages().update();
}

PencilImages& getPencilImages() { return thePencilImages(); }

Rect stampPencilPoint(Raster::ImageARGB32& image, const Raster::ImageARGB32* mask, const PointerSample& sample,
                      bool erase)
{
    return thePencilImages().stampPoint(image, mask, sample, erase);
}

template <class Images>
StrokeKindState& PenThreadBase<Images>::kind()
{
    if constexpr (std::is_same_v<Images, PenImages>)
        return penKind();
    else
        return pencilKind();
}

// Only the pointer is stored, and beginStroke reads through it, so the setting must outlive this
// object; null counts as not erasing.
template <class Images>
PenThreadBase<Images>::PenThreadBase(const bool* eraseSetting, std::int32_t maximumWidth, std::int32_t maximumHeight)
    : eraseSetting_(eraseSetting), curve_(maximumWidth, maximumHeight)
{
}

// Destroying a std::thread that is still joinable terminates the program, and the worker uses this
// object's members, so it is stopped first.
template <class Images>
PenThreadBase<Images>::~PenThreadBase()
{
    try {
        stop();
    } catch (...) {
        // A failed join leaves nothing to do but let the thread object go.
    }
}

// Answers false when a worker already exists or the image is not valid. Image and mask are kept by
// address and must live until stop() returns.
template <class Images>
bool PenThreadBase<Images>::start(Raster::ImageARGB32& image, Raster::ImageARGB32& mask)
{
    if (thread_ || !image.source().isValid())
        return false;
    pending_ = false;
    stop_ = false;
    image_ = &image;
    mask_ = &mask;
    workerError_ = nullptr;
    try {
        // Set before the thread exists, so that a step waiting right after start() does not take
        // the worker for finished and return early.
        running_ = true;
        thread_ = std::make_unique<std::thread>([this] { run(); });
    } catch (...) {
        // Thread creation can fail; everything is put back so that a later start() can succeed.
        thread_.reset();
        running_ = false;
        image_ = nullptr;
        mask_ = nullptr;
        pending_ = false;
        stop_ = false;
        dirty_ = Rect();
        curve_.reset();
        throw;
    }
    return true;
}

// Each round sleeps until there is work, builds the points under the lock, stamps them without it
// and then reports. Stamping outside the lock lets the caller queue more samples meanwhile.
template <class Images>
void PenThreadBase<Images>::run()
{
    StrokeKindState& k = kind();
    for (;;) {
        {
            std::unique_lock lock(k.lock);
            k.wake.wait(lock, [&] { return pending_.load() || stop_.load(); });
            if (stop_)
                break;
        }
        try {
            const StrokePoints* points = nullptr;
            {
                std::lock_guard lock(k.lock);
                if (!curve_.isEmpty())
                    points = &curve_.build();
            }
            if (points && !points->empty() && image_) {
                const Rect changed = stampPoints(*points);
                if (changed.isValid()) {
                    std::lock_guard lock(k.lock);
                    dirty_ = dirty_.united(changed);
                }
            }
        } catch (...) {
            // The round's points are dropped; the message waits for the
            // next stroke step.
            std::lock_guard lock(k.lock);
            // The first error is kept until a step collects it; later ones do not replace it.
            if (!workerError_)
                workerError_ = std::current_exception();
            // Emptying the curve lets pending_ fall below, so a waiting step is released instead
            // of the failed round repeating. Passing the current mode keeps it for the rest of the
            // stroke.
            curve_.reset(curve_.isLookahead());
        }
        {
            std::lock_guard lock(k.lock);
            // Samples that arrived during the stamping leave pending_ set, so the next wait passes
            // at once and they are not stranded.
            if (curve_.isEmpty())
                pending_ = false;
        }
        k.drained.notify_all();
    }
    {
        std::lock_guard lock(k.lock);
        stop_ = false;
        pending_ = false;
        running_ = false;
    }
    k.drained.notify_all();
}

// Takes the lock itself, so it is called without it. Returns at once when no worker is running,
// which keeps the end steps from hanging.
template <class Images>
void PenThreadBase<Images>::waitUntilDrained()
{
    StrokeKindState& k = kind();
    std::unique_lock lock(k.lock);
    k.drained.wait(lock, [&] { return !running_.load() || !pending_.load(); });
}

// Lets queued work finish before asking the worker to leave, because run() checks stop_ ahead of
// building. The fields are cleared without the lock after join(), when the worker can no longer
// touch them. A dirty_ area not yet collected is discarded.
template <class Images>
void PenThreadBase<Images>::stop()
{
    if (!thread_)
        return;
    waitUntilDrained();
    StrokeKindState& k = kind();
    {
        std::lock_guard lock(k.lock);
        // Set under the lock, so the change cannot slip between the worker's test of the flag and
        // its going to sleep, where the wake would be lost.
        stop_ = true;
    }
    k.wake.notify_all();
    thread_->join();
    thread_.reset();
    image_ = nullptr;
    mask_ = nullptr;
    pending_ = false;
    stop_ = false;
    running_ = false;
    dirty_ = Rect();
    curve_.reset();
}

// Hands over a stored error once, then clears it. The steps call it after their locked scope and
// after filling out, so the changed area is already there when this throws.
template <class Images>
void PenThreadBase<Images>::rethrowWorkerError()
{
    std::exception_ptr error;
    {
        std::lock_guard lock(kind().lock);
        error = std::exchange(workerError_, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
}

template <class Images>
Rect PenThreadBase<Images>::stampSample(const PointerSample& sample)
{
    if constexpr (std::is_same_v<Images, PenImages>) {
        // Erasing writes 0 to all four channels instead of the pen colour.
        const std::uint32_t color = eraseMode_ ? 0u : thePenImages().color_;
        return maskHoldsPixels() ? stampPointInMask(*image_, *mask_, sample, color)
                                 : stampPoint(*image_, sample, color);
    } else {
        return stampPencilPoint(*image_, maskHoldsPixels() ? mask_ : nullptr, sample, eraseMode_);
    }
}

template <class Images>
Rect PenThreadBase<Images>::stampPoints(const StrokePoints& points)
{
    // The worker stamps through a view of the image's pixels, so the flags a
    // stamp sets (changed) are the view's and never the image's, which the
    // user-interface thread writes meanwhile. Every stamped rectangle goes
    // back through the stroke steps, whose caller marks the image changed.
    Raster::ImageSource32& pixels = image_->source();
    Raster::ImageARGB32 view(pixels.start(), pixels.start() + pixels.byteSize(), pixels.strideBytes(),
                             Size(pixels.width(), pixels.height()), pixels.parallelFlag());
    if constexpr (std::is_same_v<Images, PenImages>) {
        const std::uint32_t color = eraseMode_ ? 0u : thePenImages().color_;
        return maskHoldsPixels() ? stampStrokeInMask(view, *mask_, points, color) : stampStroke(view, points, color);
    } else {
        PencilImages& set = thePencilImages();
        // Mask, erase mode and pressure select one of eight pencil operations.
        const bool pressure = set.usePressure();
        if (maskHoldsPixels()) {
            if (eraseMode_)
                return pressure ? set.eraseStrokeInMask(view, *mask_, points)
                                : set.eraseStrokeInMaskFixed(view, *mask_, points);
            return pressure ? set.drawStrokeInMask(view, *mask_, points)
                            : set.drawStrokeInMaskFixed(view, *mask_, points);
        }
        if (eraseMode_)
            return pressure ? set.eraseStroke(view, points) : set.eraseStrokeFixed(view, points);
        return pressure ? set.drawStroke(view, points) : set.drawStrokeFixed(view, points);
    }
}

// Stamps the first sample on the calling thread, so the dot appears without waiting for the
// worker. The sample also opens the curve, but pending_ stays false, so the worker sleeps until a
// later step brings more.
template <class Images>
void PenThreadBase<Images>::beginStroke(Rect& out, const PointerSample& sample, const bool& penInverted,
                                        const bool& lookahead)
{
    {
        std::lock_guard lock(kind().lock);
        // Fixed here for the whole stroke; changing the setting midway has no effect until the
        // next one.
        eraseMode_ = (eraseSetting_ && *eraseSetting_) || penInverted;
        if (image_)
            dirty_ = stampSample(sample);
        out = dirty_;
        dirty_ = Rect();
        pending_ = false;
        curve_.reset(lookahead);
        curve_.addSample(sample);
    }
    rethrowWorkerError();
}

// Does not wait, so out holds what the worker has finished since the last step, usually not the
// area of these batches.
template <class Images>
void PenThreadBase<Images>::queueBatches(Rect& out, PointerSampleBatches& batches)
{
    StrokeKindState& k = kind();
    bool pushed = false;
    {
        std::lock_guard lock(k.lock);
        out = dirty_;
        dirty_ = Rect();
        for (auto& batch : batches)
            if (batch)
                pushed = curve_.pushBatch(std::move(batch)) || pushed;
        if (pushed)
            pending_ = true;
    }
    batches.clear();
    if (pushed)
        k.wake.notify_all();
    rethrowWorkerError();
}

template <class Images>
void PenThreadBase<Images>::queueSampleAndWait(Rect& out, const PointF& point)
{
    StrokeKindState& k = kind();
    {
        std::lock_guard lock(k.lock);
        out = dirty_;
        dirty_ = Rect();
        curve_.addSample(PointerSample(point.x(), point.y(), 1.0f));
        pending_ = true;
    }
    k.wake.notify_all();
    waitUntilDrained();
    {
        std::lock_guard lock(k.lock);
        // Joins the area collected before queuing with the area stamped during the wait, so
        // neither is lost.
        out = out.united(dirty_);
        dirty_ = Rect();
    }
    rethrowWorkerError();
}

// Queues the end marker even when there are no batches, so the curve can finish its tail. The area
// is read only after the drain and so includes that last piece.
template <class Images>
void PenThreadBase<Images>::endStrokeWithBatches(Rect& out, PointerSampleBatches& batches)
{
    StrokeKindState& k = kind();
    {
        std::lock_guard lock(k.lock);
        for (auto& batch : batches)
            if (batch)
                curve_.pushBatch(std::move(batch));
        curve_.endStroke();
        pending_ = true;
    }
    batches.clear();
    k.wake.notify_all();
    waitUntilDrained();
    {
        std::lock_guard lock(k.lock);
        out = dirty_;
        dirty_ = Rect();
        curve_.reset();
        pending_ = false;
    }
    rethrowWorkerError();
}

// Ends the stroke with a final sample at full pressure instead of the end marker.
template <class Images>
void PenThreadBase<Images>::endStroke(Rect& out, const PointF& point)
{
    StrokeKindState& k = kind();
    {
        std::lock_guard lock(k.lock);
        curve_.addSample(PointerSample(point.x(), point.y(), 1.0f));
        pending_ = true;
    }
    k.wake.notify_all();
    waitUntilDrained();
    {
        std::lock_guard lock(k.lock);
        out = dirty_;
        dirty_ = Rect();
        curve_.reset();
        pending_ = false;
    }
    rethrowWorkerError();
}

// The colour belongs to the shared table, so it changes for every pen thread.
template <class Images>
void PenThreadBase<Images>::setColor(const std::uint32_t& value) requires std::same_as<Images, PenImages>
{
    std::lock_guard lock(kind().lock);
    thePenImages().color_ = value;
}

template <class Images>
void PenThreadBase<Images>::setPenParameters(const float& size, const bool& usePressure, const float& width,
                                             const float& height) requires std::same_as<Images, PenImages>
{
    std::lock_guard lock(kind().lock);
    PenImages& pen = thePenImages();
    pen.penSize_ = size;
    pen.usePressure_ = usePressure;
    // The negated test catches NaN as well: both NaN and 800 are stored as 500. The curve below
    // still receives 800 but takes 500 in place of NaN or infinity.
    if (!(pen.penSize_ <= float(PenSize_Max)))
        pen.penSize_ = float(PenSize_Max);
    // A size that is not a number would make the curve's bounds drop every
    // point; the curve then takes the stored size.
    curve_.setParameters(std::isfinite(size) ? size : pen.penSize_, width, height);
}

template <class Images>
void PenThreadBase<Images>::setPencilParameters(const float& size, const bool& usePressure, const float& width,
                                                const float& height) requires std::same_as<Images, PencilImages>
{
    std::lock_guard lock(kind().lock);
    PencilImages& set = thePencilImages();
    set.setSize(size, usePressure);
    // width() is read after setSize(), so the fallback is the size the pencil set now holds.
    curve_.setParameters(std::isfinite(size) ? size : set.width(), width, height);
}

// The member templates are defined in this source file, so these two instantiations are what other
// sources link against.
template class PenThreadBase<PenImages>;
template class PenThreadBase<PencilImages>;

} // namespace SIMD
