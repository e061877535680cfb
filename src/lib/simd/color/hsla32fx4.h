// Hue, saturation, lightness, alpha over a four-float block.
// Hue is the fraction of a full turn: 0 and 1 both mean red.
#pragma once

#include "lib/simd/color/color_base32fx4.h"

#include <cstdint>

namespace SIMD {

class RGBA32fx4;
class CMYA32fx4;
class HSVA32fx4;
class HSIA32fx4;

class HSLA32fx4 : public ColorBase32fx4 {
public:
    using ColorBase32fx4::ColorBase32fx4;

    float hue() const { return element(3); }
    float saturation() const { return element(2); }
    float lightness() const { return element(1); }
    void get(float& h, float& s, float& l, float& a) const;

    std::int32_t hue8() const;
    std::int32_t saturation8() const;
    std::int32_t lightness8() const;
    void get8(std::int32_t& h, std::int32_t& s, std::int32_t& l, std::int32_t& a) const;

    void setHue(float h);
    void setSaturation(float s);
    void setLightness(float l);
    void set(float h, float s, float l, float a);
    void setHue8(std::int32_t h);
    void setSaturation8(std::int32_t s);
    void setLightness8(std::int32_t l);
    void set8(std::int32_t h, std::int32_t s, std::int32_t l, std::int32_t a);
    void set8(const TypeXmmI& hsla);
    void assign(const TypeXmmF& hsla);

    // The hue half a turn away.
    float hueComplement() const;
    // hue8() turned by 128 steps.
    std::int32_t hueComplement8() const;
    // The block with its hue turned by half a turn.
    TypeXmmF complement() const;
    // The 8-bit form of complement(): the hue is rounded after turning, so
    // it may differ by one from hueComplement8().
    TypeXmmI complement8() const;
    void getComplement(float& h, float& s, float& l, float& a) const;
    void getComplement8(std::int32_t& h, std::int32_t& s, std::int32_t& l, std::int32_t& a) const;

    // Saturation exactly 0 or 1, or lightness exactly 0.
    bool isBoundary() const;

    void fromRGBA(const RGBA32fx4& rgba);
    void fromCMYA(const CMYA32fx4& cmya);
    void fromHSVA(const HSVA32fx4& hsva);
    void fromHSIA(const HSIA32fx4& hsia);
};

} // namespace SIMD
