// The region layer of the image wrappers: rectangle lists into regions,
// regions into rectangle lists, and the growth of a region by a distance.
//
// Regions are the os region layer's (exclusive right and bottom); a
// SIMD::Rect is inclusive, so the region rectangle (l, t, r, b) is the Rect
// (l, t, r - 1, b - 1). Nothing here keeps state: every operation takes the
// regions and buffers it works on, reports through an HRESULT or a bool,
// and shares large inputs out over OpenMP worker threads. Region data lives
// in 16-byte aligned buffers owned by the operation that made them.
#pragma once

#include "afx/draw/rgn.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/raster_operation/flood/region_rects.h"
#include "os/types/hresult.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Kestrova {

template <class Pixel, int N>
class RgnBase {
public:
    // The region's data in a new buffer: S_OK; E_FAIL without a region or
    // when the region reports no data; E_OUTOFMEMORY when the buffer cannot
    // be had or the region's data changed size (the pointer is then null).
    static HRESULT readRegionData(RGNDATA** data, const CRgn& region);
    // Frees a buffer of readRegionData and clears the pointer.
    static void freeRegionData(RGNDATA** data);
    // Deletes the region; false when it held none.
    static bool deleteRegion(CRgn& region);
    // The region's rectangles, in the order of its data, as inclusive
    // Rects (the list is cleared first). Converted in parts over the
    // workers (splitSpan of the count over coreCount).
    static HRESULT impl_GetRgnData(std::vector<SIMD::Rect>& rects, const CRgn& region);
};

extern template class RgnBase<std::uint8_t, 0>;
extern template class RgnBase<std::uint32_t, 0>;

// out becomes the union of rectangles first .. last - 1 of data, made with
// one ExtCreateRegion (rectangles a negative growth turned over add
// nothing). E_FAIL for null data, last <= first or last beyond nCount;
// E_OUTOFMEMORY when the region cannot be made (out then holds none).
HRESULT regionFromRectRange(CRgn& out, const RGNDATA* data, const std::int64_t& first, const std::int64_t& last);

// out becomes source dilated by a square of side 2 distance + 1, clipped to
// [0, width) x [0, height). With the parallel flag the inflated rectangles
// are united in at most 128 parts, one region per part made on its own
// thread, then the parts in part order. S_OK; E_FAIL without a source
// region; E_OUTOFMEMORY when any region call fails or the source has no
// rectangle (out then holds no region).
HRESULT impl_GetExpandRgnData(CRgn& out, const CRgn& source, const std::int32_t& distance, const std::int32_t& width,
                              const std::int32_t& height, const bool& parallel);

// out becomes the region of the rectangles of every band, in band order,
// made with one ExtCreateRegion. False, out untouched, when there is no
// rectangle. A failure adds its report to errorText and answers false:
// copying leaves out as it was, a failed region leaves it without one.
// Data the region header cannot count is refused as out of memory; a
// buffer that cannot be had throws the class library's memory exception.
bool impl_GetRgnRects(CRgn& out, const SIMD::Raster::RegionRectBands& bands, QString& errorText);

} // namespace Kestrova
