// The rules of the colour-select buttons that the tool box and the option
// bar both carry (ID_FINISH_COLOR, ID_TRACE_COLOR the trace-line colour,
// ID_TRACE_COLOR_SWITCH, ID_TRANSPARENT_COLOR): finding them, repairing the
// switch, swapping the trace colour and its switch, recolouring their
// pictures in the bar's image strip, the update handlers by image kind, and
// what a press or a colour command does. The colours, the mode and the
// image kind are read fresh from the tool options at each use; the bar
// keeps none of its own.
#pragma once

#include "common/property/tool_options.h"
#include "pane/toolbar/bar_buttons.h"
#include "resource_ids.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kestrova {

// The bar's image strip: premultiplied B, G, R, A pixels, pictures side by
// side at image index × width.
struct PictureWell {
    std::uint8_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// A picture pixel to be coloured: |B − G| < tolerance and G < R, a red hue
// whose blue and green are (nearly) equal. Tolerance 1 for ID_FINISH_COLOR, 2 else.
inline bool IsColorKey(const std::uint8_t* bgra, int tolerance)
{
    const int b = bgra[0], g = bgra[1], r = bgra[2];
    return (b > g ? b - g : g - b) < tolerance && g < r;
}

// Writes color over the key pixels of picture (w × h, packed B, G, R, A)
// into well at column x0, scaled by each key pixel's alpha (truncated);
// the well's alpha stays. The transparent picture is coloured from the row
// above the first key row in its lowest three tenths only.
void RecolorPicture(const std::uint8_t* picture, int w, int h, PictureWell& well, int x0, SIMD::Bgr24u color,
                    int command);

// What an update handler sets: enabled first, then checked. valid false
// for an image kind outside 0 .. 2 (error 590, 608 or 626; no change).
struct ColorButtonUpdate {
    bool valid = true;
    bool enabled = false;
    bool checked = false;
};

// The colour to choose in the colour dialog, if any.
enum class ColorPick { None, Finishing, TraceLine, Transparent };

class ColorSelectBarPrivate {
public:
    // palette: the item whose value 1 shows the switch's menu as a palette.
    ColorSelectBarPrivate(Property::ToolOptionsSection& section, const Property::_DataBool* palette);

    // Rebuild steps 1 and 2: the toolbar and image indices of the four
    // buttons; false when one is missing.
    bool FindButtons(const BarButtons& buttons);
    // After the widget replaced ID_TRACE_COLOR_SWITCH by its menu button: the swap as for
    // no view, and every picture redrawn at the next drawing.
    void FinishRebuild(BarButtons& buttons);

    // State steps 2 to 4: the switch repaired, ID_TRACE_COLOR and
    // ID_TRACE_COLOR_SWITCH swapped.
    bool UpdateState(BarButtons& buttons, bool hasView);
    bool RepairSwitchButton(BarButtons& buttons);
    bool SwapTraceButtons(BarButtons& buttons, bool hasView);

    // Recolours the four pictures when a colour or the picture size
    // differs from the last drawing; true when anything changed (the swap
    // included), so that the bar lays itself out again.
    bool DrawColorPictures(BarButtons& buttons, PictureWell& well, int w, int h, bool hasView);
    // Makes the next drawing repaint all four pictures.
    void ForceRedraw();

    // The update handlers, by the section's image kind.
    ColorButtonUpdate UpdateFor(int command);
    static ColorButtonUpdate UpdateFor(int command, int canvas, int mode, BarErrorText* errors);

    // A press on the button at index: the colour to pick, or None when the
    // press goes on to the toolbar (which sends the command).
    ColorPick PressPick(const BarButtons& buttons, int index) const;
    // Commands ID_FINISH_COLOR to ID_TRANSPARENT_COLOR with the cursor over the bar: sets the mode
    // or answers the colour to pick.
    ColorPick OnColorCommand(int command);

    bool rebuildPending = true;
    bool switchShown = false;
    BarErrorText errors{QStringLiteral("ColorSelect")};

    int buttonIndex(int slot) const { return buttonIndex_[std::size_t(slot)]; }
    int imageIndex(int slot) const { return imageIndex_[std::size_t(slot)]; }

private:
    Property::ToolOptionsSection& section_;
    const Property::_DataBool* palette_;
    // Slots: ID_FINISH_COLOR, ID_TRACE_COLOR, ID_TRACE_COLOR_SWITCH,
    // ID_TRANSPARENT_COLOR.
    std::array<int, 4> buttonIndex_{-1, -1, -1, -1};
    std::array<int, 4> imageIndex_{-1, -1, -1, -1};
    struct Template {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;
    };
    std::array<Template, 4> templates_;
    std::array<std::uint32_t, 3> drawn_{0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    int drawnWidth_ = 0, drawnHeight_ = 0;
};

} // namespace Kestrova
