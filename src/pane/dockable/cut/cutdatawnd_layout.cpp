// The cut list window's layout by width, its toolbar row's background, its combos and notifications.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "afx/cmd/control_commands.h"
#include "afx/draw/visual_manager.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>

namespace Kestrova {

using namespace CutList;

CutBarsArrangement CutListArrangement(bool showTake, int roomForBoth, int takeWidth, int clientWidth, int upperWidth,
                                      int lowerWidth)
{
    const int besideBars = clientWidth - upperWidth - lowerWidth;
    const bool barsInOneRow = lowerWidth < clientWidth - upperWidth;
    if (showTake) {
        if (roomForBoth < besideBars)
            return AllWithTakeInOneRow;
        if (takeWidth < besideBars)
            return TakeBesideTheBars;
        return barsInOneRow ? BarsRowAndCombosRow : BarsApartCombosInOneRow;
    }
    if (roomForBoth - takeWidth < besideBars)
        return AllInOneRow;
    return barsInOneRow ? BarsInOneRow : BarsApart;
}

void CutDataWnd::UpdateLayout()
{
    if (!valid() || !upperBar_.toolBar() || !lowerBar_.toolBar())
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const CRect client = RowLayout::clientRectOf(*this);
        if (client.IsRectEmpty())
            return;
        const QSize upper = upperBar_.toolBar()->sizeHint();
        const QSize lower = lowerBar_.toolBar()->sizeHint();
        const bool showTake = model_->takeGroups.size() > 2;
        const CutBarsArrangement arrangement = CutListArrangement(showTake, roomForBothCombos, takeComboWidth,
                                                                  client.Width(), upper.width(), lower.width());
        const int listLayout = model_->section->listLayout.get();
        const int listLeast = OneRowHeight();
        // The list's rows follow its layout, not its width or the bars'
        // arrangement: a new layout, or a first one, builds them.
        const bool rowsStale = layout_.rowCount() == 0 || listLayout != lastLayout_;
        const bool rebuild =
            rowsStale || showTake != lastShowTake_ || arrangement != lastArrangement_ || listLeast != lastListLeast_;
        if (client == lastClient_ && !rebuild)
            return;
        const bool widthChanged = client.Width() != lastClient_.Width();
        lastClient_ = client;
        lastShowTake_ = showTake;
        lastLayout_ = listLayout;
        lastArrangement_ = arrangement;
        lastListLeast_ = listLeast;
        if (rebuild) {
            BuildRows(arrangement, upper, lower);
            ApplyListLayout(listLayout);
        }
        layout_.SetRect(client);
        KeepToolbarRowCombosHeight();
        if (rowsStale) {
            RebuildList(selectionMap(), selectedAndFocused); // keeps the list's row whole
        } else if (rebuild || widthChanged) {
            // The view lays the same rows out again at its new width; what
            // the width changes is the room a row needs (a sideways scroll
            // bar) and the height the pane asks for.
            KeepListRowWhole();
            if (needChanged)
                needChanged();
        }
    });
}

int CutDataWnd::OneRowHeight() const
{
    const QAbstractItemView* view = list().view();
    if (!view || list().GetItemCount() == 0)
        return 0;
    return NeededHeight() - layout_.FixedHeight();
}

void CutDataWnd::KeepListRowWhole()
{
    if (layout_.rowCount() == 0 || lastArrangement_ < 0 || OneRowHeight() == lastListLeast_ || !upperBar_.toolBar() ||
        !lowerBar_.toolBar())
        return;
    lastListLeast_ = OneRowHeight();
    BuildRows(CutBarsArrangement(lastArrangement_), upperBar_.toolBar()->sizeHint(), lowerBar_.toolBar()->sizeHint());
    layout_.SetRect(lastClient_);
    KeepToolbarRowCombosHeight();
}

namespace {
// The frames of a list's box and of its view.
int listFrames(const CListCtrl& list, const QAbstractItemView& view)
{
    const auto* box = qobject_cast<const QFrame*>(list.widget());
    return 2 * view.frameWidth() + (box && box != &view ? 2 * box->frameWidth() : 0);
}

// The height of the sideways scroll bar the list shows width wide with
// lines of its tiles in view (width 0: as the view shows it now). A list of
// tiles shows it where a tile is wider than the view's inside, less the
// upright bar that shows where those lines do not hold every tile. That is
// reckoned from the widths, not read from the bar: the view decides on its
// bars only once it lays its tiles out at a new width, a moment after the
// window was laid out there, and not at all while the list is hidden for
// lack of room, so that the bar read would be the one of another width.
int sidewaysBar(const CListCtrl& list, const QAbstractItemView& view, int width, int lines)
{
    const QScrollBar* across = view.horizontalScrollBar();
    if (!across)
        return 0;
    const QSize tile = list.GetTileSize();
    if (list.GetView() != LV_VIEW_TILE || tile.width() <= 0 || width <= 0)
        return across->isVisibleTo(&view) ? across->sizeHint().height() : 0;
    const int inside = width - listFrames(list, view);
    const int perLine = std::max(1, inside / tile.width());
    const QScrollBar* up = view.verticalScrollBar();
    const bool upright = up && list.GetItemCount() > perLine * std::max(1, lines);
    return tile.width() > inside - (upright ? up->sizeHint().width() : 0) ? across->sizeHint().height() : 0;
}
} // namespace

int CutDataWnd::FixedHeightAt(int width) const
{
    if (width <= 0 || width == lastClient_.Width() || !upperBar_.toolBar() || !lowerBar_.toolBar())
        return layout_.FixedHeight();
    // The bars' rows of the arrangement at that width, only measured: the
    // window may not be laid out there (hidden for lack of room, or
    // measured at another width with no height), so the rows it was last
    // laid out with are the ones of another width.
    const QSize upper = upperBar_.toolBar()->sizeHint();
    const QSize lower = lowerBar_.toolBar()->sizeHint();
    const CutBarsArrangement arrangement =
        CutListArrangement(model_ && model_->takeGroups.size() > 2, roomForBothCombos, takeComboWidth, width,
                           upper.width(), lower.width());
    RowLayout rows(nullptr);
    const_cast<CutDataWnd*>(this)->AddBarRows(rows, arrangement, upper, lower);
    return rows.FixedHeight();
}

int CutDataWnd::NeededHeight(int width) const
{
    const int fixed = FixedHeightAt(width);
    const QAbstractItemView* view = list().view();
    if (!view || list().GetItemCount() == 0)
        return fixed;
    const QSize tile = list().GetTileSize();
    const int row = list().GetView() == LV_VIEW_TILE && tile.height() > 0 ? tile.height() : view->sizeHintForRow(0);
    // The list takes the window's whole width.
    return fixed + std::max(0, row) + listFrames(list(), *view) +
           sidewaysBar(list(), *view, width > 0 ? width : lastClient_.Width(), 1);
}

int CutDataWnd::FullHeight(int width) const
{
    const QAbstractItemView* view = list().view();
    const int count = list().GetItemCount();
    if (!view || count <= 1)
        return NeededHeight(width);
    const QSize tile = list().GetTileSize();
    int lines = count, row = view->sizeHintForRow(0);
    if (list().GetView() == LV_VIEW_TILE && tile.height() > 0) {
        row = tile.height();
        // Every row shown needs no upright scroll bar: the list's whole width.
        const int across = width - listFrames(list(), *view);
        const int perLine = std::max(1, across / std::max(tile.width(), 1));
        lines = (count + perLine - 1) / perLine;
    }
    return FixedHeightAt(width) + lines * std::max(0, row) + listFrames(list(), *view) +
           sidewaysBar(list(), *view, width, lines);
}

void CutDataWnd::BuildRows(CutBarsArrangement arrangement, QSize upper, QSize lower)
{
    combo().ShowWindow(true);
    lowerBar_.ShowWindow(true);
    list().ShowWindow(true);
    layout_.Clear();
    takeCombo_.ShowWindow(arrangement >= BarsApartCombosInOneRow);
    AddBarRows(layout_, arrangement, upper, lower);
    // The list shows a whole row or gives way.
    layout_.AddRow(fillRow(&list(), lastListLeast_ > 0 ? lastListLeast_ : 0));
}

void CutDataWnd::AddBarRows(RowLayout& layout, CutBarsArrangement arrangement, QSize upper, QSize lower)
{
    const int comboHeight = combo().widget()->sizeHint().height();
    const LayoutRow upperAtTop = singleRow(&upperBar_, LayoutRow::Top, upper.height());
    const LayoutRow lowerAtBottom = singleRow(&lowerBar_, LayoutRow::Bottom, lower.height());
    const LayoutRow barsRow =
        severalRow({&upperBar_, &lowerBar_}, LayoutRow::FixedThenRest, upper.height(), {upper.width()});
    // A combo beside the bars shows its text whole: the row is as high as
    // the taller of the bars and the combo.
    const int besideBars = std::max(upper.height(), comboHeight);
    const LayoutRow folderRow = singleRow(&combo(), LayoutRow::Top, comboHeight);
    const LayoutRow combosRow =
        severalRow({&takeCombo_, &combo()}, LayoutRow::FixedThenRest, comboHeight, {takeComboWidth});
    switch (arrangement) {
    case BarsApart:
        layout.AddRow(upperAtTop);
        layout.AddRow(lowerAtBottom);
        layout.AddRow(folderRow);
        break;
    case BarsInOneRow:
        layout.AddRow(barsRow);
        layout.AddRow(folderRow);
        break;
    case AllInOneRow:
        layout.AddRow(severalRow({&upperBar_, &lowerBar_, &combo()}, LayoutRow::FixedFromLeft, besideBars,
                                 {upper.width(), lower.width()}));
        break;
    case BarsApartCombosInOneRow:
        layout.AddRow(upperAtTop);
        layout.AddRow(lowerAtBottom);
        layout.AddRow(combosRow);
        break;
    case BarsRowAndCombosRow:
        layout.AddRow(barsRow);
        layout.AddRow(combosRow);
        break;
    case TakeBesideTheBars:
        layout.AddRow(severalRow({&upperBar_, &lowerBar_, &takeCombo_}, LayoutRow::FixedFromLeft, besideBars,
                                 {upper.width(), lower.width()}));
        layout.AddRow(folderRow);
        break;
    case AllWithTakeInOneRow:
        layout.AddRow(severalRow({&upperBar_, &lowerBar_, &takeCombo_, &combo()}, LayoutRow::FixedFromLeft, besideBars,
                                 {upper.width(), lower.width(), takeComboWidth}));
        break;
    }
}

void CutDataWnd::ApplyListLayout(int listLayout)
{
    list().SetView(listLayout == 2 ? LV_VIEW_LIST : LV_VIEW_TILE);
    if (auto* v = qobject_cast<QListView*>(list().view())) {
        // Layout 2 fills columns and scrolls sideways.
        v->setFlow(listLayout == 2 ? QListView::TopToBottom : QListView::LeftToRight);
        v->setWrapping(true);
        v->setResizeMode(QListView::Adjust);
    }
}

void CutDataWnd::KeepToolbarRowCombosHeight()
{
    // A combo in the toolbar row keeps its own height at the row's top;
    // the row's background shows below it.
    for (ComboBox* c : toolbarRowCombos())
        if (QWidget* w = c->widget(); w && w->height() > w->sizeHint().height())
            w->resize(w->width(), w->sizeHint().height());
}

std::vector<ComboBox*> CutDataWnd::toolbarRowCombos()
{
    switch (lastArrangement_) {
    case AllInOneRow: return {&combo()};
    case TakeBesideTheBars: return {&takeCombo_};
    case AllWithTakeInOneRow: return {&takeCombo_, &combo()};
    default: return {};
    }
}

bool CutDataWnd::OnEraseBkgnd(QPainter& painter)
{
    // The toolbars fill the bar background in every look, so the classic
    // looks get the strips too; a high-contrast scheme keeps the window's.
    QToolBar* bar = upperBar_.toolBar();
    if (!bar || Property::frameSettings().highContrastScheme.get() != 0)
        return true;
    // The combos' strips as high as the toolbar, so the row looks
    // continuous behind them.
    const int height = bar->sizeHint().height();
    for (ComboBox* c : toolbarRowCombos()) {
        const QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(widget()))
            continue;
        const QRect strip(w->geometry().topLeft(), QSize(w->width(), height));
        CMFCVisualManager::GetInstance()->OnFillBarBackground(painter, bar, strip);
    }
    return true;
}

void CutDataWnd::FillFolderCombo()
{
    if (!model_)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        combo().ResetContent();
        folderItems_.clear();
        if ((model_->takeGroups.size() > 2) != lastShowTake_)
            UpdateLayout();
        auto group = model_->takeGroups.find(model_->section->currentGroup.get());
        if (group == model_->takeGroups.end()) {
            model_->section->currentGroup.set(fos::wpath_class());
            group = model_->takeGroups.find(fos::wpath_class());
        }
        if (group == model_->takeGroups.end())
            return;
        for (const fos::wpath_class& sub : group->second.dirs) {
            const int at = combo().AddString(sub.toQString() + QStringLiteral(" (") +
                                             QString::number(model_->GetFolderFileCount(sub)) + u')');
            folderItems_[at] = sub;
        }
        SelectCurrentFolder();
    });
}

void CutDataWnd::SelectCurrentFolder()
{
    const fos::wpath_class& current = model_->section->currentSubFolder.get();
    if (!model_->HasSubFolder(current))
        return;
    for (const auto& [index, sub] : folderItems_)
        if (sub == current) {
            combo().SetCurSel(index);
            return;
        }
}

void CutDataWnd::FillTakeCombo()
{
    if (!model_)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        takeCombo_.ResetContent();
        takeItems_.clear();
        for (const auto& [key, group] : model_->takeGroups) {
            const int at =
                takeCombo_.AddString(key.toQString() + QStringLiteral(" (") + QString::number(group.count) + u')');
            takeItems_[at] = key;
        }
        SelectCurrentTake();
    });
}

void CutDataWnd::SelectCurrentTake()
{
    const fos::wpath_class& current = model_->section->currentGroup.get();
    for (const auto& [index, key] : takeItems_)
        if (key == current) {
            takeCombo_.SetCurSel(index);
            return;
        }
}

void CutDataWnd::OnFolderSelChange()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const auto found = folderItems_.find(combo().GetCurSel());
        if (found == folderItems_.end() || !model_ || found->second == model_->section->currentSubFolder.get())
            return;
        model_->section->currentSubFolder.set(found->second);
        model_->Refresh(false);
        if (list().GetItemCount() > 0)
            list().EnsureVisible(0, false);
        RebuildList({}, selectedAndFocused);
    });
}

void CutDataWnd::OnTakeSelChange()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const auto found = takeItems_.find(takeCombo_.GetCurSel());
        if (found == takeItems_.end() || !model_ || found->second == model_->section->currentGroup.get())
            return;
        model_->SelectGroup(found->second);
        FillFolderCombo();
        if (list().GetItemCount() > 0)
            list().EnsureVisible(0, false);
        RebuildList({}, selectedAndFocused);
    });
}

bool CutDataWnd::ReloadToolbars(const IconDLL& icons)
{
    bool done = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const bool upper = upperBar_.LoadButtons(icons);
        const bool lower = lowerBar_.LoadButtons(icons);
        if (!upper || !lower)
            return;
        layout_.Clear();
        UpdateLayout();
        done = true;
    });
    return done;
}

void CutDataWnd::ClearToolbarImages()
{
    upperBar_.ClearImages();
    lowerBar_.ClearImages();
}

int CutDataWnd::HelpHitTest(QPoint screenPoint) const
{
    auto* self = const_cast<CutDataWnd*>(this);
    const std::pair<CWnd*, UINT> children[] = {{&self->upperBar_, idUpperBar},
                                               {&self->lowerBar_, idLowerBar},
                                               {&self->takeCombo_, idTakeCombo},
                                               {&self->combo(), idFolderCombo},
                                               {&self->list(), idList}};
    for (const auto& [wnd, id] : children) {
        const QWidget* w = wnd->widget();
        if (w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return int(0x10000 + id);
    }
    return 0;
}

bool CutDataWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    if (commandCode(wParam) == CBN_SELCHANGE && (id == idFolderCombo || id == idTakeCombo)) {
        if (id == idFolderCombo)
            OnFolderSelChange();
        else
            OnTakeSelChange();
        return true;
    }
    return BaseDataWnd::OnCommand(wParam, lParam);
}

void CutDataWnd::SelectCurrentRowIfNone()
{
    ListCtrl& l = list();
    if (l.GetSelectedCount() > 0)
        return;
    const int current = l.GetNextItem(-1, LVNI_FOCUSED);
    if (current >= 0)
        l.SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool CutDataWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Return opens the selection as the double click does, so that a drawing
    // is opened by keys alone; with no row selected it acts on the current
    // row (the keyboard's arrival by Tab gives the list one and selects
    // nothing), which it selects first.
    if (header && header->idFrom == idList &&
        (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RETURN)) {
        if (header->code != NM_CLICK)
            RunInErrorLadderBox(site(__LINE__), [&] {
                if (header->code == NM_RETURN)
                    SelectCurrentRowIfNone();
                OpenSelection();
            });
        else
            OnListClick();
        *result = 0;
        return true;
    }
    return BaseDataWnd::OnNotify(wParam, lParam, result);
}

} // namespace Kestrova
