// The road of an image through the program: a line image of a cut named on
// the command line and its paint image chosen in File > Open open in their
// views, a PNG outside any cut as a reference image; they zoom and scroll,
// an edit is saved with File > Save by its keys (Alt+F, S) in the image's
// own menu. A bucket click on the paint image and a pencil stroke on the
// line image, by mouse events on the view widgets, are one undo step each,
// go back and come again through Edit > Undo and Redo, and reach the files
// with File > Save. The view has the keyboard from its first showing, the
// first image has its tab and keeps its fit while its window changes size.
// The frame with the images is grabbed to PNG.
#include "frame_window/frame_fixture.h"

#include "common/property/main.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/lineview.h"
#include "document_view/paintview.h"
#include "document_view/spoitview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "main/command_line_info.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"
#include "support/loop_hooks.h"
#include "undo/undomanager.h"

#include "afx/app/run_loop.h"
#include "afx/doc/doc_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

class Road : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        if (showFirst) {
            ASSERT_TRUE(start());
        } else {
            ASSERT_TRUE(create());
            frame->RestoreBars();
        }
        frame->widget()->resize(900, 640);
        theApp.AddImageTemplates();
        previousDialog = Dialog::setFileDialogHook([this](const Dialog::FileRequest&) {
            return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{chosen, 0});
        });
        // No ink: a white line drawing.
        writeImage(cut.line("a0001.png"), 0, 800, 600, 0u);
        writeImage(cut.paint("a0001.png"), 1, 800, 600, 0xFFFFFFFFu);
        writeImage(cut.other("ref.png"), 3, 320, 240, 0xFF3080C0u);
    }
    void TearDown() override
    {
        Dialog::setFileDialogHook(previousDialog);
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }

    // The line image through the command line (a path starting with "/"),
    // the paint image and a picture outside any cut through File > Open.
    void openThreeImages()
    {
        CommandLineInfo command;
        command.parseArguments({cut.line("a0001.png").toQString()});
        ASSERT_TRUE(theApp.ProcessShellCommand(command));
        chosen = {cut.paint("a0001.png").toQString()};
        frame->OnCmdMsg(57601, CN_COMMAND, nullptr, nullptr);
        chosen = {cut.other("ref.png").toQString()};
        frame->OnCmdMsg(57601, CN_COMMAND, nullptr, nullptr);
        line = theApp.FindOpenImageView(cut.line("a0001.png"));
        paint = theApp.FindOpenImageView(cut.paint("a0001.png"));
        reference = theApp.FindOpenImageView(cut.other("ref.png"));
        ASSERT_TRUE(line && paint && reference);
        Kestrova::Test::settleEvents(50);
    }
    // Brings the view's frame forward through the frame's activation.
    void activate(TolmiView* view)
    {
        auto* child = dynamic_cast<CMDIChildWndEx*>(view->GetParentFrame());
        ASSERT_NE(child, nullptr);
        child->MDIActivate();
        Kestrova::Test::settleEvents(20);
        ASSERT_EQ(frame->MDIGetActive(), child);
    }
    void command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // The paint image edited, one undo step: a rectangle filled with colour.
    D2DViewBitmap* editPaint(std::uint32_t colour)
    {
        TolmiDocument* document = theApp.FindOpenDocument(cut.paint("a0001.png"));
        if (!document) {
            ADD_FAILURE() << "the paint image is not open";
            return nullptr;
        }
        D2DViewBitmap& set = document->currentSet();
        set.InitUndo();
        set.image.FillRects({SIMD::Rect(10, 10, 60, 40)}, colour);
        set.AddUndo(SIMD::Rect(10, 10, 60, 40));
        document->SetModifiedFlag(set.IsModified());
        return &set;
    }
    // File > Save through its keys: Alt+F opens File, S saves.
    void saveByKeys()
    {
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        QTest::keyClick(frame->widget(), Qt::Key_F, Qt::AltModifier);
        QWidget* file = QApplication::activePopupWidget();
        ASSERT_NE(file, nullptr) << "Alt+F opens File";
        QTest::keyClick(file, Qt::Key_S);
        QCoreApplication::sendPostedEvents();
    }

    // Start-up opens the command line's file before it shows the frame.
    bool showFirst = true;
    CutFixture cut;
    QStringList chosen;
    TolmiView* line = nullptr;
    TolmiView* paint = nullptr;
    TolmiView* reference = nullptr;
    Dialog::FileDialogHook previousDialog;
};

// Keys reach the windows through the message loop's pre-translation while
// one lives.
class RoadAtStart : public Road {
protected:
    RoadAtStart() { showFirst = false; }
};

// The view's fit to its window: the whole image shows, filling the client
// in one direction.
void expectFitsItsWindow(TolmiView* view, const char* which)
{
    SCOPED_TRACE(which);
    const D2DView& engine = *view->GetPrivate();
    const SIMD::SizeF client = engine.scaledData.clientSize;
    const auto bar = [&](int index) { return engine.scrollBars[index].visible ? engine.scrollBarThickness : 0; };
    EXPECT_EQ(client.width(), float(view->widget()->width() - bar(1)));
    EXPECT_EQ(client.height(), float(view->widget()->height() - bar(0)));
    EXPECT_GT(client.width(), 300.0f) << "the view has its frame's size";
    EXPECT_EQ(engine.scaledData.scale, engine.scaledData.fitWindowScale);
    const float shownWidth = engine.scaledData.scale * engine.scaledData.imageSize.width();
    const float shownHeight = engine.scaledData.scale * engine.scaledData.imageSize.height();
    EXPECT_LE(shownWidth, client.width() + 0.5f);
    EXPECT_LE(shownHeight, client.height() + 0.5f);
    EXPECT_TRUE(shownWidth > client.width() - 1.0f || shownHeight > client.height() - 1.0f);
}

} // namespace

TEST_F(Road, CommandLineAndFileOpenShowImagesInTheirViewsThatZoomScrollAndSave)
{
    openThreeImages();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(line->IsKindOf(RUNTIME_CLASS(LineView)));
    EXPECT_TRUE(paint->IsKindOf(RUNTIME_CLASS(PaintView)));
    EXPECT_TRUE(reference->IsKindOf(RUNTIME_CLASS(SpoitView)));
    EXPECT_EQ(theApp.GetActivePaintView(false), nullptr) << "the reference image is the active one";
    EXPECT_EQ(Property::theProp.preferredDecoderVendor, nullptr) << "only while the command runs";
    // Each starts at its fit, the two in hidden tabs too.
    expectFitsItsWindow(line, "line");
    expectFitsItsWindow(paint, "paint");
    expectFitsItsWindow(reference, "reference");

    // Zoom and scroll the paint image's view.
    D2DView* engine = paint->GetPrivate();
    ASSERT_NE(engine, nullptr);
    const float before = engine->scaledData.scale;
    engine->ZoomIn();
    EXPECT_FALSE(engine->firstFitPending) << "a zoom ends the pending fit of a view in a hidden tab";
    engine->ZoomIn();
    EXPECT_GT(engine->scaledData.scale, before);
    ASSERT_TRUE(engine->scrollBars[1].visible) << "zoomed in, the image is taller than the view";
    const SIMD::PointF position = engine->scaledData.scrollPos;
    engine->OnVScroll(5 /* dragged */, 100);
    EXPECT_NE(engine->scaledData.scrollPos.y(), position.y());

    // An edit of the paint image, saved with File > Save by its keys.
    const QByteArray saved = fileBytes(cut.paint("a0001.png"));
    D2DViewBitmap* set = editPaint(0xFFFF0000u);
    ASSERT_NE(set, nullptr);
    activate(paint);
    saveByKeys();
    EXPECT_NE(fileBytes(cut.paint("a0001.png")), saved) << "the file holds the edit";
    EXPECT_FALSE(set->IsModified());

    // The navigator follows the edited view: bound to its engine, showing
    // its zoom, and its wheel zooms that view.
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->boundView(), paint->GetPrivate());
    paint->GetPrivate()->Redraw();
    Kestrova::Test::settleEvents(20);
    QComboBox* zoomText = GetToolBarComboBox(navigator->zoomBar(), 33415);
    ASSERT_NE(zoomText, nullptr);
    EXPECT_EQ(zoomText->currentText(), FormatZoomPercent(paint->GetPrivate()->scaledData.scale));
    activate(line);
    EXPECT_EQ(navigator->boundView(), line->GetPrivate());
    activate(paint);

    const QString grabbed = grab(QStringLiteral("road-three-images"));
    EXPECT_FALSE(QImage(grabbed).isNull());

    // A system settings change has every view give up its device bitmaps
    // and redraw: the shown one has them again at once.
    frame->OnSettingChange();
    EXPECT_TRUE(paint->GetPrivate()->fullBitmap) << "redrawn";
}

// A file named on the command line opens while the frame is still hidden;
// its view takes its fit when the frame shows, and a file opened later
// beside it takes its zoom.
TEST_F(RoadAtStart, ImagesFitTheirWindowsWhenTheFrameShows)
{
    CommandLineInfo command;
    command.parseArguments({cut.line("a0001.png").toQString()});
    ASSERT_TRUE(theApp.ProcessShellCommand(command));
    frame->ShowMainWindow();
    line = theApp.FindOpenImageView(cut.line("a0001.png"));
    ASSERT_NE(line, nullptr);
    // Up to two seconds for the first paint on a busy machine.
    for (int waited = 0; line->GetPrivate()->firstFitPending && waited < 2000; waited += 20)
        Kestrova::Test::settleEvents(20);
    ASSERT_TRUE(line->widget()->isVisible());
    EXPECT_FALSE(line->GetPrivate()->firstFitPending) << "painted";
    expectFitsItsWindow(line, "opened before the frame showed");
    QImage shown = line->widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), 0xFFFFFFFFu) << "the white line image";
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 4), 0xFFFFFFFFu) << "it covers the view";

    chosen = {cut.paint("a0001.png").toQString()};
    frame->OnCmdMsg(57601, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    paint = theApp.FindOpenImageView(cut.paint("a0001.png"));
    ASSERT_NE(paint, nullptr);
    ASSERT_TRUE(paint->widget()->isVisible());
    EXPECT_FALSE(paint->GetPrivate()->firstFitPending);
    EXPECT_EQ(paint->GetPrivate()->scaledData.scale, line->GetPrivate()->scaledData.scale)
        << "a view opened beside a shown one takes its zoom";
    grab(QStringLiteral("road-first-show"));
}

namespace {

// Mouse input to a view's window, at window points.
void sendMouse(TolmiView* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* widget = view->widget();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

std::uint32_t pixelOf(D2DViewBitmap& set, SIMD::PointF at)
{
    std::uint32_t value = 0;
    set.image.GetPixelInMask(value, SIMD::Point(std::int32_t(at.x()), std::int32_t(at.y())), -1);
    return value;
}

} // namespace

TEST_F(Road, ABucketClickAndAPencilStrokeAreUndoStepsThatUndoRedoAndSave)
{
    const bool undoWas = undoEnabled;
    undoEnabled = true;
    const SIMD::Bgr24u paintWas = Property::theProp.toolOptions.paint.get();
    Property::theProp.toolOptions.paint.set(SIMD::Bgr24u::fromRgb(0x20, 0x90, 0x40));
    openThreeImages();
    if (HasFatalFailure())
        return;
    D2DViewBitmap& paintSet = paint->GetPrivate()->currentSet();
    D2DViewBitmap& lineSet = line->GetPrivate()->currentSet();

    // The bucket, chosen with its command on the paint view, fills the
    // white under a click with the paint colour: one undo step.
    activate(paint);
    paint->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(paint->GetPrivate()->tool(), nullptr);
    ASSERT_EQ(paint->GetPrivate()->tool()->GetToolKind(), ToolKinds::PaintBucket);
    const QPoint click(paint->widget()->width() / 2, paint->widget()->height() / 2);
    const SIMD::PointF filled = paint->GetPrivate()->ClientToImage(SIMD::PointF(float(click.x()), float(click.y())));
    const std::uint32_t unpainted = pixelOf(paintSet, filled);
    const std::int32_t paintSteps = paintSet.undo.stepCount();
    sendMouse(paint, QEvent::MouseButtonPress, click, Qt::LeftButton);
    sendMouse(paint, QEvent::MouseButtonRelease, click, Qt::NoButton);
    Kestrova::Test::settleEvents(20);
    EXPECT_EQ(pixelOf(paintSet, filled), 0xFF209040u);
    EXPECT_EQ(paintSet.undo.stepCount(), paintSteps + 1);
    command(57643);
    EXPECT_EQ(pixelOf(paintSet, filled), unpainted) << "Edit > Undo";
    command(57644);
    EXPECT_EQ(pixelOf(paintSet, filled), 0xFF209040u) << "Edit > Redo";

    // The pencil, chosen on the line view, draws a stroke in the line
    // colour: one undo step.
    activate(line);
    line->OnCmdMsg(32853, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(line->GetPrivate()->tool(), nullptr);
    ASSERT_EQ(line->GetPrivate()->tool()->GetToolKind(), ToolKinds::PaintPencil);
    const QPoint from(line->widget()->width() / 2 - 30, line->widget()->height() / 2);
    const QPoint middle = from + QPoint(30, 0);
    const SIMD::PointF drawn = line->GetPrivate()->ClientToImage(SIMD::PointF(float(middle.x()), float(middle.y())));
    const std::uint32_t blank = pixelOf(lineSet, drawn);
    const std::int32_t lineSteps = lineSet.undo.stepCount();
    sendMouse(line, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
        sendMouse(line, QEvent::MouseMove, from + QPoint(10 * step, 0), Qt::LeftButton);
    sendMouse(line, QEvent::MouseButtonRelease, from + QPoint(60, 0), Qt::NoButton);
    Kestrova::Test::settleEvents(20);
    const std::uint32_t stroke = pixelOf(lineSet, drawn);
    EXPECT_NE(stroke, blank);
    EXPECT_EQ(lineSet.undo.stepCount(), lineSteps + 1);
    command(57643);
    EXPECT_EQ(pixelOf(lineSet, drawn), blank) << "Edit > Undo";
    command(57644);
    EXPECT_EQ(pixelOf(lineSet, drawn), stroke) << "Edit > Redo";
    EXPECT_EQ(pixelOf(paintSet, filled), 0xFF209040u) << "the paint image keeps its fill";

    // File > Save (Alt+F, S) writes each image from its own frame.
    saveByKeys();
    activate(paint);
    saveByKeys();
    EXPECT_FALSE(lineSet.IsModified());
    EXPECT_FALSE(paintSet.IsModified());
    const QImage savedPaint(cut.paint("a0001.png").toQString());
    const QImage savedLine(cut.line("a0001.png").toQString());
    ASSERT_FALSE(savedPaint.isNull() || savedLine.isNull());
    EXPECT_EQ(savedPaint.pixel(int(filled.x()), int(filled.y())), 0xFF209040u);
    EXPECT_LT(qGray(savedLine.pixel(int(drawn.x()), int(drawn.y()))), 128) << "the stroke is in the file";
    EXPECT_EQ(qGray(savedLine.pixel(int(drawn.x()), int(drawn.y()) + 40)), 255) << "away from the stroke";

    const QString grabbed = grab(QStringLiteral("road-bucket-and-pencil"));
    EXPECT_FALSE(QImage(grabbed).isNull());
    Property::theProp.toolOptions.paint.set(paintWas);
    undoEnabled = undoWas;
}

namespace {

// The titles of the menu bar's shown popups.
QStringList shownMenus(MainFrame* frame)
{
    QStringList titles;
    for (QAction* action : frame->mainWindow()->menuBar()->actions())
        if (action->menu() && action->isVisible())
            titles << action->text();
    return titles;
}

} // namespace

// While an image's child is active the menu bar is its template's menu,
// with the document's File items and the Tab menu; the main menu comes
// back with the last child closed. The keys reach the image at once: H
// takes the hand, Alt+F, S saves.
TEST_F(Road, TheImagesOwnMenusShowAndAreDrivenByTheirKeys)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    EXPECT_EQ(frame->GetShownMenu(), frame->GetMenu());
    openThreeImages();
    if (HasFatalFailure())
        return;
    const auto templateMenu = [&](TolmiView* view) { return view->GetDocument()->GetDocTemplate()->GetSharedMenu(); };
    ASSERT_NE(templateMenu(reference), nullptr);
    EXPECT_EQ(frame->GetShownMenu(), templateMenu(reference)) << "the active reference image's menu";
    activate(paint);
    ASSERT_NE(templateMenu(paint), nullptr);
    EXPECT_EQ(frame->GetShownMenu(), templateMenu(paint));
    EXPECT_NE(templateMenu(paint), templateMenu(line));
    clock.advance(3);
    EXPECT_TRUE(shownMenus(frame).contains(QStringLiteral("タブ(&T)"))) << shownMenus(frame).join(u' ').toStdString();

    // The view has the keyboard: its letter chooses the hand. Keys reach
    // the windows through the message loop's pre-translation.
    LoopHooks hooks;
    ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    QTest::keyClick(paint->widget(), Qt::Key_H);
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(paint->GetPrivate()->tool(), nullptr);
    EXPECT_EQ(paint->GetPrivate()->tool()->GetToolKind(), ToolKinds::HandTool);

    // An edit saved through File > Save by its keys.
    const QByteArray saved = fileBytes(cut.paint("a0001.png"));
    D2DViewBitmap* set = editPaint(0xFF0000FFu);
    ASSERT_NE(set, nullptr);
    QTest::keyClick(frame->widget(), Qt::Key_F, Qt::AltModifier);
    QWidget* file = QApplication::activePopupWidget();
    ASSERT_NE(file, nullptr) << "Alt+F opens File";
    file->grab().save(QFileInfo(grab(QStringLiteral("road-image-menu-bar"))).path() +
                      QStringLiteral("/road-image-file-menu.png"));
    QTest::keyClick(file, Qt::Key_S);
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(fileBytes(cut.paint("a0001.png")), saved) << "S saved the image";
    EXPECT_FALSE(set->IsModified());

    theApp.CloseAllDocuments(false);
    EXPECT_EQ(frame->GetShownMenu(), frame->GetMenu()) << "the main menu is back";
    QMenu* mainFile = nullptr;
    for (QAction* action : frame->mainWindow()->menuBar()->actions())
        if (action->menu() && action->text() == QStringLiteral("ファイル(&F)"))
            mainFile = action->menu();
    ASSERT_NE(mainFile, nullptr);
    EXPECT_EQ(mainFile, frame->GetMenu()->GetSubMenu(0)->menu());
}

// The first image opened into an empty frame has its tab from its first
// showing, and a view still at its own fit fits again when its client
// changes size.
TEST_F(Road, TheFirstImageHasItsTabAndKeepsItsFit)
{
    ASSERT_TRUE(frame->AreMDITabs());
    CommandLineInfo commandLine;
    commandLine.parseArguments({cut.line("a0001.png").toQString()});
    ASSERT_TRUE(theApp.ProcessShellCommand(commandLine));
    line = theApp.FindOpenImageView(cut.line("a0001.png"));
    ASSERT_NE(line, nullptr);
    for (int waited = 0; line->GetPrivate()->firstFitPending && waited < 2000; waited += 20)
        Kestrova::Test::settleEvents(20);
    Kestrova::Test::settleEvents(20);
    const auto& groups = frame->m_wndClientArea.GetMDITabGroups();
    ASSERT_EQ(groups.size(), 1u);
    CMFCTabCtrl* group = groups[0];
    ASSERT_EQ(group->GetTabsNum(), 1);
    QString label;
    group->GetTabLabel(0, label);
    EXPECT_FALSE(label.isEmpty());
    CRect tab;
    group->GetTabRect(0, tab);
    EXPECT_FALSE(tab.IsRectEmpty()) << "the tab shows";
    grab(QStringLiteral("road-first-tab"));
    expectFitsItsWindow(line, "first showing");

    // The client changes size (the strip grows, the frame is resized): the
    // view at its own fit fits again.
    frame->widget()->resize(900, 520);
    Kestrova::Test::settleEvents(50);
    expectFitsItsWindow(line, "after a size change");

    // A zoom of the user's is the user's: the next size change keeps it.
    D2DView* engine = line->GetPrivate();
    engine->ZoomIn();
    Kestrova::Test::settleEvents(20);
    const float zoomed = engine->scaledData.scale;
    frame->widget()->resize(900, 640);
    Kestrova::Test::settleEvents(50);
    EXPECT_EQ(engine->scaledData.scale, zoomed);
}

// Keys typed into the navigator's zoom box edit its text, though the paint
// image's keys (End, the tool letters) are bound to commands; Return
// applies the text. With the view focused again its keys are commands.
TEST_F(Road, TheNavigatorsZoomBoxTakesTypedKeysAndTheViewKeepsItsOwn)
{
    openThreeImages();
    if (HasFatalFailure())
        return;
    activate(paint);
    LoopHooks hooks;
    ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    ASSERT_NE(navigator, nullptr);
    ASSERT_EQ(navigator->boundView(), paint->GetPrivate());
    QComboBox* zoomBox = GetToolBarComboBox(navigator->zoomBar(), 33415);
    ASSERT_NE(zoomBox, nullptr);
    ASSERT_TRUE(zoomBox->isVisible());
    QLineEdit* edit = zoomBox->lineEdit();
    ASSERT_NE(edit, nullptr);
    const float fitScale = paint->GetPrivate()->scaledData.scale;
    const auto toolKind = [&] {
        const ToolObject* tool = paint->GetPrivate()->tool();
        return tool ? std::int64_t(tool->GetToolKind()) : -1;
    };
    const auto firstTool = toolKind();
    ASSERT_NE(fitScale, 1.0f) << "End's 100 % would show";

    Kestrova::Test::settleEvents(20);
    ASSERT_TRUE(zoomBox->isEnabled()) << "the idle update enables it for the bound view";
    // Focused as a click gives it the keyboard.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QCoreApplication::sendPostedEvents();
    // The editable combo box holds the keyboard for its line edit.
    ASSERT_EQ(QApplication::focusWidget(), zoomBox);
    const auto type = [](Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::sendPostedEvents();
    };
    type(Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
    type(Qt::Key_End);
    EXPECT_EQ(edit->cursorPosition(), int(edit->text().size())) << "End moves the cursor";
    type(Qt::Key_Backspace, int(edit->text().size()));
    EXPECT_EQ(edit->text(), QString()) << "Backspace deletes";
    // H is the hand in the image's keys; here it is text (after the number,
    // which is all the zoom reads).
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("250h"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("250h"));
    EXPECT_EQ(paint->GetPrivate()->scaledData.scale, fitScale) << "no key zoomed the view";
    EXPECT_EQ(toolKind(), firstTool) << "no letter or digit chose a tool";
    type(Qt::Key_Return);
    EXPECT_FLOAT_EQ(paint->GetPrivate()->scaledData.scale, 2.5f) << "Return applies the typed zoom";
    EXPECT_EQ(zoomBox->currentText(), FormatZoomPercent(2.5f));

    // Back in the view, its keys are its commands again.
    paint->widget()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    type(Qt::Key_H);
    ASSERT_NE(paint->GetPrivate()->tool(), nullptr);
    EXPECT_EQ(paint->GetPrivate()->tool()->GetToolKind(), ToolKinds::HandTool);
    type(Qt::Key_End);
    EXPECT_FLOAT_EQ(paint->GetPrivate()->scaledData.scale, 1.0f) << "End in the view is 100 %";
    grab(QStringLiteral("road-navigator-zoom-typed"));

    // At 100 % both scroll bars show; a view left alone paints no more (its
    // paint places the bars, and placing them must not ask for a paint).
    ASSERT_TRUE(paint->GetPrivate()->scrollBars[0].visible && paint->GetPrivate()->scrollBars[1].visible);
    Kestrova::Test::settleEvents(50);
    struct PaintCount : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    } paints;
    paint->widget()->installEventFilter(&paints);
    Kestrova::Test::settleEvents(200);
    paint->widget()->removeEventFilter(&paints);
    EXPECT_LE(paints.count, 1);
}
