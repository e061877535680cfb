// 32-bit two's-complement lane arithmetic without signed overflow: the
// coordinate lanes wrap, and these are the one place that says how.
#pragma once

#include <cstdint>

namespace SIMD {

constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapAbs(std::int32_t a) { return a < 0 ? wrapSub(0, a) : a; }

} // namespace SIMD
