// The colour object of the colour editors: shown, fore and back colours
// kept in step, the alpha rule, the options and their notifications.
#include "lib/simd/color/color32fx4.h"

#include "lib/simd/error/raster_assert.h"

#include <cmath>

namespace SIMD {

namespace {

// Hue 0 and 1 both mean red. When the derived colour sits on the other end
// of the circle than its source, it takes the given end.
void alignHueEnd(Colors32fx4& derived, float sourceHue, float derivedHue, float end)
{
    // A correction needs both hues to be an end of the circle and to differ, so the outcome is the
    // same with the two hues swapped. A NaN hue equals neither end and leaves here.
    if (!(sourceHue == 0.0f || sourceHue == 1.0f))
        return;
    if (derivedHue != sourceHue && (derivedHue == 0.0f || derivedHue == 1.0f)) {
        // The three hue models take the same end so that they keep agreeing. The red, green and
        // blue values need no change, as both ends are the same red.
        derived.hsva.setHue(end);
        derived.hsla.setHue(end);
        derived.hsia.setHue(end);
    }
}

// A hue counts only if both saturations are non-zero and the lightness is not 1, since white shows
// no hue. Lightness 0 is not ruled out here, unlike in isMidLight().
bool hasHue(const Colors32fx4& c)
{
    const float hsvSaturation = c.hsva.saturation();
    const float hslSaturation = c.hsla.saturation();
    const float lightness = c.hsla.lightness();
    // Written so that a NaN anywhere answers false.
    return (hsvSaturation > 0.0f || hsvSaturation < 0.0f) && (hslSaturation > 0.0f || hslSaturation < 0.0f) &&
           (lightness < 1.0f || lightness > 1.0f);
}

// True for a lightness other than 0 and 1. The paired comparisons stand in for !=, which would be
// true for NaN; here NaN gives false.
bool isMidLight(const Colors32fx4& c)
{
    const float lightness = c.hsla.lightness();
    return (lightness > 0.0f || lightness < 0.0f) && (lightness < 1.0f || lightness > 1.0f);
}

} // namespace

// The options are set in the initializer list because reset() touches only the colours and the
// key. With notify off, later changes call no hook until it is switched on.
Color32fx4::Color32fx4(bool useAlphaOption, bool useBackOption)
    : key(1.0f), useAlpha(useAlphaOption), useBack(useBackOption), notify(false)
{
    reset();
}

// The copy takes over notify as well, which assign() does not.
Color32fx4::Color32fx4(const Color32fx4& other)
    : color(other.color), fore(other.fore), back(other.back), key(other.key), useAlpha(other.useAlpha),
      useBack(other.useBack), notify(other.notify)
{
}

// The hook does nothing here. It is called only while notify is true, after the fields of the
// change have been written, so it can read the new state.
void Color32fx4::changed() {}
void Color32fx4::useAlphaChanged(bool) {}
void Color32fx4::useAlphaChanged() { useAlphaChanged(false); }
void Color32fx4::useBackChanged(bool) {}
void Color32fx4::useBackChanged() { useBackChanged(false); }

// Goes back to opaque red shown over a fully transparent red back. useAlpha, useBack and notify
// keep their values, and no hook is called, so a caller that needs a notification must send it.
void Color32fx4::reset()
{
    color.clear();
    fore.clear();
    back.clear();
    back.setHSVA(0.0f, 1.0f, 1.0f, 0.0f);
    fore.setHSVA(0.0f, 1.0f, 1.0f, 1.0f);
    // The shown colour is copied from fore and not composed, which fits either state of useBack
    // because back has alpha 0.
    color.assign(fore);
    key = 1.0f;
}

// Copies the colours, key and options, but leaves this object's own notify as it was.
void Color32fx4::assign(const Color32fx4& other)
{
    // The differences are taken before the fields are overwritten; afterwards both sides would be
    // equal and the option hooks would never be called.
    const bool alphaDiffers = useAlpha != other.useAlpha;
    const bool backDiffers = useBack != other.useBack;
    color.assign(other.color);
    fore.assign(other.fore);
    back.assign(other.back);
    key = other.key;
    useAlpha = other.useAlpha;
    useBack = other.useBack;
    // The hooks wait until all fields are copied, so none of them sees a half-copied object. The
    // option hooks come only for a real difference, while changed() comes even if nothing
    // differed.
    if (notify) {
        if (alphaDiffers)
            useAlphaChanged(useAlpha);
        if (backDiffers)
            useBackChanged(useBack);
        changed();
    }
}

// Compares the options, the key and the shown colour, the last through its RGBA form only. fore,
// back and notify take no part, so two objects that reach the same shown colour by different pairs
// can be equal.
bool Color32fx4::operator==(const Color32fx4& other) const
{
    return useAlpha == other.useAlpha && useBack == other.useBack && key == other.key &&
           color.rgba.equals(other.color.rgba.block());
}

bool Color32fx4::operator!=(const Color32fx4& other) const { return !(*this == other); }

// Writes the state in the form loadState() reads back, and always returns true. notify is not part
// of the saved state.
bool Color32fx4::saveState(std::int32_t& version, std::vector<float>& colorList, std::vector<float>& foreList,
                           std::vector<float>& backList, float& savedKey, bool& savedUseAlpha, bool& savedUseBack) const
{
    // loadState() accepts this number only, so a change in the layout of the lists needs a new
    // number on both sides.
    version = 0;
    color.toList(colorList);
    fore.toList(foreList);
    back.toList(backList);
    savedKey = key;
    savedUseAlpha = useAlpha;
    savedUseBack = useBack;
    return true;
}

// Restores what saveState() wrote. The three colours are taken as saved and not recomposed, and no
// hook is called, whether loading succeeds or not.
bool Color32fx4::loadState(const std::int32_t& version, const std::vector<float>& colorList,
                           const std::vector<float>& foreList, const std::vector<float>& backList,
                           const float& savedKey, const bool& savedUseAlpha, const bool& savedUseBack)
{
    // The chain stops at the first failure, so an unknown version reads no list at all. The key
    // must lie in 0 to 1 with both ends allowed; a NaN key fails the comparison and is refused.
    const bool loaded = version == 0 && color.fromList(colorList) && fore.fromList(foreList) &&
                        back.fromList(backList) && 0.0f <= savedKey && savedKey <= 1.0f;
    if (!loaded) {
        // Lists read before the faulty one go as well.
        reset();
        return false;
    }
    // The key and options are written only after everything has been accepted. After a refused
    // load the options therefore still hold their earlier values, while the colours and key are
    // those of reset().
    key = savedKey;
    useAlpha = savedUseAlpha;
    useBack = savedUseBack;
    return true;
}

// Returns whether the option changed. Switching it on alters no colour; switching it off removes
// transparency from the colour that lies lowest.
bool Color32fx4::setUseAlpha(bool value)
{
    if (value == useAlpha)
        return false;
    useAlpha = value;
    if (!value) {
        // With useBack on, fore is composed over back, so making back opaque is enough and fore
        // may stay translucent. With useBack off, fore itself is the shown colour and has to
        // become opaque.
        Colors32fx4& opaque = useBack ? back : fore;
        // The shown colour is rebuilt only if the alpha really changed; a colour that was already
        // opaque needs no work.
        if (opaque.setAlpha(1.0f))
            recompose();
    }
    if (notify) {
        useAlphaChanged(value);
        changed();
    }
    return true;
}

// Returns whether the option changed, and rebuilds the shown colour for the new setting.
bool Color32fx4::setUseBack(bool value)
{
    if (value == useBack)
        return false;
    useBack = value;
    // While back is in use, fore may have an alpha below 1 even with useAlpha off. Once back is
    // dropped, fore is shown directly, so its alpha is raised to 1 first.
    if (!useAlpha && fore.rgba.alpha() != 1.0f)
        fore.setAlpha(1.0f);
    // This runs even if no alpha was touched, because recompose() chooses between copying and
    // composing by the new useBack.
    recompose();
    if (notify) {
        useBackChanged(value);
        changed();
    }
    return true;
}

// The key is independent of the colours, so nothing is recomposed. Its range is asserted, not
// clamped, and the return value tells whether a new key was stored.
bool Color32fx4::setKey(float key)
{
    SIMD_ASSERT(0.f <= key && key <= 1.f);
    // NaN compares unequal to everything, so without these tests a NaN key would count as a change
    // on every call. The parameter hides the member of the same name, hence this->key.
    if (key == this->key || std::isnan(key) || std::isnan(this->key))
        return false;
    this->key = key;
    if (notify)
        changed();
    return true;
}

bool Color32fx4::colorHasHue() const { return hasHue(color); }
bool Color32fx4::foreHasHue() const { return hasHue(fore); }
bool Color32fx4::backHasHue() const { return hasHue(back); }
bool Color32fx4::colorIsMidLight() const { return isMidLight(color); }
bool Color32fx4::foreIsMidLight() const { return isMidLight(fore); }
bool Color32fx4::backIsMidLight() const { return isMidLight(back); }

// Element 0 is alpha. The rule is applied to a copy, so the caller's block stays as it is and the
// other three elements pass through.
TypeXmmF Color32fx4::allowedAlpha(const TypeXmmF& block) const
{
    TypeXmmF copy = block;
    copy[0] = allowedAlpha(copy[0]);
    return copy;
}

TypeXmmI Color32fx4::allowedAlpha(const TypeXmmI& vector) const
{
    TypeXmmI copy = vector;
    copy[0] = allowedAlpha(copy[0]);
    return copy;
}

// The alpha rule in one place: with useAlpha off, any requested alpha becomes opaque. An alpha of
// 0.3 stays 0.3 with the option on and turns into 1.0 with it off.
float Color32fx4::allowedAlpha(float a) const { return useAlpha ? a : 1.0f; }

// The same rule on the byte scale, where opaque is 255. The argument type picks the overload, so
// an integer 1 means 1 of 255 and not full opacity.
std::int32_t Color32fx4::allowedAlpha(std::int32_t a) const { return useAlpha ? a : 255; }

// The shown colour.

void Color32fx4::setColorRGBA(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a)
{
    // Alpha goes through the rule before the setter compares and stores it. fore and back are
    // derived again only if the setter reports a change, so repeating the same colour calls no
    // hook.
    if (color.setRGBA(r, g, b, allowedAlpha(a)))
        refresh();
}

void Color32fx4::setColorRGBA(float r, float g, float b, float a)
{
    if (color.setRGBA(r, g, b, allowedAlpha(a)))
        refresh();
}

void Color32fx4::setColorHSVA(float h, float s, float v, float a)
{
    if (color.setHSVA(h, s, v, allowedAlpha(a)))
        refresh();
}

void Color32fx4::setColorHSLA(float h, float s, float l, float a)
{
    if (color.setHSLA(h, s, l, allowedAlpha(a)))
        refresh();
}

void Color32fx4::setColorHSIA(float h, float s, float i, float a)
{
    if (color.setHSIA(h, s, i, allowedAlpha(a)))
        refresh();
}

// Runs from the shown colour back to fore and back, the opposite direction of recompose(). color
// must already hold its new value; it is read here and not written.
void Color32fx4::refresh()
{
    if (!useBack) {
        fore.assign(color);
    } else {
        // A back more opaque than the colour leaves no fore colour: make it
        // thinner first.
        const float colorAlpha = color.rgba.alpha();
        // With a colour alpha of 0.4 and a back alpha of 0.8, back drops to 0.2, which leaves fore
        // a share to contribute. With equal alphas nothing is changed here.
        if (colorAlpha < back.rgba.alpha())
            back.setAlpha(colorAlpha * 0.5f);
        // Looks for the fore colour that gives the shown colour when laid over back. A red whose
        // hue came out at the other end of the circle is then moved to the end the shown colour
        // uses, so a hue of 1.0 does not jump to 0.0.
        if (fore.decompose(color, back)) {
            alignHueEnd(fore, color.hsva.hue(), fore.hsva.hue(), color.hsva.hue());
        } else {
            // No fore colour fits, so back is made fully transparent and fore takes over the shown
            // colour whole. The shown colour is thus kept at the cost of back's alpha.
            back.setAlpha(0.0f);
            fore.assign(color);
        }
    }
    if (notify)
        changed();
}

// The fore colour: with useBack off its alpha goes through the alpha rule.

#define CELVANE_FORE_SETTERS(Model, Setter, x1, x2, x3)                                                                \
    void Color32fx4::setFore##Model(const TypeXmmF& block)                                                             \
    {                                                                                                                  \
        if (fore.Setter(useBack ? block : allowedAlpha(block)))                                                        \
            recompose();                                                                                               \
    }                                                                                                                  \
    void Color32fx4::setFore##Model(float x1, float x2, float x3, float a)                                             \
    {                                                                                                                  \
        if (fore.Setter(x1, x2, x3, useBack ? a : allowedAlpha(a)))                                                    \
            recompose();                                                                                               \
    }                                                                                                                  \
    void Color32fx4::setFore##Model(const TypeXmmI& vector)                                                            \
    {                                                                                                                  \
        if (fore.Setter(useBack ? vector : allowedAlpha(vector)))                                                      \
            recompose();                                                                                               \
    }                                                                                                                  \
    void Color32fx4::setFore##Model(std::int32_t x1, std::int32_t x2, std::int32_t x3, std::int32_t a)                 \
    {                                                                                                                  \
        if (fore.Setter(x1, x2, x3, useBack ? a : allowedAlpha(a)))                                                    \
            recompose();                                                                                               \
    }

// Each use defines four overloads: a float block, four floats, an integer block and four integers.
// With useBack on, the fore alpha is stored as given, because fore lies over back; with it off,
// fore is the shown colour and the alpha rule applies. The last three macro arguments are only
// parameter names.
CELVANE_FORE_SETTERS(RGBA, setRGBA, r, g, b)
CELVANE_FORE_SETTERS(CMYA, setCMYA, c, m, y)
CELVANE_FORE_SETTERS(HSVA, setHSVA, h, s, v)
CELVANE_FORE_SETTERS(HSLA, setHSLA, h, s, l)
CELVANE_FORE_SETTERS(HSIA, setHSIA, h, s, i)

#undef CELVANE_FORE_SETTERS

void Color32fx4::setForeAlpha(float a)
{
    // With both options off, a request for 0.3 arrives as 1.0. If fore is already opaque, the
    // setter then finds nothing to change and the shown colour is not rebuilt.
    if (fore.setAlpha(useBack ? a : allowedAlpha(a)))
        recompose();
}

void Color32fx4::setForeAlpha(std::int32_t a)
{
    if (fore.setAlpha(useBack ? a : allowedAlpha(a)))
        recompose();
}

// Derives the shown colour from fore and back. It reads useBack, so a caller that switches this
// option must store the new value first.
void Color32fx4::recompose()
{
    if (!useBack) {
        color.assign(fore);
    } else {
        color.compose(fore, back);
        // Fore's end of the circle wins: with fore at hue 1.0 and the composed colour at 0.0, the
        // composed colour is set to 1.0. The hues are passed in the other order than in refresh(),
        // which makes no difference as the test is symmetric.
        alignHueEnd(color, color.hsva.hue(), fore.hsva.hue(), fore.hsva.hue());
    }
    if (notify)
        changed();
}

// Fore and back at once.

void Color32fx4::commitPair(bool anyChanged)
{
    // The common end of all pair setters. An unchanged pair can be skipped only if back is already
    // in use; with useBack off, the shown colour is still a copy of fore and must be composed
    // once.
    if (!anyChanged && useBack)
        return;
    const bool wasOff = !useBack;
    // Setting a pair switches back on by itself. This must come before recompose(), which would
    // otherwise copy fore and ignore back; the earlier state is kept above to decide on the option
    // hook.
    useBack = true;
    recompose();
    if (notify) {
        if (wasOff)
            useBackChanged(true);
        changed();
    }
}

#define CELVANE_PAIR_SETTERS(Model, Setter)                                                                            \
    void Color32fx4::set##Model##Pair(const TypeXmmF& foreBlock, const TypeXmmF& backBlock)                            \
    {                                                                                                                  \
        const bool foreChanged = fore.Setter(foreBlock);                                                               \
        const bool backChanged = back.Setter(allowedAlpha(backBlock));                                                 \
        commitPair(foreChanged || backChanged);                                                                        \
    }                                                                                                                  \
    void Color32fx4::set##Model##Pair(float f1, float f2, float f3, float fa, float b1, float b2, float b3, float ba)  \
    {                                                                                                                  \
        const bool foreChanged = fore.Setter(f1, f2, f3, fa);                                                          \
        const bool backChanged = back.Setter(b1, b2, b3, allowedAlpha(ba));                                            \
        commitPair(foreChanged || backChanged);                                                                        \
    }                                                                                                                  \
    void Color32fx4::set##Model##Pair(const TypeXmmI& foreVector, const TypeXmmI& backVector)                          \
    {                                                                                                                  \
        const bool foreChanged = fore.Setter(foreVector);                                                              \
        const bool backChanged = back.Setter(allowedAlpha(backVector));                                                \
        commitPair(foreChanged || backChanged);                                                                        \
    }                                                                                                                  \
    void Color32fx4::set##Model##Pair(std::int32_t f1, std::int32_t f2, std::int32_t f3, std::int32_t fa,              \
                                      std::int32_t b1, std::int32_t b2, std::int32_t b3, std::int32_t ba)              \
    {                                                                                                                  \
        const bool foreChanged = fore.Setter(f1, f2, f3, fa);                                                          \
        const bool backChanged = back.Setter(b1, b2, b3, allowedAlpha(ba));                                            \
        commitPair(foreChanged || backChanged);                                                                        \
    }

// Only the back alpha goes through the alpha rule: with useAlpha off, a pair with alphas 0.5 and
// 0.5 is stored as 0.5 for fore and 1.0 for back. Both setters run into their own variables before
// the two results are joined, because a direct || would skip the back setter whenever fore had
// changed.
CELVANE_PAIR_SETTERS(RGBA, setRGBA)
CELVANE_PAIR_SETTERS(CMYA, setCMYA)
CELVANE_PAIR_SETTERS(HSVA, setHSVA)
CELVANE_PAIR_SETTERS(HSLA, setHSLA)
CELVANE_PAIR_SETTERS(HSIA, setHSIA)

#undef CELVANE_PAIR_SETTERS

#define CELVANE_COMPONENT_PAIR(Name, Setter)                                                                           \
    void Color32fx4::Name(float foreValue, float backValue)                                                            \
    {                                                                                                                  \
        const bool foreChanged = fore.Setter(foreValue);                                                               \
        const bool backChanged = back.Setter(backValue);                                                               \
        commitPair(foreChanged || backChanged);                                                                        \
    }                                                                                                                  \
    void Color32fx4::Name(std::int32_t foreValue, std::int32_t backValue)                                              \
    {                                                                                                                  \
        const bool foreChanged = fore.Setter(foreValue);                                                               \
        const bool backChanged = back.Setter(backValue);                                                               \
        commitPair(foreChanged || backChanged);                                                                        \
    }

CELVANE_COMPONENT_PAIR(setRedPair, setRed)
CELVANE_COMPONENT_PAIR(setGreenPair, setGreen)
CELVANE_COMPONENT_PAIR(setBluePair, setBlue)
CELVANE_COMPONENT_PAIR(setCyanPair, setCyan)
CELVANE_COMPONENT_PAIR(setMagentaPair, setMagenta)
CELVANE_COMPONENT_PAIR(setYellowPair, setYellow)
CELVANE_COMPONENT_PAIR(setHsvHuePair, setHsvHue)
CELVANE_COMPONENT_PAIR(setHsvSaturationPair, setHsvSaturation)
CELVANE_COMPONENT_PAIR(setHsvValuePair, setHsvValue)
CELVANE_COMPONENT_PAIR(setHslHuePair, setHslHue)
CELVANE_COMPONENT_PAIR(setHslSaturationPair, setHslSaturation)
CELVANE_COMPONENT_PAIR(setHslLightnessPair, setHslLightness)
CELVANE_COMPONENT_PAIR(setHsiHuePair, setHsiHue)
CELVANE_COMPONENT_PAIR(setHsiSaturationPair, setHsiSaturation)
CELVANE_COMPONENT_PAIR(setHsiIntensityPair, setHsiIntensity)

#undef CELVANE_COMPONENT_PAIR

} // namespace SIMD
