// The arithmetic every Gaussian pass shares: the tap chain (w(0) x centre,
// then at each distance the tap before and the tap after, each a madd),
// bytes widened to float lanes, sums narrowed to bytes, and the two walks
// that feed the chain float lines: a row line holding a row's channel
// values with the edge pixel repeated count - 1 times on each side, and a
// ring of widened rows for the column passes over a byte temporary.
//
// A chain runs over a group of adjacent floats at once, each block of eight
// with its own accumulator (passBlocks of them in the passes), so that many
// independent multiply-add chains are in flight; each lane still takes its
// own taps in chain order, so a group gives the bits of the per-value rule.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// Eight bytes as the eight float lanes of a block.
inline Block::BlockF32 widenBytes(const std::uint8_t* p)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return Block::lanes32ToF32(Block::Block32{_mm256_cvtepu8_epi32(bytes)});
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    return Block::lanes32ToF32(Block::Block32{_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero)});
#endif
}

// Two B, G, R, A pixels (eight bytes) widened and premultiplied as
// premultiplyPixels converts them, as the eight float lanes of a block:
// C x (A x inverse255) rounded to nearest (halves to even), A kept; the
// premultiplied pixel's bytes as floats. The product stays within 0 ..
// 255.0001, so the rounding needs no bound.
inline Block::BlockF32 premultipliedPixels(const std::uint8_t* p)
{
    const Block::BlockF32 lanes = widenBytes(p);
    const float k = inverse255;
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    const __m256 alpha = _mm256_permute_ps(lanes.whole, 0xFF);
    const __m256 factor = _mm256_blend_ps(_mm256_mul_ps(alpha, _mm256_set1_ps(k)), _mm256_set1_ps(1.0f), 0x88);
    return {_mm256_round_ps(_mm256_mul_ps(lanes.whole, factor), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)};
#else
    const auto half = [&](__m128 pixel) {
        const __m128 alpha = _mm_shuffle_ps(pixel, pixel, 0xFF);
        const __m128 scaled = _mm_mul_ps(alpha, _mm_set1_ps(k));
        // Lane 3 (the alpha) is multiplied by 1.
        const __m128 colours = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        const __m128 factor = _mm_or_ps(_mm_and_ps(colours, scaled), _mm_andnot_ps(colours, _mm_set1_ps(1.0f)));
        return _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_mul_ps(pixel, factor)));
    };
    return {half(lanes.low), half(lanes.high)};
#endif
}

// n bytes (a multiple of 8) as n floats.
inline void widenLine(const std::uint8_t* in, float* out, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; i += Block::floatLanes)
        Block::storeUnalignedF32(out + i, widenBytes(in + i));
}

// Rounded to nearest (halves to even) and held in 0 .. 255 (what cannot be
// converted gives 0), as eight bytes.
inline void storeBytes(std::uint8_t* p, const Block::BlockF32& sums)
{
    const Block::Block32 lanes = Block::roundToLanes32(sums);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m128i low = _mm256_castsi256_si128(lanes.whole), high = _mm256_extracti128_si256(lanes.whole, 1);
#else
    const __m128i low = lanes.low, high = lanes.high;
#endif
    // The signed pack takes INT_MIN to -32768, which the unsigned pack
    // takes to 0.
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
}

// One value by the same rule.
inline std::uint8_t toByte(float value) { return std::uint8_t(std::clamp(Block::roundToInt32(value), 0, 255)); }

// The sums of 8 x Blocks adjacent outputs, block k holding outputs 8k ..
// 8k + 7.
template <int Blocks>
struct Chain {
    static constexpr std::int32_t values = 8 * Blocks;
    Block::BlockF32 block[Blocks];
};
using ChainGroup = Chain<4>;

// The chain of the 8 x Blocks outputs at offset x of the tap lines:
// taps[0] is the centre line, taps[2i - 1] and taps[2i] the lines before
// and after at distance i, each read at the same offset.
template <int Blocks = 4>
Chain<Blocks> chainGroup(const float* const* taps, const float* weights, std::int32_t count, std::ptrdiff_t x)
{
    using namespace Block;
    Chain<Blocks> g;
    const BlockF32 w0 = loadAlignedF32(weights);
    const float* const centre = taps[0] + x;
    for (int k = 0; k < Blocks; ++k)
        g.block[k] = mulF32(w0, loadUnalignedF32(centre + 8 * k));
    for (std::int32_t i = 1; i < count; ++i) {
        const BlockF32 w = loadAlignedF32(weights + 8 * i);
        const float* const before = taps[2 * i - 1] + x;
        const float* const after = taps[2 * i] + x;
        for (int k = 0; k < Blocks; ++k)
            g.block[k] = maddF32(w, loadUnalignedF32(before + 8 * k), g.block[k]);
        for (int k = 0; k < Blocks; ++k)
            g.block[k] = maddF32(w, loadUnalignedF32(after + 8 * k), g.block[k]);
    }
    return g;
}

// The bytes of the sums of a group, each as storeBytes makes it, a few
// blocks to one vector: four blocks (32 bytes) where a block is one
// register, two (16 bytes) below. The saturating packs take the lanes of
// several blocks at once, so a byte costs fewer shuffles than it does
// narrowed a block at a time; each lane is still rounded, packed to 16
// bits and then to 8 bits with saturation, so every byte is storeBytes'.
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
constexpr int packBlocks = 4;
using PackedBytes = __m256i;

inline PackedBytes packBytes(const Block::BlockF32* b)
{
    const __m256i words01 = _mm256_packs_epi32(_mm256_cvtps_epi32(b[0].whole), _mm256_cvtps_epi32(b[1].whole));
    const __m256i words23 = _mm256_packs_epi32(_mm256_cvtps_epi32(b[2].whole), _mm256_cvtps_epi32(b[3].whole));
    // The packs work within each 128-bit half: the half of each block's
    // lanes 0 .. 3, then the half of its lanes 4 .. 7, four bytes apiece.
    const __m256i halves = _mm256_packus_epi16(words01, words23);
    return _mm256_permutevar8x32_epi32(halves, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

inline PackedBytes loadPacked(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void storePacked(std::uint8_t* p, PackedBytes v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
// kept where mask is set, taken from v elsewhere.
inline PackedBytes keepMasked(PackedBytes kept, PackedBytes v, std::uint32_t mask)
{
    const __m256i m = _mm256_set1_epi32(std::int32_t(mask));
    return _mm256_or_si256(_mm256_and_si256(kept, m), _mm256_andnot_si256(m, v));
}
#else
constexpr int packBlocks = 2;
using PackedBytes = __m128i;

inline PackedBytes packBytes(const Block::BlockF32* b)
{
    const Block::Block32 l0 = Block::roundToLanes32(b[0]), l1 = Block::roundToLanes32(b[1]);
    return _mm_packus_epi16(_mm_packs_epi32(l0.low, l0.high), _mm_packs_epi32(l1.low, l1.high));
}

inline PackedBytes loadPacked(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void storePacked(std::uint8_t* p, PackedBytes v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline PackedBytes keepMasked(PackedBytes kept, PackedBytes v, std::uint32_t mask)
{
    const __m128i m = _mm_set1_epi32(std::int32_t(mask));
    return _mm_or_si128(_mm_and_si128(kept, m), _mm_andnot_si128(m, v));
}
#endif

template <int Blocks>
void storeGroupBytes(std::uint8_t* p, const Chain<Blocks>& g)
{
    static_assert(Blocks % packBlocks == 0);
    for (int k = 0; k < Blocks; k += packBlocks)
        storePacked(p + 8 * k, packBytes(g.block + k));
}

template <int Blocks>
void storeGroupFloats(float* p, const Chain<Blocks>& g)
{
    for (int k = 0; k < Blocks; ++k)
        Block::storeUnalignedF32(p + 8 * k, g.block[k]);
}

// The blocks a pass chains at once: eight where a block is one 256-bit
// register (eight accumulators cover the multiply-add latency on both
// ports and still leave registers for the weight), four below, where a
// block is two registers.
constexpr int passBlocks = CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX ? 8 : 4;

// put(x, sums) for the values 0 .. length - 1 (a multiple of 32) of the tap
// lines: wide groups while they fit, then groups of 32.
template <class Put>
void chainLine(const float* const* taps, const float* weights, std::int32_t count, std::int32_t length, Put put)
{
    std::int32_t x = 0;
    for (; x + Chain<passBlocks>::values <= length; x += Chain<passBlocks>::values)
        put(x, chainGroup<passBlocks>(taps, weights, count, x));
    for (; x < length; x += ChainGroup::values)
        put(x, chainGroup<4>(taps, weights, count, x));
}

// A row of pixels of channels bytes each (width of them, then the padded
// columns up to stride) as floats with count - 1 edge pixels before and
// after; the padded columns take the last pixel. taps() are the chain's
// lines: the row itself and the row shifted by -1, +1, -2, +2 ... pixels.
class RowLine {
public:
    RowLine(std::int32_t stride, std::int32_t channels, std::int32_t count)
        : stride_(stride), channels_(channels), margin_(count - 1),
          values_(std::make_unique_for_overwrite<float[]>(std::size_t(stride + 2 * margin_) * std::size_t(channels))),
          taps_(std::size_t(2 * count - 1))
    {
        const float* const centre = values_.get() + std::size_t(margin_) * std::size_t(channels_);
        taps_[0] = centre;
        for (std::int32_t i = 1; i < count; ++i) {
            taps_[std::size_t(2 * i - 1)] = centre - std::ptrdiff_t(i) * channels_;
            taps_[std::size_t(2 * i)] = centre + std::ptrdiff_t(i) * channels_;
        }
    }

    // row holds stride x channels bytes (a multiple of 8).
    void fill(const std::uint8_t* row, std::int32_t width)
    {
        float* const centre = values_.get() + std::size_t(margin_) * std::size_t(channels_);
        widenLine(row, centre, stride_ * channels_);
        repeat(centre, -margin_, 0);
        repeat(centre + std::ptrdiff_t(width - 1) * channels_, 1, stride_ + margin_ - width + 1);
    }

    // As fill for a row of B, G, R, A pixels (channels 4), each pixel
    // premultiplied as it is widened (premultipliedPixels): the row itself
    // is only read.
    void fillPremultiplied(const std::uint8_t* row, std::int32_t width)
    {
        float* const centre = values_.get() + std::size_t(margin_) * std::size_t(channels_);
        const std::int32_t length = stride_ * channels_;
        for (std::int32_t i = 0; i < length; i += Block::floatLanes)
            Block::storeUnalignedF32(centre + i, premultipliedPixels(row + i));
        repeat(centre, -margin_, 0);
        repeat(centre + std::ptrdiff_t(width - 1) * channels_, 1, stride_ + margin_ - width + 1);
    }

    const float* const* taps() const { return taps_.data(); }
    // The floats a row pass walks: the padded row's values.
    std::int32_t length() const { return stride_ * channels_; }

private:
    // Copies the pixel at edge into the pixels from .. to - 1 around it.
    void repeat(float* edge, std::int32_t from, std::int32_t to)
    {
        for (std::int32_t j = from; j < to; ++j)
            std::memcpy(edge + std::ptrdiff_t(j) * channels_, edge, std::size_t(channels_) * sizeof(float));
    }

    std::int32_t stride_, channels_, margin_;
    // Every value is written by fill before a chain reads it.
    std::unique_ptr<float[]> values_;
    std::vector<const float*> taps_;
};

// The row pass over one stripe: every row of the image widened into the
// line, then put(y, x, sums) for each group of values of the padded row
// (sums a Chain of 32 or 64 values). fillLine(line, y) widens row y into
// the line.
template <class RowAt, class FillLine, class Put>
void rowChainsFilledBy(RowAt rowAt, FillLine fillLine, std::int32_t stride, std::int32_t channels, const float* weights,
                       std::int32_t count, const SIMD::ScanY& stripe, Put put)
{
    RowLine line(stride, channels, count);
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        fillLine(line, y);
        // The next row's bytes are asked for while this row's chains run (a
        // group's values are one byte each), so its widening finds them in
        // the cache instead of waiting on memory a row at a time.
        const std::uint8_t* const next = y < stripe.bottom() ? rowAt(y + 1) : nullptr;
        chainLine(line.taps(), weights, count, line.length(), [&](std::int32_t x, const auto& sums) {
            if (next)
                _mm_prefetch(reinterpret_cast<const char*>(next + x), _MM_HINT_T0);
            put(y, x, sums);
        });
    }
}

// The same, each row widened as it stands.
template <class RowAt, class Put>
void rowChains(RowAt rowAt, std::int32_t stride, std::int32_t channels, std::int32_t width, const float* weights,
               std::int32_t count, const SIMD::ScanY& stripe, Put put)
{
    rowChainsFilledBy(
        rowAt, [&](RowLine& line, std::int32_t y) { line.fill(rowAt(y), width); }, stride, channels, weights, count,
        stripe, put);
}

// The column pass over one stripe from float rows: rowAt(r) is row r of the
// temporary (length floats, a multiple of 32); rows beyond the top and
// bottom repeat the edge row.
template <class RowAt, class Put>
void floatColumnChains(RowAt rowAt, std::int32_t length, std::int32_t height, const float* weights, std::int32_t count,
                       const SIMD::ScanY& stripe, Put put)
{
    std::vector<const float*> taps(std::size_t(2 * count - 1));
    const auto at = [&](std::int32_t r) { return rowAt(std::clamp(r, 0, height - 1)); };
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        taps[0] = at(y);
        for (std::int32_t i = 1; i < count; ++i) {
            taps[std::size_t(2 * i - 1)] = at(y - i);
            taps[std::size_t(2 * i)] = at(y + i);
        }
        chainLine(taps.data(), weights, count, length, [&](std::int32_t x, const auto& sums) { put(y, x, sums); });
    }
}

// The column pass over one stripe from byte rows: rowAt(r) is row r of the
// temporary (length bytes, a multiple of 32). The rows are widened once
// into a ring of 2 x count - 1 float rows, a band of columns at a time,
// so each byte is widened once and every tap is a plain load; a row beyond
// the top or bottom is the edge row widened into its own slot. Where the
// ring of a 256-value band fits in 24 KiB (the first-level data cache
// beside the rows read and written), the band is 256 values, so that the
// chains' 2 x count - 1 loads a value are first-level hits; otherwise it
// is as wide as keeps the ring within 256 KiB (the second-level cache): a
// narrow band of a taller ring would only add band overhead.
template <class RowAt, class Put>
void byteColumnChains(RowAt rowAt, std::int32_t length, std::int32_t height, const float* weights, std::int32_t count,
                      const SIMD::ScanY& stripe, Put put)
{
    const std::int32_t span = 2 * count - 1;
    constexpr std::int32_t narrowBand = 256;
    const std::int32_t fit =
        span * narrowBand * 4 <= 24 * 1024 ? narrowBand : std::max((256 * 1024 / 4 / span) / 64 * 64, narrowBand);
    const std::int32_t band = std::min(length, fit);
    // Every slot is widened into before a chain reads it.
    const auto ring = std::make_unique_for_overwrite<float[]>(std::size_t(span) * std::size_t(band));
    std::vector<const float*> taps(static_cast<std::size_t>(span));
    // Row r lives in slot r mod span; at is the slot of row y + d for
    // |d| < span, from the slot of row y.
    const auto slotOf = [&](std::int32_t r) { return ((r % span) + span) % span; };
    const auto at = [&](std::int32_t slot, std::int32_t d) {
        std::int32_t s = slot + d;
        s += s < 0 ? span : 0;
        s -= s >= span ? span : 0;
        return ring.get() + std::size_t(s) * std::size_t(band);
    };
    for (std::int32_t x0 = 0; x0 < length; x0 += band) {
        const std::int32_t n = std::min(band, length - x0);
        const auto widen = [&](std::int32_t r) {
            widenLine(rowAt(std::clamp(r, 0, height - 1)) + x0, at(slotOf(r), 0), n);
        };
        for (std::int32_t r = stripe.top() - (count - 1); r < stripe.top() + count - 1; ++r)
            widen(r);
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            widen(y + count - 1);
            const std::int32_t slot = slotOf(y);
            taps[0] = at(slot, 0);
            for (std::int32_t i = 1; i < count; ++i) {
                taps[std::size_t(2 * i - 1)] = at(slot, -i);
                taps[std::size_t(2 * i)] = at(slot, i);
            }
            chainLine(taps.data(), weights, count, n, [&](std::int32_t x, const auto& sums) { put(y, x0 + x, sums); });
        }
    }
}

// The two passes of a blur with the temporary kept in cache. First each
// stripe row-blurs into the temporary its first and last count - 1 rows,
// the only rows of it that other stripes' column taps reach. Once every
// stripe has done that, each stripe row-blurs its other rows a chunk at a
// time into a ring of its own and column-blurs the image rows whose taps
// are then all there, before it reads the next chunk. A stripe reads and
// writes only its own image rows, and writes a row only after it has
// row-blurred every row within count - 1 of it, so the image is blurred in
// place; every row is row-blurred once by the same chain, so the bytes are
// those of the whole row pass followed by the whole column pass.
//
// A row is what tempRow(r) gives for row r of the temporary: a pointer to
// its rowLength elements, or for a temporary of several planes the planes'
// pointers of the row. ringRow(slot) makes the same kind of row of a ring
// slot of rowLength elements. rows(first, last, rowAt) row-blurs image rows
// first .. last into rowAt(y); columns(first, last, rowAt) column-blurs
// image rows first .. last from rowAt(r), 0 <= r < height.
template <class Element, class TempRow, class RingRow, class Rows, class Columns>
void runStripedGaussianPasses(bool parallel, std::int32_t height, std::int32_t count, std::int32_t rowLength,
                              TempRow tempRow, RingRow ringRow, Rows rows, Columns columns)
{
    using Row = decltype(tempRow(0));
    const std::int32_t margin = count - 1;
    const StripePlan plan(parallel, 0, height);
    // About 1 MiB of ring a stripe: its rows stay in the caches between the
    // row pass that writes them and the column pass that reads them. Each
    // chunk's column pass widens count - 1 rows of the chunk before again,
    // so a chunk is at least 32 rows.
    const std::int32_t rowBytes = rowLength * std::int32_t(sizeof(Element));
    const std::int32_t chunk = std::clamp((1 << 20) / rowBytes - 2 * margin, 32, 512);
    const std::int32_t slots = chunk + 2 * margin;
    // The rows a stripe row-blurs into its ring: top + margin .. bottom -
    // margin, at most slots of them at a time.
    const auto ringRowsOf = [&](const SIMD::ScanY& stripe) {
        return std::min(slots, std::max(0, stripe.bottom() + 1 - 2 * margin - stripe.top()));
    };
    // Every ring is made before the first join, so a failed allocation
    // leaves the image unchanged (this pass writes only the temporary).
    // Every ring row is written before it is read: no need to clear it.
    std::vector<std::unique_ptr<Element[]>> rings(std::size_t(plan.count()));
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t index) {
        if (const std::int32_t ringRows = ringRowsOf(stripe); ringRows > 0)
            rings[std::size_t(index)] =
                std::make_unique_for_overwrite<Element[]>(std::size_t(ringRows) * std::size_t(rowLength));
        const std::int32_t top = stripe.top(), end = stripe.bottom() + 1;
        const std::int32_t headEnd = std::min(top + margin, end), tailStart = std::max(end - margin, headEnd);
        if (top < headEnd)
            rows(top, headEnd - 1, tempRow);
        if (tailStart < end)
            rows(tailStart, end - 1, tempRow);
    });
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t index) {
        const std::int32_t top = stripe.top(), bottom = stripe.bottom();
        // The rows this stripe row-blurs now: first .. end - 1.
        const std::int32_t first = top + margin, end = bottom + 1 - margin;
        if (first >= end) {
            columns(top, bottom, tempRow);
            return;
        }
        const std::int32_t ringRows = ringRowsOf(stripe);
        Element* const ring = rings[std::size_t(index)].get();
        const auto rowAt = [&](std::int32_t r) -> Row {
            return r >= first && r < end ? ringRow(ring + std::size_t((r - first) % ringRows) * std::size_t(rowLength))
                                         : tempRow(r);
        };
        // Row out is the next to column-blur; once rows up to done - 1 are
        // there, every row up to done - 1 - margin has its taps.
        std::int32_t out = top;
        for (std::int32_t done = first; done < end;) {
            const std::int32_t next = std::min(done + chunk, end);
            rows(done, next - 1, rowAt);
            done = next;
            const std::int32_t last = done == end ? bottom : done - 1 - margin;
            columns(out, last, rowAt);
            out = last + 1;
        }
    });
}

// The same over a temporary whose row is one pointer to its elements.
template <class Element, class TempRow, class Rows, class Columns>
void runStripedGaussianPasses(bool parallel, std::int32_t height, std::int32_t count, std::int32_t rowLength,
                              TempRow tempRow, Rows rows, Columns columns)
{
    runStripedGaussianPasses<Element>(
        parallel, height, count, rowLength, tempRow, [](Element* slot) { return slot; }, rows, columns);
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
