// C' = C x A / 255 rounded (premultiply); C' = C x (255 / A) rounded to
// even and held in 0 .. 255 (unpremultiply); A is kept.
//
// Between straight and premultiplied colour, for one colour, an ordered
// colour set or map, a 32-bit pixel view and a whole image with its flag.
// The pixel-view forms convert every row over its whole stride in blocks of
// eight pixels; a block whose pixels are all opaque is neither converted nor
// stored, and the answer is whether any block was converted. A pixel of
// alpha 0 in a converted block becomes 0; the colour forms keep a
// transparent colour when unpremultiplying. Not the image loader's rule
// (c x (a + 1) >> 8), which stays apart.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <bit>
#include <cstdint>
#include <map>
#include <set>

namespace SIMD::Raster {

class ImageARGB32;

// 1 / 255 in single precision (0x3B808081): C x (A x inverse255) rounded
// gives C x A / 255 rounded for every C and A; the pixel forms'
// premultiplication.
inline constexpr float inverse255 = std::bit_cast<float>(0x3B808081u);

// Alpha 255: unchanged; alpha 0: 0; otherwise B, G, R times (A / 255.0f).
std::uint32_t premultiplyColor(const std::uint32_t& color);
// Alpha 0 or 255: unchanged; otherwise B, G, R times (255.0f / A), rounded
// to even and held in 0 .. 255.
std::uint32_t unpremultiplyColor(const std::uint32_t& color);

// out becomes the converted colours of in; colours that convert alike
// collapse into one.
void premultiplyColorSet(std::set<std::uint32_t>& out, const std::set<std::uint32_t>& in);
void unpremultiplyColorSet(std::set<std::uint32_t>& out, const std::set<std::uint32_t>& in);
// out becomes the pairs (converted key, converted value) of in, in key
// order; a converted key already present keeps the pair of the smaller
// original key.
void premultiplyColorMap(std::map<std::uint32_t, std::uint32_t>& out, const std::map<std::uint32_t, std::uint32_t>& in);
void unpremultiplyColorMap(std::map<std::uint32_t, std::uint32_t>& out,
                           const std::map<std::uint32_t, std::uint32_t>& in);

// In place, striped over the workers when dst's parallel flag is set. An
// invalid dst throws "premultipliedAlpha (96) : dst.isNull" (201 for
// unpremultiplyPixels) before any pixel changes.
bool premultiplyPixels(ImageSource32& dst);
bool unpremultiplyPixels(ImageSource32& dst);

// Converts a straight image that holds a pixel of alpha below 255 for the
// guard's lifetime, and back at its end unless keep is set.
class ConvPremultipliedAlpha {
public:
    ConvPremultipliedAlpha(ImageARGB32& image, const bool& keep);
    ~ConvPremultipliedAlpha();
    ConvPremultipliedAlpha(const ConvPremultipliedAlpha&) = delete;
    ConvPremultipliedAlpha& operator=(const ConvPremultipliedAlpha&) = delete;

    // Nothing when the image is already premultiplied; otherwise converts,
    // sets the changed flag when a block was converted, and sets the
    // premultiplied flag.
    static void premultiply(ImageARGB32& image);
    // The reverse; nothing when the image is straight.
    static void unpremultiply(ImageARGB32& image);

private:
    ImageARGB32* image_;
    bool converted_ = false;
    bool keep_;
    int exceptionsAtStart_;
};

} // namespace SIMD::Raster
