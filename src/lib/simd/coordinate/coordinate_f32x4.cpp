// Float coordinates: validity, conversions, point arithmetic and the
// rectangle family.
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include "lib/simd/coordinate/float_coordinate_rules.h"

#include <algorithm>

namespace SIMD {

namespace rules = FloatCoordinateRules;

namespace {

// Keeps points, sizes and rectangles in four float lanes, each object pointing to a shared mask
// that tells which lanes count. A point or size occupies lanes 0 and 1, and a two-corner shape
// holds x1, y1, x2, y2. Construction does not check anything: validity is worked out on request
// from NaN lanes and, for two corners, from their order. Rectangle tests and combinations ask for
// that validity first and then hand the raw lanes to FloatCoordinateRules.
constexpr std::size_t lanes = TypeXmmF::laneCount;

} // namespace

// CoordinateF32x4

CoordinateF32x4::CoordinateF32x4(const TypeXmmF& laneMask)
    : laneMask_(&laneMask), empty_(&coordinateInit.floatZero), two_(&coordinateInit.floatTwo), value_(*empty_)
{
}

// Keeps the address of laneMask, not a copy, so the mask must outlive the object. The derived
// classes here pass members of coordinateInit.
CoordinateF32x4::CoordinateF32x4(const TypeXmmF& laneMask, float lane0, float lane1, float lane2, float lane3)
    : laneMask_(&laneMask), empty_(&coordinateInit.floatZero), two_(&coordinateInit.floatTwo),
      value_(lane0, lane1, lane2, lane3)
{
}

CoordinateF32x4::~CoordinateF32x4() = default;

// Copies the lanes alone. The target keeps its own mask and constant pointers, so which lanes
// count does not change with assignment.
CoordinateF32x4& CoordinateF32x4::operator=(const CoordinateF32x4& other)
{
    value_ = other.value_;
    return *this;
}

// In IEEE floats a NaN has every exponent bit set and a nonzero mantissa, while an infinity has a
// zero mantissa, which is why both bit masks are needed.
bool CoordinateF32x4::hasNaNLane() const
{
    return rules::hasNaNLane(value_.data(), laneMask_->data(), coordinateInit.floatExponentMask.data(),
                             coordinateInit.floatMantissaMask.data(), lanes);
}

// Works on all four lanes, marked or not, so the repeated y of a point stays equal to its lane 1.
TypeXmmF CoordinateF32x4::halvedLanes() const
{
    TypeXmmF half;
    for (std::size_t i = 0; i < lanes; ++i)
        half[i] = value_[i] / (*two_)[i];
    return half;
}

// PointF

PointF::PointF() : CoordinateF32x4(coordinateInit.floatLaneMaskXY) {}

// Lanes 2 and 3 repeat y as filler. The operators below also run over all four lanes and so keep
// the filler in step.
PointF::PointF(float x, float y) : CoordinateF32x4(coordinateInit.floatLaneMaskXY, x, y, y, y) {}

// A float holds whole numbers exactly up to 16777216. Beyond that neighbouring integers merge:
// 16777217 becomes 16777216.
PointF PointF::fromPOINT(const POINT& point)
{
    return PointF(static_cast<float>(point.x), static_cast<float>(point.y));
}

POINT PointF::toPOINT() const { return {rules::truncateToInt32(x()), rules::truncateToInt32(y())}; }

bool PointF::isValid() const { return !hasNaNLane(); }

PointF PointF::operator+(const PointF& other) const
{
    PointF sum;
    for (std::size_t i = 0; i < lanes; ++i)
        sum.value_[i] = value_[i] + other.value_[i];
    return sum;
}

PointF PointF::operator-(const PointF& other) const
{
    PointF difference;
    for (std::size_t i = 0; i < lanes; ++i)
        difference.value_[i] = value_[i] - other.value_[i];
    return difference;
}

// Flips the sign through the bits instead of subtracting from zero, so 0 becomes -0, where 0 - 0
// would give +0.
PointF PointF::operator-() const
{
    PointF negated;
    const TypeXmmF& sign = coordinateInit.floatSignMask;
    for (std::size_t i = 0; i < lanes; ++i)
        negated.value_[i] = std::bit_cast<float>(rules::bitsOf(value_[i]) ^ rules::bitsOf(sign[i]));
    return negated;
}

PointF PointF::halved() const
{
    PointF half;
    half.value_ = halvedLanes();
    return half;
}

// SizeF

SizeF::SizeF() : CoordinateF32x4(coordinateInit.floatLaneMaskXY) {}

SizeF::SizeF(float width, float height) : CoordinateF32x4(coordinateInit.floatLaneMaskXY, width, height, height, height)
{
}

SizeF SizeF::fromSIZE(const SIZE& size) { return SizeF(static_cast<float>(size.cx), static_cast<float>(size.cy)); }

SIZE SizeF::toSIZE() const { return {rules::truncateToInt32(width()), rules::truncateToInt32(height())}; }

SizeF SizeF::halved() const
{
    SizeF half;
    half.value_ = halvedLanes();
    return half;
}

// Point2BaseF

Point2BaseF::Point2BaseF(const TypeXmmF& laneMask)
    : CoordinateF32x4(laneMask), xLanes_(&coordinateInit.floatLaneMaskX), yLanes_(&coordinateInit.floatLaneMaskY)
{
}

Point2BaseF::Point2BaseF(const TypeXmmF& laneMask, float x1, float y1, float x2, float y2)
    : CoordinateF32x4(laneMask, x1, y1, x2, y2), xLanes_(&coordinateInit.floatLaneMaskX),
      yLanes_(&coordinateInit.floatLaneMaskY)
{
}

// Pairs lane 0 with 2 and lane 1 with 3, and compares a pair only when the mask marks both lanes.
// Equal corners pass, so a rectangle of zero width is valid, while (10, 20, 5, 30) fails because
// 10 <= 5 is false.
bool Point2BaseF::isValid() const
{
    if (hasNaNLane())
        return false;
    const TypeXmmF& mask = *laneMask_;
    for (std::size_t first = 0; first < 2; ++first)
        if (rules::isMarked(mask[first]) && rules::isMarked(mask[first + 2]) && !(value_[first] <= value_[first + 2]))
            return false;
    return true;
}

// Ignores the order of the y lanes, but a NaN in any marked lane, y included, still makes the
// result false.
bool Point2BaseF::isValidX() const { return !hasNaNLane() && value_[0] <= value_[2]; }

bool Point2BaseF::isValidY() const { return !hasNaNLane() && value_[1] <= value_[3]; }

// RectF

RectF::RectF() : Point2BaseF(coordinateInit.floatLaneMaskAll) {}

// Takes the corners as given, without sorting them. Reversed edges show up later, when isValid()
// returns false.
RectF::RectF(float left, float top, float right, float bottom)
    : Point2BaseF(coordinateInit.floatLaneMaskAll, left, top, right, bottom)
{
}

RectF RectF::fromRECT(const RECT& rect)
{
    return RectF(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                 static_cast<float>(rect.bottom));
}

RECT RectF::toRECT() const
{
    return {rules::truncateToInt32(left()), rules::truncateToInt32(top()), rules::truncateToInt32(right()),
            rules::truncateToInt32(bottom())};
}

bool RectF::contains(const PointF& point, bool strict) const
{
    return isValid() && point.isValid() && rules::containsPoint(value_.data(), point.x(), point.y(), strict);
}

bool RectF::contains(const RectF& rect, bool strict) const
{
    return isValid() && rect.isValid() && rules::containsRect(value_.data(), rect.value_.data(), strict);
}

// Needs the span to be ordered in x alone, so one with reversed y lanes can still be contained.
bool RectF::containsX(const Point2BaseF& span, bool strict) const
{
    return isValid() && span.isValidX() && rules::ordered(left(), span.lane(0), strict) &&
           rules::ordered(span.lane(2), right(), strict);
}

bool RectF::containsY(const Point2BaseF& span, bool strict) const
{
    return isValid() && span.isValidY() && rules::ordered(top(), span.lane(1), strict) &&
           rules::ordered(span.lane(3), bottom(), strict);
}

// Treats the line as horizontal: lane 1 is its row, and lane 3 is not compared with the rectangle.
// That is why ordering is required in x only.
bool RectF::containsLine(const Point2BaseF& line, bool strict) const
{
    if (!isValid() || !line.isValidX())
        return false;
    const float row = line.lane(1);
    return rules::ordered(left(), line.lane(0), strict) && rules::ordered(top(), row, strict) &&
           rules::ordered(line.lane(2), right(), strict) && rules::ordered(row, bottom(), strict);
}

bool RectF::intersects(const RectF& rect) const
{
    return isValid() && rect.isValid() && rules::overlaps(value_.data(), rect.value_.data());
}

// Without an overlap the result is the default rectangle, whose equal corners pass isValid(). Ask
// intersects() first where an empty result must be told apart from a real one.
RectF RectF::intersected(const RectF& rect) const
{
    RectF overlap;
    if (intersects(rect))
        rules::intersection(value_.data(), rect.value_.data(), overlap.value_.data());
    return overlap;
}

// An invalid operand is ignored and the other returned unchanged. If both are invalid, the
// argument comes back, so the result can be invalid too.
RectF RectF::united(const RectF& rect) const
{
    if (!isValid())
        return rect;
    if (!rect.isValid())
        return *this;
    RectF covering;
    rules::cover(value_.data(), rect.value_.data(), covering.value_.data());
    return covering;
}

RectF RectF::unitedList(const std::vector<RectF>& list)
{
    // Starting from the first valid entry, not from a default rectangle, keeps the origin from
    // being drawn into the union. An empty list, or one without a valid entry, gives the default
    // rectangle.
    auto it = std::find_if(list.begin(), list.end(), [](const RectF& r) { return r.isValid(); });
    if (it == list.end())
        return RectF();
    RectF covering = *it;
    // The running union is both an input and the destination of cover(), so cover() has to work
    // when the two share storage.
    for (++it; it != list.end(); ++it)
        if (it->isValid())
            rules::cover(covering.value_.data(), it->value_.data(), covering.value_.data());
    return covering;
}

} // namespace SIMD
