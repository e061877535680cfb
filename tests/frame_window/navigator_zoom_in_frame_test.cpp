// The navigator's zoom box in the real main frame over a paint view: a zoom
// typed into the box stays while the view repaints (and shows its zoom in
// the box), and Enter zooms the view to it, as the buttons do.
#include "frame_fixture.h"

#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace Kestrova::FrameTest {
namespace {

using Kestrova::Test::ImageViewTemplates;

class NavigatorZoomInFrame : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1200, 800);
        QApplication::processEvents();
        templates = std::make_unique<ImageViewTemplates>();
    }
    void TearDown() override
    {
        templates.reset();
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        FrameFixture::TearDown();
    }
    TolmiView* openPaint()
    {
        const fos::wpath_class path = cut.paint(QStringLiteral("a0001.png"));
        Kestrova::Test::writeImage(path, 1, 300, 200, 0xFFFFFFFFu);
        return templates->openShown(path, *frame);
    }
    Kestrova::Test::CutFixture cut;
    std::unique_ptr<ImageViewTemplates> templates;
};

TEST_F(NavigatorZoomInFrame, ATypedZoomStaysWhileTheViewRepaintsAndEnterApplies)
{
    ASSERT_NE(openPaint(), nullptr);
    NavigatorPanel* pane = frame->GetNavigatorPanel();
    ASSERT_NE(pane, nullptr);
    pane->ShowPane(true, false, true);
    Kestrova::Test::pumpEvents();
    D2DView* view = pane->boundView();
    ASSERT_NE(view, nullptr);
    QComboBox* combo = nullptr;
    for (QComboBox* c : pane->widget()->findChildren<QComboBox*>())
        if (c->isEditable())
            combo = c;
    ASSERT_NE(combo, nullptr);
    pane->zoomBar()->OnIdleUpdateCmdUI(); // the idle pass enables the box
    ASSERT_TRUE(combo->isEnabled());
    const float before = view->scaledData.scale;
    const float wanted = before > 1.9f && before < 2.1f ? 3.0f : 2.0f;

    // The user clicks into the box and types over its text.
    frame->widget()->activateWindow();
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    combo->setFocus(Qt::MouseFocusReason);
    Kestrova::Test::pumpEvents();
    combo->lineEdit()->selectAll();
    const QString typed = QString::number(int(wanted * 100));
    QTest::keyClicks(combo->lineEdit(), typed);
    // The view repaints meanwhile and shows its zoom in the box.
    pane->UpdateZoom();
    pane->UpdateZoom();
    EXPECT_EQ(combo->currentText(), typed) << "the typed zoom stays";
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    for (int i = 0; i < 5; ++i) {
        clock.advance(100);
        QApplication::processEvents();
    }
    EXPECT_NEAR(view->scaledData.scale, wanted, 1e-3f);
    // Applied, the box shows the view's zoom again.
    pane->UpdateZoom();
    EXPECT_EQ(combo->currentText(), FormatZoomPercent(view->scaledData.scale));
}

} // namespace
} // namespace Kestrova::FrameTest
