// CutTabWndPrivate: the member block of the cut pane's tab window: the open
// cut's model and colour access, the recent-cut history, the image page
// (the cut list's view), the cut's own colour-designation and palette
// pages, the tabs' kinds, and the strip's widths and compact mode.
#pragma once

#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/cuttabview.h"
#include "pane/dockable/palette/colordatas.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/spoit/spoitpanel.h"
#include "pane/dockable/wnd/file_history.h"
#include "pane/dockable/wnd/row_layout.h"

#include "afx/wnd/wnd.h"

#include <QIcon>
#include <QString>

#include <array>
#include <map>
#include <vector>

class CDockablePane;

namespace Kestrova {

class BuildPanelData;
class CutPath;
class CutTabWnd;

struct CutTabWndPrivate {
    // The kinds of the pages, in tab order; the first three share the view.
    enum : int { lineKind = 0, paintKind = 1, celKind = 2, colourKind = 3, paletteKind = 4, kindCount = 5 };
    static constexpr UINT colourPageId = 3125, palettePageId = 3126;

    CutTabWndPrivate(CutTabWnd* owner, CutPath* cutPath, BuildPanelData* buildData);
    ~CutTabWndPrivate();
    CutTabWndPrivate(const CutTabWndPrivate&) = delete;
    CutTabWndPrivate& operator=(const CutTabWndPrivate&) = delete;

    CutTabWnd* owner;
    // The cut pane, once the tab window was made inside it.
    CDockablePane* panel = nullptr;
    BuildPanelData* buildData;
    // False between a page selection that is not to be recorded and the
    // next change of the active tab.
    bool recordPageChange = true;
    // Set when the build settings were saved for a batch job; the next
    // refresh clears it, the periodic one waits for that.
    bool skipPeriodicRefresh = false;
    // The tab active at the last icon-only update; -10 after a rebuild.
    int currentIndex = -1;
    int iconWidth = 0;
    UINT_PTR refreshTimer = 0;
    UINT_PTR viewTimer = 0;
    // The tab icons, by kind (built once, on the first rebuild).
    std::vector<QIcon> images;
    bool imagesBuilt = false;
    std::array<QString, kindCount> labels;
    ColorDataAccess colorAccess;
    CutData cut;
    FileHistory recentCuts{5889};
    RowLayout pageLayout;
    CutTabView view;
    // The colour-designation page: the cut's own eyedropper pane.
    SpoitPanel referencePanel;
    PalettePanel palettePanel;
    std::map<int, int> tabOfKind;
    std::map<int, int> kindOfTab;
    std::vector<int> labelWidths;
    std::vector<int> fullWidths;
    // The overlap of neighbouring tabs, and an icon-only tab's padding
    // around its icon.
    int tabWidth;
    int tabMargin;
    int iconTabWidth = 0;
    int activeTabWidth = 0;
    int totalWidth = 0;
    int lastWidth = 0;
    bool compactTabs = false;
    bool suppressTabLayout = false;

    // ---- cuts ----
    void OpenCut(const fos::wpath_class& folder);
    void CloseCut();
    void SelectFile(const fos::wpath_class& path);
    bool Refresh();
    void SavePageStates();
    void HidePaneIfVisible();
    bool cutOpen() const;
    // ---- tabs and pages ----
    void RebuildTabs();
    int ActivePageKind() const;
    void SelectPage(int kind, bool record);
    // The tab activated, told on when it changed.
    bool activateTab(int tab);
    void OnActiveTabChanged(int tab);
    void OnPageActivated(int kind);
    bool RestorePage();
    void ApplyPage();
    void ShowActivePage();
    void ShowPageWindows();
    void LayoutPages(bool force);
    CWnd* pageOf(int kind);
    // ---- the strip ----
    void BuildTabImages();
    void MeasureLabel(const QString& label);
    void UpdateTabMode(int width, bool force);
    void ComputeActiveTabWidth();
    void UpdateIconOnlyTabs();
};

} // namespace Kestrova
