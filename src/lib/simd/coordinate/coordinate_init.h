// The constant table of the coordinate types: the unset marker, the empty
// rectangle, the lane masks that say which lanes of a value are significant,
// the exponent and mantissa masks of the NaN test, and 0, 1 and 2.
//
// The table is constant-initialised (it is part of the image, not built at
// load time): raster objects may run no static initialiser, and no
// coordinate object can then exist before it.
#pragma once

#include "lib/simd/coordinate/register_types.h"

#include <bit>
#include <cstdint>

namespace SIMD {

namespace CoordinateBits {

// A float or double lane holding an integer bit pattern.
constexpr float floatBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
constexpr double doubleBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

constexpr std::int32_t unset = -2147483647 - 1;
constexpr std::uint32_t allBits32 = 0xFFFFFFFFu;
constexpr std::uint64_t allBits64 = 0xFFFFFFFFFFFFFFFFull;
constexpr std::uint32_t floatSign = 0x80000000u;
constexpr std::uint32_t floatExponent = 0x7F800000u;
constexpr std::uint32_t floatMantissa = 0x007FFFFFu;
constexpr std::uint64_t doubleExponent = 0x7FF0000000000000ull;
constexpr std::uint64_t doubleMantissa = 0x000FFFFFFFFFFFFFull;

} // namespace CoordinateBits

struct CoordinateInit {
    // Four 32-bit integers: the integer coordinates.
    TypeXmmI invalidCoordinate{CoordinateBits::unset, CoordinateBits::unset, CoordinateBits::unset,
                               CoordinateBits::unset};
    TypeXmmI emptyRect{0, 0, -1, -1};
    TypeXmmI ones{1, 1, 1, 1};
    TypeXmmI minusOnes{-1, -1, -1, -1};
    TypeXmmI laneMaskXY{-1, -1, 0, 0};
    TypeXmmI laneMaskX{-1, 0, -1, 0};
    TypeXmmI laneMaskY{0, -1, 0, -1};
    TypeXmmI laneMaskLine{-1, -1, -1, 0};
    TypeXmmI laneMaskAll{-1, -1, -1, -1};

    // Four 32-bit floats: PointF, SizeF, RectF.
    TypeXmmF floatSignMask{
        CoordinateBits::floatBits(CoordinateBits::floatSign), CoordinateBits::floatBits(CoordinateBits::floatSign),
        CoordinateBits::floatBits(CoordinateBits::floatSign), CoordinateBits::floatBits(CoordinateBits::floatSign)};
    TypeXmmF floatExponentMask{CoordinateBits::floatBits(CoordinateBits::floatExponent),
                               CoordinateBits::floatBits(CoordinateBits::floatExponent),
                               CoordinateBits::floatBits(CoordinateBits::floatExponent),
                               CoordinateBits::floatBits(CoordinateBits::floatExponent)};
    TypeXmmF floatMantissaMask{CoordinateBits::floatBits(CoordinateBits::floatMantissa),
                               CoordinateBits::floatBits(CoordinateBits::floatMantissa),
                               CoordinateBits::floatBits(CoordinateBits::floatMantissa),
                               CoordinateBits::floatBits(CoordinateBits::floatMantissa)};
    TypeXmmF floatZero{0.0f, 0.0f, 0.0f, 0.0f};
    TypeXmmF floatTwo{2.0f, 2.0f, 2.0f, 2.0f};
    TypeXmmF floatLaneMaskXY{CoordinateBits::floatBits(CoordinateBits::allBits32),
                             CoordinateBits::floatBits(CoordinateBits::allBits32), 0.0f, 0.0f};
    TypeXmmF floatLaneMaskX{CoordinateBits::floatBits(CoordinateBits::allBits32), 0.0f,
                            CoordinateBits::floatBits(CoordinateBits::allBits32), 0.0f};
    TypeXmmF floatLaneMaskY{0.0f, CoordinateBits::floatBits(CoordinateBits::allBits32), 0.0f,
                            CoordinateBits::floatBits(CoordinateBits::allBits32)};
    TypeXmmF floatLaneMaskAll{
        CoordinateBits::floatBits(CoordinateBits::allBits32), CoordinateBits::floatBits(CoordinateBits::allBits32),
        CoordinateBits::floatBits(CoordinateBits::allBits32), CoordinateBits::floatBits(CoordinateBits::allBits32)};

    // Two 64-bit doubles: PointD, SizeD.
    TypeXmmD doubleExponentMask{CoordinateBits::doubleBits(CoordinateBits::doubleExponent),
                                CoordinateBits::doubleBits(CoordinateBits::doubleExponent)};
    TypeXmmD doubleMantissaMask{CoordinateBits::doubleBits(CoordinateBits::doubleMantissa),
                                CoordinateBits::doubleBits(CoordinateBits::doubleMantissa)};
    TypeXmmD doubleZero{0.0, 0.0};
    TypeXmmD doubleTwo{2.0, 2.0};
    TypeXmmD doubleLaneMaskAll{CoordinateBits::doubleBits(CoordinateBits::allBits64),
                               CoordinateBits::doubleBits(CoordinateBits::allBits64)};

    // Four 64-bit doubles in 32-byte blocks: RectD.
    TypeYmmD quadExponentMask{CoordinateBits::doubleBits(CoordinateBits::doubleExponent),
                              CoordinateBits::doubleBits(CoordinateBits::doubleExponent),
                              CoordinateBits::doubleBits(CoordinateBits::doubleExponent),
                              CoordinateBits::doubleBits(CoordinateBits::doubleExponent)};
    TypeYmmD quadMantissaMask{CoordinateBits::doubleBits(CoordinateBits::doubleMantissa),
                              CoordinateBits::doubleBits(CoordinateBits::doubleMantissa),
                              CoordinateBits::doubleBits(CoordinateBits::doubleMantissa),
                              CoordinateBits::doubleBits(CoordinateBits::doubleMantissa)};
    TypeYmmD quadZero{0.0, 0.0, 0.0, 0.0};
    TypeYmmD quadTwo{2.0, 2.0, 2.0, 2.0};
    TypeYmmD quadLaneMaskAll{
        CoordinateBits::doubleBits(CoordinateBits::allBits64), CoordinateBits::doubleBits(CoordinateBits::allBits64),
        CoordinateBits::doubleBits(CoordinateBits::allBits64), CoordinateBits::doubleBits(CoordinateBits::allBits64)};
};

// The one table of the process, read-only.
inline constexpr CoordinateInit coordinateInit{};

} // namespace SIMD
