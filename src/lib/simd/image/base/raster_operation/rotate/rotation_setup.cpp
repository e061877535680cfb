// The rotation set-up: sines, both maps, the destination size, the lane
// copies and the edge lines of the rotated source.
#include "lib/simd/image/base/raster_operation/rotate/rotation_setup.h"

#include "lib/simd/block/block32_float.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

namespace {

using Block::madd;

// A float limit as an integer: values far outside every destination row
// are held at +-2e9 (NaN counts as far left), so no conversion overflows;
// the limits are clamped into the row afterwards.
std::int32_t heldToInt(float value)
{
    if (!(value > -2e9f))
        return -2000000000;
    if (value > 2e9f)
        return 2000000000;
    return std::int32_t(value);
}

// Works for float and integer blocks alike, because the lane type and the lane count both come
// from the block itself.
template <class Block>
void broadcast(Block& block, typename Block::LaneType value)
{
    for (std::size_t lane = 0; lane < Block::laneCount; ++lane)
        block[lane] = value;
}

} // namespace

// The pair is the last column of the left edge zone and the first column of the right edge zone,
// with -1 meaning that zone is empty. For lastColumn 9, edge crossings at 2.3 and 7.8 give {3, 7}.
RotatedEdges::Limits RotatedEdges::rowLimits(std::int32_t y, std::int32_t lastColumn) const
{
    if (!valid)
        return {-1, -1};
    // The edge lines can't be relied on here, so the left zone is stretched over the whole row.
    if (everyColumnChecked)
        return {lastColumn, -1};
    const float fy = float(y);
    // The left boundary bends at the left vertex: above it runs the top-left edge, from it
    // downwards the left-bottom edge, which is parallel to top-right and so shares its slope.
    const float xl = fy >= leftY ? (fy - interceptLB) * invSlopeTR : (fy - interceptTL) * invSlopeTL;
    const float xr = fy < rightY ? (fy - interceptTR) * invSlopeTR : (fy - interceptRB) * invSlopeTL;
    // Rounding up on the left and down on the right puts a column that an edge cuts through inside
    // the zone.
    std::int32_t leftLast = heldToInt(std::ceil(xl));
    std::int32_t rightFirst = heldToInt(std::floor(xr));
    auto clampRight = [&] {
        if (rightFirst < 0)
            rightFirst = 0;
        else if (rightFirst > lastColumn)
            rightFirst = -1;
    };
    if (leftLast < 0) {
        leftLast = -1;
        clampRight();
    } else if (leftLast > lastColumn) {
        // The left zone already covers the row, so the right one is dropped.
        leftLast = lastColumn;
        rightFirst = -1;
    } else {
        clampRight();
    }
    return {leftLast, rightFirst};
}

// Only lane 0 of each coefficient is read, so the blocks must hold one value in all lanes.
RotatedEdges& buildRotatedEdges(RotatedEdges& out, const SIMD::TypeXmmF& fwdXX, const SIMD::TypeXmmF& fwdXY,
                                const SIMD::TypeXmmF& fwdTX, const SIMD::TypeXmmF& fwdYX, const SIMD::TypeXmmF& fwdYY,
                                const SIMD::TypeXmmF& fwdTY, const SIMD::Size& srcSize)
{
    out = RotatedEdges();
    const float w1 = float(srcSize.width() - 1), h1 = float(srcSize.height() - 1);
    const float cornerX[4] = {0, 0, w1, w1};
    const float cornerY[4] = {0, h1, 0, h1};
    float dx[4], dy[4];
    for (int i = 0; i < 4; ++i) {
        dx[i] = madd(cornerY[i], fwdXY[0], madd(cornerX[i], fwdXX[0], fwdTX[0]));
        dy[i] = madd(cornerY[i], fwdYY[0], madd(cornerX[i], fwdYX[0], fwdTY[0]));
    }
    const float minX = std::min({dx[0], dx[1], dx[2], dx[3]}), maxX = std::max({dx[0], dx[1], dx[2], dx[3]});
    const float minY = std::min({dy[0], dy[1], dy[2], dy[3]});

    // A role no corner takes keeps (0, 0). The bottom vertex (the corner
    // left with the largest y) is not used.
    float lx = 0, ly = 0, rx = 0, ry = 0, tx = 0, ty = 0;
    bool hasL = false, hasR = false, hasT = false;
    for (int i = 0; i < 4; ++i) {
        // Exact comparison works because minX is one of these very values. On a tie the later
        // corner wins, and a corner taken as left or right is never considered as top.
        if (dx[i] == minX) {
            lx = dx[i], ly = dy[i], hasL = true;
        } else if (dx[i] == maxX) {
            rx = dx[i], ry = dy[i], hasR = true;
        } else if (dy[i] == minY) {
            tx = dx[i], ty = dy[i], hasT = true;
        }
    }

    // A zero or non-finite slope is refused, since both the slope and its reciprocal are used as
    // divisors or factors later.
    auto slope = [](float ex, float ey, float& k) {
        if (ex == 0 || ey == 0 || std::isnan(ex) || std::isnan(ey))
            return false;
        k = ey / ex;
        return std::isfinite(k);
    };
    float kTL = 0, kTR = 0;
    if (!slope(lx - tx, ly - ty, kTL) || !slope(rx - tx, ry - ty, kTR))
        return out;

    out.valid = true;
    out.invSlopeTL = 1 / kTL;
    out.invSlopeTR = 1 / kTR;
    out.leftY = ly;
    out.interceptTL = ly - kTL * lx;
    // Opposite sides of a rectangle are parallel, so the bottom edges borrow the slopes of the top
    // ones and need no bottom vertex.
    out.interceptLB = ly - kTR * lx;
    out.rightY = ry;
    out.interceptTR = ry - kTR * rx;
    out.interceptRB = ry - kTL * rx;
    // A quarter turn can pass the slope test with no top corner. At 90 degrees without expand, a
    // 5x3 source has corners only at x 1 and 3, so the top stays (0, 0) and the slopes 3 and 1
    // describe no real edge.
    out.everyColumnChecked = !(hasL && hasR && hasT);
    return out;
}

RotationSetup& buildRotationSetup(RotationSetup& s, const float& angle, const SIMD::Size& srcSize, bool expand,
                                  std::int32_t stride)
{
    const float a = angle;
    constexpr double radiansPerDegree = 0.017453292519943295;
    // Quarter turns get exact values because the cosine of a rounded 90 degrees is tiny but not
    // zero, which would defeat the comparisons with zero below. Only these exact angles match; 360
    // or -90 take the general path.
    if (a == 90 || a == 270)
        s.cosA = 0;
    else if (a == 0)
        s.cosA = 1;
    else if (a == 180)
        s.cosA = -1;
    else
        s.cosA = float(std::cos(double(a) * radiansPerDegree));
    if (a == 0 || a == 180)
        s.sinA = 0;
    else if (a == 90)
        s.sinA = 1;
    else if (a == 270)
        s.sinA = -1;
    else
        s.sinA = float(std::sin(double(a) * radiansPerDegree));

    s.fwdXX = s.cosA, s.fwdXY = -s.sinA, s.fwdYX = s.sinA, s.fwdYY = s.cosA;
    // The inverse of a rotation is its transpose, so only the signs of the sine terms change.
    s.invXX = s.cosA, s.invXY = s.sinA, s.invYX = -s.sinA, s.invYY = s.cosA;
    s.expand = expand;
    s.srcSize = srcSize;

    const std::int32_t width = srcSize.width(), height = srcSize.height();
    if (!expand || (s.invXY == 0 && s.invYX == 0)) {
        s.dstSize = srcSize;
    } else if (s.invXX == 0 && s.invYY == 0) {
        s.dstSize = SIMD::Size(height, width);
    } else {
        const float w1 = float(width) - 1, h1 = float(height) - 1;
        const float cornerX[3] = {0, w1, w1};
        const float cornerY[3] = {h1, 0, h1};
        // Starting at zero accounts for corner (0, 0), which is why the loop has three corners.
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = s.invXX * cornerX[i] + s.invXY * cornerY[i];
            const float y = s.invYX * cornerX[i] + s.invYY * cornerY[i];
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        const float spanX = maxX - minX, spanY = maxY - minY;
        // Spans run between pixel centres, hence the extra one. A 5x3 source at 45 degrees spans
        // 4.24 both ways and becomes 6x6.
        s.dstSize = SIMD::Size(std::int32_t(std::ceil(spanX)) + 1, std::int32_t(std::ceil(spanY)) + 1);
    }

    const float cxs = float(width - 1) * 0.5f, cys = float(height - 1) * 0.5f;
    const float cxd = float(s.dstSize.width() - 1) * 0.5f, cyd = float(s.dstSize.height() - 1) * 0.5f;
    // The translation sends the source centre to the destination centre, so dstSize must be final
    // by now. For 5x3 at 90 degrees with expand, the centre (2, 1) goes to (1, 2), giving a
    // translation of (2, 0).
    s.fwdTX = cxd - (s.fwdXX * cxs + s.fwdXY * cys);
    s.fwdTY = cyd - (s.fwdYX * cxs + s.fwdYY * cys);
    // Undoes the forward translation by passing it, negated, through the inverse matrix.
    s.invTX = (-s.invXX) * s.fwdTX - s.invXY * s.fwdTY;
    s.invTY = (-s.invYX) * s.fwdTX - s.invYY * s.fwdTY;

    // The order must match the enumerators that index coef4 and coef8.
    const float coefficients[RotationSetup::CoefficientCount] = {s.fwdXX, s.fwdXY, s.fwdTX, s.fwdYX, s.fwdYY, s.fwdTY,
                                                                 s.invXX, s.invXY, s.invTX, s.invYX, s.invYY, s.invTY};
    for (int i = 0; i < RotationSetup::CoefficientCount; ++i) {
        broadcast(s.coef4[i], coefficients[i]);
        broadcast(s.coef8[i], coefficients[i]);
    }
    broadcast(s.lastColumn4, width - 1);
    broadcast(s.lastColumn8, width - 1);
    broadcast(s.lastRow4, height - 1);
    broadcast(s.lastRow8, height - 1);
    broadcast(s.srcStride4, stride);
    broadcast(s.srcStride8, stride);

    using C = RotationSetup;
    // Must follow the broadcasts, as the edges are derived from the coef4 blocks.
    buildRotatedEdges(s.edges, s.coef4[C::FwdXX], s.coef4[C::FwdXY], s.coef4[C::FwdTX], s.coef4[C::FwdYX],
                      s.coef4[C::FwdYY], s.coef4[C::FwdTY], srcSize);
    return s;
}

} // namespace SIMD::Raster
