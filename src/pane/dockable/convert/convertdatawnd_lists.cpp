// The table window's lists: the colour table's list interface, the cel lists, combos and view state.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "dialog/convert/convert_data_ctrl.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/property/convert_panel.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <algorithm>

namespace Kestrova {

namespace {
// Backs the table window's colour list and fills its two cel lists, its combos and its cut folder
// line. The row methods pass each question or edit to the colour table in m_data and choose
// between pair and single-colour data by the window's mode. Edits that the table accepts are
// followed by UpdateModified, while NotifyEdit records history with the current selection. Reload
// is the full refresh: it runs the combo, folder, table and cel list fills in turn, then updates
// the controls. Until a valid cut is set, the cel lists are disabled and show one hint item.
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";

SIMD::Bgr24u toBgr(std::uint32_t color) { return SIMD::Bgr24u(color); }
} // namespace

int ConvertDataWnd::GetTileDivisor() const { return *m_mode == 1 ? 1 : 2; }

bool ConvertDataWnd::CanSwapRows(const int& a, const int& b) const { return m_data->table.CanSwapRows(a, b); }

bool ConvertDataWnd::HasDestinationColor(const int&) const { return *m_mode == 1; }

int ConvertDataWnd::GetRowCount() const { return m_data->table.count(); }

// A row holds two separate check states: mode 1 uses the one for the pair, the other modes the one
// for the source colour alone. IsChecked has to choose by the same test, or a box would show the
// state of the other mode.
bool ConvertDataWnd::HasCheckBox(const int& row) const
{
    const ConvertRow& r = m_data->table.at(row);
    return *m_mode == 1 ? r.hasPair : r.hasFrom;
}

bool ConvertDataWnd::IsChecked(const int& row) const
{
    const ConvertRow& r = m_data->table.at(row);
    return *m_mode == 1 ? r.pairChecked : r.fromChecked;
}

bool ConvertDataWnd::HasSourceColor(const SIMD::Bgr24u& colour) const
{
    return m_data->table.ContainsFrom(colour.value);
}

int ConvertDataWnd::FindSourceColor(const SIMD::Bgr24u& colour) const
{
    return m_data->table.IndexOfFrom(colour.value);
}

SIMD::Bgr24u ConvertDataWnd::GetSourceColor(const int& row) const { return toBgr(m_data->table.at(row).fromColor); }

SIMD::Bgr24u ConvertDataWnd::GetDestinationColor(const int& row) const { return toBgr(m_data->table.at(row).toColor); }

void ConvertDataWnd::SetChecked(const int& row, const bool& state) { m_data->SetRowCheck(row, state); }

// A refused colour returns false before UpdateModified, so the modified state changes only along
// with the table.
bool ConvertDataWnd::SetSourceColor(const int& row, const SIMD::Bgr24u& colour)
{
    if (!m_data->table.SetFromColor(row, colour.value))
        return false;
    m_data->UpdateModified();
    return true;
}

bool ConvertDataWnd::SetDestinationColor(const int& row, const SIMD::Bgr24u& colour)
{
    if (!m_data->table.SetToColorAt(row, colour.value))
        return false;
    m_data->UpdateModified();
    return true;
}

bool ConvertDataWnd::SwapRows(const int& a, const int& b)
{
    if (!m_data->table.SwapRows(a, b))
        return false;
    m_data->UpdateModified();
    return true;
}

// Hands back the row number from the table; a negative one means no row was taken, and then the
// modified state is left alone.
int ConvertDataWnd::AddRowWithColor(const SIMD::Bgr24u& colour, const bool& checked)
{
    const int row = m_data->table.AddColor(colour.value, checked);
    if (row >= 0)
        m_data->UpdateModified();
    return row;
}

// A count of zero or less adds no row, but UpdateModified still runs.
void ConvertDataWnd::AppendRows(const int& count)
{
    for (int i = 0; i < count; ++i)
        m_data->table.AddEmptyRow();
    m_data->UpdateModified();
}

void ConvertDataWnd::InsertRow(const int& row)
{
    m_data->table.InsertEmptyRow(row);
    m_data->UpdateModified();
}

void ConvertDataWnd::DeleteRow(const int& row)
{
    if (m_data->table.DeleteRow(row))
        m_data->UpdateModified();
}

// Gives the selected rows in ascending order, or an empty set while the list has no widget.
std::set<int> ConvertDataWnd::selectedRows() const
{
    std::set<int> selection;
    if (m_tableList.widget())
        for (const auto& [data, state] : m_tableList.GetItemsByState(LVIS_SELECTED))
            selection.insert(data);
    return selection;
}

void ConvertDataWnd::NotifyEdit(const bool& after)
{
    m_data->RecordHistory(selectedRows(), after);
    // After an edit the table may have lines of another count.
    if (after)
        tellNeed();
}

// ---- lists and state ----

void ConvertDataWnd::Reload(const std::set<int>& selection)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        FillBorderCombo();
        ShowCutFolder();
        // The list takes a map from row to state flags, so each row to be selected is entered with
        // LVIS_SELECTED; an empty selection gives an empty map.
        ColorListSelection rows;
        for (int row : selection)
            rows[row] = LVIS_SELECTED;
        m_tableList.Reload(rows);
        FillCelNameList(true);
        FillCelNumberList(true);
        UpdateControls();
        tellNeed();
    });
}

// Fills either cel list: numbers chooses the file list, otherwise the cel names are filled. A list
// without a widget is skipped and not counted; the fill counters do count a fill that ends in the
// hint item.
void ConvertDataWnd::fillCelList(ListCtrl& list, bool numbers, const bool& keep)
{
    if (!list.widget())
        return;
    ++(numbers ? celNumberFills : celNameFills);
    if (m_data->cut && m_data->cut->isValid()) {
        // The enabled state also records whether the list is in its normal or its hint form, so
        // the checkbox style is switched only on a change between the two. Both must change
        // together.
        if (!list.IsWindowEnabled()) {
            list.EnableWindow(true);
            list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
        }
        ConvertDataCtrl& ctrl = *m_ctrl;
        if (numbers) {
            // The files are read only when none are held yet; later fills reuse them, so a change
            // on disk does not show through this call alone.
            if (m_data->files.empty())
                m_data->RefreshFiles();
            ctrl.FillFileList(list, keep);
        } else {
            if (m_data->cels.empty())
                m_data->ResetTargets();
            ctrl.FillCelList(list, keep);
        }
        return;
    }
    list.DeleteAllItems();
    if (list.IsWindowEnabled()) {
        list.EnableWindow(false);
        list.SetExtendedStyle(list.GetExtendedStyle() & ~UINT(LVS_EX_CHECKBOXES));
    }
    // The hint tile fills the list less 12 pixels each way and never goes below zero: a list 200
    // by 100 gives 188 by 88, one only 8 wide gives width 0.
    const QSize client = list.widget()->size();
    list.UpdateTileInfo(QSize(std::max(0, client.width() - 12), std::max(0, client.height() - 12)), false);
    list.InsertItem(0, m_msgOpenCutFirst);
}

void ConvertDataWnd::FillCelNameList(const bool& keep)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { fillCelList(m_celNameList, false, keep); });
}

void ConvertDataWnd::FillCelNumberList(const bool& keep)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { fillCelList(m_celNumberList, true, keep); });
}

void ConvertDataWnd::FillBorderCombo()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The widths are added once, while the combo is empty. They go in ascending order without
        // gaps, which SelectComboItems needs to turn a width into an item index.
        if (*m_mode == 2 && m_borderCombo.widget() && m_borderCombo.GetCount() == 0) {
            const auto& width = Property::convertPanelSection(2).borderWidth;
            for (std::uint32_t w = width.minimum(); w <= width.maximum(); ++w)
                m_borderCombo.AddString(QString::number(w) + QStringLiteral(" px."));
        }
        SelectComboItems();
    });
}

void ConvertDataWnd::SelectComboItems()
{
    if (m_targetCombo.widget())
        m_targetCombo.SetCurSel(m_data->targetMode);
    // The item index is the width's distance from the minimum: with a minimum of 1, width 3 is
    // item 2. Both values are cast to int first so that the subtraction is signed.
    if (*m_mode == 2 && m_borderCombo.widget())
        m_borderCombo.SetCurSel(int(m_data->borderWidth) - int(Property::convertPanelSection(2).borderWidth.minimum()));
}

void ConvertDataWnd::ShowCutFolder()
{
    if (!m_cutFolder.widget())
        return;
    QString text;
    // Target modes 0 and 1 do not work on the cut's files, so the line is emptied for them.
    if (m_data->targetMode >= 2)
        text = m_data->cut && m_data->cut->isValid() ? m_data->cut->dir().toQString() : QString(m_msgNoCut);
    m_cutFolder.SetWindowText(text);
}

QString ConvertDataWnd::GetName() const { return m_data->path.empty() ? m_name : m_data->path.leaf().str(); }

void ConvertDataWnd::UpdateTitle()
{
    if (m_colorInfo && m_colorInfo->widget())
        m_colorInfo->SetLabel(GetName());
}

// The scroll amount is added to the position the list has after the reload, so it is an offset and
// not an absolute position. QScrollBar keeps the sum within its range. The reload passes no
// selection.
void ConvertDataWnd::RestoreView(const int& scroll)
{
    RecalcLayout();
    Reload({});
    if (QAbstractItemView* v = m_tableList.view())
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + scroll);
}

bool ConvertDataWnd::LoadToolBar(const IconDLL& icons)
{
    // The stored layouts go together with the target, splits and client rectangle kept beside
    // them, so no old value outlives the former buttons. No layout is calculated here.
    for (auto& layout : m_layouts)
        layout.Clear();
    m_layoutTarget = -1;
    m_layoutSplit1 = m_layoutSplit2 = 0.0f;
    m_clientRect = CRect();
    return m_toolBar.LoadButtons(icons);
}

void ConvertDataWnd::ClearToolBarImages()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { m_toolBar.ClearImages(); });
}

} // namespace Kestrova
