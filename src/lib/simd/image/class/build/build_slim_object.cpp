// The six variants of the slim stage: one kernel template over the band's
// scale and position.
#include "lib/simd/image/class/build/build_slim_object.h"

#include "lib/simd/error/raster_assert.h"

namespace SIMD::Raster::Build {

namespace {

// Alpha counts like the other bytes, so the sum runs from 0 to 1020 and opaque black (0xFF000000)
// gives 255.
std::int32_t byteSum(const std::uint32_t& color)
{
    return std::int32_t((color & 0xFF) + (color >> 8 & 0xFF) + (color >> 16 & 0xFF) + (color >> 24));
}

enum class Decision { Stays, Dark, Light };

enum class BandPosition { LightSide, Centred, DarkSide };

// The decision for dark and light colours at Dd and Dl; Band is the band
// parameter (Q relative, P absolute), all arithmetic truncating.
template <bool Absolute, BandPosition Position>
Decision decide(const bool& inkLine, const std::int64_t& dd, const std::int64_t& dl, const std::int64_t& band)
{
    const std::int64_t t = dd + dl;
    if constexpr (!Absolute) {
        // An ink line returns before Position is read, so the relative positions treat it alike:
        // as the centred case, but staying where dark would win.
        if (inkLine) {
            const std::int64_t s = t * band / 200;
            if (dd <= s)
                return Decision::Stays;
            return dl < s ? Decision::Light : Decision::Stays;
        }
        // One colour takes the whole share: at dd + dl = 10 and band 60, dd up to 6 turns dark and
        // the rest, beside the light colour, stays a hole.
        if constexpr (Position == BandPosition::LightSide)
            return dd <= t * band / 100 ? Decision::Dark : Decision::Stays;
        else if constexpr (Position == BandPosition::Centred) {
            // Each colour gets half the share: dd + dl = 10 and band 60 give s = 3, so dd = 3
            // turns dark and dl = 2 light, while dl = 3 stays because that test is strict.
            const std::int64_t s = t * band / 200;
            return dd <= s ? Decision::Dark : dl < s ? Decision::Light : Decision::Stays;
        } else
            return dl <= t * band / 100 ? Decision::Light : Decision::Stays;
    } else {
        if (inkLine) {
            if (dl - dd >= band)
                return Decision::Stays;
            return dd - dl > band ? Decision::Light : Decision::Stays;
        }
        // The centred case compares the difference of the distances, whatever the gap: at band 4,
        // dd 3 with dl 7 turns dark, 7 with 3 stays, 8 with 3 turns light.
        if constexpr (Position == BandPosition::LightSide)
            return dl > band ? Decision::Dark : Decision::Stays;
        else if constexpr (Position == BandPosition::Centred)
            return dl - dd >= band ? Decision::Dark : dd - dl > band ? Decision::Light : Decision::Stays;
        else
            return dd <= t * band / 100 ? Decision::Dark : Decision::Stays;
    }
}

template <bool Absolute, BandPosition Position>
void slim(StageContext& context, const std::int32_t& nParam)
{
    // The relative setting is the share of the gap left open, but decide takes the share to fill,
    // so 30 becomes 70.
    const std::int32_t nParam_ = Absolute ? nParam : 100 - nParam;
    SIMD_ASSERT(0 <= nParam_ && nParam_ <= 100);
    const std::int32_t& band = nParam_;
    BuildColorMap& map = context.colorMap;
    for (std::int32_t y = 0; y < context.height && context.running(); ++y) {
        const std::uint8_t* classes = map.classMap().row(y);
        std::uint32_t* mixed = map.mixedColors().row(y);
        std::uint32_t* nearest = map.nearestColors().row(y);
        for (std::int32_t x = 0; x < context.width; ++x) {
            if (!(classes[x] & ClassHole))
                continue;
            // In the slim context colours are read only from pixels that are not holes, so what is
            // written below cannot reach a later search while the hole bits stand.
            radialSearch(context, x, y);
            // A colour met only at the radius or beyond leaves its slot counted as empty; a third
            // colour can replace a slot's colour but never raises the count above 2.
            if (context.colorCount() != 2)
                continue;
            const bool aDark = byteSum(context.slotA.color) < byteSum(context.slotB.color);
            const ColorSlot& dark = aDark ? context.slotA : context.slotB;
            const ColorSlot& light = aDark ? context.slotB : context.slotA;
            const Decision decision =
                decide<Absolute, Position>(dark.color == ColorBlack, dark.nearest(), light.nearest(), band);
            if (decision != Decision::Stays)
                mixed[x] = nearest[x] = decision == Decision::Dark ? dark.color : light.color;
        }
    }
    for (std::int32_t y = 0; y < context.height && context.running(); ++y) {
        std::uint8_t* classes = map.classMap().row(y);
        const std::uint32_t* mixed = map.mixedColors().row(y);
        for (std::int32_t x = 0; x < context.width; ++x) {
            if (!(classes[x] & ClassHole) || mixed[x] == ColorRed)
                continue;
            // The whole class byte is replaced, which drops the hole bit. White needs its own
            // class because a side ending on an unpainted pixel forms no opposite pair in
            // radialSearch.
            classes[x] = mixed[x] == ColorWhite ? ClassUnpainted : mixed[x] == ColorBlack ? ClassLine : 0;
        }
    }
    map.markColorsChanged();
}

} // namespace

void BuildSlimObject::run(StageContext& context)
{
    const std::int32_t& nParam = context.nParam;
    if (!context.widthInPixels) {
        // Any position other than 0 and 1 runs the dark-side variant.
        if (context.position == 0)
            slim<false, BandPosition::LightSide>(context, nParam);
        else if (context.position == 1)
            slim<false, BandPosition::Centred>(context, nParam);
        else
            slim<false, BandPosition::DarkSide>(context, nParam);
    } else if (context.position == 0)
        slim<true, BandPosition::LightSide>(context, nParam);
    else if (context.position == 1)
        slim<true, BandPosition::Centred>(context, nParam);
    else
        slim<true, BandPosition::DarkSide>(context, nParam);
}

} // namespace SIMD::Raster::Build
