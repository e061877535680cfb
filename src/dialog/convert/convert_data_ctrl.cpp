/*
 * Fills list controls from the cels, files and jobs of a ConvertData and writes the user's checks
 * back to it. The file and overwrite fills rebuild m_rowPaths along with their rows, and later
 * calls turn a row back into its path through rowPath. These fills share that one vector, so row
 * paths hold just for the list filled last. Cel rows are found again by their text instead. The
 * check setters report whether the data changed and leave the refill to the caller; results leave
 * the RunInErrorLadderBox lambdas through locals that start as null or false.
 */
#include "dialog/convert/convert_data_ctrl.h"

#include "d2d/d2dbmpwnd.h"
#include "lib/list/list_ctrl.h"
#include "pane/dockable/convert/convertdata.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/text.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/property_sheet.h"

#include <QLineEdit>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\convert\\convertdatactrl";

ErrorSite site(int line) { return {sourceName, line, {}, {}}; }

const fos::wpath_class& emptyPath()
{
    // Static, so the reference handed out stays valid after the call.
    static const fos::wpath_class empty;
    return empty;
}

std::vector<int> selectedRows(const ListCtrl& list)
{
    std::vector<int> rows;
    // The search starts after the given row, so -1 begins at the top and a negative result ends
    // the loop. Rows come out in ascending order.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

// Refills and selects the same row numbers again.
void setRowsKeepingIndices(ListCtrl& list, const std::vector<ListRow>& rows, bool keepSelection)
{
    // The selection must be read before SetRows replaces the rows it belongs to.
    const std::vector<int> selected = keepSelection ? selectedRows(list) : std::vector<int>();
    list.SetRows(rows, false);
    const int count = list.GetItemCount();
    // Rows that no longer exist are dropped: with rows 1 and 4 selected and three rows left after
    // the refill, row 1 alone is selected again.
    for (const int i : selected)
        if (i < count)
            list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

bool hasCheckBoxes(const ListCtrl& list) { return (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0; }

} // namespace

ConvertDataCtrl::ConvertDataCtrl(ConvertData* data, CWnd* owner)
    : m_data(data), m_owner(owner), m_arrow(to_wstring(6323))
{
}

// The pointer leads into m_rowPaths and holds until the next file or overwrite fill, which clears
// that vector. Null means the row has no path.
const fos::wpath_class* ConvertDataCtrl::rowPath(const ListCtrl& list, int row) const
{
    if (row < 0 || row >= list.GetItemCount() || list.GetItemText(row, 0).isEmpty())
        return nullptr;
    // The item data is the index the fill stored, not the row number. The range check covers a
    // list whose rows are older than the current m_rowPaths.
    const LPARAM index = list.GetItemData(row);
    if (index < 0 || std::size_t(index) >= m_rowPaths.size())
        return nullptr;
    return &m_rowPaths[std::size_t(index)];
}

const fos::wpath_class& ConvertDataCtrl::GetRowPath(const ListCtrl& list, int row) const
{
    // Stays null when the lookup ends early, so the caller then gets the empty path.
    const fos::wpath_class* found = nullptr;
    RunInErrorLadderBox(site(__LINE__), [&] { found = rowPath(list, row); });
    return found ? *found : emptyPath();
}

void ConvertDataCtrl::updateFileTimer(const ListCtrl& list) const
{
    if (!m_owner)
        return;
    // Called at the end of each file or overwrite fill, when GetItemCount already gives the new
    // number of rows.
    if (list.GetItemCount() > 0)
        m_owner->SetTimer(fileTimer, fileTimerInterval);
    else
        m_owner->KillTimer(fileTimer);
}

void ConvertDataCtrl::FillCelList(ListCtrl& list, const bool& keepSelection)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        std::vector<ListRow> rows;
        // rows.size() is taken before the push and so equals the new row's own index, 0 for the
        // first. Cel fills leave m_rowPaths alone.
        for (const auto& [cel, checked] : m_data->cels)
            rows.push_back(ListRow{{cel.toQString()}, checked, std::uint64_t(rows.size()), true});
        list.SetRows(rows, keepSelection);
    });
}

void ConvertDataCtrl::FillCelOutputList(ListCtrl& list, const bool& keepSelection)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const bool all = hasCheckBoxes(list);
        std::vector<ListRow> rows;
        for (const auto& [cel, checked] : m_data->cels) {
            if (!all && !checked)
                continue;
            const QString ext = cel.extension().upper_string().str();
            // The input's extension decides the form of both names: a cel "a1.tga" reads "a1" and
            // its output loses its extension too, while a cel without one is shown whole on both
            // sides.
            const QString input = ext.isEmpty() ? cel.toQString() : cel.stem().toQString();
            const auto named = m_data->outputNames.find(cel);
            QString output;
            // A cel with no entry in outputNames keeps its row, with an empty output column.
            if (named != m_data->outputNames.end())
                output = ext.isEmpty() ? named->second.toQString() : named->second.stem().toQString();
            rows.push_back(ListRow{{output, input, ext}, checked, std::uint64_t(rows.size()), true});
        }
        setRowsKeepingIndices(list, rows, keepSelection);
    });
}

// kinds is appended to and not cleared here, so kinds[i] belongs to row i only if the caller
// passes it empty.
void ConvertDataCtrl::FillOverwriteList(ListCtrl& list, std::vector<std::uint32_t>& kinds, const bool& keepSelection)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        WaitCursor wait;
        m_rowPaths.clear();
        std::vector<ListRow> rows;
        for (const auto& [input, paths] : m_data->jobs) {
            // A job without a paint output gets no row, even if its line output exists.
            if (paths.outputPaint.empty())
                continue;
            QString marks;
            std::uint32_t kind = 0;
            if (!paths.outputLine.empty() && fos::exists(paths.outputLine)) {
                marks = QStringLiteral("L");
                kind = lineExists;
            }
            // Both files present give the marks "LP" and the kind 0x1 | 0x10 = 0x11; the paint
            // image alone gives "P" and 0x10. UpdateOverwriteKindRadios reads these marks back
            // from column 1.
            if (fos::exists(paths.outputPaint)) {
                marks += u'P';
                kind |= paintExists;
            }
            if (marks.isEmpty())
                continue;
            kinds.push_back(kind);
            // The row must be built before its input is pushed, as m_rowPaths.size() is then the
            // index that input will get. The two pushes stay paired so that rowPath finds the
            // right job.
            rows.push_back(ListRow{
                {CutPath::toName(paths.outputPaint).str(), marks}, true, std::uint64_t(m_rowPaths.size()), true});
            m_rowPaths.push_back(input);
        }
        setRowsKeepingIndices(list, rows, keepSelection);
        updateFileTimer(list);
    });
}

void ConvertDataCtrl::FillFileList(ListCtrl& list, const bool& keepSelection)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        m_rowPaths.clear();
        std::vector<ListRow> rows;
        for (const auto& [file, checked] : m_data->files) {
            rows.push_back(ListRow{{CutPath::toName(file).str()}, checked, std::uint64_t(m_rowPaths.size()), true});
            m_rowPaths.push_back(file);
        }
        list.SetRows(rows, keepSelection);
        updateFileTimer(list);
    });
}

void ConvertDataCtrl::FillFileOutputList(ListCtrl& list, const bool& keepSelection)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        m_rowPaths.clear();
        const bool all = hasCheckBoxes(list);
        std::vector<ListRow> rows;
        for (const auto& [file, checked] : m_data->files) {
            if (!all && !checked)
                continue;
            QString output;
            // A job without a paint output reads "?". A file with no job at all reads "x" in a
            // list with check boxes, where unchecked files are listed too, and "?" in one without.
            if (const auto job = m_data->jobs.find(file); job != m_data->jobs.end())
                output = job->second.outputPaint.empty() ? QStringLiteral("?")
                                                         : CutPath::toTitle(job->second.outputPaint).str();
            else
                output = all ? QStringLiteral("x") : QStringLiteral("?");
            rows.push_back(ListRow{
                {CutPath::toTitle(file).str() + m_arrow + output}, checked, std::uint64_t(m_rowPaths.size()), true});
            m_rowPaths.push_back(file);
        }
        setRowsKeepingIndices(list, rows, keepSelection);
        updateFileTimer(list);
    });
}

void ConvertDataCtrl::ShowOverwritePreview(D2DBmpWnd& preview, CEdit& pathEdit, const ListCtrl& list,
                                           const CButton& lineRadio, const CButton& paintRadio)
{
    if (list.filling)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        WaitCursor wait;
        // Cleared first, so each early return below leaves the path box empty. The preview itself
        // is not touched by those returns and keeps its picture.
        pathEdit.edit()->clear();
        // Of several selected rows the topmost counts. With none selected GetNextItem gives -1,
        // for which rowPath returns null.
        const fos::wpath_class* input = rowPath(list, list.GetNextItem(-1, LVNI_SELECTED));
        if (!input)
            return;
        // The plan is looked up afresh, so an input it has dropped since the fill shows nothing.
        const auto job = m_data->jobs.find(*input);
        if (job == m_data->jobs.end())
            return;
        fos::wpath_class shown;
        if (lineRadio.GetCheck() == BST_CHECKED)
            shown = job->second.outputLine;
        else if (paintRadio.GetCheck() == BST_CHECKED)
            shown = job->second.outputPaint;
        if (shown.empty())
            return;
        preview.ShowImage(shown, SIMD::PointF(-1.0f, -1.0f), 0.0f);
        pathEdit.edit()->setText(shown.toQString());
    });
}

// Fits the two radios to the topmost selected row. ShowOverwritePreview picks its image by these
// radios, so after a change of selection this has to run first.
void ConvertDataCtrl::UpdateOverwriteKindRadios(CButton& lineRadio, CButton& paintRadio, const ListCtrl& list)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        WaitCursor wait;
        const int row = list.GetNextItem(-1, LVNI_SELECTED);
        const QString marks = row >= 0 ? list.GetItemText(row, 1) : QString();
        const bool line = marks.contains(u'L');
        const bool paint = marks.contains(u'P');
        if (line && paint) {
            lineRadio.ShowWindow(true);
            paintRadio.ShowWindow(true);
            // A choice already made is kept from row to row; paint becomes the default only when
            // neither radio is checked.
            if (lineRadio.GetCheck() != BST_CHECKED && paintRadio.GetCheck() != BST_CHECKED) {
                paintRadio.SetCheck(BST_CHECKED);
                lineRadio.SetCheck(BST_UNCHECKED);
            }
            return;
        }
        // Marks "L" show and check the line radio, "P" the paint radio. With no marks, shown is
        // the paint radio, and the last branch hides and unchecks it like the other.
        CButton& shown = line ? lineRadio : paintRadio;
        CButton& other = line ? paintRadio : lineRadio;
        other.SetCheck(BST_UNCHECKED);
        other.ShowWindow(false);
        if (line || paint) {
            shown.SetCheck(BST_CHECKED);
            shown.ShowWindow(true);
        } else {
            shown.SetCheck(BST_UNCHECKED);
            shown.ShowWindow(false);
        }
    });
}

bool ConvertDataCtrl::SetCelCheck(const ListCtrl& list, const int& row, const bool& check)
{
    if (list.filling || row < 0 || row >= list.GetItemCount())
        return false;
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Column 0 must hold the cel's name as FillCelList writes it, since that text is the key
        // into the data.
        const QString cel = list.GetItemText(row, 0);
        if (!cel.isEmpty())
            changed = m_data->SetCelChecked(fos::wpath_class(cel), check);
    });
    return changed;
}

bool ConvertDataCtrl::SetSelectedCelsCheck(const ListCtrl& list, const bool& check)
{
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        WaitCursor wait;
        // The setter stands left of the || so that it runs for each selected row; the other way
        // round, the first change would end the write-back.
        for (const int row : selectedRows(list))
            changed = SetCelCheck(list, row, check) || changed;
    });
    return changed;
}

bool ConvertDataCtrl::SetFileCheck(const ListCtrl& list, const int& row, const bool& check)
{
    if (list.filling)
        return false;
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const fos::wpath_class* file = rowPath(list, row);
        if (!file)
            return;
        const auto it = m_data->files.find(*file);
        // An unchanged state is not written and reports false, which spares the owner a refill. A
        // file that has left the data is passed over.
        if (it != m_data->files.end() && it->second != check)
            changed = m_data->SetFileChecked(*file, check);
    });
    return changed;
}

bool ConvertDataCtrl::SetSelectedFilesCheck(const ListCtrl& list, const bool& check)
{
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        WaitCursor wait;
        for (const int row : selectedRows(list))
            changed = SetFileCheck(list, row, check) || changed;
    });
    return changed;
}

bool ConvertDataCtrl::OnFileTimer(const ListCtrl& /*list*/, const unsigned& id)
{
    if (id != fileTimer)
        return false;
    bool refill = false;
    // The mode is tested first, so in other modes a tick does not call RefreshFiles.
    RunInErrorLadderBox(site(__LINE__), [&] { refill = m_data->targetMode == 4 && m_data->RefreshFiles(); });
    return refill;
}

void ConvertDataCtrl::OnUpdateCheckSelectedCels(CCmdUI* cmdUI, const ListCtrl& list, const bool& check) const
{
    bool enable = false;
    for (const int row : selectedRows(list)) {
        const auto it = m_data->cels.find(fos::wpath_class(list.GetItemText(row, 0)));
        // One selected cel in the opposite state is enough: with states on, on, off the command to
        // check is enabled by the third, and with all three on it is disabled.
        if (it != m_data->cels.end() && it->second != check) {
            enable = true;
            break;
        }
    }
    cmdUI->Enable(enable);
}

void ConvertDataCtrl::OnUpdateCheckSelectedFiles(CCmdUI* cmdUI, const ListCtrl& list, const bool& check) const
{
    bool enable = false;
    for (const int row : selectedRows(list)) {
        const fos::wpath_class* file = rowPath(list, row);
        if (!file)
            continue;
        // The same test as in SetFileCheck, so the command is enabled only when that call would
        // have something to write.
        const auto it = m_data->files.find(*file);
        if (it != m_data->files.end() && it->second != check) {
            enable = true;
            break;
        }
    }
    cmdUI->Enable(enable);
}

void ConvertDataCtrl::SetWizardButtons(const unsigned& flags) const
{
    CPropertySheet* sheet = nullptr;
    // The casts give null for a null owner or one of another type. An owner that is no page, or a
    // page without a sheet, is then tried through its parent.
    if (auto* page = dynamic_cast<CPropertyPage*>(m_owner))
        sheet = page->sheet();
    if (!sheet && m_owner)
        sheet = dynamic_cast<CPropertySheet*>(m_owner->GetParent());
    // Posted rather than sent, so the call returns before the sheet has handled the change.
    if (sheet)
        sheet->PostMessage(PSM_SETWIZBUTTONS, 0, LPARAM(flags));
}

} // namespace Kestrova
