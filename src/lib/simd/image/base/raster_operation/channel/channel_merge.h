// Merge: d' = (d & keep) | B | G << 8 | R << 16 | A << 24, each term taken
// from its channel image where one is given (keep holds the bytes of the
// channels that are not). Extraction: byte x of an 8-bit row is the byte the
// selection picks from the group of four 32-bit pixels holding pixel x.
//
// The merge covers the common top-left area of the images; the extraction
// walks whole source strides and clears the destination row past them.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// Picks four bytes of one group of four pixels (16 bytes): entry k (k < 4)
// is the byte position that becomes the group's k-th 8-bit pixel; an entry
// with its top bit set gives 0. Entries 4 .. 15 are not stored.
struct ChannelSelection {
    std::uint8_t bytes[16];
};

// The channel images of a merge, R, G, B, A; null keeps that channel.
struct ChannelSources {
    const ImageSource8* r = nullptr;
    const ImageSource8* g = nullptr;
    const ImageSource8* b = nullptr;
    const ImageSource8* a = nullptr;
};

// Rows 0 .. height - 1, columns 0 .. width - 1 of destination merged from
// sources; striped when parallel is set.
void mergeChannelRows(ImageSource32& destination, const ChannelSources& sources, std::int32_t width,
                      std::int32_t height, bool parallel);

// Every row of destination (the source's height) from the same row of
// source by selection; striped when parallel is set.
void extractChannelRows(ImageSource8& destination, const ImageSource32& source, const ChannelSelection& selection,
                        bool parallel);

} // namespace SIMD::Raster
