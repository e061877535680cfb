// The logarithmic scale: value <-> log position <-> slider position, all in
// double precision.
#include "lib/simd/color/log_scale.h"

#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

namespace {

constexpr double positionsPerDecade = 50000.0;
// Keeps the positions of every value the scale holds positive.
constexpr double positionOffset = 1e20;

// Toward zero; NaN and values outside the int32 range give -2147483648, as
// the processor's conversion does, instead of undefined behaviour.
std::int32_t truncateToInt32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

std::int32_t digitScaleOf(std::int32_t digits)
{
    return digits == 0 ? 1 : truncateToInt32(std::pow(10.0, static_cast<double>(digits)));
}

} // namespace

LogScale::LogScale()
    : sliderMax(1073741823), digits(6), digitScale(digitScaleOf(6)), minPos(1.0), maxPos(100.0), curPos(50.0),
      spanPos(maxPos - minPos), sliderRange(static_cast<double>(sliderMax))
{
}

double LogScale::toPosition(const float& value) const
{
    const std::int32_t t = truncateToInt32(static_cast<double>(digitScale) * static_cast<double>(value));
    return std::log10(static_cast<double>(t) / digitScale * positionOffset) * positionsPerDecade;
}

float LogScale::toValue(const double& position) const
{
    const double x = std::pow(10.0, position / positionsPerDecade) / positionOffset;
    return static_cast<float>(static_cast<double>(truncateToInt32(x * digitScale)) / digitScale);
}

void LogScale::setRange(const float& minValue, const float& value, const float& maxValue)
{
    // The range is widened so that it holds the value.
    const float minV = value > minValue ? minValue : value;
    const float maxV = value >= maxValue ? value : maxValue;
    SIMD_ASSERT(minV < maxV);
    digitScale = digitScaleOf(digits);
    minPos = toPosition(minV);
    curPos = toPosition(value);
    maxPos = toPosition(maxV);
    spanPos = maxPos - minPos;
    writeSlider();
}

void LogScale::setValue(const float& value)
{
    curPos = toPosition(value);
    writeSlider();
}

void LogScale::writeSlider()
{
    if (minPos > curPos)
        curPos = minPos;
    else if (curPos > maxPos)
        curPos = maxPos;
    const double x = (curPos - minPos) * sliderRange / spanPos;
    if (x > sliderRange) {
        setSliderPosition(sliderMax);
        return;
    }
    // A range whose ends fall on one position (values closer than the kept
    // decimals) gives 0 / 0: the slider goes to its start.
    const std::int32_t position = std::isnan(x) ? 0 : truncateToInt32(x);
    setSliderPosition(position);
}

void LogScale::readSlider()
{
    const std::int32_t p = sliderPosition();
    curPos = minPos + static_cast<double>(p) * spanPos / sliderRange;
    if (curPos > maxPos)
        curPos = maxPos;
    else if (minPos > curPos)
        curPos = minPos;
}

} // namespace SIMD
