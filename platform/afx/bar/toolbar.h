// CMFCToolBar: a toolbar of command buttons; stands on QToolBar (widget()),
// one QAction a button. It adds buttons from a toolbar resource (by command,
// images by index from the bitmap of the same number, entered in the shared
// image list with one default image per command; a locked bar keeps its own
// list), ReplaceButton with menu and combo buttons, the update pass of its
// buttons through a target (unhandled buttons disabled), commands sent to
// the frame (route-via-frame) or to the owner, shared and locked sizes, and
// tooltips from the command's string "prompt\ntooltip".
//
// CMFCMenuBar: the frame's menu bar; stands on QMenuBar. It adds the frame's
// menu (reset to a new one), menu images from the toolbars' default images
// and the idle update of its items.
#pragma once

#include "afx/bar/toolbar_images.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/frame/frame_wnd.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QMenuBar;
class QToolBar;
class CMFCToolBar;

enum : unsigned { TBBS_BUTTON = 0x0000, TBBS_SEPARATOR = 0x0001, TBBS_CHECKBOX = 0x0002, TBBS_DISABLED = 0x0400, TBBS_CHECKED = 0x0800 };
enum : UINT { AFX_IDW_TOOLBAR = 59392, AFX_IDW_MENUBAR = 59398 };

class CMFCToolBarButton {
public:
    CMFCToolBarButton() = default;
    CMFCToolBarButton(UINT id, int image, const QString& text = QString(), bool userImage = false, bool locked = false);
    virtual ~CMFCToolBarButton() = default;

    // Makes the button's action on bar (owned by the bar's widget).
    virtual QAction* createAction(CMFCToolBar& bar);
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
// grid of image buttons of the given number of rows.
class CMFCToolBarMenuButton : public CMFCToolBarButton {
public:
    CMFCToolBarMenuButton(UINT id, CMenu* menu, int image, const QString& text = QString());
    QAction* createAction(CMFCToolBar& bar) override;
    void SetMenuPaletteMode(bool palette = true, int rows = 1);
    bool IsMenuPaletteMode() const { return palette_; }
    QMenu* dropDown() const { return dropDown_; }

private:
    QMenu* source_ = nullptr;
    QMenu* dropDown_ = nullptr;
    bool palette_ = false;
    int rows_ = 1;
};

// A combo box button: choosing an item sends the button's command.
class CMFCToolBarComboBoxButton : public CMFCToolBarButton {
public:
    CMFCToolBarComboBoxButton(UINT id, int image, unsigned style = 0, int width = 150);
    QAction* createAction(CMFCToolBar& bar) override;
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
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    // A bar docked at the top of the frame; its object name is "ToolBar<id>".
    virtual bool CreateEx(CFrameWnd* parent, unsigned style = 0, UINT id = AFX_IDW_TOOLBAR);
    QToolBar* toolBar() const;
    CFrameWnd* frame() const { return frame_; }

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

    // The update pass of the buttons through target.
    virtual void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler);
    void OnIdleUpdateCmdUI() override;
    // Sends a button's command: to the frame (route-via-frame) or the owner.
    void sendCommand(UINT id);

    void SetLockedSizes(CSize button, CSize image);
    static void SetSizes(CSize button, CSize image);
    static void SetMenuSizes(CSize button, CSize image);
    static CSize GetButtonSize();
    static CSize GetMenuImageSize();
    static CMFCToolBarImages& GetImages();
    static CMFCToolBarImages& GetMenuImages();
    // The shared image of a command, or -1.
    static int GetDefaultImage(UINT id);
    static void SetDefaultImage(UINT id, int image);
    static const std::vector<CMFCToolBar*>& GetAllToolbars();

    void EnableCustomizeButton(bool enable, UINT customizeId, const QString& text);
    bool IsLocked() const { return locked_; }

    bool m_bRouteCommandsViaFrame = true;
    bool m_bDisableIfNoHandler = true;

protected:
    CFrameWnd* frame_ = nullptr;
    std::vector<std::unique_ptr<CMFCToolBarButton>> buttons_;
    CMFCToolBarImages ownImages_;
    bool locked_ = false;
    UINT customizeId_ = 0;
};

class CMFCMenuBar : public CWnd {
    DECLARE_DYNAMIC(CMFCMenuBar)
public:
    bool CreateEx(CFrameWnd* parent, unsigned style = 0, UINT id = AFX_IDW_MENUBAR);
    QMenuBar* menuBar() const;
    // The frame's menu shown anew (menu images added from the toolbars).
    void CreateFromMenu(CMenu* menu, bool defaultMenu = false);
    void ResetMenu();
    // The image of an item (the command's default image); false: none.
    virtual bool OnDrawMenuImage(UINT id, QImage& image) const;

private:
    void addImages(QMenu* menu) const;
    CFrameWnd* frame_ = nullptr;
    CMenu* menu_ = nullptr;
};
