#include "d2d/d2dresource/frame_calls.h"

namespace Kestrova::FrameCalls {

bool hasMainFrame() { return false; }
bool copyImageToClipboard(ViewBitmap&) { return false; }
bool getClipboardImage(ViewBitmap&, const std::int32_t&) { return false; }
bool clearClipboard() { return false; }
bool toggleUndo() { return false; }
void updateVisibleViews() {}
void clearVisibleViews() {}
void contextHelp() {}

} // namespace Kestrova::FrameCalls
