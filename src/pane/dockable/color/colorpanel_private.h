// The colour pane's private part: the recent colours and the one colour
// object that the picker, the bar, the swatch and the numeric entry share.
#pragma once

#include "d2d/d2dcolorwnd.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "lib/simd/color/color32fx4.h"
#include "pane/dockable/color/color_space_bar.h"
#include "pane/dockable/color/coloreditwnd.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/palette/catch_colors.h"

#include <functional>

namespace Kestrova {

namespace Property {
class ColorPanelSection;
}

class ColorPanelPrivate : public CatchColors, public SIMD::Color32fx4 {
public:
    explicit ColorPanelPrivate(ColorPanel* owner);
    ~ColorPanelPrivate();

    void changed() override { OnColorChanged(); }
    void OnColorCaught(const SIMD::Bgr24u& color) override;

    void ShowChildren();
    void SetColor(const SIMD::Bgr24u& color);
    void OnColorChanged();
    void CommitPickerColor();
    void CommitGray();
    void SetEditMode(bool on);
    void SetGrayscaleMode(bool on, bool redrawButtons);
    void ToggleGrayscaleMode();
    void BindRecentColors(bool redrawButtons);
    void FollowToolColor();
    // The bound list by the two modes.
    ColorList* boundList() const;
    SIMD::Bgr24u colorOfObject() const;
    bool grayscaleMode() const;
    bool transparentMode() const;

    ColorPanel* owner;
    Property::ColorPanelSection* section;
    std::uint8_t grayLevel = 0;
    std::uint32_t current = 0;
    // The colour-space value the windows read (kept equal to the setting).
    std::uint32_t colorSpaceValue = 8;
    PanelToolBar toolBar;
    ColorSpaceBar colorSpaceBar;
    ColorEditWnd editWnd;
    D2DColorWnd swatch;
    D2DColorPickerWnd picker;
    D2DColorBarWnd colorBar;
    D2DGrayscalePickerWnd grayPicker;
    int rowHeight;
    int barThickness;
    bool notifyFrame = true;
    bool sharedFlag = false;
    bool editMode = false;
    bool laidOutBarShown = false;
    int laidOutBarPosition = -1;
    bool laidOutGrey = false;
    // Where chosen colours go: the main window (message, colour).
    std::function<void(UINT, std::uint32_t)> post;
};

} // namespace Kestrova
