// Components and complements of HSLA, and the conversions into it.
#include "lib/simd/color/hsla32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

void HSLA32fx4::get(float& h, float& s, float& l, float& a) const
{
    h = hue();
    s = saturation();
    l = lightness();
    a = alpha();
}

std::int32_t HSLA32fx4::hue8() const { return element8(3); }
std::int32_t HSLA32fx4::saturation8() const { return element8(2); }
std::int32_t HSLA32fx4::lightness8() const { return element8(1); }

void HSLA32fx4::get8(std::int32_t& h, std::int32_t& s, std::int32_t& l, std::int32_t& a) const
{
    const TypeXmmI e8 = to8();
    h = e8[3];
    s = e8[2];
    l = e8[1];
    a = e8[0];
}

void HSLA32fx4::setHue(float h)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    setElement(3, h);
}

void HSLA32fx4::setSaturation(float s)
{
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    setElement(2, s);
}

void HSLA32fx4::setLightness(float l)
{
    SIMD_ASSERT(0.f <= l && l <= 1.f);
    setElement(1, l);
}

void HSLA32fx4::set(float h, float s, float l, float a)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    SIMD_ASSERT(0.f <= l && l <= 1.f);
    SIMD_ASSERT(0.f <= a && a <= 1.f);
    store(TypeXmmF{a, l, s, h});
}

void HSLA32fx4::setHue8(std::int32_t h)
{
    SIMD_ASSERT(0 <= h && h <= 255);
    setElement8(3, h);
}

void HSLA32fx4::setSaturation8(std::int32_t s)
{
    SIMD_ASSERT(0 <= s && s <= 255);
    setElement8(2, s);
}

void HSLA32fx4::setLightness8(std::int32_t l)
{
    SIMD_ASSERT(0 <= l && l <= 255);
    setElement8(1, l);
}

void HSLA32fx4::set8(std::int32_t h, std::int32_t s, std::int32_t l, std::int32_t a)
{
    SIMD_ASSERT(0 <= h && h <= 255);
    SIMD_ASSERT(0 <= s && s <= 255);
    SIMD_ASSERT(0 <= l && l <= 255);
    SIMD_ASSERT(0 <= a && a <= 255);
    store(from8(TypeXmmI{a, l, s, h}));
}

void HSLA32fx4::set8(const TypeXmmI& hsla)
{
    SIMD_ASSERT(isValid(hsla));
    store(from8(hsla));
}

void HSLA32fx4::assign(const TypeXmmF& hsla)
{
    SIMD_ASSERT(isValid(hsla));
    store(hsla);
}

float HSLA32fx4::hueComplement() const
{
    const float h = hue();
    return h >= 0.5f ? h - 0.5f : h + 0.5f;
}

std::int32_t HSLA32fx4::hueComplement8() const
{
    const std::int32_t h = hue8();
    return h >= 128 ? h - 128 : h + 128;
}

TypeXmmF HSLA32fx4::complement() const
{
    TypeXmmF hsla = block();
    hsla[3] = hueComplement();
    SIMD_ASSERT(isValid(hsla));
    return hsla;
}

TypeXmmI HSLA32fx4::complement8() const
{
    TypeXmmF block = complement();
    return HSLA32fx4(block.data()).to8();
}

void HSLA32fx4::getComplement(float& h, float& s, float& l, float& a) const
{
    get(h, s, l, a);
    h = hueComplement();
}

void HSLA32fx4::getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& l, std::int32_t& a) const
{
    get8(h, s, l, a);
    h = h >= 128 ? h - 128 : h + 128;
}

bool HSLA32fx4::isBoundary() const
{
    return saturation() == 0.0f || saturation() == 1.0f || lightness() == 0.0f;
}

void HSLA32fx4::fromRGBA(const RGBA32fx4& source)
{
    const TypeXmmF rgba = source.block();
    SIMD_ASSERT(isValid(rgba));
    const float M = source.max();
    const float n = source.min();
    const float c = M - n;
    // A grey has no hue of its own and keeps the one this block holds.
    if (isZero(c)) {
        store(TypeXmmF{rgba[0], M, 0.0f, hue()});
        return;
    }
    const float l = (M + n) * 0.5f;
    TypeXmmF result{rgba[0], l, c / (1.0f - absOf(2.0f * l - 1.0f)), hueOf(rgba[3], rgba[2], rgba[1], M, c)};
    clamp(result);
    store(result);
}

void HSLA32fx4::fromCMYA(const CMYA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromCMYA(source);
    fromRGBA(rgba);
}

void HSLA32fx4::fromHSVA(const HSVA32fx4& source)
{
    const TypeXmmF hsva = source.block();
    SIMD_ASSERT(isValid(hsva));
    const float s = hsva[2];
    const float v = hsva[1];
    const float c = v * s;
    if (isZero(c)) {
        store(TypeXmmF{hsva[0], v, 0.0f, hsva[3]});
        return;
    }
    const float n = v - c;
    const float M = c + n;
    const float l = (M + n) * 0.5f;
    TypeXmmF result{hsva[0], l, c / (1.0f - absOf(2.0f * l - 1.0f)), hsva[3]};
    clamp(result);
    store(result);
}

void HSLA32fx4::fromHSIA(const HSIA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSIA(source);
    fromRGBA(rgba);
}

} // namespace SIMD
