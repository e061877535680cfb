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

namespace coordinate_bits {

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

} // namespace coordinate_bits

struct CoordinateInit {
    // Four 32-bit integers: the integer coordinates.
    TypeXmmI invalidCoordinate{coordinate_bits::unset, coordinate_bits::unset, coordinate_bits::unset,
                               coordinate_bits::unset};
    TypeXmmI emptyRect{0, 0, -1, -1};
    TypeXmmI ones{1, 1, 1, 1};
    TypeXmmI minusOnes{-1, -1, -1, -1};
    TypeXmmI laneMaskXY{-1, -1, 0, 0};
    TypeXmmI laneMaskX{-1, 0, -1, 0};
    TypeXmmI laneMaskY{0, -1, 0, -1};
    TypeXmmI laneMaskLine{-1, -1, -1, 0};
    TypeXmmI laneMaskAll{-1, -1, -1, -1};

    // Four 32-bit floats: PointF, SizeF, RectF.
    TypeXmmF floatSignMask{coordinate_bits::floatBits(coordinate_bits::floatSign),
                           coordinate_bits::floatBits(coordinate_bits::floatSign),
                           coordinate_bits::floatBits(coordinate_bits::floatSign),
                           coordinate_bits::floatBits(coordinate_bits::floatSign)};
    TypeXmmF floatExponentMask{coordinate_bits::floatBits(coordinate_bits::floatExponent),
                               coordinate_bits::floatBits(coordinate_bits::floatExponent),
                               coordinate_bits::floatBits(coordinate_bits::floatExponent),
                               coordinate_bits::floatBits(coordinate_bits::floatExponent)};
    TypeXmmF floatMantissaMask{coordinate_bits::floatBits(coordinate_bits::floatMantissa),
                               coordinate_bits::floatBits(coordinate_bits::floatMantissa),
                               coordinate_bits::floatBits(coordinate_bits::floatMantissa),
                               coordinate_bits::floatBits(coordinate_bits::floatMantissa)};
    TypeXmmF floatZero{0.0f, 0.0f, 0.0f, 0.0f};
    TypeXmmF floatTwo{2.0f, 2.0f, 2.0f, 2.0f};
    TypeXmmF floatLaneMaskXY{coordinate_bits::floatBits(coordinate_bits::allBits32),
                             coordinate_bits::floatBits(coordinate_bits::allBits32), 0.0f, 0.0f};
    TypeXmmF floatLaneMaskX{coordinate_bits::floatBits(coordinate_bits::allBits32), 0.0f,
                            coordinate_bits::floatBits(coordinate_bits::allBits32), 0.0f};
    TypeXmmF floatLaneMaskY{0.0f, coordinate_bits::floatBits(coordinate_bits::allBits32), 0.0f,
                            coordinate_bits::floatBits(coordinate_bits::allBits32)};
    TypeXmmF floatLaneMaskAll{coordinate_bits::floatBits(coordinate_bits::allBits32),
                              coordinate_bits::floatBits(coordinate_bits::allBits32),
                              coordinate_bits::floatBits(coordinate_bits::allBits32),
                              coordinate_bits::floatBits(coordinate_bits::allBits32)};

    // Two 64-bit doubles: PointD, SizeD.
    TypeXmmD doubleExponentMask{coordinate_bits::doubleBits(coordinate_bits::doubleExponent),
                                coordinate_bits::doubleBits(coordinate_bits::doubleExponent)};
    TypeXmmD doubleMantissaMask{coordinate_bits::doubleBits(coordinate_bits::doubleMantissa),
                                coordinate_bits::doubleBits(coordinate_bits::doubleMantissa)};
    TypeXmmD doubleZero{0.0, 0.0};
    TypeXmmD doubleTwo{2.0, 2.0};
    TypeXmmD doubleLaneMaskAll{coordinate_bits::doubleBits(coordinate_bits::allBits64),
                               coordinate_bits::doubleBits(coordinate_bits::allBits64)};

    // Four 64-bit doubles in 32-byte blocks: RectD.
    TypeYmmD quadExponentMask{coordinate_bits::doubleBits(coordinate_bits::doubleExponent),
                              coordinate_bits::doubleBits(coordinate_bits::doubleExponent),
                              coordinate_bits::doubleBits(coordinate_bits::doubleExponent),
                              coordinate_bits::doubleBits(coordinate_bits::doubleExponent)};
    TypeYmmD quadMantissaMask{coordinate_bits::doubleBits(coordinate_bits::doubleMantissa),
                              coordinate_bits::doubleBits(coordinate_bits::doubleMantissa),
                              coordinate_bits::doubleBits(coordinate_bits::doubleMantissa),
                              coordinate_bits::doubleBits(coordinate_bits::doubleMantissa)};
    TypeYmmD quadZero{0.0, 0.0, 0.0, 0.0};
    TypeYmmD quadTwo{2.0, 2.0, 2.0, 2.0};
    TypeYmmD quadLaneMaskAll{coordinate_bits::doubleBits(coordinate_bits::allBits64),
                             coordinate_bits::doubleBits(coordinate_bits::allBits64),
                             coordinate_bits::doubleBits(coordinate_bits::allBits64),
                             coordinate_bits::doubleBits(coordinate_bits::allBits64)};
};

// The one table of the process, read-only.
inline constexpr CoordinateInit coordinateInit{};

} // namespace SIMD
