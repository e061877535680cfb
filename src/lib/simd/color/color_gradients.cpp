// Gradient stops of the colour picker's bar and square, and the picker's
// mapping between the shown colour and its markers.
#include "lib/simd/color/color_gradients.h"

#include "lib/simd/error/raster_assert.h"

#include <exception>

namespace SIMD {

namespace {

// Turns a channel code into a colour model and three block indices, and drives the bar, the square
// and the marker mappings from that one table. The builders copy the shown colour's block,
// overwrite components in the channel's own model and convert each result into an opaque RGBA
// stop. The setters go the other way and hand new components to the colour object. The loops may
// run on several OpenMP threads: they share read-only sources, write separate stops and hold back
// an exception until the loop has ended.
enum class Model { RGBA, HSVA, HSLA, HSIA };

// Element indices within a block: 3 first component, 2 second, 1 third.
struct ChannelInfo {
    // False for a code outside ColorChannel; the other fields are then fillers and must not be
    // used.
    bool valid;
    Model model;
    int element;
    // The components the square spans, across and upwards. In a valid entry they and element are
    // 3, 2 and 1 in some order, so index 0, alpha, is not addressed.
    int horizontal;
    int vertical;
};

constexpr ChannelInfo channelInfo(ColorChannel channel)
{
    switch (channel) {
    // With red (3) on the bar, the square runs over blue (1) across and green (2) upwards.
    case ColorChannel::Red: return {true, Model::RGBA, 3, 1, 2};
    case ColorChannel::Green: return {true, Model::RGBA, 2, 1, 3};
    case ColorChannel::Blue: return {true, Model::RGBA, 1, 3, 2};
    case ColorChannel::HsvHue: return {true, Model::HSVA, 3, 2, 1};
    case ColorChannel::HsvSaturation: return {true, Model::HSVA, 2, 3, 1};
    case ColorChannel::HsvValue: return {true, Model::HSVA, 1, 3, 2};
    case ColorChannel::HslHue: return {true, Model::HSLA, 3, 2, 1};
    case ColorChannel::HslSaturation: return {true, Model::HSLA, 2, 3, 1};
    case ColorChannel::HslLightness: return {true, Model::HSLA, 1, 3, 2};
    case ColorChannel::HsiHue: return {true, Model::HSIA, 3, 2, 1};
    case ColorChannel::HsiSaturation: return {true, Model::HSIA, 2, 3, 1};
    case ColorChannel::HsiIntensity: return {true, Model::HSIA, 1, 3, 2};
    }
    // A number cast to ColorChannel can match no case and ends here, so callers test valid before
    // they index a block.
    return {false, Model::RGBA, 0, 0, 0};
}

// Returns a copy, so the builders can overwrite components without touching the shown colour.
TypeXmmF modelBlock(const Colors32fx4& c, Model model)
{
    switch (model) {
    case Model::RGBA: return c.rgba.block();
    case Model::HSVA: return c.hsva.block();
    case Model::HSLA: return c.hsla.block();
    case Model::HSIA: return c.hsia.block();
    }
    return TypeXmmF{};
}

// Sets one element of a block through its model's setter.
void setElement(TypeXmmF& block, Model model, int element, float x)
{
    switch (model) {
    case Model::RGBA: {
        // The view works on the block's own memory, so its setter changes the caller's block. An
        // element other than 3 or 2 lands on the third component.
        RGBA32fx4 view(block.data());
        element == 3 ? view.setRed(x) : element == 2 ? view.setGreen(x) : view.setBlue(x);
        return;
    }
    case Model::HSVA: {
        HSVA32fx4 view(block.data());
        element == 3 ? view.setHue(x) : element == 2 ? view.setSaturation(x) : view.setValue(x);
        return;
    }
    case Model::HSLA: {
        HSLA32fx4 view(block.data());
        element == 3 ? view.setHue(x) : element == 2 ? view.setSaturation(x) : view.setLightness(x);
        return;
    }
    case Model::HSIA: {
        HSIA32fx4 view(block.data());
        element == 3 ? view.setHue(x) : element == 2 ? view.setSaturation(x) : view.setIntensity(x);
        return;
    }
    }
}

// The stop of a block of the given model at position t.
GradientStop stopOf(TypeXmmF block, Model model, float t)
{
    // An RGBA block is already the answer; for the other models the conversion overwrites this
    // copy. The block's alpha is ignored, since the stop takes 1.
    TypeXmmF rgbaBlock = block;
    RGBA32fx4 rgba(rgbaBlock.data());
    switch (model) {
    case Model::RGBA: break;
    case Model::HSVA: rgba.fromHSVA(HSVA32fx4(block.data())); break;
    case Model::HSLA: rgba.fromHSLA(HSLA32fx4(block.data())); break;
    case Model::HSIA: rgba.fromHSIA(HSIA32fx4(block.data())); break;
    }
    return GradientStop{t, rgba.red(), rgba.green(), rgba.blue(), 1.0f};
}

// Collects the first exception of a parallel loop; none may leave a thread.
class LoopFailure {
public:
    template <class Body>
    void run(Body&& body)
    {
        // A failed body does not stop the loop: the other iterations still run, and later
        // exceptions are dropped.
        try {
            body();
        } catch (...) {
#pragma omp critical
            {
                // Tested inside the critical section, so that two threads failing together cannot
                // both store.
                if (!failure_)
                    failure_ = std::current_exception();
            }
        }
    }
    void rethrow() const
    {
        // Call this after the loop: its closing barrier ensures that no thread is still writing
        // failure_.
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

// 25 stops of one channel over a source block, at k / 25: 0 .. 0.96.
void buildRow(GradientStop* stops, const TypeXmmF& source, Model model, int element, bool parallel)
{
    LoopFailure failure;
#pragma omp parallel for schedule(static) if (parallel)
    for (int k = 0; k < static_cast<int>(gradientRowStops); ++k) {
        failure.run([&] {
            // Dividing by 25 rather than 24 leaves position 1 out, which is why buildBarStops
            // hands out the colour at 1 separately.
            const float t = static_cast<float>(k) / static_cast<float>(gradientRowStops);
            // Each iteration changes a copy of its own, which lets the threads share source.
            TypeXmmF copy = source;
            setElement(copy, model, element, t);
            stops[k] = stopOf(copy, model, t);
        });
    }
    failure.rethrow();
}

} // namespace

float channelValue(const Color32fx4& color, const ColorChannel& channel)
{
    const ChannelInfo info = channelInfo(channel);
    if (!info.valid) {
        SIMD_ASSERT(false);
        return 0.0f;
    }
    return modelBlock(color.color, info.model)[info.element];
}

void setChannelValue(Color32fx4& color, const float& value, const ColorChannel& channel)
{
    // A reference into the object: the setters below change the shown colour in place, and an
    // equal value skips the refresh.
    Colors32fx4& c = color.color;
    bool changed = false;
    switch (channel) {
    case ColorChannel::Red: changed = c.setRed(value); break;
    case ColorChannel::Green: changed = c.setGreen(value); break;
    case ColorChannel::Blue: changed = c.setBlue(value); break;
    case ColorChannel::HsvHue: changed = c.setHsvHue(value); break;
    case ColorChannel::HsvSaturation: changed = c.setHsvSaturation(value); break;
    case ColorChannel::HsvValue: changed = c.setHsvValue(value); break;
    case ColorChannel::HslHue: changed = c.setHslHue(value); break;
    case ColorChannel::HslSaturation: changed = c.setHslSaturation(value); break;
    case ColorChannel::HslLightness: changed = c.setHslLightness(value); break;
    case ColorChannel::HsiHue: changed = c.setHsiHue(value); break;
    case ColorChannel::HsiSaturation: changed = c.setHsiSaturation(value); break;
    case ColorChannel::HsiIntensity: changed = c.setHsiIntensity(value); break;
    default: SIMD_ASSERT(false); return;
    }
    if (changed)
        color.refresh();
}

void squarePoint(float& x, float& y, const Color32fx4& color, const ColorChannel& channel)
{
    const ChannelInfo info = channelInfo(channel);
    if (!info.valid) {
        SIMD_ASSERT(false);
        return;
    }
    const TypeXmmF block = modelBlock(color.color, info.model);
    // With red on the bar, blue 0.2 and green 0.75 give x = 0.2 and y = 0.25.
    x = block[info.horizontal];
    y = 1.0f - block[info.vertical];
}

namespace {

void setShownColor(Color32fx4& color, Model model, float c1, float c2, float c3)
{
    switch (model) {
    case Model::RGBA: color.setColorRGBA(c1, c2, c3, 1.0f); return;
    case Model::HSVA: color.setColorHSVA(c1, c2, c3, 1.0f); return;
    case Model::HSLA: color.setColorHSLA(c1, c2, c3, 1.0f); return;
    case Model::HSIA: color.setColorHSIA(c1, c2, c3, 1.0f); return;
    }
}

} // namespace

void setFromSquarePoint(Color32fx4& color, const float& x, const float& y, const ColorChannel& channel)
{
    const ChannelInfo info = channelInfo(channel);
    if (!info.valid) {
        SIMD_ASSERT(false);
        return;
    }
    // Starting from the shown colour preserves the bar's channel. With HSV saturation on the bar,
    // x = 0.25 and y = 0.4 set hue 0.25 and value 0.6.
    TypeXmmF block = modelBlock(color.color, info.model);
    block[info.horizontal] = x;
    block[info.vertical] = 1.0f - y;
    setShownColor(color, info.model, block[3], block[2], block[1]);
}

void setComponents(Color32fx4& color, const float& c1, const float& c2, const float& c3, const ColorChannel& channel)
{
    const ChannelInfo info = channelInfo(channel);
    if (!info.valid) {
        SIMD_ASSERT(false);
        return;
    }
    // Only the channel's model matters here: the three HSV channels give the same result.
    setShownColor(color, info.model, c1, c2, c3);
}

bool buildBarStops(BarStops& barStops, TypeXmmF& lastColor, const Color32fx4& color, const ColorChannel& channel,
                   const bool& parallel)
{
    const ChannelInfo info = channelInfo(channel);
    if (!info.valid) {
        SIMD_ASSERT(false);
        return false;
    }
    TypeXmmF source = modelBlock(color.color, info.model);
    // A hue bar shows full-strength hues whatever the colour.
    switch (channel) {
    case ColorChannel::HsvHue:
        // A grey has saturation 0, so without these two settings its hue stops would all be the
        // same grey.
        setElement(source, Model::HSVA, 2, 1.0f);
        setElement(source, Model::HSVA, 1, 1.0f);
        break;
    case ColorChannel::HslHue:
        setElement(source, Model::HSLA, 2, 1.0f);
        // In HSL the pure hue lies at lightness 0.5; at 1 every stop would be white.
        setElement(source, Model::HSLA, 1, 0.5f);
        break;
    case ColorChannel::HsiHue:
        setElement(source, Model::HSIA, 2, 1.0f);
        setElement(source, Model::HSIA, 1, 0.66f);
        break;
    default: break;
    }
    // The end colour that the stops leave out. It stays in the channel's model, while the stops
    // are RGBA.
    lastColor = source;
    setElement(lastColor, info.model, info.element, 1.0f);
    buildRow(barStops.data(), source, info.model, info.element, parallel);
    return true;
}

bool buildSquareStops(SquareStops& squareStops, float& lastValue, ColorChannel& lastChannel,
                      const ColorChannel& channel, const Color32fx4& color, const bool& parallel)
{
    // lastValue and lastChannel describe what squareStops holds, so a caller must keep the three
    // together.
    const float v = channelValue(color, channel);
    // The square depends only on its channel and that channel's value.
    if (!(v < lastValue) && !(v > lastValue) && channel == lastChannel)
        return false;
    lastValue = v;
    lastChannel = channel;
    const ChannelInfo info = channelInfo(channel);
    if (!info.valid) {
        SIMD_ASSERT(false);
        return false;
    }
    const TypeXmmF current = modelBlock(color.color, info.model);
    LoopFailure failure;
#pragma omp parallel for schedule(static) if (parallel)
    for (int row = 0; row < static_cast<int>(gradientSquareRows); ++row) {
        failure.run([&] {
            TypeXmmF source = current;
            // 1.0 on the top row down to 0.01 on the bottom one, never 0.
            const float vertical =
                static_cast<float>(static_cast<int>(gradientSquareRows) - row) / static_cast<float>(gradientSquareRows);
            // Row 25 gets 0.75, which matches the y = 0.25 that squarePoint gives for that
            // component.
            setElement(source, info.model, info.vertical, vertical);
            // Row 2 fills stops 50 to 74, so rows do not overlap. An exception rethrown by
            // buildRow is caught by the run around it and rethrown once more after the outer loop.
            buildRow(squareStops.data() + static_cast<std::size_t>(row) * gradientRowStops, source, info.model,
                     info.horizontal, parallel);
        });
    }
    failure.rethrow();
    return true;
}

} // namespace SIMD
