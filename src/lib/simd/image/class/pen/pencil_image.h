// The pencil stamps and their stamping. For each diameter 1 .. 15 and each
// of the 9 x 9 sub-pixel positions of a point the set holds a soft and a
// hard 15 x 15 stamp, built once from 144 x 144 grey bitmaps by 9 x 9 box
// averages, and the effective stamp that drawing uses: hard blended toward
// soft by the blur value, lightened toward white by the paint colour's red
// byte, then inverted into coverage (0 nothing, 255 full).
//
// Drawing raises a pixel's alpha to the stamp's coverage (colour bytes
// untouched); erasing lowers alpha by it and clears the colour bytes of
// every pixel it touches while alpha is not 0. Both are order-independent,
// so a stroke stamped in parallel equals the stroke stamped point by point.
// A masked form writes only pixels whose mask word is 0xFFFFFFFF.
//
// A stroke batch reads one consistent set: its stamping holds the set's
// shared lock, a rebuild (update) the exclusive one.
#pragma once

#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/pen/pointer_sample.h"
#include "os/types/bgr24u.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <vector>

namespace SIMD {

inline constexpr std::int32_t PencilSize_Count = 15;
inline constexpr std::int32_t PencilStamp_Variants = 81;
inline constexpr std::int32_t PencilBitmap_Side = 144;

// One 16-byte row: blend weights (the byte pair (64 - w, w) eight times) or
// a constant row such as all 255s.
struct alignas(16) PencilRow {
    std::uint8_t bytes[16];
};
using PencilWeights = PencilRow;

// w = (64 x n) / d in unsigned arithmetic, kept in one byte; callers keep
// n <= d.
PencilWeights pencilBlendWeights(std::int32_t n, std::uint32_t d);
// Per byte (x (64 - w) + y w) >> 6, saturated to 0 .. 255.
PencilRow blendPencilRow(const PencilRow& x, const PencilRow& y, const PencilWeights& weights);
void blendPencilRow(std::uint8_t* destination, const std::uint8_t* x, const std::uint8_t* y,
                    const PencilWeights& weights);
PencilRow pencilRowOf(std::uint8_t value);

// One stamp: 15 rows of 16 bytes, 16-byte aligned; byte c of row r is stamp
// pixel (c, r), byte 15 is spare (255 in brightness, 0 in coverage
// stamps). All bytes 0 after construction.
struct PencilImage15x15 {
    PencilImage15x15();
    virtual ~PencilImage15x15();
    PencilImage15x15(const PencilImage15x15&) = delete;
    PencilImage15x15& operator=(const PencilImage15x15&) = delete;

    std::uint8_t* row(std::int32_t r) { return block_ + 16 * r; }
    const std::uint8_t* row(std::int32_t r) const { return block_ + 16 * r; }
    std::uint8_t at(std::int32_t c, std::int32_t r) const { return block_[16 * r + c]; }

    void blend(const PencilImage15x15& x, const PencilImage15x15& y, const PencilWeights& weights);
    void blendAndFade(const PencilImage15x15& x, const PencilImage15x15& y, const PencilWeights& w1,
                      const PencilWeights& w2, const PencilRow& m);
    void fade(const PencilImage15x15& x, const PencilWeights& weights, const PencilRow& m);
    void copyFrom(const PencilImage15x15& x);
    // Every row becomes m AND NOT row (255 - b for m all ones).
    void invert(const PencilRow& m);
    void clear();

    // The stamp with its top-left pixel at t, clipped to the image; the
    // clipped square (every covered pixel, changed or not) goes to out and
    // is answered, the empty Rect when nothing of it lies in the image.
    Rect draw(Rect& out, Raster::ImageARGB32& image, const Point& t) const;
    Rect drawInMask(Rect& out, Raster::ImageARGB32& image, const Raster::ImageARGB32& mask, const Point& t) const;
    Rect erase(Rect& out, Raster::ImageARGB32& image, const Point& t) const;
    Rect eraseInMask(Rect& out, Raster::ImageARGB32& image, const Raster::ImageARGB32& mask, const Point& t) const;

    std::uint8_t* block_;
};

// The 15 x 15 square at position intersected with the image: false when
// nothing is left, else its top-left in the image, its offset inside the
// stamp and its width and height.
bool clipPencilStamp(const Raster::ImageARGB32& image, const Point& position, std::int32_t& left,
                     std::int32_t& top, std::int32_t& offsetX, std::int32_t& offsetY, std::int32_t& width,
                     std::int32_t& height);

// One loaded pencil bitmap: 8-bit grey rows from the top row, pitch the
// signed step to the row below. keepAlive holds the rows' memory.
struct PencilBitmap {
    const std::uint8_t* topRow = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::shared_ptr<const void> keepAlive;
};

// A bitmap that is missing or not 144 x 144.
class PencilResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module installs the loader (a bitmap of the launcher's resources by
// number); it answers false when the bitmap cannot be had.
using PencilBitmapLoader = std::function<bool(std::uint32_t number, PencilBitmap& bitmap)>;
void setPencilBitmapLoader(PencilBitmapLoader loader);
// The bitmap of that number (low 16 bits) through the loader; throws
// PencilResourceError when there is no loader, the loader fails, or the
// bitmap is not 144 x 144 with rows of at least 144 bytes.
PencilBitmap loadPencilBitmap(std::uint32_t number);

// The 81 variants of one bitmap: variant 9 (8 - c) + (8 - r) from bitmap
// row r, column c, each byte the mean (rounded down) of a 9 x 9 block.
void loadPencilStamps(std::array<PencilImage15x15, PencilStamp_Variants>& stamps, const std::uint8_t* bits,
                      std::int32_t pitch);
// One stamp row from 9 bitmap rows at source; destination moves 16 bytes
// on, source 9 rows down.
void loadPencilStampRow(std::uint8_t*& destination, const std::uint8_t*& source, std::int32_t pitch);

struct PencilSizeImages {
    PencilSizeImages();
    virtual ~PencilSizeImages();

    void load(std::uint32_t hardNumber, std::uint32_t softNumber);
    // Rebuilds the effective stamps for lightening byte light and blur value
    // within [minimum, maximum] (clamped into the ordered limits; equal
    // limits give the hard stamps).
    void update(std::uint8_t light, std::int32_t blur, std::int32_t minimum, std::int32_t maximum);

    bool isInit_ = true; // true until the bitmaps are loaded
    std::int32_t lastBlur_ = -1;
    std::uint8_t lastLight_ = 0;
    std::array<PencilImage15x15, PencilStamp_Variants> soft_;
    std::array<PencilImage15x15, PencilStamp_Variants> hard_;
    std::array<PencilImage15x15, PencilStamp_Variants> effective_;
};

class PencilImages {
public:
    PencilImages();
    ~PencilImages();
    PencilImages(const PencilImages&) = delete;
    PencilImages& operator=(const PencilImages&) = delete;

    // Stores the pointers and loads size i from bitmaps firstHard + i and
    // firstSoft + i (sizes loaded before stay loaded); the last numbers are
    // not consulted. A failed load propagates and leaves the set
    // uninitialised.
    void init(std::int32_t firstHard, std::int32_t lastHard, std::int32_t firstSoft, std::int32_t lastSoft,
              const std::int32_t* blur, const std::int32_t* blurMinimum, const std::int32_t* blurMaximum,
              const Bgr24u* paintColor);
    // The rebuild; runs under the pencil lock (updatePencilImages).
    void update();
    // Width clamped to 1 .. 15 (not a number gives 15).
    void setSize(const float& width, const bool& usePressure);

    // The stamp for a point of size v and its top-left pixel t: a stored
    // effective stamp, or the scratch stamp after a blend into it.
    const PencilImage15x15& imageAt(PencilImage15x15& scratch, Point& t, const PointF& point, const float& v);

    // The stroke entries: every point stamped once; answer the union of the
    // clipped stamp squares. The plain forms stamp at pressure x width, the
    // Fixed forms at the width.
    Rect drawStroke(Raster::ImageARGB32& image, const std::vector<PointerSample>& points);
    Rect drawStrokeInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                          const std::vector<PointerSample>& points);
    Rect drawStrokeFixed(Raster::ImageARGB32& image, const std::vector<PointerSample>& points);
    Rect drawStrokeInMaskFixed(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                               const std::vector<PointerSample>& points);
    Rect eraseStroke(Raster::ImageARGB32& image, const std::vector<PointerSample>& points);
    Rect eraseStrokeInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                           const std::vector<PointerSample>& points);
    Rect eraseStrokeFixed(Raster::ImageARGB32& image, const std::vector<PointerSample>& points);
    Rect eraseStrokeInMaskFixed(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                const std::vector<PointerSample>& points);

    // One point, as the stroke's first sample (under the set's shared lock).
    Rect stampPoint(Raster::ImageARGB32& image, const Raster::ImageARGB32* mask, const PointerSample& point,
                    bool erase);

    const float& width() const { return width_; }
    const bool& usePressure() const { return usePressure_; }
    bool isInit() const { return isInit_; }
    bool isUpdate() const { return isUpdate_.load(); }
    const PencilImage15x15& zeroStamp() const { return zero_; }
    const PencilImage15x15& effective(std::int32_t sizeIndex, std::int32_t k) const
    {
        return sizes_[std::size_t(sizeIndex)].effective_[std::size_t(k)];
    }
    const PencilSizeImages& size(std::int32_t sizeIndex) const { return sizes_[std::size_t(sizeIndex)]; }

    // Readers of the stamps hold it shared; update holds it exclusively.
    std::shared_mutex& setLock() { return setLock_; }

private:
    template <class Rule>
    Rect stampStroke(Raster::ImageARGB32& image, const Raster::ImageARGB32* mask,
                     const std::vector<PointerSample>& points, bool withPressure);

    const std::int32_t* blur_ = nullptr;
    const std::int32_t* blurMinimum_ = nullptr;
    const std::int32_t* blurMaximum_ = nullptr;
    const Bgr24u* paintColor_ = nullptr;
    bool isInit_ = false;
    std::atomic<bool> isUpdate_{false};
    bool usePressure_ = false;
    float width_ = 1.0f;
    PencilImage15x15 zero_;
    std::array<PencilSizeImages, PencilSize_Count> sizes_;
    std::shared_mutex setLock_;
    std::mutex updateMutex_;
    std::condition_variable updateDone_;
};

// The process-wide set, from first use to process exit.
PencilImages& thePencilImages();

} // namespace SIMD
