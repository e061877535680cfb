// ConvertTabWnd: the tab strip of a convert pane, one ConvertTabView per
// table file. It opens, makes, saves and closes tables (asking before a
// modified one is dropped), labels the tabs by the pane's label mode,
// stores the open tabs and the active one in the pane's section and
// reopens them from it, and relays the pane's requests to the tabs.
// Commands go to the active tab first.
#pragma once

#include "pane/dockable/wnd/tabctrl.h"

#include <QPoint>
#include <QString>

#include <cstdint>

#include <functional>
#include <memory>
#include <vector>

namespace Kestrova {

class ConvertTabView;
class CutPath;
class FileHistory;
class IconDLL;
namespace fos {
class wpath_class;
}

class ConvertTabWnd : public TabCtrl {
public:
    // The cut and the kind are the pane's, not owned.
    ConvertTabWnd(CutPath* cut, int* kind);
    ~ConvertTabWnd() override;

    bool Create(CWnd* parent);
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void CloseActiveTab() override;

    // True when the file shows in a tab (an open one is only activated).
    bool OpenTable(const fos::wpath_class& path, int scroll);
    bool OpenTableFile(const fos::wpath_class& path) { return OpenTable(path, 0); }
    bool NewTable();
    // Saves to the table's own path; an untitled table asks for a name.
    bool SaveTable();
    // Asks for a name, then SaveTableAs.
    bool OnSaveTableAs();
    // Refused (6388) when the path shows in a tab; joins the recent list.
    bool SaveTableAs(const fos::wpath_class& path);
    void OnOpenTable();
    // The active table takes the rows of another file.
    void OnInsertTables();
    void OnOpenRecentTable(int index);
    void OnClearRecentTables();
    // True when the active table may be dropped (saved or not modified,
    // or the user said No).
    bool QuerySaveActiveTab();
    void CloseAllTabs();
    bool QuerySaveAllTabs();
    void SaveAllTables();
    void SaveState();
    void RestoreState();
    void SetTabLabelMode(int mode);
    void RefreshTabLabels();
    QString MakeTabLabel(const fos::wpath_class& path) const;
    int FindTab(const fos::wpath_class& path) const;
    void FireChangeActiveTab(int index);

    void UpdateControls();
    void OnCutChanged();

    // ---- the pane's requests ----
    // The menu for a right click at the cursor: the active editor's,
    // IDR_CONTEXT_CONVERT without one.
    UINT GetMenuId() const;
    int HelpIdFromPoint(QPoint screenPoint) const;
    void Redraw(bool erase);
    bool OnPanelMouseWheel(UINT flags, short delta, CPoint point);
    void ClearToolBarImages();
    bool LoadToolBar(const IconDLL& icons);
    void AddPickedColor(const std::uint32_t* color);
    // Every tab's controls and preview again (the views of a cel changed).
    void RefreshTables();
    FileHistory& history();

    ConvertTabView* activeView() const;
    const std::vector<ConvertTabView*>& views() const;
    // Called when the front table's floor or need changed (another front
    // tab, a table laid out or filled anew).
    std::function<void()> needChanged;

private:
    struct Private;
    std::unique_ptr<Private> d_;
    ConvertTabView* viewAt(int index) const;
    bool addView(std::unique_ptr<ConvertTabView> view, const QString& label, int scroll);
    void closeView(int index);
};

} // namespace Kestrova
