// The running sums of the box passes: whole sums of the 2b + 1 values around
// each output along a line, the ends repeated, and their narrowing to bytes
// as q(sum x c). The values are bytes, so the sums are exact 32-bit
// integers (below 2^24 for every radius boxRadii gives) and equal float
// running sums or direct sums alike; the float products are those of the
// per-value rule, whichever lanes compute them.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_int32.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// The four bytes of a word as the four 32-bit lanes of a register.
inline __m128i widenWord(const std::uint8_t* p)
{
    std::int32_t word;
    std::memcpy(&word, p, 4);
    const __m128i v = _mm_cvtsi32_si128(word);
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_SSE41
    return _mm_cvtepu8_epi32(v);
#else
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero);
#endif
}

// The sums along one row of length pixels of Channels interleaved bytes:
// sums[x x Channels + c] is the sum of channel c over the pixels x - b ..
// x + b, the end pixels repeated. The row is first laid into a line with
// b + 1 copies of the first pixel before it and b copies of the last pixel
// after it, so the running sum needs no edge tests.
template <int Channels>
class BoxRowSums {
public:
    BoxRowSums(std::int32_t length, std::int32_t b)
        : length_(length), b_(b), line_(std::size_t(length + 2 * b + 1) * Channels + 4),
          sums_(std::size_t(length) * Channels + 8)
    {
    }

    const std::int32_t* sum(const std::uint8_t* row)
    {
        constexpr std::size_t ch = Channels;
        std::uint8_t* const line = line_.data();
        const std::size_t front = std::size_t(b_) + 1, length = std::size_t(length_);
        for (std::size_t j = 0; j < front; ++j)
            std::memcpy(line + j * ch, row, ch);
        std::memcpy(line + front * ch, row, length * ch);
        for (std::size_t j = 0; j < std::size_t(b_); ++j)
            std::memcpy(line + (front + length + j) * ch, row + (length - 1) * ch, ch);
        // Output x is the sum of line pixels x + 1 .. x + 2b + 1.
        const std::size_t span = 2 * std::size_t(b_) + 1;
        std::int32_t* const sums = sums_.data();
        if constexpr (Channels == 1) {
            std::int32_t s = 0;
            for (std::size_t j = 1; j <= span; ++j)
                s += line[j];
            sums[0] = s;
            for (std::size_t x = 1; x < length; ++x) {
                s += std::int32_t(line[x + span]) - std::int32_t(line[x]);
                sums[x] = s;
            }
        } else {
            static_assert(Channels == 4);
            __m128i s = _mm_setzero_si128();
            for (std::size_t j = 1; j <= span; ++j)
                s = _mm_add_epi32(s, widenWord(line + 4 * j));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), s);
            for (std::size_t x = 1; x < length; ++x) {
                s = _mm_add_epi32(s, _mm_sub_epi32(widenWord(line + 4 * (x + span)), widenWord(line + 4 * x)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * x), s);
            }
        }
        return sums;
    }

private:
    std::int32_t length_, b_;
    std::vector<std::uint8_t> line_;
    std::vector<std::int32_t> sums_;
};

// Down n adjacent byte columns at once, row by row (height rows, row(y) the
// address of the first column in row y): emit(y, sums) takes the n sums of
// output row y. The sums of eight columns move together in one block.
template <class Row, class Emit>
void boxColumns(std::int32_t n, std::int32_t height, std::int32_t b, Row row, Emit emit)
{
    using namespace Block;
    const auto at = [&](std::int64_t y) { return row(std::int32_t(std::clamp<std::int64_t>(y, 0, height - 1))); };
    std::vector<std::int32_t> sums(std::size_t(n) + 8, 0);
    std::int32_t* const s = sums.data();
    const std::int32_t blocks = n / 8 * 8;
    // The window of output 0: b copies of row 0, then rows 0 .. b, the part
    // past the end taken as the last row.
    const auto add = [&](const std::uint8_t* entering, const std::uint8_t* leaving) {
        std::int32_t i = 0;
        for (; i < blocks; i += 8) {
            Block32 v = addLanes32(loadUnaligned(s + i), widenBytesToLanes32(entering + i));
            if (leaving)
                v = subLanes32(v, widenBytesToLanes32(leaving + i));
            storeUnaligned(s + i, v);
        }
        for (; i < n; ++i)
            s[i] += entering[i] - (leaving ? leaving[i] : 0);
    };
    for (std::int32_t k = 0; k < b; ++k)
        add(at(0), nullptr);
    for (std::int64_t y = 0; y <= b; ++y)
        add(at(y), nullptr);
    for (std::int32_t y = 0; y < height; ++y) {
        if (y > 0)
            add(at(std::int64_t(y) + b), at(std::int64_t(y) - b - 1));
        emit(y, static_cast<const std::int32_t*>(s));
    }
}

// q(sum x c) rounded to nearest, halves to even, held in 0 .. 255.
inline std::uint8_t boxByteEven(std::int32_t sum, float c) { return toByte(float(sum) * c); }

// The same with halves rounded away from zero.
inline std::uint8_t boxByteAway(std::int32_t sum, float c)
{
    return std::uint8_t(std::clamp(std::round(float(sum) * c), 0.0f, 255.0f));
}

// Values from .. to - 1 of sums to bytes, halves to even: eight a block
// while whole blocks fit, then one at a time.
inline void boxBytesEven(const std::int32_t* sums, std::int32_t from, std::int32_t to, float c, std::uint8_t* out)
{
    using namespace Block;
    const BlockF32 factor = broadcastF32(c);
    std::int32_t i = from;
    for (; i + 8 <= to; i += 8)
        storeBytes(out + i, mulF32(lanes32ToF32(loadUnaligned(sums + i)), factor));
    for (; i < to; ++i)
        out[i] = boxByteEven(sums[i], c);
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
