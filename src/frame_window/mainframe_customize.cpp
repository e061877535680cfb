// Toolbar customisation of the main frame: user toolbars get the customise
// entry, a toolbar reset to its resource gets its history drop-downs back,
// the context menu over the docking area, and the switches of the tool
// box's and the option bar's button groups.
#include "frame_window/mainframe.h"

#include "afx/doc/document.h"
#include "afx/res/resources.h"
#include "common/app/app_base.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"
#include "common/strings/string_table.h"
#include "common/ui/ui_toolbars_customize_dialog.h"
#include "document_view/tolmiview.h"
#include "frame_window/bar_groups.h"
#include "frame_window/mainframe_private.h"
#include "resource_ids.h"

#include <QAction>
#include <QToolBar>

#include <map>
#include <memory>

namespace Kestrova {

namespace {

constexpr const char* toolbarSource = "src\\frame_window\\mainframe_toolbar";
constexpr const char* menuSource = "src\\frame_window\\mainframe_menu";

// The history menus of the drop-down buttons, loaded once: the buttons show
// their items for as long as they exist.
CMenu* historyMenu(UINT id)
{
    static std::map<UINT, std::unique_ptr<CMenu>> menus;
    auto& held = menus[id];
    if (!held)
        held = AfxLoadMenu(id);
    return held.get();
}

bool validSizes(CSize image, CSize button)
{
    return image.cx > 0 && image.cy > 0 && image.cx < button.cx && image.cy < button.cy;
}

// The setting of a button-group command and whether it belongs to the
// option bar.
struct ButtonSetting {
    Property::_DataBool* setting = nullptr;
    bool optionBar = false;
};

ButtonSetting buttonSettingOf(UINT id)
{
    auto& s = Property::frameSettings();
    switch (id) {
    case ID_TOOLBOX_UNDO_BUTTONS: return {&s.toolBoxUndoButtons, false};
    case ID_TOOLBOX_FILE_BUTTONS: return {&s.toolBoxFileButtons, false};
    case ID_TOOLBOX_SELECTION_BUTTONS: return {&s.toolBoxSelectionButtons, false};
    case ID_TOOLBOX_COPY_PASTE_BUTTONS: return {&s.toolBoxCopyPasteButtons, false};
    case ID_TOOLBOX_MASK_BUTTONS: return {&s.toolBoxColorProtectButtons, false};
    case ID_TOOLBOX_AUTO_HIDE_BUTTONS: return {&s.toolBoxAutoHideButtons, false};
    case ID_OPTIONBAR_UNDO_BUTTONS: return {&s.optionBarUndoButtons, true};
    case ID_OPTIONBAR_COPY_PASTE_BUTTONS: return {&s.optionBarCopyPasteButtons, true};
    case ID_OPTIONBAR_SELECTION_BUTTONS: return {&s.optionBarSelectionButtons, true};
    case ID_OPTIONBAR_MASK_BUTTONS: return {&s.optionBarColorProtectButtons, true};
    case ID_OPTIONBAR_AUTO_HIDE_BUTTONS: return {&s.optionBarAutoHideButtons, true};
    default: return {};
    }
}

template <class Body>
LRESULT guarded(const char* source, Body&& body)
{
    LRESULT result = 0;
    QString errorText;
    if (!RunInErrorLadder(errorText, {source, __LINE__, {}, {}}, [&] { result = body(); }))
        result = 0;
    theErrDlg.Append(g_IDS_EXCEPTION, errorText);
    return result;
}

} // namespace

void ReplaceWithMenuButton(CMFCToolBar* toolbar, UINT command, UINT menuId)
{
    if (!toolbar)
        return;
    const int index = toolbar->CommandToIndex(command);
    if (index < 0)
        return;
    CMenu* menu = historyMenu(menuId);
    if (!menu)
        return;
    // The menu's first submenu, or the menu itself when its first item opens
    // none.
    CMenu* items = menu->GetSubMenu(0);
    if (!items)
        items = menu;
    const int image = CMFCToolBar::GetDefaultImage(command);
    // Only the first button of the command becomes the drop-down.
    toolbar->RemoveButton(index);
    toolbar->InsertButton(std::make_unique<CMFCToolBarMenuButton>(command, items, image), index);
}

void ToggleBarButtonSetting(CMDIChildWndEx* activeChild, Property::_DataBool& setting, bool optionBar)
{
    setting.set(!setting.get());
    // An image view binds the bars again, else the bar refreshes with no
    // tool.
    if (activeChild) {
        if (auto* view = DynamicDowncast<TolmiView>(activeChild->GetActiveView())) {
            view->BindBars();
            return;
        }
        // A frame whose active view is not an image view (a time sheet's
        // sheet) binds the bars through its image view (the preview).
        if (CDocument* document = activeChild->GetActiveDocument())
            for (POSITION at = document->GetFirstViewPosition(); at;)
                if (auto* view = DynamicDowncast<TolmiView>(document->GetNextView(at));
                    view && view->GetParentFrame() == activeChild) {
                    view->BindBars();
                    return;
                }
    }
    MainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    const Property::FrameSection& settings = Property::frameSettings();
    QString errorText;
    if (optionBar) {
        if (OptionBar* bar = frame->GetOptionBar()) {
            bar->UpdateFromTool(nullptr, OptionBarGroupsOf(settings));
            errorText = bar->TakeErrorText();
        }
    } else if (ToolBox* box = frame->GetToolBox()) {
        box->UpdateFromTool(nullptr, ToolBoxGroupsOf(settings));
        errorText = box->TakeErrorText();
    }
    theErrDlg.Append(IDS_TOOLBAR_UPDATE, errorText);
}

void UpdateBarButtonSettingUI(CCmdUI* cmdUI, bool enable, const Property::_DataBool& setting)
{
    cmdUI->Enable(enable);
    cmdUI->SetCheck(setting.get() ? 1 : 0);
}

LRESULT MainFrame::OnCreateToolbar(WPARAM wParam, LPARAM lParam)
{
    return guarded(toolbarSource, [&]() -> LRESULT {
        const LRESULT made = OnToolbarCreateNew(wParam, lParam);
        if (auto* bar = reinterpret_cast<CMFCToolBar*>(made))
            bar->EnableCustomizeButton(true, ID_TOOLBAR_CUSTOMIZE, LoadStringToWstr(IDS_CUSTOMIZE));
        return made;
    });
}

LRESULT MainFrame::OnResetToolbar(WPARAM wParam, LPARAM)
{
    guarded(toolbarSource, [&]() -> LRESULT {
        const UINT id = UINT(wParam);
        MainFramePrivate& d = this->d();
        if (id == IDR_TOOLBOX) {
            if (ToolBox* box = d.toolBox.get(); box && validSizes(d.toolBoxImageSize, d.toolBoxButtonSize))
                box->SetLockedSizes(d.toolBoxButtonSize, d.toolBoxImageSize);
            return 0;
        }
        if (id == IDR_OPTIONBAR) {
            if (OptionBar* bar = d.optionBar.get()) {
                if (validSizes(d.toolBarImageSize, d.toolBarButtonSize))
                    bar->SetLockedSizes(d.toolBarButtonSize, d.toolBarImageSize);
                // The reset buttons take their pictures from the bar's own
                // list again; the tool button needs its picture.
                bar->AdjustLayout();
                bar->InstallControls();
            }
            return 0;
        }
        for (CMFCToolBar* bar : d.allToolBars)
            if (bar && bar->GetResourceID() == id) {
                ReplaceWithMenuButton(bar, ID_CUT_OPEN, IDR_CUT_HISTORY);
                ReplaceWithMenuButton(bar, ID_FILE_OPEN, IDR_FILE_HISTORY);
            }
        if (validSizes(d.toolBarImageSize, d.toolBarButtonSize))
            CMFCToolBar::SetSizes(d.toolBarButtonSize, d.toolBarImageSize);
        return 0;
    });
    return 0;
}

LRESULT MainFrame::OnToolbarContextMenu(WPARAM wParam, LPARAM lParam)
{
    guarded(menuSource, [&]() -> LRESULT {
        const CPoint point{int(qint16(quint16(lParam & 0xFFFF))), int(qint16(quint16((lParam >> 16) & 0xFFFF)))};
        // The tool box and the option bar have menus of their own: their
        // button groups, icon sizes and palette switch.
        const CWnd* bar = CWnd::FromHandle(HWND(wParam));
        const UINT menu = bar && bar == d().toolBox.get()     ? IDR_TOOLBOX_OPTIONS
                          : bar && bar == d().optionBar.get() ? IDR_OPTIONBAR_OPTIONS
                                                              : IDR_CONTEXT_TOOLBARS;
        AppBase::ShowPopupMenu(menu, point, nullptr, 0);
        return 0;
    });
    return 0;
}

void MainFrame::OnToggleToolBoxPalette()
{
    auto& setting = Property::frameSettings().toolBoxDropDownPalette;
    setting.set(!setting.get());
    if (ToolBox* box = d().toolBox.get())
        box->UpdateState(MDIGetActive() != nullptr);
}

void MainFrame::OnToggleOptionBarPalette()
{
    auto& setting = Property::frameSettings().optionBarDropDownPalette;
    setting.set(!setting.get());
    if (OptionBar* bar = d().optionBar.get())
        bar->UpdateState(MDIGetActive() != nullptr);
}

void MainFrame::OnUpdateToolBoxPalette(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(Property::frameSettings().toolBoxDropDownPalette.get() ? 1 : 0);
}

void MainFrame::OnUpdateOptionBarPalette(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(Property::frameSettings().optionBarDropDownPalette.get() ? 1 : 0);
}

void MainFrame::OnBarButtonSetting(UINT id)
{
    const ButtonSetting found = buttonSettingOf(id);
    if (found.setting)
        ToggleBarButtonSetting(MDIGetActive(), *found.setting, found.optionBar);
}

void MainFrame::OnUpdateBarButtonSetting(CCmdUI* cmdUI)
{
    const ButtonSetting found = buttonSettingOf(cmdUI->m_nID);
    if (!found.setting)
        return;
    // The auto-hide switches and the tool box's file buttons apply without a
    // document; the others only while one is open.
    const UINT id = cmdUI->m_nID;
    const bool always =
        id == ID_OPTIONBAR_AUTO_HIDE_BUTTONS || id == ID_TOOLBOX_AUTO_HIDE_BUTTONS || id == ID_TOOLBOX_FILE_BUTTONS;
    UpdateBarButtonSettingUI(cmdUI, always || MDIGetActive() != nullptr, *found.setting);
}

void MainFrame::DisableCommandUI(CCmdUI* cmdUI)
{
    // Reached only when no view handles the command.
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
}

void MainFrame::OpenCustomizeDialog()
{
    MainFramePrivate& d = this->d();
    if (QWidget* open = d.customizeDialog.data(); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Deletes itself when it closes.
    auto* dialog = new UiToolBarsCustomizeDialog(this, true);
    d.customizeDialog = dialog;
    dialog->Create();
}

void MainFrame::OnCustomize()
{
    guarded(toolbarSource, [&]() -> LRESULT {
        OpenCustomizeDialog();
        return 0;
    });
}

void MainFrame::HideCustomizeButton()
{
    for (CMFCToolBar* bar : d().allToolBars)
        if (bar)
            if (const int index = bar->CommandToIndex(ID_TOOLBAR_CUSTOMIZE); index >= 0)
                if (QAction* action = bar->GetButton(index)->action())
                    action->setVisible(false);
}

} // namespace Kestrova
