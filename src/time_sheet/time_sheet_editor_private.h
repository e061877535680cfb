// The editor's state and rules behind its window (time_sheet_editor.h):
// the layout, the mouse state, the drawing resources, and the operations
// the commands, the mouse and the keys share.
#pragma once

#include "time_sheet/time_sheet_d2d_resource.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"

#include <cstdint>
#include <set>

class QScrollBar;

namespace Kestrova {

inline constexpr std::int32_t kLastSheetFrame = 32688;
inline constexpr std::int32_t kSheetFrames = 32689;

class TimeSheetEditorPrivate {
public:
    TimeSheetEditorPrivate(TimeSheetEditor& editor, TimeSheetEditorOwner* owner);
    ~TimeSheetEditorPrivate();
    TimeSheetEditorPrivate(const TimeSheetEditorPrivate&) = delete;
    TimeSheetEditorPrivate& operator=(const TimeSheetEditorPrivate&) = delete;

    static std::set<TimeSheetEditorPrivate*>& registry();

    TimeSheetData& sheet() const { return document->sheet(); }
    bool hasFocus() const;
    // Sends a TimeSheetHint to the document's views.
    void notify(LPARAM hint) const;
    // Sends TimeSheetHint::SelectionChanged when changed; answers changed.
    bool selectionChanged(bool changed) const;

    // ---- repainting
    void invalidateAll();
    void repaintAll();
    void invalidateRect(const CRect& rect);
    // The rectangle the next paint redraws (empty: all), emptied.
    CRect takePaintRect();

    // ---- layout
    // The client is the window less the scroll bars shown.
    void relayout();
    void Layout(std::int32_t w, std::int32_t h);
    // The scroll-bar widgets: made with the window, placed by their shown
    // flags, set from the layout's state; their actions come back as
    // OnVScroll and OnHScroll codes.
    void createBars();
    void placeBars();
    void syncBar(int bar);
    std::int32_t barExtent() const;
    void UpdateVisibleRows();
    void CountSheet();
    void UpdateScrollBars();
    void RecomputeCursorVisible();
    CRect cursorCell() const;
    CRect rowBand(std::int32_t frame) const;

    // ---- selection
    bool ClearSelection(bool redraw);
    bool SelectFramesToCursor(bool redraw);
    bool SelectLayersToCursor(bool redraw);
    bool SelectCellsToCursor(bool redraw);
    void SetSelection(std::int32_t anchorLayer, std::int32_t currentLayer, std::int32_t anchorFrame,
                      std::int32_t currentFrame, bool redraw);
    void GetSelectionCorners(std::int32_t& anchorLayer, std::int32_t& anchorFrame, std::int32_t& currentLayer,
                             std::int32_t& currentFrame) const;
    bool IsCursorInSheet() const;
    void KeepCursorInSelection();

    // ---- cursor
    void MoveCursorRows(std::int32_t delta);
    void Advance(bool up, bool page, bool toEnd, bool oneRow);
    void ShowCursorFrame(bool redraw);
    void ShowCursorPicture(bool redraw);
    void RepaintWithPreview();

    // ---- typing
    bool CanType() const;
    void OnChar(UINT ch);
    bool CommitTypedInput(bool reset);
    bool isTyping() const { return layout.typedNumber != -2; }

    // ---- mouse
    std::int32_t columnAt(std::int32_t x) const;
    std::int32_t rowAt(std::int32_t y) const;
    void OnLButtonDown(UINT flags, CPoint point);
    bool OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnLButtonDblClk(CPoint point);
    void OnContextMenu(CPoint screen);
    void ShowLayerHeaderMenu(std::int32_t column, CPoint client);
    void ShowFrameColumnMenu(std::int32_t row, CPoint client);
    void ShowCellMenu(std::int32_t column, std::int32_t row, CPoint client);
    bool OnMouseWheel(UINT flags, short delta, CPoint screen);
    CPoint toScreen(CPoint client) const;
    CPoint toClient(CPoint screen) const;

    // ---- selection commands
    void SelectAll();
    void SelectLayer();
    void SelectRunAtCursor(bool allLayers);
    void CancelSelection();
    void ExtendSelection(UINT id);
    void DoubleSelection();
    void ScaleSelection(bool doubling);
    void SetSelectionEnd(std::int32_t anchorFrame, std::int32_t frame);
    void SetSelectionHeight(std::int32_t count);
    void GoToNumber(bool next, bool selecting);
    void MoveSelectionToCursor();
    void ShiftSelectionSideways(bool leftward);

    // ---- edit commands
    void redraw();
    void SetLayersHidden(bool hidden);
    void InsertRows(std::int32_t count);
    std::int32_t AskSecondsAndFrames(UINT titleId);

    TimeSheetEditorOwner* owner;
    TimeSheetEditor* editor;
    CWnd* preview = nullptr;
    TimeSheetDocument* document = nullptr;
    TimeSheetD2DResource resources;
    TimeSheetEditorLayout layout;
    std::int32_t dragThresholdX;
    std::int32_t dragThresholdY;
    CPoint pressPoint;
    bool buttonDown = false;
    bool dragging = false;
    bool pressInFrameColumn = false;
    bool pressInLayerHeader = false;
    bool leftInsertMark = false;
    bool rightInsertMark = false;
    bool rowInsertMark = false;
    bool inputMethodWasEnabled = false;
    // A paint is owed for what was invalidated since the last one.
    bool paintOwed = false;
    int drawCount = 0;
    // 0 horizontal, 1 vertical.
    QScrollBar* bars[2] = {nullptr, nullptr};
    bool syncingBars = false;
    int layoutDepth = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    // Wheel turns in one direction not yet making a notch.
    int wheelTurns = 0;
};

} // namespace Kestrova
