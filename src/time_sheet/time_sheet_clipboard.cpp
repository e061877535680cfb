/*
 * Joins the sheet clip to the main frame in both directions, looking the frame up at each write or
 * clear.
 */
#include "time_sheet/time_sheet_clipboard.h"

#include "frame_window/mainframe.h"
#include "time_sheet/time_sheet_data.h"

namespace Kestrova {

namespace {

class MainFrameClipboard : public TimeSheetClipboardSink {
public:
    void SetClipboardText(const QString& text) override
    {
        if (MainFrame* frame = GetMainFrame())
            frame->SetClipboardText(text);
    }
    void ClearClipboard() override
    {
        if (MainFrame* frame = GetMainFrame())
            frame->ClearClipboard();
    }
};

} // namespace

void ConnectTimeSheetClipboard(MainFrame& frame)
{
    // Static because the sheet data keeps only a pointer to the sink, which must outlive this
    // call.
    static MainFrameClipboard sink;
    TimeSheetData::SetClipboardSink(&sink);
    frame.SetClipTextListener([](const QString& text) { TimeSheetData::ParseClipText(text); });
}

} // namespace Kestrova
