// The colour pane in the real main frame over a paint view: a colour
// clicked in its picker becomes the tools' colour and stays shown in the
// pane while the follow timer runs, in each colour mode.
#include "frame_fixture.h"

#include "common/property/color_panel.h"
#include "common/property/tool_options.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/color/colorpanel_private.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"

#include <QApplication>
#include <QTest>

namespace Kestrova::FrameTest {
namespace {

using Kestrova::Test::ImageViewTemplates;

class ColorPaneInFrame : public FrameFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // Reset before the frame makes its pane, which binds its lists then.
        Property::colorPanelSection().reset();
        Property::theProp.toolOptions.reset();
        Property::theProp.mainSection.syncColorPicker.set(true);
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1200, 800);
        pane().ShowPane(true, false, true);
        QApplication::processEvents();
        templates = std::make_unique<ImageViewTemplates>();
    }
    void TearDown() override
    {
        templates.reset();
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        FrameFixture::TearDown();
        Property::colorPanelSection().reset();
        Property::theProp.toolOptions.reset();
    }
    TolmiView* openPaint()
    {
        const fos::wpath_class path = cut.paint(QStringLiteral("a0001.png"));
        Kestrova::Test::writeImage(path, 1, 300, 200, 0xFFFFFFFFu);
        TolmiView* view = ImageViewTemplates::viewOf(templates->open(path));
        if (view) {
            SIMD::PointF centre(-1.0f, -1.0f);
            float scale = 0.0f;
            view->FirstShow(centre, scale);
            frame->m_wndClientArea.SetActiveTab(view->GetParentFrame()->GetSafeHwnd());
        }
        Kestrova::Test::pumpEvents();
        return view;
    }
    // Follow-timer ticks with the posted messages between them.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(150);
            QApplication::processEvents();
        }
    }
    ColorPanel& pane() { return *frame->GetColorPanel(); }
    ColorPanelPrivate& d() { return *pane().privatePart(); }

    Kestrova::Test::CutFixture cut;
    std::unique_ptr<ImageViewTemplates> templates;
};

TEST_P(ColorPaneInFrame, AColourClickedInThePickerStaysShown)
{
    ASSERT_TRUE(pane().IsVisible());
    ASSERT_NE(openPaint(), nullptr);
    Property::theProp.toolOptions.setMode(GetParam());
    ticks(3);
    if (d().grayscaleMode())
        pane().OnGrayscaleMode();
    QApplication::processEvents();
    QWidget* picker = d().picker.widget();
    ASSERT_TRUE(picker && picker->isVisible());
    const QPoint at(picker->width() * 3 / 4, picker->height() / 4);
    QTest::mousePress(picker, Qt::LeftButton, {}, at);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, at);
    ticks(5);
    const SIMD::Bgr24u picked(d().current);
    ASSERT_FALSE(Property::colorPanelSection().recentColors.empty());
    EXPECT_EQ(Property::colorPanelSection().recentColors.get().front().value, picked.value);
    EXPECT_EQ(Property::theProp.toolOptions.paint.get().value, picked.value) << "the tools' colour";
    EXPECT_EQ(d().colorOfObject().value, picked.value);
    EXPECT_EQ(d().swatch.rgbText(), QString::asprintf("RGB: %3d, %3d, %3d", picked.red(), picked.green(), picked.blue()));
}

INSTANTIATE_TEST_SUITE_P(ColourModes, ColorPaneInFrame, testing::Values(0, 1, 2));

} // namespace
} // namespace Kestrova::FrameTest
