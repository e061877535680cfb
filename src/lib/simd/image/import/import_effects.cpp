// Scan corrections: each effect routes to the library's own operation.
#include "lib/simd/image/import/import_effects.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"
#include "lib/simd/image/base/raster_operation/tone/threshold_stretch.h"

#include <cstdlib>

namespace SIMD::Raster::Import {

namespace {

// Applies the corrections chosen in an ImportOption to a picture in place, one entry for each
// group of effects. Every entry does nothing unless binarize is set, and only then checks the
// picture, so an invalid one raises an error just when the option is on. Neutral settings are
// skipped before the image operation is called. The entries share no state beyond the picture
// itself, so each works on what the previous one left.
constexpr const char* kOperation = "import_effects";

// The line is a number fixed by the caller, which tells the entries apart in the error; it does
// not follow edits to this file.
void checkValid(const ImageARGB32& image, std::int32_t line)
{
    if (!image.source().isValid())
        throwRasterError(kOperation, line, "!bmp32.isValid");
}

} // namespace

void importRotateTrim(ImageARGB32& image, const Kestrova::ImportOption& options)
{
    if (!options.binarize)
        return;
    checkValid(image, 21);
    // The angle is in hundredths of a degree, so 9050 turns by 90.5; 0 and a full turn of 36000
    // are skipped to spare a needless resampling.
    if (options.rotate && options.angle != 0 && options.angle != 36000) {
        ImageARGB32 rotated(image.source().parallelFlag());
        // Cubic convolution (type 3): bilinear resampling would soften the
        // turned strokes before they are binarised.
        rotate(rotated, image, float(options.angle) / 100.0f, RotateType(3), true, 0xFFFFFFFFu);
        // Without a valid result the picture stays unturned, and the trim below still runs.
        if (rotated.source().isValid()) {
            image.swap(rotated);
            image.changed() = true;
        }
    }
    if (options.trim && options.trimW > 0 && options.trimH > 0) {
        // Runs after the turn, so the trim refers to the turned picture. Edges are inclusive, x
        // 100 and width 50 ending at 149, and are summed in 64 bits, then capped to fit the
        // rectangle.
        const std::int64_t right = std::int64_t(options.trimX) + options.trimW - 1;
        const std::int64_t bottom = std::int64_t(options.trimY) + options.trimH - 1;
        const SIMD::Rect wanted(options.trimX, options.trimY, std::int32_t(std::min<std::int64_t>(right, INT32_MAX)),
                                std::int32_t(std::min<std::int64_t>(bottom, INT32_MAX)));
        const SIMD::Rect r = wanted.intersected(image.source().rect());
        // A trim that covers the whole picture needs no crop.
        if (!(r == image.source().rect()))
            image.crop(r);
    }
}

void importWhiteBalance(ImageARGB32& image, const Kestrova::ImportOption& options)
{
    if (!options.binarize)
        return;
    checkValid(image, 48);
    // Indexed by whiteBalance - 1: setting 1 passes 0, setting 2 passes 128 and setting 5 passes
    // 16. Other settings leave the picture alone.
    static constexpr std::uint32_t tiles[] = {0, 128, 64, 32, 16};
    if (options.whiteBalance < 1 || options.whiteBalance > 5)
        return;
    const ImageARGB32 work(true);
    image.whiteBalance(tiles[options.whiteBalance - 1], work);
}

void importToneEffects(ImageARGB32& image, const Kestrova::ImportOption& options)
{
    if (!options.binarize)
        return;
    checkValid(image, 77);
    // Each pass runs the effects whose order equals i. Effects with the same order run as
    // brightness, contrast, sharpness; an order outside 1 to 3 drops the effect.
    for (std::int32_t i = 1; i <= 3; ++i) {
        if (i == options.brightnessOrder) {
            // Brightness is folded into the channel amounts so that it is not applied twice: red
            // 3, green 0, blue -1 and brightness 5 give 35, 5 and -5.
            if (options.red != 0 || options.green != 0 || options.blue != 0)
                image.intensity(10 * options.red + options.brightnessValue,
                                10 * options.green + options.brightnessValue,
                                10 * options.blue + options.brightnessValue, 0);
            else if (options.brightnessValue != 0)
                image.intensityRGB(options.brightnessValue);
        }
        if (i == options.contrastOrder && options.contrastValue != 0)
            image.contrast(options.contrastValue);
        if (i == options.sharpnessOrder && options.sharpnessValue != 0)
            image.sharpen(options.sharpnessValue);
    }
}

void importUnsharpMask(ImageARGB32& image, const Kestrova::ImportOption& options)
{
    if (!options.binarize || !options.unsharpOn)
        return;
    checkValid(image, 116);
    // The sign is dropped, so -80 acts like 80.
    const std::int32_t amount = std::abs(options.unsharpAmount);
    const auto level = std::int16_t(std::abs(options.unsharpRadius) & 0xFFFF);
    const auto threshold = std::uint8_t(std::abs(options.unsharpThreshold) & 0xFF);
    const BlurOptions blur{1.0f, 5, false, true};
    image.unsharpMask(amount, levelToRadius(level), threshold, blur);
}

void importStretchThreshold(ImageARGB32& image, const Kestrova::ImportOption& options)
{
    if (!options.binarize)
        return;
    checkValid(image, 135);
    // Stretching comes first, so the thresholds below act on the stretched values.
    if (options.stretchS || options.stretchV) {
        const ImageARGB32 work(true);
        image.stretchIntensity_hsv(options.stretchS, options.stretchV, work);
    }
    // A threshold that is off takes its neutral end, 0 or 255, and with both neutral the call is
    // skipped.
    const auto low = std::uint8_t(options.blackThresholdOn ? options.blackThreshold : 0);
    const auto high = std::uint8_t(options.whiteThresholdOn ? options.whiteThreshold : 255);
    if (low > 0 || high < 255) {
        static constexpr StretchThresholdType types[] = {StretchThresholdType::CMYK, StretchThresholdType::HSV,
                                                         StretchThresholdType::HLS, StretchThresholdType::RGB};
        // The model indexes types, from 0 for CMYK to 3 for RGB; outside that range the thresholds
        // are not applied.
        if (options.thresholdColorModel >= 0 && options.thresholdColorModel <= 3)
            image.stretchThreshold(low, high, types[options.thresholdColorModel]);
    }
    if (options.colorSharpening)
        image.saturation(1000);
}

void importLineColor(ImageARGB32& image, const Kestrova::ImportOption& options)
{
    if (!options.binarize)
        return;
    checkValid(image, 185);
}

} // namespace SIMD::Raster::Import
