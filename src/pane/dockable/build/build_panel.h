// BuildPanel: the dockable pane "ビルド" in which the user reads and edits
// the build settings of the open cut: the settings files of the cut, the
// selected file's effect list (layer list), the colours of the current
// effect (colour list) and, beside each list, a property grid. It shows the
// main frame's BuildPanelData and changes a section only through its
// guarded setters, records a snapshot before and after every accepted
// change and saves the cut's settings 5 s after the last one.
//
// All deferred work runs on window timers of the pane: 100 and 101 refresh
// what depends on the layer and colour list's current rows (20 ms), 102 to
// 105 reload a list first (10 ms), 106 saves (5000 ms), 107 writes the
// settings again after files of another code version were loaded (1000
// ms). A restart kills a timer and sets it again, so a burst of requests
// runs the work once.
//
// PropertyGridCtrl: the pane's property grid, on CMFCPropertyGridCtrl. It
// draws a one-pixel frame in the shadow colour and keeps its name column
// in proportion when resized: the share of the width that the panel font
// gives (NameColumnShare) on its first sizing, the user's proportion after.
#pragma once

#include "afx/dlg/property_grid.h"
#include "pane/dockable/build/build_panel_layout.h"
#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

#include <functional>
#include <memory>

namespace Kestrova {

class BuildPanelData;
class BuildPanelPrivate;

class PropertyGridCtrl : public CMFCPropertyGridCtrl {
public:
    bool Create(CWnd* parent, UINT id, QWidget* host = nullptr);
    void OnSize(UINT type, int cx, int cy) override;

    // The client width at the last proportional resize.
    int previousWidth = 0;
};

// A file property of the grids: its button asks with the image files'
// open dialog (titled with the caption) unless a chooser hook is set.
class PropertyGridFileProperty : public CMFCPropertyGridFileProperty {
public:
    using CMFCPropertyGridFileProperty::CMFCPropertyGridFileProperty;
    QString initialFolder;

protected:
    std::optional<QString> choose() override;
};

class BuildPanel : public PanelBase {
    DECLARE_DYNAMIC(BuildPanel)
public:
    explicit BuildPanel(BuildPanelData* data);
    ~BuildPanel() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    UINT GetPanelId() const override { return 3136; }
    UINT GetToggleCommandId() const override { return ID_VIEW_BUILD_PANE; }
    // IDR_CONTEXT_BUILD_EFFECT over the layer list, IDR_CONTEXT_BUILD_SUB over
    // the colour list, else IDR_CONTEXT_BUILD.
    UINT GetMenuId() const override;
    void RefreshPanel() override;
    void RestoreState() override { ReloadSettings(); }
    void SaveState() override {}
    void Redraw(bool erase) override;
    unsigned GetMenuTrackFlags() const;
    void RecalcPanelLayout() override {}
    // The height that shows everything it has: with settings, the header,
    // the settings and every line of each block (FullBlockHeights), and no
    // less than LeastLayoutHeight (each list and grid shows a line);
    // without, its bar and the open-a-cut text.
    int GetNeededHeight() const override;
    // False: its need shows every line of each block. The need and the
    // floor are reckoned at the client's width as it is, before a layout.
    bool TakesExtraHeight() const override;
    std::vector<int> GetWholeHeights() const override;
    std::vector<int> GetFirstHeights() const override;
    // Each block's height with every line it has: a list's rows, a grid's
    // rows outside closed groups (none without properties).
    BlockHeights FullBlockHeights() const;
    // The part of the need a crowded side leaves the pane first: the
    // header, the settings and the layer block with its kind row and one
    // line of its list; 0 without settings.
    int GetLeastHeight() const override;
    // The base's width, and LayoutHeight when that is taller.
    CSize GetDefaultSize() const override;
    // The height the one-column layout needs for its header and settings
    // and for blocks that, at the stored ratios, each keep their fixed rows
    // and their preferred lines (two tiles of each list, three lines of the
    // effect grid, two of the colour grid).
    int LayoutHeight() const;
    // The header, the settings and each block's fixed rows with one line
    // of its list or grid: what a side leaves the pane with settings.
    int LeastLayoutHeight() const;
    static constexpr int preferredListLines = 2;
    static constexpr int preferredGridLines = 3;
    // The pane's own layout after each size change (AdjustLayout).
    void OnLayoutDone() override;
    void PaintBackground(QPainter& painter) override;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    // A wheel turn at a screen point: scrolls the layer or colour list
    // under it; nothing with a button held. True when a list took it.
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSettingsComboChange();
    void OnLayerListClick(NMHDR* header, LRESULT* result);
    void OnColorListClick(NMHDR* header, LRESULT* result);
    void OnLayerListItemChanged(NMHDR* header, LRESULT* result);
    void OnColorListItemChanged(NMHDR* header, LRESULT* result);
    void OnLayerListDblClk(NMHDR* header, LRESULT* result);
    // Commands.
    void OnOptionDialog();
    void OnUpdateOptionDialog(CCmdUI* cmdUI);
    // The bar's menu button (ID_BUILD_PANE_MENU): always enabled.
    void OnUpdateMenuButton(CCmdUI* cmdUI);
    void OnBasicSettings();
    void OnUpdateBasicSettings(CCmdUI* cmdUI);
    void OnUndo();
    void OnUpdateUndo(CCmdUI* cmdUI);
    void OnRedo();
    void OnUpdateRedo(CCmdUI* cmdUI);
    void OnLayerAdd();
    void OnUpdateLayerAdd(CCmdUI* cmdUI);
    void OnLayerDelete();
    void OnUpdateLayerDelete(CCmdUI* cmdUI);
    void OnLayerUp();
    void OnUpdateLayerUp(CCmdUI* cmdUI);
    void OnLayerDown();
    void OnUpdateLayerDown(CCmdUI* cmdUI);
    void OnLayerBucket();
    void OnUpdateLayerBucket(CCmdUI* cmdUI);
    void OnColorAdd();
    void OnUpdateColorAdd(CCmdUI* cmdUI);
    void OnColorDelete();
    void OnUpdateColorDelete(CCmdUI* cmdUI);
    void OnColorUp();
    void OnUpdateColorUp(CCmdUI* cmdUI);
    void OnColorDown();
    void OnUpdateColorDown(CCmdUI* cmdUI);
    void OnColorBucket();
    void OnUpdateColorBucket(CCmdUI* cmdUI);
    // ID_BUILD_ALL to ID_BUILD_DELETE_CELS go to the cut pane: build, update or delete every
    // cel image of the cut.
    void OnCutPaneCelCommand(UINT id);
    void OnUpdateCutPaneCelCommand(CCmdUI* cmdUI);
    void OnBuildAndOpenCel();
    void OnUpdateBuildAndOpenCel(CCmdUI* cmdUI);
    void OnToggleDescription();
    void OnUpdateToggleDescription(CCmdUI* cmdUI);

    // A committed grid edit (wParam the grid's id, lParam the property);
    // answers 1 always.
    LRESULT OnPropertyChanged(WPARAM gridId, LPARAM property);
    void OnColorListDblClk(NMHDR* header, LRESULT* result);

    // The kind the add command of the layer list makes: the effect-kind
    // combo's item, 2 (gaussian blur) without one.
    int SelectedEffectKind() const;
    // Records the section with both lists' selections; changed: as a new
    // step, and the save is moved to 5 s from now.
    void RecordSnapshot(bool changed);
    // The three-step commit of one edit: the current step again, the
    // setter, and a new step only when the setter changed something.
    bool CommitEdit(const std::function<bool()>& setter);
    // The section again from its file, the whole pane refreshed.
    void ReloadSettings();

    BuildPanelPrivate& privatePart() const { return *d_; }

    // The stacked blocks' needs and the rows above and below them.
    struct RowNeeds {
        BlockHeights blocks;
        int fixed = 0;
    };
    // Lines of each list and of the effect grid (the colour grid one
    // fewer, at least one).
    RowNeeds LayoutNeeds(int listLines, int gridLines) const;

protected:
    void ShowPaneMenu(UINT menuId, CPoint screen) override;
    std::vector<PanelToolBar*> GetToolBars() override;
    // The layer and colour rows; the next layout takes the new bar sizes.
    void ResetLayoutForToolBars() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    BuildPanelPrivate* d_ = nullptr;
};

} // namespace Kestrova
