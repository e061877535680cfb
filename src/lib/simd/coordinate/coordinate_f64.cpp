// Double coordinates: validity, conversions, point arithmetic and the
// rectangle family.
#include "lib/simd/coordinate/coordinate_f64.h"

#include "lib/simd/coordinate/float_coordinate_rules.h"

#include <algorithm>

namespace SIMD {

namespace rules = FloatCoordinateRules;

// CoordinateF64x2

CoordinateF64x2::CoordinateF64x2()
    : laneMask_(&coordinateInit.doubleLaneMaskAll), empty_(&coordinateInit.doubleZero), two_(&coordinateInit.doubleTwo),
      value_(*empty_)
{
}

// The three table pointers refer to shared constants in coordinateInit and are the same for each
// object built here. The lanes are stored unchecked, so a NaN passed in is kept and shows up later
// through isValid.
CoordinateF64x2::CoordinateF64x2(double lane0, double lane1)
    : laneMask_(&coordinateInit.doubleLaneMaskAll), empty_(&coordinateInit.doubleZero), two_(&coordinateInit.doubleTwo),
      value_(lane0, lane1)
{
}

CoordinateF64x2::~CoordinateF64x2() = default;

// Assignment copies the lanes alone. The table pointers need no copying, because both constructors
// set them to the same constants.
CoordinateF64x2& CoordinateF64x2::operator=(const CoordinateF64x2& other)
{
    value_ = other.value_;
    return *this;
}

bool CoordinateF64x2::hasNaNLane() const
{
    // An infinity has the same full exponent as a NaN and differs by its zero mantissa, so telling
    // them apart takes both masks.
    return rules::hasNaNLane(value_.data(), laneMask_->data(), coordinateInit.doubleExponentMask.data(),
                             coordinateInit.doubleMantissaMask.data(), TypeXmmD::laneCount);
}

bool CoordinateF64x2::isValid() const { return !hasNaNLane(); }

TypeXmmD CoordinateF64x2::halvedLanes() const { return TypeXmmD(value_[0] / (*two_)[0], value_[1] / (*two_)[1]); }

// PointD

PointD::PointD() = default;

PointD::PointD(double x, double y) : CoordinateF64x2(x, y) {}

PointD PointD::fromPOINT(const POINT& point) { return PointD(point.x, point.y); }

// Truncation moves values toward the origin rather than down: (2.9, -2.9) becomes (2, -2).
POINT PointD::toPOINT() const { return {rules::truncateToInt32(x()), rules::truncateToInt32(y())}; }

PointD PointD::operator+(const PointD& other) const { return PointD(x() + other.x(), y() + other.y()); }

// No validity test is needed in the arithmetic: a NaN in either operand carries into the result,
// which then fails isValid. Subtracting equal infinities also produces a NaN.
PointD PointD::operator-(const PointD& other) const { return PointD(x() - other.x(), y() - other.y()); }

PointD PointD::operator-() const { return PointD(-x(), -y()); }

PointD PointD::halved() const
{
    PointD half;
    // The default constructor has already set the table pointers, so replacing the block is
    // enough.
    half.value_ = halvedLanes();
    return half;
}

// SizeD

SizeD::SizeD() = default;

SizeD::SizeD(double width, double height) : CoordinateF64x2(width, height) {}

SizeD SizeD::fromSIZE(const SIZE& size) { return SizeD(size.cx, size.cy); }

SIZE SizeD::toSIZE() const { return {rules::truncateToInt32(width()), rules::truncateToInt32(height())}; }

SizeD SizeD::halved() const
{
    SizeD half;
    half.value_ = halvedLanes();
    return half;
}

// CoordinateF64x4

CoordinateF64x4::CoordinateF64x4()
    : laneMask_(&coordinateInit.quadLaneMaskAll), empty_(&coordinateInit.quadZero), two_(&coordinateInit.quadTwo),
      value_(*empty_)
{
}

CoordinateF64x4::CoordinateF64x4(double lane0, double lane1, double lane2, double lane3)
    : laneMask_(&coordinateInit.quadLaneMaskAll), empty_(&coordinateInit.quadZero), two_(&coordinateInit.quadTwo),
      value_(lane0, lane1, lane2, lane3)
{
}

CoordinateF64x4::~CoordinateF64x4() = default;

CoordinateF64x4& CoordinateF64x4::operator=(const CoordinateF64x4& other)
{
    value_ = other.value_;
    return *this;
}

bool CoordinateF64x4::hasNaNLane() const
{
    return rules::hasNaNLane(value_.data(), laneMask_->data(), coordinateInit.quadExponentMask.data(),
                             coordinateInit.quadMantissaMask.data(), TypeYmmD::laneCount);
}

// Point2BaseD

Point2BaseD::Point2BaseD(double x1, double y1, double x2, double y2) : CoordinateF64x4(x1, y1, x2, y2) {}

bool Point2BaseD::isValid() const { return !hasNaNLane() && value_[0] <= value_[2] && value_[1] <= value_[3]; }

// The order of lanes 1 and 3 is left out, but a NaN in them still fails: (1, 5, 9, 2) passes here
// and fails isValid.
bool Point2BaseD::isValidX() const { return !hasNaNLane() && value_[0] <= value_[2]; }

// RectD

RectD::RectD() = default;

RectD::RectD(double left, double top, double right, double bottom) : Point2BaseD(left, top, right, bottom) {}

// Unlike Rect::fromRECT, the right and bottom values stay as given: a record with right 10 gives
// right 10 here and 9 there.
RectD RectD::fromRECT(const RECT& rect) { return RectD(rect.left, rect.top, rect.right, rect.bottom); }

RECT RectD::toRECT() const
{
    return {rules::truncateToInt32(left()), rules::truncateToInt32(top()), rules::truncateToInt32(right()),
            rules::truncateToInt32(bottom())};
}

bool RectD::contains(const PointD& point, bool strict) const
{
    return isValid() && point.isValid() && rules::containsPoint(value_.data(), point.x(), point.y(), strict);
}

bool RectD::contains(const RectD& rect, bool strict) const
{
    return isValid() && rect.isValid() && rules::containsRect(value_.data(), rect.value_.data(), strict);
}

bool RectD::containsX(const CoordinateF64x2& span, bool strict) const
{
    // A two-lane span counts as valid without its lanes being ordered, so the order is tested
    // here. Without that, (8, 3) would pass against 0..10, since 0 <= 8 and 3 <= 10.
    return isValid() && span.isValid() && span.lane(0) <= span.lane(1) &&
           rules::ordered(left(), span.lane(0), strict) && rules::ordered(span.lane(1), right(), strict);
}

bool RectD::containsY(const CoordinateF64x2& span, bool strict) const
{
    return isValid() && span.isValid() && span.lane(0) <= span.lane(1) && rules::ordered(top(), span.lane(0), strict) &&
           rules::ordered(span.lane(1), bottom(), strict);
}

bool RectD::containsLine(const Point2BaseD& line, bool strict) const
{
    if (!isValid() || !line.isValidX())
        return false;
    // The line has one vertical position, lane 1, which is held against both top and bottom. Lane
    // 3 takes no part beyond the NaN test in isValidX.
    const double row = line.lane(1);
    return rules::ordered(left(), line.lane(0), strict) && rules::ordered(top(), row, strict) &&
           rules::ordered(line.lane(2), right(), strict) && rules::ordered(row, bottom(), strict);
}

bool RectD::intersects(const RectD& rect) const
{
    return isValid() && rect.isValid() && rules::overlaps(value_.data(), rect.value_.data());
}

RectD RectD::intersected(const RectD& rect) const
{
    // The result starts as all zero and stays so without an overlap. Two rectangles that meet just
    // at the origin give the same value, so a caller who must tell the cases apart has to ask
    // intersects.
    RectD overlap;
    if (intersects(rect))
        rules::intersection(value_.data(), rect.value_.data(), overlap.value_.data());
    return overlap;
}

RectD RectD::united(const RectD& rect) const
{
    // rect is returned without a test of its own, so two invalid operands give an invalid result.
    if (!isValid())
        return rect;
    if (!rect.isValid())
        return *this;
    RectD covering;
    rules::cover(value_.data(), rect.value_.data(), covering.value_.data());
    return covering;
}

RectD RectD::unitedList(const std::vector<RectD>& list)
{
    // The cover starts from the first valid entry and not from RectD(), which is a valid point at
    // the origin: a list holding just (5, 5, 9, 9) would otherwise give (0, 0, 9, 9).
    auto it = std::find_if(list.begin(), list.end(), [](const RectD& r) { return r.isValid(); });
    if (it == list.end())
        return RectD();
    RectD covering = *it;
    // covering is both an input and the output of each call, so cover must tolerate writing over
    // its first operand.
    for (++it; it != list.end(); ++it)
        if (it->isValid())
            rules::cover(covering.value_.data(), it->value_.data(), covering.value_.data());
    return covering;
}

} // namespace SIMD
