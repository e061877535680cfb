// Cyan, magenta, yellow, alpha over a four-float block: the complement of
// red, green and blue.
#pragma once

#include "lib/simd/color/color_base32fx4.h"

#include <cstdint>

namespace SIMD {

// Forward declarations are enough here because the conversions take their sources by reference;
// the source file includes the full types.
class RGBA32fx4;
class HSVA32fx4;
class HSLA32fx4;
class HSIA32fx4;

// Element 3 holds cyan, 2 magenta, 1 yellow and 0 alpha, so a block written as a braced list
// starts with alpha. The class adds no data to its base, it only gives names to the elements.
class CMYA32fx4 : public ColorBase32fx4 {
public:
    using ColorBase32fx4::ColorBase32fx4;

    float cyan() const { return element(3); }
    float magenta() const { return element(2); }
    float yellow() const { return element(1); }
    void get(float& c, float& m, float& y, float& a) const;

    std::int32_t cyan8() const;
    std::int32_t magenta8() const;
    std::int32_t yellow8() const;
    void get8(std::int32_t& c, std::int32_t& m, std::int32_t& y, std::int32_t& a) const;

    void setCyan(float c);
    void setMagenta(float m);
    void setYellow(float y);
    void set(float c, float m, float y, float a);
    // The setters ending in 8 take whole numbers on the byte scale, where the setters above take
    // floats from 0 to 1.
    void setCyan8(std::int32_t c);
    void setMagenta8(std::int32_t m);
    void setYellow8(std::int32_t y);
    void set8(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t a);
    void set8(const TypeXmmI& cmya);
    void assign(const TypeXmmF& cmya);

    float cyanComplement() const;
    float magentaComplement() const;
    float yellowComplement() const;
    std::int32_t cyanComplement8() const;
    std::int32_t magentaComplement8() const;
    std::int32_t yellowComplement8() const;
    // (1 - c, 1 - m, 1 - y, a).
    TypeXmmF complement() const;
    TypeXmmI complement8() const;
    void getComplement(float& c, float& m, float& y, float& a) const;
    void getComplement8(std::int32_t& c, std::int32_t& m, std::int32_t& y, std::int32_t& a) const;

    // Cyan, magenta and yellow exactly equal.
    bool isGray() const;

    // The conversions replace the whole colour, alpha included. Alpha is carried over from the
    // source, not complemented.
    void fromRGBA(const RGBA32fx4& rgba);
    void fromHSVA(const HSVA32fx4& hsva);
    void fromHSLA(const HSLA32fx4& hsla);
    void fromHSIA(const HSIA32fx4& hsia);
};

} // namespace SIMD
