/*
 * Forwards requests from image and document code to the main frame, which is looked up again on
 * each call, so no frame pointer is kept here. The one piece of state is a replaceable clipboard
 * source: getClipboardImage asks it before the frame, and while one is set hasMainFrame answers
 * true even without a frame. Copying, clearing and undo don't consult it and still need a real
 * frame.
 */
#include "d2d/d2dresource/frame_calls.h"

#include "frame_window/mainframe.h"
#include "pane/dockable/convert/convertpanel.h"

#include <utility>

namespace Kestrova::FrameCalls {

namespace {

// A function-local static is built on first use, so a caller running during static initialisation
// still finds it constructed.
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

bool hasMainFrame() { return clipboardSource() || GetMainFrame() != nullptr; }

bool copyImageToClipboard(ViewBitmap& image)
{
    MainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    frame->CopyImageToClipboard(image);
    return true;
}

bool getClipboardImage(ViewBitmap& receiver, const std::int32_t& viewMode)
{
    // A set source decides alone: when it answers false, the frame is not tried.
    if (clipboardSource())
        return clipboardSource()(receiver, viewMode);
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetClipboardImage(receiver, viewMode);
}

bool clearClipboard()
{
    MainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    frame->ClearClipboard();
    return true;
}

bool toggleUndo()
{
    MainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    frame->ToggleUndo();
    return true;
}

void updateVisibleViews()
{
    if (MainFrame* frame = GetMainFrame())
        frame->UpdateVisibleViews();
}

void updateColorButtons()
{
    if (MainFrame* frame = GetMainFrame())
        frame->UpdateColorButtons();
}

void clearVisibleViews()
{
    if (MainFrame* frame = GetMainFrame())
        frame->ClearVisibleViews();
}

void contextHelp()
{
    if (MainFrame* frame = GetMainFrame())
        frame->OnContextHelp();
}

void refreshConvertTables(int kind)
{
    // Any kind other than 1 selects the second panel.
    if (MainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd() != nullHwnd)
        if (ConvertPanel* panel = kind == 1 ? frame->GetConvertPanel1() : frame->GetConvertPanel2())
            panel->RefreshTables();
}

void takeConvertColor(bool replace, bool extract, std::uint32_t colour)
{
    MainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (ConvertPanel* panel = frame->GetConvertPanel1(); panel && replace)
        panel->TakePickedColor(colour);
    // The two tests are independent, so with both flags set each existing panel gets the colour.
    if (ConvertPanel* panel = frame->GetConvertPanel2(); panel && extract)
        panel->TakePickedColor(colour);
}

} // namespace Kestrova::FrameCalls
