// Keeping a settings value inside the limits its item declares, after a
// value the user typed or chose was written. The comparison with the
// minimum comes first: with a minimum above the maximum, a value below the
// minimum ends at the minimum and one above the maximum at the maximum.
// NaN lies outside every limit and becomes the minimum.
#pragma once

#include "common/property/section.h"

#include <cmath>
#include <type_traits>

namespace Kestrova {

template <class T>
T ClampedToLimits(T value, T minimum, T maximum)
{
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(value))
            return minimum;
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

// For integer items of any width, signed or unsigned.
template <class T>
requires std::is_integral_v<T>
void ClampSettingValue(Property::DataMinMaxT<T>& item)
{
    item.set(ClampedToLimits(item.get(), item.minimum(), item.maximum()));
}

inline void ClampSettingValueF(Property::DataMinMaxT<float>& item)
{
    item.set(ClampedToLimits(item.get(), item.minimum(), item.maximum()));
}

} // namespace Kestrova
