// 8-bit images: masks, single channels, line maps.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/raster_operation/blur/blur_options.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate_type.h"
#include "lib/simd/image/base/raster_operation/tone/grayscale.h"
#include "lib/simd/image/class/image_base.h"

#include <cstdint>

namespace SIMD::Raster {

class ImageARGB32;

class Image8 : public ImageBase<unsigned char> {
public:
    explicit Image8(const bool& parallel) : ImageBase<unsigned char>(parallel) {}
    ~Image8() override;

    // Every byte v becomes lookUp[v], where a valid shield's byte is not 0
    // (a shield that is not valid: the form without one). An identity table
    // changes nothing, the changed flag included. Body in
    // impl/image_remap.cpp.
    void remap8(const std::uint8_t* lookUp);
    void remap8(const std::uint8_t* lookUp, const ImageSource8& shield);
    // Every byte of every row (the stride's spare bytes too) raised or
    // lowered, with saturation, by the amount of change (-1000 .. 1000).
    // Body in impl/image_intensity.cpp.
    void intensity(const std::int32_t& change);
    // Each byte becomes max(B, G, R) of src's pixel at the same place; the
    // image is created in src's size unless it already has it. Body in
    // impl/image_grayscale.cpp.
    void grayscale(const ImageARGB32& src);
    // Blurs in place with the Gaussian of radius (a radius not above 0
    // changes nothing); useFloat runs the float-temporary passes first, then
    // the 8-bit ones as always, blurring twice. Body in
    // impl/image8_gaussian.cpp.
    void gaussianFilter8(const float& radius, const bool& useFloat);
    // Blurs in place with the boxes of boxRadii(radius, boxCount), each a
    // row pass into a temporary and a column pass back (a radius not above
    // 0, or not a number, changes nothing). Body in impl/image8_box.cpp.
    void boxFilter8(const float& radius, const std::int32_t& boxCount);
    // The motion blur at this image's own resolution (length 1 .. 1000;
    // motionBlur8 passes at most 20): a kernel built for the call, a copy
    // of the pixels as the taps' source, every tap clamped into the image
    // in its own row. Sets no changed flag. Body in
    // impl/image_motion_blur.cpp.
    void motionBlurDirect8(const std::int32_t& length, const float& angle, const std::int32_t& weightType,
                           const bool& oneSided);

    // Every byte (the stride's spare bytes too) stretched from
    // nMin .. nMax onto 0 .. 255. Body in impl/image_threshold_stretch.cpp.
    void stretchThreshold(const std::uint8_t& nMin, const std::uint8_t& nMax);

    // Counts of the values 0 .. 255, where a shield of the image's rect has
    // the byte 255 (any other shield is refused); the array is cleared
    // first. Body in impl/image_histogram.cpp.
    void histogram(std::uint32_t* counts) const;
    void histogram(std::uint32_t* counts, const ImageSource8& shield) const;
    // The smallest and largest byte, counting only bytes whose shield byte
    // is set where a valid shield has the image's rect (any other shield is
    // ignored); no counted byte gives 255 and 0. Body in
    // impl/image_min_max.cpp.
    void min_max(std::uint8_t& min, std::uint8_t& max, const ImageSource8& shield) const;
    // The image's range mapped onto 0 .. 255; bytes in low .. high made 0
    // and all others 255; both applied by remap8 with the shield. Bodies in
    // impl/image_levels.cpp.
    void stretchIntensity(const ImageSource8& shield);
    void intensityDetect(const std::uint8_t& low, const std::uint8_t& high, const ImageSource8& shield);
    // Every byte of every row (the stride's spare bytes too) mapped by the
    // contrast step of change (-1000 .. 1000). Body in
    // impl/image_contrast.cpp.
    void contrast(const std::int32_t& change);

    // This image becomes src turned by angle degrees (clockwise) about its
    // centre, by the rotation type (1, 3, 4, 5, 6, 9), in src's size or,
    // with expand, the rotated bounding box; near and outside the rotated
    // outline taps outside src take background. src may be this image. The
    // type is checked first ("rotate8 (134) : invalid RotateType"); angles
    // 0, +-360, NaN and infinite rotate nothing (another image becomes a
    // copy of src); an invalid src throws "rotate8 (line) : src.isNull"
    // (143, 151, 159, 167, 175, 183 by type). Bodies in impl/image_rotate.cpp.
    void rotate8(const Image8& src, const float& angle, const RotateType& type, const bool& expand,
                 const std::uint8_t& background);
    void rotate8Type1(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background);
    void rotate8Type3(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background);
    void rotate8Type4(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background);
    void rotate8Type5(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background);
    void rotate8Type6(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background);
    void rotate8Type9(const Image8& src, const float& angle, const bool& expand, const std::uint8_t& background);

    // The pixels equal to key become a linear gradient from first to second
    // along angle (whole degrees clockwise from straight up), over the
    // extent of area when it is valid (clipped to the image at angles that
    // are not right angles), else of the key pixels; minimumWidth widens
    // short gradients, lastPosition (percent) moves the end of second.
    // False, with nothing changed, when there is no extent. Body in
    // impl/image8_fill_gradient.cpp.
    bool fillGradient(const std::uint8_t& first, const std::uint8_t& second, const std::int32_t& angle,
                      const std::int32_t& minimumWidth, const std::int32_t& lastPosition, const std::uint8_t& key,
                      const SIMD::Rect& area);

    // Drawn-pixel bounds: the smallest rectangle holding every pixel other
    // than 255, with corner vectors (x, y, 0, 0) for neighbourhood work.
    // Set only by these three; pixel changes and re-creation leave them.
    // Bodies in impl/image8_bounds.cpp.
    void resetBounds();
    void computeBounds();
    // other's bounds when they are set and its rectangle is this image's,
    // else computeBounds.
    void takeBoundsFrom(const Image8& other);
    std::uint8_t* pixelAt(const SIMD::Point& point) const;
    bool boundsContain(const SIMD::Point& point) const;
    bool imageContains(const SIMD::Point& point) const;
    // The smallest pixel of the square low .. high clipped to the bounds;
    // 255 for a square outside them.
    std::uint8_t minimumIn(const SIMD::Point& low, const SIMD::Point& high) const;
    // p becomes ((p - m) x (65280 / (255 - m))) >> 8: m maps to 0, values
    // above it spread toward 255. m = 255 changes nothing.
    static void stretchAboveMinimum(std::uint8_t* pixel, const std::uint8_t& minimum);
    // Around each pixel that is 0 when visited, the square of radius
    // clipped to the bounds keeps its low four bits.
    void maskAroundBlack(const std::int32_t& radius);
    // other becomes 255 where either image is 255 and 0 elsewhere; this
    // image 255 wherever other was. Nothing changes when other is smaller.
    void uniteWhite(Image8& other);

    // Whole-image helpers; the forms with a result answer false, changing
    // nothing, when the sizes differ.
    void copyOverlap(const Image8& other);
    void replaceValue(const std::uint8_t& newValue, const std::uint8_t& oldValue);
    void fillValue(const std::uint8_t& value);
    bool clearWhereOtherDiffers(const std::uint8_t& value, const Image8& other);
    bool maxWith(const Image8& other);
    bool replaceValueFrom(const std::uint8_t& value, const Image8& other);
    void maskFromARGB(const ImageARGB32& other);
    void keepWhite();

    bool boundsValid() const { return boundsValid_; }
    std::int32_t boundsLeft() const { return boundsLeft_; }
    std::int32_t boundsTop() const { return boundsTop_; }
    std::int32_t boundsRight() const { return boundsRight_; }
    std::int32_t boundsBottom() const { return boundsBottom_; }
    std::int32_t boundsWidth() const { return boundsWidth_; }
    std::int32_t boundsHeight() const { return boundsHeight_; }
    const TypeXmmI& boundsBefore() const { return boundsBefore_; }
    const TypeXmmI& boundsAfter() const { return boundsAfter_; }

private:
    bool boundsValid_ = false;
    std::int32_t boundsLeft_ = 0;
    std::int32_t boundsTop_ = 0;
    std::int32_t boundsRight_ = 0;
    std::int32_t boundsBottom_ = 0;
    std::int32_t boundsWidth_ = 0;
    std::int32_t boundsHeight_ = 0;
    TypeXmmI imageBefore_;  // (-1, -1)
    TypeXmmI imageAfter_;   // (W, H)
    TypeXmmI boundsBefore_; // boundsFirst_ - (1, 1)
    TypeXmmI boundsAfter_;  // boundsLast_ + (1, 1)
    TypeXmmI imageFirst_;   // (0, 0)
    TypeXmmI imageLast_;    // (W - 1, H - 1)
    TypeXmmI boundsFirst_;  // (boundsLeft_, boundsTop_)
    TypeXmmI boundsLast_;   // (boundsRight_, boundsBottom_)
    TypeXmmI addressStep_;  // (1, S)
};

struct NoiseOptions;

// Brightness noise on every pixel, or where a valid shield of the image's
// rectangle is 255; a range of 0 does nothing. Body in
// impl/image_noise.cpp.
void addNoise8(Image8& image, const NoiseOptions& options, const ImageSource8& shield);

// Smears the image along a line of length pixels at angle degrees
// (counter-clockwise, 0 pointing right), weightType 0 uniform, 1 Gaussian,
// oneSided: only toward the angle, twice as long. A length not above 0
// does nothing; above 10, on an image above 10 both ways, the blur runs on
// a copy scaled by motionBlurScale and is scaled back (resize type 3).
// Errors under "motionBlur8" ("isNull", "!mKernel.isValid") and the
// kernel's under "motionBlur". Body in impl/image_motion_blur.cpp.
void motionBlur8(Image8& image, const std::int32_t& length, const float& angle, const std::int32_t& weightType,
                 const bool& oneSided);

// Sharpens every byte against a blurred copy (the box blur from
// boxFromRadius on, else the Gaussian). Body in impl/image_unsharp.cpp.
void unsharpMask8(Image8& image, const std::int32_t& amount, const float& radius, const std::uint8_t& threshold,
                  const BlurOptions& options);

} // namespace SIMD::Raster
