#include "d2d/d2dresource/frame_calls.h"

#include <utility>

namespace Kestrova::FrameCalls {

namespace {

ClipboardSource& clipboardSource()
{
    static ClipboardSource source;
    return source;
}

} // namespace

ClipboardSource setClipboardSource(ClipboardSource source)
{
    return std::exchange(clipboardSource(), std::move(source));
}

bool hasMainFrame() { return bool(clipboardSource()); }
bool copyImageToClipboard(ViewBitmap&) { return false; }
bool getClipboardImage(ViewBitmap& receiver, const std::int32_t& viewMode)
{
    if (clipboardSource())
        return clipboardSource()(receiver, viewMode);
    return false;
}
bool clearClipboard() { return false; }
bool toggleUndo() { return false; }
void updateVisibleViews() {}
void clearVisibleViews() {}
void contextHelp() {}

} // namespace Kestrova::FrameCalls
