// Double coordinates: PointD and SizeD hold two doubles in one aligned
// 16-byte block, RectD four doubles (left, top, right, bottom) in one
// aligned 32-byte block. The rules are those of the float forms: closed
// bounds, NaN as the unset value, the empty value all zero, truncating
// conversions to the integer records with NaN and out-of-range values
// becoming -2147483648.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/coordinate_init.h"
#include "lib/simd/coordinate/register_types.h"

#include <vector>

namespace SIMD {

class CoordinateF64x2 {
public:
    virtual ~CoordinateF64x2();

    double lane(int index) const { return value_[static_cast<std::size_t>(index)]; }
    void setLane(int index, double value) { value_[static_cast<std::size_t>(index)] = value; }

    const TypeXmmD& block() const { return value_; }
    TypeXmmD& block() { return value_; }

    // Neither lane a NaN.
    bool isValid() const;

protected:
    // (0, 0).
    CoordinateF64x2();
    CoordinateF64x2(double lane0, double lane1);
    CoordinateF64x2(const CoordinateF64x2& other) = default;
    CoordinateF64x2& operator=(const CoordinateF64x2& other);

    bool hasNaNLane() const;
    TypeXmmD halvedLanes() const;

    const TypeXmmD* laneMask_;
    const TypeXmmD* empty_;
    const TypeXmmD* two_;
    TypeXmmD value_;
};

class PointD : public CoordinateF64x2 {
public:
    PointD();
    PointD(double x, double y);

    // x and y converted exactly.
    static PointD fromPOINT(const POINT& point);
    // x and y truncated.
    POINT toPOINT() const;

    double x() const { return value_[0]; }
    double y() const { return value_[1]; }
    void setX(double x) { value_[0] = x; }
    void setY(double y) { value_[1] = y; }

    PointD operator+(const PointD& other) const;
    PointD operator-(const PointD& other) const;
    // The sign of both lanes flipped.
    PointD operator-() const;
    PointD halved() const;
};

class SizeD : public CoordinateF64x2 {
public:
    SizeD();
    SizeD(double width, double height);

    static SizeD fromSIZE(const SIZE& size);
    SIZE toSIZE() const;

    double width() const { return value_[0]; }
    double height() const { return value_[1]; }
    void setWidth(double width) { value_[0] = width; }
    void setHeight(double height) { value_[1] = height; }

    SizeD halved() const;
};

class CoordinateF64x4 {
public:
    virtual ~CoordinateF64x4();

    double lane(int index) const { return value_[static_cast<std::size_t>(index)]; }
    void setLane(int index, double value) { value_[static_cast<std::size_t>(index)] = value; }

    const TypeYmmD& block() const { return value_; }
    TypeYmmD& block() { return value_; }

protected:
    // (0, 0, 0, 0).
    CoordinateF64x4();
    CoordinateF64x4(double lane0, double lane1, double lane2, double lane3);
    CoordinateF64x4(const CoordinateF64x4& other) = default;
    CoordinateF64x4& operator=(const CoordinateF64x4& other);

    bool hasNaNLane() const;

    const TypeYmmD* laneMask_;
    const TypeYmmD* empty_;
    const TypeYmmD* two_;
    TypeYmmD value_;
};

// Two points x1, y1, x2, y2.
class Point2BaseD : public CoordinateF64x4 {
public:
    // No lane a NaN, x1 <= x2 and y1 <= y2.
    bool isValid() const;

protected:
    Point2BaseD() = default;
    Point2BaseD(double x1, double y1, double x2, double y2);

    // No lane a NaN and lanes 0 and 2 ordered.
    bool isValidX() const;

    friend class RectD;
};

class RectD : public Point2BaseD {
public:
    // (0, 0, 0, 0): valid, the point at the origin.
    RectD();
    RectD(double left, double top, double right, double bottom);

    // The record's four integers as they are.
    static RectD fromRECT(const RECT& rect);
    // The four lanes truncated.
    RECT toRECT() const;

    double left() const { return value_[0]; }
    double top() const { return value_[1]; }
    double right() const { return value_[2]; }
    double bottom() const { return value_[3]; }
    void setLeft(double value) { value_[0] = value; }
    void setTop(double value) { value_[1] = value; }
    void setRight(double value) { value_[2] = value; }
    void setBottom(double value) { value_[3] = value; }

    bool contains(const PointD& point, bool strict = false) const;
    bool contains(const RectD& rect, bool strict = false) const;
    // span is the pair (left, right).
    bool containsX(const CoordinateF64x2& span, bool strict = false) const;
    // span is the pair (top, bottom).
    bool containsY(const CoordinateF64x2& span, bool strict = false) const;
    // Lanes 0, 1, 2 of line: left, row, right.
    bool containsLine(const Point2BaseD& line, bool strict = false) const;

    bool intersects(const RectD& rect) const;
    RectD intersected(const RectD& rect) const;
    RectD united(const RectD& rect) const;
    static RectD unitedList(const std::vector<RectD>& list);
};

} // namespace SIMD
