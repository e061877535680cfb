// The channel minimum and maximum of Image8 and ImageARGB32: the one check,
// a shield used only when it is valid and of the image's rect (any other
// shield is ignored without an error), the measure, and the lanes reduced
// per channel. Only the pixels are read; the changed flag is left alone.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/min_max.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

// Returns the address of the caller's shield, so the pointer is good only as long as that shield
// lives. Null means that every pixel is measured, which is also what a shield of another rect
// leads to. The remaps differ here: they throw on such a shield.
template <class Pixel>
const ImageSource<Pixel, 1>* usedShield(const ImageSource<Pixel, 1>& image, const ImageSource<Pixel, 1>& shield)
{
    return shield.isValid() && image.rect() == shield.rect() ? &shield : nullptr;
}

// Channels: bit c set for byte c (B 0, G 1, R 2, A 3).
void minMax32(const ImageSource32& image, unsigned channels, std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG,
              std::uint8_t& maxG, std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
              const ImageSource32& shield)
{
    if (!image.isValid())
        throwRasterError("min_max", 326, "isNull");
    // The result holds 32 minimums and 32 maximums, one for each byte position in a group of eight
    // 4-byte pixels.
    const ByteLaneExtremes lanes = minMaxRows32(image, usedShield(image, shield));
    // The parameters come in the order R, G, B, A, but the lanes follow the bytes in memory, B, G,
    // R, A. These arrays make index c the byte number.
    std::uint8_t* const mins[4] = {&minB, &minG, &minR, &minA};
    std::uint8_t* const maxs[4] = {&maxB, &maxG, &maxR, &maxA};
    for (int c = 0; c < 4; ++c) {
        // Outputs of channels that are not chosen are left as the caller set them. Callers that
        // pass start values, such as the level stretch with 255 and 0, rely on this.
        if (!(channels >> c & 1))
            continue;
        std::uint8_t low = 255, high = 0;
        // Every fourth lane belongs to the same channel: blue takes lanes 0, 4, up to 28, and
        // alpha takes lanes 3, 7, up to 31.
        for (int k = c; k < 32; k += 4) {
            low = std::min(low, lanes.min[k]);
            high = std::max(high, lanes.max[k]);
        }
        *mins[c] = low;
        *maxs[c] = high;
    }
}

} // namespace

// Both outputs are overwritten, so their incoming values play no part in the result. Every lane is
// a pixel of the single channel, so all 32 are joined, where the 32-bit form takes every fourth.
void Image8::min_max(std::uint8_t& min, std::uint8_t& max, const ImageSource8& shield) const
{
    if (!source_.isValid())
        throwRasterError("min_max", 207, "isNull");
    const ByteLaneExtremes lanes = minMaxRows8(source_, usedShield(source_, shield));
    min = *std::min_element(lanes.min, lanes.min + 32);
    max = *std::max_element(lanes.max, lanes.max + 32);
}

// Writes minB and maxB and leaves the other six outputs alone. The full parameter list gives all
// the 32-bit forms one signature, which lets the level stretch take any of them as a member
// pointer.
void ImageARGB32::min_maxBlue(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                              std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                              const ImageSource32& shield) const
{
    minMax32(source_, 1, minR, maxR, minG, maxG, minB, maxB, minA, maxA, shield);
}

void ImageARGB32::min_maxGreen(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                               std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                               const ImageSource32& shield) const
{
    minMax32(source_, 2, minR, maxR, minG, maxG, minB, maxB, minA, maxA, shield);
}

void ImageARGB32::min_maxRed(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                             std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                             const ImageSource32& shield) const
{
    minMax32(source_, 4, minR, maxR, minG, maxG, minB, maxB, minA, maxA, shield);
}

// Bits 7 take in the three colours; minA and maxA are not written.
void ImageARGB32::min_max(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                          std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                          const ImageSource32& shield) const
{
    minMax32(source_, 7, minR, maxR, minG, maxG, minB, maxB, minA, maxA, shield);
}

void ImageARGB32::min_maxAlpha(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                               std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                               const ImageSource32& shield) const
{
    minMax32(source_, 8, minR, maxR, minG, maxG, minB, maxB, minA, maxA, shield);
}

void ImageARGB32::min_maxWithAlpha(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                                   std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                                   const ImageSource32& shield) const
{
    minMax32(source_, 15, minR, maxR, minG, maxG, minB, maxB, minA, maxA, shield);
}

// Gives one range over red, green and blue together. Red is measured straight into min and max,
// which then take in the other two: red 30 to 220, green 10 to 180 and blue 20 to 200 give 10 to
// 220.
void ImageARGB32::min_maxCombined(std::uint8_t& min, std::uint8_t& max, const ImageSource32& shield) const
{
    // The same scratch byte can stand for both alpha outputs because min_max does not write them.
    std::uint8_t minG = 255, maxG = 0, minB = 255, maxB = 0, scratch = 0;
    min_max(min, max, minG, maxG, minB, maxB, scratch, scratch, shield);
    min = std::min({min, minG, minB});
    max = std::max({max, maxG, maxB});
}

// As min_maxCombined, with alpha as a fourth channel: an opaque image gives a max of 255 even when
// its colours are dark.
void ImageARGB32::min_maxCombinedWithAlpha(std::uint8_t& min, std::uint8_t& max, const ImageSource32& shield) const
{
    std::uint8_t minG = 255, maxG = 0, minB = 255, maxB = 0, minA = 255, maxA = 0;
    min_maxWithAlpha(min, max, minG, maxG, minB, maxB, minA, maxA, shield);
    min = std::min({min, minG, minB, minA});
    max = std::max({max, maxG, maxB, maxA});
}

} // namespace SIMD::Raster
