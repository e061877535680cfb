/*
 * Maps image tones through a 256-entry table, in place. thresholdTable makes the table, and the
 * row functions only read it, so stripes running side by side can share it. The 8-bit and RGB
 * paths look up each byte by itself, while the CMYK and hue types work on blocks of eight pixels
 * and leave the end of a row to thresholdPixel. cmykBlock and hueBlock restate cmykPixel and
 * huePixel step by step, so a change to one of a pair belongs in the other too, or a pixel's
 * result would depend on its column.
 */
#include "lib/simd/image/base/raster_operation/tone/threshold_stretch.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_float_select.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

// With lo = 100 and hi = 104 the step is 63.75: entries 101, 102 and 103 become 63, 127 and 191,
// and 104 onwards 255. With lo = hi there is no ramp and entry lo itself is 255, because the last
// loop starts at hi.
ThresholdTable thresholdTable(std::uint8_t lo, std::uint8_t hi)
{
    ThresholdTable table{};
    // True only when an entry lies strictly between lo and hi, which also keeps the divisor hi -
    // lo from being 0.
    if (lo + 1 < hi) {
        // A running sum, not (j - lo) x step: it falls slightly short, so a
        // whole-number product can give the entry below it.
        const double step = 255.0 / double(hi - lo);
        double v = step;
        for (int j = lo + 1; j < hi; ++j) {
            table[j] = v > 255.0 ? 255 : std::uint8_t(v);
            v += step;
        }
    }
    for (int j = hi; j < 256; ++j)
        table[j] = 255;
    return table;
}

namespace {

using SIMD::Block::madd;
using SIMD::Block::roundToInt32;

// The scalar and the block code both multiply by these rounded reciprocals. Dividing by 255 or 3
// in one of them would round some values differently and could shift a table index or an output
// byte.
constexpr float k = 1.0f / 255.0f;
constexpr float third = 1.0f / 3.0f;

// Clamps while still signed: a negative value cast first would become a huge unsigned one, and its
// bits would spill into the neighbouring channels when shifted.
std::uint32_t clampedByte(std::int32_t v) { return std::uint32_t(std::clamp(v, 0, 255)); }

// A model value in 0 .. 1 as a byte: madd(v, 255, 0.5) rounded, so the
// added half moves values the plain rounding would keep; NaN gives 0.
std::uint32_t modelByte(float v) { return clampedByte(roundToInt32(madd(v, 255.0f, 0.5f))); }

// Each channel keeps its ratio to the largest one, which moves to newTop. For B, G, R = 50, 100,
// 200 the key is 55; if its entry is 0, newTop is 255, f is 0.75, 0.5 and 0, and the result is 64,
// 128 (127.5 to even) and 255.
std::uint32_t cmykPixel(std::uint32_t pixel, const ThresholdTable& table)
{
    const std::int32_t channel[3] = {std::int32_t(pixel & 0xFF), std::int32_t(pixel >> 8 & 0xFF),
                                     std::int32_t(pixel >> 16 & 0xFF)};
    const std::int32_t mx = std::max({channel[0], channel[1], channel[2]});
    std::uint32_t out = pixel & 0xFF000000u;
    // Black has to leave here, since 255 - key is 0 for it and divides below.
    if (mx == 0)
        return out;
    const std::int32_t key = 255 - mx;
    const float newTop = float(255 - table[std::size_t(key)]);
    for (int c = 0; c < 3; ++c) {
        const float f = float(255 - channel[c] - key) / float(255 - key);
        out |= clampedByte(roundToInt32((1.0f - f) * newTop)) << 8 * c;
    }
    return out;
}

// Splits the pixel into hue h, chroma c and base m, with the tabled tone x in place of the old
// one. HSV example for R, G, B = 200, 100, 50 with entry 200 at 255: h = 1/3, s = 0.75, x = 1, so
// c = 0.75, m = 0.25, z = 1/3, and the channels come out as 1, 0.5 and 0.25, or 255, 128 and 64.
std::uint32_t huePixel(std::uint32_t pixel, StretchThresholdType type, const ThresholdTable& table)
{
    const std::int32_t bi = std::int32_t(pixel & 0xFF), gi = std::int32_t(pixel >> 8 & 0xFF),
                       ri = std::int32_t(pixel >> 16 & 0xFF);
    const float r = float(ri) * k, g = float(gi) * k, b = float(bi) * k;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    // A pixel with alpha 0 counts as having no hue even when its channels differ, so all three
    // come out equal to m. The test on d also guards the divisions by d.
    const bool hasHue = (pixel >> 24) != 0 && d != 0.0f;
    float h = 0.0f;
    if (hasHue) {
        // On a tie the order of tests picks the formula: red first, then green, then blue.
        // hueBlock keeps the same precedence.
        if (mx == r) {
            h = (g - b) / d;
            if (h < 0.0f)
                h = h + 6.0f;
        } else if (mx == g) {
            h = (b - r) / d + 2.0f;
        } else {
            h = (r - g) / d + 4.0f;
        }
    }
    // z: 1 - |h mod 2 - 1|, the middle channel's share of the chroma.
    float z = 0.0f;
    if (hasHue)
        z = 1.0f - std::fabs(madd(-2.0f, std::floor(h * 0.5f), h) - 1.0f);

    float c = 0.0f, m = 0.0f;
    switch (type) {
    case StretchThresholdType::HSV: {
        const float s = mx == 0.0f ? 0.0f : d / mx;
        const float x = float(table[std::size_t(std::max({ri, gi, bi}))]) * k;
        c = x * s;
        m = x - c;
        break;
    }
    case StretchThresholdType::HLS: {
        const float lightness = (mx + mn) * 0.5f;
        // A black pixel gives 0 / 0: NaN, which every channel turns into 0.
        const float s = lightness == 1.0f ? 0.0f : d / (1.0f - std::fabs(madd(lightness, 2.0f, -1.0f)));
        const float x = float(table[std::size_t(roundToInt32(lightness * 255.0f))]) * k;
        // The room for chroma shrinks towards both ends: x = 0.5 allows c = s, x = 0 or 1 allows
        // none. With m set c / 2 below x, the largest and smallest channels average to x again.
        c = (1.0f - std::fabs(madd(x, 2.0f, -1.0f))) * s;
        m = madd(c, -0.5f, x);
        break;
    }
    default: { // HSI
        const float intensity = ((r + g) + b) * third;
        const float s = intensity == 0.0f ? 0.0f : 1.0f - mn / intensity;
        const float x = float(table[std::size_t(roundToInt32(intensity * 255.0f))]) * k;
        // Dividing by 1 + z makes the three channels m, m + c and m + z x c add up to 3x, so their
        // mean is the new intensity. Single channels can pass 1: pure red has s = 1 and z = 0, so
        // x = 1 gives red 3, which modelByte holds to 255.
        c = ((3.0f * x) * s) / (1.0f + z);
        m = (1.0f - s) * x;
        break;
    }
    }

    float rr = m, gg = m, bb = m;
    if (hasHue) {
        const float big = m + c, mid = m + z * c;
        switch (std::int32_t(std::floor(std::min(h, 5.0f)))) {
        case 0: rr = big, gg = mid; break;
        case 1: rr = mid, gg = big; break;
        case 2: gg = big, bb = mid; break;
        case 3: gg = mid, bb = big; break;
        case 4: rr = mid, bb = big; break;
        default: rr = big, bb = mid; break;
        }
    }
    return (pixel & 0xFF000000u) | modelByte(rr) << 16 | modelByte(gg) << 8 | modelByte(bb);
}

using namespace SIMD::Block;

// The table entries of eight index lanes (each 0 .. 255) as floats, times
// scale.
BlockF32 tableLanes(const Block32& index, const ThresholdTable& table, float scale = k)
{
    // The lookup goes through memory one lane at a time, and the aligned store and load need the
    // 32-byte alignment. The mask on the index keeps the read inside the table whatever the lane
    // holds.
    alignas(32) std::uint32_t at[8];
    alignas(32) float value[8];
    storeAligned(at, index);
    for (int i = 0; i < 8; ++i)
        value[i] = float(table[at[i] & 0xFF]) * scale;
    return loadAlignedF32(value);
}

// cmykPixel for eight pixels. max - c and max are the rule's 255 - c - K and
// 255 - K, exact in floats.
Block32 cmykBlock(const Block32& pixels, const ThresholdTable& table)
{
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    const BlockF32 channel[3] = {lanes32ToF32(bitAnd(pixels, byte)),
                                 lanes32ToF32(bitAnd(shiftRightLanes32<8>(pixels), byte)),
                                 lanes32ToF32(bitAnd(shiftRightLanes32<16>(pixels), byte))};
    const BlockF32 top = maxF32(maxF32(channel[2], channel[1]), channel[0]);
    const BlockF32 full = broadcastF32(255.0f);
    // Scale 1 leaves the entries in 0 .. 255, because this rule works in byte units and not in 0
    // .. 1.
    const BlockF32 newTop = subF32(full, tableLanes(roundToLanes32(subF32(full, top)), table, 1.0f));
    Block32 out = bitAnd(pixels, broadcast<std::uint32_t>(0xFF000000u));
    for (int c = 0; c < 3; ++c) {
        const BlockF32 f = divF32(subF32(top, channel[c]), top);
        const Block32 value = roundToByteLanes32(mulF32(subF32(broadcastF32(1.0f), f), newTop));
        out = bitOr(out, c == 0 ? value : c == 1 ? shiftLeftLanes32<8>(value) : shiftLeftLanes32<16>(value));
    }
    // Black (max 0) stays black: 0 / 0 is not a number there.
    const Block32 black = maskToLanes32(equalF32(top, broadcastF32(0.0f)));
    return blend(out, bitAnd(pixels, broadcast<std::uint32_t>(0xFF000000u)), black);
}

// huePixel for eight pixels: every branch computed for every lane and kept
// where its test holds; lanes without a hue take the base m.
Block32 hueBlock(const Block32& pixels, StretchThresholdType type, const ThresholdTable& table)
{
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    const BlockF32 scale = broadcastF32(k), zero = broadcastF32(0.0f), one = broadcastF32(1.0f);
    const BlockF32 half = broadcastF32(0.5f), two = broadcastF32(2.0f);
    const Block32 bi = bitAnd(pixels, byte), gi = bitAnd(shiftRightLanes32<8>(pixels), byte),
                  ri = bitAnd(shiftRightLanes32<16>(pixels), byte);
    const BlockF32 r = mulF32(lanes32ToF32(ri), scale), g = mulF32(lanes32ToF32(gi), scale),
                   b = mulF32(lanes32ToF32(bi), scale);
    const BlockF32 mx = maxF32(maxF32(r, g), b), mn = minF32(minF32(r, g), b);
    const BlockF32 d = subF32(mx, mn);
    const BlockF32 alpha = lanes32ToF32(shiftRightLanes32<24>(pixels));
    // Selecting the first mask where the second holds acts as a logical and: d above 0 and alpha
    // above 0.
    const BlockF32 hasHue = blendF32(zero, lessF32(zero, d), lessF32(zero, alpha));
    BlockF32 h = zero, z = zero;
    if (anyF32(hasHue)) {
        BlockF32 hr = divF32(subF32(g, b), d);
        hr = blendF32(hr, addF32(hr, broadcastF32(6.0f)), lessF32(hr, zero));
        const BlockF32 hg = addF32(divF32(subF32(b, r), d), two);
        const BlockF32 hb = addF32(divF32(subF32(r, g), d), broadcastF32(4.0f));
        // The outermost blend wins, so red goes over green and green over blue, as in the scalar
        // chain of tests.
        h = blendF32(blendF32(hb, hg, equalF32(mx, g)), hr, equalF32(mx, r));
        // Lanes with d = 0 have divided by 0 above; this clears their h. Their wrapped value is
        // then 0 and z = 1 - |0 - 1| = 0, the value huePixel uses without a hue, which HSI needs
        // in its 1 + z.
        h = blendF32(zero, h, hasHue);
        // h is not negative by now, so truncating equals the floor of the scalar code.
        const BlockF32 wrapped = maddF32(broadcastF32(-2.0f), truncateF32(mulF32(h, half)), h);
        z = subF32(one, absF32(subF32(wrapped, one)));
    }
    BlockF32 c, m;
    switch (type) {
    case StretchThresholdType::HSV: {
        // The division runs in every lane, and the blend drops the 0 / 0 of black ones.
        const BlockF32 s = blendF32(divF32(d, mx), zero, equalF32(mx, zero));
        const BlockF32 top = maxF32(maxF32(lanes32ToF32(ri), lanes32ToF32(gi)), lanes32ToF32(bi));
        const BlockF32 x = tableLanes(roundToLanes32(top), table);
        c = mulF32(x, s);
        m = subF32(x, c);
        break;
    }
    case StretchThresholdType::HLS: {
        const BlockF32 lightness = mulF32(addF32(mx, mn), half);
        const BlockF32 s = blendF32(divF32(d, subF32(one, absF32(maddF32(lightness, two, broadcastF32(-1.0f))))), zero,
                                    equalF32(lightness, one));
        const BlockF32 x = tableLanes(roundToLanes32(mulF32(lightness, broadcastF32(255.0f))), table);
        c = mulF32(subF32(one, absF32(maddF32(x, two, broadcastF32(-1.0f)))), s);
        m = maddF32(c, broadcastF32(-0.5f), x);
        break;
    }
    default: {
        const BlockF32 intensity = mulF32(addF32(addF32(r, g), b), broadcastF32(third));
        const BlockF32 s = blendF32(subF32(one, divF32(mn, intensity)), zero, equalF32(intensity, zero));
        const BlockF32 x = tableLanes(roundToLanes32(mulF32(intensity, broadcastF32(255.0f))), table);
        c = divF32(mulF32(mulF32(broadcastF32(3.0f), x), s), addF32(one, z));
        m = mulF32(subF32(one, s), x);
        break;
    }
    }
    BlockF32 rr = m, gg = m, bb = m;
    if (anyF32(hasHue)) {
        const BlockF32 big = addF32(m, c), mid = addF32(m, mulF32(z, c));
        const BlockF32 sector = truncateF32(minF32(h, broadcastF32(5.0f)));
        // Without the hasHue mask, lanes whose h was cleared to 0 would pass as sector 0 and be
        // coloured as reds.
        const auto in = [&](float n) { return blendF32(zero, equalF32(sector, broadcastF32(n)), hasHue); };
        const BlockF32 s0 = in(0.0f), s1 = in(1.0f), s2 = in(2.0f), s3 = in(3.0f), s4 = in(4.0f), s5 = in(5.0f);
        // A lane is in at most one sector, so the nesting order has no effect; a lane in none
        // keeps m.
        rr = blendF32(blendF32(blendF32(blendF32(rr, big, s0), mid, s1), mid, s4), big, s5);
        gg = blendF32(blendF32(blendF32(blendF32(gg, mid, s0), big, s1), big, s2), mid, s3);
        bb = blendF32(blendF32(blendF32(blendF32(bb, mid, s2), big, s3), big, s4), mid, s5);
    }
    const BlockF32 full = broadcastF32(255.0f);
    const auto toByte = [&](const BlockF32& v) { return roundToByteLanes32(maddF32(v, full, half)); };
    return bitOr(bitAnd(pixels, broadcast<std::uint32_t>(0xFF000000u)),
                 bitOr(toByte(bb), bitOr(shiftLeftLanes32<8>(toByte(gg)), shiftLeftLanes32<16>(toByte(rr)))));
}

// Applies rule to each pixel by itself and writes it back, so rows can be split in any way. The
// rule runs from several stripes at once and must not change shared state. bottom() is inclusive.
template <class Pixel, class Rule>
void stridedRows(ImageSource<Pixel, 1>& image, Rule rule)
{
    const std::int32_t pixels = image.stridePixels();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            Pixel* const row = image.row(y);
            for (std::int32_t x = 0; x < pixels; ++x)
                row[x] = rule(row[x]);
        }
    });
}

} // namespace

std::uint32_t thresholdPixel(std::uint32_t pixel, StretchThresholdType type, const ThresholdTable& table)
{
    switch (type) {
    case StretchThresholdType::RGB:
        return (pixel & 0xFF000000u) | std::uint32_t(table[pixel >> 16 & 0xFF]) << 16 |
               std::uint32_t(table[pixel >> 8 & 0xFF]) << 8 | table[pixel & 0xFF];
    case StretchThresholdType::CMYK: return cmykPixel(pixel, table);
    // Takes HSV, HLS and HSI; huePixel handles any type other than the first two of these as HSI.
    default: return huePixel(pixel, type, table);
    }
}

void thresholdRows(ImageSource8& image, const ThresholdTable& table)
{
    stridedRows(image, [&](std::uint8_t v) { return table[v]; });
}

void thresholdRows(ImageSource32& image, StretchThresholdType type, const ThresholdTable& table)
{
    if (type == StretchThresholdType::RGB) {
        stridedRows(image, [&](std::uint32_t p) { return thresholdPixel(p, type, table); });
        return;
    }
    const bool key = type == StretchThresholdType::CMYK;
    const std::int32_t pixels = image.stridePixels();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            std::int32_t x = 0;
            // A stride of 21 pixels gives two blocks for 0 .. 15 and leaves 16 .. 20 to the scalar
            // loop. Comparing the remaining count keeps a block from reaching past the stride.
            for (; pixels - x >= 8; x += 8) {
                const Block32 block = loadUnaligned(row + x);
                storeUnaligned(row + x, key ? cmykBlock(block, table) : hueBlock(block, type, table));
            }
            for (; x < pixels; ++x)
                row[x] = thresholdPixel(row[x], type, table);
        }
    });
}

} // namespace SIMD::Raster
