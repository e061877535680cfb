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
#include "resource_ids.h"
#include "undo/undomanager.h"

#include "afx/app/winapp.h"
#include "afx/cmd/command_route.h"

#include <QApplication>
#include <QDockWidget>

#include <algorithm>
#include <vector>

namespace Kestrova {

// Routes commands and tab presses for the main window and gives the rest of the program access to
// its bars, panes and colour names. A command passes through the targets in OnCmdMsg until one
// takes it; when the frame's own map takes it, a handler from GetThisMessageMap runs, often a thin
// call into a service below. Mouse messages pass through PreTranslateMessage first, which follows
// a tab press across several messages with state kept in the private block. Panes are held there
// too and may be null or have no window yet, so the services test for both before drawing. Work
// that can fail mostly runs inside an error ladder, with its result kept in a local outside the
// lambda.
IMPLEMENT_DYNAMIC(MainFrame, UiMDIFrameWndEx)

namespace {

constexpr const char* sourceName = "src\\frame_window\\mainframe";

// The ids being routed, outermost first: a nested routing of one of them
// answers false at once.
std::vector<UINT>& routedIds()
{
    // One list serves the whole program and is built at first use. Nothing locks it, so routing
    // has to stay on one thread.
    static std::vector<UINT> ids;
    return ids;
}

// Sets routingCommand and records the id for the length of one routing,
// restoring both on every way out.
class RoutingScope {
public:
    // The old flag is saved rather than assumed false, because routings of different ids nest.
    // With an outer command A and an inner command B, B saves true and puts true back, and only
    // the end of A brings the flag back to false.
    explicit RoutingScope(UINT id) : previous_(MainFrame::routingCommand)
    {
        MainFrame::routingCommand = true;
        routedIds().push_back(id);
    }
    ~RoutingScope()
    {
        // Scopes end in the reverse order of their start, so the last id in the list is the one
        // this scope added.
        routedIds().pop_back();
        MainFrame::routingCommand = previous_;
    }
    // A copy would remove a second id from the list when it ended, so copying is ruled out.
    RoutingScope(const RoutingScope&) = delete;
    RoutingScope& operator=(const RoutingScope&) = delete;

private:
    bool previous_;
};

} // namespace

// The private block gets a reference to a frame that is still being built, so its constructor may
// keep the reference but must not rely on the frame's own members yet.
MainFrame::MainFrame() : d_(new MainFramePrivate(*this))
{
    // When a constructor throws, its class's destructor does not run, so the private block is
    // deleted here by hand before the exception goes on.
    try {
        // Toolbars the user creates are made from this run-time class, so they are ToolBarBase
        // objects like the program's own kind of bar.
        m_Impl.SetNewUserToolBarRTC(RUNTIME_CLASS(ToolBarBase));
        EnablePaneMenu(true, 0, QString(), AFX_IDW_TOOLBAR, false, true);
    } catch (...) {
        delete d_;
        throw;
    }
}

MainFrame::~MainFrame() { delete d_; }

const MessageMap* MainFrame::GetThisMessageMap()
{
    // A range entry covers every number between its two ids, so the ids of one range must stay
    // consecutive in the resource header, and a new id placed between them lands in that handler.
    // OnBarButtonSetting takes the id as its argument, which is why even a lone id such as
    // ID_TOOLBOX_AUTO_HIDE_BUTTONS is entered as a range from itself to itself.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&MainFrame::OnToggleUndo>(ID_EDIT_CLEAR_UNDO),
        onUpdate<&MainFrame::OnUpdateToggleUndo>(ID_EDIT_CLEAR_UNDO),
        onCommand<&MainFrame::OnOptions>(ID_PREFERENCES),
        onUpdate<&MainFrame::OnUpdateOptions>(ID_PREFERENCES),
        onCommand<&MainFrame::OnBuildOptionDialog>(ID_BUILD_SETTINGS),
        onUpdate<&MainFrame::OnUpdateBuildOptionDialog>(ID_BUILD_SETTINGS),
        onMessage<&MainFrame::OnImportJobDone>(WM_IMPORT_JOB_DONE),
        onMessage<&MainFrame::OnBuildJobDone>(WM_BUILD_JOB_DONE),
        onMessage<&MainFrame::OnExportJobDone>(WM_EXPORT_JOB_DONE),
        onMessage<&MainFrame::OnReleaseFileHandle>(WM_RELEASE_FILE),
        onMessage<&MainFrame::OnFileChanged>(WM_FILE_CHANGED),
        onMessage<&MainFrame::OnFileDiscarded>(WM_FILE_DISCARDED),
        onMessage<&MainFrame::OnFileRenamed>(WM_FILE_RENAMED),
        onCommand<&MainFrame::OnWindowsDialog>(ID_WINDOW_LIST),
        onCommand<&MainFrame::OnWindowsDialog>(ID_TABS_LIST),
        onUpdate<&MainFrame::OnUpdateNeedsActiveChild>(ID_WINDOW_LIST),
        onUpdate<&MainFrame::OnUpdateNeedsActiveChild>(ID_TABS_LIST),
        onCommandRange<&MainFrame::OnTogglePanel>(ID_VIEW_CUT_PANE, ID_VIEW_PALETTE_PANE_5),
        onUpdateRange<&MainFrame::OnUpdateTogglePanel>(ID_VIEW_CUT_PANE, ID_VIEW_PALETTE_PANE_5),
        onMessage<&MainFrame::OnUndoSettingsChanged>(WM_UNDO_SETTINGS_CHANGED),
        onMessage<&MainFrame::OnPickedColor>(WM_PICKED_COLOR),
        onMessage<&MainFrame::OnBackgroundColorChanged>(WM_BACKGROUND_COLOR),
        onMessage<&MainFrame::OnPopupMessage1554>(WM_POPUP_MESSAGE_1),
        onMessage<&MainFrame::OnPopupMessage1555>(WM_POPUP_MESSAGE_2),
        onCommandRange<&MainFrame::OnStyleCommand>(ID_LOOK_1, ID_LOOK_8),
        onUpdateRange<&MainFrame::OnUpdateStyleCommand>(ID_LOOK_1, ID_LOOK_8),
        onCommandRange<&MainFrame::OnHighContrastStyleCommand>(ID_LOOK_TYPE_A, ID_LOOK_TYPE_E),
        onUpdateRange<&MainFrame::OnUpdateHighContrastStyleCommand>(ID_LOOK_TYPE_A, ID_LOOK_TYPE_E),
        onCommand<&MainFrame::OnToggleSdiMode>(ID_WINDOW_SDI_MODE),
        onUpdate<&MainFrame::OnUpdateSdiMode>(ID_WINDOW_SDI_MODE),
        onCommand<&MainFrame::OnToggleSdiAutoSave>(ID_WINDOW_SDI_AUTO_SAVE),
        onUpdate<&MainFrame::OnUpdateSdiAutoSave>(ID_WINDOW_SDI_AUTO_SAVE),
        onCommand<&MainFrame::OnClearRemovedTabs>(ID_CLEAR_REMOVED_TABS),
        // View mode, arrangement, previous and next view, new view, tab
        // groups and tab sorting.
        onCommandRange<&MainFrame::OnViewModeCommand>(ID_VIEWS_AS_TABS, ID_VIEWS_AS_WINDOWS),
        onUpdateRange<&MainFrame::OnUpdateViewModeCommand>(ID_VIEWS_AS_TABS, ID_VIEWS_AS_WINDOWS),
        onCommandRange<&MainFrame::OnArrangeCommand>(ID_VIEWS_CASCADE, ID_VIEWS_ARRANGE_ICONS),
        onUpdateRange<&MainFrame::OnUpdateArrangeCommand>(ID_VIEWS_CASCADE, ID_VIEWS_ARRANGE_ICONS),
        onCommand<&MainFrame::OnPreviousView>(ID_VIEWS_PREVIOUS),
        onCommand<&MainFrame::OnNextView>(ID_VIEWS_NEXT),
        onUpdateRange<&MainFrame::OnUpdateSwitchView>(ID_VIEWS_PREVIOUS, ID_VIEWS_NEXT),
        onCommand<&MainFrame::OnNewView>(ID_VIEWS_NEW),
        onUpdate<&MainFrame::OnUpdateNewView>(ID_VIEWS_NEW),
        onCommand<&MainFrame::OnSendTabGroupToChecker>(ID_TABS_SEND_GROUP_TO_CHECKER),
        onUpdate<&MainFrame::OnUpdateSendTabGroupToChecker>(ID_TABS_SEND_GROUP_TO_CHECKER),
        onCommandRange<&MainFrame::OnTabGroupCommand>(ID_TABS_NEW_VERT_GROUP, ID_TABS_MOVE_ALL_TO_NEXT_GROUP),
        onUpdateRange<&MainFrame::OnUpdateTabGroupCommand>(ID_TABS_NEW_VERT_GROUP, ID_TABS_MOVE_ALL_TO_NEXT_GROUP),
        onCommand<&MainFrame::OnCloseGroupTabs>(ID_TABS_CLOSE_GROUP),
        onCommand<&MainFrame::OnCloseOtherGroupTabs>(ID_TABS_CLOSE_OTHERS_IN_GROUP),
        onUpdateRange<&MainFrame::OnUpdateCloseGroupTabs>(ID_TABS_CLOSE_GROUP, ID_TABS_CLOSE_OTHERS_IN_GROUP),
        onCommandRange<&MainFrame::OnSortTabs>(ID_TABS_SORT_NAME_ASCENDING, ID_TABS_SORT_CEL_FIRST),
        onUpdateRange<&MainFrame::OnUpdateSortTabs>(ID_TABS_SORT_NAME_ASCENDING, ID_TABS_SORT_CEL_FIRST),
        onMessage<&MainFrame::OnToolbarContextMenu>(AFX_WM_TOOLBARMENU),
        onMessage<&MainFrame::OnResetMenu>(AFX_WM_RESETMENU),
        onUpdate<&MainFrame::DisableCommandUI>(ID_OPEN_LINE_IMAGE),
        onUpdate<&MainFrame::DisableCommandUI>(ID_OPEN_LINE_ON_PAINT_IMAGE),
        onMessage<&MainFrame::OnCreateToolbar>(AFX_WM_CREATETOOLBAR),
        onCommand<&MainFrame::OnCustomize>(ID_TOOLBAR_CUSTOMIZE),
        onMessage<&MainFrame::OnResetToolbar>(AFX_WM_RESETTOOLBAR),
        onCommandRange<&MainFrame::OnToolbarIconSize>(ID_TOOLBAR_SIZE_1, ID_TOOLBAR_SIZE_5),
        onUpdateRange<&MainFrame::OnUpdateToolbarIconSize>(ID_TOOLBAR_SIZE_1, ID_TOOLBAR_SIZE_5),
        onCommandRange<&MainFrame::OnToolIconSize>(ID_TOOLBOX_SIZE_1, ID_TOOLBOX_SIZE_5),
        onUpdateRange<&MainFrame::OnUpdateToolIconSize>(ID_TOOLBOX_SIZE_1, ID_TOOLBOX_SIZE_5),
        onCommandRange<&MainFrame::OnPanelIconSize>(ID_PANE_BAR_SIZE_1, ID_PANE_BAR_SIZE_3),
        onUpdateRange<&MainFrame::OnUpdatePanelIconSize>(ID_PANE_BAR_SIZE_1, ID_PANE_BAR_SIZE_3),
        onCommand<&MainFrame::OnToggleOptionBarPalette>(ID_OPTIONBAR_DROP_DOWN_PALETTE),
        onUpdate<&MainFrame::OnUpdateOptionBarPalette>(ID_OPTIONBAR_DROP_DOWN_PALETTE),
        onCommand<&MainFrame::OnToggleToolBoxPalette>(ID_TOOLBOX_DROP_DOWN_PALETTE),
        onUpdate<&MainFrame::OnUpdateToolBoxPalette>(ID_TOOLBOX_DROP_DOWN_PALETTE),
        onUpdateRange<&MainFrame::OnUpdateNeedsActiveChild>(ID_MASK_MENU_ON, ID_PROTECT_TRACE_MENU),
        onUpdateRange<&MainFrame::OnUpdateNeedsActiveChild>(ID_SELECTION_MENU_ON, ID_SELECTION_MENU_OFF),
        onCommandRange<&MainFrame::OnBarButtonSetting>(ID_TOOLBOX_UNDO_BUTTONS, ID_TOOLBOX_MASK_BUTTONS),
        onCommandRange<&MainFrame::OnBarButtonSetting>(ID_TOOLBOX_AUTO_HIDE_BUTTONS, ID_TOOLBOX_AUTO_HIDE_BUTTONS),
        onCommandRange<&MainFrame::OnBarButtonSetting>(ID_OPTIONBAR_UNDO_BUTTONS, ID_OPTIONBAR_AUTO_HIDE_BUTTONS),
        onUpdateRange<&MainFrame::OnUpdateBarButtonSetting>(ID_TOOLBOX_UNDO_BUTTONS, ID_TOOLBOX_MASK_BUTTONS),
        onUpdateRange<&MainFrame::OnUpdateBarButtonSetting>(ID_TOOLBOX_AUTO_HIDE_BUTTONS, ID_TOOLBOX_AUTO_HIDE_BUTTONS),
        onUpdateRange<&MainFrame::OnUpdateBarButtonSetting>(ID_OPTIONBAR_UNDO_BUTTONS, ID_OPTIONBAR_AUTO_HIDE_BUTTONS),
        onMessage<&MainFrame::OnProgressMessage>(WM_STATUS_PROGRESS),
        onCommand<&MainFrame::OnHelpFinder>(ID_HELP_KEYWORDS),
    };
    // The base map is linked through its function, so a message with no entry here can be looked
    // up in the parent class. Both tables are static, which keeps the returned pointer valid for
    // the whole run.
    static constexpr MessageMap map{&UiMDIFrameWndEx::GetThisMessageMap, entries};
    return &map;
}

bool MainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The test looks at the id alone, not at the code. While a handler of some command has a
    // dialog open, an update request for that same id is refused as well, whereas other ids are
    // routed normally.
    const std::vector<UINT>& routed = routedIds();
    if (std::find(routed.begin(), routed.end(), id) != routed.end())
        return false;
    bool handled = false;
    // Declared outside the ladder call, so the flag and the id stay set until the ladder has
    // returned, including the time it spends on an error. The search above must come first, or the
    // id would find itself in the list.
    RoutingScope routing(id);
    // A return inside the lambda ends only the routing steps; the answer travels out through
    // handled. A target that throws has not set it, so the command then counts as not handled.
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
        // Without a focus widget the step is skipped, so a null focus is never compared with a
        // panel's widget pointers.
        if (const QWidget* focus = QApplication::focusWidget()) {
            for (CDockablePane* panel : d_->allPanels) {
                // Focus counts when it is on the panel's own widget or on the dock widget around
                // it. A focused edit field inside the panel matches neither, so the panel is not
                // asked here.
                if (panel->widget() != focus && static_cast<const QWidget*>(panel->dockWidget()) != focus)
                    continue;
                if (panel != cutPanel && panel->OnCmdMsg(id, code, extra, info)) {
                    handled = true;
                    return;
                }
                // The panel with the focus has been found, so the search ends even if it declined
                // the command. When it is the cut panel it gets here unasked, and step 7 then asks
                // it just once.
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

bool MainFrame::PreTranslateMessage(MSG* msg)
{
    // In help mode the message leaves at once, without the help key test, the tab tracking or the
    // base class.
    if (IsInHelpMode())
        return false;
    if (OnPaneHelpKey(*msg))
        return true;
    MainFramePrivate& d = *d_;
    const QPoint point(msg->pt.x, msg->pt.y);
    // A press starts tracking only when none is under way. If the button's release never arrived
    // here, a further press changes nothing until a release is seen.
    if (msg->message == WM_LBUTTONDOWN && AreMDITabs() && !d.tabPressTracked) {
        d.tabPressGroup = FindTabGroupAt(point);
        // The tab hit test works in the group's own coordinates, while the message carries a
        // screen point. The empty point is a filler for the case of no group, which the next
        // condition rejects.
        const QPoint local = d.tabPressGroup ? d.tabPressGroup->widget()->mapFromGlobal(point) : QPoint();
        // A result of -1 means the press hit the tab group but no tab, and such a press is not
        // tracked.
        if (d.tabPressGroup && d.tabPressGroup->GetTabFromPoint({local.x(), local.y()}) != -1) {
            UpdateVisibleViews();
            d.tabPressTracked = true;
            d.tabPressMoved = false;
        }
    } else if (d.tabPressTracked) {
        if (msg->message == WM_MOUSEMOVE && !d.tabPressMoved) {
            // The remembered group is only compared here, not used, so it does no harm if that
            // group has gone during the drag. Leaving for another group and leaving for no group
            // at all both count.
            if (FindTabGroupAt(point) != d.tabPressGroup) {
                SyncHiddenTabViews();
                // Makes the sync run once for a press: a pointer that goes from group A to B, back
                // to A and out again causes one call, not two.
                d.tabPressMoved = true;
            }
        } else if (msg->message == WM_LBUTTONUP) {
            // The release may have changed which tabs are shown, so the visible views are worked
            // out again before the tracking state is cleared for the next press.
            UpdateVisibleViews();
            d.tabPressTracked = false;
            d.tabPressMoved = false;
        }
    }
    // Tracking only watches: the press, the moves and the release all go on to the base class,
    // which decides whether they are consumed.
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
    // The checked downcast gives null for a main window of another class, so callers must test the
    // result, also early in the start and late in the shutdown.
    return app ? DynamicDowncast<MainFrame>(app->m_pMainWnd) : nullptr;
}

CWnd* MainFrame::FindPaneByCommand(UINT command) const
{
    const auto found = d_->barsById.find(command);
    return found == d_->barsById.end() ? nullptr : found->second;
}

CMFCTabCtrl* MainFrame::FindTabGroupOfChild(const CMDIChildWndEx* child) const
{
    // Tested before the search because a tab without a window would otherwise compare equal to a
    // null child.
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
        // The rectangle is built in screen coordinates from the widget's top-left corner and its
        // size. A 300 by 20 widget at (100, 50) holds x 100 to 399 and y 50 to 69. Hidden groups
        // are passed over, since their old place may now be covered by something else.
        if (w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return group;
    }
    return nullptr;
}

const QString& MainFrame::GetColorName(const SIMD::Bgr24u& color) const
{
    // Static because the function returns a reference, which must outlive the call when no name is
    // found.
    static const QString empty;
    if (!color.isColor())
        return empty;
    const QString* found = &empty;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The current groups of all sources are asked before any other group. With sources A and B
        // the order is A current, B current, A other, B other, so a name in B's current group wins
        // over one in A's other groups. An empty name does not end the search.
        for (bool currentGroup : {true, false})
            for (const auto& source : d_->colorNameSources)
                if (const QString* name = source(color, currentGroup); name && !name->isEmpty()) {
                    found = name;
                    return;
                }
    });
    // A name that was found belongs to its source, so a caller that keeps it while the colour
    // lists change needs a copy.
    return *found;
}

ColorDataWnd* MainFrame::FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list) const
{
    ColorDataWnd* found = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The assignment inside the condition is intended: the first source that gives a window
        // ends the search, so the order of the sources decides between overlapping windows.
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
        // Only switching undo off asks first; switching it on goes straight ahead. Any answer but
        // Yes leaves the state as it was.
        if (was && ShowMessageBox(IDS_CLEAR_UNDO_QUESTION, MB_YESNO) != IDYES)
            return;
        const bool wanted = !was;
        // Messages can be handled while the question is open, so the state is read again. If undo
        // was on and something else switched it off meanwhile, wanted is already met and
        // SetUndoEnabled is not called a second time.
        if (undoEnabled == wanted)
            return;
        SetUndoEnabled(wanted);
    });
}

// The swatches, the colour pane and the palette panes show the drawing
// colour and its name; the build pane and the convert panes show colour
// names in their lists.
void MainFrame::RefreshColorPanels()
{
    D2DSpoitColorWnd::UpdateAll();
    // A pane object can exist before its window is created or after it is gone, so the handle is
    // tested as well as the pointer.
    if (ColorPanel* pane = d_->colorPanel.get(); pane && pane->GetSafeHwnd() != nullHwnd)
        pane->Redraw(true);
    if (BuildPanel* pane = d_->buildPanel.get(); pane && pane->GetSafeHwnd() != nullHwnd)
        pane->Redraw(true);
    // Unlike the single panes above, the entries of this list and the next are used without a null
    // test, so the lists may hold only panels that exist.
    for (const auto& panel : d_->palettePanels)
        if (panel->GetSafeHwnd() != nullHwnd)
            panel->Redraw(true);
    for (const auto& panel : d_->convertPanels)
        if (panel->GetSafeHwnd() != nullHwnd)
            panel->Redraw(true);
}

// This and the similar getters lend a pointer that the private block still owns: callers must not
// delete it, and it is null while the pane has not been made.
ColorPanel* MainFrame::GetColorPanel() const { return d_->colorPanel.get(); }

SpoitPanel* MainFrame::GetSpoitPanel(int index) const
{
    // The limit is the current length of the list, so even index 0 gives null until the panes are
    // there.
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
    // The casts give both bars one common type for the list. A bar that does not exist stays null
    // through the cast and is skipped in the loop.
    for (ColorSelectBar* bar :
         {static_cast<ColorSelectBar*>(d_->toolBox.get()), static_cast<ColorSelectBar*>(d_->optionBar.get())})
        if (bar && bar->GetSafeHwnd() != nullHwnd)
            bar->UpdateColorButtons();
}

void MainFrame::UpdateBarsForNoTool()
{
    // Lives outside the lambda because it gathers text from three places: the tool box, the option
    // bar and the ladder itself. They are reported together once at the end.
    QString errorText;
    RunInErrorLadder(errorText, {"src\\frame_window\\mainframe", __LINE__, {}, {}}, [&] {
        const Property::FrameSection& settings = Property::frameSettings();
        // Both bars share one ladder, so an exception from the tool box's update also skips the
        // option bar's.
        if (ToolBox* box = d_->toolBox.get(); box && box->GetSafeHwnd() != nullHwnd) {
            box->UpdateFromTool(nullptr, ToolBoxGroupsOf(settings));
            // Taken after the update, because the bar collects its messages while it updates
            // instead of throwing them.
            errorText += box->TakeErrorText();
        }
        if (OptionBar* bar = d_->optionBar.get(); bar && bar->GetSafeHwnd() != nullHwnd) {
            bar->UpdateFromTool(nullptr, OptionBarGroupsOf(settings));
            errorText += bar->TakeErrorText();
        }
    });
    // Reported as the toolbar-button update, as the image views do.
    theErrDlg.Append(IDS_TOOLBAR_UPDATE, errorText);
}

BuildPanelData& MainFrame::GetCutState() const { return d_->cutState; }

void MainFrame::OnToggleUndo() { ToggleUndo(); }

void MainFrame::OnOptions() { ShowPropertySheet(); }

// Not while a long operation of this thread pumps messages (a multi-file
// open, a line transfer): the sheet would change settings in its middle.
void MainFrame::OnUpdateOptions(CCmdUI* cmdUI) { cmdUI->Enable(theApp.busy == 0); }

void MainFrame::OnBuildOptionDialog()
{
    if (d_->buildPanel)
        d_->buildPanel->OnOptionDialog();
}

void MainFrame::OnUpdateBuildOptionDialog(CCmdUI* cmdUI)
{
    // The pane itself decides whether its dialog can open now. Without a pane the command is
    // disabled here, which matches the handler above doing nothing in that case.
    if (d_->buildPanel)
        d_->buildPanel->OnUpdateOptionDialog(cmdUI);
    else
        cmdUI->Enable(false);
}

void MainFrame::ShowPropertySheet()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Property::PropSheet sheet(nullptr);
        // Cancel leaves only the lambda, so the zoom limits and the reserve keep their values but
        // the window is still enabled below.
        if (sheet.DoModal() != IDOK)
            return;
        D2DScaledBitmapData::UpdateZoomLimits();
        // Megabytes become bytes. The widening comes before the multiplication because 2048 MB is
        // already 2147483648 bytes, one more than a signed 32-bit number holds.
        memoryReserveBytes = std::int64_t(Property::theProp.mainSection.memoryReserveMB.get()) * 1048576;
    });
    // Kept outside the lambda so that it runs after OK and after Cancel alike; a main window left
    // disabled would take no more input.
    EnableWindow(true);
}

void MainFrame::OnUpdateToggleUndo(CCmdUI* cmdUI)
{
    // With an undo count of 0 there is nothing to switch, so the entry is greyed and unchecked
    // whatever undoEnabled says.
    if (Property::theProp.mainSection.undoCount.get() == 0) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(false);
        return;
    }
    cmdUI->Enable(true);
    // The check mark is the reverse of the flag: the entry is checked while undo is off and
    // unchecked while it is on.
    cmdUI->SetCheck(undoEnabled ? 0 : 1);
}

void MainFrame::OnClearRemovedTabs() { ClearRemovedMDITabs(); }

} // namespace Kestrova
