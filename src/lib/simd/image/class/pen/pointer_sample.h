// One pen or mouse sample and a batch of them, the records that pen input,
// the tools, the stroke curve and the stamping share. Standard headers
// only.
//
// isMouse is non-zero when no pen data belongs to the sample (mouse input);
// in the stroke curve a sample whose flag is not zero is the end-of-stroke
// marker. x and y are image coordinates; pressure is the pen's pressure
// divided by 1024, 1.0 for the mouse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace SIMD {

struct PointerSample {
    // A sample made without values: mouse flag set, (0, 0), pressure 1.
    constexpr PointerSample() = default;
    // A pen sample: flag clear.
    constexpr PointerSample(float px, float py, float pp) : isMouse(0), x(px), y(py), pressure(pp) {}

    std::uint8_t isMouse = 1;
    float x = 0.0f;
    float y = 0.0f;
    float pressure = 1.0f;
};

static_assert(sizeof(PointerSample) == 16);
static_assert(offsetof(PointerSample, x) == 4);

// The samples of one delivery, oldest first; owned by whoever holds the
// pointer to it.
using PointerSampleBatch = std::vector<PointerSample>;

// The batches of one drag, in order; a null entry holds no new points.
using PointerSampleBatches = std::vector<std::unique_ptr<PointerSampleBatch>>;

} // namespace SIMD
