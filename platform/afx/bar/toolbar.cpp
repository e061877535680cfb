#include "afx/bar/toolbar.h"

#include "afx/bar/pane_frame.h"

#include "afx/app/settings_store.h"
#include "afx/dock/layout_record.h"
#include "afx/draw/visual_manager.h"
#include "afx/frame/mdi.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CMFCToolBar, CWnd)
IMPLEMENT_DYNAMIC(CMFCMenuBar, CWnd)

namespace {

struct SharedBarState {
    CMFCToolBarImages images;
    CMFCToolBarImages menuImages;
    CMFCToolBarImages disabledImages;
    CMFCToolBarImages disabledMenuImages;
    std::map<UINT, int> defaultImages;
    CSize buttonSize{23, 22};
    CSize imageSize{16, 16};
    CSize menuButtonSize{22, 22};
    CSize menuImageSize{16, 16};
    std::vector<CMFCToolBar*> bars;
    bool quickCustomization = false;
    bool customizeMode = false;
};

SharedBarState& shared()
{
    static SharedBarState state;
    return state;
}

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

QIcon iconOf(const CMFCToolBarImages& images, int index)
{
    const QImage image = images.image(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The normal image, and the disabled one for the disabled look when the
// disabled list holds it.
QIcon iconOf(const CMFCToolBarImages& images, const CMFCToolBarImages& disabled, int index)
{
    QIcon icon = iconOf(images, index);
    if (!icon.isNull())
        if (const QImage off = disabled.image(index); !off.isNull())
            icon.addPixmap(QPixmap::fromImage(off), QIcon::Disabled);
    return icon;
}

// "prompt\ntooltip": the tooltip part, else the prompt.
QString tooltipOf(UINT id)
{
    const QString text = AfxLoadString(id);
    const qsizetype cut = text.indexOf(u'\n');
    return cut >= 0 ? text.mid(cut + 1) : text;
}

// The status prompt: the command's string before "\n".
QString promptOf(UINT id)
{
    const QString text = AfxLoadString(id);
    const qsizetype cut = text.indexOf(u'\n');
    return cut >= 0 ? text.left(cut) : text;
}

} // namespace

// Moves a bar's buttons by dragging: a press with Alt (quick customisation)
// or in customisation mode starts it; the release moves the button to the
// bar under the pointer (Ctrl copies), or removes it when it ends off every
// bar in customisation mode. The move runs after the event, since it
// deletes the button's widget.
class ButtonDragFilter : public QObject {
public:
    explicit ButtonDragFilter(CMFCToolBar& bar) : QObject(bar.toolBar()), handle_(bar.GetSafeHwnd()) {}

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
        const int from = std::exchange(from_, -1);
        const QPoint global = mouse->globalPosition().toPoint();
        const bool copy = mouse->modifiers() & Qt::ControlModifier;
        const HWND source = handle_;
        QTimer::singleShot(0, bar->toolBar(), [source, from, global, copy] {
            auto* from_bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(source));
            if (!from_bar)
                return;
            if (CMFCToolBar* target = CMFCToolBar::FromScreenPoint(global))
                from_bar->MoveButton(from, target, target->InsertIndexAt(target->toolBar()->mapFromGlobal(global)),
                                     copy);
            else if (CMFCToolBar::IsCustomizeMode())
                from_bar->RemoveButton(from);
        });
        return true;
    }

private:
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

// --- buttons -------------------------------------------------------------

CMFCToolBarButton::CMFCToolBarButton(UINT id, int image, const QString& text, bool userImage, bool locked)
    : m_nID(id), m_iImage(image), m_strText(text), m_bUserButton(userImage), m_bLocked(locked)
{
}

QAction* CMFCToolBarButton::createAction(CMFCToolBar& bar)
{
    QToolBar* qbar = bar.toolBar();
    if (IsSeparator()) {
        action_ = qbar->addSeparator();
        return action_;
    }
    action_ = new QAction(qbar);
    action_->setText(m_strText.isEmpty() ? tooltipOf(m_nID) : m_strText);
    action_->setToolTip(bar.tooltipFor(m_nID));
    action_->setStatusTip(promptOf(m_nID));
    action_->setIcon(iconOf(bar.images(), bar.disabledImages(), m_iImage));
    action_->setData(m_nID);
    const HWND handle = bar.GetSafeHwnd();
    const UINT id = m_nID;
    QObject::connect(action_, &QAction::triggered, action_, [handle, id] {
        if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
            owner->postCommand(id);
    });
    return action_;
}

std::unique_ptr<CMFCToolBarButton> CMFCToolBarButton::clone() const
{
    auto copy = std::make_unique<CMFCToolBarButton>(m_nID, m_iImage, m_strText, m_bUserButton, m_bLocked);
    copy->m_nStyle = m_nStyle;
    copy->m_bText = m_bText;
    copy->m_bImage = m_bImage;
    return copy;
}

CMFCToolBarMenuButton::CMFCToolBarMenuButton(UINT id, CMenu* menu, int image, const QString& text)
    : CMFCToolBarButton(id, image, text), source_(menu ? menu->menu() : nullptr)
{
}

std::unique_ptr<CMFCToolBarButton> CMFCToolBarMenuButton::clone() const
{
    CMenu source(source_);
    auto copy = std::make_unique<CMFCToolBarMenuButton>(m_nID, &source, m_iImage, m_strText);
    copy->source_ = source_;
    copy->SetMenuPaletteMode(palette_, rows_);
    return copy;
}

void CMFCToolBarMenuButton::SetMenuPaletteMode(bool palette, int rows)
{
    palette_ = palette;
    rows_ = std::max(1, rows);
}

QAction* CMFCToolBarMenuButton::createAction(CMFCToolBar& bar)
{
    QAction* action = CMFCToolBarButton::createAction(bar);
    dropDown_ = new QMenu(bar.toolBar());
    const HWND handle = bar.GetSafeHwnd();
    std::vector<QAction*> items;
    if (source_)
        for (QAction* item : source_->actions())
            if (!item->isSeparator())
                items.push_back(item);
    if (!palette_) {
        for (QAction* item : items) {
            QAction* copy = dropDown_->addAction(item->icon(), item->text());
            const UINT id = CMenu::commandOf(item);
            QObject::connect(copy, &QAction::triggered, copy, [handle, id] {
                if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                    owner->postCommand(id);
            });
        }
    } else {
        // The palette: the items' images in a grid, column after column.
        auto* grid = new QWidget(dropDown_);
        auto* layout = new QGridLayout(grid);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* button = new QToolButton(grid);
            button->setAutoRaise(true);
            const UINT id = CMenu::commandOf(items[i]);
            const int image = CMFCToolBar::GetDefaultImage(id);
            button->setIcon(image >= 0 ? iconOf(CMFCToolBar::GetImages(), image) : items[i]->icon());
            button->setToolTip(items[i]->text());
            button->setObjectName(QStringLiteral("palette%1").arg(id));
            QObject::connect(button, &QToolButton::clicked, button, [this, handle, id] {
                dropDown_->close();
                if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                    owner->postCommand(id);
            });
            layout->addWidget(button, int(i) % rows_, int(i) / rows_);
        }
        auto* holder = new QWidgetAction(dropDown_);
        holder->setDefaultWidget(grid);
        dropDown_->addAction(holder);
    }
    action->setMenu(dropDown_);
    return action;
}

CMFCToolBarComboBoxButton::CMFCToolBarComboBoxButton(UINT id, int image, unsigned, int width)
    : CMFCToolBarButton(id, image), width_(width)
{
}

QAction* CMFCToolBarComboBoxButton::createAction(CMFCToolBar& bar)
{
    combo_ = new QComboBox(bar.toolBar());
    combo_->setFixedWidth(width_);
    for (const auto& [text, data] : pending_)
        combo_->addItem(text, QVariant::fromValue(qlonglong(data)));
    pending_.clear();
    const HWND handle = bar.GetSafeHwnd();
    const UINT id = m_nID;
    QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), combo_, [handle, id](int) {
        if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
            owner->postCommand(id);
    });
    auto* holder = new QWidgetAction(bar.toolBar());
    holder->setDefaultWidget(combo_);
    holder->setData(m_nID);
    action_ = holder;
    return holder;
}

std::unique_ptr<CMFCToolBarButton> CMFCToolBarComboBoxButton::clone() const
{
    auto copy = std::make_unique<CMFCToolBarComboBoxButton>(m_nID, m_iImage, 0, width_);
    for (int i = 0; i < GetCount(); ++i)
        copy->AddItem(GetItem(i), GetItemData(i));
    return copy;
}

int CMFCToolBarComboBoxButton::AddItem(const QString& text, qintptr data)
{
    if (!combo_) {
        pending_.emplace_back(text, data);
        return int(pending_.size()) - 1;
    }
    combo_->addItem(text, QVariant::fromValue(qlonglong(data)));
    return combo_->count() - 1;
}

int CMFCToolBarComboBoxButton::GetCount() const { return combo_ ? combo_->count() : int(pending_.size()); }

QString CMFCToolBarComboBoxButton::GetItem(int index) const
{
    if (combo_)
        return combo_->itemText(index);
    return index >= 0 && index < int(pending_.size()) ? pending_[std::size_t(index)].first : QString();
}

qintptr CMFCToolBarComboBoxButton::GetItemData(int index) const
{
    if (combo_)
        return qintptr(combo_->itemData(index).toLongLong());
    return index >= 0 && index < int(pending_.size()) ? pending_[std::size_t(index)].second : 0;
}

bool CMFCToolBarComboBoxButton::SelectItem(int index, bool notify)
{
    if (!combo_ || index < -1 || index >= combo_->count())
        return false;
    combo_->setCurrentIndex(index);
    if (notify)
        emit combo_->activated(index);
    return true;
}

int CMFCToolBarComboBoxButton::GetCurSel() const { return combo_ ? combo_->currentIndex() : -1; }

QString CMFCToolBarComboBoxButton::GetText() const { return combo_ ? combo_->currentText() : QString(); }

void CMFCToolBarComboBoxButton::RemoveAllItems()
{
    pending_.clear();
    if (combo_)
        combo_->clear();
}

// --- toolbar -------------------------------------------------------------

CMFCToolBar::CMFCToolBar() : miniFrameRTC_(RUNTIME_CLASS(CPaneFrameWnd)) { shared().bars.push_back(this); }

CMFCToolBar::~CMFCToolBar()
{
    auto& bars = shared().bars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    miniFrame_.reset();
}

bool CMFCToolBar::CreateEx(CFrameWnd* parent, unsigned, UINT id)
{
    frame_ = parent;
    auto* bar = new QToolBar(parent ? parent->widget() : nullptr);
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
    const HWND handle = GetSafeHwnd();
    QObject::connect(bar, &QWidget::customContextMenuRequested, bar, [handle, bar](const QPoint& at) {
        auto* self = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle));
        if (!self || !self->frame_)
            return;
        const QPoint global = bar->mapToGlobal(at);
        self->frame_->SendMessage(AFX_WM_TOOLBARMENU, WPARAM(handle),
                                  LPARAM((quint32(quint16(global.y())) << 16) | quint16(global.x())));
    });
    // A drag that floats or docks the bar gives or takes its frame.
    QObject::connect(bar, &QToolBar::topLevelChanged, bar, [handle] {
        if (auto* self = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
            self->followFloating();
    });
    return true;
}

static void layOutInRows(QToolBar* bar, bool rows);

void CMFCToolBar::followFloating()
{
    QToolBar* bar = toolBar();
    if (!bar || !bar->isWindow()) {
        // Docked again: one row, its extension button back.
        if (bar)
            layOutInRows(bar, false);
        miniFrame_.reset();
        return;
    }
    if (miniFrame_ || !miniFrameRTC_)
        return;
    std::unique_ptr<CObject> made(miniFrameRTC_->CreateObject());
    auto* frame = dynamic_cast<CPaneFrameWnd*>(made.get());
    if (frame && frame->Create(this)) {
        made.release();
        miniFrame_.reset(frame);
    }
}

QToolBar* CMFCToolBar::toolBar() const { return static_cast<QToolBar*>(widget()); }

void CMFCToolBar::EnableDocking(unsigned align)
{
    Qt::ToolBarAreas areas;
    if (align & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (align & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (align & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (align & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    toolBar()->setAllowedAreas(areas);
    toolBar()->setFloatable(true);
}

// The work area of the screen a floating bar is on (or would be on at
// place), the primary screen's when none holds it.
static QRect workAreaOf(const QToolBar* bar, const QPoint* place = nullptr)
{
    QScreen* screen = place ? QGuiApplication::screenAt(*place) : nullptr;
    if (!screen && bar->isVisible())
        screen = bar->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Qt's toolbar layout in rows (its expanded state) or in one row. In rows
// the layout leaves the extension button a place on the first row; with
// every button shown it has nothing to offer, so it is kept out of sight
// until the bar is one row again.
static void layOutInRows(QToolBar* bar, bool rows)
{
    if (auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setMaximumSize(rows ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    if (QLayout* layout = bar->layout())
        QMetaObject::invokeMethod(layout, "setExpanded", Q_ARG(bool, rows));
}

// A bar takes the size of its buttons; a floating one all of them (a
// window's adjustSize would stop at two thirds of the screen and hide the
// rest behind the extension button), in one row while that fits the work
// area and else in as many rows of the work area's width as its buttons
// need, as a floating bar of the class library wraps.
static void fitSize(QToolBar* bar, const QPoint* place = nullptr)
{
    QLayout* layout = bar->layout();
    // One row first: the rows' layout answers no size of its own.
    layOutInRows(bar, false);
    if (!bar->isWindow()) {
        bar->adjustSize();
        return;
    }
    const QRect area = workAreaOf(bar, place);
    const QSize row = bar->sizeHint();
    if (!layout || area.isEmpty() || row.width() <= area.width()) {
        bar->resize(row);
        return;
    }
    layOutInRows(bar, true);
    bar->resize(area.width(), area.height());
    layout->activate();
    layout->setGeometry(bar->rect());
    int bottom = 0;
    for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && child->maximumHeight() > 0)
            bottom = std::max(bottom, child->geometry().bottom() + 1);
    const QMargins margins = bar->contentsMargins();
    bar->resize(area.width(), std::min(area.height(), bottom + margins.bottom() + layout->contentsMargins().bottom()));
}

// Qt floats a toolbar by making it a frameless tool window of the main
// window; its place in the toolbar area stays and is skipped while it is a
// window, so dragging it back docks it again.
bool CMFCToolBar::FloatPane(const CRect& rect, bool show)
{
    QToolBar* bar = toolBar();
    if (!bar)
        return false;
    const bool wasVisible = bar->isVisible();
    // A tool window of the frame, which the window manager stacks with the
    // frame and its dialogs (a window past the window manager would stay
    // over every other window, dialogs included).
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // A window does not follow its owner's updates: floated while the frame
    // held them back, it would stay unpainted.
    bar->setUpdatesEnabled(true);
    followFloating();
    const QPoint place(rect.left, rect.top);
    fitSize(bar, &place);
    // Never past the work area's right edge, where its last buttons could
    // not be reached.
    const QRect area = workAreaOf(bar, &place);
    QPoint at = place;
    if (!area.isEmpty() && at.x() + bar->width() > area.right() + 1)
        at.setX(std::max(area.left(), area.right() + 1 - bar->width()));
    bar->move(at);
    if (show || wasVisible)
        bar->show();
    else
        bar->hide();
    return bar->isWindow();
}

bool CMFCToolBar::IsFloating() const { return toolBar() && toolBar()->isWindow(); }

bool CMFCToolBar::DockBack()
{
    QToolBar* bar = toolBar();
    QMainWindow* window = frame_ ? frame_->mainWindow() : nullptr;
    if (!bar || !window || !bar->isWindow())
        return false;
    const Qt::ToolBarArea area = window->toolBarArea(bar);
    const bool visible = bar->isVisible();
    bar->setWindowFlags(Qt::Widget);
    miniFrame_.reset();
    window->addToolBar(area == Qt::NoToolBarArea ? Qt::TopToolBarArea : area, bar);
    bar->setVisible(visible);
    return !bar->isWindow();
}

bool CMFCToolBar::IsVisible() const { return toolBar() && toolBar()->isVisible(); }

void CMFCToolBar::ShowPane(bool show)
{
    if (QToolBar* bar = toolBar())
        bar->setVisible(show);
}

const CMFCToolBarImages& CMFCToolBar::images() const { return locked_ ? ownImages_ : shared().images; }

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
    int imageIndex = 0;
    for (UINT id : resource.buttons) {
        if (id == 0) {
            InsertSeparator();
            continue;
        }
        // A command keeps the one default image it got first.
        int image = locked ? -1 : GetDefaultImage(id);
        if (imageIndex < strip.GetCount()) {
            const QImage one = strip.image(imageIndex);
            if (locked) {
                ownImages_.SetImageSize(strip.GetImageSize());
                image = ownImages_.AddImage(one);
            } else if ((image = GetDefaultImage(id)) < 0) {
                shared().images.SetImageSize(shared().imageSize);
                image = shared().images.AddImage(one);
                SetDefaultImage(id, image);
            }
        }
        ++imageIndex;
        InsertButton(std::make_unique<CMFCToolBarButton>(id, image, QString(), false, locked));
    }
    return true;
}

void CMFCToolBar::InsertButton(std::unique_ptr<CMFCToolBarButton> button, int index)
{
    if (!button)
        return;
    if (index < 0 || index > GetCount())
        index = GetCount();
    QAction* before = index < GetCount() ? buttons_[std::size_t(index)]->action() : nullptr;
    QAction* action = button->createAction(*this);
    toolBar()->insertAction(before, action);
    buttons_.insert(buttons_.begin() + index, std::move(button));
    watchButton(action);
}

void CMFCToolBar::watchButton(QAction* action)
{
    QWidget* widget = toolBar()->widgetForAction(action);
    if (!widget)
        return;
    if (!dragFilter_)
        dragFilter_ = new ButtonDragFilter(*this);
    widget->installEventFilter(dragFilter_);
}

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

std::vector<UINT> CMFCToolBar::buttonCommands() const
{
    // The customise entry belongs to the bar, not to its stored buttons.
    std::vector<UINT> commands;
    for (const auto& button : buttons_)
        if (button->IsSeparator() || customizeId_ == 0 || button->m_nID != customizeId_)
            commands.push_back(button->IsSeparator() ? 0 : button->m_nID);
    return commands;
}

void CMFCToolBar::SetButtons(const std::vector<UINT>& commands)
{
    // The present buttons by command, each taken once; the customise entry
    // stays the last button, shown or hidden as it was.
    std::multimap<UINT, std::unique_ptr<CMFCToolBarButton>> present;
    std::unique_ptr<CMFCToolBarButton> customize;
    bool customizeShown = true;
    while (GetCount() > 0) {
        const int last = GetCount() - 1;
        const CMFCToolBarButton& old = *buttons_[std::size_t(last)];
        std::unique_ptr<CMFCToolBarButton> button = old.clone();
        if (customizeId_ != 0 && !button->IsSeparator() && button->m_nID == customizeId_) {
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
            InsertButton(std::make_unique<CMFCToolBarButton>(id, GetDefaultImage(id)));
        }
    }
    if (customize) {
        InsertButton(std::move(customize));
        if (QAction* action = buttons_.back()->action())
            action->setVisible(customizeShown);
    }
}

bool CMFCToolBar::MoveButton(int from, CMFCToolBar* to, int at, bool copy)
{
    CMFCToolBarButton* button = GetButton(from);
    if (!button || !to)
        return false;
    std::unique_ptr<CMFCToolBarButton> moved = button->clone();
    if (!copy) {
        RemoveButton(from);
        if (to == this && at > from)
            --at;
    }
    to->InsertButton(std::move(moved), at);
    return true;
}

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
        if (vertical ? point.y() < box.center().y() : point.x() < box.center().x())
            return i;
    }
    return GetCount();
}

bool CMFCToolBar::SaveState(const QString& key, int, UINT id)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    if (!store.CreateKey(key + QStringLiteral("-ToolBar%1").arg(id == UINT(-1) ? GetDlgCtrlID() : id)))
        return false;
    const bool ok = store.Write(QStringLiteral("Buttons"), DockLayoutRecord::encodeButtons(buttonCommands())) &&
                    store.Write(QStringLiteral("Name"), GetWindowText());
    store.Close();
    return ok;
}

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
    if (store.Read(QStringLiteral("Name"), name) && !name.isEmpty())
        SetWindowText(name);
    store.Close();
    if (!found)
        return false;
    // A list with no command in it that is not empty is damaged: it is set
    // aside and the bar keeps its buttons.
    const std::vector<unsigned> commands = DockLayoutRecord::decodeButtons(buttons);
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
    if (frame_)
        frame_->SendMessage(AFX_WM_RESETTOOLBAR, WPARAM(resourceId_), 0);
    return true;
}

bool CMFCToolBar::IsUserDefined() const
{
    const UINT id = UINT(GetDlgCtrlID());
    return id >= AFX_IDW_FIRST_USER_TOOLBAR && id <= AFX_IDW_LAST_USER_TOOLBAR;
}

QString CMFCToolBar::GetWindowText() const { return toolBar() ? toolBar()->windowTitle() : QString(); }

void CMFCToolBar::SetWindowText(const QString& text)
{
    if (toolBar())
        toolBar()->setWindowTitle(text);
}

void CMFCToolBar::EnableQuickCustomization(bool enable) { shared().quickCustomization = enable; }
bool CMFCToolBar::IsQuickCustomization() { return shared().quickCustomization; }
void CMFCToolBar::SetCustomizeMode(bool on) { shared().customizeMode = on; }
bool CMFCToolBar::IsCustomizeMode() { return shared().customizeMode; }

CMFCToolBar* CMFCToolBar::FromScreenPoint(QPoint global)
{
    for (CMFCToolBar* bar : shared().bars) {
        QToolBar* widget = bar->widget() ? bar->toolBar() : nullptr;
        if (widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global)))
            return bar;
    }
    return nullptr;
}

void CMFCToolBar::InsertSeparator(int index)
{
    auto separator = std::make_unique<CMFCToolBarButton>();
    separator->m_nStyle = TBBS_SEPARATOR;
    InsertButton(std::move(separator), index);
}

bool CMFCToolBar::RemoveButton(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    QAction* action = buttons_[std::size_t(index)]->action();
    toolBar()->removeAction(action);
    action->deleteLater();
    buttons_.erase(buttons_.begin() + index);
    return true;
}

void CMFCToolBar::RemoveAllButtons()
{
    while (GetCount() > 0)
        RemoveButton(GetCount() - 1);
}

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
    if (CMFCToolBarButton* button = GetButton(index); button && button->action() && !button->IsSeparator())
        button->action()->setIcon(iconOf(images(), disabledImages(), button->m_iImage));
}

const CMFCToolBarImages& CMFCToolBar::disabledImages() const
{
    return locked_ ? ownDisabledImages_ : shared().disabledImages;
}

void CMFCToolBar::AdjustSizeImmediate(bool recalcLayout)
{
    QToolBar* bar = toolBar();
    if (!bar)
        return;
    fitSize(bar);
    if (bar->isWindow()) {
        const QRect area = workAreaOf(bar);
        if (!area.isEmpty() && bar->x() + bar->width() > area.right() + 1)
            bar->move(std::max(area.left(), area.right() + 1 - bar->width()), bar->y());
    }
    bar->updateGeometry();
    if (recalcLayout && frame_)
        frame_->RecalcLayout();
}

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
    CFrameWnd* target = m_bRouteCommandsViaFrame ? frame_ : DynamicDowncast<CFrameWnd>(GetOwner());
    OnUpdateCmdUI(target, m_bDisableIfNoHandler);
}

void CMFCToolBar::postCommand(UINT id)
{
    if (customizeId_ != 0 && id == customizeId_) {
        // The pane may rebuild the bar's buttons, the pressed one among them:
        // it opens once the button's signal has returned.
        const HWND handle = GetSafeHwnd();
        QTimer::singleShot(0, toolBar(), [handle] {
            if (auto* bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                bar->ShowCustomizePane();
        });
        return;
    }
    CWnd* target = m_bRouteCommandsViaFrame ? static_cast<CWnd*>(frame_) : GetOwner();
    // Posted: the command may destroy the bar or its button's action.
    if (target)
        target->PostMessage(WM_COMMAND, id, LPARAM(GetSafeHwnd()));
}

void CMFCToolBar::SetLockedSizes(CSize, CSize image)
{
    ownImages_.SetImageSize(image);
    toolBar()->setIconSize(QSize(image.cx, image.cy));
}

void CMFCToolBar::SetSizes(CSize button, CSize image)
{
    shared().buttonSize = button;
    shared().imageSize = image;
    shared().images.SetImageSize(image);
    for (CMFCToolBar* bar : shared().bars)
        if (!bar->locked_ && bar->widget())
            bar->toolBar()->setIconSize(QSize(image.cx, image.cy));
}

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

int CMFCToolBar::GetDefaultImage(UINT id)
{
    const auto found = shared().defaultImages.find(id);
    return found == shared().defaultImages.end() ? -1 : found->second;
}

void CMFCToolBar::SetDefaultImage(UINT id, int image) { shared().defaultImages[id] = image; }

const std::vector<CMFCToolBar*>& CMFCToolBar::GetAllToolbars() { return shared().bars; }

QString CMFCToolBar::CommandText(UINT id) { return tooltipOf(id); }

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

CMFCToolBar::CustomizePaneHook CMFCToolBar::setCustomizePaneHook(CustomizePaneHook hook)
{
    return std::exchange(customizePaneHook(), std::move(hook));
}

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
        auto at = commands.begin();
        for (auto earlier = original.begin(); earlier != place; ++earlier)
            if (const auto shown = std::find(commands.begin(), commands.end(), *earlier); shown != commands.end())
                at = shown + 1;
        commands.insert(at, chosen);
    }
    SetButtons(commands);
    AdjustLayout();
    AdjustSizeImmediate();
}

// The customise entry is the bar's last button, showing its text.
void CMFCToolBar::EnableCustomizeButton(bool enable, UINT customizeId, const QString& text)
{
    for (UINT id : {customizeId_, customizeId})
        if (const int index = id ? CommandToIndex(id) : -1; index >= 0)
            RemoveButton(index);
    customizeId_ = enable ? customizeId : 0;
    if (enable && customizeId != 0)
        InsertButton(std::make_unique<CMFCToolBarButton>(customizeId, -1, text));
}

// --- menu bar ------------------------------------------------------------

bool CMFCMenuBar::CreateEx(CFrameWnd* parent, unsigned, UINT id)
{
    frame_ = parent;
    QMenuBar* bar = parent ? parent->mainWindow()->menuBar() : new QMenuBar;
    if (!CWnd::CreateEx(bar, parent, id))
        return false;
    if (parent && parent->GetMenu())
        CreateFromMenu(parent->GetMenu(), true);
    return true;
}

QMenuBar* CMFCMenuBar::menuBar() const { return static_cast<QMenuBar*>(widget()); }

void CMFCMenuBar::CreateFromMenu(CMenu* menu, bool)
{
    menu_ = menu;
    ResetMenu();
}

void CMFCMenuBar::ResetMenu()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    if (!menu_ || !menu_->menu())
        return;
    bar->addActions(menu_->menu()->actions());
    addImages(menu_->menu());
}

bool CMFCMenuBar::OnDrawMenuImage(UINT id, QImage& image) const
{
    const int index = CMFCToolBar::GetDefaultImage(id);
    if (index < 0)
        return false;
    image = CMFCToolBar::GetMenuImages().image(index);
    if (image.isNull())
        image = CMFCToolBar::GetImages().image(index);
    return !image.isNull();
}

bool CMFCMenuBar::disabledMenuImage(UINT id, QImage& image) const
{
    const int index = CMFCToolBar::GetDefaultImage(id);
    if (index < 0)
        return false;
    image = CMFCToolBar::GetMenuImages().IsValid() ? CMFCToolBar::GetDisabledMenuImages().image(index)
                                                   : CMFCToolBar::GetDisabledImages().image(index);
    return !image.isNull();
}

void CMFCMenuBar::UpdateMenuImages()
{
    if (menu_ && menu_->menu())
        addImages(menu_->menu());
}

void CMFCMenuBar::addImages(QMenu* menu) const
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            addImages(action->menu());
            continue;
        }
        QImage image;
        const UINT id = CMenu::commandOf(action);
        if (!OnDrawMenuImage(id, image))
            continue;
        QIcon icon(QPixmap::fromImage(image));
        if (QImage off; disabledMenuImage(id, off))
            icon.addPixmap(QPixmap::fromImage(off), QIcon::Disabled);
        action->setIcon(icon);
    }
}
