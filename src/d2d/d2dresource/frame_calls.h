// The calls the image sets, documents and child frames make into the main
// frame, in one place; without a main frame each does nothing and answers
// false. A clipboard image source set for tests stands for the frame's
// clipboard image (and for a frame, to the sets' pastes).
#pragma once

#include <cstdint>
#include <functional>

namespace Kestrova {

class ViewBitmap;

namespace FrameCalls {
bool hasMainFrame();
bool copyImageToClipboard(ViewBitmap& image);
bool getClipboardImage(ViewBitmap& receiver, const std::int32_t& viewMode);
bool clearClipboard();
bool toggleUndo();
void updateVisibleViews();
void clearVisibleViews();
// The colour-select buttons of the tool box and the option bar.
void updateColorButtons();
void contextHelp();
// The convert pane of a kind (1 replace, 2 extract) refreshes its tabs.
void refreshConvertTables(int kind);
// A colour the eyedropper picked in a preview goes to the replace pane,
// the extract pane, or both.
void takeConvertColor(bool replace, bool extract, std::uint32_t colour);

// A clipboard image source in place of the main frame's (tests); none:
// the frame's again. Answers the one before.
using ClipboardSource = std::function<bool(ViewBitmap& receiver, const std::int32_t& viewMode)>;
ClipboardSource setClipboardSource(ClipboardSource source);
} // namespace FrameCalls

} // namespace Kestrova
