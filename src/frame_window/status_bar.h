// StatusBar: the main frame's status bar on common's UiMFCStatusBar (a
// QStatusBar): the message pane, the pointer's image position, the colour
// under the pointer and the memory use of the process. The memory pane
// refreshes itself every 3 seconds (timer 100) and 10 ms after a deferred
// request (timer 101); the image views fill the pointer panes.
#pragma once

#include "common/ui/ui_bases.h"
#include "os/types/bgr24u.h"
#include "resource_ids.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace Kestrova {

// The pointer and memory panes, numbered as texts of the string table.
enum : UINT {
    ID_INDICATOR_POSITION = IDS_STATUS_POSITION,
    ID_INDICATOR_COLOR = IDS_STATUS_COLOR_ALPHA,
    ID_INDICATOR_MEMORY = IDS_STATUS_MEMORY,
};
enum : UINT_PTR { memoryCycleTimerId = 100, deferredRefreshTimerId = 101 };

// The pointer panes' texts, formatted only when the point or the colour
// changed (process-wide caches).
QString FormatPosition(CPoint point);
// The colour as a B, G, R, A word (blue in the low byte).
QString FormatColor(std::uint32_t color);
// The memory figures: the short form for the job dialogs, the long form
// (with the reserve for display) for the status bar; empty when the
// figures cannot be had.
QString FormatMemoryStatus(bool shortForm);
// Forgets the pointer panes' caches (tests).
void resetStatusTextCaches();
// The largest display-memory estimate of the open image sets, added to the
// reserve the memory pane shows; the frame sets it when it creates its bar.
extern std::function<std::int64_t()> largestDisplayEstimate;

class StatusBar : public UiMFCStatusBar {
    DECLARE_DYNAMIC(StatusBar)
public:
    StatusBar();
    ~StatusBar() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The four panes on the frame, visible at the bottom, id 59393.
    virtual bool CreateBar(CFrameWnd* parent);
    virtual void UpdatePaneWidths();
    void RecalcLayout() override;
    void OnAfterDock() {}

    void ShowPixel(CPoint point, std::uint32_t color);
    void ClearPixelPanes();
    // deferred: the refresh runs 10 ms later (two requests, one refresh).
    void RequestRefresh(bool deferred);
    void RefreshMemoryPane();
    void FitPaneWidth(int pane, const QString& text);
    int TextWidth(const QString& text) const;
    const QString& memoryText() const { return memoryText_; }
    // The message pane's width after the last layout.
    int messagePaneWidth() const { return messagePaneWidth_; }
    // How often the memory pane was refreshed (tests).
    int refreshCount() const { return refreshCount_; }

    void OnTimer(UINT_PTR id) override;
    void OnUpdatePane(CCmdUI* cmdUI);

private:
    QString memoryText_;
    int messagePaneWidth_ = 0;
    int refreshCount_ = 0;
};

} // namespace Kestrova
