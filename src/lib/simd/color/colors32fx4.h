// One colour held in five models at once: RGBA, CMYA, HSVA, HSLA, HSIA.
// A setter writes one model and brings the four others in step through the
// conversions; it answers true only when the colour changed. Readers read
// any model at any time through the public views.
#pragma once

#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/coordinate/register_types.h"

#include <cstdint>
#include <vector>

namespace SIMD {

class Colors32fx4 {
public:
    // All twenty values 0. The models agree only after the first setter that
    // reports a change (CMYA 0 is white while the others are black).
    Colors32fx4();
    // Copies the values into blocks of its own.
    Colors32fx4(const Colors32fx4& other);
    Colors32fx4& operator=(const Colors32fx4&) = delete;
    virtual ~Colors32fx4() = default;

    // Copies the twenty values; answers this object.
    Colors32fx4& assign(const Colors32fx4& other);
    void clear();

    // Whole colour: a block, four floats, a vector of four integers (0..255)
    // or four integers; components in model order, alpha last.
    bool setRGBA(const TypeXmmF& rgbaBlock);
    bool setRGBA(float r, float g, float b, float a);
    bool setRGBA(const TypeXmmI& rgbaVector);
    bool setRGBA(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
    bool setCMYA(const TypeXmmF& cmyaBlock);
    bool setCMYA(float c, float m, float y, float a);
    bool setCMYA(const TypeXmmI& cmyaVector);
    bool setCMYA(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t a);
    bool setHSVA(const TypeXmmF& hsvaBlock);
    bool setHSVA(float h, float s, float v, float a);
    bool setHSVA(const TypeXmmI& hsvaVector);
    bool setHSVA(std::int32_t h, std::int32_t s, std::int32_t v, std::int32_t a);
    bool setHSLA(const TypeXmmF& hslaBlock);
    bool setHSLA(float h, float s, float l, float a);
    bool setHSLA(const TypeXmmI& hslaVector);
    bool setHSLA(std::int32_t h, std::int32_t s, std::int32_t l, std::int32_t a);
    bool setHSIA(const TypeXmmF& hsiaBlock);
    bool setHSIA(float h, float s, float i, float a);
    bool setHSIA(const TypeXmmI& hsiaVector);
    bool setHSIA(std::int32_t h, std::int32_t s, std::int32_t i, std::int32_t a);

    // One component, as a float 0..1 or an integer 0..255.
    bool setRed(float r);
    bool setRed(std::int32_t r);
    bool setGreen(float g);
    bool setGreen(std::int32_t g);
    bool setBlue(float b);
    bool setBlue(std::int32_t b);
    bool setCyan(float c);
    bool setCyan(std::int32_t c);
    bool setMagenta(float m);
    bool setMagenta(std::int32_t m);
    bool setYellow(float y);
    bool setYellow(std::int32_t y);
    bool setHsvHue(float h);
    bool setHsvHue(std::int32_t h);
    bool setHsvSaturation(float s);
    bool setHsvSaturation(std::int32_t s);
    bool setHsvValue(float v);
    bool setHsvValue(std::int32_t v);
    bool setHslHue(float h);
    bool setHslHue(std::int32_t h);
    bool setHslSaturation(float s);
    bool setHslSaturation(std::int32_t s);
    bool setHslLightness(float l);
    bool setHslLightness(std::int32_t l);
    bool setHsiHue(float h);
    bool setHsiHue(std::int32_t h);
    bool setHsiSaturation(float s);
    bool setHsiSaturation(std::int32_t s);
    bool setHsiIntensity(float i);
    bool setHsiIntensity(std::int32_t i);
    // Alpha of all five models; no other component depends on it.
    bool setAlpha(float a);
    bool setAlpha(std::int32_t a);

    // Each model becomes fore laid over back, blended in its own space.
    void compose(const Colors32fx4& fore, const Colors32fx4& back);
    // Each model becomes the fore colour that, over back, gives color.
    // False, nothing written, when there is none.
    bool decompose(const Colors32fx4& color, const Colors32fx4& back);

    // The twenty values: RGBA, CMYA, HSVA, HSLA, HSIA, each alpha last.
    bool toList(std::vector<float>& list) const;
    // False, nothing written, unless the list holds exactly twenty values,
    // each within 0..1.
    bool fromList(const std::vector<float>& list);

private:
    TypeXmmF rgbaBlock_;
    TypeXmmF cmyaBlock_;
    TypeXmmF hsvaBlock_;
    TypeXmmF hslaBlock_;
    TypeXmmF hsiaBlock_;

public:
    RGBA32fx4 rgba;
    CMYA32fx4 cmya;
    HSVA32fx4 hsva;
    HSLA32fx4 hsla;
    HSIA32fx4 hsia;

private:
    void updateFromRGBA();
    void updateFromCMYA();
    void updateFromHSVA();
    void updateFromHSLA();
    void updateFromHSIA();
};

} // namespace SIMD
