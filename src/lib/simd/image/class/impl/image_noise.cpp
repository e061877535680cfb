// The noise forms: a range of 0 returns before any check; then the checks in
// order, the shield's rectangle, and the pass, after which (or when it
// throws) the changed flag is set.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/noise/noise.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

namespace {

// False when the range asks for no change.
template <class Pixel>
bool checkNoiseArguments(const ImageSource<Pixel, 1>& image, const NoiseOptions& options,
                         const ImageSource<Pixel, 1>& shield)
{
    // Tested first, so a range of 0 is no error even on a null image or with a shield of another
    // rect.
    if (options.range == 0)
        return false;
    if (!image.isValid())
        throwRasterError("addNoise", 1162, "dst.isNull");
    // Ranges from 1 to 1000 go on to the pass; -1 and 1001 throw.
    if (options.range < 0)
        throwRasterError("addNoise", 1164, "range < 0");
    if (1000 < options.range)
        throwRasterError("addNoise", 1166, "1000 < range");
    // An invalid shield means no shield at all. A valid one must match the image's rect, since the
    // shielded pass reads both together.
    if (shield.isValid() && !(shield.rect() == image.rect()))
        throwRasterError("addNoise", 1170, "rect != shield.rect");
    return true;
}

// The shared body of the six 32-bit forms; channels has 0xFF in each byte that may receive noise.
void noise32(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield, std::uint32_t channels)
{
    if (!checkNoiseArguments(image.source(), options, shield))
        return;
    // The checks stay outside this call, so a refused argument leaves the changed flag as it was.
    runMarkingChanged(image, [&] {
        if (shield.isValid())
            noiseRowsShielded(image.source(), options.range, channels, shield);
        else
            noiseRows(image.source(), options.range, channels);
    });
}

} // namespace

// A pixel is a single byte here, so the passes take no channel mask; checks and flag handling are
// the same as in noise32.
void addNoise8(Image8& image, const NoiseOptions& options, const ImageSource8& shield)
{
    if (!checkNoiseArguments(image.source(), options, shield))
        return;
    runMarkingChanged(image, [&] {
        if (shield.isValid())
            noiseRowsShielded(image.source(), options.range, shield);
        else
            noiseRows(image.source(), options.range);
    });
}

void addNoiseB(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield)
{
    noise32(image, options, shield, 0x000000FFu);
}

void addNoiseG(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield)
{
    noise32(image, options, shield, 0x0000FF00u);
}

void addNoiseR(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield)
{
    noise32(image, options, shield, 0x00FF0000u);
}

void addNoiseA(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield)
{
    noise32(image, options, shield, 0xFF000000u);
}

// The mask leaves out the top byte, so alpha gets no noise; addNoiseBGRA includes it.
void addNoiseBGR(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield)
{
    noise32(image, options, shield, 0x00FFFFFFu);
}

void addNoiseBGRA(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield)
{
    noise32(image, options, shield, 0xFFFFFFFFu);
}

} // namespace SIMD::Raster
