/*
 * Lays views out in a fixed grid: one vertical QSplitter whose children are horizontal QSplitters,
 * one for each row. CreateStatic builds the grid with a place holder in each cell and must come
 * first; CreateView then swaps a holder for a view and keeps the view's handle in a row-major
 * list. Ideal and minimum sizes are only noted when set, and reach the Qt splitters when
 * RecalcLayout runs.
 */
#include "afx/frame/splitter.h"

#include <QSplitter>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

bool CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, unsigned, UINT id)
{
    // At most 16 columns, because CreateView gives each row a block of 16 view ids.
    if (rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return false;
    rows_ = rows, columns_ = columns;
    panes_.assign(std::size_t(rows * columns), nullHwnd);
    rowInfo_.assign(std::size_t(rows), {0, 0});
    columnInfo_.assign(std::size_t(columns), {0, 0});
    auto* outer = new QSplitter(Qt::Vertical, parent ? parent->widget() : nullptr);
    outer->setChildrenCollapsible(false);
    for (int r = 0; r < rows; ++r) {
        auto* row = new QSplitter(Qt::Horizontal, outer);
        row->setChildrenCollapsible(false);
        for (int c = 0; c < columns; ++c)
            row->addWidget(new QWidget(row)); // a place holder until the view comes
        outer->addWidget(row);
    }
    return CreateEx(outer, parent, id);
}

// Takes the row unchecked, so callers pass one below rows_. The cast holds because CreateStatic
// puts only QSplitter objects into the outer splitter.
QSplitter* CSplitterWnd::rowSplitter(int row) const
{
    return static_cast<QSplitter*>(static_cast<QSplitter*>(widget())->widget(row));
}

bool CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, CSize initialSize,
                              CCreateContext* context)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || !viewClass)
        return false;
    CObject* object = viewClass->CreateObject();
    auto* view = DynamicDowncast<CView>(object);
    if (!view) {
        delete object;
        return false;
    }
    QSplitter* line = rowSplitter(row);
    QWidget* holder = line->widget(column);
    CCreateContext local;
    if (!context)
        context = &local;
    // Row 1, column 2 gets the id 0xE900 + 16 + 2 = 0xE912.
    if (!view->Create(line, this, UINT(0xE900 + row * 16 + column), context))
        return false;
    // A new child of a splitter joins it at the end: move the view into its
    // place holder's slot, then take the holder out at once, so the next
    // pane's column still names its own holder.
    line->insertWidget(line->indexOf(holder), view->widget());
    holder->hide();
    holder->setParent(nullptr);
    holder->deleteLater();
    panes_[std::size_t(row * columns_ + column)] = view->GetSafeHwnd();
    // A size of 0 leaves the noted one alone; a positive one also puts the minimum back to 0. All
    // rows share the column's entry, so the last view to give a width decides it.
    if (initialSize.cx > 0)
        SetColumnInfo(column, initialSize.cx, 0);
    if (initialSize.cy > 0)
        SetRowInfo(row, initialSize.cy, 0);
    return true;
}

void CSplitterWnd::OnDestroy()
{
    for (HWND& pane : panes_) {
        if (CWnd* view = CWnd::FromHandle(pane))
            view->DestroyWindow();
        pane = nullHwnd;
    }
}

CWnd* CSplitterWnd::GetPane(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return nullptr;
    return CWnd::FromHandle(panes_[std::size_t(row * columns_ + column)]);
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row >= 0 && row < rows_)
        rowInfo_[std::size_t(row)] = {ideal, minimum};
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum)
{
    if (column >= 0 && column < columns_)
        columnInfo_[std::size_t(column)] = {ideal, minimum};
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = minimum = 0;
    if (row < 0 || row >= rows_)
        return;
    // The live size, which the user may have changed by dragging a bar, not the noted ideal.
    current = static_cast<QSplitter*>(widget())->sizes().value(row);
    minimum = rowInfo_[std::size_t(row)].second;
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const
{
    current = minimum = 0;
    if (column < 0 || column >= columns_)
        return;
    // Row 0 stands for all rows, though each row has its own bars and may differ until
    // RecalcLayout gives them the same sizes again.
    current = rowSplitter(0)->sizes().value(column);
    minimum = columnInfo_[std::size_t(column)].second;
}

void CSplitterWnd::RecalcLayout()
{
    // Ideal sizes first; the last row and column take what is left.
    auto* outer = static_cast<QSplitter*>(widget());
    const auto apply = [](QSplitter* splitter, const std::vector<std::pair<int, int>>& info, int total) {
        QList<int> sizes;
        int used = 0;
        total -= splitter->handleWidth() * (int(info.size()) - 1); // the bars between panes
        for (std::size_t i = 0; i < info.size(); ++i) {
            // With a total of 305, a bar of 5 and panes {100, 0} and {80, 50}, 300 remain: the
            // first takes 100 and the last 200, its ideal unused. With a total of 125 only 20
            // would be left, so the last asks for its minimum of 50.
            const int size =
                i + 1 == info.size() ? std::max(total - used, info[i].second) : std::max(info[i].first, info[i].second);
            sizes << size;
            used += size;
            if (QWidget* w = splitter->widget(int(i)))
                w->setMinimumSize(splitter->orientation() == Qt::Horizontal ? QSize(info[i].second, 0)
                                                                            : QSize(0, info[i].second));
        }
        splitter->setSizes(sizes);
    };
    apply(outer, rowInfo_, outer->height());
    for (int r = 0; r < rows_; ++r)
        apply(rowSplitter(r), columnInfo_, rowSplitter(r)->width());
}
