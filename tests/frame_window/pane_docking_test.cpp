// Panes dragged by their captions in the real main frame, through Qt's own
// input path (mouse events to the shown windows): the colour picker, alone
// in the left-hand column at a first start, dropped over the right-hand
// column docks beside a pane there or as a tab on its caption, with the
// place shown while it is dragged; let go elsewhere it floats inside the
// work area with its caption, moves by it and docks again. Every docked
// pane keeps its caption with its name throughout.
#include "frame_fixture.h"

#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "support/event_pump.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <string>

namespace Kestrova::FrameTest {
namespace {

class PaneDocking : public FrameFixture, public testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(GetParam());
        Kestrova::Test::settleEvents(20);
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea) << "the picker starts at the left";
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::RightDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::RightDockWidgetArea);
    }
    QMainWindow* main() const { return frame->mainWindow(); }
    QDockWidget* picker() const { return frame->GetColorPanel()->dockWidget(); }
    QDockWidget* navigator() const { return frame->GetNavigatorPanel()->dockWidget(); }
    QDockWidget* build() const { return frame->d().buildPanel->dockWidget(); }
    // The window a dock stands in: the main frame's, or its floating one.
    static QWidget* windowOf(QDockWidget* dock) { return dock->window(); }
    QString name(const char* what) const
    {
        return QStringLiteral("dock-%1-%2x%3")
            .arg(QLatin1String(what))
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

    // A left-button drag from a point of dock's caption to a point of the
    // main window, the events going to the window pressed in (as the
    // system's implicit grab sends them); during is called over the target.
    void drag(QDockWidget* dock, QPoint inMain, const std::function<void()>& during = {})
    {
        QWidget* pressed = windowOf(dock);
        QWindow* window = pressed->windowHandle();
        ASSERT_NE(window, nullptr);
        // The pointer's path on the screen; the window it was pressed in
        // may move under it.
        const QPoint from = dock->mapToGlobal(QPoint(40, captionHeight(dock) / 2));
        const QPoint to = main()->mapToGlobal(inMain);
        const auto send = [&](QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
            QWindowSystemInterface::handleMouseEvent(window, pressed->mapFromGlobal(at), at, buttons, button, type);
            Kestrova::Test::settleEvents(1);
        };
        send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        for (int step = 1; step <= 8; ++step)
            send(from + (to - from) * step / 8, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        if (during)
            during();
        send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        Kestrova::Test::settleEvents(20);
    }
    static int captionHeight(QDockWidget* dock) { return dock->widget()->geometry().top(); }
    // The place the drop place shows, in the main window's coordinates;
    // empty when none shows. It is a window of its own, so that the dragged
    // pane's window never hides it.
    QRect dropPlace() const
    {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->objectName() == QStringLiteral("PaneDropPlace") && shown->isVisible())
                return QRect(main()->mapFromGlobal(shown->geometry().topLeft()), shown->size());
        return {};
    }
    // Every shown dock, docked or floating, has its caption with its name,
    // and no docked one lies over another or out of the window.
    void captionsAndPlaces(const char* when) const
    {
        std::vector<QDockWidget*> docked;
        for (QDockWidget* dock : frame->widget()->findChildren<QDockWidget*>()) {
            if (!dock->isVisible() || dock->visibleRegion().isEmpty())
                continue; // hidden, or a tab behind the front one
            const std::string what = std::string(when) + ": " + dock->windowTitle().toStdString();
            const QWidget* bar = dock->titleBarWidget();
            const auto* text = bar ? bar->findChild<QLabel*>(QStringLiteral("caption")) : nullptr;
            EXPECT_TRUE(text && text->isVisible() && text->text() == dock->windowTitle()) << what << ": no caption";
            EXPECT_GT(captionHeight(dock), 0) << what;
            if (dock->parentWidget() == main() && !dock->isFloating())
                docked.push_back(dock);
        }
        for (QDockWidget* a : docked) {
            EXPECT_TRUE(main()->rect().contains(a->geometry())) << when << ": " << a->windowTitle().toStdString();
            for (QDockWidget* b : docked)
                if (a != b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << when << ": " << a->windowTitle().toStdString() << " covers "
                        << b->windowTitle().toStdString();
                }
        }
    }
    // A floating window lies inside its screen's work area.
    static void insideWorkArea(QWidget* window, const char* when)
    {
        ASSERT_TRUE(window->isWindow()) << when;
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << when << ": (" << window->frameGeometry().x() << ", " << window->frameGeometry().y() << ") "
            << window->frameGeometry().width() << " x " << window->frameGeometry().height() << " outside "
            << area.width() << " x " << area.height();
    }
    void grabFloating(QWidget* window, const char* what) const
    {
        window->grab().save(grab(name(what)).replace(QStringLiteral(".png"), QStringLiteral("-window.png")));
    }
};

TEST_P(PaneDocking, DroppedOnAPaneOfTheRightColumnTheyDockBesideItOrAsATab)
{
    // The lower half of the navigator's body: below it, the place shown.
    const QRect nav = navigator()->geometry();
    const QPoint below(nav.center().x(), nav.bottom() - nav.height() / 4);
    drag(picker(), below, [&] {
        const QRect shown = dropPlace();
        ASSERT_FALSE(shown.isEmpty()) << "no drop place while dragging";
        EXPECT_TRUE(shown.contains(below));
        EXPECT_TRUE(nav.contains(shown)) << "the place lies in the navigator's half";
        EXPECT_LE(shown.height(), nav.height() / 2 + 1);
        grab(name("beside-dragging"));
    });
    EXPECT_TRUE(dropPlace().isEmpty()) << "the place goes with the drag";
    ASSERT_FALSE(picker()->isFloating());
    EXPECT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    EXPECT_EQ(picker()->x(), navigator()->x()) << "in the navigator's column";
    EXPECT_GT(picker()->y(), navigator()->y()) << "below it";
    EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).isEmpty());
    grab(name("beside"));
    captionsAndPlaces("beside the navigator");

    // On the build pane's caption: a tab of it.
    const QRect top = build()->geometry();
    drag(picker(), QPoint(top.center().x(), top.top() + captionHeight(build()) / 2), [&] {
        const QRect shown = dropPlace();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.contains(top)) << "the whole pane takes the tab";
    });
    EXPECT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "a tab of the build pane";
    grab(name("tabbed"));
    captionsAndPlaces("tabbed with the build pane");

    // Out of the group again: the build pane, alone, has its full caption.
    const QRect lower = navigator()->geometry();
    drag(picker(), QPoint(lower.center().x(), lower.bottom() - 10));
    EXPECT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty());
    EXPECT_EQ(build()->titleBarWidget()->objectName(), QStringLiteral("PaneCaption"));
    EXPECT_EQ(captionHeight(build()), captionHeight(navigator()));
    captionsAndPlaces("out of the group");
}

TEST_P(PaneDocking, LetGoElsewhereTheyFloatInsideTheWorkAreaMoveByTheCaptionAndDockAgain)
{
    // Let go in the client area away from its edges, where the pane would
    // reach past the screen (it is smaller than the window).
    const QRect client = main()->centralWidget()->geometry();
    const QPoint away = client.center() + QPoint(client.width() / 8, client.height() / 8);
    drag(picker(), away, [&] { EXPECT_TRUE(dropPlace().isEmpty()) << "no place to dock there"; });
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    QWidget* floating = windowOf(picker());
    ASSERT_NE(floating, frame->widget());
    insideWorkArea(floating, "let go");
    captionsAndPlaces("floating");
    grabFloating(floating, "floating");

    // Its caption moves it, by as much as the pointer.
    // Towards the middle of the work area, where there is room, with the
    // pointer in the middle of the client area, away from its docking
    // bands (the frame need not fill the screen: a window manager places
    // it where it likes).
    const QRect area = floating->screen()->availableGeometry();
    const QRect before = floating->frameGeometry();
    const QPoint grip = picker()->mapToGlobal(QPoint(40, captionHeight(picker()) / 2));
    const QRect middle(main()->mapToGlobal(client.topLeft() + QPoint(client.width() / 4, client.height() / 4)),
                       client.size() / 2);
    const int towards = before.center().y() > area.center().y() ? -80 : 80;
    int down = 0;
    for (const int y : {towards, -towards})
        if (area.contains(before.translated(0, y)) && middle.contains(QPoint(middle.center().x(), grip.y() + y))) {
            down = y;
            break;
        }
    const QPoint by(before.center().x() > area.center().x() ? -120 : 120, down);
    drag(picker(), main()->mapFromGlobal(picker()->mapToGlobal(QPoint(40, captionHeight(picker()) / 2)) + by));
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    EXPECT_EQ(windowOf(picker())->frameGeometry().topLeft(), before.topLeft() + by);
    insideWorkArea(windowOf(picker()), "moved");

    // Dropped on the navigator, it docks beside it again.
    const QRect nav = navigator()->geometry();
    drag(picker(), QPoint(nav.center().x(), nav.top() + captionHeight(navigator()) + 20));
    ASSERT_FALSE(frame->GetColorPanel()->IsFloating());
    EXPECT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    EXPECT_LT(picker()->y(), navigator()->y()) << "above the navigator";
    grab(name("docked-again"));
    captionsAndPlaces("docked again");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaneDocking, testing::Values(QSize(960, 600), QSize(1440, 900)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace Kestrova::FrameTest
