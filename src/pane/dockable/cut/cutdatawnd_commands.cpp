// The cut list window's commands on the selected cels, its cel dialogs, views and orders.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "common/cut/cell_data.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "dialog/cut/cut_copy_cells_dlg.h"
#include "dialog/cut/cut_move_files_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"

#include <QAbstractItemView>

#include <algorithm>

namespace Kestrova {

using namespace CutList;

namespace {
const char* const sourceName = "src\\pane\\dockable\\cut\\cutdatawnd";
ErrorSite site(int line) { return {sourceName, line, {}, {}}; }
} // namespace

CutDataWnd::Selection CutDataWnd::selectionMap() const { return list().GetItemsByState(LVIS_SELECTED); }
std::vector<std::int32_t> CutDataWnd::selectedCels() const { return list().GetSelectedItemData(); }

bool CutDataWnd::CanOpenSelection() const
{
    const std::vector<std::int32_t> cels = selectedCels();
    if (cels.empty() || !model_)
        return false;
    if (!Property::frameSettings().sdiMode.get())
        return true;
    if (cels.size() != 1)
        return false;
    MainFrame* frame = GetMainFrame();
    CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    if (!active)
        return true;
    if (cels[0] < 0 || cels[0] >= model_->ImageCount() || model_->GetImage(cels[0]).path.empty())
        return false;
    return dynamic_cast<CDocument*>(theApp.FindOpenDocument(model_->GetImage(cels[0]).path)) != active;
}

void CutDataWnd::OpenSelection()
{
    if (!CanOpenSelection())
        return;
    std::vector<fos::wpath_class> paths;
    if (!model_->GetImagePaths(selectedCels(), paths))
        return;
    const bool several = paths.size() >= 2;
    theApp.OpenImageFiles(std::move(paths));
    if (several)
        Refresh({});
}

void CutDataWnd::OnListClick()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (Property::theProp.mainSection.thumbnailDoubleClickOnly.get())
            return;
        ListCtrl& l = list();
        if (l.GetSelectedCount() != 1)
            return;
        const int selected = l.GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0 && l.GetNextItem(-1, LVNI_FOCUSED) == selected)
            OpenSelection();
    });
}

namespace {
// The cels a close works on: the selection, else the row under the pointer.
std::vector<std::int32_t> closeCels(const ListCtrl& l, std::vector<std::int32_t> selected, QPoint screen)
{
    if (!selected.empty())
        return selected;
    QAbstractItemView* v = l.view();
    if (!v)
        return {};
    const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(screen));
    if (!at.isValid())
        return {};
    return {std::int32_t(l.GetItemData(at.data(Qt::UserRole).toInt()))};
}
} // namespace

bool CutDataWnd::CanCloseSelection() const
{
    if (!model_)
        return false;
    for (const std::int32_t cel : closeCels(list(), selectedCels(), cursorPos()))
        if (cel >= 0 && cel < model_->ImageCount() && !model_->GetImage(cel).path.empty() &&
            theApp.FindOpenDocument(model_->GetImage(cel).path))
            return true;
    return false;
}

void CutDataWnd::CloseSelection()
{
    if (!CanCloseSelection())
        return;
    std::vector<fos::wpath_class> paths;
    if (model_->GetImagePaths(closeCels(list(), selectedCels(), cursorPos()), paths))
        theApp.CloseDocumentsOfFiles(paths);
}

bool CutDataWnd::AnyOpenOrMissing(const std::vector<std::int32_t>& cels) const
{
    return std::any_of(cels.begin(), cels.end(), [&](std::int32_t cel) {
        return cel < 0 || cel >= model_->ImageCount() || theApp.FindOpenDocument(model_->GetImage(cel).path);
    });
}

void CutDataWnd::BuildSelection(bool update)
{
    if (!model_ || !model_->IsUsable())
        return;
    CellData cels(model_->cutPath->dir());
    for (const std::int32_t cel : selectedCels())
        if (cel >= 0 && cel < model_->ImageCount())
            cels.add(model_->GetImage(cel).path);
    if (cels.empty())
        return;
    // Hand-over to the batch runner's build start (update flag, the cels,
    // no further flags), set by the cut pane.
    if (handOverBuild)
        handOverBuild(update, cels);
}

void CutDataWnd::SendToChecker()
{
    if (!hasImages())
        return;
    ListCtrl& l = list();
    if (l.GetSelectedCount() < 2)
        l.SelectAll();
    if (l.GetSelectedCount() < 2)
        return;
    std::vector<fos::wpath_class> paths;
    if (!model_->GetImagePaths(selectedCels(), paths))
        return;
    // Hand-over to the motion checker pane's open call, set by the main
    // frame.
    if (handOverToChecker)
        handOverToChecker(paths);
}

void CutDataWnd::SetChecked(bool readOnly)
{
    if (!model_->IsLatestTakeFolder()) {
        ShowMessageBox(5902, 0);
        return;
    }
    if (!model_->IsUsable())
        return;
    const Selection map = selectionMap();
    CutData::Marks marks;
    for (const auto& [cel, state] : map)
        marks.emplace(cel, std::int32_t(state));
    if (model_->SetCheckedForSelection(marks, readOnly))
        UpdateRowStates(map, selectedAndFocused);
}

void CutDataWnd::DeleteSelection()
{
    if (!model_->IsLatestTakeFolder()) {
        ShowMessageBox(5902, 0);
        return;
    }
    if (!model_->IsUsable())
        return;
    std::set<std::int32_t> positions;
    for (const auto& [cel, state] : selectionMap())
        positions.insert(cel);
    if (model_->DeleteImages(positions))
        Refresh({});
}

void CutDataWnd::RunCelDialog(UINT id)
{
    CWnd* parent = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    CutPath* cut = model_->cutPath;
    switch (id) {
    case 33063: {
        CutRenameCellsDlg dlg(cut, parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetRenamePlan(plan))
            model_->MoveFiles(plan);
        break;
    }
    case 33064: {
        CutMoveFilesDlg dlg(cut->dir(), parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetMovePlan(plan))
            model_->MoveFiles(plan);
        break;
    }
    case 33065: {
        CutCopyCellsDlg dlg(cut, parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetCopyPlan(plan))
            model_->CopyFiles(plan);
        break;
    }
    case 33066: {
        CutRemoveFilesDlg dlg(cut, parent);
        std::set<fos::wpath_class> files;
        if (dlg.DoModal() == IDOK && dlg.GetCheckedFiles(files))
            model_->DeleteFiles(files);
        break;
    }
    default: break;
    }
}

void CutDataWnd::OnCommandId(UINT id)
{
    if (!model_)
        return;
    auto& section = *model_->section;
    // Building all cels and the refresh report their own failures.
    if (id == 33074 || id == 33075) {
        if (model_->IsUsable() && handOverBuild)
            handOverBuild(id == 33075, CellData(model_->cutPath->dir()));
        return;
    }
    if (id == 33095) {
        if (valid())
            theApp.NotifyCutFilesChanged();
        return;
    }
    RunInErrorLadderBox(site(__LINE__), [&] {
        switch (id) {
        case 33057: OpenSelection(); break;
        case 33058: CloseSelection(); break;
        case 33062: SendToChecker(); break;
        case 33072:
        case 33073: BuildSelection(id == 33073); break;
        case 33076:
            if (model_->DeleteAllCelImages())
                Refresh({});
            break;
        case 33059:
        case 33060: SetChecked(id == 33059); break;
        case 33067:
        case 33068:
            list().SelectAll();
            SetChecked(id == 33067);
            break;
        case 33069:
        case 33070:
            if (model_->IsUsable() && model_->cutPath->setReadOnlyAll(id == 33069))
                RefreshRowStates();
            break;
        case 33061: DeleteSelection(); break;
        case 33063:
        case 33064:
        case 33065:
        case 33066:
            if (valid())
                RunCelDialog(id);
            break;
        case 33088:
        case 33089:
        case 33090:
            if (section.listLayout.get() != int(id - 33088)) {
                section.listLayout.set(int(id - 33088));
                UpdateLayout();
            }
            break;
        case 33091:
        case 33092:
        case 33093:
        case 33094: {
            const int bit = id == 33091 || id == 33092 ? 2 : 1;
            const bool set = id == 33092 || id == 33094;
            const int order = set ? section.sortOrder.get() | bit : section.sortOrder.get() & ~bit;
            if (order != section.sortOrder.get()) {
                section.sortOrder.set(order);
                SortList();
            }
            break;
        }
        default:
            if (id >= 33104 && id <= 33108 && model_->SetThumbnailSize(int(id - 33104)))
                RebuildList(selectionMap(), selectedAndFocused);
            break;
        }
    });
}

void CutDataWnd::OnUpdateCommandId(CCmdUI* ui)
{
    if (!model_)
        return;
    const UINT id = ui->m_nID;
    const auto& section = *model_->section;
    const bool usable = model_->IsUsable();
    const ListCtrl& l = list();
    const int selected = l.GetSelectedCount();
    auto cels = [&] { return selectedCels(); };
    bool enable = false;
    int radio = -1;
    switch (id) {
    case 33057: enable = CanOpenSelection(); break;
    case 33058: enable = CanCloseSelection(); break;
    case 33062: enable = hasImages(); break;
    case 33072:
    case 33073: enable = usable && selected > 0; break;
    case 33074:
    case 33075: enable = usable; break;
    case 33076: enable = usable && model_->hasCelFiles; break;
    case 33059: enable = usable && !AnyOpenOrMissing(cels()) && model_->AnyUnchecked(cels()); break;
    case 33060: enable = usable && !AnyOpenOrMissing(cels()) && model_->AnyChecked(cels()); break;
    case 33067:
    case 33068:
        enable = l.GetItemCount() > 0 && selected < l.GetItemCount() && model_->HasClosedImageNotInState(id == 33067);
        break;
    case 33069:
    case 33070: enable = usable && model_->cutPath->chkReadOnlyAll(id == 33069); break;
    case 33061: enable = usable && selected > 0 && !AnyOpenOrMissing(cels()); break;
    case 33063:
    case 33064:
    case 33065:
    case 33066:
    case 33095: enable = valid(); break;
    case 33088:
    case 33089:
    case 33090:
        enable = true;
        radio = section.listLayout.get() == int(id - 33088);
        break;
    case 33091:
    case 33092:
        enable = true;
        radio = ((section.sortOrder.get() & 2) != 0) == (id == 33092);
        break;
    case 33093:
    case 33094:
        enable = true;
        radio = ((section.sortOrder.get() & 1) != 0) == (id == 33094);
        break;
    default:
        if (id >= 33104 && id <= 33108) {
            enable = true;
            radio = section.thumbnailSize.get() == int(id - 33104);
        }
        break;
    }
    ui->Enable(enable);
    if (radio >= 0)
        ui->SetRadio(radio == 1);
}

const MessageMap* CutDataWnd::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommandRange<&CutDataWnd::OnCommandId>(33057, 33070),
        onCommandRange<&CutDataWnd::OnCommandId>(33072, 33076),
        onCommandRange<&CutDataWnd::OnCommandId>(33088, 33095),
        onCommandRange<&CutDataWnd::OnCommandId>(33104, 33108),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33057, 33070),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33072, 33076),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33088, 33095),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(33104, 33108),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
