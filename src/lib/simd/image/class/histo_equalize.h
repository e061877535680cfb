// Histogram equalisation: the values of an image spread over 0 .. 255
// through their cumulative counts, in place. Bodies in
// impl/image_histo_equalize.cpp.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

class Image8;
class ImageARGB32;

// The YUV matrix of the luma equalisation.
enum class YUV_RGB : std::int32_t { BT601 = 0, BT709 = 1 };

// The equalisation table of one channel from its 256 counts over total
// pixels: with ignoreMinimum clear the lowest value present maps to 0,
// with it set the counts are measured from zero; the entries truncate,
// values absent map to 0. A channel holding one value with ignoreMinimum
// clear (nothing to spread) gets the identity table.
void equalizationTable(const std::uint32_t* counts, const std::int32_t& total, const bool& ignoreMinimum,
                       std::uint8_t* table);

// The 8-bit image; red, green and blue of the 32-bit image, each by its
// own counts, alpha kept. An invalid image throws "histoEqualize (line) :
// isNull".
void histoEqualize(Image8& image, const bool& ignoreMinimum);
void histoEqualize(ImageARGB32& image, const bool& ignoreMinimum);
// The luma of the 32-bit image equalised, each pixel rebuilt from the new
// luma and its own chroma, alpha kept. A luma table that is the identity
// (one luma value without ignoreMinimum) leaves the image untouched.
// Errors: "isNull", then "invalid YUV_RGB" for a type other than 0 and 1.
void histoEqualize(ImageARGB32& image, const YUV_RGB& type, const bool& ignoreMinimum);

} // namespace SIMD::Raster
