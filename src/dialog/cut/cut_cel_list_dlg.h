// CutCelListDlg: what the copy, rename and delete cel dialogs share, on
// UiDialog: the cel tables, the three lists (cel folders IDC_LIST_1, drawings
// IDC_LIST_2, files of the chosen drawing IDC_LIST_3) with the preview
// (IDC_LABEL_1), the polls (timer 23 every 100 ms for folders, 24 every second
// while drawings are listed), the deferred reactions to clicks and keys in
// IDC_LIST_2 and IDC_LIST_3 (timers 25 and 33, 5 ms), the check boxes,
// Cancel's question and Help. Rows carry the index of their table key, so a
// row's folder or drawing is found by key, never by its text.
#pragma once

#include "common/ui/ui_dialog.h"
#include "dialog/cut/cut_cel_tables.h"
#include "lib/list/list_ctrl.h"

#include <memory>

namespace Kestrova {

class D2DBmpWnd;

class CutCelListDlg : public UiDialog {
public:
    CutCelListDlg(UINT templateId, CutPath* cut, CutCelTables::Mode mode, const QString& arrowText,
                  const char* sourceName, CWnd* parent);
    ~CutCelListDlg() override;

    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

    bool RefreshCelNames();
    bool RefreshCelNumbers();
    void FillCelNameList();
    void FillCelNumberList();
    void FillTargetList();
    virtual void SetCelNameChecked(const fos::wpath_class& folder, bool checked);

    fos::wpath_class FolderOfRow(int row) const;
    const CelNumberItem* ItemOfRow(int row) const;

    CutPath* cut;
    CutCelTables tables;
    ListCtrl* celNameList = nullptr;
    ListCtrl* celNumberList = nullptr;
    ListCtrl* targetList = nullptr;
    D2DBmpWnd* preview = nullptr;

    static constexpr UINT_PTR namesTimer = 23, numbersTimer = 24, numberClickTimer = 25, targetClickTimer = 33;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Binds IDC_LIST_1, IDC_LIST_2, IDC_LIST_3 and IDC_LABEL_1 (IDC_LIST_1
    // with its header when asked).
    void BindLists(bool nameHeader);
    // The columns of a folder's row of IDC_LIST_1.
    virtual std::vector<QString> NameColumns(const fos::wpath_class& folder, const CelNameEntry& entry) const = 0;
    // Drawings carry check boxes.
    virtual bool NumberChecks() const = 0;
    // After a poll changed the folders, before IDC_LIST_1 is refilled.
    virtual void OnCelNamesChanged() {}
    // After the drawings changed.
    virtual void OnCelNumbersChanged() { FillCelNumberList(); }
    // After a click or key in IDC_LIST_2 (refill) or IDC_LIST_3.
    virtual void OnTargetChosen(bool refill) = 0;
    // A click in IDC_LIST_1.
    virtual void OnCelNameClick() {}
    // The report of a failure in the dialog's own source.
    template <class Body>
    bool guarded(int line, Body&& body) const;
    void restart(UINT_PTR id, UINT elapse);

private:
    const char* sourceName_;
    std::unique_ptr<D2DBmpWnd> previewOwner_;
    std::vector<fos::wpath_class> nameRows_;
    std::vector<CutCelTables::NumberKey> numberRows_;
};

} // namespace Kestrova

#include "common/error/ladder.h"

template <class Body>
bool Kestrova::CutCelListDlg::guarded(int line, Body&& body) const
{
    return RunInErrorLadderBox(ErrorSite{sourceName_, line, QString(), QString()}, std::forward<Body>(body));
}
