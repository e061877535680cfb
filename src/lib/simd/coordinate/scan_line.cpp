// The span forms: construction only; validity is the two-point base's rule
// over each class's significant lanes.
#include "lib/simd/coordinate/scan_line.h"

namespace SIMD {

ScanX::ScanX() : Point2Base(coordinateInit.laneMaskX) {}

ScanX::ScanX(std::int32_t left, std::int32_t right) : Point2Base(coordinateInit.laneMaskX, left, 0, right, 0) {}

ScanX::ScanX(const Rect& rect)
    : Point2Base(coordinateInit.laneMaskX, rect.left(), rect.top(), rect.right(), rect.bottom())
{
}

ScanY::ScanY() : Point2Base(coordinateInit.laneMaskY) {}

ScanY::ScanY(std::int32_t top, std::int32_t bottom) : Point2Base(coordinateInit.laneMaskY, 0, top, 0, bottom) {}

ScanY::ScanY(const Rect& rect)
    : Point2Base(coordinateInit.laneMaskY, rect.left(), rect.top(), rect.right(), rect.bottom())
{
}

ScanLine::ScanLine() : Point2Base(coordinateInit.laneMaskLine) {}

ScanLine::ScanLine(std::int32_t left, std::int32_t row, std::int32_t right)
    : Point2Base(coordinateInit.laneMaskLine, left, row, right, row)
{
}

} // namespace SIMD
