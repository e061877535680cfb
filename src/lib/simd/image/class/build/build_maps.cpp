// The line, colour and alpha maps of a cel build: construction and the
// passes without search rays, row by row through each image's row address.
#include "lib/simd/image/class/build/build_maps.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/class/build/ray_table.h"

#include <cstring>
#include <type_traits>

namespace SIMD::Raster::Build {

namespace {

bool isTraceColor(const std::uint32_t& pixel)
{
    switch (pixel) {
    case 0xFF00FF00: // green
    case 0xFF0000FF: // blue
    case 0xFF00FFFF: // cyan
    case 0xFFFF00FF: // magenta
    case 0xFFFFFF00: // yellow
    case 0xFF000000: // black
        return true;
    default: return false;
    }
}

template <class Image>
void checkMapImage(const Image& source, const char* operation)
{
    if (!source.isValid())
        throwRasterError(operation, 33, "!src.isValid");
    if (source.width() <= 0)
        throwRasterError(operation, 35, "src.width <= 0");
    if (source.height() <= 0)
        throwRasterError(operation, 37, "src.height <= 0");
}

} // namespace

BuildLineMap::BuildLineMap(ImageARGB32& lineImage) : image_(lineImage)
{
    checkMapImage(lineImage.source(), "BuildLineMap");
    width_ = lineImage.source().width();
    height_ = lineImage.source().height();
    valid_ = true;
}

BuildLineMap::~BuildLineMap() { valid_ = false; }

void BuildLineMap::grayscaleLineLayer(const std::uint32_t& lineColor, BuildColorMap& colorMap)
{
    const std::uint32_t m = colorMap.minimumLineLevel();
    const std::uint32_t base = lineColor & 0x00FFFFFF;
    std::uint32_t color = base;
    if (m == 255) {
        color = 0x00FFFFFF;
    } else if (m != 0) {
        color = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t byte = base >> shift & 0xFF;
            color |= ((255 * (m + 1) + byte * (255 - m)) >> 8) << shift;
        }
    }
    for (std::int32_t y = 0; y < colorMap.height(); ++y) {
        std::uint32_t* line = image_.source().row(y);
        const std::uint8_t* level = colorMap.lineLevels().row(y);
        for (std::int32_t x = 0; x < colorMap.width(); ++x)
            line[x] = line[x] == ColorWhite ? 0 : color | std::uint32_t(255 - level[x]) << 24;
    }
    image_.changed() = true;
}

void BuildLineMap::thresholdLineLayer(const std::uint32_t& lineColor, const std::uint8_t& threshold,
                                      BuildColorMap& colorMap)
{
    const std::uint32_t drawn = lineColor | 0xFF000000;
    for (std::int32_t y = 0; y < colorMap.height(); ++y) {
        std::uint32_t* line = image_.source().row(y);
        const std::uint8_t* level = colorMap.lineLevels().row(y);
        for (std::int32_t x = 0; x < colorMap.width(); ++x)
            line[x] = level[x] < threshold && line[x] != ColorWhite ? drawn : 0;
    }
    image_.changed() = true;
}

BuildAlphaMap::BuildAlphaMap(const Image8& alphaImage) : image_(alphaImage)
{
    checkMapImage(alphaImage.source(), "BuildAlphaMap");
    width_ = alphaImage.source().width();
    height_ = alphaImage.source().height();
    valid_ = true;
}

BuildAlphaMap::~BuildAlphaMap() { valid_ = false; }

BuildColorMap::BuildColorMap(ImageARGB32& paintImage, ImageARGB32& outputImage, const BuildLineMap& lineMap)
    : paint_(paintImage), output_(outputImage), classMap_(false), lineLevels_(false)
{
    ImageSource32& paint = paint_.source();
    if (!paint.isValid())
        throwRasterError("BuildColorMap", 40, "!src1.isValid");
    if (output_.source().isValid())
        throwRasterError("BuildColorMap", 42, "src2.isValid");
    if (paint.width() <= 0)
        throwRasterError("BuildColorMap", 44, "src1.width <= 0");
    if (paint.height() <= 0)
        throwRasterError("BuildColorMap", 46, "src1.height <= 0");
    width_ = paint.width();
    height_ = paint.height();

    // Both maps are written whole below, so they need no clearing first.
    classMap_.create(paint.size());
    lineLevels_.create(paint.size());
    bool traceChanged = false;
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* colors = paint.row(y);
        const std::uint32_t* line = lineMap.source().row(y);
        std::uint8_t* classes = classMap_.source().row(y);
        std::uint8_t* levels = lineLevels_.source().row(y);
        for (std::int32_t x = 0; x < width_; ++x) {
            if (isTraceColor(colors[x])) {
                colors[x] = ColorRed;
                traceChanged = true;
            }
            if (colors[x] == ColorWhite) {
                classes[x] = ClassUnpainted;
            } else if (colors[x] == ColorRed) {
                if (line[x] == ColorWhite) {
                    classes[x] = ClassHole;
                } else {
                    colors[x] = ColorBlack;
                    classes[x] = ClassLine;
                }
            } else {
                classes[x] = 0;
            }
            levels[x] = std::uint8_t(line[x]);
        }
    }
    if (traceChanged)
        paint_.changed() = true;

    output_.create(paint.size());
    for (std::int32_t y = 0; y < height_; ++y)
        std::memcpy(output_.source().row(y), paint.row(y), sizeof(std::uint32_t) * std::size_t(width_));
    ready_ = true;
}

BuildColorMap::~BuildColorMap() { ready_ = false; }

void BuildColorMap::markColorsChanged()
{
    paint_.changed() = true;
    output_.changed() = true;
}

void BuildColorMap::holeSearch(const std::int32_t& holeMax, const std::int32_t& holeDegree)
{
    ImageSource8& classes = classMap_.source();
    // Rays of holeMax - 1 points; a ray the table cuts short leaves the
    // image before its end, so it can never reach holeMax.
    const RayTable rays = RayTable::holeRays(holeDegree, holeMax, width_, height_, classes.strideBytes());
    const std::int64_t fullLength = std::int64_t(holeMax) - 1;
    // A pixel farther than the rays' reach from every border needs no
    // bounds tests.
    const auto walks = [&](const std::int32_t& x, const std::int32_t& y, auto checked) {
        const std::uint8_t* const centre = classes.row(y) + x;
        for (std::int32_t line = 0; line < rays.lineCount(); ++line) {
            const RayOffset* offset = rays.line(line);
            std::int32_t i = 0;
            for (; i < rays.length(); ++i) {
                if constexpr (decltype(checked)::value) {
                    const std::int32_t px = x + offset[i].x;
                    const std::int32_t py = y + offset[i].y;
                    if (px < 0 || py < 0 || px >= width_ || py >= height_)
                        break;
                }
                if (!(centre[offset[i].classStep] & ClassUnpainted))
                    break;
            }
            if (i == rays.length())
                return true;
        }
        return false;
    };
    const std::int32_t reach = rays.reach();
    const auto isOpen = [&](const std::int32_t& x, const std::int32_t& y) {
        if (rays.length() != fullLength)
            return false;
        if (x >= reach && y >= reach && x < width_ - reach && y < height_ - reach)
            return walks(x, y, std::false_type());
        return walks(x, y, std::true_type());
    };

    bool noPaint = true;
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint8_t* row = classes.row(y);
        std::int32_t run = 0;
        for (std::int32_t x = 0; x < width_; ++x) {
            if (row[x] & ClassUnpainted) {
                ++run;
                if (run < holeMax && !isOpen(x, y))
                    row[x] |= ClassEnclosed;
            } else {
                run = 0;
                if (!(row[x] & (ClassLine | ClassHole)))
                    noPaint = false;
            }
        }
    }

    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint8_t* row = classes.row(y);
        std::uint32_t* mixed = paint_.source().row(y);
        std::uint32_t* nearest = output_.source().row(y);
        for (std::int32_t x = 0; x < width_; ++x) {
            if (noPaint) {
                row[x] = ClassUnpainted;
                mixed[x] = nearest[x] = ColorWhite;
            } else if (row[x] & ClassEnclosed) {
                row[x] = ClassHole;
                mixed[x] = nearest[x] = ColorRed;
            }
        }
    }
    markColorsChanged();
    classMap_.changed() = true;
}

void BuildColorMap::finalColorOpaque()
{
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* mixed = paint_.source().row(y);
        std::uint32_t* nearest = output_.source().row(y);
        for (std::int32_t x = 0; x < width_; ++x) {
            if (mixed[x] == ColorWhite) {
                mixed[x] = 0;
                nearest[x] = ColorWhite;
            } else {
                mixed[x] |= 0xFF000000;
            }
        }
    }
    markColorsChanged();
}

void BuildColorMap::finalColorEdgeAlpha()
{
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* mixed = paint_.source().row(y);
        std::uint32_t* nearest = output_.source().row(y);
        const std::uint8_t* classes = classMap_.source().row(y);
        const std::uint8_t* levels = lineLevels_.source().row(y);
        for (std::int32_t x = 0; x < width_; ++x) {
            if (classes[x] & ClassEdge) {
                mixed[x] = (mixed[x] & 0x00FFFFFF) | std::uint32_t(levels[x]) << 24;
            } else if (mixed[x] == ColorWhite) {
                mixed[x] = 0;
                nearest[x] = ColorWhite;
            } else {
                mixed[x] |= 0xFF000000;
            }
        }
    }
    markColorsChanged();
}

void BuildColorMap::applyAlphaMap(const BuildAlphaMap& alphaMap)
{
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* mixed = paint_.source().row(y);
        const std::uint8_t* alpha = alphaMap.source().row(y);
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::uint32_t v = alpha[x];
            if (v == 0 || v == 255)
                continue;
            mixed[x] = (mixed[x] & 0x00FFFFFF) | ((mixed[x] >> 24) * v / 255) << 24;
        }
    }
    paint_.changed() = true;
}

std::uint8_t BuildColorMap::minimumLineLevel() const
{
    std::uint8_t minimum = 255, maximum = 0;
    const ImageSource8 noShield(false);
    lineLevels_.min_max(minimum, maximum, noShield);
    return minimum;
}

} // namespace SIMD::Raster::Build
