// The colour-set extent searches: the colour-map object, the colour-set
// test of the extent rule, the named kernels and the entries.
#include "lib/simd/image/base/raster_operation/extent/color_set_extent.h"

#include "lib/simd/image/base/raster_operation/extent/extent_scan.h"

namespace SIMD::Raster {

ColorMapReplace::ColorMapReplace(Image& target, const ColorMap& colorMap)
    : self(this), image(&target), colors(&colorMap), maskSetValue(-1)
{
    operation.setTarget(*this, target);
    maskSetBlock = broadcastBlock<std::int32_t>(maskSetValue);
}

inline namespace CELVANE_BLOCK_LEVEL {

// Membership of a colour set, one rectangle's test: a lookup in the map
// only when the tested colour changes. A block of eight pixels of the
// cached colour takes the cached answer; otherwise the cache is refreshed
// from the block's first pixel and, the block still not of one colour, its
// pixels are tested one by one.
struct ColorSetTest {
    template <class Tested>
    ColorSetTest(const ColorMapReplace& op, Tested) : colors(*op.colors)
    {
    }

    void prime(std::uint32_t p)
    {
        cache.color = p;
        cache.hit = colors.find(p) != colors.end();
    }

    bool pixel(std::uint32_t p)
    {
        if (p != cache.color)
            prime(p);
        return cache.hit;
    }

    Block32 block(const std::uint32_t* from)
    {
        const Block32 pixels = Block::loadUnaligned(from);
        if (uniform(pixels))
            return Block::broadcast<std::uint8_t>(std::uint8_t(cache.hit ? 0xFF : 0));
        if (from[0] != cache.color) {
            prime(from[0]);
            if (uniform(pixels))
                return Block::broadcast<std::uint8_t>(std::uint8_t(cache.hit ? 0xFF : 0));
        }
        alignas(32) std::uint32_t lanes[8];
        for (int i = 0; i < 8; ++i)
            lanes[i] = pixel(from[i]) ? 0xFFFFFFFFu : 0u;
        return Block::loadAligned(lanes);
    }

    bool uniform(const Block32& pixels) const
    {
        return Block::laneMask(Block::equalLanes<std::uint32_t>(
                   pixels, Block::broadcast<std::uint32_t>(cache.color))) == 0xFFFFFFFFu;
    }

    const ColorMap& colors;
    ColorSetCache cache;
};

template <class Channel, class Key>
struct TestOf<InColorSet, Channel, Key> {
    using type = ColorSetTest;
};

} // namespace CELVANE_BLOCK_LEVEL

namespace {

template <class Direction, class Selection>
constexpr auto colorKernel =
    &rectKernel<ExtentRule<Direction, OwnPixel, ColorMapReplace, InColorSet, WholeValue, Selection, ExactColumn>>;

constexpr auto scanBottomInColors = colorKernel<Bottom, EveryPixel>;
constexpr auto scanLeftInColors = colorKernel<Left, EveryPixel>;
constexpr auto scanRightInColors = colorKernel<Right, EveryPixel>;
constexpr auto scanTopInColors = colorKernel<Top, EveryPixel>;
constexpr auto scanBottomInColorsInMask = colorKernel<Bottom, InMaskImage>;
constexpr auto scanLeftInColorsInMask = colorKernel<Left, InMaskImage>;
constexpr auto scanRightInColorsInMask = colorKernel<Right, InMaskImage>;
constexpr auto scanTopInColorsInMask = colorKernel<Top, InMaskImage>;

// One search: the object, a record of the direction, one run (with the
// mask image when maskImage is not null). A map without keys matches no
// pixel: nothing to scan.
template <class Direction, auto Kernel>
std::int32_t searchColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                          const ImageSource32* maskImage = nullptr)
{
    // The search only reads the image it is bound to.
    ColorMapReplace op(const_cast<ImageSource32&>(image), colors);
    ColorExtentRecord record;
    record.keepsLarger = Direction::keepsLarger;
    if (colors.empty())
        return record.extent;
    if (maskImage)
        op.operation.template run<Kernel, Direction::cutAxis>(*maskImage, rects, &record);
    else
        op.operation.template run<Kernel, Direction::cutAxis>(rects, &record);
    return record.extent;
}

} // namespace

std::int32_t findBottomInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects)
{
    return searchColors<Bottom, scanBottomInColors>(image, colors, rects);
}

std::int32_t findLeftInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects)
{
    return searchColors<Left, scanLeftInColors>(image, colors, rects);
}

std::int32_t findRightInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects)
{
    return searchColors<Right, scanRightInColors>(image, colors, rects);
}

std::int32_t findTopInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects)
{
    return searchColors<Top, scanTopInColors>(image, colors, rects);
}

std::int32_t findBottomInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                      const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findBottomInColors(image, colors, rects);
    return searchColors<Bottom, scanBottomInColorsInMask>(image, colors, rects, &maskImage);
}

std::int32_t findLeftInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                    const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findLeftInColors(image, colors, rects);
    return searchColors<Left, scanLeftInColorsInMask>(image, colors, rects, &maskImage);
}

std::int32_t findRightInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                     const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findRightInColors(image, colors, rects);
    return searchColors<Right, scanRightInColorsInMask>(image, colors, rects, &maskImage);
}

std::int32_t findTopInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                   const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findTopInColors(image, colors, rects);
    return searchColors<Top, scanTopInColorsInMask>(image, colors, rects, &maskImage);
}

} // namespace SIMD::Raster
