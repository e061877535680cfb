// The cut list's rows: their texts, order and states, rebuilt from the cut's files.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "main/celvane_app.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScrollBar>

#include "resource_ids.h"
#include <algorithm>

namespace Kestrova {

using namespace CutList;

namespace {

// The state texts, loaded on first use.
struct StateTexts {
    // The short marks carry a leading space, so ComposeCutRowText can append them straight to a
    // title.
    QString viewing, editing, checked, viewingMark, editingMark, checkedMark;
    static const StateTexts& get()
    {
        // A function-local static is built once per process, so the resource strings are read on
        // the first call and kept from then on.
        static const StateTexts texts{AfxLoadString(IDS_CEL_VIEWING),
                                      AfxLoadString(IDS_CEL_EDITING),
                                      AfxLoadString(IDS_CEL_CHECKED),
                                      u' ' + AfxLoadString(IDS_CEL_VIEWING_SHORT),
                                      u' ' + AfxLoadString(IDS_CEL_EDITING_SHORT),
                                      u' ' + AfxLoadString(IDS_CEL_CHECKED_SHORT)};
        return texts;
    }
};

// The rows map of the sort in progress.
const std::map<std::int32_t, CutListRow>* sortRows = nullptr;
// The two values are item data, that is image positions and keys of the rows map, not places in
// the list. A null map or an unknown key compares as equal.
int CompareRows(LPARAM a, LPARAM b, LPARAM order)
{
    if (!sortRows)
        return 0;
    const auto ra = sortRows->find(std::int32_t(a));
    const auto rb = sortRows->find(std::int32_t(b));
    if (ra == sortRows->end() || rb == sortRows->end())
        return 0;
    return CompareCutRows(&ra->second, &rb->second, int(order));
}

// The extent of a text drawn line by line ("\r\n" breaks).
QRect measure(const QFontMetrics& metrics, const QString& text)
{
    // Splitting an empty text still gives one empty line, so the result is zero wide but one line
    // high.
    const QStringList lines = text.split(lineBreak);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QRect(0, 0, width, int(lines.size()) * metrics.height());
}
// Gives the smallest rectangle that holds both. A null rectangle counts as no measurement yet,
// which lets a loop start from QRect(). With both at the origin, 40 by 12 and 30 by 24 give 40 by
// 24.
QRect widen(const QRect& a, const QRect& b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}
} // namespace

// Layout 0 uses the title and the long state words, other layouts the alternative title and the
// short marks. An open file takes precedence over a checked one, and the checked word appears only
// when the file is not open.
QString ComposeCutRowText(int layout, bool celKind, const QString& title, const QString& altTitle, bool open,
                          bool modified, bool checked)
{
    const StateTexts& t = StateTexts::get();
    // A checked image is shown as viewed even when the kind would allow editing. In layout 0, an
    // open, modified, unchecked "A1" outside the cel kind becomes "A1*", a line break and the
    // editing word; once checked, it ends in the viewing word instead.
    const bool viewing = celKind || checked;
    if (layout == 0) {
        QString text = title;
        if (modified)
            text += u'*';
        if (open)
            text += lineBreak + (viewing ? t.viewing : t.editing);
        else if (checked)
            text += lineBreak + t.checked;
        return text;
    }
    QString text = altTitle;
    if (modified)
        text += u'*';
    // Only layout 2 puts the mark on a line of its own; otherwise it follows the title, parted by
    // the mark's own space.
    const QString breakOrNot = layout == 2 ? lineBreak : QString();
    if (open)
        text += breakOrNot + (viewing ? t.viewingMark : t.editingMark);
    else if (checked)
        text += breakOrNot + t.checkedMark;
    return text;
}

// Orders 0 and 1 sort by name up and down, 2 and 3 by file time up and down. A missing row or an
// unknown order compares as equal.
int CompareCutRows(const CutListRow* a, const CutListRow* b, int sortOrder)
{
    if (!a || !b)
        return 0;
    switch (sortOrder) {
    case 0: return a->name.upper_compare(b->name);
    case 1: return b->name.upper_compare(a->name);
    // The 64-bit times are compared rather than subtracted, as a difference might not fit the int
    // result.
    case 2: return a->fileTime < b->fileTime ? -1 : a->fileTime > b->fileTime ? 1 : 0;
    case 3: return a->fileTime > b->fileTime ? -1 : a->fileTime < b->fileTime ? 1 : 0;
    default: return 0;
    }
}

// Rebuilds every row unconditionally. Images absent from the selection end up neither selected nor
// focused, so an empty selection clears both states.
void CutDataWnd::Refresh(const Selection& selection)
{
    UpdateLayout();
    FillFolderCombo();
    FillTakeCombo();
    RebuildList(selection, selectedAndFocused);
}

// The layout and combos are brought up to date each time, but the rows are rebuilt only when they
// were built from another listing. This keeps the present selection when nothing was listed anew.
void CutDataWnd::ShowListed()
{
    UpdateLayout();
    FillFolderCombo();
    FillTakeCombo();
    if (!model_ || rowsListing_ != model_->listing())
        RebuildList({}, selectedAndFocused);
}

// Returns true, with the new text in the out parameter, only when the row was rewritten; otherwise
// the parameter is left as it was. Null metrics mean that nothing is measured.
bool CutDataWnd::BuildRowText(CutListRow& row, QString& text, const CutData::ImageEntry& entry, bool checked,
                              const QFontMetrics* metrics)
{
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const bool open = theApp.FindOpenDocument(entry.path) != nullptr;
        // The modified state is asked for only when a document is open, so a closed file never
        // gets the asterisk.
        const bool modified = open && theApp.IsFileModified(entry.path);
        const std::int64_t time = model_->FileTime(entry.path);
        // An empty text marks a row not built yet. Layout and kind are not compared here, so a
        // change in either needs RebuildList, which starts from fresh rows.
        if (!row.text.isEmpty() && row.open == open && row.modified == modified && row.checked == checked &&
            row.fileTime == time)
            return;
        row.name = entry.fileName;
        row.open = open;
        row.modified = modified;
        row.checked = checked;
        row.fileTime = time;
        // The old extent belongs to the old text. It stays null when the caller passes no metrics.
        row.textExtent = QRect();
        const ListShared& s = shared();
        row.text = ComposeCutRowText(s.textLayout, s.celKind, entry.title, entry.altTitle, open, modified, checked);
        if (metrics) {
            if (s.textLayout == 0) {
                // The title line, widened to hold the longest state word
                // (measured once per rebuild).
                const QRect& words = stateWordsExtent_;
                // Room for a state word is kept whether or not the row shows one, so opening or
                // checking a file does not alter the space it needs. A title of 50 by 12 with
                // words of 70 by 12 gives 70 by 24.
                const int end = row.text.indexOf(lineBreak);
                row.textExtent = measureRemembered(*metrics, end < 0 ? row.text : row.text.left(end));
                row.textExtent.setWidth(std::max(row.textExtent.width(), words.width()));
                row.textExtent.setHeight(row.textExtent.height() + words.height());
            } else {
                row.textExtent = measureRemembered(*metrics, row.text);
            }
        }
        text = row.text;
        changed = true;
    });
    return changed;
}

// Works as measure does, but looks up each line's width by its text alone. The stored widths
// therefore hold for one font only, and RebuildList empties them when the font changes.
QRect CutDataWnd::measureRemembered(const QFontMetrics& metrics, const QString& text)
{
    // Bounded, so cuts of ever new names do not grow it without end.
    constexpr qsizetype widthLimit = 1 << 16;
    const QStringList lines = text.split(lineBreak);
    int width = 0;
    for (const QString& line : lines) {
        auto found = lineWidths_.constFind(line);
        if (found == lineWidths_.constEnd()) {
            // Clearing invalidates the iterator from the lookup, which is why it is replaced by
            // the one insert returns.
            if (lineWidths_.size() >= widthLimit)
                lineWidths_.clear();
            found = lineWidths_.insert(line, metrics.horizontalAdvance(line));
        }
        width = std::max(width, found.value());
    }
    return QRect(0, 0, width, int(lines.size()) * metrics.height());
}

// Rebuilds rows_ and the list items together, fits the tile size to the largest text and sorts.
// The selection is keyed by image position, not by place in the list, so it holds whatever the
// sort order.
void CutDataWnd::RebuildList(const Selection& selection, UINT stateMask)
{
    ListCtrl& l = list();
    if (!l.widget() || !model_)
        return;
    StopRedrawTimer();
    pending_.clear();
    // Stays on until the items, tile size, order and scroll position are all in place; the
    // Invalidate at the end then draws the finished list.
    l.suppressPaint = true;
    ListShared& s = shared();
    // The shared kind and layout must be set before any row is built, since BuildRowText composes
    // its text from them.
    s.celKind = model_->section->imageKind.get() == 2;
    s.textLayout = model_->section->listLayout.get();
    QAbstractItemView* v = l.view();
    int scroll = 0;
    {
        const UpdatesOff rebuild(l.widget());
        // Layout 2 scrolls sideways, the others downwards. The value is read before the items are
        // replaced and put back on the same bar afterwards.
        scroll = v ? (s.textLayout == 2 ? v->horizontalScrollBar()->value() : v->verticalScrollBar()->value()) : 0;
        RunInErrorLadderBox(site(__LINE__), [&] {
            const int size = model_->section->thumbnailSize.get();
            QFont font = size == 0 ? smallFont_ : size == 1 ? mediumFont_ : OS::Font::g_panel;
            l.widget()->setFont(font);
            if (v)
                v->setFont(font);
            rows_.clear();
            if (CutDataWndTestHooks::rowsBuilt)
                CutDataWndTestHooks::rowsBuilt();
            ListItems items;
            QRect largest;
            // Measured in the font as the list resolves it, the one rows are drawn in.
            const QFontMetrics metrics(v ? v->font() : l.widget()->font());
            // Remembered widths survive a rebuild as long as the resolved font is the same.
            if (const QFont& resolved = v ? v->font() : l.widget()->font(); resolved != lineWidthFont_) {
                lineWidthFont_ = resolved;
                lineWidths_.clear();
            }
            // Must precede the row loop, because BuildRowText adds this extent to the titles in
            // layout 0.
            stateWordsExtent_ = QRect();
            const StateTexts& t = StateTexts::get();
            for (const QString* w : {&t.viewing, &t.editing, &t.checked})
                stateWordsExtent_ = widen(stateWordsExtent_, measure(metrics, *w));
            RunInErrorLadderBox(site(__LINE__), [&] {
                for (std::int32_t i = 0; i < model_->ImageCount(); ++i) {
                    CutListRow row;
                    QString text;
                    BuildRowText(row, text, model_->GetImage(i), model_->IsChecked(i), &metrics);
                    largest = widen(largest, row.textExtent);
                    rows_.emplace(i, row);
                    const int at = items.insert(i, row.text, i);
                    // The image position travels as item data. After sorting, a row's index no
                    // longer equals it, so the comparison, UpdateRowStates and SelectFile all find
                    // their row through this value.
                    items.at(at).data = i;
                    const auto found = selection.find(i);
                    items.setState(at, found == selection.end() ? 0 : found->second, stateMask);
                }
            });
            l.ReplaceItems(std::move(items));
            rowsListing_ = model_->listing();
            // With no rows there is nothing to fit, and the tile size and largestExtent_ keep
            // their earlier values.
            if (l.GetItemCount() > 0) {
                if (s.textLayout == 2)
                    FitColumnWidth(largest);
                else
                    FitTileSize(largest);
                largestExtent_ = largest;
            }
            SortList();
        });
    }
    if (v) {
        // The rows keep their place on the screen.
        (s.textLayout == 2 ? v->horizontalScrollBar() : v->verticalScrollBar())->setValue(scroll);
    }
    l.suppressPaint = false;
    l.Invalidate(true);
    KeepListRowWhole();
    if (needChanged)
        needChanged();
}

// Text stands beside the cell, so widths add up while the height is the larger of the two. A cell
// of 96 by 54 and a text of 80 by 12 give a width of 176 plus the spacing and a height of 54.
void CutDataWnd::FitColumnWidth(const QRect& extent)
{
    ListCtrl& l = list();
    if (l.GetItemCount() > 0)
        l.EnsureVisible(0, true);
    const SIMD::Size cell = model_->GetCellSize();
    l.SetTileSize(QSize(columnSpacing + cell.width() + extent.width(), std::max(cell.height(), extent.height())));
}

void CutDataWnd::FitTileSize(const QRect& extent)
{
    ListCtrl& l = list();
    ListShared& s = shared();
    const SIMD::Size cell = model_->GetCellSize();
    QSize tile(cell.width() + s.tileCorrection.width(), cell.height() + s.tileCorrection.height());
    // The setting is used directly as an index, so it must lie within the model's thumbnail sizes.
    const SIMD::Size& thumb = model_->thumbnail.sizes()[std::size_t(model_->section->thumbnailSize.get())];
    // Layout 1 stacks text and thumbnail and so grows in height; otherwise the text stands beside
    // the cell and the width grows.
    if (s.textLayout == 1)
        tile.setHeight(extent.height() + columnSpacing + thumb.height());
    else
        tile.setWidth(extent.width() + columnSpacing + tile.width());
    l.SetTileSize(tile);
    // The correction is asked for after a tile size has been set, and a non-null one is applied by
    // setting the size again. It is kept process-wide, so once its width is known, later calls
    // start from it.
    if (s.tileCorrection.width() == 0) {
        s.tileCorrection = l.TileCorrection();
        if (!s.tileCorrection.isNull())
            l.SetTileSize(tile + s.tileCorrection);
    }
}

void CutDataWnd::SortList()
{
    if (!model_)
        return;
    // The comparison function receives just one extra value, which carries the sort order, so the
    // map reaches it through this pointer. It is set only around the sort.
    sortRows = &rows_;
    list().SortItems(&CompareRows, LPARAM(model_->section->sortOrder.get()));
    sortRows = nullptr;
}

// Updates rows in place, without a rebuild, a new fit or a new sort. Rows whose image is missing
// from the given states keep the state they have, unlike in RebuildList.
void CutDataWnd::UpdateRowStates(const Selection& states, UINT stateMask)
{
    ListCtrl& l = list();
    if (!model_ || !l.widget())
        return;
    l.suppressPaint = true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        std::vector<int> gone;
        for (int i = 0; i < l.GetItemCount(); ++i) {
            const auto cel = std::int32_t(l.GetItemData(i));
            if (cel < 0 || cel >= model_->ImageCount()) {
                // Deletion waits until the loop is over, as removing a row now would shift the
                // indices still to be visited.
                gone.push_back(i);
                continue;
            }
            const auto row = rows_.find(cel);
            if (row == rows_.end())
                continue;
            QString text;
            if (BuildRowText(row->second, text, model_->GetImage(cel), model_->IsChecked(cel), nullptr))
                l.SetItemText(i, 0, text);
            if (const auto found = states.find(cel); found != states.end()) {
                const UINT wanted = found->second & stateMask;
                // The item is touched only when its masked state really differs.
                if (l.GetItemState(i, stateMask) != wanted)
                    l.SetItemState(i, wanted, stateMask);
            }
        }
        // From the end, so the noted indices stay right.
        std::reverse(gone.begin(), gone.end());
        l.DeleteItems(gone);
    });
    l.suppressPaint = false;
    l.Invalidate(true);
}

// Hands the list its own current selection, so in effect only texts change and rows past the last
// image go.
void CutDataWnd::RefreshRowStates() { UpdateRowStates(selectionMap(), selectedAndFocused); }

// Makes the named file the only selected row and scrolls to it; focus is left alone. A name the
// model does not hold changes nothing, so the old selection stays.
void CutDataWnd::SelectFile(const fos::wpath_class& fileName)
{
    if (!model_ || !model_->HasImageNamed(fileName))
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const std::int32_t cel = model_->PositionOf(fileName);
        ListCtrl& l = list();
        for (int i = 0; i < l.GetItemCount(); ++i) {
            if (std::int32_t(l.GetItemData(i)) != cel) {
                l.SetItemState(i, 0, LVIS_SELECTED);
                continue;
            }
            if (const auto row = rows_.find(cel); row != rows_.end() && cel < model_->ImageCount()) {
                QString text;
                if (BuildRowText(row->second, text, model_->GetImage(cel), model_->IsChecked(cel), nullptr))
                    l.SetItemText(i, 0, text);
            }
            l.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            l.EnsureVisible(i, false);
        }
    });
}

// Setting the present kind again returns early and keeps the selection; a real change rebuilds the
// list with none.
void CutDataWnd::SetImageKind(int kind)
{
    if (!model_ || model_->section->imageKind.get() == kind)
        return;
    model_->SetImageKind(kind);
    Refresh({});
}

// Returns false, with the list not rebuilt, when there is no model or its refresh reports failure.
bool CutDataWnd::Reload()
{
    if (!model_)
        return false;
    const fos::wpath_class before = model_->section->currentSubFolder.get();
    CutData::Marks marks;
    for (const auto& [cel, state] : selectionMap())
        marks.emplace(cel, std::int32_t(state));
    // The marks are read again below to make the new selection, so the model's refresh must leave
    // them keyed by the positions of the new listing.
    if (!model_->RefreshKeepingMarks(marks))
        return false;
    // Folders compare exactly, as the model's keys do.
    if (model_->section->currentSubFolder.get() != before) {
        // In another folder the old positions would name different images, so the selection is
        // dropped.
        Refresh({});
    } else {
        Selection kept;
        for (const auto& [cel, state] : marks)
            kept.emplace(cel, UINT(state));
        Refresh(kept);
    }
    return true;
}

void CutDataWnd::SaveScrollPos()
{
    if (QAbstractItemView* v = list().view(); v && model_)
        model_->StoreScrollPos(v->verticalScrollBar()->value());
}

void CutDataWnd::RestoreScrollPos()
{
    // A scroll bar limits the value to its current range, so the rows must be in the list before
    // this is called.
    if (QAbstractItemView* v = list().view(); v && model_)
        v->verticalScrollBar()->setValue(model_->section->scrollPos.get());
}

} // namespace Kestrova
