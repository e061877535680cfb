/*
 * Shows a table of colours as equal tiles, each with a check cell and either one colour cell or a
 * source and a destination cell joined by an arrow. The rows live behind a data interface, and
 * each list item carries its row number as item data, since skipped invalid rows make positions
 * and row numbers differ. FitTileSize settles the tile size and voids the cell layout; the next
 * draw computes the layout, and clicks and tooltips are tested against it. Edits from clicks and
 * from the add, delete and move commands open with NotifyEdit(false), then RefreshRow or Reload
 * brings the items in line. Bucket mode decides whether a click on a colour cell sends that colour
 * to the main window or writes the tool options' colour into the cell.
 */
#include "lib/list/color_list_ctrl.h"

#include "document_view/paintview.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/product/messages.h"
#include "common/property/main.h"
#include "lib/simd/color/color32fx4.h"
#include "main/celvane_app.h"
#include "pane/dockable/palette/colordata.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\lib\\ColorListCtrl";
constexpr unsigned idArrowText = IDS_BUILD_ARROW;
constexpr unsigned idSameColor = 6374;
constexpr unsigned idNoPaintView = IDS_CONVERT_ACTIVATE_PAINT_VIEW;
constexpr unsigned idColorRefused = 6399;
constexpr unsigned idBucketCursor = IDC_BUCKET;
// Side of the square check cell in pixels; FitTileSize copies it into cellSize, from which the
// tile height and the cell layout follow.
constexpr int checkCell = 16;

// Short names for the command ids, shared by OnCommand and OnUpdateCommand so that both switch
// over the same values.
enum : UINT {
    idTakeColors = ID_CONVERT_COLORS_FROM_VIEW,
    idAddTable = ID_CONVERT_ADD_TABLE,
    idDeleteTables = ID_CONVERT_DELETE_TABLES,
    idMoveUp = ID_CONVERT_MOVE_UP,
    idMoveDown = ID_CONVERT_MOVE_DOWN,
    idBucket = ID_CONVERT_BUCKET,
    idCheck = ID_CONVERT_CHECK_TABLES,
    idUncheck = ID_CONVERT_UNCHECK_TABLES,
};

QRect qrect(const CRect& r) { return r.toQRect(); }
bool inside(const CRect& r, CPoint p) { return r.PtInRect(p.x, p.y); }

// Each item is its whole tile, so the drawing and the hit tests get the
// tile's rectangle: the list layer's drawing with the tile size as every
// item's size.
// Before each item's drawing it tells whether the view draws the item hot
// or disabled.
class TileDelegate : public QAbstractItemDelegate {
public:
    using NoteState = std::function<void(bool hot, bool disabled)>;
    // Wraps the delegate the view already had and does not own it. The parent owns this wrapper,
    // as a Qt view takes no ownership of its delegate.
    TileDelegate(const CListCtrl& list, QAbstractItemDelegate* drawing, NoteState note, QObject* parent)
        : QAbstractItemDelegate(parent), list_(list), drawing_(drawing), note_(std::move(note))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Must come before the wrapped paint: draw() reads the two flags while that paint runs,
        // and they hold the state of this one item only.
        note_(option.state.testFlag(QStyle::State_MouseOver), !option.state.testFlag(QStyle::State_Enabled));
        // The list's own drawing frames the focused tile; the style's focus
        // frame of the view's drawing under it would show inside a cell.
        QStyleOptionViewItem drawn(option);
        drawn.state &= ~QStyle::State_HasFocus;
        drawing_->paint(painter, drawn, index);
    }
    // Gives the same size for each index, which is what setUniformItemSizes in Create relies on.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return list_.GetTileSize(); }

private:
    const CListCtrl& list_;
    QAbstractItemDelegate* drawing_;
    NoteState note_;
};

// The tooltips of the colour cells over the list's viewport.
class ColorTipWatch : public QObject {
public:
    ColorTipWatch(ColorListCtrl& list, QObject* parent) : QObject(parent), list_(list) {}
    // Sits on a viewport, so help->pos() is already in the viewport coordinates that OnToolHitTest
    // expects. Tooltip events end here with true, on a miss as well, so the view does not handle
    // them a second time; other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        if (list_.OnToolHitTest(help->pos(), &text) < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, static_cast<QWidget*>(watched));
        return true;
    }

private:
    ColorListCtrl& list_;
};
} // namespace

// ---- the interface's defaults -----------------------------------------

bool ColorListCtrl::Interface::IsRowTextDimmed(const int&) const { return true; }
// Together these defaults describe a table with one colour per row, no check boxes and no
// reordering: CanSwapRows keeps the move commands disabled, and HasDestinationColor selects the
// single wide cell.
bool ColorListCtrl::Interface::CanSwapRows(const int&, const int&) const { return false; }
bool ColorListCtrl::Interface::HasDestinationColor(const int&) const { return false; }
bool ColorListCtrl::Interface::HasCheckBox(const int&) const { return false; }
bool ColorListCtrl::Interface::IsChecked(const int&) const { return true; }
// -1 stands for "not found". A table that keeps this default still works in clickBucket, which
// then compares the drawing colour with the clicked row itself.
int ColorListCtrl::Interface::FindSourceColor(const SIMD::Bgr24u&) const { return -1; }
SIMD::Bgr24u ColorListCtrl::Interface::GetDestinationColor(const int&) const { return SIMD::Bgr24u::none(); }
QString ColorListCtrl::Interface::GetSourceColorName(const int&, const SIMD::Bgr24u&) const { return noName; }
QString ColorListCtrl::Interface::GetDestinationColorName(const int&, const SIMD::Bgr24u&) const { return noName; }
void ColorListCtrl::Interface::SetChecked(const int&, const bool&) {}
// False means the colour was refused; clickBucket answers it with a message box.
bool ColorListCtrl::Interface::SetDestinationColor(const int&, const SIMD::Bgr24u&) { return false; }
bool ColorListCtrl::Interface::SwapRows(const int&, const int&) { return false; }

// ---- the rules --------------------------------------------------------

int ColorBaseTileWidth(int panelPoint, float dpiMul)
{
    // Multiplies before dividing to keep the integer precision: 9 points give 238, 8 points give
    // 1904 / 9 = 211. The scale is applied only above 1, so 211 at 1.5 becomes 316.
    int w = panelPoint * 238 / 9;
    if (dpiMul > 1.0f)
        w = int(float(w) * dpiMul);
    return w;
}

// Fits as many tiles in a row as the minimum width allows, then shares the whole width among them.
// With a right edge of 500, a bar of 17 and a base of 238, w is 483 and the minimum 221, so two
// tiles of 241 fit; a divisor of 2 lowers the minimum to 110 and gives four of 120.
int ColorTileWidth(int listRight, int scrollBarWidth, int baseTileWidth, int divisor)
{
    const int w = listRight - scrollBarWidth;
    int minimum = baseTileWidth - scrollBarWidth;
    if (divisor > 1)
        minimum /= divisor;
    // A list narrower than the minimum, or a minimum that is not positive, still yields one tile
    // of the full width, so the division below never meets zero.
    const int n = std::max(minimum > 0 ? w / minimum : 1, 1);
    return w / n;
}

// Takes the taller of text and cell, each with 4 pixels of air, and adds four margins. Text 14,
// cell 16 and margin 2 give 20 + 8 = 28; with parity 1 this becomes 29. The parity must be 0 or 1,
// as one step is all that is added.
int ColorTileHeight(int textHeight, int cellSize, int margin, int parity)
{
    int h = std::max(textHeight + 4, cellSize + 4) + 4 * margin;
    if (h % 2 != parity)
        ++h;
    return h;
}

// Lays out the cells relative to the tile's top left corner, so one result serves each tile. A 240
// x 28 tile with cell 16, margin 2 and a 12 x 14 arrow gives the check cell x 2 to 18 and y 6 to
// 22, and the colour cell x 22 to 236 and y 4 to 24.
ColorTileCells ColorTileCells::of(int tileWidth, int tileHeight, int cellSize, int margin, int arrowWidth,
                                  int arrowHeight)
{
    ColorTileCells c;
    const int top = (tileHeight - cellSize) / 2;
    c.check = CRect(margin, top, margin + cellSize, top + cellSize);
    const int m = 2 * margin;
    c.colour = CRect(c.check.right + m, m, tileWidth - m, tileHeight - m);
    // Half of what the arrow leaves, less two margins per side, so the gap is the arrow's width
    // plus four margins. In the same example d = (214 - 12) / 2 - 4 = 97: the source spans 22 to
    // 119, the destination 139 to 236, and the arrow has the 20 pixels between them.
    const int d = (c.colour.Width() - arrowWidth) / 2 - 2 * margin;
    // Source and destination lie inside the single colour cell, so callers must first ask
    // HasDestinationColor and then test either the pair or the single cell.
    c.source = CRect(c.colour.left, c.colour.top, c.colour.left + d, c.colour.bottom);
    c.destination = CRect(c.colour.right - d, c.colour.top, c.colour.right, c.colour.bottom);
    c.arrow = CRect(c.colour.left + d, c.colour.top + (c.colour.Height() - arrowHeight) / 2, c.colour.right - d,
                    c.colour.bottom);
    return c;
}

// The first text that exists wins: the table's own name, the application's name for the colour,
// then the numbers, as in "255,128,0". A value that is no colour shows its name or "N/A", so the
// result is never empty.
QString GetCellText(const SIMD::Bgr24u& colour, const QString& name)
{
    if (!colour.isColor())
        return name.isEmpty() ? QStringLiteral("N/A") : name;
    if (!name.isEmpty())
        return name;
    if (QString known = theApp.GetColorName(colour); !known.isEmpty())
        return known;
    return QString::asprintf("%d,%d,%d", colour.red(), colour.green(), colour.blue());
}

// Chooses black only on bright colours that are also pale or lie in the hue band from yellow to
// cyan. Pure yellow (hue about 0.17) and white (saturation 0) get black; pure red (hue 0) and pure
// blue (hue about 0.67) are bright but saturated outside the band and get white, as does a mid
// grey with a value near 0.5.
QColor GetContrastTextColor(const SIMD::Bgr24u& colour)
{
    SIMD::Color32fx4 c(false, false);
    if (c.color.setRGBA(std::int32_t(colour.red()), std::int32_t(colour.green()), std::int32_t(colour.blue()), 255))
        c.refresh();
    float h = 0, s = 0, v = 0, a = 0;
    c.color.hsva.get(h, s, v, a);
    const bool black = v >= 0.66f && (s < 0.5f || (h >= 0.12f && h <= 0.52f));
    return black ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// Pixels by which drawCell raises the text; -1 lowers it by one. The value is worked out on the
// first call and kept, so a panel font size changed later has no effect on it.
int TextOffset()
{
    static const int offset = [] {
        switch (OS::Font::g_panelPoint) {
        case 7:
        case 8:
        case 12: return 1;
        case 9: return -1;
        default: return 0;
        }
    }();
    return offset;
}

// ---- the list ---------------------------------------------------------

ColorListCtrl::ColorListCtrl(Interface* dataInterface)
    : dataInterface(dataInterface), arrowText(AfxLoadString(idArrowText)),
      baseTileWidth(ColorBaseTileWidth(OS::Font::g_panelPoint, OS::dpiMulX())),
      scrollBarWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)),
      bucketCursor(AfxLoadCursor(idBucketCursor))
{
}

ColorListCtrl::~ColorListCtrl() = default;

bool ColorListCtrl::Create(CWnd* parent, int id, unsigned /*style*/)
{
    // Set from inside the lambda, because a return there leaves only the lambda. It turns true as
    // the last step, so a failed base Create reports false.
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!CListCtrl::Create(parent, UINT(id), LV_VIEW_DETAILS))
            return;
        // OnClick compares this id with the sender's and ignores notifications from other
        // controls.
        controlId = unsigned(id);
        SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
        InsertColumn(0, QString(), 0, -1);
        SetView(LV_VIEW_TILE);
        // Tiles are laid out afresh on every change, never moved by hand;
        // the scroll bar's room is always kept, as the tile width reserves it.
        if (auto* tiles = qobject_cast<QListWidget*>(view())) {
            tiles->setMovement(QListView::Static);
            tiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            tiles->setUniformItemSizes(true);
            // The view's present delegate is fetched as an argument before setItemDelegate
            // replaces it, so the wrapper holds the old one and not itself.
            tiles->setItemDelegate(new TileDelegate(
                *this, tiles->itemDelegate(),
                [this](bool hot, bool disabled) {
                    // Kept in the list because draw() is not handed the view's option; it reads
                    // both flags for the item being painted.
                    drawingHot = hot;
                    drawingDisabled = disabled;
                },
                tiles));
            // The tile under the pointer is hot.
            tiles->viewport()->setAttribute(Qt::WA_Hover);
        }
        // The last callback argument is dropped, as a tile is drawn as a whole and the list has a
        // single column.
        setCustomDraw([this](QPainter& painter, const QRect& rect, int item, int) { draw(painter, rect, item); });
        // Each view gets its own watch, a child of the viewport it filters, so the two are
        // destroyed together.
        for (QAbstractItemView* v : widget()->findChildren<QAbstractItemView*>())
            v->viewport()->installEventFilter(new ColorTipWatch(*this, v->viewport()));
        made = true;
    });
    return made;
}

// Works out the height first and the width second, and reloads the items only when one of them
// changed. Call it again after a change of the table, the list's width or its font.
void ColorListCtrl::FitTileSize()
{
    if (!widget())
        return;
    // Measures one fixed kana instead of the real names, so the tile height depends on the font
    // and not on the table's contents.
    const int h = QFontMetrics(widget()->font()).boundingRect(QStringLiteral("\u3042")).height();
    bool changed = false;
    if (cellSize != checkCell) {
        cellSize = checkCell;
        checkZoneWidth = cellSize + cellMargin;
        changed = true;
    }
    // Read once per run. It makes the tile height odd or even as the panel font's height is, which
    // ColorTileHeight does by adding at most one pixel.
    static const int parity = OS::Font::g_panelHeight % 2;
    const int height = ColorTileHeight(h, cellSize, cellMargin, parity);
    if (height != tileHeight) {
        tileHeight = height;
        changed = true;
    }
    // Without a table the tiles' height is known all the same (a pane lays
    // out whole tiles by it); their width and the items wait for a table.
    if (!dataInterface) {
        // An impossible width, so that the first call with a table finds a difference and sets the
        // tile size, although the height no longer counts as changed by then.
        if (changed)
            tileWidth = -1;
        return;
    }
    // The client's right edge, the room of the scroll bar included; Qt's
    // tile layout keeps the last pixel free, so a row of tiles that ends on
    // it would wrap.
    int right = widget()->width();
    if (const QAbstractItemView* v = view()) {
        const QScrollBar* bar = v->verticalScrollBar();
        // Adds a visible bar back because ColorTileWidth takes its width off in any case. A
        // viewport of 483 beside a bar of 17 gives 499, hence 482 usable pixels; a viewport of 500
        // without a bar gives the same 499.
        right = v->viewport()->width() + (bar && bar->isVisible() ? scrollBarWidth : 0) - 1;
    }
    const int width = ColorTileWidth(right, scrollBarWidth, baseTileWidth, dataInterface->GetTileDivisor());
    if (changed || width != tileWidth) {
        tileWidth = width;
        SetTileSize(QSize(tileWidth, tileHeight));
        // The selection is collected before Reload replaces the items, and so survives the new
        // layout.
        Reload(GetItemsByState(LVIS_SELECTED));
    }
    // Clicks are refused until the next draw has computed the cells for the new size; the
    // Invalidate below brings that draw about.
    geometryReady = false;
    Invalidate(false);
}

// Rebuilds the items from the table. The selection is keyed by row number, not by item position,
// and rows in it that are no longer valid are dropped without notice.
void ColorListCtrl::Reload(const ColorListSelection& selection)
{
    if (!dataInterface || !widget())
        return;
    suppressPaint = true;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Updates stay off until the inner frame has ended, so the swap of the items and the
        // scrolling after it are not painted half done.
        widget()->setUpdatesEnabled(false);
        QAbstractItemView* v = view();
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
            // Probes the tile at the view's top left corner to restore the scroll position. An
            // empty list gives an invalid index and counts as 0, for which no scrolling is needed.
            const QModelIndex topIndex = v ? v->indexAt(QPoint(1, 1)) : QModelIndex();
            const int top = topIndex.isValid() ? topIndex.row() : 0;
            if (bucketMode)
                itemCursor = bucketCursor;
            else
                itemCursor.reset();
            ListItems items;
            if (!dataInterface->IsEmpty())
                for (int row = 0; row < dataInterface->GetRowCount(); ++row) {
                    // Skipped rows are why items and rows part ways: if row 1 of four is invalid,
                    // row 2 becomes item 1.
                    if (!dataInterface->IsRowValid(row))
                        continue;
                    const int at = items.insert(items.count(), QString());
                    // The link back to the table; drawing, clicks and commands read the row from
                    // here.
                    items.at(at).data = row;
                    if (const auto found = selection.find(row); found != selection.end())
                        items.setState(at, found->second, LVIS_SELECTED);
                }
            ReplaceItems(std::move(items));
            // The remembered position may lie beyond the end when the table has shrunk; the view
            // is then left where it is.
            if (v && top > 0 && top < GetItemCount())
                v->scrollTo(v->model()->index(top, 0), QAbstractItemView::PositionAtTop);
        });
        widget()->setUpdatesEnabled(true);
    });
    suppressPaint = false;
    Invalidate(true);
}

// Searches the items one by one, since positions and row numbers can differ. The answer is -1 for
// a row that has no item.
int ColorListCtrl::itemOfRow(int row) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemData(i) == row)
            return i;
    return -1;
}

// Brings one item in line after its row changed, and removes it if the row has become invalid. It
// neither adds an item for a newly valid row nor renumbers the others, so inserting, deleting or
// moving rows needs Reload.
void ColorListCtrl::RefreshRow(int row)
{
    if (!dataInterface)
        return;
    suppressPaint = true;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int item = itemOfRow(row);
        if (item < 0)
            return;
        if (dataInterface->IsRowValid(row))
            SetItemData(item, row);
        else
            DeleteItem(item);
    });
    suppressPaint = false;
    Invalidate(true);
}

// Paints one tile: background state, cells, check box, then the focus frame. Stale item numbers
// and invalid rows are skipped, as the table can change before the items do.
void ColorListCtrl::draw(QPainter& painter, const QRect& rect, int item)
{
    if (!dataInterface || rect.isEmpty() || item < 0 || item >= GetItemCount())
        return;
    const int row = int(GetItemData(item));
    if (!dataInterface->IsRowValid(row))
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        // Computed from the first tile painted after a size change and used for the rest, as the
        // tiles are all of one size. The arrow is measured with the painter's font, which is known
        // only here.
        if (!geometryReady) {
            const QFontMetrics metrics(painter.font());
            cells = ColorTileCells::of(rect.width(), rect.height(), cellSize, cellMargin,
                                       metrics.horizontalAdvance(arrowText), metrics.height());
            geometryReady = true;
        }
        const QPalette palette = view() ? view()->palette() : QApplication::palette();
        const bool selected = GetItemState(item, LVIS_SELECTED) != 0;
        const QWidget* surface = view() ? view()->viewport() : widget();
        const ListItemState state =
            ListItemStateOf(drawingDisabled, drawingHot, selected, view() && view()->hasFocus());
        DrawListItemState(painter, rect, state, selected, surface);
        // Selection comes first. Dimming applies only in an editable table, so the interface's
        // default of "dimmed" does not grey out a read-only one.
        const QColor text = selected ? palette.color(QPalette::HighlightedText)
                            : d.IsEditable() && d.IsRowTextDimmed(row)
                                ? palette.color(QPalette::Disabled, QPalette::Text)
                                : palette.color(QPalette::Text);
        // A row with a check box keeps the normal frame even when its text is dimmed.
        const QColor frame = selected             ? palette.color(QPalette::HighlightedText)
                             : d.HasCheckBox(row) ? palette.color(QPalette::Text)
                                                  : text;
        painter.save();
        // The cells are relative to the tile, so the origin moves to its corner; restore() undoes
        // this before the focus frame, which is drawn with the untranslated rectangle.
        painter.translate(rect.topLeft());
        const SIMD::Bgr24u source = d.GetSourceColor(row);
        if (d.HasDestinationColor(row)) {
            drawCell(painter, qrect(cells.source), source, d.GetSourceColorName(row, source), text, frame);
            painter.setPen(frame);
            painter.drawText(qrect(cells.arrow), int(Qt::AlignHCenter | Qt::AlignTop), arrowText);
            const SIMD::Bgr24u destination = d.GetDestinationColor(row);
            drawCell(painter, qrect(cells.destination), destination, d.GetDestinationColorName(row, destination), text,
                     frame);
        } else {
            drawCell(painter, qrect(cells.colour), source, d.GetSourceColorName(row, source), text, frame);
        }
        const QRect check = qrect(cells.check);
        if (d.HasCheckBox(row)) {
            QStyleOptionButton option;
            option.rect = check;
            option.state = QStyle::State_Enabled | (d.IsChecked(row) ? QStyle::State_On : QStyle::State_Off);
            // Keeps a style's indicator from painting beyond the check cell.
            painter.setClipRect(check);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, view());
            painter.setClipping(false);
        } else {
            // A row without a check box gets a flat bar in the middle third. For a height of 16,
            // third is 5: the rectangle starts 5 down and is 5 high, and its outline covers 6
            // pixel rows, with 5 left below.
            const int third = check.height() / 3;
            painter.setPen(text);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(check.adjusted(0, third, -1, -third - 1));
        }
        painter.restore();
        // The caret row of a list that has the keyboard focus.
        if (GetItemState(item, LVIS_FOCUSED) && ListShowsFocusFrame(view()))
            DrawListFocusFrame(painter, rect, palette);
    });
}

// Works in tile coordinates and needs the painter already moved to the tile's corner.
void ColorListCtrl::drawCell(QPainter& painter, const QRect& cell, const SIMD::Bgr24u& colour, const QString& name,
                             const QColor& text, const QColor& frame) const
{
    const QString label = GetCellText(colour, name);
    const QFontMetrics metrics(painter.font());
    // Centres the text by the font height and then shifts it: a cell of 20 and a font of 14 give
    // 3, and an offset of -1 makes it 4.
    const int top = (cell.height() - metrics.height()) / 2 - TextOffset();
    const QRect textRect = cell.adjusted(0, top, 0, 0);
    const QString shown = metrics.elidedText(label, Qt::ElideRight, cell.width());
    painter.setBrush(Qt::NoBrush);
    // Without a colour there is nothing to fill or contrast with, so both the label and the
    // outline use the row's text colour.
    if (!colour.isColor()) {
        painter.setPen(text);
        painter.drawText(textRect, int(Qt::AlignHCenter | Qt::AlignTop), shown);
        // A one pixel pen draws an outline one pixel wider and higher than its rectangle; the -1
        // keeps it inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(cell, QColor(colour.red(), colour.green(), colour.blue()));
    painter.setPen(GetContrastTextColor(colour));
    painter.drawText(textRect, int(Qt::AlignHCenter | Qt::AlignTop), shown);
    // Drawn last, so that neither the fill nor the text covers the frame.
    painter.setPen(frame);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

// Turns a viewport point into tile coordinates and leaves inTile untouched on failure. It does not
// check that the point lies in the tile: a point elsewhere gives negative or too large values,
// which the callers' cell tests reject.
bool ColorListCtrl::itemPoint(int item, QPoint point, CPoint& inTile) const
{
    const QAbstractItemView* v = view();
    if (!v)
        return false;
    const QRect rect = v->visualRect(v->model()->index(item, 0));
    if (rect.isEmpty())
        return false;
    inTile = CPoint(point.x() - rect.left(), point.y() - rect.top());
    return true;
}

bool ColorListCtrl::OnClick(const NMHDR* header, LRESULT* result)
{
    if (!usable() || !header || !result || header->idFrom != controlId)
        return false;
    *result = 0;
    const QAbstractItemView* v = view();
    if (!v)
        return false;
    // The notification's own position is not used; the pointer's position at this moment is mapped
    // into the viewport.
    return ClickAt(v->viewport()->mapFromGlobal(QCursor::pos()));
}

// Acts on a single selected tile whose layout has been drawn. Answers true only when the table
// changed, so sending a colour to the main window answers false.
bool ColorListCtrl::ClickAt(QPoint point)
{
    if (!usable() || !geometryReady || GetSelectedCount() != 1)
        return false;
    bool changed = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The tile comes from the selection and not from the point; a click outside it falls in
        // none of its cells and does nothing.
        const int item = GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
        if (item < 0)
            return;
        const int row = int(GetItemData(item));
        CPoint p;
        if (!dataInterface->IsRowValid(row) || !itemPoint(item, point, p))
            return;
        if (bucketMode) {
            // The check cell keeps its meaning in bucket mode; a click elsewhere in the tile goes
            // to the colour cells.
            changed = inside(cells.check, p) ? clickCheck(row, p) : clickBucket(row, p);
            return;
        }
        const bool two = dataInterface->HasDestinationColor(row);
        // Stays "none" when the click hits the check cell, the arrow or a gap, which lets the code
        // go on to the check box below.
        SIMD::Bgr24u c = SIMD::Bgr24u::none();
        if (inside(two ? cells.source : cells.colour, p))
            c = dataInterface->GetSourceColor(row);
        else if (two && inside(cells.destination, p))
            c = dataInterface->GetDestinationColor(row);
        if (c.isColor() && !IsReservedColor(c.value)) {
            // Posted and not called directly, so the main window handles the colour after this
            // click is finished.
            if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd())
                app->GetMainWnd()->PostMessage(WM_PICKED_COLOR, WPARAM(c.value), 0);
            return;
        }
        changed = clickCheck(row, p);
    });
    return changed;
}

// Toggles the check box of an editable table. NotifyEdit(false) precedes the change and
// NotifyEdit(true) follows it; the tests come first so that a miss notifies nobody.
bool ColorListCtrl::clickCheck(int row, CPoint p)
{
    if (!dataInterface->IsEditable() || !inside(cells.check, p) || !dataInterface->HasCheckBox(row))
        return false;
    dataInterface->NotifyEdit(false);
    dataInterface->SetChecked(row, !dataInterface->IsChecked(row));
    RefreshRow(row);
    dataInterface->NotifyEdit(true);
    return true;
}

// On the source cell there are three cases: the drawing colour already belongs to this row
// (nothing happens), to no row (it is written here) or to another row (that row is shown with a
// message). This keeps the bucket from entering a source colour twice.
bool ColorListCtrl::clickBucket(int row, CPoint p)
{
    Interface& d = *dataInterface;
    const SIMD::Bgr24u drawing = Property::theProp.toolOptions.select.get();
    const bool two = d.HasDestinationColor(row);
    if (inside(two ? cells.source : cells.colour, p)) {
        const int r = d.FindSourceColor(drawing);
        if (r == row)
            return false;
        if (r < 0) {
            // Covers tables whose FindSourceColor does not find the row's own colour, such as one
            // with the default that answers -1.
            if (d.GetSourceColor(row) == drawing)
                return false;
            d.NotifyEdit(false);
            if (!d.SetSourceColor(row, drawing)) {
                // On a refusal the method leaves without NotifyEdit(true), which is sent only
                // after a change that took effect.
                ShowMessageBox(idColorRefused, 0);
                return false;
            }
            RefreshRow(row);
            d.NotifyEdit(true);
            return true;
        }
        // The other row may have no item in the list; then there is nothing to show and the click
        // ends without a message.
        const int item = itemOfRow(r);
        if (item < 0)
            return false;
        SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        EnsureVisible(item, false);
        RefreshRow(r);
        ShowMessageBox(idSameColor, 0);
        return false;
    }
    if (two && inside(cells.destination, p)) {
        const SIMD::Bgr24u source = d.GetSourceColor(row);
        // A destination equal to its own source would change nothing, and one already set needs no
        // edit, so neither reaches NotifyEdit.
        if (source.value == 0 || drawing == source || drawing == d.GetDestinationColor(row))
            return false;
        d.NotifyEdit(false);
        if (!d.SetDestinationColor(row, drawing)) {
            ShowMessageBox(idColorRefused, 0);
            return false;
        }
        RefreshRow(row);
        d.NotifyEdit(true);
        return true;
    }
    return false;
}

// Finds the tile by the point, unlike ClickAt, so a tile need not be selected to show its tip.
// Answers the item's position or -1; text may be null and is written only on a hit.
int ColorListCtrl::OnToolHitTest(QPoint point, QString* text) const
{
    if (!dataInterface)
        return -1;
    const QAbstractItemView* v = view();
    const QModelIndex index = v ? v->indexAt(point) : QModelIndex();
    if (!index.isValid() || index.row() >= GetItemCount())
        return -1;
    const int item = index.row();
    const int row = int(GetItemData(item));
    CPoint p;
    if (!dataInterface->IsRowValid(row) || !itemPoint(item, point, p))
        return -1;
    const bool two = dataInterface->HasDestinationColor(row);
    SIMD::Bgr24u colour;
    QString name;
    if (inside(two ? cells.source : cells.colour, p)) {
        colour = dataInterface->GetSourceColor(row);
        name = dataInterface->GetSourceColorName(row, colour);
    } else if (two && inside(cells.destination, p)) {
        colour = dataInterface->GetDestinationColor(row);
        name = dataInterface->GetDestinationColorName(row, colour);
    } else {
        return -1;
    }
    if (colour.value == 0)
        return -1;
    const QString tip = GetCellText(colour, name);
    if (tip.isEmpty())
        return -1;
    if (text)
        *text = tip;
    return item;
}

// ---- the commands -----------------------------------------------------

void ColorListCtrl::OnAddTable()
{
    if (!usable())
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        d.NotifyEdit(false);
        const int item = GetNextItem(-1, LVNI_SELECTED);
        const int row = item >= 0 ? int(GetItemData(item)) : -1;
        if (item >= 0 && d.IsRowValid(row)) {
            // The new row is selected under the old number, as it takes the selected row's place
            // and pushes that one down. With several tiles selected, the first decides.
            d.InsertRow(row);
            Reload({{row, LVIS_SELECTED}});
        } else {
            d.AppendRows(1);
            // Appended rows go to the end: a table that grows from 5 to 6 rows gets row 5
            // selected.
            Reload({{d.GetRowCount() - 1, LVIS_SELECTED}});
        }
        d.NotifyEdit(true);
    });
}

void ColorListCtrl::OnDeleteSelectedTables()
{
    if (!usable())
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        ColorListSelection m = GetItemsByState(LVIS_SELECTED);
        if (m.empty())
            return;
        d.NotifyEdit(false);
        std::vector<std::int32_t> deleted;
        // Goes from the highest row down, so that the numbers still to come stay right. With rows
        // 1 and 3 selected, deleting 1 first would turn row 3 into row 2.
        for (auto it = m.rbegin(); it != m.rend(); ++it)
            if ((it->second & LVIS_SELECTED) && d.IsRowValid(it->first)) {
                d.DeleteRow(it->first);
                deleted.push_back(it->first);
            }
        // Deleted numbers now belong to the rows that moved up; left in the map, they would select
        // those rows. Erasing waits until the loop is over because it would invalidate the
        // iterator.
        for (std::int32_t row : deleted)
            m.erase(row);
        Reload(m);
        d.NotifyEdit(true);
    });
}

void ColorListCtrl::OnMoveTableUp() { moveSelection(-1); }

void ColorListCtrl::OnMoveTableDown() { moveSelection(1); }

// Moves the selected rows one place in the direction of step (-1 up, 1 down) and closes the gaps
// between them. Moving rows 2 and 4 up puts row 2 at place 1 and row 4 at place 2, with the rows
// between them pushed down in order.
void ColorListCtrl::moveSelection(int step)
{
    if (!usable() || !dataInterface->CanReorder())
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        const std::set<std::int32_t> selectedRows = CollectSelectedItemData();
        if (selectedRows.empty())
            return;
        // The rows nearest the move's end go first, each to the place after
        // the one before it; the first place is one beyond the nearest row.
        std::vector<std::int32_t> rows(selectedRows.begin(), selectedRows.end());
        if (step > 0)
            std::reverse(rows.begin(), rows.end());
        d.NotifyEdit(false);
        // The clamp holds a selection at the edge: rows 0 and 1 moved up get the targets 0 and 1
        // and are not swapped at all.
        int target = std::clamp(rows.front() + step, 0, std::max(GetItemCount() - 1, 0));
        const int first = target;
        ColorListSelection moved;
        for (const std::int32_t row : rows) {
            // Carries the row to its target by neighbour swaps. For row 4 and target 2 these are 3
            // with 4, then 2 with 3. The loop ends because the order of the rows keeps the target
            // on the side the step leads to.
            for (int j = row; j != target; j += step)
                d.SwapRows(j + step, j);
            moved[target] = LVIS_SELECTED;
            target -= step;
        }
        Reload(moved);
        EnsureVisible(itemOfRow(first), true);
        d.NotifyEdit(true);
    });
}

// Touches only selected rows whose check box differs from the target, and answers whether there
// was one. Without a change the list is not reloaded and NotifyEdit(true) is not sent.
bool ColorListCtrl::SetCheckOfSelection(bool target)
{
    if (!usable())
        return false;
    bool changed = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        d.NotifyEdit(false);
        for (const std::int32_t row : GetSelectedItemData())
            if (row >= 0 && d.HasCheckBox(row) && d.IsChecked(row) != target) {
                d.SetChecked(row, target);
                changed = true;
            }
        if (changed) {
            Reload(GetItemsByState(LVIS_SELECTED));
            d.NotifyEdit(true);
        }
    });
    return changed;
}

void ColorListCtrl::OnChangeColorBucket()
{
    // The cursor is switched here at once; Reload sets it again from the same flag.
    bucketMode = !bucketMode;
    if (bucketMode)
        itemCursor = bucketCursor;
    else
        itemCursor.reset();
}

bool ColorListCtrl::OnTakeColorsFromPaintView()
{
    if (!usable())
        return false;
    PaintView* view = theApp.GetActivePaintView(true);
    if (!view) {
        ShowMessageBox(dataInterface->GetTableTitle() + AfxLoadString(idNoPaintView), 0);
        return false;
    }
    std::set<SIMD::Bgr24u> colours;
    // The set holds each used colour once, however many pixels have it; TakeColors runs only if
    // the view could supply the colours.
    return view->GetUsedColors(colours) && TakeColors(colours);
}

// Places each colour in one of three ways: a colour already in the table is only selected, a new
// one fills the next empty row, and when none is left it is appended. Rows filled here start
// unchecked.
bool ColorListCtrl::TakeColors(const std::set<SIMD::Bgr24u>& colours)
{
    if (!usable() || colours.empty())
        return false;
    bool changed = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        // Filling starts at the first selected row, else at row 0; -1 means append at once, as for
        // a table without rows.
        int start = d.GetRowCount() > 0 ? 0 : -1;
        if (const int item = GetNextItem(-1, LVNI_SELECTED); item >= 0)
            start = int(GetItemData(item));
        d.NotifyEdit(false);
        ColorListSelection m;
        for (const SIMD::Bgr24u& c : colours) {
            if (d.HasSourceColor(c)) {
                if (const int r = d.FindSourceColor(c); r >= 0)
                    m[r] = LVIS_SELECTED;
                continue;
            }
            if (start >= 0) {
                // With rows red, empty, blue and the new colours green and yellow, green goes into
                // row 1; for yellow the search runs past blue to the end and the colour is
                // appended.
                while (start < d.GetRowCount() && d.GetSourceColor(start).isColor())
                    ++start;
                if (start < d.GetRowCount() && d.SetSourceColor(start, c)) {
                    d.SetChecked(start, false);
                    m[start] = LVIS_SELECTED;
                    continue;
                }
                // Reached at the end of the table or on a refused colour; from then on the
                // remaining new colours are appended without another search.
                start = -1;
            }
            if (const int r = d.AddRowWithColor(c, false); r >= 0)
                m[r] = LVIS_SELECTED;
        }
        if (m.empty())
            return;
        d.NotifyEdit(true);
        Reload(m);
        // Also true when the colours were all in the table already, since their rows are then
        // newly selected.
        changed = true;
    });
    return changed;
}

// A colour the table has is selected and its check box toggled; a new one goes into the first
// empty row, or into an appended one.
bool ColorListCtrl::OnPickedColor(const SIMD::Bgr24u& colour)
{
    if (!usable())
        return false;
    bool changed = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Interface& d = *dataInterface;
        if (d.HasSourceColor(colour)) {
            for (int i = 0; i < GetItemCount(); ++i) {
                const int row = int(GetItemData(i));
                const bool match = d.IsRowValid(row) && d.GetSourceColor(row) == colour;
                // The mask limits the change to the selected bit, so tiles that do not match lose
                // their selection but keep their other states.
                SetItemState(i, match ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
                if (match && d.HasCheckBox(row)) {
                    d.SetChecked(row, !d.IsChecked(row));
                    changed = true;
                }
            }
            if (changed)
                Invalidate(false);
            return;
        }
        for (int row = 0; row < d.GetRowCount(); ++row)
            if (!d.GetSourceColor(row).isColor()) {
                // A refusal here ends the attempt; no other empty row is tried and none is
                // appended.
                if (!d.SetSourceColor(row, colour))
                    return;
                Reload({{row, LVIS_SELECTED}});
                changed = true;
                return;
            }
        d.AppendRows(1);
        const int last = d.GetRowCount() - 1;
        // The item list is reloaded only once the colour is accepted, so a refused row never
        // appears as a tile.
        if (d.IsRowValid(last) && d.SetSourceColor(last, colour)) {
            Reload({{last, LVIS_SELECTED}});
            changed = true;
            return;
        }
        // The refused colour leaves no empty row behind.
        if (d.IsRowValid(last))
            d.DeleteRow(last);
    });
    return changed;
}

void ColorListCtrl::OnUpdateAddTable(CCmdUI* cmdUI) const { cmdUI->Enable(usable()); }

void ColorListCtrl::OnUpdateDeleteSelectedTables(CCmdUI* cmdUI) const
{
    cmdUI->Enable(usable() && GetSelectedCount() > 0);
}

// A move is possible when some selected tile has an unselected neighbour on that side and the
// table allows the swap. With tiles 0 and 1 selected, moving up is off; with 0 and 2 it is on,
// because 2 can pass 1.
bool ColorListCtrl::canMove(int step) const
{
    if (!usable() || !dataInterface->CanReorder())
        return false;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int next = i + step;
        if (next >= 0 && next < GetItemCount() && GetItemState(i, LVIS_SELECTED) &&
            !GetItemState(next, LVIS_SELECTED) &&
            dataInterface->CanSwapRows(int(GetItemData(i)), int(GetItemData(next))))
            return true;
    }
    return false;
}

void ColorListCtrl::OnUpdateMoveTableUp(CCmdUI* cmdUI) const { cmdUI->Enable(canMove(-1)); }

void ColorListCtrl::OnUpdateMoveTableDown(CCmdUI* cmdUI) const { cmdUI->Enable(canMove(1)); }

// Enabled when at least one selected row would change, by the same test as SetCheckOfSelection:
// "check" is off if the selected boxes are all checked.
void ColorListCtrl::OnUpdateCheckSelection(CCmdUI* cmdUI, bool target) const
{
    bool on = false;
    if (usable())
        for (const std::int32_t row : GetSelectedItemData())
            if (row >= 0 && dataInterface->HasCheckBox(row) && dataInterface->IsChecked(row) != target)
                on = true;
    cmdUI->Enable(on);
}

void ColorListCtrl::OnUpdateChangeColorBucket(CCmdUI* cmdUI) const
{
    cmdUI->Enable(usable());
    cmdUI->SetCheck(usable() && bucketMode ? 1 : 0);
}

// True means the id belongs to this list, not that the command changed anything; an unknown id
// answers false and is left to the caller.
bool ColorListCtrl::OnCommand(UINT id)
{
    switch (id) {
    case idAddTable: OnAddTable(); return true;
    case idDeleteTables: OnDeleteSelectedTables(); return true;
    case idMoveUp: OnMoveTableUp(); return true;
    case idMoveDown: OnMoveTableDown(); return true;
    case idBucket: OnChangeColorBucket(); return true;
    case idCheck:
    // Both commands share one path; the comparison gives true for checking and false for
    // unchecking.
    case idUncheck: SetCheckOfSelection(id == idCheck); return true;
    case idTakeColors: OnTakeColorsFromPaintView(); return true;
    default: return false;
    }
}

// Follows the same convention as OnCommand: true means the command's state was set here.
bool ColorListCtrl::OnUpdateCommand(UINT id, CCmdUI* cmdUI) const
{
    switch (id) {
    case idAddTable: OnUpdateAddTable(cmdUI); return true;
    case idDeleteTables: OnUpdateDeleteSelectedTables(cmdUI); return true;
    case idMoveUp: OnUpdateMoveTableUp(cmdUI); return true;
    case idMoveDown: OnUpdateMoveTableDown(cmdUI); return true;
    case idBucket: OnUpdateChangeColorBucket(cmdUI); return true;
    case idCheck:
    case idUncheck: OnUpdateCheckSelection(cmdUI, id == idCheck); return true;
    default: return false;
    }
}

} // namespace Kestrova
