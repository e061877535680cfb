// Creation and shutdown of the main frame: the registration table of its
// bars and panes, the frame loading, the invisible build of the bars, the
// first start's layout and floating cascade, restoring and showing the bars
// by their visibility settings, and what is saved and released at the end.
#include "frame_window/mainframe.h"

#include "afx/app/session_end.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/system.h"
#include "common/product/product.h"
#include "common/property/file_dialog.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/property/settings_store_ui.h"
#include "common/property/spoit_panel.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "frame_window/icon_dll.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/splash_wnd.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/checker/CheckerTabView.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/spoit/spoitpanel.h"
#include "resource_ids.h"

#include "afx/app/winapp.h"
#include "afx/draw/visual_manager.h"
#include "afx/res/resources.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace Kestrova {

namespace {

constexpr const char* createSource = "src\\frame_window\\mainframe_create";
constexpr const char* destroySource = "src\\frame_window\\mainframe_destroy";
constexpr const char* privateSource = "src\\frame_window\\mainframe_private";

// The frame's smallest size at the screen scale 1.
constexpr int minimumFrameWidth = 400;
constexpr int minimumFrameHeight = 300;

// The main toolbars in table order: resource and image number, disabled
// images, window id (= the id they are listed and docked under).
constexpr ToolBarSpec mainToolBars[16] = {
    {IDR_MAIN_FILE_BAR, 4464, 3088},       {IDR_MAIN_EDIT_BAR, 4465, 3089},    {IDR_MAIN_MASK_BAR, 4466, 3090},
    {IDR_MAIN_SELECTION_BAR, 4467, 3091},  {IDR_MAIN_BUILD_BAR, 4468, 3092},   {IDR_MAIN_IMAGE_BAR, 4469, 3093},
    {IDR_MAIN_ZOOM_BAR, 4470, 3094},       {IDR_MAIN_DISPLAY_BAR, 4471, 3095}, {IDR_MAIN_WINDOW_BAR, 4472, 3096},
    {IDR_MAIN_TAB_GROUP_BAR, 4473, 3097},  {IDR_MAIN_VIEWS_BAR, 4474, 3098},   {IDR_MAIN_REGISTER_BAR, 4475, 3099},
    {IDR_MAIN_PANES_BAR, 4476, 3100},      {IDR_MAIN_HELP_BAR, 4477, 3101},    {IDR_MAIN_TOOLS_BAR, 4478, 3102},
    {IDR_MAIN_VIEW_SWITCH_BAR, 4479, 3103}};
// The toolbars that carry the panels' own buttons: never docked or shown.
constexpr ToolBarSpec panelToolBars[15] = {
    {IDR_PALETTE_BAR, 4576, 3104},    {IDR_PALETTE_VIEW_BAR, 4577, 3105},  {IDR_NAVIGATOR_BAR, 4528, 3106},
    {IDR_SPOIT_ZOOM_BAR, 4561, 3107}, {IDR_CUT_BAR, 4512, 3108},           {IDR_CUT_SORT_BAR, 4513, 3109},
    {IDR_CUT_PAGES_BAR, 4489, 3110},  {IDR_COLOR_REPLACE_BAR, 4587, 3111}, {IDR_CONVERT_TABLE_BAR, 4588, 3112},
    {IDR_BUILD_BAR, 4522, 3113},      {IDR_BUILD_EFFECT_BAR, 4523, 3114},  {IDR_BUILD_SUB_BAR, 4524, 3115},
    {IDR_CHECKER_BAR, 4592, 3116},    {IDR_CHECKER_ZOOM_BAR, 4593, 3117},  {IDR_CHECKER_PLAY_BAR, 4594, 3118}};

// First start: File, View, (the option bar), Panels, Help on the top row;
// the other main toolbars float in the cascade.
int topRowOrderOf(int number)
{
    switch (number) {
    case 1: return 1;
    case 6: return 2;
    case 13: return 4;
    case 14: return 5;
    default: return 0;
    }
}

// The cascade starts with the checker panel (order 1) and ends with the
// tool box; the toolbars take 2 onward in number order.
int cascadeOrderOf(int number) { return topRowOrderOf(number) ? 0 : number + 1; }
constexpr int toolBoxCascadeOrder = 100;
// The panes' places in the frame's panelShown and panelShownActive rows:
// their show-or-hide command less 33168.
constexpr std::size_t navigatorPanelIndex = 2;
constexpr std::size_t colorPanelIndex = 6;
constexpr std::size_t checkerPanelIndex = 7;

// Bars are restored and shown in the order 1, 2, 3, 4, 15, 5 ... 14, 16.
int showOrderOf(int number)
{
    if (number <= 4)
        return number;
    if (number == 15)
        return 5;
    if (number == 16)
        return 16;
    return number + 1;
}

bool customizeMode() { return Property::theProp.mainSection.customizeMode.get(); }

// The frame's docking layout in the user-interface store.
const QString layoutKey = QStringLiteral("Workspace/MainFrame");

// Whether a bar counts as shown in a floating place (alone or in a
// floating frame of several panes).
bool shownFloating(const BarEntry& entry)
{
    if (CMFCToolBar* bar = entry.toolBar())
        return bar->IsVisible() && bar->IsFloating();
    if (CDockablePane* pane = entry.pane())
        return pane->IsVisible() && pane->IsFloating();
    return false;
}

bool isFloating(const BarEntry& entry)
{
    if (CMFCToolBar* bar = entry.toolBar())
        return bar->IsFloating();
    if (CDockablePane* pane = entry.pane())
        return pane->IsFloating();
    return false;
}

void showEntry(MainFramePrivate& d, BarEntry& entry, bool activate)
{
    if (CMFCToolBar* bar = entry.toolBar())
        bar->ShowPane(true);
    else if (CDockablePane* pane = entry.pane())
        d.docking.ShowPane(pane, true, false, activate);
}

void hideEntry(MainFramePrivate& d, BarEntry& entry)
{
    if (CMFCToolBar* bar = entry.toolBar())
        bar->ShowPane(false);
    else if (CDockablePane* pane = entry.pane())
        d.docking.ShowPane(pane, false, true, false);
}

} // namespace

// ---- the private block --------------------------------------------------

MainFramePrivate::MainFramePrivate(MainFrame& owner) : frame(owner), docking(&owner)
{
    Property::FrameSection& settings = Property::frameSettings();
    // Steps 3 to 5 report their own failure and keep what was built.
    QString errorText;
    RunInErrorLadder(errorText, {privateSource, __LINE__, {}, {}}, [&] {
        BarEntry menu;
        menu.kind = BarEntry::Kind::MenuBar;
        menu.object = &menuBar;
        menu.windowId = AFX_IDW_MENUBAR;
        menu.dockSides = CBRS_ALIGN_TOP;
        menu.firstPlace = BarEntry::Place::Docked;
        menu.failureId = IDS_MENU_BAR_CREATE_FAILED;
        menu.create = [this](MainFrame& f) { return menuBar.CreateEx(&f); };
        registerBar(std::move(menu));

        BarEntry status;
        status.kind = BarEntry::Kind::StatusBar;
        status.object = &statusBar;
        status.windowId = AFX_IDW_STATUS_BAR;
        status.failureId = IDS_STATUS_BAR_CREATE_FAILED;
        status.create = [this](MainFrame& f) {
            // The memory pane's reserve keeps room for the largest display
            // of the open image sets.
            largestDisplayEstimate = [] {
                return memoryEstimates.empty() ? std::int64_t(0) : std::int64_t(memoryEstimates.rbegin()->first);
            };
            return statusBar.CreateBar(&f);
        };
        registerBar(std::move(status));

        for (int i = 0; i < 16; ++i) {
            const ToolBarSpec& spec = mainToolBars[i];
            toolBars.push_back(std::make_unique<ToolBarBase>(spec.idr, spec.idb, spec.idw, spec.idw, 0));
            BarEntry entry;
            entry.kind = BarEntry::Kind::ToolBar;
            entry.object = toolBars.back().get();
            entry.windowId = spec.idw;
            entry.nameId = spec.idw;
            entry.toggleCommand = spec.idw;
            entry.dockSides = CBRS_ALIGN_ANY;
            entry.topRowOrder = topRowOrderOf(i + 1);
            entry.cascadeOrder = cascadeOrderOf(i + 1);
            entry.firstPlace = entry.topRowOrder ? BarEntry::Place::Docked : BarEntry::Place::Floating;
            entry.showOrder = showOrderOf(i + 1);
            entry.failureId = IDS_TOOLBAR_CREATE_FAILED;
            entry.shown = &settings.toolBarShown.at(std::size_t(i));
            ToolBarBase* bar = toolBars.back().get();
            entry.create = [bar](MainFrame& f) { return bar->Create(&f); };
            registerBar(std::move(entry));
        }
        {
            // The option bar docks on the first start's top row (top or
            // bottom only); a drag off its dock docks it back.
            optionBar = std::make_unique<OptionBar>(&settings.optionBarDropDownPalette);
            BarEntry entry;
            entry.kind = BarEntry::Kind::OptionBar;
            entry.object = optionBar.get();
            entry.windowId = optionBar->GetIDW();
            entry.toggleCommand = optionBar->GetIDV();
            entry.dockSides = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
            entry.firstPlace = BarEntry::Place::Docked;
            entry.topRowOrder = 3;
            entry.failureId = IDS_OPTION_BAR_CREATE_FAILED;
            entry.shown = &settings.optionBarShown.value();
            // Its controls go in once its pictures are there (Update Icons).
            entry.create = [this](MainFrame& f) { return optionBar->Create(&f); };
            registerBar(std::move(entry));
        }
        for (const ToolBarSpec& spec : panelToolBars) {
            panelBars.push_back(std::make_unique<DummyBar>(spec.idr, spec.idb, spec.idw, 0, 0));
            BarEntry entry;
            entry.kind = BarEntry::Kind::PanelToolBar;
            entry.object = panelBars.back().get();
            entry.windowId = spec.idw;
            entry.nameId = spec.idw;
            entry.failureId = IDS_TOOLBAR_CREATE_FAILED;
            DummyBar* bar = panelBars.back().get();
            entry.create = [bar](MainFrame& f) { return bar->Create(&f); };
            registerBar(std::move(entry));
        }
        {
            // The tool box docks nowhere: it floats, last in the cascade.
            toolBox = std::make_unique<ToolBox>(&settings.toolBoxDropDownPalette);
            BarEntry entry;
            entry.kind = BarEntry::Kind::ToolBox;
            entry.object = toolBox.get();
            entry.windowId = toolBox->GetIDW();
            entry.toggleCommand = toolBox->GetIDV();
            entry.firstPlace = BarEntry::Place::Floating;
            entry.cascadeOrder = toolBoxCascadeOrder;
            entry.failureId = IDS_TOOL_BOX_CREATE_FAILED;
            entry.shown = &settings.toolBoxShown.value();
            entry.create = [this](MainFrame& f) { return toolBox->Create(&f); };
            registerBar(std::move(entry));
        }
        {
            // The cut pane (panel 1) shows the one open cut; images and
            // palettes dropped over it open in its own pages.
            cutPane = std::make_unique<CutPanel>(&currentCut, &cutState);
            CutPanel* pane = cutPane.get();
            BarEntry entry = panelEntry(pane, 0, 3, BarEntry::Place::Docked, CBRS_ALIGN_LEFT, PanelStart::LoadImages);
            entry.drops.push_back({DropKind::Image, DropReach::UnderPoint,
                                   [pane](const fos::wpath_class& path) { return pane->OpenDroppedImage(path); }});
            entry.drops.push_back({DropKind::Palette, DropReach::UnderPoint,
                                   [pane](const fos::wpath_class& path) { return pane->OpenDroppedPalette(path); }});
            registerBar(std::move(entry));
            // Its palette page answers colour names and drops first.
            colorNameSources.push_back([pane](const SIMD::Bgr24u& color, bool currentGroup) -> const QString* {
                return &pane->GetColorName(color.value, currentGroup);
            });
            colorDropSources.push_back([pane](QPoint screenPoint, std::int32_t groupIndex, const ColorData* list) {
                return pane->FindColorEntry(screenPoint, groupIndex, list);
            });
        }
        {
            // The build pane (panel 2 of the panels' order) shows the cut
            // state's settings; the wheel over its lists goes to it.
            buildPanel = std::make_unique<BuildPanel>(&cutState);
            registerBar(
                panelEntry(buildPanel.get(), 1, 2, BarEntry::Place::Docked, CBRS_ALIGN_RIGHT, PanelStart::LoadImages));
        }
        {
            navigatorPanel = std::make_unique<NavigatorPanel>();
            registerBar(panelEntry(navigatorPanel.get(), navigatorPanelIndex, 1, BarEntry::Place::Docked,
                                   CBRS_ALIGN_RIGHT, PanelStart::Create));
        }
        {
            // The left side: stacked under the navigator the two panes'
            // minimum heights would not fit a small main window. The wheel
            // is never offered to it.
            colorPanel = std::make_unique<ColorPanel>();
            registerBar(panelEntry(colorPanel.get(), colorPanelIndex, 0, BarEntry::Place::Docked, CBRS_ALIGN_LEFT,
                                   PanelStart::Create));
        }
        // Dropped sheets open as documents, as the open command opens them.
        dropFileTypes.timeSheet = {QStringLiteral("tolmi_ts")};
        registerConvertPanels();
        registerCheckerPanel();
        registerPalettePanels();
        registerSpoitPanels();
        if (customizeMode()) {
            CMFCToolBar::EnableQuickCustomization(true);
            customizeText = AfxLoadString(IDS_CUSTOMIZE);
        }
    });
    if (!errorText.isEmpty())
        ErrMessageBox(errorText);
}

MainFramePrivate::~MainFramePrivate()
{
    if (handsOverToChecker)
        CutDataWnd::handOverToChecker = nullptr;
}

void MainFramePrivate::registerCheckerPanel()
{
    checkerPanel = std::make_unique<CheckerPanel>();
    CheckerPanel* pane = checkerPanel.get();
    dropFileTypes.checkerSet = {checkerSetDialogSection().defaultExtension()};
    // Docked on the right, shown once the user asks for it: a floating
    // pane at the first start would cover the others. A dropped set opens
    // in it wherever it was dropped, and shows it.
    BarEntry entry =
        panelEntry(pane, checkerPanelIndex, 3, BarEntry::Place::Hidden, CBRS_ALIGN_RIGHT, PanelStart::LoadImages);
    entry.drops.push_back({DropKind::CheckerSet, DropReach::Always,
                           [pane](const fos::wpath_class& path) { return pane->OpenDroppedFile(path); }});
    registerBar(std::move(entry));
    // Its unsaved sets are asked about before the convert panes'.
    closeVetoes.push_back([pane] { return pane->GetSafeHwnd() == nullHwnd || pane->QueryClose(); });
    openCheckerFiles = [pane](const std::vector<fos::wpath_class>& paths) { pane->OpenFiles(paths); };
    CutDataWnd::handOverToChecker = [pane](const std::vector<fos::wpath_class>& paths) { pane->OpenFiles(paths); };
    handsOverToChecker = true;
}

void MainFramePrivate::registerPalettePanels()
{
    // The panes' rows in the panel table: 14 to 18.
    constexpr std::size_t firstRow = 13;
    constexpr int firstWheelOrder = 20;
    dropFileTypes.palette = {QStringLiteral("tolmi_palette"), QStringLiteral("kpl")};
    for (int i = 0; i < int(PalettePanel::panelCount); ++i) {
        const UINT panelId = PalettePanel::firstPanelId + UINT(i);
        palettePanels.push_back(std::make_unique<PalettePanel>(PalettePanel::section(i), panelId,
                                                               PalettePanel::firstToggleCommand + UINT(i)));
        PalettePanel* panel = palettePanels.back().get();
        // Docked on the right, shown once the user asks for them.
        BarEntry entry = panelEntry(panel, firstRow + std::size_t(i), firstWheelOrder + i, BarEntry::Place::Hidden,
                                    CBRS_ALIGN_RIGHT);
        // Dropped palettes: the panes under the point, then the visible
        // ones, then the first pane whether shown or not. A pane that
        // refuses one has said why.
        entry.drops.push_back({DropKind::Palette, i == 0 ? DropReach::Always : DropReach::Visible,
                               [panel](const fos::wpath_class& path) { return panel->OpenPaletteFile(path); }, true});
        registerBar(std::move(entry));
        colorNameSources.push_back([panel](const SIMD::Bgr24u& color, bool currentGroup) -> const QString* {
            return &panel->GetColorName(color.value, currentGroup);
        });
        colorDropSources.push_back([panel](QPoint screenPoint, std::int32_t groupIndex, const ColorData* list) {
            return panel->FindColorEntry(screenPoint, groupIndex, list);
        });
    }
}

void MainFramePrivate::registerSpoitPanels()
{
    // The panes' rows in the panel table: 19 to 23.
    constexpr std::size_t firstRow = 18;
    constexpr int firstWheelOrder = 30;
    for (int i = 0; i < int(SpoitPanel::panelCount); ++i) {
        const UINT panelId = SpoitPanel::firstPanelId + UINT(i);
        spoitPanels.push_back(std::make_unique<SpoitPanel>(Property::spoitPanelSection(i), panelId,
                                                           SpoitPanel::firstToggleCommand + UINT(i)));
        SpoitPanel* panel = spoitPanels.back().get();
        // Docked on the right, shown once the user asks for them.
        BarEntry entry = panelEntry(panel, firstRow + std::size_t(i), firstWheelOrder + i, BarEntry::Place::Hidden,
                                    CBRS_ALIGN_RIGHT);
        // Images dropped on a visible pane become its reference images.
        entry.drops.push_back({DropKind::Image, DropReach::UnderPoint,
                               [panel](const fos::wpath_class& path) { return panel->OpenImageFile(path); }});
        registerBar(std::move(entry));
    }
}

SpoitPanel* MainFramePrivate::spoitPanelAt(QPoint screenPoint) const
{
    for (const auto& panel : spoitPanels)
        if (paneHolds(panel.get(), screenPoint))
            return panel.get();
    return nullptr;
}

bool MainFramePrivate::paneHolds(const CDockablePane* pane, QPoint screenPoint)
{
    if (!pane || pane->GetSafeHwnd() == nullHwnd)
        return false;
    const QWidget* dock = pane->dockWidget();
    return dock && dock->isVisible() && dock->rect().contains(dock->mapFromGlobal(screenPoint));
}

BarEntry& MainFramePrivate::registerBar(BarEntry entry)
{
    bars.push_back(std::move(entry));
    BarEntry& added = bars.back();
    if (CMFCToolBar* bar = added.toolBar();
        bar && (added.kind == BarEntry::Kind::ToolBar || added.kind == BarEntry::Kind::PanelToolBar))
        allToolBars.push_back(bar);
    if (added.kind == BarEntry::Kind::Panel)
        if (CDockablePane* pane = added.pane())
            allPanels.push_back(pane);
    if (added.toggleCommand != 0)
        barsById.emplace(added.toggleCommand, added.object);
    return added;
}

std::vector<BarEntry*> MainFramePrivate::entriesOf(BarEntry::Kind kind)
{
    std::vector<BarEntry*> out;
    for (BarEntry& entry : bars)
        if (entry.kind == kind)
            out.push_back(&entry);
    return out;
}

BarEntry* MainFramePrivate::entryOf(const CWnd* object)
{
    for (BarEntry& entry : bars)
        if (entry.object == object)
            return &entry;
    return nullptr;
}

std::vector<BarEntry*> MainFramePrivate::ordered(int BarEntry::*order)
{
    std::vector<BarEntry*> out;
    for (BarEntry& entry : bars)
        if (entry.*order != 0)
            out.push_back(&entry);
    std::stable_sort(out.begin(), out.end(), [order](BarEntry* a, BarEntry* b) { return a->*order < b->*order; });
    return out;
}

std::vector<PanelBase*> MainFramePrivate::livePanels() const
{
    std::vector<PanelBase*> out;
    for (HWND handle : panelHandles)
        if (auto* panel = dynamic_cast<PanelBase*>(CWnd::FromHandle(handle)))
            out.push_back(panel);
    return out;
}

CDockablePane* MainFramePrivate::panelById(UINT windowId) const
{
    for (CDockablePane* pane : allPanels)
        if (pane->GetDlgCtrlID() == windowId)
            return pane;
    return nullptr;
}

// ---- loading and creating ---------------------------------------------------

bool MainFrame::LoadFrame(UINT id, unsigned style, CWnd* parent, CCreateContext* context)
{
    bool loaded = false;
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        MainFramePrivate& d = *d_;
        SetSplashText(QStringLiteral("Load Frame"));
        m_Impl.InitUserToolbars(QString(), d.firstUserToolBarId, d.lastUserToolBarId);
        if (!UiMDIFrameWndEx::LoadFrame(id, style, parent, context))
            return;
        // The program's icon, for every window that sets none of its own:
        // the frame, the document windows, and the dialogs and boxes with
        // or without a parent.
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(AfxLoadBitmap(IDB_APP_ICON))));
        // The frame's menu exists only now: the menu bar takes it.
        d.menuBar.CreateFromMenu(GetMenu(), true);
        // Every button shows its command's default image, so a command
        // keeps one image on every bar, user toolbars included.
        auto defaultImages = [](CMFCToolBar* bar) {
            for (int i = 0; i < bar->GetCount(); ++i)
                if (CMFCToolBarButton* button = bar->GetButton(i); button && !button->IsSeparator()) {
                    const int image = CMFCToolBar::GetDefaultImage(bar->GetItemID(i));
                    if (image >= 0 && button->GetImage() != image) {
                        button->SetImage(image);
                        bar->UpdateButton(i);
                    }
                }
        };
        for (CMFCToolBar* bar : d.allToolBars)
            defaultImages(bar);
        for (UINT i = 0; i < d.maxUserToolBars; ++i)
            if (CMFCToolBar* bar = m_Impl.GetUserToolBarByIndex(int(i))) {
                defaultImages(bar);
                if (customizeMode())
                    bar->EnableCustomizeButton(true, ID_TOOLBAR_CUSTOMIZE, d.customizeText);
            }
        // A layout saved by an earlier run replaces the first start's.
        if (!Property::SettingsStoreUI::IsEmpty())
            d.docking.LoadState(layoutKey);
        loaded = true;
    });
    loaded_ = loaded;
    return loaded;
}

bool MainFrame::OnCreateClient(CCreateContext* context)
{
    // OnCreate has made the client area already (the bars need it).
    if (m_wndClientArea.GetSafeHwnd() != nullHwnd)
        return true;
    return UiMDIFrameWndEx::OnCreateClient(context);
}

int MainFrame::OnCreate(CREATESTRUCT* cs)
{
    int result = -1;
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        QString cause;
        const bool created = UiMDIFrameWndEx::OnCreate(cs) != -1 && UiMDIFrameWndEx::OnCreateClient(nullptr);
        if (created)
            KeepSizeAsPanesShow();
        if (created && CreateBars(cause)) {
            result = 0;
            return;
        }
        const QString text = AfxLoadString(IDS_MAIN_WINDOW_NOT_CREATED) + u'\n' + cause + QStringLiteral("\n\n") +
                             AfxLoadString(IDS_MAIN_WINDOW_FAILURE_CAUSES);
        AfxShowMessageBox(text, AfxLoadString(IDS_START_ERROR), MB_YESNO | MB_ICONERROR);
    });
    return result;
}

// A pane that shows takes its room from the client area: the window keeps
// its size, and its smallest size is its own rather than the sum of the
// docked panes' (the layout's default constraint would grow the window to
// fit every pane that shows, past the screen).
void MainFrame::KeepSizeAsPanesShow()
{
    if (QLayout* layout = mainWindow()->layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    widget()->setMinimumSize(
        QSize(int(minimumFrameWidth * OS::dpiMulX() + 0.5f), int(minimumFrameHeight * OS::dpiMulY() + 0.5f)));
}

bool MainFrame::CreateBars(QString& cause)
{
    MainFramePrivate& d = *d_;
    bool built = false;
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        // Built invisibly: transparent and without updates until shown.
        BringSplashToTop();
        widget()->setWindowOpacity(0.0);
        LockWindowUpdate();
        Property::FrameSection& settings = Property::frameSettings();
        ApplyWindowStyle(GetGlobalData().IsHighContrastMode() ? settings.highContrastWindowStyle.get()
                                                              : settings.windowStyle.get());
        SetViewMode(settings.tabbedDocumentView.get(), true);

        auto fail = [&](const BarEntry& entry) {
            cause = entry.nameId ? AfxLoadString(entry.nameId) + AfxLoadString(entry.failureId)
                                 : AfxLoadString(entry.failureId);
        };
        const bool customizing = customizeMode();
        bool toolbarsAnnounced = false;
        bool panelsAnnounced = false;
        for (BarEntry& entry : d.bars) {
            switch (entry.kind) {
            case BarEntry::Kind::MenuBar: SetSplashText(QStringLiteral("Create UiMenuBar")); break;
            case BarEntry::Kind::StatusBar: SetSplashText(QStringLiteral("Create StatusBar")); break;
            case BarEntry::Kind::ToolBar:
            case BarEntry::Kind::PanelToolBar:
                if (!std::exchange(toolbarsAnnounced, true))
                    SetSplashText(QStringLiteral("Create ToolBar"));
                break;
            case BarEntry::Kind::Panel:
                if (!std::exchange(panelsAnnounced, true))
                    SetSplashText(QStringLiteral("Create Panel"));
                break;
            default: break;
            }
            if (!entry.create || !entry.create(*this)) {
                fail(entry);
                return;
            }
            if (entry.kind == BarEntry::Kind::Panel)
                if (auto* panel = dynamic_cast<PanelBase*>(entry.object)) {
                    d.panelHandles.push_back(panel->GetSafeHwnd());
                    panel->RefreshPanel();
                }
            if (entry.kind == BarEntry::Kind::ToolBar || entry.kind == BarEntry::Kind::PanelToolBar) {
                CMFCToolBar* bar = entry.toolBar();
                bar->EnableCustomizeButton(true, ID_TOOLBAR_CUSTOMIZE, d.customizeText);
                if (!customizing)
                    if (const int index = bar->CommandToIndex(ID_TOOLBAR_CUSTOMIZE); index >= 0)
                        if (QAction* action = bar->GetButton(index)->action())
                            action->setVisible(false);
            }
        }
        SetSplashText(QStringLiteral("Update Icons"));
        d.darkThemeApplied = Property::SetUpData::IsWindowDarkFase();
        // A bundle that cannot be opened leaves its bars without images (the
        // loader reported it once, 5869): the frame still comes up.
        ApplyToolbarIconSize();
        if (d.optionBar)
            d.optionBar->InstallControls();
        ApplyToolIconSize();
        ApplyPanelIconSize();
        LoadMenuImages();
        UpdateBarsForNoTool();
        SetSplashText(QStringLiteral("Docking Bars"));
        DockFirstStartLayout();
        SetSplashText(QStringLiteral("Floating Bars"));
        FloatFirstStartCascade();
        SetTitle(QString::fromStdU16String(key_Celvane_Title));
        widget()->setWindowTitle(GetTitle());
        built = true;
    });
    return built;
}

void MainFrame::DockFirstStartLayout()
{
    MainFramePrivate& d = *d_;
    d.docking.EnableDocking(CBRS_ALIGN_ANY);
    d.docking.EnableAutoHidePanes(CBRS_ALIGN_ANY);
    for (BarEntry& entry : d.bars) {
        if (CMFCToolBar* bar = entry.toolBar(); bar && entry.kind != BarEntry::Kind::MenuBar) {
            if (entry.toggleCommand != 0)
                bar->EnableDocking(entry.dockSides);
            else
                bar->ShowPane(false);
        } else if (CDockablePane* pane = entry.pane()) {
            pane->EnableDocking(entry.dockSides);
        }
    }
    for (BarEntry* entry : d.ordered(&BarEntry::topRowOrder))
        if (CMFCToolBar* bar = entry->toolBar())
            d.docking.DockToolBar(bar, CBRS_ALIGN_TOP);
    // A pane that starts hidden is docked on its side first, so showing it
    // later puts it there.
    for (BarEntry& entry : d.bars)
        if (CDockablePane* pane = entry.pane(); pane && entry.firstPlace != BarEntry::Place::Floating)
            d.docking.DockPane(pane, entry.firstSide);
    for (BarEntry& entry : d.bars)
        if (entry.pane() && entry.firstPlace == BarEntry::Place::Hidden)
            hideEntry(d, entry);
}

QRect MainFrame::FloatingArea() const
{
    const QRect frameRect = widget()->frameGeometry();
    const int dx = frameRect.width() / 6;
    const int dy = frameRect.height() / 6;
    return frameRect.adjusted(dx, dy, -dx, -dy);
}

std::vector<QPoint> MainFrame::CascadePositions(const QRect& area, int count)
{
    std::vector<QPoint> out;
    int x = area.left();
    int y = area.top();
    int rowStart = area.top();
    for (int i = 0; i < count; ++i) {
        out.emplace_back(x, y);
        x += 10;
        y += 20;
        if (x > area.right() || y > area.bottom()) {
            rowStart += 40;
            x = area.left();
            y = rowStart;
        }
    }
    return out;
}

void MainFrame::FloatFirstStartCascade()
{
    MainFramePrivate& d = *d_;
    const std::vector<BarEntry*> floating = d.ordered(&BarEntry::cascadeOrder);
    const std::vector<QPoint> places = CascadePositions(FloatingArea(), int(floating.size()));
    d.cascadeFrameOrigin = widget()->frameGeometry().topLeft();
    for (std::size_t i = 0; i < floating.size(); ++i) {
        BarEntry& entry = *floating[i];
        const CRect at(places[i].x(), places[i].y(), places[i].x(), places[i].y());
        if (CMFCToolBar* bar = entry.toolBar())
            bar->FloatPane(at, false);
        else if (CDockablePane* pane = entry.pane())
            pane->FloatPane(at);
        hideEntry(d, entry);
    }
}

QPoint MainFrame::FirstToolBoxPlace(const QRect& box, const QRect& frame, const QRect& viewMiddle,
                                    const QRect& workArea)
{
    if (workArea.isEmpty())
        return box.topLeft();
    // The cascade place moved inside the work area (a box larger than the
    // area from its top-left corner); x (or y) kept from there beside the
    // frame.
    auto along = [](int value, int size, int low, int high) { return std::max(low, std::min(value, high + 1 - size)); };
    const int x = along(box.left(), box.width(), workArea.left(), workArea.right());
    const int y = along(box.top(), box.height(), workArea.top(), workArea.bottom());
    const QRect inside(QPoint(x, y), box.size());
    if (!inside.intersects(viewMiddle))
        return inside.topLeft();
    const QPoint sides[] = {
        {x, frame.bottom() + 1},
        {x, frame.top() - box.height()},
        {frame.right() + 1, y},
        {frame.left() - box.width(), y},
    };
    for (const QPoint& at : sides)
        if (workArea.contains(QRect(at, box.size())))
            return at;
    return inside.topLeft();
}

void MainFrame::PlaceToolBoxForFirstStart()
{
    ToolBox* box = d_->toolBox.get();
    QToolBar* bar = box ? box->toolBar() : nullptr;
    QWidget* view = m_wndClientArea.widget();
    if (!bar || !bar->isWindow() || !view)
        return;
    const QRect frameRect = widget()->frameGeometry();
    QScreen* screen = widget()->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // The central half of the view: a box across it hides what is drawn
    // there even where it misses the one centre pixel.
    const QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QRect middle = shown.adjusted(shown.width() / 4, shown.height() / 4, -shown.width() / 4, -shown.height() / 4);
    const QPoint first = FirstToolBoxPlace(QRect(bar->pos(), bar->size()), frameRect, middle, area);
    bar->move(CMFCToolBar::FloatingPlace(QRect(first, bar->size()), area,
                                         CMFCToolBar::CaptionButtons(frameRect, widget()->geometry())));
}

namespace {

// Runs step once, when window is first exposed. Owned by the frame's
// private part, so that nothing runs after the frame is gone.
class OnFirstExpose : public QObject {
public:
    OnFirstExpose(QWindow* window, std::function<void()> step) : step_(std::move(step))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && step_) {
            // Later in this pass: the exposure's own handling ends first.
            QTimer::singleShot(0, this, [this] {
                if (const auto step = std::exchange(step_, {}))
                    step();
            });
        }
        return false;
    }

private:
    std::function<void()> step_;
};

} // namespace

void MainFrame::ShowToolBoxForFirstStart()
{
    QWindow* window = widget()->windowHandle();
    if (!d_->toolBox || !window)
        return;
    auto place = [this] {
        ToolBox* box = d_->toolBox.get();
        if (!box)
            return;
        QToolBar* bar = box->toolBar();
        if (bar && bar->isWindow() && d_->cascadeFrameOrigin)
            bar->move(bar->pos() + widget()->frameGeometry().topLeft() - *d_->cascadeFrameOrigin);
        d_->cascadeFrameOrigin.reset();
        PlaceToolBoxForFirstStart();
        box->ShowPane(true);
    };
    if (window->isExposed())
        place();
    else
        d_->toolBoxWaiter = std::make_unique<OnFirstExpose>(window, std::move(place));
}

// ---- restoring and showing --------------------------------------------------

void MainFrame::RestoreBars()
{
    MainFramePrivate& d = *d_;
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        const bool customizing = customizeMode();
        SetSplashText(QStringLiteral("Load MenuBar"));
        UpdateTabMenus();
        d.menuBar.ResetMenu();
        if (!customizing) {
            SetSplashText(QStringLiteral("Load Panel Profile"));
            for (BarEntry* entry : d.entriesOf(BarEntry::Kind::Panel))
                if (entry->restoreState)
                    entry->restoreState();
            SetSplashText(QStringLiteral("Show Cut Panel"));
            if (BarEntry* cut = d.entryOf(d.cutPanel()); cut && !d.currentCut.isValid()) {
                if (cut->shown)
                    *cut->shown = false;
                if (cut->shownActive)
                    *cut->shownActive = false;
                hideEntry(d, *cut);
            }
        }
        SetSplashText(QStringLiteral("Update All ToolBar"));
        for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars()) {
            bar->OnUpdateCmdUI(this, false);
            if (QToolBar* widget = bar->toolBar())
                widget->repaint();
        }
        SetSplashText(QStringLiteral("Show Docking ToolBar"));
        for (BarEntry* entry : d.ordered(&BarEntry::showOrder))
            if (entry->toolBar() && entry->shown && *entry->shown && !isFloating(*entry))
                showEntry(d, *entry, false);
        for (BarEntry* entry : d.entriesOf(BarEntry::Kind::ToolBox))
            customizing ? hideEntry(d, *entry) : void();
        for (BarEntry& entry : d.bars) {
            const bool boxOrOption = entry.kind == BarEntry::Kind::ToolBox || entry.kind == BarEntry::Kind::OptionBar;
            if (customizing && (boxOrOption || entry.kind == BarEntry::Kind::Panel))
                hideEntry(d, entry);
            else if (!customizing && boxOrOption && entry.shown && *entry.shown && !isFloating(entry))
                showEntry(d, entry, false);
        }
        SetSplashText(QStringLiteral("Show Docking Panel"));
        if (customizing)
            return;
        // The panes shown active come to the front of their groups: the
        // groups' front tabs of the restored layout go back in front.
        const std::vector<CDockablePane*> fronts = d.docking.FrontTabs();
        const std::vector<BarEntry*> panels = d.entriesOf(BarEntry::Kind::Panel);
        for (BarEntry* entry : panels)
            if (entry->shown && *entry->shown && !isFloating(*entry))
                showEntry(d, *entry, false);
        for (BarEntry* entry : panels)
            if (entry->shownActive && *entry->shownActive && !isFloating(*entry))
                showEntry(d, *entry, true);
        d.docking.RaiseTabs(fronts);
    });
}

void MainFrame::ShowMainWindow()
{
    MainFramePrivate& d = *d_;
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        const bool customizing = customizeMode();
        if (!customizing) {
            InitStamps();
            RefreshTitle();
            OnClipboardUpdate();
            ListenToClipboard();
        }
        // A layout restored from an earlier run gave the tool box the size it
        // had then.
        if (ToolBox* box = d.toolBox.get(); box && d.toolBoxWidth > 0) {
            box->SetFloatingWidth(d.toolBoxWidth);
            box->AdjustSizeImmediate();
        }
        SetSplashText(QStringLiteral("Show Main Window"));
        // The place and state of the last run, else the frame as it is.
        if (!theApp.ReloadWindowPlacement(this))
            widget()->show();
        // Shown, the main window takes the keyboard, as a new main window does.
        widget()->activateWindow();
        UnlockWindowUpdate();
        d.layoutEnabled = true;
        RecalcLayout();
        widget()->repaint();
        widget()->setWindowOpacity(1.0);
        SetSplashText(QStringLiteral("Show Floating ToolBar"));
        for (BarEntry* entry : d.ordered(&BarEntry::showOrder))
            if (entry->toolBar() && entry->shown && *entry->shown && isFloating(*entry))
                showEntry(d, *entry, false);
        SetSplashText(QStringLiteral("Show Floating Panel"));
        if (customizing)
            return;
        for (BarEntry& entry : d.bars)
            if ((entry.kind == BarEntry::Kind::ToolBox || entry.kind == BarEntry::Kind::OptionBar) && entry.shown &&
                *entry.shown && isFloating(entry))
                showEntry(d, entry, false);
        const std::vector<BarEntry*> panels = d.entriesOf(BarEntry::Kind::Panel);
        for (BarEntry* entry : panels)
            if (entry->shown && *entry->shown && isFloating(*entry))
                showEntry(d, *entry, false);
        for (BarEntry* entry : panels)
            if (entry->shownActive && *entry->shownActive && isFloating(*entry))
                showEntry(d, *entry, true);
        d.tabCleanupTimer = SetTimer(tabCleanupTimerId, 60000);
        d.backgroundHintTimer = SetTimer(backgroundHintTimerId, 1000);
        UpdateEmptyBackground();
    });
}

// The clipboard is read on each change and on each activation (some
// desktops tell changes only to the focused program).
void MainFrame::ListenToClipboard()
{
    MainFramePrivate& d = *d_;
    if (d.clipboardListening)
        return;
    d.clipboardListening = true;
    const HWND handle = GetSafeHwnd();
    auto frameOf = [handle] { return dynamic_cast<MainFrame*>(CWnd::FromHandle(handle)); };
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        d.clipboardConnection = QObject::connect(clipboard, &QClipboard::dataChanged, widget(), [frameOf] {
            if (MainFrame* frame = frameOf(); frame && frame->d().clipboardListening)
                frame->OnClipboardUpdate();
        });
    d.activationConnection = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, widget(),
                                              [frameOf](Qt::ApplicationState state) {
                                                  if (MainFrame* frame = frameOf())
                                                      frame->OnActivateApp(state == Qt::ApplicationActive);
                                              });
}

void MainFrame::StopListeningToClipboard()
{
    MainFramePrivate& d = *d_;
    d.clipboardListening = false;
    QObject::disconnect(d.clipboardConnection);
    d.clipboardInfo = {};
    d.clipText.clear();
    if (d.clipboardChanged)
        d.clipboardChanged(d.clipboardInfo, d.clipText);
}

void MainFrame::RecalcLayout(bool notify)
{
    if (d_->layoutEnabled)
        UiMDIFrameWndEx::RecalcLayout(notify);
}

// ---- closing ------------------------------------------------------------------

void MainFrame::OnClose()
{
    MainFramePrivate& d = *d_;
    bool close = false;
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        if (!theApp.SaveAllModified())
            return;
        for (const auto& mayClose : d.closeVetoes)
            if (!mayClose())
                return;
        StopListeningToClipboard();
        D2DViewBitmap::SetClipboardInfo(0, 0, 0);
        if (customizeMode()) {
            OpenSplashWindow();
            SetSplashText(QStringLiteral("Reboot"));
        }
        if (CMDIChildWndEx* child = MDIGetActive())
            if (auto* view = DynamicDowncast<TolmiView>(child->GetActiveView())) {
                const bool deactivate = false;
                view->SetActive(deactivate);
            }
        // The cut's thumbnail worker stops before the documents let go.
        if (d.cutPane)
            d.cutPane->DestroyThumbnailWindow();
        theApp.ClearModifiedFlags();
        close = true;
    });
    if (!close)
        return;
    // Only writes are left (the cut's project file among them, however many
    // keys it holds): a session's end from here ends the program at once.
    AfxBeginExitWrites();
    // The class library saves the workspace before the window goes; its
    // save runs the application's PreSaveState first (the bars' states are
    // recorded once, before the floating bars are hidden).
    if (!customizeMode() && !Property::theProp.skipSettingsSave)
        d.docking.SaveState(layoutKey);
    else
        theApp.PreSaveState();
    UiMDIFrameWndEx::OnClose();
}

void MainFrame::SaveBarStates()
{
    MainFramePrivate& d = *d_;
    if (theApp.recoveryRunning)
        return;
    for (BarEntry& entry : d.bars) {
        if (!entry.object || entry.object->GetSafeHwnd() == nullHwnd)
            continue;
        if (entry.kind == BarEntry::Kind::Panel) {
            CDockablePane* pane = entry.pane();
            const bool onScreen = pane && pane->dockWidget()->isVisible();
            if (entry.shownActive)
                *entry.shownActive = onScreen;
            if (entry.shown)
                *entry.shown = !onScreen && shownFloating(entry);
        } else if (entry.shown) {
            *entry.shown = shownFloating(entry);
        }
    }
    QString ignored;
    RunInErrorLadder(ignored, {createSource, __LINE__, {}, {}}, [&] {
        if (theErrDlg.HasWindow())
            Property::theProp.mainSection.errorMessageDialogPos.set(theErrDlg.SavePlacement());
    });
    SavePanelStates();
}

void MainFrame::SavePanelStates()
{
    QString ignored;
    for (BarEntry* entry : d_->entriesOf(BarEntry::Kind::Panel))
        if (entry->saveState)
            RunInErrorLadder(ignored, {createSource, __LINE__, {}, {}}, [&] { entry->saveState(); });
}

void MainFrame::HideFloatingBars()
{
    MainFramePrivate& d = *d_;
    ClearRemovedMDITabs();
    for (BarEntry& entry : d.bars)
        if (entry.kind != BarEntry::Kind::MenuBar && entry.object && entry.object->GetSafeHwnd() != nullHwnd &&
            isFloating(entry))
            hideEntry(d, entry);
    UpdateBarsForNoTool();
    if (widget())
        widget()->hide();
    // With the panes and the window hidden, the cut closes (its settings
    // and project file are written).
    if (d.cutPane && d.cutPane->GetSafeHwnd() != nullHwnd)
        d.cutPane->CloseCut();
}

void MainFrame::PostNcDestroy()
{
    if (loaded_)
        delete this;
}

bool MainFrame::DestroyWindow()
{
    MainFramePrivate& d = *d_;
    bool destroyed = false;
    RunInErrorLadderBox({destroySource, __LINE__, {}, {}}, [&] {
        if (d.tabCleanupTimer != 0) {
            KillTimer(d.tabCleanupTimer);
            d.tabCleanupTimer = 0;
        }
        if (widget())
            widget()->hide();
        d.statusProgress.reset();
        ClearToolBarImages();
        ClearToolBoxImages();
        ClearPanelToolBarImages();
        ClearMenuImages();
        destroyed = UiMDIFrameWndEx::DestroyWindow();
    });
    return destroyed;
}

} // namespace Kestrova
