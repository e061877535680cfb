// Image views in the main frame's tab groups, over real paint images: the
// activated view follows the view shown before it (one group, two groups, a
// tab clicked in a group of three), a view never shown is never followed,
// nothing happens while activation is switched off, an inactive view in a
// hidden tab is not drawn, the wheel reaches the view under the pointer
// through the frame, a new window on a document (33012), closing a group's
// tabs (36631, 36632), and the view activated again after the switch to window
// view; the no-undo switch of a view with a tool, and the one-shot line
// transfer (one undo step, the remembered tool given back, a failure closing
// the document); a colour preview shown at once, through scrolls and saves,
// and gone when it ends; the floating paste of the transfer mode over line and
// paint images.
#include "frame_fixture.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/window_render.h"
#include "afx/draw/rgn.h"
#include "afx/frame/mdi.h"
#include "common/property/navigator_panel.h"
#include "d2d/d2dnaviwnd.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewmessage.h"
#include "dialog/build/modal_steps.h"
#include "dialog/prop/prop_sheet.h"
#include "document_view/paintview.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/spoit_tool.h"
#include "document_view/tool/toolobject.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"
#include "undo/undomanager.h"

#include "common/ui/file_dialogs.h"
#include "main/celvane_app.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <optional>
#include <stdexcept>

namespace Kestrova::FrameTest {
namespace {

using Kestrova::Test::CutFixture;
using Kestrova::Test::ErrorWatch;
using Kestrova::Test::ImageViewTemplates;
using Kestrova::Test::pumpEvents;

constexpr std::uint32_t white = 0xFFFFFFFFu;

class ImageViewsInFrame : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(900, 600);
        ASSERT_TRUE(frame->AreMDITabs());
        templates = std::make_unique<ImageViewTemplates>();
    }
    void TearDown() override
    {
        templates.reset();
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        FrameFixture::TearDown();
    }
    // Opens a paint image into its view; shown (first activation) unless
    // told otherwise.
    TolmiView* open(const QString& name, bool firstShow = true)
    {
        return openFile(cut.paint(name), 1, white, firstShow);
    }
    // Writes a 400 x 300 file of one value (the wrapper's form, view mode
    // 0 for a line image, 1 for a paint image) and opens it the same way.
    TolmiView* openFile(const fos::wpath_class& path, std::int32_t viewMode, std::uint32_t value, bool firstShow = true)
    {
        Kestrova::Test::writeImage(path, viewMode, 400, 300, value);
        // As the application opens a file: the frame paints nothing until
        // the view had its first show.
        frame->widget()->setUpdatesEnabled(false);
        TolmiView* view = ImageViewTemplates::viewOf(templates->open(path));
        if (view && firstShow) {
            SIMD::PointF centre(-1.0f, -1.0f);
            float scale = 0.0f;
            view->FirstShow(centre, scale);
        }
        frame->widget()->setUpdatesEnabled(true);
        pumpEvents();
        return view;
    }
    void activate(TolmiView* view)
    {
        frame->m_wndClientArea.SetActiveTab(view->GetParentFrame()->GetSafeHwnd());
        pumpEvents();
    }
    static D2DView& engine(TolmiView* view) { return *view->GetPrivate(); }
    static void zoom(TolmiView* view, float x, float y, float scale)
    {
        engine(view).SetScale(SIMD::PointF(x, y), scale, false, false);
    }
    void command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    bool enabled(UINT id)
    {
        struct Ui : CCmdUI {
            void Enable(bool on) override { state = on; }
            bool state = false;
        } ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.state;
    }

    CutFixture cut;
    ErrorWatch errors;
    std::unique_ptr<ImageViewTemplates> templates;
};

} // namespace

TEST_F(ImageViewsInFrame, ATabBroughtForwardTakesTheShownViewsCentreAndZoom)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    TolmiView* b = open(QStringLiteral("a0002.png"));
    ASSERT_TRUE(a && b);
    activate(a);
    zoom(a, 120.0f, 90.0f, 2.0f);
    activate(b);
    EXPECT_FLOAT_EQ(engine(b).scaledData.scale, 2.0f);
    EXPECT_FLOAT_EQ(engine(b).scaledData.scrollPos.x(), 120.0f);
    EXPECT_FLOAT_EQ(engine(b).scaledData.scrollPos.y(), 90.0f);
    EXPECT_TRUE(engine(b).isActive);
    EXPECT_FALSE(engine(a).isActive);
    EXPECT_EQ(TolmiView::lastActiveView, b);

    // Activated again after a deactivation in the same group, the view that
    // was last activated follows nobody.
    zoom(a, 50.0f, 50.0f, 0.5f);
    bool off = false;
    b->SetActive(off);
    bool on = true;
    b->SetActive(on);
    EXPECT_FLOAT_EQ(engine(b).scaledData.scale, 2.0f);
    EXPECT_TRUE(errors.takeIds().empty());
}

// A tab clicked in a group of three takes the place of the tab shown just
// before it, not of the group's first tab.
TEST_F(ImageViewsInFrame, AClickedTabFollowsTheTabShownJustBeforeIt)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    TolmiView* b = open(QStringLiteral("a0002.png"));
    TolmiView* c = open(QStringLiteral("a0003.png"));
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(frame->m_wndClientArea.GetMDITabGroups().size(), 1u);
    activate(a);
    zoom(a, 100.0f, 80.0f, 0.5f);
    activate(b);
    zoom(b, 150.0f, 110.0f, 4.0f);
    CMFCTabCtrl* group = frame->m_wndClientArea.GetMDITabGroups().front();
    int tabOfC = -1;
    for (int i = 0; i < group->GetTabsNum(); ++i)
        if (group->GetTabWnd(i) == c->GetParentFrame())
            tabOfC = i;
    ASSERT_GE(tabOfC, 0);
    QTabBar* bar = group->tabBar();
    QWidget* top = bar->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, bar->mapTo(top, bar->tabRect(tabOfC).center()));
    pumpEvents();
    ASSERT_TRUE(engine(c).isActive);
    EXPECT_FLOAT_EQ(engine(c).scaledData.scale, 4.0f);
    EXPECT_FLOAT_EQ(engine(c).scaledData.scrollPos.x(), 150.0f);
    EXPECT_FLOAT_EQ(engine(c).scaledData.scrollPos.y(), 110.0f);
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViewsInFrame, AViewNeverShownIsNeverFollowedAndIsShownByItsActivation)
{
    // Opened with no shown view to follow and not shown by its opener, the
    // first view's first activation is still pending.
    TolmiView* pending = open(QStringLiteral("a0001.png"), false);
    TolmiView* shown = open(QStringLiteral("a0002.png"));
    ASSERT_TRUE(shown && pending);
    ASSERT_TRUE(engine(pending).notInitialized);
    EXPECT_FALSE(pending->IsWindowVisible());
    zoom(shown, 100.0f, 100.0f, 3.0f);
    shown->SyncWithView(pending);
    EXPECT_FLOAT_EQ(engine(shown).scaledData.scale, 3.0f) << "a pending view is not followed";
    // Activated, the pending one starts from the shown view's layout and
    // becomes visible.
    activate(pending);
    EXPECT_FALSE(engine(pending).notInitialized);
    EXPECT_TRUE(pending->IsWindowVisible());
    EXPECT_FLOAT_EQ(engine(pending).scaledData.scale, 3.0f);
    EXPECT_FLOAT_EQ(engine(pending).scaledData.scrollPos.x(), 100.0f);
    // A view opened now starts at the group's shown view.
    TolmiView* third = open(QStringLiteral("a0003.png"));
    ASSERT_NE(third, nullptr);
    EXPECT_FLOAT_EQ(engine(third).scaledData.scale, 3.0f);
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViewsInFrame, NothingIsActivatedWhileActivationIsOff)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    TolmiView* b = open(QStringLiteral("a0002.png"));
    ASSERT_TRUE(a && b);
    activate(a);
    zoom(a, 60.0f, 60.0f, 2.0f);
    ASSERT_TRUE(engine(a).isActive);
    ViewActivationEnabled = false;
    bool on = true;
    b->SetActive(on);
    EXPECT_FALSE(engine(b).isActive);
    EXPECT_NE(engine(b).scaledData.scale, 2.0f) << "no view followed either";
    bool off = false;
    a->SetActive(off);
    EXPECT_FALSE(engine(a).isActive) << "deactivation still reaches the engine";
    ViewActivationEnabled = true;
}

TEST_F(ImageViewsInFrame, AViewClickedInAnotherGroupFollowsThatGroupsRecordedView)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    TolmiView* b = open(QStringLiteral("a0002.png"));
    TolmiView* c = open(QStringLiteral("a0003.png"));
    ASSERT_TRUE(a && b && c);
    activate(c);
    command(36625); // c alone in a second group
    ASSERT_EQ(frame->m_wndClientArea.GetMDITabGroups().size(), 2u);
    activate(a);
    zoom(a, 70.0f, 40.0f, 4.0f);
    activate(c);
    // Coming from the other group, c follows what the snapshot holds for
    // its own group (nothing: the snapshot is empty), not a.
    EXPECT_NE(engine(c).scaledData.scale, 4.0f);
    frame->UpdateVisibleViews();
    activate(b);
    EXPECT_FLOAT_EQ(engine(b).scaledData.scale, 4.0f) << "b follows a, its group's recorded view";
    frame->ClearVisibleViews();
}

TEST_F(ImageViewsInFrame, AnInactiveViewInAHiddenTabIsNotDrawn)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    TolmiView* b = open(QStringLiteral("a0002.png"));
    ASSERT_TRUE(a && b);
    activate(b);
    ASSERT_TRUE(frame->IsChildFrameHidden(DynamicDowncast<CMDIChildWndEx>(a->GetParentFrame())));
    engine(a).ReleaseDeviceBitmaps();
    CHwndRenderTarget* target = a->GetRenderTarget();
    ASSERT_NE(target, nullptr);
    target->BeginDraw();
    a->SendMessage(AFX_WM_DRAW2D, 0, LPARAM(static_cast<CRenderTarget*>(target)));
    target->EndDraw();
    EXPECT_EQ(engine(a).fullBitmap, nullptr) << "no drawing at all";
    target = b->GetRenderTarget();
    target->BeginDraw();
    b->SendMessage(AFX_WM_DRAW2D, 0, LPARAM(static_cast<CRenderTarget*>(target)));
    target->EndDraw();
    EXPECT_NE(engine(b).fullBitmap, nullptr) << "the active view is drawn";
}

TEST_F(ImageViewsInFrame, TheFrameHandsTheWheelToTheImageViewUnderThePointer)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    engine(a).Zoom100();
    const QPoint inside = a->widget()->mapToGlobal(a->widget()->rect().center());
    EXPECT_TRUE(frame->OnMouseWheel(0, 120, CPoint{inside.x(), inside.y()}));
    EXPECT_NE(engine(a).scaledData.scale, 1.0f);
    const float after = engine(a).scaledData.scale;
    EXPECT_FALSE(frame->OnMouseWheel(MK_LBUTTON, 120, CPoint{inside.x(), inside.y()}));
    EXPECT_FLOAT_EQ(engine(a).scaledData.scale, after);
}

TEST_F(ImageViewsInFrame, ANewWindowOnADocumentWhileFewerThanTwoViewsShowIt)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    ASSERT_EQ(engine(a).currentSet().views.size(), 1u);
    EXPECT_TRUE(enabled(33012));
    command(33012);
    pumpEvents();
    CDocument* document = a->GetDocument();
    int views = 0;
    for (POSITION pos = document->GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<TolmiView*>(document->GetNextView(pos));
        ASSERT_NE(view, nullptr);
        ++views;
        if (view != a) {
            activate(view);
            EXPECT_TRUE(view->IsWindowVisible()) << "shown by its first activation";
        }
    }
    EXPECT_EQ(views, 2);
    EXPECT_EQ(engine(a).currentSet().views.size(), 2u);
    EXPECT_FALSE(enabled(33012)) << "two views show the image";
}

// Closing one of two tabs of same-size images leaves the navigator drawing
// the remaining image at its own shape, not at the shape of no picture.
TEST_F(ImageViewsInFrame, TheNavigatorKeepsThePicturesShapeAfterATabCloses)
{
    frame->widget()->resize(1440, 900);
    pumpEvents();
    constexpr std::uint32_t green = 0xFF00C000u;
    TolmiView* a = openFile(cut.paint(QStringLiteral("a0001.png")), 1, green);
    TolmiView* b = openFile(cut.paint(QStringLiteral("a0002.png")), 1, green);
    ASSERT_TRUE(a && b);
    activate(b);
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    ASSERT_NE(navigator, nullptr);
    // Width over height of the green the navigator draws.
    const auto pictureShape = [&] {
        Kestrova::Test::settleEvents(20);
        const QImage shown = navigator->navigatorWindow()->widget()->grab().toImage();
        QRect box;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                if (qGreen(p) > 150 && qRed(p) < 80 && qBlue(p) < 80)
                    box |= QRect(x, y, 1, 1);
            }
        return box.height() > 0 ? double(box.width()) / box.height() : 0.0;
    };
    EXPECT_NEAR(pictureShape(), 4.0 / 3.0, 0.05) << "two tabs";
    command(ID_FILE_CLOSE);
    ASSERT_EQ(navigator->boundView(), &engine(a));
    EXPECT_NEAR(pictureShape(), 4.0 / 3.0, 0.05) << "after the tab closed";
}

TEST_F(ImageViewsInFrame, ClosingAGroupsTabsClosesTheirDocuments)
{
    std::vector<fos::wpath_class> paths;
    TolmiView* kept = nullptr;
    for (const char* name : {"a0001.png", "a0002.png", "a0003.png"}) {
        TolmiView* view = open(QString::fromLatin1(name));
        ASSERT_NE(view, nullptr);
        paths.push_back(view->GetTolmiDocument()->GetFilePath());
        if (paths.size() == 2)
            kept = view;
    }
    activate(kept);
    EXPECT_TRUE(enabled(36631));
    EXPECT_TRUE(enabled(36632));
    command(36632);
    pumpEvents();
    EXPECT_EQ(theApp.FindOpenDocument(paths[0]), nullptr);
    EXPECT_NE(theApp.FindOpenDocument(paths[1]), nullptr) << "the active tab stays";
    EXPECT_EQ(theApp.FindOpenDocument(paths[2]), nullptr);
    EXPECT_FALSE(enabled(36631)) << "one tab left";
    EXPECT_FALSE(enabled(36632));

    ASSERT_NE(open(QStringLiteral("a0004.png")), nullptr);
    command(33009);
    EXPECT_FALSE(enabled(36631)) << "window view has no groups";
    command(33008);
    command(36631);
    pumpEvents();
    EXPECT_EQ(theApp.FindOpenDocument(paths[1]), nullptr);
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViewsInFrame, TheSwitchToWindowViewActivatesTheActiveImageView)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    bool off = false;
    a->SetActive(off);
    ASSERT_FALSE(engine(a).isActive);
    command(33009);
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_TRUE(engine(a).isActive);
    command(33008);
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

// An image that cannot be edited, opened in a 960 x 600 main window beside
// its docked panes, shows its whole view-only notice inside the view.
TEST_F(ImageViewsInFrame, TheViewOnlyNoticeFitsASmallWindow)
{
    frame->widget()->resize(960, 600);
    pumpEvents();
    TolmiView* view = openFile(cut.cel(QStringLiteral("a0001.png")), 1, white);
    ASSERT_NE(view, nullptr);
    activate(view);
    view->widget()->repaint();
    pumpEvents();
    const D2DViewMessage* notice = view->GetPrivate()->messagePanel.get();
    ASSERT_NE(notice, nullptr) << "a cel image is shown read-only";
    grab(QStringLiteral("view_only_notice_960"));
    const QRect client = view->widget()->rect();
    EXPECT_GE(notice->panelRect.left, 0.0f);
    EXPECT_LE(notice->panelRect.right, float(client.width()));
    EXPECT_LE(notice->panelRect.bottom, float(client.height()));
}

// With no folder remembered, saving a copy of an image starts in the open
// cut's folder.
TEST_F(ImageViewsInFrame, ACopyStartsInTheOpenCutWhenNoFolderIsRemembered)
{
    const fos::wpath_class folder(cut.dir().filePath(QStringLiteral("cut")));
    TolmiView* view = open(QStringLiteral("a0001.png"));
    ASSERT_NE(view, nullptr);
    theApp.ShowCutInCutPanel(folder);
    pumpEvents();
    ASSERT_EQ(theApp.GetCurrentCutDir(), folder);
    std::optional<Dialog::FileRequest> asked;
    const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        return std::optional<Dialog::FileAnswer>();
    });
    view->GetParentFrame()->SendMessage(WM_COMMAND, 57611, 0);
    Dialog::setFileDialogHook(previous);
    theApp.ShowCutInCutPanel({});
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->kind, Dialog::FileRequest::Kind::Save);
    EXPECT_EQ(asked->folder, folder.toQString());
}

TEST_F(ImageViewsInFrame, NoUndoWithoutAToolReachesTheFramesUndoSwitch)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    a->GetPrivate()->DeleteTool();
    ASSERT_FALSE(a->GetPrivate()->HasTool());
    const bool was = undoEnabled;
    boxAnswer = [](const QString&, unsigned) { return IDYES; };
    command(32818);
    EXPECT_NE(undoEnabled, was) << "the view ran no tool, so the frame switched the undo";
    command(32818);
    EXPECT_EQ(undoEnabled, was);
}

TEST_F(ImageViewsInFrame, ToolCommandsInstallTheirToolsInTheActiveView)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    struct Case {
        UINT command;
        ToolKind kind;
    };
    const Case cases[] = {
        {32856, ToolKinds::PaintBucket},   {32857, ToolKinds::PaintColorChange}, {32855, ToolKinds::PaintSolidBrush},
        {32867, ToolKinds::HandTool},      {32865, ToolKinds::ZoomTool},         {32848, ToolKinds::RgnRect},
        {32849, ToolKinds::RgnEllipse},    {32850, ToolKinds::RgnLosso},         {32851, ToolKinds::RgnWand},
        {32852, ToolKinds::MaskTool},      {32858, ToolKinds::PaintRect},        {32859, ToolKinds::PaintEllipse},
        {32860, ToolKinds::PaintLosso},    {32861, ToolKinds::PaintLine},        {32862, ToolKinds::PaintPolygon},
        {32863, ToolKinds::PaintPolyFill}, {32864, ToolKinds::PaintEraser},      {32856, ToolKinds::PaintBucket}};
    for (const Case& c : cases) {
        a->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
        const ToolObject* tool = a->GetPrivate()->tool();
        ASSERT_NE(tool, nullptr) << c.command;
        EXPECT_EQ(tool->GetToolKind(), c.kind) << c.command;
        struct Ui : CCmdUI {
            void Enable(bool on) override { enabled = on; }
            void SetCheck(int check) override { checked = check; }
            bool enabled = false;
            int checked = -1;
        } ui;
        ui.m_nID = c.command;
        a->OnCmdMsg(c.command, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_TRUE(ui.enabled) << c.command;
        EXPECT_EQ(ui.checked, 1) << c.command << ": the current tool's button is checked";
    }
    // A tool command to a view that is not the edited one makes nothing.
    TolmiView* b = open(QStringLiteral("a0002.png"));
    ASSERT_NE(b, nullptr);
    activate(b);
    const ToolObject* before = a->GetPrivate()->tool();
    a->OnCmdMsg(32857, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(a->GetPrivate()->tool(), before);
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

// A tool whose no-undo switch fails.
class FailingNoUndoTool : public ToolObject {
public:
    using ToolObject::ToolObject;
    bool OnEditNoUndo() override { throw std::runtime_error("switch refused"); }
};

// A document whose title cannot be set.
class RefusingTitleDocument : public CDocument {
public:
    void SetTitle(const QString&) override { throw std::runtime_error("title refused"); }
};

std::uint32_t pixelOf(D2DViewBitmap& set, std::int32_t x, std::int32_t y)
{
    std::uint32_t value = 0;
    set.image.GetPixelInMask(value, SIMD::Point(x, y), -1);
    return value;
}

} // namespace

TEST_F(ImageViewsInFrame, NoUndoWithAToolSwitchesOnceThroughTheToolAndMakesTheToolAgain)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    TolmiViewPrivate* engine = a->GetPrivate();
    a->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(engine->tool(), nullptr);
    boxAnswer = [](const QString&, unsigned) { return IDYES; };

    // The tool's switch runs and the view answers for the command: the
    // frame's own switch does not run a second time.
    const bool was = undoEnabled;
    command(32818);
    EXPECT_NE(undoEnabled, was) << "switched once, by the tool";
    EXPECT_FALSE(engine->HasTool()) << "the tool is deleted until the posted tool command arrives";
    pumpEvents(20);
    ASSERT_NE(engine->tool(), nullptr);
    EXPECT_EQ(engine->tool()->GetToolKind(), ToolKinds::PaintBucket) << "the remembered tool is made again";
    command(32818);
    EXPECT_EQ(undoEnabled, was);
    pumpEvents(20);

    // A switch that throws is reported, and the tool is made again all
    // the same.
    engine->SetTool(new FailingNoUndoTool(engine, engine->viewData, &engine->currentSet().maskRegion), 0, false);
    ASSERT_NE(dynamic_cast<FailingNoUndoTool*>(engine->tool()), nullptr);
    command(32818);
    EXPECT_EQ(undoEnabled, was) << "neither the tool nor the frame switched";
    const std::vector<QString> texts = errors.takeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("switch refused"))) << texts.front().toStdString();
    pumpEvents(20);
    ASSERT_NE(engine->tool(), nullptr);
    EXPECT_EQ(dynamic_cast<FailingNoUndoTool*>(engine->tool()), nullptr);
    EXPECT_EQ(engine->tool()->GetToolKind(), ToolKinds::PaintBucket);
}

TEST_F(ImageViewsInFrame, ALineTransferPaintsTheRegionInOneStepAndGivesTheRememberedToolBack)
{
    const bool undoWas = undoEnabled;
    undoEnabled = true;
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    auto* view = dynamic_cast<PaintView*>(a);
    ASSERT_NE(view, nullptr);
    TolmiViewPrivate* engine = a->GetPrivate();
    a->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(engine->tool(), nullptr);
    D2DViewBitmap& set = engine->currentSet();
    const std::uint32_t before = pixelOf(set, 12, 22);
    const std::uint32_t outside = pixelOf(set, 5, 5);

    // The user's selection is put aside while the region is transferred.
    ASSERT_TRUE(set.image.SelectRect(SIMD::Rect(100, 100, 110, 110), RegionReplace));
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(10, 20, 30, 25));
    constexpr SIMD::Bgr24u blue = SIMD::Bgr24u::fromRgb(0, 0, 255);
    constexpr SIMD::Bgr24u green = SIMD::Bgr24u::fromRgb(0, 255, 0);
    view->TransferLines(region, blue, green);
    EXPECT_TRUE(errors.takeIds().empty());
    EXPECT_EQ(pixelOf(set, 12, 22), 0xFF0000FFu);
    EXPECT_EQ(pixelOf(set, 29, 24), 0xFF0000FFu);
    EXPECT_EQ(pixelOf(set, 30, 25), outside) << "the region's right and bottom edges are outside it";
    EXPECT_EQ(pixelOf(set, 5, 5), outside);
    ASSERT_NE(engine->tool(), nullptr);
    EXPECT_EQ(engine->tool()->GetToolKind(), ToolKinds::PaintBucket) << "the remembered tool, at once";
    CRgn kept;
    ASSERT_TRUE(set.image.GetSelectionRegion(kept, false)) << "the user's selection is back";
    RECT box{};
    kept.GetRgnBox(&box);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 100);
    EXPECT_TRUE(a->GetDocument()->GetTitle().endsWith(QLatin1Char('*'))) << "the title shows the change";

    // One undo step takes the whole transfer back.
    a->OnCmdMsg(57643, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pixelOf(set, 12, 22), before);
    EXPECT_EQ(pixelOf(set, 29, 24), before);

    // A failure is reported under the line transfer and closes the
    // document.
    RefusingTitleDocument refusing;
    view->GetPrivate()->TransferLines(region, blue, green, &refusing);
    const std::vector<unsigned> ids = errors.takeIds();
    EXPECT_EQ(ids, std::vector<unsigned>{6876u});
    boxAnswer = [](const QString&, unsigned) { return IDNO; };
    pumpEvents(30);
    EXPECT_EQ(theApp.FindOpenDocument(cut.paint(QStringLiteral("a0001.png"))), nullptr) << "closed";
    undoEnabled = undoWas;
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ImageViewsInFrame, ColourReplaceAndExtractRunOnceAsOneStepAndGiveTheRememberedToolBack)
{
    const bool undoWas = undoEnabled;
    undoEnabled = true;
    constexpr SIMD::Bgr24u blue = SIMD::Bgr24u::fromRgb(0x60, 0x90, 0xC0);
    constexpr std::uint32_t bluePixel = 0xFF6090C0u;
    // Unpainted white loads as the transparent 0: the transparent entry
    // stands for it.
    const std::map<PaletteColor, PaletteColor> table{{SIMD::Bgr24u::none(), blue}};
    // Extracting another colour clears the blue pixels.
    const std::set<PaletteColor> colours{SIMD::Bgr24u::fromRgb(0xE0, 0x60, 0x70)};
    struct Case {
        const char* what;
        bool extract;
        bool empty;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"replace", false, false, bluePixel},
        {"replace with an empty table", false, true, 0u},
        {"extract after a replace", true, false, 0u},
    };
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    auto* view = dynamic_cast<PaintView*>(a);
    ASSERT_NE(view, nullptr);
    TolmiViewPrivate* engine = a->GetPrivate();
    D2DViewBitmap& set = engine->currentSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
        ASSERT_NE(engine->tool(), nullptr);
        if (c.extract)
            view->ReplaceColors(table);
        const int steps = set.undo.stepCount();
        const std::uint32_t before = pixelOf(set, 7, 7);
        if (c.extract)
            view->ExtractColors(colours, 1);
        else
            view->ReplaceColors(c.empty ? std::map<PaletteColor, PaletteColor>{} : table);
        EXPECT_TRUE(errors.takeIds().empty());
        EXPECT_EQ(set.undo.stepCount(), c.empty ? steps : steps + 1);
        EXPECT_EQ(pixelOf(set, 7, 7), c.after);
        ASSERT_NE(engine->tool(), nullptr);
        EXPECT_EQ(engine->tool()->GetToolKind(), ToolKinds::PaintBucket) << "the remembered tool, at once";
        if (!c.empty) {
            a->OnCmdMsg(57643, CN_COMMAND, nullptr, nullptr);
            EXPECT_EQ(pixelOf(set, 7, 7), before) << "one undo step";
        }
    }
    // On a protected set no tool is made and no command sent.
    const ToolObject* kept = engine->tool();
    const std::uint32_t shown = pixelOf(set, 7, 7);
    set.readOnly = true;
    view->ReplaceColors(table);
    view->ExtractColors(colours, 1);
    EXPECT_EQ(engine->tool(), kept);
    EXPECT_EQ(pixelOf(set, 7, 7), shown);
    set.readOnly = false;

    // A failure is reported under the run's operation and closes the document.
    RefusingTitleDocument refusing;
    engine->ExtractColors(colours, 1, &refusing);
    EXPECT_EQ(errors.takeIds(), std::vector<unsigned>{6878u});
    boxAnswer = [](const QString&, unsigned) { return IDNO; };
    pumpEvents(30);
    EXPECT_EQ(theApp.FindOpenDocument(cut.paint(QStringLiteral("a0001.png"))), nullptr) << "closed";
    undoEnabled = undoWas;
}

TEST_F(ImageViewsInFrame, TheEyedropperCommandFollowsThePreviewAndAPreviewKeepsASelectionTool)
{
    // The eyedropper chosen during a preview is remembered in the
    // process-wide tables: they are put back for the tests after this one.
    const ToolTables keptTables = D2DToolView::toolTables;
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    auto* view = dynamic_cast<PaintView*>(a);
    TolmiViewPrivate* engine = a->GetPrivate();
    const auto spoit = [&] { return dynamic_cast<const SpoitTool*>(engine->tool()); };
    a->OnCmdMsg(32866, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(spoit(), nullptr);
    EXPECT_FALSE(spoit()->replacePreview || spoit()->extractPreview);

    view->BeginReplacePreview();
    ASSERT_TRUE(view->IsReplacePreviewOn());
    a->OnCmdMsg(32866, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(spoit(), nullptr);
    EXPECT_TRUE(spoit()->replacePreview);
    EXPECT_FALSE(spoit()->extractPreview);
    // A tool request during the preview keeps a selection tool and turns
    // any other into the eyedropper.
    a->OnCmdMsg(32848, CN_COMMAND, nullptr, nullptr);
    engine->CreateTool();
    ASSERT_NE(engine->tool(), nullptr);
    EXPECT_EQ(engine->tool()->GetToolKind(), ToolKinds::RgnRect);
    a->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
    engine->CreateTool();
    ASSERT_NE(spoit(), nullptr);
    EXPECT_TRUE(spoit()->replacePreview);
    EXPECT_EQ(D2DToolView::toolTables.lastCommand, 32866u) << "remembered during the preview";
    view->EndPreview();
    EXPECT_TRUE(errors.takeIds().empty());
    D2DToolView::toolTables = keptTables;
}

TEST_F(ImageViewsInFrame, TheSettingsDialogRunsWithoutPreviewOrToolAndTheToolIsMadeAgain)
{
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    activate(a);
    auto* view = dynamic_cast<PaintView*>(a);
    ASSERT_NE(view, nullptr);
    TolmiViewPrivate* engine = a->GetPrivate();
    a->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(engine->tool(), nullptr);
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    ASSERT_NE(navigator, nullptr);
    ASSERT_EQ(navigator->boundView(), engine);
    view->BeginReplacePreview();
    ASSERT_TRUE(view->IsReplacePreviewOn());
    // The preview's eyedropper arrives through the event loop, as it does
    // before a user can reach the settings command.
    pumpEvents(20);

    // While the dialog is up the view holds no tool (the next one is made
    // with the settings the dialog leaves), no preview and no navigator.
    bool shown = false, toolWhileShown = true, previewWhileShown = true, boundWhileShown = true;
    BuildTest::whenShown<Property::PropSheet>([&](Property::PropSheet& sheet) {
        shown = true;
        toolWhileShown = engine->tool() != nullptr;
        previewWhileShown = view->IsReplacePreviewOn();
        boundWhileShown = navigator->boundView() == engine;
        sheet.PressButton(PSBTN_CANCEL);
    });
    command(36864);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(toolWhileShown);
    EXPECT_FALSE(previewWhileShown);
    EXPECT_FALSE(boundWhileShown);
    EXPECT_FALSE(view->IsReplacePreviewOn());
    EXPECT_EQ(navigator->boundView(), engine) << "the navigator follows the view again";
    pumpEvents(20);
    ASSERT_NE(engine->tool(), nullptr) << "the remembered tool is made again";
    const auto* spoit = dynamic_cast<const SpoitTool*>(engine->tool());
    EXPECT_TRUE(spoit == nullptr || !(spoit->replacePreview || spoit->extractPreview))
        << "made out of the preview, it no longer fills the pane's table";
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViewsInFrame, TheActivatedViewsFileIsMarkedInTheCutPanel)
{
    // Two cuts: marking a file of the other cut switches the cut panel to
    // it, so the current cut tells which file was marked last.
    CutFixture second;
    TolmiView* a = open(QStringLiteral("a0001.png"));
    ASSERT_NE(a, nullptr);
    const fos::wpath_class otherPath = second.paint(QStringLiteral("b0001.png"));
    Kestrova::Test::writeImage(otherPath, 1, 400, 300, white);
    TolmiView* b = ImageViewTemplates::viewOf(templates->open(otherPath));
    ASSERT_NE(b, nullptr);
    SIMD::PointF centre(-1.0f, -1.0f);
    float scale = 0.0f;
    b->FirstShow(centre, scale);
    pumpEvents();
    const auto cutOf = [](const fos::wpath_class& path) {
        return path.parent_path().parent_path().parent_path().toQString();
    };

    activate(b);
    EXPECT_EQ(theApp.GetCurrentCutDir().toQString(), cutOf(otherPath));
    activate(a);
    EXPECT_EQ(theApp.GetCurrentCutDir().toQString(), cutOf(cut.paint(QStringLiteral("a0001.png"))));
    activate(b);
    EXPECT_EQ(theApp.GetCurrentCutDir().toQString(), cutOf(otherPath));
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

constexpr std::uint32_t gray = 0xFF808080u;
constexpr std::uint32_t green = 0xFF20C040u;

PaletteColor paletteOf(std::uint32_t pixel)
{
    return SIMD::Bgr24u::fromRgb(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
}

// The colour the view shows at the middle of its window (a paint).
QRgb shownAtCentre(TolmiView* view)
{
    const QImage shown = view->widget()->grab().toImage();
    return shown.pixel(shown.width() / 2, shown.height() / 2);
}

// Mouse input to a view's window, at window points.
void sendMouse(TolmiView* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* widget = view->widget();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A zoom and a scroll: the display bitmap is made again from the view's
// whole-image bitmap.
void zoomAndScroll(TolmiView* view, float scale)
{
    D2DView& engine = *view->GetPrivate();
    engine.SetScale(SIMD::PointF(200.0f, 150.0f), scale, false, false);
    engine.ScrollByKey(12.0f, 8.0f);
}

} // namespace

// The colour-replacement preview of the conversion pane on an open paint
// view: it shows at once and through a zoom, a scroll and the saves
// (Ctrl+S writes nothing while the preview protects the image, a copy
// saved meanwhile holds the unconverted pixels), and the image as it was
// comes back when the preview ends. The view hands its tool over: the
// eyedropper that fills the pane's table during the preview, a tool
// without the preview afterwards.
TEST_F(ImageViewsInFrame, APreviewShowsAtOnceThroughScrollsAndSavesAndGoesWhenItEnds)
{
    const fos::wpath_class path = cut.paint(QStringLiteral("a0001.png"));
    TolmiView* a = openFile(path, 1, gray);
    ASSERT_NE(a, nullptr);
    activate(a);
    auto* view = dynamic_cast<PaintView*>(a);
    ASSERT_NE(view, nullptr);
    TolmiViewPrivate* engine = a->GetPrivate();
    a->OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(engine->tool(), nullptr);
    ASSERT_EQ(shownAtCentre(a), gray);

    // The navigator's loupe over the view's image, in a window tall enough
    // for the build pane's rows and a navigator picture.
    frame->widget()->resize(1440, 900);
    pumpEvents();
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    ASSERT_NE(navigator, nullptr);
    ASSERT_EQ(navigator->boundView(), engine);
    Property::navigatorPanelSection().loupeShown.set(true);
    const auto loupeCentre = [&] {
        navigator->ShowLoupe(SIMD::PointF(200.0f, 150.0f));
        const QImage shown = navigator->navigatorWindow()->widget()->grab().toImage();
        // Beside the loupe's cross.
        return shown.pixel(shown.width() / 2 + 12, shown.height() / 2 + 12);
    };
    EXPECT_EQ(loupeCentre(), gray);

    view->BeginReplacePreview();
    ASSERT_TRUE(view->IsReplacePreviewOn());
    const auto* spoit = dynamic_cast<const SpoitTool*>(engine->tool());
    EXPECT_TRUE(spoit != nullptr && spoit->replacePreview) << "the eyedropper takes the bucket's place";
    view->PreviewReplaceColors({{paletteOf(gray), paletteOf(green)}});
    EXPECT_EQ(shownAtCentre(a), green) << "the preview at once";
    EXPECT_EQ(loupeCentre(), green) << "and in the loupe";
    zoomAndScroll(a, 2.0f);
    EXPECT_EQ(shownAtCentre(a), green) << "after a zoom and a scroll";

    const QByteArray file = Kestrova::Test::fileBytes(path);
    command(ID_FILE_SAVE);
    pumpEvents();
    EXPECT_EQ(Kestrova::Test::fileBytes(path), file) << "Ctrl+S writes nothing during the preview";
    zoomAndScroll(a, 3.0f);
    EXPECT_EQ(shownAtCentre(a), green);

    const fos::wpath_class copy = cut.paint(QStringLiteral("b0001.png"));
    ASSERT_TRUE(a->GetDocument()->DoSave(copy.toQString(), false));
    EXPECT_EQ(QImage(copy.toQString()).pixel(5, 5), gray) << "the copy holds the unconverted pixels";
    // At 1:1 the display bitmap is a plain copy of the whole-image bitmap.
    zoomAndScroll(a, 1.0f);
    EXPECT_EQ(shownAtCentre(a), green) << "the view shows the preview again";
    EXPECT_NE(engine->tool(), nullptr) << "the tool is back after the save";

    view->EndPreview();
    EXPECT_FALSE(view->IsReplacePreviewOn());
    EXPECT_EQ(shownAtCentre(a), gray) << "the image as it was, at once";
    zoomAndScroll(a, 0.5f);
    EXPECT_EQ(shownAtCentre(a), gray);
    pumpEvents(20);
    ASSERT_NE(engine->tool(), nullptr);
    spoit = dynamic_cast<const SpoitTool*>(engine->tool());
    EXPECT_TRUE(spoit == nullptr || !(spoit->replacePreview || spoit->extractPreview))
        << "out of the preview the view's tool no longer fills the pane's table";
    EXPECT_TRUE(errors.takeIds().empty());
    Property::navigatorPanelSection().loupeShown.set(false);
}

// Paste in transfer mode (32823) floats the clipboard image over the view:
// a line image shows it, a paint image shows it through the paste filter
// (trace lines only: the copied paint colour does not float), the view's
// tool is the one of its paste state, a shape drawn with it copies the
// floating paste into the image, and ending the mode takes the float away.
TEST_F(ImageViewsInFrame, TheTransferPasteFloatsTheFilteredLayerAndShapesCopyIt)
{
    constexpr std::uint32_t black = 0xFF000000u;
    struct Case {
        const char* what;
        bool line;
        std::uint32_t copied; // the source image's value
        std::uint32_t target; // the pasted-into image's value
        std::int32_t filter;
        bool floats;
    };
    const Case cases[] = {
        {"line image", true, black, 0u, 0, true},
        {"paint image", false, green, gray, 0, true},
        {"paint image, trace lines only", false, green, gray, 2, false},
    };
    auto& options = Property::theProp.toolOptions;
    const std::int32_t filterWas = options.pasteFilter.get();
    const bool compositeWas = options.compositePaste.get();
    options.compositePaste.set(false);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.pasteFilter.set(c.filter);
        const std::int32_t mode = c.line ? 0 : 1;
        const QString from = QStringLiteral("c%1.png").arg(++n, 4, 10, QLatin1Char('0'));
        const QString into = QStringLiteral("d%1.png").arg(n, 4, 10, QLatin1Char('0'));
        TolmiView* source = openFile(c.line ? cut.line(from) : cut.paint(from), mode, c.copied);
        ASSERT_NE(source, nullptr);
        activate(source);
        pumpEvents(20);
        D2DViewBitmap& copied = source->GetPrivate()->currentSet();
        ASSERT_TRUE(copied.image.SelectRect(SIMD::Rect(100, 80, 299, 219), RegionReplace));
        copied.CheckPastable();
        source->OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr);
        frame->OnClipboardUpdate();

        TolmiView* b = openFile(c.line ? cut.line(into) : cut.paint(into), mode, c.target);
        ASSERT_NE(b, nullptr);
        activate(b);
        pumpEvents(20);
        TolmiViewPrivate* engine = b->GetPrivate();
        ASSERT_NE(engine->tool(), nullptr);
        D2DViewBitmap& set = engine->currentSet();
        const QRgb plain = shownAtCentre(b);
        ASSERT_EQ(clipboardBitDepth, c.line ? 8 : 24) << "the copy is on the clipboard";
        ASSERT_TRUE(engine->CanPasteTransfer());
        b->OnCmdMsg(ID_EDIT_PASTE_TRANSFER, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(set.pasteMode);
        pumpEvents(20);
        EXPECT_EQ(engine->GetImageState(), c.line ? 6 : 7) << "the paste state";
        ASSERT_NE(engine->tool(), nullptr) << "the tool of the paste state";
        const QRgb floating = shownAtCentre(b);
        EXPECT_EQ(floating != plain, c.floats) << std::hex << floating << " over " << plain;
        zoomAndScroll(b, 2.0f);
        EXPECT_EQ(shownAtCentre(b) != plain, c.floats) << "after a zoom and a scroll";
        if (!c.line) {
            // The paste box of the option bar: the other filter, then back.
            for (const std::int32_t filter : {2 - c.filter, c.filter}) {
                options.pasteFilter.set(filter);
                engine->OnPasteContent();
                EXPECT_EQ(shownAtCentre(b) != plain, filter == 0) << "filter " << filter;
            }
        }

        // A rectangle drawn with the fill tool copies the floating paste.
        b->OnCmdMsg(ID_TOOL_RECT_FILL, CN_COMMAND, nullptr, nullptr);
        ASSERT_NE(engine->tool(), nullptr);
        ASSERT_EQ(engine->tool()->GetToolKind(), ToolKinds::PaintRect);
        const QPoint centre(b->widget()->width() / 2, b->widget()->height() / 2);
        const SIMD::PointF at = engine->ClientToImage(SIMD::PointF(float(centre.x()), float(centre.y())));
        sendMouse(b, QEvent::MouseButtonPress, centre - QPoint(30, 30), Qt::LeftButton);
        for (int step = 1; step <= 6; ++step)
            sendMouse(b, QEvent::MouseMove, centre - QPoint(30, 30) + QPoint(10 * step, 10 * step), Qt::LeftButton);
        sendMouse(b, QEvent::MouseButtonRelease, centre + QPoint(30, 30), Qt::NoButton);
        pumpEvents(20);
        EXPECT_EQ(pixelOf(set, std::int32_t(at.x()), std::int32_t(at.y())), c.floats ? c.copied : 0u)
            << "the layer's pixel, filtered as it floats";

        b->OnCmdMsg(ID_PASTE_END, CN_COMMAND, nullptr, nullptr);
        EXPECT_FALSE(set.pasteMode);
        EXPECT_FALSE(set.workImage.HasBitmap());
        pumpEvents(20);
        ASSERT_NE(engine->tool(), nullptr) << "the tool of the plain state";
        EXPECT_EQ(engine->GetImageState(), c.line ? 0 : 1);
        zoomAndScroll(b, 1.0f);
        shownAtCentre(b);
        EXPECT_TRUE(errors.takeIds().empty());
    }
    options.pasteFilter.set(filterWas);
    options.compositePaste.set(compositeWas);
}

} // namespace Kestrova::FrameTest
