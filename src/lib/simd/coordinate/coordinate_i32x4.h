// Integer coordinates: four 32-bit signed lanes in one aligned 16-byte block.
// Point and Size use lanes 0 and 1; the two-point forms (Rect and the spans)
// hold x1, y1, x2, y2. Rectangles are inclusive: right and bottom are the
// last column and row, width = right - left + 1.
//
// -2147483648 in a significant lane marks a coordinate that is not set. The
// empty value (0, 0, -1, -1) is what constructors and empty intersections
// give. Lane arithmetic wraps (32-bit two's complement). No operation here
// reports an error or allocates.
#pragma once

#include "lib/simd/coordinate/coordinate_init.h"
#include "lib/simd/coordinate/register_types.h"
#include "os/types/win_records.h"

#include <cstdint>
#include <vector>

namespace SIMD {

// The window system's records, one definition for the raster library and
// the platform layer.
using ::POINT;
using ::RECT;
using ::SIZE;

// The value that marks a lane as not set.
inline constexpr std::int32_t unsetCoordinate = CoordinateBits::unset;

class CoordinateI32x4 {
public:
    virtual ~CoordinateI32x4();

    std::int32_t lane(int index) const { return value_[static_cast<std::size_t>(index)]; }
    void setLane(int index, std::int32_t value) { value_[static_cast<std::size_t>(index)] = value; }

    // The four lanes, for vector loads and stores.
    const TypeXmmI& block() const { return value_; }
    TypeXmmI& block() { return value_; }

    // True when every lane that other's class marks as significant is equal
    // in both.
    bool operator==(const CoordinateI32x4& other) const;

protected:
    // The empty value (0, 0, -1, -1).
    explicit CoordinateI32x4(const TypeXmmI& laneMask);
    CoordinateI32x4(const TypeXmmI& laneMask, std::int32_t lane0, std::int32_t lane1, std::int32_t lane2,
                    std::int32_t lane3);
    // Lane mask and table pointers stay those of the class: a copy between
    // different classes through a base reference is not possible.
    CoordinateI32x4(const CoordinateI32x4& other) = default;
    CoordinateI32x4& operator=(const CoordinateI32x4& other);

    // True when a significant lane holds the unset marker.
    bool hasUnsetLane() const;

    const TypeXmmI* laneMask_;
    const TypeXmmI* empty_;
    TypeXmmI value_;
};

class Point : public CoordinateI32x4 {
public:
    Point();
    // Lanes x, y, y, y.
    Point(std::int32_t x, std::int32_t y);
    explicit Point(const POINT& point);

    std::int32_t x() const { return value_[0]; }
    std::int32_t y() const { return value_[1]; }
    void setX(std::int32_t x) { value_[0] = x; }
    void setY(std::int32_t y) { value_[1] = y; }

    // Neither x nor y unset.
    bool isValid() const;

    POINT toPOINT() const;

    // Lane by lane on all four lanes, wrapping.
    Point operator+(const Point& other) const;
    Point operator-(const Point& other) const;
    // Every lane negated; an unset lane stays unset.
    Point operator-() const;
};

class Size : public CoordinateI32x4 {
public:
    Size();
    // Lanes width, height, height, height.
    Size(std::int32_t width, std::int32_t height);
    explicit Size(const SIZE& size);

    std::int32_t width() const { return value_[0]; }
    std::int32_t height() const { return value_[1]; }
    void setWidth(std::int32_t width) { value_[0] = width; }
    void setHeight(std::int32_t height) { value_[1] = height; }

    // Width or height unset, or not above 0.
    bool isEmpty() const;

    SIZE toSIZE() const;
};

// Two points x1, y1, x2, y2.
class Point2Base : public CoordinateI32x4 {
public:
    // No significant lane unset, and x1 <= x2 and y1 <= y2 where both lanes
    // of the pair are significant for the class.
    bool isValid() const;

protected:
    explicit Point2Base(const TypeXmmI& laneMask);
    Point2Base(const TypeXmmI& laneMask, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    // Valid for a test that reads only lanes 0 and 2 (x) or 1 and 3 (y):
    // no significant lane unset and the used pair ordered.
    bool isValidX() const;
    bool isValidY() const;

    const TypeXmmI* xLanes_;
    const TypeXmmI* yLanes_;

    friend class Rect;
};

class Rect : public Point2Base {
public:
    // (0, 0, -1, -1): not valid.
    Rect();
    Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // (x, y, x + width - 1, y + height - 1).
    Rect(const Point& topLeft, const Size& size);
    // (0, 0, width - 1, height - 1).
    explicit Rect(const Size& size);

    // From a record whose right and bottom lie one past the rectangle.
    static Rect fromRECT(const RECT& rect);
    // The lanes exactly as stored; nothing is added to right and bottom.
    RECT toRECT() const;

    std::int32_t left() const { return value_[0]; }
    std::int32_t top() const { return value_[1]; }
    std::int32_t right() const { return value_[2]; }
    std::int32_t bottom() const { return value_[3]; }
    void setLeft(const std::int32_t& value) { value_[0] = value; }
    void setTop(const std::int32_t& value) { value_[1] = value; }
    void setRight(const std::int32_t& value) { value_[2] = value; }
    void setBottom(const std::int32_t& value) { value_[3] = value; }

    // A lane unset, or left >= right, or top >= bottom: stricter than
    // !isValid(), a rectangle one column wide or one row high is empty.
    bool isEmpty() const;
    std::int32_t width() const;
    std::int32_t height() const;
    Size size() const;
    // The four lanes as stored, with no test and no reordering.
    Rect bounds() const;

    // Containment; strict requires the tested coordinates strictly inside.
    // Any operand that is not valid gives false.
    bool contains(const Point& point, bool strict = false) const;
    bool contains(const Rect& rect, bool strict = false) const;
    // Lanes 0 and 2 of span.
    bool containsX(const Point2Base& span, bool strict = false) const;
    // Lanes 1 and 3 of span.
    bool containsY(const Point2Base& span, bool strict = false) const;
    // Lanes 0, 1, 2 of line: left, row, right.
    bool containsLine(const Point2Base& line, bool strict = false) const;

    // Overlap, inclusive: rectangles sharing an edge column or row overlap.
    bool intersects(const Rect& rect) const;
    // The overlap, or (0, 0, -1, -1) when there is none or an operand is
    // not valid.
    Rect intersected(const Rect& rect) const;
    // The covering rectangle; this not valid: rect's lanes as they are;
    // only rect not valid: this.
    Rect united(const Rect& rect) const;
    // The smallest rectangle covering the valid entries; (0, 0, -1, -1)
    // when there is none.
    static Rect unitedList(const std::vector<Rect>& list);

    // This rectangle moved by point: x added to left and right, y to top
    // and bottom.
    Rect offset(const Point& point) const;

    // Builders of the drag-shape tools: each overwrites this rectangle from
    // a fixed point and the current point and orders it per axis.
    void setSquareFrom(const Point& anchor, const Point& cursor);
    void setCentredSquare(const Point& centre, const Point& cursor);
    void setCentredSquareWithin(const Point& centre, const Point& cursor, const Point& low, const Point& high);
    void setCentred(const Point& centre, const Point& cursor);
    void setCentredWithin(const Point& centre, const Point& cursor, const Point& low, const Point& high);

protected:
    // For the shapes on a rectangle (Ellipse).
    explicit Rect(const TypeXmmI& laneMask);
    Rect(const TypeXmmI& laneMask, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

private:
    void setCorners(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
};

} // namespace SIMD
