// Integer coordinates: validity, containment, set operations and the
// drag-shape builders.
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/wrapping.h"

#include <algorithm>

namespace SIMD {

namespace {

// Inclusive extent: last - first + 1.
constexpr std::int32_t extent(std::int32_t first, std::int32_t last)
{
    // Both ends count: 3..7 has extent 5, and 3..2 has extent 0. The wrapping helpers keep extreme
    // values out of signed overflow.
    return wrapAdd(wrapSub(last, first), coordinateInit.ones[0]);
}

// last = first + count - 1.
constexpr std::int32_t lastOf(std::int32_t first, std::int32_t count)
{
    // The inverse of extent: 5 values from 10 end at 14. A count of 0 gives first - 1, the empty
    // form that orderAxis leaves alone.
    return wrapSub(wrapAdd(first, count), coordinateInit.ones[0]);
}

constexpr bool ordered(std::int32_t low, std::int32_t high, bool strict) { return strict ? low < high : low <= high; }

// Per axis: the second value is swapped with the first only when it lies
// before first - 1; second == first - 1 stays, an empty extent.
void orderAxis(std::int32_t& first, std::int32_t& second)
{
    // With first 5, a second of 4 stays in place while a second of 3 is swapped, giving 3..5.
    if (second < wrapSub(first, 1))
        std::swap(first, second);
}

// The square's offset on one axis: half carrying the sign of the axis's own
// difference; an axis without difference gets none.
constexpr std::int32_t signedOffset(std::int32_t difference, std::int32_t half)
{
    if (difference == 0)
        return 0;
    // half is a distance without sign, so a difference of -7 with half 3 gives -3.
    return difference < 0 ? wrapSub(0, half) : half;
}

constexpr std::int32_t clampAxis(std::int32_t value, std::int32_t low, std::int32_t high)
{
    // The upper limit is applied last and wins if the limits cross: value 5 with low 8 and high 3
    // gives 3.
    return std::min(std::max(value, low), high);
}

} // namespace

// CoordinateI32x4

CoordinateI32x4::CoordinateI32x4(const TypeXmmI& laneMask, std::int32_t lane0, std::int32_t lane1, std::int32_t lane2,
                                 std::int32_t lane3)
    : laneMask_(&laneMask), empty_(&coordinateInit.emptyRect), value_(lane0, lane1, lane2, lane3)
{
}

// value_ is read through empty_, so empty_ must be declared before value_ in the class. The mask
// is kept by address and must outlive the object.
CoordinateI32x4::CoordinateI32x4(const TypeXmmI& laneMask)
    : laneMask_(&laneMask), empty_(&coordinateInit.emptyRect), value_(*empty_)
{
}

CoordinateI32x4::~CoordinateI32x4() = default;

CoordinateI32x4& CoordinateI32x4::operator=(const CoordinateI32x4& other)
{
    // The lane mask is not taken over: the target goes on judging the new lanes by the mask it was
    // built with.
    value_ = other.value_;
    return *this;
}

bool CoordinateI32x4::hasUnsetLane() const
{
    const TypeXmmI& marker = coordinateInit.invalidCoordinate;
    // Lanes that the mask leaves out may hold the marker without making the value unset.
    for (std::size_t i = 0; i < TypeXmmI::laneCount; ++i)
        if ((*laneMask_)[i] != 0 && value_[i] == marker[i])
            return true;
    return false;
}

bool CoordinateI32x4::operator==(const CoordinateI32x4& other) const
{
    // The lanes compared are those marked by other's mask. The marker is an ordinary integer, so
    // two values unset in the same lane match there, unlike NaN lanes in the float forms.
    for (std::size_t i = 0; i < TypeXmmI::laneCount; ++i)
        if ((*other.laneMask_)[i] != 0 && value_[i] != other.value_[i])
            return false;
    return true;
}

// Point

Point::Point() : CoordinateI32x4(coordinateInit.laneMaskXY) {}

// y is repeated in lanes 2 and 3 so that they hold defined values; the arithmetic below runs over
// all four lanes.
Point::Point(std::int32_t x, std::int32_t y) : CoordinateI32x4(coordinateInit.laneMaskXY, x, y, y, y) {}

Point::Point(const POINT& point) : Point(point.x, point.y) {}

bool Point::isValid() const { return !hasUnsetLane(); }

POINT Point::toPOINT() const { return {value_[0], value_[1]}; }

Point Point::operator+(const Point& other) const
{
    Point sum;
    // The unset marker is added like any other number, so validity has to be tested on the
    // operands before the sum, not on the result.
    for (std::size_t i = 0; i < TypeXmmI::laneCount; ++i)
        sum.value_[i] = wrapAdd(value_[i], other.value_[i]);
    return sum;
}

Point Point::operator-(const Point& other) const
{
    Point difference;
    for (std::size_t i = 0; i < TypeXmmI::laneCount; ++i)
        difference.value_[i] = wrapSub(value_[i], other.value_[i]);
    return difference;
}

Point Point::operator-() const
{
    Point negated;
    // Multiplying with wrapping keeps -2147483648 defined: it has no positive counterpart in 32
    // bits and comes back as itself.
    for (std::size_t i = 0; i < TypeXmmI::laneCount; ++i)
        negated.value_[i] = wrapMul(value_[i], coordinateInit.minusOnes[i]);
    return negated;
}

// Size

Size::Size() : CoordinateI32x4(coordinateInit.laneMaskXY) {}

Size::Size(std::int32_t width, std::int32_t height)
    : CoordinateI32x4(coordinateInit.laneMaskXY, width, height, height, height)
{
}

Size::Size(const SIZE& size) : Size(size.cx, size.cy) {}

// One dimension without extent is enough: 0 by 5 is empty, and so is a negative width.
bool Size::isEmpty() const { return hasUnsetLane() || value_[0] <= 0 || value_[1] <= 0; }

SIZE Size::toSIZE() const { return {value_[0], value_[1]}; }

// Point2Base

Point2Base::Point2Base(const TypeXmmI& laneMask)
    : CoordinateI32x4(laneMask), xLanes_(&coordinateInit.laneMaskX), yLanes_(&coordinateInit.laneMaskY)
{
}

Point2Base::Point2Base(const TypeXmmI& laneMask, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    : CoordinateI32x4(laneMask, x1, y1, x2, y2), xLanes_(&coordinateInit.laneMaskX), yLanes_(&coordinateInit.laneMaskY)
{
}

bool Point2Base::isValid() const
{
    if (hasUnsetLane())
        return false;
    // A pair is ordered where the class marks both of its lanes.
    const TypeXmmI& mask = *laneMask_;
    // The loop pairs lane 0 with 2 and lane 1 with 3. Equal values pass, since with closed bounds
    // they describe a single column or row. A class whose mask omits one lane of a pair is not
    // held to that pair's order.
    for (std::size_t first = 0; first < 2; ++first)
        if (mask[first] != 0 && mask[first + 2] != 0 && value_[first] > value_[first + 2])
            return false;
    return true;
}

// The x order is tested whatever the mask says, while the y order is ignored. An unset y lane
// still fails if the mask marks it.
bool Point2Base::isValidX() const { return !hasUnsetLane() && value_[0] <= value_[2]; }

bool Point2Base::isValidY() const { return !hasUnsetLane() && value_[1] <= value_[3]; }

// Rect

Rect::Rect() : Point2Base(coordinateInit.laneMaskAll) {}

Rect::Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    : Point2Base(coordinateInit.laneMaskAll, left, top, right, bottom)
{
}

Rect::Rect(const TypeXmmI& laneMask) : Point2Base(laneMask) {}

Rect::Rect(const TypeXmmI& laneMask, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    : Point2Base(laneMask, left, top, right, bottom)
{
}

// Size counts units while right and bottom are the last ones inside: (10, 20) with size 5 by 3
// gives (10, 20, 14, 22). A zero width puts right at left - 1, which isValid rejects.
Rect::Rect(const Point& topLeft, const Size& size)
    : Rect(topLeft.x(), topLeft.y(), lastOf(topLeft.x(), size.width()), lastOf(topLeft.y(), size.height()))
{
}

Rect::Rect(const Size& size) : Rect(0, 0, lastOf(0, size.width()), lastOf(0, size.height())) {}

// The record's right and bottom are taken as exclusive and become closed: (0, 0, 10, 10) turns
// into (0, 0, 9, 9), whose width() is again 10.
Rect Rect::fromRECT(const RECT& rect)
{
    // left + (right - left) - 1 wraps the same way as right - 1.
    return Rect(rect.left, rect.top, lastOf(rect.left, wrapSub(rect.right, rect.left)),
                lastOf(rect.top, wrapSub(rect.bottom, rect.top)));
}

// The closed bounds go out as stored, with nothing added: a right of 9 stays 9.
RECT Rect::toRECT() const { return {value_[0], value_[1], value_[2], value_[3]}; }

// Not the opposite of isValid: equal edges count as empty here, so (5, 5, 5, 9) is valid, has
// width 1 and is still empty.
bool Rect::isEmpty() const { return hasUnsetLane() || value_[0] >= value_[2] || value_[1] >= value_[3]; }

std::int32_t Rect::width() const { return extent(value_[0], value_[2]); }

std::int32_t Rect::height() const { return extent(value_[1], value_[3]); }

Size Rect::size() const { return Size(width(), height()); }

// The copy carries the mask for all lanes in place of this object's own, so its later validity and
// comparisons no longer follow the narrower rule of a type with fewer marked lanes.
Rect Rect::bounds() const { return Rect(value_[0], value_[1], value_[2], value_[3]); }

bool Rect::contains(const Point& point, bool strict) const
{
    if (!isValid() || !point.isValid())
        return false;
    return ordered(left(), point.x(), strict) && ordered(point.x(), right(), strict) &&
           ordered(top(), point.y(), strict) && ordered(point.y(), bottom(), strict);
}

bool Rect::contains(const Rect& rect, bool strict) const
{
    if (!isValid() || !rect.isValid())
        return false;
    // With strict set, a shared edge is enough to fail, so a rectangle does not strictly contain
    // itself.
    return ordered(left(), rect.left(), strict) && ordered(top(), rect.top(), strict) &&
           ordered(rect.right(), right(), strict) && ordered(rect.bottom(), bottom(), strict);
}

bool Rect::containsX(const Point2Base& span, bool strict) const
{
    if (!isValid() || !span.isValidX())
        return false;
    // Just the x pair of span is compared; where it lies vertically has no influence.
    return ordered(left(), span.lane(0), strict) && ordered(span.lane(2), right(), strict);
}

bool Rect::containsY(const Point2Base& span, bool strict) const
{
    if (!isValid() || !span.isValidY())
        return false;
    return ordered(top(), span.lane(1), strict) && ordered(span.lane(3), bottom(), strict);
}

bool Rect::containsLine(const Point2Base& line, bool strict) const
{
    if (!isValid() || !line.isValidX())
        return false;
    // A line has a single row, so lane 1 is tested against both top and bottom and lane 3 is not
    // compared.
    const std::int32_t row = line.lane(1);
    return ordered(left(), line.lane(0), strict) && ordered(top(), row, strict) &&
           ordered(line.lane(2), right(), strict) && ordered(row, bottom(), strict);
}

bool Rect::intersects(const Rect& rect) const
{
    if (!isValid() || !rect.isValid())
        return false;
    // Bounds are closed, so touching counts: (0, 0, 4, 4) and (4, 4, 9, 9) share the position (4,
    // 4), while a second rectangle starting at 5 would miss.
    return rect.right() >= left() && rect.bottom() >= top() && right() >= rect.left() && bottom() >= rect.top();
}

Rect Rect::intersected(const Rect& rect) const
{
    if (!intersects(rect))
        return Rect();
    // The inner edges are taken on each side, and intersects has ensured that they do not cross:
    // (0, 0, 9, 9) with (5, 3, 20, 6) gives (5, 3, 9, 6).
    return Rect(std::max(left(), rect.left()), std::max(top(), rect.top()), std::min(right(), rect.right()),
                std::min(bottom(), rect.bottom()));
}

Rect Rect::united(const Rect& rect) const
{
    // rect is not tested first, so if both are invalid its lanes come back as they are.
    if (!isValid())
        return rect.bounds();
    if (!rect.isValid())
        return bounds();
    return Rect(std::min(left(), rect.left()), std::min(top(), rect.top()), std::max(right(), rect.right()),
                std::max(bottom(), rect.bottom()));
}

Rect Rect::unitedList(const std::vector<Rect>& list)
{
    // Starting from a real entry keeps the default rectangle's own coordinates out of the cover.
    auto it = std::find_if(list.begin(), list.end(), [](const Rect& r) { return r.isValid(); });
    if (it == list.end())
        return Rect();
    Rect cover = it->bounds();
    for (++it; it != list.end(); ++it) {
        // An unset or reversed entry must be skipped, because its lanes would enter the minimum
        // and maximum as ordinary numbers.
        if (!it->isValid())
            continue;
        cover.setLeft(std::min(cover.left(), it->left()));
        cover.setTop(std::min(cover.top(), it->top()));
        cover.setRight(std::max(cover.right(), it->right()));
        cover.setBottom(std::max(cover.bottom(), it->bottom()));
    }
    return cover;
}

Rect Rect::offset(const Point& point) const
{
    // Both corners move by the same amount, so width() and height() survive even a wrap, though
    // the order of the edges may not. Neither operand is checked for unset lanes.
    return Rect(wrapAdd(left(), point.x()), wrapAdd(top(), point.y()), wrapAdd(right(), point.x()),
                wrapAdd(bottom(), point.y()));
}

void Rect::setCorners(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // The axes are ordered separately, so any two opposite corners will do: (9, 2) and (3, 7) give
    // (3, 2, 9, 7).
    orderAxis(x1, x2);
    orderAxis(y1, y2);
    value_ = TypeXmmI(x1, y1, x2, y2);
}

void Rect::setSquareFrom(const Point& anchor, const Point& cursor)
{
    const std::int32_t dx = wrapSub(cursor.x(), anchor.x());
    const std::int32_t dy = wrapSub(cursor.y(), anchor.y());
    // The shorter distance sets the side, so the square does not reach past the cursor on either
    // axis. Anchor (10, 10) and cursor (17, 6) give side 4, far corner (14, 6) and, once ordered,
    // (10, 6, 14, 10).
    const std::int32_t side = std::min(wrapAbs(dx), wrapAbs(dy));
    setCorners(anchor.x(), anchor.y(), wrapAdd(anchor.x(), signedOffset(dx, side)),
               wrapAdd(anchor.y(), signedOffset(dy, side)));
}

void Rect::setCentredSquare(const Point& centre, const Point& cursor)
{
    const std::int32_t dx = wrapSub(cursor.x(), centre.x());
    const std::int32_t dy = wrapSub(cursor.y(), centre.y());
    const std::int32_t half = std::min(wrapAbs(dx), wrapAbs(dy));
    const std::int32_t ox = signedOffset(dx, half);
    const std::int32_t oy = signedOffset(dy, half);
    // The offset is applied both ways from the centre. Centre (10, 10) and cursor (17, 6) give
    // offsets 4 and -4, hence (6, 6, 14, 14) after ordering.
    setCorners(wrapSub(centre.x(), ox), wrapSub(centre.y(), oy), wrapAdd(centre.x(), ox), wrapAdd(centre.y(), oy));
}

void Rect::setCentredSquareWithin(const Point& centre, const Point& cursor, const Point& low, const Point& high)
{
    const std::int32_t dx = wrapSub(cursor.x(), centre.x());
    const std::int32_t dy = wrapSub(cursor.y(), centre.y());
    // The mirror point, clamped, limits the half side on each axis.
    const std::int32_t mx = clampAxis(wrapSub(centre.x(), dx), low.x(), high.x());
    const std::int32_t my = clampAxis(wrapSub(centre.y(), dy), low.y(), high.y());
    // The room on the mirror side decides the size: centre (10, 10), cursor (18, 16) and low (7,
    // 0) put the mirror at (7, 4), so half is 3 and the square is (7, 7, 13, 13). The cursor's
    // side is not clamped, so centre and cursor are expected to lie within low and high.
    const std::int32_t half = std::min(wrapAbs(wrapSub(centre.x(), mx)), wrapAbs(wrapSub(centre.y(), my)));
    const std::int32_t ox = signedOffset(dx, half);
    const std::int32_t oy = signedOffset(dy, half);
    setCorners(wrapSub(centre.x(), ox), wrapSub(centre.y(), oy), wrapAdd(centre.x(), ox), wrapAdd(centre.y(), oy));
}

void Rect::setCentred(const Point& centre, const Point& cursor)
{
    // The first corner is the cursor mirrored through the centre, 2 * centre - cursor: centre (10,
    // 10) and cursor (14, 7) give (6, 13), ordered to (6, 7, 14, 13). A wrap in the doubling
    // cancels out when the mirror itself fits in 32 bits.
    setCorners(wrapSub(wrapAdd(centre.x(), centre.x()), cursor.x()),
               wrapSub(wrapAdd(centre.y(), centre.y()), cursor.y()), cursor.x(), cursor.y());
}

void Rect::setCentredWithin(const Point& centre, const Point& cursor, const Point& low, const Point& high)
{
    const std::int32_t mx = clampAxis(wrapSub(wrapAdd(centre.x(), centre.x()), cursor.x()), low.x(), high.x());
    const std::int32_t my = clampAxis(wrapSub(wrapAdd(centre.y(), centre.y()), cursor.y()), low.y(), high.y());
    // The second corner is mirrored back from the clamped one instead of using the cursor, which
    // keeps the centre in place: with centre 10, cursor 18 and low 4, the mirror 2 becomes 4 and
    // the far edge 16.
    setCorners(mx, my, wrapSub(wrapAdd(centre.x(), centre.x()), mx), wrapSub(wrapAdd(centre.y(), centre.y()), my));
}

} // namespace SIMD
