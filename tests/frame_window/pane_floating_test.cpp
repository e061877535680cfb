// Floating panes and the steps of a caption drag in the real main frame,
// through Qt's own input path (mouse and key events to the shown windows):
// a floated pane is a tool window of the frame with its own caption only,
// floating it leaves the keyboard where it was, it comes back floating over
// its frame after a restart with its caption and content, and the panel
// menu shows and hides it, raised; Escape while the button is down ends a
// drag with the pane where it was; a tab of a group leaves the group by a
// drag of its tab, and a group keeps its front tab over a restart.
#include "frame_fixture.h"

#include "afx/dock/docking.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/dockable/palette/palettepanel.h"
#include "resource_ids.h"
#include "support/event_pump.h"
#include "support/mouse_drag.h"
#include "support/window_manager.h"
#include "support/x11_stacking.h"

#include "afx/dock/multi_pane_frame.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Kestrova::FrameTest {
namespace {

constexpr UINT checkerCommand = 33175;
using Kestrova::Test::stackingIndex;

class PaneFloating : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(startAt(QSize(960, 600)));
    }
    // A start (the first, or one from the layout the last close saved) at
    // size, with the checker shown.
    bool startAt(QSize size)
    {
        if (!start())
            return false;
        frame->widget()->resize(size);
        Kestrova::Test::settleEvents(20);
        if (!checker()->IsVisible())
            checker()->ShowPane(true, false, false);
        Kestrova::Test::settleEvents(20);
        return checker()->IsVisible();
    }
    // The program closed (its layout saved) and started again.
    bool restart()
    {
        const QSize size = frame->widget()->size();
        frame->OnClose();
        Kestrova::Test::settleEvents(20);
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        return startAt(size);
    }
    QMainWindow* main() const { return frame->mainWindow(); }
    CheckerPanel* checker() const { return frame->GetCheckerPanel(); }
    CDockablePane* picker() const { return frame->GetColorPanel(); }
    CDockablePane* navigator() const { return frame->GetNavigatorPanel(); }
    static int captionHeight(const CDockablePane* pane) { return pane->dockWidget()->widget()->geometry().top(); }
    static QPoint onCaption(const CDockablePane* pane)
    {
        return pane->dockWidget()->mapToGlobal(QPoint(40, captionHeight(pane) / 2));
    }

    // A left-button drag from a point on the screen to another in steps,
    // the events going to the window pressed in (as the system's implicit
    // grab sends them); over is called at the last point with the button
    // still down, and the release follows unless it answers false.
    void drag(QWidget* pressedIn, QPoint from, QPoint to, const std::function<bool()>& over = {})
    {
        QWindow* window = pressedIn->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        Kestrova::Test::dragOnScreen(window, from, to, over);
    }
    void dragCaption(CDockablePane* pane, QPoint to, const std::function<bool()>& over = {})
    {
        drag(pane->dockWidget(), onCaption(pane), to, over);
    }
    // A point of the client area away from the docked panes, where a pane
    // let go floats.
    QPoint awayInClient() const
    {
        const QRect client = main()->centralWidget()->geometry();
        return main()->mapToGlobal(client.center() - QPoint(client.width() / 6, client.height() / 6));
    }
    static void press(QWindow* window, Qt::Key key)
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent(window, type, key, Qt::NoModifier);
        Kestrova::Test::settleEvents(1);
    }
    // The place the drop place shows on the screen; empty when none shows.
    static QRect dropPlace()
    {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->objectName() == QStringLiteral("PaneDropPlace") && shown->isVisible())
                return shown->geometry();
        return {};
    }
    // The floating window of a pane.
    static QWidget* floatingWindow(const CDockablePane* pane)
    {
        CMultiPaneFrameWnd* held = pane->GetParentMiniFrame();
        return held ? held->widget() : pane->dockWidget()->window();
    }
    // The pane shows its caption with its name and its content.
    static void captionAndContent(const CDockablePane* pane, const char* when)
    {
        const QDockWidget* dock = pane->dockWidget();
        const QWidget* bar = dock->titleBarWidget();
        const auto* text = bar ? bar->findChild<QLabel*>(QStringLiteral("caption")) : nullptr;
        EXPECT_TRUE(text && text->isVisible() && text->text() == dock->windowTitle()) << when << ": no caption";
        EXPECT_TRUE(dock->isVisible()) << when;
        ASSERT_NE(dock->widget(), nullptr);
        EXPECT_TRUE(dock->widget()->isVisible()) << when << ": no content";
        EXPECT_GT(dock->widget()->height(), 20) << when << ": no content";
    }
    // A floating pane's window: a tool window over the frame (transient
    // for it, so the window manager keeps it above), without the window
    // manager's frame, shown, with the pane's caption and content.
    void floatsOverTheFrame(const CDockablePane* pane, const char* when)
    {
        ASSERT_TRUE(pane->IsFloating()) << when;
        QWidget* window = floatingWindow(pane);
        ASSERT_NE(window, frame->widget()) << when;
        ASSERT_TRUE(window->isWindow()) << when;
        EXPECT_TRUE(window->isVisible()) << when;
        EXPECT_EQ(window->windowType(), Qt::Tool) << when;
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << when << ": the window manager's frame";
        ASSERT_NE(window->windowHandle(), nullptr) << when;
        EXPECT_EQ(window->windowHandle()->transientParent(), frame->widget()->windowHandle())
            << when << ": not kept over the frame";
        ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window)) << when;
        EXPECT_EQ(window->frameGeometry(), window->geometry()) << when << ": a frame around the pane";
        captionAndContent(pane, when);
        // Over the frame on the screen, as the window manager stacks them.
        if (Kestrova::Test::onXcb()) {
            const bool above = QTest::qWaitFor([&] { return stackingIndex(window) > stackingIndex(frame->widget()); },
                                               Kestrova::Test::windowManagerLimitMs);
            EXPECT_TRUE(above) << when << ": stacked at " << stackingIndex(window) << ", the frame at "
                               << stackingIndex(frame->widget());
        }
    }
};

TEST_F(PaneFloating, AFloatedPaneIsAToolWindowOverTheFrameThatKeepsTheKeyboardWhereItWas)
{
    // The keyboard in the frame's view area, away from the panes.
    QWidget* had = main()->centralWidget();
    frame->widget()->activateWindow();
    ASSERT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
    had->setFocusPolicy(Qt::StrongFocus);
    had->setFocus(Qt::OtherFocusReason);
    Kestrova::Test::settleEvents(5);
    ASSERT_EQ(QApplication::focusWidget(), had);
    // The picker floats: the keyboard stays, on no other pane's field.
    dragCaption(picker(), awayInClient());
    floatsOverTheFrame(picker(), "the picker floated");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == had || (focus && picker()->dockWidget()->isAncestorOf(focus)))
        << "the keyboard went to " << (focus ? focus->metaObject()->className() : "nothing") << " "
        << (focus ? focus->objectName().toStdString() : "");

    // The picker docked again and floated while a field of its own has the
    // keyboard: it goes with the pane, or stays on it, never to another
    // pane's field.
    drag(picker()->dockWidget(), onCaption(picker()),
         main()->mapToGlobal(QPoint(10, main()->centralWidget()->geometry().center().y())));
    ASSERT_FALSE(picker()->IsFloating()) << "docked at the left side again";
    QWidget* own = nullptr;
    for (QWidget* child : picker()->dockWidget()->widget()->findChildren<QWidget*>())
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            own = child;
            break;
        }
    ASSERT_NE(own, nullptr);
    frame->widget()->activateWindow();
    ASSERT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
    own->setFocus(Qt::OtherFocusReason);
    Kestrova::Test::settleEvents(5);
    ASSERT_EQ(QApplication::focusWidget(), own);
    dragCaption(picker(), awayInClient());
    floatsOverTheFrame(picker(), "the picker floated with the keyboard");
    focus = QApplication::focusWidget();
    EXPECT_TRUE(!focus || picker()->dockWidget()->isAncestorOf(focus))
        << "the keyboard went to " << (focus ? focus->metaObject()->className() : "nothing") << " "
        << (focus ? focus->objectName().toStdString() : "");

    // The checker floats while its own field has the keyboard: it goes with
    // the pane, or stays on it.
    QLineEdit* field = checker()->dockWidget()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    frame->widget()->activateWindow();
    ASSERT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
    field->setFocus(Qt::OtherFocusReason);
    Kestrova::Test::settleEvents(5);
    dragCaption(checker(), awayInClient() + QPoint(40, 40));
    floatsOverTheFrame(checker(), "the checker floated");
    focus = QApplication::focusWidget();
    EXPECT_TRUE(!focus || checker()->dockWidget()->isAncestorOf(focus) || focus == had)
        << "the keyboard went to " << (focus ? focus->metaObject()->className() : "nothing");
}

TEST_F(PaneFloating, AFloatingPaneComesBackOverItsFrameWhereItWasLeftAndTheMenuShowsItRaised)
{
    dragCaption(checker(), awayInClient());
    floatsOverTheFrame(checker(), "floated");
    const QRect left = floatingWindow(checker())->geometry();
    grab(QStringLiteral("floating-checker"));

    ASSERT_TRUE(restart());
    floatsOverTheFrame(checker(), "after a restart");
    EXPECT_EQ(floatingWindow(checker())->geometry(), left) << "where it was left";

    // The panel menu's command hides it, window and all, and shows it
    // again with its caption and content, raised over the frame.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QWidget* window = floatingWindow(checker());
        ASSERT_TRUE(frame->OnCmdMsg(checkerCommand, CN_COMMAND, nullptr, nullptr));
        Kestrova::Test::settleEvents(20);
        EXPECT_FALSE(checker()->IsVisible());
        EXPECT_FALSE(window->isVisible()) << "an empty window stays";
        ASSERT_TRUE(frame->OnCmdMsg(checkerCommand, CN_COMMAND, nullptr, nullptr));
        Kestrova::Test::settleEvents(20);
        floatsOverTheFrame(checker(), "shown again");
        EXPECT_EQ(floatingWindow(checker())->geometry(), left);
    }
    // Shown by the menu after the frame came over it, it comes up again.
    QWidget* window = floatingWindow(checker());
    ASSERT_TRUE(frame->OnCmdMsg(checkerCommand, CN_COMMAND, nullptr, nullptr));
    Kestrova::Test::settleEvents(20);
    frame->widget()->raise();
    frame->widget()->activateWindow();
    Kestrova::Test::settleEvents(20);
    ASSERT_TRUE(frame->OnCmdMsg(checkerCommand, CN_COMMAND, nullptr, nullptr));
    Kestrova::Test::settleEvents(20);
    EXPECT_TRUE(window->isVisible());
    floatsOverTheFrame(checker(), "shown after the frame was raised");
}

TEST_F(PaneFloating, EscapeWhileTheButtonIsDownEndsTheDragWithThePaneWhereItWas)
{
    // Docked on the right, dragged over the left column: the drop place
    // shows; Escape ends the drag, the release docks nothing.
    ASSERT_FALSE(checker()->IsFloating());
    const Qt::DockWidgetArea side = main()->dockWidgetArea(checker()->dockWidget());
    const QRect before = checker()->dockWidget()->geometry();
    const QRect pickerBefore = picker()->dockWidget()->geometry();
    const QPoint over =
        picker()->dockWidget()->mapToGlobal(QPoint(pickerBefore.width() / 2, pickerBefore.height() * 3 / 4));
    dragCaption(checker(), over, [&] {
        EXPECT_FALSE(dropPlace().isEmpty()) << "no drop place over the left column";
        press(floatingWindow(checker())->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(dropPlace().isEmpty()) << "the drop place stays after Escape";
        return true;
    });
    EXPECT_FALSE(checker()->IsFloating()) << "Escape leaves the pane where it was";
    EXPECT_EQ(main()->dockWidgetArea(checker()->dockWidget()), side);
    EXPECT_EQ(checker()->dockWidget()->geometry(), before);
    EXPECT_EQ(picker()->dockWidget()->geometry(), pickerBefore) << "nothing docked in the left column";

    // A floating pane dragged and let go after Escape stays where it was.
    dragCaption(checker(), awayInClient());
    ASSERT_TRUE(checker()->IsFloating());
    const QRect floating = floatingWindow(checker())->geometry();
    dragCaption(checker(), over, [&] {
        press(floatingWindow(checker())->windowHandle(), Qt::Key_Escape);
        return true;
    });
    EXPECT_TRUE(checker()->IsFloating());
    EXPECT_EQ(floatingWindow(checker())->geometry(), floating);
}

// Escape pressed over the client area, then the pointer moves on with the
// button still down to the left column, where a drop place would show, and
// is let go there: the drag ended at Escape, so nothing shows, the checker
// stays docked where it was and nothing docks in the left column.
TEST_F(PaneFloating, AfterEscapeThePointerMovingOnToADropPlaceDocksNothing)
{
    ASSERT_FALSE(checker()->IsFloating());
    const Qt::DockWidgetArea side = main()->dockWidgetArea(checker()->dockWidget());
    const QRect before = checker()->dockWidget()->geometry();
    const QRect pickerBefore = picker()->dockWidget()->geometry();
    ASSERT_NE(main()->dockWidgetArea(picker()->dockWidget()), side) << "the picker stands in another column";
    const QPoint over =
        picker()->dockWidget()->mapToGlobal(QPoint(pickerBefore.width() / 2, pickerBefore.height() * 3 / 4));
    QWindow* window = frame->widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto send = [&](QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
        QWindowSystemInterface::handleMouseEvent(window, window->mapFromGlobal(at), at, buttons, button, type);
        Kestrova::Test::settleEvents(1);
    };
    const QPoint from = onCaption(checker());
    const QPoint away = awayInClient();
    Kestrova::Test::pressOnScreen(window, from);
    for (int step = 1; step <= 6; ++step)
        send(from + (away - from) * step / 6, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    press(window, Qt::Key_Escape);
    for (int step = 1; step <= 6; ++step) {
        send(away + (over - away) * step / 6, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        EXPECT_TRUE(dropPlace().isEmpty()) << "a drop place shows after Escape, step " << step;
    }
    send(over, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    Kestrova::Test::settleEvents(20);
    EXPECT_FALSE(checker()->IsFloating()) << "the release after Escape floated the pane";
    EXPECT_EQ(main()->dockWidgetArea(checker()->dockWidget()), side) << "the release after Escape docked the pane";
    EXPECT_EQ(checker()->dockWidget()->geometry(), before);
    EXPECT_EQ(picker()->dockWidget()->geometry(), pickerBefore) << "something docked in the left column";
}

// A click on a pane's caption and, at once, a drag from the same point
// ended by Escape are two single clicks, as two steps of the user are: the
// drag's press comes from elsewhere, which Qt takes for no second click of
// a double click (one there floats the pane, and its press never reaches
// the caption). A double click at that point still floats the pane.
TEST_F(PaneFloating, AClickAndADragAtOnePointOfTheCaptionAreNoDoubleClick)
{
    ASSERT_FALSE(checker()->IsFloating());
    QWindow* window = frame->widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QRect before = checker()->dockWidget()->geometry();
    const QPoint at = onCaption(checker());
    Kestrova::Test::clickOnScreen(window, at);
    Kestrova::Test::settleEvents(20);
    EXPECT_FALSE(checker()->IsFloating()) << "a click on the caption floated the pane";
    Kestrova::Test::dragOnScreen(window, at, awayInClient(), [&] {
        press(window, Qt::Key_Escape);
        return true;
    });
    EXPECT_FALSE(checker()->IsFloating()) << "the drag after the click floated the pane";
    EXPECT_EQ(checker()->dockWidget()->geometry(), before) << "the drag ended by Escape moved the pane";
    Kestrova::Test::doubleClickOnScreen(window, at);
    Kestrova::Test::settleEvents(20);
    EXPECT_TRUE(checker()->IsFloating()) << "a double click on the caption left the pane docked";
}

// The tab bar that shows dock's group, and the index of dock's tab on it.
std::pair<QTabBar*, int> tabOf(QMainWindow* main, const QDockWidget* dock)
{
    for (QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                return {bar, i};
    }
    return {nullptr, -1};
}

// The front tab of dock's group: the one that shows.
bool inFront(const QDockWidget* dock) { return dock->isVisible() && !dock->visibleRegion().isEmpty(); }

TEST_F(PaneFloating, ATabLeavesItsGroupByADragOfItsTabAndTheFrontTabOutlivesARestart)
{
    // The picker on the navigator's caption: a tab of it, in front.
    const QRect nav = navigator()->dockWidget()->geometry();
    dragCaption(picker(), main()->mapToGlobal(QPoint(nav.center().x(), nav.top() + captionHeight(navigator()) / 2)));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()->dockWidget()).contains(navigator()->dockWidget()));
    ASSERT_TRUE(inFront(picker()->dockWidget()));

    // A click on the navigator's tab puts it in front, and so it stays
    // over a restart.
    {
        const auto [bar, index] = tabOf(main(), navigator()->dockWidget());
        ASSERT_NE(bar, nullptr);
        const QPoint at = bar->mapToGlobal(bar->tabRect(index).center());
        drag(bar, at, at);
        Kestrova::Test::settleEvents(20);
    }
    ASSERT_TRUE(inFront(navigator()->dockWidget()));
    ASSERT_TRUE(restart());
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()->dockWidget()).contains(navigator()->dockWidget()))
        << "the group outlives the restart";
    EXPECT_TRUE(inFront(navigator()->dockWidget())) << "the front tab changed over the restart";
    EXPECT_FALSE(inFront(picker()->dockWidget()));

    // The picker's tab dragged out of the group to the client area: it
    // leaves the group and floats there with its caption; the navigator
    // stays docked, alone.
    const auto [bar, index] = tabOf(main(), picker()->dockWidget());
    ASSERT_NE(bar, nullptr);
    const QPoint from = bar->mapToGlobal(bar->tabRect(index).center());
    const QPoint to = awayInClient();
    drag(bar, from, to, [&] {
        EXPECT_TRUE(dropPlace().isEmpty()) << "no place to dock there";
        return true;
    });
    EXPECT_TRUE(main()->tabifiedDockWidgets(navigator()->dockWidget()).isEmpty()) << "the tab stayed in its group";
    EXPECT_FALSE(navigator()->IsFloating());
    floatsOverTheFrame(picker(), "dragged out by its tab");
    EXPECT_TRUE(floatingWindow(picker())->geometry().contains(to)) << "let go away from where it floats";

    // Back in the group by its caption, out again by its tab onto the
    // left side's band: it docks there.
    const QRect lower = navigator()->dockWidget()->geometry();
    dragCaption(picker(),
                main()->mapToGlobal(QPoint(lower.center().x(), lower.top() + captionHeight(navigator()) / 2)));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()->dockWidget()).contains(navigator()->dockWidget()));
    const auto [again, at] = tabOf(main(), picker()->dockWidget());
    ASSERT_NE(again, nullptr);
    const QRect client = main()->centralWidget()->geometry();
    drag(again, again->mapToGlobal(again->tabRect(at).center()),
         main()->mapToGlobal(QPoint(client.left() + 4, client.center().y())), [&] {
             EXPECT_FALSE(dropPlace().isEmpty()) << "the left side's place shows";
             return true;
         });
    EXPECT_FALSE(picker()->IsFloating());
    EXPECT_EQ(main()->dockWidgetArea(picker()->dockWidget()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(main()->tabifiedDockWidgets(picker()->dockWidget()).isEmpty());
}

// The fifth palette, shown docked at 960 x 600 with nothing holding the
// keyboard, dragged by its caption to the bottom of the client area: it
// floats wholly on its screen, and the keyboard stays where it was (on no
// pane's field, the checker's frame-rate field least of all).
TEST_F(PaneFloating, AFloatedPaneLiesOnItsScreenAndTheKeyboardStaysWhereItWas)
{
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    CDockablePane* palette = frame->d().palettePanels.back().get();
    ASSERT_TRUE(palette->IsVisible());
    ASSERT_FALSE(palette->IsFloating());
    frame->widget()->activateWindow();
    ASSERT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    Kestrova::Test::settleEvents(5);
    QWidget* had = QApplication::focusWidget();
    const QRect client = main()->centralWidget()->geometry();
    // Low in the client area, above its bottom band (which docks there).
    dragCaption(palette, main()->mapToGlobal(QPoint(client.center().x(), client.bottom() - client.height() / 6 - 6)));
    ASSERT_TRUE(palette->IsFloating()) << "let go over the client area";
    QWidget* window = floatingWindow(palette);
    ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window));
    Kestrova::Test::settleEvents(20);
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << "floated at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << " x " << window->frameGeometry().height() << ", the work area "
        << area.width() << " x " << area.height();
    QWidget* focus = QApplication::focusWidget();
    bool inPane = false;
    for (QWidget* up = focus; up && !inPane; up = up->parentWidget())
        inPane = qobject_cast<QDockWidget*>(up) != nullptr;
    EXPECT_TRUE(focus == had || (focus && !inPane && focus->window() == frame->widget()))
        << "the keyboard went to " << (focus ? focus->metaObject()->className() : "nothing") << " "
        << (focus ? focus->objectName().toStdString() : "") << " in "
        << (focus && focus->parentWidget() ? focus->parentWidget()->objectName().toStdString() : "") << " of "
        << (focus ? focus->window()->objectName().toStdString() : "");
}

// The ways a user floats a docked pane.
enum class FloatedBy { ADoubleClickOnItsCaption, ItsDockableSwitch, FloatPane, ADragLetGoLow };

std::string nameOf(FloatedBy way)
{
    switch (way) {
    case FloatedBy::ADoubleClickOnItsCaption: return "ADoubleClickOnItsCaption";
    case FloatedBy::ItsDockableSwitch: return "ItsDockableSwitch";
    case FloatedBy::FloatPane: return "FloatPane";
    case FloatedBy::ADragLetGoLow: return "ADragLetGoLow";
    }
    return {};
}

// The fifth palette docked at the foot of the right-hand column of a frame
// whose lower right corner is the work area's (where a maximised frame's
// column ends), lower there than it floats: floated, its window lies wholly
// inside the work area once its size is final and the window manager has
// placed it, in Qt's view and the X server's.
class PaneFloatingAtTheWorkAreasFoot : public PaneFloating, public ::testing::WithParamInterface<FloatedBy> {};

TEST_P(PaneFloatingAtTheWorkAreasFoot, AFloatedPaneLiesWhollyInsideTheWorkArea)
{
    QWidget* top = frame->widget();
    const QRect area = top->screen()->availableGeometry();
    const auto margins = [top] {
        const QRect outer = top->frameGeometry(), inner = top->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    top->resize(QSize(960, 600).boundedTo(area.size().shrunkBy(margins())));
    Kestrova::Test::settleEvents(20);
    top->move(area.right() + 1 - top->frameGeometry().width(), area.bottom() + 1 - top->frameGeometry().height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return top->frameGeometry().bottomRight() == area.bottomRight(); },
                                Kestrova::Test::windowManagerLimitMs))
        << "the frame stands at " << top->frameGeometry().x() << "," << top->frameGeometry().y();
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    CDockablePane* palette = frame->d().palettePanels.back().get();
    QDockWidget* dock = palette->dockWidget();
    ASSERT_TRUE(palette->IsVisible());
    ASSERT_FALSE(palette->IsFloating());
    ASSERT_EQ(main()->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    const QRect docked(dock->mapToGlobal(QPoint(0, 0)), dock->size());
    ASSERT_LT(docked.height(), palette->GetCaptionHeight() + int(palette->GetMinSize().cy))
        << "docked as high as it floats";
    ASSERT_GT(docked.bottom() + palette->GetCaptionHeight() + int(palette->GetMinSize().cy) - docked.height(),
              area.bottom())
        << "floated where it stood, it would lie inside the work area";

    // The switch is the palette's stored setting: it is put back.
    const auto dockableAgain = qScopeGuard([palette] {
        if (palette->GetEnabledAlignment() == 0)
            palette->OnCmdMsg(ID_PANE_DOCKABLE, CN_COMMAND, nullptr, nullptr);
    });
    switch (GetParam()) {
    case FloatedBy::ADoubleClickOnItsCaption: {
        Kestrova::Test::doubleClickOnScreen(top->windowHandle(), onCaption(palette));
        break;
    }
    case FloatedBy::ItsDockableSwitch: palette->OnCmdMsg(ID_PANE_DOCKABLE, CN_COMMAND, nullptr, nullptr); break;
    case FloatedBy::FloatPane: ASSERT_TRUE(palette->FloatPane(CRect())); break;
    case FloatedBy::ADragLetGoLow: {
        const QRect client = main()->centralWidget()->geometry();
        dragCaption(palette, main()->mapToGlobal(QPoint(client.center().x(), client.bottom() - client.height() / 6)));
        break;
    }
    }
    Kestrova::Test::settleEvents(20);
    ASSERT_TRUE(palette->IsFloating());
    QWidget* window = floatingWindow(palette);
    ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window));
    Kestrova::Test::settleEvents(50);
    const auto shown = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
               std::to_string(r.height());
    };
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << "floated at " << shown(window->frameGeometry()) << ", the work area " << shown(area);
    if (Kestrova::Test::onXcb()) {
        const QRect server = Kestrova::Test::xPlace(window);
        EXPECT_TRUE(area.contains(server)) << "the X server has it at " << shown(server);
    }
    EXPECT_GE(window->height(), palette->GetCaptionHeight() + int(palette->GetMinSize().cy))
        << "floated lower than its content";
    // The whole screen on xcb, where the floating window shows over the
    // frame (the frame's own grab holds the frame alone).
    const QString name = QStringLiteral("floated-at-the-foot-") + QString::fromStdString(nameOf(GetParam()));
    const QString path = grab(name);
    if (Kestrova::Test::onXcb())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString(path).replace(QStringLiteral(".png"), QStringLiteral("-screen.png")));
}

INSTANTIATE_TEST_SUITE_P(Ways, PaneFloatingAtTheWorkAreasFoot,
                         ::testing::Values(FloatedBy::ADoubleClickOnItsCaption, FloatedBy::ItsDockableSwitch,
                                           FloatedBy::FloatPane, FloatedBy::ADragLetGoLow),
                         [](const ::testing::TestParamInfo<FloatedBy>& info) { return nameOf(info.param); });

// The fifth palette, shown by its command (which gives its content the
// keyboard), floated by a drag of its caption: once the window manager has
// taken the floating window in (stacked it over the frame), the frame is
// still the active window, its keyboard where it was or, where it was on
// the palette's content, on the frame itself (on no other pane's field).
// A click into the floating palette gives its window the keyboard, the
// palette's content in it where that had it, and the frame keeps its own.
class PaneFloatingKeyboard : public PaneFloating, public ::testing::WithParamInterface<bool> {};

// Tells of each widget that takes the keyboard while it lives.
class FocusWatch : public QObject {
public:
    explicit FocusWatch(std::function<void(QWidget*)> took) : took_(std::move(took)) { qApp->installEventFilter(this); }
    ~FocusWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            took_(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> took_;
};

TEST_P(PaneFloatingKeyboard, FloatingLeavesTheFrameActiveAndAClickIntoThePaneGivesItTheKeyboard)
{
    const auto named = [](const QWidget* widget) {
        return widget ? std::string(widget->metaObject()->className()) + " \"" + widget->objectName().toStdString() +
                            "\" in " + widget->window()->objectName().toStdString()
                      : std::string("nothing");
    };
    const bool onPalette = GetParam();
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    CDockablePane* palette = frame->d().palettePanels.back().get();
    ASSERT_TRUE(palette->IsVisible());
    ASSERT_FALSE(palette->IsFloating());
    QWidget* content = palette->dockWidget()->widget();
    frame->widget()->activateWindow();
    ASSERT_TRUE(Kestrova::Test::waitUntilActive(frame->widget()));
    if (!onPalette) {
        main()->centralWidget()->setFocusPolicy(Qt::StrongFocus);
        main()->centralWidget()->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(5);
    }
    QWidget* had = QApplication::focusWidget();
    ASSERT_EQ(had, onPalette ? content : main()->centralWidget()) << named(had);

    // Every field that takes the keyboard on the way, until the float has
    // settled: a field outside the pane may act on its focus at once.
    std::vector<std::string> tookIt;
    FocusWatch watch([&](QWidget* field) {
        if (field != had && field != frame->widget() && !palette->dockWidget()->isAncestorOf(field))
            tookIt.push_back(named(field));
    });
    const QRect client = main()->centralWidget()->geometry();
    dragCaption(palette, main()->mapToGlobal(QPoint(client.center().x(), client.bottom() - client.height() / 6 - 6)));
    ASSERT_TRUE(palette->IsFloating()) << "let go over the client area";
    QWidget* window = floatingWindow(palette);
    ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window));
    // Stacked by the window manager once it has managed the window, after
    // any keyboard it gives a window it maps.
    if (Kestrova::Test::onXcb()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return stackingIndex(window) > stackingIndex(frame->widget()); },
                                    Kestrova::Test::windowManagerLimitMs));
    }
    Kestrova::Test::settleEvents(20);
    grab(QStringLiteral("floated-palette-frame-active"));
    EXPECT_EQ(QGuiApplication::focusWindow(), frame->widget()->windowHandle())
        << "the active window is "
        << (QGuiApplication::focusWindow() == window->windowHandle() ? "the palette's" : "another");
    EXPECT_TRUE(frame->widget()->isActiveWindow());
    EXPECT_FALSE(window->isActiveWindow());
    QWidget* const frameHas = onPalette ? frame->widget() : had;
    EXPECT_EQ(QApplication::focusWidget(), frameHas) << "the keyboard went to " << named(QApplication::focusWidget());
    EXPECT_TRUE(tookIt.empty()) << "the keyboard went on the way to " << tookIt.front();
    EXPECT_EQ(frame->widget()->focusWidget(), frameHas)
        << "the frame's own is " << named(frame->widget()->focusWidget());

    // A click on the palette's content. These events do not pass through
    // the window manager, which gives a clicked window the keyboard: the
    // test asks for it as the window manager does.
    const QPoint at = content->mapToGlobal(content->rect().center());
    drag(content, at, at);
    window->activateWindow();
    EXPECT_TRUE(Kestrova::Test::waitUntilActive(window)) << "the floating palette without the keyboard";
    Kestrova::Test::settleEvents(20);
    EXPECT_TRUE(window->isActiveWindow()) << "the floating palette gave the keyboard back";
    QWidget* focus = QApplication::focusWidget();
    if (onPalette)
        EXPECT_EQ(focus, content) << "the keyboard is on " << named(focus);
    else
        EXPECT_TRUE(focus && focus->window() == window) << "the keyboard is on " << named(focus);
    EXPECT_EQ(frame->widget()->focusWidget(), frameHas)
        << "the frame's own is " << named(frame->widget()->focusWidget());
}

INSTANTIATE_TEST_SUITE_P(KeyboardAt, PaneFloatingKeyboard, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OnThePalette" : "InTheViewArea");
                         });

// The front tab of a group shows a close button, the others none; a click
// on it hides that pane alone, the next front tab takes the button, and the
// pane comes back from its menu. The group's own close button hides the
// whole group.
TEST_F(PaneFloating, TheFrontTabsCloseButtonHidesItsPaneAlone)
{
    const QRect nav = navigator()->dockWidget()->geometry();
    dragCaption(picker(), main()->mapToGlobal(QPoint(nav.center().x(), nav.top() + captionHeight(navigator()) / 2)));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()->dockWidget()).contains(navigator()->dockWidget()));
    Kestrova::Test::settleEvents(20);
    const auto closeButtons = [&](QTabBar* bar) {
        std::vector<int> at;
        for (int i = 0; i < bar->count(); ++i)
            if (QWidget* button = bar->tabButton(i, QTabBar::RightSide); button && button->isVisible())
                at.push_back(i);
        return at;
    };
    auto [bar, index] = tabOf(main(), picker()->dockWidget());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(closeButtons(bar), std::vector<int>{bar->currentIndex()}) << "one button, on the front tab";
    ASSERT_TRUE(inFront(picker()->dockWidget()));
    // A click on each tab behind brings it forward, and the button with it.
    for (CDockablePane* pane : {navigator(), picker()}) {
        const auto [strip, behind] = tabOf(main(), pane->dockWidget());
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(behind, strip->currentIndex());
        const QPoint tab = strip->mapToGlobal(strip->tabRect(behind).center());
        drag(strip, tab, tab);
        Kestrova::Test::settleEvents(20);
        const std::string what = pane->GetWindowText().toStdString() + "'s tab clicked";
        ASSERT_TRUE(inFront(pane->dockWidget())) << what;
        EXPECT_EQ(closeButtons(strip), std::vector<int>{behind}) << what << ": the button is not on it alone";
    }
    grab(QStringLiteral("dock-tab-close-960x600"));
    auto* button = qobject_cast<QToolButton*>(bar->tabButton(bar->currentIndex(), QTabBar::RightSide));
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapToGlobal(button->rect().center());
    drag(bar, at, at);
    Kestrova::Test::settleEvents(20);
    EXPECT_FALSE(picker()->IsVisible()) << "the click left the picker shown";
    EXPECT_TRUE(navigator()->IsVisible()) << "the click hid the navigator too";
    EXPECT_FALSE(navigator()->IsFloating());

    frame->OnCmdMsg(UINT(picker()->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    EXPECT_TRUE(picker()->IsVisible()) << "its menu did not bring the picker back";
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()->dockWidget()).contains(navigator()->dockWidget()))
        << "back in its group";
    std::tie(bar, index) = tabOf(main(), picker()->dockWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(closeButtons(bar), std::vector<int>{bar->currentIndex()}) << "one button, on the front tab";

    CTabbedPane* group = picker()->GetParentTabbedPane();
    ASSERT_NE(group, nullptr);
    group->OnPressCloseButton();
    Kestrova::Test::settleEvents(20);
    EXPECT_FALSE(picker()->IsVisible());
    EXPECT_FALSE(navigator()->IsVisible()) << "the group's close button hides the whole group";
}

// The cut pane on the build pane's caption, with the checker and the fifth
// palette shown in the column, in a window too low for every pane's rows:
// the group's tab strip stays whole, so that both names can be read.
TEST_F(PaneFloating, AGroupsTabStripIsWholeInAFullColumn)
{
    frame->widget()->resize(960, 420);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    CDockablePane* cutPane = frame->GetCutPanel();
    CDockablePane* build = frame->d().buildPanel.get();
    if (!cutPane->IsVisible())
        frame->OnCmdMsg(UINT(cutPane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    const QRect place = build->dockWidget()->geometry();
    dragCaption(cutPane, main()->mapToGlobal(QPoint(place.center().x(), place.top() + captionHeight(build) / 2)));
    ASSERT_TRUE(main()->tabifiedDockWidgets(cutPane->dockWidget()).contains(build->dockWidget()));
    Kestrova::Test::settleEvents(30);
    grab(QStringLiteral("dock-group-strip-960x420"));
    const auto [bar, index] = tabOf(main(), cutPane->dockWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->height(), bar->sizeHint().height()) << "the group's tab strip is cut";
    EXPECT_TRUE(main()->rect().contains(bar->geometry())) << "the group's tab strip is off the window";
}

} // namespace
} // namespace Kestrova::FrameTest
