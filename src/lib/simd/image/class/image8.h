// 8-bit images: masks, single channels, line maps.
#pragma once

#include "lib/simd/image/base/raster_operation/blur/blur_options.h"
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
};

struct NoiseOptions;

// Brightness noise on every pixel, or where a valid shield of the image's
// rectangle is 255; a range of 0 does nothing. Body in
// impl/image_noise.cpp.
void addNoise8(Image8& image, const NoiseOptions& options, const ImageSource8& shield);

// Sharpens every byte against a blurred copy (the box blur from
// boxFromRadius on, else the Gaussian). Body in impl/image_unsharp.cpp.
void unsharpMask8(Image8& image, const std::int32_t& amount, const float& radius, const std::uint8_t& threshold,
                  const BlurOptions& options);

} // namespace SIMD::Raster
