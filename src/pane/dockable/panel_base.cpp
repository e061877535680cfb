#include "pane/dockable/panel_base.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/control_commands.h"
#include "afx/cmd/message_map.h"
#include "afx/dock/docking.h"
#include "afx/dock/multi_pane_frame.h"
#include "afx/frame/mfc_tab_ctrl.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "frame_window/icon_dll.h"
#include "frame_window/toolbar_images.h"
#include "os/types/bgr24u.h"
#include "pane/dockable/wnd/tabctrl.h"
#include "resource_ids.h"

#include <QDockWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\panelbase";
// WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, WS_CLIPCHILDREN and several panes
// in one floating frame.
constexpr unsigned paneWindowStyle = 0x56000040;
constexpr int defaultWidth = 238;
constexpr int defaultHeight = 300;
constexpr int minimumHeight = 200;

int scaled(int pixels, float factor) { return int(pixels * factor + 0.5f); }

// The pane's client area: resizing lays the rows out again, painting fills
// the background around them, and the keyboard it is given goes on to the
// pane's keyboard target.
class PanelClient : public QWidget {
public:
    PanelClient(PanelBase& pane, QWidget* parent) : QWidget(parent), pane_(pane) { setAutoFillBackground(false); }
    // The dock area sizes a pane by its hint where it has room: a pane that
    // docks without a stored layout takes its default size, not merely its
    // minimum (the cut pane's docked minimum height is 0).
    QSize sizeHint() const override
    {
        const CSize size = pane_.GetDefaultSize();
        return {size.cx, size.cy};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { pane_.AdjustLayout(); });
    }
    // The keyboard goes on to the pane's target. A press on the pane's bars
    // hands it on as a click; the pane shown from its menu (by keys or not)
    // or its context menu hands it on as a shortcut does, so that the
    // target shows where the keys act (a list's focus frame on its row).
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        QWidget* target = pane_.KeyboardTarget();
        if (!target || target == this || !isAncestorOf(target) || !target->isVisibleTo(this))
            return;
        const Qt::FocusReason reason = event->reason();
        target->setFocus(reason == Qt::OtherFocusReason ? Qt::ShortcutFocusReason : reason);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        pane_.PaintBackground(painter);
    }

private:
    PanelBase& pane_;
};

// The pane's own window (its caption and frame): double clicks of the
// other buttons are swallowed, and the left button does nothing while a
// popup menu is tracked.
class PaneMouseWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return true;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: return AppBase::IsTrackPopupMenu();
        default: return false;
        }
    }
};
} // namespace

IMPLEMENT_DYNAMIC(PanelBase, CDockablePane)

PanelBase::PanelBase(Property::_DataBool* dockable) : dockable_(dockable), layout_(this) {}

PanelBase::~PanelBase() = default;

const MessageMap* PanelBase::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&PanelBase::OnDockableSwitch>(ID_PANE_DOCKABLE),
        onUpdate<&PanelBase::OnUpdateDockableSwitch>(ID_PANE_DOCKABLE),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

bool PanelBase::CreatePanel(CWnd* parent)
{
    const UINT id = GetPanelId();
    const CSize size = GetDefaultSize();
    return Create(AfxLoadString(id), parent, CRect(0, 0, size.cx, size.cy), true, id,
                  GetDockSideStyle() | paneWindowStyle, AFX_DEFAULT_DOCKING_PANE_STYLE);
}

int PanelBase::OnCreate(CREATESTRUCT* cs)
{
    if (CDockablePane::OnCreate(cs) == -1)
        return -1;
    auto* client = new PanelClient(*this, dockWidget());
    client->setFont(OS::Font::g_panel);
    setContent(client);
    dockWidget()->installEventFilter(new PaneMouseWatch(dockWidget()));
    m_pTabbedControlBarRTC = RUNTIME_CLASS(TabbedPane);
    m_pMiniFrameRTC = RUNTIME_CLASS(PanelFrame);
    UpdateMinSize();
    return 0;
}

CSize PanelBase::GetDefaultSize() const
{
    // The layer's panes have no borders of their own around the client.
    return CSize{scaled(defaultWidth, OS::dpiMulX()), scaled(defaultHeight, OS::dpiMulY())};
}

void PanelBase::UpdateMinSize()
{
    const int width = scaled(defaultWidth, OS::dpiMulX());
    SetMinSize(CSize{width, scaled(minimumHeight, OS::dpiMulY())});
    SetLastWidth(width);
}

int PanelBase::MinimumPictureHeight() { return scaled(48, OS::dpiMulY()); }

int PanelBase::TabStripHeight(const CMFCTabCtrl& tabs)
{
    const QTabBar* bar = tabs.tabBar();
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

bool PanelBase::OnShowControlBarMenu(CPoint screen)
{
    ShowPanelMenu(screen);
    return true;
}

void PanelBase::RefreshPanel() { EnableDocking(dockable() ? unsigned(CBRS_ALIGN_ANY) : 0u); }

void PanelBase::setDockable(bool value)
{
    if (dockable_)
        dockable_->set(value);
    else
        dockableHere_ = value;
}

QWidget* PanelBase::clientWidget() const { return GetSafeHwnd() != nullHwnd ? dockWidget()->widget() : nullptr; }

void PanelBase::Redraw(bool erase)
{
    if (QWidget* client = clientWidget())
        client->update();
    layout_.Invalidate(erase);
}

void PanelBase::AdjustLayout()
{
    RecalcPanelLayout();
    layout_.FitToOwner();
    OnLayoutDone();
    // New rows may need another height of the side.
    if (GetSafeHwnd() != nullHwnd)
        UpdateNeededHeight();
}

void PanelBase::RelayoutNow()
{
    ClearLayout();
    AdjustLayout();
}

void PanelBase::PaintBackground(QPainter& painter)
{
    layout_.ExcludeFromClip(painter);
    if (const QWidget* client = clientWidget())
        painter.fillRect(client->rect(), client->palette().window());
}

void PanelBase::OnSize(UINT type, int cx, int cy)
{
    CDockablePane::OnSize(type, cx, cy);
    AdjustLayout();
}

void PanelBase::OnContextMenu(CWnd* wnd, CPoint point)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (QWidget* client = clientWidget())
            client->setFocus(Qt::OtherFocusReason);
        if (wnd != this) {
            ShowPaneMenu(GetMenuId(), point);
            return;
        }
        // A click that Qt gave the pane though it lies on a child window of
        // the rows (a child without a window object of its own).
        const QWidget* client = clientWidget();
        const QWidget* hit = client ? client->childAt(client->mapFromGlobal(QPoint(point.x, point.y))) : nullptr;
        if (hit)
            ShowPaneMenu(GetMenuId(), point);
    });
}

void PanelBase::ShowPanelMenu(CPoint screen)
{
    if (docking_)
        AppBase::OnShowPanelMenu(screen, *docking_, frame());
}

void PanelBase::ShowPaneMenu(UINT menuId, CPoint screen) { AppBase::ShowPopupMenu(menuId, screen, nullptr, 0); }

bool PanelBase::OnMenuButtonCmdMsg(PanelToolBar& bar, UINT menuId, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (code == CN_UPDATE_COMMAND_UI && extra && !info)
        static_cast<CCmdUI*>(extra)->Enable(true);
    if (code == CN_COMMAND && !info)
        if (QToolBar* t = bar.toolBar()) {
            const QPoint at = t->mapToGlobal(QPoint(0, t->height()));
            ShowPaneMenu(menuId, CPoint{at.x(), at.y()});
        }
    return code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI;
}

bool PanelBase::IsPaneWheelTurn(UINT flags, short delta, CPoint point) const
{
    constexpr unsigned buttonsHeld = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    return delta != 0 && (flags & buttonsHeld) == 0 &&
           widgetScreenRect(dockWidget()).contains(QPoint(point.x, point.y));
}

void PanelBase::ShowChildWindows(std::initializer_list<CWnd*> windows, std::initializer_list<PanelToolBar*> bars)
{
    for (CWnd* wnd : windows)
        if (QWidget* w = wnd->widget())
            w->show();
    for (PanelToolBar* bar : bars)
        if (QToolBar* t = bar->toolBar())
            t->show();
}

void PanelBase::DestroyChildWindows(std::initializer_list<CWnd*> windows)
{
    for (CWnd* wnd : windows)
        if (wnd->GetSafeHwnd() != nullHwnd)
            wnd->DestroyWindow();
}

bool PanelBase::LoadToolBar(const IconDLL& icons)
{
    bool loaded = false;
    imagesBundle_.clear();
    RunInErrorLadderBox(GetToolBarSite(true), [&] {
        if (!LoadBarImages(icons))
            return;
        ResetLayoutForToolBars();
        UpdateMinSize();
        AdjustLayout();
        OnToolBarsLoaded();
        loaded = true;
    });
    if (loaded)
        imagesBundle_ = icons.module;
    return loaded;
}

void PanelBase::ClearToolBarImages()
{
    imagesBundle_.clear();
    RunInErrorLadderBox(GetToolBarSite(false), [&] { ClearBarImages(); });
}

bool PanelBase::HasToolBarImagesOf(const IconDLL& icons) const
{
    return icons.IsLoaded() && imagesBundle_ == icons.module;
}

bool PanelBase::LoadBarImages(const IconDLL& icons)
{
    const std::vector<PanelToolBar*> bars = GetToolBars();
    if (bars.empty())
        return false;
    for (PanelToolBar* bar : bars)
        if (!bar->LoadButtons(icons))
            return false;
    return true;
}

void PanelBase::ClearBarImages()
{
    for (PanelToolBar* bar : GetToolBars())
        bar->ClearImages();
}

ErrorSite PanelBase::GetToolBarSite(bool) const { return {sourceName, __LINE__, {}, {}}; }

bool PanelBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The close button of a tab window's active tab tells the tab window's
    // parent; the tab window decides.
    if (commandId(wParam) == AFX_TAB_CLOSE_COMMAND)
        if (auto* tabs = dynamic_cast<TabCtrl*>(CWnd::FromHandle(HWND(lParam))))
            return tabs->OnCommand(wParam, lParam);
    return CDockablePane::OnCommand(wParam, lParam);
}

void PanelBase::OnUpdateDockableSwitch(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(GetEnabledAlignment() != 0 ? 1 : 0);
}

void PanelBase::OnDockableSwitch()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (GetEnabledAlignment() == 0) {
            setDockable(true);
            EnableDocking(CBRS_ALIGN_ANY);
            return;
        }
        setDockable(false);
        // A pane that may not dock floats: one docked (alone or as a tab of
        // a group) leaves its place, one that shares a floating frame takes
        // a frame of its own where it stood; one alone in a floating frame
        // stays.
        const QWidget* dock = dockWidget();
        const QRect place(dock->mapToGlobal(QPoint(0, 0)), dock->size());
        const CMultiPaneFrameWnd* held = GetParentMiniFrame();
        const bool shared = held && held->GetPaneCount() > 1;
        EnableDocking(0);
        if (shared || !IsFloating())
            FloatPane(CRect(place));
    });
}

// --- panel toolbar ------------------------------------------------------------

namespace {
// The bar's own background (backColor) under its buttons, and a press on
// the bar or on one of its buttons gives the keyboard to the pane that
// holds it (a control placed on the bar, a combo box, keeps its own).
// The watch lives with the bar's Qt widget, which can outlast the bar (a
// widget goes with deleteLater): it finds the bar by its handle each time
// and does nothing once the bar is gone.
class PanelToolBarWatch : public QObject {
public:
    PanelToolBarWatch(PanelToolBar& bar, QWidget* strip) : QObject(strip), bar_(bar.GetSafeHwnd())
    {
        for (QToolButton* button : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = dynamic_cast<PanelToolBar*>(CWnd::FromHandle(bar_));
        if (!bar)
            return false;
        if (watched != parent()) {
            if (event->type() == QEvent::MouseButtonPress)
                focusPane(*bar);
            return false;
        }
        // A button the bar made since (buttons are polished before they
        // first show).
        if (event->type() == QEvent::ChildPolished)
            if (auto* button = qobject_cast<QToolButton*>(static_cast<QChildEvent*>(event)->child()))
                button->installEventFilter(this);
        auto* widget = static_cast<QWidget*>(watched);
        if (const SIMD::Bgr24u c(bar->backColor); event->type() == QEvent::Paint && c.isColor()) {
            QPainter painter(widget);
            painter.fillRect(widget->rect(), QColor(c.red(), c.green(), c.blue()));
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            focusPane(*bar);
        return false;
    }

private:
    static void focusPane(PanelToolBar& bar)
    {
        for (CWnd* up = bar.GetOwner(); up; up = up->GetParent())
            if (auto* pane = dynamic_cast<PanelBase*>(up)) {
                if (QWidget* client = pane->clientWidget())
                    client->setFocus(Qt::MouseFocusReason);
                return;
            }
    }

    HWND bar_;
};
} // namespace

PanelToolBar::PanelToolBar(UINT idr, UINT idb, UINT idw, UINT menuId)
    : ToolBarBase(idr, idb, idw, 0, 1), menuId_(menuId)
{
}

bool PanelToolBar::Create(CWnd* parent)
{
    if (!CreateEx(nullptr, 0, GetIDW()))
        return false;
    QWidget* host = parent ? parent->widget() : nullptr;
    if (auto* pane = dynamic_cast<PanelBase*>(parent))
        host = pane->clientWidget();
    QToolBar* bar = toolBar();
    bar->setParent(host);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->installEventFilter(new PanelToolBarWatch(*this, bar));
    SetOwner(parent);
    m_bRouteCommandsViaFrame = false;
    if (const QString name = AfxLoadString(GetIDW()); !name.isEmpty())
        bar->setWindowTitle(name);
    if (!LoadToolBar(GetIDR(), true))
        return false;
    // The size menu of every panel toolbar.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::disconnect(bar, &QWidget::customContextMenuRequested, nullptr, nullptr);
    QObject::connect(bar, &QWidget::customContextMenuRequested, bar, [bar](const QPoint& at) {
        const QPoint global = bar->mapToGlobal(at);
        AppBase::ShowPopupMenu(IDR_PANE_BAR_SIZE, CPoint{global.x(), global.y()}, nullptr, 0);
    });
    if (menuId_ != 0 && GetCount() > 0) {
        if (std::unique_ptr<CMenu> menu = AfxLoadMenu(menuId_)) {
            CMenu* popup = menu->GetMenuItemCount() > 0 ? menu->GetSubMenu(0) : nullptr;
            if (popup) {
                const UINT first = GetItemID(0);
                const int image = GetButton(0) ? GetButton(0)->GetImage() : -1;
                // The whole button drops the menu, built from the resource
                // with its separators, popups and item states.
                ReplaceButton(first, [&] {
                    auto button = std::make_unique<CMFCToolBarMenuButton>(first, popup, image);
                    button->SetMenuOnly();
                    return button;
                });
            }
        }
    }
    bar->show();
    return true;
}

bool PanelToolBar::LoadButtons(const IconDLL& icons)
{
    buttonSize_ = icons.buttonSize;
    imageSize_ = icons.imageSize;
    SetLockedSizes(buttonSize_, imageSize_);
    return LoadToolBarImages(this, icons, false, GetLockedImages(), GetLockedDisabledImages());
}

void PanelToolBar::OnDestroy()
{
    ClearImages();
    ToolBarBase::OnDestroy();
}

void PanelToolBar::ClearImages()
{
    for (CMFCToolBarImages* images : {GetLockedImages(), GetLockedDisabledImages()})
        if (images && images->GetCount() > 0)
            images->Clear();
}

void PanelToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    // The nearest pane decides the buttons' states.
    for (CWnd* up = GetOwner(); up; up = up->GetParent())
        if (auto* pane = dynamic_cast<CDockablePane*>(up)) {
            updateButtons(pane, disableIfNoHandler);
            return;
        }
    CMFCToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

CWnd* PanelToolBar::GetMenuCommandTarget() const
{
    for (CWnd* up = GetOwner(); up; up = up->GetParent())
        if (auto* pane = dynamic_cast<CDockablePane*>(up))
            return pane;
    return ToolBarBase::GetMenuCommandTarget();
}

QRect widgetScreenRect(const QWidget* w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

CMFCToolBarComboBoxButton* GetToolBarComboButton(CMFCToolBar* bar, UINT id)
{
    const int index = bar ? bar->CommandToIndex(id) : -1;
    return index >= 0 ? dynamic_cast<CMFCToolBarComboBoxButton*>(bar->GetButton(index)) : nullptr;
}

QComboBox* GetToolBarComboBox(CMFCToolBar* bar, UINT id)
{
    CMFCToolBarComboBoxButton* button = GetToolBarComboButton(bar, id);
    return button ? button->comboBox() : nullptr;
}

} // namespace Kestrova
