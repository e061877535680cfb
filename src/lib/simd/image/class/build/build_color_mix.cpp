// The colour-mix rules and the one kernel template of the colour-mix
// passes, instantiated per fill variant and rule (the rule's form follows
// from the fill), and the run loops that pick the instantiation.
#include "lib/simd/image/class/build/build_color_mix.h"

#include "lib/simd/error/raster_assert.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace SIMD::Raster::Build {

namespace {

// The shift binds tighter than the mask: 0x11223344 with a shift of 8 gives 0x33.
std::uint32_t byteOf(const std::uint32_t& color, const int& shift) { return color >> shift & 0xFF; }

// Each colour is weighted by the other's distance, so the nearer one dominates, and by its own
// count. With d1 = 1, d2 = 3 and counts of 1, f is 3 * 255 / 4 = 191 and the weights are 192 and
// 64; bytes 200 and 100 then mix to 175.
template <MixForm form>
void blend(std::uint32_t& result, const std::uint32_t& c1, const std::int64_t& d1, const std::int64_t& k1,
           const std::uint32_t& c2, const std::int64_t& d2, const std::int64_t& k2)
{
    // The simple form keeps these equal halves and ignores distances and counts; bytes 255 and 0
    // give 127.
    std::uint32_t w1 = 128, w2 = 128;
    if constexpr (form == MixForm::Weighted) {
        // The counts; the stages never pass one below 1.
        const std::int64_t& a1 = k1;
        const std::int64_t& a2 = k2;
        SIMD_ASSERT(0 < a1 && 0 < a2);
        const std::int64_t a = d1 * k2;
        const std::int64_t b = d2 * k1;
        // A distance of 0 means the pixel lies on that colour. Leaving here, and for b below, also
        // guarantees that the divisor a + b is above 0.
        if (a == 0) {
            result = c1;
            return;
        }
        if (b == 0) {
            result = c2;
            return;
        }
        const auto f = std::uint8_t(b * 255 / (a + b));
        if (f == 255) {
            result = c1;
            return;
        }
        // Integer division gives 0 once a exceeds 254 times b, for instance at distances 300 and 1
        // with equal counts. Returning c2 avoids the 1/256 of c1 that the weights below would
        // leave in.
        if (f == 0) {
            result = c2;
            return;
        }
        // The weights add up to 256, which makes the shift by 8 an exact division and returns a
        // colour mixed with itself unchanged.
        w1 = f + 1u;
        w2 = 255u - f;
    }
    // Only the low three bytes are mixed, so a blended result has a top byte of 0, while the early
    // returns above pass on the top byte of their colour.
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((byteOf(c1, shift) * w1 + byteOf(c2, shift) * w2) >> 8) << shift;
    result = mixed;
}

// Serves as a brightness order for choosing which colour is the dark one. The top byte is
// included, so colours that differ there are ordered by it too.
std::int32_t byteSum(const std::uint32_t& color)
{
    return std::int32_t(byteOf(color, 0) + byteOf(color, 8) + byteOf(color, 16) + byteOf(color, 24));
}

// Each enumerator stands for one static rule of BuildColorMix, so a rule can be a template
// argument and the choice is made once per pass instead of once per pixel.
enum class MixRule {
    FullBlend,
    LightSideRelative,
    CentredRelative,
    DarkSideRelative,
    LightSideAbsolute,
    CentredAbsolute,
    DarkSideAbsolute,
};

constexpr bool isRelative(const MixRule& rule)
{
    return rule == MixRule::LightSideRelative || rule == MixRule::CentredRelative || rule == MixRule::DarkSideRelative;
}

// The first pass hands over the darker colour as c1. Which side holds a plain band therefore
// depends on the colours and not on which slot found them.
template <MixRule rule, MixForm form>
void applyRule(const std::int32_t& P, std::uint32_t& result, const std::uint32_t& c1, const std::int32_t& d1,
               const std::int64_t& k1, const std::uint32_t& c2, const std::int32_t& d2, const std::int64_t& k2)
{
    if constexpr (rule == MixRule::FullBlend)
        BuildColorMix::fullBlend<form>(P, result, c1, d1, k1, c2, d2, k2);
    else if constexpr (rule == MixRule::LightSideRelative)
        BuildColorMix::lightSideRelative<form>(P, result, c1, d1, k1, c2, d2, k2);
    else if constexpr (rule == MixRule::CentredRelative)
        BuildColorMix::centredRelative<form>(P, result, c1, d1, k1, c2, d2, k2);
    else if constexpr (rule == MixRule::DarkSideRelative)
        BuildColorMix::darkSideRelative<form>(P, result, c1, d1, k1, c2, d2, k2);
    else if constexpr (rule == MixRule::LightSideAbsolute)
        BuildColorMix::lightSideAbsolute<form>(P, result, c1, d1, k1, c2, d2, k2);
    else if constexpr (rule == MixRule::CentredAbsolute)
        BuildColorMix::centredAbsolute<form>(P, result, c1, d1, k1, c2, d2, k2);
    else
        BuildColorMix::darkSideAbsolute<form>(P, result, c1, d1, k1, c2, d2, k2);
}

// The rule the band switches, the width switch and the position choose,
// called with its nParam (0 for the full blend).
template <class Run>
void chooseRule(const StageContext& context, Run&& run)
{
    using R = MixRule;
    // Both band switches have to be on; with either one off, the width and position settings have
    // no effect.
    if (!context.firstBand || !context.secondBand)
        run(std::integral_constant<R, R::FullBlend>(), 0);
    else if (!context.widthInPixels) {
        // Positions 0 and 1 are tested and every other value takes the dark side rule, here and
        // for the absolute widths. The rule travels as a type, so run can use it as a constant.
        if (context.position == 0)
            run(std::integral_constant<R, R::LightSideRelative>(), context.nParam);
        else if (context.position == 1)
            run(std::integral_constant<R, R::CentredRelative>(), context.nParam);
        else
            run(std::integral_constant<R, R::DarkSideRelative>(), context.nParam);
    } else if (context.position == 0)
        run(std::integral_constant<R, R::LightSideAbsolute>(), context.nParam);
    else if (context.position == 1)
        run(std::integral_constant<R, R::CentredAbsolute>(), context.nParam);
    else
        run(std::integral_constant<R, R::DarkSideAbsolute>(), context.nParam);
}

// Runs step(x, y) on every pixel whose class holds every bit of mask's low
// byte, row by row while the continue flag is set; the context's class
// mask is mask meanwhile.
template <class Step>
void sweep(StageContext& context, const std::int32_t& mask, Step&& step)
{
    // The step reads the mask from the context to tell which sweep it is in, and firstPass tests
    // it again after the sweep, so the old value has to be put back at the end.
    const std::int32_t kept = context.classMask;
    context.classMask = mask;
    const auto bits = std::uint8_t(mask);
    ImageSource8& classes = context.colorMap.classMap();
    // Eight class bytes at a time without the bits are passed over; a step
    // changes only its own pixel's class, so the row is read afresh after
    // each step.
    const std::uint64_t spread = std::uint64_t(bits) * 0x0101010101010101u;
    for (std::int32_t y = 0; y < context.height && context.running(); ++y) {
        const std::uint8_t* row = classes.row(y);
        for (std::int32_t x = 0; x < context.width;) {
            // Near the row's end fewer than eight bytes are left, so the pixels are tested one by
            // one. A mask of 0 matches every pixel, yet the word test would skip them all, hence
            // the test on bits.
            if (bits != 0 && x + 8 <= context.width) {
                std::uint64_t word;
                std::memcpy(&word, row + x, sizeof word);
                // A hit only says that some byte has some of the bits, so the exact test below
                // still decides. The scan then moves on by one pixel and loads a new word there.
                if (!(word & spread)) {
                    x += 8;
                    continue;
                }
            }
            // For a mask of several bits, having only part of them is not enough.
            if ((row[x] & bits) == bits)
                step(x, y);
            ++x;
        }
    }
    context.classMask = kept;
}

// The hit count of a slot: the rays of its entries up to the first empty
// one or the first beyond limit; at least 1.
std::int64_t hitCount(const ColorSlot& slot, const std::int32_t& radius, const std::int32_t& limit)
{
    // An entry whose distance equals radius is an empty one. Because counting stops at the first
    // entry beyond limit, the entries have to be in rising order of distance.
    std::int64_t sum = 0;
    for (const auto& entry : slot.entries) {
        if (entry.distance == radius || entry.distance > limit)
            break;
        sum += entry.rays;
    }
    // Returning 1 for an empty sum keeps the count usable as a weight, as blend asserts that both
    // are above 0.
    return sum == 0 ? 1 : sum;
}

// The last filled entry wins without any comparison, so this too depends on rising distances. An
// empty slot returns radius.
std::int32_t farthestRecorded(const ColorSlot& slot, const std::int32_t& radius)
{
    std::int32_t farthest = radius;
    for (const auto& entry : slot.entries)
        if (entry.distance != radius)
            farthest = entry.distance;
    return farthest;
}

// One hole pixel of the first pass, for fill variant Fill and rule Rule.
template <FillVariant Fill, MixRule Rule>
struct HoleFill {
    // The split fill never blends its two colours, so for it this form matters only in the edge
    // ramp.
    static constexpr MixForm fillForm = Fill == FillVariant::Average ? MixForm::Simple : MixForm::Weighted;

    static void pixel(StageContext& c, const std::int32_t& x, const std::int32_t& y, const std::int32_t& P)
    {
        // The search has to come first: the colour count, both slots and the pair read below are
        // taken from the context it works on.
        radialSearch(c, x, y);
        // A pass started with any other mask counts as a later sweep from the beginning, so it
        // defers nothing.
        const bool firstSweep = c.classMask == ClassHole;
        std::uint8_t& cls = *c.colorMap.classMap().pixel(x, y);
        std::uint32_t& mixed = *c.colorMap.mixedColors().pixel(x, y);
        std::uint32_t& nearest = *c.colorMap.nearestColors().pixel(x, y);
        const std::int32_t count = c.colorCount();
        if (count == 0) {
            // The assignment replaces the whole class byte, unlike defer and edge, which add a bit
            // to it. With no colour in reach the pixel is handled as line from here on.
            cls = ClassLine;
            mixed = nearest = ColorBlack;
            return;
        }
        fill(c, firstSweep, count, cls, mixed, nearest, P);
        // An edge needs paint on one side and white on the other, hence exactly two colours. It
        // runs after fill, so the class bit it adds joins whatever fill has set.
        if (count == 2)
            edge(c, cls, P, *c.colorMap.lineLevels().pixel(x, y));
    }

    static void fill(StageContext& c, const bool& firstSweep, const std::int32_t& count, std::uint8_t& cls,
                     std::uint32_t& mixed, std::uint32_t& nearest, const std::int32_t& P)
    {
        const ColorSlot& a = c.slotA;
        const ColorSlot& b = c.slotB;
        // The pair's distance equals radius when no pair was found, the same mark that empty slot
        // entries carry.
        const bool noPair = c.pair.firstDistance == c.radius;
        // The added bit makes the second sweep of firstPass find the pixel again; black stands in
        // until then, and remains if the run is stopped before that.
        const auto defer = [&] {
            cls |= ClassDeferred;
            mixed = nearest = ColorBlack;
        };
        // A single colour is not trusted at once: the first sweep puts the pixel off and the later
        // one accepts it. Black marks the slot without a colour, so the other slot is used.
        if (count == 1) {
            if (firstSweep)
                defer();
            else
                mixed = nearest = a.color != ColorBlack ? a.color : b.color;
            return;
        }
        // White stands for unpainted area and is never mixed in; the paint colour is taken whole.
        // These two tests precede the pair test, so such a pixel is not deferred, and nearest
        // keeps its old value.
        if (a.color == ColorWhite) {
            mixed = b.color;
            return;
        }
        if (b.color == ColorWhite) {
            mixed = a.color;
            return;
        }
        if (firstSweep && noPair) {
            defer();
            return;
        }
        // The first sweep works with the pair, the later one with the nearest find of each slot,
        // which needs no pair.
        const bool nearestPair = noPair || !firstSweep;
        std::uint32_t c1 = nearestPair ? a.color : c.pair.firstColor;
        std::int32_t d1 = nearestPair ? a.nearest() : c.pair.firstDistance;
        std::uint32_t c2 = nearestPair ? b.color : c.pair.secondColor;
        std::int32_t d2 = nearestPair ? b.nearest() : c.pair.secondDistance;
        if constexpr (Fill == FillVariant::Split) {
            // splitPercent is the share of the gap that goes to the lighter colour. At 70 with d1
            // = 4 and d2 = 6, a lighter c1 gets the limit 7 and wins, while a darker c1 gets the
            // limit 3 and loses to c2.
            const std::int64_t w = std::int64_t(d1) + d2;
            const std::int64_t f =
                byteSum(c1) < byteSum(c2) ? w * (100 - c.splitPercent) / 100 : w * c.splitPercent / 100;
            mixed = nearest = d1 <= f ? c1 : c2;
        } else {
            // Counts of 1 leave the distances alone to set the weights, which is all the
            // inverse-distance fill needs.
            std::int64_t k1 = 1, k2 = 1;
            if constexpr (Fill == FillVariant::HitWeighted) {
                // Both slots are counted to the same depth, so a colour gains nothing from being
                // seen farther out. If one reaches 9 and the other 6, entries beyond 6 are left
                // out of both.
                const std::int32_t limit = std::min(farthestRecorded(a, c.radius), farthestRecorded(b, c.radius));
                const std::int64_t hitsA = hitCount(a, c.radius, limit);
                const std::int64_t hitsB = hitCount(b, c.radius, limit);
                // The pair may name the colours in the opposite order to the slots, so the counts
                // are matched by colour. If neither order fits, both stay 1.
                if (nearestPair || (c1 == a.color && c2 == b.color)) {
                    k1 = hitsA;
                    k2 = hitsB;
                } else if (c1 == b.color && c2 == a.color) {
                    k1 = hitsB;
                    k2 = hitsA;
                }
                // The boost applies in the first sweep only, and not within 2 pixels of either
                // colour.
                if (firstSweep && c.corner && d1 > 2 && d2 > 2 && c.blockedAngleSum > c.cornerThreshold) {
                    // Exclusive or, not a power: the boost as the settings have always meant it.
                    const std::int64_t e =
                        (std::int64_t(c.blockedAngleSum) - c.cornerThreshold) ^ (2 * std::int64_t(c.cornerFactor));
                    // Adding the same amount to both counts evens them out. A blocked sum 20 above
                    // the threshold and a factor of 5 give 20 ^ 10 = 30, so counts of 1 and 4
                    // become 31 and 34.
                    k1 += e;
                    k2 += e;
                }
            }
            if (byteSum(c1) < byteSum(c2))
                applyRule<Rule, fillForm>(P, mixed, c1, d1, k1, c2, d2, k2);
            else
                applyRule<Rule, fillForm>(P, mixed, c2, d2, k2, c1, d1, k1);
            // This compares the same products as blend, so the colour with the greater weight
            // wins, not always the closer one: d1 = 2 with count 1 loses to d2 = 3 with count 2,
            // as 4 is not below 3. A tie goes to c2.
            nearest = std::int64_t(d1) * k2 < std::int64_t(d2) * k1 ? c1 : c2;
        }
    }

    // A pixel between paint and an unpainted area takes its edge level.
    static void edge(StageContext& c, std::uint8_t& cls, const std::int32_t& P, std::uint8_t& level)
    {
        const ColorSlot* white = c.slotA.color == ColorWhite   ? &c.slotA
                                 : c.slotB.color == ColorWhite ? &c.slotB
                                                               : nullptr;
        if (!white)
            return;
        const ColorSlot* paint = white == &c.slotA ? &c.slotB : &c.slotA;
        // Level 0 stays when edge alpha is off or when white is at least as near as the paint.
        level = 0;
        if (c.edgeAlpha && paint->nearest() < white->nearest()) {
            std::uint32_t ramp = 0;
            // The pass's own rule makes the ramp, so the edge follows the same band as the
            // colours. Black takes the paint's distance, so the level falls as the paint gets
            // nearer; the counts are fixed at 1.
            applyRule<Rule, fillForm>(P, ramp, ColorBlack, paint->nearest(), 1, ColorWhite, white->nearest(), 1);
            level = std::uint8_t(ramp);
        }
        cls |= ClassEdge;
    }
};

template <FillVariant Fill, MixRule Rule>
void firstPass(StageContext& context, const std::int32_t& nParam)
{
    // For relative rules nParam is the percentage that is blended, and P the rest, held as plain
    // colour: 30 becomes 70. Absolute rules use nParam directly as a width in pixels.
    const std::int32_t P = isRelative(Rule) ? 100 - nParam : nParam;
    SIMD_ASSERT(0 <= nParam && nParam <= 100);
    const auto step = [&](const std::int32_t& x, const std::int32_t& y) {
        HoleFill<Fill, Rule>::pixel(context, x, y, P);
    };
    sweep(context, context.classMask, step);
    // sweep has restored the starting mask, so this asks how the pass began. Only a pass over
    // holes defers pixels, and the extra sweep settles them.
    if (context.classMask == ClassHole)
        sweep(context, ClassDeferred, step);
    // The pixels were written straight through pointers, so the colour map is told once, at the
    // end, and also when the run was stopped halfway.
    context.colorMap.markColorsChanged();
}

template <FillVariant Fill>
void firstPassRunLoop(StageContext& context)
{
    chooseRule(context,
               [&](auto rule, const std::int32_t& nParam) { firstPass<Fill, decltype(rule)::value>(context, nParam); });
}

// One line pixel of the second pass.
void colorLinePixel(StageContext& c, const std::int32_t& x, const std::int32_t& y)
{
    radialSearch(c, x, y);
    std::uint8_t& cls = *c.colorMap.classMap().pixel(x, y);
    std::uint32_t& mixed = *c.colorMap.mixedColors().pixel(x, y);
    std::uint32_t& nearest = *c.colorMap.nearestColors().pixel(x, y);
    const ColorSlot& a = c.slotA;
    const ColorSlot& b = c.slotB;
    const std::int32_t count = c.colorCount();
    // A pixel that finds no colour at all keeps this value and counts as deep line.
    bool deep = true;
    if (count == 1) {
        deep = a.nearest() >= c.minLineDepth && b.nearest() >= c.minLineDepth;
    } else if (count == 2) {
        // With two colours only the nearer one decides, and a line pixel whose nearest colour is
        // white is never deep.
        const ColorSlot& near = a.nearest() <= b.nearest() ? a : b;
        deep = near.color != ColorWhite && near.nearest() >= c.minLineDepth;
    }
    if (deep)
        *c.colorMap.lineLevels().pixel(x, y) = c.deepLineLevel;
    // The level has been set by now; the colours stay as they were, since there is nothing to
    // take.
    if (count == 0)
        return;
    // On equal distances b is taken here, although the depth test above picked a.
    const bool takeA = a.nearest() < b.nearest();
    const ColorSlot& taken = takeA ? a : b;
    mixed = taken.color;
    // Only a pixel that took paint while the other side is white becomes an edge; one that took
    // white does not.
    if (count == 2 && taken.color != ColorWhite && (takeA ? b : a).color == ColorWhite)
        cls |= ClassEdge;
    nearest = mixed;
}

// The two line-colouring instantiations differ only in the band
// parameter's range check; the band plays no part in the colour.
template <bool Relative>
void secondPass(StageContext& context, const std::int32_t& nParam)
{
    const std::int32_t P = Relative ? 100 - nParam : nParam;
    SIMD_ASSERT(0 <= nParam && nParam <= 100);
    static_cast<void>(P);
    // One sweep is enough, as no line pixel is deferred.
    sweep(context, context.classMask,
          [&](const std::int32_t& x, const std::int32_t& y) { colorLinePixel(context, x, y); });
    context.colorMap.markColorsChanged();
}

} // namespace

template <MixForm form>
void BuildColorMix::fullBlend(const std::int32_t&, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                              std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    blend<form>(result, c1, d1, k1, c2, d2, k2);
}

template <MixForm form>
void BuildColorMix::darkSideRelative(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                     std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    // e is the stretch next to c2 that stays plain, and only the remainder is blended. With P =
    // 70, d1 = 2 and d2 = 18, e is 14 and the blend sees distances 2 and 4; with d1 = 9 and d2 =
    // 11 the pixel is plain c2.
    const std::int64_t e = (std::int64_t(d1) + d2) * P / 100;
    if (d2 <= e)
        result = c2;
    else
        blend<form>(result, c1, d1, k1, c2, d2 - e, k2);
}

template <MixForm form>
void BuildColorMix::lightSideRelative(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                      std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    // The mirror image of the rule above: the plain stretch lies next to c1, and d1 is shortened
    // by it.
    const std::int64_t e = (std::int64_t(d1) + d2) * P / 100;
    if (d1 <= e)
        result = c1;
    else
        blend<form>(result, c1, d1 - e, k1, c2, d2, k2);
}

namespace {

// Both colours hold e pixels from their side; the blend is between.
template <MixForm form>
void centredBand(const std::int64_t& e, std::uint32_t& result, const std::uint32_t& c1, const std::int64_t& d1,
                 const std::int64_t& k1, const std::uint32_t& c2, const std::int64_t& d2, const std::int64_t& k2)
{
    // c1 is tested first, so it wins where both hold: P = 100 with distances 5 and 5 gives e = 5
    // and plain c1.
    if (d1 <= e)
        result = c1;
    else if (d2 <= e)
        result = c2;
    else
        blend<form>(result, c1, d1 - e, k1, c2, d2 - e, k2);
}

} // namespace

template <MixForm form>
void BuildColorMix::centredRelative(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                    std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    // Dividing by 200 gives each side half of the plain share. At P = 60 and distances 5 and 5, e
    // is 3 and the blend sees 2 and 2.
    centredBand<form>((std::int64_t(d1) + d2) * P / 200, result, c1, d1, k1, c2, d2, k2);
}

template <MixForm form>
void BuildColorMix::darkSideAbsolute(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                     std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    // The + 1 keeps the distance given to blend at 1 or more: with P = 4, d1 = 4 gives 1.
    if (d1 > P)
        result = c2;
    else
        blend<form>(result, c1, std::int64_t(P) - d1 + 1, k1, c2, d2, k2);
}

template <MixForm form>
void BuildColorMix::lightSideAbsolute(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t,
                                      std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    if (d2 > P) {
        result = c1;
        return;
    }
    // The caller's first distance is unused and replaced by this one. Its sum with d2 is P + 1, so
    // the band depends on P alone: 10 gives 110 / 200 = 0 and 20 gives 420 / 200 = 2.
    const std::int64_t d1 = std::int64_t(P) - d2 + 1;
    centredBand<form>((d1 + d2) * P / 200, result, c1, d1, k1, c2, d2, k2);
}

template <MixForm form>
void BuildColorMix::centredAbsolute(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                    std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2)
{
    // The difference of the distances tells how far the pixel is from the middle. A difference of
    // exactly P is plain on the c1 side but still blended on the c2 side.
    if (std::int64_t(d2) - d1 >= P) {
        result = c1;
    } else if (std::int64_t(d1) - d2 > P) {
        result = c2;
    } else {
        // Taking m off both distances leaves the nearer one at 1, so the ramp spans only the band
        // around the middle: 5 and 7 become 1 and 3.
        const std::int64_t m = std::int64_t(std::min(d1, d2)) - 1;
        blend<form>(result, c1, d1 - m, k1, c2, d2 - m, k2);
    }
}

// The rule templates are defined in this file, so both forms are instantiated explicitly for
// callers elsewhere. A new rule needs its own line below.
#define CELVANE_BUILD_RULE_FORMS(rule)                                                                                 \
    template void BuildColorMix::rule<MixForm::Simple>(const std::int32_t&, std::uint32_t&, std::uint32_t,             \
                                                       std::int32_t, std::int64_t, std::uint32_t, std::int32_t,        \
                                                       std::int64_t);                                                  \
    template void BuildColorMix::rule<MixForm::Weighted>(const std::int32_t&, std::uint32_t&, std::uint32_t,           \
                                                         std::int32_t, std::int64_t, std::uint32_t, std::int32_t,      \
                                                         std::int64_t);
CELVANE_BUILD_RULE_FORMS(fullBlend)
CELVANE_BUILD_RULE_FORMS(darkSideRelative)
CELVANE_BUILD_RULE_FORMS(lightSideRelative)
CELVANE_BUILD_RULE_FORMS(centredRelative)
CELVANE_BUILD_RULE_FORMS(darkSideAbsolute)
CELVANE_BUILD_RULE_FORMS(lightSideAbsolute)
CELVANE_BUILD_RULE_FORMS(centredAbsolute)
#undef CELVANE_BUILD_RULE_FORMS

void BuildColorMix::runFirstPass(StageContext& context, const FillVariant& fill)
{
    // This turns the run-time fill into a template argument; chooseRule then does the same for the
    // rule, so every combination has its own kernel.
    switch (fill) {
    case FillVariant::Split: firstPassRunLoop<FillVariant::Split>(context); break;
    case FillVariant::Average: firstPassRunLoop<FillVariant::Average>(context); break;
    case FillVariant::InverseDistance: firstPassRunLoop<FillVariant::InverseDistance>(context); break;
    case FillVariant::HitWeighted: firstPassRunLoop<FillVariant::HitWeighted>(context); break;
    }
}

void BuildColorMix::runSecondPass(StageContext& context)
{
    chooseRule(context, [&](auto rule, const std::int32_t& nParam) {
        // Of the chosen rule only its being relative or not is used, which leaves two
        // instantiations for seven rules.
        secondPass<isRelative(decltype(rule)::value)>(context, nParam);
    });
}

} // namespace SIMD::Raster::Build
