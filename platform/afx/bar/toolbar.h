// CMFCToolBar: a toolbar of command buttons; stands on QToolBar (widget()),
// one QAction a button. It adds buttons from a toolbar resource (by command,
// images by index from the bitmap of the same number, entered in the shared
// image list with one default image per command; a locked bar keeps its own
// list), ReplaceButton with menu and combo buttons, the update pass of its
// buttons through a target (unhandled buttons disabled), commands sent to
// the frame (route-via-frame) or to the owner, shared and locked sizes,
// tooltips from the command's string "prompt\ntooltip" with the key of the
// frame's accelerator, the prompt as status tip (pane 0 of the frame's
// status bar), its buttons in the saved layout (SaveState, LoadState),
// the reset to its resource, user toolbars (ids 59432 to 59441), and moving
// buttons by dragging them with Alt held (or without in customisation
// mode): onto a bar they move there, off every bar in customisation mode
// they are removed.
//
// CMFCMenuBar: the frame's menu bar; stands on QMenuBar. It adds the frame's
// menu (reset to a new one), menu images from the toolbars' default images
// and the idle update of its items.
#pragma once

#include <optional>

#include "afx/bar/toolbar_images.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/frame/frame_wnd.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class CMenu;
class QComboBox;
class QMenuBar;
class QToolBar;
class CMFCToolBar;
class CPaneFrameWnd;

enum : unsigned {
    TBBS_BUTTON = 0x0000,
    TBBS_SEPARATOR = 0x0001,
    TBBS_CHECKBOX = 0x0002,
    TBBS_DISABLED = 0x0400,
    TBBS_CHECKED = 0x0800
};
enum : UINT {
    AFX_IDW_TOOLBAR = 59392,
    AFX_IDW_MENUBAR = 59398,
    AFX_IDW_FIRST_USER_TOOLBAR = 59432,
    AFX_IDW_LAST_USER_TOOLBAR = 59441,
};

class CMFCToolBarButton {
public:
    CMFCToolBarButton() = default;
    CMFCToolBarButton(UINT id, int image, const QString& text = QString(), bool userImage = false, bool locked = false);
    virtual ~CMFCToolBarButton() = default;

    // Makes the button's action on bar (owned by the bar's widget).
    virtual QAction* createAction(CMFCToolBar& bar);
    // A copy for another bar (dragging with copy, the customise dialog).
    virtual std::unique_ptr<CMFCToolBarButton> clone() const;
    QAction* action() const { return action_; }
    bool IsSeparator() const { return m_nStyle & TBBS_SEPARATOR; }
    virtual void SetImage(int image) { m_iImage = image; }
    int GetImage() const { return m_iImage; }

    UINT m_nID = 0;
    int m_iImage = -1;
    QString m_strText;
    unsigned m_nStyle = TBBS_BUTTON;
    bool m_bUserButton = false;
    bool m_bLocked = false;
    bool m_bText = false;
    bool m_bImage = true;

protected:
    QAction* action_ = nullptr;
};

// A button with a drop-down menu, or a palette: the menu's commands as a
// grid of image buttons of the given number of rows. The button keeps a
// copy of the menu it is made with. The drop-down is that menu whole, with
// its separators and popups; before it shows, its items take their states
// from the bar's menu command target (CMFCToolBar::GetMenuCommandTarget),
// which also receives the chosen command. A menu-only button drops its menu
// at a click anywhere on it and sends no command of its own.
class CMFCToolBarMenuButton : public CMFCToolBarButton {
public:
    CMFCToolBarMenuButton(UINT id, CMenu* menu, int image, const QString& text = QString());
    ~CMFCToolBarMenuButton() override;
    QAction* createAction(CMFCToolBar& bar) override;
    std::unique_ptr<CMFCToolBarButton> clone() const override;
    void SetMenuPaletteMode(bool palette = true, int rows = 1);
    bool IsMenuPaletteMode() const { return palette_; }
    int GetMenuPaletteRows() const { return rows_; }
    void SetMenuOnly(bool only = true) { menuOnly_ = only; }
    bool IsMenuOnly() const { return menuOnly_; }
    QMenu* dropDown() const;

private:
    std::shared_ptr<CMenu> source_;
    std::unique_ptr<CMenu> list_;
    QMenu* paletteMenu_ = nullptr;
    bool palette_ = false;
    bool menuOnly_ = false;
    int rows_ = 1;
};

// A combo box button: choosing an item sends the button's command.
class CMFCToolBarComboBoxButton : public CMFCToolBarButton {
public:
    CMFCToolBarComboBoxButton(UINT id, int image, unsigned style = 0, int width = 150);
    QAction* createAction(CMFCToolBar& bar) override;
    std::unique_ptr<CMFCToolBarButton> clone() const override;
    int AddItem(const QString& text, qintptr data = 0);
    int GetCount() const;
    QString GetItem(int index) const;
    qintptr GetItemData(int index) const;
    bool SelectItem(int index, bool notify = true);
    int GetCurSel() const;
    QString GetText() const;
    void RemoveAllItems();
    QComboBox* comboBox() const { return combo_; }

private:
    QComboBox* combo_ = nullptr;
    int width_;
    std::vector<std::pair<QString, qintptr>> pending_;
};

class CMFCToolBar : public CWnd {
    DECLARE_DYNCREATE(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    // A bar docked at the top of the frame; its object name is "ToolBar<id>".
    virtual bool CreateEx(CFrameWnd* parent, unsigned style = 0, UINT id = AFX_IDW_TOOLBAR);
    QToolBar* toolBar() const;
    CFrameWnd* frame() const { return frame_; }
    // The sides it may dock on (CBRS_ALIGN_ bits; 0: floats only).
    void EnableDocking(unsigned align);
    // Floats the bar as its own small window at the rectangle's top-left
    // corner (the size is the bar's own); true when it floats.
    bool FloatPane(const CRect& rect, bool show = true);
    bool IsFloating() const;
    // The class of the frame a floating bar gets (a CPaneFrameWnd: the
    // caption over its buttons), made when the bar floats, by FloatPane or
    // a drag, and deleted when it docks.
    void SetMiniFrameRTC(const CRuntimeClass* rtc) { miniFrameRTC_ = rtc; }
    const CRuntimeClass* GetMiniFrameRTC() const { return miniFrameRTC_; }
    CPaneFrameWnd* GetParentMiniFrame() const { return miniFrame_.get(); }
    // A floating bar goes back into the toolbar area it came from (the top
    // when it never sat in one); true when it is docked afterwards.
    bool DockBack();
    // Visible in its place: on screen while docked, or floating and shown.
    bool IsVisible() const;
    void ShowPane(bool show);
    // The room a floating bar's rows leave beside their buttons (left, top,
    // right, bottom): the margins, the handle (its caption) on the left, and
    // on the right the place Qt's rows keep for the extension button.
    CRect GetBorders() const;
    // A floating bar's width as the class library counts it, its buttons
    // side by side between its borders: the bar lays its buttons out in
    // rows of as many buttons as that width holds, with Qt's spacing between
    // them on top. 0: one row while it fits the work area. Taken at the next
    // fit (FloatPane, AdjustSizeImmediate).
    void SetFloatingWidth(int width) { floatingWidth_ = width; }
    int GetFloatingWidth() const { return floatingWidth_; }

    bool LoadToolBar(UINT resourceId, bool locked = false);
    void InsertButton(std::unique_ptr<CMFCToolBarButton> button, int index = -1);
    void InsertSeparator(int index = -1);
    bool RemoveButton(int index);
    void RemoveAllButtons();
    // Every button of the command becomes a copy made by make; answers how
    // many were replaced.
    int ReplaceButton(UINT id, const std::function<std::unique_ptr<CMFCToolBarButton>()>& make);
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    CMFCToolBarButton* GetButton(int index) const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void UpdateButton(int index);
    // The bar's images: its own when locked, else the shared list.
    const CMFCToolBarImages& images() const;
    const CMFCToolBarImages& disabledImages() const;
    // A locked bar's own normal and disabled lists; null for a bar that is
    // not locked.
    CMFCToolBarImages* GetLockedImages() { return locked_ ? &ownImages_ : nullptr; }
    CMFCToolBarImages* GetLockedDisabledImages() { return locked_ ? &ownDisabledImages_ : nullptr; }
    // The bar's size follows its buttons now (recalcLayout: the frame lays
    // its bars out again).
    void AdjustSizeImmediate(bool recalcLayout = true);
    // Where a floating bar (its place and size) lies in a work area: moved
    // inside it as little as it takes, a bar larger than the area from the
    // area's top-left corner (ScreenFit::placeInside); one that then lies
    // over the frame's caption buttons or over a part of keepOff (the
    // frame's menu bar, tool bars and the panes' captions) moves
    // beside them, to the nearest place below, left, right or above what it
    // covers (and beside what that place covers in turn) that keeps it
    // inside the area as far as it fits and covers none of them (it stays
    // when none does).
    // keepOffWhereRoom (the docked panes' controls) it keeps off as well
    // where a place clear of them too is found.
    static QPoint FloatingPlace(const QRect& bar, const QRect& workArea, const QRect& captionButtons,
                                const std::vector<QRect>& keepOff = {},
                                const std::vector<QRect>& keepOffWhereRoom = {});
    // The caption buttons of a window from its frame and client rectangles
    // on the screen: the right end of its title bar, four title bar heights
    // wide (the window managers' minimise, maximise and close, with their
    // margins); none without a title bar (no window manager).
    static QRect CaptionButtons(const QRect& frameGeometry, const QRect& geometry);
    // A part of its frame's window (a view's bar of controls) that a
    // floating bar keeps off as it keeps off the frame's bars; the bars
    // move off it as it shows, moves or changes size, and back as it goes.
    static void KeepFloatingBarsOff(QWidget* part);
    // A shown floating bar moved to its FloatingPlace on its screen, off
    // its frame's caption buttons, bars and panes' captions; the bar does
    // so itself when it grows, shows or floats, when its screen's work area
    // changes and when its frame moves or changes size or state. Where it
    // stays clear of them it keeps its place. A bar with a floating width
    // (SetFloatingWidth) takes a column more at a time while its rows
    // would not fit the height between the frame's top bars and its
    // status bar. from is where to start (the place the bar's user or its
    // frame's screen gave it, so that a bar moved off a caption goes back
    // once the caption has gone); else where it is. Answers where it is now.
    QPoint KeepFloatingInside(std::optional<QPoint> from = std::nullopt);
    // Every button takes its image again: a shared bar's buttons the default
    // image of their command, a locked bar's the image of their place among
    // its buttons; the icons show the normal and the disabled image.
    void AdjustLayout();

    // The update pass of the buttons through target.
    virtual void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler);
    // The update pass of the buttons through any command target (a bar
    // whose commands go to a window that is no frame).
    void updateButtons(CCmdTarget* target, bool disableIfNoHandler);
    void OnIdleUpdateCmdUI() override;
    // Posts a button's command: to the frame (route-via-frame) or the owner.
    void postCommand(UINT id);
    // The window that updates and receives the items of the bar's drop-down
    // menus: the frame (route-via-frame) or the owner.
    virtual CWnd* GetMenuCommandTarget() const;

    void SetLockedSizes(CSize button, CSize image);
    static void SetSizes(CSize button, CSize image);
    static void SetMenuSizes(CSize button, CSize image);
    static CSize GetButtonSize();
    static CSize GetMenuImageSize();
    static CMFCToolBarImages& GetImages();
    static CMFCToolBarImages& GetMenuImages();
    // The disabled images beside the shared toolbar and menu lists, by the
    // same indexes.
    static CMFCToolBarImages& GetDisabledImages();
    static CMFCToolBarImages& GetDisabledMenuImages();
    static CSize GetMenuButtonSize();
    static CSize GetImageSize();
    // The shared image of a command, or -1.
    static int GetDefaultImage(UINT id);
    static void SetDefaultImage(UINT id, int image);
    static const std::vector<CMFCToolBar*>& GetAllToolbars();

    // Adds (or removes) the customise entry: a last button of that command
    // with the text. Pressed, it opens the bar's customise pane.
    void EnableCustomizeButton(bool enable, UINT customizeId, const QString& text);
    // The customise pane, once the button's own signal has returned: the
    // frame fills it (CMDIFrameWndEx::OnShowCustomizePane: the bar's default
    // buttons, each checked while the bar shows it), then come the reset to
    // the resource and the customise entry's own command (sent to the
    // frame). A chosen default button is added to the bar at its resource
    // place, or taken off it.
    void ShowCustomizePane();
    // The command of the pane's reset entry.
    static constexpr UINT customizePaneReset = 0xE1F0;
    // Answers the pane in place of the user (tests); nothing is chosen
    // without a display.
    using CustomizePaneHook = std::function<UINT(CMenu& pane)>;
    static CustomizePaneHook setCustomizePaneHook(CustomizePaneHook hook);
    // The commands of the bar's resource, in order (no separators).
    std::vector<UINT> resourceCommands() const;
    // A command's text on buttons and in panes: its string's tooltip part,
    // else the string.
    static QString CommandText(UINT id);
    bool IsLocked() const { return locked_; }

    // The buttons as commands, 0 for a separator.
    std::vector<UINT> buttonCommands() const;
    // The buttons rebuilt from commands: an existing button of a command
    // moves to its new place (menu and combo buttons stay what they are);
    // other commands get plain buttons with their default image.
    void SetButtons(const std::vector<UINT>& commands);
    // Moves the button at from to position at of bar to (this bar or
    // another); copy leaves the original. False when from is no button.
    bool MoveButton(int from, CMFCToolBar* to, int at, bool copy = false);
    // The button under a point of the bar's widget, or -1; and the place a
    // button dropped at the point goes to.
    int HitTest(QPoint point) const;
    int InsertIndexAt(QPoint point) const;

    // The bar's buttons and name under key + "-ToolBar<id>" through the
    // stores of CSettingsStoreSP. A bar that keeps no state overrides both
    // to answer false.
    virtual bool SaveState(const QString& key, int index = -1, UINT id = UINT(-1));
    virtual bool LoadState(const QString& key, int index = -1, UINT id = UINT(-1));
    // Whether the last LoadState found a damaged button list (set aside to
    // key + "-ToolBar<id>-damaged").
    bool stateDamaged() const { return stateDamaged_; }
    UINT GetResourceID() const { return resourceId_; }
    bool CanBeRestored() const { return resourceId_ != 0; }
    // The resource's buttons again; the frame then gets AFX_WM_RESETTOOLBAR
    // with the resource id. False for a bar without a resource.
    virtual bool RestoreOriginalState();
    bool IsUserDefined() const;
    // Whether the frame's toolbar lists (the pane menu's list, the
    // customise dialog) offer the bar; a bar that only carries images and
    // commands for others answers false.
    virtual bool AllowShowOnList() const { return true; }
    QString GetWindowText() const;
    void SetWindowText(const QString& text);

    // Buttons move by dragging with Alt held.
    static void EnableQuickCustomization(bool enable = true);
    static bool IsQuickCustomization();
    // While the customise dialog is open buttons move without Alt, and a
    // button dragged off every bar is removed.
    static void SetCustomizeMode(bool on);
    static bool IsCustomizeMode();
    // A button's tooltip: the command's tooltip text, with the key of the
    // frame's accelerator for it in brackets.
    QString tooltipFor(UINT id) const;
    // The bar whose widget holds a screen point, or nullptr.
    static CMFCToolBar* FromScreenPoint(QPoint global);

    bool m_bRouteCommandsViaFrame = true;
    bool m_bDisableIfNoHandler = true;

protected:
    CFrameWnd* frame_ = nullptr;
    std::vector<std::unique_ptr<CMFCToolBarButton>> buttons_;
    CMFCToolBarImages ownImages_;
    CMFCToolBarImages ownDisabledImages_;
    bool locked_ = false;
    UINT customizeId_ = 0;
    UINT resourceId_ = 0;

private:
    // The width of the rows for the floating width (0: none).
    int floatingRowWidth() const;

    QObject* dragFilter_ = nullptr; // owned by the bar's widget
    bool stateDamaged_ = false;
    int floatingWidth_ = 0;
    CSize lockedButtonSize_{};
    const CRuntimeClass* miniFrameRTC_;
    std::unique_ptr<CPaneFrameWnd> miniFrame_;
    // The frame while floating, none while docked.
    void followFloating();
    // Keeps the floating bar inside its work area as its size, screen and
    // frame change (KeepFloatingInside).
    void watchFloatingPlace();
    friend class ButtonDragFilter;
    void watchButton(QAction* action);
};

class CMFCMenuBar : public CWnd {
    DECLARE_DYNAMIC(CMFCMenuBar)
public:
    bool CreateEx(CFrameWnd* parent, unsigned style = 0, UINT id = AFX_IDW_MENUBAR);
    QMenuBar* menuBar() const;
    // The frame's menu shown anew (menu images added from the toolbars).
    void CreateFromMenu(CMenu* menu, bool defaultMenu = false);
    void ResetMenu();
    // The image of an item (the command's default image, from the menu
    // images when they hold it, else the toolbar images); false: none.
    virtual bool OnDrawMenuImage(UINT id, QImage& image) const;
    // The disabled image of an item by the same rule; false: none.
    bool disabledMenuImage(UINT id, QImage& image) const;
    // The items take their images again (after the image lists changed).
    void UpdateMenuImages();
    CMenu* GetMenu() const { return menu_; }

private:
    void addImages(QMenu* menu) const;
    CFrameWnd* frame_ = nullptr;
    CMenu* menu_ = nullptr;
};
