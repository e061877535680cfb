// The intensity changes of Image8 and ImageARGB32: a change of 0 returns
// before any check; then the checks in order, the amounts, a return when
// every amount rounds to 0, and the striped run, after which (or when it
// throws) the changed flag is set.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/intensity.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {

namespace {

// Both ends are allowed: -1000 and 1000 pass, -1001 and 1001 throw. It runs before the amount is
// worked out, so a refused change touches no pixel.
void checkChange(const std::int32_t& change)
{
    if (change < -1000)
        throwRasterError("intensity", 211, "change < -1000");
    if (1000 < change)
        throwRasterError("intensity", 214, "1000 < change");
}

// The add and subtract words of one amount in the bytes of channelBytes.
void wordsOf(std::int32_t amount, std::uint32_t channelBytes, std::uint32_t& add, std::uint32_t& subtract)
{
    // The multiplication copies the magnitude into all four bytes and the mask keeps the chosen
    // ones. An amount of -5 for green gives 0x05050505 & 0x0000FF00 = 0x00000500, which goes into
    // subtract. The copies stay separate only while the magnitude fits in a byte.
    const std::uint32_t magnitude = std::uint32_t(amount < 0 ? -amount : amount) * 0x01010101u & channelBytes;
    (amount > 0 ? add : subtract) |= magnitude;
}

template <class Image>
void run(Image& image, std::uint32_t add, std::uint32_t subtract)
{
    // Small changes can end here with both words 0; the pixels and the changed flag then stay as
    // they were.
    if (add == 0 && subtract == 0)
        return;
    try {
        intensityRows(image.source(), add, subtract);
    } catch (...) {
        // A throw may come after some rows were written, so the flag is set before the exception
        // goes on.
        image.changed() = true;
        throw;
    }
    image.changed() = true;
}

void intensityOf(ImageARGB32& image, const std::int32_t& change, std::uint32_t channelBytes)
{
    if (change == 0)
        return;
    if (!image.source().isValid())
        throwRasterError("intensity", 230, "dst.isNull");
    checkChange(change);
    std::uint32_t add = 0, subtract = 0;
    wordsOf(intensityAmount(change), channelBytes, add, subtract);
    run(image, add, subtract);
}

} // namespace

void Image8::intensity(const std::int32_t& change)
{
    if (change == 0)
        return;
    if (!source_.isValid())
        throwRasterError("intensity", 221, "dst.isNull");
    checkChange(change);
    std::uint32_t add = 0, subtract = 0;
    // In an 8-bit image each byte is a pixel of its own, so the amount goes into all four bytes of
    // the word.
    wordsOf(intensityAmount(change), 0xFFFFFFFFu, add, subtract);
    run(*this, add, subtract);
}

void ImageARGB32::intensity(const std::int32_t& changeR, const std::int32_t& changeG, const std::int32_t& changeB,
                            const std::int32_t& changeA)
{
    if (changeR == 0 && changeG == 0 && changeB == 0 && changeA == 0)
        return;
    if (!source_.isValid())
        throwRasterError("intensity", 268, "isNull");
    const std::int32_t* const changes[4] = {&changeR, &changeG, &changeB, &changeA};
    const char* const below[4] = {"changeR < -1000", "changeG < -1000", "changeB < -1000", "changeA < -1000"};
    const char* const above[4] = {"1000 < changeR", "1000 < changeG", "1000 < changeB", "1000 < changeA"};
    // All four changes are checked before any amount is made, red first. The reported line follows
    // the channel: green (c = 1) gives 277 or 280, alpha (c = 3) gives 289 or 292.
    for (int c = 0; c < 4; ++c) {
        if (*changes[c] < -1000)
            throwRasterError("intensity", 271 + 6 * c, below[c]);
        if (1000 < *changes[c])
            throwRasterError("intensity", 274 + 6 * c, above[c]);
    }
    // Channel bytes: red 2, green 1, blue 0, alpha 3.
    const std::uint32_t bytes[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    std::uint32_t add = 0, subtract = 0;
    // Channels may go opposite ways in one pass: amounts of +3 for red and -2 for blue give add
    // 0x00030000 and subtract 0x00000002.
    for (int c = 0; c < 4; ++c)
        wordsOf(intensityAmount(*changes[c]), bytes[c], add, subtract);
    run(*this, add, subtract);
}

void ImageARGB32::intensityR(const std::int32_t& change) { intensityOf(*this, change, 0x00FF0000u); }
void ImageARGB32::intensityG(const std::int32_t& change) { intensityOf(*this, change, 0x0000FF00u); }
void ImageARGB32::intensityB(const std::int32_t& change) { intensityOf(*this, change, 0x000000FFu); }
void ImageARGB32::intensityA(const std::int32_t& change) { intensityOf(*this, change, 0xFF000000u); }
void ImageARGB32::intensityRGB(const std::int32_t& change) { intensityOf(*this, change, 0x00FFFFFFu); }
void ImageARGB32::intensityRGBA(const std::int32_t& change) { intensityOf(*this, change, 0xFFFFFFFFu); }

} // namespace SIMD::Raster
