// The round pen tips: one hard-edged tip for every whole size 1 .. 500, and
// the stamping of a point or a stroke of spaced points with them. Stamping
// writes the colour into every covered pixel (all four channels, no
// blending); with a mask image only pixels whose mask word is all ones.
//
// A point is the tip of size trunc(size) placed with its centre c = n/2 -
// 0.5 on the point, the top-left pixel at (trunc(x - c), trunc(y - c)). A
// stroke is filled row by row: within a run of samples that keeps its
// vertical direction, each image row becomes one span from the leftmost to
// the rightmost pixel that a tip of the run covers on it.
//
// Samples whose x, y or pressure is not finite are dropped before anything
// is stamped; coordinates are clamped to +-2^24 before they become integers.
#pragma once

#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/pen/pointer_sample.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace SIMD {

inline constexpr std::int32_t PenSize_Max = 500;

// One row of a tip, in tip coordinates: columns x0 .. x1 of row y.
struct TipSpan {
    std::int32_t y;
    std::int32_t x0;
    std::int32_t x1;
};

// The accumulator of one image row of a stroke run.
struct StrokeRow {
    std::int32_t row;
    std::int32_t left;
    std::int32_t right;
};

struct PenTip {
    Rect bounds;                // (0, 0, n - 1, n - 1)
    PointF centre;              // (n / 2 - 0.5, n / 2 - 0.5)
    std::vector<Rect> rects;    // in tip coordinates; their union is the tip
    std::vector<TipSpan> spans; // one per pixel row of every rect
};

class PenImages {
public:
    PenImages();
    virtual ~PenImages();
    PenImages(const PenImages&) = delete;
    PenImages& operator=(const PenImages&) = delete;

    // Builds every tip again.
    void update();

    bool isUpdate_ = false;
    bool usePressure_ = false;
    float penSize_ = 0.0f;
    std::uint32_t color_ = 255;
    std::array<std::unique_ptr<PenTip>, PenSize_Max> tips_;
};

// The process-wide table; callers serialise every use (the pen lock).
PenImages& thePenImages();

// A shared tip placed for one point. The placement is the caller's own
// value, never written into the shared table, so strokes that run at once
// on several workers cannot move each other's tips.
struct PlacedPenTip {
    const PenTip& tip;
    Point placement;         // top-left image pixel of the tip
    std::int32_t placementX; // the same as plain integers
    std::int32_t placementY;
};

// The tip of size trunc(size) (NaN and below 1 give 1, 500 and above 500),
// placed for the point; builds the table when the tip is missing.
PlacedPenTip penTipAt(const float& x, const float& y, const float& size);

// One tip at the sample; answers the placed tip's rectangle (not clipped),
// the empty Rect for a sample that is not finite.
Rect stampPoint(Raster::ImageARGB32& image, const PointerSample& sample, const std::uint32_t& color);
Rect stampPointInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask, const PointerSample& sample,
                      const std::uint32_t& color);

// The tips of every sample; answers the stroke's bounding Rect when the
// fill visited a pixel of the image, else the empty Rect. Never throws.
Rect stampStroke(Raster::ImageARGB32& image, const std::vector<PointerSample>& samples, const std::uint32_t& color);
Rect stampStrokeInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                       const std::vector<PointerSample>& samples, const std::uint32_t& color);

// Appends the stroke's row rectangles (rows 0 .. lastRow) and answers their
// bounding Rect; the size is penSize_, or pressure x penSize_. An exception
// discards what was collected and answers the empty Rect.
Rect collectStrokeRects(std::vector<Rect>& rects, const std::vector<PointerSample>& samples,
                        const std::int32_t& lastRow);
Rect collectStrokeRectsWithPressure(std::vector<Rect>& rects, const std::vector<PointerSample>& samples,
                                    const std::int32_t& lastRow);

// A sample that may be stamped: x, y and pressure finite.
bool isStampable(const PointerSample& sample);
// x or y clamped to +-2^24, where every float is still a whole number or
// finer and every integer conversion is defined.
float clampStrokeCoordinate(float value);

} // namespace SIMD
