// Panes that show in the real main frame take their room from the frame's
// client area: the window keeps its size, its smallest size does not
// follow the docked panes, and the panes that share a side share its
// height without covering each other.
#include "frame_fixture.h"

#include "pane/dockable/checker/CheckerPanel.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>

namespace Kestrova::FrameTest {
namespace {

class PaneRoom : public FrameFixture {};

TEST_F(PaneRoom, ShowingTheCheckerKeepsTheWindowSize)
{
    ASSERT_TRUE(start());
    frame->widget()->resize(960, 600);
    QApplication::processEvents();
    const QSize before = frame->widget()->size();
    ASSERT_EQ(before, QSize(960, 600));
    EXPECT_LE(frame->widget()->minimumSize().height(), 300) << "the docked panes' heights add up to more";
    CheckerPanel& checker = *frame->d().checkerPanel;
    QMainWindow* window = frame->mainWindow();
    int rightWidth = 0;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating() && window->dockWidgetArea(dock) == Qt::RightDockWidgetArea)
            rightWidth = dock->width();
    ASSERT_GT(rightWidth, 0) << "panes stand on the right at a first start";
    ASSERT_NE(window->centralWidget(), nullptr);
    const int centralWidth = window->centralWidget()->width();
    checker.ShowPane(true, false, true);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(frame->widget()->size(), before);
    std::vector<QDockWidget*> shown;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating())
            shown.push_back(dock);
    ASSERT_GE(shown.size(), 3u);
    for (QDockWidget* a : shown) {
        EXPECT_LE(a->geometry().bottom(), window->height()) << a->objectName().toStdString();
        for (QDockWidget* b : shown) {
            if (a != b) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " covers " << b->objectName().toStdString();
            }
        }
    }
    ASSERT_NE(window->centralWidget(), nullptr);
    // The checker joins the right-hand panes at their width.
    EXPECT_EQ(checker.dockWidget()->width(), rightWidth);
    EXPECT_EQ(window->centralWidget()->width(), centralWidth);
    grab(QStringLiteral("checker-shown"));
}

} // namespace
} // namespace Kestrova::FrameTest
