// The table window's layout: its five areas, strips, splitter bars and cel column by its size.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/property/convert_panel.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
// Handed with __LINE__ to the error ladder block around the layout pass.
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";

// Between the windows of a row, and after a strip of one window.
constexpr int rowGap = 2;

// Showing and placing are separate: the builders call this for windows that their current form
// leaves out, which would otherwise stay visible at their old place.
void setShown(CWnd* wnd, bool show)
{
    if (wnd && wnd->widget())
        wnd->widget()->setVisible(show);
}

// Cuts upper at share of its height: upper keeps the part above, bar is the
// splitter bar under it, lower what is left below the bar. Where the height
// holds both, upper keeps at least upperLeast and lower lowerLeast, so a
// share never takes a list below its line; else upper keeps its least.
void splitAt(CRect& upper, float share, int barHeight, CRect& bar, CRect& lower, int upperLeast = 0, int lowerLeast = 0)
{
    // Kept before upper is shortened, as lower still has to reach down to it.
    const int bottom = upper.bottom;
    const int height = upper.Height();
    // With height 200, share 0.5, a bar of 4 and leasts of 60 and 120, the share asks for 100 but
    // only 76 leave lower its 120. At height 150 that limit falls to 26, and the next line lifts
    // it to upper's 60, leaving lower 86.
    int part = std::min(int(float(height) * share), height - barHeight - lowerLeast);
    // Upper never grows past the height. If it takes all of it, the bar and lower start at or
    // below the old bottom and lower's height turns negative, which placeAreas evens out.
    part = std::max(part, std::min(upperLeast, height));
    upper.bottom = upper.top + part;
    bar = CRect(upper.left, upper.bottom, upper.right, upper.bottom + barHeight);
    lower = CRect(upper.left, bar.bottom, upper.right, bottom);
}

// The height of lines whole lines of a list (-1: every line its items
// take with the list's window width wide, -1: as wide as it is), the
// frames of its window and its view included; tile: the line's height
// while the list has no item to measure. A list of colour tiles holds the
// tiles a line that width gives them, as it fits its tiles there.
int listHeight(const ListCtrl& list, int lines, int tile, int width = -1)
{
    if (list.GetSafeHwnd() == nullHwnd)
        return 0;
    const auto* box = qobject_cast<const QFrame*>(list.widget());
    const QAbstractItemView* view = list.view();
    // Both frames count twice, once for the top and once for the bottom; the same sum is taken off
    // the width below.
    const int frame = 2 * ((box ? box->frameWidth() : 0) + (view ? view->frameWidth() : 0));
    const int count = view && view->model() ? view->model()->rowCount() : 0;
    int perLine = 1;
    if (count > 0) {
        // The first item stands for all: its height is the line and its width, for a plain list,
        // the tile.
        const QRect first = view->visualRect(view->model()->index(0, 0));
        if (first.height() > 0)
            tile = first.height();
        const int across = (width >= 0 ? width : list.widget()->width()) - frame;
        int tileWidth = first.width();
        // The item's present width belongs to the present window. For a width that is only asked
        // about, the colour tiles must be sized again or the count per line would be wrong.
        if (const auto* tiles = dynamic_cast<const ColorListCtrl*>(&list); tiles && tiles->dataInterface)
            tileWidth = ColorTileWidth(across - 1, tiles->scrollBarWidth, tiles->baseTileWidth,
                                       tiles->dataInterface->GetTileDivisor());
        if (tileWidth > 0 && across > 0)
            perLine = std::max(1, across / tileWidth);
    }
    if (lines < 0)
        lines = std::max(1, (count + perLine - 1) / perLine);
    return frame + lines * std::max(tile, 1);
}
} // namespace

// Gives the index in m_splitterRects of the bar under the point, or -1. Bar 0 lies between the
// table and the cel names, bar 1 between the names and the numbers; a bar that the present layout
// lacks is an empty rectangle and is skipped.
int ConvertDataWnd::HitTestSplitter(CPoint point) const
{
    for (int i = 0; i < 2; ++i)
        if (!m_splitterRects[std::size_t(i)].IsRectEmpty() &&
            m_splitterRects[std::size_t(i)].PtInRect(point.x, point.y))
            return i;
    return -1;
}

// Fills the live options layout and returns its height. The condition for showing the two checks
// must stay the one under which addOptionRows adds them, or a check would be visible without a
// row.
int ConvertDataWnd::buildOptions(int width, float columnWidth, float& columns)
{
    RowLayout& layout = m_layouts[OptionsArea];
    layout.Clear();
    const bool show = m_data->targetMode >= 2 && *m_mode != 0;
    setShown(m_outputCheck.get(), show);
    setShown(m_saveCloseCheck.get(), show);
    return addOptionRows(layout, width, columnWidth, columns);
}

// Only adds rows and never shows or hides a window, so blockHeightsAt can run it on a scratch
// layout to measure another width.
int ConvertDataWnd::addOptionRows(RowLayout& layout, int width, float columnWidth, float& columns)
{
    // No rows and no height; columns keeps the default that the caller put in.
    if (m_data->targetMode < 2 || *m_mode == 0)
        return 0;
    if (m_saveCloseCheckWidth + m_outputCheckWidth + 2 < width) {
        layout.AddRow(singleRow(m_saveCloseCheck.get(), LayoutRow::Left, m_saveCloseCheckWidth, 4, m_checkHeight));
        layout.AddRow(singleRow(m_outputCheck.get(), LayoutRow::Left, m_outputCheckWidth, rowGap, m_checkHeight));
        // The strip's width in button columns, which splitOffStrips compares with the window's:
        // checks of 90 and 110 with a column of 80 give 2.5.
        columns = float(m_saveCloseCheckWidth + m_outputCheckWidth) / columnWidth;
        return m_checkHeight;
    }
    layout.AddRow(singleRow(m_outputCheck.get(), LayoutRow::Top, m_checkHeight, rowGap));
    layout.AddRow(singleRow(m_saveCloseCheck.get(), LayoutRow::Top, m_checkHeight, rowGap));
    columns = float(std::max(m_saveCloseCheckWidth, m_outputCheckWidth)) / columnWidth;
    return 2 * m_checkHeight;
}

// Fills the live buttons layout and keeps its height for splitOffStrips. The windows shown here
// must be the ones that addButtonRows puts into rows for the same kind and target.
void ConvertDataWnd::buildButtons(int width, float columnWidth, float& columns)
{
    RowLayout& layout = m_layouts[ButtonsArea];
    layout.Clear();
    m_buttonsHeight = addButtonRows(layout, width, columnWidth, columns);
    const int kind = *m_mode;
    const int target = m_data->targetMode;
    const bool search = target != 0;
    setShown(m_applyButton.get(), target == 0 || kind != 0);
    setShown(m_findPrevButton.get(), search);
    setShown(m_findNextButton.get(), search);
    setShown(m_applyAllButton.get(), search && kind != 0);
    setShown(m_previewCheck.get(), kind != 0);
    setShown(&m_labelBorder, kind == 2);
    setShown(&m_borderCombo, kind == 2);
}

// Chooses the widest form that fits, adds its rows and returns their height. Like addOptionRows it
// leaves visibility alone, as it also measures. Forms that do not set columns keep the caller's
// default.
int ConvertDataWnd::addButtonRows(RowLayout& layout, int width, float columnWidth, float& columns)
{
    const int kind = *m_mode;
    const int target = m_data->targetMode;
    CWnd* prev = m_findPrevButton.get();
    CWnd* next = m_findNextButton.get();
    CWnd* apply = m_applyButton.get();
    CWnd* all = m_applyAllButton.get();
    CWnd* preview = m_previewCheck.get();
    CWnd* label = &m_labelBorder;
    CWnd* combo = &m_borderCombo;
    CWnd* fill0 = m_fillers[0].get();
    CWnd* fill1 = m_fillers[1].get();
    const int buttonWidth = m_buttonWidth, buttonHeight = m_buttonHeight;
    // Two buttons in a row of their own share a narrow window.
    const int pairWidth = 2 * buttonWidth + 2 < width ? buttonWidth : (width - 2) / 2;
    // Two windows of one width at the right of a row: a blank filler takes
    // the rest.
    auto pairRight = [&](CWnd* filler, CWnd* a, CWnd* b, int height, int w, std::uint32_t edge) {
        layout.AddRow(severalRow({filler, a, b}, LayoutRow::FixedFromRight, height, {w, w}, rowGap, edge));
    };
    auto previewAtLeft = [&] {
        layout.AddRow(singleRow(preview, LayoutRow::Left, m_previewCheckWidth, rowGap, m_checkHeight));
    };
    auto borderAtLeft = [&] {
        layout.AddRow(singleRow(label, LayoutRow::Left, m_borderLabelWidth, rowGap, m_labelHeight));
        layout.AddRow(singleRow(combo, LayoutRow::Left, m_borderComboWidth, rowGap, m_comboHeight));
    };
    auto buttonsAtRight = [&](std::initializer_list<CWnd*> buttons) {
        for (CWnd* b : buttons)
            layout.AddRow(singleRow(b, LayoutRow::Right, buttonWidth, rowGap, buttonHeight));
    };
    int height = buttonHeight;
    if (target == 0) {
        if (kind == 0) {
            layout.AddRow(singleRow(apply, LayoutRow::Right, buttonWidth, 0));
            columns = 1;
        } else if (kind == 1) {
            buttonsAtRight({apply});
            previewAtLeft();
        } else {
            const int oneRowWidth = m_previewCheckWidth + m_borderLabelWidth + m_borderComboWidth + buttonWidth + 6;
            const int rowHeight = std::max(buttonHeight, m_comboHeight) + 2;
            if (oneRowWidth < width) {
                previewAtLeft();
                borderAtLeft();
                buttonsAtRight({apply});
                height = rowHeight;
            } else {
                layout.AddRow(singleRow(preview, LayoutRow::Top, m_checkHeight, rowGap));
                borderAtLeft();
                // Beside the border's label and combo the button shrinks to what is left: at width
                // 200 with 50 and 60 taken, a button of 90 gets 84.
                layout.AddRow(singleRow(apply, LayoutRow::Right,
                                        std::min(buttonWidth, width - m_borderLabelWidth - m_borderComboWidth - 6),
                                        rowGap, buttonHeight));
                height = m_checkHeight + rowHeight;
            }
        }
    } else if (kind == 0) {
        pairRight(fill0, prev, next, buttonHeight, pairWidth, LayoutRow::Top);
        columns = 2;
    } else if (kind == 1) {
        // Three forms for kind 1. With a preview check of 70 and buttons of 80 the limits are 398
        // and 234: a width of 300 takes two rows, and 234 itself already takes three, as the
        // comparison is strict.
        const int oneRowWidth = m_previewCheckWidth + 4 * buttonWidth + 8;
        const int twoRowsWidth = m_previewCheckWidth + 2 * buttonWidth + 4;
        if (oneRowWidth < width) {
            buttonsAtRight({all, apply, next, prev});
            previewAtLeft();
            columns = float(oneRowWidth) / columnWidth;
        } else if (twoRowsWidth < width) {
            layout.AddRow(severalRow({preview, prev, next}, LayoutRow::FixedFromRight, buttonHeight,
                                     {buttonWidth, buttonWidth}, rowGap));
            pairRight(fill0, apply, all, buttonHeight, buttonWidth, LayoutRow::Top);
            height = 2 * buttonHeight;
            columns = float(twoRowsWidth) / columnWidth;
        } else {
            pairRight(fill0, prev, next, buttonHeight, pairWidth, LayoutRow::Bottom);
            pairRight(fill1, apply, all, buttonHeight, pairWidth, LayoutRow::Bottom);
            layout.AddRow(singleRow(preview, LayoutRow::Top, m_checkHeight, rowGap));
            height = m_checkHeight + 2 * buttonHeight;
            columns = 2;
        }
    } else {
        // Four forms for the kind with a border. With a preview check of 70, a label of 50, a
        // combo of 60 and buttons of 80, one row needs more than 512 and two rows more than 276.
        // Below that the buttons take two rows, and the preview shares the border's row above 188.
        const int borderWidth = m_borderLabelWidth + m_borderComboWidth;
        const int oneRowWidth = m_previewCheckWidth + borderWidth + 4 * buttonWidth + 12;
        const int twoRowsWidth = borderWidth + 2 * buttonWidth + 6;
        const int previewRowWidth = m_previewCheckWidth + borderWidth + 8;
        if (oneRowWidth < width) {
            previewAtLeft();
            borderAtLeft();
            buttonsAtRight({all, apply, next, prev});
            height = std::max(buttonHeight, m_comboHeight);
            columns = float(oneRowWidth) / columnWidth;
        } else if (twoRowsWidth < width) {
            layout.AddRow(severalRow({preview, prev, next}, LayoutRow::FixedFromRight, buttonHeight,
                                     {buttonWidth, buttonWidth}, rowGap));
            layout.AddRow(severalRow({label, combo, apply, all}, LayoutRow::FixedFromRight, buttonHeight,
                                     {m_borderComboWidth, buttonWidth, buttonWidth}, rowGap));
            height = buttonHeight + std::max(buttonHeight, m_comboHeight);
            columns = float(twoRowsWidth) / columnWidth;
        } else {
            pairRight(fill0, apply, all, buttonHeight, pairWidth, LayoutRow::Bottom);
            pairRight(fill1, prev, next, buttonHeight, pairWidth, LayoutRow::Bottom);
            if (previewRowWidth < width) {
                layout.AddRow(severalRow({preview, label, combo}, LayoutRow::FixedFromRight, m_comboHeight,
                                         {m_borderLabelWidth, m_borderComboWidth}, rowGap));
                height = m_comboHeight + 2 * buttonHeight;
                columns = float(previewRowWidth) / columnWidth;
            } else {
                // A third filler, as the other two already take the rest of the two button rows
                // and a window can stand in only one place.
                pairRight(m_fillers[2].get(), label, combo, m_comboHeight, m_borderLabelWidth, LayoutRow::Bottom);
                previewAtLeft();
                height = m_checkHeight + m_comboHeight + 2 * buttonHeight;
                columns = 2;
            }
        }
    }
    return height;
}

// Tries the tall form first, measures it, then builds the form that was chosen. With a tall limit
// of 120 and a line of 24, a tall header of 70 stays, while one of 110 would need 134 and gives
// way to the short form.
void ConvertDataWnd::buildTableArea(int areaWidth, int areaHeight)
{
    RowLayout& layout = m_layouts[TableArea];
    layout.Clear();
    // The tall form only where its header leaves the table a line.
    bool tall = areaHeight >= m_tallAreaHeight;
    if (tall) {
        addTableRows(layout, areaWidth, true);
        tall = layout.FixedHeight() + tableLineHeight() <= areaHeight;
        // The trial rows must go, or the chosen form would be added after them and each window
        // would have two rows.
        layout.Clear();
    }
    addTableRows(layout, areaWidth, tall);
}

// Before the tile size is known the label's height stands in, so the measure is usable even on the
// first pass.
int ConvertDataWnd::tableLineHeight() const
{
    return listHeight(m_tableList, 1, m_tableList.tileHeight > 0 ? m_tableList.tileHeight : m_labelHeight);
}

// The least height that splitCelAreas leaves the table. It counts the short form, which
// buildTableArea falls back to in a low area, and measures it in a layout without a window, so
// nothing is moved.
int ConvertDataWnd::tableFloor(int areaWidth)
{
    RowLayout header(nullptr);
    addTableRows(header, areaWidth, false);
    return header.FixedHeight() + tableLineHeight();
}

// Adds the header's rows and then the table itself. buildTableArea, tableFloor and blockHeightsAt
// all measure by calling this, so it must not touch the windows or keep state.
void ConvertDataWnd::addTableRows(RowLayout& layout, int areaWidth, bool tall)
{
    // The toolbar's wanted size sets the limits below; without a toolbar it counts as 0 by 0.
    const CSize bar = [&] {
        if (QToolBar* t = m_toolBar.toolBar()) {
            const QSize s = t->sizeHint();
            return CSize(s.width(), s.height());
        }
        return CSize(0, 0);
    }();
    const int barWidth = bar.cx, barHeight = bar.cy;
    const int comboRowHeight = std::max(m_comboHeight, barHeight);
    CWnd* info = m_colorInfo.get();
    CWnd* targetLabel = &m_labelTarget;
    CWnd* combo = &m_targetCombo;
    CWnd* tableLabel = &m_labelTable;
    CWnd* toolBar = &m_toolBar;
    const int targetWidth = m_targetLabelWidth + m_targetComboWidth;
    auto tableLabelAbove = [&] { layout.AddRow(singleRow(tableLabel, LayoutRow::Top, m_labelHeight, rowGap)); };
    // The target's label and combo: side by side when the area is wider
    // than least, else one above the other.
    auto targetRows = [&](int least) {
        if (least < areaWidth) {
            layout.AddRow(severalRow({targetLabel, combo}, LayoutRow::FixedThenRest, m_comboHeight,
                                     {m_targetLabelWidth}, rowGap));
        } else {
            layout.AddRow(singleRow(targetLabel, LayoutRow::Top, m_labelHeight, rowGap));
            layout.AddRow(singleRow(combo, LayoutRow::Top, m_comboHeight, rowGap));
        }
    };
    // The label and the bar share a row while they fit beside the reserved width; otherwise the
    // label goes above the bar.
    auto labelAndBar = [&](int reserved) {
        if (reserved + m_tableLabelWidth + barWidth + 2 < areaWidth) {
            layout.AddRow(severalRow({tableLabel, toolBar}, LayoutRow::RestThenFixed, barHeight, {barWidth}, rowGap));
        } else {
            tableLabelAbove();
            layout.AddRow(singleRow(toolBar, LayoutRow::Top, barHeight, rowGap));
        }
    };
    // The target's label and combo from the left, the table's label and
    // the bar after them while they fit, else on rows below. reserved: the
    // width the colour takes at the left; barGap and labelGap: the room the
    // two narrower forms need besides their windows.
    auto targetAndBar = [&](int reserved, int barGap, int labelGap) {
        // With 60 reserved, a target of 150, a table label of 40 and a bar of 120, all in one row
        // needs more than 376. At 350 the table's label moves to a row of its own; at 300 the
        // target and the bar get separate rows, and each still fits on one line.
        const int used = reserved + targetWidth;
        if (used + m_tableLabelWidth + barWidth + 6 < areaWidth) {
            layout.AddRow(severalRow({targetLabel, combo, tableLabel, toolBar}, LayoutRow::FixedFromLeft,
                                     comboRowHeight, {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth},
                                     rowGap));
        } else if (used + barWidth + barGap < areaWidth) {
            layout.AddRow(severalRow({targetLabel, combo, toolBar}, LayoutRow::FixedFromLeft, comboRowHeight,
                                     {m_targetLabelWidth, m_targetComboWidth}, rowGap));
            tableLabelAbove();
        } else {
            targetRows(used + labelGap);
            labelAndBar(reserved);
        }
    };
    if (!tall) {
        // A short area: the colour at the left, the rows beside it.
        layout.AddRow(singleRow(info, LayoutRow::Left, m_colorInfoWidth, rowGap));
        targetAndBar(m_colorInfoWidth, 6, 4);
    } else {
        // A tall area: the colour joins the header row while it fits.
        const int headerHeight = std::max(m_colorInfoHeight, comboRowHeight);
        const int headerWidth = m_colorInfoMinWidth + targetWidth;
        // Counts the colour at its least width; in these rows it takes what the fixed windows at
        // the right leave. Each narrower form first gives up the table label's place, then the
        // bar's.
        if (headerWidth + m_tableLabelWidth + barWidth + 8 < areaWidth) {
            layout.AddRow(severalRow({info, targetLabel, combo, tableLabel, toolBar}, LayoutRow::FixedFromRight,
                                     headerHeight,
                                     {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth, barWidth}, rowGap));
        } else if (headerWidth + barWidth + 6 < areaWidth) {
            layout.AddRow(severalRow({info, targetLabel, combo, toolBar}, LayoutRow::FixedFromRight, headerHeight,
                                     {m_targetLabelWidth, m_targetComboWidth, barWidth}, rowGap));
            tableLabelAbove();
        } else if (headerWidth + 4 < areaWidth) {
            layout.AddRow(severalRow({info, targetLabel, combo}, LayoutRow::FixedFromRight, headerHeight,
                                     {m_targetLabelWidth, m_targetComboWidth}, rowGap));
            layout.AddRow(severalRow({tableLabel, toolBar}, LayoutRow::RestThenFixed, barHeight, {barWidth}, rowGap));
        } else {
            layout.AddRow(singleRow(info, LayoutRow::Top, m_colorInfoHeight, rowGap));
            // The colour now has a row of its own above, so nothing is reserved at the left.
            targetAndBar(0, 4, 2);
        }
    }
    // The table shows whole lines or none.
    const int tile = m_tableList.tileHeight > 0 ? m_tableList.tileHeight : m_labelHeight;
    // FixedHeight counts the header rows but not this list, which is why the callers that measure
    // add a line of the table themselves.
    layout.AddRow(fillRow(&m_tableList, listHeight(m_tableList, 1, tile)));
}

// Builds the rows of the two cel lists: the names from target mode 3 up, the numbers in mode 4
// only. A layout left empty here has no rows and is skipped by placeAreas.
void ConvertDataWnd::buildCelListRows()
{
    const int target = m_data->targetMode;
    RowLayout& names = m_layouts[NamesArea];
    names.Clear();
    const bool showNames = target >= 3;
    // The casts give the braced list a single element type; the windows are of different classes.
    for (CWnd* w : {static_cast<CWnd*>(&m_labelCut), static_cast<CWnd*>(&m_cutFolder),
                    static_cast<CWnd*>(&m_labelCelNames), static_cast<CWnd*>(&m_celNameList)})
        setShown(w, showNames);
    if (showNames) {
        names.AddRow(severalRow({&m_labelCut, &m_cutFolder}, LayoutRow::FixedThenRest, m_labelHeight, {m_cutLabelWidth},
                                rowGap));
        names.AddRow(singleRow(&m_labelCelNames, LayoutRow::Top, m_labelHeight, rowGap));
        names.AddRow(fillRow(&m_celNameList, listHeight(m_celNameList, 1, m_labelHeight)));
    }
    RowLayout& numbers = m_layouts[NumbersArea];
    numbers.Clear();
    const bool showNumbers = target == 4;
    setShown(&m_labelCelNumbers, showNumbers);
    setShown(&m_celNumberList, showNumbers);
    if (showNumbers) {
        numbers.AddRow(singleRow(&m_labelCelNumbers, LayoutRow::Top, m_labelHeight, rowGap));
        numbers.AddRow(fillRow(&m_celNumberList, listHeight(m_celNumberList, 1, m_labelHeight)));
    }
}

// Compares with the values of the last pass before it overwrites them. The stored rectangle starts
// at 0, so its right and bottom are the old width and height. splitOffStrips and placeAreas read
// m_clientRect, so this has to run before them.
ConvertDataWnd::LayoutChanges ConvertDataWnd::noteLayoutInputs(const CRect& client, float split1, float split2)
{
    const int target = m_data->targetMode;
    const LayoutChanges changed{client.Width() != m_clientRect.right, client.Height() != m_clientRect.bottom,
                                target != m_layoutTarget, split1 != m_layoutSplit1 || split2 != m_layoutSplit2};
    m_clientRect = CRect(0, 0, client.Width(), client.Height());
    m_layoutTarget = target;
    m_layoutSplit1 = split1;
    m_layoutSplit2 = split2;
    return changed;
}

// Cuts the button and option strips off the bottom and leaves the rest to the table. It uses the
// strip heights noted by the builders, so they must have run for the present width and target.
ConvertDataWnd::Areas ConvertDataWnd::splitOffStrips(float optionColumns, float buttonColumns) const
{
    const int width = m_clientRect.Width();
    const float columnWidth = float(m_buttonWidth + m_buttonGap);
    Areas areas;
    areas.table = m_clientRect;
    areas.buttons = m_clientRect;
    areas.buttons.top = areas.buttons.bottom - m_buttonsHeight;
    if (m_data->targetMode <= 1) {
        areas.table.bottom = areas.buttons.top;
    } else if (optionColumns + buttonColumns < float(width) / columnWidth) {
        // The options at the left of the buttons, in one strip.
        areas.buttons.left = areas.buttons.right - int(columnWidth * buttonColumns);
        areas.options = CRect(0, areas.buttons.top, areas.buttons.left, areas.buttons.bottom);
        areas.table.bottom = areas.buttons.top;
    } else {
        // When the options are hidden their height is 0, so this strip takes nothing from the
        // table.
        areas.options = CRect(0, areas.buttons.top - m_optionsHeight, width, areas.buttons.top);
        areas.table.bottom = areas.options.top;
    }
    return areas;
}

// Divides what splitOffStrips left for the table among the table and the cel lists. In a wide
// window the lists stand in a column beside the table, otherwise below it behind bar 0. It needs
// the rows of buildCelListRows, whose fixed heights set the leasts.
void ConvertDataWnd::splitCelAreas(Areas& areas, float split1, float split2)
{
    const int target = m_data->targetMode;
    if (target < 3)
        return;
    // The bars share out the height that they divide, so a drag moves a
    // bar as far as the pointer.
    m_splitHeight = areas.table.Height();
    const int width = m_clientRect.Width();
    const bool celColumn = hasCelColumn(width);
    CRect& table = areas.table;
    // Each part keeps its labels and a line of its list where the height
    // holds them all.
    const int names = m_layouts[NamesArea].FixedHeight() + listHeight(m_celNameList, 1, m_labelHeight);
    const int numbers =
        target == 4 ? m_layouts[NumbersArea].FixedHeight() + listHeight(m_celNumberList, 1, m_labelHeight) : 0;
    // What has to remain below the table when all is stacked: names of 60, a bar of 4 and numbers
    // of 50 make 114.
    const int cels = target == 4 ? names + m_splitterHeight + numbers : names;
    if (target == 3) {
        if (celColumn) {
            areas.names = CRect(table.right - m_celColumnWidth, table.top, table.right, table.bottom);
            table.right = areas.names.left;
        } else {
            splitAt(table, split1, m_splitterHeight, m_splitterRects[0], areas.names, tableFloor(table.Width()), cels);
        }
    } else if (target == 4) {
        if (celColumn) {
            const int columnLeft = celColumnLeft(width);
            // The column takes the table's old right edge, so it is set before the table is
            // narrowed. No bar 0 is made here; its rectangle stays empty.
            areas.names = CRect(columnLeft, table.top, table.right, table.bottom);
            table.right = columnLeft;
        } else {
            splitAt(table, split1, m_splitterHeight, m_splitterRects[0], areas.names, tableFloor(table.Width()), cels);
        }
        // The second share divides the height of the names' area, in the column as well as in the
        // stack, so moving bar 0 also moves bar 1.
        splitAt(areas.names, split2, m_splitterHeight, m_splitterRects[1], areas.numbers, names, numbers);
    }
}

void ConvertDataWnd::placeAreas(const Areas& areas)
{
    // Below its strips the window shows nothing; above them an area the
    // splitter bars leave no room gets none, and its rows give way.
    if (m_clientRect.Height() < blockHeightsAt(m_clientRect.Width()).strips) {
        for (RowLayout& layout : m_layouts)
            layout.HideRows();
        // Cleared as well, so that HitTestSplitter finds no bar in a window that shows none.
        m_splitterRects = {};
        return;
    }
    // Each rectangle goes to the layout of the same index, so this order must follow the area
    // constants that index m_layouts.
    CRect rects[] = {areas.table, areas.options, areas.names, areas.numbers, areas.buttons};
    // splitAt may leave an area whose bottom lies above its top; it becomes an empty one here.
    for (CRect& r : rects)
        r.bottom = std::max(r.top, r.bottom);
    for (std::size_t i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i].rowCount() > 0)
            m_layouts[i].SetRect(rects[i]);
    // Comes after the placing, as the tiles are fitted to the width that the list has just been
    // given.
    m_tableList.FitTileSize();
}

// With leasts of 300 and 150 a width of 450 still stacks the areas; 451 is the first with a
// column.
bool ConvertDataWnd::hasCelColumn(int width) const { return m_minTableWidth + m_celColumnWidth < width; }

// In mode 3 the column keeps its least width and the table takes all the rest. Callers ask only
// once hasCelColumn holds, so the spare width in mode 4 is above zero.
int ConvertDataWnd::celColumnLeft(int width) const
{
    if (m_data->targetMode == 3)
        return width - m_celColumnWidth;
    // The width beyond both least widths is halved, the odd pixel to the
    // table.
    return width - (width - m_minTableWidth - m_celColumnWidth) / 2 - m_celColumnWidth;
}

// Works out the heights of the blocks for a width that the window need not have, with scratch
// layouts in place of the live rows. The defaults and tests repeat those of RecalcLayout and
// splitOffStrips; change them together, or the heights told outside will not match the layout.
ConvertDataWnd::BlockHeights ConvertDataWnd::blockHeightsAt(int width)
{
    BlockHeights b;
    const int target = m_data->targetMode;
    // The strips as their rows are built at that width, the options in a
    // strip of their own where they do not fit beside the buttons.
    const float columnWidth = float(m_buttonWidth + m_buttonGap);
    float optionColumns = *m_mode == 0 ? 3.0f : 6.0f, buttonColumns = *m_mode == 0 ? 3.0f : 5.0f;
    RowLayout rows(nullptr);
    const int options = addOptionRows(rows, width, columnWidth, optionColumns);
    rows.Clear();
    const int buttons = addButtonRows(rows, width, columnWidth, buttonColumns);
    // The negation of the test in splitOffStrips. When both share a strip, the buttons' height
    // alone counts.
    const bool ownStrip = target >= 2 && !(optionColumns + buttonColumns < float(width) / columnWidth);
    b.strips = buttons + (ownStrip ? options : 0);
    b.celColumn = hasCelColumn(width);
    b.tableWidth = target >= 3 && b.celColumn ? celColumnLeft(width) : width;
    b.celWidth = target >= 3 && b.celColumn ? width - b.tableWidth : width;
    rows.Clear();
    addTableRows(rows, b.tableWidth, false);
    b.shortHeader = rows.FixedHeight();
    rows.Clear();
    addTableRows(rows, b.tableWidth, true);
    b.tallHeader = rows.FixedHeight();
    // Taken from the live layouts, so buildCelListRows must have run for the present target; the
    // fixed heights of these label rows do not depend on the width.
    b.names = m_layouts[NamesArea].FixedHeight();
    b.numbers = m_layouts[NumbersArea].FixedHeight();
    return b;
}

// The height at which each list shows the given number of lines, or all of its lines for -1. A
// negative width means the present one. The result is 0 while there is no widget or the button
// strip has not been built.
int ConvertDataWnd::blocksHeight(int lines, int width)
{
    if (!widget() || m_buttonsHeight < 0)
        return 0;
    if (width < 0)
        width = widget()->width();
    const BlockHeights b = blockHeightsAt(width);
    const int list = listHeight(m_tableList, lines, m_tableList.tileHeight > 0 ? m_tableList.tileHeight : m_labelHeight,
                                b.tableWidth);
    // The short form while the area is lower than a tall one.
    int table = b.shortHeader + list;
    if (table >= m_tallAreaHeight)
        table = std::max(m_tallAreaHeight, b.tallHeader + list);
    const int target = m_data->targetMode;
    if (target < 3)
        return b.strips + table;
    int cels = b.names + listHeight(m_celNameList, lines, m_labelHeight, b.celWidth);
    if (target == 4)
        cels += m_splitterHeight + b.numbers + listHeight(m_celNumberList, lines, m_labelHeight, b.celWidth);
    // Side by side the higher of the two decides; stacked, both count along with the bar between
    // them.
    return b.strips + (b.celColumn ? std::max(table, cels) : table + m_splitterHeight + cels);
}

int ConvertDataWnd::LeastHeight(int width) { return blocksHeight(1, width); }

// The max guarantees that the full height is never below the least one, whatever header form each
// of them came out with.
int ConvertDataWnd::FullHeight(int width) { return std::max(blocksHeight(-1, width), LeastHeight(width)); }

// Tells the owner only when one of the two heights is new. They are stored before the callback, so
// a layout pass that it sets off ends here when the heights are the same.
void ConvertDataWnd::tellNeed()
{
    const std::pair<int, int> heights{LeastHeight(), FullHeight()};
    if (heights == m_toldHeights)
        return;
    m_toldHeights = heights;
    if (needChanged)
        needChanged();
}

// Fills a cel list again only when its width changed, so it must follow placeAreas, which sets the
// widths. The width is noted before the filling, so another call at the same width does nothing.
void ConvertDataWnd::refillResizedCelLists()
{
    const int target = m_data->targetMode;
    if (target >= 3 && m_celNameList.widget() && m_celNameList.widget()->width() != m_celNameListWidth) {
        m_celNameListWidth = m_celNameList.widget()->width();
        FillCelNameList(true);
    }
    if (target == 4 && m_celNumberList.widget() && m_celNumberList.widget()->width() != m_celNumberListWidth) {
        m_celNumberListWidth = m_celNumberList.widget()->width();
        FillCelNumberList(true);
    }
}

// One layout pass: note the inputs, build the strips' rows, divide the client area, build the
// table's rows for the height left to it, then place everything. Each step reads what the earlier
// ones stored, so the order is fixed.
void ConvertDataWnd::RecalcLayout()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!widget())
            return;
        const CRect client = RowLayout::clientRectOf(*this);
        // An empty client area leaves before the inputs are noted, so the last real size stays the
        // one to compare with.
        if (client.IsRectEmpty())
            return;
        const Property::ConvertPanelSection& section = *m_data->section;
        const float split1 = section.firstSplit.get(), split2 = section.secondSplit.get();
        const LayoutChanges changed = noteLayoutInputs(client, split1, split2);
        // A pass with the same size, target and splits ends here. Whoever needs one regardless
        // must clear m_clientRect first, as OnSelChangeTarget does.
        if (!changed.any())
            return;
        ++layoutPasses;
        // splitCelAreas sets only the bars that its form has; without this a bar of the last form
        // would still catch the mouse.
        m_splitterRects = {};
        // Holds for the targets without cel lists; splitCelAreas replaces it with the height that
        // the bars divide.
        m_splitHeight = client.Height();

        // The rows of the strips and cel lists that changed; each strip
        // tells its width in button columns (these defaults when its
        // builder leaves them); a pass for a new height keeps them.
        const int width = client.Width();
        const int target = m_data->targetMode;
        const float columnWidth = float(m_buttonWidth + m_buttonGap);
        // Below target mode 2 the options have no rows, so a new width alone changes nothing about
        // them.
        if (changed.target || (changed.width && target >= 2)) {
            m_optionColumns = *m_mode == 0 ? 3.0f : 6.0f;
            m_optionsHeight = buildOptions(width, columnWidth, m_optionColumns);
        }
        // The cel lists' lines are measured anew: a filled list's line
        // is its item's height, an empty one's the label's.
        buildCelListRows();
        if (changed.target || changed.width) {
            m_buttonColumns = *m_mode == 0 ? 3.0f : 5.0f;
            buildButtons(width, columnWidth, m_buttonColumns);
        }

        Areas areas = splitOffStrips(m_optionColumns, m_buttonColumns);
        splitCelAreas(areas, split1, split2);
        // The table's whole line is its tile, which its font gives before
        // the first placement.
        if (m_tableList.tileHeight <= 0)
            m_tableList.FitTileSize();
        // Needs the area's final size, so it follows the splits. When only a splitter moved, the
        // table keeps the header form it has.
        if (changed.target || changed.width || changed.height)
            buildTableArea(areas.table.Width(), areas.table.Height());
        placeAreas(areas);
        refillResizedCelLists();
        Invalidate(true);
        if (m_colorInfo && m_colorInfo->widget())
            m_colorInfo->widget()->update();
        // Comes last, as the heights are measured from the rows and tile size that this pass has
        // settled.
        tellNeed();
    });
}

} // namespace Kestrova
