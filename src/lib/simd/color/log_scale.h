// A linear slider tied to a value on a logarithmic scale: equal slider
// steps multiply the value by equal factors. The subclass owns the slider
// and supplies the two operations that move it and read it.
//
// A value v sits at the log position 50 000 * log10(v * 10^20): 50 000
// positions a decade, 1 at 1 000 000. Values keep `digits` decimals, cut,
// not rounded, in both directions.
#pragma once

#include <cstdint>

namespace SIMD {

class LogScale {
public:
    LogScale();

    // The log position of value, kept to `digits` decimals.
    double toPosition(const float& value) const;
    // The value at a log position, kept to `digits` decimals.
    float toValue(const double& position) const;

    // Takes the range, widened to hold value, and the current value, and
    // moves the slider.
    void setRange(const float& minValue, const float& value, const float& maxValue);
    // Takes the current value and moves the slider.
    void setValue(const float& value);
    // Clamps curPos to the range and moves the slider to it.
    void writeSlider();
    // Sets curPos from the slider's position.
    void readSlider();

    virtual void setSliderPosition(const std::int32_t& position) = 0;
    virtual std::int32_t sliderPosition() = 0;

    // Highest slider position; a subclass that changes it sets sliderRange
    // to the same number.
    std::int32_t sliderMax;
    std::int32_t digits;
    std::int32_t digitScale;
    double minPos;
    double maxPos;
    double curPos;
    double spanPos;
    double sliderRange;

protected:
    // Not destroyed through the base: it has no virtual destructor.
    ~LogScale() = default;
};

} // namespace SIMD
