// The colour pane in the real main frame over a paint view: a colour
// clicked in its picker becomes the tools' colour and stays shown in the
// pane while the follow timer runs, in each colour mode. Tab goes through
// the pane's controls that take keys.
#include "frame_fixture.h"

#include "common/property/color_panel.h"
#include "common/property/tool_options.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/color/colorpanel_private.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"
#include "support/loop_hooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <vector>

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
        // A view another test left behind must not stand for this one.
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        const fos::wpath_class path = cut.paint(QStringLiteral("a0001.png"));
        Kestrova::Test::writeImage(path, 1, 300, 200, 0xFFFFFFFFu);
        return templates->openShown(path, *frame);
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
    TolmiView* paint = openPaint();
    ASSERT_NE(paint, nullptr);
    ASSERT_TRUE(paint->GetPrivate()->isActive) << "the paint view takes the picked colour";
    Property::theProp.toolOptions.setMode(GetParam());
    // The pane's colours go to this frame (the application's main window
    // may be another test's).
    d().post = [this](UINT message, std::uint32_t value) { frame->PostMessage(message, WPARAM(value), 0); };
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
    // The frame took it for the tools: as the paint colour of the view
    // that took it, or as the select colour when none did.
    const auto& tools = Property::theProp.toolOptions;
    EXPECT_TRUE(tools.paint.get().value == picked.value || tools.select.get().value == picked.value);
    EXPECT_EQ(d().colorOfObject().value, picked.value);
    EXPECT_EQ(d().swatch.rgbText(),
              QString::asprintf("RGB: %3d, %3d, %3d", picked.red(), picked.green(), picked.blue()));
}

class ColorPaneKeys : public ColorPaneInFrame {};

// With the numeric entry open, Tab from its first field goes round the
// pane: the other fields, the entry's buttons, the colour-space bar and the
// pane's menu button, and back.
TEST_F(ColorPaneKeys, TabGoesThroughTheEntryAndTheBars)
{
    const Kestrova::Test::LoopHooks hooks;
    frame->widget()->activateWindow();
    Property::colorPanelSection().colorSpaceBarShown.set(true);
    d().ShowChildren();
    pane().AdjustLayout();
    pane().OnBeginColorEdit(0, 0);
    QApplication::processEvents();
    const QList<QLineEdit*> fields = d().editWnd.widget()->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    ASSERT_EQ(QApplication::focusWidget(), fields[0]) << "the entry opens in its first field";
    std::vector<QWidget*> expected{fields[1], fields[2]};
    for (QPushButton* button : d().editWnd.widget()->findChildren<QPushButton*>())
        expected.push_back(button);
    QToolBar* spaceBar = d().colorSpaceBar.toolBar();
    for (QAction* action : spaceBar->actions())
        if (!action->isSeparator() && action->isEnabled()) {
            expected.push_back(spaceBar->widgetForAction(action));
            break;
        }
    QToolBar* menuBar = d().toolBar.toolBar();
    ASSERT_FALSE(menuBar->actions().isEmpty());
    expected.push_back(menuBar->widgetForAction(menuBar->actions().front()));

    std::set<QWidget*> reached;
    for (int i = 0; i < 120; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_Tab);
        QApplication::processEvents();
        if (QApplication::focusWidget() == fields[0])
            break;
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_EQ(QApplication::focusWidget(), fields[0]) << "Tab comes back to the first field";
    for (QWidget* w : expected)
        EXPECT_TRUE(reached.count(w)) << w->metaObject()->className() << " " << w->objectName().toStdString() << " "
                                      << (qobject_cast<QAbstractButton*>(w)
                                              ? qobject_cast<QAbstractButton*>(w)->text().toStdString()
                                              : std::string());
}

INSTANTIATE_TEST_SUITE_P(ColourModes, ColorPaneInFrame, testing::Values(0, 1, 2));

} // namespace
} // namespace Kestrova::FrameTest
