// A selected pixel d becomes v, or (d AND NOT m) OR (v AND m) under a channel mask m.
//
// The fill operations: one value written into the pixels of an image over a
// RectList, 8-bit or 32-bit, whole or under a channel mask (a mask of 0
// means every bit), in every pixel, only where a mask image is all ones, or
// only where the old value is (or is not) in a colour set.
//
// Each answers true when some rectangle of the list, moved by the list's
// offset and clipped to the destination (and to the mask image), was not
// empty: its pixels were visited, whether or not one changed.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <limits>
#include <set>

namespace SIMD::Raster {

// The operation object of the fills (and of the colour-keyed copies): the
// binding to the destination, the parameters, and the constants of the
// kernels broadcast into 32-byte blocks once per call.
template <class Pixel>
struct PixelOperationRecord {
    using Image = ImageSource<Pixel, 1>;
    using ColorSet = std::set<Pixel>;
    using Binding = RasterOperation<PixelOperationRecord, Image>;

    static constexpr Pixel allOnes = std::numeric_limits<Pixel>::max();

    // A channel mask of 0 is stored as all ones; an empty colour set as none.
    PixelOperationRecord(Image& destination, const Pixel& fillValue, const Pixel& mask, const ColorSet* set);
    PixelOperationRecord(const PixelOperationRecord&) = delete;
    PixelOperationRecord& operator=(const PixelOperationRecord&) = delete;

    PixelOperationRecord& self;
    Binding operation;
    Image& image;
    Pixel channelMask;
    Pixel value;
    bool hasKeyColor = false;
    Pixel keyColor = 0;
    const ColorSet* colorSet;
    const ColorSet* keyColorSet = nullptr;
    Pixel maskKey;
    SIMD::TypeYmmI valueBlock;
    SIMD::TypeYmmI keyColorBlock;
    SIMD::TypeYmmI channelMaskBlock;
};

extern template struct PixelOperationRecord<std::uint8_t>;
extern template struct PixelOperationRecord<std::uint32_t>;

using RasterOperation8 = PixelOperationRecord<std::uint8_t>;
using RasterOperation32 = PixelOperationRecord<std::uint32_t>;

using ColorSet8 = std::set<std::uint8_t>;
using ColorSet32 = std::set<std::uint32_t>;

bool fill8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask, const RectList& list);
bool fillInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask, const RectList& list,
                 const ImageSource8& maskImage);
bool fillPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& list);
bool fillPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& list,
                      const ImageSource8& maskImage);

bool fill(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask, const RectList& list);
bool fillInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                const RectList& list, const ImageSource32& maskImage);
bool fillPlain(ImageSource32& image, const std::uint32_t& value, const RectList& list);
bool fillPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& list,
                     const ImageSource32& maskImage);

// A missing or empty colour set holds no colour: the on-colours forms then
// select no pixel and the except-colours forms every pixel.
bool fillExceptColors(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                      const ColorSet32* colorSet, const RectList& list);
bool fillExceptColorsPlain(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                           const RectList& list);
bool fillColorSet8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask,
                   const ColorSet8* colorSet, const RectList& list);
bool fillColorSet8Plain(ImageSource8& image, const std::uint8_t& value, const ColorSet8* colorSet,
                        const RectList& list);
bool fillOnColors(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                  const ColorSet32* colorSet, const RectList& list);
bool fillOnColorsInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                        const ColorSet32* colorSet, const RectList& list, const ImageSource32& maskImage);
bool fillOnColorsPlain(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                       const RectList& list);
bool fillOnColorsPlainInMask(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                             const RectList& list, const ImageSource32& maskImage);

} // namespace SIMD::Raster
