// Regions as the rectangle lists the outline displays take, and the
// selection and content bounds the image sets test before copying and
// pasting.
#pragma once

#include "afx/draw/rgn.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "os/types/hresult.h"

#include <QString>

namespace Kestrova {

// The region data of region (header and rectangles, as GetRegionData
// writes it) in a 16-byte aligned buffer of (size / 16 + 1) * 16 bytes,
// owned by the caller until FreeRectList. S_OK with list set; E_FAIL for a
// region without data; E_OUTOFMEMORY when the buffer cannot be had or the
// data does not fit. A caught exception is reported into errorText (E_FAIL).
HRESULT RegionToRectList(RGNDATA*& list, const CRgn& region, QString& errorText);
// Frees the buffer and sets list to null.
void FreeRectList(RGNDATA*& list, QString& errorText);
// The buffer size RegionToRectList allocates for region data of size bytes.
constexpr std::size_t RectListBufferSize(std::size_t size) { return (size / 16 + 1) * 16; }

// The wrapper has a selection region whose bounding rectangle is not empty.
bool HasValidSelection(const ViewBitmap& bitmap);
// The bounding rectangle of the wrapper's pixels that are not 0 (fully
// transparent black), over the whole image; empty when there are none.
void ImageContentRect(ViewBitmap& bitmap, SIMD::Rect& rect);

} // namespace Kestrova
