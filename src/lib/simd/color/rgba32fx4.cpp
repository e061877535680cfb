// Red, green, blue, alpha: components, complements, and the direct
// conversions into RGBA from CMYA, HSVA, HSLA and HSIA.
#include "lib/simd/color/rgba32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/color_model_support.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

// Stores red, green, blue and alpha at indices 3, 2, 1 and 0, and rebuilds those components from
// the other colour models. HSVA and HSLA are both reduced to a hue, a chroma and a minimum, from
// which setHueChroma makes the colour. HSIA instead splits the turn into three sectors, takes
// three role-ordered values from hsiComponents and assigns them to red, green and blue by sector.
// Computed colours are clamped before being stored, while HSVA and HSLA greys go through the
// checked set().
void RGBA32fx4::get(float& r, float& g, float& b, float& a) const { split(block(), r, g, b, a); }

std::int32_t RGBA32fx4::red8() const { return element8(3); }
std::int32_t RGBA32fx4::green8() const { return element8(2); }
std::int32_t RGBA32fx4::blue8() const { return element8(1); }

void RGBA32fx4::get8(std::int32_t& r, std::int32_t& g, std::int32_t& b, std::int32_t& a) const
{
    split8(to8(), r, g, b, a);
}

void RGBA32fx4::setRed(float r) { setChecked(3, r, CELVANE_UNIT_RANGE(r)); }
void RGBA32fx4::setGreen(float g) { setChecked(2, g, CELVANE_UNIT_RANGE(g)); }
void RGBA32fx4::setBlue(float b) { setChecked(1, b, CELVANE_UNIT_RANGE(b)); }

void RGBA32fx4::set(float r, float g, float b, float a)
{
    setAllChecked(r, g, b, a,
                  {CELVANE_UNIT_RANGE(r), CELVANE_UNIT_RANGE(g), CELVANE_UNIT_RANGE(b), CELVANE_UNIT_RANGE(a)});
}

void RGBA32fx4::setRed8(std::int32_t r) { setChecked8(3, r, CELVANE_BYTE_RANGE(r)); }
void RGBA32fx4::setGreen8(std::int32_t g) { setChecked8(2, g, CELVANE_BYTE_RANGE(g)); }
void RGBA32fx4::setBlue8(std::int32_t b) { setChecked8(1, b, CELVANE_BYTE_RANGE(b)); }

void RGBA32fx4::set8(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a)
{
    setAllChecked8(r, g, b, a,
                   {CELVANE_BYTE_RANGE(r), CELVANE_BYTE_RANGE(g), CELVANE_BYTE_RANGE(b), CELVANE_BYTE_RANGE(a)});
}

void RGBA32fx4::set8(const TypeXmmI& rgba) { assignChecked8(rgba, CELVANE_VALIDITY(rgba)); }
void RGBA32fx4::assign(const TypeXmmF& rgba) { assignChecked(rgba, CELVANE_VALIDITY(rgba)); }

float RGBA32fx4::redComplement() const { return inverted(3); }
float RGBA32fx4::greenComplement() const { return inverted(2); }
float RGBA32fx4::blueComplement() const { return inverted(1); }
std::int32_t RGBA32fx4::redComplement8() const { return inverted8(3); }
std::int32_t RGBA32fx4::greenComplement8() const { return inverted8(2); }
std::int32_t RGBA32fx4::blueComplement8() const { return inverted8(1); }
TypeXmmF RGBA32fx4::complement() const { return invertedBlock(); }
TypeXmmI RGBA32fx4::complement8() const { return blockTo8(complement()); }

void RGBA32fx4::getComplement(float& r, float& g, float& b, float& a) const { split(complement(), r, g, b, a); }

void RGBA32fx4::getComplement8(std::int32_t& r, std::int32_t& g, std::int32_t& b, std::int32_t& a) const
{
    split8(complement8(), r, g, b, a);
}

bool RGBA32fx4::isGray() const { return componentsEqual(); }

// Each colour element is one minus the element at the same index, so 0.25 becomes 0.75, and alpha
// is copied.
void RGBA32fx4::fromCMYA(const CMYA32fx4& source)
{
    const TypeXmmF cmya = source.block();
    SIMD_ASSERT(isValid(cmya));
    TypeXmmF result{cmya[0], 1.0f - cmya[1], 1.0f - cmya[2], 1.0f - cmya[3]};
    clamp(result);
    store(result);
}

// Chroma is s * v and the smallest component m is what remains of v. For s = 0.5, v = 0.8 both are
// 0.4, so the largest component comes back as 0.8.
void RGBA32fx4::fromHSVA(const HSVA32fx4& source)
{
    const TypeXmmF hsva = source.block();
    SIMD_ASSERT(isValid(hsva));
    const float h = hsva[3];
    const float s = hsva[2];
    const float v = hsva[1];
    const float a = hsva[0];
    const float c = s * v;
    if (isZero(c)) {
        set(v, v, v, a);
        return;
    }
    float m = v - c;
    // Written as a negated comparison so that NaN becomes 0 as well as a negative value.
    // setHueChroma asserts that m lies in 0..1.
    if (!(m >= 0.0f))
        m = 0.0f;
    setHueChroma(h, c, m, a);
}

void RGBA32fx4::fromHSLA(const HSLA32fx4& source)
{
    const TypeXmmF hsla = source.block();
    SIMD_ASSERT(isValid(hsla));
    const float h = hsla[3];
    const float s = hsla[2];
    const float l = hsla[1];
    const float a = hsla[0];
    // Chroma shrinks to zero toward black and white and is widest at l = 0.5. With l = 0.6, s =
    // 0.5 it is 0.8 * 0.5 = 0.4, and m = 0.6 - 0.2 = 0.4.
    const float c = (1.0f - absOf(2.0f * l - 1.0f)) * s;
    if (isZero(c)) {
        set(l, l, l, a);
        return;
    }
    float m = l - c * 0.5f;
    if (!(m >= 0.0f))
        m = 0.0f;
    setHueChroma(h, c, m, a);
}

void RGBA32fx4::fromHSIA(const HSIA32fx4& source)
{
    const TypeXmmF hsia = source.block();
    SIMD_ASSERT(isValid(hsia));
    const float h = hsia[3];
    const float s = hsia[2];
    const float i = hsia[1];
    float r;
    float g;
    float b;
    // Each 120-degree sector has its own minimum and leading component.
    if (h < hsiSector1) {
        // The first value returned is the sector's minimum: blue here, then red, then green in the
        // later sectors. The hue passed on must be measured from the start of the sector.
        const std::array<float, 3> xyz = hsiComponents(h, s, i);
        b = xyz[0];
        r = xyz[1];
        g = xyz[2];
    } else if (h < hsiSector2) {
        const std::array<float, 3> xyz = hsiComponents(h - hsiSector1, s, i);
        r = xyz[0];
        g = xyz[1];
        b = xyz[2];
    } else {
        // Hue 1 lands on the far end of this sector, where the remaining component, red, is the
        // largest, so it needs no special case.
        const std::array<float, 3> xyz = hsiComponents(h - hsiSector2, s, i);
        g = xyz[0];
        b = xyz[1];
        r = xyz[2];
    }
    TypeXmmF result{hsia[0], b, g, r};
    // HSI can describe colours outside the RGB range: h = 0, s = 1, i = 0.8 gives red 0.8 * (1 +
    // 2) = 2.4.
    clamp(result);
    store(result);
}

void RGBA32fx4::setHueChroma(float h, float c, float m, float a)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    SIMD_ASSERT(0.f <= c && c <= 1.f);
    SIMD_ASSERT(0.f <= m && m <= 1.f);
    SIMD_ASSERT(0.f <= a && a <= 1.f);
    // Hue 1 is red again, sextant 0.
    const float sector = h == 1.0f ? 0.0f : h * 6.0f;
    // The middle component rises and falls with the hue: 0 at even sector numbers, c at odd ones.
    // For h = 0.25, c = 0.4 the sector is 1.5 and x = 0.4 * (1 - 0.5) = 0.2.
    const float x = c * (1.0f - absOf(std::fmod(sector, 2.0f) - 1.0f));
    // Anything outside 0..6 (only a hue that failed its check) takes the
    // last sextant's row rather than an undefined conversion.
    const int k = sector >= 0.0f && sector < 6.0f ? static_cast<int>(sector) : 5;
    float r;
    float g;
    float b;
    // Each row places c on the largest component, x on the middle one and 0 on the smallest.
    // Continuing with h = 0.25, row 1 gives 0.2, 0.4, 0, and m = 0.4 lifts that to 0.6, 0.8, 0.4.
    switch (k) {
    case 0:
        r = c;
        g = x;
        b = 0.0f;
        break;
    case 1:
        r = x;
        g = c;
        b = 0.0f;
        break;
    case 2:
        r = 0.0f;
        g = c;
        b = x;
        break;
    case 3:
        r = 0.0f;
        g = x;
        b = c;
        break;
    case 4:
        r = x;
        g = 0.0f;
        b = c;
        break;
    default:
        r = c;
        g = 0.0f;
        b = x;
        break;
    }
    TypeXmmF result{a, b + m, g + m, r + m};
    clamp(result);
    store(result);
}

// With h = 1/12, s = 1, i = 0.5 the angle is 30 degrees, both cosines are equal, and the result is
// x = 0, y = 1, z = 0.5.
std::array<float, 3> RGBA32fx4::hsiComponents(float h, float s, float i)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    SIMD_ASSERT(0.f <= i && i <= 1.f);
    const float t = h * 2.0f * pi;
    const float x = i * (1.0f - s);
    // For an h between 0 and 1/3 the divisor cos(60 degrees - t) stays between 0.5 and 1, so it
    // cannot reach zero. This is why callers subtract the start of the sector first.
    const float y = i * (1.0f + s * std::cos(t) / std::cos(piThird - t));
    // Taking the last component as the remainder makes the three add up to 3 * i, which keeps
    // their mean equal to the intensity.
    const float z = 3.0f * i - (x + y);
    return {x, y, z};
}

} // namespace SIMD
