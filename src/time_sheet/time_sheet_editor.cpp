// The editor window: creation, layout and scroll bars, the cursor and its
// scrolling, typed cel numbers, the mouse and the context menus.
#include "time_sheet/time_sheet_editor.h"

#include "afx/cmd/message_map.h"
#include "afx/wnd/input_keys.h"
#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_editor_private.h"

#include <QDateTime>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Kestrova {

namespace {
// Keeps the visible part of a sheet, the cursor and two scroll bars in step while input moves
// them. The window class forwards each message, mostly inside an error box, to its private part,
// which turns pixels into layers and frames, changes the selection in the document's sheet and
// notifies the views. Cursor and scroll calls meet in MoveCursorTo, ScrollToRow and
// ScrollHorizontallyTo, which change the layout state, repaint and then write the bars. Sizes in
// the layout are device pixels; Qt calls get them divided by the scale. The editor works only
// after OnCreate has obtained a document from its owner.
const char* const editorSource = "src\\time_sheet\\TimeSheetEditor";
constexpr UINT returnCommand = 0x0100; // TPM_RETURNCMD
constexpr int animationSteps = 6;
constexpr int wheelNotch = 120;

// The wheel's acceleration, shared by every editor: the divisor halves for
// each further notch within the same second (not below 30).
struct WheelState {
    // Goes 120, 60, 30 and stays there, since only a divisor of 40 or more is halved; one notch of
    // 120 then scrolls 1, 2 or 4 rows.
    std::int32_t divisor = 120;
    std::int64_t lastSecond = 0;
};
WheelState& wheelState()
{
    static WheelState state;
    return state;
}

// Prefers the current AfxTimerClock, whose milliseconds are cut to whole seconds, and falls back
// to the system time when there is none.
std::int64_t nowSeconds()
{
    if (AfxTimerClock* clock = AfxTimerClock::current())
        return std::int64_t(clock->now() / 1000);
    return QDateTime::currentSecsSinceEpoch();
}

CRect unite(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// Rectangles that only touch at an edge do not intersect, as both comparisons are strict.
bool intersects(const CRect& a, const CRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// GetKeyState sets the high bit of its short result for a pressed key, which makes the value
// negative.
bool keyDown(int vk) { return GetKeyState(vk) < 0; }
} // namespace

// The row height comes from the font size scaled by the icon size, plus 4, and is rounded up to an
// even number. Point 10 with icon 16: 10 * 14 / 9 is 15 in whole numbers, 15 + 4 is 19, made 20;
// columns are then 50 wide and the header 30 high.
TimeSheetGridMetrics GridMetricsFor(int point, int icon)
{
    TimeSheetGridMetrics m;
    m.rowHeight = int(float(point * 14 / 9) * float(icon) / 16.0f + 0.5f) + 4;
    if (m.rowHeight % 2 != 0)
        ++m.rowHeight;
    m.columnWidth = m.rowHeight * 5 / 2;
    m.frameColumnWidth = m.columnWidth;
    m.headerHeight = m.rowHeight * 3 / 2;
    return m;
}

void TimeSheetEditor::ComputeGridMetrics() { SetGridMetrics(GridMetricsFor(OS::Font::g_panelPoint, iconSizes[0])); }

// Stores the sizes shared by all editors and nothing more: open editors are neither laid out nor
// repainted here, so their offsets and row counts stay as they were until their next layout.
void TimeSheetEditor::SetGridMetrics(const TimeSheetGridMetrics& m)
{
    RowHeight = m.rowHeight;
    ColumnWidth = m.columnWidth;
    FrameColumnWidth = m.frameColumnWidth;
    HeaderHeight = m.headerHeight;
}

// ---- private part

TimeSheetEditorPrivate::TimeSheetEditorPrivate(TimeSheetEditor& editor, TimeSheetEditorOwner* owner)
    : owner(owner), editor(&editor), dragThresholdX(std::int32_t(10 * OS::dpiMulX() + 0.5f)),
      dragThresholdY(std::int32_t(10 * OS::dpiMulY() + 0.5f))
{
    layout.window = &editor;
}

// OnDestroy removes the entry too; erasing a pointer that is no longer in the set does nothing, so
// both may run.
TimeSheetEditorPrivate::~TimeSheetEditorPrivate() { registry().erase(this); }

// Plain pointers to the editors between OnCreate and OnDestroy, without ownership. RefreshAll
// walks them, so an entry must leave before its editor dies.
std::set<TimeSheetEditorPrivate*>& TimeSheetEditorPrivate::registry()
{
    static std::set<TimeSheetEditorPrivate*> open;
    return open;
}

bool TimeSheetEditorPrivate::hasFocus() const { return editor->widget() && editor->widget()->hasFocus(); }

// The null sender leaves no view out, so this editor's own view hears of the change as well.
void TimeSheetEditorPrivate::notify(LPARAM hint) const
{
    if (document)
        document->UpdateAllViews(nullptr, hint);
}

// Hands its argument back after sending the hint, and sends none when the sheet reported no
// change.
bool TimeSheetEditorPrivate::selectionChanged(bool changed) const
{
    if (changed)
        notify(TimeSheetHint::SelectionChanged);
    return changed;
}

// An empty pending rectangle together with paintOwed stands for the whole window; invalidateRect
// and takePaintRect rely on this pairing. The paint itself waits for the event loop.
void TimeSheetEditorPrivate::invalidateAll()
{
    layout.pending.SetRectEmpty();
    paintOwed = true;
    if (QWidget* w = editor->widget())
        w->update();
}

// Paints before it returns when the widget is visible, which is what makes each step of an
// animated scroll appear. A hidden widget only gets the request queued.
void TimeSheetEditorPrivate::repaintAll()
{
    layout.pending.SetRectEmpty();
    paintOwed = true;
    if (QWidget* w = editor->widget()) {
        if (w->isVisible())
            w->repaint();
        else
            w->update();
    }
}

// A part of the window: joined to what is owed already, so that two moves
// before one paint both show (a whole-window paint owed stays whole).
void TimeSheetEditorPrivate::invalidateRect(const CRect& rect)
{
    if (paintOwed && layout.pending.IsRectEmpty())
        return;
    layout.pending = paintOwed ? unite(layout.pending, rect) : rect;
    paintOwed = true;
    if (QWidget* w = editor->widget()) {
        const qreal scale = editor->mousePointScale();
        // Device pixels become Qt's logical ones, and toAlignedRect rounds outwards so that no
        // edge is lost: at scale 1.5 a span from 10 to 20 is 6.67 to 13.33 and becomes 6 to 14.
        const QRect logical =
            QRectF(rect.left / scale, rect.top / scale, rect.Width() / scale, rect.Height() / scale).toAlignedRect();
        w->update(logical);
    }
}

// Hands over what is owed and resets it, so later invalidations start a new rectangle. An empty
// result taken while a paint was owed means the whole window.
CRect TimeSheetEditorPrivate::takePaintRect()
{
    CRect r = layout.pending;
    layout.pending.SetRectEmpty();
    paintOwed = false;
    return r;
}

// ---- layout

void TimeSheetEditorPrivate::relayout()
{
    // The bars lie inside the widget, so the drawing area is the window less the bars now shown,
    // never below zero.
    const std::int32_t extent = barExtent();
    Layout(std::max(0, windowWidth - (layout.vertical.shown ? extent : 0)),
           std::max(0, windowHeight - (layout.horizontal.shown ? extent : 0)));
}

// Sets the client area, derives the row count and offsets from it and then sets the bars.
// SetScrollBar may show or hide a bar and call back into relayout, so the code after it must read
// sizes from the layout and not from w and h, which may be out of date by then.
void TimeSheetEditorPrivate::Layout(std::int32_t w, std::int32_t h)
{
    ++layoutDepth;
    TimeSheetEditorLayout& L = layout;
    L.width = w;
    L.height = h;
    L.client = CRect(0, 0, w, h);
    L.clientF = D2D1::RectF(0, 0, float(w), float(h));
    L.header = CRect(0, 0, std::min(L.gridWidth, w), TimeSheetEditor::HeaderHeight);
    L.headerF = D2D1::RectF(0, 0, float(L.header.right), float(L.header.bottom));
    UpdateVisibleRows();
    // The maximum lets the last row scroll up past the top: 48 rows with 20 visible give 67, and
    // syncBar turns that with page 20 into a range of 0 to 48.
    editor->SetScrollBar(1, L.rowCount + L.visibleRows - 1, L.topRow, L.visibleRows);
    // A bar shown or hidden above has laid the window out again.
    if (L.largestHorizontalOffset < 1)
        editor->SetScrollBar(0, 0, 0, 0);
    else
        editor->SetScrollBar(0, L.largestHorizontalOffset + L.width, L.horizontalOffset, L.width);
    RecomputeCursorVisible();
    // A layout drops the drawing resources, so painting cannot count on any made before it.
    if (resources.isMade())
        resources.Release();
    invalidateAll();
    --layoutDepth;
}

// Qt reports the bar's thickness in logical pixels; the scale turns it into the device pixels of
// the layout. Without a widget it counts as 0.
std::int32_t TimeSheetEditorPrivate::barExtent() const
{
    QWidget* w = editor->widget();
    if (!w)
        return 0;
    return std::int32_t(w->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * editor->mousePointScale());
}

void TimeSheetEditorPrivate::createBars()
{
    QWidget* w = editor->widget();
    if (!w)
        return;
    for (int b = 0; b < 2; ++b) {
        // The bars are children of the editor's widget, so Qt deletes them with it and the array
        // only borrows them.
        auto* bar = new QScrollBar(b == 0 ? Qt::Horizontal : Qt::Vertical, w);
        bar->setObjectName(b == 0 ? QStringLiteral("TimeSheetEditorHorizontal")
                                  : QStringLiteral("TimeSheetEditorVertical"));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // Uses actionTriggered, which reports user actions with the proposed position before the
        // value is taken, so the editor can decide the real one. Having the bar as context ends
        // the connection when the bar is deleted.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, b, bar](int action) {
            if (syncingBars)
                return;
            // The vertical codes serve both bars, as Windows gives SB_LINEUP and SB_LINELEFT the
            // same value, and likewise the other pairs.
            UINT code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            if (b == 0)
                editor->OnHScroll(code, bar->sliderPosition());
            else
                editor->OnVScroll(code, bar->sliderPosition());
            // The position the editor took, not the one the action proposed.
            bar->setSliderPosition(b == 0 ? layout.horizontal.position : layout.vertical.position);
        });
        bars[b] = bar;
    }
}

void TimeSheetEditorPrivate::placeBars()
{
    QWidget* w = editor->widget();
    if (!w || !bars[0])
        return;
    // Works in Qt's logical pixels, unlike barExtent. Each bar is shortened by the other's
    // thickness when both are shown, which leaves the corner free.
    const int extent = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool v = layout.vertical.shown, h = layout.horizontal.shown;
    bars[1]->setGeometry(w->width() - extent, 0, extent, w->height() - (h ? extent : 0));
    bars[0]->setGeometry(0, w->height() - extent, w->width() - (v ? extent : 0), extent);
    bars[1]->setVisible(v);
    bars[0]->setVisible(h);
}

// Copies the layout's bar state into the Qt bar. The syncingBars flag is up meanwhile, so the
// bar's handler does not take these writes for user input and scroll again.
void TimeSheetEditorPrivate::syncBar(int b)
{
    QScrollBar* bar = bars[b];
    if (!bar)
        return;
    const TimeSheetScrollBar& state = b == 0 ? layout.horizontal : layout.vertical;
    syncingBars = true;
    // Windows counts the page inside the maximum while Qt's range ends at the last position, hence
    // the subtraction: maximum 67 and page 20 end at 48.
    bar->setRange(0, std::max(0, state.maximum - state.page + 1));
    bar->setPageStep(std::max(1, state.page));
    bar->setSingleStep(b == 0 ? 4 : 1);
    bar->setValue(state.position);
    syncingBars = false;
}

// Counts only whole rows below the header. The largest horizontal offset is the grid's width less
// the client's: 5 layers of 50 plus a frame column of 50 in a client 200 wide leave 100. An offset
// beyond the new limit is pulled back, and a grid that fits returns to 0.
void TimeSheetEditorPrivate::UpdateVisibleRows()
{
    TimeSheetEditorLayout& L = layout;
    L.visibleRows = TimeSheetEditor::RowHeight > 0
                        ? std::max(0, (L.height - TimeSheetEditor::HeaderHeight) / TimeSheetEditor::RowHeight)
                        : 0;
    if (TimeSheetEditor::ColumnWidth > 0) {
        L.largestHorizontalOffset =
            L.layerCount * TimeSheetEditor::ColumnWidth + TimeSheetEditor::FrameColumnWidth - L.width;
        if (L.largestHorizontalOffset < 0) {
            L.largestHorizontalOffset = 0;
            L.horizontalOffset = 0;
        } else if (L.largestHorizontalOffset < L.horizontalOffset) {
            L.horizontalOffset = L.largestHorizontalOffset;
        }
    }
}

// Takes the layer and frame counts from the sheet again, so it needs a document. A cursor on a
// layer that is gone moves to the last one; its frame is left alone because the cursor may stand
// below the sheet's last row.
void TimeSheetEditorPrivate::CountSheet()
{
    TimeSheetEditorLayout& L = layout;
    const TimeSheetData& s = sheet();
    L.layerCount = s.layerCount();
    L.rowCount = s.frameCount();
    if (L.cursorLayer >= L.layerCount)
        L.cursorLayer = std::max(0, L.layerCount - 1);
    L.gridWidth = L.layerCount * TimeSheetEditor::ColumnWidth + TimeSheetEditor::FrameColumnWidth;
    L.header = CRect(0, 0, std::min(L.gridWidth, L.width), TimeSheetEditor::HeaderHeight);
    L.headerF = D2D1::RectF(0, 0, float(L.header.right), float(L.header.bottom));
    UpdateVisibleRows();
}

// A frame or cell selection may reach below the sheet's end, and the vertical range grows to cover
// it: with 48 frames and a selection down to frame index 59 the maximum rises by 12.
void TimeSheetEditorPrivate::UpdateScrollBars()
{
    TimeSheetEditorLayout& L = layout;
    std::int32_t maximum = L.rowCount + L.visibleRows - 1;
    if (document) {
        const TimeSheetData& s = sheet();
        if (s.isSelected() && (s.isFrameSelection() || s.isCellSelection())) {
            const std::int32_t length = s.frameCount();
            if (s.lastFrame() >= length)
                maximum += s.lastFrame() - length + 1;
        }
    }
    editor->SetScrollBar(1, maximum, L.topRow, L.visibleRows);
    if (L.largestHorizontalOffset < 1)
        editor->SetScrollBar(0, 0, 0, 0);
    else
        editor->SetScrollBar(0, L.largestHorizontalOffset + L.width, L.horizontalOffset, L.width);
}

// The cursor's cell in client pixels, which may lie outside the window when the cursor is scrolled
// away.
CRect TimeSheetEditorPrivate::cursorCell() const
{
    const TimeSheetEditorLayout& L = layout;
    const std::int32_t left =
        L.cursorLayer * TimeSheetEditor::ColumnWidth + TimeSheetEditor::FrameColumnWidth - L.horizontalOffset;
    const std::int32_t top = TimeSheetEditor::HeaderHeight + (L.cursorFrame - L.topRow) * TimeSheetEditor::RowHeight;
    return CRect(left, top, left + TimeSheetEditor::ColumnWidth, top + TimeSheetEditor::RowHeight);
}

CRect TimeSheetEditorPrivate::rowBand(std::int32_t frame) const
{
    const std::int32_t top = TimeSheetEditor::HeaderHeight + (frame - layout.topRow) * TimeSheetEditor::RowHeight;
    return CRect(0, top, layout.width, top + TimeSheetEditor::RowHeight);
}

// A partly visible cell is enough. The flag decides whether typing is accepted, so each change of
// offset, cursor or size must be followed by this call.
void TimeSheetEditorPrivate::RecomputeCursorVisible()
{
    layout.cursorVisible = intersects(cursorCell(), layout.client);
}

// ---- selection

bool TimeSheetEditorPrivate::ClearSelection(bool redrawNow)
{
    if (!document || !sheet().ClearSelection())
        return false;
    notify(TimeSheetHint::SelectionChanged);
    if (redrawNow)
        repaintAll();
    UpdateScrollBars();
    return true;
}

namespace {
// The common end of the three selections to the cursor: when the sheet reports no change, the
// views, the window and the bars are left alone. The bars come last because the selection may have
// grown past the sheet's end.
template <class Select>
bool selectToCursor(TimeSheetEditorPrivate& d, bool redrawNow, Select&& select)
{
    if (!d.document || !select())
        return false;
    d.notify(TimeSheetHint::SelectionChanged);
    if (redrawNow)
        d.repaintAll();
    d.UpdateScrollBars();
    return true;
}
} // namespace

bool TimeSheetEditorPrivate::SelectFramesToCursor(bool redrawNow)
{
    return selectToCursor(*this, redrawNow, [&] { return sheet().SelectFramesTo(layout.cursorFrame); });
}

bool TimeSheetEditorPrivate::SelectLayersToCursor(bool redrawNow)
{
    return selectToCursor(*this, redrawNow, [&] { return sheet().SelectLayersTo(layout.cursorLayer); });
}

bool TimeSheetEditorPrivate::SelectCellsToCursor(bool redrawNow)
{
    return selectToCursor(*this, redrawNow,
                          [&] { return sheet().SelectCellsTo(layout.cursorLayer, layout.cursorFrame); });
}

// Rebuilds the selection in its present kind, frames, layers or cells. The kind is read before the
// clearing, as it belongs to the old selection. Then the first call after the clearing sets the
// anchor and the second extends to the current corner, so their order matters.
void TimeSheetEditorPrivate::SetSelection(std::int32_t anchorLayer, std::int32_t currentLayer, std::int32_t anchorFrame,
                                          std::int32_t currentFrame, bool redrawNow)
{
    if (!document)
        return;
    TimeSheetData& s = sheet();
    const bool frames = s.isFrameSelection(), layers = s.isLayerSelection();
    selectionChanged(s.ClearSelection());
    if (frames) {
        selectionChanged(s.SelectFramesTo(anchorFrame));
        selectionChanged(s.SelectFramesTo(currentFrame));
    } else if (layers) {
        selectionChanged(s.SelectLayersTo(anchorLayer));
        selectionChanged(s.SelectLayersTo(currentLayer));
    } else {
        selectionChanged(s.SelectCellsTo(anchorLayer, anchorFrame));
        selectionChanged(s.SelectCellsTo(currentLayer, currentFrame));
    }
    if (redrawNow)
        repaintAll();
    UpdateScrollBars();
}

// Starts with the cursor as both corners and replaces only what the selection defines: a frame
// selection keeps the cursor's layer, a layer selection keeps its frame. Without a selection the
// span is therefore one cell.
void TimeSheetEditorPrivate::GetSelectionCorners(std::int32_t& anchorLayer, std::int32_t& anchorFrame,
                                                 std::int32_t& currentLayer, std::int32_t& currentFrame) const
{
    anchorLayer = currentLayer = layout.cursorLayer;
    anchorFrame = currentFrame = layout.cursorFrame;
    if (!document)
        return;
    const TimeSheetData& s = sheet();
    if (!s.isSelected())
        return;
    if (s.isFrameSelection()) {
        anchorFrame = s.anchorFrame();
        currentFrame = s.currentFrame();
    } else if (s.isLayerSelection()) {
        anchorLayer = s.anchorLayer();
        currentLayer = s.currentLayer();
    } else {
        anchorLayer = s.anchorLayer();
        currentLayer = s.currentLayer();
        anchorFrame = s.anchorFrame();
        currentFrame = s.currentFrame();
    }
}

bool TimeSheetEditorPrivate::IsCursorInSheet() const
{
    return document && layout.cursorVisible && layout.cursorFrame < layout.rowCount;
}

// Moves the cursor to the nearest cell of the selected range when it lies outside.
void TimeSheetEditorPrivate::KeepCursorInSelection()
{
    std::int32_t fl, ff, ll, lf;
    if (!document || !sheet().GetSelectionRange(fl, ff, ll, lf, true))
        return;
    // std::clamp needs an upper bound not below the lower one; the inner max guarantees it for a
    // range whose end lies before its start.
    const std::int32_t layer = std::clamp(layout.cursorLayer, fl, std::max(fl, ll));
    const std::int32_t frame = std::clamp(layout.cursorFrame, ff, std::max(ff, lf));
    if (layer != layout.cursorLayer || frame != layout.cursorFrame)
        editor->MoveCursorTo(layer, frame, false, true);
}

// ---- cursor

void TimeSheetEditorPrivate::MoveCursorRows(std::int32_t delta)
{
    const std::int32_t n = layout.cursorFrame + delta;
    if (n < 0 || n > kLastSheetFrame)
        return;
    if (layout.cursorFixed) {
        // With a fixed cursor the rows scroll by the same amount, so the cursor keeps its place on
        // the screen. The top row is noted first because MoveCursorTo may change it.
        const std::int32_t oldTop = layout.topRow;
        editor->MoveCursorTo(layout.cursorLayer, n, false, false);
        editor->ScrollToRow(oldTop + delta, false);
    } else {
        editor->MoveCursorTo(layout.cursorLayer, n, false, true);
    }
}

// Moves the selection and the cursor together by a step, which is the selection's height unless
// oneRow is set. A move that would leave the allowed frames is dropped entirely. Otherwise the
// sheet scrolls when the cursor is fixed, for a single row, or when the leading edge would leave
// the view.
void TimeSheetEditorPrivate::Advance(bool up, bool page, bool toEnd, bool oneRow)
{
    TimeSheetEditorLayout& L = layout;
    std::int32_t al, af, cl, cf;
    GetSelectionCorners(al, af, cl, cf);
    const bool selected = document && sheet().isSelected();
    std::int32_t step = 1;
    bool scrolls = true;
    if (!oneRow) {
        scrolls = L.cursorFixed;
        const std::int32_t h = std::abs(af - cf) + 1;
        step = h;
        // Steps stay multiples of the height h. With h 3 and the cursor at 10, up gives 3 * 3 = 9
        // and lands on 1; down in 48 rows has 37 left, rounds 12 and a rest up to 13 and moves 39,
        // past the last row.
        if (toEnd) {
            if (up) {
                step = h * (L.cursorFrame / h);
            } else {
                const std::int32_t d = L.rowCount - L.cursorFrame - 1;
                step = h * (d / h + (d % h != 0 ? 1 : 0));
            }
        } else if (page) {
            // As many whole heights as fit on a page: 20 visible rows and height 3 give 18. A
            // selection taller than the page gives 0.
            step = h * (L.visibleRows / h);
        }
    }
    if (up)
        step = -step;
    const std::int32_t newAnchor = af + step, newCurrent = cf + step;
    const std::int32_t lo = std::min(newAnchor, newCurrent), hi = std::max(newAnchor, newCurrent);
    if (lo < 0 || hi >= kSheetFrames - L.visibleRows)
        return;
    std::int32_t newTop = L.topRow + step;
    // Scrolls just far enough to show the leading edge: with 20 visible rows and the lower edge at
    // 22 the new top is 3.
    if (!scrolls) {
        if (up && lo < L.topRow) {
            scrolls = true;
            newTop = lo;
        } else if (!up && L.topRow + L.visibleRows - 1 < hi) {
            scrolls = true;
            newTop = hi - L.visibleRows + 1;
        }
    }
    if (scrolls) {
        // At most three steps, each worked out from the starting values so that rounding does not
        // add up and the last one lands exactly: 6 rows go as 2, 4, 6. A step of 0 skips the loop
        // and with it the division by n.
        const std::int32_t n = std::min(std::abs(step), 3);
        const std::int32_t oldTop = L.topRow;
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::int32_t a = af + (newAnchor - af) * i / n, c = cf + (newCurrent - cf) * i / n;
            const std::int32_t t = oldTop + (newTop - oldTop) * i / n;
            if (selected)
                SetSelection(al, cl, a, c, false);
            // The cursor moves first because MoveCursorTo may shift the top row itself;
            // ScrollToRow then sets the planned top and paints the step.
            editor->MoveCursorTo(cl, c, false, false);
            editor->ScrollToRow(t, false);
        }
        editor->MoveCursorTo(cl, newCurrent, true, true);
        return;
    }
    if (selected)
        SetSelection(al, cl, newAnchor, newCurrent, false);
    // Goes to the leading edge first, so that this end comes into view, and then to the current
    // corner if that is the other end.
    const std::int32_t edge = up ? lo : hi;
    editor->MoveCursorTo(cl, edge, true, true);
    if (edge != newCurrent)
        editor->MoveCursorTo(cl, newCurrent, true, true);
}

// Below the last row the document is not asked for a frame, so the picture stays as it was.
void TimeSheetEditorPrivate::ShowCursorFrame(bool redrawNow)
{
    if (document && layout.cursorFrame < layout.rowCount)
        document->SetCurrentFrame(layout.cursorFrame);
    if (redrawNow)
        RepaintWithPreview();
}

// The kind of selection decides which picture is asked for: the single cell without one, the whole
// frame for selected frames, and the selection's frame for layers or cells.
void TimeSheetEditorPrivate::ShowCursorPicture(bool redrawNow)
{
    if (document && layout.cursorFrame < layout.rowCount) {
        const TimeSheetData& s = sheet();
        if (!s.isSelected())
            document->SetCurrentCell(layout.cursorLayer, layout.cursorFrame);
        else if (s.isFrameSelection())
            document->SetCurrentFrame(layout.cursorFrame);
        else
            document->SetCurrentFrameOfSelection(layout.cursorFrame);
    }
    if (redrawNow)
        RepaintWithPreview();
}

// Paints both windows at once. The editor only does so when a paint is owed; the preview is
// repainted regardless.
void TimeSheetEditorPrivate::RepaintWithPreview()
{
    if (QWidget* w = editor->widget(); w && w->isVisible() && paintOwed)
        w->repaint();
    if (preview && preview->widget()) {
        preview->widget()->update();
        if (preview->widget()->isVisible())
            preview->widget()->repaint();
    }
}

// ---- typing

bool TimeSheetEditorPrivate::CanType() const { return document && layout.cursorVisible && !keyDown(VK_CONTROL); }

// Builds a number of up to three digits and then at most one letter: after 1, 2 and A the state is
// 12 and 'a', and nothing more is accepted. A leading zero or a letter without a number is
// ignored. The sheet is untouched until CommitTypedInput.
void TimeSheetEditorPrivate::OnChar(UINT ch)
{
    if (!CanType())
        return;
    TimeSheetEditorLayout& L = layout;
    if (ch >= '0' && ch <= '9') {
        // The test comes before the new digit is added, so 99 can still become 999 but a number of
        // 100 or more takes no further digit.
        if (L.typedLetter != 0 || L.typedNumber > 99)
            return;
        const std::int32_t digit = std::int32_t(ch - '0');
        if (L.typedNumber < 1) {
            if (digit == 0)
                return;
            L.typedNumber = digit;
        } else {
            L.typedNumber = L.typedNumber * 10 + digit;
        }
    } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
        if (L.typedLetter != 0 || L.typedNumber < 1)
            return;
        L.typedLetter = char(ch >= 'a' ? ch : ch + 32);
    } else {
        return;
    }
    invalidateAll();
}

// Writes the typed value into the selected cells; -2 marks that nothing is typed and answers
// false. True means there was input, even if the cells already held it. With reset false the value
// stays for another commit.
bool TimeSheetEditorPrivate::CommitTypedInput(bool reset)
{
    TimeSheetEditorLayout& L = layout;
    if (L.typedNumber == -2 || !document)
        return false;
    TimeSheetData& s = sheet();
    auto write = [&] {
        // Only a write that changed something is recorded, so repeating the same value adds no
        // undo entry.
        if (s.SetSelectedCells(L.typedNumber, L.typedLetter))
            document->RecordChange(L.typedNumber, L.typedLetter, TimeSheetHint::CellsWritten);
    };
    if (!s.isSelected()) {
        // The sheet writes to selected cells only, so the cursor's cell is selected for the
        // moment. The selection must last until RecordChange has run, since an undo step keeps the
        // selection it acted on.
        selectionChanged(s.SelectCellsTo(L.cursorLayer, L.cursorFrame));
        write();
        selectionChanged(s.ClearSelection());
    } else {
        write();
    }
    if (reset) {
        L.typedNumber = -2;
        L.typedLetter = 0;
        invalidateAll();
    }
    UpdateScrollBars();
    return true;
}

// ---- mouse

std::int32_t TimeSheetEditorPrivate::columnAt(std::int32_t x) const
{
    return TimeSheetEditor::ColumnWidth > 0
               ? (x + layout.horizontalOffset - TimeSheetEditor::FrameColumnWidth) / TimeSheetEditor::ColumnWidth
               : 0;
}

// Adds the top row after the division. A point in the header can give the top row or one above it,
// so callers test the header or clamp.
std::int32_t TimeSheetEditorPrivate::rowAt(std::int32_t y) const
{
    return TimeSheetEditor::RowHeight > 0
               ? (y - TimeSheetEditor::HeaderHeight) / TimeSheetEditor::RowHeight + layout.topRow
               : 0;
}

// Qt maps logical coordinates, so the point is divided by the scale before the mapping and
// multiplied after it; fractions are cut off.
CPoint TimeSheetEditorPrivate::toScreen(CPoint client) const
{
    QWidget* w = editor->widget();
    if (!w)
        return client;
    const qreal scale = editor->mousePointScale();
    const QPoint global = w->mapToGlobal(QPoint(int(client.x / scale), int(client.y / scale)));
    return CPoint{int(global.x() * scale), int(global.y() * scale)};
}

CPoint TimeSheetEditorPrivate::toClient(CPoint screen) const
{
    QWidget* w = editor->widget();
    if (!w)
        return screen;
    const qreal scale = editor->mousePointScale();
    const QPoint local = w->mapFromGlobal(QPoint(int(screen.x / scale), int(screen.y / scale)));
    return CPoint{int(local.x() * scale), int(local.y() * scale)};
}

// A press in the frame column selects a frame, one in the header a layer, and one in the cells
// only places the cursor, as a cell selection starts with a drag. Shift keeps the old selection,
// which is then extended. The corner where header and frame column meet does nothing.
void TimeSheetEditorPrivate::OnLButtonDown(UINT flags, CPoint p)
{
    pressPoint = CPoint{};
    // Cleared before the early returns, so a refused press cannot leave an older drag running.
    buttonDown = dragging = pressInFrameColumn = pressInLayerHeader = false;
    if (!document)
        return;
    if (!hasFocus() && editor->widget())
        editor->widget()->setFocus(Qt::MouseFocusReason);
    const TimeSheetEditorLayout& L = layout;
    const bool inFrameColumn = p.x < TimeSheetEditor::FrameColumnWidth;
    const bool inHeader = p.y < TimeSheetEditor::HeaderHeight;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (inFrameColumn && inHeader)
        return;
    const std::int32_t column = std::clamp(columnAt(p.x), 0, std::max(0, L.layerCount - 1));
    const std::int32_t row = std::clamp(rowAt(p.y), 0, std::max(0, kSheetFrames - L.visibleRows));
    // Must come before the selection and the cursor change, or the typed number would land in the
    // cell just clicked.
    CommitTypedInput(true);
    if (inFrameColumn) {
        if (!shift)
            ClearSelection(false);
        editor->MoveCursorTo(L.cursorLayer, row, true, true);
        SelectFramesToCursor(false);
        pressInFrameColumn = true;
    } else if (inHeader) {
        if (!shift)
            ClearSelection(false);
        editor->MoveCursorTo(column, L.cursorFrame, true, true);
        SelectLayersToCursor(false);
        pressInLayerHeader = true;
    } else if (shift) {
        editor->MoveCursorTo(column, row, true, true);
        SelectCellsToCursor(false);
    } else {
        ClearSelection(false);
        editor->MoveCursorTo(column, row, true, true);
    }
    buttonDown = true;
    pressPoint = p;
    repaintAll();
    // With the capture, moves and the release arrive even when the pointer has left the window.
    editor->SetCapture();
}

// Answers true while a press is held, which keeps the move from the base class. A press becomes a
// drag only beyond the threshold: at 10 pixels a move of exactly 10 is still a click.
bool TimeSheetEditorPrivate::OnMouseMove(CPoint p)
{
    if (!buttonDown)
        return false;
    if (!dragging) {
        if (std::abs(p.x - pressPoint.x) > dragThresholdX || std::abs(p.y - pressPoint.y) > dragThresholdY) {
            // The cursor still stands where the press put it, so this first selection anchors the
            // drag there before the cursor follows the pointer.
            dragging = true;
            if (pressInFrameColumn)
                SelectFramesToCursor(true);
            else if (pressInLayerHeader)
                SelectLayersToCursor(true);
            else
                SelectCellsToCursor(true);
        }
    }
    if (!dragging)
        return true;
    const TimeSheetEditorLayout& L = layout;
    const std::int32_t column = std::clamp(columnAt(p.x), 0, std::max(0, L.layerCount - 1));
    const std::int32_t row = std::clamp(rowAt(p.y), 0, std::max(0, kSheetFrames - L.visibleRows));
    if (pressInFrameColumn) {
        // Moves without painting; the selection call after it paints cursor and selection
        // together.
        editor->MoveCursorTo(L.cursorLayer, row, false, false);
        SelectFramesToCursor(true);
    } else if (pressInLayerHeader) {
        editor->MoveCursorTo(column, L.cursorFrame, false, false);
        SelectLayersToCursor(true);
    } else {
        editor->MoveCursorTo(column, row, false, false);
        SelectCellsToCursor(true);
    }
    return true;
}

void TimeSheetEditorPrivate::OnLButtonUp(CPoint p)
{
    if (!buttonDown)
        return;
    // Takes in the release point as a last move, while the press flags still tell which kind of
    // selection is being dragged.
    OnMouseMove(p);
    pressPoint = CPoint{};
    buttonDown = dragging = pressInFrameColumn = pressInLayerHeader = false;
    CWnd::ReleaseCapture();
    // The frame picture is asked for here and not during the drag, so dragging does not wait for
    // cel images.
    ShowCursorPicture(true);
}

void TimeSheetEditorPrivate::OnLButtonDblClk(CPoint p)
{
    if (!document || p.y < TimeSheetEditor::HeaderHeight)
        return;
    SelectRunAtCursor(p.x < TimeSheetEditor::FrameColumnWidth);
}

void TimeSheetEditorPrivate::OnContextMenu(CPoint screen)
{
    if (!document)
        return;
    // A number still being typed is written first, so the menu's commands find it in the sheet.
    if (isTyping())
        CommitTypedInput(true);
    const CPoint p = toClient(screen);
    if (layout.header.PtInRect(p.x, p.y) ||
        (p.x >= 0 && p.x <= layout.header.right && p.y >= 0 && p.y < TimeSheetEditor::HeaderHeight))
        ShowLayerHeaderMenu(columnAt(p.x), p);
    else if (p.x < TimeSheetEditor::FrameColumnWidth)
        ShowFrameColumnMenu(rowAt(p.y), p);
    else
        ShowCellMenu(columnAt(p.x), rowAt(p.y), p);
}

// A click on a layer already selected keeps the selection, so the menu acts on all its layers.
// Elsewhere the clicked layer is selected, or with Shift the selection is extended to it.
void TimeSheetEditorPrivate::ShowLayerHeaderMenu(std::int32_t c, CPoint p)
{
    if (c < 0 || c >= layout.layerCount)
        return;
    const TimeSheetData& s = sheet();
    const bool inSelection = s.isSelected() && s.isLayerSelection() && c >= s.firstLayer() && c <= s.lastLayer();
    if (!inSelection) {
        if (!keyDown(VK_SHIFT))
            ClearSelection(true);
        editor->MoveCursorTo(c, layout.cursorFrame, true, true);
        SelectLayersToCursor(true);
    }
    AppBase::ShowPopupMenu(290, toScreen(CPoint{p.x, TimeSheetEditor::HeaderHeight - 2}), editor, 0);
}

void TimeSheetEditorPrivate::ShowFrameColumnMenu(std::int32_t r, CPoint p)
{
    if (r < 0 || r > kLastSheetFrame)
        return;
    ClearSelection(true);
    // Brings the row into view before its position is measured for the menu, as the move may
    // scroll.
    editor->MoveCursorTo(layout.cursorLayer, r, true, false);
    rowInsertMark = true;
    repaintAll();
    const CRect cell = cursorCell();
    // With returnCommand the menu hands the chosen id back instead of sending it; 0 means that
    // nothing was chosen.
    const UINT chosen = AppBase::ShowPopupMenu(
        IDR_CONTEXT_SHEET_ROW, toScreen(CPoint{p.x, (cell.top + cell.bottom) / 2}), editor, returnCommand);
    rowInsertMark = false;
    repaintAll();
    // Run after the menu has closed and the mark is gone.
    if (chosen != 0)
        editor->PostMessage(WM_COMMAND, chosen, 0);
}

// Inside the selected range the selection stays as it is. Outside it the cursor moves to the
// clicked cell, and Shift extends the selection there. Which menu opens depends on whether
// anything is selected afterwards.
void TimeSheetEditorPrivate::ShowCellMenu(std::int32_t c, std::int32_t r, CPoint p)
{
    if (c < 0 || c >= layout.layerCount || r < 0 || r > kLastSheetFrame)
        return;
    std::int32_t fl, ff, ll, lf;
    const bool inRange = sheet().GetSelectionRange(fl, ff, ll, lf, true) && c >= fl && c <= ll && r >= ff && r <= lf;
    if (!inRange) {
        const bool shift = keyDown(VK_SHIFT);
        if (!shift)
            ClearSelection(true);
        editor->MoveCursorTo(c, r, true, true);
        if (shift)
            SelectCellsToCursor(true);
    }
    CPoint at = p;
    const bool selected = sheet().isSelected();
    // Places the menu under the cursor's row so that the cell stays visible: with a header of 30,
    // rows of 20, top row 5 and cursor frame 7 it opens at 30 + 3 * 20 = 90.
    if (!selected)
        at.y = TimeSheetEditor::HeaderHeight + (layout.cursorFrame - layout.topRow + 1) * TimeSheetEditor::RowHeight;
    AppBase::ShowPopupMenu(selected ? IDR_CONTEXT_SHEET_SELECTION : IDR_CONTEXT_SHEET_CEL, toScreen(at), editor, 0);
}

// Linux touchpads send a notch in many small turns: turns in one direction
// are added up, and each whole notch of 120 scrolls once by the rule of a
// wheel notch; a turn the other way starts again from nothing.
bool TimeSheetEditorPrivate::OnMouseWheel(UINT flags, short delta, CPoint screen)
{
    if (delta == 0 || (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0)
        return false;
    const CPoint p = toClient(screen);
    if (!layout.client.PtInRect(p.x, p.y))
        return false;
    if ((wheelTurns > 0) != (delta > 0))
        wheelTurns = 0;
    // Three turns of 50 make 150: one notch is scrolled and 30 stays for the next turn.
    wheelTurns += delta;
    while (std::abs(wheelTurns) >= wheelNotch) {
        const int notch = wheelTurns > 0 ? wheelNotch : -wheelNotch;
        wheelTurns -= notch;
        WheelState& wheel = wheelState();
        const std::int64_t now = nowSeconds();
        // Counts notches by whole seconds of the clock, not by the time between them; a clock that
        // went back counts as the same second.
        if (now - wheel.lastSecond <= 0) {
            if (wheel.divisor >= 40)
                wheel.divisor /= 2;
        } else {
            wheel.divisor = 120;
        }
        wheel.lastSecond = now;
        // A positive notch scrolls up: at divisor 60, 120 gives 2 rows less and -120 gives 2 rows
        // more.
        editor->ScrollToRow(layout.topRow - notch / wheel.divisor, true);
    }
    return true;
}

// ---- the window

IMPLEMENT_DYNAMIC(TimeSheetEditor, D2DWnd)

TimeSheetEditor::TimeSheetEditor(TimeSheetEditorOwner* owner)
    : d_(std::make_unique<TimeSheetEditorPrivate>(*this, owner))
{
}

// Defaulted here because the unique_ptr needs the complete TimeSheetEditorPrivate to delete it.
TimeSheetEditor::~TimeSheetEditor() = default;

const TimeSheetEditorLayout& TimeSheetEditor::layout() const { return d_->layout; }
int TimeSheetEditor::drawCount() const { return d_->drawCount; }

bool TimeSheetEditor::Create(CWnd* parent)
{
    bool made = false;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("TimeSheetEditor"));
        // Qt does not fill the background of such a widget, so each paint must cover all of the
        // area it was asked for.
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        widget->setFocusPolicy(Qt::StrongFocus);
        made = CreateEx(widget, parent, controlId);
        if (made)
            widget->show();
    });
    return made;
}

// The result starts at -1, so an error caught by the box, or an owner without a document, makes
// the creation fail.
int TimeSheetEditor::OnCreate(CREATESTRUCT* cs)
{
    if (D2DWnd::OnCreate(cs) == -1)
        return -1;
    int result = -1;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        TimeSheetDocument* doc = d_->owner ? d_->owner->GetTimeSheetDocument() : nullptr;
        if (!doc)
            return;
        d_->document = doc;
        d_->createBars();
        d_->invalidateAll();
        TimeSheetEditorPrivate::registry().insert(d_.get());
        // Digits and letters one by one, without composition.
        if (QWidget* w = widget()) {
            d_->inputMethodWasEnabled = w->testAttribute(Qt::WA_InputMethodEnabled);
            w->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        result = 0;
    });
    return result;
}

// Leaves the registry before the resources go, so RefreshAll no longer reaches this editor, and
// lets the base class finish last.
void TimeSheetEditor::OnDestroy()
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        if (QWidget* w = widget(); w && d_->inputMethodWasEnabled)
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
        TimeSheetEditorPrivate::registry().erase(d_.get());
        d_->resources.Release();
    });
    D2DWnd::OnDestroy();
}

// Keeps the full window size, bars included, because relayout subtracts the bars again whenever
// one appears or goes.
void TimeSheetEditor::OnSize(UINT, int cx, int cy)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        if (GetSafeHwnd() == nullHwnd)
            return;
        d_->windowWidth = cx;
        d_->windowHeight = cy;
        d_->placeBars();
        d_->relayout();
    });
}

void TimeSheetEditor::OnSetFocus(CWnd*)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { d_->invalidateAll(); });
}

void TimeSheetEditor::OnKillFocus(CWnd*)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        // Leaving the window counts as confirming the typed number.
        d_->CommitTypedInput(true);
        d_->invalidateAll();
    });
}

void TimeSheetEditor::OnChar(UINT ch, UINT, UINT)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { d_->OnChar(ch); });
}

void TimeSheetEditor::OnLButtonDown(UINT flags, CPoint point)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { d_->OnLButtonDown(flags, point); });
}

void TimeSheetEditor::OnLButtonUp(UINT flags, CPoint point)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { d_->OnLButtonUp(point); });
    D2DWnd::OnLButtonUp(flags, point);
}

void TimeSheetEditor::OnLButtonDblClk(UINT, CPoint point)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { d_->OnLButtonDblClk(point); });
}

void TimeSheetEditor::OnMouseMove(UINT flags, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { handled = d_->OnMouseMove(point); });
    if (!handled)
        D2DWnd::OnMouseMove(flags, point);
}

bool TimeSheetEditor::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    return d_->OnMouseWheel(flags, delta, point);
}

void TimeSheetEditor::OnContextMenu(CWnd* wnd, CPoint point)
{
    if (wnd != nullptr && wnd != this)
        return;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        if (!d_->hasFocus() && widget())
            widget()->setFocus(Qt::OtherFocusReason);
        d_->OnContextMenu(point);
    });
}

bool TimeSheetEditor::PreTranslateMessage(MSG* msg)
{
    // In the frame's context-help mode a key is not a command.
    if (const MainFrame* frame = GetMainFrame(); frame && frame->IsInHelpMode())
        return false;
    // Tab goes on to the bar; with Ctrl it is the frame's next window.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && d_->owner) {
        d_->owner->FocusTitle();
        return true;
    }
    return D2DWnd::PreTranslateMessage(msg);
}

// Single rows and thumb moves jump, as they come in quick succession, while pages glide. The thumb
// value is the top row itself.
void TimeSheetEditor::OnVScroll(UINT code, std::int32_t thumb)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        const TimeSheetEditorLayout& L = d_->layout;
        switch (code) {
        case SB_LINEUP: ScrollToRow(L.topRow - 1, false); break;
        case SB_LINEDOWN: ScrollToRow(L.topRow + 1, false); break;
        case SB_PAGEUP: ScrollToRow(L.topRow - L.visibleRows, true); break;
        case SB_PAGEDOWN: ScrollToRow(L.topRow + L.visibleRows, true); break;
        case SB_THUMBTRACK: ScrollToRow(thumb, false); break;
        default: return;
        }
        if (!d_->hasFocus() && widget())
            widget()->setFocus(Qt::OtherFocusReason);
    });
}

// A line is 4 pixels and a page one column; the thumb value is the offset in pixels.
void TimeSheetEditor::OnHScroll(UINT code, std::int32_t thumb)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        const TimeSheetEditorLayout& L = d_->layout;
        switch (code) {
        case SB_LINELEFT: ScrollHorizontallyTo(L.horizontalOffset - 4, false); break;
        case SB_LINERIGHT: ScrollHorizontallyTo(L.horizontalOffset + 4, false); break;
        case SB_PAGELEFT: ScrollHorizontallyTo(L.horizontalOffset - ColumnWidth, true); break;
        case SB_PAGERIGHT: ScrollHorizontallyTo(L.horizontalOffset + ColumnWidth, true); break;
        case SB_THUMBTRACK: ScrollHorizontallyTo(thumb, false); break;
        default: return;
        }
        if (!d_->hasFocus() && widget())
            widget()->setFocus(Qt::OtherFocusReason);
    });
}

// Hints about texts or the frame picture do not touch the cells and are skipped. For the others
// the sheet is counted again before the bars are set, as their ranges come from the new counts.
void TimeSheetEditor::OnSheetUpdate(LPARAM hint)
{
    if (hint == TimeSheetHint::TitleChanged || hint == TimeSheetHint::CutNameChanged ||
        hint == TimeSheetHint::MemoChanged || hint == TimeSheetHint::FrameLoaded || !d_->document)
        return;
    d_->CountSheet();
    d_->invalidateAll();
    d_->UpdateScrollBars();
}

// Gives the focus back to the editor, so typing goes on after the switch was used. MoveCursorRows
// and Advance read the flag.
void TimeSheetEditor::SetCursorFixed(bool fixed)
{
    d_->layout.cursorFixed = fixed;
    if (widget())
        widget()->setFocus(Qt::OtherFocusReason);
}

void TimeSheetEditor::SetPreviewWindow(CWnd* preview) { d_->preview = preview; }

// A cursor below the sheet is reported as the frame count, one past the last index: with 48 frames
// and the cursor at 60 the answer is 48.
std::int32_t TimeSheetEditor::GetCursorFrame() const
{
    const TimeSheetEditorLayout& L = d_->layout;
    return L.cursorFrame < 0 ? 0 : std::min(L.cursorFrame, L.rowCount);
}

// Goes through MoveCursorRows, so the fixed-cursor mode applies and a frame out of range leaves
// the cursor where it is.
void TimeSheetEditor::GoToFrame(std::int32_t frame)
{
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        if (!d_->document)
            return;
        if (d_->sheet().isSelected())
            d_->ClearSelection(true);
        d_->MoveCursorRows(frame - d_->layout.cursorFrame);
        d_->ShowCursorFrame(true);
    });
}

// Drops the resources of each registered editor and queues a full repaint; the layout is not
// computed again.
void TimeSheetEditor::RefreshAll()
{
    for (TimeSheetEditorPrivate* d : TimeSheetEditorPrivate::registry()) {
        d->resources.Release();
        d->invalidateAll();
    }
}

// Brings the values into range, stores them and passes them to the Qt bar. A maximum of 0 hides
// the bar. Unchanged values return at once, which also ends the recursion through relayout.
void TimeSheetEditor::SetScrollBar(int bar, std::int32_t maximum, std::int32_t position, std::int32_t page)
{
    TimeSheetScrollBar& b = bar == 0 ? d_->layout.horizontal : d_->layout.vertical;
    maximum = std::max(0, maximum);
    if (position < 0)
        position = 0;
    else if (position >= maximum)
        position = std::max(0, maximum - 1);
    if (page < 0)
        page = 1;
    if (b.maximum == maximum && b.position == position && b.page == page)
        return;
    b.maximum = maximum;
    b.position = position;
    b.page = page;
    d_->syncBar(bar);
    const bool shown = maximum > 0;
    if (shown != b.shown) {
        // Set before the new layout, because relayout reads this flag to take the bar's thickness
        // from the client.
        b.shown = shown;
        d_->placeBars();
        // Windows' bars take their room from the client: lay out again
        // (twice at most, so two bars cannot take turns).
        if (d_->layoutDepth < 2 && d_->windowWidth > 0)
            d_->relayout();
    }
    d_->RecomputeCursorVisible();
}

// Moves the cursor to layer a and frame b, both clamped, and scrolls if that cell is not fully in
// view. Frames below the sheet's end are allowed. Without redraw the state and the bars change but
// nothing is painted, which lets callers join several moves into one paint.
void TimeSheetEditor::MoveCursorTo(std::int32_t a, std::int32_t b, bool animate, bool redraw)
{
    TimeSheetEditorPrivate& d = *d_;
    TimeSheetEditorLayout& L = d.layout;
    a = std::clamp(a, 0, std::max(0, L.layerCount - 1));
    b = std::clamp(b, 0, kLastSheetFrame);
    if (a == L.cursorLayer && b == L.cursorFrame)
        return;
    const std::int32_t W = L.width - FrameColumnWidth, V = L.visibleRows;
    const std::int32_t x = a * ColumnWidth - L.horizontalOffset;
    const bool left = x < 0, right = W < x + ColumnWidth - 1;
    const bool up = b < L.topRow, down = L.topRow + V - 1 < b;
    if (!left && !right && !up && !down) {
        // No scrolling is needed, so only the old and the new row are repainted; an old row
        // outside the window is left out.
        CRect old = d.rowBand(L.cursorFrame);
        if (old.bottom < 0 || old.top > L.height)
            old.SetRectEmpty();
        L.cursorLayer = a;
        L.cursorFrame = b;
        if (redraw) {
            const CRect band = d.rowBand(b);
            d.invalidateRect(old.IsRectEmpty() ? band : unite(old, band));
        }
        d.RecomputeCursorVisible();
        return;
    }
    const bool horizontal = left || right, vertical = up || down;
    std::int32_t newOffset = L.horizontalOffset;
    if (left)
        newOffset = 0;
    if (right)
        newOffset = L.horizontalOffset + (x + ColumnWidth - 1 - W);
    const std::int32_t r = L.cursorFrame - L.topRow;
    std::int32_t newTop = L.topRow;
    // If the old cursor was out of view, the target row becomes the top or the bottom one and the
    // move is animated. Otherwise the cursor keeps its place on the screen: top 10 and cursor 15
    // moved to 40 give a new top of 35.
    if (r < 0 || r >= V) {
        newTop = r < 0 ? b : b - V + 1;
        animate = true;
        newTop = std::max(0, newTop);
    } else if (vertical) {
        newTop = b - r;
        if (up)
            newTop = std::max(0, newTop);
    }
    // In a sideways move the cursor takes its new cell at once and only the offset glides; in a
    // vertical one the cursor travels with the rows.
    if (!vertical) {
        L.cursorLayer = a;
        L.cursorFrame = b;
    }
    const std::int32_t oldOffset = L.horizontalOffset, oldTop = L.topRow;
    const std::int32_t oldLayer = L.cursorLayer, oldFrame = L.cursorFrame;
    auto showStep = [&] {
        if (redraw)
            d.repaintAll();
        if (horizontal) {
            // Writes the position straight into the bar state and not through SetScrollBar, so no
            // step can start a new layout.
            L.horizontal.position = L.horizontalOffset;
            d.syncBar(0);
        }
        if (vertical) {
            L.vertical.position = L.topRow;
            d.syncBar(1);
        }
    };
    if (redraw && animate) {
        // Five steps in between, each computed from the old values; the assignments after the loop
        // set the exact end whatever was cut off in the divisions.
        for (int i = 1; i < animationSteps; ++i) {
            L.horizontalOffset = oldOffset + (newOffset - oldOffset) * i / animationSteps;
            L.topRow = oldTop + (newTop - oldTop) * i / animationSteps;
            if (vertical) {
                L.cursorLayer = oldLayer + i * (a - oldLayer) / animationSteps;
                L.cursorFrame = oldFrame + i * (b - oldFrame) / animationSteps;
            }
            showStep();
        }
    }
    L.horizontalOffset = newOffset;
    L.topRow = newTop;
    if (vertical) {
        L.cursorLayer = a;
        L.cursorFrame = b;
    }
    showStep();
    d.RecomputeCursorVisible();
}

// Changes the view but not the cursor, which may scroll out of sight; the last call notes that,
// and typing then stops. Nothing happens while no whole row fits.
void TimeSheetEditor::ScrollToRow(std::int32_t c, bool animate)
{
    TimeSheetEditorPrivate& d = *d_;
    TimeSheetEditorLayout& L = d.layout;
    const std::int32_t V = L.visibleRows;
    if (V <= 0)
        return;
    c = std::max(0, c);
    if (c + V > kSheetFrames)
        c = kLastSheetFrame - V;
    const std::int32_t old = L.topRow;
    auto show = [&](std::int32_t top) {
        L.topRow = top;
        d.repaintAll();
        L.vertical.position = L.topRow;
        d.syncBar(1);
    };
    // From row 0 to 12 this shows 2, 4, 6, 8 and 10; the call after the loop shows 12.
    if (animate)
        for (int i = 1; i < animationSteps; ++i)
            show(old + (c - old) * i / animationSteps);
    show(c);
    d.RecomputeCursorVisible();
}

// Does nothing when the grid fits the window. The clamp is needed because the bar's range ends one
// past the largest offset.
void TimeSheetEditor::ScrollHorizontallyTo(std::int32_t x, bool animate)
{
    TimeSheetEditorPrivate& d = *d_;
    TimeSheetEditorLayout& L = d.layout;
    if (L.largestHorizontalOffset <= 0)
        return;
    x = std::clamp(x, 0, L.largestHorizontalOffset);
    const std::int32_t old = L.horizontalOffset;
    auto show = [&](std::int32_t offset) {
        L.horizontalOffset = offset;
        d.repaintAll();
        L.horizontal.position = L.horizontalOffset;
        d.syncBar(0);
    };
    if (animate)
        for (int i = 1; i < animationSteps; ++i)
            show(old + (x - old) * i / animationSteps);
    show(x);
    d.RecomputeCursorVisible();
}

} // namespace Kestrova
