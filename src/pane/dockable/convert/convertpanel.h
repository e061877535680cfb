// ConvertPanel: a convert pane (kind 0 colour search, 1 colour replace, 2
// colour extract), on PanelBase. Its panel toolbar (485, 486 or 488) sits
// over the pane's ConvertTabWnd, to which it hands its commands, its
// stored tabs, wheel turns over it and the main frame's requests. The
// three panes share one dockable item.
#pragma once

#include "pane/dockable/panel_base.h"

#include "common/fos/wpath.h"

#include <QPoint>

#include <cstdint>
#include <memory>

namespace Kestrova {

class ConvertTabWnd;
class CutPath;
struct ConvertPanelPrivate;

class ConvertPanel : public PanelBase {
public:
    // cut: the main frame's current cut, not owned.
    ConvertPanel(CutPath* cut, int kind);
    ~ConvertPanel() override;

    UINT GetPanelId() const override;
    UINT GetToggleCommandId() const override;
    UINT GetMenuId() const override;
    void RefreshPanel() override;
    // The stored tables are read and their tabs built when the pane first
    // shows, or first when something reaches for them (tabWnd); a pane
    // never shown costs the start nothing. Until then the stored list of
    // tables is kept as it was stored.
    void RestoreState() override;
    void SaveState() override;
    void Redraw(bool erase) override;
    void RecalcPanelLayout() override;
    // The bar, the tab strip and the front table's floor; the same with
    // every line of its lists. Both at the client's width as it is now, so
    // that they are known before the pane is laid out at a new width.
    int GetLeastHeight() const override;
    int GetNeededHeight() const override;
    bool TakesExtraHeight() const override;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnShowWindow(bool show, UINT status) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;

    int HelpIdFromPoint(QPoint screenPoint) const;
    bool OpenTableFile(const fos::wpath_class& path);
    // Tables not built yet hold no change: the saves, the question, the
    // refreshes and a picked colour leave them to be built later.
    void SaveAllTables();
    // False when a question about a modified table was cancelled.
    bool CanClose();
    void RefreshTables();
    void ReloadTables();
    void TakePickedColor(std::uint32_t color);

    int kind() const;
    // The tab window with the stored tables built (the one way to them).
    ConvertTabWnd& tabWnd() const;
    // Whether the stored tables have been built (tests).
    bool tablesBuilt() const;
    PanelToolBar& toolBar() const;

protected:
    // The pane's menus update their items from the pane and send their
    // commands to it, so they reach the active tab.
    void ShowPaneMenu(UINT menuId, CPoint screen) override;

    std::vector<PanelToolBar*> GetToolBars() override;
    // The bar, then the bars of each tab.
    bool LoadBarImages(const IconDLL& icons) override;
    void ClearBarImages() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    // The front table's floor and need with the tab strip (0 without one).
    std::pair<int, int> tableHeights() const;
    int barRowHeight() const;
    std::unique_ptr<ConvertPanelPrivate> d_;
};

} // namespace Kestrova
