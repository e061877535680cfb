// Paint-image conversion steps. The threshold and the colour-map replace
// are the library's operations; the minimum and the blob walks are plain
// loops on the calling thread.
#include "lib/simd/image/import/paint_convert.h"

#include "lib/simd/error/raster_error.h"

#include <algorithm>
#include <stdexcept>

namespace SIMD::Raster::Import {

namespace {

// Reduces a paint image to trace colours on white and then clears small specks from it.
// paintBinarize and paintConvertColors exclude each other through options.binarize, so a caller
// can run both in turn and at most one does work. Both take their replacements from passColorMap,
// and traceColorValue fixes the index order that the passes, the option arrays and the dust search
// share. Scratch images must be valid and have the size of paint; this is tested before the first
// pixel is written, and their old content is lost.
constexpr const char* kOperation = "import_cvt_paint";
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

bool sameSize(const ImageARGB32& a, const ImageARGB32& b)
{
    return a.source().width() == b.source().width() && a.source().height() == b.source().height();
}

void copyPixels(ImageARGB32& dst, const ImageARGB32& src)
{
    dst.source().copyPixelsFrom(src.source());
    dst.changed() = true;
}

void fillWhite(ImageARGB32& image)
{
    image.source().fill(kWhite);
    image.changed() = true;
}

// Each byte of a becomes the smaller of its own and b's.
void minBytes(ImageARGB32& a, const ImageARGB32& b)
{
    const std::int32_t w = a.source().width();
    for (std::int32_t y = 0; y < a.source().height(); ++y) {
        std::uint32_t* row = a.source().row(y);
        const std::uint32_t* other = b.source().row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            // White is 0xFF in all four bytes and gives way to whatever the other image holds, so
            // each pass can add its lines to a paint that began white. Where two passes leave
            // different colours the bytes mix: red FFFF0000 with green FF00FF00 gives FF000000,
            // black.
            std::uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8)
                v |= std::min((row[x] >> shift) & 0xFFu, (other[x] >> shift) & 0xFFu) << shift;
            row[x] = v;
        }
    }
    a.changed() = true;
}

bool isTraceColor(std::uint32_t v)
{
    for (std::int32_t c = 0; c < Kestrova::TraceColorCount; ++c)
        if (v == traceColorValue(c))
            return true;
    return false;
}

} // namespace

std::uint32_t traceColorValue(std::int32_t c)
{
    static constexpr std::uint32_t values[Kestrova::TraceColorCount] = {
        0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFF00u};
    return c >= 0 && c < Kestrova::TraceColorCount ? values[c] : 0xFFFFFF00u;
}

std::uint8_t widthThreshold(std::int32_t width)
{
    // A width of 0 would wrap to the threshold 255 and one above 256 past
    // the byte: both are held to the option's limits.
    return std::uint8_t(std::clamp(width, 1, 256) - 1);
}

// A change to the colour itself adds no entry, so an empty map means there is nothing to replace.
// With red (1) changed to blue (3), passes 0 to 3 map red to blue and passes 4 to 6 map it to
// white.
std::map<std::uint32_t, std::uint32_t> passColorMap(const Kestrova::ImportOption& options, std::int32_t pass)
{
    std::map<std::uint32_t, std::uint32_t> map;
    for (std::int32_t c = 0; c < Kestrova::TraceColorCount; ++c) {
        const auto& change = options.colorChange[c];
        if (change.on && change.target != c)
            map[traceColorValue(c)] = change.target < pass ? kWhite : traceColorValue(change.target);
    }
    return map;
}

void paintBinarize(ImageARGB32& paint, ImageARGB32& scratchA, ImageARGB32& scratchB,
                   const Kestrova::ImportOption& options)
{
    if (!options.binarize)
        return;
    if (!paint.source().isValid() || !scratchA.source().isValid() || !scratchB.source().isValid())
        throwRasterError(kOperation, 42, "!bmp32.isValid");
    if (!sameSize(paint, scratchA))
        throwRasterError(kOperation, 42, "not same size bmp32_1, bmp32_2");
    if (!sameSize(paint, scratchB))
        throwRasterError(kOperation, 42, "not same size bmp32_1, bmp32_3");
    copyPixels(scratchA, paint);
    // White is the start value of the per-byte minimum; it may be filled in only after the scan
    // has been put in scratchA, from which each pass starts afresh.
    fillWhite(paint);
    // Local copies, because a pass clears the switches of the colours it settles. The widths are
    // clamped as in widthThreshold, so two of them are equal exactly when their thresholds are.
    bool on[Kestrova::TraceColorCount];
    std::int32_t width[Kestrova::TraceColorCount];
    for (std::int32_t c = 0; c < Kestrova::TraceColorCount; ++c) {
        on[c] = options.lineWidth[c].on;
        width[c] = std::clamp(options.lineWidth[c].width, 1, 256);
    }
    const ImageARGB32 noShield(false);
    for (std::int32_t p = 0; p < Kestrova::TraceColorCount; ++p) {
        if (p != 0 && !on[p])
            continue;
        copyPixels(scratchB, scratchA);
        scratchB.intensityDetect(0, widthThreshold(width[p]), noShield.source());
        std::map<std::uint32_t, std::uint32_t> map = passColorMap(options, p);
        for (std::int32_t c = 0; c < Kestrova::TraceColorCount; ++c) {
            // A colour that is off or narrower than this pass is dropped. One of equal width is
            // kept and switched off, so it gets no pass of its own; a wider one stays and is still
            // to be handled at its own width. With black and green at 50, red at 100 and the rest
            // off, pass 0 keeps all three and settles black and green, and pass 1 keeps red alone.
            if (!on[c] || width[c] < width[p]) {
                // Changes that end in a dropped colour must end in white too, or the map would
                // bring that colour back. emplace leaves an existing entry alone, so a dropped
                // colour that is itself changed keeps its replacement.
                const std::uint32_t colour = traceColorValue(c);
                for (auto& entry : map)
                    if (entry.second == colour)
                        entry.second = kWhite;
                map.emplace(colour, kWhite);
            } else if (width[c] == width[p]) {
                on[c] = false;
            }
        }
        if (!map.empty())
            scratchB.replaceColors(map, scratchB.source().parallelFlag());
        minBytes(paint, scratchB);
    }
}

void paintConvertColors(ImageARGB32& paint, const Kestrova::ImportOption& options)
{
    if (options.binarize)
        return;
    if (!paint.source().isValid())
        throwRasterError(kOperation, 115, "!bmp32.isValid");
    for (std::int32_t r = 0; r < Kestrova::TraceColorCount; ++r) {
        const std::map<std::uint32_t, std::uint32_t> map = passColorMap(options, r);
        if (!map.empty())
            paint.replaceColors(map, paint.source().parallelFlag());
    }
}

void paintRemoveDust(ImageARGB32& paint, ImageARGB32& scratchA, const Kestrova::ImportOption& options)
{
    if (!options.paintDustOn || options.paintDustSize <= 0)
        return;
    if (!paint.source().isValid() || !scratchA.source().isValid())
        throwRasterError(kOperation, 190, "!bmp32.isValid");
    if (!sameSize(paint, scratchA))
        throwRasterError(kOperation, 190, "not same size bmp32_1, bmp32_2");
    // A blob goes when its count is at most paintDustSize: with a size of 3 the limit is 4, so 3
    // pixels are dust and 4 are kept.
    const std::uint64_t limit = std::uint64_t(options.paintDustSize) + 1;
    copyPixels(scratchA, paint);
    paint.fitWalkBounds(0);
    scratchA.copyWalkBounds(paint, 0);
    std::uint32_t mark = 0;
    if (!scratchA.MakeTempColor(mark, 0xFFFFFFFFu, 0xFF010101u))
        throw "!bmpMask.MakeTempColor";
    point_vector buffer(std::uint64_t(scratchA.source().width()) * std::uint64_t(scratchA.source().height()));
    static constexpr WalkPoint around[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    bool changed = false;
    for (std::int32_t c = 0; c < Kestrova::TraceColorCount; ++c) {
        if (!options.lineWidth[c].on)
            continue;
        const std::uint32_t key = traceColorValue(c);
        if (scratchA.walkBoundsValid()) {
            const std::int32_t left = scratchA.walkLeft(), right = scratchA.walkRight();
            for (std::int32_t y = scratchA.walkTop(); y <= scratchA.walkBottom(); ++y) {
                // A walk row's pixels lie side by side; the fills below mark
                // pixels of this row ahead of x, so each is read when reached.
                const std::uint32_t* row = scratchA.walkPixelXY(0, y);
                for (std::int32_t x = left; x <= right; ++x) {
                    if (row[x] != key)
                        continue;
                    // Counting and marking happen in scratchA alone, so paint still shows the true
                    // neighbours when a colour is chosen below. The mark also keeps a blob from
                    // being counted again at its next pixel.
                    const std::uint64_t n = scratchA.fill8Count(WalkPoint{x, y}, mark, key, buffer);
                    if (n >= limit)
                        continue;
                    std::uint32_t colour = kWhite;
                    // The first neighbour of a colour other than black wins at once, while black
                    // is only remembered. A red speck touching black and green becomes green, one
                    // touching black alone becomes black, and one touching neither goes white.
                    if (options.dustByTraceLines != 0) {
                        bool sawBlack = false;
                        bool found = false;
                        for (const WalkPoint& p : buffer) {
                            for (const WalkPoint& o : around) {
                                const WalkPoint q{p.x + o.x, p.y + o.y};
                                if (!paint.insideWalkBounds(q))
                                    continue;
                                const std::uint32_t d = *paint.walkPixel(q);
                                if (d == kWhite || d == key || !isTraceColor(d))
                                    continue;
                                if (d != 0xFF000000u) {
                                    colour = d;
                                    found = true;
                                    break;
                                }
                                sawBlack = true;
                            }
                            if (found)
                                break;
                        }
                        if (!found && sawBlack)
                            colour = 0xFF000000u;
                    }
                    for (const WalkPoint& p : buffer)
                        *paint.walkPixel(p) = colour;
                    changed = true;
                }
            }
        }
        // The next colour must see this one's results: a red speck turned green now counts as part
        // of the green line when index 2 is searched.
        copyPixels(scratchA, paint);
        scratchA.copyWalkBounds(paint, 0);
    }
    if (changed)
        paint.changed() = true;
}

} // namespace SIMD::Raster::Import
