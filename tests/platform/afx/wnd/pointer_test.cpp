/*
 * Drives synthetic pen input into framework windows and plain Qt widgets and checks the outcome:
 * pointer messages where a window takes them, one ordinary mouse click where none does. Input goes
 * in by two routes. A QTabletEvent sent straight to a widget tests the translation into messages
 * alone, while QtPen feeds the window system interface and so also covers Qt's routing, the mouse
 * fallback and the focus. The test windows record what reaches them, and the tests compare those
 * records with the state GetPointerPenInfo gives for the pointer id. Ids outlive a test, so those
 * that check a pen's very first message draw fresh ones from unusedPointerId.
 */
#include "afx/dlg/dialog.h"
#include "afx/res/resources.h"
#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"

#include "platform/afx/support/afx_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabletEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Takes each pointer message it handles by returning true, so no mouse message should follow.
// push_back yields nothing, hence the comma expression that records the message and returns true
// in one statement.
struct PenWindow : CWnd {
    std::vector<UINT> messages;
    POINTER_PEN_INFO down;
    // Presses and moves share one counter, since the tests only ask that it stays 0.
    int mouse = 0;
    bool OnPointerEnter(UINT) override { return messages.push_back(WM_POINTERENTER), true; }
    bool OnPointerDown(UINT id) override
    {
        messages.push_back(WM_POINTERDOWN);
        // The state is copied during the press itself. Read after the whole stroke it would show
        // the release, with pressure 0, instead of the press the test checks.
        GetPointerPenInfo(id, &down);
        return true;
    }
    bool OnPointerUpdate(UINT) override { return messages.push_back(WM_POINTERUPDATE), true; }
    bool OnPointerUp(UINT) override { return messages.push_back(WM_POINTERUP), true; }
    void OnLButtonDown(UINT, CPoint) override { ++mouse; }
    void OnMouseMove(UINT, CPoint) override { ++mouse; }
};

// The pen table keeps every pointer it met for the process, and only a new
// one enters: each run takes ids no run before it used.
qint64 unusedPointerId(qint64 base)
{
    // The counter is shared by all callers and the step of 0x100 is wider than the gaps between
    // the bases passed in. With the first calls of a process, 4242 stays 4242, and 4243 becomes
    // 4243 + 256 = 4499. A repeat of the test in the same process goes on from there and meets no
    // id again.
    static qint64 runs = 0;
    return base + 0x100 * runs++;
}

} // namespace

// The events go directly to the widget, past Qt's platform input, so the accepted flag is the
// whole answer: it tells Qt whether a mouse event is still wanted.
TEST(Pointer, TabletPressArrivesAsPointerMessagesWithPressureAndTilt)
{
    AfxTest::ThreadScope scope;
    PenWindow wnd;
    auto* widget = new QWidget;
    widget->resize(200, 200);
    ASSERT_TRUE(wnd.CreateEx(widget));
    widget->show();
    const qint64 penId = unusedPointerId(4242), eraserId = unusedPointerId(4243);
    QPointingDevice pen(
        QStringLiteral("test pen"), penId, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt |
            QInputDevice::Capability::YTilt | QInputDevice::Capability::Rotation,
        1, 3);
    const QPointF local(40, 50);
    const QPointF global = widget->mapToGlobal(local);
    // Returns whether the widget accepted the event. The flag is cleared before sending, so a true
    // result can only come from the handling and not from the event's initial state.
    auto send = [&](QEvent::Type type, qreal pressure, Qt::MouseButtons buttons) {
        // The numbers after the pressure are tilt 30 and -20, tangential pressure 0, rotation 90
        // and height 0. A move names no button as its cause, though the held ones are still in
        // buttons.
        QTabletEvent event(type, &pen, local, global, pressure, 30, -20, 0, 90, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(send(QEvent::TabletPress, 0.5, Qt::LeftButton)) << "accepted: Qt makes no mouse event";
    EXPECT_TRUE(send(QEvent::TabletMove, 0.75, Qt::LeftButton));
    EXPECT_TRUE(send(QEvent::TabletRelease, 0, Qt::NoButton));
    // Three events make four messages: the id is new, so the press yields the enter first and then
    // the down.
    EXPECT_EQ(wnd.messages, (std::vector<UINT>{WM_POINTERENTER, WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP}));
    // Pressure goes from Qt's 0 to 1 onto a scale of 0 to 1024, so 0.5 becomes 512. The later move
    // at 0.75 would have left 768 here.
    EXPECT_EQ(wnd.down.pressure, 512u);
    EXPECT_EQ(wnd.down.tiltX, 30);
    EXPECT_EQ(wnd.down.tiltY, -20);
    EXPECT_EQ(wnd.down.rotation, 90u);
    EXPECT_EQ(wnd.down.ptPixelLocation, (CPoint{40, 50}));
    EXPECT_EQ(wnd.down.penFlags & PEN_FLAG_ERASER, 0u);
    EXPECT_TRUE(wnd.down.inContact);
    EXPECT_EQ(wnd.mouse, 0) << "no mouse message";
    EXPECT_EQ(wnd.down.pointerId, UINT(penId));

    // The device type is the same Stylus as the pen's. The pointer type is what differs, and it
    // has to be what sets the eraser flag.
    QPointingDevice eraser(QStringLiteral("test eraser"), eraserId, QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Pressure, 1, 3);
    QTabletEvent erase(QEvent::TabletPress, &eraser, local, global, 1.0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                       Qt::LeftButton);
    QApplication::sendEvent(widget, &erase);
    POINTER_PEN_INFO info;
    // Asked after the send has returned: a pointer's last state stays readable by its id outside a
    // message handler. Full pressure, 1.0, gives the top of the scale, 1024.
    ASSERT_TRUE(GetPointerPenInfo(UINT(eraserId), &info));
    EXPECT_EQ(info.pointerId, UINT(eraserId));
    EXPECT_NE(info.penFlags & PEN_FLAG_ERASER, 0u);
    EXPECT_EQ(info.pressure, 1024u);
}

namespace {

// A window that takes pointer messages in pre-translation and reads the
// pen's state there.
struct PreTranslatingPenWindow : CWnd {
    // A copy of what could be read while one message was being pre-translated. It has to be taken
    // there, as the next message of the same pointer replaces the state.
    struct Seen {
        UINT message;
        WPARAM wParam;
        UINT pressure;
        UINT history;
    };
    std::vector<Seen> seen;
    std::vector<UINT> delivered;
    bool PreTranslateMessage(MSG* msg) override
    {
        // Relies on the order of the message numbers: update, down, up and enter lie in this
        // range, and leave comes just after it and is passed over.
        if (msg->message < WM_POINTERUPDATE || msg->message > WM_POINTERENTER)
            return false;
        POINTER_PEN_INFO info;
        UINT count = 0;
        const UINT id = GET_POINTERID_WPARAM(msg->wParam);
        // With a null buffer the history call only reports how many entries there are. Both calls
        // must succeed for the pointer to count as known.
        const bool known = GetPointerPenInfo(id, &info) && GetPointerPenInfoHistory(id, &count, nullptr);
        // 9999 lies outside the 0 to 1024 scale, so a failed lookup cannot pass for an expected
        // pressure.
        seen.push_back({msg->message, msg->wParam, known ? info.pressure : 9999u, count});
        // The press and the moves are taken; enter and release go on.
        return msg->message == WM_POINTERDOWN || msg->message == WM_POINTERUPDATE;
    }
    // All four are recorded, although the down and the updates are taken earlier: one that slipped
    // through would show up in the list and fail the comparison.
    bool OnPointerEnter(UINT) override { return delivered.push_back(WM_POINTERENTER), true; }
    bool OnPointerDown(UINT) override { return delivered.push_back(WM_POINTERDOWN), true; }
    bool OnPointerUpdate(UINT) override { return delivered.push_back(WM_POINTERUPDATE), true; }
    bool OnPointerUp(UINT) override { return delivered.push_back(WM_POINTERUP), true; }
};

} // namespace

TEST(Pointer, PreTranslationSeesEachMessagesOwnStateAndFlags)
{
    AfxTest::ThreadScope scope;
    PreTranslatingPenWindow wnd;
    auto* widget = new QWidget;
    widget->resize(200, 200);
    ASSERT_TRUE(wnd.CreateEx(widget));
    widget->show();
    const qint64 penId = unusedPointerId(4250);
    QPointingDevice pen(QStringLiteral("pre-translated pen"), penId, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1, 3);
    // The event has to come back accepted whether pre-translation took its message or a handler
    // did.
    auto send = [&](QEvent::Type type, qreal pressure, Qt::MouseButtons buttons) {
        const QPointF local(30, 40);
        QTabletEvent event(type, &pen, local, widget->mapToGlobal(local), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
        EXPECT_TRUE(event.isAccepted());
    };
    send(QEvent::TabletPress, 0.25, Qt::LeftButton);
    send(QEvent::TabletMove, 0.5, Qt::LeftButton);
    // Pressure without a button: the contact flags must follow the buttons, not the pressure, so
    // this move reads 768 and still counts as tip up.
    send(QEvent::TabletMove, 0.75, Qt::NoButton);
    send(QEvent::TabletRelease, 0, Qt::NoButton);
    // The flag check asks for both bits together, so tipDown is false as soon as one of them is
    // clear.
    const UINT tip = POINTER_MESSAGE_FLAG_INCONTACT | POINTER_MESSAGE_FLAG_FIRSTBUTTON;
    struct Expected {
        UINT message;
        UINT pressure;
        bool tipDown;
    };
    // Five messages for four events. The enter is made from the press, so it already carries the
    // press's pressure, 0.25 * 1024 = 256, and its contact flags.
    const Expected expected[] = {{WM_POINTERENTER, 256, true},
                                 {WM_POINTERDOWN, 256, true},
                                 {WM_POINTERUPDATE, 512, true},
                                 {WM_POINTERUPDATE, 768, false},
                                 {WM_POINTERUP, 0, false}};
    // Fatal on a mismatch, because the loop below indexes seen by the expected count.
    ASSERT_EQ(wnd.seen.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& s = wnd.seen[i];
        EXPECT_EQ(s.message, expected[i].message) << i;
        EXPECT_EQ(s.pressure, expected[i].pressure) << i << ": the state of this message, not the one before";
        // A history of 1 is the current state alone: moves sent one at a time are not merged.
        EXPECT_EQ(s.history, 1u) << i;
        EXPECT_EQ(GET_POINTERID_WPARAM(s.wParam), UINT(penId)) << i;
        EXPECT_TRUE(IS_POINTER_FLAG_SET_WPARAM(s.wParam, POINTER_MESSAGE_FLAG_PRIMARY)) << i;
        EXPECT_EQ(IS_POINTER_FLAG_SET_WPARAM(s.wParam, tip), expected[i].tipDown) << i;
    }
    EXPECT_TRUE(IS_POINTER_FLAG_SET_WPARAM(wnd.seen[0].wParam, POINTER_MESSAGE_FLAG_NEW));
    EXPECT_EQ(wnd.delivered, (std::vector<UINT>{WM_POINTERENTER, WM_POINTERUP}))
        << "a message pre-translation takes is not delivered";
    wnd.DestroyWindow();
}

namespace {

// A pen on Qt's own input path: tablet events handed to the window system
// interface for a shown window, which Qt routes as a tablet's (and of
// which it would make its own mouse events on X11 and Wayland).
struct QtPen {
    // The id is fixed, so from the second QtPen in a process on, the pointer is no longer new.
    // Tests that use this pen therefore check presses, clicks and focus, and do not count enters.
    QtPen()
        : device(QStringLiteral("qt pen"), 4260, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3)
    {
    }
    // Puts the pen at a point of widget with the given buttons held. Qt compares buttons with
    // those of the call before to decide between press, move and release, so a press needs an
    // earlier call without the button. The widget's window must have been shown, as its native
    // window handle receives the event.
    void at(const QWidget* widget, QPoint local, Qt::MouseButtons buttons, qreal pressure)
    {
        const QWidget* top = widget->window();
        const QPointF global = widget->mapToGlobal(QPointF(local));
        QWindowSystemInterface::handleTabletEvent(top->windowHandle(), time, &device, top->mapFromGlobal(global),
                                                  global, buttons, pressure, 0, 0, 0, 0, 0, Qt::NoModifier);
        // Delivers the queued event before returning, so callers can check the direct results at
        // once.
        QWindowSystemInterface::flushWindowSystemEvents();
        time += 20;
    }
    // Hovers to the point, presses the button and lifts it again, far in
    // time from the tap before (no double click).
    void tap(const QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        // Five seconds is far beyond the double click interval. From the initial 100000 the first
        // tap hovers at 105000, presses at 105020 and lifts at 105040.
        time += 5000;
        at(widget, local, Qt::NoButton, 0);
        // Only the left button stands for the tip on the surface. A side button is pressed in the
        // air, so its pressure stays 0.
        at(widget, local, button, button == Qt::LeftButton ? 0.5 : 0);
        at(widget, local, Qt::NoButton, 0);
    }
    QPointingDevice device;
    ulong time = 100000;
};

// Counts the mouse presses and releases the widgets get.
struct MouseCount : QObject {
    // Null entries are skipped, so a caller can pass a second widget conditionally. Qt drops the
    // filter when this object is destroyed, which keeps the counts of one case out of the next.
    explicit MouseCount(std::initializer_list<QWidget*> watched)
    {
        for (QWidget* w : watched)
            if (w)
                w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        releases += event->type() == QEvent::MouseButtonRelease;
        // Counted but passed on: the widget must still get its click.
        return false;
    }
    int presses = 0;
    int releases = 0;
};

Resources::DialogTemplate buttonsTemplate()
{
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("ペン");
    t.rect = QRect(0, 0, 160, 60);
    t.controls.push_back({1001, QStringLiteral("BUTTON"), QStringLiteral("実行"), 0, {7, 7, 60, 14}, {}});
    t.controls.push_back({1002, QStringLiteral("CHECKBOX"), QStringLiteral("使う"), 0, {7, 30, 60, 10}, {}});
    return t;
}

} // namespace

// A pen tap that no window takes is a mouse click, through Qt's own mouse
// path, once: on a dialog's controls, a menu bar and its menu, a toolbar, a
// tab strip, a list, a scroll bar inside a framework window, and on a
// widget under no framework window at all.
TEST(Pointer, APenTapNoWindowTakesClicksTheWidgetUnderThePenOnce)
{
    AfxTest::ThreadScope scope;
    QtPen pen;

    CDialog dialog(buttonsTemplate(), nullptr);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(true);
    auto* push = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(1001)->widget());
    auto* check = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(1002)->widget());
    ASSERT_TRUE(push && check);

    CWnd host;
    auto* hostWidget = new QWidget;
    ASSERT_TRUE(host.CreateEx(hostWidget));
    auto* layout = new QVBoxLayout(hostWidget);
    auto* menuBar = new QMenuBar;
    QMenu* menu = menuBar->addMenu(QStringLiteral("ファイル"));
    QAction* save = menu->addAction(QStringLiteral("保存"));
    layout->setMenuBar(menuBar);
    auto* toolBar = new QToolBar;
    QAction* tool = toolBar->addAction(QStringLiteral("塗り"));
    layout->addWidget(toolBar);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("a0001"));
    tabs->addTab(QStringLiteral("a0002"));
    layout->addWidget(tabs);
    auto* row = new QHBoxLayout;
    auto* list = new QTreeWidget;
    list->setHeaderHidden(true);
    // Three rows, as the click case takes the last one and the double click later takes the middle
    // one.
    for (const char* name : {"A", "B", "C"})
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(name)}));
    row->addWidget(list);
    auto* scroll = new QScrollBar(Qt::Vertical);
    scroll->setRange(0, 100);
    scroll->setPageStep(10);
    row->addWidget(scroll);
    layout->addLayout(row);
    hostWidget->resize(360, 320);
    hostWidget->show();

    // No CWnd is attached to this button, so no framework window stands between the pen and Qt.
    QPushButton plain(QStringLiteral("外"));
    plain.resize(80, 30);
    plain.show();
    // The tap points come from the laid out geometry, and the pen needs native windows to send to,
    // so everything has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hostWidget) && QTest::qWaitForWindowExposed(dialog.widget()) &&
                QTest::qWaitForWindowExposed(&plain));

    int pushed = 0, checked = 0, menuShown = 0, saved = 0, tooled = 0, tabbed = 0, scrolled = 0, plained = 0;
    QObject::connect(push, &QAbstractButton::clicked, [&] { ++pushed; });
    QObject::connect(check, &QAbstractButton::clicked, [&] { ++checked; });
    QObject::connect(menu, &QMenu::aboutToShow, [&] { ++menuShown; });
    QObject::connect(save, &QAction::triggered, [&] { ++saved; });
    QObject::connect(tool, &QAction::triggered, [&] { ++tooled; });
    QObject::connect(tabs, &QTabBar::currentChanged, [&] { ++tabbed; });
    QObject::connect(scroll, &QAbstractSlider::actionTriggered, [&] { ++scrolled; });
    QObject::connect(&plain, &QAbstractButton::clicked, [&] { ++plained; });

    // One target: done is polled until the click has had its effect, then count must be exactly 1,
    // which catches a click delivered twice.
    struct Case {
        const char* name;
        std::function<QWidget*()> widget; // made when the case runs (a menu only once it shows)
        std::function<QPoint(QWidget*)> point;
        std::function<bool()> done;
        std::function<int()> count;
    };
    const auto centre = [](QWidget* w) { return w->rect().center(); };
    // The order matters: the menu entry can be tapped only because the case before it left the
    // menu open. The check box is tapped 6 pixels from its left edge, on the box itself. The list
    // row has no signal to count, so its count is a constant 1 and the press and release counts do
    // the work. The scroll bar is tapped 40 pixels above its end, in the trough beyond the slider.
    const Case cases[] = {
        {"dialog push button", [&] { return push; }, centre, [&] { return pushed > 0; }, [&] { return pushed; }},
        {"dialog check box", [&] { return check; }, [](QWidget* w) { return QPoint(6, w->height() / 2); },
         [&] { return checked > 0; }, [&] { return checked; }},
        {"menu bar item", [&] { return menuBar; },
         [&](QWidget*) { return menuBar->actionGeometry(menu->menuAction()).center(); },
         [&] { return menu->isVisible(); }, [&] { return menuShown; }},
        {"menu entry", [&] { return menu; }, [&](QWidget*) { return menu->actionGeometry(save).center(); },
         [&] { return saved > 0; }, [&] { return saved; }},
        {"toolbar button", [&] { return toolBar->widgetForAction(tool); }, centre, [&] { return tooled > 0; },
         [&] { return tooled; }},
        {"tab", [&] { return tabs; }, [&](QWidget*) { return tabs->tabRect(1).center(); },
         [&] { return tabs->currentIndex() == 1; }, [&] { return tabbed; }},
        {"list row", [&] { return list->viewport(); },
         [&](QWidget*) { return list->visualItemRect(list->topLevelItem(2)).center(); },
         [&] { return list->currentItem() == list->topLevelItem(2); }, [&] { return 1; }},
        {"scroll bar", [&] { return scroll; }, [&](QWidget* w) { return QPoint(w->width() / 2, w->height() - 40); },
         [&] { return scroll->value() > 0; }, [&] { return scrolled; }},
        {"widget of no framework window", [&] { return &plain; }, centre, [&] { return plained > 0; },
         [&] { return plained; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = c.widget();
        ASSERT_NE(target, nullptr);
        // A menu bar's release goes to the menu its press opened.
        MouseCount mouse({target, target == menuBar ? menu : nullptr});
        pen.tap(target, c.point(target));
        EXPECT_TRUE(AfxTest::runUntil(c.done, 2000));
        // Lets a late second click arrive before the counts are read; stopping at the first effect
        // would miss it.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.count(), 1) << "once";
        // A second press would mean that Qt made its own mouse event besides the one for the
        // untaken pen message.
        EXPECT_EQ(mouse.presses, 1);
        EXPECT_EQ(mouse.releases, 1);
    }
    // The range starts at 0 and a page is 10, so a doubled press would have ended at 20.
    EXPECT_EQ(scroll->value(), 10) << "one page";

    // Two taps that qualify are a double click.
    int doubled = 0;
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, [&] { ++doubled; });
    const QPoint second = list->visualItemRect(list->topLevelItem(1)).center();
    pen.tap(list->viewport(), second);
    // Sent with at and not with tap, whose five second gap would rule out a double click. The two
    // presses are 40 ms apart, at the same point.
    pen.at(list->viewport(), second, Qt::LeftButton, 0.5);
    pen.at(list->viewport(), second, Qt::NoButton, 0);
    EXPECT_TRUE(AfxTest::runUntil([&] { return doubled > 0; }, 2000));
    EXPECT_EQ(doubled, 1);
    host.DestroyWindow();
    dialog.DestroyWindow();
}

namespace {

// A framework window that takes no pointer message and records the flags
// of the presses and the mouse it gets instead.
struct MouseWindow : CWnd {
    std::vector<std::string> seen;
    std::vector<WPARAM> downs;
    // Starts true so that the side button cases, which expect false, fail unless a press really
    // arrived and was looked up.
    bool inContact = true;
    bool PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_POINTERDOWN) {
            downs.push_back(msg->wParam);
            POINTER_PEN_INFO info;
            inContact = GetPointerPenInfo(GET_POINTERID_WPARAM(msg->wParam), &info) && info.inContact;
        }
        // Looks without taking: the press goes on, and as no handler here takes it, the mouse
        // messages follow.
        return false;
    }
    void OnLButtonDown(UINT, CPoint) override { seen.push_back("ldown"); }
    void OnLButtonUp(UINT, CPoint) override { seen.push_back("lup"); }
    void OnRButtonDown(UINT, CPoint) override { seen.push_back("rdown"); }
    void OnRButtonUp(UINT, CPoint) override { seen.push_back("rup"); }
    void OnContextMenu(CWnd*, CPoint) override { seen.push_back("menu"); }
};

} // namespace

// A side button pressed while the pen hovers is no tip contact: its
// WM_POINTERDOWN has no first button, and left to the system it is a right
// click with its context menu. The tip is the left button.
TEST(Pointer, TheSideButtonIsARightClickAndOnlyTheTipIsTheFirstButton)
{
    AfxTest::ThreadScope scope;
    struct Case {
        Qt::MouseButton button;
        std::vector<std::string> seen;
        bool first;
    };
    // Both the middle and the right button of Qt count as the pen's side button, and must give the
    // same right click.
    const Case cases[] = {{Qt::MiddleButton, {"rdown", "rup", "menu"}, false},
                          {Qt::RightButton, {"rdown", "rup", "menu"}, false},
                          {Qt::LeftButton, {"ldown", "lup"}, true}};
    QtPen pen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MouseWindow wnd;
        auto* widget = new QWidget;
        widget->resize(200, 150);
        ASSERT_TRUE(wnd.CreateEx(widget));
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        // Each window elsewhere: no two taps are one double click.
        widget->move(int(&c - cases) * 250, 0);
        pen.tap(widget, {50, 60}, c.button);
        EXPECT_TRUE(AfxTest::runUntil([&] { return wnd.seen.size() >= c.seen.size(); }, 2000));
        QCoreApplication::processEvents();
        // Linux shows a context menu at the press, the system at the release.
        std::vector<std::string> seen = wnd.seen;
        // Sorting both sides makes the place of the menu message irrelevant, while a missing or
        // extra message still fails.
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> expected = c.seen;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        ASSERT_EQ(wnd.downs.size(), 1u);
        EXPECT_EQ(IS_POINTER_FLAG_SET_WPARAM(wnd.downs[0], POINTER_MESSAGE_FLAG_FIRSTBUTTON), c.first);
        EXPECT_EQ(IS_POINTER_FLAG_SET_WPARAM(wnd.downs[0], POINTER_MESSAGE_FLAG_INCONTACT), c.first);
        // Each press has exactly one of the two button flags here: the tip the first, a side
        // button the second.
        EXPECT_EQ(IS_POINTER_FLAG_SET_WPARAM(wnd.downs[0], POINTER_MESSAGE_FLAG_SECONDBUTTON), !c.first);
        EXPECT_EQ(wnd.inContact, c.first);
        wnd.DestroyWindow();
    }

    // The tip pressed with a side button held: both buttons, in contact,
    // the barrel flag; left to the system it is the right click with its
    // context menu (a list's menu by pen), never a left press.
    MouseWindow wnd;
    auto* widget = new QWidget;
    widget->resize(200, 150);
    widget->move(0, 300);
    ASSERT_TRUE(wnd.CreateEx(widget));
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    pen.at(widget, {40, 40}, Qt::NoButton, 0);
    // Both buttons go down in one step after a hover without any, so there is a single press
    // message that carries them together.
    pen.at(widget, {40, 40}, Qt::LeftButton | Qt::MiddleButton, 0.5);
    ASSERT_EQ(wnd.downs.size(), 1u);
    EXPECT_TRUE(IS_POINTER_FLAG_SET_WPARAM(wnd.downs[0], POINTER_MESSAGE_FLAG_FIRSTBUTTON |
                                                             POINTER_MESSAGE_FLAG_SECONDBUTTON |
                                                             POINTER_MESSAGE_FLAG_INCONTACT));
    POINTER_PEN_INFO info;
    // The pen is still down at this point, so the state read is the press's own. It has to be read
    // before the release below replaces it.
    ASSERT_TRUE(GetPointerPenInfo(GET_POINTERID_WPARAM(wnd.downs[0]), &info));
    EXPECT_NE(info.penFlags & PEN_FLAG_BARREL, 0u);
    pen.at(widget, {40, 40}, Qt::NoButton, 0);
    EXPECT_TRUE(AfxTest::runUntil([&] { return wnd.seen.size() >= 3; }, 2000));
    QCoreApplication::processEvents();
    std::vector<std::string> seen = wnd.seen;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"menu", "rdown", "rup"}));
    wnd.DestroyWindow();
}

// A pen press the window takes makes no mouse press, yet it gives the focus
// as a click would: to a window that takes the focus by a click, not to one
// that takes none. A pen hovering over that window gives it none.
TEST(Pointer, APressTheWindowTakesGivesTheFocusAsAClick)
{
    AfxTest::ThreadScope scope;
    QtPen pen;
    QWidget top;
    auto* edit = new QLineEdit(&top);
    auto* clicked = new QWidget(&top);
    auto* unfocused = new QWidget(&top);
    edit->setGeometry(0, 0, 100, 30);
    clicked->setGeometry(120, 0, 100, 100);
    unfocused->setGeometry(240, 0, 100, 100);
    clicked->setFocusPolicy(Qt::StrongFocus);
    unfocused->setFocusPolicy(Qt::NoFocus);
    PenWindow focusing, plain;
    ASSERT_TRUE(focusing.CreateEx(clicked));
    ASSERT_TRUE(plain.CreateEx(unfocused));
    top.resize(360, 120);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top) && QTest::qWaitForWindowActive(&top));
    // The focus starts on a third widget, so that both outcomes can be seen: it stays there, or it
    // moves to the pressed window.
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    pen.tap(unfocused, {20, 20});
    // Shows that the window did get the press, so the unchanged focus comes from its policy and
    // not from lost input.
    EXPECT_EQ(std::count(plain.messages.begin(), plain.messages.end(), WM_POINTERDOWN), 1);
    EXPECT_TRUE(edit->hasFocus()) << "a window that takes no focus leaves it";
    // Moves over the window without a button, ending where the tap below lands.
    for (const QPoint at : {QPoint(10, 10), QPoint(30, 40), QPoint(60, 70), QPoint(20, 20)})
        pen.at(clicked, at, Qt::NoButton, 0);
    // Without this, a hover that never reached the window would pass the focus check too.
    EXPECT_GT(std::count(focusing.messages.begin(), focusing.messages.end(), WM_POINTERUPDATE), 0);
    EXPECT_TRUE(edit->hasFocus()) << "a hover leaves it";
    pen.tap(clicked, {20, 20});
    EXPECT_EQ(std::count(focusing.messages.begin(), focusing.messages.end(), WM_POINTERDOWN), 1);
    // The counter also covers mouse moves, so neither the hover nor the tap may have produced one.
    EXPECT_EQ(focusing.mouse, 0) << "no mouse input of the taken press";
    EXPECT_TRUE(clicked->hasFocus()) << "as a click gives it";
    focusing.DestroyWindow();
    plain.DestroyWindow();
}

// A pen that goes from one window to another enters each, and the one it
// comes back to again; only its first message anywhere is new.
TEST(Pointer, APenEntersEachWindowItComesOver)
{
    AfxTest::ThreadScope scope;
    PenWindow left, right;
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    auto* a = new QWidget;
    auto* b = new QWidget;
    row->addWidget(a);
    row->addWidget(b);
    top->resize(400, 200);
    ASSERT_TRUE(left.CreateEx(a));
    ASSERT_TRUE(right.CreateEx(b));
    top->show();
    QPointingDevice pen(QStringLiteral("roaming pen"), 4871, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 3);
    std::vector<WPARAM> enters;
    // A move with no button and no pressure, sent directly to the given widget, so the widget and
    // not the screen position decides which window the pen is over.
    const auto hover = [&](QWidget* over) {
        const QPointF local(20, 20);
        QTabletEvent event(QEvent::TabletMove, &pen, local, over->mapToGlobal(local), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::NoButton, Qt::NoButton);
        QApplication::sendEvent(over, &event);
    };
    // The second hover over the same window must not enter again; the last one, after the visit to
    // the other window, must.
    hover(a);
    hover(a);
    hover(b);
    hover(a);
    const auto count = [](const PenWindow& w) {
        return std::count(w.messages.begin(), w.messages.end(), WM_POINTERENTER);
    };
    // Of the moves a, a, b, a, the first and the last enter the left window and the third enters
    // the right one.
    EXPECT_EQ(count(left), 2);
    EXPECT_EQ(count(right), 1);
    // All three moves over the left window also arrive as updates: an enter comes in addition to
    // the move that caused it and does not replace it.
    EXPECT_EQ(std::count(left.messages.begin(), left.messages.end(), WM_POINTERUPDATE), 3);
}
