// Regions of image pixels behind an opaque handle, with the calls and values
// of the window system's region interface that the image wrappers, tools and
// views are written against. A region is a set of whole pixels kept as bands
// of rectangles (pixman's banded model); rectangles here are exclusive: right
// and bottom lie one past the last column and row.
//
// Every construction and import clamps coordinates to +-2^27 (regionLimit),
// so widths, areas and the banding arithmetic stay inside 32 bits. A failed
// call answers ERROR, 0 or a null handle and sets the thread's errno: EINVAL
// for a bad argument, ENOMEM when memory ran out; a failed call never
// leaves a region half built. Distinct regions may be used on
// different threads at once; one region is used by one thread at a time.
//
// Pixel rules (exact integer arithmetic):
// - Rectangle (l, t, r, b): corners ordered per axis, the pixels
//   [l, r) x [t, b); zero width or height is the empty region.
// - Ellipse over the ordered box [l, r) x [t, b): the pixels whose centres
//   (x + 1/2, y + 1/2) lie inside or on the box's inscribed ellipse.
// - Polygon: vertices are pixel corners; a pixel belongs when its centre
//   lies inside by the fill rule. A centre on an edge counts as lying just
//   to the right of it, so it belongs to left edges only (no centre ever
//   lies on a horizontal edge or a vertex).
// - Widened path: vertices are pixel centres; a pixel belongs when its
//   centre lies within width / 2 of the path (round caps and joins, so the
//   union of the segments' capsules: no holes where the path crosses
//   itself). A centre at exactly width / 2 belongs when the outward normal
//   there points left, or straight up: straight strokes of any width are
//   exactly that many pixels across.
#pragma once

#include "os/types/win_records.h"

#include <cstdint>
#include <vector>

struct HRGN__;
using HRGN = HRGN__*;

// Result codes of the combining and box calls.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill modes: even-odd and non-zero winding.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// Region data: a 32-byte header followed by nCount rectangles in band order
// (top to bottom, left to right within a band).
inline constexpr std::uint32_t RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
    std::uint32_t dwSize;   // 32
    std::uint32_t iType;    // RDH_RECTANGLES
    std::uint32_t nCount;   // number of rectangles
    std::uint32_t nRgnSize; // 16 * nCount
    RECT rcBound;           // the region's box; (0, 0, 0, 0) when empty
};
static_assert(sizeof(RGNDATAHEADER) == 32);

struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

// A coordinate transform for ExtCreateRegion; only none is accepted.
struct XFORM;

// Coordinates of every region lie within [-regionLimit, regionLimit].
inline constexpr std::int32_t regionLimit = 1 << 27;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// Fewer than three points give the empty region; fillMode ALTERNATE or
// WINDING, else EINVAL.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);

// The region a round pen of the given width covers along the polyline
// through count points (closed: back from the last point to the first).
// One point, or all points equal, gives a round dot. A width below 1 or no
// point gives EINVAL.
HRGN CreateWidenedPathRgn(const POINT* points, int count, bool closed, int width);

// destination = source1 op source2 (source2 unused for RGN_COPY). The
// destination must exist and may be one of the sources; the result code
// tells what it holds afterwards. On ERROR with EINVAL nothing changes; on
// ERROR with ENOMEM a destination that is a source keeps its region, any
// other destination is left empty.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);

// The region's box into rect ((0, 0, 0, 0) and NULLREGION when empty).
int GetRgnBox(HRGN region, RECT* rect);
// True when rect is null or has no area.
bool IsRectEmpty(const RECT* rect);

// Without a buffer: the size of the region's data, 32 + 16 n. With a buffer
// of at least that size: writes the data and answers its size. A smaller
// buffer, or no handle, gives 0.
std::uint32_t GetRegionData(HRGN region, std::uint32_t size, RGNDATA* data);
// The region of the rectangles of data, which may come in any order and
// overlap; empty or reversed rectangles add nothing, rcBound and nRgnSize
// are not read. size is the readable size of data and may exceed the
// data's own; a header other than dwSize 32 and iType 1, or an nCount that
// does not fit in size, gives a null handle with EINVAL.
HRGN ExtCreateRegion(const XFORM* transform, std::uint32_t size, const RGNDATA* data);

// Frees the region; false for a null handle.
bool DeleteObject(HRGN region);

// The region's boundary as closed rectilinear loops of corner points, the
// region on the right of the direction of travel (y grows downwards): outer
// edges run clockwise on screen, holes counter-clockwise. Each loop starts
// at the start of its topmost, then leftmost, edge (an outer loop at its
// top-left corner, a hole at its top-right); loops come in that order. Two
// pixels that touch only at a corner lie on separate loops. False with
// errno for no handle (EINVAL) or no memory (ENOMEM; loops then empty).
bool GetRgnOutline(HRGN region, std::vector<std::vector<POINT>>& loops);
