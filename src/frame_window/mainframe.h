// MainFrame: the program's one top-level window, an MDI frame on common's
// UiMDIFrameWndEx (a QMainWindow). It routes every command in a fixed order
// (the active child, the pane menus, its own map, the focused panel, the
// cut panel, the status bar, the application), holds the bars and panes in
// its private block (one registration table, mainframe_private.h), owns the
// clipboard, takes dropped files, shows progress in its status bar, keeps
// MDI tab groups whose views share zoom and scroll, follows looks and
// settings changes and lets the user build toolbars.
//
// The members are grouped by area; each area's definitions live in their
// own files (mainframe*.cpp, status_bar.cpp and the files of each area).
#pragma once

#include <functional>

#include "frame_window/tab_sort.h"

#include "common/product/messages.h"
#include "common/ui/ui_bases.h"
#include "os/types/bgr24u.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CMFCTabCtrl;
class CMDIChildWndEx;
class CView;

namespace Kestrova {

class ViewBitmap;
class StatusBar;
class ToolBox;
class OptionBar;
class CheckerPanel;
class NavigatorPanel;
class CutPanel;
class ColorPanel;
class ConvertPanel;
class SpoitPanel;
class BuildPanelData;
class ColorData;
class ColorDataWnd;
struct MainFramePrivate;

// The frame's window timers.
enum : UINT_PTR {
    statusProgressTimerId = 12,
    tabCleanupTimerId = 13,
    titleTimerId = 15,
    settingsChangeTimerId = 16,
    backgroundHintTimerId = 17,
};

// Window messages of the frame that Qt events stand for (no class-library
// handler of their own).
enum : UINT {
    WM_ACTIVATEAPP = 0x001C,
    WM_SETTINGCHANGE = 0x001A,
    WM_SYSCOLORCHANGE = 0x0015,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    WM_DROPFILES = 0x0233,
    WM_CLIPBOARDUPDATE = 0x031D,
};

class MainFrame : public UiMDIFrameWndEx {
    DECLARE_DYNAMIC(MainFrame)
public:
    MainFrame();
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The private block (bars, panes, timers); valid for the frame's life.
    MainFramePrivate& d() const { return *d_; }

    // ---- routing and pre-translation -----------------------------------
    // Set for the length of every routing call (restored on every way
    // out); the frame's, the status bar's and the views' timers do nothing
    // while it is set.
    static inline bool routingCommand = false;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool PreTranslateMessage(MSG* msg) override;
    // The customise pane of a toolbar gets the toolbar's default buttons;
    // the pane always shows.
    bool OnShowCustomizePane(CMenu* menu, UINT toolbarId) override;
    // Context-help (what's-this) mode: the pane under the click answers
    // its help id, else the frame's own.
    UINT_PTR ContextHelpIdAt(QPoint screen) const override;

    // ---- creation and shutdown -----------------------------------------
    bool LoadFrame(UINT id, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    int OnCreate(CREATESTRUCT* cs) override;
    // The bars and panes, in the order of the registration table; false
    // with the cause text of the first failing step.
    bool CreateBars(QString& cause);
    bool OnCreateClient(CCreateContext* context) override;
    void RestoreBars();
    void ShowMainWindow();
    void RecalcLayout(bool notify = true) override;
    void OnClose() override;
    void SaveBarStates();
    // The panes' own states, as SaveBarStates saves them (the cut pane's
    // includes the cut's project file); also run by the session's end,
    // where SaveBarStates saves nothing.
    void SavePanelStates();
    void HideFloatingBars();
    bool DestroyWindow() override;
    // A frame whose loading succeeded ends with its window; after a failed
    // LoadFrame its creator deletes it.
    void PostNcDestroy() override;

    // ---- services --------------------------------------------------------
    // The bar or pane registered under its show-or-hide command, or null.
    CWnd* FindPaneByCommand(UINT command) const;
    CMFCTabCtrl* FindTabGroupOfChild(const CMDIChildWndEx* child) const;
    CMFCTabCtrl* FindTabGroupAt(QPoint screenPoint) const;
    // The colour's name from the colour lists shown in the frame; the shared
    // empty text when it has none.
    const QString& GetColorName(const SIMD::Bgr24u& color) const;
    // The colour list window under a screen point that takes entries
    // dragged out of group groupIndex of list; null for none.
    ColorDataWnd* FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list) const;
    void ToggleUndo();
    // Runs the options sheet; after OK the zoom limits and the memory
    // reserve follow the new settings.
    void ShowPropertySheet();
    void RefreshColorPanels();
    StatusBar& GetStatusBar() const;
    CDockingManager& GetDockingManager() const;
    ToolBox* GetToolBox() const;
    OptionBar* GetOptionBar() const;
    NavigatorPanel* GetNavigatorPanel() const;
    CheckerPanel* GetCheckerPanel() const;
    // The checker pane's help id at a screen point over it (its bars, its
    // slider and its tabs); 0 when the point is not over the visible pane.
    unsigned CheckerPanelHelpId(QPoint screenPoint) const;
    // The help id of a convert pane (kind 0, 1 or 2) or of the palette pane
    // at a screen point over it; 0 when the point is not over the visible
    // pane.
    int ConvertPanel0HelpId(QPoint screenPoint) const;
    int ConvertPanel1HelpId(QPoint screenPoint) const;
    int ConvertPanel2HelpId(QPoint screenPoint) const;
    int PalettePanelHelpId(QPoint screenPoint) const;
    // F1 over the colour pane: the help id of its shown child window under
    // the screen point, or 0.
    int ColorPanelHelpId(QPoint screenPoint) const;
    // F1's hit test: the help id of the pane under a screen point (the cut
    // pane, the convert panes, the palette panes, the checker pane, the
    // colour pane, then the eyedropper panes); 0 over none.
    std::uint32_t PaneHelpIdAt(QPoint screenPoint) const;
    // F1 without a modifier over a pane that answers a help id opens the
    // help for that id; true when the key was taken.
    bool OnPaneHelpKey(const MSG& msg);
    // The cut pane, or null before the frame's panes exist.
    CutPanel* GetCutPanel() const;
    // The cut pane's help id at a screen point over it; 0 when the point is
    // not over the visible pane.
    int CutPanelHelpId(QPoint screenPoint) const;
    // Before batch jobs and conversions: the open cut's build settings are
    // written.
    void SaveCutBuildOptions();
    ColorPanel* GetColorPanel() const;
    // The convert panes of colour replace and colour extract (null before
    // the frame registers them).
    ConvertPanel* GetConvertPanel1() const;
    ConvertPanel* GetConvertPanel2() const;
    // Data recovery: every open table of the three convert panes is saved
    // to its own file.
    void SaveConvertTables();
    // The eyedropper pane index (0 to 4), or null.
    SpoitPanel* GetSpoitPanel(int index) const;
    // F1 over an eyedropper pane: the help id of the visible pane under
    // the screen point (its tabs, bars or slider), or 0.
    std::uint32_t SpoitPanelHelpId(QPoint screenPoint) const;
    // The tool box and the option bar as for no image view (the frame's
    // creation, a button-group change without an image view, closing).
    void UpdateBarsForNoTool();
    // The colour-select buttons of both bars drawn again (a colour changed).
    void UpdateColorButtons();
    // The build settings of the cut shown in the cut panel, as the build
    // pane edits them.
    BuildPanelData& GetCutState() const;

    // ---- message handlers and clipboard ---------------------------------
    void OnTimer(UINT_PTR id) override;
    void OnActivateApp(bool active);
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnClipboardUpdate();
    LRESULT OnUndoSettingsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPickedColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnBackgroundColorChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnImportJobDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnBuildJobDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnExportJobDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleaseFileHandle(WPARAM wParam, LPARAM lParam, const MessagePayload* payload);
    LRESULT OnFileChanged(WPARAM wParam, LPARAM lParam, const MessagePayload* payload);
    LRESULT OnFileDiscarded(WPARAM wParam, LPARAM lParam, const MessagePayload* payload);
    LRESULT OnFileRenamed(WPARAM wParam, LPARAM lParam, const MessagePayload* payload);
    // WM_POPUP_MESSAGE_1 and WM_POPUP_MESSAGE_2 go to the last active pop-up window when one is open;
    // otherwise WM_POPUP_MESSAGE_2 refreshes the cut-related panels.
    LRESULT OnPopupMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupMessage1554(WPARAM wParam, LPARAM lParam)
    {
        return OnPopupMessage(WM_POPUP_MESSAGE_1, wParam, lParam);
    }
    LRESULT OnPopupMessage1555(WPARAM wParam, LPARAM lParam)
    {
        return OnPopupMessage(WM_POPUP_MESSAGE_2, wParam, lParam);
    }
    void RefreshCutPanels(bool cutPane = true);
    void OnTogglePanel(UINT id);
    void OnUpdateTogglePanel(CCmdUI* cmdUI);
    void OnWindowsDialog();
    void OnUpdateNeedsActiveChild(CCmdUI* cmdUI);
    void OnToggleUndo();
    void OnUpdateToggleUndo(CCmdUI* cmdUI);
    // The options sheet is not built yet: its command stays disabled, also
    // while an image view (which offers the command) is active.
    void OnOptions();
    void OnUpdateOptions(CCmdUI* cmdUI);
    // The build option dialog: the build pane's command and its update.
    void OnBuildOptionDialog();
    void OnUpdateBuildOptionDialog(CCmdUI* cmdUI);
    void OnClearRemovedTabs();
    void OnHelpFinder();
    void StartTitleTimer();
    void KillTitleTimer();
    void UpdateEmptyBackground();
    // The hint drawn on the empty MDI background: the first-start text,
    // then the main frame's shortcut keys with their commands.
    static QString BuildEmptyBackgroundHint(bool firstStart, const std::vector<Resources::Accelerator>* accelerators);
    // Help: with data 0 the help file's contents, search and index pages
    // (HELP_CONTENTS, HELP_HELPONHELP, HELP_FINDER); every other call as
    // the class library's frame does it.
    void WinHelpInternal(UINT_PTR data, UINT command) override;
    // Follows the clipboard's changes (and reads it on activation) from the
    // first showing until the frame closes.
    void ListenToClipboard();
    void StopListeningToClipboard();
    void SetClipboardText(const QString& text);
    // Hands every clipboard text the frame reads (an empty one for an image,
    // anything else, a clear or the frame's close) to listener.
    void SetClipTextListener(std::function<void(const QString&)> listener);
    // The selection of the image, full size, zeros outside the selection.
    void CopyImageToClipboard(ViewBitmap& image);
    bool GetClipboardImage(ViewBitmap& receiver, int viewMode);
    // The image's pixels at its view mode's clipboard depth (8, 24, 32).
    static QImage ClipboardPixels(ViewBitmap& image, int& bitCount);
    void ClearClipboard();

    // ---- dropped files ----------------------------------------------------
    // Files dropped at a screen point: each kind goes to the panel under
    // the point that takes it, then to the panels that take it anywhere;
    // images, then time sheets, that none took open as documents.
    void OnDropFiles(const QStringList& paths, QPoint screenPoint);
    // Lets the frame take files dropped on it.
    void DragAcceptFiles(bool accept = true);

    // ---- status bar -----------------------------------------------------
    LRESULT OnProgressMessage(WPARAM wParam, LPARAM lParam);
    void ShowProgress(int kind, unsigned word);
    void EndProgress();
    void RefreshStatusBar(bool deferred);
    void ShowStatusPixel(CPoint point, std::uint32_t color);

    // ---- MDI tab sorting, tab groups, arrangement, visible views --------
    void SortActiveTabGroup(TabSortOrder order);
    void UpdateSortActiveTabGroup(CCmdUI* cmdUI, TabSortOrder order);
    bool OnShowMDITabContextMenu(QPoint point, unsigned allowedItems, bool tabDrop) override;
    void SetViewMode(bool tabs, bool force);
    void MoveAllTabsToGroup(bool next);
    bool ActivateTabChild(CMFCTabCtrl* group, int index);
    void ReactivateSortedTab(CWnd* window, CMFCTabCtrl* group);
    void ActivatePreviousView();
    void ActivateNextView();
    void OnViewModeCommand(UINT id);
    void OnUpdateViewModeCommand(CCmdUI* cmdUI);
    void OnArrangeCommand(UINT id);
    void OnUpdateArrangeCommand(CCmdUI* cmdUI);
    void OnPreviousView();
    void OnNextView();
    void OnUpdateSwitchView(CCmdUI* cmdUI);
    void OnNewView();
    void OnUpdateNewView(CCmdUI* cmdUI);
    void OnSendTabGroupToChecker();
    void OnUpdateSendTabGroupToChecker(CCmdUI* cmdUI);
    void OnTabGroupCommand(UINT id);
    void OnUpdateTabGroupCommand(CCmdUI* cmdUI);
    void OnCloseGroupTabs();
    void OnCloseOtherGroupTabs();
    void OnUpdateCloseGroupTabs(CCmdUI* cmdUI);
    void OnSortTabs(UINT id);
    void OnUpdateSortTabs(CCmdUI* cmdUI);
    void UpdateVisibleViews();
    void ClearVisibleViews();
    CView* GetPreviousVisibleView(CView* view) const;
    CView* FindOtherVisibleView(CView* view) const;
    void SyncHiddenTabViews();
    bool CollectTabViews(std::vector<CView*>& views) const;
    bool IsChildFrameHidden(const CMDIChildWndEx* child) const;
    void GetMDIClientSize(std::int32_t& width, std::int32_t& height) const;
    CView* GetActiveImageView() const;
    void ClearStatusPixel();

    // ---- looks and settings ---------------------------------------------
    // The system commands OnSysCommand takes.
    enum : UINT { SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_RESTORE = 0xF120 };
    void ApplyWindowStyle(int style);
    void OnStyleCommand(UINT id);
    void OnHighContrastStyleCommand(UINT id);
    void OnUpdateStyleCommand(CCmdUI* cmdUI);
    void OnUpdateHighContrastStyleCommand(CCmdUI* cmdUI);
    void OnSettingChange();
    void OnSysColorChange();
    void OnSysCommand(UINT command, LPARAM lParam);
    void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    void OnToggleSdiMode();
    void OnToggleSdiAutoSave();
    void OnUpdateSdiMode(CCmdUI* cmdUI);
    void OnUpdateSdiAutoSave(CCmdUI* cmdUI);
    void OnUpdateFrameTitle(bool addToTitle) override;
    void RefreshTitle();
    // The modified marks of the frame's title and the cut list shown now,
    // not at the next ticks of their timers: after a save inside a command
    // (the build's save-all question) those ticks wait for the command's
    // dialogs to close.
    void ShowModifiedMarks();

    // ---- menus and toolbar images ---------------------------------------
    // The two loaders of the shared lists leave the bars as they are laid
    // out; LayOutProgramToolBars fits them once after both.
    bool ApplyToolbarIconSize();
    bool ApplyToolIconSize();
    bool ApplyPanelIconSize();
    bool LoadMenuImages();
    void LayOutProgramToolBars();
    void ClearToolBarImages();
    void ClearToolBoxImages();
    void ClearPanelToolBarImages();
    void ClearMenuImages();
    void OnToolbarIconSize(UINT id);
    void OnToolIconSize(UINT id);
    void OnPanelIconSize(UINT id);
    void OnUpdateToolbarIconSize(CCmdUI* cmdUI);
    void OnUpdateToolIconSize(CCmdUI* cmdUI);
    void OnUpdatePanelIconSize(CCmdUI* cmdUI);
    LRESULT OnResetMenu(WPARAM wParam, LPARAM lParam);
    void UpdateTabMenus();
    bool OnDrawMenuImage(UINT id, QImage& image);
    void GetMessageString(UINT id, QString& message) const override;

    // ---- toolbar customisation and bar button settings ------------------
    LRESULT OnCreateToolbar(WPARAM wParam, LPARAM lParam);
    LRESULT OnResetToolbar(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarContextMenu(WPARAM wParam, LPARAM lParam);
    void OnToggleToolBoxPalette();
    void OnToggleOptionBarPalette();
    void OnUpdateToolBoxPalette(CCmdUI* cmdUI);
    void OnUpdateOptionBarPalette(CCmdUI* cmdUI);
    void OnBarButtonSetting(UINT id);
    void OnUpdateBarButtonSetting(CCmdUI* cmdUI);
    void DisableCommandUI(CCmdUI* cmdUI);
    void HideCustomizeButton();
    // Opens the customise dialog of the toolbars without waiting (the
    // frame's menus give its commands); an open one comes to the front
    // instead. The customise entry of every toolbar (command ID_TOOLBAR_CUSTOMIZE) and the
    // customisation run's start open it.
    void OpenCustomizeDialog();
    void OnCustomize();

    // The first start's docked layout and its floating cascade: the frame
    // rectangle less a sixth of its size on each side, bars 10 right and
    // 20 down from each other, a new row 40 below the last row's start
    // when a bar would leave the area.
    void DockFirstStartLayout();
    void FloatFirstStartCascade();
    // Panes that show take their room from the client area, not the
    // window's size.
    void KeepSizeAsPanesShow();
    QRect FloatingArea() const;
    static std::vector<QPoint> CascadePositions(const QRect& area, int count);
    // Where a first start shows the floating tool box: always inside the
    // work area. Where the document area (documents, the MDI client's
    // rectangle on the screen, within the work area) has room for it,
    // inside that area, clear of the panes around it: its place in the
    // cascade (box) moved inside the document area as little as it takes,
    // unless there it covers the view's middle (the document area's central
    // half), then the nearest place at an edge of the document area (its
    // left or right edge with that y, its top or bottom edge with that x)
    // that clears the middle, and where none does, the place moved inside.
    // Without that room: its cascade place moved inside the work area as
    // little as it takes (a box larger than the area from the area's
    // top-left corner), unless there it covers the view's middle while the
    // work area has room for it beside the frame, below, above, right or
    // left of it (the first side that holds it), keeping that x or y.
    static QPoint FirstToolBoxPlace(const QRect& box, const QRect& frame, const QRect& documents,
                                    const QRect& workArea);
    // Moves the floating tool box there (a first start, before it shows).
    void PlaceToolBoxForFirstStart();
    // A first start's tool box: once the frame's window is exposed (a
    // window manager places the frame as it maps it, after the cascade was
    // laid out), the box moves with the frame from its cascade place, takes
    // its first place and shows.
    void ShowToolBoxForFirstStart();
    // The pencil and pen stamps from the module's bitmaps.
    void InitStamps();

private:
    MainFramePrivate* d_;
    bool loaded_ = false;
};

// Fills every pixel the wrapper's mask covers (everywhere without a mask)
// with value; marks the image changed and answers whether pixels changed.
bool FillImageMasked(ViewBitmap& image, std::uint32_t value);

// The application's main window when it is the MainFrame, else null.
MainFrame* GetMainFrame();

// While false, activating an image view does nothing (bulk tab moves).
extern bool ViewActivationEnabled;
// Maximises an MDI child frame in its client area.
void MaximizeMDIChild(CMDIChildWndEx* frame);

} // namespace Kestrova
