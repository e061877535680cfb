/*
 * Shows one group of a palette as a list of coloured tiles or columns, with a swatch, a size
 * slider and a group combo around it. The data stays in the shared ColorData; each row carries an
 * entry index, which drawing, clicks and selection use to reach the colour and name. Relayout
 * arranges the children and sets the view mode, then FillItems measures, sorts and inserts the
 * rows, and Draw paints them through the tile delegate. A change made in one window goes through
 * NotifyChanged, which rebuilds the name index and resyncs the other windows on the same path.
 */
#include "pane/dockable/palette/colordatawnd.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/product/messages.h"
#include "common/property/main.h"
#include "main/celvane_app.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/colordatas.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\palette\\colordatawnd";
constexpr unsigned idBucketCursor = IDC_BUCKET;
constexpr unsigned idListCursor = IDC_EYEDROPPER;
constexpr int percentStep = 5;
// The slider counts in steps of 5 percent, so its positions 4 to 20 stand for 20 to 100 percent.
constexpr int sliderMin = 20 / percentStep;
constexpr int sliderMax = 100 / percentStep;
constexpr UINT selectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
enum : int { SB_LINEUP = 0, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM };

// Rounds halves up for values that are not negative: 297.5 gives 298.
int nearest(double v) { return int(v + 0.5); }

// The list and group that CompareItems reads during one sort.
const ColorGroup* sortGroup = nullptr;

// The two values are entry indexes taken from the item data, not row numbers. Without a group, or
// with an index outside it, the items count as equal instead of reading past the entries.
int CompareItems(LPARAM a, LPARAM b, LPARAM order)
{
    if (!sortGroup)
        return 0;
    const auto valid = [](LPARAM i) { return i >= 0 && i < LPARAM(sortGroup->entries.size()); };
    if (!valid(a) || !valid(b))
        return 0;
    return CompareColorNames(sortGroup->entries[std::size_t(a)].name, sortGroup->entries[std::size_t(b)].name,
                             int(order));
}

std::map<std::int32_t, std::int32_t> toSelection(const std::map<std::int32_t, UINT>& states)
{
    std::map<std::int32_t, std::int32_t> out;
    for (const auto& [entry, state] : states)
        out.emplace(entry, std::int32_t(state));
    return out;
}

std::map<std::int32_t, UINT> toStates(const std::map<std::int32_t, std::int32_t>& selection)
{
    std::map<std::int32_t, UINT> out;
    for (const auto& [entry, state] : selection)
        out.emplace(entry, UINT(state));
    return out;
}

// Tiles the size of the list's grid, drawn by the window; items it does not
// draw get the default drawing.
class PaletteTileDelegate : public QStyledItemDelegate {
public:
    using DrawItem = std::function<bool(QPainter&, const QRect&, int, bool, bool)>;
    // The view becomes the delegate's Qt parent and so deletes it.
    PaletteTileDelegate(DrawItem draw, QListView* view) : QStyledItemDelegate(view), draw_(std::move(draw)), view_(view)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize grid = view_->gridSize();
        return grid.isValid() ? grid : QStyledItemDelegate::sizeHint(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Saved and restored around the callback, so that the default drawing below starts from
        // the painter state Qt passed in.
        painter->save();
        const bool drawn =
            draw_(*painter, option.rect, index.data(Qt::UserRole).toInt(),
                  option.state.testFlag(QStyle::State_MouseOver), !option.state.testFlag(QStyle::State_Enabled));
        painter->restore();
        if (!drawn)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    DrawItem draw_;
    QListView* view_;
};

void refreshColorDisplays()
{
    if (AfxGetApp() == &theApp)
        theApp.RefreshColorDisplays();
}
} // namespace

// At 9 points and a scale of 1 this gives a threshold of 238, items of 48 by 24, a narrow width of
// 24, rows of 24, a slider half width of 60 and a gap of 4. The item sizes follow the point size
// alone; the other values are also scaled by the screen factors.
ColorDataMetrics ColorDataMetrics::make(int pt, float sx, float sy)
{
    ColorDataMetrics m;
    m.pt = pt;
    m.wideThreshold = nearest(238.0 * sx);
    m.baseItemSize = QSize(pt * 48 / 9, pt * 24 / 9);
    m.narrowItemWidth = pt * 48 / 18;
    m.rowHeight = nearest(double(pt * 24 / 9) * sy);
    m.sliderHalfWidth = nearest(60.0 * sx);
    m.gap = nearest(4.0 * sx);
    return m;
}

// The limit itself is still narrow: with a threshold of 238, a client of 476 is narrow and one of
// 477 is wide.
bool IsWideColorLayout(int clientWidth, int wideThreshold) { return clientWidth > 2 * wideThreshold; }

QSize ColorDataItemSize(const ColorDataMetrics& m, int viewMode)
{
    switch (viewMode) {
    case 0: return m.baseItemSize;
    case 1: return QSize(m.narrowItemWidth, m.pt * 24 / 9);
    default: return QSize(m.narrowItemWidth, m.pt * 24 / 9 + 8);
    }
}

// The percentage scales only the room for the name. With a 100 by 15 extent, 50 percent and a gap
// of 4, mode 0 turns a 48 by 24 item into 102 by 24, the name beside the swatch. Mode 1 turns a 24
// by 24 item into 58 by 39, the name below it.
QSize ColorDataTileSize(int viewMode, QSize itemSize, QSize extent, int percent, int gap)
{
    if (viewMode == 0)
        return QSize(itemSize.width() + extent.width() * percent / 100 + gap,
                     std::max(itemSize.height(), extent.height()));
    return QSize(std::max(itemSize.width(), extent.width() * percent / 100 + 2 * gap),
                 itemSize.height() + extent.height());
}

// One gap is the space between columns and the other the strip of colour right of the name; Draw
// relies on both. An item width of 24, a gap of 4 and an extent of 100 at 100 percent give 132.
// The result keeps only the low 16 bits.
int ColorDataColumnWidth(int itemWidth, int gap, int extentWidth, int percent)
{
    return int(std::uint16_t(itemWidth + 2 * gap + extentWidth * percent / 100));
}

// Codes other than the thumb and end ones keep the position passed in as current, which OnHScroll
// reads from the slider itself.
int ColorDataSliderPosition(int code, int given, int current)
{
    switch (code) {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return given;
    case SB_TOP: return sliderMin;
    case SB_BOTTOM: return sliderMax;
    default: return current;
    }
}

// Order 0 sorts ascending and order 1 descending, both ignoring case; for other values every pair
// counts as equal.
int CompareColorNames(const QString& a, const QString& b, int order)
{
    if (order == 0)
        return QString::compare(a, b, Qt::CaseInsensitive);
    if (order == 1)
        return QString::compare(b, a, Qt::CaseInsensitive);
    return 0;
}

// Neighbours with the same key form a run that is drawn without a break, and a missing neighbour
// ends the run. For keys 7, 7, 9 and a gap of 4, the middle item gets 0 above and 2 below.
ColorRunGaps ColorDataRunGaps(const std::uint16_t* previousKey, std::uint16_t key, const std::uint16_t* nextKey,
                              int gap)
{
    const int half = gap / 2;
    return {(!previousKey || *previousKey != key) ? half : 0, (!nextKey || *nextKey != key) ? half : 0};
}

std::set<ColorDataWnd*>& ColorDataWnd::instances()
{
    static std::set<ColorDataWnd*> live;
    return live;
}

ColorDataWnd::ColorDataWnd(ColorDataAccess& access)
    : BaseDataWnd(true), metrics(ColorDataMetrics::make(OS::Font::g_panelPoint, OS::dpiMulX(), OS::dpiMulY())),
      access_(access), layout_(this), swatch_(std::make_unique<D2DSpoitColorWnd>())
{
    instances().insert(this);
}

ColorDataWnd::~ColorDataWnd()
{
    if (dragging)
        ReleaseCapture();
    // Unregistered here so that NotifyChanged in another window no longer reaches this one.
    instances().erase(this);
}

bool ColorDataWnd::Create(CWnd* parent, UINT id)
{
    return BaseDataWnd::Create(parent, QStringLiteral("ColorDataWnd"), idGroupCombo, idList, id);
}

bool ColorDataWnd::isListOpen() const { return access_.isOpen(); }
// While no file is open this is the access's own empty list, so callers get a valid reference
// either way.
ColorData& ColorDataWnd::list() const { return access_.current(); }
bool ColorDataWnd::validGroup() const { return list().IsValidGroup(groupIndex); }

int ColorDataWnd::OnCreate(CREATESTRUCT* cs)
{
    if (BaseDataWnd::OnCreate(cs) == -1)
        return -1;
    // Turns 0 only as the last step of the box, so a child that could not be created, or an error
    // on the way, makes the creation fail.
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        font_ = QFont(QString::fromStdWString(OS::Font::g_regularName));
        // One point below the panel font but never under 6; ApplyViewMode uses this font for modes
        // 1 and 2.
        font_.setPointSize(std::max(6, OS::Font::g_panelPoint - 1));
        bucketCursor_ = AfxLoadCursor(idBucketCursor);
        listCursor_ = AfxLoadCursor(idListCursor);
        if (!swatch_->Create(this, idSwatch) || !slider_.Create(this, idSlider))
            return;
        slider_.widget()->setFont(OS::Font::g_panel);
        slider_.widget()->setFocusPolicy(Qt::StrongFocus);
        slider_.SetRange(sliderMin, sliderMax, false);
        slider_.SetPos(100 / percentStep);
        slider_.widget()->show();
        ListCtrl& l = items();
        l.SetView(LV_VIEW_TILE);
        if (auto* v = qobject_cast<QListView*>(l.view()))
            v->setItemDelegate(
                new PaletteTileDelegate([this](QPainter& painter, const QRect& rect, int item, bool hot,
                                               bool disabled) { return Draw(painter, rect, item, hot, disabled); },
                                        v));
        installDragStart();
        // The first palette pane above takes the list's right clicks.
        for (const QWidget* w = widget()->parentWidget(); w; w = w->parentWidget())
            if (auto* pane = dynamic_cast<PalettePanel*>(CWnd::FromWidget(w))) {
                l.SetOwner(pane);
                break;
            }
        result = 0;
    });
    return result;
}

void ColorDataWnd::OnSize(UINT type, int cx, int cy)
{
    BaseDataWnd::OnSize(type, cx, cy);
    // Sizes can arrive before the widget exists.
    if (widget())
        Relayout();
}

void ColorDataWnd::Relayout()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const CRect client = RowLayout::clientRectOf(*this);
        // Leaves before the remembered rectangle and mode change, so a first layout or a mode
        // switch in an empty window is made up for at the next real size.
        if (client.IsRectEmpty())
            return;
        const bool wide = IsWideColorLayout(client.Width(), metrics.wideThreshold);
        // The rows are rebuilt only when there are none yet or when the mode or the wide state
        // changed; otherwise a new size just moves them.
        const bool build = layout_.rowCount() == 0 || viewMode != appliedViewMode || int(wide) != wideLayout;
        if (!build && client == layoutRect)
            return;
        // Must be compared before layoutRect takes the new rectangle.
        const bool widthChanged = client.Width() != layoutRect.Width();
        layoutRect = client;
        wideLayout = int(wide);
        appliedViewMode = viewMode;
        if (build) {
            layout_.Clear();
            // With the 9 point metrics this is 238 - 60 - 4 = 174, which leaves the full slider
            // width of 120 in the wide row.
            const int swatchWidth = metrics.wideThreshold - metrics.sliderHalfWidth - metrics.gap;
            if (wide) {
                layout_.AddRow(severalRow({swatch_.get(), &slider_, &combo()}, LayoutRow::FixedFromLeft,
                                          metrics.rowHeight, {swatchWidth, 2 * metrics.sliderHalfWidth}));
            } else {
                layout_.AddRow(
                    severalRow({swatch_.get(), &slider_}, LayoutRow::FixedThenRest, metrics.rowHeight, {swatchWidth}));
                layout_.AddRow(singleRow(&combo(), LayoutRow::Top, combo().widget()->sizeHint().height()));
            }
            layout_.AddRow(fillRow(&items(), ListHeight(1)));
            ApplyViewMode();
        }
        layout_.SetRect(client);
        // The list already has its new size when it is refilled. Mode 2 fills columns from top to
        // bottom, so a change of width alone needs no refill there.
        if (build || (widthChanged && viewMode != 2))
            RefillKeepingSelection();
    });
}

// Takes the taller of the nominal item and the first real row, as mode 1 adds the text height to
// its tiles. With frames adding up to 2 and rows of 39, three lines need 119; fewer than one line
// counts as one.
int ColorDataWnd::ListHeight(int lines) const
{
    auto& list = const_cast<ColorDataWnd*>(this)->items();
    int frame = 0, tile = itemSize.height();
    if (const auto* box = qobject_cast<const QFrame*>(list.widget()))
        frame += 2 * box->frameWidth();
    if (const QAbstractItemView* view = list.view()) {
        frame += 2 * view->frameWidth();
        if (view->model() && view->model()->rowCount() > 0)
            tile = std::max(tile, view->visualRect(view->model()->index(0, 0)).height());
    }
    return frame + std::max(lines, 1) * std::max(tile, 1);
}

int ColorDataWnd::LeastHeight() const { return layout_.FixedHeight() + ListHeight(1); }

int ColorDataWnd::FullHeight() const
{
    auto& list = const_cast<ColorDataWnd*>(this)->items();
    const QAbstractItemView* view = list.view();
    const int count = view && view->model() ? view->model()->rowCount() : 0;
    // Mode 2 scrolls sideways and an empty list has nothing to unfold, so both ask for no more
    // than the least height.
    if (viewMode == 2 || count == 0 || !view)
        return LeastHeight();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    // Every line shown needs no scroll bar: the view's whole width.
    const int across = view->width() - 2 * view->frameWidth();
    // Rounded up to whole lines: a width of 300 and tiles of 58 fit 5 to a line, so 10 items take
    // 2 lines and 11 take 3.
    const int perLine = std::max(1, across / std::max(first.width(), 1));
    return layout_.FixedHeight() + ListHeight((count + perLine - 1) / perLine);
}

bool ColorDataWnd::ShowsMoreWithMoreHeight() const
{
    auto& list = const_cast<ColorDataWnd*>(this)->items();
    const QAbstractItemView* view = list.view();
    const int count = view && view->model() ? view->model()->rowCount() : 0;
    // The tile modes answer through FullHeight; only the columns of mode 2 use any extra height to
    // show more.
    if (viewMode != 2 || count == 0)
        return false;
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const int across = view->width() - 2 * view->frameWidth();
    // True when one line of columns cannot hold all items. With a width of 300 and columns of 132,
    // two fit, so three items would gain from more height.
    return count > std::max(1, across / std::max(first.width(), 1));
}

void ColorDataWnd::ApplyViewMode()
{
    ListCtrl& l = items();
    // Set before any refill, because the tile and column sizes are computed from it.
    itemSize = ColorDataItemSize(metrics, viewMode);
    l.SetView(viewMode == 2 ? LV_VIEW_LIST : LV_VIEW_TILE);
    if (auto* v = qobject_cast<QListView*>(l.view())) {
        // Mode 2 fills columns and scrolls sideways; the tiles fill rows.
        v->setFlow(viewMode == 2 ? QListView::TopToBottom : QListView::LeftToRight);
        v->setMovement(QListView::Static);
        v->setWrapping(true);
        v->setUniformItemSizes(true);
        v->setResizeMode(QListView::Adjust);
    }
    l.widget()->setFont(viewMode == 0 ? OS::Font::g_panel : font_);
    // FillItems measures names with the widget's font while Draw paints with the view's, so the
    // two must be the same.
    if (QAbstractItemView* v = l.view())
        v->setFont(l.widget()->font());
    // Each mode keeps its own scale, so the slider moves to the one that belongs to the new mode.
    slider_.SetPos(scalePercent[std::size_t(std::clamp(viewMode, 0, 2))] / percentStep);
}

void ColorDataWnd::FillGroupCombo()
{
    combo().ResetContent();
    const ColorData& data = list();
    for (std::size_t g = 0; g < data.groups.size(); ++g)
        if (!data.groups[g].entries.empty()) {
            const int at = combo().AddString(data.groups[g].name);
            // Empty groups get no row, so rows and group numbers can differ: if only group 1 of
            // three is empty, row 1 carries group 2.
            combo().SetItemData(at, std::uintptr_t(g));
        }
    SelectGroupInCombo();
}

void ColorDataWnd::SelectGroupInCombo()
{
    // Cleared first, because a current group without entries has no row to select and the combo
    // then shows none.
    combo().SetCurSel(-1);
    if (list().groups.empty())
        return;
    list().ClampGroupIndex(groupIndex);
    for (int i = 0; i < combo().GetCount(); ++i)
        if (combo().GetItemData(i) == std::uintptr_t(groupIndex)) {
            combo().SetCurSel(i);
            return;
        }
}

void ColorDataWnd::Rebuild(const std::map<std::int32_t, UINT>& selection)
{
    // The combo comes first: filling it brings groupIndex into range, and FillItems reads that
    // index.
    FillGroupCombo();
    FillItems(selection, selectedAndFocused);
}

// Replaces all rows with the named entries of the current group. The selection maps entry indexes,
// not rows, to their state, so it stays right whatever the sort order. Without a valid group the
// list ends up empty.
void ColorDataWnd::FillItems(const std::map<std::int32_t, UINT>& selection, UINT stateMask)
{
    ListCtrl& l = items();
    if (!l.widget())
        return;
    l.suppressPaint = true;
    QAbstractItemView* v = l.view();
    // The row in the top left corner is remembered before the rows go, so that the list can be
    // scrolled back to it.
    const QModelIndex topIndex = v ? v->indexAt(QPoint(1, 1)) : QModelIndex();
    const int top = topIndex.isValid() ? topIndex.row() : 0;
    {
        const UpdatesOff refill(l.widget());
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
            l.itemCursor.reset();
            ListItems rows;
            QSize extent;
            if (validGroup()) {
                l.itemCursor = bucketMode ? bucketCursor_ : listCursor_;
                // One line of text: the extent is the widest advance by the
                // font's line height (laying every name out as a line of text
                // took most of a refill).
                const QFont font = l.widget()->font();
                const QFontMetrics fm(font);
                const ColorGroup& group = list().GetGroup(groupIndex);
                // Measured widths hold for one font only, so a new font drops them. They are also
                // dropped when too many have gathered from other groups or old names: above 4096
                // for a group of up to 1024 entries, above 8000 for one of 2000.
                if (font != advanceFont_ || nameAdvances_.size() > 4 * std::max<qsizetype>(group.count(), 1024)) {
                    nameAdvances_.clear();
                    advanceFont_ = font;
                }
                for (std::int32_t i = 0; i < group.count(); ++i) {
                    const QString& name = group.entries[std::size_t(i)].name;
                    // Entries without a name get no row but still count in the index, so row and
                    // entry numbers can differ even before sorting.
                    if (name.isEmpty())
                        continue;
                    auto known = nameAdvances_.constFind(name);
                    if (known == nameAdvances_.constEnd())
                        known = nameAdvances_.insert(name, fm.horizontalAdvance(name));
                    extent = extent.expandedTo(QSize(*known, fm.height()));
                    const int at = rows.insert(i, name, i);
                    // The entry index travels with the row through the sort; it is how clicks,
                    // drawing and CompareItems find the entry again.
                    rows.at(at).data = i;
                    if (const auto found = selection.find(i); found != selection.end())
                        rows.setState(at, found->second, stateMask);
                }
            }
            // Sorted before they go in, so the view is built once.
            const bool named = rows.count() > 0 && extent.width() > 0;
            if (named) {
                // CompareItems takes no group argument, so the group is set just for the sort and
                // cleared after it, leaving no pointer to a group that may later go away.
                sortGroup = &list().GetGroup(groupIndex);
                rows.sort(&CompareItems, LPARAM(sortOrder));
                sortGroup = nullptr;
            }
            // The rows go in before the sizes are set, as SetColumnWidth looks at the item count
            // and scrolls to the first item.
            l.ReplaceItems(std::move(rows));
            if (named) {
                if (viewMode == 2)
                    SetColumnWidth(extent);
                else
                    SetTileSize(extent);
                // Kept so that the slider can change the column width in mode 2 without measuring
                // the names again.
                textExtent = extent;
            }
        });
    }
    // Row 0 needs no scrolling, and a remembered row beyond the new end is dropped.
    if (v && top > 0 && top < l.GetItemCount())
        v->scrollTo(v->model()->index(top, 0), QAbstractItemView::PositionAtTop);
    l.suppressPaint = false;
    l.Invalidate(true);
}

void ColorDataWnd::SetTileSize(QSize extent)
{
    items().SetTileSize(
        ColorDataTileSize(viewMode, itemSize, extent, scalePercent[std::size_t(viewMode)], metrics.gap));
}

void ColorDataWnd::SetColumnWidth(QSize extent)
{
    ListCtrl& l = items();
    // Back to the first item before the columns change their width, since the scroll position
    // belongs to the old width.
    if (l.GetItemCount() > 0)
        l.EnsureVisible(0, true);
    const int width = ColorDataColumnWidth(itemSize.width(), metrics.gap, extent.width(), scalePercent[2]);
    l.SetTileSize(QSize(width, itemSize.height()));
}

void ColorDataWnd::SortItems()
{
    if (!validGroup())
        return;
    sortGroup = &list().GetGroup(groupIndex);
    items().SortItems(&CompareItems, LPARAM(sortOrder));
    sortGroup = nullptr;
}

void ColorDataWnd::RefillKeepingSelection()
{
    // The selected and focused states are read from the old rows before FillItems replaces them.
    FillItems(items().GetItemsByState(selectedAndFocused), selectedAndFocused);
}

// Finds the row by its entry index, since sorting moves rows. A valid entry gets its new name, and
// one that no longer exists loses its row. A changed colour needs only the repaint at the end,
// because Draw reads it from the list.
void ColorDataWnd::UpdateItem(std::int32_t entry)
{
    ListCtrl& l = items();
    l.suppressPaint = true;
    if (validGroup())
        for (int i = 0; i < l.GetItemCount(); ++i) {
            if (std::int32_t(l.GetItemData(i)) != entry)
                continue;
            if (list().IsValidEntry(groupIndex, entry)) {
                const QString& name = list().GetGroup(groupIndex).entries[std::size_t(entry)].name;
                if (l.GetItemText(i, 0) != name)
                    l.SetItemText(i, 0, name);
            } else {
                l.DeleteItem(i);
            }
            // An entry has one row at most, and deleting it has shifted the rows behind it, so the
            // loop must not go on.
            break;
        }
    l.suppressPaint = false;
    l.Invalidate(true);
}

// Works only with exactly one selected item that also has the focus. In bucket mode the click
// writes the chosen tool colour into the entry; otherwise it sends the entry's colour to the main
// window.
void ColorDataWnd::OnClick()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        ListCtrl& l = items();
        if (!validGroup() || l.GetSelectedCount() != 1)
            return;
        const int item = l.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
        if (item < 0)
            return;
        const auto entry = std::int32_t(l.GetItemData(item));
        if (!list().IsValidEntry(groupIndex, entry))
            return;
        if (bucketMode) {
            // The state before the change is recorded without advancing the history and the state
            // after it with an advance, which happens only if SetEntryColor reports a change.
            RecordState(false);
            if (list().SetEntryColor(groupIndex, entry, Property::theProp.toolOptions.select.get().value)) {
                RecordState(true);
                UpdateItem(entry);
                NotifyChanged();
            }
            return;
        }
        const std::uint32_t colour = list().GetGroup(groupIndex).entries[std::size_t(entry)].color;
        if (IsReservedColor(colour))
            return;
        // Posted rather than sent, so the main window handles the colour after this click has been
        // dealt with.
        if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd())
            app->GetMainWnd()->PostMessage(WM_PICKED_COLOR, WPARAM(colour), 0);
    });
}

void ColorDataWnd::OnGroupSelChange()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int sel = combo().GetCurSel();
        // Choosing the group already shown does nothing, which keeps the selection and scroll
        // position.
        if (sel < 0 || std::int32_t(combo().GetItemData(sel)) == groupIndex)
            return;
        groupIndex = std::int32_t(combo().GetItemData(sel));
        // The old selection is not carried over: its entry indexes would name other colours in the
        // new group.
        FillItems({}, selectedAndFocused);
        list().BuildNameIndex(groupIndex);
        refreshColorDisplays();
    });
}

void ColorDataWnd::OnHScroll(int code, int position)
{
    const int pos = ColorDataSliderPosition(code, position, slider_.GetPos());
    // Stored as a percentage for the current mode alone: position 12 gives 60.
    scalePercent[std::size_t(std::clamp(viewMode, 0, 2))] = pos * percentStep;
    // In mode 2 only the column width changes, so the rows stay; the tile modes go through a
    // refill, which sets the new tile size.
    if (viewMode == 2)
        SetColumnWidth(textExtent);
    else
        FillItems({}, selectedAndFocused);
    if (QAbstractItemView* v = items().view())
        v->setFocus();
}

void ColorDataWnd::SetViewMode(int mode)
{
    if (mode == viewMode)
        return;
    viewMode = mode;
    // Relayout sees that the mode differs from appliedViewMode and rebuilds the rows, fonts and
    // items from there.
    Relayout();
}

void ColorDataWnd::SetSortOrder(int order)
{
    if (order == sortOrder)
        return;
    sortOrder = order;
    SortItems();
}

// Returns false, with the items untouched, when there is no valid group or the list reports
// nothing refreshed. The selection is handed over as entry indexes for RefreshKeepingSelection to
// work on and is put back with the rebuilt rows.
bool ColorDataWnd::Refresh()
{
    list().ClampGroupIndex(groupIndex);
    if (!validGroup())
        return false;
    auto selection = toSelection(items().GetItemsByState(LVIS_SELECTED));
    if (!list().RefreshKeepingSelection(groupIndex, selection))
        return false;
    // The group is checked again because the refresh may have changed the groups; without a valid
    // one the selection is dropped.
    Rebuild(validGroup() ? toStates(selection) : std::map<std::int32_t, UINT>());
    NotifyChanged();
    // Recorded last, as RecordState reads the selection back from the rebuilt items.
    RecordState(false);
    return true;
}

void ColorDataWnd::RecordState(bool advance)
{
    // The history belongs to the shared list, so windows on the same palette add to the same one.
    list().history.Push(list().groups, groupIndex, toSelection(items().GetItemsByState(LVIS_SELECTED)), advance);
}

void ColorDataWnd::NotifyChanged()
{
    list().BuildNameIndex(groupIndex);
    // Goes through a copy, so the loop does not depend on the set staying unchanged while other
    // windows resync. Resync itself does not notify, so the windows do not call each other in a
    // circle.
    for (ColorDataWnd* other : std::vector<ColorDataWnd*>(instances().begin(), instances().end()))
        if (other != this && other->isListOpen() && isListOpen() && other->list().path == list().path)
            other->Resync();
    refreshColorDisplays();
}

void ColorDataWnd::Resync()
{
    list().ClampGroupIndex(groupIndex);
    if (validGroup()) {
        // Taken as names and before the rebuild: an edit elsewhere may have moved the entries, so
        // the old indexes could select the wrong ones.
        const std::vector<QString> texts = items().GetSelectedTexts();
        Rebuild({});
        items().SelectByTexts(texts);
    } else {
        Rebuild({});
    }
    list().BuildNameIndex(groupIndex);
}

// Refills only the other windows' combos and leaves their items and selection alone.
void ColorDataWnd::NotifyGroupsChanged()
{
    for (ColorDataWnd* other : instances())
        if (other != this && other->isListOpen() && isListOpen() && other->list().path == list().path)
            other->FillGroupCombo();
}

// Leaves both outputs untouched and returns false while no file is open.
bool ColorDataWnd::GetState(fos::wpath_class& path, PaletteTabState& state) const
{
    if (!isListOpen())
        return false;
    path = list().path;
    state.sortOrder = sortOrder;
    state.viewMode = viewMode;
    state.scalePercent = scalePercent;
    state.groupIndex = 0;
    state.topIndex = 0;
    const ListCtrl& l = const_cast<ColorDataWnd*>(this)->items();
    // An empty list, or a recovery in progress, stores group 0 and row 0 instead of the current
    // place.
    if (l.GetItemCount() > 0 && !theApp.recoveryRunning) {
        state.groupIndex = groupIndex;
        if (QAbstractItemView* v = l.view()) {
            const QModelIndex top = v->indexAt(QPoint(1, 1));
            state.topIndex = top.isValid() ? top.row() : 0;
        }
    }
    return true;
}

void ColorDataWnd::SetState(const PaletteTabState& state)
{
    sortOrder = state.sortOrder;
    // The mode indexes scalePercent, which has no entry for a value outside 0 to 2.
    viewMode = std::clamp(state.viewMode, 0, 2);
    // Kept within the slider's range: 10 becomes 20 and 250 becomes 100.
    for (std::size_t i = 0; i < scalePercent.size(); ++i)
        scalePercent[i] = std::clamp(state.scalePercent[i], sliderMin * percentStep, sliderMax * percentStep);
    groupIndex = state.groupIndex;
    list().ClampGroupIndex(groupIndex);
    // Forgetting the old rectangle keeps Relayout from stopping early when the window's size has
    // not changed.
    layoutRect = CRect();
    Relayout();
    Rebuild({});
    ListCtrl& l = items();
    // Scrolling has to wait for the rebuild, because the row must exist by then.
    if (state.topIndex > 0 && state.topIndex < l.GetItemCount())
        if (QAbstractItemView* v = l.view())
            v->scrollTo(v->model()->index(state.topIndex, 0), QAbstractItemView::PositionAtTop);
    list().BuildNameIndex(groupIndex);
    refreshColorDisplays();
}

void ColorDataWnd::SetLabel(const QString& text) { swatch_->SetLabel(text); }

ColorDataWnd* ColorDataWnd::FindDropTarget(QPoint screenPoint, std::int32_t group, const ColorData* data)
{
    // The group being dragged from is no target. Comparing addresses is enough to recognise it,
    // since windows on one path share a single ColorData.
    if (!isListOpen() || (group == groupIndex && data == &list()))
        return nullptr;
    const QWidget* w = items().widget();
    if (!w || !QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
        return nullptr;
    return this;
}

int ColorDataWnd::HelpHitTest(QPoint screenPoint) const
{
    auto* self = const_cast<ColorDataWnd*>(this);
    const std::pair<CWnd*, UINT> children[] = {{swatch_.get(), idSwatch},
                                               {&self->slider_, idSlider},
                                               {&self->combo(), idGroupCombo},
                                               {&self->items(), idList}};
    for (const auto& [wnd, id] : children) {
        const QWidget* w = wnd->widget();
        // Adding 0x10000 keeps a hit apart from the 0 that means no child: an id of 5 would give
        // 65541.
        if (w && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return int(0x10000 + id);
    }
    return 0;
}

bool ColorDataWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (commandId(wParam) == idGroupCombo && commandCode(wParam) == CBN_SELCHANGE) {
        OnGroupSelChange();
        return true;
    }
    return BaseDataWnd::OnCommand(wParam, lParam);
}

bool ColorDataWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == idList && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        if (header->code == NM_CLICK)
            OnClick();
        else
            OnDblClk();
        *result = 0;
        return true;
    }
    return BaseDataWnd::OnNotify(wParam, lParam, result);
}

LRESULT ColorDataWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    // Only scroll messages from this window's own slider are taken. The low 16 bits of wParam hold
    // the code and the bits above them the position.
    if (message == WM_HSCROLL && slider_.widget() && HWND(lParam) == slider_.GetSafeHwnd()) {
        OnHScroll(int(wParam & 0xFFFF), int(wParam >> 16));
        return 0;
    }
    return BaseDataWnd::WindowProc(message, wParam, lParam, payload);
}

// Returns false for a row it cannot match to an entry, and the delegate then uses the default
// drawing. Otherwise it paints the state's background, the swatch and the name, in that order, so
// the colour lies over the background.
bool ColorDataWnd::Draw(QPainter& painter, const QRect& rect, int item, bool hot, bool disabled)
{
    if (!isListOpen() || !validGroup() || rect.isEmpty())
        return false;
    ListCtrl& l = items();
    const auto entry = std::int32_t(l.GetItemData(item));
    if (!list().IsValidEntry(groupIndex, entry))
        return false;
    const ColorGroup& group = list().GetGroup(groupIndex);
    const ColorEntry& e = group.entries[std::size_t(entry)];
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    const QColor colour(int(e.color & 0xFF), int((e.color >> 8) & 0xFF), int((e.color >> 16) & 0xFF));
    const bool selected = l.GetItemState(item, LVIS_SELECTED) != 0;
    // The inner view takes the keyboard focus when there is one, so it decides how a selected item
    // looks.
    const QWidget* focusTaker = l.view() ? static_cast<const QWidget*>(l.view()) : l.widget();
    const ListItemState state = ListItemStateOf(disabled, hot, selected, focusTaker->hasFocus());
    const QWidget* w = l.view() ? l.view()->viewport() : l.widget();
    const QPalette& pal = w->palette();
    painter.save();
    DrawListItemState(painter, rect, state, selected, w);
    painter.setPen(ListItemTextColor(state, selected, pal));
    painter.setFont(l.view() ? l.view()->font() : l.widget()->font());
    const int gap = metrics.gap;
    const QString text = l.GetItemText(item, 0);
    // In a state the swatch leaves the item's edge to the state's looks.
    const bool inState = state != ListItemState::None;
    if (viewMode == 0) {
        if (inState)
            painter.setClipRect(rect.adjusted(2, 2, -2, -2));
        // An item width of 48 and a gap of 4 make a swatch of 44, with the name starting at 48.
        painter.fillRect(QRect(rect.left(), rect.top(), itemSize.width() - gap, rect.height()), colour);
        const QRect t = rect.adjusted(itemSize.width(), 0, 0, 0);
        painter.drawText(t, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, t.width()));
    } else if (viewMode == 1) {
        if (inState)
            painter.setClipRect(rect.adjusted(2, 2, -2, -2));
        // With an item height of 24 and a gap of 4 the swatch is 20 high and the name starts right
        // below it.
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), itemSize.height() - gap), colour);
        const QRect t = rect.adjusted(0, itemSize.height() - gap, 0, 0);
        painter.drawText(t, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, t.width()));
    } else {
        if (hot)
            painter.setClipRect(rect.adjusted(1, 1, -1, -1));
        // Looks at the neighbouring row in display order, not the neighbouring entry, because runs
        // form among the rows as sorted. It returns false past either end of the list.
        auto keyAt = [&](int at, std::uint16_t& key) {
            if (at < 0 || at >= l.GetItemCount())
                return false;
            const auto other = std::int32_t(l.GetItemData(at));
            if (!list().IsValidEntry(groupIndex, other))
                return false;
            key = group.entries[std::size_t(other)].nameKey;
            return true;
        };
        std::uint16_t previous = 0;
        std::uint16_t next = 0;
        const bool hasPrevious = keyAt(item - 1, previous);
        const bool hasNext = keyAt(item + 1, next);
        const ColorRunGaps g =
            ColorDataRunGaps(hasPrevious ? &previous : nullptr, e.nameKey, hasNext ? &next : nullptr, gap);
        // The last gap of the cell stays free as the space between columns.
        const QRect r = rect.adjusted(0, 0, -gap, 0);
        const int h = rect.height() - g.top - g.bottom;
        painter.fillRect(QRect(rect.left(), rect.top() + g.top, itemSize.width(), h), colour);
        // The bar above the name is drawn only where a run begins and the one below only where it
        // ends, so rows with the same key join into one frame of colour.
        if (g.top == gap / 2)
            painter.fillRect(QRect(rect.left(), rect.top() + g.top, r.width(), gap), colour);
        // QRect's bottom() is the last pixel inside, hence the 1. For a row of 32 from 0, with a
        // gap of 4 and 2 left free, the bar covers 26 to 29.
        if (g.bottom == gap / 2)
            painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - g.bottom - gap, r.width(), gap), colour);
        // Closes the frame on the right. In a cell 132 wide with a gap of 4 the strip covers 124
        // to 127, which leaves 24 to 123 for the name, just the 100 that ColorDataColumnWidth
        // allowed.
        painter.fillRect(QRect(r.right() + 1 - gap, rect.top() + g.top, gap, h), colour);
        const QRect t = r.adjusted(itemSize.width(), 0, -gap, 0);
        painter.drawText(t, Qt::AlignHCenter | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, t.width()));
    }
    painter.restore();
    // The caret item of a list that has the keyboard focus wears the focus
    // frame, outside the state's clip.
    if (l.GetItemState(item, LVIS_FOCUSED) && ListShowsFocusFrame(focusTaker))
        DrawListFocusFrame(painter, rect, pal);
    return true;
}

} // namespace Kestrova
