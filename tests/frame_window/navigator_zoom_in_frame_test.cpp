// The navigator's zoom box in the real main frame over a paint view: a zoom
// typed into the box stays while the view repaints (and shows its zoom in
// the box), and Enter zooms the view to it, as the buttons do.
#include "frame_fixture.h"

#include "common/property/navigator_panel.h"
#include "d2d/d2dnaviwnd.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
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

// Mouse input to a view's window, at window points.
void sendMouse(TolmiView* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* widget = view->widget();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Pixels of the outline's blue dashes; the frame and the picture have none.
int dashPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 ? 1 : 0;
        }
    return n;
}

// While a rectangle selection is dragged in the view, the navigator draws
// its outline over the picture, and the loupe over the magnified pixels.
TEST_F(NavigatorZoomInFrame, TheOutlineBeingDraggedShowsInThePictureAndTheLoupe)
{
    auto& loupe = Property::navigatorPanelSection().loupeShown;
    const bool loupeWas = loupe.get();
    loupe.set(false);
    TolmiView* paint = openPaint();
    ASSERT_NE(paint, nullptr);
    NavigatorPanel* pane = frame->GetNavigatorPanel();
    ASSERT_NE(pane, nullptr);
    pane->ShowPane(true, false, true);
    Kestrova::Test::settleEvents(10);
    paint->OnCmdMsg(32848, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(paint->GetPrivate()->tool(), nullptr);
    const QPoint centre(paint->widget()->width() / 2, paint->widget()->height() / 2);
    const QPoint from = centre - QPoint(60, 40), to = centre + QPoint(60, 40);
    sendMouse(paint, QEvent::MouseMove, from, Qt::NoButton);
    sendMouse(paint, QEvent::MouseMove, from + QPoint(1, 1), Qt::NoButton);
    sendMouse(paint, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
        sendMouse(paint, QEvent::MouseMove, from + (to - from) * step / 6, Qt::LeftButton);
    paint->widget()->repaint();
    Kestrova::Test::settleEvents(10);
    QWidget* navigator = pane->navigatorWindow()->widget();
    const QImage picture = navigator->grab().toImage();
    picture.save(QDir::temp().filePath(QStringLiteral("navigator_drag_outline.png")));
    EXPECT_GT(dashPixels(picture), 20) << "the outline over the picture";

    loupe.set(true);
    sendMouse(paint, QEvent::MouseMove, to - QPoint(1, 1), Qt::LeftButton);
    sendMouse(paint, QEvent::MouseMove, to, Qt::LeftButton);
    paint->widget()->repaint();
    Kestrova::Test::settleEvents(10);
    const QImage magnified = navigator->grab().toImage();
    magnified.save(QDir::temp().filePath(QStringLiteral("navigator_drag_loupe.png")));
    EXPECT_GT(dashPixels(magnified), 20) << "the outline in the loupe";
    sendMouse(paint, QEvent::MouseButtonRelease, to, Qt::NoButton);
    Kestrova::Test::settleEvents(10);
    loupe.set(loupeWas);
}

} // namespace
} // namespace Kestrova::FrameTest
