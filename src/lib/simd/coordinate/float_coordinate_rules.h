// Lane rules shared by the float and double coordinates: the NaN test, the
// truncating conversion to the integer forms, and the four-lane rectangle
// comparisons. Plain scalar code, the same at every processor level.
#pragma once

#include "lib/simd/coordinate/coordinate_init.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace SIMD::FloatCoordinateRules {

template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

template <class T>
constexpr BitsOf<T> bitsOf(T value)
{
    return std::bit_cast<BitsOf<T>>(value);
}

// A lane mask entry marks a lane significant when its bits are set.
template <class T>
constexpr bool isMarked(T maskLane)
{
    return bitsOf(maskLane) != 0;
}

// Exponent bits all set and some mantissa bit set. Tested on the bits, so a
// subnormal is a number whatever the processor's denormal mode; infinities
// are numbers.
template <class T>
constexpr bool isNaNLane(T value, T exponentMask, T mantissaMask)
{
    const BitsOf<T> bits = bitsOf(value);
    const BitsOf<T> exponent = bitsOf(exponentMask);
    return (bits & exponent) == exponent && (bits & bitsOf(mantissaMask)) != 0;
}

template <class T>
constexpr bool hasNaNLane(const T* lanes, const T* laneMask, const T* exponentMask, const T* mantissaMask,
                          std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (isMarked(laneMask[i]) && isNaNLane(lanes[i], exponentMask[i], mantissaMask[i]))
            return true;
    return false;
}

// Truncation toward zero; NaN, or a value whose truncation lies outside the
// 32-bit range, becomes the unset marker. Comparing in double is exact for
// floats and doubles alike.
constexpr std::int32_t truncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return CoordinateBits::unset;
    return static_cast<std::int32_t>(value);
}

template <class T>
constexpr bool ordered(T low, T high, bool strict)
{
    return strict ? low < high : low <= high;
}

// Rectangles as four lanes left, top, right, bottom; operands already
// checked for validity.
template <class T>
constexpr bool containsPoint(const T* rect, T x, T y, bool strict)
{
    return ordered(rect[0], x, strict) && ordered(x, rect[2], strict) && ordered(rect[1], y, strict) &&
           ordered(y, rect[3], strict);
}

template <class T>
constexpr bool containsRect(const T* rect, const T* inner, bool strict)
{
    return ordered(rect[0], inner[0], strict) && ordered(rect[1], inner[1], strict) &&
           ordered(inner[2], rect[2], strict) && ordered(inner[3], rect[3], strict);
}

template <class T>
constexpr bool overlaps(const T* a, const T* b)
{
    return b[2] >= a[0] && b[3] >= a[1] && a[2] >= b[0] && a[3] >= b[1];
}

template <class T>
constexpr void intersection(const T* a, const T* b, T* out)
{
    out[0] = std::max(a[0], b[0]);
    out[1] = std::max(a[1], b[1]);
    out[2] = std::min(a[2], b[2]);
    out[3] = std::min(a[3], b[3]);
}

template <class T>
constexpr void cover(const T* a, const T* b, T* out)
{
    out[0] = std::min(a[0], b[0]);
    out[1] = std::min(a[1], b[1]);
    out[2] = std::max(a[2], b[2]);
    out[3] = std::max(a[3], b[3]);
}

} // namespace SIMD::FloatCoordinateRules
