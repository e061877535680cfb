// MainFramePrivate: the main frame's member block. Every bar and pane of
// the frame is one entry of its registration table (BarEntry): creation,
// the first-start layout, the floating cascade, RestoreBars,
// ShowMainWindow, SaveBarStates, HideFloatingBars, barsById and the
// show-or-hide commands all walk it, so a later bar or pane is one entry.
#pragma once

#include "afx/dock/docking.h"
#include "common/cut/cut_path.h"
#include "common/fos/wpath.h"
#include "common/property/frame_settings.h"
#include "common/ui/ui_bases.h"
#include "dialog/build/build_options.h"
#include "frame_window/icon_dll.h"
#include "frame_window/status_bar.h"
#include "os/clipboard/clipboard.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/toolbar/optionbar.h"
#include "pane/toolbar/toolbox.h"
#include "resource_ids.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CMFCTabCtrl;
class CProgressCtrl;
class CView;

namespace Kestrova {

class MainFrame;
class BuildPanel;
class CutPanel;
class ColorData;
class ColorDataWnd;
class PalettePanel;
class ConvertPanel;
class SpoitPanel;

// A toolbar inside a panel's own button set: it carries images and
// commands only, so its buttons are never read from or written to the
// stored user-interface state.
class DummyBar : public ToolBarBase {
public:
    using ToolBarBase::ToolBarBase;
    bool LoadState(const QString&, int = -1, UINT = UINT(-1)) override { return false; }
    bool SaveState(const QString&, int = -1, UINT = UINT(-1)) override { return false; }
    // Never shown: the toolbar lists leave it out.
    bool AllowShowOnList() const override { return false; }
};

// The kinds of dropped files, in the order a path is tested.
enum class DropKind { Image, TimeSheet, CheckerSet, Palette, ReplaceTable, SearchTable, ExtractTable, Count };
// Where a pane takes a kind: only under the drop point, whenever it is
// visible, or always.
enum class DropReach { UnderPoint, Visible, Always };
struct DropRule {
    DropKind kind;
    DropReach reach;
    // Takes one path; true when it did.
    std::function<bool(const fos::wpath_class&)> take;
    // A refusal has told the user why: the path is offered to no other
    // pane (which would tell it again).
    bool refusalTells = false;
};

// The extensions (without the dot) of the program's own file kinds; the
// first of each list decides, except for palettes (any of the list).
struct DropFileTypes {
    QStringList timeSheet;
    QStringList checkerSet;
    QStringList palette;
    // The three convert kinds share one table extension: a dropped table
    // goes to the replace panel, the first of them tested.
    QStringList replaceTable{QStringLiteral("tolmi_convert")}; // convert panel kind 1
    QStringList searchTable{QStringLiteral("tolmi_convert")};  // kind 0
    QStringList extractTable{QStringLiteral("tolmi_convert")}; // kind 2
};

// The dropped paths sorted into their kinds, in drop order.
using DroppedFiles = std::array<std::vector<fos::wpath_class>, std::size_t(DropKind::Count)>;
bool IsImageFile(const fos::wpath_class& path);
bool HasFirstExtensionOf(const fos::wpath_class& path, const QStringList& extensions);
bool HasAnyExtensionOf(const fos::wpath_class& path, const QStringList& extensions);
// isImage decides kind 1 (the image test reads the file). The paths of no
// kind go to unsorted, when given.
DroppedFiles SortDroppedFiles(const QStringList& paths, const DropFileTypes& types,
                              const std::function<bool(const fos::wpath_class&)>& isImage,
                              QStringList* unsorted = nullptr);

// One bar or pane of the frame.
struct BarEntry {
    enum class Kind { MenuBar, StatusBar, ToolBar, PanelToolBar, OptionBar, ToolBox, Panel };
    // Where a first start puts it: docked on the top row (toolbars) or on
    // a side (panes), floating in the cascade, or hidden.
    enum class Place { Docked, Floating, Hidden };

    Kind kind = Kind::ToolBar;
    CWnd* object = nullptr; // a CMFCToolBar, CMFCMenuBar or CDockablePane
    UINT windowId = 0;
    UINT nameId = 0;        // string of its name (error texts, captions)
    UINT toggleCommand = 0; // its show-or-hide command, the barsById key; 0 none
    unsigned dockSides = 0; // CBRS_ALIGN_ sides it may dock on; 0 floats only
    Place firstPlace = Place::Hidden;
    unsigned firstSide = CBRS_ALIGN_TOP; // the side a docked first place uses
    int topRowOrder = 0;                 // position on the first start's top row (1 first); 0 none
    int cascadeOrder = 0;                // position in the floating cascade (1 first); 0 none
    int showOrder = 0;                   // order in which restoring and showing visit it; 0 never
    int wheelOrder = 0;                  // order in which the wheel is offered to panes; 0 never
    UINT failureId = 0;                  // string after the name when its creation fails
    // Visibility settings (null: none).
    bool* shown = nullptr;
    bool* shownActive = nullptr;
    // Creates the window on the frame; false on failure.
    std::function<bool(MainFrame&)> create;
    // Panes: saves and restores their own state (open tabs); may be empty.
    std::function<void()> saveState;
    std::function<void()> restoreState;
    // Panes that take dropped files.
    std::vector<DropRule> drops;
    // Panes that take the wheel over them (flags, delta, screen point).
    std::function<bool(UINT, short, CPoint)> wheel;

    CDockablePane* pane() const { return dynamic_cast<CDockablePane*>(object); }
    CMFCToolBar* toolBar() const { return dynamic_cast<CMFCToolBar*>(object); }
};

// What a pane's entry does once the pane's window is made: nothing more,
// refresh it, or load its toolbar images of the panel icon size and then
// refresh it.
enum class PanelStart { Create, Refresh, LoadImages };

// A docking pane's entry: named by its window id, docking on every side,
// first docked or hidden at side, visible as row of the panel table; it is
// handed the frame's docking manager (its caption's pane menu) and made
// (and started as start says), its state saved and restored and the
// wheel handed over through its own calls (wheelOrder 0: never offered).
// Drops, vetoes and sources are the caller's.
template <class Pane>
BarEntry panelEntry(Pane* pane, std::size_t row, int wheelOrder, BarEntry::Place place, unsigned side,
                    PanelStart start = PanelStart::Refresh)
{
    Property::FrameSection& settings = Property::frameSettings();
    BarEntry entry;
    entry.kind = BarEntry::Kind::Panel;
    entry.object = pane;
    entry.windowId = pane->GetPanelId();
    entry.nameId = pane->GetPanelId();
    entry.toggleCommand = pane->GetToggleCommandId();
    entry.dockSides = CBRS_ALIGN_ANY;
    entry.firstPlace = place;
    entry.firstSide = side;
    entry.wheelOrder = wheelOrder;
    entry.failureId = IDS_PANEL_CREATE_FAILED;
    entry.shown = &settings.panelShown.at(row);
    entry.shownActive = &settings.panelShownActive.at(row);
    entry.create = [pane, start](MainFrame& f) {
        pane->SetDockingManager(&f.GetDockingManager());
        if (!pane->CreatePanel(&f))
            return false;
        if (start == PanelStart::LoadImages)
            pane->LoadToolBar(IconDLL(Property::frameSettings().panelIconSize.get()));
        if (start != PanelStart::Create)
            pane->RefreshPanel();
        return true;
    };
    entry.saveState = [pane] { pane->SaveState(); };
    entry.restoreState = [pane] { pane->RestoreState(); };
    entry.wheel = [pane](UINT flags, short delta, CPoint point) { return pane->OnMouseWheel(flags, delta, point); };
    return entry;
}

// The main toolbars: resource, disabled images, window id = listed id.
struct ToolBarSpec {
    UINT idr;
    UINT idb;
    UINT idw;
};

struct MainFramePrivate {
    explicit MainFramePrivate(MainFrame& frame);
    ~MainFramePrivate();
    MainFramePrivate(const MainFramePrivate&) = delete;
    MainFramePrivate& operator=(const MainFramePrivate&) = delete;

    // Adds an entry (before the window is created); fills barsById. The
    // tool box and the option bar keep their own locked images and are
    // not among allToolBars, whose buttons take the shared default images.
    BarEntry& registerBar(BarEntry entry);
    void registerCheckerPanel();
    // The palette panes' entries, colour-name and drop-target sources.
    void registerPalettePanels();
    // The three convert panes' entries, drops and close questions.
    void registerConvertPanels();
    void registerSpoitPanels();
    // The entries of one kind, in table order.
    std::vector<BarEntry*> entriesOf(BarEntry::Kind kind);
    // The entry of an object, or null.
    BarEntry* entryOf(const CWnd* object);
    // Entries with a non-zero order field, sorted by it.
    std::vector<BarEntry*> ordered(int BarEntry::*order);
    // The pane of a window id among the registered panels, or null.
    CDockablePane* panelById(UINT windowId) const;
    // The cut panel (window id 3120) once registered, else null.
    CDockablePane* cutPanel() const { return panelById(cutPanelId); }
    static constexpr UINT cutPanelId = 3120;

    MainFrame& frame;

    CSize toolBarButtonSize, toolBarImageSize;
    CSize menuButtonSize, menuImageSize;
    CSize toolBoxButtonSize, toolBoxImageSize;
    // The customise entry's text on every toolbar (customisation mode only).
    QString customizeText;
    // The customise dialog while it is open.
    QPointer<QWidget> customizeDialog;
    std::unique_ptr<CProgressCtrl> statusProgress;
    int statusProgressKind = 0;
    CutPath currentCut;
    // The build settings of currentCut, bound to it (loaded again when the
    // cut panel opens a cut), and the build pane's data on them.
    BuildOptions buildOptions{currentCut};
    BuildPanelData cutState{&buildOptions};

    UiMenuBar menuBar;
    StatusBar statusBar;
    std::vector<std::unique_ptr<ToolBarBase>> toolBars; // the 16 main toolbars
    std::vector<std::unique_ptr<DummyBar>> panelBars;   // the 15 panel toolbars
    // The tool palette and the current tool's options; they follow the
    // active image view (its engine refreshes them).
    std::unique_ptr<ToolBox> toolBox;
    // Where the frame stood when the first start's floating bars were
    // cascaded; a window manager may place the frame elsewhere as it maps.
    std::optional<QPoint> cascadeFrameOrigin;
    // Shows the first start's tool box once the frame is exposed.
    std::unique_ptr<QObject> toolBoxWaiter;
    std::unique_ptr<OptionBar> optionBar;
    // The cut pane: it opens its cuts into currentCut and cutState.
    std::unique_ptr<CutPanel> cutPane;
    // The build pane, on cutState.
    std::unique_ptr<BuildPanel> buildPanel;
    // The navigator pane: it follows the edited view.
    std::unique_ptr<NavigatorPanel> navigatorPanel;
    // The colour pane: chosen colours become the tools' or the views'
    // transparent colour.
    std::unique_ptr<ColorPanel> colorPanel;
    std::unique_ptr<CheckerPanel> checkerPanel;
    // The five palette panes, each over its own settings section.
    std::vector<std::unique_ptr<PalettePanel>> palettePanels;
    // The convert panes of kinds 0 to 2, on currentCut.
    std::vector<std::unique_ptr<ConvertPanel>> convertPanels;
    // The five eyedropper panes, each over its own settings section.
    std::vector<std::unique_ptr<SpoitPanel>> spoitPanels;
    // The eyedropper pane whose dock widget holds the screen point, or null.
    SpoitPanel* spoitPanelAt(QPoint screenPoint) const;
    // Whether pane has its window and its dock widget is shown and holds
    // the screen point (the hit test of F1 and of the recent colours).
    static bool paneHolds(const CDockablePane* pane, QPoint screenPoint);

    // The registration table, in creation order.
    std::vector<BarEntry> bars;
    std::vector<CMFCToolBar*> allToolBars;
    std::vector<CDockablePane*> allPanels;
    // The handles of the created panels: a panel is reached through its
    // handle, so one destroyed before the frame is passed over.
    std::vector<HWND> panelHandles;
    // The live panes among them that are PanelBase.
    std::vector<PanelBase*> livePanels() const;
    std::map<UINT, CWnd*> barsById;
    DropFileTypes dropFileTypes;
    // Windows that may refuse the frame's closing (their unsaved work), in
    // asking order; false keeps the frame open.
    std::vector<std::function<bool()>> closeVetoes;

    // The sources of colour names in search order (the cut panel's lists,
    // then the palette panels): a colour's name in the current groups
    // (currentGroup) or in the other groups; null or empty for none.
    using ColorNameSource = std::function<const QString*(const SIMD::Bgr24u& color, bool currentGroup)>;
    std::vector<ColorNameSource> colorNameSources;
    // The drop targets of dragged palette entries, in the same order: the
    // colour list window under a screen point that takes entries of
    // (groupIndex, list), or null.
    using ColorDropSource =
        std::function<ColorDataWnd*(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list)>;
    std::vector<ColorDropSource> colorDropSources;

    // Opens image files as the pictures of the motion checker (the checker
    // panel sets it); command ID_TABS_SEND_GROUP_TO_CHECKER hands it the files of a tab group.
    std::function<void(const std::vector<fos::wpath_class>&)> openCheckerFiles;
    // The cut list's command ID_CUT_SEND_TO_CHECKER opens its images in this frame's checker.
    bool handsOverToChecker = false;

    // The image view shown in each tab group (null key: window mode).
    std::map<CMFCTabCtrl*, CView*> visibleViews;
    // Tab drag tracking of the pre-translation.
    bool tabPressTracked = false;
    bool tabPressMoved = false;
    CMFCTabCtrl* tabPressGroup = nullptr;

    CDockingManager docking;

    UINT maxUserToolBars = 10;
    UINT firstUserToolBarId = 0xE828;
    UINT lastUserToolBarId = 0xE831;
    std::int32_t toolBoxWidth = 0;
    bool darkThemeApplied = false;
    // Layout requests are honoured once the window is shown.
    bool layoutEnabled = false;
    bool clipboardListening = false;

    UINT_PTR statusProgressTimer = 0;
    UINT_PTR tabCleanupTimer = 0;
    UINT_PTR titleTimer = 0;
    UINT_PTR settingsChangeTimer = 0;
    UINT_PTR backgroundHintTimer = 0;

    // The clipboard as last read: another image's size and depth, or the
    // text (which wins over an image); the image sets' paste tests and the
    // time sheet's clip test are told each change.
    OS::Clipboard::ImageInfo clipboardInfo;
    QString clipText;
    std::function<void(const OS::Clipboard::ImageInfo&, const QString&)> clipboardChanged;
    QMetaObject::Connection clipboardConnection;
    QMetaObject::Connection activationConnection;

    // The hint drawn on the empty MDI background.
    struct BackgroundHint {
        QString text;
        QColor color;
    } backgroundHint;
    QPointer<QWidget> hintOverlay;
    // Shows the hint over the client area (a transparent child that draws
    // it), or removes it when the text is empty.
    void showBackgroundHint(QWidget* client);

    // The empty background's last drawn state.
    struct BackgroundState {
        QRect clientRect;
        bool highContrast = false;
        int style = -1;
        bool childActive = true;
    } background;
};

} // namespace Kestrova
