// The layers that need the engine's results: the gradient and texture
// layers, whose areas are picked in the engine's unmixed colours, and the
// line layer, which recolours the engine's line layer. Also the gradient
// ramp that the blur layers may carry.
#include "dialog/build/build_core.h"

#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/class/image_channels.h"

#include <algorithm>

namespace Kestrova {

namespace {

// The separate-areas gradient marks the area in work with this value.
constexpr std::uint8_t areaMark = 0x88;

// Covers the full picture, with inclusive edges such as 0 to width - 1, the form the fill and
// bounds calls here work with.
SIMD::Rect wholeRect(const ViewBitmap8& mask) { return mask.image.source().rect(); }

// The first tile's corner on one axis for an alignment of 0 (start),
// 1 (centre) or 2 (end), tile size t; integer division and remainder
// truncate toward zero.
std::int32_t tileOrigin(int align, std::int32_t low, std::int32_t high, std::int32_t t)
{
    // For low 0, high 99 and t 30, centre gives (69 / 2) % 30 - 30 = -26, so tiles start at -26,
    // 4, 34, 64 and 94 and the one at 34 sits in the middle. Centre and end step back one more
    // tile so that the part before the first whole tile is covered too; the caller cuts off what
    // lies outside. t must be above zero because of the remainder.
    if (align == 0)
        return low;
    if (align == 1)
        return low + ((high - low - t) / 2) % t - t;
    return low + (high - low) % t - t;
}

} // namespace

// The changed flag is raised only when the fill reports success, so an untouched mask is not
// marked as modified.
void BuildCore::fillRect8(ViewBitmap8& mask, const SIMD::Rect& rect, std::uint8_t value)
{
    if (SIMD::Raster::fillInMask8(mask.image.source(), value, 0, SIMD::Raster::RectList(rect), mask.mask.source()))
        mask.image.changed() = true;
}

// Points outside the image read as 0. The area walk in applyGradient looks for 255 only, so such a
// point can never start an area.
std::uint8_t BuildCore::pixelAt8(const ViewBitmap8& mask, const SIMD::Point& point)
{
    const auto& source = mask.image.source();
    if (!source.isValid() || point.x() < 0 || point.y() < 0 || point.x() >= source.width() ||
        point.y() >= source.height())
        return 0;
    return *source.pixel(point.x(), point.y());
}

// Without a bitmap the result is a default Rect; applyGradient tests isValid on what it gets
// before it draws a ramp.
SIMD::Rect BuildCore::nonZeroBounds(ViewBitmap8& mask)
{
    if (!mask.HasBitmap())
        return {};
    return SIMD::Raster::boundingRectExact8(mask.image.source(), 0, 0, SIMD::Raster::RectList(wholeRect(mask)));
}

// Coverage is first laid down at full 255 and not at param.opacity, because applyGradient finds
// the pixels to ramp by that value; the opacity enters later as an end value of the ramp. bounds
// is passed on to selectListMask and stays as it was when there is no select list.
bool BuildCore::gradientMask(ViewBitmap8& mask, SIMD::Rect& bounds, const EffectSelectParam& param,
                             const ViewBitmap& source)
{
    return step([&] {
        if (!running() || !param.ok || param.gradientAreaLast < 0)
            return false;
        if (param.hasSelect) {
            if (!selectListMask(mask, bounds, param, 0, 255, source))
                return false;
        } else {
            createMask(mask, 255);
        }
        return applyGradient(mask, param);
    });
}

// Replaces the 255 pixels of the mask by a ramp in one of three ways: across the whole image,
// across the bounds of everything non-zero, or separately for each connected area. A negative
// gradientAreaLast means there is no ramp to draw.
bool BuildCore::applyGradient(ViewBitmap8& mask, const EffectSelectParam& param)
{
    return step([&] {
        if (!running() || !mask.HasBitmap() || !param.ok || param.gradientAreaLast < 0)
            return false;
        const auto ramp = [&](ViewBitmap8& image, std::uint8_t key, const SIMD::Rect& rect) {
            const bool filled = image.image.fillGradient(0, param.opacity, param.gradientAngle, param.gradientAreaMin,
                                                         param.gradientAreaLast, key, rect);
            if (filled)
                image.image.changed() = true;
            return filled;
        };
        if (!param.gradientAreaStart)
            return ramp(mask, 255, wholeRect(mask));
        if (!param.gradientAreaSeparate) {
            const SIMD::Rect bounds = nonZeroBounds(mask);
            return bounds.isValid() && ramp(mask, 255, bounds);
        }
        // Each connected area of 255 gets its own ramp across its own
        // extent; a seeded area is cleared in the work copy so it is never
        // seeded again.
        ViewBitmap8 work, second;
        // The walk uses up its own copy, while mask keeps the full coverage that the finished
        // ramps are merged into.
        work.CopyFrom(mask, true);
        // second is 255 wherever no area is being drawn. That is neutral for the minimum taken
        // below, so other areas inside the same rectangle keep their values.
        createMask(second, 255);
        // A cleared running flag is noticed between rows, so a stopped walk leaves the remaining
        // areas without their ramp.
        for (SIMD::Point at(0, 0); at.y() < height_ && running(); at = SIMD::Point(0, at.y() + 1)) {
            for (; at.x() < width_; at = at + walkStep_) {
                if (pixelAt8(work, at) != 255)
                    continue;
                const SIMD::Rect area = work.BucketFill(at, areaMark);
                if (!area.isValid())
                    continue;
                second.ReplaceWhereOther(area, areaMark, areaMark, work, SIMD::Point(area.left(), area.top()));
                // Has to come after the copy into second, which looks for the mark in work. If the
                // mark stayed, a later area with an overlapping rectangle would pick up these
                // pixels as its own.
                work.ReplaceColorInRect(area, areaMark, 0);
                ramp(second, areaMark, area);
                // Inside the area the mask still holds 255, so a ramp value of 90 gives min(255,
                // 90) = 90. Elsewhere in the rectangle second holds 255 and the mask value
                // survives.
                mask.MinAt(area, second.image, SIMD::Point(area.left(), area.top()), 0xFF);
                // Puts the neutral 255 back so that the next area finds second as this one did.
                fillRect8(second, area, 255);
            }
        }
        return mask.HasBitmap();
    });
}

// The rectangle starts with left equal to right, which tells selectListMask not to track bounds;
// they are not needed here.
bool BuildCore::gradientLayer(ViewBitmap& layer, const EffectSelectParam& param, const ViewBitmap& source)
{
    return step([&] {
        if (!running() || !param.ok || !source.HasBitmap())
            return false;
        ViewBitmap8 mask;
        SIMD::Rect bounds(0, 0, 0, 0);
        if (!gradientMask(mask, bounds, param, source))
            return false;
        colourLayer(layer, mask, param);
        return layer.HasBitmap();
    });
}

// The line's shape comes from its alpha alone; its own colours are dropped and colourLayer paints
// the new one.
bool BuildCore::lineLayer(ViewBitmap& layer, const EffectSelectParam& param, const ViewBitmap& line)
{
    return step([&] {
        if (!running() || !param.ok || !line.HasBitmap())
            return false;
        ViewBitmap8 mask;
        SIMD::Raster::ImageARGB32::extractAlpha(line.image, mask.image);
        // At 255 the table would map every value to itself, so the remap is skipped. With opacity
        // 128 an alpha of 200 becomes 200 * 128 / 255 = 100.
        if (param.opacity <= 254) {
            for (int v = 0; v < 256; ++v)
                mask.lookUpTable[v] = std::uint8_t(std::min(255, v * param.opacity / 255));
            mask.Remap(mask.lookUpTable);
        }
        colourLayer(layer, mask, param);
        return layer.HasBitmap();
    });
}

// Only a relative path is joined to the cut folder, and only when that folder is known; otherwise
// the path is used as given.
fos::wpath_class BuildCore::texturePath(const fos::wpath_class& path) const
{
    if (path.path().is_relative() && !cutFolder_.empty())
        return cutFolder_ / path;
    return path;
}

// Collects the alpha in area step by step, each step taking the minimum so that it can only lower
// it: gradient, then select list, then the tiled stencil. The colours are laid down separately,
// and area becomes the layer's alpha at the end.
bool BuildCore::textureLayer(ViewBitmap& layer, const EffectSelectParam& param, const ViewBitmap& source)
{
    return step([&] {
        if (!running() || !source.HasBitmap() || !param.ok || !param.isSelect())
            return false;
        const Property::TextureParam& texture = param.texture;
        // With areaSelect the rectangle starts inside out so that the first region sets it: for
        // 100 x 80 it is (99, 79, 0, 0), and a region spanning 10 to 29 gives left min(99, 10) =
        // 10 and right max(0, 29) = 29. The all-zero form turns tracking off.
        SIMD::Rect rect = texture.areaSelect ? SIMD::Rect(width_ - 1, height_ - 1, 0, 0) : SIMD::Rect(0, 0, 0, 0);
        ViewBitmap8 area, select;
        const bool gradient = param.gradient && gradientMask(area, rect, param, source);
        // A failed gradient may leave a half-made mask behind, which the HasBitmap test below
        // would take for a result.
        if (!gradient)
            area.Destroy(true);
        if (selectListMask(select, rect, param, 0, param.opacity, source)) {
            if (gradient)
                area.MinWith(select.image, SIMD::Point(0, 0), 0xFF);
            else
                area.Swap(select);
        }
        if (!area.HasBitmap())
            return false;
        if (!texture.areaSelect)
            rect = SIMD::Rect(0, 0, width_ - 1, height_ - 1);
        // pos packs two alignments, pos / 3 for x and pos % 3 for y: 5 means centred across and
        // aligned to the bottom.
        if (texture.pos < 0 || texture.pos > 8)
            return false;

        const fos::wpath_class path = texturePath(texture.path);
        // The error site carries this path, so it is set around each file access and cleared
        // afterwards; later errors then do not name the texture.
        currentFile_ = path;
        WIC::Data info;
        WIC::GetFileInfo(info, path, 0, nullptr, loadOptions_.factory);
        // An opaque texture used for its colours leaves area alone. Otherwise the stencil is the
        // file's alpha or, failing that, its brightness, read from the blue channel after the
        // change to grey.
        if (texture.alpha || info.hasAlpha) {
            ViewBitmap tile;
            tile.LoadBitmapSource(info.source.get(), &loadOptions_, &GUID_WICPixelFormat32bppBGRA);
            ViewBitmap8 stencil;
            if (info.hasAlpha) {
                SIMD::Raster::ImageARGB32::extractAlpha(tile.image, stencil.image);
            } else {
                tile.image.grayscale(SIMD::Raster::GrayScaleType(8), SIMD::Raster::GrayScaleCalcType(2));
                SIMD::Raster::ImageARGB32::extractBlue(tile.image, stencil.image);
            }
            const std::int32_t tw = stencil.image.source().width(), th = stencil.image.source().height();
            const std::int32_t x0 = tileOrigin(texture.pos / 3, rect.left(), rect.right(), tw);
            const std::int32_t y0 = tileOrigin(texture.pos % 3, rect.top(), rect.bottom(), th);
            for (std::int32_t y = y0; y <= rect.bottom(); y += th) {
                for (std::int32_t x = x0; x <= rect.right(); x += tw) {
                    // Trims a tile to the image and to the rectangle. With right 99 and width 30,
                    // a tile at -26 has cutX 26 and w = min(30, 126) - 26 = 4, filling 0 to 3; the
                    // one at 94 keeps 6 columns. Tiles wholly outside come out at zero or less and
                    // are skipped.
                    const std::int32_t cutX = std::max(0, -x), cutY = std::max(0, -y);
                    const std::int32_t w = std::min(tw, rect.right() - x + 1) - cutX;
                    const std::int32_t h = std::min(th, rect.bottom() - y + 1) - cutY;
                    if (w <= 0 || h <= 0)
                        continue;
                    const SIMD::Rect at(x + cutX, y + cutY, x + cutX + w - 1, y + cutY + h - 1);
                    area.MinAt(at, stencil.image, SIMD::Point(cutX, cutY), 0xFF);
                }
            }
        }
        currentFile_.clear();
        if (!area.HasBitmap())
            return false;

        // In alpha mode the texture gives only the shape, and the colour is the flat param.color.
        if (texture.alpha) {
            createLayer(layer, ToPixelColor(param.color));
        } else {
            createLayer(layer, black_);
            ViewBitmap colours;
            currentFile_ = path;
            colours.Load(path, &loadOptions_, &GUID_WICPixelFormat32bppBGRA);
            currentFile_.clear();
            const std::int32_t tw = colours.image.source().width(), th = colours.image.source().height();
            for (std::int32_t y = rect.top(); y <= rect.bottom(); y += th)
                for (std::int32_t x = rect.left(); x <= rect.right(); x += tw)
                    layer.CopyRectAt(
                        SIMD::Rect(x, y, std::min(x + tw - 1, rect.right()), std::min(y + th - 1, rect.bottom())),
                        colours.image, SIMD::Point(0, 0));
        }
        // Must precede the alpha step below, since noise channel 4 changes area and not the layer.
        if (param.noise.has)
            addNoiseByChannel(layer, area, param.noise.range, param.noise.channel);
        SIMD::Raster::imageARGB32(layer.image, SIMD::Raster::keepChannel, SIMD::Raster::keepChannel,
                                  SIMD::Raster::keepChannel, area.image);
        return layer.HasBitmap();
    });
}

} // namespace Kestrova
