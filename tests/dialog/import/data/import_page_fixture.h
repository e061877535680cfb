// The controls of the cell-number page over one ImportData with cells A
// and B on no folder, for the page data's tests.
#pragma once

#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"

#include "platform/afx/support/afx_fixture.h"

#include "afx/dlg/controls.h"
#include "common/property/import_section.h"
#include "common/property/main.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>

#include <memory>
#include <vector>

namespace ImportPageTest {

using namespace Kestrova;

// Reads the texts from the Qt widget behind the control in row order, so a test compares what the
// list displays. An empty list gives an empty result.
inline QStringList rows(const CListBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts << list.list()->item(i)->text();
    return texts;
}

inline QStringList items(const CComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.GetCount(); ++i)
        texts << combo.combo()->itemText(i);
    return texts;
}

// Collects the selected row indices in ascending order. The caret row is not reported unless it is
// also selected.
inline std::vector<int> selection(const CListBox& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetSel(i) > 0)
            out.push_back(i);
    return out;
}

// Member order matters: scope is built first and destroyed last, and parent outlives the controls
// created on it. Put a new control after parent.
struct Page {
    AfxTest::ThreadScope scope;
    CWnd parent;
    std::unique_ptr<CComboBox> takeCombo, cellCombo;
    std::unique_ptr<CListBox> drawingList, numberList, parentList;
    std::unique_ptr<CButton> buttons[12];
    std::unique_ptr<CEdit> missingCount, parentCount;
    std::unique_ptr<ImportData> job;

    Page()
    {
        // These settings are global to the process, so values left by an earlier test are cleared
        // first. The cell names must be set before the ImportData below is constructed.
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
        Property::theProp.mainSection.defaultCellNames.set({QStringLiteral("A"), QStringLiteral("B")});
        parent.CreateEx(new QWidget);
        parent.widget()->resize(400, 300);
        takeCombo = CComboBox::make(&parent, 768);
        cellCombo = CComboBox::make(&parent, 769);
        drawingList = CListBox::make(&parent, 1024, LBS_SORT | LBS_EXTENDEDSEL);
        numberList = CListBox::make(&parent, 1025, LBS_EXTENDEDSEL);
        parentList = CListBox::make(&parent, 1026, LBS_EXTENDEDSEL);
        // Indices 5 to 8 are check boxes and the rest push buttons, with ids 2384 to 2395.
        // controls() relies on the same indices.
        for (int i = 0; i < 12; ++i)
            buttons[i] = CButton::make(i >= 5 && i <= 8 ? CButton::Style::Check : CButton::Style::Push, QString(),
                                       &parent, UINT(2384 + i));
        missingCount = CEdit::make(QString(), &parent, 595);
        parentCount = CEdit::make(QString(), &parent, 596);
        job = std::make_unique<ImportData>(fos::wpath_class());
        job->data.switches.useCompositing = true;
    }
    // The job goes first, while the controls and the settings it was built with still exist. The
    // reset then keeps A and B out of the next test.
    ~Page()
    {
        job.reset();
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
    }
    ImportAllCellData& data() { return job->data; }
    ImportCell& cell(int i) { return data().cells[std::size_t(i)]; }
    void unplaced(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            data().unplacedFiles.push_back({fos::wpath_class(QStringLiteral("/scan/") + QLatin1String(n)), -1});
    }
    // Appends one entry per flag value. The file number is the entry count before the push, so the
    // third entry of cell A gets /scan/A2.png. Without files the source path keeps its default.
    void entries(int c, std::initializer_list<std::uint32_t> flags, bool withFiles = true)
    {
        for (const std::uint32_t f : flags) {
            ImportCellEntry e(f);
            if (withFiles)
                e.source.path =
                    fos::wpath_class(QStringLiteral("/scan/%1%2.png").arg(cell(c).name).arg(cell(c).entries.size()));
            cell(c).entries.push_back(e);
        }
    }
    void refresh()
    {
        job->FillTakeCombo(*takeCombo);
        job->RefreshCellNoPage(*drawingList, *takeCombo, *cellCombo, *numberList, *parentList, true);
    }
    // Selects by the item's data, so c is a cell index and not a combo row. The two dependent
    // lists are then refreshed explicitly.
    void chooseCell(int c)
    {
        selectComboItemByData(*cellCombo, c);
        job->RefreshNumberAndParentLists(*cellCombo, *numberList, *parentList);
    }
    // Selects rows of a list and puts the caret on caret.
    static void select(CListBox& list, std::initializer_list<int> chosen, int caret)
    {
        // Index -1 addresses all rows, so an earlier selection does not mix with the chosen one.
        list.SetSel(-1, false);
        for (const int r : chosen)
            list.SetSel(r, true);
        list.SetCaretIndex(caret, false);
    }
    // The pointers are borrowed from this page and must not be used after it is destroyed.
    ImportData::CellNoControls controls() const
    {
        ImportData::CellNoControls k;
        k.autoNumber = buttons[0].get();
        k.addAll = buttons[1].get();
        k.addSelected = buttons[2].get();
        k.addMissing = buttons[3].get();
        k.removeSelected = buttons[4].get();
        k.paintCheck = buttons[5].get();
        k.lineCheck = buttons[6].get();
        k.childCheck = buttons[7].get();
        k.letterCheck = buttons[8].get();
        k.removeAll = buttons[9].get();
        k.clearCell = buttons[10].get();
        k.clearAll = buttons[11].get();
        k.missingCount = missingCount.get();
        return k;
    }
};

} // namespace ImportPageTest
