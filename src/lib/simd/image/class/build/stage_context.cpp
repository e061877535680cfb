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
      rays(RayTable::searchRays(angleStep, radius, width, height))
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
    return std::max(context.slotA.nearest(), context.slotB.nearest());
}

void radialSearch(StageContext& context, const std::int32_t& x, const std::int32_t& y)
{
    ImageSource8& classes = context.colorMap.classMap();
    ImageSource32& colors = context.colorMap.mixedColors();
    const std::int32_t mask = context.classMask;
    const std::int32_t blocking = context.blockingClass;
    const RayTable& rays = context.rays;
    // Sums of pair distances reach twice the radius: 64 bits.
    std::int64_t limit = context.radius;
    resetSearch(context);
    context.blockedAngleSum = 0;

    struct Side {
        std::int32_t distance = 0; // 0 not found yet, -1 blocked
        std::uint32_t color = 0;
        std::int32_t cls = 0;
    };
    // Reads one point of a side; false when it lies outside the image.
    const auto visit = [&](Side& side, const std::int32_t& r, const std::int32_t& px, const std::int32_t& py) {
        if (px < 0 || py < 0 || px >= context.width || py >= context.height)
            return false;
        side.cls = *classes.pixel(px, py);
        if (!(side.cls & mask)) {
            if (side.cls & blocking) {
                side.distance = -1;
            } else {
                side.distance = r;
                side.color = *colors.pixel(px, py);
            }
        }
        return true;
    };

    for (std::int32_t line = 0; line < rays.lineCount(); ++line) {
        const RayOffset* offset = rays.line(line);
        Side a, b;
        const std::int64_t last = std::min<std::int64_t>(limit, rays.length());
        for (std::int32_t r = 1; r <= last; ++r) {
            if (a.distance != 0 && b.distance != 0)
                break;
            const RayOffset& o = offset[r - 1];
            if (a.distance == 0 && !visit(a, r, x + o.x, y + o.y))
                break;
            if (b.distance == 0 && !visit(b, r, x - o.x, y - o.y))
                break;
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
            recordHit(context, a.color, a.distance);
        if (b.distance > 0)
            recordHit(context, b.color, b.distance);
    }
}

} // namespace SIMD::Raster::Build
