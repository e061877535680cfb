// The tool box on its toolbar: the rules' decisions on the buttons'
// actions, the recoloured colour pictures, and grabs of the docked and the
// floating bar.
#include "pane/toolbar/toolbox.h"

#include "pane/toolbar/bar_fixture.h"

#include "afx/cmd/cmd_ui.h"

namespace Kestrova {
namespace {

using S = Property::ToolOptionsSection;

struct ToolBoxWidget : BarFixture<ToolBox> {
    void SetUp() override
    {
        BarFixture::SetUp();
        frame->widget()->show();
    }
};

TEST_F(ToolBoxWidget, FollowsTheViewAndGrabs)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasPaint);
    options.setMode(S::ModeFinishing);
    options.setSelect(SIMD::Bgr24u::fromRgb(0, 170, 255));
    options.selectionOff.set(0);
    options.maskMode.set(0);
    EXPECT_EQ(bar.GetCount(), 63);

    EXPECT_TRUE(bar.UpdateFromTool(nullptr, {}));
    EXPECT_TRUE(dynamic_cast<CMFCToolBarMenuButton*>(bar.GetButton(61))) << "the trace switch";
    EXPECT_TRUE(dynamic_cast<CMFCToolBarMenuButton*>(bar.GetButton(53)));
    EXPECT_FALSE(visible(0));
    EXPECT_TRUE(visible(4));
    EXPECT_FALSE(visible(38));
    EXPECT_TRUE(visible(60));
    EXPECT_FALSE(visible(61));

    ToolBoxView paint{
        .imageKind = 1, .toolKind = 0x10, .hasSelectionRegion = true, .canPaste = true, .hasSelectedColors = true};
    EXPECT_TRUE(bar.UpdateFromTool(&paint, {}));
    EXPECT_FALSE(bar.UpdateFromTool(&paint, {})) << "an unchanged refresh changes nothing";
    EXPECT_TRUE(visible(0));
    EXPECT_TRUE(visible(38));
    EXPECT_TRUE(visible(56));
    const QImage docked = grab("toolbox_paint.png");
    EXPECT_TRUE(notBlank(docked));
    EXPECT_GT(countNear(docked, QColor(0, 170, 255)), 4) << "the finishing colour on 32800";

    // Trace-line mode on a paint image: the switch replaces 32801.
    options.setMode(S::ModeTraceLine);
    EXPECT_TRUE(bar.UpdateFromTool(&paint, {}));
    EXPECT_FALSE(visible(60));
    EXPECT_TRUE(visible(61));

    ToolBoxView line = paint;
    line.imageKind = 0;
    options.setCanvas(S::CanvasLine);
    EXPECT_TRUE(bar.UpdateFromTool(&line, {}));
    EXPECT_TRUE(visible(16));
    EXPECT_FALSE(visible(19));
    EXPECT_TRUE(visible(60));
    grab("toolbox_line.png");

    ASSERT_TRUE(bar.FloatPane(CRect(100, 100, 140, 500)));
    AfxTest::runFor(30);
    const QImage floating = grab("toolbox_floating.png");
    EXPECT_TRUE(notBlank(floating));

    // Its frame is moved by the caption and used, but not resized by its
    // border.
    auto* frame = dynamic_cast<ToolBoxFrame*>(bar.GetParentMiniFrame());
    ASSERT_NE(frame, nullptr);
    const QRect window(bar.toolBar()->mapToGlobal(QPoint(0, 0)), bar.toolBar()->size());
    const auto at = [](QPoint p) { return CPoint{p.x(), p.y()}; };
    EXPECT_EQ(frame->HitTest(at(frame->captionRect().center()), true), HTCAPTION);
    EXPECT_EQ(frame->HitTest(at(QPoint(window.center().x(), window.bottom())), true), HTNOWHERE);
    QWidget* button = bar.toolBar()->widgetForAction(bar.GetButton(4)->action());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(frame->HitTest(at(button->mapToGlobal(button->rect().center())), true), HTCLIENT);
    EXPECT_FALSE(bar.HasErrorText()) << bar.TakeErrorText().toStdString();
}

TEST_F(ToolBoxWidget, UpdateHandlersAndColourCommandsWithoutTheCursor)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasLine);
    options.setMode(S::ModeTraceLine);
    bar.UpdateFromTool(nullptr, {});
    // A command from elsewhere (a menu) is not the bar's.
    EXPECT_FALSE(bar.OnFinishColorCommand(QPoint(-5000, -5000)));
    EXPECT_EQ(options.mode.get(), S::ModeTraceLine);
    // In customisation mode every press is taken and nothing picked.
    CMFCToolBar::SetCustomizeMode(true);
    EXPECT_TRUE(bar.OnButtonPress(59));
    CMFCToolBar::SetCustomizeMode(false);
    // A press that picks nothing opens no dialog.
    EXPECT_FALSE(bar.OnButtonPress(59)) << "line image: 32800 is no pick in trace-line mode";
}

// When the last image view goes, no tool stays checked on the bar, as an
// update handler left it.
TEST_F(ToolBoxWidget, NoButtonStaysCheckedWithoutAView)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasPaint);
    options.setMode(S::ModeFinishing);
    ToolBoxView paint{.imageKind = 1, .toolKind = 0x10};
    bar.UpdateFromTool(&paint, {});
    // The bucket (19) and the black mask (33), checked by the views' update
    // handlers.
    for (const int index : {19, 33}) {
        QAction* action = bar.GetButton(index)->action();
        ASSERT_NE(action, nullptr);
        ItemState::setChecked(*action, 1);
    }
    EXPECT_TRUE(bar.UpdateFromTool(nullptr, {}));
    for (int i = 0; i < bar.GetCount(); ++i) {
        const QAction* action = bar.GetButton(i)->action();
        EXPECT_TRUE(!action || !action->isChecked()) << "button " << i;
    }
    EXPECT_FALSE(bar.HasErrorText()) << bar.TakeErrorText().toStdString();
}

} // namespace
} // namespace Kestrova
