// The cut list window's layout by width, its toolbar row's background, its combos and notifications.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "afx/cmd/control_commands.h"
#include "afx/draw/visual_manager.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"

#include <QListView>
#include <QPainter>
#include <QToolBar>

namespace Kestrova {

using namespace CutList;

int CutListArrangement(bool showTake, int roomForBoth, int takeWidth, int clientWidth, int upperWidth, int lowerWidth)
{
    const int free = clientWidth - upperWidth - lowerWidth;
    if (showTake) {
        if (roomForBoth < free)
            return 6;
        if (takeWidth < free)
            return 5;
        return lowerWidth < clientWidth - upperWidth ? 4 : 3;
    }
    if (roomForBoth - takeWidth < free)
        return 2;
    return lowerWidth < clientWidth - upperWidth ? 1 : 0;
}

void CutDataWnd::UpdateLayout()
{
    if (!valid() || !upperBar_.toolBar() || !lowerBar_.toolBar())
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const CRect client = RowLayout::clientRectOf(*this);
        if (client.IsRectEmpty())
            return;
        const QSize u = upperBar_.toolBar()->sizeHint();
        const QSize lo = lowerBar_.toolBar()->sizeHint();
        const bool showTake = model_->takeGroups.size() > 2;
        const int arrangement =
            CutListArrangement(showTake, roomForBothCombos, takeComboWidth, client.Width(), u.width(), lo.width());
        const int listLayout = model_->section->listLayout.get();
        const bool relayout = layout_.rowCount() == 0 || showTake != lastShowTake_ || listLayout != lastLayout_ ||
                              arrangement != lastArrangement_;
        if (client == lastClient_ && !relayout)
            return;
        const bool widthChanged = client.Width() != lastClient_.Width();
        lastClient_ = client;
        lastShowTake_ = showTake;
        lastLayout_ = listLayout;
        lastArrangement_ = arrangement;
        if (relayout) {
            const int c = combo().widget()->sizeHint().height();
            combo().ShowWindow(true);
            lowerBar_.ShowWindow(true);
            list().ShowWindow(true);
            layout_.Clear();
            takeCombo_.ShowWindow(arrangement >= 3);
            auto one = [&](CWnd* wnd, std::uint32_t edge, int height) {
                LayoutRow row;
                row.windows = {wnd};
                row.edge = edge;
                row.height = height;
                layout_.AddRow(row);
            };
            auto several = [&](std::array<CWnd*, 5> windows, std::uint32_t stretch, int height,
                               std::array<std::int32_t, 4> widths) {
                LayoutRow row;
                row.windows = windows;
                row.stretch = stretch;
                row.height = height;
                row.widths = widths;
                layout_.AddRow(row);
            };
            const int t = takeComboWidth;
            switch (arrangement) {
            case 0:
                one(&upperBar_, LayoutRow::Top, u.height());
                one(&lowerBar_, LayoutRow::Bottom, lo.height());
                one(&combo(), LayoutRow::Top, c);
                break;
            case 1:
                several({&upperBar_, &lowerBar_}, 5, u.height(), {u.width()});
                one(&combo(), LayoutRow::Top, c);
                break;
            case 2: several({&upperBar_, &lowerBar_, &combo()}, 3, u.height(), {u.width(), lo.width()}); break;
            case 3:
                one(&upperBar_, LayoutRow::Top, u.height());
                one(&lowerBar_, LayoutRow::Bottom, lo.height());
                several({&takeCombo_, &combo()}, 5, c, {t});
                break;
            case 4:
                several({&upperBar_, &lowerBar_}, 5, u.height(), {u.width()});
                several({&takeCombo_, &combo()}, 5, c, {t});
                break;
            case 5:
                several({&upperBar_, &lowerBar_, &takeCombo_}, 3, u.height(), {u.width(), lo.width()});
                one(&combo(), LayoutRow::Top, c);
                break;
            default:
                several({&upperBar_, &lowerBar_, &takeCombo_, &combo()}, 3, u.height(), {u.width(), lo.width(), t});
                break;
            }
            one(&list(), LayoutRow::Fill, 0);
            list().SetView(listLayout == 2 ? LV_VIEW_LIST : LV_VIEW_TILE);
            if (auto* v = qobject_cast<QListView*>(list().view())) {
                // Layout 2 fills columns and scrolls sideways.
                v->setFlow(listLayout == 2 ? QListView::TopToBottom : QListView::LeftToRight);
                v->setWrapping(true);
                v->setResizeMode(QListView::Adjust);
            }
        }
        layout_.SetRect(client);
        // A combo in the toolbar row keeps its own height at the row's top;
        // the row's background shows below it.
        for (ComboBox* c : toolbarRowCombos())
            if (QWidget* w = c->widget(); w && w->height() > w->sizeHint().height())
                w->resize(w->width(), w->sizeHint().height());
        if (relayout || widthChanged)
            RebuildList(selectionMap(), selectedAndFocused);
    });
}

std::vector<ComboBox*> CutDataWnd::toolbarRowCombos()
{
    switch (lastArrangement_) {
    case 2: return {&combo()};
    case 5: return {&takeCombo_};
    case 6: return {&takeCombo_, &combo()};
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

bool CutDataWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == idList && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        if (header->code == NM_DBLCLK)
            RunInErrorLadderBox(site(__LINE__), [&] { OpenSelection(); });
        else
            OnListClick();
        *result = 0;
        return true;
    }
    return BaseDataWnd::OnNotify(wParam, lParam, result);
}

} // namespace Kestrova
