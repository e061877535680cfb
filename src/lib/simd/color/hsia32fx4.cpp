// Components and complements of HSIA, and the conversions into it.
#include "lib/simd/color/hsia32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

void HSIA32fx4::get(float& h, float& s, float& i, float& a) const
{
    h = hue();
    s = saturation();
    i = intensity();
    a = alpha();
}

std::int32_t HSIA32fx4::hue8() const { return element8(3); }
std::int32_t HSIA32fx4::saturation8() const { return element8(2); }
std::int32_t HSIA32fx4::intensity8() const { return element8(1); }

void HSIA32fx4::get8(std::int32_t& h, std::int32_t& s, std::int32_t& i, std::int32_t& a) const
{
    const TypeXmmI e8 = to8();
    h = e8[3];
    s = e8[2];
    i = e8[1];
    a = e8[0];
}

void HSIA32fx4::setHue(float h)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    setElement(3, h);
}

void HSIA32fx4::setSaturation(float s)
{
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    setElement(2, s);
}

void HSIA32fx4::setIntensity(float i)
{
    SIMD_ASSERT(0.f <= i && i <= 1.f);
    setElement(1, i);
}

void HSIA32fx4::set(float h, float s, float i, float a)
{
    SIMD_ASSERT(0.f <= h && h <= 1.f);
    SIMD_ASSERT(0.f <= s && s <= 1.f);
    SIMD_ASSERT(0.f <= i && i <= 1.f);
    SIMD_ASSERT(0.f <= a && a <= 1.f);
    store(TypeXmmF{a, i, s, h});
}

void HSIA32fx4::setHue8(std::int32_t h)
{
    SIMD_ASSERT(0 <= h && h <= 255);
    setElement8(3, h);
}

void HSIA32fx4::setSaturation8(std::int32_t s)
{
    SIMD_ASSERT(0 <= s && s <= 255);
    setElement8(2, s);
}

void HSIA32fx4::setIntensity8(std::int32_t i)
{
    SIMD_ASSERT(0 <= i && i <= 255);
    setElement8(1, i);
}

void HSIA32fx4::set8(std::int32_t h, std::int32_t s, std::int32_t i, std::int32_t a)
{
    SIMD_ASSERT(0 <= h && h <= 255);
    SIMD_ASSERT(0 <= s && s <= 255);
    SIMD_ASSERT(0 <= i && i <= 255);
    SIMD_ASSERT(0 <= a && a <= 255);
    store(from8(TypeXmmI{a, i, s, h}));
}

void HSIA32fx4::set8(const TypeXmmI& hsia)
{
    SIMD_ASSERT(isValid(hsia));
    store(from8(hsia));
}

void HSIA32fx4::assign(const TypeXmmF& hsia)
{
    SIMD_ASSERT(isValid(hsia));
    store(hsia);
}

float HSIA32fx4::hueComplement() const
{
    const float h = hue();
    return h >= 0.5f ? h - 0.5f : h + 0.5f;
}

std::int32_t HSIA32fx4::hueComplement8() const
{
    const std::int32_t h = hue8();
    return h >= 128 ? h - 128 : h + 128;
}

TypeXmmF HSIA32fx4::complement() const
{
    TypeXmmF hsia = block();
    hsia[3] = hueComplement();
    SIMD_ASSERT(isValid(hsia));
    return hsia;
}

TypeXmmI HSIA32fx4::complement8() const
{
    TypeXmmF block = complement();
    return HSIA32fx4(block.data()).to8();
}

void HSIA32fx4::getComplement(float& h, float& s, float& i, float& a) const
{
    get(h, s, i, a);
    h = hueComplement();
}

void HSIA32fx4::getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& i, std::int32_t& a) const
{
    get8(h, s, i, a);
    h = h >= 128 ? h - 128 : h + 128;
}

bool HSIA32fx4::isBoundary() const
{
    return saturation() == 0.0f || saturation() == 1.0f || intensity() == 0.0f;
}

void HSIA32fx4::fromRGBA(const RGBA32fx4& source)
{
    const TypeXmmF rgba = source.block();
    SIMD_ASSERT(isValid(rgba));
    const float r = rgba[3];
    const float g = rgba[2];
    const float b = rgba[1];
    // The sum of the four elements with alpha taken as 0, in this order.
    const float sum = (0.0f + b) + (g + r);
    // Black keeps the hue this block holds.
    if (!(sum > 0.0f)) {
        store(TypeXmmF{rgba[0], 0.0f, 0.0f, hue()});
        return;
    }
    const float rn = r / sum;
    const float gn = g / sum;
    const float bn = b / sum;
    const float S = absOf(1.0f - 3.0f * (source.min() / sum));
    const float I = absOf(sum / 3.0f);
    float H = hue();
    // Greys, black and white have no hue of their own.
    if (!isZero(S) && !isZero(I) && I != 1.0f) {
        const float w = std::sqrt((rn - gn) * (rn - gn) + (rn - bn) * (gn - bn));
        if (!isZero(w)) {
            const float theta = std::acos(0.5f * ((rn - gn) + (rn - bn)) / w);
            H = bn > gn ? absOf(1.0f - theta / fullTurn) : absOf(theta / fullTurn);
        }
    }
    TypeXmmF result{rgba[0], I, S, H};
    clamp(result);
    store(result);
}

void HSIA32fx4::fromCMYA(const CMYA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromCMYA(source);
    fromRGBA(rgba);
}

void HSIA32fx4::fromHSVA(const HSVA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSVA(source);
    fromRGBA(rgba);
}

void HSIA32fx4::fromHSLA(const HSLA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSLA(source);
    fromRGBA(rgba);
}

} // namespace SIMD
