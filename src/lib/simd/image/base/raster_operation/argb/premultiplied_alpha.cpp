#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"

#include "lib/simd/block/block32.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/class/image_argb32.h"

#include <bit>
#include <exception>

namespace SIMD::Raster {

namespace {

using namespace SIMD::Block;

constexpr std::uint32_t alphaBits = 0xFF000000u;

// The factor a channel is multiplied by, per direction.
struct Premultiply {
    static float factor(float alpha) { return alpha * inverse255; }
    static BlockF32 factor(const BlockF32& alpha) { return mulF32(alpha, broadcastF32(inverse255)); }
};

struct Unpremultiply {
    static float factor(float alpha) { return 255.0f / alpha; }
    static BlockF32 factor(const BlockF32& alpha) { return divF32(broadcastF32(255.0f), alpha); }
};

std::uint32_t heldByte(std::int32_t v) { return v < 0 ? 0u : v > 255 ? 255u : std::uint32_t(v); }

// One pixel of a converted block; a pixel of alpha 0 becomes 0 (0 x inf is
// NaN and inf converts to INT_MIN, both held at 0).
template <class Direction>
std::uint32_t convertPixel(std::uint32_t p)
{
    const float factor = Direction::factor(float(p >> 24));
    std::uint32_t out = p & alphaBits;
    for (int shift = 0; shift < 24; shift += 8)
        out |= heldByte(roundToInt32(float((p >> shift) & 0xFF) * factor)) << shift;
    return out;
}

template <int Shift, class Direction>
Block32 convertChannel(const Block32& pixels, const BlockF32& factor)
{
    const Block32 channel = bitAnd(shiftRightLanes32<Shift>(pixels), broadcast<std::uint32_t>(0xFFu));
    return shiftLeftLanes32<Shift>(roundToByteLanes32(mulF32(lanes32ToF32(channel), factor)));
}

// Converts the eight pixels at p unless all are opaque; true when converted.
template <class Direction>
bool convertBlock(std::uint32_t* p)
{
    const Block32 pixels = loadUnaligned(p);
    const Block32 alphaMask = broadcast<std::uint32_t>(alphaBits);
    const Block32 alpha = bitAnd(pixels, alphaMask);
    if (countEqualLanes32(alpha, alphaMask) == pixelsPerBlock<std::uint32_t>)
        return false;
    const BlockF32 factor = Direction::factor(lanes32ToF32(shiftRightLanes32<24>(pixels)));
    const Block32 out =
        bitOr(bitOr(alpha, convertChannel<0, Direction>(pixels, factor)),
              bitOr(convertChannel<8, Direction>(pixels, factor), convertChannel<16, Direction>(pixels, factor)));
    storeUnaligned(p, out);
    return true;
}

// The rows of one stripe over their whole stride. A library buffer's rows
// are whole blocks; the pixels of a view's stride beyond its last whole
// block count as a block of their own.
template <class Direction>
bool convertRows(const ImageSource32& dst, const SIMD::ScanY& stripe)
{
    const std::int32_t perRow = dst.strideBytes() / 4;
    const std::int32_t blocks = perRow / pixelsPerBlock<std::uint32_t>;
    bool converted = false;
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        std::uint32_t* const row = dst.row(y);
        for (std::int32_t b = 0; b < blocks; ++b)
            converted |= convertBlock<Direction>(row + b * pixelsPerBlock<std::uint32_t>);
        bool tailOpaque = true;
        for (std::int32_t x = blocks * pixelsPerBlock<std::uint32_t>; x < perRow; ++x)
            tailOpaque = tailOpaque && (row[x] & alphaBits) == alphaBits;
        if (!tailOpaque) {
            for (std::int32_t x = blocks * pixelsPerBlock<std::uint32_t>; x < perRow; ++x)
                row[x] = convertPixel<Direction>(row[x]);
            converted = true;
        }
    }
    return converted;
}

template <class Direction>
bool convertPixels(ImageSource32& dst, std::int32_t line)
{
    if (!dst.isValid())
        throwRasterError("premultipliedAlpha", line, "dst.isNull");
    const StripePlan plan(dst.parallelFlag(), 0, dst.height());
    bool changed[maxParts] = {};
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t i) { changed[i] = convertRows<Direction>(dst, stripe); });
    for (std::int32_t i = 0; i < plan.count(); ++i)
        if (changed[i])
            return true;
    return false;
}

template <class Convert>
void convertSet(std::set<std::uint32_t>& out, const std::set<std::uint32_t>& in, Convert convert)
{
    out.clear();
    for (const std::uint32_t color : in)
        out.insert(convert(color));
}

template <class Convert>
void convertMap(std::map<std::uint32_t, std::uint32_t>& out, const std::map<std::uint32_t, std::uint32_t>& in,
                Convert convert)
{
    out.clear();
    for (const auto& [key, value] : in)
        out.emplace(convert(key), convert(value));
}

} // namespace

std::uint32_t premultiplyColor(const std::uint32_t& color)
{
    const std::uint32_t alpha = color >> 24;
    if (alpha == 255)
        return color;
    if (alpha == 0)
        return 0;
    // The quotient first, then the product, as the colour form defines it.
    const float factor = float(alpha) / 255.0f;
    std::uint32_t out = color & alphaBits;
    for (int shift = 0; shift < 24; shift += 8)
        out |= heldByte(roundToInt32(float((color >> shift) & 0xFF) * factor)) << shift;
    return out;
}

std::uint32_t unpremultiplyColor(const std::uint32_t& color)
{
    const std::uint32_t alpha = color >> 24;
    if (alpha == 0 || alpha == 255)
        return color;
    return convertPixel<Unpremultiply>(color);
}

void premultiplyColorSet(std::set<std::uint32_t>& out, const std::set<std::uint32_t>& in)
{
    convertSet(out, in, [](std::uint32_t c) { return premultiplyColor(c); });
}

void unpremultiplyColorSet(std::set<std::uint32_t>& out, const std::set<std::uint32_t>& in)
{
    convertSet(out, in, [](std::uint32_t c) { return unpremultiplyColor(c); });
}

void premultiplyColorMap(std::map<std::uint32_t, std::uint32_t>& out, const std::map<std::uint32_t, std::uint32_t>& in)
{
    convertMap(out, in, [](std::uint32_t c) { return premultiplyColor(c); });
}

void unpremultiplyColorMap(std::map<std::uint32_t, std::uint32_t>& out,
                           const std::map<std::uint32_t, std::uint32_t>& in)
{
    convertMap(out, in, [](std::uint32_t c) { return unpremultiplyColor(c); });
}

bool premultiplyPixels(ImageSource32& dst) { return convertPixels<Premultiply>(dst, 96); }

bool unpremultiplyPixels(ImageSource32& dst) { return convertPixels<Unpremultiply>(dst, 201); }

void ConvPremultipliedAlpha::premultiply(ImageARGB32& image)
{
    if (image.premultiplied())
        return;
    if (premultiplyPixels(image.source()))
        image.changed() = true;
    image.premultiplied() = true;
}

void ConvPremultipliedAlpha::unpremultiply(ImageARGB32& image)
{
    if (!image.premultiplied())
        return;
    if (unpremultiplyPixels(image.source()))
        image.changed() = true;
    image.premultiplied() = false;
}

namespace {

bool holdsTranslucentPixel(const ImageSource32& source)
{
    if (!source.isValid())
        return false;
    for (std::int32_t y = 0; y < source.height(); ++y) {
        const std::uint32_t* const row = source.row(y);
        for (std::int32_t x = 0; x < source.width(); ++x)
            if ((row[x] & alphaBits) != alphaBits)
                return true;
    }
    return false;
}

} // namespace

ConvPremultipliedAlpha::ConvPremultipliedAlpha(ImageARGB32& image, const bool& keep)
    : image_(&image), keep_(keep), exceptionsAtStart_(std::uncaught_exceptions())
{
    if (image.premultiplied() || !holdsTranslucentPixel(image.source()))
        return;
    premultiply(image);
    converted_ = true;
}

ConvPremultipliedAlpha::~ConvPremultipliedAlpha()
{
    // The image was valid when it was converted; one released since has
    // nothing left to convert back. A kept conversion is the blur's to undo
    // as it writes; when the blur threw (its temporary could not be had
    // before it wrote a pixel), the colours go back to the straight form
    // the caller's flag will state.
    const bool failed = std::uncaught_exceptions() > exceptionsAtStart_;
    if (converted_ && (!keep_ || failed) && image_->source().isValid())
        unpremultiply(*image_);
}

} // namespace SIMD::Raster
