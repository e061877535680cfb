// Components and complements of HSLA, and the conversions into it.
#include "lib/simd/color/hsla32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/color_model_support.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

// Stores hue, saturation, lightness and alpha at indices 3, 2, 1 and 0, and passes each setter's
// range check to the base class along with the value. RGBA and HSVA sources are converted directly
// from their chroma, the distance between the largest and smallest colour component. CMYA and HSIA
// sources go through an intermediate RGBA block. The direct conversions clamp their result before
// storing it, except for greys, which are stored early with saturation 0.
void HSLA32fx4::get(float& h, float& s, float& l, float& a) const { split(block(), h, s, l, a); }

std::int32_t HSLA32fx4::hue8() const { return element8(3); }
std::int32_t HSLA32fx4::saturation8() const { return element8(2); }
std::int32_t HSLA32fx4::lightness8() const { return element8(1); }

void HSLA32fx4::get8(std::int32_t& h, std::int32_t& s, std::int32_t& l, std::int32_t& a) const
{
    split8(to8(), h, s, l, a);
}

void HSLA32fx4::setHue(float h) { setChecked(3, h, CELVANE_UNIT_RANGE(h)); }
void HSLA32fx4::setSaturation(float s) { setChecked(2, s, CELVANE_UNIT_RANGE(s)); }
void HSLA32fx4::setLightness(float l) { setChecked(1, l, CELVANE_UNIT_RANGE(l)); }

void HSLA32fx4::set(float h, float s, float l, float a)
{
    setAllChecked(h, s, l, a,
                  {CELVANE_UNIT_RANGE(h), CELVANE_UNIT_RANGE(s), CELVANE_UNIT_RANGE(l), CELVANE_UNIT_RANGE(a)});
}

void HSLA32fx4::setHue8(std::int32_t h) { setChecked8(3, h, CELVANE_BYTE_RANGE(h)); }
void HSLA32fx4::setSaturation8(std::int32_t s) { setChecked8(2, s, CELVANE_BYTE_RANGE(s)); }
void HSLA32fx4::setLightness8(std::int32_t l) { setChecked8(1, l, CELVANE_BYTE_RANGE(l)); }

void HSLA32fx4::set8(std::int32_t h, std::int32_t s, std::int32_t l, std::int32_t a)
{
    setAllChecked8(h, s, l, a,
                   {CELVANE_BYTE_RANGE(h), CELVANE_BYTE_RANGE(s), CELVANE_BYTE_RANGE(l), CELVANE_BYTE_RANGE(a)});
}

void HSLA32fx4::set8(const TypeXmmI& hsla) { assignChecked8(hsla, CELVANE_VALIDITY(hsla)); }
void HSLA32fx4::assign(const TypeXmmF& hsla) { assignChecked(hsla, CELVANE_VALIDITY(hsla)); }

float HSLA32fx4::hueComplement() const { return turnedHue(hue()); }
std::int32_t HSLA32fx4::hueComplement8() const { return turnedHue8(hue8()); }
TypeXmmF HSLA32fx4::complement() const { return turnedBlock(CELVANE_VALIDITY(hsla)); }
TypeXmmI HSLA32fx4::complement8() const { return blockTo8(complement()); }

void HSLA32fx4::getComplement(float& h, float& s, float& l, float& a) const { getTurned(h, s, l, a); }

void HSLA32fx4::getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& l, std::int32_t& a) const
{
    getTurned8(h, s, l, a);
}

bool HSLA32fx4::isBoundary() const { return isHueBoundary(); }

void HSLA32fx4::fromRGBA(const RGBA32fx4& source)
{
    const TypeXmmF rgba = source.block();
    SIMD_ASSERT(isValid(rgba));
    const float M = source.max();
    const float n = source.min();
    const float c = M - n;
    // A grey has no hue of its own and keeps the one this block holds.
    if (isZero(c)) {
        // With no chroma the largest and smallest components agree, so M serves as the lightness.
        // Leaving here also avoids 0 / 0 in the saturation for white and black, where 1 - |2l - 1|
        // is 0.
        store(TypeXmmF{rgba[0], M, 0.0f, hue()});
        return;
    }
    const float l = (M + n) * 0.5f;
    // Saturation is the chroma divided by the largest chroma possible at this lightness. For r =
    // 0.8, g = b = 0.4: c = 0.4, l = 0.6, the divisor is 1 - 0.2 = 0.8 and the saturation 0.5.
    TypeXmmF result{rgba[0], l, c / (1.0f - absOf(2.0f * l - 1.0f)), hueOf(rgba[3], rgba[2], rgba[1], M, c)};
    clamp(result);
    store(result);
}

void HSLA32fx4::fromCMYA(const CMYA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromCMYA(source); });
}

// Needs no RGBA step because both models share the same hue, which is copied along with alpha.
// Saturation has to be recomputed, since the two models scale chroma differently.
void HSLA32fx4::fromHSVA(const HSVA32fx4& source)
{
    const TypeXmmF hsva = source.block();
    SIMD_ASSERT(isValid(hsva));
    const float s = hsva[2];
    const float v = hsva[1];
    const float c = v * s;
    // Chroma vanishes for a grey (s = 0) or black (v = 0). The hue stored is the source's, unlike
    // in fromRGBA, which falls back on the hue held by this object.
    if (isZero(c)) {
        store(TypeXmmF{hsva[0], v, 0.0f, hsva[3]});
        return;
    }
    const float n = v - c;
    const float M = c + n;
    // The midpoint of the largest and smallest components. For v = 1, s = 0.5: c = 0.5, n = 0.5, l
    // = 0.75, and the saturation becomes 0.5 / (1 - 0.5) = 1.
    const float l = (M + n) * 0.5f;
    TypeXmmF result{hsva[0], l, c / (1.0f - absOf(2.0f * l - 1.0f)), hsva[3]};
    clamp(result);
    store(result);
}

// The intermediate RGBA block has no place for a hue, so the hue of a grey source is lost.
void HSLA32fx4::fromHSIA(const HSIA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSIA(source); });
}

} // namespace SIMD
