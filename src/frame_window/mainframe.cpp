// The frame object: construction, the message map, the nine-step command
// routing, the pre-translation of tab presses, and the services that other
// parts call (the frame itself, panes by command, tab groups, colour
// names, the undo switch).
#include "frame_window/mainframe.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "dialog/prop/prop_sheet.h"
#include "frame_window/bar_groups.h"
#include "frame_window/mainframe_private.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/spoit/spoitpanel.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"
#include "undo/undomanager.h"

#include "afx/app/winapp.h"
#include "afx/cmd/command_route.h"

#include <QApplication>
#include <QDockWidget>
#include <QWhatsThis>

#include <algorithm>
#include <vector>

namespace Kestrova {

IMPLEMENT_DYNAMIC(MainFrame, UiMDIFrameWndEx)

namespace {

constexpr const char* sourceName = "src\\frame_window\\mainframe";

// The ids being routed, outermost first: a nested routing of one of them
// answers false at once.
std::vector<UINT>& routedIds()
{
    static std::vector<UINT> ids;
    return ids;
}

// Sets routingCommand and records the id for the length of one routing,
// restoring both on every way out.
class RoutingScope {
public:
    explicit RoutingScope(UINT id) : previous_(MainFrame::routingCommand)
    {
        MainFrame::routingCommand = true;
        routedIds().push_back(id);
    }
    ~RoutingScope()
    {
        routedIds().pop_back();
        MainFrame::routingCommand = previous_;
    }
    RoutingScope(const RoutingScope&) = delete;
    RoutingScope& operator=(const RoutingScope&) = delete;

private:
    bool previous_;
};

} // namespace

MainFrame::MainFrame() : d_(new MainFramePrivate(*this))
{
    try {
        m_Impl.SetNewUserToolBarRTC(RUNTIME_CLASS(ToolBarBase));
        EnablePaneMenu(true, 0, QString(), 59392, false, true);
    } catch (...) {
        delete d_;
        throw;
    }
}

MainFrame::~MainFrame() { delete d_; }

const MessageMap* MainFrame::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&MainFrame::OnToggleUndo>(32818),
        onUpdate<&MainFrame::OnUpdateToggleUndo>(32818),
        onCommand<&MainFrame::OnOptions>(36864),
        onUpdate<&MainFrame::OnUpdateOptions>(36864),
        onCommand<&MainFrame::OnBuildOptionDialog>(33078),
        onUpdate<&MainFrame::OnUpdateBuildOptionDialog>(33078),
        onMessage<&MainFrame::OnImportJobDone>(WM_IMPORT_JOB_DONE),
        onMessage<&MainFrame::OnBuildJobDone>(WM_BUILD_JOB_DONE),
        onMessage<&MainFrame::OnExportJobDone>(WM_EXPORT_JOB_DONE),
        onMessage<&MainFrame::OnReleaseFileHandle>(WM_RELEASE_FILE),
        onMessage<&MainFrame::OnFileChanged>(WM_FILE_CHANGED),
        onMessage<&MainFrame::OnFileDiscarded>(WM_FILE_DISCARDED),
        onMessage<&MainFrame::OnFileRenamed>(WM_FILE_RENAMED),
        onCommand<&MainFrame::OnWindowsDialog>(32995),
        onCommand<&MainFrame::OnWindowsDialog>(36633),
        onUpdate<&MainFrame::OnUpdateNeedsActiveChild>(32995),
        onUpdate<&MainFrame::OnUpdateNeedsActiveChild>(36633),
        onCommandRange<&MainFrame::OnTogglePanel>(33168, 33188),
        onUpdateRange<&MainFrame::OnUpdateTogglePanel>(33168, 33188),
        onMessage<&MainFrame::OnUndoSettingsChanged>(WM_UNDO_SETTINGS_CHANGED),
        onMessage<&MainFrame::OnPickedColor>(WM_PICKED_COLOR),
        onMessage<&MainFrame::OnBackgroundColorChanged>(WM_BACKGROUND_COLOR),
        onMessage<&MainFrame::OnPopupMessage1554>(WM_POPUP_MESSAGE_1),
        onMessage<&MainFrame::OnPopupMessage1555>(WM_POPUP_MESSAGE_2),
        onCommandRange<&MainFrame::OnStyleCommand>(37088, 37095),
        onUpdateRange<&MainFrame::OnUpdateStyleCommand>(37088, 37095),
        onCommandRange<&MainFrame::OnHighContrastStyleCommand>(37104, 37108),
        onUpdateRange<&MainFrame::OnUpdateHighContrastStyleCommand>(37104, 37108),
        onCommand<&MainFrame::OnToggleSdiMode>(33000),
        onUpdate<&MainFrame::OnUpdateSdiMode>(33000),
        onCommand<&MainFrame::OnToggleSdiAutoSave>(33001),
        onUpdate<&MainFrame::OnUpdateSdiAutoSave>(33001),
        onCommand<&MainFrame::OnClearRemovedTabs>(32798),
        // View mode, arrangement, previous and next view, new view, tab
        // groups and tab sorting.
        onCommandRange<&MainFrame::OnViewModeCommand>(33008, 33009),
        onUpdateRange<&MainFrame::OnUpdateViewModeCommand>(33008, 33009),
        onCommandRange<&MainFrame::OnArrangeCommand>(33002, 33005),
        onUpdateRange<&MainFrame::OnUpdateArrangeCommand>(33002, 33005),
        onCommand<&MainFrame::OnPreviousView>(33010),
        onCommand<&MainFrame::OnNextView>(33011),
        onUpdateRange<&MainFrame::OnUpdateSwitchView>(33010, 33011),
        onCommand<&MainFrame::OnNewView>(33012),
        onUpdate<&MainFrame::OnUpdateNewView>(33012),
        onCommand<&MainFrame::OnSendTabGroupToChecker>(36624),
        onUpdate<&MainFrame::OnUpdateSendTabGroupToChecker>(36624),
        onCommandRange<&MainFrame::OnTabGroupCommand>(36625, 36630),
        onUpdateRange<&MainFrame::OnUpdateTabGroupCommand>(36625, 36630),
        onCommand<&MainFrame::OnCloseGroupTabs>(36631),
        onCommand<&MainFrame::OnCloseOtherGroupTabs>(36632),
        onUpdateRange<&MainFrame::OnUpdateCloseGroupTabs>(36631, 36632),
        onCommandRange<&MainFrame::OnSortTabs>(36634, 36639),
        onUpdateRange<&MainFrame::OnUpdateSortTabs>(36634, 36639),
        onMessage<&MainFrame::OnToolbarContextMenu>(AFX_WM_TOOLBARMENU),
        onMessage<&MainFrame::OnResetMenu>(AFX_WM_RESETMENU),
        onUpdate<&MainFrame::DisableCommandUI>(32962),
        onUpdate<&MainFrame::DisableCommandUI>(32963),
        onMessage<&MainFrame::OnCreateToolbar>(AFX_WM_CREATETOOLBAR),
        onMessage<&MainFrame::OnResetToolbar>(AFX_WM_RESETTOOLBAR),
        onCommandRange<&MainFrame::OnToolbarIconSize>(36880, 36884),
        onUpdateRange<&MainFrame::OnUpdateToolbarIconSize>(36880, 36884),
        onCommandRange<&MainFrame::OnToolIconSize>(36912, 36916),
        onUpdateRange<&MainFrame::OnUpdateToolIconSize>(36912, 36916),
        onCommandRange<&MainFrame::OnPanelIconSize>(36928, 36930),
        onUpdateRange<&MainFrame::OnUpdatePanelIconSize>(36928, 36930),
        onCommand<&MainFrame::OnToggleOptionBarPalette>(36896),
        onUpdate<&MainFrame::OnUpdateOptionBarPalette>(36896),
        onCommand<&MainFrame::OnToggleToolBoxPalette>(36906),
        onUpdate<&MainFrame::OnUpdateToolBoxPalette>(36906),
        onUpdateRange<&MainFrame::OnUpdateNeedsActiveChild>(32910, 32913),
        onUpdateRange<&MainFrame::OnUpdateNeedsActiveChild>(32942, 32943),
        onCommandRange<&MainFrame::OnBarButtonSetting>(33153, 33157),
        onCommandRange<&MainFrame::OnBarButtonSetting>(33159, 33159),
        onCommandRange<&MainFrame::OnBarButtonSetting>(33137, 33141),
        onUpdateRange<&MainFrame::OnUpdateBarButtonSetting>(33153, 33157),
        onUpdateRange<&MainFrame::OnUpdateBarButtonSetting>(33159, 33159),
        onUpdateRange<&MainFrame::OnUpdateBarButtonSetting>(33137, 33141),
        onMessage<&MainFrame::OnProgressMessage>(WM_STATUS_PROGRESS),
        onCommand<&MainFrame::OnHelpFinder>(57667),
    };
    static constexpr MessageMap map{&UiMDIFrameWndEx::GetThisMessageMap, entries};
    return &map;
}

bool MainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    const std::vector<UINT>& routed = routedIds();
    if (std::find(routed.begin(), routed.end(), id) != routed.end())
        return false;
    bool handled = false;
    RoutingScope routing(id);
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        RoutingFrameScope frameScope(this);
        // 3: the active child (its view, document, itself, the application).
        if (CMDIChildWndEx* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, info)) {
            handled = true;
            return;
        }
        // 4: the pane context menus.
        if (d_->docking.ProcessPaneContextMenuCommand(id, code, extra, info)) {
            handled = true;
            return;
        }
        // 5: the frame's own map (the active view was asked in step 3).
        if (CommandRoute::ownMap(*this, id, code, extra, info)) {
            handled = true;
            return;
        }
        // 6: the panel that has the keyboard focus itself (not a control
        // inside it); the cut panel is asked in step 7 anyway.
        CDockablePane* cutPanel = d_->cutPanel();
        if (const QWidget* focus = QApplication::focusWidget()) {
            for (CDockablePane* panel : d_->allPanels) {
                if (panel->widget() != focus && static_cast<const QWidget*>(panel->dockWidget()) != focus)
                    continue;
                if (panel != cutPanel && panel->OnCmdMsg(id, code, extra, info)) {
                    handled = true;
                    return;
                }
                break;
            }
        }
        // 7: the cut panel, focused or not.
        if (cutPanel && cutPanel->OnCmdMsg(id, code, extra, info)) {
            handled = true;
            return;
        }
        // 8: the status bar.
        if (d_->statusBar.OnCmdMsg(id, code, extra, info)) {
            handled = true;
            return;
        }
        // 9: the application.
        if (CWinApp* app = AfxGetApp())
            handled = app->OnCmdMsg(id, code, extra, info);
    });
    return handled;
}

bool MainFrame::IsInHelpMode() const { return QWhatsThis::inWhatsThisMode(); }

void MainFrame::OnContextHelp()
{
    if (!QWhatsThis::inWhatsThisMode())
        QWhatsThis::enterWhatsThisMode();
}

bool MainFrame::PreTranslateMessage(MSG* msg)
{
    if (IsInHelpMode())
        return false;
    if (OnPaneHelpKey(*msg))
        return true;
    MainFramePrivate& d = *d_;
    const QPoint point(msg->pt.x, msg->pt.y);
    if (msg->message == WM_LBUTTONDOWN && AreMDITabs() && !d.tabPressTracked) {
        d.tabPressGroup = FindTabGroupAt(point);
        const QPoint local = d.tabPressGroup ? d.tabPressGroup->widget()->mapFromGlobal(point) : QPoint();
        if (d.tabPressGroup && d.tabPressGroup->GetTabFromPoint({local.x(), local.y()}) != -1) {
            UpdateVisibleViews();
            d.tabPressTracked = true;
            d.tabPressMoved = false;
        }
    } else if (d.tabPressTracked) {
        if (msg->message == WM_MOUSEMOVE && !d.tabPressMoved) {
            if (FindTabGroupAt(point) != d.tabPressGroup) {
                SyncHiddenTabViews();
                d.tabPressMoved = true;
            }
        } else if (msg->message == WM_LBUTTONUP) {
            UpdateVisibleViews();
            d.tabPressTracked = false;
            d.tabPressMoved = false;
        }
    }
    return UiMDIFrameWndEx::PreTranslateMessage(msg);
}

bool MainFrame::OnShowCustomizePane(CMenu* menu, UINT toolbarId)
{
    m_Impl.AddDefaultButtonsToCustomizePane(menu, toolbarId);
    return true;
}

// ---- services ---------------------------------------------------------------

MainFrame* GetMainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? DynamicDowncast<MainFrame>(app->m_pMainWnd) : nullptr;
}

CWnd* MainFrame::FindPaneByCommand(UINT command) const
{
    const auto found = d_->barsById.find(command);
    return found == d_->barsById.end() ? nullptr : found->second;
}

CMFCTabCtrl* MainFrame::FindTabGroupOfChild(const CMDIChildWndEx* child) const
{
    if (!child)
        return nullptr;
    for (CMFCTabCtrl* group : m_wndClientArea.GetMDITabGroups())
        for (int i = 0; i < group->GetTabsNum(); ++i)
            if (group->GetTabWnd(i) == child)
                return group;
    return nullptr;
}

CMFCTabCtrl* MainFrame::FindTabGroupAt(QPoint screenPoint) const
{
    for (CMFCTabCtrl* group : m_wndClientArea.GetMDITabGroups()) {
        const QWidget* w = group->widget();
        if (w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return group;
    }
    return nullptr;
}

const QString& MainFrame::GetColorName(const SIMD::Bgr24u& color) const
{
    static const QString empty;
    if (!color.isColor())
        return empty;
    const QString* found = &empty;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        for (bool currentGroup : {true, false})
            for (const auto& source : d_->colorNameSources)
                if (const QString* name = source(color, currentGroup); name && !name->isEmpty()) {
                    found = name;
                    return;
                }
    });
    return *found;
}

ColorDataWnd* MainFrame::FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list) const
{
    ColorDataWnd* found = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        for (const auto& source : d_->colorDropSources)
            if ((found = source(screenPoint, groupIndex, list)))
                return;
    });
    return found;
}

void MainFrame::ToggleUndo()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const bool was = undoEnabled;
        if (was && ShowMessageBox(5376, MB_YESNO) != IDYES)
            return;
        const bool wanted = !was;
        if (undoEnabled == wanted)
            return;
        SetUndoEnabled(wanted);
    });
}

// The swatches, the colour pane and the palette panes show the drawing
// colour and its name.
void MainFrame::RefreshColorPanels()
{
    D2DSpoitColorWnd::UpdateAll();
    if (ColorPanel* pane = d_->colorPanel.get(); pane && pane->GetSafeHwnd() != nullHwnd)
        pane->Redraw(true);
    for (const auto& panel : d_->palettePanels)
        if (panel->GetSafeHwnd() != nullHwnd)
            panel->Redraw(true);
    for (const auto& panel : d_->convertPanels)
        if (panel->GetSafeHwnd() != nullHwnd)
            panel->Redraw(true);
}

ColorPanel* MainFrame::GetColorPanel() const { return d_->colorPanel.get(); }

SpoitPanel* MainFrame::GetSpoitPanel(int index) const
{
    return index >= 0 && std::size_t(index) < d_->spoitPanels.size() ? d_->spoitPanels[std::size_t(index)].get()
                                                                     : nullptr;
}

std::uint32_t MainFrame::SpoitPanelHelpId(QPoint screenPoint) const
{
    const SpoitPanel* pane = d_->spoitPanelAt(screenPoint);
    return pane ? pane->HelpHitTest(screenPoint) : 0;
}

StatusBar& MainFrame::GetStatusBar() const { return d_->statusBar; }

CDockingManager& MainFrame::GetDockingManager() const { return d_->docking; }

ToolBox* MainFrame::GetToolBox() const { return d_->toolBox.get(); }

OptionBar* MainFrame::GetOptionBar() const { return d_->optionBar.get(); }

NavigatorPanel* MainFrame::GetNavigatorPanel() const { return d_->navigatorPanel.get(); }
CheckerPanel* MainFrame::GetCheckerPanel() const { return d_->checkerPanel.get(); }

CutPanel* MainFrame::GetCutPanel() const { return d_ ? d_->cutPane.get() : nullptr; }

int MainFrame::CutPanelHelpId(QPoint screenPoint) const
{
    const CutPanel* pane = GetCutPanel();
    return MainFramePrivate::paneHolds(pane, screenPoint) ? pane->HelpIdAt(screenPoint) : 0;
}

void MainFrame::SaveCutBuildOptions()
{
    if (CutPanel* pane = GetCutPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
        pane->SaveBuildOptions();
}

void MainFrame::UpdateColorButtons()
{
    for (ColorSelectBar* bar :
         {static_cast<ColorSelectBar*>(d_->toolBox.get()), static_cast<ColorSelectBar*>(d_->optionBar.get())})
        if (bar && bar->GetSafeHwnd() != nullHwnd)
            bar->UpdateColorButtons();
}

void MainFrame::UpdateBarsForNoTool()
{
    QString errorText;
    RunInErrorLadder(errorText, {"src\\frame_window\\mainframe", __LINE__, {}, {}}, [&] {
        const Property::FrameSection& settings = Property::frameSettings();
        if (ToolBox* box = d_->toolBox.get(); box && box->GetSafeHwnd() != nullHwnd) {
            box->UpdateFromTool(nullptr, ToolBoxGroupsOf(settings));
            errorText += box->TakeErrorText();
        }
        if (OptionBar* bar = d_->optionBar.get(); bar && bar->GetSafeHwnd() != nullHwnd) {
            bar->UpdateFromTool(nullptr, OptionBarGroupsOf(settings));
            errorText += bar->TakeErrorText();
        }
    });
    // Reported as the toolbar-button update, as the image views do.
    theErrDlg.Append(6879, errorText);
}

BuildPanelData& MainFrame::GetCutState() const { return d_->cutState; }

void MainFrame::OnToggleUndo() { ToggleUndo(); }

void MainFrame::OnOptions() { ShowPropertySheet(); }

void MainFrame::OnUpdateOptions(CCmdUI* cmdUI) { cmdUI->Enable(true); }

void MainFrame::OnBuildOptionDialog()
{
    if (d_->buildPanel)
        d_->buildPanel->OnOptionDialog();
}

void MainFrame::OnUpdateBuildOptionDialog(CCmdUI* cmdUI)
{
    if (d_->buildPanel)
        d_->buildPanel->OnUpdateOptionDialog(cmdUI);
    else
        cmdUI->Enable(false);
}

void MainFrame::ShowPropertySheet()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Property::PropSheet sheet(nullptr);
        if (sheet.DoModal() != IDOK)
            return;
        D2DScaledBitmapData::UpdateZoomLimits();
        memoryReserveBytes = std::int64_t(Property::theProp.mainSection.memoryReserveMB.get()) * 1048576;
    });
    EnableWindow(true);
}

void MainFrame::OnUpdateToggleUndo(CCmdUI* cmdUI)
{
    if (Property::theProp.mainSection.undoCount.get() == 0) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(false);
        return;
    }
    cmdUI->Enable(true);
    cmdUI->SetCheck(undoEnabled ? 0 : 1);
}

void MainFrame::OnClearRemovedTabs() { ClearRemovedMDITabs(); }

} // namespace Kestrova
