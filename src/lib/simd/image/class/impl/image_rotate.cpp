// The entries of rotate (ImageARGB32) and Image8::rotate8: the type, the
// angle and the source checked in their order, the angle normalised, the
// set-up built, the type's stripe driver run, and the changed flag set
// after it, also when it throws.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

#include <cmath>

namespace SIMD::Raster {

// Brings a finite angle into 0 to under 360 by whole turns: -90 gives 270, and 725 gives 365, then
// 5. NaN or an infinity would never leave the first loop; rotateEntry filters both out beforehand
// through rotatesNothing.
float normalisedAngle(float angle)
{
    float a = angle;
    constexpr float largest = 67108864.0f; // 2^26
    // A float this large is too coarse for steps of 360: from 2^33 on, subtracting 360 rounds back
    // to the same value and the loop would not end. fmod keeps the sign, so the loops below still
    // have to lift a negative remainder.
    if (!(std::fabs(a) < largest))
        a = std::fmod(a, 360.0f);
    while (!(a >= 0))
        a += 360;
    // This has to follow the lift above: a tiny negative angle such as -1e-9 plus 360 rounds to
    // exactly 360, which this loop turns into 0.
    while (a >= 360)
        a -= 360;
    return a;
}

namespace {

// 0, +-360, NaN and infinite angles rotate nothing: a destination that is
// not the source becomes an exact copy of it (in the source's size).
template <class Image>
bool rotatesNothing(Image& dst, const Image& src, float angle)
{
    // Only these exact values take the shortcut. An angle of 720 goes on, is normalised to 0 and
    // runs through the stripe driver.
    if (!(angle == 0 || angle == 360 || angle == -360 || std::isnan(angle) || std::isinf(angle)))
        return false;
    const auto& from = src.source();
    // An invalid source ends here without an error, so it is reported only for angles that really
    // rotate. Equal start addresses mean that dst already holds these pixels; it is then left
    // alone and its changed flag is not set.
    if (!from.isValid() || (dst.source().isValid() && dst.source().start() == from.start()))
        return true;
    runMarkingChanged(dst, [&] {
        // The destination gets the source's size first, because the copy needs matching room. Both
        // steps run inside the marking, so a throw from either one still sets the flag.
        dst.createInSize(from.size());
        dst.source().copyPixelsFrom(from);
    });
    return true;
}

// Shared path of the typed entries for both image classes; Background is the pixel type, 32 bits
// for ImageARGB32 and 8 bits for Image8. The driver is the one step that differs by rotate type,
// while operation and line only serve the error for an invalid source.
template <class Image, class Background, class Driver>
void rotateEntry(Image& dst, const Image& src, const float& angle, const bool& expand, const Background& background,
                 const char* operation, std::int32_t line, Driver driver)
{
    if (rotatesNothing(dst, src, angle))
        return;
    // Checked before anything is built or written, so a refused call leaves dst and its changed
    // flag as they were.
    if (!src.source().isValid())
        throwRasterError(operation, line, "src.isNull");
    RotationSetup setup;
    // The set-up takes the source's size and stride, so it must come after the validity check. It
    // stays outside the marking: if it throws, no pixel of dst has been touched and the flag keeps
    // its value.
    buildRotationSetup(setup, normalisedAngle(angle), src.source().size(), expand, src.source().stridePixels());
    runMarkingChanged(dst, [&] { driver(dst, src, setup, background); });
}

} // namespace

void rotateType1(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background)
{
    rotateEntry(dst, src, angle, expand, background, "rotate", 152, rotateStripesType1);
}

void rotateType3(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background)
{
    rotateEntry(dst, src, angle, expand, background, "rotate", 160, rotateStripesType3);
}

void rotateType4(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background)
{
    rotateEntry(dst, src, angle, expand, background, "rotate", 168, rotateStripesType4);
}

void rotateType5(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background)
{
    rotateEntry(dst, src, angle, expand, background, "rotate", 176, rotateStripesType5);
}

void rotateType6(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background)
{
    rotateEntry(dst, src, angle, expand, background, "rotate", 184, rotateStripesType6);
}

void rotateType9(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background)
{
    rotateEntry(dst, src, angle, expand, background, "rotate", 192, rotateStripesType9);
}

// Picks the entry by the numeric value of the type; 1, 3, 4, 5, 6 and 9 exist. The type is judged
// before the angle and the source, so an unknown one is refused even for an angle of 0 that would
// otherwise just copy.
void rotate(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const RotateType& type, const bool& expand,
            const std::uint32_t& background)
{
    switch (std::int32_t(type)) {
    case 1: return rotateType1(dst, src, angle, expand, background);
    case 3: return rotateType3(dst, src, angle, expand, background);
    case 4: return rotateType4(dst, src, angle, expand, background);
    case 5: return rotateType5(dst, src, angle, expand, background);
    case 6: return rotateType6(dst, src, angle, expand, background);
    case 9: return rotateType9(dst, src, angle, expand, background);
    default: throwRasterError("rotate", 143, "invalid RotateType");
    }
}

void Image8::rotate8Type1(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background)
{
    rotateEntry(*this, src, angle, expand, background, "rotate8", 143, rotate8StripesType1);
}

void Image8::rotate8Type3(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background)
{
    rotateEntry(*this, src, angle, expand, background, "rotate8", 151, rotate8StripesType3);
}

void Image8::rotate8Type4(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background)
{
    rotateEntry(*this, src, angle, expand, background, "rotate8", 159, rotate8StripesType4);
}

void Image8::rotate8Type5(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background)
{
    rotateEntry(*this, src, angle, expand, background, "rotate8", 167, rotate8StripesType5);
}

void Image8::rotate8Type6(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background)
{
    rotateEntry(*this, src, angle, expand, background, "rotate8", 175, rotate8StripesType6);
}

void Image8::rotate8Type9(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background)
{
    rotateEntry(*this, src, angle, expand, background, "rotate8", 183, rotate8StripesType9);
}

// The 8-bit counterpart of rotate: the image it is called on is the destination, and it accepts
// the same six type values. A new type needs a case here as well as in rotate, each with its own
// stripe driver.
void Image8::rotate8(const Image8& src, const float& angle, const RotateType& type, const bool& expand,
                     const std::uint8_t& background)
{
    switch (std::int32_t(type)) {
    case 1: return rotate8Type1(src, angle, expand, background);
    case 3: return rotate8Type3(src, angle, expand, background);
    case 4: return rotate8Type4(src, angle, expand, background);
    case 5: return rotate8Type5(src, angle, expand, background);
    case 6: return rotate8Type6(src, angle, expand, background);
    case 9: return rotate8Type9(src, angle, expand, background);
    default: throwRasterError("rotate8", 134, "invalid RotateType");
    }
}

} // namespace SIMD::Raster
