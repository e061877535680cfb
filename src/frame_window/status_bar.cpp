/*
 * Turns the pointer position, the pixel colour and the memory figures into texts and keeps them in
 * the panes of the frame's status bar. The pointer texts go through one process-wide cache, so an
 * unchanged point or colour is not formatted again. The memory text is polled: CreateBar starts a
 * timer, OnTimer leads to RefreshMemoryPane, and a refresh starts the timer anew. memoryText_
 * keeps the last memory text, both to skip needless pane updates and to let UpdatePaneWidths fit
 * pane 3.
 */
#include "frame_window/status_bar.h"

#include "common/os/memory.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include "afx/res/resources.h"

#include <QLabel>
#include <QStatusBar>

namespace Kestrova {

IMPLEMENT_DYNAMIC(StatusBar, UiMFCStatusBar)

std::function<std::int64_t()> largestDisplayEstimate;

namespace {

// The start values match the empty texts: colour 0 has alpha 0, whose text is empty, and the point
// (-1, -1) gives an empty text until another point has been formatted.
struct PointerCaches {
    CPoint point{-1, -1};
    QString pointText;
    std::uint32_t color = 0;
    QString colorText;
};

PointerCaches& caches()
{
    static PointerCaches c;
    return c;
}

// Padding to four characters keeps short numbers at one length: 7 becomes three spaces and "7".
QString unsigned4(int value) { return QString::asprintf("%4u", unsigned(value)); }
QString decimal3(int value) { return QString::asprintf("%3d", value); }

const QString& widestPositionText()
{
    // Built on the first call and kept for the run, so the string table is read once here.
    static const QString text =
        to_CString2(IDS_STATUS_POSITION, unsigned4(key_Celvane_MaxBitmapPixel), unsigned4(key_Celvane_MaxBitmapPixel));
    return text;
}

// Room for a colour name of ten full-width characters.
const QString& widestColorText()
{
    static const QString text = FormatString(LoadStringToCstr(IDS_STATUS_COLOR),
                                             {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255")}) +
                                QStringLiteral("１２３４５６７８９０");
    return text;
}

} // namespace

QString FormatPosition(CPoint point)
{
    PointerCaches& c = caches();
    if (point != c.point) {
        c.pointText = to_CString2(IDS_STATUS_POSITION, unsigned4(point.x), unsigned4(point.y));
        // The key is stored after the text, so a throw while formatting leaves the old pair
        // intact.
        c.point = point;
    }
    return c.pointText;
}

QString FormatColor(std::uint32_t color)
{
    PointerCaches& c = caches();
    if (color != c.color) {
        // 0xFF102030 splits into alpha 255, red 16, green 32 and blue 48.
        const int alpha = int(color >> 24);
        const int red = int((color >> 16) & 0xFF);
        const int green = int((color >> 8) & 0xFF);
        const int blue = int(color & 0xFF);
        // A fully transparent pixel shows nothing, an opaque one its three values and its colour
        // name, and one in between its three values and the alpha.
        if (alpha == 0) {
            c.colorText.clear();
        } else if (alpha == 255) {
            c.colorText =
                FormatString(LoadStringToCstr(IDS_STATUS_COLOR), {decimal3(red), decimal3(green), decimal3(blue)}) +
                theApp.GetColorName(SIMD::Bgr24u::fromRgb(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)));
        } else {
            c.colorText = FormatString(LoadStringToCstr(IDS_STATUS_COLOR_ALPHA),
                                       {decimal3(red), decimal3(green), decimal3(blue), decimal3(alpha)});
        }
        c.color = color;
    }
    return c.colorText;
}

void resetStatusTextCaches() { caches() = PointerCaches(); }

QString FormatMemoryStatus(bool shortForm)
{
    std::uint64_t reserved = 0;
    if (!shortForm) {
        // Both amounts are raised to 0 separately before the cast: a negative value would turn
        // into a huge unsigned one.
        reserved = std::uint64_t(std::max<std::int64_t>(memoryReserveBytes, 0));
        if (largestDisplayEstimate)
            reserved += std::uint64_t(std::max<std::int64_t>(largestDisplayEstimate(), 0));
    }
    int percent = 0;
    QString reservedText;
    QString remainingText;
    bool memoryShort = false;
    // The empty text reaches RefreshMemoryPane like any other, so the pane goes blank when the
    // figures fail.
    if (!OS::chkUsedMemory(percent, reservedText, remainingText, memoryShort, reserved))
        return {};
    if (shortForm)
        return to_CString2(IDS_STATUS_MEMORY_SHORT_FORM, QString::number(percent), remainingText);
    return FormatString(LoadStringToCstr(memoryShort ? IDS_STATUS_MEMORY_SHORT : IDS_STATUS_MEMORY),
                        {QString::number(percent), reservedText, remainingText});
}

StatusBar::StatusBar() = default;
StatusBar::~StatusBar() = default;

const MessageMap* StatusBar::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onUpdate<&StatusBar::OnUpdatePane>(ID_INDICATOR_POSITION),
        onUpdate<&StatusBar::OnUpdatePane>(ID_INDICATOR_COLOR),
        onUpdate<&StatusBar::OnUpdatePane>(ID_INDICATOR_MEMORY),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

bool StatusBar::CreateBar(CFrameWnd* parent)
{
    static constexpr UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_POSITION, ID_INDICATOR_COLOR, ID_INDICATOR_MEMORY};
    // The indicators are set after the window exists; if either call fails, no timer is started.
    if (!Create(parent, unsigned(WS_VISIBLE) | unsigned(CBRS_ALIGN_BOTTOM) | unsigned(CBRS_BORDER_TOP),
                AFX_IDW_STATUS_BAR) ||
        !SetIndicators(indicators, 4))
        return false;
    for (int i = 0; i < GetCount(); ++i)
        SetPaneText(i, QString(), false);
    SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    for (int i = 1; i < GetCount(); ++i)
        SetPaneStyle(i, SBPS_NORMAL);
    // On a new bar memoryText_ is still empty, so pane 3 gets width 0 until the first refresh fits
    // it.
    UpdatePaneWidths();
    SetTimer(memoryCycleTimerId, 3000);
    return true;
}

void StatusBar::UpdatePaneWidths()
{
    if (GetSafeHwnd() == nullHwnd)
        return;
    FitPaneWidth(1, widestPositionText());
    FitPaneWidth(2, widestColorText());
    FitPaneWidth(3, memoryText_);
}

void StatusBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullHwnd)
        return;
    // Without a pane 1 there is nothing to measure the message pane against.
    if (GetCount() < 2) {
        UiMFCStatusBar::RecalcLayout();
        return;
    }
    // The base layout has to come first, because the rectangles read below are its result.
    UiMFCStatusBar::RecalcLayout();
    // The message pane (its text, or the progress over it) ends 8 pixels
    // and two border widths before pane 1.
    CRect first;
    CRect second;
    GetItemRect(0, first);
    GetItemRect(1, second);
    QLabel* message = paneLabel(0);
    const QLabel* bordered = paneLabel(1);
    const int border = bordered ? bordered->frameWidth() : 0;
    // With pane 0 at 2, pane 1 at 300 and a border of 1, the width is 300 - 2 - 8 - 2 = 288. On a
    // very narrow bar the difference can be negative, hence the floor of 0.
    messagePaneWidth_ = std::max(0, second.left - 2 * border - 8 - first.left);
    if (message && message->width() != messagePaneWidth_)
        message->resize(messagePaneWidth_, message->height());
}

void StatusBar::ShowPixel(CPoint point, std::uint32_t color)
{
    // Just the texts change here. The widths stay as UpdatePaneWidths fitted them to the widest
    // texts, so the panes do not shift as the pointer moves.
    SetPaneText(1, FormatPosition(point), true);
    SetPaneText(2, FormatColor(color), true);
}

void StatusBar::ClearPixelPanes()
{
    if (GetSafeHwnd() == nullHwnd)
        return;
    SetPaneText(1, QString(), true);
    SetPaneText(2, QString(), true);
}

void StatusBar::RequestRefresh(bool deferred)
{
    if (deferred)
        SetTimer(deferredRefreshTimerId, 10);
    else
        RefreshMemoryPane();
}

void StatusBar::RefreshMemoryPane()
{
    if (GetSafeHwnd() == nullHwnd)
        return;
    const QString text = FormatMemoryStatus(false);
    if (text != memoryText_) {
        SetPaneText(3, text, true);
        FitPaneWidth(3, text);
        memoryText_ = text;
    }
    // Counts a refresh even when the text stayed the same.
    ++refreshCount_;
    // Stopping both timers lets a direct refresh also settle a pending deferred one, makes the
    // deferred timer fire for one refresh, and puts the next cycle a full 3 seconds from now.
    KillTimer(memoryCycleTimerId);
    KillTimer(deferredRefreshTimerId);
    SetTimer(memoryCycleTimerId, 3000);
}

void StatusBar::FitPaneWidth(int pane, const QString& text)
{
    const int width = TextWidth(text);
    if (GetPaneWidth(pane) != width)
        SetPaneWidth(pane, width);
}

int StatusBar::TextWidth(const QString& text) const
{
    // An empty text gives width 0, which closes the pane in FitPaneWidth.
    if (GetSafeHwnd() == nullHwnd || text.isEmpty())
        return 0;
    return textWidth(text);
}

void StatusBar::OnTimer(UINT_PTR id)
{
    // A tick that arrives while a command is being routed is dropped. The timers are not stopped
    // here, so a later tick does the refresh.
    if (GetSafeHwnd() == nullHwnd || MainFrame::routingCommand)
        return;
    if (id == memoryCycleTimerId || id == deferredRefreshTimerId)
        RefreshMemoryPane();
}

// Sets no text: ShowPixel, ClearPixelPanes and RefreshMemoryPane own the pane texts.
void StatusBar::OnUpdatePane(CCmdUI* cmdUI) { cmdUI->Enable(true); }

} // namespace Kestrova
