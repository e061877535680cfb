// Components and complements of HSIA, and the conversions into it.
#include "lib/simd/color/hsia32fx4.h"

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/color_math.h"
#include "lib/simd/color/color_model_support.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

using namespace ColorMath;

// Stores a colour as four elements in reverse order of its name: hue at index 3, saturation at 2,
// intensity at 1, alpha at 0. Setters hand the base class the new value together with a range
// check made on the argument. Conversion from RGBA is computed here, while CMYA, HSVA and HSLA
// sources first fill an RGBA block that convertThroughRGBA supplies. Because a grey has no hue,
// fromRGBA reads the hue already held, so its result can depend on the earlier contents of the
// object.
void HSIA32fx4::get(float& h, float& s, float& i, float& a) const { split(block(), h, s, i, a); }

std::int32_t HSIA32fx4::hue8() const { return element8(3); }
std::int32_t HSIA32fx4::saturation8() const { return element8(2); }
std::int32_t HSIA32fx4::intensity8() const { return element8(1); }

void HSIA32fx4::get8(std::int32_t& h, std::int32_t& s, std::int32_t& i, std::int32_t& a) const
{
    split8(to8(), h, s, i, a);
}

void HSIA32fx4::setHue(float h) { setChecked(3, h, CELVANE_UNIT_RANGE(h)); }
void HSIA32fx4::setSaturation(float s) { setChecked(2, s, CELVANE_UNIT_RANGE(s)); }
void HSIA32fx4::setIntensity(float i) { setChecked(1, i, CELVANE_UNIT_RANGE(i)); }

void HSIA32fx4::set(float h, float s, float i, float a)
{
    setAllChecked(h, s, i, a,
                  {CELVANE_UNIT_RANGE(h), CELVANE_UNIT_RANGE(s), CELVANE_UNIT_RANGE(i), CELVANE_UNIT_RANGE(a)});
}

void HSIA32fx4::setHue8(std::int32_t h) { setChecked8(3, h, CELVANE_BYTE_RANGE(h)); }
void HSIA32fx4::setSaturation8(std::int32_t s) { setChecked8(2, s, CELVANE_BYTE_RANGE(s)); }
void HSIA32fx4::setIntensity8(std::int32_t i) { setChecked8(1, i, CELVANE_BYTE_RANGE(i)); }

void HSIA32fx4::set8(std::int32_t h, std::int32_t s, std::int32_t i, std::int32_t a)
{
    setAllChecked8(h, s, i, a,
                   {CELVANE_BYTE_RANGE(h), CELVANE_BYTE_RANGE(s), CELVANE_BYTE_RANGE(i), CELVANE_BYTE_RANGE(a)});
}

void HSIA32fx4::set8(const TypeXmmI& hsia) { assignChecked8(hsia, CELVANE_VALIDITY(hsia)); }
void HSIA32fx4::assign(const TypeXmmF& hsia) { assignChecked(hsia, CELVANE_VALIDITY(hsia)); }

float HSIA32fx4::hueComplement() const { return turnedHue(hue()); }
// Turns the hue after its conversion to 8 bits, whereas complement8() turns the float hue first
// and converts afterwards, so the two may differ by one step.
std::int32_t HSIA32fx4::hueComplement8() const { return turnedHue8(hue8()); }
TypeXmmF HSIA32fx4::complement() const { return turnedBlock(CELVANE_VALIDITY(hsia)); }
TypeXmmI HSIA32fx4::complement8() const { return blockTo8(complement()); }

void HSIA32fx4::getComplement(float& h, float& s, float& i, float& a) const { getTurned(h, s, i, a); }

void HSIA32fx4::getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& i, std::int32_t& a) const
{
    getTurned8(h, s, i, a);
}

bool HSIA32fx4::isBoundary() const { return isHueBoundary(); }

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
        // Returning here keeps the divisions by sum below away from zero. The negated test also
        // sends a NaN sum this way.
        store(TypeXmmF{rgba[0], 0.0f, 0.0f, hue()});
        return;
    }
    const float rn = r / sum;
    const float gn = g / sum;
    const float bn = b / sum;
    // One minus three times the smallest share of the sum. For a near grey the product can round
    // to just above 1, and absOf turns the tiny negative result positive.
    const float S = absOf(1.0f - 3.0f * (source.min() / sum));
    const float I = absOf(sum / 3.0f);
    float H = hue();
    // Greys, black and white have no hue of their own.
    if (!isZero(S) && !isZero(I) && I != 1.0f) {
        // For r = 1, g = 0.5, b = 0 the shares are 0.667, 0.333 and 0, w is 0.577 and theta is
        // acos(0.866), or 30 degrees, giving H = 0.083. Equal shares make w zero, and the guard
        // below then leaves the held hue in place.
        const float w = std::sqrt((rn - gn) * (rn - gn) + (rn - bn) * (gn - bn));
        if (!isZero(w)) {
            const float theta = std::acos(0.5f * ((rn - gn) + (rn - bn)) / w);
            // acos covers just half a turn, so colours with more blue than green take the mirrored
            // angle: r = 1, g = 0, b = 0.5 gives 1 - 0.083 = 0.917.
            H = bn > gn ? absOf(1.0f - theta / fullTurn) : absOf(theta / fullTurn);
        }
    }
    TypeXmmF result{rgba[0], I, S, H};
    clamp(result);
    store(result);
}

void HSIA32fx4::fromCMYA(const CMYA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromCMYA(source); });
}

// The hue of a grey source does not survive the trip, because an RGBA grey is three equal
// components.
void HSIA32fx4::fromHSVA(const HSVA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSVA(source); });
}

void HSIA32fx4::fromHSLA(const HSLA32fx4& source)
{
    convertThroughRGBA(*this, [&](RGBA32fx4& rgba) { rgba.fromHSLA(source); });
}

} // namespace SIMD
