// The option bar on its toolbar: the installed controls, the groups for a
// paint and a line view, the handlers through the real combo boxes, and
// grabs of the bar.
#include "pane/toolbar/optionbar.h"

#include "pane/toolbar/bar_fixture.h"

#include <QComboBox>

namespace Kestrova {
namespace {

using S = Property::ToolOptionsSection;

struct OptionBarWidget : BarFixture<OptionBar> {
    void SetUp() override
    {
        BarFixture::SetUp();
        bar.InstallControls();
        frame->widget()->show();
    }
};

TEST_F(OptionBarWidget, ControlsAndGroupsForPaintAndLineViews)
{
    EXPECT_EQ(bar.GetCount(), 82);
    ASSERT_TRUE(bar.combo(ID_BRUSH_WIDTH));
    EXPECT_EQ(bar.combo(ID_BRUSH_WIDTH)->GetCount(), 27);
    EXPECT_EQ(bar.combo(ID_CHANGE_COLOR_MODE)->GetItem(1), QStringLiteral("以上の連続領域"));
    EXPECT_FALSE(bar.HasErrorText()) << bar.TakeErrorText().toStdString();

    auto& o = Property::theProp.toolOptions;
    o.setCanvas(S::CanvasPaint);
    o.penWidth.set(12);
    EXPECT_TRUE(bar.UpdateFromTool(nullptr, {}));
    EXPECT_FALSE(visible(9));
    OptionBarView brush{.hasTool = true,
                        .toolKind = 0x600000,
                        .toolCommand = 32855,
                        .isPenTool = true,
                        .imageKind = 1,
                        .penInput = true,
                        .canCopy = true,
                        .canPaste = true,
                        .maskMode = 0};
    EXPECT_TRUE(bar.UpdateFromTool(&brush, {}));
    EXPECT_FALSE(bar.UpdateFromTool(&brush, {})) << "unchanged";
    EXPECT_TRUE(visible(9));
    EXPECT_TRUE(visible(13));
    EXPECT_EQ(bar.combo(ID_BRUSH_WIDTH)->comboBox()->currentText(), QStringLiteral("12 px"));
    const QImage paint = grab("optionbar_paint.png");
    EXPECT_TRUE(notBlank(paint));

    // A typed width goes to the section and comes back formatted.
    bar.combo(ID_BRUSH_WIDTH)->comboBox()->setEditText(QStringLiteral("37px"));
    bar.OnBrushWidth();
    EXPECT_EQ(o.penWidth.get(), 37);
    EXPECT_EQ(bar.combo(ID_BRUSH_WIDTH)->comboBox()->currentText(), QStringLiteral("37 px"));

    // Paste mode on a line image: transparency and the end button only.
    o.setCanvas(S::CanvasLine);
    OptionBarView line = brush;
    line.imageKind = 0;
    line.pasteMode = true;
    EXPECT_TRUE(bar.UpdateFromTool(&line, {}));
    EXPECT_FALSE(visible(16));
    EXPECT_TRUE(visible(17));
    EXPECT_TRUE(visible(18));
    EXPECT_FALSE(visible(46)) << "no protection on a line image";
    grab("optionbar_line.png");
    OptionBarView noTool = line;
    noTool.hasTool = false;
    EXPECT_FALSE(bar.UpdateFromTool(&noTool, {}));
    EXPECT_FALSE(bar.HasErrorText()) << bar.TakeErrorText().toStdString();
}

// The tool button shows the chosen tool's picture as soon as the controls
// are in place, also after a reset of the bar, before any view refreshes it.
TEST_F(OptionBarWidget, InstalledToolButtonShowsTheChosenTool)
{
    auto& o = Property::theProp.toolOptions;
    const std::int32_t before = o.toolCommand.get();
    for (const int command : {32853, 32866}) {
        o.toolCommand.set(command);
        bar.InstallControls();
        const int tool = bar.CommandToIndex(ID_CURRENT_TOOL);
        ASSERT_GE(tool, 0);
        // The tool pictures lie at 62 and after.
        int picture = -1;
        for (int i = 62; i < bar.GetCount(); ++i)
            if (int(bar.GetButton(i)->m_nID) == command)
                picture = bar.GetButton(i)->m_iImage;
        ASSERT_GE(picture, 0) << command;
        EXPECT_EQ(bar.GetButton(tool)->m_iImage, picture) << command;
    }
    o.toolCommand.set(before);
    EXPECT_FALSE(bar.HasErrorText()) << bar.TakeErrorText().toStdString();
}

} // namespace
} // namespace Kestrova
