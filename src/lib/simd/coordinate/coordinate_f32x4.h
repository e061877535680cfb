// Float coordinates: four 32-bit floats in one aligned 16-byte block.
// PointF and SizeF use lanes 0 and 1; RectF holds left, top, right, bottom,
// where right and bottom are closed bounds on the same axis as left and
// top: a rectangle whose four values are equal is a single point and is
// valid, and the empty value (0, 0, 0, 0) is the point at the origin.
//
// NaN takes the place of the integer forms' unset marker. Conversions to
// the integer records truncate toward zero; NaN or a value outside the
// 32-bit range becomes -2147483648. No operation reports an error.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/coordinate_init.h"
#include "lib/simd/coordinate/register_types.h"

#include <vector>

namespace SIMD {

class CoordinateF32x4 {
public:
    virtual ~CoordinateF32x4();

    float lane(int index) const { return value_[static_cast<std::size_t>(index)]; }
    void setLane(int index, float value) { value_[static_cast<std::size_t>(index)] = value; }

    const TypeXmmF& block() const { return value_; }
    TypeXmmF& block() { return value_; }

protected:
    // (0, 0, 0, 0).
    explicit CoordinateF32x4(const TypeXmmF& laneMask);
    CoordinateF32x4(const TypeXmmF& laneMask, float lane0, float lane1, float lane2, float lane3);
    CoordinateF32x4(const CoordinateF32x4& other) = default;
    CoordinateF32x4& operator=(const CoordinateF32x4& other);

    // True when a significant lane is a NaN.
    bool hasNaNLane() const;
    // Every lane divided by two_.
    TypeXmmF halvedLanes() const;

    const TypeXmmF* laneMask_;
    const TypeXmmF* empty_;
    const TypeXmmF* two_;
    TypeXmmF value_;
};

class PointF : public CoordinateF32x4 {
public:
    // (0, 0, 0, 0).
    PointF();
    // Lanes x, y, y, y.
    PointF(float x, float y);

    // The integer point (x, y, y, y), each lane converted to the nearest float.
    static PointF fromPOINT(const POINT& point);
    // x and y truncated.
    POINT toPOINT() const;

    float x() const { return value_[0]; }
    float y() const { return value_[1]; }
    void setX(float x) { value_[0] = x; }
    void setY(float y) { value_[1] = y; }

    // Neither x nor y a NaN.
    bool isValid() const;

    PointF operator+(const PointF& other) const;
    PointF operator-(const PointF& other) const;
    // The sign bit of every lane flipped.
    PointF operator-() const;
    // Every lane halved: the midpoint of a and b is (a + b).halved().
    PointF halved() const;
};

class SizeF : public CoordinateF32x4 {
public:
    // (0, 0, 0, 0).
    SizeF();
    // Lanes width, height, height, height.
    SizeF(float width, float height);

    static SizeF fromSIZE(const SIZE& size);
    SIZE toSIZE() const;

    float width() const { return value_[0]; }
    float height() const { return value_[1]; }
    void setWidth(float width) { value_[0] = width; }
    void setHeight(float height) { value_[1] = height; }

    SizeF halved() const;
};

// Two points x1, y1, x2, y2.
class Point2BaseF : public CoordinateF32x4 {
public:
    // No significant lane a NaN, x1 <= x2 and y1 <= y2.
    bool isValid() const;

protected:
    explicit Point2BaseF(const TypeXmmF& laneMask);
    Point2BaseF(const TypeXmmF& laneMask, float x1, float y1, float x2, float y2);

    // No significant lane a NaN and the pair that a test uses ordered:
    // lanes 0 and 2 (x) or 1 and 3 (y).
    bool isValidX() const;
    bool isValidY() const;

    const TypeXmmF* xLanes_;
    const TypeXmmF* yLanes_;

    friend class RectF;
};

class RectF : public Point2BaseF {
public:
    // (0, 0, 0, 0): valid, the point at the origin.
    RectF();
    RectF(float left, float top, float right, float bottom);

    // The record's four integers converted as they are: nothing is
    // subtracted from right and bottom.
    static RectF fromRECT(const RECT& rect);
    // The four lanes truncated; nothing is added.
    RECT toRECT() const;

    float left() const { return value_[0]; }
    float top() const { return value_[1]; }
    float right() const { return value_[2]; }
    float bottom() const { return value_[3]; }
    void setLeft(float value) { value_[0] = value; }
    void setTop(float value) { value_[1] = value; }
    void setRight(float value) { value_[2] = value; }
    void setBottom(float value) { value_[3] = value; }

    // Containment with closed bounds (strict: strictly inside); an operand
    // that is not valid gives false.
    bool contains(const PointF& point, bool strict = false) const;
    bool contains(const RectF& rect, bool strict = false) const;
    // Lanes 0 and 2 of span.
    bool containsX(const Point2BaseF& span, bool strict = false) const;
    // Lanes 1 and 3 of span.
    bool containsY(const Point2BaseF& span, bool strict = false) const;
    // Lanes 0, 1, 2 of line: left, row, right.
    bool containsLine(const Point2BaseF& line, bool strict = false) const;

    bool intersects(const RectF& rect) const;
    // The overlap, or (0, 0, 0, 0) when there is none or an operand is not
    // valid.
    RectF intersected(const RectF& rect) const;
    // The covering rectangle; this not valid: rect unchanged; only rect not
    // valid: this.
    RectF united(const RectF& rect) const;
    // The smallest rectangle covering the valid entries; (0, 0, 0, 0) when
    // there is none.
    static RectF unitedList(const std::vector<RectF>& list);
};

} // namespace SIMD
