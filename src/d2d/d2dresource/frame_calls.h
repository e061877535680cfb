// The calls the image sets, documents and child frames make into the main
// frame, in one place; without a main frame each does nothing and answers
// false.
#pragma once

#include <cstdint>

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
void contextHelp();
} // namespace FrameCalls

} // namespace Kestrova
