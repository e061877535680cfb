// The image view window over real image files opened through the four
// templates, offscreen: the key table, keys and characters that zoom, the
// wheel refused while a button is held, timer ticks dropped while a
// command is routed, the first showing, the scroll-bar widgets (grabbed to
// PNG), each kind's command map, the paint view's colour search and its
// trace-line colours, and refused creations.
#include "document_view/tolmiview.h"
#include "support/recording_cmd_ui.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/draw/dc.h"
#include "afx/draw/rgn.h"
#include "afx/frame/mdi.h"
#include "afx/wnd/input_keys.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/view_keys.h"
#include "frame_window/mainframe.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t white = 0xFFFFFFFFu;
// Opaque light grey-blue (white in a paint image shows as transparent).
constexpr std::uint32_t ground = 0xFFD0D8E0u;

using RecordingUI = Kestrova::Test::RecordingUI;

// Holds Shift, Ctrl and Alt as the key table reads them.
class HeldKeys {
public:
    // All three keys are set, including those that are up, so the state does not depend on what an
    // earlier test left in the table.
    HeldKeys(bool shift, bool ctrl, bool alt = false)
    {
        InputKeys::setKeyDown(VK_SHIFT, shift);
        InputKeys::setKeyDown(VK_CONTROL, ctrl);
        InputKeys::setKeyDown(VK_MENU, alt);
    }
    // Clears the whole table, not just these three keys. Each use therefore sits in its own block
    // around a single key call.
    ~HeldKeys() { InputKeys::resetKeyTable(); }
    // A copy would reset the table when it is destroyed, while the original still counts on its
    // keys being down.
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
};

// Each test runs in a real main frame with the image templates. The templates are made after the
// frame and released before it, because the windows of their documents live inside it.
class ImageViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CMDIFrameWndEx;
        ASSERT_TRUE(frame->LoadFrame(0));
        theApp.m_pMainWnd = frame;
        frame->widget()->resize(640, 480);
        frame->ActivateFrame();
        templates = std::make_unique<ImageViewTemplates>();
    }
    void TearDown() override
    {
        templates.reset();
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        pumpEvents(10);
    }
    // Opens the file into its view and shows it as the opener does.
    TolmiView* show(const fos::wpath_class& path, std::uint32_t w, std::uint32_t h, std::int32_t mode = 1)
    {
        // writeImage takes the mode before the size, while show takes it last with 1, a paint
        // image, as the default.
        writeImage(path, mode, w, h, ground);
        TolmiView* view = ImageViewTemplates::viewOf(templates->open(path));
        if (!view)
            return nullptr;
        // The view gets its final size here, and the events are pumped before the first showing,
        // which derives the fit scales from that size.
        frame->MDIMaximize(view->GetParentFrame());
        pumpEvents();
        // A centre of -1, -1 and a scale of 0 mean that the opener has no wishes, so the engine
        // picks its own layout.
        SIMD::PointF centre(-1.0f, -1.0f);
        float scale = 0.0f;
        view->FirstShow(centre, scale);
        view->widget()->repaint();
        return view;
    }
    static float scaleOf(const TolmiView& view) { return view.GetPrivate()->scaledData.scale; }

    CutFixture cut;
    ErrorWatch errors;
    CMDIFrameWndEx* frame = nullptr;
    std::unique_ptr<ImageViewTemplates> templates;
};

} // namespace

TEST(ViewKeyTable, EveryKeyWithItsModifiersAndImageKind)
{
    using ViewKeys::Action;
    struct Case {
        UINT vk;
        bool shift, ctrl, lineOrPaint;
        Action action;
    };
    // The zoom keys act whatever modifiers are held. For End and Home, Shift cancels the action
    // even together with Ctrl. Insert and Delete depend on the kind as well: Ctrl+Insert copies in
    // line and paint images and does nothing elsewhere, while plain Insert registers a window in
    // the other kinds alone.
    const Case cases[] = {
        {VK_PRIOR, false, false, true, Action::ZoomIn},
        {VK_ADD, true, true, false, Action::ZoomIn},
        {VK_OEM_PLUS, false, true, true, Action::ZoomIn},
        {VK_NEXT, false, false, false, Action::ZoomOut},
        {VK_SUBTRACT, true, false, true, Action::ZoomOut},
        {VK_OEM_MINUS, false, false, true, Action::ZoomOut},
        {VK_END, true, false, true, Action::None},
        {VK_END, true, true, true, Action::None},
        {VK_END, false, true, true, Action::FitHeight},
        {VK_END, false, false, false, Action::Zoom100},
        {VK_HOME, true, false, false, Action::None},
        {VK_HOME, false, true, false, Action::FitWidth},
        {VK_HOME, false, false, true, Action::FitWindow},
        {VK_INSERT, true, true, true, Action::None},
        {VK_INSERT, true, true, false, Action::None},
        {VK_INSERT, false, true, true, Action::Copy},
        {VK_INSERT, true, false, true, Action::Paste},
        {VK_INSERT, false, false, true, Action::None},
        {VK_INSERT, false, false, false, Action::RegisterWindow},
        {VK_INSERT, false, true, false, Action::None},
        {VK_INSERT, true, false, false, Action::None},
        {VK_DELETE, false, true, true, Action::None},
        {VK_DELETE, true, true, true, Action::None},
        {VK_DELETE, true, false, true, Action::Cut},
        {VK_DELETE, true, false, false, Action::None},
        {VK_DELETE, false, false, true, Action::ClearRegisteredWindows},
        {VK_DELETE, false, false, false, Action::ClearRegisteredWindows},
        {VK_LEFT, false, false, true, Action::None},
        {VK_F1, false, true, true, Action::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewKeys::actionOf(c.vk, c.shift, c.ctrl, c.lineOrPaint), c.action)
            << "key " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl << " line/paint " << c.lineOrPaint;
}

TEST_F(ImageViews, EachKindOpensInItsViewHiddenUntilItsFirstShowing)
{
    // The mode number has to fit the folder the file is written to, and the class is the view that
    // kind must open in.
    struct Case {
        fos::wpath_class path;
        std::int32_t mode;
        const CRuntimeClass* viewClass;
    };
    const Case cases[] = {
        {cut.line("a0001.png"), 0, RUNTIME_CLASS(LineView)},
        {cut.paint("a0001.png"), 1, RUNTIME_CLASS(PaintView)},
        {cut.other("ref.png"), 3, RUNTIME_CLASS(SpoitView)},
    };
    for (const Case& c : cases) {
        writeImage(c.path, c.mode, 400, 300, white);
        TolmiView* view = ImageViewTemplates::viewOf(templates->open(c.path));
        ASSERT_NE(view, nullptr) << c.path.toQString().toStdString();
        EXPECT_TRUE(view->IsKindOf(c.viewClass));
        ASSERT_NE(view->GetPrivate(), nullptr);
        // Opening a document is not enough to show its view. It stays hidden and marked until
        // FirstShow sets the layout, so it is never seen at a wrong scale.
        EXPECT_TRUE(view->GetPrivate()->notInitialized);
        EXPECT_FALSE(view->IsWindowVisible()) << "hidden from the initial update on";
        EXPECT_TRUE(liveImageViews.count(view->GetPrivate())) << "listed as an image view";
        SIMD::PointF centre(-1.0f, -1.0f);
        float scale = 0.0f;
        view->FirstShow(centre, scale);
        EXPECT_FALSE(view->GetPrivate()->notInitialized);
        EXPECT_TRUE(view->IsWindowVisible());
        EXPECT_FLOAT_EQ(scaleOf(*view), view->GetPrivate()->scaledData.fitWindowScale) << "the engine's own layout";
        // A second first showing changes nothing.
        SIMD::PointF other(10.0f, 10.0f);
        // A scale of 4 and a centre of 10, 10 would show in the result if the second call were not
        // ignored.
        float twice = 4.0f;
        view->FirstShow(other, twice);
        EXPECT_FLOAT_EQ(scaleOf(*view), view->GetPrivate()->scaledData.fitWindowScale);
    }
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViews, TheOpenersScaleAndCentreWinAtTheFirstShowing)
{
    const fos::wpath_class path = cut.paint("a0001.png");
    writeImage(path, 1, 400, 300, white);
    TolmiView* view = ImageViewTemplates::viewOf(templates->open(path));
    ASSERT_NE(view, nullptr);
    // Real values replace the engine's choice: the scale becomes 2 and the scroll position 100,
    // 80. The scroll position is the image point at the centre of the view, not its corner.
    SIMD::PointF centre(100.0f, 80.0f);
    float scale = 2.0f;
    view->FirstShow(centre, scale);
    EXPECT_FLOAT_EQ(scaleOf(*view), 2.0f);
    EXPECT_FLOAT_EQ(view->GetPrivate()->scaledData.scrollPos.x(), 100.0f);
    EXPECT_FLOAT_EQ(view->GetPrivate()->scaledData.scrollPos.y(), 80.0f);
    EXPECT_TRUE(view->IsWindowVisible());
}

TEST_F(ImageViews, DeviceContextDrawingFitsTheImageInTheClient)
{
    TolmiView* view = show(cut.paint("a0001.png"), 400, 300);
    ASSERT_NE(view, nullptr);
    const QSize client = view->widget()->size();
    // The page is 20 pixels larger than the client in both directions and filled with a marker
    // colour. Drawing that runs past the client would overwrite the margin checked below.
    QImage page(client + QSize(20, 20), QImage::Format_ARGB32);
    page.fill(0xFF336699u);
    {
        // The painter lives in its own block, because it has to finish before the pixels of the
        // page are read.
        QPainter painter(&page);
        CDC dc(painter);
        view->OnDraw(&dc);
        // A null device context must be survived and leave the page as it was.
        view->OnDraw(nullptr);
    }
    EXPECT_EQ(page.pixel(client.width() / 2, client.height() / 2), ground) << "the drawing";
    EXPECT_EQ(page.pixel(client.width() + 5, client.height() + 5), 0xFF336699u) << "nothing past the client";
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViews, KeysAndCtrlZeroZoomThroughTheEngine)
{
    TolmiView* view = show(cut.paint("a0001.png"), 400, 300);
    ASSERT_NE(view, nullptr);
    // A reference, so each check reads the scale as the key just left it.
    const D2DScaledBitmapData& data = view->GetPrivate()->scaledData;
    struct Case {
        UINT vk;
        bool shift, ctrl;
        float expected; // 0: the fit-height scale, -1: fit width, -2: fit window
    };
    // The order of the rows matters. Shift+End expects the fit-window scale that the Home before
    // it set, and Shift+Home the fit-width scale from Ctrl+Home: with Shift the scale has to stay
    // where it was.
    const Case cases[] = {
        {VK_END, false, false, 1.0f}, {VK_END, false, true, 0.0f},   {VK_HOME, false, false, -2.0f},
        {VK_END, true, false, -2.0f}, {VK_HOME, false, true, -1.0f}, {VK_HOME, true, false, -1.0f},
    };
    for (const Case& c : cases) {
        {
            HeldKeys keys(c.shift, c.ctrl);
            view->OnKeyDown(c.vk, 1, 0);
        }
        // The fit scales depend on the window's size, so the rows hold codes and the number is
        // looked up here, after the key was handled.
        const float want = c.expected == 0.0f    ? data.fitHeightScale
                           : c.expected == -1.0f ? data.fitWidthScale
                           : c.expected == -2.0f ? data.fitWindowScale
                                                 : c.expected;
        EXPECT_FLOAT_EQ(data.scale, want) << "key " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl;
    }
    {
        HeldKeys keys(false, true);
        view->OnChar('0', 1, 0);
    }
    EXPECT_FLOAT_EQ(data.scale, 1.0f) << "Ctrl+0: 100 %";
    {
        // Alt turns the same character into another command: with Ctrl alone '0' goes to 100 %,
        // with Ctrl and Alt to the whole image.
        HeldKeys keys(false, true, true);
        view->OnChar('0', 1, 0);
    }
    EXPECT_FLOAT_EQ(data.scale, data.fitWindowScale) << "Ctrl+Alt+0: the whole image";
    view->OnZoom100();
    view->OnChar('0', 1, 0);
    EXPECT_FLOAT_EQ(data.scale, 1.0f) << "'0' without Ctrl is ignored";
}

TEST_F(ImageViews, TheWheelDoesNothingWithAButtonHeldOrNoTurn)
{
    TolmiView* view = show(cut.paint("a0001.png"), 400, 300);
    ASSERT_NE(view, nullptr);
    // Puts the scale at exactly 1, so that any zoom by the wheel is visible as a difference.
    view->OnZoom100();
    // The wheel handler takes screen coordinates, so the centre of the widget is mapped to the
    // screen.
    const QPoint centre = view->widget()->mapToGlobal(view->widget()->rect().center());
    const CPoint screen{centre.x(), centre.y()};
    for (UINT button : {UINT(MK_LBUTTON), UINT(MK_RBUTTON), UINT(MK_MBUTTON)}) {
        EXPECT_FALSE(view->OnMouseWheel(button, 120, screen));
        EXPECT_FLOAT_EQ(scaleOf(*view), 1.0f) << "button " << button;
    }
    // A turn of 0 has no direction, so it is refused just like a turn with a button held.
    EXPECT_FALSE(view->OnMouseWheel(0, 0, screen));
    EXPECT_FLOAT_EQ(scaleOf(*view), 1.0f);
    EXPECT_TRUE(view->OnMouseWheel(MK_SHIFT, 120, screen)) << "modifier keys do not stop it";
    EXPECT_NE(scaleOf(*view), 1.0f);
}

TEST_F(ImageViews, TimerTicksWhileACommandIsRoutedAreDropped)
{
    // The clock is created before the timer starts, so the test can move time forward itself and
    // ask for the interval of a running timer. An interval of 0 means that the timer is gone.
    AfxTimerClock clock;
    TolmiView* view = show(cut.paint("a0001.png"), 40, 30);
    ASSERT_NE(view, nullptr);
    view->GetPrivate()->StartErrorTimer();
    ASSERT_GT(clock.interval(*view, errorTimerId), 0u);
    // While this static flag is set, the view drops the tick and does not hand it to the engine.
    // The error timer ends at its first tick, so a timer still running after 500 ms shows that the
    // tick was held back.
    MainFrame::routingCommand = true;
    clock.advance(500);
    MainFrame::routingCommand = false;
    EXPECT_GT(clock.interval(*view, errorTimerId), 0u) << "the engine never saw the tick";
    // The same 500 ms again, now with the flag cleared: the tick gets through and the engine stops
    // its timer.
    clock.advance(500);
    EXPECT_EQ(clock.interval(*view, errorTimerId), 0u) << "the engine's error timer ends at its tick";
}

TEST_F(ImageViews, ScrollBarsShowAndDriveTheEnginesScrolling)
{
    // At 100 % an image of 1200 by 900 is larger than the 640 by 480 main window in both
    // directions, so both bars are needed.
    TolmiView* view = show(cut.paint("a0001.png"), 1200, 900);
    ASSERT_NE(view, nullptr);
    view->OnZoom100();
    view->widget()->repaint();
    const QList<QScrollBar*> bars = view->widget()->findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    // The bars are told apart by orientation and not by their place in the list, so the order in
    // which they were created does not matter.
    QScrollBar* horizontal = bars[0]->orientation() == Qt::Horizontal ? bars[0] : bars[1];
    QScrollBar* vertical = horizontal == bars[0] ? bars[1] : bars[0];
    D2DView& engine = *view->GetPrivate();
    ASSERT_TRUE(horizontal->isVisible());
    ASSERT_TRUE(vertical->isVisible());
    // The bars stand outside the engine's client.
    const int extent = vertical->width();
    EXPECT_FLOAT_EQ(engine.scaledData.clientSize.width(), float(view->widget()->width() - extent));
    EXPECT_FLOAT_EQ(engine.scaledData.clientSize.height(), float(view->widget()->height() - extent));
    // The widgets mirror the engine's own scroll data: the position is the value and the page is
    // the page step.
    EXPECT_EQ(horizontal->value(), engine.scrollBars[0].position);
    EXPECT_EQ(horizontal->pageStep(), engine.scrollBars[0].page)
        << engine.scaledData.clientSize.width() << " x " << engine.scaledData.clientSize.height() << " at "
        << engine.scaledData.scale << ", widget " << view->widget()->width() << " x " << view->widget()->height();

    const float before = engine.scaledData.scrollPos.x();
    // Moving the widget has to move the engine too. At a scale of 1 a single step takes the scroll
    // position from x to x + 1.
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FLOAT_EQ(engine.scaledData.scrollPos.x(), before + 1.0f) << "a line is one image pixel";
    EXPECT_EQ(horizontal->value(), engine.scrollBars[0].position);
    vertical->triggerAction(QAbstractSlider::SliderToMinimum);
    pumpEvents(20);
    // The scroll position is the centre of the view, so the top of the image is reached at half a
    // page and not at 0. The extra 1 leaves room for rounding.
    EXPECT_LE(engine.scaledData.scrollPos.y(), float(engine.scaledData.pageHeight) / 2.0f + 1.0f)
        << "the top: the view's centre half a page down";
    EXPECT_EQ(vertical->value(), engine.scrollBars[1].position);
    vertical->setSliderPosition(600);
    // Compared with the bar's own value and not with 600, because the bar limits the position to
    // its range.
    EXPECT_EQ(engine.scrollBars[1].position, vertical->value());

    const QImage grab = view->widget()->grab().toImage();
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
    QDir().mkpath(dir);
    grab.save(dir + QStringLiteral("/image_view_scroll_bars.png"));
    EXPECT_FALSE(grab.isNull());
}

TEST_F(ImageViews, EachKindTakesItsOwnCommands)
{
    writeImage(cut.line("a0001.png"), 0, 20, 20, white);
    writeImage(cut.paint("a0001.png"), 1, 20, 20, white);
    writeImage(cut.other("ref.png"), 3, 20, 20, white);
    TolmiView* line = ImageViewTemplates::viewOf(templates->open(cut.line("a0001.png")));
    TolmiView* paint = ImageViewTemplates::viewOf(templates->open(cut.paint("a0001.png")));
    TolmiView* other = ImageViewTemplates::viewOf(templates->open(cut.other("ref.png")));
    ASSERT_TRUE(line && paint && other);
    // Sends a command update to the view and returns whether the view took it. This tells which
    // ids a kind has in its map; whether the item ends up enabled is a separate question.
    const auto takes = [](TolmiView* view, UINT id) {
        RecordingUI ui(id);
        return view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    };
    struct Case {
        UINT id;
        bool line, paint, other;
    };
    // The columns are the line, the paint and the other view. The pencil 32853 belongs to line
    // images and the colour pencil 32854 to paint images, while the zoom tool 32865 is taken by
    // all three.
    const Case cases[] = {
        {32848, true, true, false},  // rectangle selection
        {32849, true, true, false},  // ellipse selection
        {32850, true, true, false},  // lasso selection
        {32851, false, true, false}, // automatic selection
        {32852, false, true, false}, // colour protection
        {32853, true, false, false}, // pencil
        {32854, false, true, false}, // colour pencil
        {32855, true, true, false},  // solid brush
        {32856, false, true, false}, // bucket
        {32857, false, true, false}, // colour change
        {32858, true, true, false},  // rectangle fill
        {32859, true, true, false},  // ellipse fill
        {32860, true, true, false},  // lasso fill
        {32861, true, true, false},  // polyline
        {32862, true, true, false},  // polygon
        {32863, true, true, false},  // poly-fill
        {32864, true, true, false},  // dust removal
        {32805, false, true, false}, // a trace-line colour
        {32865, true, true, true},   // zoom tool
        {32867, true, true, true},   // hand
        {32973, true, true, true},   // black mask
        {32970, true, true, true},   // fit the window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(takes(line, c.id), c.line) << c.id;
        EXPECT_EQ(takes(paint, c.id), c.paint) << c.id;
        EXPECT_EQ(takes(other, c.id), c.other) << c.id;
    }
}

TEST_F(ImageViews, PaintViewColourSearchRemembersTheSetAndTheColourCount)
{
    const fos::wpath_class path = cut.paint("a0001.png");
    TolmiView* view = show(path, 20, 20);
    auto* paint = dynamic_cast<PaintView*>(view);
    ASSERT_NE(paint, nullptr);
    D2DViewBitmap& set = paint->GetPrivate()->currentSet();
    // Two colours that are no trace colours, in the wrapper's A, R, G, B word.
    set.image.FillRects({SIMD::Rect(2, 2, 6, 6)}, 0xFF123456u);
    // The same colour as the square filled above: 0x12, 0x34 and 0x56 are the lower three bytes of
    // 0xFF123456. The second colour matches the later fill 0xFF654321 in the same way.
    const PaletteColor brown = PaletteColor::fromRgb(0x12, 0x34, 0x56);
    const PaletteColor teal = PaletteColor::fromRgb(0x65, 0x43, 0x21);

    EXPECT_FALSE(paint->IsColorSearchCurrent({brown})) << "no search yet";
    // The result says whether something was selected. The search is recorded even when nothing was
    // found, so the same search is not taken as new again.
    EXPECT_FALSE(paint->SelectColors({teal})) << "teal does not occur";
    EXPECT_TRUE(paint->IsColorSearchCurrent({teal})) << "the set and count are recorded all the same";
    EXPECT_TRUE(paint->SelectColors({brown}));
    CRgn selection;
    EXPECT_TRUE(set.image.GetSelectionRegion(selection, false)) << "the square is selected";
    EXPECT_TRUE(paint->IsColorSearchCurrent({brown}));
    // The recorded set has to be equal: neither a larger set nor, further down, a smaller one
    // counts as the same search.
    EXPECT_FALSE(paint->IsColorSearchCurrent({brown, teal})) << "a superset";
    EXPECT_TRUE(paint->SelectColors({brown, teal}));
    EXPECT_FALSE(paint->IsColorSearchCurrent({brown})) << "a subset";
    // Inside the selected square, so the fill is not masked off.
    ASSERT_TRUE(set.image.FillRects({SIMD::Rect(3, 3, 4, 4)}, 0xFF654321u));
    EXPECT_FALSE(paint->IsColorSearchCurrent({brown, teal})) << "the image gained a colour";

    std::set<PaletteColor> used;
    EXPECT_TRUE(paint->GetUsedColors(used));
    EXPECT_TRUE(used.count(brown));
    EXPECT_TRUE(used.count(teal));
}

TEST_F(ImageViews, TraceLineColourCommandsSetTheLineColour)
{
    TolmiView* view = show(cut.paint("a0001.png"), 20, 20);
    ASSERT_NE(view, nullptr);
    auto& line = Property::theProp.toolOptions.line;
    // The line colour is a global tool option, so the old value is kept and written back at the
    // end.
    const SIMD::Bgr24u saved = line.get();
    view->OnCmdMsg(32805, CN_COMMAND, nullptr, nullptr);
    // Red is the low byte and blue the third, so 0xFF0000 is blue here, whereas the same digits in
    // an image word would be red.
    EXPECT_EQ(line.get(), SIMD::Bgr24u(0xFF0000u)) << "blue, red in the low byte";
    // The seven commands act like radio buttons: all are enabled, and the one for the current line
    // colour, 32805, carries the check mark.
    for (UINT id = 32803; id <= 32809; ++id) {
        RecordingUI ui(id);
        ASSERT_TRUE(view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.checked, id == 32805 ? 1 : 0) << id;
    }
    line.set(saved);
}

TEST_F(ImageViews, AViewWithoutADocumentIsRefusedSilently)
{
    // Not deleted here: a refused creation destroys the view along with its window, so the pointer
    // must not be used afterwards.
    auto* view = new PaintView;
    EXPECT_FALSE(view->CreateEx(new QWidget)) << "refused, and destroyed with its window";
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ImageViews, DestroyingTheLastActiveViewForgetsIt)
{
    TolmiView* view = show(cut.paint("a0001.png"), 20, 20);
    ASSERT_NE(view, nullptr);
    TolmiView::lastActiveView = view;
    // The pointer is compared and never followed, which is why the view's address can serve as a
    // tab group.
    TolmiView::lastActiveTabGroup = reinterpret_cast<CMFCTabCtrl*>(view); // any non-null group
    // Closing the documents destroys the view. Both static pointers must be cleared with it, or
    // later code would reach a view that no longer exists.
    theApp.CloseAllDocuments(false);
    pumpEvents(10);
    EXPECT_EQ(TolmiView::lastActiveView, nullptr);
    EXPECT_EQ(TolmiView::lastActiveTabGroup, nullptr);
}

TEST_F(ImageViews, ToolButtonsRefusedByPasteModeTraceLineModeAndProtection)
{
    TolmiView* paint = show(cut.paint("a0001.png"), 20, 20);
    TolmiView* line = show(cut.line("a0001.png"), 20, 20, 0);
    ASSERT_TRUE(paint && line);
    auto& mode = Property::theProp.toolOptions.mode;
    const std::int32_t savedMode = mode.get();
    // Each row sets the paste mode, the trace-line mode and the protection, then says whether the
    // view's own rules refuse the button and, if they do not, whether it ends up enabled.
    struct Case {
        TolmiView* view;
        UINT id;
        bool paste, traceMode, protectedImage;
        bool refused; // disabled and unchecked by the view's own rules
        bool enabled; // when not refused: the pens of paint images decide themselves
    };
    // The first and third rows show how two states combine: the bucket 32856 is refused in
    // trace-line mode, but with the paste mode on as well that rule no longer applies.
    const Case cases[] = {
        // The bucket and colour change: the trace-line mode refuses them
        // unless the set pastes.
        {paint, 32856, false, true, false, true, false},
        {paint, 32857, false, true, false, true, false},
        {paint, 32856, true, true, false, false, false},
        // The solid brush and the colour pencil of paint images: the paste
        // mode refuses both, protection disables both, else the trace-line
        // mode picks one.
        {paint, 32855, true, false, false, true, false},
        {paint, 32854, true, true, false, true, false},
        {paint, 32855, false, false, true, true, false},
        {paint, 32854, false, true, true, true, false},
        {paint, 32855, false, false, false, false, true},
        {paint, 32854, false, false, false, true, false},
        {paint, 32855, false, true, false, true, false},
        {paint, 32854, false, true, false, false, true},
        // The line view's pencil and solid brush: the paste mode refuses
        // them, the trace-line mode does not.
        {line, 32853, true, false, false, true, false},
        {line, 32855, true, false, false, true, false},
        // The selection tools take the kind check only; the polyline and
        // polygon protection only; the dust tool every refusal.
        {paint, 32848, true, true, true, false, true},
        {line, 32850, true, true, true, false, true},
        {paint, 32861, true, true, false, false, true},
        {line, 32862, false, false, true, true, false},
        {paint, 32864, true, false, false, true, false},
        {line, 32864, false, true, false, true, false},
        {paint, 32858, false, true, false, true, false},
        {line, 32863, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        D2DViewBitmap& set = c.view->GetPrivate()->currentSet();
        // Rows for the same view share one bitmap set, so both flags are put back after each row
        // and cannot leak into the next.
        const bool pasteWas = set.pasteMode;
        const bool readOnlyWas = set.readOnly;
        set.pasteMode = c.paste;
        set.readOnly = c.protectedImage;
        mode.set(c.traceMode ? Property::ToolOptionsSection::ModeTraceLine
                             : Property::ToolOptionsSection::ModeFinishing);
        RecordingUI ui(c.id);
        // Starts as enabled, so a disabled result must come from the view's handler and not from
        // the initial state.
        ui.enabled = true;
        ASSERT_TRUE(c.view->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << c.id;
        const std::string what = std::to_string(c.id) + " paste " + std::to_string(c.paste) + " trace " +
                                 std::to_string(c.traceMode) + " protected " + std::to_string(c.protectedImage);
        // A refused button is disabled and unchecked. For the others the enabled state is compared
        // for 32854 and 32855 and for rows that expect true. The row for 32856 with both modes on
        // just asks that the view takes the command.
        if (c.refused) {
            EXPECT_FALSE(ui.enabled) << what;
            EXPECT_EQ(ui.checked, 0) << what;
        } else if (c.id == 32854 || c.id == 32855 || c.enabled) {
            EXPECT_EQ(ui.enabled, c.enabled) << what;
            EXPECT_EQ(ui.checked, 0) << what << ": no tool, no check mark";
        }
        set.pasteMode = pasteWas;
        set.readOnly = readOnlyWas;
    }
    mode.set(savedMode);
}

TEST_F(ImageViews, EditRowsWithoutAToolDoNothingAndDisableTheirItems)
{
    TolmiView* paint = show(cut.paint("a0001.png"), 20, 20);
    ASSERT_NE(paint, nullptr);
    for (UINT id : {57643u, 57644u, 57634u, 57635u, 57637u, 32821u, 32824u, 32896u, 32905u, 32930u, 32941u}) {
        RecordingUI ui(id);
        // Set to enabled beforehand, so the handler itself has to switch the item off.
        ui.enabled = true;
        ASSERT_TRUE(paint->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
        EXPECT_FALSE(ui.enabled) << id;
        EXPECT_EQ(ui.checked, 0) << id;
        // The command is taken although no tool is there to act on it, so it ends in the view and
        // is not routed further.
        EXPECT_TRUE(paint->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    }
    // The exception among the edit commands: without a tool the view declines it, and the routing
    // can offer it to the frame.
    EXPECT_FALSE(paint->OnCmdMsg(32818, CN_COMMAND, nullptr, nullptr)) << "without a tool 32818 goes on to the frame";
    EXPECT_TRUE(errors.takeIds().empty()) << "nothing reaches the error window";
}
