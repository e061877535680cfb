// The line, colour and alpha maps of a cel build: construction and the
// passes without search rays, row by row through each image's row address.
// Loop bounds are kept in locals, which the row stores cannot alias, so the
// compiler can vectorise the rows.
#include "lib/simd/image/class/build/build_maps.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/class/build/ray_table.h"

#include <cstring>
#include <type_traits>

namespace SIMD::Raster::Build {

namespace {

// Green, blue, cyan, magenta, yellow and black: the trace colours that
// become red. Bitwise, so the classing loop has no branches.
bool isTraceColor(const std::uint32_t& pixel)
{
    // The comparison covers all 32 bits, so a green with alpha 0xFE is not a trace colour and
    // stays paint. Pure red is absent here because the colour map's constructor tests for it
    // separately.
    return (pixel == 0xFF00FF00) | (pixel == 0xFF0000FF) | (pixel == 0xFF00FFFF) | (pixel == 0xFFFF00FF) |
           (pixel == 0xFFFFFF00) | (pixel == 0xFF000000);
}

// All ones when on, else 0.
std::uint32_t maskOf(const bool& on) { return 0u - std::uint32_t(on); }

// Validity is tested before the sizes, and a failed check leaves the calling constructor before it
// stores any size.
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

// Keeps a reference, so the line image must outlive this object; the two line layer methods
// rewrite that image in place.
BuildLineMap::BuildLineMap(ImageARGB32& lineImage) : image_(lineImage)
{
    checkMapImage(lineImage.source(), "BuildLineMap");
    width_ = lineImage.source().width();
    height_ = lineImage.source().height();
    valid_ = true;
}

BuildLineMap::~BuildLineMap() { valid_ = false; }

// Needs a finished colour map: the levels come from the copy made there, since this method
// overwrites the line pixels they were read from. It also replaces the white it tests for, so a
// second call would no longer recognise the background.
void BuildLineMap::grayscaleLineLayer(const std::uint32_t& lineColor, BuildColorMap& colorMap)
{
    const std::int32_t w = colorMap.width();
    const std::uint32_t m = colorMap.minimumLineLevel();
    const std::uint32_t base = lineColor & 0x00FFFFFF;
    std::uint32_t color = base;
    if (m == 255) {
        color = 0x00FFFFFF;
    } else if (m != 0) {
        color = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t byte = base >> shift & 0xFF;
            // With m = 51 a byte of 0 becomes 13260 >> 8 = 51, and a byte of 100 becomes (13260 +
            // 20400) >> 8 = 131. The top byte of the colour stays 0, which lets the row loop OR
            // the alpha in.
            color |= ((255 * (m + 1) + byte * (255 - m)) >> 8) << shift;
        }
    }
    for (std::int32_t y = 0; y < colorMap.height(); ++y) {
        std::uint32_t* line = image_.source().row(y);
        const std::uint8_t* level = colorMap.lineLevels().row(y);
        // Darkness turns into opacity: level 0 gives alpha 255, level 55 gives 200. A pixel that
        // is not white but has level 255 keeps the colour with alpha 0, while white becomes 0 in
        // all four bytes.
        for (std::int32_t x = 0; x < w; ++x)
            line[x] = (color | std::uint32_t(255 - level[x]) << 24) & ~maskOf(line[x] == ColorWhite);
    }
    image_.changed() = true;
}

void BuildLineMap::thresholdLineLayer(const std::uint32_t& lineColor, const std::uint8_t& threshold,
                                      BuildColorMap& colorMap)
{
    const std::int32_t w = colorMap.width();
    const std::uint32_t drawn = lineColor | 0xFF000000;
    for (std::int32_t y = 0; y < colorMap.height(); ++y) {
        std::uint32_t* line = image_.source().row(y);
        const std::uint8_t* level = colorMap.lineLevels().row(y);
        // The comparison is strict: with threshold 128, level 127 is drawn and level 128 becomes
        // 0. Threshold 0 draws nothing.
        for (std::int32_t x = 0; x < w; ++x)
            line[x] = drawn & maskOf((level[x] < threshold) & (line[x] != ColorWhite));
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

// The line map must still hold the untouched line image, because both the classes and the saved
// levels are read from it. Paint and output are held by reference and must outlive this object.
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

    // Both maps and the output image (the copy of the rewritten paint) are
    // written whole in one pass, so they need no clearing first.
    classMap_.create(paint.size());
    lineLevels_.create(paint.size());
    output_.create(paint.size());
    const std::int32_t w = width_;
    std::uint32_t paintChanges = 0;
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* colors = paint.row(y);
        std::uint32_t* nearest = output_.source().row(y);
        const std::uint32_t* line = lineMap.source().row(y);
        std::uint8_t* classes = classMap_.source().row(y);
        std::uint8_t* levels = lineLevels_.source().row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t color = colors[x];
            const bool red = isTraceColor(color) | (color == ColorRed);
            // Only opaque white counts as no line; every other value, even a fully transparent 0,
            // counts as line.
            const bool underNoLine = line[x] == ColorWhite;
            // Red stays red where no line covers it, else becomes black.
            const std::uint32_t classed =
                (color & ~maskOf(red)) | ((ColorBlack | (maskOf(underNoLine) & 0x00FF0000)) & maskOf(red));
            // Gathers the changed bits of all pixels without a branch. Red that stays red adds
            // nothing, so the paint image is marked as changed only if some pixel really differs.
            paintChanges |= classed ^ color;
            // At most one of the three bits is set. Green where the line image is white becomes a
            // red hole, green under a line becomes a black line pixel, and any colour that is
            // neither white, red nor a trace colour gets 0.
            classes[x] =
                std::uint8_t((ClassUnpainted & maskOf(color == ColorWhite)) | (ClassHole & maskOf(red & underNoLine)) |
                             (ClassLine & maskOf(red & !underNoLine)));
            colors[x] = nearest[x] = classed;
            // The cast keeps the lowest byte, which is blue; for a grey line pixel this equals its
            // brightness, and white gives 255.
            levels[x] = std::uint8_t(line[x]);
        }
    }
    if (paintChanges != 0)
        paint_.changed() = true;
    ready_ = true;
}

BuildColorMap::~BuildColorMap() { ready_ = false; }

void BuildColorMap::markColorsChanged()
{
    paint_.changed() = true;
    output_.changed() = true;
}

// Works in two sweeps. The first only adds ClassEnclosed and leaves ClassUnpainted set, so rays
// from later pixels still pass through pixels already found. Turning them into holes at once would
// block those rays and make the result depend on scan order.
void BuildColorMap::holeSearch(const std::int32_t& holeMax, const std::int32_t& holeDegree)
{
    const std::int32_t w = width_;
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
                    // This test must precede the read through the centre pointer, which would
                    // otherwise leave the map. Leaving the image ends the ray early, so the border
                    // closes an area just as paint does.
                    if (px < 0 || py < 0 || px >= width_ || py >= height_)
                        break;
                }
                if (!(centre[offset[i].classStep] & ClassUnpainted))
                    break;
            }
            // One ray that runs its whole length over unpainted pixels is enough to make the pixel
            // open.
            if (i == rays.length())
                return true;
        }
        return false;
    };
    const std::int32_t reach = rays.reach();
    const auto isOpen = [&](const std::int32_t& x, const std::int32_t& y) {
        if (rays.length() != fullLength)
            return false;
        // With width 100 and reach 9, columns 9 to 90 take the unchecked walk.
        if (x >= reach && y >= reach && x < width_ - reach && y < height_ - reach)
            return walks(x, y, std::false_type());
        return walks(x, y, std::true_type());
    };

    bool noPaint = true;
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint8_t* row = classes.row(y);
        std::int32_t run = 0;
        for (std::int32_t x = 0; x < w; ++x) {
            if (row[x] & ClassUnpainted) {
                ++run;
                // The run includes the current pixel. With holeMax 10 the first nine pixels of a
                // run are searched, and the tenth and later stay unpainted without a search. A
                // holeMax of 1 or less finds no holes.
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
        for (std::int32_t x = 0; x < w; ++x) {
            // Takes precedence over the enclosed marks and also erases line and hole pixels.
            if (noPaint) {
                row[x] = ClassUnpainted;
                mixed[x] = nearest[x] = ColorWhite;
            } else if (row[x] & ClassEnclosed) {
                // Assigning instead of OR-ing drops the unpainted and enclosed bits, so the pixel
                // looks the same as a hole found by the constructor.
                row[x] = ClassHole;
                mixed[x] = nearest[x] = ColorRed;
            }
        }
    }
    markColorsChanged();
    classMap_.changed() = true;
}

namespace {

// The final colour pass over rows of w pixels: white becomes 0 and white in
// the nearest colour image, every other pixel opaque; with EdgeAlpha an
// edge pixel keeps its colour bytes and takes its line level as alpha.
template <bool EdgeAlpha>
void finalColorRow(std::uint32_t* mixed, std::uint32_t* nearest, const std::uint8_t* classes,
                   const std::uint8_t* levels, const std::int32_t& width)
{
    const std::int32_t w = width;
    for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t color = mixed[x];
        std::uint32_t edge = 0;
        std::uint32_t edgeColor = 0;
        if constexpr (EdgeAlpha) {
            edge = maskOf((classes[x] & ClassEdge) != 0);
            edgeColor = (color & 0x00FFFFFF) | std::uint32_t(levels[x]) << 24;
        }
        // Edge pixels are excluded, so a white one keeps its colour bytes and gets its level as
        // alpha. The white test uses the mixed colour for both images.
        const std::uint32_t unpainted = maskOf(color == ColorWhite) & ~edge;
        mixed[x] = ((color | 0xFF000000) & ~unpainted & ~edge) | (edgeColor & edge);
        nearest[x] = (nearest[x] & ~unpainted) | (ColorWhite & unpainted);
    }
}

} // namespace

// Run once, after the colours are final: white has become 0 by then, and a second run would turn
// that 0 into opaque black. The null class and level rows are never read in this form.
void BuildColorMap::finalColorOpaque()
{
    for (std::int32_t y = 0; y < height_; ++y)
        finalColorRow<false>(paint_.source().row(y), output_.source().row(y), nullptr, nullptr, width_);
    markColorsChanged();
}

void BuildColorMap::finalColorEdgeAlpha()
{
    for (std::int32_t y = 0; y < height_; ++y)
        finalColorRow<true>(paint_.source().row(y), output_.source().row(y), classMap_.source().row(y),
                            lineLevels_.source().row(y), width_);
    markColorsChanged();
}

// Belongs after the final colour pass, which sets alpha anew and would discard this scaling. The
// nearest colour image is left alone.
void BuildColorMap::applyAlphaMap(const BuildAlphaMap& alphaMap)
{
    const std::int32_t w = width_;
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t* mixed = paint_.source().row(y);
        const std::uint8_t* alpha = alphaMap.source().row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t v = alpha[x];
            if (v == 0 || v == 255)
                continue;
            // Alpha 200 with v = 100 gives 20000 / 255 = 78, rounded down.
            mixed[x] = (mixed[x] & 0x00FFFFFF) | ((mixed[x] >> 24) * v / 255) << 24;
        }
    }
    paint_.changed() = true;
}

// Scans the whole level map on every call, so callers should fetch the value once, outside their
// pixel loops.
std::uint8_t BuildColorMap::minimumLineLevel() const
{
    std::uint8_t minimum = 255, maximum = 0;
    const ImageSource8 noShield(false);
    lineLevels_.min_max(minimum, maximum, noShield);
    return minimum;
}

} // namespace SIMD::Raster::Build
