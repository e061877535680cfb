/*
 * Keeps an import option record consistent and copies it to and from a settings section. Validate
 * does the central work: it renumbers the effects, keeps the black threshold below the white one,
 * clamps the numbers to the section's limits and ends in ApplyLeadFlag. FromSettings, FromDefaults
 * and ToSettings all run forEachStored, each with a policy that sets the direction, and validate
 * after the copy. WarnOtherVersion works on codeVersion alone, which those copies handle apart
 * from the shared list.
 */
#include "lib/simd/image/import/import_option.h"

#include "dialog/import/importoption/import_option_fields.h"

#include "common/error/message_box.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include "resource_ids.h"
#include <algorithm>
#include <array>
#include <climits>

namespace Kestrova {

// Switching line images off forces the four dependent switches; switching them on again leaves
// those four as they stand, so their earlier values do not come back.
void ImportOption::ApplyLeadFlag(bool withLineImages)
{
    lineImageMode = withLineImages;
    if (!withLineImages) {
        twoValueLine = true;
        lineDustOn = false;
        syncBlack = false;
        constantDensity = false;
    }
}

namespace {

using Int = Property::ImportOptionSection::Int;

void clampTo(std::int32_t& value, const Int& item) { value = item.clamped(value); }

// Enabled effects numbered 1..n by their present numbers; a missing number
// (0) goes after the largest one; equal numbers keep the order brightness,
// contrast, sharpness, so the numbers always come out distinct. The keys
// are wide: a stored number may be the largest 32-bit one.
void renumberEffects(ImportOption& o)
{
    struct Effect {
        bool on;
        std::int32_t* order;
        std::int64_t key = 0;
    };
    std::array<Effect, 3> effects{
        {{o.brightnessOn, &o.brightnessOrder}, {o.contrastOn, &o.contrastOrder}, {o.sharpnessOn, &o.sharpnessOrder}}};
    // A negative number counts as 0 for the largest one.
    std::int64_t m = 0;
    // This pass must finish before any key is given out: m has to be the largest number of all
    // enabled effects, or a missing number could land before an existing one. Disabled effects
    // lose their number here.
    for (Effect& e : effects) {
        if (e.on)
            m = std::max<std::int64_t>(m, *e.order);
        else
            *e.order = 0;
    }
    std::array<Effect*, 3> on{};
    std::size_t n = 0;
    for (Effect& e : effects) {
        if (!e.on)
            continue;
        // With all three enabled and stored numbers brightness 0, contrast 5, sharpness 2, m is 5
        // and the keys become 6, 5, 2; the result is sharpness 1, contrast 2, brightness 3.
        e.key = *e.order == 0 ? ++m : *e.order;
        on[n++] = &e;
    }
    // Only the first n slots are sorted; the rest are null and the comparison would dereference
    // them.
    std::stable_sort(on.begin(), on.begin() + std::ptrdiff_t(n),
                     [](const Effect* a, const Effect* b) { return a->key < b->key; });
    for (std::size_t i = 0; i < n; ++i)
        *on[i]->order = std::int32_t(i + 1);
}

} // namespace

// Changes the record in place; s supplies the limits only, not values.
void ImportOption::Validate(const Property::ImportOptionSection& s)
{
    renumberEffects(*this);
    // A colour with any bit in the top byte is dropped whole, not masked: 0x01FF0000 becomes 0,
    // not 0xFF0000.
    if (sourceLineColor & 0xFF000000u)
        sourceLineColor = 0;
    // Black gives way here: black 200 with white 180 becomes 179. The subtraction is done in 64
    // bits because a white of INT32_MIN would overflow, and black then stays at INT32_MIN.
    if (blackThreshold >= whiteThreshold)
        blackThreshold = std::int32_t(std::max<std::int64_t>(std::int64_t(whiteThreshold) - 1, INT32_MIN));

    clampTo(angle, s.angle);
    clampTo(trimX, s.trimX);
    clampTo(trimY, s.trimY);
    clampTo(trimW, s.trimW);
    clampTo(trimH, s.trimH);
    clampTo(whiteBalance, s.whiteBalance);
    clampTo(samplingUnit, s.samplingUnit);
    clampTo(brightnessValue, s.brightnessValue);
    clampTo(red, s.red);
    clampTo(green, s.green);
    clampTo(blue, s.blue);
    clampTo(contrastValue, s.contrastValue);
    clampTo(sharpnessValue, s.sharpnessValue);
    clampTo(unsharpAmount, s.unsharpAmount);
    clampTo(unsharpRadius, s.unsharpRadius);
    clampTo(unsharpThreshold, s.unsharpThreshold);
    clampTo(thresholdColorModel, s.thresholdColorModel);
    clampTo(blackThreshold, s.blackThreshold);
    clampTo(whiteThreshold, s.whiteThreshold);
    // Clamping can bring the two together again: black stays below white,
    // and white rises when black cannot go lower.
    if (blackThreshold >= whiteThreshold) {
        // If black's minimum is 0 and both values were clamped to 0, black would have to be -1, so
        // white is raised to 1 instead, as far as its own limits allow.
        if (whiteThreshold - 1 >= s.blackThreshold.minimum())
            blackThreshold = whiteThreshold - 1;
        else
            whiteThreshold = s.whiteThreshold.clamped(blackThreshold + 1);
    }
    const std::array<const Int*, TraceColorCount> targets{&s.colorChangeTo0, &s.colorChangeTo1, &s.colorChangeTo2,
                                                          &s.colorChangeTo3, &s.colorChangeTo4, &s.colorChangeTo5,
                                                          &s.colorChangeTo6};
    const std::array<const Int*, TraceColorCount> widths{&s.lineWidth0, &s.lineWidth1, &s.lineWidth2, &s.lineWidth3,
                                                         &s.lineWidth4, &s.lineWidth5, &s.lineWidth6};
    // Position c in both arrays must be the item of trace colour c, since each colour is clamped
    // by its own item's limits.
    for (int c = 0; c < TraceColorCount; ++c) {
        clampTo(colorChange[c].target, *targets[std::size_t(c)]);
        clampTo(lineWidth[c].width, *widths[std::size_t(c)]);
    }
    if (!binarize)
        lineDustOn = false;
    clampTo(paintDustSize, s.paintDustSize);
    clampTo(dustByTraceLines, s.dustByTraceLines);
    clampTo(lineDustSize, s.lineDustSize);
    clampTo(syncRegion, s.syncRegion);
    clampTo(samplingUnit, s.samplingUnit);
    clampTo(lineDensity, s.lineDensity);
    clampTo(gapLength, s.gapLength);
    clampTo(exclusionWidth, s.exclusionWidth);
    clampTo(connectColor, s.connectColor);
    // The flag is passed to itself, so it does not change; the call only puts the dependent
    // switches back in line when line images are off.
    ApplyLeadFlag(lineImageMode);
}

namespace {

// Copies between the record's stored fields and the section's items, in
// one direction chosen by the Copy policy.
struct FromCurrent {
    void operator()(bool& f, const Property::_DataBool& item) const { f = item.get(); }
    void operator()(std::uint32_t& f, const Property::DataT<std::uint32_t>& item) const { f = item.get(); }
    void operator()(std::int32_t& f, const Int& item) const { f = item.get(); }
};
struct FromDefault {
    void operator()(bool& f, const Property::_DataBool& item) const { f = item.defaultValue(); }
    void operator()(std::uint32_t& f, const Property::DataT<std::uint32_t>& item) const { f = item.defaultValue(); }
    void operator()(std::int32_t& f, const Int& item) const { f = item.defaultValue(); }
};
struct IntoCurrent {
    void operator()(const bool& f, Property::_DataBool& item) const { item.set(f); }
    void operator()(const std::uint32_t& f, Property::DataT<std::uint32_t>& item) const { item.set(f); }
    // set() clamps to the item's limits.
    void operator()(const std::int32_t& f, Int& item) const { item.set(f); }
};

} // namespace

// The section holds no lead flag in the shared list, so lineImageMode keeps its value from before
// the call. If it is off, Validate sets twoValueLine to true whatever the section says.
void ImportOption::FromSettings(const Property::ImportOptionSection& section)
{
    ImportOptionFields::forEachStored(*this, section, FromCurrent{});
    codeVersion = section.codeVersion.get();
    Validate(section);
}

// Not const, because the record itself is normalised before its values go out.
void ImportOption::ToSettings(Property::ImportOptionSection& section)
{
    Validate(section);
    section.codeVersion.set(codeVersion);
    // The cast to const picks the overloads of IntoCurrent, which read the field and change the
    // item.
    ImportOptionFields::forEachStored(static_cast<const ImportOption&>(*this), section, IntoCurrent{});
    Validate(section);
}

// Unlike FromSettings, this takes the program's own version, not the section's, so the record does
// not count as one of another version.
void ImportOption::FromDefaults(const Property::ImportOptionSection& section)
{
    codeVersion = key_Celvane_CodeVersionInt;
    ImportOptionFields::forEachStored(*this, section, FromDefault{});
    Validate(section);
}

bool ImportOption::IsOtherVersion() const { return codeVersion != key_Celvane_CodeVersionInt; }

// Shows at most one message per foreign version: codeVersion is set to the current one afterwards,
// so a second call returns at once. A record with 14000 gets the first, two-part text; 15000
// itself no longer falls in that branch.
void ImportOption::WarnOtherVersion()
{
    if (!IsOtherVersion())
        return;
    QString text;
    if (codeVersion < 15000)
        text = LoadStringToWstr(IDS_SETTINGS_FROM_VERSION_1_5) + LoadStringToWstr(IDS_BINARIZE_RESULT_MAY_DIFFER);
    else if (codeVersion < key_Celvane_CodeVersionInt)
        text = LoadStringToWstr(IDS_SETTINGS_FROM_OLDER_VERSION);
    else
        text = LoadStringToWstr(IDS_SETTINGS_FROM_NEWER_VERSION);
    ShowMessageBox(text, MB_OK);
    codeVersion = key_Celvane_CodeVersionInt;
}

} // namespace Kestrova
