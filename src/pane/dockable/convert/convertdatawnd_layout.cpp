// The table window's layout: its five areas, strips, splitter bars and cel column by its size.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/property/convert_panel.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";

void setShown(CWnd* wnd, bool show)
{
    if (wnd && wnd->widget())
        wnd->widget()->setVisible(show);
}

// One window at an edge: height is the strip's height (its width for a
// left or right row); centre limits the window's other length.
LayoutRow single(CWnd* wnd, std::uint32_t edge, int height, int gap = 2, int centre = 0)
{
    LayoutRow row;
    row.windows = {wnd};
    row.edge = edge;
    row.height = height;
    row.gap = gap;
    row.maxLength = std::uint32_t(std::max(0, centre));
    return row;
}

LayoutRow several(std::initializer_list<CWnd*> windows, std::uint32_t stretch, int height,
                  std::initializer_list<int> widths, std::uint32_t edge = LayoutRow::Top)
{
    LayoutRow row;
    std::size_t i = 0;
    for (CWnd* w : windows)
        row.windows[i++] = w;
    i = 0;
    for (int w : widths)
        row.widths[i++] = w;
    row.edge = edge;
    row.stretch = stretch;
    row.height = height;
    row.gap = 2;
    return row;
}

constexpr std::uint32_t leftAligned = 3, firstStretches = 4, labelThenField = 5, fieldThenFixed = 6;
} // namespace

int ConvertDataWnd::HitTestSplitter(CPoint point) const
{
    for (int i = 0; i < 2; ++i)
        if (!m_splitterRects[std::size_t(i)].IsRectEmpty() &&
            m_splitterRects[std::size_t(i)].PtInRect(point.x, point.y))
            return i;
    return -1;
}

int ConvertDataWnd::buildOptions(int width, float columnWidth, float& columns)
{
    RowLayout& layout = m_layouts[1];
    layout.Clear();
    const int t = m_data->targetMode;
    const bool show = t >= 2 && *m_mode != 0;
    setShown(m_outputCheck.get(), show);
    setShown(m_saveCloseCheck.get(), show);
    if (!show)
        return 0;
    if (m_saveCloseCheckWidth + m_outputCheckWidth + 2 < width) {
        layout.AddRow(single(m_saveCloseCheck.get(), LayoutRow::Left, m_saveCloseCheckWidth, 4, m_checkHeight));
        layout.AddRow(single(m_outputCheck.get(), LayoutRow::Left, m_outputCheckWidth, 2, m_checkHeight));
        columns = float(m_saveCloseCheckWidth + m_outputCheckWidth) / columnWidth;
        return m_checkHeight;
    }
    layout.AddRow(single(m_outputCheck.get(), LayoutRow::Top, m_checkHeight));
    layout.AddRow(single(m_saveCloseCheck.get(), LayoutRow::Top, m_checkHeight));
    columns = float(std::max(m_saveCloseCheckWidth, m_outputCheckWidth)) / columnWidth;
    return 2 * m_checkHeight;
}

void ConvertDataWnd::buildButtons(int W, float columnWidth, float& columns)
{
    RowLayout& layout = m_layouts[4];
    layout.Clear();
    const int kind = *m_mode;
    const int t = m_data->targetMode;
    CWnd* prev = m_findPrevButton.get();
    CWnd* next = m_findNextButton.get();
    CWnd* apply = m_applyButton.get();
    CWnd* all = m_applyAllButton.get();
    CWnd* preview = m_previewCheck.get();
    CWnd* label = &m_labelBorder;
    CWnd* combo = &m_borderCombo;
    CWnd* fill0 = m_fillers[0].get();
    CWnd* fill1 = m_fillers[1].get();
    const int bw = m_buttonWidth, bh = m_buttonHeight;
    const int S = 2 * bw + 2 < W ? bw : (W - 2) / 2;
    // Two windows of one width at the right of a row: a blank filler takes
    // the rest.
    auto pairRight = [&](CWnd* filler, CWnd* a, CWnd* b, int height, int w, std::uint32_t edge) {
        layout.AddRow(several({filler, a, b}, firstStretches, height, {w, w}, edge));
    };
    int height = bh;
    if (t == 0) {
        if (kind == 0) {
            layout.AddRow(single(apply, LayoutRow::Right, bw, 0));
            columns = 1;
        } else if (kind == 1) {
            layout.AddRow(single(apply, LayoutRow::Right, bw, 2, bh));
            layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
        } else {
            const int E = m_previewCheckWidth + m_borderLabelWidth + m_borderComboWidth + bw + 6;
            const int tall = std::max(bh, m_comboHeight) + 2;
            if (E < W) {
                layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
                layout.AddRow(single(label, LayoutRow::Left, m_borderLabelWidth, 2, m_labelHeight));
                layout.AddRow(single(combo, LayoutRow::Left, m_borderComboWidth, 2, m_comboHeight));
                layout.AddRow(single(apply, LayoutRow::Right, bw, 2, bh));
                height = tall;
            } else {
                layout.AddRow(single(preview, LayoutRow::Top, m_checkHeight));
                layout.AddRow(single(label, LayoutRow::Left, m_borderLabelWidth, 2, m_labelHeight));
                layout.AddRow(single(combo, LayoutRow::Left, m_borderComboWidth, 2, m_comboHeight));
                layout.AddRow(single(apply, LayoutRow::Right,
                                     std::min(bw, W - m_borderLabelWidth - m_borderComboWidth - 6), 2, bh));
                height = m_checkHeight + tall;
            }
        }
    } else if (kind == 0) {
        pairRight(fill0, prev, next, bh, S, LayoutRow::Top);
        columns = 2;
    } else if (kind == 1) {
        const int E = m_previewCheckWidth + 4 * bw + 8;
        const int R = m_previewCheckWidth + 2 * bw + 4;
        if (E < W) {
            for (CWnd* b : {all, apply, next, prev})
                layout.AddRow(single(b, LayoutRow::Right, bw, 2, bh));
            layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
            columns = float(E) / columnWidth;
        } else if (R < W) {
            layout.AddRow(several({preview, prev, next}, firstStretches, bh, {bw, bw}));
            pairRight(fill0, apply, all, bh, bw, LayoutRow::Top);
            height = 2 * bh;
            columns = float(R) / columnWidth;
        } else {
            pairRight(fill0, prev, next, bh, S, LayoutRow::Bottom);
            pairRight(fill1, apply, all, bh, S, LayoutRow::Bottom);
            layout.AddRow(single(preview, LayoutRow::Top, m_checkHeight));
            height = m_checkHeight + 2 * bh;
            columns = 2;
        }
    } else {
        const int Q = m_previewCheckWidth + m_borderLabelWidth + m_borderComboWidth + 4 * bw + 12;
        const int U = m_borderLabelWidth + m_borderComboWidth + 2 * bw + 6;
        const int Y = m_previewCheckWidth + m_borderComboWidth + m_borderLabelWidth + 8;
        if (Q < W) {
            layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
            layout.AddRow(single(label, LayoutRow::Left, m_borderLabelWidth, 2, m_labelHeight));
            layout.AddRow(single(combo, LayoutRow::Left, m_borderComboWidth, 2, m_comboHeight));
            for (CWnd* b : {all, apply, next, prev})
                layout.AddRow(single(b, LayoutRow::Right, bw, 2, bh));
            height = std::max(bh, m_comboHeight);
            columns = float(Q) / columnWidth;
        } else if (U < W) {
            layout.AddRow(several({preview, prev, next}, firstStretches, bh, {bw, bw}));
            layout.AddRow(several({label, combo, apply, all}, firstStretches, bh, {m_borderComboWidth, bw, bw}));
            height = bh + std::max(bh, m_comboHeight);
            columns = float(U) / columnWidth;
        } else {
            pairRight(fill0, apply, all, bh, S, LayoutRow::Bottom);
            pairRight(fill1, prev, next, bh, S, LayoutRow::Bottom);
            if (Y < W) {
                layout.AddRow(several({preview, label, combo}, firstStretches, m_comboHeight,
                                      {m_borderLabelWidth, m_borderComboWidth}));
                height = m_comboHeight + 2 * bh;
                columns = float(Y) / columnWidth;
            } else {
                pairRight(m_fillers[2].get(), label, combo, m_comboHeight, m_borderLabelWidth, LayoutRow::Bottom);
                layout.AddRow(single(preview, LayoutRow::Left, m_previewCheckWidth, 2, m_checkHeight));
                height = m_checkHeight + m_comboHeight + 2 * bh;
                columns = 2;
            }
        }
    }
    m_buttonsHeight = height;
    const bool search = t != 0;
    setShown(apply, t == 0 || kind != 0);
    setShown(prev, search);
    setShown(next, search);
    setShown(all, search && kind != 0);
    setShown(preview, kind != 0);
    setShown(label, kind == 2);
    setShown(combo, kind == 2);
}

void ConvertDataWnd::buildTableArea(int A, int areaHeight)
{
    RowLayout& layout = m_layouts[0];
    layout.Clear();
    const CSize tb = [&] {
        if (QToolBar* t = m_toolBar.toolBar()) {
            const QSize s = t->sizeHint();
            return CSize(s.width(), s.height());
        }
        return CSize(0, 0);
    }();
    const int tbW = tb.cx, tbH = tb.cy;
    const int Hc = std::max(m_comboHeight, tbH);
    CWnd* info = m_colorInfo.get();
    CWnd* targetLabel = &m_labelTarget;
    CWnd* combo = &m_targetCombo;
    CWnd* tableLabel = &m_labelTable;
    CWnd* bar = &m_toolBar;
    auto labelAndBar = [&](int reserved) {
        if (reserved + m_tableLabelWidth + tbW + 2 < A) {
            layout.AddRow(several({tableLabel, bar}, fieldThenFixed, tbH, {tbW}));
        } else {
            layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
            layout.AddRow(single(bar, LayoutRow::Top, tbH));
        }
    };
    if (areaHeight < m_tallAreaHeight) {
        layout.AddRow(single(info, LayoutRow::Left, m_colorInfoWidth));
        const int B = m_colorInfoWidth + m_targetLabelWidth + m_targetComboWidth;
        if (B + m_tableLabelWidth + tbW + 6 < A) {
            layout.AddRow(several({targetLabel, combo, tableLabel, bar}, leftAligned, Hc,
                                  {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth}));
        } else if (B + tbW + 6 < A) {
            layout.AddRow(
                several({targetLabel, combo, bar}, leftAligned, Hc, {m_targetLabelWidth, m_targetComboWidth}));
            layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
        } else {
            if (B + 4 < A) {
                layout.AddRow(several({targetLabel, combo}, labelThenField, m_comboHeight, {m_targetLabelWidth}));
            } else {
                layout.AddRow(single(targetLabel, LayoutRow::Top, m_labelHeight));
                layout.AddRow(single(combo, LayoutRow::Top, m_comboHeight));
            }
            labelAndBar(m_colorInfoWidth);
        }
    } else {
        const int Hh = std::max(m_colorInfoHeight, Hc);
        const int B = m_colorInfoMinWidth + m_targetLabelWidth + m_targetComboWidth;
        if (B + m_tableLabelWidth + tbW + 8 < A) {
            layout.AddRow(several({info, targetLabel, combo, tableLabel, bar}, firstStretches, Hh,
                                  {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth, tbW}));
        } else if (B + tbW + 6 < A) {
            layout.AddRow(several({info, targetLabel, combo, bar}, firstStretches, Hh,
                                  {m_targetLabelWidth, m_targetComboWidth, tbW}));
            layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
        } else if (B + 4 < A) {
            layout.AddRow(
                several({info, targetLabel, combo}, firstStretches, Hh, {m_targetLabelWidth, m_targetComboWidth}));
            layout.AddRow(several({tableLabel, bar}, fieldThenFixed, tbH, {tbW}));
        } else {
            layout.AddRow(single(info, LayoutRow::Top, m_colorInfoHeight));
            const int C = m_targetLabelWidth + m_targetComboWidth;
            if (C + m_tableLabelWidth + tbW + 6 < A) {
                layout.AddRow(several({targetLabel, combo, tableLabel, bar}, leftAligned, Hc,
                                      {m_targetLabelWidth, m_targetComboWidth, m_tableLabelWidth}));
            } else if (C + tbW + 4 < A) {
                layout.AddRow(
                    several({targetLabel, combo, bar}, leftAligned, Hc, {m_targetLabelWidth, m_targetComboWidth}));
                layout.AddRow(single(tableLabel, LayoutRow::Top, m_labelHeight));
            } else {
                if (C + 2 < A) {
                    layout.AddRow(several({targetLabel, combo}, labelThenField, m_comboHeight, {m_targetLabelWidth}));
                } else {
                    layout.AddRow(single(targetLabel, LayoutRow::Top, m_labelHeight));
                    layout.AddRow(single(combo, LayoutRow::Top, m_comboHeight));
                }
                labelAndBar(0);
            }
        }
    }
    layout.AddRow(single(&m_tableList, LayoutRow::Fill, 0, 0));
}

void ConvertDataWnd::RecalcLayout()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!widget())
            return;
        const CRect client = RowLayout::clientRectOf(*this);
        if (client.IsRectEmpty())
            return;
        Property::ConvertPanelSection& section = *m_data->section;
        const float split1 = section.firstSplit.get(), split2 = section.secondSplit.get();
        const int t = m_data->targetMode;
        const bool widthChanged = client.Width() != m_clientRect.right;
        const bool heightChanged = client.Height() != m_clientRect.bottom;
        const bool targetChanged = t != m_layoutTarget;
        const bool splitChanged = split1 != m_layoutSplit1 || split2 != m_layoutSplit2;
        if (!widthChanged && !heightChanged && !targetChanged && !splitChanged)
            return;
        ++layoutPasses;
        m_clientRect = CRect(0, 0, client.Width(), client.Height());
        m_layoutTarget = t;
        m_layoutSplit1 = split1;
        m_layoutSplit2 = split2;
        m_splitterRects = {};
        m_splitHeight = client.Height();

        const int W = client.Width();
        const int kind = *m_mode;
        const float columnWidth = float(m_buttonWidth + m_buttonGap);
        const float fits = float(W) / columnWidth;
        float optionColumns = kind == 0 ? 3.0f : 6.0f;
        float buttonColumns = kind == 0 ? 3.0f : 5.0f;

        if (targetChanged || (widthChanged && t >= 2))
            m_optionsHeight = buildOptions(W, columnWidth, optionColumns);
        if (targetChanged) {
            RowLayout& names = m_layouts[2];
            names.Clear();
            const bool showNames = t >= 3;
            for (CWnd* w : {static_cast<CWnd*>(&m_labelCut), static_cast<CWnd*>(&m_cutFolder),
                            static_cast<CWnd*>(&m_labelCelNames), static_cast<CWnd*>(&m_celNameList)})
                setShown(w, showNames);
            if (showNames) {
                names.AddRow(several({&m_labelCut, &m_cutFolder}, labelThenField, m_labelHeight, {m_cutLabelWidth}));
                names.AddRow(single(&m_labelCelNames, LayoutRow::Top, m_labelHeight));
                names.AddRow(single(&m_celNameList, LayoutRow::Fill, 0, 0));
            }
            RowLayout& numbers = m_layouts[3];
            numbers.Clear();
            setShown(&m_labelCelNumbers, t == 4);
            setShown(&m_celNumberList, t == 4);
            if (t == 4) {
                numbers.AddRow(single(&m_labelCelNumbers, LayoutRow::Top, m_labelHeight));
                numbers.AddRow(single(&m_celNumberList, LayoutRow::Fill, 0, 0));
            }
        }
        if (targetChanged || widthChanged)
            buildButtons(W, columnWidth, buttonColumns);

        CRect table = m_clientRect, options, buttons = m_clientRect, names, numbers;
        if (t <= 1) {
            buttons.top = buttons.bottom - m_buttonsHeight;
            table.bottom = buttons.top;
        } else if (optionColumns + buttonColumns < fits) {
            buttons.top = buttons.bottom - m_buttonsHeight;
            buttons.left = buttons.right - int(float(m_buttonWidth + m_buttonGap) * buttonColumns);
            options = CRect(0, buttons.top, buttons.left, buttons.bottom);
            table.bottom = buttons.top;
        } else {
            buttons.top = buttons.bottom - m_buttonsHeight;
            options = CRect(0, buttons.top - m_optionsHeight, W, buttons.top);
            table.bottom = options.top;
        }
        auto splitAt = [&](CRect& upper, float share, CRect& bar, CRect& lower) {
            const int bottom = upper.bottom;
            upper.bottom = upper.top + int(float(upper.Height()) * share);
            bar = CRect(upper.left, upper.bottom, upper.right, upper.bottom + m_splitterHeight);
            lower = CRect(upper.left, bar.bottom, upper.right, bottom);
        };
        const bool column = m_minTableWidth + m_celColumnWidth < W;
        // The bars share out the height that they divide, so a drag moves a
        // bar as far as the pointer.
        if (t >= 3)
            m_splitHeight = table.Height();
        if (t == 3) {
            if (column) {
                names = CRect(table.right - m_celColumnWidth, table.top, table.right, table.bottom);
                table.right = names.left;
            } else {
                splitAt(table, split1, m_splitterRects[0], names);
            }
        } else if (t == 4) {
            if (column) {
                CRect cel(W - (W - m_minTableWidth - m_celColumnWidth) / 2 - m_celColumnWidth, table.top, table.right,
                          table.bottom);
                table.right = cel.left;
                names = cel;
                splitAt(names, split2, m_splitterRects[1], numbers);
            } else {
                splitAt(table, split1, m_splitterRects[0], names);
                splitAt(names, split2, m_splitterRects[1], numbers);
            }
        }

        if (targetChanged || widthChanged || heightChanged)
            buildTableArea(table.Width(), table.Height());

        bool placeable = table.bottom > 0 && buttons.bottom > 0 && table.Height() > 0;
        if (t >= 2)
            placeable = placeable && options.bottom > 0;
        if (t >= 3)
            placeable = placeable && names.bottom > 0 && names.Height() > 0;
        if (t == 4)
            placeable = placeable && numbers.bottom > 0 && numbers.Height() > 0;
        if (!placeable)
            return;
        const CRect areas[] = {table, options, names, numbers, buttons};
        for (std::size_t i = 0; i < m_layouts.size(); ++i)
            if (m_layouts[i].rowCount() > 0)
                m_layouts[i].SetRect(areas[i]);
        m_tableList.FitTileSize();
        if (t >= 3 && m_celNameList.widget() && m_celNameList.widget()->width() != m_celNameListWidth) {
            m_celNameListWidth = m_celNameList.widget()->width();
            FillCelNameList(true);
        }
        if (t == 4 && m_celNumberList.widget() && m_celNumberList.widget()->width() != m_celNumberListWidth) {
            m_celNumberListWidth = m_celNumberList.widget()->width();
            FillCelNumberList(true);
        }
        Invalidate(true);
        if (m_colorInfo && m_colorInfo->widget())
            m_colorInfo->widget()->update();
    });
}

} // namespace Kestrova
