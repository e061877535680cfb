// The option bar on its toolbar: the installed controls, the groups for a
// paint and a line view, the handlers through the real combo boxes, and
// grabs of the bar.
#include "pane/toolbar/optionbar.h"

#include "common/os/system.h"
#include "common/property/main.h"
#include "frame_window/icon_dll.h"
#include "frame_window/support/icon_bundles.h"
#include "main/celvane_app.h"
#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

using S = Property::ToolOptionsSection;

struct OptionBarWidget : ::testing::Test {
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    Property::_DataBool palette{nullptr, QStringLiteral("palette"), true};
    OptionBar bar{&palette};
    S saved = Property::theProp.toolOptions;

    void SetUp() override
    {
        OS::setDpiMul(1, 1);
        TestIcons::listBundles({iconSizes[0]});
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(1440, 400);
        frame->ActivateFrame();
        ASSERT_TRUE(bar.Create(frame));
        ASSERT_TRUE(bar.ApplyIconSizes(IconDLL(0)));
        bar.InstallControls();
        frame->widget()->show();
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
        auto& o = Property::theProp.toolOptions;
        o.penWidth.set(saved.penWidth.get());
        o.setCanvas(saved.canvas.get());
        o.setMode(saved.mode.get());
        o.pasteOpacity.set(saved.pasteOpacity.get());
    }
    bool visible(int index) const { return bar.GetButton(index)->action()->isVisible(); }
    QImage grab(const char* name)
    {
        AfxTest::runFor(30);
        const QImage image = bar.toolBar()->grab().toImage();
        image.save(QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QString::fromLatin1(name)));
        return image;
    }
};

int countUnlike(const QImage& image, QColor c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) > 30;
        }
    return n;
}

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
    EXPECT_GT(countUnlike(paint, paint.pixelColor(0, 0)), 200) << "a blank grab";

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

} // namespace
} // namespace Kestrova
