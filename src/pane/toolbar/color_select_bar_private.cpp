/*
 * Finds the four colour buttons in a bar, keeps their state in step with the tool options and
 * paints the current colours into their pictures. FindButtons has to succeed first, because the
 * repair, the swap and the drawing all work from the indices it stores. DrawColorPictures runs
 * UpdateState and then recolours from private copies of the pictures, skipping the painting while
 * colours and size match the last drawing. Presses and commands read the options again and either
 * set the mode or name the colour to pick.
 */
#include "pane/toolbar/color_select_bar_private.h"

#include <algorithm>
#include <cstring>

namespace Kestrova {

namespace {

// The order here is the slot order of buttonIndex_, imageIndex_, templates_ and the paint array,
// and Slot names the same positions, so they have to change together.
constexpr std::array<int, 4> kCommands{ID_FINISH_COLOR, ID_TRACE_COLOR, ID_TRACE_COLOR_SWITCH, ID_TRANSPARENT_COLOR};
enum Slot { Finish = 0, Trace = 1, Switch = 2, Transparent = 3 };

} // namespace

void RecolorPicture(const std::uint8_t* picture, int w, int h, PictureWell& well, int x0, SIMD::Bgr24u color,
                    int command)
{
    const int tolerance = command == ID_FINISH_COLOR ? 1 : 2;
    int first = 0;
    // Only column 0 is tested. With h = 16 the search starts at row 11, and a key pixel in row 12
    // makes first 11. Without a hit first stays 0 and every row is scanned.
    if (command == ID_TRANSPARENT_COLOR)
        for (int y = h * 7 / 10; y < h; ++y)
            if (IsColorKey(picture + std::size_t(y) * std::size_t(w) * 4, tolerance)) {
                first = y - 1;
                break;
            }
    // A one-row picture starts its search at row 0, so a hit there gives -1.
    first = std::max(first, 0);
    // The colour scaled by every alpha once, by the same float rule as a
    // pixel would be: trunc(channel × (alpha / 255)).
    std::array<std::array<std::uint8_t, 3>, 256> scaled;
    // Scaling by alpha keeps the pixels premultiplied: a channel of 200 at alpha 128 gives 100.39,
    // stored as 100.
    for (int a = 0; a < 256; ++a) {
        const float f = float(a) / 255.0f;
        scaled[std::size_t(a)] = {std::uint8_t(float(color.blue()) * f), std::uint8_t(float(color.green()) * f),
                                  std::uint8_t(float(color.red()) * f)};
    }
    // Nothing is clipped here: columns x0 to x0 + w - 1 and rows up to h - 1 must lie inside the
    // well, which DrawColorPictures checks before the call.
    for (int y = first; y < h; ++y) {
        const std::uint8_t* src = picture + std::size_t(y) * std::size_t(w) * 4;
        std::uint8_t* dst = well.bits + y * well.stride + std::ptrdiff_t(x0) * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            // The key is tested on the source picture, not on the well, whose key pixels may
            // already carry an earlier colour and no longer match.
            if (!IsColorKey(src, tolerance))
                continue;
            const auto& c = scaled[src[3]];
            dst[0] = c[0];
            dst[1] = c[1];
            dst[2] = c[2];
        }
    }
}

ColorSelectBarPrivate::ColorSelectBarPrivate(Property::ToolOptionsSection& section, const Property::_DataBool* palette)
    : section_(section), palette_(palette)
{
}

bool ColorSelectBarPrivate::FindButtons(const BarButtons& buttons)
{
    // A missing command ends the search with -1 in its slot; later slots keep their former values
    // and no image index is touched.
    for (std::size_t i = 0; i < 4; ++i) {
        buttonIndex_[i] = buttons.CommandToIndex(kCommands[i]);
        if (buttonIndex_[i] < 0)
            return false;
    }
    for (std::size_t i : {Finish, Trace, Transparent, Switch}) {
        const BarButton* b = buttons.at(buttonIndex_[i]);
        if (!b || b->image < 0)
            return false;
        imageIndex_[i] = b->image;
    }
    return true;
}

void ColorSelectBarPrivate::FinishRebuild(BarButtons& buttons)
{
    // Passing no view gets past the early return in SwapTraceButtons, so the visible flags are set
    // again even if switchShown is already false.
    SwapTraceButtons(buttons, false);
    ForceRedraw();
}

// The set top byte makes these values differ from any colour that leaves that byte clear, so the
// comparison in DrawColorPictures fails. The picture copies are kept.
void ColorSelectBarPrivate::ForceRedraw() { drawn_ = {0xFF000000u, 0xFF000000u, 0xFF000000u}; }

bool ColorSelectBarPrivate::UpdateState(BarButtons& buttons, bool hasView)
{
    // Both results are stored before they are combined; in a single || expression a repair would
    // skip the swap.
    const bool repaired = RepairSwitchButton(buttons);
    const bool swapped = SwapTraceButtons(buttons, hasView);
    return repaired || swapped;
}

bool ColorSelectBarPrivate::RepairSwitchButton(BarButtons& buttons)
{
    if (buttonIndex_[Switch] < 0 || buttonIndex_[Trace] < 0 || imageIndex_[Switch] < 0) {
        errors.AddErrorLine(185);
        return false;
    }
    BarButton* b = buttons.at(buttonIndex_[Switch]);
    if (!b) {
        errors.AddErrorLine(191);
        return false;
    }
    if (!b->menu) {
        errors.AddErrorLine(195);
        return false;
    }
    const bool palette = palette_ && palette_->get();
    // A switch that already matches reports no change, which spares the bar a new layout.
    if (b->image == imageIndex_[Switch] && b->menuOnly && b->palette == palette &&
        b->command == ID_TRACE_COLOR_SWITCH && (b->style & BarButtonChecked))
        return false;
    b->image = imageIndex_[Switch];
    b->menuOnly = true;
    b->palette = palette;
    b->paletteRows = 2;
    b->command = ID_TRACE_COLOR_SWITCH;
    b->style |= BarButtonChecked;
    return true;
}

bool ColorSelectBarPrivate::SwapTraceButtons(BarButtons& buttons, bool hasView)
{
    const int trace = buttonIndex_[Trace], sw = buttonIndex_[Switch];
    if (trace < 0 || sw < 0)
        return false;
    const bool wanted = hasView && section_.canvas.get() == Property::ToolOptionsSection::CanvasPaint &&
                        section_.mode.get() == Property::ToolOptionsSection::ModeTraceLine;
    // With a view, switchShown stands for the current state and ends the call early. Without one
    // the flags are applied every time, and wanted is false, so the plain trace button is shown.
    if (hasView && wanted == switchShown)
        return false;
    const int hide = wanted ? trace : sw;
    const int show = wanted ? sw : trace;
    const bool hidden = buttons.HideButton(hide);
    switchShown = wanted;
    // If the button to show is absent or already visible, only the hiding can count as a change.
    if (!buttons.at(show) || buttons.IsVisible(show))
        return hidden;
    buttons.ShowButton(show);
    return true;
}

bool ColorSelectBarPrivate::DrawColorPictures(BarButtons& buttons, PictureWell& well, int w, int h, bool hasView)
{
    for (int i : imageIndex_)
        if (i < 0) {
            errors.AddErrorLine(390);
            return false;
        }
    // The state is updated before the well is checked, so the buttons stay right even when there
    // are no pixels to paint.
    bool changed = UpdateState(buttons, hasView);
    if (!well.bits) {
        errors.AddErrorLine(406);
        return changed;
    }
    // Three colours serve four pictures: the trace button and its switch both take the line
    // colour.
    const std::array<std::uint32_t, 3> colors{section_.select.get().value, section_.line.get().value,
                                              section_.bg.get().value};
    if (colors == drawn_ && w == drawnWidth_ && h == drawnHeight_)
        return changed;
    // Recorded before the loop, so a picture that does not fit is reported once per change of
    // colour or size and not at every call.
    drawn_ = colors;
    drawnWidth_ = w;
    drawnHeight_ = h;
    const std::array<SIMD::Bgr24u, 4> paint{SIMD::Bgr24u(colors[0]), SIMD::Bgr24u(colors[1]), SIMD::Bgr24u(colors[1]),
                                            SIMD::Bgr24u(colors[2])};
    for (std::size_t i = 0; i < 4; ++i) {
        // Image 3 at width 16 covers columns 48 to 63, so the well must be at least 64 wide. A
        // picture that fails is skipped and the others are still painted.
        const int x0 = imageIndex_[i] * w;
        if (w <= 0 || h <= 0 || x0 + w > well.width || h > well.height) {
            errors.AddErrorLine(390);
            continue;
        }
        Template& t = templates_[i];
        // A new size drops the copy, and the next one is taken from the well as it stands, so the
        // well must then hold the uncoloured pictures at that size.
        if (!t.pixels.empty() && (t.width != w || t.height != h))
            t.pixels.clear();
        if (t.pixels.empty()) {
            // The untouched picture, so that each recolouring starts from it.
            t.width = w;
            t.height = h;
            t.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
            // Copied row by row because the well's stride may differ from w * 4, while the copy is
            // packed.
            for (int y = 0; y < h; ++y)
                std::memcpy(t.pixels.data() + std::size_t(y) * std::size_t(w) * 4,
                            well.bits + y * well.stride + std::ptrdiff_t(x0) * 4, std::size_t(w) * 4);
        }
        RecolorPicture(t.pixels.data(), w, h, well, x0, paint[i], kCommands[i]);
        changed = true;
    }
    return changed;
}

ColorButtonUpdate ColorSelectBarPrivate::UpdateFor(int command)
{
    return UpdateFor(command, section_.canvas.get(), section_.mode.get(), &errors);
}

ColorButtonUpdate ColorSelectBarPrivate::UpdateFor(int command, int canvas, int mode, BarErrorText* errors)
{
    using S = Property::ToolOptionsSection;
    const auto fail = [&](int number) {
        if (errors)
            errors->AddErrorLine(number);
        return ColorButtonUpdate{false, false, false};
    };
    switch (command) {
    case ID_FINISH_COLOR:
        if (canvas == S::CanvasPaint)
            return {true, true, mode == S::ModeFinishing};
        // Here the button is greyed with valid still true, unlike the failure below, which tells
        // the caller to change nothing.
        if (canvas == S::CanvasLine || canvas == S::CanvasOther)
            return {true, false, false};
        return fail(590);
    case ID_TRACE_COLOR:
    case ID_TRACE_COLOR_SWITCH:
        if (canvas == S::CanvasLine || canvas == S::CanvasPaint)
            return {true, true, mode == S::ModeTraceLine};
        if (canvas == S::CanvasOther)
            return {true, false, false};
        return fail(608);
    case ID_TRANSPARENT_COLOR:
        if (canvas == S::CanvasLine || canvas == S::CanvasPaint)
            return {true, true, mode == S::ModeTransparent};
        // For this image kind the transparent button stays enabled but is never shown checked,
        // whatever the mode.
        if (canvas == S::CanvasOther)
            return {true, true, false};
        return fail(626);
    // An unknown command is invalid too, but adds no error line.
    default: return {false, false, false};
    }
}

ColorPick ColorSelectBarPrivate::PressPick(const BarButtons& buttons, int index) const
{
    using S = Property::ToolOptionsSection;
    const BarButton* b = buttons.at(index);
    if (!b || (b->style & BarButtonDisabled))
        return ColorPick::None;
    const int canvas = section_.canvas.get(), mode = section_.mode.get();
    // A pick needs the button's mode to be active already; otherwise None lets the press reach the
    // toolbar, whose command then sets the mode.
    if (b->command == ID_FINISH_COLOR && mode == S::ModeFinishing)
        return ColorPick::Finishing;
    if (b->command == ID_TRACE_COLOR && mode == S::ModeTraceLine && canvas == S::CanvasLine)
        return ColorPick::TraceLine;
    if (b->command == ID_TRANSPARENT_COLOR && (canvas == S::CanvasOther || mode == S::ModeTransparent))
        return ColorPick::Transparent;
    return ColorPick::None;
}

ColorPick ColorSelectBarPrivate::OnColorCommand(int command)
{
    using S = Property::ToolOptionsSection;
    const int canvas = section_.canvas.get(), mode = section_.mode.get();
    switch (command) {
    case ID_FINISH_COLOR:
        if (mode == S::ModeFinishing)
            return ColorPick::Finishing;
        section_.setMode(S::ModeFinishing);
        return ColorPick::None;
    case ID_TRACE_COLOR:
        // In trace mode only the line image kind yields a pick; for the others a repeated command
        // does nothing. From finishing mode, the first command sets trace mode and returns None,
        // and a second one on a line image returns TraceLine.
        if (mode == S::ModeTraceLine)
            return canvas == S::CanvasLine ? ColorPick::TraceLine : ColorPick::None;
        section_.setMode(S::ModeTraceLine);
        return ColorPick::None;
    case ID_TRANSPARENT_COLOR:
        // CanvasOther picks at once and leaves the stored mode as it was.
        if (canvas == S::CanvasOther || mode == S::ModeTransparent)
            return ColorPick::Transparent;
        section_.setMode(S::ModeTransparent);
        return ColorPick::None;
    default: return ColorPick::None;
    }
}

} // namespace Kestrova
