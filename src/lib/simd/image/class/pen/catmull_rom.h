// Stroke smoothing: the segment between two samples becomes evenly spaced
// points along a cubic through the neighbouring samples (a parabola at the
// ends of a stroke), pressure interpolated linearly along the chord; and
// the stroke curve CatmullRom that queues a stroke's samples and turns them
// into those points, in any number of pieces.
//
// A point is kept when it lies within the stroke bounds and differs from
// the last point kept. Single precision throughout.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/class/pen/pointer_sample.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SIMD {

// Four floats in one 16-byte block: the coordinates of four samples, a
// curve's coefficients, or the powers (u^3, u^2, u, 1).
struct Vector4F {
    constexpr Vector4F() = default;
    constexpr Vector4F(float a, float b, float c, float d) : lanes(a, b, c, d) {}
    // Lane by lane products, summed from lane 0 up.
    float dot(const Vector4F& other) const;
    TypeXmmF lanes;
};

// Eight floats in one 32-byte block: two rows of a basis matrix.
struct Vector4Fx2 {
    constexpr Vector4Fx2() = default;
    constexpr Vector4Fx2(const Vector4F& first, const Vector4F& second)
        : lanes(first.lanes[0], first.lanes[1], first.lanes[2], first.lanes[3], second.lanes[0],
                second.lanes[1], second.lanes[2], second.lanes[3])
    {
    }
    Vector4F row(int index) const;
    TypeYmmF lanes;
};

// Rows u^3, u^2 (first) and u, 1 (second), each weighting P0 .. P3.
struct CurveBasis {
    Vector4Fx2 first;
    Vector4Fx2 second;
};

// The parabola through P1, P2, P3 at u = 0, 1, 2 (P0 has no weight).
const CurveBasis& startBasis();
// The uniform Catmull-Rom cubic, tension 0.5.
const CurveBasis& catmullRomBasis();
// The parabola through P0, P1, P2 at u = -1, 0, 1 (P3 has no weight).
const CurveBasis& endBasis();

// Points are kept when minimum <= x <= maximumX and minimum <= y <= maximumY.
struct StrokeBounds {
    float minimum = 0.0f;
    float maximumX = 0.0f;
    float maximumY = 0.0f;
};

using StrokePoints = std::vector<PointerSample>;

// Appends a copy of sample when it lies within bounds and differs from the
// last point in x, y or pressure.
void emitSample(StrokePoints& output, const PointerSample& sample, const StrokeBounds& bounds);
// The same for a point made here (flag 0), which must first have finite x
// and y and a normal pressure (zero, subnormal, infinite or NaN pressure
// drops it).
void emitPoint(StrokePoints& output, float x, float y, float pressure, const StrokeBounds& bounds);
// A, the points A + (B - A) * g / length for g = step, 2 step, ... below
// length, then B.
void fillLine(StrokePoints& output, const PointerSample& a, const PointerSample& b, float length, float step,
              const StrokeBounds& bounds);
// fillLine over the distance from a to b with step min(pressures) *
// spacing, at least 0.5.
void lineSegment(StrokePoints& output, const PointerSample& a, const PointerSample& b, const float& spacing,
                 const StrokeBounds& bounds);
// The points of the curve from p1 (u = 0) to p2 (u = 1) under basis.
void curveSegment(StrokePoints& output, const CurveBasis& basis, const PointerSample& p0, const PointerSample& p1,
                  const PointerSample& p2, const PointerSample& p3, const float& spacing,
                  const StrokeBounds& bounds);

// The stroke curve of one stroke worker. Not synchronised: its owner calls
// every operation under one lock and reads the output before the next
// build or reset.
class CatmullRom {
public:
    class PImpl;

    // Bounds (0, width, height), spacing 1, lookahead mode.
    CatmullRom(std::int32_t maximumWidth, std::int32_t maximumHeight);
    virtual ~CatmullRom();
    CatmullRom(const CatmullRom&) = delete;
    CatmullRom& operator=(const CatmullRom&) = delete;

    // Bounds (-size, width + size, height + size), spacing size / 4.
    void setParameters(const float& size, const float& width, const float& height);
    // Forgets every batch, the output and the sample window; the first form
    // then sets the mode.
    void reset(const bool& lookahead);
    void reset();
    // Queues an owned batch; false for none.
    bool pushBatch(PointerSampleBatch* batch);
    bool pushBatch(std::unique_ptr<PointerSampleBatch> batch);
    // Appends to the last queued batch (a new one when there is none).
    bool addSample(const PointerSample& sample);
    // Appends the end-of-stroke marker (flag 1, 0, 0, 1.0).
    void endStroke();
    bool isEmpty() const;
    // Turns every queued sample into stroke points; the result stays valid
    // until the next build or reset.
    const StrokePoints& build();
    const bool& isLookahead() const;

private:
    std::unique_ptr<PImpl> d_;
};

} // namespace SIMD
