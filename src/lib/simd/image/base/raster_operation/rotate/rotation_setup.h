// The geometry of a rotation by any angle, shared by rotate and rotate8:
// both maps between source and destination (about the image centres, pixel
// centres at integers, positive angles clockwise with rows growing
// downwards), the destination size, the coefficients in four and eight
// lanes, the source limits, and the edge lines of the rotated source from
// which a kernel finds, row by row, the columns it must sample with bounds
// checks.
//
// Forward: dx = fwdXX sx + fwdXY sy + fwdTX, dy = fwdYX sx + fwdYY sy + fwdTY.
// Inverse: sx = invXX dx + invXY dy + invTX, sy = invYX dx + invYY dy + invTY.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"

#include <cstdint>

namespace SIMD::Raster {

// The lines of the four edges of the rotated source rectangle in
// destination coordinates, from its top (T), left (L) and right (R)
// vertices. Not valid: every float 0.
struct RotatedEdges {
    bool valid = false;
    float invSlopeTL = 0;  // 1 / kTL, kTL the slope dy/dx of the edge T-L
    float invSlopeTR = 0;  // 1 / kTR
    float leftY = 0;       // y of L
    float interceptTL = 0; // the edge T-L is y = kTL x + interceptTL
    float interceptLB = 0; // the edge from L down, parallel to T-R
    float rightY = 0;      // y of R
    float interceptTR = 0; // the edge T-R
    float interceptRB = 0; // the edge from R down, parallel to T-L
    // Valid lines that are not the outline of the rotated image (a vertex
    // role no corner took: a quarter turn onto the source size of a source
    // that is not square, a source one pixel wide or high): every column of
    // every row is then an edge column, so pixels outside the rotated image
    // take the background.
    bool everyColumnChecked = false;

    // For destination row y of a destination lastColumn + 1 wide: the last
    // column of the left edge zone (-1: none) and the first of the right
    // edge zone (-1: none). Not valid: (-1, -1), the whole row interior.
    struct Limits {
        std::int32_t leftLast;
        std::int32_t rightFirst;
    };
    Limits rowLimits(std::int32_t y, std::int32_t lastColumn) const;
};

struct RotationSetup {
    RotationSetup() = default;
    RotationSetup(const RotationSetup&) = delete;
    RotationSetup& operator=(const RotationSetup&) = delete;

    // The twelve coefficients in the order of coef4 and coef8.
    enum Coefficient : int {
        FwdXX,
        FwdXY,
        FwdTX,
        FwdYX,
        FwdYY,
        FwdTY,
        InvXX,
        InvXY,
        InvTX,
        InvYX,
        InvYY,
        InvTY,
        CoefficientCount
    };

    float cosA = 1;
    float sinA = 0;
    float fwdXX = 1, fwdXY = 0, fwdYX = 0, fwdYY = 1;
    float invXX = 1, invXY = 0, invYX = 0, invYY = 1;
    bool expand = false;
    SIMD::Size srcSize;
    SIMD::Size dstSize;
    float fwdTX = 0, fwdTY = 0;
    float invTX = 0, invTY = 0;
    SIMD::TypeXmmF coef4[CoefficientCount];
    SIMD::TypeYmmF coef8[CoefficientCount];
    SIMD::TypeXmmI lastColumn4;
    SIMD::TypeYmmI lastColumn8;
    SIMD::TypeXmmI lastRow4;
    SIMD::TypeYmmI lastRow8;
    SIMD::TypeXmmI srcStride4;
    SIMD::TypeYmmI srcStride8;
    RotatedEdges edges;
};

// Fills setup for an angle in [0, 360) degrees, a source size, expand and
// the source row stride in pixels, and returns it. The corners of the edge
// lines are mapped with multiply-adds, so at the AVX2 build a column next
// to an edge may change zone.
RotationSetup& buildRotationSetup(RotationSetup& setup, const float& angle, const SIMD::Size& srcSize, bool expand,
                                  std::int32_t stride);

// The edge lines from the forward coefficients (four-lane copies) and the
// source size: the last step of buildRotationSetup.
RotatedEdges& buildRotatedEdges(RotatedEdges& out, const SIMD::TypeXmmF& fwdXX, const SIMD::TypeXmmF& fwdXY,
                                const SIMD::TypeXmmF& fwdTX, const SIMD::TypeXmmF& fwdYX, const SIMD::TypeXmmF& fwdYY,
                                const SIMD::TypeXmmF& fwdTY, const SIMD::Size& srcSize);

} // namespace SIMD::Raster
