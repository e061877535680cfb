// CTabCtrl: the class library's tab control on a QTabBar: a row of items,
// each a caption with one item data value, and the current item. A click
// that changes the current item sends WM_NOTIFY TCN_SELCHANGE (an NMHDR) to
// the parent; changes made through SetCurSel send nothing, as the system
// control does. The pages shown under the row belong to the parent.
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>

#include <vector>

class QTabBar;

enum : UINT { TCN_SELCHANGE = UINT(-551) };

class CTabCtrl : public CWnd {
public:
    static std::unique_ptr<CTabCtrl> make(CWnd* parent, UINT id);
    QTabBar* tabBar() const;
    // At index (clamped to the end); answers the index, -1 on failure.
    int InsertItem(int index, const QString& text, LPARAM data);
    bool DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // Answers the previous current item; -1 for an index outside the row.
    int SetCurSel(int index);
    LPARAM GetItemData(int index) const;
    QString GetItemText(int index) const;
    // The item's rectangle in the control's parent's coordinates; empty
    // outside the row.
    QRect GetItemRect(int index) const;

private:
    std::vector<LPARAM> data_;
    bool silent_ = false;
};
