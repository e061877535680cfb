// The build pane's private part: its child windows, the list models, the
// sizes measured at creation, the row layouts of its six blocks, the
// divider state, and the routines of layout, refresh, commit and window
// handling that the pane's handlers call.
#pragma once

#include "common/ui/base_static.h"
#include "lib/list/color_list_ctrl.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_layout.h"
#include "pane/dockable/build/effect_list_models.h"
#include "pane/dockable/wnd/combo_box.h"
#include "pane/dockable/wnd/row_layout.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"
#include "resource_ids.h"

#include <QCursor>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class CButton;

namespace Kestrova {

namespace BuildPanelTimer {
enum : UINT_PTR {
    RefreshLayers = 100,
    RefreshColors = 101,
    EffectGridEdited = 102,
    LayersChanged = 103,
    ColorGridEdited = 104,
    ColorsChanged = 105,
    Save = 106,
    RewriteVersions = 107,
};
}

// What a grid rebuild keeps: the vertical scroll position, the current
// top-level property and sub-item, and the expanded top-level groups.
struct GridViewState {
    int scrollPosition = 0;
    int currentProperty = -1;
    int currentSubItem = -1;
    std::vector<int> expandedGroups;
};

// The texture file is a regular file whose image information reads.
bool IsTextureReadable(const fos::wpath_class& path);

class BuildPanelPrivate {
public:
    BuildPanelPrivate(BuildPanel* owner, BuildPanelData* data);
    ~BuildPanelPrivate();
    BuildPanelPrivate(const BuildPanelPrivate&) = delete;
    BuildPanelPrivate& operator=(const BuildPanelPrivate&) = delete;

    // Creation of the child windows (WM_CREATE); 0, or -1 at the first
    // step that fails.
    int CreateChildren();

    // Layout: RecalcLayout runs the steps below, each laying out one part
    // of the client area with the main toolbar's size measured once; the
    // header and settings steps answer the height they took from the
    // area's top.
    void RecalcLayout();
    // The main toolbar and the "open a cut" hint, the rest hidden.
    void LayOutWithoutSettings(const CRect& area, int toolBarHeight);
    // The main toolbar and the title swatch: stacked in one column, side
    // by side in more.
    int LayOutHeader(const CRect& area, int columnCount, const CSize& toolBar);
    // The settings combo, its button, the target label and the read-only
    // label of an older take.
    int LayOutSettings(const CRect& area, int columnCount, int toolBarWidth);
    // The heights those two take in a pane of columnCount columns.
    int HeaderHeight(int columnCount, int toolBarHeight) const;
    int SettingsHeight(int columnCount) const;
    // The need and the floor at the client's width as it is now (read
    // before the pane lays itself out there, as a drop place does): the
    // header, the settings and every line of each block, and the part of
    // that down to the layer block's first line.
    std::pair<int, int> NeedAndFloor() const;
    // The rows inside the layer block (the kind row's form by the column's
    // width) and the colour block.
    void LayOutLayerBlock(int columnWidth);
    void LayOutColorBlock(int columnWidth);
    // The four blocks in their columns, stacked by the pane's ratios with
    // dividers between them where a column holds more than one.
    void PlaceBlocks(const CRect& area, int columnCount, int columnWidth);
    // What the stacked blocks are shared by: the ratios, each block's
    // heights at its preferred lines, at a line, at its fixed rows alone
    // and at its every line, and the whole rows it shows.
    struct StackRules {
        std::array<float, 3> ratios{};
        BlockHeights lists, least, fixedRows, full;
        std::array<WholeRows, 4> rows{};
    };
    StackRules BlockRules() const;
    // The blocks' heights from first on, stacked in height (no windows
    // move): each whole or none, a block hidden leaving its room to the
    // next that fits.
    void StackHeights(const StackRules& rules, int first, int height, int (&heights)[4]) const;
    // The part of height the stack of every block shows, its dividers
    // included.
    int StackedHeight(const StackRules& rules, int height) const;
    // The client heights from the floor up to the need at which the pane
    // shows more than at any height below; empty where its blocks stand
    // in more than one column.
    std::vector<int> WholeHeights() const;
    // The heights below the floor that show the first rows whole: the
    // toolbar, the header, the header and the settings.
    std::vector<int> FirstHeights() const;
    int GetColumnCount(CRect& rect) const;
    void InvalidateAll(bool erase);

    // Refresh.
    void RefreshAll(const ColorListSelection& layers, const ColorListSelection& colors, int effectGridIndex,
                    int colorGridIndex);
    void RefreshKeepingSelection();
    void FillSettingsCombo();
    void UpdateTargetLabel();
    void UpdateKindCombo();
    void ReloadLayerList(const ColorListSelection& layers);
    void ReloadLayerListKeepingSelection();
    void ReloadColorList(const ColorListSelection& colors);
    void ReloadColorListKeepingSelection();

    // Current rows and what depends on them.
    void UpdateCurrentLayerRow();
    void UpdateCurrentColorRow();
    void RefreshLayerList(bool keepSelection);
    void RefreshColorList(bool keepSelection);
    void RebuildEffectGrid(int propertyIndex);
    void RebuildColorGrid(int propertyIndex);
    void UpdateTitleLabel();
    void SaveNow(bool force);

    // The grids' contents, by effect kind.
    void ShowConvertEffect();
    void ShowLineEffect();
    void ShowGaussianEffect();
    void ShowMotionBlurEffect();
    void ShowGradientEffect();
    void ShowNoiseEffect();
    void ShowTextureEffect();
    void AddSourceSection(bool editable);
    void AddGaussianSection(bool editable);
    void AddMotionBlurSection(bool editable);
    void AddGradientSection(bool editable);
    void AddNoiseSection(bool editable);
    void AddOutputRangeSection(bool editable);
    void AddTextureSection(bool editable, bool readable);
    void AddColorGroup(CMFCPropertyGridCtrl& grid, SIMD::Bgr24u color, const QString& caption,
                       const QString& description, const QString& suffix, std::uintptr_t base, bool editable);
    void ShowConvertEntry();
    void ShowLimitEntry();

    // The grids' view state.
    GridViewState CaptureGridState(const CMFCPropertyGridCtrl& grid) const;
    void RestoreGridState(const GridViewState& state, CMFCPropertyGridCtrl& grid);
    static int CurrentPropertyIndex(const CMFCPropertyGridCtrl& grid);
    static void SetGridRedraw(CMFCPropertyGridCtrl& grid, bool on);
    static void ScrollGridTo(CMFCPropertyGridCtrl& grid, int position);

    // Grid edits.
    void RouteGridEdit(UINT gridId, CMFCPropertyGridProperty* property);

    // Window handling.
    bool OnTimer(UINT_PTR id);
    void PaintBackground(QPainter& painter);
    int DividerAt(CPoint point) const;
    bool BeginDividerDrag(CPoint point);
    bool MouseMoved(CPoint point);
    bool EndDividerDrag(CPoint point);
    void TrackDivider(CPoint point);
    void RestartTimer(UINT_PTR id, UINT period);
    // A list notification that starts the deferred refresh: the list takes
    // the keyboard, and the timer restarts.
    void ListNeedsRefresh(ColorListCtrl& list, UINT_PTR id, UINT period);
    bool IsLostCurrentRow(const NMHDR* header, UINT listId, int currentRow) const;

    // Members in the order the pane sets them up.
    BuildPanel* owner;
    BuildPanelData* data;
    LayerInterface layerModel;
    SelectInterface selectModel;
    ConvertInterface convertModel;
    QString arrowText, convertLabelText, selectLabelText, targetPrefixText, readOnlySuffixText;
    BuildPanelMetrics metrics;
    int currentKind = 7;
    int currentLayerRow = -1;
    int currentColorRow = -1;
    int rememberedLayerRow = 0;
    int rememberedColorRow = 0;
    PanelToolBar mainToolBar{IDR_BUILD_BAR, 4522, 3137, IDR_BUILD_MENU};
    PanelToolBar layerToolBar{IDR_BUILD_EFFECT_BAR, 4523, 3138, 0};
    PanelToolBar colorToolBar{IDR_BUILD_SUB_BAR, 4524, 3139, 0};
    std::unique_ptr<CButton> basicSettingsButton;
    BaseStatic openCutLabel, targetLabel, readOnlyLabel, kindLabel, colorListLabel;
    // Made with the windows: a swatch asks the main window for colour
    // names as it is constructed, which the pane must not do while the
    // main frame is being built.
    std::unique_ptr<D2DSpoitColorWnd> colorSwatch;
    ComboBox settingsCombo, kindCombo;
    ColorListCtrl layerList{&layerModel};
    ColorListCtrl colorList{nullptr};
    PropertyGridCtrl effectGrid, colorGrid;
    RowLayout headerRows, settingsRows, layerRows, effectGridRows, colorRows, colorGridRows;
    int dragDivider = -1;
    int contentHeight = 0;
    int dividerThickness = 10;
    std::array<CRect, 3> dividers{};
    QCursor splitCursor;
    std::array<QString, 9> alignmentNames;
    // The characters of non-negative and of signed number properties.
    QString digitFilter = QStringLiteral("0123456789"), signedDigitFilter = QStringLiteral("-0123456789");
    QString trueText = QStringLiteral("True"), falseText = QStringLiteral("False");
    // Timer 106 runs: an accepted change waits to be saved.
    bool savePending = false;

    // The settings path of the last layer-list reload and the kind of the
    // last colour-list reload (one build pane per process).
    static fos::wpath_class lastSettingsPath;
    static int lastColorListKind;
    // The effect kind of each grid's last rebuild that kept its view.
    static int lastEffectGridKind;
    static int lastColorGridKind;
    // The grids' name-column share for the panel font.
    static double nameColumnShare;
};

} // namespace Kestrova
