// ConvertDataWnd: the editor of one convert tab. It shows the tab's table in
// a colour table list (and is that list's data side, through
// ColorListCtrl::Interface), the choice of target images, the run options
// and the search and run buttons, and lays them out in up to five areas:
// the table area, the options strip, the cel name area, the cel number
// area and the buttons strip, with two splitter bars between the table and
// the cel lists when the window is too narrow for a cel column.
#pragma once

#include "common/ui/base_static.h"
#include "lib/list/color_list_ctrl.h"
#include "pane/dockable/panel_base.h"
#include "pane/dockable/wnd/combo_box.h"
#include "pane/dockable/wnd/row_layout.h"
#include "resource_ids.h"

#include <QCursor>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

class CButton;
class QPainter;

namespace Kestrova {

class ConvertData;
class ConvertDataCtrl;
class D2DSpoitColorWnd;
class IconDLL;
class PaintView;
class ProgressDlg;
namespace fos {
class wpath_class;
}

class ConvertDataWnd : public CWnd, public ColorListCtrl::Interface {
public:
    enum : UINT {
        idView = 3197,
        idColorInfo = 3198,
        idTableList = 3199,
        idTargetCombo = 3200,
        idBorderCombo = 3201,
        idCelNameList = 3202,
        idCelNumberList = 3203,
        idPreviewCheck = 3204,
        idSaveCloseCheck = 3205,
        idOutputCheck = 3206,
        idFindNext = 3207,
        idApply = 3208,
        idFindPrev = 3209,
        idApplyAll = 3210,
    };

    ConvertDataWnd(ConvertData* data, QString name);
    ~ConvertDataWnd() override;

    bool Create(CWnd* parent);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Hands a wheel over one of the three lists (screen point) to that
    // list; nothing while a mouse button is held.
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // The background of the gaps between the children: the bar face, and
    // each shown splitter bar as a raised frame.
    void OnEraseBkgnd(QPainter& painter);

    // ---- ColorListCtrl::Interface ----
    QString GetTableTitle() const override { return m_modeName; }
    int GetTileDivisor() const override;
    bool CanSwapRows(const int& a, const int& b) const override;
    bool CanReorder() const override { return true; }
    bool HasDestinationColor(const int& row) const override;
    int GetRowCount() const override;
    bool IsEmpty() const override { return GetRowCount() == 0; }
    bool IsRowValid(const int& row) const override { return row >= 0 && row < GetRowCount(); }
    bool HasCheckBox(const int& row) const override;
    bool IsChecked(const int& row) const override;
    bool HasSourceColor(const SIMD::Bgr24u& colour) const override;
    int FindSourceColor(const SIMD::Bgr24u& colour) const override;
    SIMD::Bgr24u GetSourceColor(const int& row) const override;
    SIMD::Bgr24u GetDestinationColor(const int& row) const override;
    void SetChecked(const int& row, const bool& state) override;
    bool SetSourceColor(const int& row, const SIMD::Bgr24u& colour) override;
    bool SetDestinationColor(const int& row, const SIMD::Bgr24u& colour) override;
    bool SwapRows(const int& a, const int& b) override;
    int AddRowWithColor(const SIMD::Bgr24u& colour, const bool& checked) override;
    void AppendRows(const int& count) override;
    void InsertRow(const int& row) override;
    void DeleteRow(const int& row) override;
    void NotifyEdit(const bool& after) override;

    // ---- lists and state ----
    void Reload(const std::set<int>& selection);
    void FillCelNameList(const bool& keep);
    void FillCelNumberList(const bool& keep);
    void FillBorderCombo();
    void SelectComboItems();
    void ShowCutFolder();
    void UpdateTitle();
    QString GetName() const;
    // The menu for a context menu at a screen point: over the table list,
    // the cel-name list or the cel-number list its own, else
    // IDR_CONTEXT_CONVERT.
    int GetPopupMenuId(QPoint screenPoint) const;
    // The control id | 0x10000 of the first visible child under a screen
    // point; 0 when none.
    unsigned HitTestChild(QPoint screenPoint) const;
    bool GetViewState(fos::wpath_class& path, int& scroll) const;
    void RestoreView(const int& scroll);
    bool LoadToolBar(const IconDLL& icons);
    void ClearToolBarImages();

    // ---- commands ----
    void UpdateControls();
    void OnSelChangeTarget();
    void OnSelChangeBorderWidth();
    void OnOutputToOtherCel();
    void OnSaveAndCloseViews();
    void OnUndoTable();
    void OnRedoTable();
    void CheckSelectedTables(bool check);
    void CheckSelectedCels(bool numbers, bool check);
    void OnCelItemChanged(bool numbers, const NMLISTVIEW& change);
    void OnCutChanged();
    void UpdatePreview();
    void OnPreview();
    // A colour the eyedropper picked, taken only while this kind's preview
    // runs in the active view.
    void AddPickedColor(const std::uint32_t* color);
    void OnGetColorsFromView();

    // ---- runs and colour search ----
    // The run buttons: apply converts (kind 0: searches) the active view,
    // apply-all every image of the target (kind 0: nothing). Replace or
    // extract follows the kind.
    void OnApply();
    void OnApplyAll();
    void ApplyInActiveView();
    void ApplyAll();
    void ApplyInOpenViews();
    void ApplyInFiles();
    void ApplyThroughWizard();
    // Converts one view as one undoable edit, activating its frame first.
    bool ApplyInView(PaintView* view);
    void FindColor(const bool* forward);
    // The active writable view while it shows this kind's preview.
    PaintView* GetTargetView() const;
    void EndPreview();
    // Called after each image of a run with a progress window (tests).
    std::function<void(ProgressDlg&)> progressStepHook;

    // ---- layout ----
    // Lays the areas out whole: rows that find too little room are hidden,
    // and a window lower than its strips shows nothing.
    void RecalcLayout();
    // Its floor, the rows it cannot be used without, whole: the options
    // and run strips, the table's header in its short form and one line
    // of the table (at targets 3 and 4 also the cel lists' labels and a
    // line of each); and the height at which every list shows every line.
    // Both at a client width (-1: the window's own), as a layout at that
    // width builds its rows, so that they are known before the window is
    // laid out there; 0 before the first layout.
    int LeastHeight(int width = -1);
    int FullHeight(int width = -1);
    // Called after a layout or a reload that changed either height.
    std::function<void()> needChanged;
    int HitTestSplitter(CPoint point) const;
    // Counts of full layout passes and of cel list refills (tests).
    int layoutPasses = 0;
    int celNameFills = 0;
    int celNumberFills = 0;

    ConvertData* m_data;
    QString m_name;
    int* m_mode;
    QString m_modeName;
    std::array<QString, 5> m_targetNames;
    QString m_msgProcessing, m_msgCancelled, m_msgCompleted, m_msgNoCut, m_msgOpenCutFirst, m_msgNoCheckedRows,
        m_msgActivateView, m_msgNoOpenView, m_msgNoColor, m_msgNoCheckedCel, m_msgFileOpenFailed, m_msgViewReadOnly,
        m_msgSdiMode;

    // Layout metrics, device pixels.
    int m_minTableWidth, m_buttonGap, m_celColumnWidth, m_tallAreaHeight, m_colorInfoWidth, m_colorInfoHeight,
        m_colorInfoMinWidth, m_labelHeight, m_checkHeight, m_buttonHeight, m_comboHeight, m_buttonWidth,
        m_targetLabelWidth, m_cutLabelWidth, m_outputCheckWidth, m_saveCloseCheckWidth, m_previewCheckWidth,
        m_targetComboWidth, m_borderComboWidth;
    int m_optionsHeight = -1;
    int m_buttonsHeight = -1;
    // The strips' widths in button columns, as their rows were built.
    float m_optionColumns = 0.0f;
    float m_buttonColumns = 0.0f;
    // The heights the rows of a layout at a width give the window's floor
    // and need.
    struct BlockHeights {
        // The strips off the bottom; the table's header in its short and
        // tall forms; the cel areas' label rows; the widths of the table
        // and of the cel lists.
        int strips = -1, shortHeader = 0, tallHeader = 0, names = 0, numbers = 0, tableWidth = 0, celWidth = 0;
        bool celColumn = false;
    };
    // The heights needChanged was last called for.
    std::pair<int, int> m_toldHeights{-1, -1};
    int m_tableLabelWidth, m_borderLabelWidth;
    int m_celNameListWidth = -1;
    int m_celNumberListWidth = -1;

    // What the last layout was made for.
    int m_layoutTarget = -1;
    float m_layoutSplit1 = 0.0f;
    float m_layoutSplit2 = 0.0f;
    CRect m_clientRect;

    fos::wpath_class* lastCutFolder() { return m_lastCutFolder.get(); }

    int m_dragSplitter = -1;
    int m_splitHeight = 0;
    int m_splitterHeight;
    std::array<CRect, 2> m_splitterRects{};
    QCursor m_splitCursor;
    std::unique_ptr<fos::wpath_class> m_lastCutFolder;
    std::unique_ptr<ConvertDataCtrl> m_ctrl;

    std::unique_ptr<D2DSpoitColorWnd> m_colorInfo;
    PanelToolBar m_toolBar{IDR_CONVERT_TABLE_BAR, 4588, 3195, 0};
    BaseStatic m_labelTable, m_labelTarget, m_labelCut, m_cutFolder, m_labelCelNames, m_labelCelNumbers, m_labelBorder;
    ComboBox m_targetCombo;
    ComboBox m_borderCombo;
    ColorListCtrl m_tableList;
    ListCtrl m_celNameList;
    ListCtrl m_celNumberList;
    std::unique_ptr<CButton> m_outputCheck, m_saveCloseCheck, m_previewCheck, m_findPrevButton, m_findNextButton,
        m_applyButton, m_applyAllButton;
    // Blank fillers that take the free width of rows whose windows sit at
    // the right.
    std::array<std::unique_ptr<BaseStatic>, 3> m_fillers;
    std::array<RowLayout, 5> m_layouts;

private:
    // The areas, in the order of m_layouts.
    enum : std::size_t { TableArea, OptionsArea, NamesArea, NumbersArea, ButtonsArea };
    // What differs from the last layout.
    struct LayoutChanges {
        bool width, height, target, split;
        bool any() const { return width || height || target || split; }
    };
    // The areas' rectangles in the client area.
    struct Areas {
        CRect table, options, names, numbers, buttons;
    };
    // The steps of RecalcLayout.
    // What changed since the last layout, now recorded as the last.
    LayoutChanges noteLayoutInputs(const CRect& client, float split1, float split2);
    // Each area's rows; the strips return or keep their height and set
    // their width in button columns.
    void buildTableArea(int width, int height);
    // The table area's rows into layout, in its tall form or its short one
    // (the colour at the left).
    void addTableRows(RowLayout& layout, int areaWidth, bool tall);
    // One whole line of the table, its frames included; the table area's
    // least height at areaWidth, its short header and that line.
    int tableLineHeight() const;
    int tableFloor(int areaWidth);
    // The heights of the table's, the cel names' and the cel numbers'
    // blocks, with lines whole lines of their lists (-1: every line); the
    // window's height from them.
    int blocksHeight(int lines, int width);
    BlockHeights blockHeightsAt(int width);
    // needChanged when the window's floor or need changed.
    void tellNeed();
    int buildOptions(int width, float columnWidth, float& columns);
    void buildButtons(int width, float columnWidth, float& columns);
    // The strips' rows at a width into layout: their height.
    int addOptionRows(RowLayout& layout, int width, float columnWidth, float& columns);
    int addButtonRows(RowLayout& layout, int width, float columnWidth, float& columns);
    // The cel lists stand in a column of their own at the table's right
    // (targets 3 and 4) at a client width, from its left edge.
    bool hasCelColumn(int width) const;
    int celColumnLeft(int width) const;
    void buildCelListRows();
    // The buttons and options strips off the client's bottom, beside each
    // other when both fit; the table above them.
    Areas splitOffStrips(float optionColumns, float buttonColumns) const;
    // The cel lists out of the table area: a column at its right, or under
    // it behind the splitter bars.
    void splitCelAreas(Areas& areas, float split1, float split2);
    void placeAreas(const Areas& areas);
    // A cel list of another width than it was filled at is filled again.
    void refillResizedCelLists();
    void fillCelList(ListCtrl& list, bool numbers, const bool& keep);
    std::set<int> selectedRows() const;
    void dragTo(CPoint point);
    // The table's colours for this kind's run: the replace map (kind 1) or
    // the colour set (otherwise); false when empty.
    bool buildConversion();
    // Whether the image at path holds a colour of the run. A file that
    // cannot be read throws: the caller's ladder reports it and the run or
    // the search stops there.
    bool fileHoldsColors(const fos::wpath_class& path) const;
    bool findIn(PaintView* view);
    std::map<SIMD::Bgr24u, SIMD::Bgr24u> m_runMap;
    std::set<SIMD::Bgr24u> m_runColors;
    bool dragLocked_ = false;
    // Wheel units not yet turned into whole lines, and the list they
    // were turned over (a small step of a touchpad adds up).
    int wheelRemainder_ = 0;
    const ListCtrl* wheelList_ = nullptr;
};

} // namespace Kestrova
