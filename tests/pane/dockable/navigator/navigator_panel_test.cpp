// The navigator pane in a frame, bound to a view engine over a real image
// set: its layout, binding, wheel and settings commands; the zoom slider's
// input; the navigator window's picture, frame, loupe, errors and drags.
// Grabs go to $TMPDIR/celvane-navigator-grabs/.
#include "pane/dockable/navigator/NavigatorPanel.h"

#include "afx/d2d/render_target.h"
#include "afx/wnd/wnd.h"
#include "common/os/system.h"
#include "common/property/navigator_panel.h"
#include "common/strings/string_table.h"
#include "d2d/d2dnaviwnd.h"
#include "d2d/d2dnaviwnd_private.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "d2d/d2dwnd.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/child_rects.h"
#include "support/image_set_fixture.h"
#include "support/recording_cmd_ui.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

// The window that shows the engine.
class ViewOwner : public D2DWnd {
public:
    void Draw(CRenderTarget* target) override
    {
        if (view)
            view->OnDraw2D(target);
    }
    D2DView* view = nullptr;
};

QImage grabOf(CWnd& wnd, const char* name, bool settle = true)
{
    if (settle)
        QCoreApplication::processEvents();
    const QImage image = wnd.widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-navigator-grabs");
    QDir().mkpath(dir);
    image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    return image;
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& take)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += take(image.pixel(x, y)) ? 1 : 0;
    return n;
}

struct NavigatorFixture : ::testing::Test {
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    std::unique_ptr<NavigatorPanel> pane;
    D2DViewData data{false};
    ViewOwner owner;
    std::unique_ptr<D2DView> view;
    Property::NavigatorPanelSection& settings = Property::navigatorPanelSection();

    void SetUp() override
    {
        OS::setDpiMul(1, 1);
        settings.reset();
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(900, 600);
        frame->ActivateFrame();
        pane = std::make_unique<NavigatorPanel>();
        ASSERT_TRUE(pane->CreatePanel(frame));
        pane->RefreshPanel();
        pane->AdjustLayout();
    }
    void TearDown() override
    {
        CWnd::ReleaseCapture();
        if (pane)
            pane->UpdateFromView(nullptr);
        if (view) {
            view->OnDestroy();
            owner.view = nullptr;
            owner.DestroyWindow();
        }
        pane->DestroyWindow();
        pane.reset();
        frame->DestroyWindow();
        OS::setDpiMul(0, 0);
        settings.reset();
    }
    // An engine over an image of w x h pixels of value, shown at zoom 1
    // in an owner of 400 x 300.
    D2DView& makeView(std::uint32_t w, std::uint32_t h, std::uint32_t value = 0xFF2060A0u)
    {
        ViewBitmap bitmap;
        Kestrova::Test::makeImage(bitmap, w, h, value);
        EXPECT_TRUE(data.LoadImageFromBitmap(bitmap));
        data.currentSet().readOnly = false;
        EXPECT_TRUE(owner.CreateEx(new QWidget));
        owner.widget()->resize(400, 300);
        owner.widget()->show();
        QCoreApplication::processEvents();
        view = std::make_unique<D2DView>(&owner, &data, false);
        owner.view = view.get();
        view->Initialize();
        EXPECT_TRUE(view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f));
        view->SetScale(SIMD::PointF(float(w) / 2, float(h) / 2), 1.0f, false, false);
        view->SetEditState(true);
        owner.widget()->grab(); // the device bitmaps
        return *view;
    }
    D2DNaviWndPrivate& navi() { return *pane->navigatorWindow()->privatePart(); }
    QWidget* client() { return pane->clientWidget(); }
    // The pane's client at w x h, through the frame that holds it docked:
    // the dock's width and the frame's height (its dock lays the client out
    // again whenever the height the pane needs changes).
    void resizeClient(int w, int h)
    {
        frame->widget()->resize(900, h + pane->GetCaptionHeight());
        frame->mainWindow()->resizeDocks({pane->dockWidget()}, {w}, Qt::Horizontal);
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::processEvents();
            pane->AdjustLayout();
        }
        QCoreApplication::processEvents();
    }
    CPoint screenOf(CWnd& wnd, int x, int y)
    {
        const QPoint p = wnd.widget()->mapToGlobal(QPoint(x, y));
        return CPoint{p.x(), p.y()};
    }
};

TEST(NavigatorRow, NaturalHeightOrCentredInTheRest)
{
    const NavigatorRowSize full = NavigatorRowSizeOf(320, 200, 1600, 900);
    EXPECT_EQ(full.height, 180);
    EXPECT_EQ(full.maxLength, 0);
    const NavigatorRowSize cut = NavigatorRowSizeOf(320, 150, 1600, 900);
    EXPECT_EQ(cut.height, 150);
    EXPECT_EQ(cut.maxLength, 266);
    // Exactly the natural height is not below the rest: limited.
    EXPECT_EQ(NavigatorRowSizeOf(320, 180, 1600, 900).maxLength, 320);
}

// The pane's windows over sizes on both sides of the bar's width and of
// the picture's natural height, pinned as one digest (the unbound message
// keeps the pane's width where the rest is below the natural height).
TEST_F(NavigatorFixture, PlacementsOverSizesStayPinned)
{
    const CSize bar = pane->zoomBar()->CalcFixedSize();
    TestSupport::PlacementDigest digest;
    std::string last;
    for (const int height : {160, 300, 500})
        for (const int width : {120, 2 * int(bar.cx), 2 * int(bar.cx) + 1, 320, 520}) {
            resizeClient(width, height);
            last = TestSupport::childRects(*pane->clientWidget());
            digest.add(std::to_string(width) + 'x' + std::to_string(height) + ' ' + last);
        }
    EXPECT_EQ(digest.value(), 1348998578u) << "last placement: " << last;
}

TEST_F(NavigatorFixture, UnboundShowsNoDataOnMidGreyInSixteenByNine)
{
    resizeClient(320, 500);
    CWnd& navigator = *pane->navigatorWindow();
    EXPECT_EQ(navigator.widget()->width(), 320);
    EXPECT_EQ(navigator.widget()->height(), 320 * 9 / 16);
    const QImage image = grabOf(navigator, "no_data");
    const QRgb corner = image.pixel(2, 2);
    EXPECT_NEAR(qRed(corner), 128, 2);
    EXPECT_EQ(qRed(corner), qGreen(corner));
    EXPECT_EQ(qRed(corner), qBlue(corner));
    // The text is lighter than the grey.
    EXPECT_GT(countPixels(image, [](QRgb p) { return qRed(p) > 160; }), 20);
    EXPECT_FALSE(pane->zoomSlider()->privatePart()->enabled);
}

TEST_F(NavigatorFixture, BoundShowsThePictureAndTheViewsFrame)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    CWnd& navigator = *pane->navigatorWindow();
    EXPECT_EQ(navigator.widget()->height(), 180);
    const QImage image = grabOf(navigator, "picture_frame");
    ASSERT_EQ(image.width(), 320);
    // The image's colour away from the frame, a red frame around the
    // view's 400 x 300 at 0.2: 80 x 60 around the centre (160, 90).
    EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0x2060A0u);
    EXPECT_GT(countPixels(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }), 100);
    const QRgb edge = image.pixel(120, 90); // the frame's left side
    EXPECT_GT(qRed(edge), 150);
    EXPECT_TRUE(pane->zoomSlider()->IsWindowEnabled());
    // The combo shows the zoom.
    QComboBox* combo = GetToolBarComboBox(pane->zoomBar(), 33415);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("100.0 %"));
}

TEST_F(NavigatorFixture, RebindingAtOneSizeRunsNoLayoutAndTwiceTheBarIsStacked)
{
    D2DView& v = makeView(1600, 900);
    const CSize bar = pane->zoomBar()->CalcFixedSize();
    resizeClient(2 * bar.cx, 500);
    EXPECT_EQ(pane->arrangement(), 0);
    resizeClient(2 * bar.cx + 1, 500);
    EXPECT_EQ(pane->arrangement(), 1);
    pane->UpdateFromView(&v);
    const int built = pane->layoutCount();
    pane->UpdateFromView(nullptr);
    pane->UpdateFromView(&v);
    EXPECT_EQ(pane->layoutCount(), built);
    // Unbinding keeps the combo's text.
    QComboBox* combo = GetToolBarComboBox(pane->zoomBar(), 33415);
    pane->UpdateFromView(nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("100.0 %"));
}

TEST_F(NavigatorFixture, WheelCases)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    CPoint overPane = screenOf(*pane->zoomSlider(), 5, 5);
    EXPECT_FALSE(pane->OnMouseWheel(0, -120, overPane)); // no view
    pane->UpdateFromView(&v);
    EXPECT_FALSE(pane->OnMouseWheel(MK_LBUTTON, -120, overPane));
    EXPECT_FALSE(pane->OnMouseWheel(0, 0, overPane));
    EXPECT_EQ(v.scaledData.scale, 1.0f);
    // Over the pane: about the view's centre; a touchpad's small turns add up.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pane->OnMouseWheel(0, -40, overPane));
    EXPECT_EQ(v.scaledData.scale, 1.25f);
    EXPECT_FALSE(pane->OnMouseWheel(0, -120, CPoint{-5000, -5000}));
    // Over the navigator: centred on the pointed image point, even at the
    // limit.
    v.SetScale(v.scaledData.scrollPos, 100.0f, false, true);
    ASSERT_EQ(v.scaledData.scale, 100.0f);
    CWnd& navigator = *pane->navigatorWindow();
    grabOf(navigator, "wheel"); // laid out
    EXPECT_TRUE(pane->OnMouseWheel(0, -120, screenOf(navigator, 32, 18)));
    EXPECT_EQ(v.scaledData.scale, 100.0f);
    EXPECT_NEAR(v.scaledData.scrollPos.x(), 160.0f, 8.0f);
}

TEST_F(NavigatorFixture, SettingsCommands)
{
    Kestrova::Test::RecordingUI ui(33413);
    pane->OnHandScroll();
    EXPECT_TRUE(settings.handScroll.get());
    pane->OnUpdateHandScroll(&ui);
    EXPECT_EQ(ui.checked, 1);
    pane->OnLoupe();
    EXPECT_TRUE(settings.loupeShown.get());
    pane->OnLoupeMagnification(33410);
    EXPECT_EQ(settings.loupeMagnification.get(), 1);
    pane->OnLoupeMagnification(33412);
    EXPECT_EQ(settings.loupeMagnification.get(), 3);
    pane->OnLoupeMagnification(33413); // outside the range
    EXPECT_EQ(settings.loupeMagnification.get(), 3);
    settings.loupeMagnification.set(9); // the item keeps its limits
    EXPECT_EQ(settings.loupeMagnification.get(), 3);
    // The zoom commands need a view.
    Kestrova::Test::RecordingUI zoom(32969);
    zoom.enabled = true;
    pane->OnUpdateZoomCommand(&zoom);
    EXPECT_FALSE(zoom.enabled);
}

TEST_F(NavigatorFixture, ZoomTextsReachTheView)
{
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    QComboBox* combo = GetToolBarComboBox(pane->zoomBar(), 33415);
    ASSERT_NE(combo, nullptr);
    struct Case {
        const char* text;
        float scale;
    };
    for (const Case& c :
         {Case{"250", 2.5f}, {"12.5 %", 0.125f}, {"abc", 0.01f}, {"nan", 0.01f}, {"99999", 100.0f}, {"inf", 100.0f}}) {
        SCOPED_TRACE(c.text);
        combo->setEditText(QString::fromLatin1(c.text));
        pane->zoomBar()->ApplyZoomText();
        EXPECT_FLOAT_EQ(v.scaledData.scale, c.scale);
    }
    v.SetScale(v.scaledData.scrollPos, 2.0f, false, true);
    combo->setEditText(QString());
    pane->zoomBar()->ApplyZoomText();
    EXPECT_FLOAT_EQ(v.scaledData.scale, 2.0f);
    EXPECT_EQ(combo->count(), 42);
}

TEST_F(NavigatorFixture, SliderPressesAndHover)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    ScaleSlider& slider = *pane->zoomSlider();
    ScaleSliderPrivate& s = *slider.privatePart();
    ASSERT_TRUE(s.enabled);
    const CRect in = s.layout().zoomIn();
    const CPoint onZoomIn{(in.left + in.right) / 2, (in.top + in.bottom) / 2};
    // Shift only takes the focus.
    slider.OnLButtonDown(MK_LBUTTON | MK_SHIFT, onZoomIn);
    EXPECT_FALSE(s.pressed);
    // Zoom-in pressed, released outside: one step.
    slider.OnLButtonDown(MK_LBUTTON, onZoomIn);
    EXPECT_TRUE(s.pressed);
    slider.OnLButtonUp(0, CPoint{-50, -50});
    EXPECT_FLOAT_EQ(v.scaledData.scale, 1.25f);
    EXPECT_FALSE(s.pressed);
    // The channel's far end gives the maximum exactly.
    const CRect channel = s.layout().channel();
    slider.OnLButtonDown(MK_LBUTTON, CPoint{channel.right + 1, (channel.top + channel.bottom) / 2});
    slider.OnLButtonUp(0, CPoint{channel.right + 1, (channel.top + channel.bottom) / 2});
    EXPECT_FLOAT_EQ(v.scaledData.scale, 100.0f);
    // The hover part clears within 100 ms once the pointer has left.
    AfxTimerClock clock;
    s.SetHotPart(ScaleSliderPrivate::Thumb);
    slider.OnMouseMove(0, CPoint{channel.left + 2, (channel.top + channel.bottom) / 2});
    if (s.GetHotPart() != ScaleSliderPrivate::None) {
        clock.advance(100);
        EXPECT_EQ(s.GetHotPart(), ScaleSliderPrivate::None);
    }
}

TEST_F(NavigatorFixture, ADoubleClickOnTheZoomInButtonZoomsInTwice)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    ScaleSlider& slider = *pane->zoomSlider();
    const CRect in = slider.privatePart()->layout().zoomIn();
    const QPointF at = QPointF((in.left + in.right) / 2, (in.top + in.bottom) / 2) / slider.mousePointScale();
    QWidget* w = slider.widget();
    // What the window system sends for a double click: press, release,
    // double click, release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    }
    const float once = 1.25f;
    EXPECT_GT(v.scaledData.scale, once);
    EXPECT_FALSE(slider.privatePart()->pressed);
}

TEST_F(NavigatorFixture, SliderStaysDisabledWhenTheLimitsAreEqual)
{
    D2DView& v = makeView(1600, 900);
    v.scaledData.minZoom = v.scaledData.maxZoom = 1.0f;
    v.scaledData.SetScaleValue(1.0f);
    pane->UpdateFromView(&v);
    EXPECT_FALSE(pane->zoomSlider()->privatePart()->enabled);
    v.scaledData.minZoom = 0.5f;
    pane->UpdateZoom();
    EXPECT_TRUE(pane->zoomSlider()->privatePart()->enabled);
}

TEST_F(NavigatorFixture, LoupeAtACornerIsBlackBeyondTheEdge)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900, 0xFF40C040u);
    pane->UpdateFromView(&v);
    CWnd& navigator = *pane->navigatorWindow();
    grabOf(navigator, "before_loupe");
    settings.loupeShown.set(true);
    settings.loupeMagnification.set(1);
    pane->ShowLoupe(SIMD::PointF(0, 0));
    EXPECT_TRUE(navi().loupeShown);
    const QImage image = grabOf(navigator, "loupe_corner");
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0u);          // beyond the image
    EXPECT_EQ(image.pixel(300, 170) & 0xFFFFFF, 0x40C040u); // the image, magnified
    // The next frame update leaves the loupe.
    pane->UpdateViewFrame();
    EXPECT_FALSE(navi().loupeShown);
}

TEST_F(NavigatorFixture, ErrorsAreShownOnceAfterTheGrace)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    AfxTimerClock clock;
    CWnd& navigator = *pane->navigatorWindow();
    D2DNaviWndPrivate& d = navi();
    d.RecordError(idNaviViewErrors);
    d.RecordError(idNaviViewErrors);
    EXPECT_EQ(d.waitingErrors.size(), 1u);
    EXPECT_TRUE(d.failed);
    // The first display is dropped during the grace, and retried.
    grabOf(navigator, "grace", false);
    EXPECT_TRUE(d.waitingErrors.empty());
    EXPECT_EQ(clock.interval(navigator, naviRetryTimerId), 500u);
    clock.advance(500);
    EXPECT_FALSE(d.grace);
    d.RecordError(idNaviPictureFailed, QStringLiteral("detail"));
    const QImage shown = grabOf(navigator, "errors", false);
    EXPECT_TRUE(d.waitingErrors.empty());
    EXPECT_NEAR(qRed(shown.pixel(2, 2)), 128, 2); // the message's grey
    // Input is ignored until a paint gets past the failures.
    EXPECT_FALSE(d.IsClick());
}

TEST_F(NavigatorFixture, ClicksDragsAndCancel)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    CWnd& navigator = *pane->navigatorWindow();
    grabOf(navigator, "drag_start");
    D2DNaviWndPrivate& d = navi();
    const qreal dpr = navigator.mousePointScale();
    auto at = [&](float x, float y) { return CPoint{int(x * dpr), int(y * dpr)}; };
    // A click (under 10 pixels) with move-by-click centres the view.
    navigator.OnLButtonDown(MK_LBUTTON, at(40, 30));
    navigator.OnLButtonUp(0, at(45, 35));
    EXPECT_NEAR(v.scaledData.scrollPos.x(), 45.0f * dpr / d.pictureScale.width(), 1.0f);
    // Without move-by-click a click does nothing.
    settings.moveByClick.set(false);
    const SIMD::PointF before = v.scaledData.scrollPos;
    navigator.OnLButtonDown(MK_LBUTTON, at(200, 100));
    navigator.OnLButtonUp(0, at(201, 101));
    EXPECT_EQ(v.scaledData.scrollPos.x(), before.x());
    // A drag draws the band; a right press cancels it back to the start.
    navigator.OnLButtonDown(MK_LBUTTON, at(100, 50));
    navigator.OnMouseMove(MK_LBUTTON, at(200, 100));
    EXPECT_TRUE(d.drag);
    EXPECT_GT(d.zoomRect.right, d.zoomRect.left);
    grabOf(navigator, "zoom_band");
    navigator.OnRButtonDown(MK_RBUTTON, at(200, 100));
    EXPECT_FALSE(d.drag);
    EXPECT_EQ(v.scaledData.scale, 1.0f);
    // A released drag zooms to its rectangle.
    navigator.OnLButtonDown(MK_LBUTTON, at(100, 50));
    navigator.OnMouseMove(MK_LBUTTON, at(140, 80));
    navigator.OnLButtonUp(0, at(140, 80));
    EXPECT_GT(v.scaledData.scale, 1.0f);
}

TEST_F(NavigatorFixture, OutlineTimerIsIdleUnderCapture)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    D2DNaviWndPrivate& d = navi();
    d.selectionOutlinePresent = true;
    d.maskOutlinePresent = true;
    owner.SetCapture();
    EXPECT_TRUE(d.OnTimer(naviOutlineTimerId));
    EXPECT_EQ(d.maskPhase, 0);
    CWnd::ReleaseCapture();
    EXPECT_TRUE(d.OnTimer(naviOutlineTimerId));
    EXPECT_EQ(d.maskPhase, v.selectDisplay->animated ? 1 : 0);
    EXPECT_FALSE(d.OnTimer(99));
}

TEST_F(NavigatorFixture, ADeviceFailureRetriesOnceThenShowsTheGpuHeader)
{
    resizeClient(320, 500);
    D2DView& v = makeView(1600, 900);
    pane->UpdateFromView(&v);
    AfxTimerClock clock;
    CWnd& navigator = *pane->navigatorWindow();
    D2DNaviWndPrivate& d = navi();
    d.grace = false;
    grabOf(navigator, "device_before");
    // The view holds errors of the graphics memory.
    v.errors[idOpTransferToGpu].insert(QStringLiteral("out of device memory"));
    v.gpuMemoryShortage = true;
    grabOf(navigator, "device_failed", false);
    EXPECT_TRUE(d.deviceError);
    EXPECT_EQ(d.waitingErrors.size(), 1u);
    // The next paint retries once at once (the other views give up their
    // bitmaps), fails again; the one after shows the text under the
    // device header, and only once.
    grabOf(navigator, "device_retry", false);
    EXPECT_TRUE(d.retried);
    const QImage shown = grabOf(navigator, "device_errors", false);
    EXPECT_TRUE(d.shownMessage.startsWith(LoadStringToWstr(idBannerGpuMemory))) << d.shownMessage.toStdString();
    EXPECT_EQ(d.shownMessage.count(LoadStringToWstr(idNaviViewErrors)), 1);
    EXPECT_NEAR(qRed(shown.pixel(2, 2)), 128, 2);
    // Other failures come under the memory header.
    v.errors.clear();
    v.gpuMemoryShortage = false;
    clock.advance(500);
    grabOf(navigator, "device_back", false);
    d.RecordError(idNaviPictureFailed);
    grabOf(navigator, "memory_errors", false);
    EXPECT_TRUE(d.shownMessage.startsWith(LoadStringToWstr(idBannerMemory))) << d.shownMessage.toStdString();
    // Without failures the picture comes back after the retry.
    clock.advance(500);
    const QImage back = grabOf(navigator, "picture_back", false);
    EXPECT_EQ(back.pixel(20, 20) & 0xFFFFFF, 0x2060A0u);
}

} // namespace
} // namespace Kestrova
