// Components and complements of HSVA, and the conversions into it.
#include "lib/simd/color/hsva32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

void HSVA32fx4::get(float& h, float& s, float& v, float& a) const
{
    h = hue();
    s = saturation();
    v = value();
    a = alpha();
}

std::int32_t HSVA32fx4::hue8() const { return element8(3); }
std::int32_t HSVA32fx4::saturation8() const { return element8(2); }
std::int32_t HSVA32fx4::value8() const { return element8(1); }

void HSVA32fx4::get8(std::int32_t& h, std::int32_t& s, std::int32_t& v, std::int32_t& a) const
{
    const TypeXmmI e8 = to8();
    h = e8[3];
    s = e8[2];
    v = e8[1];
    a = e8[0];
}

void HSVA32fx4::setHue(float h)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    setElement(3, h);
}

void HSVA32fx4::setSaturation(float s)
{
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    setElement(2, s);
}

void HSVA32fx4::setValue(float v)
{
    SIMD_ASSERT(0.f <= v && v <= 1.f);
    setElement(1, v);
}

void HSVA32fx4::set(float h, float s, float v, float a)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    SIMD_ASSERT(0.f <= v && v <= 1.f);
    SIMD_ASSERT(0.f <= a && a <= 1.f);
    store(TypeXmmF{a, v, s, h});
}

void HSVA32fx4::setHue8(std::int32_t h)
{
    SIMD_ASSERT(0 <= h && h <= 255);
    setElement8(3, h);
}

void HSVA32fx4::setSaturation8(std::int32_t s)
{
    SIMD_ASSERT(0 <= s && s <= 255);
    setElement8(2, s);
}

void HSVA32fx4::setValue8(std::int32_t v)
{
    SIMD_ASSERT(0 <= v && v <= 255);
    setElement8(1, v);
}

void HSVA32fx4::set8(std::int32_t h, std::int32_t s, std::int32_t v, std::int32_t a)
{
    SIMD_ASSERT(0 <= h && h <= 255);
    SIMD_ASSERT(0 <= s && s <= 255);
    SIMD_ASSERT(0 <= v && v <= 255);
    SIMD_ASSERT(0 <= a && a <= 255);
    store(from8(TypeXmmI{a, v, s, h}));
}

void HSVA32fx4::set8(const TypeXmmI& hsva)
{
    SIMD_ASSERT(isValid(hsva));
    store(from8(hsva));
}

void HSVA32fx4::assign(const TypeXmmF& hsva)
{
    SIMD_ASSERT(isValid(hsva));
    store(hsva);
}

float HSVA32fx4::hueComplement() const
{
    const float h = hue();
    return h >= 0.5f ? h - 0.5f : h + 0.5f;
}

std::int32_t HSVA32fx4::hueComplement8() const
{
    const std::int32_t h = hue8();
    return h >= 128 ? h - 128 : h + 128;
}

TypeXmmF HSVA32fx4::complement() const
{
    TypeXmmF hsva = block();
    hsva[3] = hueComplement();
    SIMD_ASSERT(isValid(hsva));
    return hsva;
}

TypeXmmI HSVA32fx4::complement8() const
{
    TypeXmmF block = complement();
    return HSVA32fx4(block.data()).to8();
}

void HSVA32fx4::getComplement(float& h, float& s, float& v, float& a) const
{
    get(h, s, v, a);
    h = hueComplement();
}

void HSVA32fx4::getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& v, std::int32_t& a) const
{
    get8(h, s, v, a);
    h = h >= 128 ? h - 128 : h + 128;
}

bool HSVA32fx4::isBoundary() const
{
    return saturation() == 0.0f || saturation() == 1.0f || value() == 0.0f;
}

void HSVA32fx4::fromRGBA(const RGBA32fx4& source)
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
    TypeXmmF result{rgba[0], M, c / M, hueOf(rgba[3], rgba[2], rgba[1], M, c)};
    clamp(result);
    store(result);
}

void HSVA32fx4::fromCMYA(const CMYA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromCMYA(source);
    fromRGBA(rgba);
}

void HSVA32fx4::fromHSLA(const HSLA32fx4& source)
{
    const TypeXmmF hsla = source.block();
    SIMD_ASSERT(isValid(hsla));
    const float s = hsla[2];
    const float l = hsla[1];
    const float c = (1.0f - absOf(2.0f * l - 1.0f)) * s;
    if (isZero(c)) {
        store(TypeXmmF{hsla[0], l, 0.0f, hsla[3]});
        return;
    }
    const float v = c + (l - c * 0.5f);
    TypeXmmF result{hsla[0], v, c / v, hsla[3]};
    clamp(result);
    store(result);
}

void HSVA32fx4::fromHSIA(const HSIA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSIA(source);
    fromRGBA(rgba);
}

} // namespace SIMD
