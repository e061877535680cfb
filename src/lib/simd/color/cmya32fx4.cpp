// Cyan, magenta, yellow, alpha: components, complements, and the
// conversions into CMYA (directly from RGBA, through RGBA from the others).
#include "lib/simd/color/cmya32fx4.h"

#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

namespace SIMD {

void CMYA32fx4::get(float& c, float& m, float& y, float& a) const
{
    c = cyan();
    m = magenta();
    y = yellow();
    a = alpha();
}

std::int32_t CMYA32fx4::cyan8() const { return element8(3); }
std::int32_t CMYA32fx4::magenta8() const { return element8(2); }
std::int32_t CMYA32fx4::yellow8() const { return element8(1); }

void CMYA32fx4::get8(std::int32_t& c, std::int32_t& m, std::int32_t& y, std::int32_t& a) const
{
    const TypeXmmI v = to8();
    c = v[3];
    m = v[2];
    y = v[1];
    a = v[0];
}

void CMYA32fx4::setCyan(float c)
{
    SIMD_ASSERT(0.f <= c && c <= 1.f);
    setElement(3, c);
}

void CMYA32fx4::setMagenta(float m)
{
    SIMD_ASSERT(0.f <= m && m <= 1.f);
    setElement(2, m);
}

void CMYA32fx4::setYellow(float y)
{
    SIMD_ASSERT(0.f <= y && y <= 1.f);
    setElement(1, y);
}

void CMYA32fx4::set(float c, float m, float y, float a)
{
    SIMD_ASSERT(0.f <= c && c <= 1.f);
    SIMD_ASSERT(0.f <= m && m <= 1.f);
    SIMD_ASSERT(0.f <= y && y <= 1.f);
    SIMD_ASSERT(0.f <= a && a <= 1.f);
    store(TypeXmmF{a, y, m, c});
}

void CMYA32fx4::setCyan8(std::int32_t c)
{
    SIMD_ASSERT(0 <= c && c <= 255);
    setElement8(3, c);
}

void CMYA32fx4::setMagenta8(std::int32_t m)
{
    SIMD_ASSERT(0 <= m && m <= 255);
    setElement8(2, m);
}

void CMYA32fx4::setYellow8(std::int32_t y)
{
    SIMD_ASSERT(0 <= y && y <= 255);
    setElement8(1, y);
}

void CMYA32fx4::set8(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t a)
{
    SIMD_ASSERT(0 <= c && c <= 255);
    SIMD_ASSERT(0 <= m && m <= 255);
    SIMD_ASSERT(0 <= y && y <= 255);
    SIMD_ASSERT(0 <= a && a <= 255);
    store(from8(TypeXmmI{a, y, m, c}));
}

void CMYA32fx4::set8(const TypeXmmI& cmya)
{
    SIMD_ASSERT(isValid(cmya));
    store(from8(cmya));
}

void CMYA32fx4::assign(const TypeXmmF& cmya)
{
    SIMD_ASSERT(isValid(cmya));
    store(cmya);
}

float CMYA32fx4::cyanComplement() const { return 1.0f - cyan(); }
float CMYA32fx4::magentaComplement() const { return 1.0f - magenta(); }
float CMYA32fx4::yellowComplement() const { return 1.0f - yellow(); }
std::int32_t CMYA32fx4::cyanComplement8() const { return 255 - cyan8(); }
std::int32_t CMYA32fx4::magentaComplement8() const { return 255 - magenta8(); }
std::int32_t CMYA32fx4::yellowComplement8() const { return 255 - yellow8(); }

TypeXmmF CMYA32fx4::complement() const
{
    return TypeXmmF{alpha(), 1.0f - yellow(), 1.0f - magenta(), 1.0f - cyan()};
}

TypeXmmI CMYA32fx4::complement8() const
{
    TypeXmmF block = complement();
    return CMYA32fx4(block.data()).to8();
}

void CMYA32fx4::getComplement(float& c, float& m, float& y, float& a) const
{
    const TypeXmmF v = complement();
    c = v[3];
    m = v[2];
    y = v[1];
    a = v[0];
}

void CMYA32fx4::getComplement8(std::int32_t& c, std::int32_t& m, std::int32_t& y, std::int32_t& a) const
{
    const TypeXmmI v = complement8();
    c = v[3];
    m = v[2];
    y = v[1];
    a = v[0];
}

bool CMYA32fx4::isGray() const { return cyan() == magenta() && magenta() == yellow(); }

void CMYA32fx4::fromRGBA(const RGBA32fx4& source)
{
    const TypeXmmF rgba = source.block();
    SIMD_ASSERT(isValid(rgba));
    TypeXmmF result{rgba[0], 1.0f - rgba[1], 1.0f - rgba[2], 1.0f - rgba[3]};
    clamp(result);
    store(result);
}

// The others pass through a temporary RGBA colour, which the conversions
// into RGBA write whole.
void CMYA32fx4::fromHSVA(const HSVA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSVA(source);
    fromRGBA(rgba);
}

void CMYA32fx4::fromHSLA(const HSLA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSLA(source);
    fromRGBA(rgba);
}

void CMYA32fx4::fromHSIA(const HSIA32fx4& source)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    rgba.fromHSIA(source);
    fromRGBA(rgba);
}

} // namespace SIMD
