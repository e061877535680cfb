// The toolbar's customisation: button drags, buttons by command, the saved layout, the customise pane.
#include "afx/bar/toolbar.h"
#include "afx/bar/toolbar_private.h"

#include "afx/app/settings_store.h"
#include "afx/dock/layout_record.h"
#include "afx/frame/mdi.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

using namespace ToolBarShared;

// Moves a bar's buttons by dragging: a press with Alt (quick customisation)
// or in customisation mode starts it; the release moves the button to the
// bar under the pointer (Ctrl copies), or removes it when it ends off every
// bar in customisation mode. The move runs after the event, since it
// deletes the button's widget.
class ButtonDragFilter : public QObject {
public:
    // The bar is held by its window handle, not by pointer, so a bar that is gone by the next
    // event is found missing instead of being used. The QToolBar is the parent and deletes the
    // filter.
    explicit ButtonDragFilter(CMFCToolBar& bar) : QObject(bar.toolBar()), handle_(bar.GetSafeHwnd()) {}

    // Returning true keeps the event from the watched button, so a press that starts a drag does
    // not also click it. from_ carries the drag between events: -1 while none runs, else the index
    // of the pressed button.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle_));
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!bar)
            return false;
        if (type == QEvent::MouseButtonPress) {
            const bool start = mouse->button() == Qt::LeftButton &&
                               (CMFCToolBar::IsCustomizeMode() ||
                                (CMFCToolBar::IsQuickCustomization() && (mouse->modifiers() & Qt::AltModifier)));
            from_ = start ? indexOfWidget(*bar, watched) : -1;
            return from_ >= 0;
        }
        if (from_ < 0)
            return false;
        if (type == QEvent::MouseMove)
            return true;
        // The drag ends here whatever the drop does. Position and Ctrl state are copied as plain
        // values, because the mouse event no longer exists when the timer fires.
        const int from = std::exchange(from_, -1);
        const QPoint global = mouse->globalPosition().toPoint();
        const bool copy = mouse->modifiers() & Qt::ControlModifier;
        const HWND source = handle_;
        // With the toolbar as context object the call is dropped if that widget is destroyed
        // first; the handle is looked up again for the same reason.
        QTimer::singleShot(0, bar->toolBar(), [source, from, global, copy] {
            auto* from_bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(source));
            if (!from_bar)
                return;
            // InsertIndexAt runs while the dragged button is still on its bar, so the index counts
            // it; MoveButton corrects for that.
            if (CMFCToolBar* target = CMFCToolBar::FromScreenPoint(global))
                from_bar->MoveButton(from, target, target->InsertIndexAt(target->toolBar()->mapFromGlobal(global)),
                                     copy);
            else if (CMFCToolBar::IsCustomizeMode())
                from_bar->RemoveButton(from);
        });
        return true;
    }

private:
    // Separators are passed over, so a press on one starts no drag.
    static int indexOfWidget(const CMFCToolBar& bar, QObject* widget)
    {
        for (int i = 0; i < bar.GetCount(); ++i) {
            const CMFCToolBarButton* button = bar.GetButton(i);
            if (!button->IsSeparator() && button->action() &&
                bar.toolBar()->widgetForAction(button->action()) == widget)
                return i;
        }
        return -1;
    }

    HWND handle_;
    int from_ = -1;
};

// The action must be on the toolbar already, since only then is there a widget to filter. One
// filter, made on the first call that finds a widget, serves the whole bar.
void CMFCToolBar::watchButton(QAction* action)
{
    QWidget* widget = toolBar()->widgetForAction(action);
    if (!widget)
        return;
    if (!dragFilter_)
        dragFilter_ = new ButtonDragFilter(*this);
    widget->installEventFilter(dragFilter_);
}

// Separators are written as 0, the form that SetButtons reads back. Buttons 10, separator, 20 and
// a customise entry give {10, 0, 20}.
std::vector<UINT> CMFCToolBar::buttonCommands() const
{
    // The customise entry belongs to the bar, not to its stored buttons.
    std::vector<UINT> commands;
    for (const auto& button : buttons_)
        if (button->IsSeparator() || customizeId_ == 0 || button->m_nID != customizeId_)
            commands.push_back(button->IsSeparator() ? 0 : button->m_nID);
    return commands;
}

// Rebuilds the bar from a command list while keeping the buttons it already has. With 10 and 20 on
// the bar, {20, 0, 30} reuses a clone of 20, makes a new separator and a new button 30, and drops
// 10.
void CMFCToolBar::SetButtons(const std::vector<UINT>& commands)
{
    // The present buttons by command, each taken once; the customise entry
    // stays the last button, shown or hidden as it was.
    std::multimap<UINT, std::unique_ptr<CMFCToolBarButton>> present;
    std::unique_ptr<CMFCToolBarButton> customize;
    bool customizeShown = true;
    // Each button is cloned before RemoveButton takes the original away, and old must not be
    // touched after that call. Working from the end leaves the indexes of the remaining buttons
    // unchanged.
    while (GetCount() > 0) {
        const int last = GetCount() - 1;
        const CMFCToolBarButton& old = *buttons_[std::size_t(last)];
        std::unique_ptr<CMFCToolBarButton> button = old.clone();
        if (customizeId_ != 0 && !button->IsSeparator() && button->m_nID == customizeId_) {
            // The visibility has to be read while the old button still stands; one without an
            // action counts as shown.
            customizeShown = !old.action() || old.action()->isVisible();
            customize = std::move(button);
        } else if (!button->IsSeparator()) {
            present.emplace(button->m_nID, std::move(button));
        }
        RemoveButton(last);
    }
    for (const UINT id : commands) {
        if (customizeId_ != 0 && id == customizeId_)
            continue;
        if (id == 0) {
            InsertSeparator();
            continue;
        }
        const auto found = present.find(id);
        if (found != present.end()) {
            InsertButton(std::move(found->second));
            present.erase(found);
        } else {
            // Reached for a command the bar did not have, and for a repeat beyond the copies it
            // had.
            InsertButton(std::make_unique<CMFCToolBarButton>(id, GetDefaultImage(id)));
        }
    }
    if (customize) {
        InsertButton(std::move(customize));
        if (QAction* action = buttons_.back()->action())
            action->setVisible(customizeShown);
    }
}

// Puts a clone on the target bar, which may be this one, and removes the original unless copying.
// The index at is meant as counted before the removal.
bool CMFCToolBar::MoveButton(int from, CMFCToolBar* to, int at, bool copy)
{
    CMFCToolBarButton* button = GetButton(from);
    if (!button || !to)
        return false;
    std::unique_ptr<CMFCToolBarButton> moved = button->clone();
    if (!copy) {
        RemoveButton(from);
        // Removing the original shifts the later places down by one: moving button 1 to place 3 on
        // the same bar inserts at 2.
        if (to == this && at > from)
            --at;
    }
    to->InsertButton(std::move(moved), at);
    return true;
}

// The point is in the toolbar's own coordinates. Buttons without an action have no geometry and
// are skipped; -1 means nothing was hit.
int CMFCToolBar::HitTest(QPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CMFCToolBarButton* button = buttons_[std::size_t(i)].get();
        if (button->action() && toolBar()->actionGeometry(button->action()).contains(point))
            return i;
    }
    return -1;
}

int CMFCToolBar::InsertIndexAt(QPoint point) const
{
    // Before the first button whose middle lies beyond the point.
    const bool vertical = toolBar()->orientation() == Qt::Vertical;
    for (int i = 0; i < GetCount(); ++i) {
        const CMFCToolBarButton* button = buttons_[std::size_t(i)].get();
        if (!button->action())
            continue;
        const QRect box = toolBar()->actionGeometry(button->action());
        // With buttons at x 0 to 19 and 20 to 39, x = 25 gives 1 (before the second) and x = 35
        // gives 2 (the end).
        if (vertical ? point.y() < box.center().y() : point.x() < box.center().x())
            return i;
    }
    return GetCount();
}

// The record's key is the given key plus "-ToolBar" and a number: id, or the bar's own control ID
// when id is -1. LoadState must build the same key to find it.
bool CMFCToolBar::SaveState(const QString& key, int, UINT id)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    if (!store.CreateKey(key + QStringLiteral("-ToolBar%1").arg(id == UINT(-1) ? GetDlgCtrlID() : id)))
        return false;
    // The name is written only once the buttons have been, and a failure of either makes the
    // result false.
    const bool ok = store.Write(QStringLiteral("Buttons"), DockLayoutRecord::encodeButtons(buttonCommands())) &&
                    store.Write(QStringLiteral("Name"), GetWindowText());
    store.Close();
    return ok;
}

// False means the buttons were not replaced; stateDamaged_ then tells a damaged record from one
// that is simply absent.
bool CMFCToolBar::LoadState(const QString& key, int, UINT id)
{
    stateDamaged_ = false;
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    if (!store.Open(key + QStringLiteral("-ToolBar%1").arg(id == UINT(-1) ? GetDlgCtrlID() : id)))
        return false;
    QByteArray buttons;
    QString name;
    const bool found = store.Read(QStringLiteral("Buttons"), buttons);
    // The name is applied on its own, so a record without buttons can still rename the bar
    // although the result is false.
    if (store.Read(QStringLiteral("Name"), name) && !name.isEmpty())
        SetWindowText(name);
    store.Close();
    if (!found)
        return false;
    // A list with no command in it that is not empty is damaged: it is set
    // aside and the bar keeps its buttons.
    const std::vector<unsigned> commands = DockLayoutRecord::decodeButtons(buttons);
    // A blank list is valid and empties the bar. Otherwise the raw bytes are copied to a key
    // ending in "-damaged" and the bar's own key is deleted, so the same bytes are not read from
    // it again.
    if (commands.empty() && !buttons.trimmed().isEmpty()) {
        const QString barKey = key + QStringLiteral("-ToolBar%1").arg(id == UINT(-1) ? GetDlgCtrlID() : id);
        CSettingsStore& writer = maker.Create(false, false);
        if (writer.CreateKey(barKey + QStringLiteral("-damaged"))) {
            writer.Write(QStringLiteral("Buttons"), buttons);
            writer.Close();
        }
        writer.DeleteKey(barKey);
        stateDamaged_ = true;
        return false;
    }
    SetButtons(commands);
    return true;
}

bool CMFCToolBar::RestoreOriginalState()
{
    if (!resourceId_ || !LoadToolBar(resourceId_, locked_))
        return false;
    // Sent after the reload, so that the frame sees the restored buttons and can put its own
    // changes on top of them.
    if (frame_)
        frame_->SendMessage(AFX_WM_RESETTOOLBAR, WPARAM(resourceId_), 0);
    return true;
}

bool CMFCToolBar::IsUserDefined() const
{
    const UINT id = UINT(GetDlgCtrlID());
    return id >= AFX_IDW_FIRST_USER_TOOLBAR && id <= AFX_IDW_LAST_USER_TOOLBAR;
}

// Both switches live in the shared state, so they apply to all bars at once, and ButtonDragFilter
// reads them at each press.
void CMFCToolBar::EnableQuickCustomization(bool enable) { shared().quickCustomization = enable; }
bool CMFCToolBar::IsQuickCustomization() { return shared().quickCustomization; }
void CMFCToolBar::SetCustomizeMode(bool on) { shared().customizeMode = on; }
bool CMFCToolBar::IsCustomizeMode() { return shared().customizeMode; }

// Hidden bars do not count. Where bars overlap, the first in the shared list wins, not necessarily
// the topmost.
CMFCToolBar* CMFCToolBar::FromScreenPoint(QPoint global)
{
    for (CMFCToolBar* bar : shared().bars) {
        QToolBar* widget = bar->widget() ? bar->toolBar() : nullptr;
        if (widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global)))
            return bar;
    }
    return nullptr;
}

// Separators are left out, so positions here are not button indexes; ShowCustomizePane uses only
// the order. An unknown resource gives an empty list.
std::vector<UINT> CMFCToolBar::resourceCommands() const
{
    std::vector<UINT> commands;
    const auto& bars = AfxResources().toolbars;
    if (const auto found = bars.find(resourceId_); found != bars.end())
        for (UINT id : found->second.buttons)
            if (id != 0)
                commands.push_back(id);
    return commands;
}

namespace {

CMFCToolBar::CustomizePaneHook& customizePaneHook()
{
    static CMFCToolBar::CustomizePaneHook hook;
    return hook;
}

} // namespace

// Hands back the previous hook so that the caller can restore it. A set hook chooses the command
// in place of the popup menu.
CMFCToolBar::CustomizePaneHook CMFCToolBar::setCustomizePaneHook(CustomizePaneHook hook)
{
    return std::exchange(customizePaneHook(), std::move(hook));
}

// The frame fills the menu first and can refuse it, which ends the call; a bar whose frame is not
// a CMDIFrameWndEx shows no pane.
void CMFCToolBar::ShowCustomizePane()
{
    CMenu pane;
    auto* mdi = DynamicDowncast<CMDIFrameWndEx>(frame_);
    if (!mdi || !mdi->OnShowCustomizePane(&pane, UINT(GetDlgCtrlID())))
        return;
    if (pane.GetMenuItemCount() > 0)
        pane.AppendMenu(MF_SEPARATOR);
    if (CanBeRestored())
        pane.AppendMenu(MF_STRING, customizePaneReset, QStringLiteral("ツールバーのリセット(&R)"));
    if (customizeId_ != 0) {
        const int index = CommandToIndex(customizeId_);
        const CMFCToolBarButton* entry = index >= 0 ? GetButton(index) : nullptr;
        pane.AppendMenu(MF_STRING, customizeId_, entry ? entry->m_strText : CommandText(customizeId_));
    }
    // 0 stands for no choice, and stays so when the menu is dismissed or when the platform is
    // offscreen and no hook is set.
    UINT chosen = 0;
    if (customizePaneHook()) {
        chosen = customizePaneHook()(pane);
    } else if (QGuiApplication::platformName() != QStringLiteral("offscreen") && toolBar()) {
        const QPoint at = toolBar()->mapToGlobal(QPoint(toolBar()->width(), toolBar()->height()));
        if (const QAction* action = pane.menu()->exec(at))
            chosen = CMenu::commandOf(action);
    }
    if (chosen == 0)
        return;
    if (chosen == customizePaneReset) {
        RestoreOriginalState();
        return;
    }
    // Cannot match when the bar has no customise entry, since customizeId_ is then 0 and chosen is
    // not.
    if (chosen == customizeId_) {
        if (frame_)
            frame_->SendMessage(WM_COMMAND, customizeId_, LPARAM(GetSafeHwnd()));
        return;
    }
    // A default button: off the bar when it shows it, else back at the
    // place it has in the resource (after the nearest earlier one shown).
    std::vector<UINT> commands = buttonCommands();
    if (const auto present = std::find(commands.begin(), commands.end(), chosen); present != commands.end()) {
        commands.erase(present);
    } else {
        const std::vector<UINT> original = resourceCommands();
        const auto place = std::find(original.begin(), original.end(), chosen);
        if (place == original.end())
            return;
        // The last match in resource order decides. With resource order 10, 20, 30, 40 and 10, 40
        // shown, choosing 30 finds 10 but not 20, so the result is 10, 30, 40. With no earlier one
        // shown, it goes first.
        auto at = commands.begin();
        for (auto earlier = original.begin(); earlier != place; ++earlier)
            if (const auto shown = std::find(commands.begin(), commands.end(), *earlier); shown != commands.end())
                at = shown + 1;
        commands.insert(at, chosen);
    }
    // The list lacks the customise entry; SetButtons carries that over by itself.
    SetButtons(commands);
    AdjustLayout();
    AdjustSizeImmediate();
}

// The customise entry is the bar's last button, showing its text.
void CMFCToolBar::EnableCustomizeButton(bool enable, UINT customizeId, const QString& text)
{
    // Removes the old entry and also a button that already uses the new command, so the entry does
    // not appear twice.
    for (UINT id : {customizeId_, customizeId})
        if (const int index = id ? CommandToIndex(id) : -1; index >= 0)
            RemoveButton(index);
    // 0 marks a bar without an entry, which buttonCommands and SetButtons test before comparing
    // commands.
    customizeId_ = enable ? customizeId : 0;
    if (enable && customizeId != 0)
        InsertButton(std::make_unique<CMFCToolBarButton>(customizeId, -1, text));
}
