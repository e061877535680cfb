// The tool box on its toolbar: the rules' decisions on the buttons'
// actions, the recoloured colour pictures, and grabs of the docked and the
// floating bar.
#include "pane/toolbar/toolbox.h"

#include "common/os/system.h"
#include "common/property/main.h"
#include "frame_window/icon_dll.h"
#include "frame_window/support/icon_bundles.h"
#include "main/celvane_app.h"
#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QDir>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

using S = Property::ToolOptionsSection;

struct ToolBoxWidget : ::testing::Test {
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    Property::_DataBool palette{nullptr, QStringLiteral("palette"), true};
    ToolBox box{&palette};
    S saved = Property::theProp.toolOptions;

    void SetUp() override
    {
        OS::setDpiMul(1, 1);
        TestIcons::listBundles({iconSizes[0]});
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(1440, 600);
        frame->ActivateFrame();
        ASSERT_TRUE(box.Create(frame));
        ASSERT_TRUE(box.ApplyIconSizes(IconDLL(0)));
        frame->widget()->show();
    }
    void TearDown() override
    {
        box.DestroyWindow();
        frame->DestroyWindow();
        Property::theProp.toolOptions.select = saved.select;
        Property::theProp.toolOptions.setCanvas(saved.canvas.get());
        Property::theProp.toolOptions.setMode(saved.mode.get());
    }
    bool visible(int index) const { return box.GetButton(index)->action()->isVisible(); }
    QImage grab(const char* name)
    {
        AfxTest::runFor(30);
        const QImage image = box.toolBar()->grab().toImage();
        image.save(QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QString::fromLatin1(name)));
        return image;
    }
};

// Pixels of the image that are near colour c.
int countNear(const QImage& image, QColor c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) < 12 && std::abs(p.green() - c.green()) < 12 &&
                 std::abs(p.blue() - c.blue()) < 12;
        }
    return n;
}

TEST_F(ToolBoxWidget, FollowsTheViewAndGrabs)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasPaint);
    options.setMode(S::ModeFinishing);
    options.setSelect(SIMD::Bgr24u::fromRgb(0, 170, 255));
    options.selectionOff.set(0);
    options.maskMode.set(0);
    EXPECT_EQ(box.GetCount(), 63);

    EXPECT_TRUE(box.UpdateFromTool(nullptr, {}));
    EXPECT_TRUE(dynamic_cast<CMFCToolBarMenuButton*>(box.GetButton(61))) << "the trace switch";
    EXPECT_TRUE(dynamic_cast<CMFCToolBarMenuButton*>(box.GetButton(53)));
    EXPECT_FALSE(visible(0));
    EXPECT_TRUE(visible(4));
    EXPECT_FALSE(visible(38));
    EXPECT_TRUE(visible(60));
    EXPECT_FALSE(visible(61));

    ToolBoxView paint{
        .imageKind = 1, .toolKind = 0x10, .hasSelectionRegion = true, .canPaste = true, .hasSelectedColors = true};
    EXPECT_TRUE(box.UpdateFromTool(&paint, {}));
    EXPECT_FALSE(box.UpdateFromTool(&paint, {})) << "an unchanged refresh changes nothing";
    EXPECT_TRUE(visible(0));
    EXPECT_TRUE(visible(38));
    EXPECT_TRUE(visible(56));
    const QImage docked = grab("toolbox_paint.png");
    ASSERT_FALSE(docked.isNull());
    EXPECT_GT(countNear(docked, QColor(0, 170, 255)), 4) << "the finishing colour on 32800";

    // Trace-line mode on a paint image: the switch replaces 32801.
    options.setMode(S::ModeTraceLine);
    EXPECT_TRUE(box.UpdateFromTool(&paint, {}));
    EXPECT_FALSE(visible(60));
    EXPECT_TRUE(visible(61));

    ToolBoxView line = paint;
    line.imageKind = 0;
    options.setCanvas(S::CanvasLine);
    EXPECT_TRUE(box.UpdateFromTool(&line, {}));
    EXPECT_TRUE(visible(16));
    EXPECT_FALSE(visible(19));
    EXPECT_TRUE(visible(60));
    grab("toolbox_line.png");

    ASSERT_TRUE(box.FloatPane(CRect(100, 100, 140, 500)));
    AfxTest::runFor(30);
    const QImage floating = grab("toolbox_floating.png");
    ASSERT_FALSE(floating.isNull());
    EXPECT_LT(countNear(floating, floating.pixelColor(0, 0)), floating.width() * floating.height() * 9 / 10)
        << "a blank grab";
    EXPECT_FALSE(box.HasErrorText()) << box.TakeErrorText().toStdString();
}

TEST_F(ToolBoxWidget, UpdateHandlersAndColourCommandsWithoutTheCursor)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasLine);
    options.setMode(S::ModeTraceLine);
    box.UpdateFromTool(nullptr, {});
    // A command from elsewhere (a menu) is not the bar's.
    EXPECT_FALSE(box.OnFinishColorCommand(QPoint(-5000, -5000)));
    EXPECT_EQ(options.mode.get(), S::ModeTraceLine);
    // In customisation mode every press is taken and nothing picked.
    CMFCToolBar::SetCustomizeMode(true);
    EXPECT_TRUE(box.OnButtonPress(59));
    CMFCToolBar::SetCustomizeMode(false);
    // The colour dialog is not there yet: a pick answers as cancelled.
    EXPECT_FALSE(box.OnButtonPress(59)) << "line image: 32800 is no pick in trace-line mode";
}

} // namespace
} // namespace Kestrova
