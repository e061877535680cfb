// The colour a colour editor works on: the shown colour `color`, a fore and
// a back colour, each a multi-model colour, with a key, the two options and
// the notification switch. With useBack off the fore colour follows the
// shown one; with it on the shown colour is fore laid over back, and a
// change to either side recomputes the other. Owners derive from it and
// override the virtual slots to redraw.
#pragma once

#include "lib/simd/color/colors32fx4.h"
#include "lib/simd/coordinate/register_types.h"

#include <cstdint>
#include <vector>

namespace SIMD {

class Color32fx4 {
public:
    // Opaque red over a transparent red back, key 1, notify off.
    Color32fx4(bool useAlphaOption, bool useBackOption);
    Color32fx4(const Color32fx4& other);
    Color32fx4& operator=(const Color32fx4&) = delete;
    virtual ~Color32fx4() = default;

    // Notification slots, called only while notify is on.
    virtual void changed();
    virtual void useAlphaChanged(bool value);
    virtual void useAlphaChanged();
    virtual void useBackChanged(bool value);
    virtual void useBackChanged();

    // Back transparent red, fore and color opaque red, key 1; no slot.
    void reset();
    // Copies the colours, key and options, keeps notify, then reports.
    void assign(const Color32fx4& other);
    // Options, key and the RGBA of color; fore and back are not compared.
    bool operator==(const Color32fx4& other) const;
    bool operator!=(const Color32fx4& other) const;

    bool saveState(std::int32_t& version, std::vector<float>& colorList, std::vector<float>& foreList,
                   std::vector<float>& backList, float& savedKey, bool& savedUseAlpha, bool& savedUseBack) const;
    // False, and the object reset, on any fault.
    bool loadState(const std::int32_t& version, const std::vector<float>& colorList, const std::vector<float>& foreList,
                   const std::vector<float>& backList, const float& savedKey, const bool& savedUseAlpha,
                   const bool& savedUseBack);

    bool setUseAlpha(bool value);
    bool setUseBack(bool value);
    bool setKey(float key);

    bool colorHasHue() const;
    bool foreHasHue() const;
    bool backHasHue() const;
    bool colorIsMidLight() const;
    bool foreIsMidLight() const;
    bool backIsMidLight() const;

    // A copy whose alpha is opaque unless useAlpha is on.
    TypeXmmF allowedAlpha(const TypeXmmF& block) const;
    TypeXmmI allowedAlpha(const TypeXmmI& vector) const;

    // The shown colour, alpha through the alpha rule; refresh on a change.
    void setColorRGBA(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
    void setColorRGBA(float r, float g, float b, float a);
    void setColorHSVA(float h, float s, float v, float a);
    void setColorHSLA(float h, float s, float l, float a);
    void setColorHSIA(float h, float s, float i, float a);
    // Brings fore (and back's alpha) in line with color, then changed.
    void refresh();

    // The fore colour; recompose on a change.
    void setForeRGBA(const TypeXmmF& rgba);
    void setForeRGBA(float r, float g, float b, float a);
    void setForeRGBA(const TypeXmmI& rgba);
    void setForeRGBA(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
    void setForeCMYA(const TypeXmmF& cmya);
    void setForeCMYA(float c, float m, float y, float a);
    void setForeCMYA(const TypeXmmI& cmya);
    void setForeCMYA(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t a);
    void setForeHSVA(const TypeXmmF& hsva);
    void setForeHSVA(float h, float s, float v, float a);
    void setForeHSVA(const TypeXmmI& hsva);
    void setForeHSVA(std::int32_t h, std::int32_t s, std::int32_t v, std::int32_t a);
    void setForeHSLA(const TypeXmmF& hsla);
    void setForeHSLA(float h, float s, float l, float a);
    void setForeHSLA(const TypeXmmI& hsla);
    void setForeHSLA(std::int32_t h, std::int32_t s, std::int32_t l, std::int32_t a);
    void setForeHSIA(const TypeXmmF& hsia);
    void setForeHSIA(float h, float s, float i, float a);
    void setForeHSIA(const TypeXmmI& hsia);
    void setForeHSIA(std::int32_t h, std::int32_t s, std::int32_t i, std::int32_t a);
    void setForeAlpha(float a);
    void setForeAlpha(std::int32_t a);
    // Brings color in line with fore and back, then changed.
    void recompose();

    // Fore and back at once (fore first); each switches useBack on.
    void setRGBAPair(const TypeXmmF& foreBlock, const TypeXmmF& backBlock);
    void setRGBAPair(float fr, float fg, float fb, float fa, float br, float bg, float bb, float ba);
    void setRGBAPair(const TypeXmmI& foreVector, const TypeXmmI& backVector);
    void setRGBAPair(std::int32_t fr, std::int32_t fg, std::int32_t fb, std::int32_t fa, std::int32_t br,
                     std::int32_t bg, std::int32_t bb, std::int32_t ba);
    void setCMYAPair(const TypeXmmF& foreBlock, const TypeXmmF& backBlock);
    void setCMYAPair(float fc, float fm, float fy, float fa, float bc, float bm, float by, float ba);
    void setCMYAPair(const TypeXmmI& foreVector, const TypeXmmI& backVector);
    void setCMYAPair(std::int32_t fc, std::int32_t fm, std::int32_t fy, std::int32_t fa, std::int32_t bc,
                     std::int32_t bm, std::int32_t by, std::int32_t ba);
    void setHSVAPair(const TypeXmmF& foreBlock, const TypeXmmF& backBlock);
    void setHSVAPair(float fh, float fs, float fv, float fa, float bh, float bs, float bv, float ba);
    void setHSVAPair(const TypeXmmI& foreVector, const TypeXmmI& backVector);
    void setHSVAPair(std::int32_t fh, std::int32_t fs, std::int32_t fv, std::int32_t fa, std::int32_t bh,
                     std::int32_t bs, std::int32_t bv, std::int32_t ba);
    void setHSLAPair(const TypeXmmF& foreBlock, const TypeXmmF& backBlock);
    void setHSLAPair(float fh, float fs, float fl, float fa, float bh, float bs, float bl, float ba);
    void setHSLAPair(const TypeXmmI& foreVector, const TypeXmmI& backVector);
    void setHSLAPair(std::int32_t fh, std::int32_t fs, std::int32_t fl, std::int32_t fa, std::int32_t bh,
                     std::int32_t bs, std::int32_t bl, std::int32_t ba);
    void setHSIAPair(const TypeXmmF& foreBlock, const TypeXmmF& backBlock);
    void setHSIAPair(float fh, float fs, float fi, float fa, float bh, float bs, float bi, float ba);
    void setHSIAPair(const TypeXmmI& foreVector, const TypeXmmI& backVector);
    void setHSIAPair(std::int32_t fh, std::int32_t fs, std::int32_t fi, std::int32_t fa, std::int32_t bh,
                     std::int32_t bs, std::int32_t bi, std::int32_t ba);

    void setRedPair(float foreValue, float backValue);
    void setRedPair(std::int32_t foreValue, std::int32_t backValue);
    void setGreenPair(float foreValue, float backValue);
    void setGreenPair(std::int32_t foreValue, std::int32_t backValue);
    void setBluePair(float foreValue, float backValue);
    void setBluePair(std::int32_t foreValue, std::int32_t backValue);
    void setCyanPair(float foreValue, float backValue);
    void setCyanPair(std::int32_t foreValue, std::int32_t backValue);
    void setMagentaPair(float foreValue, float backValue);
    void setMagentaPair(std::int32_t foreValue, std::int32_t backValue);
    void setYellowPair(float foreValue, float backValue);
    void setYellowPair(std::int32_t foreValue, std::int32_t backValue);
    void setHsvHuePair(float foreValue, float backValue);
    void setHsvHuePair(std::int32_t foreValue, std::int32_t backValue);
    void setHsvSaturationPair(float foreValue, float backValue);
    void setHsvSaturationPair(std::int32_t foreValue, std::int32_t backValue);
    void setHsvValuePair(float foreValue, float backValue);
    void setHsvValuePair(std::int32_t foreValue, std::int32_t backValue);
    void setHslHuePair(float foreValue, float backValue);
    void setHslHuePair(std::int32_t foreValue, std::int32_t backValue);
    void setHslSaturationPair(float foreValue, float backValue);
    void setHslSaturationPair(std::int32_t foreValue, std::int32_t backValue);
    void setHslLightnessPair(float foreValue, float backValue);
    void setHslLightnessPair(std::int32_t foreValue, std::int32_t backValue);
    void setHsiHuePair(float foreValue, float backValue);
    void setHsiHuePair(std::int32_t foreValue, std::int32_t backValue);
    void setHsiSaturationPair(float foreValue, float backValue);
    void setHsiSaturationPair(std::int32_t foreValue, std::int32_t backValue);
    void setHsiIntensityPair(float foreValue, float backValue);
    void setHsiIntensityPair(std::int32_t foreValue, std::int32_t backValue);

    Colors32fx4 color;
    Colors32fx4 fore;
    Colors32fx4 back;
    float key;
    bool useAlpha;
    bool useBack;
    bool notify;

private:
    // Ends every pair setter: switches useBack on and recomposes, unless
    // nothing changed and it was on already.
    void commitPair(bool anyChanged);
    float allowedAlpha(float a) const;
    std::int32_t allowedAlpha(std::int32_t a) const;
};

} // namespace SIMD
