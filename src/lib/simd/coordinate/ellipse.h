// The axis-parallel ellipse inscribed in a rectangle, turned into one run
// of pixels per row of its bounding rectangle.
//
// Vertically the ellipse reaches from the upper edge of its first row to
// the lower edge of its last row (half-axis H / 2); horizontally from the
// centre of its first column to the centre of its last column (half-axis
// (W - 1) / 2). Every row therefore gets a run of at least one pixel, and
// with an odd number of rows the middle row spans the full width.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/coordinate/scan_line.h"

#include <cstdint>
#include <vector>

namespace SIMD {

// The row parameters of an ellipse, each broadcast to four floats so that
// four rows are computed at once. Computed from the coordinates by every
// constructor and set.
struct EllipsePrivate {
    TypeXmmF centerX;    // left + (W - 1) / 2
    TypeXmmF ratio;      // ((W - 1) / 2) * (1 / (H / 2))
    TypeXmmF bottomEdge; // top + H - 0.5: the lower edge of the last row
    TypeXmmF topEdge;    // top - 0.5: the upper edge of the first row
};

// Lanes left, top, right, bottom of the bounding rectangle, inclusive; valid
// as a Rect is. The coordinates are meant to change only through the
// constructors and set, which keep the row parameters in step.
class Ellipse : public Rect {
public:
    // (0, 0, -1, -1): not valid, no rows.
    Ellipse();
    explicit Ellipse(const Rect& rect);
    // (x, y, x + w - 1, y + h - 1).
    Ellipse(const Point& topLeft, const Size& size);
    // (x1, y1, x2, y2), bottom-right inclusive.
    Ellipse(const Point& topLeft, const Point& bottomRight);
    // (x, y, x + w - 1, y + h - 1).
    Ellipse(const std::int32_t& x, const std::int32_t& y, const std::int32_t& w, const std::int32_t& h);

    void set(const Rect& rect);
    void set(const Ellipse& ellipse);
    void set(const Point& topLeft, const Size& size);
    void set(const Point& topLeft, const Point& bottomRight);
    void set(const std::int32_t& x, const std::int32_t& y, const std::int32_t& w, const std::int32_t& h);

    // One run per row of the ellipse, top to bottom; empty when the ellipse
    // is not valid.
    std::vector<ScanLine> scanLines() const;
    // The runs of the rows of band; empty when the ellipse or the band is
    // not valid.
    std::vector<ScanLine> scanLines(const ScanY& band) const;
    // Replace runs with one run per row and answer true; answer false and
    // leave runs untouched when the ellipse (or the band) is not valid.
    bool scanLines(std::vector<ScanLine>& runs) const;
    bool scanLines(std::vector<ScanLine>& runs, const ScanY& band) const;
    // The same runs as one-row rectangles (left, y, right, y).
    bool scanLines(std::vector<Rect>& runs) const;
    bool scanLines(std::vector<Rect>& runs, const ScanY& band) const;

private:
    void computeParameters();
    template <class Run>
    bool fillRuns(std::vector<Run>& runs, const ScanY& band) const;

    EllipsePrivate private_;
};

} // namespace SIMD
