#include "afx/frame/frame_wnd.h"

#include "afx/app/winapp.h"
#include "afx/bar/status_bar.h"
#include "afx/cmd/command_route.h"
#include "afx/doc/doc_template.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/input_keys.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>
#include <QWhatsThis>

#include <algorithm>
#include <optional>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const MessageMap* CFrameWnd::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CFrameWnd::OnHelp>(ID_HELP),
        onCommand<&CFrameWnd::OnHelpIndex>(ID_HELP_INDEX),
        onCommand<&CFrameWnd::OnHelpIndex>(ID_DEFAULT_HELP),
        onCommand<&CFrameWnd::OnHelpUsing>(ID_HELP_USING),
        onCommand<&CFrameWnd::OnContextHelp>(ID_CONTEXT_HELP),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

CFrameWnd::~CFrameWnd() = default;

namespace {

// Status tips (the prompts of menu items and buttons under the pointer)
// reaching the frame go to pane 0 of its status bar; an empty one brings
// the idle text back.
class StatusTipWatch : public QObject {
public:
    StatusTipWatch(QObject* parent, HWND frame) : QObject(parent), frame_(frame) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::StatusTip)
            return false;
        auto* frame = DynamicDowncast<CFrameWnd>(CWnd::FromHandle(frame_));
        // A frame without a status bar of its own (a child frame) lets the
        // tip go on to the frame above it.
        QStatusBar* bar =
            frame ? frame->mainWindow()->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!bar || !DynamicDowncast<CMFCStatusBar>(CWnd::FromWidget(bar)))
            return false;
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        else
            frame->SetMessageText(tip);
        return true;
    }

private:
    HWND frame_;
};

} // namespace

QMainWindow* CFrameWnd::CreateFrameWidget(QWidget* parent)
{
    auto* window = new QMainWindow(parent);
    if (parent)
        window->setWindowFlag(Qt::Window, true);
    return window;
}

void CFrameWnd::setClientWidget(QWidget* client)
{
    // The client area gives way to the docked panes: its own hint (the
    // width of a tab strip) would push the side panes out of a small
    // window, over each other and past its edge.
    if (client)
        client->setMinimumSize(1, 1);
    mainWindow()->setCentralWidget(client);
}

void CFrameWnd::SetMenu(std::unique_ptr<CMenu> menu)
{
    QMenuBar* bar = mainWindow()->menuBar();
    bar->clear();
    menu_ = std::move(menu);
    if (!menu_)
        return;
    bar->addActions(menu_->menu()->actions());
    menu_->attachOwner(this);
}

bool CFrameWnd::LoadFrame(UINT id, unsigned style, CWnd* parent, CCreateContext* context)
{
    m_dwStyle = style;
    m_nIDHelp = id;
    m_strTitle = DocRules::docString(AfxLoadString(id), DocRules::DocStringIndex::windowTitle);
    QMainWindow* window = CreateFrameWidget(parent && (style & WS_CHILD) ? parent->widget() : nullptr);
    if (parent && !(style & WS_CHILD))
        SetOwner(parent);
    if (!CreateEx(window, (style & WS_CHILD) ? parent : nullptr, id))
        return false;
    accelerators_ = AfxLoadAccelerators(id);
    window->installEventFilter(new StatusTipWatch(window, GetSafeHwnd()));
    if (!(style & WS_CHILD))
        if (std::unique_ptr<CMenu> menu = AfxLoadMenu(id))
            SetMenu(std::move(menu));
    if (!OnCreateClient(context)) {
        DestroyWindow();
        return false;
    }
    OnUpdateFrameTitle(true);
    return true;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context) != nullptr;
    return true;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* object = context->m_pNewViewClass ? context->m_pNewViewClass->CreateObject() : nullptr;
    auto* view = DynamicDowncast<CView>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(clientParent(), this, id, context))
        return nullptr; // a refused view has destroyed (and deleted) itself
    if (!mainWindow()->centralWidget() || clientParent() == widget())
        setClientWidget(view->widget());
    return view;
}

void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    CView* previous = activeView_;
    if (previous == view)
        return;
    activeView_ = view;
    if (!notify)
        return;
    if (previous)
        previous->OnActivateView(false, view, previous);
    if (view) {
        view->OnActivateView(true, view, previous);
        if (view->widget())
            view->widget()->setFocus(Qt::OtherFocusReason);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetParentFrame() const
{
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* frame = DynamicDowncast<CFrameWnd>(parent))
            return frame;
    return nullptr;
}

CFrameWnd* CFrameWnd::GetTopLevelFrame()
{
    CFrameWnd* frame = this;
    while (CFrameWnd* parent = frame->GetParentFrame())
        frame = parent;
    return frame;
}

void CFrameWnd::ActivateFrame(int showCommand)
{
    QWidget* w = widget();
    if (!w)
        return;
    switch (showCommand) {
    case SW_HIDE: w->hide(); return;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: w->showNormal(); break;
    default: w->show(); break;
    }
    w->raise();
    w->activateWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, bool makeVisible)
{
    std::vector<CView*> views;
    for (QWidget* child : widget()->findChildren<QWidget*>())
        if (auto* view = DynamicDowncast<CView>(CWnd::FromWidget(child)))
            if (view->GetParentFrame() == this && std::find(views.begin(), views.end(), view) == views.end())
                views.push_back(view);
    if (!GetActiveView() && !views.empty())
        SetActiveView(views.front(), false);
    for (CView* view : views)
        view->OnInitialUpdate();
    if (document)
        document->UpdateFrameCounts();
    OnUpdateFrameTitle(true);
    if (makeVisible)
        ActivateFrame();
}

QString CFrameWnd::GetFrameText() const
{
    if (!(m_dwStyle & FWS_ADDTOTITLE))
        return m_strTitle;
    CDocument* document = const_cast<CFrameWnd*>(this)->GetActiveDocument();
    if (!document)
        return m_strTitle;
    const QString documentText = DocRules::frameTitle(document->GetTitle(), m_nWindow);
    return m_strTitle.isEmpty() ? documentText : documentText + QStringLiteral(" - ") + m_strTitle;
}

void CFrameWnd::OnUpdateFrameTitle(bool)
{
    if (QWidget* w = widget())
        w->setWindowTitle(GetFrameText());
}

const std::vector<Resources::Accelerator>* CFrameWnd::GetDefaultAccelerator()
{
    // A table the user customised replaces its resource's.
    if (CDocument* document = GetActiveDocument())
        if (CDocTemplate* docTemplate = document->GetDocTemplate()) {
            const UINT id = docTemplate->GetResourceID();
            if (const auto* table = CKeyboardManager::TableInForce(id, AfxLoadAccelerators(id)))
                return table;
        }
    return CKeyboardManager::TableInForce(m_nIDHelp, accelerators_);
}

void CFrameWnd::GetMessageString(UINT id, QString& message) const { message = AfxLoadString(id).section(u'\n', 0, 0); }

void CFrameWnd::RecalcLayout(bool)
{
    if (QWidget* w = widget())
        if (QLayout* layout = w->layout())
            layout->activate();
}

bool CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    return FrameRoute{*this, nullptr, GetActiveView(), AfxGetApp()}.route(id, code, extra, info);
}

bool CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
        if (const auto* table = GetDefaultAccelerator(); table && AfxTranslateAccelerator(this, *table, msg))
            return true;
    // F1 that no table takes asks for help, as the system's F1 does: the
    // top frame asks, after its own look at the key (a child frame's help is
    // its active child's).
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && QGuiApplication::keyboardModifiers() == Qt::NoModifier &&
        !GetParentFrame()) {
        SendMessage(WM_COMMAND, ID_HELP, 0);
        return true;
    }
    return false;
}

// ---- help -------------------------------------------------------------------

void CFrameWnd::WinHelpInternal(UINT_PTR data, UINT command)
{
    if (command == HELP_CONTEXT || command == HELP_CONTENTS || command == HELP_HELPONHELP || command == HELP_FINDER)
        HtmlHelp(data, command);
}

void CFrameWnd::HtmlHelp(UINT_PTR, UINT)
{
    CWinApp* app = AfxGetApp();
    const QString file = app ? app->m_pszHelpFilePath : QString();
    if (!file.isEmpty() && QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    // The viewer's own word on a file it cannot open, then the class
    // library's prompt.
    AfxMessageBox(file.isEmpty()
                      ? QStringLiteral("ヘルプ ファイルがありません。")
                      : QStringLiteral("ヘルプ ファイル「%1」が見つかりません。").arg(QDir::toNativeSeparators(file)),
                  MB_OK | MB_ICONERROR);
    if (app)
        app->DoMessageBox(QStringLiteral("ヘルプを起動できませんでした。"), MB_OK | MB_ICONERROR,
                          AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CFrameWnd::OnHelp()
{
    CFrameWnd* frame = GetTopLevelFrame();
    CFrameWnd* active = frame ? frame->GetActiveFrame() : this;
    const UINT id = active && active->m_nIDHelp != 0 ? active->m_nIDHelp : m_nIDHelp;
    (frame ? frame : this)->WinHelpInternal(HID_BASE_RESOURCE + id, HELP_CONTEXT);
}

void CFrameWnd::OnHelpIndex()
{
    CFrameWnd* frame = GetTopLevelFrame();
    (frame ? frame : this)->WinHelpInternal(0, HELP_CONTENTS);
}

void CFrameWnd::OnHelpUsing()
{
    CFrameWnd* frame = GetTopLevelFrame();
    (frame ? frame : this)->WinHelpInternal(0, HELP_HELPONHELP);
}

namespace {

// Context-help mode's click: Qt asks the clicked widget for its what's-this
// text; the frame answers with the help of the point instead, once the
// mode has ended (Qt ends it on the release of a click no widget took).
class ContextHelpClick : public QObject {
public:
    explicit ContextHelpClick(HWND frame) : frame_(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WhatsThis && watched->isWidgetType()) {
            clicked_ = static_cast<QHelpEvent*>(event)->globalPos();
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::LeaveWhatsThisMode) {
            qApp->removeEventFilter(this);
            deleteLater();
            if (clicked_) {
                const HWND handle = frame_;
                const QPoint at = *clicked_;
                QTimer::singleShot(0, qApp, [handle, at] {
                    if (auto* frame = DynamicDowncast<CFrameWnd>(CWnd::FromHandle(handle)))
                        frame->WinHelpInternal(frame->ContextHelpIdAt(at), HELP_CONTEXT);
                });
            }
        }
        return false;
    }

private:
    HWND frame_;
    std::optional<QPoint> clicked_;
};

} // namespace

void CFrameWnd::OnContextHelp()
{
    if (QWhatsThis::inWhatsThisMode())
        return;
    QWhatsThis::enterWhatsThisMode();
    qApp->installEventFilter(new ContextHelpClick(GetSafeHwnd()));
}

bool CFrameWnd::IsInHelpMode() const { return QWhatsThis::inWhatsThisMode(); }

UINT_PTR CFrameWnd::ContextHelpIdAt(QPoint) const { return HID_BASE_RESOURCE + m_nIDHelp; }

void CFrameWnd::OnClose()
{
    if (CDocument* document = GetActiveDocument(); document && !document->CanCloseFrame(this))
        return;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(false);
        if (m_hWnd == nullHwnd)
            return; // closing the documents took this frame
        if (auto* workspace = DynamicDowncast<CWinAppEx>(app))
            workspace->StoreWindowPlacement(this);
    }
    if (CDocument* document = GetActiveDocument())
        document->PreCloseFrame(this);
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The windows inside the frame (views, child frames, panes) end first,
    // each taking its own children.
    std::vector<HWND> inner;
    for (QWidget* child : widget()->findChildren<QWidget*>()) {
        CWnd* wnd = CWnd::FromWidget(child);
        if (wnd && wnd != this && wnd->widget() == child && wnd->GetParent() == this)
            inner.push_back(wnd->GetSafeHwnd());
    }
    activeView_ = nullptr;
    for (HWND handle : inner)
        if (CWnd* wnd = CWnd::FromHandle(handle))
            wnd->DestroyWindow();
}

bool CFrameWnd::DestroyWindow()
{
    if (destroying_)
        return false;
    destroying_ = true;
    // Qt's main window keeps the separator under the pointer as a place in
    // its dock layout, and clears it when the pointer leaves. The window
    // outlives its panes until its deferred deletion, and a leave arriving
    // then (the window unmapped under the pointer) would look that place up
    // in a layout that no longer holds it: cleared while the panes stand.
    if (QMainWindow* main = mainWindow()) {
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(-1, -1));
        QCoreApplication::sendEvent(main, &leave);
    }
    return CWnd::DestroyWindow();
}

void CFrameWnd::SetMessageText(const QString& text)
{
    QStatusBar* bar = widget() ? mainWindow()->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (auto* status = DynamicDowncast<CMFCStatusBar>(bar ? CWnd::FromWidget(bar) : nullptr))
        status->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id)
{
    QString text;
    GetMessageString(id, text);
    SetMessageText(text);
}
