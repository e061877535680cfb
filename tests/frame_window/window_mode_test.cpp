// Images shown as windows of the MDI area, chosen and arranged from the menu
// bar over real paint documents: each window has a size of its own and the
// program's icon, and the cascade brings a window back to that size.
#include "frame_fixture.h"

#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"
#include "afx/res/resources.h"

#include <QAction>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "resource_ids.h"

namespace Kestrova::FrameTest {
namespace {

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class WindowMode : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1200, 800);
        pump(20);
        theApp.AddImageTemplates();
        Kestrova::Test::writeImage(cut.paint(QStringLiteral("a0001.png")), 1, 640, 480, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    // Chooses the item of the menu bar's menu, as a click on it does.
    void choose(const QString& menuTitle, const QString& itemText)
    {
        QMenuBar* bar = frame->d().menuBar.menuBar();
        ASSERT_NE(bar, nullptr);
        for (QAction* top : bar->actions()) {
            if (!top->menu() || top->text() != menuTitle)
                continue;
            Q_EMIT top->menu()->aboutToShow();
            for (QAction* item : top->menu()->actions())
                if (item->text() == itemText) {
                    ASSERT_TRUE(item->isEnabled()) << itemText.toStdString();
                    item->trigger();
                    pump(30);
                    return;
                }
        }
        FAIL() << "no item " << itemText.toStdString() << " in " << menuTitle.toStdString();
    }
    QMdiArea* area() const { return frame->m_wndClientArea.mdiArea(); }

    Kestrova::Test::CutFixture cut;
};

TEST_F(WindowMode, AnImageWindowHasItsOwnSizeAndTheProgramsIconAndTheCascadeRestoresIt)
{
    ASSERT_NE(theApp.OpenDocumentFile(cut.paint(QStringLiteral("a0001.png")).toQString()), nullptr);
    pump(30);
    choose(QStringLiteral("設定(&N)"), QStringLiteral("ウィンドウ 形式の ビュー(&W)"));
    ASSERT_FALSE(frame->AreMDITabs());
    const QList<QMdiSubWindow*> windows = area()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    QMdiSubWindow* window = windows.front();
    const QSize room = area()->viewport()->size();
    const auto sensible = [&](const char* when) {
        EXPECT_GE(window->width(), room.width() / 2) << when;
        EXPECT_GE(window->height(), room.height() / 2) << when;
        EXPECT_TRUE(area()->viewport()->rect().contains(window->geometry())) << when;
        ASSERT_NE(window->widget(), nullptr);
        EXPECT_GT(window->widget()->height(), room.height() / 3) << when << ": the image shows";
    };
    sensible("switched to windows");
    const QIcon program = frame->widget()->windowIcon();
    ASSERT_FALSE(program.isNull());
    const QImage bitmap = AfxLoadBitmap(IDB_APP_ICON);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(program.availableSizes(), QList<QSize>{bitmap.size()}) << "the program's bitmap";
    EXPECT_EQ(window->windowIcon().cacheKey(), program.cacheKey()) << "the program's icon, not the toolkit's";
    grab(QStringLiteral("window-mode"));

    // Made as small as its title bar, the cascade brings it back.
    window->resize(120, 28);
    choose(QStringLiteral("ウィンドウ(&W)"), QStringLiteral("ウィンドウを重ねて表示(&D)"));
    sensible("after the cascade");
    grab(QStringLiteral("window-mode-cascade"));
}

} // namespace
} // namespace Kestrova::FrameTest
