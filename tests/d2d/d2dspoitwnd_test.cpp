// The reference-image window offscreen over a PNG file: it opens fitted
// with the hand-scroll mode off, a click picks into the pane's receiver
// once per colour, a drag shows the zoom rectangles and its release zooms
// (hand-scroll on), fitting again turns the mode off, the range's lower end
// follows the fit scale through resizes, the view commands reach the
// engine, and the scroll bars, hidden until switched on, take their room
// from the client, follow zoom and centre and scroll the image when dragged.
#include "d2d/d2dspoitwnd.h"

#include "d2d/d2dresource/d2dspoitview.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/signal_color.h"
#include "support/recording_cmd_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Kestrova;

namespace {

// Keeps the colours in the order they arrive, so a test sees both their values and how often the
// receiver was called.
class RecordingSignal : public SignalColor {
public:
    std::vector<std::uint32_t> signalled;

protected:
    bool OnSignalColor(const std::uint32_t& colour) override
    {
        signalled.push_back(colour);
        return true;
    }
};

// A 200 x 100 picture, red left of x = 100, blue right of it.
struct SpoitWndFixture {
    // PNG is lossless, so the picked colours can be compared exactly. The events are processed at
    // the end so that the window has its 400 x 300 size before a test opens the picture.
    SpoitWndFixture()
    {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(qRgb(0x20, 0x40, 0xC0));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                image.setPixel(x, y, qRgb(0xE0, 0x60, 0x70));
        path = tmp.path() + QStringLiteral("/ref.png");
        image.save(path);
        EXPECT_TRUE(wnd.Create(nullptr, 3226));
        wnd.widget()->resize(400, 300);
        wnd.widget()->show();
        QCoreApplication::processEvents();
    }
    // Runs before any member is destroyed, so the window goes down while the data and the receiver
    // it points to still exist.
    ~SpoitWndFixture() { wnd.DestroyWindow(); }
    D2DSpoitView& view() { return *wnd.GetSpoitView(); }
    // The picture must be loaded before the view is activated; if loading fails, the activation is
    // skipped and the result is false. A centre of (-1, -1) with zoom 0 opens the picture fitted,
    // other values are taken as a stored position.
    bool open(const SIMD::PointF& centre, float zoom)
    {
        return data.LoadImage(fos::wpath_class(path)) && view().OnFirstActivate(centre, zoom);
    }
    // Rendering the widget also brings the view's state up to date, so tests call this before
    // checking scale or mode even when they ignore the image. The pictures go to a fixed directory
    // outside tmp and outlast the fixture.
    QImage grab(const char* name)
    {
        const QImage image = wnd.widget()->grab().toImage();
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
        QDir().mkpath(dir);
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        return image;
    }
    void click(CPoint p)
    {
        wnd.OnLButtonDown(MK_LBUTTON, p);
        wnd.OnLButtonUp(0, p);
    }
    // Leaves the button down so that a test can look at the state in the middle of the drag. The
    // caller has to send OnLButtonUp itself.
    void drag(CPoint from, CPoint to)
    {
        wnd.OnLButtonDown(MK_LBUTTON, from);
        wnd.OnMouseMove(MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        wnd.OnMouseMove(MK_LBUTTON, to);
    }
    QTemporaryDir tmp;
    QString path;
    D2DViewData data{false};
    RecordingSignal signal;
    // Has to stay after data and signal: it takes their addresses, and as the last member it is
    // destroyed first.
    D2DSpoitWnd wnd{&data, &signal, nullptr, nullptr};
};

// Asks for the state of a command as a menu would, through the update notification, without
// running it. The check mark is written only if the caller passes a pointer.
bool enabled(CWnd& wnd, UINT id, int* check = nullptr)
{
    Test::RecordingUI ui(id);
    wnd.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    if (check)
        *check = ui.checked;
    return ui.enabled;
}

// The centre of a bar's thumb, in the bar's coordinates.
QPoint thumbCentre(QScrollBar* bar)
{
    // The option is filled in by hand because QScrollBar's own initStyleOption is protected. The
    // style needs range, value and page step to work out where the thumb is and how long.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
}

// Paints at once, then handles the events still queued, so that layout and bars have settled
// before a test reads them.
void repaint(D2DSpoitWnd& wnd)
{
    wnd.widget()->repaint();
    QCoreApplication::processEvents();
}

} // namespace

TEST(D2DSpoitWnd, OpensFittedPicksOncePerColourAndZoomsByDrag)
{
    SpoitWndFixture f;
    ASSERT_TRUE(f.open(SIMD::PointF(-1.0f, -1.0f), 0.0f));
    f.grab("spoit_fitted");
    D2DSpoitView& v = f.view();
    EXPECT_TRUE(v.errors.empty()) << v.ErrorOverlayText().toStdString();
    EXPECT_TRUE(v.m_fitted);
    EXPECT_EQ(v.m_handScroll, 0);
    // The smaller ratio wins: 400 / 200 = 2 against 300 / 100 = 3. The picture is then 200 high,
    // which leaves margins of 50 above and below.
    EXPECT_FLOAT_EQ(v.scaledData.scale, 2.0f) << "400 x 300 over 200 x 100";
    EXPECT_FLOAT_EQ(v.scaledData.minZoom, 2.0f) << "the range starts at the fit scale";
    EXPECT_TRUE(v.HasTool());

    // Window (100, 150) is image (50, 50): red; (300, 150) blue.
    f.click(CPoint(100, 150));
    // One pixel further on the colour is the same red, so the receiver is not called again.
    f.click(CPoint(101, 151));
    f.click(CPoint(300, 150));
    // The receiver gets red in the lowest byte: qRgb(0xE0, 0x60, 0x70) arrives as 0x7060E0.
    EXPECT_EQ(f.signal.signalled, (std::vector<std::uint32_t>{0x7060E0u, 0xC04020u}));

    f.drag(CPoint(40, 100), CPoint(200, 200));
    EXPECT_EQ(v.m_showZoomRects, 1);
    EXPECT_GT(v.m_dragRect.right, v.m_dragRect.left);
    const QImage band = f.grab("spoit_zoom_rects");
    // The target rectangle's blue line lies on the band's edge.
    const int y = int(v.m_targetRect.top);
    bool blueLine = false;
    // Four pixels at each end are left out to keep clear of the corners. One pure blue pixel is
    // enough, and the picture cannot supply it, since its own blue is (0x20, 0x40, 0xC0).
    for (int x = int(v.m_targetRect.left) + 4; x < int(v.m_targetRect.right) - 4 && !blueLine; ++x)
        blueLine = band.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blueLine);
    // The release does the zooming: the rectangles vanish, the scale rises above the fit and the
    // mode changes to hand-scroll.
    f.wnd.OnLButtonUp(0, CPoint(200, 200));
    EXPECT_EQ(v.m_showZoomRects, 0);
    EXPECT_GT(v.scaledData.scale, 2.0f);
    f.grab("spoit_zoomed");
    EXPECT_FALSE(v.m_fitted);
    EXPECT_EQ(v.m_handScroll, 1) << "zoomed in, a drag scrolls";
    int check = 0;
    EXPECT_TRUE(enabled(f.wnd, ID_SPOIT_HAND_SCROLL, &check));
    EXPECT_EQ(check, 1);

    // A drag now scrolls instead of drawing rectangles.
    const SIMD::PointF before = v.scaledData.scrollPos;
    f.drag(CPoint(200, 150), CPoint(100, 150));
    f.wnd.OnLButtonUp(0, CPoint(100, 150));
    EXPECT_EQ(v.m_showZoomRects, 0);
    EXPECT_NE(v.scaledData.scrollPos.x(), before.x());

    // The user's toggle lasts until the next rebuild of the display.
    f.wnd.OnCmdMsg(ID_CHECKER_HAND_SCROLL, CN_COMMAND, nullptr, nullptr);
    // Switched through ID_CHECKER_HAND_SCROLL but read above through ID_SPOIT_HAND_SCROLL: both
    // ids act on the same mode.
    EXPECT_EQ(v.m_handScroll, 0);
    f.wnd.OnCmdMsg(ID_SPOIT_FIT_WINDOW, CN_COMMAND, nullptr, nullptr);
    f.grab("spoit_refitted");
    EXPECT_FLOAT_EQ(v.scaledData.scale, 2.0f);
    EXPECT_TRUE(v.m_fitted);
    EXPECT_EQ(v.m_handScroll, 0);
}

TEST(D2DSpoitWnd, ResizesKeepTheFitOrTheZoomAndTheRangeFollows)
{
    SpoitWndFixture f;
    ASSERT_TRUE(f.open(SIMD::PointF(-1.0f, -1.0f), 0.0f));
    f.grab("spoit_resize_fitted");
    D2DSpoitView& v = f.view();
    // Now the width decides: 100 / 200 = 0.5 against 300 / 100 = 3. The lower end of the range
    // moves down with the fit.
    f.wnd.widget()->resize(100, 300);
    QCoreApplication::processEvents();
    f.grab("spoit_resize_narrow");
    EXPECT_FLOAT_EQ(v.scaledData.scale, 0.5f) << "still fitted";
    EXPECT_FLOAT_EQ(v.scaledData.minZoom, 0.5f);

    // Done while the window is narrow, where 1.0 lies above the range's start of 0.5. At 400 x 300
    // the range starts at 2.0, which is why the command is disabled at the end.
    f.wnd.OnCmdMsg(ID_SPOIT_ZOOM_100, CN_COMMAND, nullptr, nullptr);
    f.grab("spoit_resize_100");
    EXPECT_FLOAT_EQ(v.scaledData.scale, 1.0f);
    f.wnd.widget()->resize(400, 300);
    QCoreApplication::processEvents();
    f.grab("spoit_resize_wide");
    EXPECT_FLOAT_EQ(v.scaledData.scale, 1.0f) << "zoomed: the zoom stays below the new fit";
    EXPECT_FLOAT_EQ(v.scaledData.minZoom, 2.0f);
    EXPECT_FALSE(enabled(f.wnd, ID_CHECKER_ZOOM_100));
}

TEST(D2DSpoitWnd, AStoredCentreAndZoomAreAppliedAndTheRightButtonDoesNothing)
{
    SpoitWndFixture f;
    // Zoom 4 is above the fit scale of 2, so it is taken as given, and the stored centre becomes
    // the scroll position.
    ASSERT_TRUE(f.open(SIMD::PointF(150.0f, 40.0f), 4.0f));
    f.grab("spoit_restored");
    D2DSpoitView& v = f.view();
    EXPECT_FALSE(v.m_fitted);
    EXPECT_FLOAT_EQ(v.scaledData.scale, 4.0f);
    EXPECT_FLOAT_EQ(v.scaledData.scrollPos.x(), 150.0f);
    EXPECT_EQ(v.m_handScroll, 1);
    f.wnd.OnRButtonDown(MK_RBUTTON, CPoint(10, 10));
    f.wnd.OnRButtonUp(0, CPoint(10, 10));
    // A double click that arrives on its own must neither zoom nor pick a colour.
    f.wnd.OnLButtonDblClk(MK_LBUTTON, CPoint(10, 10));
    EXPECT_FLOAT_EQ(v.scaledData.scale, 4.0f);
    EXPECT_TRUE(f.signal.signalled.empty());
}

TEST(D2DSpoitWnd, ScrollBarsShownOnRequestFollowTheViewAndScrollItWhenDragged)
{
    SpoitWndFixture f;
    ASSERT_TRUE(f.open(SIMD::PointF(150.0f, 40.0f), 4.0f));
    repaint(f.wnd);
    D2DSpoitView& v = f.view();
    QScrollBar* horizontal = f.wnd.ScrollBar(0);
    QScrollBar* vertical = f.wnd.ScrollBar(1);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    // Starts at 1, so the 0 expected below has to come from the call.
    int check = 1;
    EXPECT_TRUE(enabled(f.wnd, D2DSpoitWnd::idScrollBars, &check));
    EXPECT_EQ(check, 0);
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_FALSE(vertical->isVisible());

    f.wnd.OnCmdMsg(D2DSpoitWnd::idScrollBars, CN_COMMAND, nullptr, nullptr);
    repaint(f.wnd);
    f.grab("spoit_scroll_bars");
    EXPECT_TRUE(enabled(f.wnd, ID_CHECKER_SCROLL_BARS, &check));
    EXPECT_EQ(check, 1);
    ASSERT_TRUE(horizontal->isVisible());
    ASSERT_TRUE(vertical->isVisible());
    EXPECT_TRUE(horizontal->isEnabled());
    // The bars stand beside the client, not over the image.
    const int extent = vertical->width();
    // The bars leave the corner square free. With an extent of 20, for example, the horizontal bar
    // would be at (0, 280), 380 wide and 20 high.
    EXPECT_EQ(horizontal->geometry(), QRect(0, 300 - extent, 400 - extent, extent));
    EXPECT_FLOAT_EQ(v.scaledData.clientSize.width(), float(400 - extent));
    EXPECT_FLOAT_EQ(v.scaledData.clientSize.height(), float(300 - extent));
    // The picture is not fitted, so the smaller client shows less of it instead of changing the
    // zoom.
    EXPECT_FLOAT_EQ(v.scaledData.scale, 4.0f);
    // A page is the client in image pixels less one; the thumb sits at the centre.
    EXPECT_EQ(horizontal->pageStep(), int(float(400 - extent) / 4.0f) - 1);
    // With an extent of 20 the pages would be 380 / 4 - 1 = 94 across and 280 / 4 - 1 = 69 down.
    EXPECT_EQ(vertical->pageStep(), int(float(300 - extent) / 4.0f) - 1);
    EXPECT_EQ(horizontal->value(), 150);
    EXPECT_EQ(vertical->value(), 40);
    // The engine's maximum includes the page, as in Windows scroll bars, while Qt's maximum is the
    // last value the thumb can reach. Hence the page less one is taken off.
    EXPECT_EQ(horizontal->maximum() - horizontal->minimum(), v.scrollBars[0].maximum - v.scrollBars[0].page + 1);

    // Dragging the thumb to the left scrolls the image; the bar shows where.
    const QPoint from = thumbCentre(horizontal);
    // The press must hit the thumb itself; beside it, the bar would page or jump instead of
    // dragging.
    QTest::mousePress(horizontal, Qt::LeftButton, {}, from);
    QTest::mouseMove(horizontal, from - QPoint(60, 0));
    QTest::mouseRelease(horizontal, Qt::LeftButton, {}, from - QPoint(60, 0));
    repaint(f.wnd);
    f.grab("spoit_scroll_bars_dragged");
    // Only a bound is checked, because how far 60 pixels scroll depends on the length of thumb and
    // groove in the current style. The other axis must not move.
    EXPECT_LT(v.scaledData.scrollPos.x(), 140.0f);
    EXPECT_FLOAT_EQ(v.scaledData.scrollPos.y(), 40.0f);
    EXPECT_EQ(horizontal->value(), int(v.scaledData.scrollPos.x()));
    // A line step of the vertical bar is one image pixel.
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Checked without a repaint: the step from 40 to 41 reaches the view within the call.
    EXPECT_FLOAT_EQ(v.scaledData.scrollPos.y(), 41.0f);
    EXPECT_EQ(vertical->value(), 41);

    // Off again: the client is the whole window.
    f.wnd.OnCmdMsg(ID_CHECKER_SCROLL_BARS, CN_COMMAND, nullptr, nullptr);
    repaint(f.wnd);
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_FALSE(vertical->isVisible());
    // Switching the bars off has to give their room back to the client.
    EXPECT_FLOAT_EQ(v.scaledData.clientSize.width(), 400.0f);
    EXPECT_FLOAT_EQ(v.scaledData.clientSize.height(), 300.0f);
}

TEST(D2DSpoitWnd, ShownScrollBarsKeepAFittedPictureFittedInTheSmallerClient)
{
    SpoitWndFixture f;
    ASSERT_TRUE(f.open(SIMD::PointF(-1.0f, -1.0f), 0.0f));
    repaint(f.wnd);
    D2DSpoitView& v = f.view();
    f.wnd.OnCmdMsg(D2DSpoitWnd::idScrollBars, CN_COMMAND, nullptr, nullptr);
    repaint(f.wnd);
    f.grab("spoit_scroll_bars_fitted");
    // Read after the bars were shown and painted, when they have their real width.
    const int extent = f.wnd.ScrollBar(1)->width();
    // With an extent of 20 this would be the smaller of 380 / 200 = 1.9 and 280 / 100 = 2.8, so
    // 1.9.
    EXPECT_FLOAT_EQ(v.scaledData.scale, std::min(float(400 - extent) / 200.0f, float(300 - extent) / 100.0f));
    EXPECT_FLOAT_EQ(v.scaledData.minZoom, v.scaledData.scale) << "the range starts at the new fit";
    EXPECT_TRUE(v.m_fitted);
    EXPECT_EQ(v.m_handScroll, 0);
    // A fitted picture has nothing to scroll, yet the bars stay until they are switched off.
    EXPECT_TRUE(f.wnd.ScrollBar(0)->isVisible());

    // Resized, the bars move with the window's edges.
    f.wnd.widget()->resize(300, 200);
    QCoreApplication::processEvents();
    repaint(f.wnd);
    // The extent is unchanged by the resize; only position and length follow the window.
    EXPECT_EQ(f.wnd.ScrollBar(1)->geometry(), QRect(300 - extent, 0, extent, 200 - extent));
    EXPECT_FLOAT_EQ(v.scaledData.scale, std::min(float(300 - extent) / 200.0f, float(200 - extent) / 100.0f));

    f.wnd.OnCmdMsg(D2DSpoitWnd::idScrollBars, CN_COMMAND, nullptr, nullptr);
    repaint(f.wnd);
    // Without the bars the width decides again: 300 / 200 = 1.5 against 200 / 100 = 2.
    EXPECT_FLOAT_EQ(v.scaledData.scale, 1.5f) << "fitted to the whole 300 x 200 window again";
}
