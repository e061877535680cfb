// The multi-model colour: setters that write one model and recompute the
// others from it, the hue seam between the hue models, blends and lists.
#include "lib/simd/color/colors32fx4.h"

#include <cmath>
#include <cstddef>

namespace SIMD {

namespace {

// Keeps five blocks of four floats in step: a setter compares the new value with the stored one,
// writes it into its own model and then runs that model's update step, which derives the other
// four. The model that was set is not written back, so its values stay as given. Alpha is written
// to all five without a conversion. Copying, clearing, blending and loading a list handle each
// model by itself and run no update step, so afterwards the models agree only as far as their
// inputs did. The list length is five models times four values.
constexpr std::size_t listLength = 20;

// The view must be one of the object's own models and update the step that reads it.
template <class View, class Update>
bool changeBlock(View& view, const TypeXmmF& block, Update update)
{
    // equals fails on a NaN anywhere, so such a call counts as a change.
    if (view.equals(block))
        return false;
    // The block is stored before update runs, because the conversions read it from the view.
    view.assign(block);
    update();
    return true;
}

template <class View, class Update>
bool changeVector(View& view, const TypeXmmI& vector, Update update)
{
    // The integers compare unscaled with the stored floats, so only 0 and 1
    // can compare equal: a vector with an element above 1 (an opaque colour
    // passes alpha 255) always counts as a change and always brings the other
    // models back in step with this one, also after fromList, compose or
    // decompose wrote the models one by one.
    if (view.equals8(vector))
        return false;
    // Here the integers are scaled into the stored floats, so update works on floats as it does
    // after changeBlock.
    view.set8(vector);
    update();
    return true;
}

template <class Apply>
bool changeComponent(float stored, float x, Apply apply)
{
    // The comparison is exact, without a tolerance. A NaN, stored or passed, leaves the colour as
    // it is, the opposite of changeBlock; a stored NaN is therefore replaced through a
    // whole-colour setter.
    if (stored == x || std::isnan(stored) || std::isnan(x))
        return false;
    apply();
    return true;
}

template <class Apply>
bool changeComponent8(std::int32_t stored, std::int32_t n, Apply apply)
{
    // The stored value arrives already converted to an integer. A float that lies between two
    // integer steps keeps its finer value when the integer it converts to is set again.
    if (stored == n)
        return false;
    apply();
    return true;
}

// Hue 0 and hue 1 both mean red: a conversion from RGBA gives 0, so a hue
// set to 1 is carried over to the other hue models as it is.
template <class Source, class Target1, class Target2>
void alignSeam(const Source& source, Target1& first, Target2& second)
{
    // Exact comparisons: a hue of 0.999 is left to the conversions. The source must be the model
    // whose hue counts, since its 0 or 1 overwrites the hue of both others.
    const float h = source.hue();
    if (h == 0.0f || h == 1.0f) {
        first.setHue(h);
        second.setHue(h);
    }
}

} // namespace

Colors32fx4::Colors32fx4()
    : rgba(rgbaBlock_.data()), cmya(cmyaBlock_.data()), hsva(hsvaBlock_.data()), hsla(hslaBlock_.data()),
      hsia(hsiaBlock_.data())
{
    // The blocks are declared before the views, so they exist by the time the views take their
    // addresses. Reordering the members would break this.
    clear();
}

// The views are built over this object's own blocks instead of being copied from other, so a later
// setter on one object does not reach the other.
Colors32fx4::Colors32fx4(const Colors32fx4& other)
    : rgbaBlock_(other.rgbaBlock_), cmyaBlock_(other.cmyaBlock_), hsvaBlock_(other.hsvaBlock_),
      hslaBlock_(other.hslaBlock_), hsiaBlock_(other.hsiaBlock_), rgba(rgbaBlock_.data()), cmya(cmyaBlock_.data()),
      hsva(hsvaBlock_.data()), hsla(hslaBlock_.data()), hsia(hsiaBlock_.data())
{
}

Colors32fx4& Colors32fx4::assign(const Colors32fx4& other)
{
    // Only the blocks are copied; the views already refer to them. No conversion runs, so the
    // values arrive exactly, including models that disagree.
    rgbaBlock_ = other.rgbaBlock_;
    cmyaBlock_ = other.cmyaBlock_;
    hsvaBlock_ = other.hsvaBlock_;
    hslaBlock_ = other.hslaBlock_;
    hsiaBlock_ = other.hsiaBlock_;
    return *this;
}

void Colors32fx4::clear()
{
    // No update step follows. A setRGBA(0.0f, 0.0f, 0.0f, 0.0f) straight after this finds RGBA
    // equal, answers false and leaves CMYA at 0.
    rgba.clear();
    cmya.clear();
    hsva.clear();
    hsla.clear();
    hsia.clear();
}

// Whole colour.

bool Colors32fx4::setRGBA(const TypeXmmF& rgbaBlock)
{
    return changeBlock(rgba, rgbaBlock, [this] { updateFromRGBA(); });
}

// Blocks hold the components in reverse, alpha at index 0 and the first component at index 3, so
// the arguments are turned round here. The other models' overloads do the same.
bool Colors32fx4::setRGBA(float r, float g, float b, float a) { return setRGBA(TypeXmmF{a, b, g, r}); }

bool Colors32fx4::setRGBA(const TypeXmmI& rgbaVector)
{
    return changeVector(rgba, rgbaVector, [this] { updateFromRGBA(); });
}

bool Colors32fx4::setRGBA(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a)
{
    // Same reversed order as for floats; the scaling from 0..255 is left to set8.
    return setRGBA(TypeXmmI{a, b, g, r});
}

bool Colors32fx4::setCMYA(const TypeXmmF& cmyaBlock)
{
    return changeBlock(cmya, cmyaBlock, [this] { updateFromCMYA(); });
}

bool Colors32fx4::setCMYA(float c, float m, float y, float a) { return setCMYA(TypeXmmF{a, y, m, c}); }

bool Colors32fx4::setCMYA(const TypeXmmI& cmyaVector)
{
    return changeVector(cmya, cmyaVector, [this] { updateFromCMYA(); });
}

bool Colors32fx4::setCMYA(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t a)
{
    return setCMYA(TypeXmmI{a, y, m, c});
}

bool Colors32fx4::setHSVA(const TypeXmmF& hsvaBlock)
{
    return changeBlock(hsva, hsvaBlock, [this] { updateFromHSVA(); });
}

bool Colors32fx4::setHSVA(float h, float s, float v, float a) { return setHSVA(TypeXmmF{a, v, s, h}); }

bool Colors32fx4::setHSVA(const TypeXmmI& hsvaVector)
{
    return changeVector(hsva, hsvaVector, [this] { updateFromHSVA(); });
}

bool Colors32fx4::setHSVA(std::int32_t h, std::int32_t s, std::int32_t v, std::int32_t a)
{
    return setHSVA(TypeXmmI{a, v, s, h});
}

bool Colors32fx4::setHSLA(const TypeXmmF& hslaBlock)
{
    return changeBlock(hsla, hslaBlock, [this] { updateFromHSLA(); });
}

bool Colors32fx4::setHSLA(float h, float s, float l, float a) { return setHSLA(TypeXmmF{a, l, s, h}); }

bool Colors32fx4::setHSLA(const TypeXmmI& hslaVector)
{
    return changeVector(hsla, hslaVector, [this] { updateFromHSLA(); });
}

bool Colors32fx4::setHSLA(std::int32_t h, std::int32_t s, std::int32_t l, std::int32_t a)
{
    return setHSLA(TypeXmmI{a, l, s, h});
}

bool Colors32fx4::setHSIA(const TypeXmmF& hsiaBlock)
{
    return changeBlock(hsia, hsiaBlock, [this] { updateFromHSIA(); });
}

bool Colors32fx4::setHSIA(float h, float s, float i, float a) { return setHSIA(TypeXmmF{a, i, s, h}); }

bool Colors32fx4::setHSIA(const TypeXmmI& hsiaVector)
{
    return changeVector(hsia, hsiaVector, [this] { updateFromHSIA(); });
}

bool Colors32fx4::setHSIA(std::int32_t h, std::int32_t s, std::int32_t i, std::int32_t a)
{
    return setHSIA(TypeXmmI{a, i, s, h});
}

// One component.

#define CELVANE_COLOR_COMPONENT(Setter, view, getter, viewSetter, update)                                              \
    bool Colors32fx4::Setter(float x)                                                                                  \
    {                                                                                                                  \
        return changeComponent(view.getter(), x, [&] {                                                                 \
            view.viewSetter(x);                                                                                        \
            update();                                                                                                  \
        });                                                                                                            \
    }                                                                                                                  \
    bool Colors32fx4::Setter(std::int32_t n)                                                                           \
    {                                                                                                                  \
        return changeComponent8(view.getter##8(), n, [&] {                                                             \
            view.viewSetter##8(n);                                                                                     \
            update();                                                                                                  \
        });                                                                                                            \
    }

// Each line defines a float and an integer setter, and the argument's type picks the scale:
// setRed(1) means 1 of 255, setRed(1.0f) full red. A double such as 0.5 fits both overloads
// equally well and does not compile, so write 0.5f.
CELVANE_COLOR_COMPONENT(setRed, rgba, red, setRed, updateFromRGBA)
CELVANE_COLOR_COMPONENT(setGreen, rgba, green, setGreen, updateFromRGBA)
CELVANE_COLOR_COMPONENT(setBlue, rgba, blue, setBlue, updateFromRGBA)
CELVANE_COLOR_COMPONENT(setCyan, cmya, cyan, setCyan, updateFromCMYA)
CELVANE_COLOR_COMPONENT(setMagenta, cmya, magenta, setMagenta, updateFromCMYA)
CELVANE_COLOR_COMPONENT(setYellow, cmya, yellow, setYellow, updateFromCMYA)
CELVANE_COLOR_COMPONENT(setHsvHue, hsva, hue, setHue, updateFromHSVA)
CELVANE_COLOR_COMPONENT(setHsvSaturation, hsva, saturation, setSaturation, updateFromHSVA)
CELVANE_COLOR_COMPONENT(setHsvValue, hsva, value, setValue, updateFromHSVA)
CELVANE_COLOR_COMPONENT(setHslHue, hsla, hue, setHue, updateFromHSLA)
CELVANE_COLOR_COMPONENT(setHslSaturation, hsla, saturation, setSaturation, updateFromHSLA)
CELVANE_COLOR_COMPONENT(setHslLightness, hsla, lightness, setLightness, updateFromHSLA)
CELVANE_COLOR_COMPONENT(setHsiHue, hsia, hue, setHue, updateFromHSIA)
CELVANE_COLOR_COMPONENT(setHsiSaturation, hsia, saturation, setSaturation, updateFromHSIA)
CELVANE_COLOR_COMPONENT(setHsiIntensity, hsia, intensity, setIntensity, updateFromHSIA)

#undef CELVANE_COLOR_COMPONENT

bool Colors32fx4::setAlpha(float a)
{
    // RGBA's alpha stands for all five in the comparison. The colour components do not depend on
    // alpha, so no update step is needed.
    return changeComponent(rgba.alpha(), a, [&] {
        rgba.setAlpha(a);
        cmya.setAlpha(a);
        hsva.setAlpha(a);
        hsla.setAlpha(a);
        hsia.setAlpha(a);
    });
}

bool Colors32fx4::setAlpha(std::int32_t a)
{
    return changeComponent8(rgba.alpha8(), a, [&] {
        rgba.setAlpha8(a);
        cmya.setAlpha8(a);
        hsva.setAlpha8(a);
        hsla.setAlpha8(a);
        hsia.setAlpha8(a);
    });
}

// Update steps: the four other models in member order, RGBA first where it
// was not the one set, so that the conversions from RGBA read the new one.

void Colors32fx4::updateFromRGBA()
{
    // All three hues come from the same RGBA values, so HSVA serves as the seam's source.
    cmya.fromRGBA(rgba);
    hsva.fromRGBA(rgba);
    hsla.fromRGBA(rgba);
    hsia.fromRGBA(rgba);
    alignSeam(hsva, hsla, hsia);
}

void Colors32fx4::updateFromCMYA()
{
    // RGBA must come first, since the three hue models are derived from it and not from CMYA.
    rgba.fromCMYA(cmya);
    hsva.fromRGBA(rgba);
    hsla.fromRGBA(rgba);
    hsia.fromRGBA(rgba);
    alignSeam(hsva, hsla, hsia);
}

void Colors32fx4::updateFromHSVA()
{
    // HSVA itself is left alone. Setting its value to 0 makes RGBA black but keeps hue and
    // saturation here, so raising the value again brings the old colour back.
    rgba.fromHSVA(hsva);
    cmya.fromRGBA(rgba);
    hsla.fromHSVA(hsva);
    hsia.fromRGBA(rgba);
    // This must stay last, because the conversions above overwrite the hues. After setHsvHue(1.0f)
    // the conversion from red gives HSIA hue 0, and this call turns it into 1.
    alignSeam(hsva, hsla, hsia);
}

void Colors32fx4::updateFromHSLA()
{
    rgba.fromHSLA(hsla);
    cmya.fromRGBA(rgba);
    // HSVA is taken from HSLA directly, while CMYA and HSIA go through the fresh RGBA.
    hsva.fromHSLA(hsla);
    hsia.fromRGBA(rgba);
    alignSeam(hsla, hsva, hsia);
}

void Colors32fx4::updateFromHSIA()
{
    rgba.fromHSIA(hsia);
    cmya.fromRGBA(rgba);
    hsva.fromRGBA(rgba);
    hsla.fromRGBA(rgba);
    // The model that was set leads here too, so an HSIA hue of 1 is not lost to the 0 from RGBA.
    alignSeam(hsia, hsva, hsla);
}

// Blends and lists.

void Colors32fx4::compose(const Colors32fx4& fore, const Colors32fx4& back)
{
    // The results can describe different colours: halfway between red, hue 0, and blue, hue 2/3,
    // lies hue 1/3, which is green, while RGBA gives purple. The next setter that reports a change
    // brings the models back together.
    rgba.blend(fore.rgba.block(), back.rgba.block());
    cmya.blend(fore.cmya.block(), back.cmya.block());
    hsva.blend(fore.hsva.block(), back.hsva.block());
    hsla.blend(fore.hsla.block(), back.hsla.block());
    hsia.blend(fore.hsia.block(), back.hsia.block());
}

bool Colors32fx4::decompose(const Colors32fx4& color, const Colors32fx4& back)
{
    // RGBA goes first because its answer decides for all five; returning here keeps a failed call
    // from changing the other models.
    if (!rgba.unblend(color.rgba.block(), back.rgba.block()))
        return false;
    // The other models carry the same alphas, so they succeed alike.
    cmya.unblend(color.cmya.block(), back.cmya.block());
    hsva.unblend(color.hsva.block(), back.hsva.block());
    hsla.unblend(color.hsla.block(), back.hsla.block());
    hsia.unblend(color.hsia.block(), back.hsia.block());
    return true;
}

bool Colors32fx4::toList(std::vector<float>& list) const
{
    // Whatever the list held before, it ends with exactly twenty values, each overwritten below.
    list.resize(listLength, 0.0f);
    std::size_t at = 0;
    // Walking each block from index 3 down to 0 puts alpha last. HSV saturation, the second value
    // of the third model, lands at 2 * 4 + 1 = 9.
    for (const TypeXmmF* block : {&rgbaBlock_, &cmyaBlock_, &hsvaBlock_, &hslaBlock_, &hsiaBlock_})
        for (int element = 3; element >= 0; --element)
            list[at++] = (*block)[element];
    return true;
}

bool Colors32fx4::fromList(const std::vector<float>& list)
{
    // Checked first, because the fixed indices below reach up to 19.
    if (list.size() != listLength)
        return false;
    // A list comes from stored state: refuse values no setter accepts
    // rather than let them through the setters' assertions.
    for (float x : list)
        if (!(0.0f <= x && x <= 1.0f))
            return false;
    // Nothing is written before every value has passed, and a NaN fails the range test too. The
    // models are stored as listed, without an update step, so a list from toList restores even a
    // composed colour whose models differ.
    rgba.set(list[0], list[1], list[2], list[3]);
    cmya.set(list[4], list[5], list[6], list[7]);
    hsva.set(list[8], list[9], list[10], list[11]);
    hsla.set(list[12], list[13], list[14], list[15]);
    hsia.set(list[16], list[17], list[18], list[19]);
    return true;
}

} // namespace SIMD
