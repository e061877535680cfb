// The colour-select bar's picks through the colour dialog: a press on the
// active mode's button opens it set up for that colour, and OK stores or
// posts the choice.
#include "pane/toolbar/toolbox.h"

#include "d2d/d2dresource/d2dcolorpicker.h"
#include "pane/dockable/color/color_space_bar.h"
#include "pane/dockable/color/colorpalettedlg.h"
#include "pane/toolbar/bar_fixture.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace Kestrova {
namespace {

using S = Property::ToolOptionsSection;

struct ColorPick : BarFixture<ToolBox> {
    SIMD::Bgr24u savedLine = Property::theProp.toolOptions.line.get();
    std::vector<QString> boxes;
    AfxMessageBoxHook before;
    void SetUp() override
    {
        BarFixture::SetUp();
        frame->widget()->show();
        before = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(before);
        Property::theProp.toolOptions.setLine(savedLine);
        BarFixture::TearDown();
    }
    // Ends a dialog a step left open. It and the timers that act on the
    // dialog go with the test, so that none acts on a dialog that is gone,
    // in a later test.
    QTimer watchdog;
    // Acts on the colour dialog once the press under test has opened it.
    void whenOpen(std::function<void(CColorPaletteDlg&)> act)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<CColorPaletteDlg*>(CWnd::FromWidget(w)); dialog && w->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    // A step that leaves the dialog open does not hang the run.
                    watchdog.disconnect();
                    watchdog.setSingleShot(true);
                    QObject::connect(&watchdog, &QTimer::timeout, w, [dialog] { dialog->EndDialog(-2); });
                    watchdog.start(3000);
                    act(*dialog);
                    return;
                }
        });
        poll->start(10);
    }
};

TEST_F(ColorPick, TraceLinePickIsGreyOnlyAndStoredOnOk)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasLine);
    options.setMode(S::ModeTraceLine);
    options.setLine(SIMD::Bgr24u::fromRgb(90, 90, 90));
    bar.UpdateFromTool(nullptr, {});
    bool seen = false;
    whenOpen([&](CColorPaletteDlg& dialog) {
        seen = true;
        EXPECT_EQ(dialog.grayValue(), 90);
        EXPECT_EQ(dialog.GetDlgItemText(512), AfxLoadString(5646));
        EXPECT_NE(dialog.placementPoint(), QPoint(-1, -1));
        EXPECT_FALSE(dialog.spaceBar().toolBar()->isVisible()) << "grey only";
        dialog.grayscalePicker().OnLButtonDown(MK_LBUTTON, {10000, 10000});
        dialog.grayscalePicker().OnLButtonUp(0, {10000, 10000});
        dialog.PostMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(bar.OnButtonPress(bar.CommandToIndex(32801)));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(options.line.get(), SIMD::Bgr24u::fromRgb(0, 0, 0));
}

TEST_F(ColorPick, FinishingPickRefusesReservedColoursAndCancelChoosesNothing)
{
    auto& options = Property::theProp.toolOptions;
    options.setCanvas(S::CanvasPaint);
    options.setMode(S::ModeFinishing);
    options.setSelect(SIMD::Bgr24u::fromRgb(255, 0, 0));
    bar.UpdateFromTool(nullptr, {});
    whenOpen([&](CColorPaletteDlg& dialog) {
        EXPECT_TRUE(dialog.spaceBar().toolBar()->isVisible());
        dialog.PostMessage(WM_COMMAND, IDOK, 0);
        QTimer::singleShot(50, &watchdog, [&dialog] { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); });
    });
    EXPECT_TRUE(bar.OnButtonPress(bar.CommandToIndex(32800)));
    EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(16880)});
    EXPECT_EQ(options.select.get(), SIMD::Bgr24u::fromRgb(255, 0, 0));
}

} // namespace
} // namespace Kestrova
