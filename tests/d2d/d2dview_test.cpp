// The view engine in a test owner window over real image sets, offscreen:
// painting (grabbed to PNG), layout and fit, zoom commands and wheel, the
// scroll codes and keys, redraw requests, the colour at a point, resource
// counts, the error overlay, activation and destruction, display bitmaps,
// drawing into a device context.
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dwnd.h"
#include "support/recording_cmd_ui.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/bitmap.h"
#include "afx/d2d/render_target.h"
#include "afx/doc/document.h"
#include "afx/draw/dc.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/result.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "d2d/d2dresource/frame_calls.h"
#include "support/image_set_fixture.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <utility>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Pixel (x, y) of the test pattern: opaque, distinct per position.
std::uint32_t pattern(int x, int y)
{
    // The fixed blue part 0x40 keeps every pattern pixel apart from black, so a black probe can't
    // be mistaken for image content. x and y are masked to a byte, so values repeat after 256
    // positions. pattern(37, 11) is 0xFF250B40.
    return 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x40u;
}

// Writes straight into the set's own pixel rows and tells no view about it, so it has to run
// before a view makes a bitmap from them. Rows are reached through the stride, since a row may be
// longer than width * 4 bytes. The row offset is widened to ptrdiff_t before the multiplication.
void fillPattern(D2DViewBitmap& set)
{
    const auto& source = set.image.image.source();
    for (int y = 0; y < source.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
        for (int x = 0; x < source.width(); ++x)
            row[x] = pattern(x, y);
    }
}

// A window that owns one engine and paints through it.
class TestOwner : public D2DWnd {
public:
    // Runs for each paint of the window, so a test can count repaints in frames and read in
    // lastResult whether the engine drew the image or reported a failure.
    void Draw(CRenderTarget* target) override
    {
        ++frames;
        // The null check comes first because the window can be painted before the fixture has
        // attached an engine and after it has detached it; such a frame counts as not drawn.
        lastResult = view != nullptr && view->OnDraw2D(target);
    }
    // Borrowed: ViewFixture and SetViews own the engine, set this pointer after making it and
    // clear it before the window goes.
    D2DView* view = nullptr;
    int frames = 0;
    bool lastResult = false;
};

// An owner window of w x h logical pixels (device pixels at ratio 1) with
// an engine over an in-memory image of iw x ih pattern pixels.
struct ViewFixture {
    // Builds in dependency order: pixels, then a shown window of the final size, then the engine
    // that reads both. A zero width or height skips the image, which leaves an engine over an
    // empty view data. The engine is not initialised here, so a test can look at that state too;
    // start() does the rest.
    ViewFixture(int w, int h, std::uint32_t iw, std::uint32_t ih, std::int32_t viewMode = 3)
    {
        ViewBitmap bitmap;
        if (iw > 0 && ih > 0) {
            makeImage(bitmap, iw, ih, 0xFF808080u, viewMode);
            EXPECT_TRUE(data.LoadImageFromBitmap(bitmap));
            // Has to follow the load, because it fills the rows the loaded set holds, not those of
            // the local bitmap.
            fillPattern(data.currentSet());
        }
        EXPECT_TRUE(owner.CreateEx(new QWidget));
        owner.widget()->resize(w, h);
        owner.widget()->show();
        // Delivers the pending show and resize events now, so that the engine meets a window that
        // already has its size. A paint that happens here finds owner.view still null.
        QCoreApplication::processEvents();
        view = std::make_unique<D2DView>(&owner, &data, true);
        owner.view = view.get();
    }
    // The engine leaves its sets and lists through OnDestroy while its window still exists, then
    // the window is destroyed. A test that has already destroyed and reset its view arrives here
    // with a null pointer, and the first part is skipped.
    ~ViewFixture()
    {
        if (view) {
            view->OnDestroy();
            owner.view = nullptr;
        }
        owner.DestroyWindow();
    }
    // A scale of 0 asks for the default layout: the image is fitted to the window and centred, as
    // FirstActivationAndFitScales checks with numbers. Initialize has to come first, and the
    // result is false when there is no image.
    bool start()
    {
        view->Initialize();
        return view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f);
    }
    // Grabbing paints the widget synchronously, so this is also how the tests force a frame:
    // bitmaps get built, the layout is brought up to date and lastResult is set. The PNG is for
    // looking at; the tests compare the returned image.
    QImage grab(const char* name)
    {
        // ARGB32 gives one fixed, non-premultiplied format, so pixel() can be compared with
        // literal colours.
        const QImage image = owner.widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
        QDir().mkpath(dir);
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        return image;
    }
    // Members are destroyed in reverse order, so the view goes before the window and the data it
    // points to. Keep this order when adding members.
    D2DViewData data{false};
    TestOwner owner;
    std::unique_ptr<D2DView> view;
};

using RecordingUI = Kestrova::Test::RecordingUI;

} // namespace

// Checks the corners and two inner points of the image against the pattern, then points around it
// against black.
TEST(ViewPaint, ImageAtOneToOneCentredOverBlack)
{
    ViewFixture f(300, 200, 100, 80);
    ASSERT_TRUE(f.start());
    // The point given to SetScale is the image point shown at the centre of the client area. (50,
    // 40) is the middle of the 100 x 80 image, which centres it.
    f.view->SetScale(SIMD::PointF(50, 40), 1.0f, false, false);
    const QImage frame = f.grab("one_to_one");
    ASSERT_TRUE(f.owner.lastResult);
    // The image's 100 x 80 pixels sit at (100, 60) in the 300 x 200 client.
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 79}, {37, 11}, {50, 40}})
        EXPECT_EQ(frame.pixel(100 + x, 60 + y), pattern(x, y)) << x << "," << y;
    // The image covers columns 100 to 199 and rows 60 to 139, so (99, 100), (200, 100) and (150,
    // 140) are the first pixels outside its left, right and bottom edges.
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 100}, {200, 100}, {150, 140}, {299, 199}})
        EXPECT_EQ(frame.pixel(x, y), 0xFF000000u) << x << "," << y;
    EXPECT_TRUE(f.view->errors.empty());
}

// start() is left out on purpose: the first paint of an uninitialised engine has to fail, record
// the reason under idOpShowOnGpu and draw it over the background.
TEST(ViewPaint, NotInitialisedShowsTheOverlayOverTheChecker)
{
    ViewFixture f(320, 240, 40, 30);
    // A black checker, so the veil shows as it is.
    f.view->backgroundColor1 = f.view->backgroundColor2 = 0xFF000000u;
    const QImage frame = f.grab("not_initialised");
    EXPECT_FALSE(f.owner.lastResult);
    ASSERT_EQ(f.view->errors.count(idOpShowOnGpu), 1u);
    EXPECT_EQ(*f.view->errors[idOpShowOnGpu].begin(), LoadStringToWstr(idScreenNotInitialized));
    // The veil is light grey over the checker, with dark text on it.
    int dark = 0;
    // Counting dark pixels shows that text was drawn without depending on a font or on where the
    // lines break.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            dark += qGray(frame.pixel(x, y)) < 100;
    // (2, 2) lies in the corner, clear of the text, so it shows the veil alone.
    EXPECT_EQ(qGray(frame.pixel(2, 2)), 191);
    EXPECT_GT(dark, 50);
}

// At half scale the image is 50 x 50 pixels, at 75 to 124 in both directions of the 200 x 200
// client. (10, 10) and (160, 100) are therefore outside it and (100, 100) is inside.
TEST(ViewPaint, ZoomedOutImageIsSurroundedByBlack)
{
    ViewFixture f(200, 200, 100, 100);
    ASSERT_TRUE(f.start());
    f.view->SetScale(SIMD::PointF(50, 50), 1.0f, false, false);
    f.view->SetScale(SIMD::PointF(50, 50), 0.5f, false, false);
    const QImage frame = f.grab("zoom_half");
    ASSERT_TRUE(f.owner.lastResult);
    EXPECT_EQ(frame.pixel(10, 10), 0xFF000000u);
    EXPECT_EQ(frame.pixel(160, 100), 0xFF000000u);
    // Inside: a mix of the pattern, opaque and not black.
    EXPECT_EQ(qAlpha(frame.pixel(100, 100)), 255);
    // Scaling down blends neighbouring pixels, so the exact colour is left open and the test asks
    // just for something other than black.
    EXPECT_NE(frame.pixel(100, 100), 0xFF000000u);
}

// DrawToDC keeps the proportions of the image and centres it in the rectangle it is given. The
// page is filled with a marker colour first, so anything painted outside the rectangles would
// show.
TEST(ViewDeviceContext, TheWholeImageFittedAndCentredInTheRectangle)
{
    ViewFixture f(200, 200, 100, 50);
    ASSERT_TRUE(f.start());
    // Zoom and scroll do not matter: the whole image is drawn.
    f.view->SetScale(SIMD::PointF(10, 10), 4.0f, false, false);
    QImage page(260, 160, QImage::Format_ARGB32);
    page.fill(0xFF336699u);
    {
        // The inner block ends the painter before the page is saved and read.
        QPainter painter(&page);
        CDC dc(painter);
        // 1:1 in a 100 x 50 rectangle at (30, 20).
        EXPECT_TRUE(f.view->DrawToDC(&dc, CRect(30, 20, 130, 70)));
        // 100 x 50 into 100 x 80: the full width, 50 high, 15 above and below.
        EXPECT_TRUE(f.view->DrawToDC(&dc, CRect(150, 0, 250, 80)));
    }
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
    QDir().mkpath(dir);
    page.save(dir + QStringLiteral("/device_context.png"));
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 49}, {37, 11}, {50, 25}})
        EXPECT_EQ(page.pixel(30 + x, 20 + y), pattern(x, y)) << x << "," << y;
    // The first four points lie one pixel outside each side of the first rectangle: its right edge
    // 130 and bottom edge 70 are exclusive.
    for (const auto& [x, y] : {std::pair{29, 20}, {130, 20}, {30, 19}, {30, 70}, {140, 100}, {259, 159}})
        EXPECT_EQ(page.pixel(x, y), 0xFF336699u) << x << "," << y;
    // Above and below the fitted picture the cleared target shows black.
    for (const auto& [x, y] : {std::pair{150, 0}, {249, 14}, {150, 65}, {249, 79}})
        EXPECT_EQ(page.pixel(x, y), 0xFF000000u) << x << "," << y;
    // The 50 rows start at page row 15, as (80 - 50) / 2 = 15, so page row 16 holds image row 1
    // and row 63 holds row 48.
    for (const auto& [x, y] : {std::pair{0, 16}, {50, 40}, {99, 63}})
        EXPECT_EQ(page.pixel(150 + x, y), pattern(x, y - 15)) << x << "," << y;
}

// Two different outcomes: with an image, a rectangle of no width still returns true but leaves one
// entry in the error list; without an image the call returns false and leaves no entry.
TEST(ViewDeviceContext, FailuresGoToTheErrorWindowUnder6813)
{
    ViewFixture f(200, 200, 40, 30);
    ASSERT_TRUE(f.start());
    QImage page(50, 50, QImage::Format_ARGB32);
    page.fill(0xFF336699u);
    QPainter painter(&page);
    CDC dc(painter);
    // The error list is shared by the whole process, so entries of earlier tests are dropped
    // before counting.
    theErrDlg.entries().clear();
    // The full bitmap was made; an empty rectangle cannot be bound.
    EXPECT_TRUE(f.view->DrawToDC(&dc, CRect(10, 10, 10, 40)));
    std::uint64_t generation = 0;
    const auto entries = theErrDlg.entries().from(0, generation);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 6813u);
    // GetLastErrorMessage builds its text from errno, so errno is set right before the call to get
    // the text expected for an invalid argument.
    errno = EINVAL;
    EXPECT_EQ(entries[0].text, GetLastErrorMessage());
    EXPECT_EQ(page.pixel(10, 10), 0xFF336699u);
    // Without an image there is no full bitmap: nothing is drawn or told.
    ViewFixture empty(200, 200, 0, 0);
    theErrDlg.entries().clear();
    EXPECT_FALSE(empty.view->DrawToDC(&dc, CRect(0, 0, 20, 20)));
    EXPECT_TRUE(theErrDlg.entries().from(0, generation).empty());
    EXPECT_EQ(page.pixel(0, 0), 0xFF336699u);
}

TEST(ViewLayout, FirstActivationAndFitScales)
{
    {
        // Without an image Initialize can be called, but the first activation fails and the view
        // stays marked as not initialised.
        ViewFixture f(800, 600, 0, 0);
        f.view->Initialize();
        EXPECT_FALSE(f.view->OnFirstActivate(SIMD::PointF(0, 0), 0));
        EXPECT_TRUE(f.view->notInitialized);
    }
    ViewFixture f(800, 600, 1600, 600);
    ASSERT_TRUE(f.start());
    const auto& d = f.view->scaledData;
    // 800 / 1600 = 0.5 for the width and 600 / 600 = 1 for the height. The window fit takes the
    // smaller of the two, so the whole image is visible, and it is also the starting scale.
    EXPECT_FLOAT_EQ(d.fitWidthScale, 0.5f);
    EXPECT_FLOAT_EQ(d.fitHeightScale, 1.0f);
    EXPECT_FLOAT_EQ(d.fitWindowScale, 0.5f);
    EXPECT_FLOAT_EQ(d.scale, 0.5f);
    // The starting position is the middle of the image: 1600 / 2 and 600 / 2.
    EXPECT_FLOAT_EQ(d.scrollPos.x(), 800);
    EXPECT_FLOAT_EQ(d.scrollPos.y(), 300);
    // Activation has entered the view in the views of its image set, which is how changes to the
    // set reach it.
    EXPECT_EQ(f.data.currentSet().views.count(f.view.get()), 1u);

    // A given position and scale are clamped to the image and the limits.
    ViewFixture g(400, 300, 100, 100);
    g.view->Initialize();
    // x = 500 lies beyond the 100 pixel wide image and is pulled back to 100; the scale 1000 is
    // cut to the upper limit 100.
    ASSERT_TRUE(g.view->OnFirstActivate(SIMD::PointF(500, 20), 1000.0f));
    EXPECT_FLOAT_EQ(g.view->scaledData.scale, 100.0f);
    EXPECT_FLOAT_EQ(g.view->scaledData.scrollPos.x(), 100.0f);
}

// The factor is 1920 / 4000 = 0.48, and it is multiplied into the current limits, so the result
// depends on how often the geometry has been taken. After two updates the high limit is 1.5 *
// 0.2304 = 0.3456 and the low one 0.5 * 0.2304 = 0.1152. An added or dropped geometry update
// changes which resampling passes a large image gets.
TEST(ViewLayout, LargeImagesLowerTheResampleLimitsAtEveryGeometryUpdate)
{
    ViewFixture f(400, 300, 4000, 10);
    f.view->Initialize(); // takes the image's geometry: once
    EXPECT_FLOAT_EQ(f.view->scaledData.resampleLimitHigh, 1.5f * 0.48f);
    ASSERT_TRUE(f.view->OnFirstActivate(SIMD::PointF(0, 0), 0)); // twice
    EXPECT_FLOAT_EQ(f.view->scaledData.resampleLimitHigh, 1.5f * 0.48f * 0.48f);
    EXPECT_FLOAT_EQ(f.view->scaledData.resampleLimitLow, 0.5f * 0.48f * 0.48f);

    // An image of 1920 x 1080 leaves the limits at their starting values, even after the two
    // updates in start().
    ViewFixture g(400, 300, 1920, 1080);
    ASSERT_TRUE(g.start());
    EXPECT_FLOAT_EQ(g.view->scaledData.resampleLimitHigh, 1.5f);
}

// Closing drops what belongs to the picture, its rectangle and device bitmap, while the scale
// stays for the next picture.
TEST(ViewLayout, CloseImageForgetsGeometryKeepsZoom)
{
    ViewFixture f(200, 200, 50, 50);
    ASSERT_TRUE(f.start());
    // Without a frame there would be no full bitmap, and the check that closing releases it would
    // prove nothing.
    f.grab("before_close");
    ASSERT_TRUE(f.view->fullBitmap);
    const float scale = f.view->scaledData.scale;
    ASSERT_TRUE(f.view->CloseImage());
    EXPECT_FALSE(f.view->scaledData.imageRect.isValid());
    EXPECT_FALSE(f.view->fullBitmap);
    EXPECT_EQ(f.view->scaledData.scale, scale);
}

TEST(ViewZoom, CommandsClampAndEnableByState)
{
    ViewFixture f(400, 300, 200, 100);
    ASSERT_TRUE(f.start());
    // A reference to the view's live state, so each check below sees the result of the call before
    // it.
    auto& d = f.view->scaledData;
    // The scale is kept within 0.01 to 100. At either end the command that would go further is
    // disabled.
    f.view->SetScale(d.scrollPos, 1000.0f, false, false);
    EXPECT_EQ(d.scale, 100.0f);
    RecordingUI ui;
    f.view->OnUpdateZoomIn(&ui);
    EXPECT_FALSE(ui.enabled);
    f.view->SetScale(d.scrollPos, 0.0f, false, false);
    EXPECT_EQ(d.scale, 0.01f);
    f.view->OnUpdateZoomOut(&ui);
    EXPECT_FALSE(ui.enabled);

    // 0.7 lies between two zoom steps. ZoomIn goes to the next step above, 0.75, and ZoomOut then
    // goes one step below that, 0.6, so the pair does not return to the starting scale.
    f.view->SetScale(d.scrollPos, 0.7f, false, false);
    f.view->ZoomIn();
    EXPECT_EQ(d.scale, 0.75f);
    f.view->ZoomOut();
    EXPECT_EQ(d.scale, 0.6f);
    f.view->Zoom100();
    EXPECT_EQ(d.scale, 1.0f);

    // Fitting disables its own command but does not check it, so a fitted view shows as a
    // disabled, unchecked item.
    f.view->FitWindow();
    f.view->OnUpdateFitWindow(&ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.checked, 0);
    // The scale stays the same and the position moves by half an image pixel. That is enough to
    // enable the command again, so the fitted state covers the position as well as the scale.
    f.view->SetScale(SIMD::PointF(d.scrollPos.x() + 0.5f, d.scrollPos.y()), d.scale, false, false);
    f.view->OnUpdateFitWindow(&ui);
    EXPECT_TRUE(ui.enabled);
}

TEST(ViewZoom, AnimationWithAFixedCentreMovesOnlyTheScale)
{
    // A setting shared by all tests. It is switched on just for this one and off again right after
    // the animated call, before the checks.
    Property::theProp.mainSection.animateView.set(true);
    ViewFixture f(200, 200, 100, 100);
    ASSERT_TRUE(f.start());
    auto& d = f.view->scaledData;
    f.view->SetScale(SIMD::PointF(30, 40), 1.0f, false, false);
    // Taken after the first, unanimated SetScale, so the difference counts the frames of the
    // animated call alone. No events are processed in between, so frames that were merely
    // requested would be missing from the count.
    const int before = f.owner.frames;
    f.view->SetScale(SIMD::PointF(30, 40), 2.0f, true, true);
    Property::theProp.mainSection.animateView.set(false);
    // Eight frames and the final one, each painted at once.
    EXPECT_EQ(f.owner.frames - before, 9);
    EXPECT_EQ(d.scale, 2.0f);
    EXPECT_FLOAT_EQ(d.scrollPos.x(), 30);
    EXPECT_FLOAT_EQ(d.scrollPos.y(), 40);
}

// The codes are the standard scroll bar notifications: 0 and 1 step by a line, 2 and 3 by a page,
// 4 is the released thumb, 5 the dragged thumb, 6 and 7 the two ends, 8 the end of scrolling.
// Codes 4 and 8 leave the position alone here, whatever position is passed with them.
TEST(ViewScroll, ScrollBarCodes)
{
    ViewFixture f(200, 100, 300, 200);
    ASSERT_TRUE(f.start());
    auto& d = f.view->scaledData;
    f.view->SetScale(SIMD::PointF(150, 100), 2.0f, false, false);
    f.grab("scroll_setup"); // lays out and sets the pages
    // At scale 2 the 200 x 100 client shows 100 x 50 image pixels. A page is one less, 99 and 49,
    // so one row or column of the old page stays visible.
    ASSERT_EQ(d.pageWidth, 99);
    ASSERT_EQ(d.pageHeight, 49);
    struct Case {
        bool vertical;
        std::uint32_t code, position;
        float expected;
    };
    // From 150, a line gives 149 or 151 and a page gives 150 - 99 = 51 or 150 + 99 = 249. The far
    // end, code 7, is the last column, 299, while a drag to 999 is clamped to the image width,
    // 300. The vertical cases start at 100 and work the same way with page 49 and height 200.
    const Case cases[] = {
        {false, 0, 0, 149}, {false, 1, 0, 151}, {false, 2, 0, 51},  {false, 3, 0, 249},  {false, 4, 77, 150},
        {false, 5, 77, 77}, {false, 6, 0, 0},   {false, 7, 0, 299}, {false, 8, 77, 150}, {false, 5, 999, 300},
        {true, 0, 0, 99},   {true, 1, 0, 101},  {true, 2, 0, 51},   {true, 3, 0, 149},   {true, 5, 900, 200},
        {true, 6, 0, 0},    {true, 7, 0, 199},  {true, 8, 5, 100},
    };
    for (const Case& c : cases) {
        // Each case starts from the same position, so no case depends on the one before.
        f.view->SetScale(SIMD::PointF(150, 100), 2.0f, false, false);
        if (c.vertical)
            f.view->OnVScroll(c.code, c.position);
        else
            f.view->OnHScroll(c.code, c.position);
        EXPECT_FLOAT_EQ(c.vertical ? d.scrollPos.y() : d.scrollPos.x(), c.expected)
            << (c.vertical ? "v" : "h") << " code " << c.code;
    }
}

// Plain arrows move 10 image pixels at scale 2, with Shift 20, with Ctrl 100 and with Alt 10.
// Combined modifiers fall back to the plain 10 and do not add up.
TEST(ViewScroll, KeysStepByModifierAtTheCurrentScale)
{
    ViewFixture f(200, 100, 1000, 1000);
    ASSERT_TRUE(f.start());
    auto& d = f.view->scaledData;
    f.view->SetScale(SIMD::PointF(500, 500), 1.0f, false, false);
    f.grab("keys_scale1");
    // A zoom alone: the next frame's steps are the new scale's.
    f.view->SetScale(SIMD::PointF(500, 500), 2.0f, false, false);
    f.grab("keys_scale2");
    // Static so that the lambda below can read it without a capture; a lambda with a capture would
    // not convert to the plain function pointer modifierQuery.
    static std::int32_t held = 0;
    // The query is shared by all views, so it is put back at the end of the test.
    auto* const previous = D2DView::modifierQuery;
    D2DView::modifierQuery = [] { return held; };
    struct Case {
        std::int32_t modifiers;
        UINT key;
        float dx, dy;
    };
    // Modifier bits are 1 for Shift, 2 for Ctrl and 4 for Alt. Keys 0x25 to 0x28 are left, up,
    // right and down.
    const Case cases[] = {
        {0, 0x25, -10, 0},
        {1, 0x26, 0, -20},
        {2, 0x27, 100, 0},
        {4, 0x28, 0, 10},
        {3 /* Ctrl+Shift */, 0x25, -10, 0},
        {5 /* Shift+Alt */, 0x27, 10, 0},
    };
    for (const Case& c : cases) {
        held = c.modifiers & 1 ? 1 : 0;
        held |= c.modifiers & 2 ? 2 : 0;
        held |= c.modifiers & 4 ? 4 : 0;
        f.view->SetScale(SIMD::PointF(500, 500), 2.0f, false, false);
        MSG msg;
        msg.message = WM_KEYDOWN;
        msg.wParam = c.key;
        EXPECT_TRUE(f.view->PreTranslateMessage(&msg));
        EXPECT_FLOAT_EQ(d.scrollPos.x(), 500 + c.dx) << c.modifiers << " key " << c.key;
        EXPECT_FLOAT_EQ(d.scrollPos.y(), 500 + c.dy) << c.modifiers << " key " << c.key;
    }
    // Shift+F10 posts one right press; F10 alone is not taken.
    MSG f10;
    f10.message = WM_KEYDOWN;
    // 0x79 is the virtual key code of F10.
    f10.wParam = 0x79;
    held = 0;
    EXPECT_FALSE(f.view->PreTranslateMessage(&f10));
    held = 1;
    EXPECT_TRUE(f.view->PreTranslateMessage(&f10));
    // A released arrow key is left to others; scrolling happens on the key press.
    MSG other;
    other.message = WM_KEYUP;
    other.wParam = 0x25;
    EXPECT_FALSE(f.view->PreTranslateMessage(&other));
    D2DView::modifierQuery = previous;
}

// The image point under the cursor has to stay there while the scale changes. Turns smaller than a
// full notch of 120 are added up until they make one.
TEST(ViewScroll, WheelZoomsAboutTheCursorAndGathersSmallTurns)
{
    ViewFixture f(200, 200, 400, 400);
    ASSERT_TRUE(f.start());
    auto& d = f.view->scaledData;
    f.view->SetScale(SIMD::PointF(200, 200), 1.0f, false, false);
    f.grab("wheel_before");
    // The wheel handler gets screen coordinates, so the client points are mapped first.
    const QPoint inside = f.owner.widget()->mapToGlobal(QPoint(150, 60));
    // Image point under (150, 60) at scale 1 centred on (200, 200): (250, 160).
    ASSERT_TRUE(f.view->OnMouseWheel(0, -120, CPoint{inside.x(), inside.y()}));
    EXPECT_EQ(d.scale, 1.25f);
    // Brings the rectangles up to date with the new scale right away, without painting a frame.
    d.UpdateLayout();
    // Maps the client point back to the image: its distance from the display rectangle, divided by
    // the scale, added to the source corner. The tolerance of one pixel allows for the layout's
    // rounding.
    const float ix = d.sourceRect.left + (150 - d.displayRect.left) * d.inverseScale;
    const float iy = d.sourceRect.top + (60 - d.displayRect.top) * d.inverseScale;
    EXPECT_NEAR(ix, 250, 1.0);
    EXPECT_NEAR(iy, 160, 1.0);

    // Seven turns of -15 make -105, short of a notch, so the scale stays at 1.25. The eighth
    // reaches -120 and moves one step to 1.6.
    for (int i = 0; i < 7; ++i)
        f.view->OnMouseWheel(0, -15, CPoint{inside.x(), inside.y()});
    EXPECT_EQ(d.scale, 1.25f);
    f.view->OnMouseWheel(0, -15, CPoint{inside.x(), inside.y()});
    EXPECT_EQ(d.scale, 1.6f);

    // x = 250 is beyond the 200 pixel wide window. The turn is not taken, and the scale stays.
    const QPoint outside = f.owner.widget()->mapToGlobal(QPoint(250, 60));
    EXPECT_FALSE(f.view->OnMouseWheel(0, -120, CPoint{outside.x(), outside.y()}));
    EXPECT_EQ(d.scale, 1.6f);
}

// An inactive view does not copy a changed rectangle at once. It gathers the changes in
// pendingRect and copies them when its bitmap is next built.
TEST(ViewBitmaps, InactiveRedrawGrowsThePendingRectAndTheNextBuildCopiesIt)
{
    ViewFixture f(100, 100, 50, 50);
    ASSERT_TRUE(f.start());
    f.grab("pending_before");
    ASSERT_TRUE(f.view->fullBitmap && f.view->fullBitmap->IsValid());
    // Makes the view inactive but keeps its bitmaps, unlike ActivateView(false, ...) in
    // ActivationTable, which releases them.
    f.view->SetEditState(false);
    f.view->RedrawImageRect(SIMD::Rect(0, 0, -1, -1), false); // not valid: ignored
    EXPECT_FALSE(f.view->fullBitmapDirty);
    f.view->RedrawImageRect(SIMD::Rect(2, 3, 5, 6), false);
    f.view->RedrawImageRect(SIMD::Rect(10, 1, 12, 4), false);
    EXPECT_TRUE(f.view->fullBitmapDirty);
    // The smallest rectangle around both changes: left and top from min(2, 10) and min(3, 1),
    // right and bottom from max(5, 12) and max(6, 4).
    EXPECT_TRUE(f.view->pendingRect.bounds() == SIMD::Rect(2, 1, 12, 6).bounds());
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(100, 100)));
    // The build clears the full bitmap's own flag and sets the one of the scaled bitmap, because
    // the latter is made from the former and is now out of date.
    ASSERT_TRUE(f.view->BuildFullBitmap(&target, false));
    EXPECT_FALSE(f.view->fullBitmapDirty);
    EXPECT_TRUE(f.view->scaledBitmapDirty);
    // Passes for a pending rectangle that is not valid as well as for one at most a pixel wide, so
    // the test does not fix which form the empty state has.
    EXPECT_FALSE(f.view->pendingRect.isValid() && f.view->pendingRect.width() > 1);
}

// The point is taken by reference and clamped in place, so the caller sees the corrected position.
// Fractions are cut off: (3.7, 4.2) reads pixel (3, 4). Clamping allows x = 20, one past the last
// column 19, and there is no colour there.
TEST(ViewBitmaps, ImageColorClampsAndHasNothingOnTheFarEdge)
{
    ViewFixture f(100, 100, 20, 10);
    ASSERT_TRUE(f.start());
    SIMD::PointF inside(3.7f, 4.2f), negative(-5, 2), far(30, 2);
    EXPECT_EQ(f.view->GetImageColor(inside), pattern(3, 4));
    EXPECT_EQ(f.view->GetImageColor(negative), pattern(0, 2));
    EXPECT_EQ(negative.x(), 0.0f);
    EXPECT_EQ(f.view->GetImageColor(far), std::nullopt);
    EXPECT_EQ(far.x(), 20.0f);
}

// The second argument tells whether the set is read-only; it changes the count for a paint image
// from 45 to 9.
TEST(ViewBitmaps, ResourceCounts)
{
    EXPECT_EQ(D2DView::DisplayResourceCountOfKind(D2DViewBitmap::KindCel, false), 9u);
    EXPECT_EQ(D2DView::DisplayResourceCountOfKind(D2DViewBitmap::KindLine, true), 27u);
    EXPECT_EQ(D2DView::DisplayResourceCountOfKind(D2DViewBitmap::KindPaint, false), 45u);
    EXPECT_EQ(D2DView::DisplayResourceCountOfKind(D2DViewBitmap::KindPaint, true), 9u);
    ViewFixture f(100, 100, 20, 20);
    ASSERT_TRUE(f.start());
    // The view counts its display resources while they are still to be made. Once a frame has
    // built them the count is 0.
    EXPECT_EQ(f.view->CountDisplayResources(), 9u);
    f.grab("counts");
    EXPECT_EQ(f.view->CountDisplayResources(), 0u);
}

TEST(ViewErrors, OverlayListsIdsAscendingTextsOnceFromTheFirstDraw)
{
    ViewFixture f(400, 300, 20, 20);
    ASSERT_TRUE(f.start());
    // An error without an operation id and one without text are both dropped, so neither can put
    // an empty entry on the overlay.
    f.view->AddError(0, QStringLiteral("ignored"), false);
    f.view->AddError(idOpHScroll, QString(), false);
    EXPECT_TRUE(f.view->errors.empty());
    // The texts go in out of order and with a repeat: each id keeps its texts sorted and once. The
    // ids are sorted too, so idOpTransferToGpu, added last, is listed first.
    f.view->AddError(idOpScrollByKey, QStringLiteral("b"), true);
    f.view->AddError(idOpScrollByKey, QStringLiteral("a"), true);
    f.view->AddError(idOpScrollByKey, QStringLiteral("a"), true);
    f.view->AddError(idOpTransferToGpu, QStringLiteral("c"), false);
    const QString text = f.view->ErrorOverlayText();
    EXPECT_TRUE(text.startsWith(LoadStringToWstr(idBannerMemory)));
    const auto first = text.indexOf(QStringLiteral("--- ") + LoadStringToWstr(idOpTransferToGpu));
    const auto second = text.indexOf(QStringLiteral("--- ") + LoadStringToWstr(idOpScrollByKey));
    ASSERT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(text.count(QStringLiteral("a\n")), 1);
    // The search starts at the heading of idOpScrollByKey, so matches in the banner or under the
    // other heading don't count.
    EXPECT_LT(text.indexOf(QStringLiteral("a\n"), second), text.indexOf(QStringLiteral("b\n"), second));
    // This flag alone swaps the banner at the top of the overlay.
    f.view->gpuMemoryShortage = true;
    EXPECT_TRUE(f.view->ErrorOverlayText().startsWith(LoadStringToWstr(idBannerGpuMemory)));
    // The first draw already shows them, and they stay.
    const QImage frame = f.grab("overlay");
    // A view with recorded errors reports its frame as failed, although it was started properly.
    // Painting does not use the errors up: both ids are still there after two frames.
    EXPECT_FALSE(f.owner.lastResult);
    EXPECT_NE(frame.pixel(2, 2), 0xFF000000u);
    f.grab("overlay_again");
    EXPECT_EQ(f.view->errors.size(), 2u);
}

// Walks through the activation states in order; each step relies on the state left by the one
// before.
TEST(ViewLife, ActivationTable)
{
    ViewFixture f(100, 100, 20, 20);
    TestOwner other;
    EXPECT_FALSE(f.view->ActivateView(true, &f.owner, &f.owner)); // not initialised
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.view->isActive);
    EXPECT_TRUE(f.view->ActivateView(true, &f.owner, nullptr)); // already active
    // The last argument is the window being deactivated. Since it is not this view's owner, the
    // call returns false, and the view stays active.
    EXPECT_FALSE(f.view->ActivateView(false, nullptr, &other)); // not this window
    f.grab("active");
    ASSERT_TRUE(f.view->fullBitmap);
    EXPECT_TRUE(f.view->ActivateView(false, nullptr, &f.owner));
    EXPECT_FALSE(f.view->isActive);
    // Deactivation releases the device bitmap. A later frame or build has to make it again.
    EXPECT_FALSE(f.view->fullBitmap);
    EXPECT_TRUE(f.view->ActivateView(false, nullptr, &f.owner)); // already inactive
    EXPECT_TRUE(f.view->OnActivate(true));
    EXPECT_TRUE(f.view->isActive);
    // Activating a view also writes the canvas setting that goes with the kind of its image.
    EXPECT_EQ(Property::theProp.toolOptions.canvas.get(), 2); // kind other
}

// When memory is short, activating one view releases the bitmaps of the inactive ones. Free memory
// and the estimate are both supplied by the test, so the result does not depend on the machine.
TEST(ViewLife, LowMemoryActivationReleasesTheOtherViews)
{
    ViewFixture a(100, 100, 20, 20), b(100, 100, 30, 30);
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    a.grab("mem_a");
    b.grab("mem_b");
    ASSERT_TRUE(a.view->fullBitmap && b.view->fullBitmap);
    b.view->SetEditState(false);
    Property::theProp.mainSection.memoryReserveMB.set(500);
    // The 1024 MB reported free below would satisfy the 500 MB reserve by themselves. Less the 600
    // MB entered here for b's image, 424 MB remain, which is under it.
    memoryEstimates.emplace(std::uint64_t(600) << 20, &b.data.currentSet());
    auto* const previous = D2DView::freeMemoryQuery;
    D2DView::freeMemoryQuery = [](std::uint64_t& total, std::uint64_t& free) {
        total = std::uint64_t(8) << 30;
        free = std::uint64_t(1) << 30;
        return true;
    };
    a.view->SetEditState(false);
    EXPECT_TRUE(a.view->ActivateView(true, &a.owner, nullptr));
    D2DView::freeMemoryQuery = previous;
    // The entry is found by its set, not by its size, as other entries could have the same size.
    // It has to go before the fixture ends, because it points to an image set that b owns.
    for (auto it = memoryEstimates.begin(); it != memoryEstimates.end(); ++it)
        if (it->second == &b.data.currentSet()) {
            memoryEstimates.erase(it);
            break;
        }
    Property::theProp.mainSection.memoryReserveMB.set(200);
    EXPECT_TRUE(a.view->fullBitmap);
    EXPECT_FALSE(b.view->fullBitmap);
}

// A view that has been destroyed must be gone from the live list and from its image set, or later
// notifications would reach a dead object.
TEST(ViewLife, DestroyLeavesEverySetAndTheLists)
{
    ViewFixture f(100, 100, 20, 20);
    ASSERT_TRUE(f.start());
    // Kept as a key for the lookups after the view is deleted; it is not dereferenced from then
    // on.
    D2DView* view = f.view.get();
    EXPECT_EQ(liveViews.count(view), 1u);
    ASSERT_EQ(f.data.currentSet().views.count(view), 1u);
    view->OnDestroy();
    f.view.reset();
    f.owner.view = nullptr;
    EXPECT_EQ(liveViews.count(view), 0u);
    EXPECT_EQ(f.data.currentSet().views.count(view), 0u);
}

// hasNewErrors tells the view that there is something new to show. A text already recorded under
// the same id does not set it again.
TEST(ViewDisplay, ErrorTimerRestartsOnlyForANewText)
{
    ViewFixture f(100, 100, 20, 20);
    ASSERT_TRUE(f.start());
    f.view->AddError(idOpHScroll, QStringLiteral("x"), true);
    EXPECT_TRUE(f.view->hasNewErrors);
    f.view->hasNewErrors = false;
    f.view->AddError(idOpHScroll, QStringLiteral("x"), true);
    EXPECT_FALSE(f.view->hasNewErrors);
    // OnTimer returns true for a timer of its own and false for an id it does not know, such as
    // 14.
    EXPECT_TRUE(f.view->OnTimer(errorTimerId));
    EXPECT_FALSE(f.view->OnTimer(14));
    f.view->hovering = true;
    // Stopping the timers also ends hovering, since the timer that would notice the pointer
    // leaving no longer runs.
    f.view->KillTimers();
    EXPECT_FALSE(f.view->hovering);
}

// Hovering ends when the pointer is no longer over the view's own client
// area: beyond the window, over a window that covers part of it, or over a
// scroll bar standing at its edge.
TEST(ViewDisplay, HoverEndsWhereThePointerLeavesTheClientArea)
{
    ViewFixture f(200, 100, 20, 20);
    ASSERT_TRUE(f.start());
    // Covers columns 100 to 159 over the full height, so (130, 50) is inside the view's rectangle
    // but over another widget.
    auto* cover = new QWidget(f.owner.widget());
    cover->setGeometry(100, 0, 60, 100);
    cover->show();
    // The cover has to be shown before the first case looks up what lies under the pointer.
    QCoreApplication::processEvents();
    struct Case {
        const char* name;
        QPoint at;
        bool verticalBar;
        bool stillHovering;
    };
    const Case cases[] = {
        {"over the view", {50, 50}, false, true},
        {"beyond the window", {250, 50}, false, false},
        {"over a covering window", {130, 50}, false, false},
        {"over the vertical bar", {190, 50}, true, false},
        {"beside a hidden bar", {190, 50}, false, true},
    };
    for (const Case& c : cases) {
        // With a thickness of 16 a visible vertical bar takes columns 184 to 199, so (190, 50) is
        // over it. The last case uses the same point with the bar hidden and goes on hovering. A
        // set thickness keeps this independent of the platform's style.
        f.view->scrollBarThickness = 16;
        f.view->scrollBars[1].visible = c.verticalBar;
        QCursor::setPos(f.owner.widget()->mapToGlobal(c.at));
        // Set again for each case, because a case that ends hovering leaves it false.
        f.view->hovering = true;
        EXPECT_TRUE(f.view->OnTimer(hoverTimerId));
        EXPECT_EQ(f.view->hovering, c.stillHovering) << c.name;
    }
    f.view->scrollBars[1].visible = false;
}

// SetLineColor on a single view is refused while that view is inactive, and the setting keeps its
// value. The call for all views stores the colour even though the one view here is inactive.
TEST(ViewDisplay, LineColourOfAnInactiveViewIsRefusedAndAllViewsStoreIt)
{
    ViewFixture f(100, 100, 20, 20);
    ASSERT_TRUE(f.start());
    f.view->SetEditState(false);
    const SIMD::Bgr24u before = Property::theProp.toolOptions.line.get();
    const SIMD::Bgr24u colour = SIMD::Bgr24u::fromRgb(12, 34, 56);
    EXPECT_FALSE(f.view->SetLineColor(colour));
    EXPECT_EQ(Property::theProp.toolOptions.line.get(), before);
    EXPECT_TRUE(D2DView::SetLineColorForAllViews(colour));
    EXPECT_EQ(Property::theProp.toolOptions.line.get(), colour);
    Property::theProp.toolOptions.line.set(before);
}

TEST(ViewDisplay, BlackMaskNeedsTransparency)
{
    ViewFixture f(100, 100, 20, 20);
    ASSERT_TRUE(f.start());
    // The flag is set by hand so both branches can be tested on one image: without transparency
    // the request for a mask is ignored.
    f.data.currentSet().hasTransparency = false;
    f.view->SetBlackMask(true);
    EXPECT_FALSE(f.view->blackMask);
    f.data.currentSet().hasTransparency = true;
    f.grab("mask_before");
    f.view->SetBlackMask(true);
    EXPECT_TRUE(f.view->blackMask);
    // Switching the mask drops the full bitmap, because its pixels were made without the mask. The
    // next frame builds it again.
    EXPECT_FALSE(f.view->fullBitmap);
    const QImage frame = f.grab("mask_on");
    EXPECT_EQ(frame.pixel(50, 50), 0xFF000000u); // the pattern is opaque: all black
}

// ---- Display bitmaps ----

namespace {

// A target with the pixels of a D2DBmp32 over a composed view data.
struct BitmapFixture {
    // Needs neither a window nor an engine: the display bitmaps are built from the data and target
    // alone. The image starts fully transparent, so a test sets just the pixels it is about.
    explicit BitmapFixture(std::uint32_t w, std::uint32_t h, std::int32_t viewMode = 3)
    {
        ViewBitmap bitmap;
        makeImage(bitmap, w, h, 0, viewMode);
        EXPECT_TRUE(data.LoadImageFromBitmap(bitmap));
        EXPECT_TRUE(target.createPixels(D2D1::SizeU(w, h)));
    }
    // Points into the live image rows. Whether a later write shows in a bitmap depends on its
    // form: a plain bitmap shares these rows, a masked one holds a copy until UpdateRect.
    std::uint32_t* row(int y)
    {
        const auto& source = data.currentSet().image.image.source();
        return reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
    }
    D2DViewData data{false};
    CBitmapRenderTarget target;
};

// Reads the stored 32 bits as they are. QImage::pixel() would convert a premultiplied pixel back
// and could change the value under test.
std::uint32_t surfacePixel(const CD2DBitmap& bitmap, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(bitmap.Get()->image.constScanLine(y))[x];
}

} // namespace

// In mode 0 any pixel that is not zero becomes opaque black, even 0x00000001 with no alpha. In the
// other modes the alpha stays and the colour becomes black: 0x80123456 turns into 0x80000000.
TEST(ViewBitmaps, BlackMaskOfLineAndPaintPixels)
{
    struct Case {
        std::int32_t viewMode;
        std::uint32_t in, out;
    };
    const Case cases[] = {
        {0, 0x40000000u, 0xFF000000u}, {0, 0u, 0u}, {0, 0x00000001u, 0xFF000000u},
        {1, 0x80123456u, 0x80000000u}, {1, 0u, 0u}, {3, 0xFF102030u, 0xFF000000u},
    };
    for (const Case& c : cases) {
        BitmapFixture f(3, 2, c.viewMode);
        f.data.currentSet().image.viewMode = c.viewMode;
        // Written before Create, which takes the masked copy.
        f.row(1)[2] = c.in;
        bool mask = true;
        D2DBmp32 bitmap(&f.target, &f.data, &mask, false);
        ASSERT_EQ(bitmap.Create(&f.target), S_OK);
        EXPECT_EQ(surfacePixel(bitmap, 2, 1), c.out) << c.viewMode << " " << std::hex << c.in;
        EXPECT_EQ(surfacePixel(bitmap, 0, 0), 0u);
    }
}

// The black mask of whole bitmaps, of updated rectangles (odd widths,
// unaligned starts, clipped at the edges; tall enough to be split over
// threads) and of the layered form's copies, each pixel by the rule.
TEST(ViewBitmaps, BlackMaskFormsFollowThePixelRule)
{
    // The mask written out for one pixel, as the reference for all three forms. The bitmap code
    // may work on runs of pixels or on several threads but has to agree with this.
    const auto rule = [](std::int32_t viewMode, std::uint32_t p) {
        return viewMode == 0 ? (p != 0 ? 0xFF000000u : 0u) : (p & 0xFF000000u);
    };
    // A fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 rng(5);
    // A quarter of the pixels are zero and a quarter have colour without alpha; these are the
    // values on which mode 0 and the other modes differ most.
    const auto randomPixel = [&] {
        switch (rng() % 4) {
        case 0: return 0u;
        case 1: return std::uint32_t(rng()) & 0x00FFFFFFu; // no alpha, some colour
        default: return std::uint32_t(rng());
        }
    };
    // Edges are inclusive: (0, 0, 0, 0) is one pixel and (36, 0, 36, 202) one column of full
    // height. The third and fourth rectangles reach past the image and have to be clipped.
    const SIMD::Rect rects[] = {SIMD::Rect(3, 2, 19, 9),       SIMD::Rect(0, 0, 0, 0),     SIMD::Rect(-5, -3, 40, 4),
                                SIMD::Rect(30, 150, 300, 210), SIMD::Rect(1, 1, 299, 201), SIMD::Rect(36, 0, 36, 202)};
    for (const std::int32_t viewMode : {0, 1, 3}) {
        SCOPED_TRACE(viewMode);
        constexpr int w = 37 + 264, h = 203;
        BitmapFixture f(w, h, viewMode);
        f.data.currentSet().image.viewMode = viewMode;
        std::vector<std::uint32_t> pixels(std::size_t(w) * h);
        // Writes the image rows and a shadow copy together, so the expected values don't rely on
        // reading the image back.
        const auto refill = [&] {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels[std::size_t(y) * w + x] = f.row(y)[x] = randomPixel();
        };
        refill();
        bool mask = true;
        D2DBmp32 bitmap(&f.target, &f.data, &mask, false);
        ASSERT_EQ(bitmap.Create(&f.target), S_OK);
        std::vector<std::uint32_t> shown(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            shown[i] = rule(viewMode, pixels[i]);
        // Adds up the wrong pixels and reports once, where a check per pixel could print 301 * 203
        // = 61103 failures.
        const auto expectShown = [&](const char* what) {
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += surfacePixel(bitmap, x, y) != shown[std::size_t(y) * w + x];
            EXPECT_EQ(wrong, 0) << what;
        };
        expectShown("create");
        for (const SIMD::Rect& rect : rects) {
            // The whole image changes but just one rectangle is updated. Pixels outside it must
            // still show the earlier content, which shown keeps.
            refill();
            ASSERT_EQ(bitmap.UpdateRect(rect), S_OK);
            // The same clipping as the bitmap has to do, with the last column and row as bounds.
            // (30, 150, 300, 210) becomes rows 150 to 202, 271 x 53 pixels.
            const SIMD::Rect part = rect.intersected(SIMD::Rect(0, 0, w - 1, h - 1));
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    shown[std::size_t(y) * w + x] = rule(viewMode, pixels[std::size_t(y) * w + x]);
            expectShown("update");

            std::vector<std::uint32_t> composed;
            ASSERT_TRUE(bitmap.ComposeBlackMask(composed, 0, rect));
            // The composed copy is packed: its rows follow each other at the width of the clipped
            // part, starting at the part's top left corner and not at the image's.
            ASSERT_EQ(composed.size(), std::size_t(part.width()) * std::size_t(part.height()));
            int wrong = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    wrong += composed[std::size_t(y) * part.width() + x] !=
                             rule(viewMode, pixels[std::size_t(part.top() + y) * w + part.left() + x]);
            EXPECT_EQ(wrong, 0) << "composed";
        }
    }
}

// Without a mask the bitmap wraps the image rows, so a later write shows without an update. With a
// mask it holds its own pixels, which change when UpdateRect is called for them.
TEST(ViewBitmaps, PlainBitmapStandsOnTheImageRowsAndUpdatesClip)
{
    BitmapFixture f(8, 6);
    bool mask = false;
    D2DBmp32 bitmap(&f.target, &f.data, &mask, false);
    ASSERT_EQ(bitmap.Create(&f.target), S_OK);
    EXPECT_TRUE(bitmap.Get()->wrapped);
    f.row(2)[3] = 0xFF112233u;
    EXPECT_EQ(surfacePixel(bitmap, 3, 2), 0xFF112233u); // no copy: the rows themselves
    // A rectangle wholly outside the image is not an error, and one that is partly outside is
    // clipped.
    EXPECT_EQ(bitmap.UpdateRect(SIMD::Rect(20, 20, 30, 30)), S_OK);
    EXPECT_EQ(bitmap.UpdateRect(SIMD::Rect(-4, -4, 2, 2)), S_OK);

    mask = true;
    D2DBmp32 masked(&f.target, &f.data, &mask, false);
    ASSERT_EQ(masked.Create(&f.target), S_OK);
    f.row(5)[7] = 0x80FFFFFFu;
    f.row(0)[0] = 0x80FFFFFFu;
    // Of (6, 4, 12, 9) the part within the 8 x 6 image is (6, 4, 7, 5), so pixel (7, 5) is
    // refreshed.
    EXPECT_EQ(masked.UpdateRect(SIMD::Rect(6, 4, 12, 9)), S_OK); // across the edge: the overlap
    EXPECT_EQ(surfacePixel(masked, 7, 5), 0x80000000u);
    EXPECT_EQ(surfacePixel(masked, 0, 0), 0u); // outside the update
}

// View data made in the layered form with no image in it still gives a bitmap: a transparent
// canvas of 1920 x 1080.
TEST(ViewBitmaps, LayeredCanvasAndItsDefaultSize)
{
    D2DViewData empty(true);
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(4, 4)));
    bool mask = false;
    D2DBmp32 bitmap(&target, &empty, &mask, false);
    ASSERT_EQ(bitmap.Create(&target), S_OK);
    EXPECT_EQ(bitmap.GetPixelSize().width, 1920u);
    EXPECT_EQ(bitmap.GetPixelSize().height, 1080u);
    EXPECT_EQ(surfacePixel(bitmap, 100, 100), 0u);
}

TEST(ViewBitmaps, DisplayBitmapPassesByScale)
{
    // Each scale against the same passes drawn with QPainter.
    constexpr int w = 64, h = 48;
    BitmapFixture f(w, h);
    // The factors 3 and 5 make neighbouring pixels differ clearly. The largest values, 63 * 3 =
    // 189 and 47 * 5 = 235, still fit in a byte, so no two positions share a colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.row(y)[x] = pattern(x * 3, y * 5);
    const auto& source = f.data.currentSet().image.image.source();
    // Wraps the same rows without copying them, so the data has to outlive it.
    const QImage image(source.start(), w, h, source.strideBytes(), QImage::Format_ARGB32_Premultiplied);
    // A client larger than the image (margins) and one it covers.
    for (const auto& [cw, ch] : {std::pair{120, 90}, std::pair{51, 37}})
        for (const float scale : {1.0f, 1.5f, 2.0f, 1.49f, 0.5f, 0.49f}) {
            SCOPED_TRACE(cw);
            CBitmapRenderTarget client;
            ASSERT_TRUE(client.createPixels(D2D1::SizeU(cw, ch)));
            bool mask = false;
            auto full = std::make_unique<D2DBmp32>(&client, &f.data, &mask, false);
            ASSERT_EQ(full->Create(&client), S_OK);
            D2DScaledBitmapData zoom;
            zoom.SetImageSize(w, h);
            zoom.clientSize = SIMD::SizeF(float(cw), float(ch));
            zoom.clientCentre = SIMD::PointF(float(cw) / 2, float(ch) / 2);
            zoom.scrollPos = SIMD::PointF(32, 24);
            zoom.SetScaleValue(scale);
            // Computes the rectangles and stage sizes from the values set above, so it has to come
            // after all of them. A display bitmap refuses to build until this has been done.
            zoom.UpdateLayout();
            D2DScaledBitmap display(&client, &full, &zoom);
            ASSERT_EQ(display.Create(&client), S_OK) << scale;
            const QImage got = display.Get()->image;

            QImage expected(cw, ch, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            {
                auto draw = [](QPainter& p, const QImage& from, const D2D1_RECT_F& src, const D2D1_RECT_F& dst,
                               bool smooth) {
                    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                    p.drawImage(QRectF(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top), from,
                                QRectF(src.left, src.top, src.right - src.left, src.bottom - src.top));
                };
                // One smoothed pass into an intermediate image of the given size.
                auto stage = [&](const QImage& from, const D2D1_RECT_F& src, D2D1_SIZE_U size, const D2D1_RECT_F& dst) {
                    QImage out(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
                    out.fill(Qt::transparent);
                    QPainter p(&out);
                    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    draw(p, from, src, dst, true);
                    return out;
                };
                QImage last = image;
                D2D1_RECT_F lastRect = zoom.sourceRect;
                bool smooth = false;
                // The image is small enough for the limits to stay at 0.5 and 1.5. So 0.49 takes
                // two smoothed stages before the last pass and 0.5 and 1.49 take one, while 1.0,
                // 1.5 and 2.0 go straight to the last pass with nearest pixels.
                if (scale < zoom.resampleLimitLow) {
                    last = stage(last, lastRect, zoom.stage2PixelSize, zoom.stage2Rect);
                    lastRect = zoom.stage2Rect;
                    last = stage(last, lastRect, zoom.stage1PixelSize, zoom.stage1Rect);
                    lastRect = zoom.stage1Rect;
                    // The last pass is smoothed whenever a stage came before it.
                    smooth = true;
                } else if (scale != 1.0f && scale < zoom.resampleLimitHigh) {
                    last = stage(last, lastRect, zoom.stage1PixelSize, zoom.stage1Rect);
                    lastRect = zoom.stage1Rect;
                    smooth = true;
                }
                QPainter p(&expected);
                draw(p, last, lastRect, zoom.displayRect, smooth);
                // The margins are filled after the picture, so they cover whatever a smoothed edge
                // spilled into them.
                for (int i = 0; i < zoom.marginCount; ++i) {
                    const D2D1_RECT_F& m = zoom.marginRects[std::size_t(i)];
                    p.fillRect(QRectF(m.left, m.top, m.right - m.left, m.bottom - m.top), Qt::black);
                }
            }
            int differing = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                    differing += got.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(differing, 0) << "scale " << scale;
            if (scale == 1.0f || scale == 1.5f) {
                // One nearest pass: the image's own bytes.
                const QPoint at(int(zoom.displayRect.left), int(zoom.displayRect.top));
                // The first displayed pixel has to be the first source pixel unchanged, a check
                // that does not rely on the QPainter reference above.
                EXPECT_EQ(got.pixel(at), image.pixel(int(zoom.sourceRect.left), int(zoom.sourceRect.top))) << scale;
            }
        }
}

// UpdateLayout is left out on purpose, so the zoom data has no rectangles to draw with. Create has
// to fail and keep a text that says why.
TEST(ViewBitmaps, DisplayBitmapRefusesWhileTheLayoutIsPending)
{
    BitmapFixture f(8, 8);
    bool mask = false;
    auto full = std::make_unique<D2DBmp32>(&f.target, &f.data, &mask, false);
    ASSERT_EQ(full->Create(&f.target), S_OK);
    D2DScaledBitmapData zoom;
    D2DScaledBitmap display(&f.target, &full, &zoom);
    EXPECT_EQ(display.Create(&f.target), E_FAIL);
    EXPECT_EQ(display.TakeErrorText().first, LoadStringToWstr(idLayoutPending));
}

// ---- The image set's calls into its views ----

namespace {

// Writes down the order in which the image set calls its views. Each call adds a word and a space,
// so a whole sequence can be compared as one string.
class RecordingView : public D2DView {
public:
    using D2DView::D2DView;
    void OnImageLoading() override { calls += "loading "; }
    void OnImageLoaded(const bool& ok) override { calls += ok ? "loaded " : "not-loaded "; }
    void OnImageSaving() override { calls += "saving "; }
    void OnImageSaved(const bool& ok) override { calls += ok ? "saved " : "not-saved "; }
    void OnImageSavingAs() override { calls += "saving-as "; }
    void OnImageSavedAs(const bool& ok) override { calls += ok ? "saved-as " : "not-saved-as "; }
    void OnImageClosing() override { calls += "closing "; }
    void OnImageClosed() override { calls += "closed "; }
    bool CloseImage() override
    {
        calls += "close ";
        // Recorded and then passed on, so the view really lets go of the old image while the set
        // reloads.
        return D2DView::CloseImage();
    }
    // Ties having a tool to being active, so a reload should ask just the active view to make its
    // tool again.
    bool HasTool() override { return isActive; }
    void CreateTool() override { ++toolsMade; }
    CDocument* GetImageDocument() override { return &document; }
    // Handed out as the view's document, so a test can see whether an edit marked it as modified.
    CDocument document;
    std::string calls;
    int toolsMade = 0;
};

// Two engines in two windows over the same file. Each has its own view data, but both data end up
// with the same image set, so one change has to reach both views.
struct SetViews {
    explicit SetViews(const fos::wpath_class& path)
    {
        EXPECT_TRUE(first.LoadImage(path));
        EXPECT_TRUE(second.LoadImage(path));
        for (auto* owner : {&ownerA, &ownerB}) {
            EXPECT_TRUE(owner->CreateEx(new QWidget));
            owner->widget()->resize(80, 60);
            owner->widget()->show();
        }
        a = std::make_unique<RecordingView>(&ownerA, &first, true);
        b = std::make_unique<RecordingView>(&ownerB, &second, true);
        ownerA.view = a.get();
        ownerB.view = b.get();
        for (RecordingView* v : {a.get(), b.get()}) {
            v->Initialize();
            EXPECT_TRUE(v->OnFirstActivate(SIMD::PointF(0, 0), 0));
        }
    }
    // Both engines leave the shared set before either window is destroyed.
    ~SetViews()
    {
        for (RecordingView* v : {a.get(), b.get()})
            v->OnDestroy();
        ownerA.view = ownerB.view = nullptr;
        ownerA.DestroyWindow();
        ownerB.DestroyWindow();
    }
    // Declared before the views, so the data and the windows outlive the engines that point to
    // them.
    D2DViewData first{false}, second{false};
    TestOwner ownerA, ownerB;
    std::unique_ptr<RecordingView> a, b;
};

} // namespace

// Each set operation calls the views before and after it, and a reload wraps the whole close
// sequence between loading and loaded.
TEST(ViewImageSet, HooksAroundLoadSaveSaveAsAndClose)
{
    CutFixture cut;
    writeImage(cut.paint("A.png"), 1, 12, 8, 0xFF102030u);
    SetViews views(cut.paint("A.png"));
    D2DViewBitmap& set = views.first.currentSet();
    ASSERT_EQ(&set, &views.second.currentSet()); // one set, two views
    ASSERT_EQ(set.views.size(), 2u);
    views.a->calls.clear();
    // Loading again closes the image first, inside the load.
    ASSERT_TRUE(set.LoadFile());
    EXPECT_EQ(views.a->calls, "loading closing close closed loaded ");
    views.a->calls.clear();
    // Records an edit first, so there is a change to save.
    set.AddUndo(SIMD::Rect(0, 0, 3, 3));
    ASSERT_TRUE(set.Save());
    EXPECT_EQ(views.a->calls, "saving saved ");
    views.a->calls.clear();
    EXPECT_TRUE(set.SaveAs(cut.other("copy.png")));
    EXPECT_EQ(views.a->calls, "saving-as saved-as ");
    views.a->calls.clear();
    set.Close();
    EXPECT_EQ(views.a->calls, "closing close closed ");
    // The calls of b were never cleared, so this also shows that setting up the views triggered
    // none of the hooks.
    EXPECT_EQ(views.b->calls,
              "loading closing close closed loaded saving saved saving-as saved-as closing close closed ");
}

TEST(ViewImageSet, ReloadRecreatesOnlyTheActiveViewsTool)
{
    CutFixture cut;
    writeImage(cut.paint("A.png"), 1, 12, 8, 0xFF102030u);
    SetViews views(cut.paint("A.png"));
    // Leaves a as the one active view; both still receive the load.
    views.b->SetEditState(false);
    D2DViewBitmap& set = views.first.currentSet();
    ASSERT_TRUE(set.LoadFile());
    EXPECT_EQ(views.a->toolsMade, 1);
    EXPECT_EQ(views.b->toolsMade, 0);
}

// A take-over (a second path showing another set's picture) is a load to
// the views: their hooks, the new geometry and bitmaps, the active view's
// tool made again, the new picture shown.
TEST(ViewImageSet, ATakeOverRunsTheLoadHooksAndGivesTheActiveViewItsTool)
{
    CutFixture cut;
    writeImage(cut.paint("A.png"), 1, 12, 8, 0xFF102030u);
    writeImage(cut.paint("B.png"), 1, 20, 10, 0xFF405060u);
    SetViews views(cut.paint("A.png"));
    views.b->SetEditState(false);
    D2DViewBitmap& set = views.first.currentSet();
    // Builds the full bitmap from the first picture, so the take-over has something outdated to
    // replace.
    views.ownerA.widget()->grab();
    ASSERT_TRUE(views.a->fullBitmap);
    D2DViewDataContext source;
    ASSERT_TRUE(source.OpenImage(cut.paint("B.png"), false));
    views.a->calls.clear();
    views.b->calls.clear();
    ASSERT_TRUE(set.TakeOverImage(source.current()));
    EXPECT_EQ(views.a->calls, "loading closing close closed loaded ");
    EXPECT_EQ(views.b->calls, "loading closing close closed loaded ");
    EXPECT_EQ(views.a->toolsMade, 1);
    EXPECT_EQ(views.b->toolsMade, 0) << "only the active view's tool";
    // 20 is the width of B.png and 12 that of A.png, so the view has taken the new geometry.
    EXPECT_FLOAT_EQ(views.a->scaledData.imageSize.width(), 20.0f);
    const QImage shown = views.ownerA.widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), 0xFF405060u);
}

// A paste that replaces the whole image gives it new rows: no view draws
// or updates over the old ones.
TEST(ViewImageSet, APasteThatReplacesTheWholeImageRebuildsEveryView)
{
    CutFixture cut;
    // Collects the error texts raised during the test, which are checked to be none at the end.
    ErrorWatch errors;
    writeImage(cut.paint("A.png"), 1, 12, 8, 0xFF102030u);
    SetViews views(cut.paint("A.png"));
    D2DViewBitmap& set = views.first.currentSet();
    // The paste setting, the clipboard source and the clipboard info are shared by the process.
    // Each is set here and put back at the end, so that later tests don't meet them.
    auto& composite = Property::theProp.toolOptions.compositePaste;
    const bool compositeWas = composite.get();
    composite.set(false);
    // A clipboard image without content: no selection comes of it.
    const FrameCalls::ClipboardSource previous =
        FrameCalls::setClipboardSource([](ViewBitmap& receiver, const std::int32_t& viewMode) {
            // The same 12 x 8 size as the image, but fully transparent.
            makeImage(receiver, 12, 8, 0u, viewMode);
            return true;
        });
    D2DViewBitmap::SetClipboardInfo(12, 8, 24);
    ASSERT_TRUE(set.InitUndo());
    // Both views need bitmaps of the old rows, or there would be nothing out of date for them to
    // draw.
    views.ownerA.widget()->grab();
    views.ownerB.widget()->grab();
    views.b->SetEditState(false);
    ASSERT_TRUE(views.a->fullBitmap && views.b->fullBitmap);
    // (40, 30) is the centre of the 80 x 60 window and lies inside the picture.
    const QRgb before = views.ownerA.widget()->grab().toImage().pixel(40, 30);
    ASSERT_TRUE(set.Paste());
    EXPECT_EQ(set.image.selection.GetSafeHandle(), nullptr) << "the whole image was replaced";
    for (TestOwner* owner : {&views.ownerA, &views.ownerB}) {
        // Centres image point (6, 4) at scale 2, so the picture covers 24 x 16 pixels around the
        // tested one.
        views.a->SetScale(SIMD::PointF(6, 4), 2.0f, false, false);
        views.b->SetScale(SIMD::PointF(6, 4), 2.0f, false, false);
        const QImage shown = owner->widget()->grab().toImage();
        EXPECT_NE(shown.pixel(40, 30), before) << "the pasted, transparent pixels";
    }
    const std::vector<QString> texts = errors.takeTexts();
    // The message is evaluated just when the check fails, that is when there is at least one text,
    // so front() is not called on an empty list.
    EXPECT_TRUE(texts.empty()) << texts.front().toStdString();
    D2DViewBitmap::SetClipboardInfo(0, 0, 0);
    FrameCalls::setClipboardSource(previous);
    composite.set(compositeWas);
}

// One edit, two reactions: the active view copies the changed part into its full bitmap at once
// and marks the scaled one as out of date, while the inactive view notes the rectangle for later.
TEST(ViewImageSet, AChangeRedrawsEveryViewAndTheEstimateCountsThem)
{
    CutFixture cut;
    writeImage(cut.paint("A.png"), 1, 12, 8, 0xFF102030u);
    SetViews views(cut.paint("A.png"));
    D2DViewBitmap& set = views.first.currentSet();
    views.ownerA.widget()->grab();
    views.ownerB.widget()->grab();
    views.b->SetEditState(false);
    ASSERT_TRUE(views.a->fullBitmap && views.b->fullBitmap);
    // Cleared by hand so that the check below sees the flag set by this edit and not by something
    // earlier.
    views.a->scaledBitmapDirty = false;
    set.AddUndo(SIMD::Rect(1, 1, 4, 4));
    EXPECT_TRUE(views.a->scaledBitmapDirty); // active: copied at once
    EXPECT_TRUE(views.b->fullBitmapDirty);   // inactive: pending
    EXPECT_TRUE(views.b->pendingRect.bounds() == SIMD::Rect(1, 1, 4, 4).bounds());
    // The edit marks both views' documents modified.
    EXPECT_TRUE(views.a->document.IsModified());
    EXPECT_TRUE(views.b->document.IsModified());

    // Undo and redo show the step again in every view, at its next paint.
    ASSERT_TRUE(set.InitUndo());
    set.image.FillRects({SIMD::Rect(2, 3, 6, 5)}, 0xFF405060u);
    set.AddUndo(SIMD::Rect(2, 3, 6, 5));
    // Runs the same checks for Undo and then Redo through a pointer to member. Here the active
    // view also waits for its next paint.
    for (bool (D2DViewBitmap::*step)() : {&D2DViewBitmap::Undo, &D2DViewBitmap::Redo}) {
        for (D2DView* view : {static_cast<D2DView*>(views.a.get()), static_cast<D2DView*>(views.b.get())}) {
            // Pending rectangles grow together, so they are emptied before each step to see the
            // rectangle of that step alone.
            view->pendingRect = SIMD::Rect();
            view->fullBitmapDirty = false;
        }
        ASSERT_TRUE((set.*step)());
        EXPECT_TRUE(views.a->fullBitmapDirty && views.b->fullBitmapDirty);
        EXPECT_TRUE(views.a->pendingRect.bounds() == SIMD::Rect(2, 3, 6, 5).bounds());
        EXPECT_TRUE(views.b->pendingRect.bounds() == SIMD::Rect(2, 3, 6, 5).bounds());
    }

    // Releasing the device bitmaps of every view but one, or of all.
    D2DView::ReloadOtherViews(views.a.get());
    EXPECT_TRUE(views.a->fullBitmap);
    EXPECT_FALSE(views.b->fullBitmap);
    D2DView::ReloadOtherViews(nullptr);
    EXPECT_FALSE(views.a->fullBitmap);
    views.ownerA.widget()->grab();
    views.ownerB.widget()->grab();
    ASSERT_TRUE(views.a->fullBitmap && views.b->fullBitmap);

    // The estimate adds up what the registered views still need. With no view registered it uses
    // the count for the set's kind, plus 8 if the set can be edited. Taking these shares off both
    // results has to leave the same base.
    const std::uint32_t withViews = set.EstimateBytesPerPixel();
    const std::uint32_t shares = views.a->CountDisplayResources() + views.b->CountDisplayResources();
    // The registrations are copied and put back, since the views' destruction and later
    // notifications rely on them.
    const std::set<D2DView*> registered = set.views;
    set.views.clear();
    const std::uint32_t without = set.EstimateBytesPerPixel();
    set.views = registered;
    EXPECT_EQ(withViews - shares,
              without - D2DView::DisplayResourceCountOfKind(set.kind, set.readOnly) - (set.readOnly ? 0u : 8u));
}

// Each row pairs one flag of the set with the view query that reads it. The names don't match one
// to one, for example canCopy answers HasClipboardImage, so go by the table. The view is not
// started, as these queries need no layout.
TEST(ViewQueries, PasteQueriesReadTheSetsFlags)
{
    ViewFixture f(60, 60, 8, 8);
    D2DViewBitmap& set = f.data.currentSet();
    struct Case {
        bool D2DViewBitmap::*flag;
        bool (D2DView::*query)() const;
    };
    const Case cases[] = {
        {&D2DViewBitmap::canCopy, &D2DView::HasClipboardImage},
        {&D2DViewBitmap::canCut, &D2DView::CanPasteImage},
        {&D2DViewBitmap::pasteFits, &D2DView::IsClipboardSameSize},
        {&D2DViewBitmap::canPaste, &D2DView::CanPasteSelection},
        {&D2DViewBitmap::canPasteRegion, &D2DView::HasClipboardRegion},
    };
    for (const Case& c : cases) {
        set.*c.flag = true;
        EXPECT_TRUE((f.view.get()->*c.query)());
        set.*c.flag = false;
        EXPECT_FALSE((f.view.get()->*c.query)());
    }
    // CanPasteTransfer follows pasteFits here, with the set made editable first.
    set.editable = true;
    set.pasteFits = false;
    EXPECT_FALSE(f.view->CanPasteTransfer());
    set.pasteFits = true;
    EXPECT_TRUE(f.view->CanPasteTransfer());
}

// EnsureFullBitmap tries twice: after a failed first build it frees the
// bitmaps of every inactive view and builds once more; both builds are
// quiet. The facade's creation hook fails the first n tries.
TEST(ViewBitmaps, EnsureFullBitmapTriesAgainAfterFreeingInactiveViews)
{
    struct Case {
        const char* name;
        int failures; // creations refused before the first allowed one
        bool result;
        int creations;    // creations asked
        bool othersFreed; // the inactive view lost its bitmap
    };
    const Case cases[] = {
        {"first build", 0, true, 1, false},
        {"second build", 1, true, 2, true},
        {"both fail", 2, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // f is the view under test. The other two show whose bitmaps are freed: the inactive one's
        // may be, the active one's may not.
        ViewFixture f(100, 80, 30, 20), inactive(100, 80, 30, 20), active(100, 80, 30, 20);
        for (ViewFixture* v : {&f, &inactive, &active}) {
            ASSERT_TRUE(v->start());
            ASSERT_TRUE(v->view->EnsureFullBitmap());
        }
        // The flag is set directly, because going through ActivateView would release the bitmaps
        // that the test wants to see kept or freed.
        inactive.view->isActive = false;
        active.view->isActive = true;
        f.view->isActive = true;
        // Drops the bitmap made during setup, so that EnsureFullBitmap has to build one.
        f.view->ReleaseDeviceBitmaps();
        int asked = 0;
        const auto previous =
            AfxSetD2DBitmapCreationHook([&](D2D1_SIZE_U) { return asked++ < c.failures ? E_OUTOFMEMORY : S_OK; });
        const bool result = f.view->EnsureFullBitmap();
        // Removed before the checks: the hook holds references to locals of this loop, and the
        // later build must neither be refused nor counted.
        AfxSetD2DBitmapCreationHook(previous);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(asked, c.creations);
        EXPECT_EQ(f.view->fullBitmap && f.view->fullBitmap->IsValid(), c.result);
        EXPECT_EQ(!inactive.view->fullBitmap, c.othersFreed);
        EXPECT_TRUE(active.view->fullBitmap) << "an active view keeps its bitmap";
        EXPECT_TRUE(f.view->errors.empty()) << "quiet builds record nothing";
        if (!c.result) {
            // A failed view keeps nothing and builds afresh later.
            EXPECT_FALSE(f.view->scaledBitmap);
            // The hook is gone by now, so the view can recover from the earlier failure without
            // being started again.
            EXPECT_TRUE(f.view->EnsureFullBitmap());
        }
    }
}

TEST(ViewBitmaps, FailedDisplayBitmapReleasesTheBitmapsAndRecordsOneText)
{
    // The hook after the whole-image upload empties it, so the display
    // bitmap finds its source not valid.
    struct FailingDisplay : D2DView {
        using D2DView::D2DView;
        // Empties the bitmap but leaves the object in place, so the next step finds a bitmap that
        // exists and is not valid, rather than none.
        void OnFullBitmapUpdated() override { fullBitmap->Destroy(); }
    };
    ViewFixture f(100, 100, 20, 20);
    ASSERT_TRUE(f.start());
    // A second engine over the fixture's window and data. The window still paints through the
    // fixture's own, so this one is driven by hand.
    FailingDisplay view(&f.owner, &f.data, true);
    view.Initialize();
    ASSERT_TRUE(view.OnFirstActivate(SIMD::PointF(0, 0), 0));
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(100, 100)));
    // The failure in the second step also releases the whole-image bitmap from the first, so the
    // next attempt starts from nothing.
    EXPECT_FALSE(view.TransferToGpu(&target));
    EXPECT_FALSE(view.fullBitmap);
    EXPECT_FALSE(view.scaledBitmap);
    ASSERT_EQ(view.errors.count(idOpTransferToGpu), 1u);
    ASSERT_EQ(view.errors[idOpTransferToGpu].size(), 1u);
    // The text starts with what failed, and the cause follows on the next line.
    EXPECT_TRUE(
        view.errors[idOpTransferToGpu].begin()->startsWith(LoadStringToWstr(idBuildDisplayBitmapFailed) + u'\n'));
    // The fixture looks after its own view only, so this one has to leave the set and the live
    // list itself before it goes out of scope.
    view.OnDestroy();
}
