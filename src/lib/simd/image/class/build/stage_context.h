// The stage context of the build engine's stages and the radial search
// they run at every pixel they process.
//
// The radial search walks lines through the pixel at angles 0, s, 2s, ...
// up to pi, each both ways (sides A and B), from r = 1 outward while r is
// at most the limit: a side crosses pixels of the class mask, ends blocked
// (-1) at a pixel of the blocking class, else takes the pixel's mixed
// colour at distance r; a point outside the image ends the walk of both
// sides. Two different colours on both sides, neither unpainted, form an
// opposite pair: the pair with the smallest distance sum is kept, and the
// limit becomes the best sum found before it (twice the radius at first).
// Equal colours, or a colour against a block, add the angle step to the
// blocked-angle sum. Every colour found is recorded in the two colour
// slots by the hit recorder.
#pragma once

#include "lib/simd/image/class/build/build_maps.h"
#include "lib/simd/image/class/build/build_settings.h"
#include "lib/simd/image/class/build/ray_table.h"

#include <atomic>
#include <cstdint>

namespace SIMD::Raster::Build {

// What the engine entry hands to every stage.
struct StageArguments {
    BuildColorMap& colorMap;
    const BuildSettings& settings;
    const std::atomic<std::uint8_t>& continueFlag;
};

// class mask / blocking class / deep-line level of each kind.
enum class ContextKind {
    FirstPass,          // 2 / 1 / 0
    SecondPass,         // 1 / 1 / 0
    SecondPassDeepLine, // 1 / 1 / the colour map's minimum line level
    Slim,               // 2 / 2 / 0
};

inline constexpr std::int32_t SlotEntries = 5;

// One colour and the distances at which rays met it, nearest first, each
// with its number of rays. An empty entry is (radius, 1); a slot whose
// first entry has the radius counts as empty.
struct ColorSlot {
    struct Entry {
        std::int32_t distance;
        std::int32_t rays;
    };
    std::uint32_t color = ColorBlack;
    Entry entries[SlotEntries] = {};

    const std::int32_t& nearest() const { return entries[0].distance; }
};

struct OppositePair {
    std::uint32_t firstColor = ColorBlack;
    std::uint32_t secondColor = ColorBlack;
    std::int32_t firstDistance = 0;
    std::int32_t secondDistance = 0;
};

struct StageContext {
    // Fills every field from the arguments for its kind; the slots and the
    // pair start empty, and the search rays are built for the settings.
    StageContext(const StageArguments& arguments, const ContextKind& kind);
    StageContext(const StageContext&) = delete;
    StageContext& operator=(const StageContext&) = delete;

    BuildColorMap& colorMap;
    const std::atomic<std::uint8_t>& continueFlag;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t edgeAlpha;       // isUseLine
    std::uint8_t firstBand;       // isPaintSlimLine
    std::uint8_t corner;          // isPaintCorner
    std::int32_t radius;          // traceMax
    std::int32_t angleStep;       // traceDegree
    std::int32_t minLineDepth;    // traceLineMax
    std::int32_t nParam;          // paintSlimLineWidth
    std::int32_t position;        // paintSlimLineLocation
    std::int32_t widthInPixels;   // paintSlimLineScale
    std::int32_t secondBand;      // paintSlimLinePass
    std::int32_t cornerThreshold; // 180 - paintCornerDegree
    std::int32_t cornerFactor;    // paintCornerFlag
    std::int32_t splitPercent;    // paint2LineLocation
    std::int32_t classMask;
    std::int32_t blockingClass;
    std::int32_t blockedAngleSum = 0;
    std::uint8_t deepLineLevel;
    ColorSlot slotA;
    ColorSlot slotB;
    OppositePair pair;
    RayTable rays;

    bool running() const { return continueFlag.load(std::memory_order_relaxed) != 0; }
    // Slots whose nearest distance is not the radius (0, 1 or 2).
    std::int32_t colorCount() const { return (slotA.nearest() != radius) + (slotB.nearest() != radius); }
};

// Empties both slots and the pair.
void resetSearch(StageContext& context);
// Records one ray that met color at distance; answers the greater of the
// two slots' nearest distances.
std::int32_t recordHit(StageContext& context, const std::uint32_t& color, const std::int32_t& distance);
// Writes the slots, the pair and the blocked-angle sum for (x, y).
void radialSearch(StageContext& context, const std::int32_t& x, const std::int32_t& y);

} // namespace SIMD::Raster::Build
