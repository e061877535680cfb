// Stage contexts, the hit recorder and the radial search.
#include "lib/simd/image/class/build/stage_context.h"

#include <algorithm>

namespace SIMD::Raster::Build {

namespace {

std::int32_t classMaskOf(const ContextKind& kind)
{
    return kind == ContextKind::FirstPass || kind == ContextKind::Slim ? ClassHole : ClassLine;
}

void emptySlot(ColorSlot& slot, const std::int32_t& radius)
{
    slot.color = ColorBlack;
    for (auto& entry : slot.entries)
        entry = {radius, 1};
}

// Inserts d in distance order: an equal entry counts one more ray, a
// greater one and those after it move on (the last drops out).
void insertDistance(ColorSlot& slot, const std::int32_t& distance)
{
    for (std::int32_t i = 0; i < SlotEntries; ++i) {
        ColorSlot::Entry& entry = slot.entries[i];
        if (entry.distance == distance) {
            ++entry.rays;
            return;
        }
        if (entry.distance > distance) {
            std::copy_backward(slot.entries + i, slot.entries + SlotEntries - 1, slot.entries + SlotEntries);
            entry = {distance, 1};
            return;
        }
    }
}

// The hit recorder's work, inlined into the search.
inline void recordHitOf(StageContext& context, const std::uint32_t& color, const std::int32_t& distance)
{
    ColorSlot* slot = nullptr;
    if (color == context.slotA.color) {
        slot = &context.slotA;
    } else if (color == context.slotB.color) {
        slot = &context.slotB;
    } else {
        ColorSlot& weaker = context.slotA.nearest() > context.slotB.nearest() ? context.slotA : context.slotB;
        if (distance <= weaker.nearest()) {
            emptySlot(weaker, context.radius);
            weaker.color = color;
            slot = &weaker;
        }
    }
    if (slot)
        insertDistance(*slot, distance);
}

} // namespace

StageContext::StageContext(const StageArguments& arguments, const ContextKind& kind)
    : colorMap(arguments.colorMap), continueFlag(arguments.continueFlag), width(arguments.colorMap.width()),
      height(arguments.colorMap.height()), edgeAlpha(arguments.settings.isUseLine),
      firstBand(arguments.settings.isPaintSlimLine), corner(arguments.settings.isPaintCorner),
      radius(arguments.settings.traceMax), angleStep(arguments.settings.traceDegree),
      minLineDepth(arguments.settings.traceLineMax), nParam(arguments.settings.paintSlimLineWidth),
      position(arguments.settings.paintSlimLineLocation), widthInPixels(arguments.settings.paintSlimLineScale),
      secondBand(arguments.settings.paintSlimLinePass), cornerThreshold(180 - arguments.settings.paintCornerDegree),
      cornerFactor(arguments.settings.paintCornerFlag), splitPercent(arguments.settings.paint2LineLocation),
      classMask(classMaskOf(kind)), blockingClass(kind == ContextKind::Slim ? ClassHole : ClassLine),
      deepLineLevel(kind == ContextKind::SecondPassDeepLine ? arguments.colorMap.minimumLineLevel() : 0),
      rays(RayTable::searchRays(angleStep, radius, width, height, arguments.colorMap.classMap().strideBytes(),
                                arguments.colorMap.mixedColors().stridePixels()))
{
    resetSearch(*this);
}

void resetSearch(StageContext& context)
{
    emptySlot(context.slotA, context.radius);
    emptySlot(context.slotB, context.radius);
    context.pair = {ColorBlack, ColorBlack, context.radius, context.radius};
}

std::int32_t recordHit(StageContext& context, const std::uint32_t& color, const std::int32_t& distance)
{
    recordHitOf(context, color, distance);
    return std::max(context.slotA.nearest(), context.slotB.nearest());
}

namespace {

struct Side {
    std::int32_t distance = 0; // 0 not found, -1 blocked, else the distance found
    std::uint32_t color = 0;
    std::int32_t cls = 0;     // class of the last point read
    std::int32_t end = 0;     // the r of the colour or block, 0 if none
    std::int32_t outside = 0; // the r at which the side left the image, 0 if it did not
};

// Walks one side of a line up to last: crosses the class mask, ends at a
// block, a colour or the border. Checked tests every point against the
// image, which a pixel farther than the rays' reach from every border
// needs not.
template <bool Checked>
Side walkSide(const StageContext& context, const std::int32_t& x, const std::int32_t& y, const std::uint8_t* classes,
              const std::uint32_t* colors, const RayOffset* offset, const std::int32_t& last,
              const std::ptrdiff_t& sign)
{
    Side side;
    for (std::int32_t r = 1; r <= last; ++r) {
        const RayOffset& o = offset[r - 1];
        if constexpr (Checked) {
            const std::int32_t px = x + std::int32_t(sign) * o.x;
            const std::int32_t py = y + std::int32_t(sign) * o.y;
            if (px < 0 || py < 0 || px >= context.width || py >= context.height) {
                side.outside = r;
                return side;
            }
        }
        side.cls = classes[sign * o.classStep];
        if (!(side.cls & context.classMask)) {
            side.end = r;
            if (side.cls & context.blockingClass) {
                side.distance = -1;
            } else {
                side.distance = r;
                side.color = colors[sign * o.colorStep];
            }
            return side;
        }
    }
    return side;
}

// The lines of one search. The two sides of a line are walked one after
// the other; a side that leaves the image at r ends the line for both, so
// the other side keeps only what it found before r (side A, read first at
// each r, also what it found at r).
template <bool Checked>
void searchLines(StageContext& context, const std::int32_t& x, const std::int32_t& y)
{
    const std::uint8_t* const classes = context.colorMap.classMap().row(y) + x;
    const std::uint32_t* const colors = context.colorMap.mixedColors().row(y) + x;
    const RayTable& rays = context.rays;
    // Sums of pair distances reach twice the radius: 64 bits.
    std::int64_t limit = context.radius;

    for (std::int32_t line = 0; line < rays.lineCount(); ++line) {
        const RayOffset* offset = rays.line(line);
        const auto last = std::int32_t(std::min<std::int64_t>(limit, rays.length()));
        Side a = walkSide<Checked>(context, x, y, classes, colors, offset, last, 1);
        Side b = walkSide<Checked>(context, x, y, classes, colors, offset, last, -1);
        if constexpr (Checked) {
            if (a.outside && !(b.end != 0 && b.end < a.outside))
                b.distance = 0;
            if (b.outside && !(a.end != 0 && a.end <= b.outside))
                a.distance = 0;
        }
        if (a.distance > 0 && b.distance > 0 && !(a.cls & ClassUnpainted) && !(b.cls & ClassUnpainted)) {
            if (a.color != b.color) {
                const std::int64_t best = std::int64_t(context.pair.firstDistance) + context.pair.secondDistance;
                if (best > std::int64_t(a.distance) + b.distance)
                    context.pair = {a.color, b.color, a.distance, b.distance};
                limit = best;
            } else {
                context.blockedAngleSum += context.angleStep;
            }
        } else if (std::int64_t(a.distance) * b.distance < 0) {
            context.blockedAngleSum += context.angleStep;
        }
        if (a.distance > 0)
            recordHitOf(context, a.color, a.distance);
        if (b.distance > 0)
            recordHitOf(context, b.color, b.distance);
    }
}

} // namespace

void radialSearch(StageContext& context, const std::int32_t& x, const std::int32_t& y)
{
    resetSearch(context);
    context.blockedAngleSum = 0;
    const std::int32_t reach = context.rays.reach();
    if (x >= reach && y >= reach && x < context.width - reach && y < context.height - reach)
        searchLines<false>(context, x, y);
    else
        searchLines<true>(context, x, y);
}

} // namespace SIMD::Raster::Build
