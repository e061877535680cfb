// CFrameWnd: a frame window; stands on QMainWindow (widget() is it). It adds
// LoadFrame from a resource number (the menu, the accelerators and the
// title of that number; a view made from the creation context), the active
// view and document, a title with the document's name in front of the
// application's, the default accelerators, status prompts of commands
// (GetMessageString), RecalcLayout, and the frame's routing: its active
// view, its own map, then the application.
#pragma once

#include "afx/doc/view.h"
#include "afx/res/resource_text.h"
#include "afx/wnd/menu.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class CDocument;

enum : unsigned {
    FWS_ADDTOTITLE = 0x00008000,
    FWS_PREFIXTITLE = 0x00004000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_MAXIMIZE = 0x01000000,
};
// Sides of bars and panes.
enum : unsigned {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
    CBRS_BORDER_TOP = 0x0200,
};
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5, SW_RESTORE = 9 };
enum : UINT { AFX_IDW_PANE_FIRST = 0xE900, AFX_IDS_IDLEMESSAGE = 57345 };
// The help commands a frame answers, the prompt that help could not start,
// and the help calls' commands and the base of a resource's help id.
enum : UINT {
    ID_HELP_INDEX = 57666,
    ID_HELP_USING = 57668,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703,
    HELP_CONTEXT = 1,
    HELP_CONTENTS = 3,
    HELP_HELPONHELP = 4,
    HELP_FINDER = 11,
    HID_BASE_RESOURCE = 0x20000,
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Makes the frame's QMainWindow (CreateFrameWidget) with the menu,
    // accelerators and title (first "\n" field) of resource id; the
    // context's view class gives its view.
    virtual bool LoadFrame(UINT id, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    virtual QMainWindow* CreateFrameWidget(QWidget* parent);
    QMainWindow* mainWindow() const { return static_cast<QMainWindow*>(widget()); }
    // The widget views and the client area go into (the central widget).
    virtual QWidget* clientParent() const { return widget(); }
    virtual void setClientWidget(QWidget* client);

    virtual bool OnCreateClient(CCreateContext* context);
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    virtual CView* GetActiveView() const { return activeView_; }
    virtual void SetActiveView(CView* view, bool notify = true);
    virtual CDocument* GetActiveDocument();
    // This frame, or for an MDI frame its active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame();

    virtual void ActivateFrame(int showCommand = -1);
    virtual void InitialUpdateFrame(CDocument* document, bool makeVisible);
    virtual void OnUpdateFrameTitle(bool addToTitle);
    virtual QString GetFrameText() const;
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

    // The accelerators of the frame's resource (the document template's for
    // a frame of a document); nullptr when none.
    virtual const std::vector<Resources::Accelerator>* GetDefaultAccelerator();
    // The status prompt of a command: its string before "\n".
    virtual void GetMessageString(UINT id, QString& message) const;
    virtual void RecalcLayout(bool notify = true);
    // Pane 0 of the frame's status bar: a text, or a command's prompt (the
    // idle text for AFX_IDS_IDLEMESSAGE).
    void SetMessageText(const QString& text);
    void SetMessageText(UINT id);
    CMenu* GetMenu() const { return menu_.get(); }
    void SetMenu(std::unique_ptr<CMenu> menu);

    // Help. WinHelpInternal hands a help call to HtmlHelp (HELP_CONTEXT
    // with a help id, HELP_CONTENTS, HELP_HELPONHELP, HELP_FINDER; others
    // do nothing). HtmlHelp opens the application's help file; when it
    // cannot, the help viewer says so in a box that names the file, and
    // the prompt that help failed (AFX_IDP_FAILED_TO_LAUNCH_HELP) follows
    // through the application, which may answer it without a box.
    virtual void WinHelpInternal(UINT_PTR data, UINT command);
    virtual void HtmlHelp(UINT_PTR data, UINT command);
    // ID_HELP (F1 where no accelerator takes it): the help of the active
    // frame's resource; ID_HELP_INDEX, ID_DEFAULT_HELP and ID_HELP_USING:
    // the help file's contents and its help on help.
    void OnHelp();
    void OnHelpIndex();
    void OnHelpUsing();
    // ID_CONTEXT_HELP: context-help mode (Qt's what's-this mode); the next
    // left click asks for the help of ContextHelpIdAt the clicked point
    // and ends the mode, Esc or a right click end it without help.
    virtual void OnContextHelp();
    bool IsInHelpMode() const;
    // The help id of a screen point in context-help mode: the frame's own.
    virtual UINT_PTR ContextHelpIdAt(QPoint screen) const;

    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnClose() override;
    void OnDestroy() override;
    // A second destroy while the first runs (a closing document asking for
    // its frames) does nothing.
    bool DestroyWindow() override;
    // A frame lives on the heap and ends with its window.
    void PostNcDestroy() override { delete this; }

    int m_nWindow = 0; // the frame's number among its document's frames (0: alone)
    unsigned m_dwStyle = 0;
    UINT m_nIDHelp = 0;
    QString m_strTitle;

protected:
    CView* activeView_ = nullptr;
    std::unique_ptr<CMenu> menu_;
    const std::vector<Resources::Accelerator>* accelerators_ = nullptr;
    bool destroying_ = false;
};
