// A floating frame of several panes: panes added one below the other, taken
// out back to their frame; maximised, it refuses docking, resizing, a drag
// by its caption and a border, and a move restores it; a double click
// maximises and restores a frame with a pane that may not dock and docks
// the panes of any other frame back; the frame grabbed to PNG. A floating
// pane that may not dock maximises and restores its own frame the same way.
#include "afx/dock/multi_pane_frame.h"

#include "platform/afx/support/afx_fixture.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <set>

namespace {

class MultiPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(700, 500);
        for (UINT id : {3001u, 3002u, 3003u}) {
            auto pane = std::make_unique<CDockablePane>();
            ASSERT_TRUE(pane->Create(QStringLiteral("Pane %1").arg(id), frame, CRect(0, 0, 200, 150), true, id));
            auto* label = new QLabel(QStringLiteral("Pane %1").arg(id));
            label->setAutoFillBackground(true);
            label->setStyleSheet(QStringLiteral("background: #%1").arg(id == 3001 ? "d8e4f0" : "f0e0c8"));
            pane->setContent(label);
            pane->EnableDocking(CBRS_ALIGN_ANY);
            panes.push_back(std::move(pane));
        }
        frame->ActivateFrame();
    }
    void TearDown() override
    {
        multi.reset();
        panes.clear();
        frame->DestroyWindow();
        AfxTest::runFor(10);
    }
    CFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CDockablePane>> panes;
    std::unique_ptr<CMultiPaneFrameWnd> multi = std::make_unique<CMultiPaneFrameWnd>();
};

TEST_F(MultiPane, PanesAreHeldTogetherAndGoBackToTheirFrame)
{
    ASSERT_TRUE(multi->Create(frame, CRect(100, 100, 360, 460)));
    ASSERT_TRUE(multi->AddPane(panes[0].get()));
    ASSERT_TRUE(multi->AddPane(panes[1].get()));
    EXPECT_FALSE(multi->AddPane(panes[1].get())) << "a pane once";
    EXPECT_EQ(multi->GetPaneCount(), 2);
    AfxTest::runFor(30);
    EXPECT_EQ(panes[0]->dockWidget()->parentWidget(), multi->inner());
    EXPECT_LT(panes[0]->dockWidget()->geometry().bottom(), panes[1]->dockWidget()->geometry().top() + 2)
        << "one below the other";

    const QImage grab = multi->widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/multi-pane-frame.png")));
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 3u) << "not a blank grab";

    EXPECT_TRUE(multi->RemovePane(panes[0].get()));
    EXPECT_EQ(frame->mainWindow()->dockWidgetArea(panes[0]->dockWidget()), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(multi->RemovePane(panes[2].get()));
    // A double click on a frame of dockable panes docks them back.
    QTest::mouseDClick(multi->widget(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(multi->GetPaneCount(), 0);
    EXPECT_FALSE(multi->widget()->isVisible()) << "the emptied frame closes";
    EXPECT_EQ(frame->mainWindow()->dockWidgetArea(panes[1]->dockWidget()), Qt::LeftDockWidgetArea);
}

TEST_F(MultiPane, AMaximisedFrameRefusesDockingResizingDragsAndBorders)
{
    ASSERT_TRUE(multi->Create(frame, CRect(100, 100, 360, 460)));
    panes[0]->EnableDocking(0); // a pane that only floats
    multi->AddPane(panes[0].get());
    multi->AddPane(panes[1].get());
    EXPECT_TRUE(multi->CanBeDockedToPane(panes[2].get()));
    EXPECT_GT(multi->CalcBorderSize().left, 0);

    QTest::mouseDClick(multi->widget(), Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_TRUE(multi->IsMaximized()) << "a pane that may not dock: the double click maximises";
    EXPECT_EQ(multi->GetPaneCount(), 2);
    EXPECT_FALSE(multi->CanBeDockedToPane(panes[2].get()));
    EXPECT_FALSE(multi->CanResize());
    EXPECT_EQ(multi->CalcBorderSize().left, 0);
    EXPECT_FALSE(multi->EnterDragMode(nullHwnd)) << "the caption drag does nothing";
    EXPECT_TRUE(multi->EnterDragMode(panes[1]->GetSafeHwnd()));
    EXPECT_FALSE(multi->OnMoving()) << "a move restores first";
    EXPECT_FALSE(multi->IsMaximized());
    EXPECT_TRUE(multi->OnMoving());

    multi->Maximize();
    QTest::mouseDClick(multi->widget(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(multi->IsMaximized()) << "the next double click restores";
    EXPECT_EQ(multi->GetPaneCount(), 2);
}

TEST_F(MultiPane, AFloatingPaneThatMayNotDockMaximisesItsFrameOnADoubleClick)
{
    CDockablePane& pane = *panes[2];
    pane.EnableDocking(0);
    pane.dockWidget()->show();
    ASSERT_TRUE(pane.IsFloating());
    AfxTest::runFor(20);
    const QPoint caption(20, pane.GetCaptionHeight() / 2);
    QTest::mouseDClick(pane.dockWidget(), Qt::LeftButton, {}, caption);
    EXPECT_TRUE(pane.IsFrameMaximized());
    EXPECT_TRUE(pane.IsFloating()) << "it stays floating";
    // A drag by the caption of the maximised frame is refused.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(caption), pane.dockWidget()->mapToGlobal(QPointF(caption)),
                      Qt::LeftButton, Qt::LeftButton, {});
    EXPECT_TRUE(QApplication::sendEvent(pane.dockWidget(), &press));
    QTest::mouseDClick(pane.dockWidget(), Qt::LeftButton, {}, caption);
    EXPECT_FALSE(pane.IsFrameMaximized()) << "the next double click restores";

    // A pane that may dock is not maximised by a double click.
    panes[1]->FloatPane(CRect(50, 50, 250, 250));
    AfxTest::runFor(20);
    QTest::mouseDClick(panes[1]->dockWidget(), Qt::LeftButton, {}, caption);
    EXPECT_FALSE(panes[1]->IsFrameMaximized());
}

TEST_F(MultiPane, MovingTheWindowOfAMaximisedFrameRestoresIt)
{
    ASSERT_TRUE(multi->Create(frame, CRect(100, 100, 360, 460)));
    multi->AddPane(panes[0].get());
    multi->Maximize();
    AfxTest::runFor(20);
    ASSERT_TRUE(multi->IsMaximized());
    EXPECT_EQ(multi->GetPaneCount(), 1) << "maximising is no move";
    // A move of the window that the frame did not make, as a window
    // manager's drag does.
    multi->widget()->move(multi->widget()->pos() + QPoint(40, 30));
    AfxTest::runFor(20);
    EXPECT_FALSE(multi->IsMaximized()) << "a move of a maximised frame restores it";
    multi->widget()->move(multi->widget()->pos() + QPoint(5, 5));
    AfxTest::runFor(20);
    EXPECT_FALSE(multi->IsMaximized());
}

TEST_F(MultiPane, FloatingAPanePutsItInAFrameOfItsOwnThatEndsWithItsLastPane)
{
    CDockablePane& pane = *panes[1];
    ASSERT_TRUE(pane.FloatPane(CRect(200, 150, 420, 330)));
    CMultiPaneFrameWnd* held = pane.GetParentMiniFrame();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetPaneCount(), 1);
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_EQ(held->widget()->geometry(), QRect(200, 150, 220, 180));
    // Floating it again moves its frame; a second pane joins by AddPane.
    ASSERT_TRUE(pane.FloatPane(CRect(210, 160, 430, 340)));
    EXPECT_EQ(pane.GetParentMiniFrame(), held);
    ASSERT_TRUE(held->AddPane(panes[2].get()));
    panes[2]->EnableDocking(0);
    EXPECT_EQ(panes[2]->GetParentMiniFrame(), held) << "a pane that may not dock stays in its frame";
    EXPECT_FALSE(panes[2]->dockWidget()->isFloating());
    panes[2]->EnableDocking(CBRS_ALIGN_ANY);
    // Floated out of a frame of two, a pane gets a new frame.
    ASSERT_TRUE(panes[2]->FloatPane(CRect(500, 100, 700, 300)));
    ASSERT_NE(panes[2]->GetParentMiniFrame(), held);
    EXPECT_EQ(held->GetPaneCount(), 1);
    EXPECT_EQ(CMultiPaneFrameWnd::framesOf(frame).size(), 2u);
    // A frame of FloatPane ends with its last pane.
    held->RemovePane(&pane);
    AfxTest::runFor(20);
    EXPECT_EQ(CMultiPaneFrameWnd::framesOf(frame).size(), 1u);
    EXPECT_EQ(pane.GetParentMiniFrame(), nullptr);
    EXPECT_FALSE(pane.IsFloating());
    // A pane deleted while in a frame leaves it first.
    panes[2].reset();
    AfxTest::runFor(20);
    EXPECT_TRUE(CMultiPaneFrameWnd::framesOf(frame).empty());
}

} // namespace
