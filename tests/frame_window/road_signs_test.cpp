// What the program shows on the user's road: a tool letter refused for the
// image changes nothing and its command reads disabled; the options command
// of an image view opens the options sheet; the status bar's colour follows
// the pixel under the pointer after the image changed; a toolbar's
// customise pane offers the toolbar's default buttons.
#include "frame_window/frame_fixture.h"

#include "dialog/build/modal_steps.h"
#include "dialog/prop/prop_sheet.h"

#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "frame_window/status_bar.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/doc_manager.h"
#include "afx/frame/mdi.h"
#include "afx/wnd/menu.h"

#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

class RoadSigns : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(900, 640);
        theApp.AddImageTemplates();
        writeImage(cut.paint("a0001.png"), 1, 400, 300, 0xFFFFFFFFu);
        CDocument* document = theApp.OpenDocumentFile(cut.paint("a0001.png").toQString());
        ASSERT_NE(document, nullptr);
        paint = theApp.FindOpenImageView(cut.paint("a0001.png"));
        ASSERT_NE(paint, nullptr);
        Kestrova::Test::settleEvents(50);
    }
    void TearDown() override
    {
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    // The update pass's answer, as menus and toolbars ask it of the frame.
    bool enabled(UINT id)
    {
        struct Ui : CCmdUI {
            void Enable(bool on) override
            {
                state = on;
                m_bEnableChanged = true;
            }
            void SetCheck(int) override {}
            bool state = true;
        } ui;
        ui.m_nID = id;
        ui.DoUpdate(frame, true);
        return ui.state;
    }
    void key(Qt::Key k)
    {
        QWidget* target = paint->widget();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QKeySequence(k).toString().toLower());
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QKeySequence(k).toString().toLower());
        QApplication::sendEvent(target, &release);
        Kestrova::Test::settleEvents(20);
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* widget = paint->widget();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The hover ends when the system's pointer leaves the view.
        QCursor::setPos(widget->mapToGlobal(at));
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    QString colorPane() const { return frame->GetStatusBar().GetPaneText(2); }
    ToolKind toolKind() const
    {
        const ToolObject* tool = paint->GetPrivate()->tool();
        return tool ? tool->GetToolKind() : ToolKind(0);
    }

    CutFixture cut;
    TolmiView* paint = nullptr;
};

} // namespace

TEST_F(RoadSigns, ARefusedToolLetterChangesNothingAndReadsDisabled)
{
    key(Qt::Key_G);
    ASSERT_EQ(toolKind(), ToolKinds::PaintBucket);
    EXPECT_TRUE(enabled(32856));
    // C, the colour pencil, is refused on a paint image outside the
    // trace-line colour mode.
    EXPECT_FALSE(enabled(32854));
    key(Qt::Key_C);
    EXPECT_EQ(toolKind(), ToolKinds::PaintBucket) << "the refused letter keeps the tool";
}

TEST_F(RoadSigns, TheOptionsCommandOfTheImageViewOpensTheSheet)
{
    EXPECT_TRUE(enabled(36864));
    int opened = 0;
    BuildTest::whenShown<Property::PropSheet>([&](Property::PropSheet& sheet) {
        ++opened;
        sheet.PressButton(PSBTN_CANCEL);
    });
    // The active image view takes the command before the frame's own map.
    EXPECT_TRUE(paint->OnCmdMsg(36864, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(RoadSigns, WhileAnOpenRunsTheOptionsCommandIsRefused)
{
    // A sheet that opens anyway is counted and cancelled; the watch ends
    // with the test.
    int opened = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = dynamic_cast<Property::PropSheet*>(CWnd::FromWidget(w)); sheet && w->isVisible()) {
                ++opened;
                sheet->PressButton(PSBTN_CANCEL);
            }
    });
    watch.start(10);
    // A multi-file open pumps messages with busy set: the menu item and its
    // key must not open the sheet in the middle of it.
    theApp.busy = 1;
    EXPECT_FALSE(enabled(36864));
    frame->SendMessage(WM_COMMAND, 36864, 0);
    theApp.busy = 0;
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(enabled(36864));
}

TEST_F(RoadSigns, TheColourReadoutFollowsThePixelUnderThePointerAfterAChange)
{
    const SIMD::Bgr24u paintWas = Property::theProp.toolOptions.paint.get();
    const bool undoWas = undoEnabled;
    undoEnabled = true;
    Property::theProp.toolOptions.paint.set(SIMD::Bgr24u::fromRgb(0x20, 0x90, 0x40));
    key(Qt::Key_G);
    ASSERT_EQ(toolKind(), ToolKinds::PaintBucket);
    const QPoint at(paint->widget()->width() / 2, paint->widget()->height() / 2);
    // The first move over the view starts hovering, the next reads out.
    mouse(QEvent::MouseMove, at - QPoint(1, 0), Qt::NoButton);
    mouse(QEvent::MouseMove, at, Qt::NoButton);
    const SIMD::PointF under = paint->GetPrivate()->ClientToImage(SIMD::PointF(float(at.x()), float(at.y())));
    const auto shownAt = [&] {
        std::uint32_t value = 0;
        paint->GetPrivate()->currentSet().image.GetPixelInMask(
            value, SIMD::Point(std::int32_t(under.x()), std::int32_t(under.y())), -1);
        return FormatColor(value);
    };
    const QString before = shownAt();
    ASSERT_EQ(colorPane(), before);
    // The click fills without a move: the readout shows the fill.
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    Kestrova::Test::settleEvents(20);
    ASSERT_NE(shownAt(), before);
    EXPECT_EQ(colorPane(), FormatColor(0xFF209040u)) << "after the fill";
    frame->OnCmdMsg(57643, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(20);
    EXPECT_EQ(colorPane(), before) << "after Edit > Undo";
    frame->OnCmdMsg(57644, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(20);
    EXPECT_EQ(colorPane(), FormatColor(0xFF209040u)) << "after Edit > Redo";
    // With the pointer gone from the image, a change shows nothing.
    mouse(QEvent::MouseMove, QPoint(-5, -5), Qt::NoButton);
    frame->OnCmdMsg(57643, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(20);
    EXPECT_EQ(colorPane(), QString());
    Property::theProp.toolOptions.paint.set(paintWas);
    undoEnabled = undoWas;
}

TEST_F(RoadSigns, AToolbarsCustomisePaneOffersItsDefaultButtons)
{
    int checked = 0;
    for (CMFCToolBar* bar : frame->d().allToolBars) {
        const std::vector<UINT> original = bar->resourceCommands();
        if (original.empty())
            continue;
        CMenu pane;
        ASSERT_TRUE(frame->OnShowCustomizePane(&pane, UINT(bar->GetDlgCtrlID())));
        ASSERT_EQ(pane.GetMenuItemCount(), UINT(original.size())) << bar->GetResourceID();
        for (UINT i = 0; i < pane.GetMenuItemCount(); ++i) {
            EXPECT_EQ(pane.GetMenuItemID(i), original[i]);
            EXPECT_EQ(pane.actionAt(i)->text(), CMFCToolBar::CommandText(original[i]));
        }
        ++checked;
    }
    EXPECT_GE(checked, 16) << "every main toolbar";
}
