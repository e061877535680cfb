// ColorListCtrl: the list of a colour table in tiles of one size, each with
// an optional check box and one colour, or a source colour, an arrow and a
// destination colour. The list keeps no table: its owner implements
// ColorListCtrl::Interface, and every draw, hit test and edit asks it. A
// click on a colour makes it the drawing colour (message WM_PICKED_COLOR to the main
// window); in bucket mode it writes the drawing colour into the cell. The
// editing commands (add, delete, move, check, take colours from the paint
// view, a picked colour, the bucket switch) work through the interface and
// show their result by Reload. The tile and cell rules are plain functions.
#pragma once

#include "afx/wnd/rect.h"
#include "lib/list/list_ctrl.h"
#include "os/types/bgr24u.h"

#include <QColor>
#include <QCursor>
#include <QString>

#include <map>
#include <set>

class CCmdUI;

namespace Kestrova {

// Row to item state (LVIS_SELECTED for a selected row).
using ColorListSelection = std::map<std::int32_t, UINT>;

// The tile width for a list W pixels wide besides the scroll bar.
int ColorTileWidth(int listRight, int scrollBarWidth, int baseTileWidth, int divisor);
// The tile height for a text height, the check cell and the margin, made
// of the panel font height's parity.
int ColorTileHeight(int textHeight, int cellSize, int margin, int parity);
// The base width from the panel font's point size and the screen scale.
int ColorBaseTileWidth(int panelPoint, float dpiMul);

// The cells of a tile, relative to its top-left corner.
struct ColorTileCells {
    CRect check, colour, source, arrow, destination;
    static ColorTileCells of(int tileWidth, int tileHeight, int cellSize, int margin, int arrowWidth, int arrowHeight);
};

// The text of a colour cell: for a flag colour the name or "N/A"; else the
// name, the palettes' name of the colour, or "r,g,b".
QString GetCellText(const SIMD::Bgr24u& colour, const QString& name);
// Black on light colours except saturated reds, blues and magentas, white
// otherwise.
QColor GetContrastTextColor(const SIMD::Bgr24u& colour);
// The vertical text nudge for the panel font's point size.
int TextOffset();

class ColorListCtrl : public ListCtrl {
public:
    class Interface {
    public:
        virtual ~Interface() = default;
        virtual QString GetTableTitle() const = 0;
        virtual int GetTileDivisor() const { return 2; }
        virtual bool IsRowTextDimmed(const int& row) const;
        virtual bool IsEditable() const { return true; }
        virtual bool CanSwapRows(const int& a, const int& b) const;
        virtual bool CanReorder() const { return false; }
        virtual bool HasDestinationColor(const int& row) const;
        virtual int GetRowCount() const = 0;
        virtual bool IsEmpty() const { return GetRowCount() < 1; }
        virtual bool IsRowValid(const int& row) const { return row >= 0 && row < GetRowCount(); }
        virtual bool HasCheckBox(const int& row) const;
        virtual bool IsChecked(const int& row) const;
        virtual bool HasSourceColor(const SIMD::Bgr24u& colour) const { return FindSourceColor(colour) >= 0; }
        virtual int FindSourceColor(const SIMD::Bgr24u& colour) const;
        virtual SIMD::Bgr24u GetSourceColor(const int& row) const = 0;
        virtual SIMD::Bgr24u GetDestinationColor(const int& row) const;
        virtual QString GetSourceColorName(const int& row, const SIMD::Bgr24u& colour) const;
        virtual QString GetDestinationColorName(const int& row, const SIMD::Bgr24u& colour) const;
        virtual void SetChecked(const int& row, const bool& state);
        virtual bool SetSourceColor(const int& row, const SIMD::Bgr24u& colour) = 0;
        virtual bool SetDestinationColor(const int& row, const SIMD::Bgr24u& colour);
        virtual bool SwapRows(const int& a, const int& b);
        virtual int AddRowWithColor(const SIMD::Bgr24u& colour, const bool& checked) = 0;
        virtual void AppendRows(const int& count) = 0;
        virtual void InsertRow(const int& row) = 0;
        virtual void DeleteRow(const int& row) = 0;
        virtual void NotifyEdit(const bool& after) = 0;

    protected:
        QString noName;
    };

    explicit ColorListCtrl(Interface* dataInterface);
    ~ColorListCtrl() override;

    // The list window in tile view; false on failure.
    bool Create(CWnd* parent, int id, unsigned style);
    // The tiles' height from the font (known without a table), then their
    // width from the client; a new size reloads the items.
    void FitTileSize();
    void Reload(const ColorListSelection& selection);
    void RefreshRow(int row);
    // NM_CLICK of the list: true when the table changed.
    bool OnClick(const NMHDR* header, LRESULT* result);
    // A click at a point of the list's viewport (what OnClick reads from
    // the cursor).
    bool ClickAt(QPoint point);
    // The tooltip of the colour cell under a viewport point: the item, or
    // -1 with no text.
    int OnToolHitTest(QPoint point, QString* text) const;

    // The commands of the table.
    void OnAddTable();
    void OnDeleteSelectedTables();
    void OnMoveTableUp();
    void OnMoveTableDown();
    bool SetCheckOfSelection(bool target);
    void OnChangeColorBucket();
    bool OnTakeColorsFromPaintView();
    // The paint view's colours, ascending, into the table.
    bool TakeColors(const std::set<SIMD::Bgr24u>& colours);
    bool OnPickedColor(const SIMD::Bgr24u& colour);
    void OnUpdateAddTable(CCmdUI* cmdUI) const;
    void OnUpdateDeleteSelectedTables(CCmdUI* cmdUI) const;
    void OnUpdateMoveTableUp(CCmdUI* cmdUI) const;
    void OnUpdateMoveTableDown(CCmdUI* cmdUI) const;
    void OnUpdateCheckSelection(CCmdUI* cmdUI, bool target) const;
    void OnUpdateChangeColorBucket(CCmdUI* cmdUI) const;
    // Runs a command of the table (ID_CONVERT_COLORS_FROM_VIEW to ID_CONVERT_UNCHECK_TABLES) or its update; false
    // for another command.
    bool OnCommand(UINT id);
    bool OnUpdateCommand(UINT id, CCmdUI* cmdUI) const;

    Interface* dataInterface;
    QString arrowText;
    int cellMargin = 2;
    int baseTileWidth;
    int scrollBarWidth;
    int tileWidth = -1;
    int cellSize = -1;
    int tileHeight = -1;
    unsigned controlId = 0;
    bool geometryReady = false;
    bool bucketMode = false;
    ColorTileCells cells;
    QCursor bucketCursor;

private:
    // The view's word on the item being drawn: under the pointer, or in a
    // disabled list.
    bool drawingHot = false;
    bool drawingDisabled = false;

    bool usable() const { return dataInterface && dataInterface->IsEditable(); }
    void draw(QPainter& painter, const QRect& rect, int item);
    void drawCell(QPainter& painter, const QRect& cell, const SIMD::Bgr24u& colour, const QString& name,
                  const QColor& text, const QColor& frame) const;
    int itemOfRow(int row) const;
    // A selected item whose neighbour at step is not selected may swap.
    bool canMove(int step) const;
    // The selected rows one row up (step -1) or down (1) as one block.
    void moveSelection(int step);
    bool itemPoint(int item, QPoint point, CPoint& inTile) const;
    bool clickCheck(int row, CPoint p);
    bool clickBucket(int row, CPoint p);
};

} // namespace Kestrova
