// TsViewUsage: the time sheet window's help page of mouse actions and keys,
// an HTML view that the frame preview lays over itself. The page is built in
// memory from the template (resource "html/287.html", read once): a style
// block from the time-sheet colours and the panel font, and one row per
// command of fixed lists that has a key in the tables in force (the time
// sheet's 276, then the main window's 256). Key texts and descriptions are
// escaped before their line breaks are put in. Every live help view shows
// the same page; RefreshAll builds it again (after a colour change).
#pragma once

#include "afx/doc/html_view.h"

#include <QString>

#include <cstdint>

namespace Kestrova {

class TsViewUsage : public CHtmlView {
    DECLARE_DYNCREATE(TsViewUsage)
public:
    static constexpr UINT controlId = 3361;

    TsViewUsage() = default;
    ~TsViewUsage() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // A child window of parent showing the page; false on failure.
    bool CreateChild(CWnd* parent);
    void OnInitialUpdate() override;
    // The parent (the preview) answers commands first.
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    // Builds the page again and shows it on every live help view.
    static void RefreshAll();
    // The page as built now from the template ("" without one).
    static QString BuildPage();
    // "#RRGGBB" of a colour (red in the lowest byte), each channel raised by
    // the adjustment's byte and saturated at 0xFF.
    static QString ColorToHtml(std::uint32_t colour, std::uint32_t adjustment);
    // The font size percentage of the page body: the panel font against
    // the menu font (heights in pixels; the panel one may be a LOGFONT
    // height), else its points against 9.
    static int FontPercent(int panelHeight, int panelPoint, int menuFontHeight);
    // The rows of one command list for the key tables in force.
    static QString ShortcutRows(const unsigned* commands);
    static const QString& TemplateText();
};

} // namespace Kestrova
