// ColorDataWnd: the window of one palette tab. A group selector, a swatch of
// the drawing colour labelled with the file name, a size slider and the
// entries of the chosen group as colour tiles in three view modes. A click
// picks an entry's colour (message WM_PICKED_COLOR), or in bucket mode gives the entry
// the drawing colour. Windows that show one file share its ColorData and
// refill each other after a change. The sizing and drawing rules are plain
// functions below.
#pragma once

#include "pane/dockable/wnd/basedatawnd.h"
#include "pane/dockable/wnd/row_layout.h"

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Kestrova {

class ColorData;
class ColorDataAccess;
class D2DSpoitColorWnd;
namespace fos {
class wpath_class;
}

// The view state of one palette tab, in its stored order.
struct PaletteTabState {
    std::int32_t sortOrder = 0;
    std::int32_t viewMode = 1;
    std::array<std::int32_t, 3> scalePercent{100, 100, 100};
    std::int32_t groupIndex = 0;
    std::int32_t topIndex = 0;
};

// The window's sizes from the panel font's point size and the screen scale.
struct ColorDataMetrics {
    static ColorDataMetrics make(int pt, float sx, float sy);
    int wideThreshold = 0;
    QSize baseItemSize;
    int narrowItemWidth = 0;
    int rowHeight = 0;
    int sliderHalfWidth = 0;
    int gap = 0;
    int pt = 0;
};

// One row (swatch, slider, selector) only when wider than twice the threshold.
bool IsWideColorLayout(int clientWidth, int wideThreshold);
// The item size of a view mode (0, 1, 2).
QSize ColorDataItemSize(const ColorDataMetrics& m, int viewMode);
// The tile size of view modes 0 and 1 for the widest and tallest name.
QSize ColorDataTileSize(int viewMode, QSize itemSize, QSize extent, int percent, int gap);
// The column width of view mode 2 (a 16-bit value).
int ColorDataColumnWidth(int itemWidth, int gap, int extentWidth, int percent);
// The slider position a WM_HSCROLL code gives (4 for the top key, 20 for
// the bottom key; else the given or current position).
int ColorDataSliderPosition(int code, int given, int current);
// Sort order of two entry names: 0 ascending, 1 descending, case-insensitive;
// any other order compares equal.
int CompareColorNames(const QString& a, const QString& b, int order);

// The half gaps above and below an item of view mode 2: neighbours with the
// same name key join into one framed run.
struct ColorRunGaps {
    int top = 0;
    int bottom = 0;
};
ColorRunGaps ColorDataRunGaps(const std::uint16_t* previousKey, std::uint16_t key, const std::uint16_t* nextKey,
                              int gap);

class ColorDataWnd : public BaseDataWnd {
public:
    enum : UINT {
        idSwatch = 3273,
        idSlider = 3274,
        idGroupCombo = 3275,
        idList = 3276,
    };

    explicit ColorDataWnd(ColorDataAccess& access);
    ~ColorDataWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    bool Create(CWnd* parent, UINT id);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override;

    bool GetState(fos::wpath_class& path, PaletteTabState& state) const;
    void SetState(const PaletteTabState& state);
    void SetLabel(const QString& text);
    bool Refresh();
    ColorDataWnd* FindDropTarget(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list);
    int HelpHitTest(QPoint screenPoint) const;
    // The window's heights: its swatch and selector rows with one whole
    // line of colours (its least), and with every line of the list (its
    // full height; a list of columns that scrolls sideways: one line).
    int LeastHeight() const;
    // Whether more height than FullHeight shows more colours: only the list
    // mode, whose columns scroll sideways, with more colours than one line
    // of columns shows; the tiles show every line at FullHeight.
    bool ShowsMoreWithMoreHeight() const;
    int FullHeight() const;

    void FillGroupCombo();
    void Rebuild(const std::map<std::int32_t, UINT>& selection);
    void FillItems(const std::map<std::int32_t, UINT>& selection, UINT stateMask);
    void RefillKeepingSelection();
    void UpdateItem(std::int32_t entry);
    void NotifyChanged();
    void NotifyGroupsChanged();
    void RecordState(bool advance);
    void SetViewMode(int mode);
    void SetSortOrder(int order);
    void Relayout();

    // What a click on the list does (also for tests): picks or paints the
    // one selected and focused entry.
    void OnClick();
    void OnGroupSelChange();
    void OnHScroll(int code, int position);
    // A double click edits the selected entries (ID_PALETTE_EDIT_COLOR).
    void OnDblClk();

    // The list commands (colordatawnd_commands.cpp). Each one that changes
    // the list replaces the current history step with the state before it
    // and, after a change, records the new state and refills the other
    // windows of the file.
    void OnUndo();
    void OnRedo();
    void OnViewVertical() { SetViewMode(0); }
    void OnViewVerticalCompact() { SetViewMode(1); }
    void OnViewHorizontal() { SetViewMode(2); }
    void OnSortAscending() { SetSortOrder(sortOrder & ~1); }
    void OnSortDescending() { SetSortOrder(sortOrder | 1); }
    void OnRenameGroup();
    void OnAddColor();
    void OnBucketMode();
    void OnEditColor();
    void OnMoveColors();
    void OnDeleteColors();
    void OnDeleteGroup();
    void OnClearAll();
    void OnInsertFromFile();
    void OnSaveCopyAs();
    void OnUpdateUndo(CCmdUI* cmdUI);
    void OnUpdateRedo(CCmdUI* cmdUI);
    void OnUpdateViewMode(CCmdUI* cmdUI);
    void OnUpdateSortOrder(CCmdUI* cmdUI);
    void OnUpdateRenameGroup(CCmdUI* cmdUI);
    void OnUpdateListOpen(CCmdUI* cmdUI);
    void OnUpdateBucketMode(CCmdUI* cmdUI);
    void OnUpdateSelection(CCmdUI* cmdUI);
    void OnUpdateHasGroups(CCmdUI* cmdUI);
    void OnUpdateSaveCopyAs(CCmdUI* cmdUI);

    // Dragging entries to another list (colordatawnd_drag.cpp): a left drag
    // out of the list with the mouse captured and the entries' colours
    // under the pointer; a plain release over another colour list window
    // moves them there, one with Ctrl copies them. Right or middle button:
    // cancelled. Timer 100 follows the Ctrl key while the pointer rests.
    enum : UINT { dragTimerId = 100, dragTimerPeriod = 100 };
    void OnBeginDrag();
    void BeginDrag();
    void DragMove(UINT flags, QPoint clientPoint);
    void EndDrag(UINT flags, QPoint clientPoint);
    void SetDragCursor(bool copy);
    bool AcceptDrop(ColorData* sourceList, std::int32_t sourceGroup, const std::vector<std::int32_t>& entries);
    void OnTimer(UINT_PTR id) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMButtonDown(UINT flags, CPoint point) override;
    // How a drag finds the window under the pointer; by default the main
    // frame's FindColorEntry (tests put their own).
    using DropTargetFinder = std::function<ColorDataWnd*(QPoint, std::int32_t, const ColorData*)>;
    static DropTargetFinder setDropTargetFinder(DropTargetFinder finder);
    bool dragging = false;
    bool overNoTarget = false;
    // The cursor the drag shows: IDC_DRAG_MOVE, IDC_DRAG_COPY, IDC_NO_DROP.
    UINT dragCursor = 0;
    QWidget* dragImageWindow() const;

    bool isListOpen() const;
    ColorData& list() const;
    ListCtrl& items() { return BaseDataWnd::list(); }

    const ColorDataMetrics metrics;
    std::int32_t wideLayout = -1;
    std::int32_t sortOrder = 0;
    std::int32_t viewMode = 1;
    std::int32_t appliedViewMode = -1;
    std::array<std::int32_t, 3> scalePercent{100, 100, 100};
    std::int32_t groupIndex = 0;
    bool bucketMode = false;
    QSize itemSize;
    QSize textExtent;
    CRect layoutRect;

private:
    void Resync();
    void SortItems();
    void ApplyViewMode();
    // The list window with lines lines of colours, inside its frames.
    int ListHeight(int lines) const;
    void SetTileSize(QSize extent);
    void SetColumnWidth(QSize extent);
    void SelectGroupInCombo();
    // Draws one item in its state (hot: under the pointer; disabled: the
    // list is); false leaves it to the default drawing.
    bool Draw(QPainter& painter, const QRect& rect, int item, bool hot, bool disabled);
    bool validGroup() const;
    // Runs one command: its error ladder, the list's busy flag when asked.
    template <class Body>
    void runCommand(int line, bool busy, Body&& body);
    void stepHistory(bool forward);

    ColorDataAccess& access_;
    RowLayout layout_;
    QCursor bucketCursor_;
    QCursor listCursor_;
    QFont font_;
    // The names' advances in the list's font, kept across refills (a
    // refill would otherwise shape every name again); emptied when the
    // font changes or it holds many more names than a group shows.
    QHash<QString, int> nameAdvances_;
    QFont advanceFont_;
    std::unique_ptr<D2DSpoitColorWnd> swatch_;
    SliderCtrl slider_;

    void installDragStart();
    void showDragCursor(UINT id);
    ColorDataWnd* findDropTarget(QPoint screenPoint) const;

    static std::set<ColorDataWnd*>& instances();
    // The image that follows the pointer during a drag; its start point.
    std::unique_ptr<QWidget> dragImage_;
    QPoint dragStart_;
};

} // namespace Kestrova
