// The main frame's looks and how it follows the desktop's settings: the
// window styles (Fusion with a palette per style, five more under a
// high-contrast scheme), the refresh after a settings change (timer 16
// debounces a burst: the first message refreshes, the last is repainted a
// second later), system colours, maximise and restore with updates off, the
// single-view mode commands and the window title.
#include "frame_window/mainframe.h"

#include "afx/draw/visual_manager.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "frame_window/frame_title.h"
#include "frame_window/mainframe_private.h"
#include "main/celvane_app.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/toolbar/optionbar.h"
#include "pane/toolbar/toolbox.h"
#include "resource_ids.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

namespace Kestrova {

namespace {

constexpr const char* sourceFile = "src\\frame_window\\mainframe_settings";

bool highContrast()
{
    // Qt cannot ask the desktop: the scheme is our setting.
    GetGlobalData().SetHighContrastMode(Property::frameSettings().highContrastScheme.get());
    return GetGlobalData().IsHighContrastMode();
}

// The visual manager of a style number; 4..7 with their colour style first.
void installVisualManager(int style)
{
    using Office = CMFCVisualManagerOffice2007;
    switch (style) {
    case 0: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager)); return;
    case 1: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOfficeXP)); return;
    case 2: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2005)); return;
    case 3: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2008)); return;
    case 4: Office::SetStyle(Office::Office2007_LunaBlue); break;
    case 5: Office::SetStyle(Office::Office2007_ObsidianBlack); break;
    case 6: Office::SetStyle(Office::Office2007_Silver); break;
    case 7: Office::SetStyle(Office::Office2007_Aqua); break;
    default: break;
    }
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(Office));
}

// Redraws the frame and every window in it now.
void redrawAll(MainFrame& frame)
{
    if (QWidget* w = frame.widget()) {
        w->update();
        for (QWidget* child : w->findChildren<QWidget*>())
            child->update();
        w->repaint();
    }
}

// The frame's relayout after its look or size changed: docked panes,
// floating frames and bars follow, then everything is drawn again.
void relayoutAndRedraw(MainFrame& frame)
{
    frame.RecalcLayout(true);
    redrawAll(frame);
}

// Every bar and menu image built again, for the dark flag given.
void rebuildImages(MainFrame& frame, bool dark)
{
    frame.d().darkThemeApplied = dark;
    frame.ClearToolBarImages();
    frame.ClearToolBoxImages();
    frame.ClearPanelToolBarImages();
    frame.ClearMenuImages();
    // The tool box and the option bar rebuild their buttons at their next
    // refresh.
    if (ToolBox* box = frame.GetToolBox())
        box->ResetForRebuild();
    if (OptionBar* bar = frame.GetOptionBar())
        bar->ResetForRebuild();
    frame.ApplyToolbarIconSize();
    frame.ApplyToolIconSize();
    frame.ApplyPanelIconSize();
    frame.LoadMenuImages();
    frame.LayOutProgramToolBars();
    frame.UpdateBarsForNoTool();
    if (auto* view = DynamicDowncast<TolmiView>(frame.GetActiveImageView()))
        view->BindBars();
}

// The style commands change the palette, which decides the dark flag here
// (no desktop setting does): the images follow at once, or a dark look
// would keep dark images on a dark ground until the next settings change.
void followDarkFlag(MainFrame& frame)
{
    const bool dark = Property::SetUpData::IsWindowDarkFase();
    if (dark != frame.d().darkThemeApplied)
        rebuildImages(frame, dark);
}

} // namespace

// Feeds the frame's settings handlers from Qt's events: a theme, font,
// screen or pixel-ratio change is a settings change, an application palette
// change that the program did not make itself is a system colour change,
// and a window-state change (maximise, restore) relays the frame out with
// updates off.
class FrameLookWatcher : public QObject {
public:
    FrameLookWatcher(MainFrame& frame) : QObject(frame.widget()), frame_(frame.GetSafeHwnd())
    {
        qApp->installEventFilter(this);
    }

    static bool applyingLook;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = DynamicDowncast<MainFrame>(CWnd::FromHandle(frame_));
        if (!frame || !frame->widget())
            return false;
        const bool onFrame = watched == frame->widget();
        switch (event->type()) {
        case QEvent::ThemeChange:
        case QEvent::ScreenChangeInternal:
            if (onFrame)
                frame->OnSettingChange();
            break;
        case QEvent::ApplicationFontChange:
            if (watched == qApp)
                frame->OnSettingChange();
            break;
        case QEvent::ApplicationPaletteChange:
            if (watched == qApp && !applyingLook)
                frame->OnSysColorChange();
            break;
        case QEvent::WindowStateChange:
            if (onFrame) {
                frame->widget()->setUpdatesEnabled(false);
                frame->RecalcLayout(true);
                frame->widget()->setUpdatesEnabled(true);
                redrawAll(*frame);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    HWND frame_;
};

bool FrameLookWatcher::applyingLook = false;

// ---- window styles ----------------------------------------------------------

void MainFrame::ApplyWindowStyle(int style)
{
    if (widget() && !widget()->findChild<QObject*>(QStringLiteral("FrameLookWatcher"), Qt::FindDirectChildrenOnly))
        (new FrameLookWatcher(*this))->setObjectName(QStringLiteral("FrameLookWatcher"));
    const bool contrast = highContrast();
    auto& setting =
        contrast ? Property::frameSettings().highContrastWindowStyle : Property::frameSettings().windowStyle;
    if (unsigned(style) <= 7u)
        setting.set(style);
    const int applied = setting.get();
    const bool locked = LockWindowUpdate();
    QString errorText;
    RunInErrorLadder(errorText, {sourceFile, __LINE__, {}, {}}, [&] {
        FrameLookWatcher::applyingLook = true;
        installVisualManager(applied);
        FrameLookWatcher::applyingLook = false;
    });
    FrameLookWatcher::applyingLook = false;
    if (locked)
        UnlockWindowUpdate();
    theErrDlg.Append(g_IDS_EXCEPTION, errorText);
    relayoutAndRedraw(*this);
}

void MainFrame::OnStyleCommand(UINT id)
{
    if (highContrast())
        return;
    WaitCursor wait;
    ApplyWindowStyle(int(id - ID_LOOK_1));
    followDarkFlag(*this);
}

void MainFrame::OnHighContrastStyleCommand(UINT id)
{
    if (!highContrast())
        return;
    WaitCursor wait;
    ApplyWindowStyle(int(id - ID_LOOK_TYPE_A));
    followDarkFlag(*this);
}

namespace {

// Removes the group of style items that the contrast mode does not offer,
// with the separator between the groups; the update pass goes on from the
// first item left.
void removeUnusedStyleItems(CCmdUI* cmdUI, bool contrast)
{
    CMenu* menu = cmdUI->m_pMenu;
    for (UINT i = menu->GetMenuItemCount(); i-- > 0;) {
        const UINT id = menu->GetMenuItemID(i);
        const bool normalItem = id >= ID_LOOK_1 && id <= ID_LOOK_8;
        const bool contrastItem = id >= ID_LOOK_TYPE_A && id <= ID_LOOK_TYPE_E;
        if ((contrast && normalItem) || (!contrast && contrastItem) || id == 0)
            menu->DeleteMenu(i, MF_BYPOSITION);
    }
    cmdUI->m_nIndexMax = menu->GetMenuItemCount();
    cmdUI->m_nIndex = UINT(-1);
}

// The first item of the appearance menu while it holds both groups.
bool isUnprunedFirstItem(const CCmdUI* cmdUI)
{
    const CMenu* menu = cmdUI->m_pMenu;
    if (!menu || cmdUI->m_nIndex != 0)
        return false;
    bool normal = false, contrast = false;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(i);
        normal |= id >= ID_LOOK_1 && id <= ID_LOOK_8;
        contrast |= id >= ID_LOOK_TYPE_A && id <= ID_LOOK_TYPE_E;
    }
    return normal && contrast;
}

} // namespace

void MainFrame::OnUpdateStyleCommand(CCmdUI* cmdUI)
{
    const bool contrast = highContrast();
    if (isUnprunedFirstItem(cmdUI)) {
        removeUnusedStyleItems(cmdUI, contrast);
        return;
    }
    cmdUI->Enable(!contrast);
    cmdUI->SetRadio(cmdUI->m_nID == UINT(Property::frameSettings().windowStyle.get()) + ID_LOOK_1);
}

void MainFrame::OnUpdateHighContrastStyleCommand(CCmdUI* cmdUI)
{
    const bool contrast = highContrast();
    if (isUnprunedFirstItem(cmdUI)) {
        removeUnusedStyleItems(cmdUI, contrast);
        return;
    }
    cmdUI->Enable(contrast);
    cmdUI->SetRadio(cmdUI->m_nID == UINT(Property::frameSettings().highContrastWindowStyle.get()) + ID_LOOK_TYPE_A);
}

// ---- settings and system colours ---------------------------------------------

void MainFrame::OnSettingChange()
{
    MainFramePrivate& d = this->d();
    if (d.settingsChangeTimer != 0) {
        // Within a second of the last message: only the repaint moves on.
        KillTimer(d.settingsChangeTimer);
        d.settingsChangeTimer = SetTimer(settingsChangeTimerId, 1000);
        return;
    }
    d.settingsChangeTimer = SetTimer(settingsChangeTimerId, 1000);
    QString errorText;
    RunInErrorLadder(errorText, {sourceFile, __LINE__, {}, {}}, [&] {
        highContrast();
        GetGlobalData().OnSettingChange();
        // The program's fonts again, at the screen's DPI of now.
        OS::Font::UpdateFonts();
        D2DView::ReloadOtherViews(nullptr);
        D2DView::RedrawAll();
        const bool dark = Property::SetUpData::IsWindowDarkFase();
        const bool sizesChanged = UpdateIconSizes();
        if (sizesChanged || dark != d.darkThemeApplied)
            rebuildImages(*this, dark);
        ApplyWindowStyle(highContrast() ? Property::frameSettings().highContrastWindowStyle.get()
                                        : Property::frameSettings().windowStyle.get());
    });
    theErrDlg.Append(g_IDS_EXCEPTION, errorText);
}

void MainFrame::OnSysColorChange()
{
    GetGlobalData().UpdateSysColors();
    FrameLookWatcher::applyingLook = true;
    CMFCVisualManager::GetInstance()->OnUpdateSystemColors();
    FrameLookWatcher::applyingLook = false;
    if (widget())
        widget()->update();
}

void MainFrame::OnSysCommand(UINT command, LPARAM)
{
    QWidget* w = widget();
    if (!w)
        return;
    if (command != SC_MAXIMIZE && command != SC_RESTORE) {
        if (command == SC_MINIMIZE)
            w->showMinimized();
        return;
    }
    w->setUpdatesEnabled(false);
    if (command == SC_MAXIMIZE)
        w->showMaximized();
    else
        w->showNormal();
    w->setUpdatesEnabled(true);
    relayoutAndRedraw(*this);
}

void MainFrame::OnNcLButtonDblClk(UINT hitTest, CPoint)
{
    // A double click on the caption maximises or restores.
    if (hitTest != HTCAPTION || !widget())
        return;
    OnSysCommand(widget()->isMaximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
}

// ---- single-view mode ---------------------------------------------------------

void MainFrame::OnToggleSdiMode()
{
    WaitCursor wait;
    auto& settings = Property::frameSettings();
    const bool on = !settings.sdiMode.get();
    CMDIChildWndEx* active = MDIGetActive();
    if (on) {
        if (ShowMessageBox(LoadStringToWstr(IDS_SDI_MODE_CHOSEN), MB_YESNO) != IDYES)
            return;
        // Only the active document stays; a cancelled save question of
        // another cancels the switch.
        if (active && active->GetActiveDocument() && !theApp.CloseOtherDocuments(active->GetActiveDocument()))
            return;
        if (!AreMDITabs())
            if (CMDIChildWndEx* child = MDIGetActive())
                MDIMaximize(child);
    } else if (!AreMDITabs()) {
        if (active)
            MDIRestore(active);
    }
    settings.sdiMode.set(on);
}

void MainFrame::OnToggleSdiAutoSave()
{
    auto& setting = Property::frameSettings().sdiAutoSave;
    setting.set(!setting.get());
}

void MainFrame::OnUpdateSdiMode(CCmdUI* cmdUI) { cmdUI->SetCheck(Property::frameSettings().sdiMode.get()); }

void MainFrame::OnUpdateSdiAutoSave(CCmdUI* cmdUI)
{
    const auto& settings = Property::frameSettings();
    cmdUI->Enable(settings.sdiMode.get());
    cmdUI->SetCheck(settings.sdiMode.get() && settings.sdiAutoSave.get());
}

// ---- the title ------------------------------------------------------------------

void MainFrame::OnUpdateFrameTitle(bool) { StartTitleTimer(); }

void MainFrame::ShowModifiedMarks()
{
    if (!d_ || !widget())
        return;
    KillTitleTimer();
    RefreshTitle();
    if (CutPanel* cut = GetCutPanel(); cut && cut->GetSafeHwnd() != nullHwnd)
        cut->tabWnd().ShowDocumentStates();
}

void MainFrame::RefreshTitle()
{
    if (!d_ || !widget())
        return;
    FrameTitleParts parts;
    // The active image document's title leads, unless its child is maximised.
    bool maximized = false;
    if (CMDIChildWndEx* child = MDIGetActive(&maximized); child && !maximized) {
        if (auto* document = dynamic_cast<TolmiDocument*>(child->GetActiveDocument())) {
            parts.document = document->GetTitle();
            parts.windowNumber = child->m_nWindow;
        }
    }
    if (d_->currentCut.isValid())
        parts.cutFolder = d_->currentCut.dir().toQString();
    parts.titleText = Property::frameSettings().titleText.get();
    parts.frameTitle = GetTitle();
    parts.recoveryPending = theApp.recoveryTimerId != ~0ull;
    const QString text = ComposeFrameTitle(parts);
    if (widget()->windowTitle() != text)
        widget()->setWindowTitle(text);
    UpdateTabMenus();
}

} // namespace Kestrova
