// TimeSheetEditor: the grid in which a time sheet is read, typed, selected
// and edited, on D2DWnd. Each layer is a column and each frame a row under
// a header of layer names, beside a column of frame numbers. It reads and
// changes the sheet only through its owner's TimeSheetDocument; every
// change is recorded there and comes back as an update hint
// (OnSheetUpdate), which recounts the sheet and repaints.
//
// Painting redraws only the pending repaint rectangle (empty: the whole
// window); the window's target keeps what earlier paints drew. Scrolling
// and cursor moves are shown as a few synchronous intermediate paints, no
// timer.
//
// The grid metrics are process-wide: ComputeGridMetrics sets them from the
// panel font's point size and the small icon size. The input method is off
// while the editor exists, so digits and letters arrive one by one.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "afx/wnd/rect.h"
#include "d2d/d2dwnd.h"

#include <cstdint>
#include <memory>

class CCmdUI;

namespace Kestrova {

class TimeSheetDocument;
class TimeSheetEditorPrivate;

// Scroll-bar codes of OnVScroll and OnHScroll (LEFT and RIGHT share the
// values of UP and DOWN).
enum : UINT {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// What the editor asks of the view that owns it.
class TimeSheetEditorOwner {
public:
    virtual ~TimeSheetEditorOwner() = default;
    virtual TimeSheetDocument* GetTimeSheetDocument() const = 0;
    // Moves the keyboard focus to the dialog bar's title field.
    virtual void FocusTitle() = 0;
};

// One scroll bar as the editor sets it.
struct TimeSheetScrollBar {
    std::int32_t maximum = 0;
    std::int32_t position = 0;
    std::int32_t page = 0;
    bool shown = false;
};

struct TimeSheetEditorLayout {
    CWnd* window = nullptr;
    // The part the next paint redraws; empty means the whole window.
    CRect pending;
    CRect client;
    CRect header;
    D2D1_RECT_F clientF{};
    D2D1_RECT_F headerF{};
    TimeSheetScrollBar vertical;
    TimeSheetScrollBar horizontal;
    bool cursorFixed = false;
    bool cursorVisible = false;
    std::int32_t gridWidth = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t visibleRows = 0;
    std::int32_t topRow = 0;
    std::int32_t cursorFrame = 0;
    std::int32_t rowCount = 0;
    std::int32_t cursorLayer = 0;
    std::int32_t layerCount = 0;
    std::int32_t horizontalOffset = 0;
    std::int32_t largestHorizontalOffset = 0;
    // -2 nothing typed, -1 hold, 0 empty, 1..999 a cel number.
    std::int32_t typedNumber = -2;
    char typedLetter = 0;
};

struct TimeSheetGridMetrics {
    std::int32_t rowHeight = 0;
    std::int32_t columnWidth = 0;
    std::int32_t frameColumnWidth = 0;
    std::int32_t headerHeight = 0;
};
// The metrics of a panel font of point points and a small icon of icon
// pixels.
TimeSheetGridMetrics GridMetricsFor(int point, int icon);

class TimeSheetEditor : public D2DWnd {
    DECLARE_DYNAMIC(TimeSheetEditor)
public:
    static constexpr UINT controlId = 3360;
    // Process-wide grid metrics.
    inline static std::int32_t RowHeight = 18;
    inline static std::int32_t ColumnWidth = 45;
    inline static std::int32_t FrameColumnWidth = 45;
    inline static std::int32_t HeaderHeight = 27;
    // From OS::Font::g_panelPoint and the first interface icon size.
    static void ComputeGridMetrics();
    static void SetGridMetrics(const TimeSheetGridMetrics& metrics);

    explicit TimeSheetEditor(TimeSheetEditorOwner* owner);
    ~TimeSheetEditor() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // A visible child of parent with an empty rectangle; false on failure.
    bool Create(CWnd* parent);
    void OnSheetUpdate(LPARAM hint);
    void SetCursorFixed(bool fixed);
    void SetPreviewWindow(CWnd* preview);
    std::int32_t GetCursorFrame() const;
    void GoToFrame(std::int32_t frame);
    // Every open editor drops its drawing resources and repaints whole.
    static void RefreshAll();

    void MoveCursorTo(std::int32_t layer, std::int32_t frame, bool animate, bool redraw);
    void ScrollToRow(std::int32_t row, bool animate);
    void ScrollHorizontallyTo(std::int32_t offset, bool animate);
    // bar 0 horizontal, 1 vertical.
    void SetScrollBar(int bar, std::int32_t maximum, std::int32_t position, std::int32_t page);

    const TimeSheetEditorLayout& layout() const;
    TimeSheetEditorPrivate& d() const { return *d_; }
    // Paints drawn so far (tests count animation steps with it).
    int drawCount() const;

    // ---- window messages
    bool PreTranslateMessage(MSG* msg) override;
    void Draw(CRenderTarget* target) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldFocus) override;
    void OnKillFocus(CWnd* newFocus) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnContextMenu(CWnd* wnd, CPoint point) override;
    // SB_ codes of the two bars.
    void OnVScroll(UINT code, std::int32_t thumb);
    void OnHScroll(UINT code, std::int32_t thumb);

    // ---- commands (see the message map for the ids)
    void OnCursorUp();
    void OnCursorDown();
    void OnCursorLeft();
    void OnCursorRight();
    void OnPageUp();
    void OnPageDown();
    void OnCursorHome();
    void OnCursorEnd();
    void OnRowUp();
    void OnRowDown();
    void OnUpdateCursorUp(CCmdUI* ui);
    void OnUpdateCursorDown(CCmdUI* ui);
    void OnUpdateCursorLeft(CCmdUI* ui);
    void OnUpdateCursorRight(CCmdUI* ui);
    void OnUpdatePageUp(CCmdUI* ui);
    void OnUpdatePageDown(CCmdUI* ui);
    void OnUpdateCursorEnd(CCmdUI* ui);
    void OnPreviousNumber();
    void OnNextNumber();
    void OnUpdatePreviousNumber(CCmdUI* ui);
    void OnUpdateNextNumber(CCmdUI* ui);
    void Play();

private:
    bool commandById(UINT id);
    void updateById(CCmdUI* ui);
    std::unique_ptr<TimeSheetEditorPrivate> d_;
};

} // namespace Kestrova
