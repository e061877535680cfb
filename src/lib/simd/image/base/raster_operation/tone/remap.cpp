/*
 * Replaces image bytes through 256-entry tables, in place. remapRows32 turns the set of non-null
 * tables into a number from 0 to 15 and picks the row function built for that set, which the
 * stripes then run on their rows; remapRows8 has one table, needs no such choice and keeps its
 * loop inline. The tables and the shield are only read, so the stripes take no lock.
 */
#include "lib/simd/image/base/raster_operation/tone/remap.h"

#include "lib/simd/coordinate/stripe_plan.h"

#include <array>
#include <utility>

namespace SIMD::Raster {

bool isIdentityTable(const std::uint8_t* table)
{
    for (int v = 0; v < 256; ++v)
        if (table[v] != v)
            return false;
    return true;
}

void remapRows8(ImageSource8& image, const std::uint8_t* table, const ImageSource8* shield)
{
    const std::int32_t width = image.width();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint8_t* const row = image.row(y);
            const std::uint8_t* const guard = shield ? shield->row(y) : nullptr;
            for (std::int32_t x = 0; x < width; ++x)
                if (!guard || guard[x] != 0)
                    row[x] = table[row[x]];
        }
    });
}

namespace {

// One row with the tables of the channels in Channels (bit c: byte c); the
// channel set is fixed per instance so that no byte tests for its table.
template <unsigned Channels>
void remapRow32(std::uint32_t* row, const std::uint32_t* guard, std::int32_t width,
                const std::uint8_t* const (&tables)[4])
{
    for (std::int32_t x = 0; x < width; ++x) {
        if (guard && guard[x] != 0xFFFFFFFFu)
            continue;
        std::uint32_t p = row[x];
        // Each round clears byte c and fills it from its own table, so the channels do not affect
        // one another.
        for (int c = 0; c < 4; ++c)
            if (Channels >> c & 1)
                p = (p & ~(0xFFu << 8 * c)) | std::uint32_t(tables[c][(p >> 8 * c) & 0xFF]) << 8 * c;
        row[x] = p;
    }
}

using RowRemap = void (*)(std::uint32_t*, const std::uint32_t*, std::int32_t, const std::uint8_t* const (&)[4]);

template <unsigned... Sets>
constexpr std::array<RowRemap, sizeof...(Sets)> rowRemaps(std::integer_sequence<unsigned, Sets...>)
{
    return {&remapRow32<Sets>...};
}

// Entry i is the instance for set i, since the sequence counts from 0 to 15; remapRows32 relies on
// this to index by its bit set.
constexpr auto rowRemapBySet = rowRemaps(std::make_integer_sequence<unsigned, 16>{});

} // namespace

void remapRows32(ImageSource32& image, const std::uint8_t* const (&tables)[4], const ImageSource32* shield)
{
    const std::int32_t width = image.width();
    // Tables for B and R alone set bits 0 and 2, so channels = 5 and remapRow32<5> runs; with four
    // null tables instance 0 stores the pixels back unchanged.
    unsigned channels = 0;
    for (unsigned c = 0; c < 4; ++c)
        channels |= tables[c] ? 1u << c : 0u;
    const RowRemap remapRow = rowRemapBySet[channels];
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y)
            remapRow(image.row(y), shield ? shield->row(y) : nullptr, width, tables);
    });
}

} // namespace SIMD::Raster
