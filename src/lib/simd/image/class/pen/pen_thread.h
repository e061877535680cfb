// The stroke worker: one per pen or pencil tool. The user-interface thread
// stamps a stroke's first sample itself and queues the later samples in the
// worker's curve; the worker builds the spaced stroke points, stamps them
// without the lock and merges the changed rectangle into dirty_, which
// every stroke step hands back. Waits are condition-variable waits on the
// kind's lock: the worker's wake-up, and the drain that the end of a stroke
// and a mouse drag wait for.
//
// One lock and two condition variables per kind (pen, pencil), shared by
// every worker of that kind; under the lock run every use of the curve,
// every change of dirty_, pending_ and stop_, the settings routines and the
// rebuilds of the stamp tables. A wake-up wakes every waiter of the kind;
// each checks its own flags.
//
// An exception in a worker round drops that round's points and is kept;
// the next stroke step rethrows it after doing its own work. Waits end as
// soon as no worker runs.
#pragma once

#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/pen/catmull_rom.h"
#include "lib/simd/image/class/pen/pen_image.h"
#include "lib/simd/image/class/pen/pencil_image.h"
#include "lib/simd/image/class/pen/pointer_sample.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace SIMD {

struct StrokeKindState {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable drained;
};

// The pen lock and the pencil lock with their wake-ups.
StrokeKindState& penKind();
StrokeKindState& pencilKind();

// Under the pen lock: builds the pen tips.
void updatePenImages();
// Under the pencil lock: rebuilds the pencil stamps from the settings.
void updatePencilImages();
PencilImages& getPencilImages();

// One pencil point with the stamp set, as a stroke's first sample; the
// caller holds the pencil lock.
Rect stampPencilPoint(Raster::ImageARGB32& image, const Raster::ImageARGB32* mask, const PointerSample& sample,
                      bool erase);

template <class Images>
class PenThreadBase {
public:
    // eraseSetting is read at the start of each stroke; the limits bound
    // the curve until the first settings call.
    PenThreadBase(const bool* eraseSetting, std::int32_t maximumWidth, std::int32_t maximumHeight);
    virtual ~PenThreadBase();
    PenThreadBase(const PenThreadBase&) = delete;
    PenThreadBase& operator=(const PenThreadBase&) = delete;

    // False when a worker runs or the image holds no pixels.
    bool start(Raster::ImageARGB32& image, Raster::ImageARGB32& mask);
    void stop();
    // Until the worker has processed every handed-over sample, or no worker
    // runs.
    void waitUntilDrained();
    void run();

    void beginStroke(Rect& out, const PointerSample& sample, const bool& penInverted, const bool& lookahead);
    void queueBatches(Rect& out, PointerSampleBatches& batches);
    void queueSampleAndWait(Rect& out, const PointF& point);
    void endStrokeWithBatches(Rect& out, PointerSampleBatches& batches);
    void endStroke(Rect& out, const PointF& point);

    // Pen kind.
    void setColor(const std::uint32_t& value)
        requires std::same_as<Images, PenImages>;
    void setPenParameters(const float& size, const bool& usePressure, const float& width, const float& height)
        requires std::same_as<Images, PenImages>;
    // Pencil kind.
    void setPencilParameters(const float& size, const bool& usePressure, const float& width, const float& height)
        requires std::same_as<Images, PencilImages>;

    bool isRunning() const { return running_.load(); }

private:
    static StrokeKindState& kind();
    Rect stampSample(const PointerSample& sample);
    Rect stampPoints(const StrokePoints& points);
    void rethrowWorkerError();
    bool maskHoldsPixels() const { return mask_ && mask_->source().isValid(); }

    const bool* eraseSetting_;
    std::unique_ptr<std::thread> thread_;
    Raster::ImageARGB32* image_ = nullptr;
    Raster::ImageARGB32* mask_ = nullptr;
    bool eraseMode_ = false;
    std::atomic<bool> pending_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    Rect dirty_;
    CatmullRom curve_;
    std::exception_ptr workerError_;
};

extern template class PenThreadBase<PenImages>;
extern template class PenThreadBase<PencilImages>;

} // namespace SIMD
