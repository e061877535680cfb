// Cyan, magenta, yellow, alpha: components, complements, and the
// conversions into CMYA (directly from RGBA, through RGBA from the others).
#include "lib/simd/color/cmya32fx4.h"

#include "lib/simd/color/color_model_support.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

namespace SIMD {

// Components come out from element 3 down to element 0, so the argument order c, m, y, a is the
// reverse of the order in memory.
void CMYA32fx4::get(float& c, float& m, float& y, float& a) const { split(block(), c, m, y, a); }

// The byte getters use the same element numbers as the float getters: 3 for cyan, 2 for magenta, 1
// for yellow.
std::int32_t CMYA32fx4::cyan8() const { return element8(3); }
std::int32_t CMYA32fx4::magenta8() const { return element8(2); }
std::int32_t CMYA32fx4::yellow8() const { return element8(1); }

void CMYA32fx4::get8(std::int32_t& c, std::int32_t& m, std::int32_t& y, std::int32_t& a) const
{
    split8(to8(), c, m, y, a);
}

// The range check is built from the argument here and handed over with the value, so the element
// number, the value and its check must be changed together.
void CMYA32fx4::setCyan(float c) { setChecked(3, c, CELVANE_UNIT_RANGE(c)); }
void CMYA32fx4::setMagenta(float m) { setChecked(2, m, CELVANE_UNIT_RANGE(m)); }
void CMYA32fx4::setYellow(float y) { setChecked(1, y, CELVANE_UNIT_RANGE(y)); }

void CMYA32fx4::set(float c, float m, float y, float a)
{
    setAllChecked(c, m, y, a,
                  {CELVANE_UNIT_RANGE(c), CELVANE_UNIT_RANGE(m), CELVANE_UNIT_RANGE(y), CELVANE_UNIT_RANGE(a)});
}

void CMYA32fx4::setCyan8(std::int32_t c) { setChecked8(3, c, CELVANE_BYTE_RANGE(c)); }
void CMYA32fx4::setMagenta8(std::int32_t m) { setChecked8(2, m, CELVANE_BYTE_RANGE(m)); }
void CMYA32fx4::setYellow8(std::int32_t y) { setChecked8(1, y, CELVANE_BYTE_RANGE(y)); }

void CMYA32fx4::set8(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t a)
{
    setAllChecked8(c, m, y, a,
                   {CELVANE_BYTE_RANGE(c), CELVANE_BYTE_RANGE(m), CELVANE_BYTE_RANGE(y), CELVANE_BYTE_RANGE(a)});
}

// The packed forms check the vector as a whole, where the forms with four arguments check each
// component separately.
void CMYA32fx4::set8(const TypeXmmI& cmya) { assignChecked8(cmya, CELVANE_VALIDITY(cmya)); }
void CMYA32fx4::assign(const TypeXmmF& cmya) { assignChecked(cmya, CELVANE_VALIDITY(cmya)); }

float CMYA32fx4::cyanComplement() const { return inverted(3); }
float CMYA32fx4::magentaComplement() const { return inverted(2); }
float CMYA32fx4::yellowComplement() const { return inverted(1); }
std::int32_t CMYA32fx4::cyanComplement8() const { return inverted8(3); }
std::int32_t CMYA32fx4::magentaComplement8() const { return inverted8(2); }
std::int32_t CMYA32fx4::yellowComplement8() const { return inverted8(1); }
TypeXmmF CMYA32fx4::complement() const { return invertedBlock(); }
// The subtraction is done on the floats and the result is turned into bytes afterwards, so this
// does not start from the rounded values of get8().
TypeXmmI CMYA32fx4::complement8() const { return blockTo8(complement()); }

void CMYA32fx4::getComplement(float& c, float& m, float& y, float& a) const { split(complement(), c, m, y, a); }

void CMYA32fx4::getComplement8(std::int32_t& c, std::int32_t& m, std::int32_t& y, std::int32_t& a) const
{
    split8(complement8(), c, m, y, a);
}

bool CMYA32fx4::isGray() const { return componentsEqual(); }

void CMYA32fx4::fromRGBA(const RGBA32fx4& source)
{
    const TypeXmmF rgba = source.block();
    SIMD_ASSERT(isValid(rgba));
    // The braces fill element 0 first, so alpha leads and is copied as it is. A source with
    // elements 3 to 0 of 1.0, 0.25, 0.0, 0.5 gives cyan 0.0, magenta 0.75, yellow 1.0 and alpha
    // 0.5.
    TypeXmmF result{rgba[0], 1.0f - rgba[1], 1.0f - rgba[2], 1.0f - rgba[3]};
    // The result is clamped before it is stored, because the only check on the source is the
    // assertion above.
    clamp(result);
    store(result);
}

// The others pass through a temporary RGBA colour.
void CMYA32fx4::fromHSVA(const HSVA32fx4& source)
{
    // Only the step into RGBA differs between these three conversions. The lambda holds the source
    // by reference, so it must run before this call returns.
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSVA(source); });
}

void CMYA32fx4::fromHSLA(const HSLA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSLA(source); });
}

void CMYA32fx4::fromHSIA(const HSIA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSIA(source); });
}

} // namespace SIMD
