// Red, green, blue, alpha over a four-float block: the hub model, into
// which and out of which every other model converts directly.
#pragma once

#include "lib/simd/color/color_base32fx4.h"

#include <array>
#include <cstdint>

namespace SIMD {

class CMYA32fx4;
class HSVA32fx4;
class HSLA32fx4;
class HSIA32fx4;

class RGBA32fx4 : public ColorBase32fx4 {
public:
    using ColorBase32fx4::ColorBase32fx4;

    float red() const { return element(3); }
    float green() const { return element(2); }
    float blue() const { return element(1); }
    void get(float& r, float& g, float& b, float& a) const;

    std::int32_t red8() const;
    std::int32_t green8() const;
    std::int32_t blue8() const;
    void get8(std::int32_t& r, std::int32_t& g, std::int32_t& b, std::int32_t& a) const;

    void setRed(float r);
    void setGreen(float g);
    void setBlue(float b);
    void set(float r, float g, float b, float a);
    void setRed8(std::int32_t r);
    void setGreen8(std::int32_t g);
    void setBlue8(std::int32_t b);
    void set8(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
    void set8(const TypeXmmI& rgba);
    void assign(const TypeXmmF& rgba);

    float redComplement() const;
    float greenComplement() const;
    float blueComplement() const;
    std::int32_t redComplement8() const;
    std::int32_t greenComplement8() const;
    std::int32_t blueComplement8() const;
    // (1 - r, 1 - g, 1 - b, a).
    TypeXmmF complement() const;
    TypeXmmI complement8() const;
    void getComplement(float& r, float& g, float& b, float& a) const;
    void getComplement8(std::int32_t& r, std::int32_t& g, std::int32_t& b, std::int32_t& a) const;

    // Red, green and blue exactly equal.
    bool isGray() const;

    void fromCMYA(const CMYA32fx4& cmya);
    void fromHSVA(const HSVA32fx4& hsva);
    void fromHSLA(const HSLA32fx4& hsla);
    void fromHSIA(const HSIA32fx4& hsia);

    // The colour of hue h and chroma c, with m added to red, green and blue.
    void setHueChroma(float h, float c, float m, float a);
    // For a hue h within one 120-degree sector (0 .. 1/3 of a turn): the
    // sector's minimum, its leading component and the remaining one.
    static std::array<float, 3> hsiComponents(float h, float s, float i);
};

} // namespace SIMD
