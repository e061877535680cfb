// The level stretch and level detection of Image8 and ImageARGB32: their
// own checks, the range measured over the whole image (the shield limits
// what changes, never the range), and the tables applied by the remaps,
// which check the shield and set the changed flag.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/levels.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

using Remap32 = void (ImageARGB32::*)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                      const std::uint8_t*, const ImageSource32&);
using MinMax32 = void (ImageARGB32::*)(std::uint8_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&,
                                       std::uint8_t&, std::uint8_t&, std::uint8_t&, const ImageSource32&) const;

// Channels: bit c set for byte c (B 0, G 1, R 2, A 3).
void stretch32(ImageARGB32& image, unsigned channels, MinMax32 measure, Remap32 apply, bool eachChannel,
               const ImageSource32& shield)
{
    // Checked here so that a null image is reported as stretchIntensity; the measure would
    // otherwise throw first under the name min_max.
    if (!image.source().isValid())
        throwRasterError("stretchIntensity", 40, "isNull");
    // Extremes by byte: B, G, R, A.
    std::uint8_t mins[4] = {255, 255, 255, 255}, maxs[4] = {0, 0, 0, 0};
    // An invalid shield makes the measure read every pixel. The caller's shield is passed on to
    // the remap alone.
    const ImageSource32 whole(false);
    (image.*measure)(mins[2], maxs[2], mins[1], maxs[1], mins[0], maxs[0], mins[3], maxs[3], whole);
    std::uint8_t tables[4][256];
    // Entries of channels that are not chosen stay null in the per-channel case. The remap accepts
    // that because it checks just the tables of its own channels, so apply and measure must cover
    // the same channels as the bits given here.
    const std::uint8_t* byByte[4] = {nullptr, nullptr, nullptr, nullptr};
    if (eachChannel) {
        for (int c = 0; c < 4; ++c)
            if (channels >> c & 1) {
                levelStretchTable(mins[c], maxs[c], tables[c]);
                byByte[c] = tables[c];
            }
    } else {
        // The start values are the opposite ends, so the first chosen channel replaces both. With
        // blue 20 to 200, green 10 to 180 and red 30 to 220, the shared range is 10 to 220.
        std::uint8_t low = 255, high = 0;
        for (int c = 0; c < 4; ++c)
            if (channels >> c & 1) {
                low = std::min(low, mins[c]);
                high = std::max(high, maxs[c]);
            }
        levelStretchTable(low, high, tables[0]);
        // All four entries point at the one shared table, also for channels that are not chosen;
        // the remap drops those.
        std::fill(byByte, byByte + 4, tables[0]);
    }
    (image.*apply)(byByte[2], byByte[1], byByte[0], byByte[3], shield);
}

void detect32(ImageARGB32& image, Remap32 apply, std::uint8_t low, std::uint8_t high, const ImageSource32& shield)
{
    if (!image.source().isValid())
        throwRasterError("intensityDetect", 50, "isNull");
    // Equal limits are accepted, so a single level can be detected.
    if (high < low)
        throwRasterError("intensityDetect", 53, "high < low");
    std::uint8_t table[256];
    // One table serves every channel; which bytes change is decided by the remap passed as apply.
    levelDetectionTable(low, high, table);
    (image.*apply)(table, table, table, table, shield);
}

} // namespace

// Measures, builds the table and hands over to remap8, which throws when a valid shield has
// another rect and returns with the changed flag untouched when the table is the identity.
void Image8::stretchIntensity(const ImageSource8& shield)
{
    if (!source_.isValid())
        throwRasterError("stretchIntensity", 24, "isNull");
    std::uint8_t low = 255, high = 0;
    // The temporary shield is invalid, so pixels that the real shield protects still count towards
    // the range.
    min_max(low, high, ImageSource8(false));
    std::uint8_t table[256];
    levelStretchTable(low, high, table);
    remap8(table, shield);
}

// The limits are checked before the table is built, and the shield's rect is checked later, in
// remap8. No pixel has changed by then, so either error leaves the image as it was.
void Image8::intensityDetect(const std::uint8_t& low, const std::uint8_t& high, const ImageSource8& shield)
{
    if (!source_.isValid())
        throwRasterError("intensityDetect", 33, "isNull");
    if (high < low)
        throwRasterError("intensityDetect", 36, "high < low");
    std::uint8_t table[256];
    levelDetectionTable(low, high, table);
    remap8(table, shield);
}

// With a single channel the shared range is that channel's own range, so eachChannel makes no
// difference to the result here. The same holds for green, red and alpha.
void ImageARGB32::stretchIntensityBlue(const bool& eachChannel, const ImageSource32& shield)
{
    stretch32(*this, 1, &ImageARGB32::min_maxBlue, &ImageARGB32::remapBlue, eachChannel, shield);
}

void ImageARGB32::stretchIntensityGreen(const bool& eachChannel, const ImageSource32& shield)
{
    stretch32(*this, 2, &ImageARGB32::min_maxGreen, &ImageARGB32::remapGreen, eachChannel, shield);
}

void ImageARGB32::stretchIntensityRed(const bool& eachChannel, const ImageSource32& shield)
{
    stretch32(*this, 4, &ImageARGB32::min_maxRed, &ImageARGB32::remapRed, eachChannel, shield);
}

// Bits 7 choose blue, green and red; alpha is neither measured nor changed. Without eachChannel
// the three colours go through the same table, with it each is stretched from its own range.
void ImageARGB32::stretchIntensity(const bool& eachChannel, const ImageSource32& shield)
{
    stretch32(*this, 7, &ImageARGB32::min_max, &ImageARGB32::remap, eachChannel, shield);
}

void ImageARGB32::stretchIntensityAlpha(const bool& eachChannel, const ImageSource32& shield)
{
    stretch32(*this, 8, &ImageARGB32::min_maxAlpha, &ImageARGB32::remapAlpha, eachChannel, shield);
}

// Without eachChannel alpha joins the shared range. In a fully opaque image alpha is 255
// everywhere, so the shared high is 255 whatever the colours hold.
void ImageARGB32::stretchIntensityWithAlpha(const bool& eachChannel, const ImageSource32& shield)
{
    stretch32(*this, 15, &ImageARGB32::min_maxWithAlpha, &ImageARGB32::remapTables, eachChannel, shield);
}

void ImageARGB32::intensityDetectBlue(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield)
{
    detect32(*this, &ImageARGB32::remapBlue, low, high, shield);
}

void ImageARGB32::intensityDetectGreen(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield)
{
    detect32(*this, &ImageARGB32::remapGreen, low, high, shield);
}

void ImageARGB32::intensityDetectRed(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield)
{
    detect32(*this, &ImageARGB32::remapRed, low, high, shield);
}

// Colours alone are mapped; alpha keeps its value, unlike in intensityDetectWithAlpha.
void ImageARGB32::intensityDetect(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield)
{
    detect32(*this, &ImageARGB32::remap, low, high, shield);
}

void ImageARGB32::intensityDetectAlpha(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield)
{
    detect32(*this, &ImageARGB32::remapAlpha, low, high, shield);
}

void ImageARGB32::intensityDetectWithAlpha(const std::uint8_t& low, const std::uint8_t& high,
                                           const ImageSource32& shield)
{
    detect32(*this, &ImageARGB32::remapTables, low, high, shield);
}

} // namespace SIMD::Raster
