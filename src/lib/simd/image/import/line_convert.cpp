// Line-image conversion steps. The label scan of the dust step and the
// pixel loop of the even density run on the calling thread; the grey
// conversion and the intensity are the library's own operations.
#include "lib/simd/image/import/line_convert.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"

#include <algorithm>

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
    SIMD::Rect united;
    bool changed = false;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            if (scratch.source().row(y)[x] != 0)
                continue;
            const SIMD::Rect box = solidFill8(scratch.source(), SIMD::Point(x, y), label);
            united = united.isValid() ? united.united(box) : box;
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
            // Labels are bytes: after 254 the labelled area is cleared back
            // to background so the labels can be used again.
            if (label == 254) {
                for (std::int32_t by = united.top(); by <= united.bottom(); ++by) {
                    std::uint8_t* row = scratch.source().row(by);
                    for (std::int32_t bx = united.left(); bx <= united.right(); ++bx)
                        if (row[bx] >= 1 && row[bx] <= 254)
                            row[bx] = 255;
                }
                label = 1;
                united = SIMD::Rect();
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
    const std::int32_t w = line.source().width();
    const std::int32_t h = line.source().height();
    scratch.copyOverlap(line);
    scratch.computeBounds();
    if (!scratch.boundsValid())
        return;
    bool changed = false;
    for (std::int32_t y = scratch.boundsTop(); y <= scratch.boundsBottom(); ++y) {
        std::uint8_t* row = line.source().row(y);
        for (std::int32_t x = scratch.boundsLeft(); x <= scratch.boundsRight(); ++x) {
            if (row[x] == 255)
                continue;
            const SIMD::Point low(std::max(x - r, 0), std::max(y - r, 0));
            const SIMD::Point high(std::min(x + r, w - 1), std::min(y + r, h - 1));
            const std::uint8_t m = scratch.minimumIn(low, high);
            if (m == 255)
                continue;
            const std::uint8_t before = row[x];
            Image8::stretchAboveMinimum(&row[x], m);
            changed |= row[x] != before;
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
