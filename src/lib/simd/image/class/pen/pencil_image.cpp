/*
 * Builds the pencil's 15 x 15 stamps and puts them on an image, drawing or erasing, with or
 * without a mask. Loading reduces 144 x 144 bitmaps to a hard and a soft set of 81 stamps per
 * size, one for each ninth-of-a-pixel shift in x and y. An update mixes the two sets by the blur,
 * fades them by the paint colour's red value and inverts them into the effective stamps that
 * strokes read. A stroke picks or blends a stamp for each point, clips it and runs the pixel
 * kernel. Loading and updating hold setLock_ exclusively, stamping holds it shared, so init() must
 * come first, then update(), then strokes.
 */
#include "lib/simd/image/class/pen/pencil_image.h"

#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raw_rows.h"
#include "lib/simd/image/class/pen/pen_image.h"
#include "lib/simd/image/class/pen/pencil_stamp_rule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace SIMD {

namespace {

// 15 rows of 16 bytes. The sixteenth byte of a row is padding that lets a whole row be one 128-bit
// load or store.
constexpr std::size_t stampBytes = 240;

// An aligned load: the address must be a multiple of 16, which the stamp rows are because their
// block is allocated with that alignment and rows are 16 bytes apart.
__m128i loadRow(const std::uint8_t* row) { return _mm_load_si128(reinterpret_cast<const __m128i*>(row)); }
__m128i loadRow(const PencilRow& row) { return _mm_load_si128(reinterpret_cast<const __m128i*>(row.bytes)); }
void storeRow(std::uint8_t* row, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(row), v); }

// A function-local static is constructed at the first call, so the loader can be set from other
// static initialisers regardless of their order.
PencilBitmapLoader& bitmapLoader()
{
    static PencilBitmapLoader loader;
    return loader;
}

PencilImages& theSet()
{
    static PencilImages images;
    return images;
}

// The stamp square at t clipped to the image, and further to rows
// band.top() .. band.bottom() and to the mask's rectangle.
// The edges of a rectangle as plain integers, for the per-point clipping
// of a stroke.
struct Edges {
    std::int32_t left, top, right, bottom;
    explicit Edges(const Rect& r) : left(r.left()), top(r.top()), right(r.right()), bottom(r.bottom()) {}
};

// The 15 x 15 square at t clipped to limit (which is valid); false when
// nothing is left. Sums in 64 bits: t may lie anywhere in the 32-bit range.
bool clipStampTo(const Edges& limit, const Point& t, std::int32_t& x0, std::int32_t& y0, std::int32_t& ox,
                 std::int32_t& oy, std::int32_t& w, std::int32_t& h)
{
    // Example: t.x = -3 with limit columns 0 .. 99 gives left 0 and right 11, so x0 = 0, ox = 3
    // and w = 12; the first three stamp columns are cut off.
    const std::int64_t left = std::max<std::int64_t>(t.x(), limit.left);
    const std::int64_t top = std::max<std::int64_t>(t.y(), limit.top);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(t.x()) + 14, limit.right);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(t.y()) + 14, limit.bottom);
    // The output parameters stay unwritten on this path, so a caller may read them only after
    // true.
    if (left > right || top > bottom)
        return false;
    x0 = std::int32_t(left);
    y0 = std::int32_t(top);
    ox = std::int32_t(left - t.x());
    oy = std::int32_t(top - t.y());
    w = std::int32_t(right - left + 1);
    h = std::int32_t(bottom - top + 1);
    return true;
}

bool clipStampTo(const Rect& limit, const Point& t, std::int32_t& x0, std::int32_t& y0, std::int32_t& ox,
                 std::int32_t& oy, std::int32_t& w, std::int32_t& h)
{
    // The validity test must come first, because the overload on Edges takes a valid limit for
    // granted.
    return limit.isValid() && clipStampTo(Edges(limit), t, x0, y0, ox, oy, w, h);
}

// The union of the clipped squares of a stroke, as plain integers.
struct Covered {
    // Starts inside out, so the first add() replaces all four edges. With nothing added left stays
    // above right and rect() returns a default Rect.
    std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    void add(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h)
    {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x0 + w - 1);
        bottom = std::max(bottom, y0 + h - 1);
    }
    Rect rect() const { return left <= right ? Rect(left, top, right, bottom) : Rect(); }
};

// Stamps one square already clipped to (x0, y0, w, h).
template <class Combine, class Selection>
void runStamp(Raster::PencilStampOperation& op, const PencilImage15x15& stamp, const Point& t, std::int32_t x0,
              std::int32_t y0, std::int32_t w, std::int32_t h)
{
    // The operation keeps a pointer to the stamp's bytes, so the stamp must stay unchanged until
    // the kernel returns. One operation serves many points, since only the stamp and its position
    // change here.
    op.stamp = stamp.row(0);
    op.topLeft = t;
    Raster::rectKernel<Raster::PencilStampRule<Combine, Selection>>(op.operation,
                                                                    Rect(x0, y0, x0 + w - 1, y0 + h - 1), nullptr);
}

template <class Combine, class Selection>
Rect applyStamp(Raster::PencilStampOperation& op, const PencilImage15x15& stamp, const Raster::ImageARGB32*,
                const Point& t, const Rect& limit)
{
    std::int32_t x0, y0, ox, oy, w, h;
    if (!clipStampTo(limit, t, x0, y0, ox, oy, w, h))
        return Rect();
    runStamp<Combine, Selection>(op, stamp, t, x0, y0, w, h);
    return Rect(x0, y0, x0 + w - 1, y0 + h - 1);
}

// The rectangle a stamp may touch: the image's, and with a mask also the
// mask's (a pixel without a mask word is outside the mask).
Rect stampLimit(const Raster::ImageARGB32& image, const Raster::ImageARGB32* mask)
{
    // An image without pixels yields a default Rect, which the callers test with isValid() before
    // they clip against it.
    Rect limit = image.source().isValid() ? image.source().rect() : Rect();
    if (mask)
        limit = limit.intersected(mask->source().rect());
    return limit;
}

template <class Combine, class Selection>
Rect stampOnce(Rect& out, const PencilImage15x15& stamp, Raster::ImageARGB32& image,
               const Raster::ImageARGB32* mask, const Point& t)
{
    Raster::PencilStampOperation op(image.source(), mask ? &mask->source() : nullptr);
    out = applyStamp<Combine, Selection>(op, stamp, mask, t, stampLimit(image, mask));
    // The image is marked as changed only if the clipped square holds pixels; a stamp wholly
    // outside leaves the flag as it was.
    if (out.isValid())
        image.changed() = true;
    return out;
}

// A point's position, clamped so that its integer part is defined.
PointF stampPosition(const PointerSample& p)
{
    return PointF(clampStrokeCoordinate(p.x), clampStrokeCoordinate(p.y));
}

// The stamp size in pixels. With pressure 0.5 and width 10 the size is 5, and without pressure it
// is 10.
float sizeValue(const PointerSample& p, float width, bool withPressure)
{
    return withPressure ? p.pressure * width : width;
}

} // namespace

// Turns the fraction n / d into byte pairs (64 - w, w) that add up to 64. The division cuts off: n
// = 128, d = 255 gives 8192 / 255 = 32, and n = d gives 64. n must lie in 0 .. d, or w leaves 0 ..
// 64. A d of 0 puts the full weight on the first operand instead of dividing by zero.
PencilWeights pencilBlendWeights(std::int32_t n, std::uint32_t d)
{
    const std::uint8_t w = d == 0 ? 0 : std::uint8_t(std::uint32_t(64 * n) / d);
    PencilWeights weights;
    for (int i = 0; i < 16; i += 2) {
        weights.bytes[i] = std::uint8_t(64 - w);
        weights.bytes[i + 1] = w;
    }
    return weights;
}

PencilRow blendPencilRow(const PencilRow& x, const PencilRow& y, const PencilWeights& weights)
{
    PencilRow out;
    blendPencilRow(out.bytes, x.bytes, y.bytes, weights);
    return out;
}

// The three row pointers may have any alignment, unlike the stamp rows. Both sources are loaded
// before the store, so destination may be x or y itself.
void blendPencilRow(std::uint8_t* destination, const std::uint8_t* x, const std::uint8_t* y,
                    const PencilWeights& weights)
{
    const __m128i xv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    const __m128i yv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), Raster::blendPencilBytes(xv, yv, loadRow(weights)));
}

PencilRow pencilRowOf(std::uint8_t value)
{
    PencilRow row;
    std::memset(row.bytes, value, sizeof(row.bytes));
    return row;
}

// The aligned new leaves the bytes undefined; clearing them makes a fresh stamp one without
// coverage.
PencilImage15x15::PencilImage15x15() : block_(new (std::align_val_t(16)) std::uint8_t[stampBytes])
{
    std::memset(block_, 0, stampBytes);
}

// Memory from the aligned new must go back through the aligned delete with the same alignment; a
// plain delete[] would not match it.
PencilImage15x15::~PencilImage15x15() { ::operator delete[](block_, std::align_val_t(16)); }

// A row is read from both sources before it is written, so this stamp may also be x or y.
void PencilImage15x15::blend(const PencilImage15x15& x, const PencilImage15x15& y, const PencilWeights& weights)
{
    const __m128i w = loadRow(weights);
    for (std::int32_t r = 0; r < 15; ++r)
        storeRow(row(r), Raster::blendPencilBytes(loadRow(x.row(r)), loadRow(y.row(r)), w));
}

// Gives what blend() with w1 followed by fade() with w2 would give, but in one pass and without a
// stamp in between.
void PencilImage15x15::blendAndFade(const PencilImage15x15& x, const PencilImage15x15& y, const PencilWeights& w1,
                                    const PencilWeights& w2, const PencilRow& m)
{
    const __m128i a = loadRow(w1);
    const __m128i b = loadRow(w2);
    const __m128i mv = loadRow(m);
    for (std::int32_t r = 0; r < 15; ++r)
        storeRow(row(r), Raster::blendPencilBytes(Raster::blendPencilBytes(loadRow(x.row(r)), loadRow(y.row(r)), a), mv, b));
}

void PencilImage15x15::fade(const PencilImage15x15& x, const PencilWeights& weights, const PencilRow& m)
{
    const __m128i w = loadRow(weights);
    const __m128i mv = loadRow(m);
    for (std::int32_t r = 0; r < 15; ++r)
        storeRow(row(r), Raster::blendPencilBytes(loadRow(x.row(r)), mv, w));
}

void PencilImage15x15::copyFrom(const PencilImage15x15& x) { std::memcpy(block_, x.block_, stampBytes); }

// Computes m & ~row. With m = 255 in every byte that is 255 - value, so 60 becomes 195.
void PencilImage15x15::invert(const PencilRow& m)
{
    const __m128i mv = loadRow(m);
    for (std::int32_t r = 0; r < 15; ++r)
        storeRow(row(r), _mm_andnot_si128(loadRow(row(r)), mv));
}

void PencilImage15x15::clear() { std::memset(block_, 0, stampBytes); }

Rect PencilImage15x15::draw(Rect& out, Raster::ImageARGB32& image, const Point& t) const
{
    return stampOnce<Raster::DrawCoverage, Raster::EveryPixel>(out, *this, image, nullptr, t);
}

Rect PencilImage15x15::drawInMask(Rect& out, Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                  const Point& t) const
{
    return stampOnce<Raster::DrawCoverage, Raster::InMaskImage>(out, *this, image, &mask, t);
}

Rect PencilImage15x15::erase(Rect& out, Raster::ImageARGB32& image, const Point& t) const
{
    return stampOnce<Raster::EraseCoverage, Raster::EveryPixel>(out, *this, image, nullptr, t);
}

Rect PencilImage15x15::eraseInMask(Rect& out, Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                   const Point& t) const
{
    return stampOnce<Raster::EraseCoverage, Raster::InMaskImage>(out, *this, image, &mask, t);
}

bool clipPencilStamp(const Raster::ImageARGB32& image, const Point& position, std::int32_t& left,
                     std::int32_t& top, std::int32_t& offsetX, std::int32_t& offsetY, std::int32_t& width,
                     std::int32_t& height)
{
    return clipStampTo(stampLimit(image, nullptr), position, left, top, offsetX, offsetY, width, height);
}

// No lock guards the loader, so it must be set before any thread loads bitmaps, and it must be set
// before init().
void setPencilBitmapLoader(PencilBitmapLoader loader) { bitmapLoader() = std::move(loader); }

PencilBitmap loadPencilBitmap(std::uint32_t number)
{
    // Only the low 16 bits name a bitmap, so 65537 asks for bitmap 1.
    const std::uint32_t id = number & 0xFFFFu;
    const std::string name = "loadPencilBitmap: bitmap " + std::to_string(id);
    PencilBitmap bitmap;
    const PencilBitmapLoader& loader = bitmapLoader();
    // The order matters: an empty loader is caught before it would be called, and a loader that
    // reports success without giving a pixel pointer counts as failed.
    if (!loader || !loader(id, bitmap) || !bitmap.topRow)
        throw PencilResourceError(name + " cannot be loaded");
    if (bitmap.width != PencilBitmap_Side || bitmap.height != PencilBitmap_Side)
        throw PencilResourceError(name + " is " + std::to_string(bitmap.width) + " x " +
                                  std::to_string(bitmap.height) + " pixels, not 144 x 144");
    // The pitch may be negative when the rows lie bottom-up in memory, so only its size is tested.
    // Widening to 64 bits first keeps the absolute value of the lowest 32-bit number defined.
    if (std::abs(std::int64_t(bitmap.pitch)) < PencilBitmap_Side)
        throw PencilResourceError(name + " has rows shorter than 144 bytes");
    return bitmap;
}

// Makes one stamp row from nine bitmap rows: each stamp pixel is the mean of a 9 x 9 block, cut
// off to an integer. The sum is at most 81 * 255 = 20655. Both pointers are references and are
// moved on to the next stamp row, so the caller just calls again.
void loadPencilStampRow(std::uint8_t*& destination, const std::uint8_t*& source, std::int32_t pitch)
{
    for (std::int32_t x = 0; x < 15; ++x) {
        std::uint32_t sum = 0;
        for (std::int32_t r = 0; r < 9; ++r) {
            const std::uint8_t* p = source + std::ptrdiff_t(r) * pitch + 9 * x;
            for (std::int32_t c = 0; c < 9; ++c)
                sum += p[c];
        }
        destination[x] = std::uint8_t(sum / 81);
    }
    // The padding byte gets the value of blank paper; inverting with 255 turns it into 0, so it
    // carries no coverage.
    destination[15] = 255;
    destination += 16;
    source += std::ptrdiff_t(9) * pitch;
}

void loadPencilStamps(std::array<PencilImage15x15, PencilStamp_Variants>& stamps, const std::uint8_t* bits,
                      std::int32_t pitch)
{
    for (std::int32_t r = 0; r < 9; ++r) {
        for (std::int32_t c = 0; c < 9; ++c) {
            // The index runs against the start offset. Starting further right in the bitmap moves
            // the picture left, which suits a point near the left edge of its pixel. So c = 8, r =
            // 0 fills index 8, which imageAt() picks for sx = 0, sy = 8. The last pixel read is 8
            // + 135 - 1 = 142, inside the 144.
            PencilImage15x15& stamp = stamps[std::size_t(9 * (8 - c) + (8 - r))];
            std::uint8_t* destination = stamp.row(0);
            const std::uint8_t* source = bits + std::ptrdiff_t(r) * pitch + c;
            for (std::int32_t row = 0; row < 15; ++row)
                loadPencilStampRow(destination, source, pitch);
        }
    }
}

PencilSizeImages::PencilSizeImages() = default;
PencilSizeImages::~PencilSizeImages() = default;

void PencilSizeImages::load(std::uint32_t hardNumber, std::uint32_t softNumber)
{
    // Here isInit_ means that the bitmaps are still to be loaded, the opposite of the flag of the
    // same name in PencilImages. A second call therefore does nothing.
    if (!isInit_)
        return;
    // Both bitmaps are fetched before any stamp is written. If either throws, the stamps and
    // isInit_ stay as they were and a later call tries again.
    const PencilBitmap soft = loadPencilBitmap(softNumber);
    const PencilBitmap hard = loadPencilBitmap(hardNumber);
    loadPencilStamps(soft_, soft.topRow, soft.pitch);
    loadPencilStamps(hard_, hard.topRow, hard.pitch);
    // No blur of 0 or more equals -1, so for such a blur the next update() rebuilds the effective
    // stamps from the new bitmaps.
    lastBlur_ = -1;
    isInit_ = false;
}

void PencilSizeImages::update(std::uint8_t light, std::int32_t blur, std::int32_t minimum, std::int32_t maximum)
{
    SIMD_ASSERT(isInit_ == false);
    if (isInit_)
        return;
    if (blur == lastBlur_ && light == lastLight_)
        return;
    lastBlur_ = blur;
    lastLight_ = light;
    // A blur outside the limits is clamped into them, so the weight stays
    // within 0 .. 64; equal limits give the hard stamps.
    const std::int32_t lo = std::min(minimum, maximum);
    const std::int32_t hi = std::max(minimum, maximum);
    const std::int32_t v = std::clamp(blur, lo, hi);
    // The soft share in 64ths, cut off: blur 3 in 0 .. 10 gives 192 / 10 = 19. Equal limits would
    // divide by zero and are handled first; 64 bits keep the differences and the product from
    // overflowing.
    const std::uint32_t t = lo == hi ? 0u : std::uint32_t((std::int64_t(v) - lo) * 64 / (std::int64_t(hi) - lo));
    const PencilWeights blend = pencilBlendWeights(std::int32_t(t), 64);
    const PencilWeights lighten = pencilBlendWeights(light, 255);
    const PencilRow white = pencilRowOf(255);
    for (std::size_t k = 0; k < std::size_t(PencilStamp_Variants); ++k) {
        PencilImage15x15& out = effective_[k];
        // At either end one set alone decides, so it is copied or faded without a mix. Light 0
        // needs no fade; light 255 has weight 64 and turns the stamp wholly white.
        if (t == 0 || t == 64) {
            const PencilImage15x15& chosen = t == 0 ? hard_[k] : soft_[k];
            if (light != 0)
                out.fade(chosen, lighten, white);
            else
                out.copyFrom(chosen);
        } else if (light != 0) {
            out.blendAndFade(hard_[k], soft_[k], blend, lighten, white);
        } else {
            out.blend(hard_[k], soft_[k], blend);
        }
        // The bitmaps are dark where the pencil marks, while stamping wants coverage, so this must
        // come last: white becomes 0, which leaves no mark, and black becomes 255.
        out.invert(white);
    }
}

PencilImages::PencilImages() = default;
PencilImages::~PencilImages() = default;

void PencilImages::init(std::int32_t firstHard, std::int32_t lastHard, std::int32_t firstSoft,
                        std::int32_t lastSoft, const std::int32_t* blur, const std::int32_t* blurMinimum,
                        const std::int32_t* blurMaximum, const Bgr24u* paintColor)
{
    (void)lastHard;
    (void)lastSoft;
    // Waits until running strokes have released their shared lock. The settings are kept as
    // pointers and read again by each update(), so the pointed-to values must outlive this
    // object's use.
    std::unique_lock lock(setLock_);
    blur_ = blur;
    blurMinimum_ = blurMinimum;
    blurMaximum_ = blurMaximum;
    paintColor_ = paintColor;
    // Size index i takes bitmaps firstHard + i and firstSoft + i. If a load throws, isInit_ is not
    // set, and a repeated call skips the sizes already loaded.
    for (std::int32_t i = 0; i < PencilSize_Count; ++i)
        sizes_[std::size_t(i)].load(std::uint32_t(firstHard + i), std::uint32_t(firstSoft + i));
    isInit_ = true;
}

void PencilImages::update()
{
    SIMD_ASSERT(isUpdate_ == false);
    SIMD_ASSERT(isInit_);
    if (isUpdate_ || !isInit_ || !blur_ || !blurMinimum_ || !blurMaximum_ || !paintColor_)
        return;
    // Held for the whole rebuild, so no stroke reads a stamp that is half written.
    std::unique_lock lock(setLock_);
    isUpdate_ = true;
    // Must run on success and on failure alike. The zero stamp has to be blank because sizes below
    // 1 blend from it. The flag is cleared under updateMutex_, so a thread in imageAt() cannot
    // miss the wake-up between testing the flag and going to sleep.
    const auto finished = [&] {
        zero_.clear();
        {
            std::lock_guard done(updateMutex_);
            isUpdate_ = false;
        }
        updateDone_.notify_all();
    };
    // Only the red byte counts as lightness: 0 keeps full coverage and 255 leaves none.
    const std::uint8_t light = paintColor_->red();
    // The settings are read once before the threads start, so that all sizes are built from the
    // same values.
    const std::int32_t blur = *blur_;
    const std::int32_t minimum = *blurMinimum_;
    const std::int32_t maximum = *blurMaximum_;
    try {
        // The sizes in static blocks over at most coreCount parts.
        const std::int32_t parts = std::clamp(coreCount().load(), 1, PencilSize_Count);
        // The integer bounds cover every size exactly once. With 15 sizes and 4 parts the blocks
        // are 0 .. 2, 3 .. 6, 7 .. 10 and 11 .. 14. A part writes only its own sizes, so the parts
        // need no lock among themselves.
        parallelFor(parts, [&](std::int32_t part) {
            for (std::int32_t i = part * PencilSize_Count / parts; i < (part + 1) * PencilSize_Count / parts; ++i)
                sizes_[std::size_t(i)].update(light, blur, minimum, maximum);
        });
    } catch (...) {
        // Without this the flag would stay set, and imageAt() would wait for ever.
        finished();
        throw;
    }
    finished();
}

// Limits the width to 1 .. 15. The negated comparison also catches a width that is not a number
// and makes it 15.
void PencilImages::setSize(const float& width, const bool& usePressure)
{
    usePressure_ = usePressure;
    width_ = width;
    if (width_ < 1.0f)
        width_ = 1.0f;
    else if (!(width_ <= 15.0f))
        width_ = 15.0f;
}

// Returns either a stored stamp or scratch. The result holds only until scratch is used again or
// the set is rebuilt, so callers keep setLock_ shared while they use it.
const PencilImage15x15& PencilImages::imageAt(PencilImage15x15& scratch, Point& t, const PointF& point,
                                              const float& v)
{
    if (isUpdate_.load()) {
        std::unique_lock lock(updateMutex_);
        updateDone_.wait(lock, [&] { return !isUpdate_.load(); });
    }
    const float x = clampStrokeCoordinate(point.x());
    const float y = clampStrokeCoordinate(point.y());
    const std::int32_t px = std::int32_t(x);
    const std::int32_t py = std::int32_t(y);
    // The ninth of the pixel in which the point lies. Point (10.5, 20.25) gives sx = 4, sy = 2, k
    // = 38 and t = (3, 13). The clamp keeps k within 0 .. 80 even when a negative coordinate
    // yields a negative fraction.
    const std::int32_t sx = std::clamp(std::int32_t((x - float(px)) * 9.0f), 0, 8);
    const std::int32_t sy = std::clamp(std::int32_t((y - float(py)) * 9.0f), 0, 8);
    const std::int32_t k = 9 * sx + sy;
    // Column and row 7 are the middle of the 15 x 15 square, so this centres the stamp on the
    // point's pixel.
    t = Point(px - 7, py - 7);
    // A size that is not a number, or at least 15, takes the largest
    // stamps; a negative size counts as 0.
    if (!(v < 15.0f))
        return effective(PencilSize_Count - 1, k);
    const float size = v > 0.0f ? v : 0.0f;
    const std::int32_t whole = std::int32_t(size);
    // The fraction in 64ths, 0 .. 63. Size 3.5 gives whole = 3 and w = 32, an even mix of the
    // stamps for sizes 3 and 4, which lie at indexes 2 and 3.
    const std::int32_t w = std::int32_t((size - float(whole)) * 64.0f);
    if (whole < 1) {
        // Below size 1 the smallest stamp is blended with the blank one. A weight of 0 is raised
        // to 1, so that a size of 0 uses the faintest blend instead of a blank stamp.
        scratch.blend(zero_, effective(0, k), pencilBlendWeights(w == 0 ? 1 : w, 64));
        return scratch;
    }
    if (w == 0)
        return effective(whole - 1, k);
    scratch.blend(effective(whole - 1, k), effective(whole, k), pencilBlendWeights(w, 64));
    return scratch;
}

template <class Rule>
Rect PencilImages::stampStroke(Raster::ImageARGB32& image, const Raster::ImageARGB32* mask,
                               const std::vector<PointerSample>& points, bool withPressure)
{
    using Combine = typename Rule::first_type;
    using Mask = typename Rule::second_type;
    // A mask has its image's size; another size is a caller's error, and
    // the stamps then stay inside both.
    SIMD_ASSERT(!mask || mask->source().rect() == image.source().rect());
    // Shared, so several strokes can read the stamps at once while init() and update() stay out
    // until this one is done.
    std::shared_lock lock(setLock_);
    const Rect limit = stampLimit(image, mask);
    if (points.empty() || !limit.isValid())
        return Rect();
    const float width = width_;

    // The rows that the stamps of all points can reach.
    std::int32_t top = limit.bottom() + 1;
    // Starts as an empty range. It stays empty when no point can be stamped or when all points
    // miss the limit on the same side, and the stroke then ends early. A point at y = 20 asks for
    // rows 13 .. 27.
    std::int32_t bottom = limit.top() - 1;
    for (const PointerSample& p : points) {
        if (!isStampable(p))
            continue;
        const std::int32_t py = std::int32_t(clampStrokeCoordinate(p.y));
        top = std::min(top, std::max(py - 7, limit.top()));
        bottom = std::max(bottom, std::min(py + 7, limit.bottom()));
    }
    if (top > bottom)
        return Rect();

    // Stamps every point into the rows of band; a point whose square
    // misses the band is skipped before its stamp is picked.
    const auto stampBand = [&](const Rect& band, PencilImage15x15& scratch) {
        // One operation for each band, because its stamp and position change with every point and
        // threads must not share them.
        Raster::PencilStampOperation op(image.source(), mask ? &mask->source() : nullptr);
        const Edges edges(band);
        Covered covered;
        for (const PointerSample& p : points) {
            if (!isStampable(p))
                continue;
            const std::int32_t py = std::int32_t(clampStrokeCoordinate(p.y));
            // Only a quick test on rows; clipping below still rejects points that miss the band
            // sideways.
            if (py + 7 < edges.top || py - 7 > edges.bottom)
                continue;
            Point t;
            const PencilImage15x15& stamp = imageAt(scratch, t, stampPosition(p), sizeValue(p, width, withPressure));
            std::int32_t x0, y0, ox, oy, w, h;
            if (!clipStampTo(edges, t, x0, y0, ox, oy, w, h))
                continue;
            runStamp<Combine, Mask>(op, stamp, t, x0, y0, w, h);
            covered.add(x0, y0, w, h);
        }
        return covered.rect();
    };

    Rect result;
    std::vector<std::int32_t> runs;
    const std::int32_t rows = bottom - top + 1;
    // No more parts than rows, so that every band gets at least one row.
    const std::int32_t parts = std::min(coreCount().load(), rows);
    // Only the yes or no of splitSpan() is used, to decide by the number of points whether threads
    // are worthwhile; the work is divided by rows, not by the runs.
    if (splitSpan(runs, std::int32_t(std::min<std::size_t>(points.size(), 0x7FFFFFFF)), parts)) {
        // Every band is stamped by one thread with every point, so the
        // result equals serial stamping bit for bit: no pixel is shared
        // between threads.
        std::vector<Rect> covered(static_cast<std::size_t>(parts));
        const std::int32_t per = rows / parts;
        parallelFor(parts, [&](std::int32_t i) {
            // The last band takes the remainder: rows 10 .. 19 in three parts give 10 .. 12, 13 ..
            // 15 and 16 .. 19.
            const std::int32_t bandTop = top + i * per;
            const std::int32_t bandBottom = i + 1 == parts ? bottom : bandTop + per - 1;
            // Blended stamps are written here, so each thread needs its own.
            PencilImage15x15 scratch;
            covered[std::size_t(i)] =
                stampBand(Rect(limit.left(), bandTop, limit.right(), bandBottom), scratch);
        });
        for (const Rect& r : covered)
            result = result.united(r);
    } else {
        PencilImage15x15 scratch;
        result = stampBand(Rect(limit.left(), top, limit.right(), bottom), scratch);
    }
    // Set once after all bands are done, so the threads do not write the flag.
    if (result.isValid())
        image.changed() = true;
    return result;
}

namespace {
using DrawAll = std::pair<Raster::DrawCoverage, Raster::EveryPixel>;
using DrawMasked = std::pair<Raster::DrawCoverage, Raster::InMaskImage>;
using EraseAll = std::pair<Raster::EraseCoverage, Raster::EveryPixel>;
using EraseMasked = std::pair<Raster::EraseCoverage, Raster::InMaskImage>;
} // namespace

// The stroke routines take the use of pressure from the variant that is called: this one scales
// the width by it, and the Fixed ones use the width alone. usePressure_ plays no part in them.
Rect PencilImages::drawStroke(Raster::ImageARGB32& image, const std::vector<PointerSample>& points)
{
    return stampStroke<DrawAll>(image, nullptr, points, true);
}
Rect PencilImages::drawStrokeInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                    const std::vector<PointerSample>& points)
{
    return stampStroke<DrawMasked>(image, &mask, points, true);
}
Rect PencilImages::drawStrokeFixed(Raster::ImageARGB32& image, const std::vector<PointerSample>& points)
{
    return stampStroke<DrawAll>(image, nullptr, points, false);
}
Rect PencilImages::drawStrokeInMaskFixed(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                         const std::vector<PointerSample>& points)
{
    return stampStroke<DrawMasked>(image, &mask, points, false);
}
Rect PencilImages::eraseStroke(Raster::ImageARGB32& image, const std::vector<PointerSample>& points)
{
    return stampStroke<EraseAll>(image, nullptr, points, true);
}
Rect PencilImages::eraseStrokeInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                     const std::vector<PointerSample>& points)
{
    return stampStroke<EraseMasked>(image, &mask, points, true);
}
Rect PencilImages::eraseStrokeFixed(Raster::ImageARGB32& image, const std::vector<PointerSample>& points)
{
    return stampStroke<EraseAll>(image, nullptr, points, false);
}
Rect PencilImages::eraseStrokeInMaskFixed(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                                          const std::vector<PointerSample>& points)
{
    return stampStroke<EraseMasked>(image, &mask, points, false);
}

Rect PencilImages::stampPoint(Raster::ImageARGB32& image, const Raster::ImageARGB32* mask,
                              const PointerSample& point, bool erase)
{
    if (!isStampable(point))
        return Rect();
    // The lock must last until the stamp is drawn, because imageAt() may return a stamp of the set
    // itself. Unlike the stroke routines, this one follows the usePressure_ setting.
    std::shared_lock lock(setLock_);
    PencilImage15x15 scratch;
    Point t;
    const PencilImage15x15& stamp =
        imageAt(scratch, t, stampPosition(point), sizeValue(point, width_, usePressure_));
    Rect out;
    if (mask)
        return erase ? stamp.eraseInMask(out, image, *mask, t) : stamp.drawInMask(out, image, *mask, t);
    return erase ? stamp.erase(out, image, t) : stamp.draw(out, image, t);
}

PencilImages& thePencilImages() { return theSet(); }

} // namespace SIMD
