// ColorEditWnd: the one-line strip of the colour editor in which the
// owner's colour is typed as numbers (red, green, blue, or hue, saturation
// and the mode's third channel), with a confirm and a cancel button, drawn
// over the colour itself. The owner holds the colour, the RGB flag (the
// swatch's click target) and the colour-space mode; confirm applies the
// fields, and confirm or cancel posts WM_COLOREDIT_CLOSED to the parent, which closes the
// strip. The layout, loading and applying rules are plain functions.
#pragma once

#include "afx/wnd/rect.h"
#include "afx/wnd/wnd.h"
#include "common/product/messages.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace SIMD {
class Color32fx4;
}

namespace Kestrova {

inline constexpr UINT idColorEditWnd = 3236;

// The strip's places for a w x h client at horizontal scale s.
struct ColorEditLayout {
    int largeFont = 0;
    int smallFont = 0;
    CRect label;
    std::array<CRect, 3> units{};
    std::array<CRect, 3> fields{};
    CRect confirm, cancel;
    bool unitLabels = false;
    static ColorEditLayout of(int w, int h, float s, bool rgb);
};

// What the fields start with: the label, each field's value and maximum
// (integers in RGB, else floats).
struct ColorEditFields {
    QString label;
    bool integer = true;
    std::array<double, 3> values{};
    std::array<double, 3> maxima{};
};
ColorEditFields LoadColorEditFields(const SIMD::Color32fx4& colour, bool rgb, std::uint32_t mode);

// Applies typed texts to the colour: 0 when accepted, else the message of
// the first refused channel (an empty or non-numeric text is refused as an
// out-of-range one); the colour is then unchanged.
unsigned ApplyColorEditFields(SIMD::Color32fx4& colour, bool rgb, std::uint32_t mode,
                              const std::array<QString, 3>& texts);

class ColorEditWndPrivate;

class ColorEditWnd : public CWnd {
public:
    ColorEditWnd(SIMD::Color32fx4& colour, bool& rgb, std::uint32_t& mode);
    ~ColorEditWnd() override;

    // A hidden child of parent (id 3236); false on failure.
    bool Create(CWnd* parent);
    // Loads the fields from the colour and lays the strip out.
    void BeginEdit();
    // Confirm (button 1, Enter) and cancel (button 2, Escape).
    void Confirm();
    void Cancel();
    void OnSize(UINT type, int cx, int cy) override;

    // The fields' texts and the label, for the owner's tests.
    QString fieldText(int index) const;
    void setFieldText(int index, const QString& text);
    const QString& labelText() const;
    const ColorEditLayout& layout() const;

private:
    friend class ColorEditWndPrivate;
    std::unique_ptr<ColorEditWndPrivate> d_;
};

} // namespace Kestrova
