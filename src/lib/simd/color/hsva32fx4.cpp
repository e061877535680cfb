// Components and complements of HSVA, and the conversions into it.
#include "lib/simd/color/hsva32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/color_model_support.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

// Stores hue, saturation, value and alpha at indices 3, 2, 1 and 0, and passes each setter's range
// check to the base class along with the value. RGBA and HSLA sources are converted directly:
// chroma is worked out first, a colour without chroma is stored early with saturation 0, and any
// other result is clamped before it is stored. CMYA and HSIA sources go through an intermediate
// RGBA block.
void HSVA32fx4::get(float& h, float& s, float& v, float& a) const { split(block(), h, s, v, a); }

std::int32_t HSVA32fx4::hue8() const { return element8(3); }
std::int32_t HSVA32fx4::saturation8() const { return element8(2); }
std::int32_t HSVA32fx4::value8() const { return element8(1); }

void HSVA32fx4::get8(std::int32_t& h, std::int32_t& s, std::int32_t& v, std::int32_t& a) const
{
    split8(to8(), h, s, v, a);
}

void HSVA32fx4::setHue(float h) { setChecked(3, h, CELVANE_UNIT_RANGE(h)); }
void HSVA32fx4::setSaturation(float s) { setChecked(2, s, CELVANE_UNIT_RANGE(s)); }
void HSVA32fx4::setValue(float v) { setChecked(1, v, CELVANE_UNIT_RANGE(v)); }

void HSVA32fx4::set(float h, float s, float v, float a)
{
    setAllChecked(h, s, v, a,
                  {CELVANE_UNIT_RANGE(h), CELVANE_UNIT_RANGE(s), CELVANE_UNIT_RANGE(v), CELVANE_UNIT_RANGE(a)});
}

void HSVA32fx4::setHue8(std::int32_t h) { setChecked8(3, h, CELVANE_BYTE_RANGE(h)); }
void HSVA32fx4::setSaturation8(std::int32_t s) { setChecked8(2, s, CELVANE_BYTE_RANGE(s)); }
void HSVA32fx4::setValue8(std::int32_t v) { setChecked8(1, v, CELVANE_BYTE_RANGE(v)); }

void HSVA32fx4::set8(std::int32_t h, std::int32_t s, std::int32_t v, std::int32_t a)
{
    setAllChecked8(h, s, v, a,
                   {CELVANE_BYTE_RANGE(h), CELVANE_BYTE_RANGE(s), CELVANE_BYTE_RANGE(v), CELVANE_BYTE_RANGE(a)});
}

void HSVA32fx4::set8(const TypeXmmI& hsva) { assignChecked8(hsva, CELVANE_VALIDITY(hsva)); }
void HSVA32fx4::assign(const TypeXmmF& hsva) { assignChecked(hsva, CELVANE_VALIDITY(hsva)); }

float HSVA32fx4::hueComplement() const { return turnedHue(hue()); }
std::int32_t HSVA32fx4::hueComplement8() const { return turnedHue8(hue8()); }
TypeXmmF HSVA32fx4::complement() const { return turnedBlock(CELVANE_VALIDITY(hsva)); }
TypeXmmI HSVA32fx4::complement8() const { return blockTo8(complement()); }

void HSVA32fx4::getComplement(float& h, float& s, float& v, float& a) const { getTurned(h, s, v, a); }

void HSVA32fx4::getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& v, std::int32_t& a) const
{
    getTurned8(h, s, v, a);
}

bool HSVA32fx4::isBoundary() const { return isHueBoundary(); }

void HSVA32fx4::fromRGBA(const RGBA32fx4& source)
{
    const TypeXmmF rgba = source.block();
    SIMD_ASSERT(isValid(rgba));
    const float M = source.max();
    const float n = source.min();
    const float c = M - n;
    // A grey has no hue of its own and keeps the one this block holds.
    if (isZero(c)) {
        // Black also ends here, which keeps c / M below from dividing by zero.
        store(TypeXmmF{rgba[0], M, 0.0f, hue()});
        return;
    }
    // Value is the largest component and saturation the chroma as a share of it: r = 0.8, g = b =
    // 0.4 gives c = 0.4, value 0.8 and saturation 0.5.
    TypeXmmF result{rgba[0], M, c / M, hueOf(rgba[3], rgba[2], rgba[1], M, c)};
    clamp(result);
    store(result);
}

void HSVA32fx4::fromCMYA(const CMYA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromCMYA(source); });
}

// The counterpart of HSLA32fx4::fromHSVA: hue and alpha are copied, and just saturation and value
// are recomputed.
void HSVA32fx4::fromHSLA(const HSLA32fx4& source)
{
    const TypeXmmF hsla = source.block();
    SIMD_ASSERT(isValid(hsla));
    const float s = hsla[2];
    const float l = hsla[1];
    const float c = (1.0f - absOf(2.0f * l - 1.0f)) * s;
    // Chroma is zero for saturation 0 but also for lightness 0 or 1, whatever the source's
    // saturation. All components then equal l, so l is the value, and the source's saturation is
    // replaced by 0 while its hue is kept.
    if (isZero(c)) {
        store(TypeXmmF{hsla[0], l, 0.0f, hsla[3]});
        return;
    }
    // The term in brackets is the smallest component, and adding the chroma gives the largest. For
    // l = 0.75, s = 1: c = 0.5, v = 0.5 + (0.75 - 0.25) = 1, and the saturation becomes 0.5 / 1 =
    // 0.5.
    const float v = c + (l - c * 0.5f);
    TypeXmmF result{hsla[0], v, c / v, hsla[3]};
    clamp(result);
    store(result);
}

// An HSIA grey loses its hue on the way, as the RGBA block between the two models cannot hold one.
void HSVA32fx4::fromHSIA(const HSIA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSIA(source); });
}

} // namespace SIMD
