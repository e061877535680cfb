// Spans on the two-point base: ScanX (a run of columns), ScanY (a band of
// whole rows, top and bottom inclusive) and ScanLine (one run of pixels on
// one row: first column, row, last column, inclusive). Shapes and buffers
// are split into and tested against these.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>

namespace SIMD {

// Lanes left, -, right, -: valid when neither is unset and left <= right.
class ScanX : public Point2Base {
public:
    // (0, 0, -1, -1): not valid.
    ScanX();
    // Lanes left, 0, right, 0.
    ScanX(std::int32_t left, std::int32_t right);
    // All four lanes of rect; only left and right count.
    explicit ScanX(const Rect& rect);

    std::int32_t left() const { return value_[0]; }
    std::int32_t right() const { return value_[2]; }
};

// Lanes -, top, -, bottom: valid when neither is unset and top <= bottom.
class ScanY : public Point2Base {
public:
    // (0, 0, -1, -1): not valid.
    ScanY();
    // Lanes 0, top, 0, bottom.
    ScanY(std::int32_t top, std::int32_t bottom);
    // All four lanes of rect; only top and bottom count.
    explicit ScanY(const Rect& rect);

    std::int32_t top() const { return value_[1]; }
    std::int32_t bottom() const { return value_[3]; }
};

// Lanes left, row, right, row: valid when none of left, row and right is
// unset and left <= right.
class ScanLine : public Point2Base {
public:
    // (0, 0, -1, -1): not valid.
    ScanLine();
    ScanLine(std::int32_t left, std::int32_t row, std::int32_t right);

    std::int32_t left() const { return value_[0]; }
    std::int32_t row() const { return value_[1]; }
    std::int32_t right() const { return value_[2]; }
};

} // namespace SIMD
