// Line-image conversion steps. The label scan of the dust step and the
// two minimum passes of the even density run on the calling thread; the grey
// conversion and the intensity are the library's own operations.
#include "lib/simd/image/import/line_convert.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SIMD::Raster::Import {

namespace {

constexpr const char* kOperation = "import_cvt_line";

void check8And32(const Image8& line, const ImageARGB32& image, std::int32_t lineNo)
{
    if (!line.source().isValid())
        throwRasterError(kOperation, lineNo, "!bmp8.isValid");
    if (!image.source().isValid())
        throwRasterError(kOperation, lineNo, "!bmp32.isValid");
    if (line.source().width() != image.source().width() || line.source().height() != image.source().height())
        throwRasterError(kOperation, lineNo, "not same size bmp8, bmp32");
}

void check8And8(const Image8& a, const Image8& b, std::int32_t lineNo)
{
    if (!a.source().isValid() || !b.source().isValid())
        throwRasterError(kOperation, lineNo, "!bmp8.isValid");
    if (a.source().width() != b.source().width() || a.source().height() != b.source().height())
        throwRasterError(kOperation, lineNo, "not same size bmp8_1, bmp8_2");
}

} // namespace

void lineFromScan(Image8& line, const ImageARGB32& scan)
{
    check8And32(line, scan, 22);
    line.grayscale(scan);
}

void lineKeepPaintBlack(Image8& line, const ImageARGB32& paint)
{
    check8And32(line, paint, 34);
    bool changed = false;
    const std::int32_t w = line.source().width();
    for (std::int32_t y = 0; y < line.source().height(); ++y) {
        std::uint8_t* row = line.source().row(y);
        const std::uint32_t* key = paint.source().row(y);
        for (std::int32_t x = 0; x < w; ++x)
            if (key[x] != 0xFF000000u && row[x] != 255) {
                row[x] = 255;
                changed = true;
            }
    }
    if (changed)
        line.changed() = true;
}

void lineRemoveDust(Image8& line, Image8& scratch, const Kestrova::ImportOption& options)
{
    check8And8(line, scratch, 69);
    if (!options.lineDustOn || options.lineDustSize <= 0)
        return;
    const std::int64_t limit = std::int64_t(options.lineDustSize) + 1;
    const std::int32_t w = line.source().width();
    const std::int32_t h = line.source().height();
    // Scratch: 0 for ink, 255 for background; labels 1..254 mark blobs.
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* src = line.source().row(y);
        std::uint8_t* dst = scratch.source().row(y);
        for (std::int32_t x = 0; x < w; ++x)
            dst[x] = src[x] != 255 ? 0 : 255;
    }
    std::uint8_t label = 1;
    // The box of each label in use, to clear them when the labels wrap.
    std::vector<SIMD::Rect> boxes;
    boxes.reserve(254);
    bool changed = false;
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* scan = scratch.source().row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            // The next ink pixel of the row (memchr searches a vector at a time).
            const void* ink = std::memchr(scan + x, 0, std::size_t(w - x));
            if (!ink)
                break;
            x = std::int32_t(static_cast<const std::uint8_t*>(ink) - scan);
            const SIMD::Rect box = solidFill8(scratch.source(), SIMD::Point(x, y), label);
            boxes.push_back(box);
            const std::int64_t bw = std::int64_t(box.right()) - box.left() + 1;
            const std::int64_t bh = std::int64_t(box.bottom()) - box.top() + 1;
            if (bw < limit && bh < limit) {
                std::int64_t count = 0;
                for (std::int32_t by = box.top(); by <= box.bottom(); ++by) {
                    const std::uint8_t* row = scratch.source().row(by);
                    for (std::int32_t bx = box.left(); bx <= box.right(); ++bx)
                        count += row[bx] == label;
                }
                if (count < limit) {
                    for (std::int32_t by = box.top(); by <= box.bottom(); ++by) {
                        const std::uint8_t* row = scratch.source().row(by);
                        std::uint8_t* out = line.source().row(by);
                        for (std::int32_t bx = box.left(); bx <= box.right(); ++bx)
                            if (row[bx] == label)
                                out[bx] = 255;
                    }
                    changed = true;
                }
            }
            // Labels are bytes: after 254 every labelled pixel goes back to
            // background so the labels can be used again. A label's pixels
            // all lie in its box.
            if (label == 254) {
                for (const SIMD::Rect& b : boxes)
                    for (std::int32_t by = b.top(); by <= b.bottom(); ++by) {
                        std::uint8_t* row = scratch.source().row(by);
                        for (std::int32_t bx = b.left(); bx <= b.right(); ++bx)
                            if (row[bx] >= 1 && row[bx] <= 254)
                                row[bx] = 255;
                    }
                boxes.clear();
                label = 1;
            } else {
                ++label;
            }
        }
    }
    if (changed)
        line.changed() = true;
}

std::int32_t evenDensityRadius(std::int32_t samplingUnit)
{
    return samplingUnit >= 0 && samplingUnit <= 3 ? samplingUnit + 2 : 0;
}

void lineEvenDensity(Image8& line, Image8& scratch, const Kestrova::ImportOption& options)
{
    check8And8(line, scratch, 129);
    const std::int32_t r = evenDensityRadius(options.samplingUnit);
    if (r == 0)
        return;
    scratch.copyOverlap(line);
    scratch.computeBounds();
    if (!scratch.boundsValid())
        return;
    // The minimum of each (2r + 1)² square clamped to the image, in two
    // passes: across the rows, then down the columns of the row minima.
    // Outside the bounds every pixel is white, so the squares may stop at
    // the bounds; white padding (r a side, r rows above and below) stands
    // for the clamp. Each pass takes the minimum of runs of 2, 4, 8 ... in
    // place and joins two runs of the largest such length into 2r + 1.
    const std::int32_t left = scratch.boundsLeft(), top = scratch.boundsTop();
    const std::int32_t width = scratch.boundsRight() - left + 1;
    const std::int32_t height = scratch.boundsBottom() - top + 1;
    // An all-white drawing has bounds that hold no pixel: nothing to darken.
    if (width <= 0 || height <= 0)
        return;
    const std::int32_t window = 2 * r + 1;
    std::int32_t run = 1;
    while (run * 2 <= window)
        run *= 2;
    const std::size_t stride = std::size_t(width);
    // Rows -r .. height + r - 1 of the bounds, each the minimum across.
    std::vector<std::uint8_t> across(stride * std::size_t(height + 2 * r), 255);
    std::vector<std::uint8_t> padded(stride + 2 * std::size_t(r), 255);
    for (std::int32_t y = 0; y < height; ++y) {
        std::copy_n(scratch.source().row(top + y) + left, width, padded.begin() + r);
        const std::int32_t n = width + 2 * r;
        for (std::int32_t k = 1; k < run; k *= 2)
            for (std::int32_t x = 0; x + k < n; ++x)
                padded[std::size_t(x)] = std::min(padded[std::size_t(x)], padded[std::size_t(x + k)]);
        std::uint8_t* out = across.data() + stride * std::size_t(y + r);
        const std::uint8_t* a = padded.data();
        const std::uint8_t* b = padded.data() + (window - run);
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = std::min(a[x], b[x]);
        std::fill(padded.begin(), padded.begin() + r, std::uint8_t(255));
        std::fill(padded.end() - r, padded.end(), std::uint8_t(255));
    }
    const std::int32_t rows = height + 2 * r;
    for (std::int32_t k = 1; k < run; k *= 2)
        for (std::int32_t y = 0; y + k < rows; ++y) {
            std::uint8_t* to = across.data() + stride * std::size_t(y);
            const std::uint8_t* from = to + stride * std::size_t(k);
            for (std::int32_t x = 0; x < width; ++x)
                to[x] = std::min(to[x], from[x]);
        }
    std::vector<std::uint8_t> minimum(stride);
    bool changed = false;
    for (std::int32_t y = 0; y < height; ++y) {
        // Padded row y holds bounds row y - r: the square's rows start there.
        const std::uint8_t* a = across.data() + stride * std::size_t(y);
        const std::uint8_t* b = across.data() + stride * std::size_t(y + window - run);
        for (std::int32_t x = 0; x < width; ++x)
            minimum[std::size_t(x)] = std::min(a[x], b[x]);
        // Blocks whose pixels or minima are all white change nothing.
        std::uint8_t* row = line.source().row(top + y) + left;
        constexpr std::int32_t block = 32;
        for (std::int32_t x0 = 0; x0 < width; x0 += block) {
            const std::int32_t x1 = std::min(x0 + block, width);
            std::uint8_t any = 0;
            for (std::int32_t x = x0; x < x1; ++x)
                any |= std::uint8_t((row[x] != 255) & (minimum[std::size_t(x)] != 255));
            if (!any)
                continue;
            for (std::int32_t x = x0; x < x1; ++x) {
                const std::uint8_t m = minimum[std::size_t(x)];
                if (row[x] == 255 || m == 255)
                    continue;
                const std::uint8_t before = row[x];
                Image8::stretchAboveMinimum(&row[x], m);
                changed |= row[x] != before;
            }
        }
    }
    if (changed)
        line.changed() = true;
}

void lineDensity(Image8& line, Image8& scratch, const Kestrova::ImportOption& options)
{
    check8And8(line, scratch, 176);
    if (options.lineDensity == 0)
        return;
    scratch.copyOverlap(line);
    // The intensity takes the change with the sign turned: a positive
    // density darkens.
    const std::int64_t change = -std::int64_t(options.lineDensity);
    line.intensity(std::int32_t(std::clamp<std::int64_t>(change, -1000, 1000)));
    const std::int32_t w = line.source().width();
    for (std::int32_t y = 0; y < line.source().height(); ++y) {
        const std::uint8_t* key = scratch.source().row(y);
        std::uint8_t* row = line.source().row(y);
        for (std::int32_t x = 0; x < w; ++x)
            if (key[x] == 255)
                row[x] = 255;
    }
    line.changed() = true;
}

void lineToARGB(ImageARGB32& line32, const Image8& line)
{
    check8And32(line, line32, 193);
    const std::int32_t w = line.source().width();
    for (std::int32_t y = 0; y < line.source().height(); ++y) {
        const std::uint8_t* src = line.source().row(y);
        std::uint32_t* dst = line32.source().row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t v = src[x];
            dst[x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
    }
    line32.changed() = true;
}

} // namespace SIMD::Raster::Import
