// CMFCToolBar's buttons from its resource, their images, update pass and commands, and shared sizes.
#include "afx/bar/toolbar.h"
#include "afx/bar/toolbar_private.h"

#include "afx/bar/pane_frame.h"

#include "afx/draw/visual_manager.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace ToolBarShared;

IMPLEMENT_DYNCREATE(CMFCToolBar, CWnd)

SharedBarState& ToolBarShared::shared()
{
    // Made on first use, so a bar constructed during static initialisation finds it ready.
    static SharedBarState state;
    return state;
}

QIcon ToolBarShared::iconOf(const CMFCToolBarImages& images, int index)
{
    const QImage image = images.image(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon ToolBarShared::iconOf(const CMFCToolBarImages& images, const CMFCToolBarImages& disabled, int index)
{
    QIcon icon = iconOf(images, index);
    // A disabled image counts only beside a normal one; where it is missing, Qt derives the greyed
    // look from the normal image.
    if (!icon.isNull())
        if (const QImage off = disabled.image(index); !off.isNull())
            icon.addPixmap(QPixmap::fromImage(off), QIcon::Disabled);
    return icon;
}

QString ToolBarShared::tooltipOf(UINT id)
{
    const QString text = AfxLoadString(id);
    // The tip is the part after the first newline: "Save the document\nSave" gives "Save". A
    // string without a newline is used whole.
    const qsizetype cut = text.indexOf(u'\n');
    return cut >= 0 ? text.mid(cut + 1) : text;
}

namespace {

// A menu-only button is a push button to the keyboard: Tab stops on it and
// Return opens its menu as Space does (Qt's tool buttons take neither).
class MenuButtonKeys : public QObject {
public:
    explicit MenuButtonKeys(QToolButton* button) : QObject(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Return with Shift,
        // Ctrl or Alt passes on.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QToolButton*>(watched);
        if (button->isEnabled())
            button->showMenu();
        // Consumed for a disabled button too, so the key does not travel on to the parent.
        return true;
    }
};

// Qt's styles draw a toolbar's panel only in a main window's toolbar area;
// a bar placed inside another window would show that window's background
// through its buttons. The bar paints the visual manager's bar background
// there before its buttons.
class BarBackground : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<QToolBar*>(watched);
        if (bar && event->type() == QEvent::Paint && !bar->isWindow() &&
            !qobject_cast<QMainWindow*>(bar->parentWidget())) {
            QPainter painter(bar);
            CMFCVisualManager::GetInstance()->OnFillBarBackground(painter, bar, bar->rect());
        }
        // The bar's own painting must still follow, over the background. The painter above has
        // ended with its scope by then, as a widget takes only one active painter at a time.
        return false;
    }
};

// A button's update request: the states act on its action, touching it only
// when they change.
class ButtonCmdUI : public CCmdUI {
public:
    explicit ButtonCmdUI(QAction& action) : action_(action) {}
    void Enable(bool on) override
    {
        m_bEnableChanged = true;
        ItemState::setEnabled(action_, on);
    }
    void SetCheck(int check) override { ItemState::setChecked(action_, check); }
    void SetRadio(bool on) override { ItemState::setRadio(action_, on); }
    void SetText(const QString&) override {} // buttons keep their text

private:
    QAction& action_;
};

} // namespace

// --- toolbar -------------------------------------------------------------

CMFCToolBar::CMFCToolBar() : miniFrameRTC_(RUNTIME_CLASS(CPaneFrameWnd)) { shared().bars.push_back(this); }

// SetSizes and GetAllToolbars work on plain pointers, so the bar has to leave the shared list
// before it is gone.
CMFCToolBar::~CMFCToolBar()
{
    auto& bars = shared().bars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    // A CPaneFrameWnd keeps a plain pointer to its bar, so it is dropped while the bar's members
    // still exist.
    miniFrame_.reset();
}

bool CMFCToolBar::CreateEx(CFrameWnd* parent, unsigned, UINT id)
{
    frame_ = parent;
    auto* bar = new QToolBar(parent ? parent->widget() : nullptr);
    // QMainWindow saves and restores toolbar places by object name, so the bars of one frame need
    // different ids: id 500 gives "ToolBar500".
    bar->setObjectName(QStringLiteral("ToolBar%1").arg(id));
    const CSize image = GetMenuImageSize().cx > 0 ? shared().imageSize : CSize{16, 16};
    bar->setIconSize(QSize(image.cx, image.cy));
    bar->installEventFilter(new BarBackground(bar));
    if (!CWnd::CreateEx(bar, parent, id))
        return false;
    if (parent)
        parent->mainWindow()->addToolBar(Qt::TopToolBarArea, bar);
    // A right click on the bar asks the frame for the toolbar menu.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The slots keep the handle and look the bar up when a signal arrives, doing nothing if the
    // lookup fails. The widget is also the connections' context, so they end with it.
    const HWND handle = GetSafeHwnd();
    QObject::connect(bar, &QWidget::customContextMenuRequested, bar, [handle, bar](const QPoint& at) {
        auto* self = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle));
        if (!self || !self->frame_)
            return;
        const QPoint global = bar->mapToGlobal(at);
        // Screen y goes into the high 16 bits and x into the low 16: x 300, y 200 gives 200 *
        // 65536 + 300 = 13107500. A negative coordinate travels as its 16-bit pattern, so the
        // receiver has to read each half as signed.
        self->frame_->SendMessage(AFX_WM_TOOLBARMENU, WPARAM(handle),
                                  LPARAM((quint32(quint16(global.y())) << 16) | quint16(global.x())));
    });
    watchFloatingPlace();
    // A drag that floats or docks the bar gives or takes its frame.
    QObject::connect(bar, &QToolBar::topLevelChanged, bar, [handle] {
        if (auto* self = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
            self->followFloating();
    });
    return true;
}

QToolBar* CMFCToolBar::toolBar() const { return static_cast<QToolBar*>(widget()); }

// A button's m_iImage is an index into the set chosen here, so the same number means different
// pictures on a locked and an unlocked bar.
const CMFCToolBarImages& CMFCToolBar::images() const { return locked_ ? ownImages_ : shared().images; }

// Rebuilds the bar from its toolbar resource. An unknown id returns before anything is changed, so
// the old buttons stay.
bool CMFCToolBar::LoadToolBar(UINT resourceId, bool locked)
{
    const auto& bars = AfxResources().toolbars;
    const auto found = bars.find(resourceId);
    if (found == bars.end())
        return false;
    const Resources::Toolbar& resource = found->second;
    locked_ = locked;
    resourceId_ = resourceId;
    CMFCToolBarImages strip;
    strip.SetImageSize(CSize{resource.buttonWidth, resource.buttonHeight});
    strip.Load(resourceId); // a bar without a bitmap has buttons without images
    RemoveAllButtons();
    // Counts commands only, as a separator has no image in the strip: for the ids 100, 0, 101 the
    // two commands take images 0 and 1.
    int imageIndex = 0;
    for (UINT id : resource.buttons) {
        if (id == 0) {
            InsertSeparator();
            continue;
        }
        // A command keeps the one default image it got first.
        int image = locked ? -1 : GetDefaultImage(id);
        // With a strip shorter than the list, the last commands get no image from it: on a locked
        // bar they stay at -1, on an unlocked one they use a default image if another bar has
        // brought one.
        if (imageIndex < strip.GetCount()) {
            const QImage one = strip.image(imageIndex);
            if (locked) {
                ownImages_.SetImageSize(strip.GetImageSize());
                image = ownImages_.AddImage(one);
            } else if ((image = GetDefaultImage(id)) < 0) {
                shared().images.SetImageSize(shared().imageSize);
                image = shared().images.AddImage(one);
                // Recorded so that the next unlocked bar with this command reuses the index
                // instead of adding a second copy to the shared images.
                SetDefaultImage(id, image);
            }
        }
        ++imageIndex;
        InsertButton(std::make_unique<CMFCToolBarButton>(id, image, QString(), false, locked));
    }
    return true;
}

// Takes ownership of the button and keeps buttons_ and the widget's actions in the same order, on
// which the index-based methods rely. An index below 0 or past the end appends.
void CMFCToolBar::InsertButton(std::unique_ptr<CMFCToolBarButton> button, int index)
{
    if (!button)
        return;
    if (index < 0 || index > GetCount())
        index = GetCount();
    // Read before buttons_ changes, while index still names the neighbour. When appending it is
    // null, which insertAction takes as the end.
    QAction* before = index < GetCount() ? buttons_[std::size_t(index)]->action() : nullptr;
    QAction* action = button->createAction(*this);
    toolBar()->insertAction(before, action);
    if (const auto* menuButton = dynamic_cast<const CMFCToolBarMenuButton*>(button.get());
        menuButton && menuButton->IsMenuOnly())
        if (auto* tool = qobject_cast<QToolButton*>(toolBar()->widgetForAction(action))) {
            // The tool button exists only once the action is on the bar, so this has to follow
            // insertAction. InstantPopup opens the menu on the press itself, and the key filter
            // belongs to the tool button and goes with it.
            tool->setPopupMode(QToolButton::InstantPopup);
            tool->setFocusPolicy(Qt::TabFocus);
            tool->installEventFilter(new MenuButtonKeys(tool));
        }
    buttons_.insert(buttons_.begin() + index, std::move(button));
    watchButton(action);
}

// Joins tip and key: "Save" with Ctrl+S gives "Save (Ctrl+S)". Without a frame, an accelerator
// table or a key for the command, the bare tip is returned.
QString CMFCToolBar::tooltipFor(UINT id) const
{
    QString tip = tooltipOf(id);
    if (!frame_)
        return tip;
    if (const auto* table = frame_->GetDefaultAccelerator())
        if (const QString keys = CKeyboardManager::FindDefaultAccelerator(*table, id); !keys.isEmpty())
            return tip + QStringLiteral(" (") + keys + u')';
    return tip;
}

QString CMFCToolBar::GetWindowText() const { return toolBar() ? toolBar()->windowTitle() : QString(); }

void CMFCToolBar::SetWindowText(const QString& text)
{
    if (toolBar())
        toolBar()->setWindowTitle(text);
}

void CMFCToolBar::InsertSeparator(int index)
{
    auto separator = std::make_unique<CMFCToolBarButton>();
    // Separators sit in buttons_ like any button, so they count in GetCount and in indexes: a
    // button, a separator and a button have indexes 0, 1 and 2.
    separator->m_nStyle = TBBS_SEPARATOR;
    InsertButton(std::move(separator), index);
}

bool CMFCToolBar::RemoveButton(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    QAction* action = buttons_[std::size_t(index)]->action();
    toolBar()->removeAction(action);
    // Put off to the event loop, because the removal may run inside a signal of this very action.
    // The button object itself goes at once with the erase.
    action->deleteLater();
    buttons_.erase(buttons_.begin() + index);
    return true;
}

void CMFCToolBar::RemoveAllButtons()
{
    // From the end, so no remaining button has to move up.
    while (GetCount() > 0)
        RemoveButton(GetCount() - 1);
}

// Swaps every command button with this id for a new one at the same index and returns how many.
// The loop moves past each new button, so a replacement with the same id is not replaced again.
// make is called once for each match and has to return a button, as InsertButton ignores a null.
int CMFCToolBar::ReplaceButton(UINT id, const std::function<std::unique_ptr<CMFCToolBarButton>()>& make)
{
    int replaced = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons_[std::size_t(i)]->IsSeparator() || buttons_[std::size_t(i)]->m_nID != id)
            continue;
        RemoveButton(i);
        InsertButton(make(), i);
        ++replaced;
    }
    return replaced;
}

CMFCToolBarButton* CMFCToolBar::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? buttons_[std::size_t(index)].get() : nullptr;
}

// Separators never match, whatever their id, yet the index returned counts them.
int CMFCToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (!buttons_[std::size_t(i)]->IsSeparator() && buttons_[std::size_t(i)]->m_nID == id)
            return i;
    return -1;
}

UINT CMFCToolBar::GetItemID(int index) const
{
    const CMFCToolBarButton* button = GetButton(index);
    return button && !button->IsSeparator() ? button->m_nID : 0;
}

void CMFCToolBar::UpdateButton(int index)
{
    // The action's icon holds its own pixmaps, so a change in the image sets shows only after the
    // icon is built again.
    if (CMFCToolBarButton* button = GetButton(index); button && button->action() && !button->IsSeparator())
        button->action()->setIcon(iconOf(images(), disabledImages(), button->m_iImage));
}

const CMFCToolBarImages& CMFCToolBar::disabledImages() const
{
    return locked_ ? ownDisabledImages_ : shared().disabledImages;
}

// Assigns the images afresh. On a locked bar the commands take 0, 1, 2 and so on by place,
// skipping separators and replacing earlier indexes; on an unlocked bar each takes its default
// image, or keeps its own when it has none.
void CMFCToolBar::AdjustLayout()
{
    int place = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CMFCToolBarButton* button = buttons_[std::size_t(i)].get();
        if (button->IsSeparator())
            continue;
        if (locked_) {
            button->SetImage(place++);
        } else if (const int image = GetDefaultImage(button->m_nID); image >= 0) {
            button->SetImage(image);
        }
        UpdateButton(i);
    }
    if (QToolBar* bar = toolBar())
        bar->update();
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    updateButtons(target, disableIfNoHandler);
}

void CMFCToolBar::updateButtons(CCmdTarget* target, bool disableIfNoHandler)
{
    if (!target)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        CMFCToolBarButton* button = buttons_[std::size_t(i)].get();
        // The customise entry is the bar's own, always there to press.
        if (button->IsSeparator() || !button->action() || (customizeId_ != 0 && button->m_nID == customizeId_))
            continue;
        // A new request for each button, so no answer carries over to the next. m_nIndex is the
        // place in the bar, separators included.
        ButtonCmdUI state(*button->action());
        state.m_nID = button->m_nID;
        state.m_nIndex = UINT(i);
        state.m_nIndexMax = UINT(GetCount());
        state.m_pOther = this;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CMFCToolBar::OnIdleUpdateCmdUI()
{
    // An owner that is not a CFrameWnd gives null here, and updateButtons then leaves the states
    // as they are.
    CFrameWnd* target = m_bRouteCommandsViaFrame ? frame_ : DynamicDowncast<CFrameWnd>(GetOwner());
    OnUpdateCmdUI(target, m_bDisableIfNoHandler);
}

void CMFCToolBar::postCommand(UINT id)
{
    if (customizeId_ != 0 && id == customizeId_) {
        // The pane may rebuild the bar's buttons, the pressed one among them:
        // it opens once the button's signal has returned.
        const HWND handle = GetSafeHwnd();
        // The toolbar widget is the timer's context, so nothing runs if it is destroyed first; the
        // bar object is looked up again when the timer fires.
        QTimer::singleShot(0, toolBar(), [handle] {
            if (auto* bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                bar->ShowCustomizePane();
        });
        return;
    }
    // GetMenuCommandTarget makes the same choice, so keep the two in step. Without a target the
    // command is dropped.
    CWnd* target = m_bRouteCommandsViaFrame ? static_cast<CWnd*>(frame_) : GetOwner();
    // Posted: the command may destroy the bar or its button's action.
    if (target)
        target->PostMessage(WM_COMMAND, id, LPARAM(GetSafeHwnd()));
}

CWnd* CMFCToolBar::GetMenuCommandTarget() const
{
    return m_bRouteCommandsViaFrame ? static_cast<CWnd*>(frame_) : GetOwner();
}

// Sizes for this bar alone. It sets the widget's icon size, so it comes after CreateEx.
void CMFCToolBar::SetLockedSizes(CSize button, CSize image)
{
    lockedButtonSize_ = button;
    ownImages_.SetImageSize(image);
    toolBar()->setIconSize(QSize(image.cx, image.cy));
}

void CMFCToolBar::SetSizes(CSize button, CSize image)
{
    shared().buttonSize = button;
    shared().imageSize = image;
    shared().images.SetImageSize(image);
    // Locked bars keep the size from SetLockedSizes, and a bar that has no widget yet is passed
    // over.
    for (CMFCToolBar* bar : shared().bars)
        if (!bar->locked_ && bar->widget())
            bar->toolBar()->setIconSize(QSize(image.cx, image.cy));
}

// Stores the sizes for menus only; unlike SetSizes it touches no bar.
void CMFCToolBar::SetMenuSizes(CSize button, CSize image)
{
    shared().menuButtonSize = button;
    shared().menuImageSize = image;
    shared().menuImages.SetImageSize(image);
}

CSize CMFCToolBar::GetButtonSize() { return shared().buttonSize; }
CSize CMFCToolBar::GetMenuImageSize() { return shared().menuImageSize; }
CMFCToolBarImages& CMFCToolBar::GetImages() { return shared().images; }
CMFCToolBarImages& CMFCToolBar::GetMenuImages() { return shared().menuImages; }
CMFCToolBarImages& CMFCToolBar::GetDisabledImages() { return shared().disabledImages; }
CMFCToolBarImages& CMFCToolBar::GetDisabledMenuImages() { return shared().disabledMenuImages; }
CSize CMFCToolBar::GetMenuButtonSize() { return shared().menuButtonSize; }
CSize CMFCToolBar::GetImageSize() { return shared().imageSize; }

// -1 means no default, as 0 is a valid image. The lookup uses find, so asking adds no entry.
int CMFCToolBar::GetDefaultImage(UINT id)
{
    const auto found = shared().defaultImages.find(id);
    return found == shared().defaultImages.end() ? -1 : found->second;
}

void CMFCToolBar::SetDefaultImage(UINT id, int image) { shared().defaultImages[id] = image; }

// The live list in order of construction, which can hold bars that have no widget yet. Creating or
// destroying a bar while walking it invalidates the iterators.
const std::vector<CMFCToolBar*>& CMFCToolBar::GetAllToolbars() { return shared().bars; }

QString CMFCToolBar::CommandText(UINT id) { return tooltipOf(id); }
