#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"

#include "platform/afx/support/afx_fixture.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PenWindow : CWnd {
    std::vector<UINT> messages;
    POINTER_PEN_INFO down;
    int mouse = 0;
    bool OnPointerEnter(UINT) override { return messages.push_back(WM_POINTERENTER), true; }
    bool OnPointerDown(UINT id) override
    {
        messages.push_back(WM_POINTERDOWN);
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
    static qint64 runs = 0;
    return base + 0x100 * runs++;
}

} // namespace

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
    auto send = [&](QEvent::Type type, qreal pressure, Qt::MouseButtons buttons) {
        QTabletEvent event(type, &pen, local, global, pressure, 30, -20, 0, 90, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(send(QEvent::TabletPress, 0.5, Qt::LeftButton)) << "accepted: Qt makes no mouse event";
    EXPECT_TRUE(send(QEvent::TabletMove, 0.75, Qt::LeftButton));
    EXPECT_TRUE(send(QEvent::TabletRelease, 0, Qt::NoButton));
    EXPECT_EQ(wnd.messages, (std::vector<UINT>{WM_POINTERENTER, WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP}));
    EXPECT_EQ(wnd.down.pressure, 512u);
    EXPECT_EQ(wnd.down.tiltX, 30);
    EXPECT_EQ(wnd.down.tiltY, -20);
    EXPECT_EQ(wnd.down.rotation, 90u);
    EXPECT_EQ(wnd.down.ptPixelLocation, (CPoint{40, 50}));
    EXPECT_EQ(wnd.down.penFlags & PEN_FLAG_ERASER, 0u);
    EXPECT_TRUE(wnd.down.inContact);
    EXPECT_EQ(wnd.mouse, 0) << "no mouse message";
    EXPECT_EQ(wnd.down.pointerId, UINT(penId));

    QPointingDevice eraser(QStringLiteral("test eraser"), eraserId, QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Pressure, 1, 3);
    QTabletEvent erase(QEvent::TabletPress, &eraser, local, global, 1.0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                       Qt::LeftButton);
    QApplication::sendEvent(widget, &erase);
    POINTER_PEN_INFO info;
    ASSERT_TRUE(GetPointerPenInfo(UINT(eraserId), &info));
    EXPECT_EQ(info.pointerId, UINT(eraserId));
    EXPECT_NE(info.penFlags & PEN_FLAG_ERASER, 0u);
    EXPECT_EQ(info.pressure, 1024u);
}

namespace {

// A window that takes pointer messages in pre-translation and reads the
// pen's state there.
struct PreTranslatingPenWindow : CWnd {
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
        if (msg->message < WM_POINTERUPDATE || msg->message > WM_POINTERENTER)
            return false;
        POINTER_PEN_INFO info;
        UINT count = 0;
        const UINT id = GET_POINTERID_WPARAM(msg->wParam);
        const bool known = GetPointerPenInfo(id, &info) && GetPointerPenInfoHistory(id, &count, nullptr);
        seen.push_back({msg->message, msg->wParam, known ? info.pressure : 9999u, count});
        // The press and the moves are taken; enter and release go on.
        return msg->message == WM_POINTERDOWN || msg->message == WM_POINTERUPDATE;
    }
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
    send(QEvent::TabletMove, 0.75, Qt::NoButton);
    send(QEvent::TabletRelease, 0, Qt::NoButton);
    const UINT tip = POINTER_MESSAGE_FLAG_INCONTACT | POINTER_MESSAGE_FLAG_FIRSTBUTTON;
    struct Expected {
        UINT message;
        UINT pressure;
        bool tipDown;
    };
    const Expected expected[] = {{WM_POINTERENTER, 256, true},
                                 {WM_POINTERDOWN, 256, true},
                                 {WM_POINTERUPDATE, 512, true},
                                 {WM_POINTERUPDATE, 768, false},
                                 {WM_POINTERUP, 0, false}};
    ASSERT_EQ(wnd.seen.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& s = wnd.seen[i];
        EXPECT_EQ(s.message, expected[i].message) << i;
        EXPECT_EQ(s.pressure, expected[i].pressure) << i << ": the state of this message, not the one before";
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
