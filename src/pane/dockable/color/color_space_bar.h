// ColorSpaceBar: the locked text toolbar of the colour editor that chooses
// the colour-space mode (which model the picker shows and which channel
// lies on the bar), and with the "Mono" button switches between the colour
// and the grey-scale picker. Its commands and their updates go straight to
// its owner, which holds the mode; the mode rules are plain functions.
#pragma once

#include "common/ui/ui_bases.h"
#include "resource_ids.h"

#include <cstdint>
#include <optional>

namespace Kestrova {

inline constexpr UINT idColorSpaceBar = 3234;

// The mode of a mode command (the command minus ID_COLOR_SPACE_RGB_R), or
// nothing for any
// other command.
std::optional<std::uint32_t> ColorSpaceModeOf(UINT command);

// A mode command's state: enabled while the colour picker is shown, checked
// for the current mode. The grey-scale toggle: always enabled, checked
// while the grey-scale picker is shown.
struct ColorSpaceButtonState {
    bool enabled = true;
    bool checked = false;
};
std::optional<ColorSpaceButtonState> ColorSpaceButtonStateOf(UINT command, std::uint32_t mode, bool grayscale);

class ColorSpaceBar : public UiToolBar {
public:
    ColorSpaceBar() = default;
    // A child of parent with the mode buttons and, with grayscaleButton,
    // "Mono"; the parent becomes the owner. False on failure.
    virtual bool Create(CWnd* parent, bool grayscaleButton);
    // The update pass with the owner as the target.
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;
    // The height of the bar laid out horizontally.
    int fixedHeight() const;
};

} // namespace Kestrova
