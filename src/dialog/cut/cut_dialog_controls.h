// The pieces the cut cel dialogs share: their lists and preview put in the
// place of the template's controls, the target list of one cel number with
// its preview, the cel-name character filter of their label editors, and
// the Cancel question.
#pragma once

#include "afx/dlg/dialog.h"
#include "dialog/cut/cut_cel_tables.h"
#include "lib/list/list_ctrl.h"

#include <QString>

#include <functional>

class QLineEdit;
struct MSG;

namespace Kestrova {

class D2DBmpWnd;

// A ListCtrl in place of the template's control id: a report with or
// without its column header, or a multi-column list.
enum class CutListView { Report, ReportWithHeader, List };
ListCtrl* BindCutList(CDialog& dialog, UINT id, CutListView view, bool singleSelection);
// A report, with its header when asked.
inline ListCtrl* BindCutList(CDialog& dialog, UINT id, bool header, bool singleSelection)
{
    return BindCutList(dialog, id, header ? CutListView::ReportWithHeader : CutListView::Report, singleSelection);
}
// The preview window in place of the template's static control IDC_LABEL_1.
D2DBmpWnd* BindCutPreview(CDialog& dialog, std::unique_ptr<D2DBmpWnd>& owner);

// Refills targets with the files of item (none: no rows): the row selected
// before stays selected by index, else the last paint image, else row 0.
void FillCutTargetList(ListCtrl& targets, const CelNumberItem* item, const CutPath& cut);
// Shows the one selected target (Clear when none is selected and
// clearWhenNone); a selected path that is no regular file keeps what shows.
void UpdateCutPreview(ListCtrl& targets, D2DBmpWnd& preview, bool clearWhenNone);
// The one selected target's path; empty unless exactly one is selected.
fos::wpath_class SelectedCutTarget(const ListCtrl& targets);

// The character filter of a cel-name editor: true when a WM_CHAR must be
// consumed (Backspace and Escape pass); the refusal shows its balloon.
bool FilterCelNameChar(const MSG* msg, QLineEdit* edit);
// The balloon of a refused character.
void ShowCelNameBalloon(QLineEdit* edit, QChar refused);
// Makes edit refuse typed and pasted text that holds such a character.
void GuardCelNameEdit(QLineEdit* edit);
// The list's open label editor, or nullptr.
QLineEdit* OpenLabelEditor(const ListCtrl& list);
// Opens the label editor delta rows from the selected row (wrapping round),
// that row alone selected and focused; false when no row is selected.
bool EditLabelBeside(ListCtrl& list, int delta);
// Watches a cel-name label editor once: GuardCelNameEdit's refusals, and
// Up or Down end the edit and call step with -1 or +1.
void WatchCelNameLabelEditor(QLineEdit* edit, std::function<void(int)> step);

// "中止してよろしいですか？": true when the user answered Yes.
bool ConfirmCutDialogCancel();
// The help button: the main frame's help, when there is a main frame.
void ShowCutDialogHelp();

} // namespace Kestrova
