// The view's display share, offscreen over in-memory image sets: the checker
// under the image, the selection and mask outlines (areas against the
// region layer, clipping, what scrolling, zooming and capture rebuild, the
// dash phases), their timers, the navigator's pictures, the message panel
// and the paste mode. Grabs go to $TMPDIR/celvane-view-grabs/.
#include "d2d/d2dresource/d2dnavibmp.h"
#include "d2d/d2dresource/d2dpastemode.h"
#include "d2d/d2dresource/d2dscaledselectbitmap.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewmessage.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "d2d/d2dwnd.h"

#include "afx/d2d/bitmap.h"
#include "afx/d2d/path_regions.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/text_format.h"
#include "afx/wnd/wnd.h"
#include "common/os/font.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "resource_ids.h"
#include "support/image_set_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// A window that owns one engine, paints through it and then runs extra
// drawing (the layers of the later engine layers: paste overlay, panel).
class DisplayOwner : public D2DWnd {
public:
    // The extra drawing runs only after the engine has painted successfully, so it lies on top of
    // the image. Without a view lastResult becomes false and nothing is drawn.
    void Draw(CRenderTarget* target) override
    {
        lastResult = view != nullptr && view->OnDraw2D(target);
        if (lastResult && after)
            after(target);
    }
    // Not owned. The fixture sets it once the engine exists and clears it before the window is
    // destroyed.
    D2DView* view = nullptr;
    bool lastResult = false;
    // Lambdas stored here often capture locals of a test by reference, so a test clears the member
    // before those locals end.
    std::function<void(CRenderTarget*)> after;
};

// An owner of w x h pixels with an engine over an image of iw x ih pixels
// of value, of the given kind.
struct DisplayFixture {
    // The order matters: the set must be loaded before its kind and flags are changed, and the
    // window needs its size before the engine is built on it. The last grab paints once, so a test
    // starts with a drawn target.
    DisplayFixture(int w, int h, std::uint32_t iw, std::uint32_t ih, std::int32_t kind,
                   std::uint32_t value = 0xFF808080u)
    {
        ViewBitmap bitmap;
        makeImage(bitmap, iw, ih, value, kind == D2DViewBitmap::KindLine ? 0 : 1);
        EXPECT_TRUE(data.LoadImageFromBitmap(bitmap));
        set().kind = kind;
        set().readOnly = false;
        EXPECT_TRUE(owner.CreateEx(new QWidget));
        // The size is set and the events are processed first, so the engine finds a shown window
        // with its final client size.
        owner.widget()->resize(w, h);
        owner.widget()->show();
        QCoreApplication::processEvents();
        view = std::make_unique<D2DView>(&owner, &data, true);
        owner.view = view.get();
        view->Initialize();
        EXPECT_TRUE(view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f));
        // The middle of the image goes to the middle of the client at scale 1. A 60 x 50 image is
        // centred on (30, 25).
        view->SetScale(SIMD::PointF(float(iw) / 2, float(ih) / 2), 1.0f, false, false);
        view->SetEditState(true);
        grab(nullptr); // the target gets its pixels
    }
    // A test may end while it holds the capture, so that is released first. The engine then shuts
    // down while its window still exists, and owner.view is cleared so that a late paint finds no
    // engine.
    ~DisplayFixture()
    {
        CWnd::ReleaseCapture();
        view->OnDestroy();
        owner.view = nullptr;
        owner.DestroyWindow();
    }
    D2DViewBitmap& set() { return data.currentSet(); }
    // Rendering the widget runs Draw, so every grab is also a paint that brings stale displays up
    // to date. A null name only skips the saved file. The fixed format lets two grabs be compared
    // pixel by pixel.
    QImage grab(const char* name)
    {
        const QImage image = owner.widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (name != nullptr) {
            const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
            QDir().mkpath(dir);
            image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        }
        return image;
    }
    // Where image pixel (0, 0) lies in the client.
    QPoint origin() const
    {
        // _31 and _32 are the shift of the matrix. At scale 1, image pixel (x, y) lies at this
        // point plus (x, y).
        const D2D1_MATRIX_3X2_F& t = view->scaledData.imageToClient;
        return QPoint(int(t._31), int(t._32));
    }
    // Members are destroyed in reverse order, so the engine goes before the owner and the data it
    // points to.
    D2DViewData data{false};
    DisplayOwner owner;
    std::unique_ptr<D2DView> view;
};

// Joins the rectangles with OR, so pixels covered twice count once: {10, 10, 40, 30} and {30, 20,
// 60, 50} share {30, 20, 40, 30}. The target is made empty first because CombineRgn needs an
// existing region.
void setRects(CRgn& region, const std::vector<RECT>& rects)
{
    region.CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        CRgn one;
        one.CreateRectRgn(r.left, r.top, r.right, r.bottom);
        region.CombineRgn(&region, &one, RGN_OR);
    }
}

// The region the path fills, exactly (its figures lie on whole pixels).
bool sameArea(const QPainterPath& path, const CRgn& reference)
{
    // A path that cannot be turned into a region counts as different.
    std::optional<CRgn> area = PathRegions::regionOf(path, {});
    if (!area)
        return false;
    // XOR keeps the pixels that lie in exactly one of the two regions. An empty result means they
    // are equal, however each is split into rectangles.
    CRgn difference;
    difference.CreateRectRgn(0, 0, 0, 0);
    return difference.CombineRgn(&*area, &reference, RGN_XOR) == NULLREGION;
}

// Hands the region to the display through the view, as the image set does.
bool showArea(D2DView& view, D2DViewSelect* display, const CRgn& region)
{
    RGNDATA* list = nullptr;
    QString text;
    if (FAILED(RegionToRectList(list, region, text)))
        return false;
    bool failed = false;
    const bool shown = view.SetSelectionDisplay(display, failed, list);
    // The list is freed as soon as the call returns, on success and on failure alike, so the
    // display may not keep pointing into it.
    FreeRectList(list, text);
    return shown && !failed;
}

// Whether any pixel of the inclusive box is drawn (a one-pixel line lands on
// one side of its coordinate or the other).
bool drawnNear(const QImage& image, int x0, int y0, int x1, int y1)
{
    // Both ends of the box are included. Positions outside the image are skipped, so a box may
    // reach over the border. Any alpha above 0 counts as drawn, which suits pictures with a
    // transparent ground.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Counts the differing pixels. The loop runs over the size of the first image, so both grabs must
// come from a window of the same size.
int countDifferent(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

// Line and paint images show both outlines, a cel shows none, and any other kind shows the
// selection but no mask.
TEST(ViewOutlines, KindsChooseTheDisplaysThatFollowTheSet)
{
    struct Case {
        std::int32_t kind;
        bool mask, selection;
    };
    for (const Case c : {Case{D2DViewBitmap::KindLine, true, true},
                         {D2DViewBitmap::KindPaint, true, true},
                         {D2DViewBitmap::KindCel, false, false},
                         {D2DViewBitmap::KindOther, false, true}}) {
        DisplayFixture f(120, 100, 60, 50, c.kind);
        // Both regions are written straight into the set and are not handed to the displays. A
        // figure in a display therefore proves that the paint fetched it from the set.
        f.set().image.selection.CreateRectRgn(5, 5, 20, 20);
        f.set().maskRegion.CreateRectRgn(30, 30, 40, 45);
        f.view->ReloadBitmaps(); // the next paint builds the bitmap and the displays
        f.grab(nullptr);
        EXPECT_TRUE(f.owner.lastResult) << c.kind;
        // Each region is one rectangle, so a display that follows the set holds exactly one
        // figure.
        EXPECT_EQ(f.view->maskDisplay->OutlineFigureCount(), c.mask ? 1 : 0) << c.kind;
        EXPECT_EQ(f.view->selectDisplay->OutlineFigureCount(), c.selection ? 1 : 0) << c.kind;
        EXPECT_FALSE(f.view->selectDisplayDirty);
    }
}

TEST(ViewOutlines, DisplayPathIsTheAreaClippedOnePixelInsideTheScaledImage)
{
    DisplayFixture f(300, 240, 100, 80, D2DViewBitmap::KindPaint);
    // Overlapping rectangles, one over the right border.
    const std::vector<RECT> rects{{10, 10, 40, 30}, {30, 20, 60, 50}, {70, 0, 100, 80}, {12, 60, 13, 61}};
    CRgn area;
    setRects(area, rects);
    setRects(f.set().image.selection, rects);
    ASSERT_TRUE(showArea(*f.view, f.view->selectDisplay.get(), area));
    // The outline path keeps the whole area in image pixels. Only the display path is clipped and
    // scaled.
    EXPECT_TRUE(sameArea(f.view->selectDisplay->outlinePath->path(), area));
    CRgn clip, clipped;
    // At scale 1 the clip of the 100 x 80 image is (1, 1)..(99, 79), so the rectangle {70, 0, 100,
    // 80} is cut to {70, 1, 99, 79}.
    clip.CreateRectRgn(1, 1, 99, 79);
    clipped.CreateRectRgn(0, 0, 0, 0);
    clipped.CombineRgn(&area, &clip, RGN_AND);
    EXPECT_TRUE(sameArea(f.view->selectDisplay->displayPath->path(), clipped));

    // At 2x the clip is one scaled pixel inside: (1, 1)..(199, 159).
    f.view->SetScale(SIMD::PointF(50, 40), 2.0f, false, false);
    f.grab(nullptr);
    EXPECT_FLOAT_EQ(f.view->selectDisplay->displayScale, 2.0f);
    // The left edge is 10 * 2 = 20, untouched by the clip. The top 0 moves to 1, the right edge
    // 100 * 2 = 200 to 199, and the bottom 160 to 159.
    const QRectF bounds = f.view->selectDisplay->displayPath->path().boundingRect();
    EXPECT_EQ(bounds, QRectF(QPointF(20, 1), QPointF(199, 159)));

    // An empty region data list, or none, resets the display.
    bool failed = false;
    ASSERT_TRUE(f.view->SetSelectionDisplay(f.view->selectDisplay.get(), failed, nullptr));
    EXPECT_TRUE(f.view->selectDisplay->IsEmpty());
    EXPECT_EQ(f.view->selectDisplay->OutlineFigureCount(), 0);
}

TEST(ViewOutlines, ScrollingRebuildsOnlyThePhaseBitmapZoomingTheDisplayPath)
{
    // The image is larger than the client, so moving the centre is a real scroll.
    DisplayFixture f(200, 160, 300, 300, D2DViewBitmap::KindPaint);
    CRgn area;
    area.CreateRectRgn(100, 100, 200, 180);
    f.set().image.selection.CreateRectRgn(100, 100, 200, 180);
    ASSERT_TRUE(showArea(*f.view, f.view->selectDisplay.get(), area));
    f.grab(nullptr);
    D2DViewSelect& display = *f.view->selectDisplay;
    ASSERT_TRUE(display.baseMeshReady);
    ASSERT_TRUE(display.phaseBitmaps[0]);
    // The address of the display path and the area's generation are noted before the scroll. If
    // both are unchanged afterwards, neither the path nor the area was built again.
    const D2DPathGeometry* displayPath = display.displayPath.get();
    const auto generation = display.areaGeneration();
    // A copy, because the phase bitmap may be replaced or rebuilt by the next paint.
    const D2D1_MATRIX_3X2_F built = display.phaseBitmaps[0]->builtTransform;

    // The centre moves from (150, 150) to (140, 150) at the same scale. The phase bitmap depends
    // on the shift and must be rebuilt, while the paths and the mesh do not.
    f.view->SetScale(SIMD::PointF(140, 150), 1.0f, false, false);
    f.grab(nullptr);
    EXPECT_EQ(display.areaGeneration(), generation);
    EXPECT_EQ(display.displayPath.get(), displayPath);
    EXPECT_TRUE(display.baseMeshReady);
    ASSERT_TRUE(display.phaseBitmaps[0]);
    EXPECT_FALSE(display.phaseBitmaps[0]->builtTransform == built);
    EXPECT_EQ(display.phaseBitmaps[0]->builtTransform, f.view->scaledData.originTransform);

    f.view->SetScale(SIMD::PointF(140, 150), 2.0f, false, false);
    f.grab(nullptr);
    EXPECT_EQ(display.areaGeneration(), generation); // the area is not read again
    EXPECT_FLOAT_EQ(display.displayScale, 2.0f);
    // The area (100, 100)..(200, 180) doubled starts at (200, 200) and is 200 x 160 in size. It
    // lies far inside the border, so the clip does not touch it.
    EXPECT_EQ(display.displayPath->path().boundingRect(), QRectF(200, 200, 200, 160));
}

TEST(ViewOutlines, FourTicksBringTheDashesBackAndTimersIdleWithErrorsOrCapture)
{
    // The clock exists before the window and outlives it, so it covers the whole life of the
    // timers.
    AfxTimerClock clock;
    DisplayFixture f(160, 120, 100, 80, D2DViewBitmap::KindLine);
    CRgn area;
    area.CreateRectRgn(10, 10, 90, 70);
    f.set().image.selection.CreateRectRgn(10, 10, 90, 70);
    ASSERT_TRUE(showArea(*f.view, f.view->selectDisplay.get(), area));
    // An interval of 200 means the timer runs; 0 in the checks below means it does not.
    EXPECT_EQ(clock.interval(f.owner, selectTimerId), 200u);
    const QImage first = f.grab("ants_phase0");

    // The ticks are delivered by hand, so the test does not wait for real time.
    f.view->OnTimer(selectTimerId);
    EXPECT_EQ(f.view->selectDisplay->phase, 1);
    const QImage second = f.grab("ants_phase1");
    EXPECT_GT(countDifferent(first, second), 50);
    // Three more ticks take the phase from 1 through 2 and 3 back to 0, and the picture must then
    // match the first one in every pixel.
    for (int i = 0; i < 3; ++i)
        f.view->OnTimer(selectTimerId);
    EXPECT_EQ(f.view->selectDisplay->phase, 0);
    EXPECT_EQ(countDifferent(first, f.grab(nullptr)), 0);

    // Waiting errors, a capture or an inactive view leave the phase.
    f.view->hasNewErrors = true;
    // The timer is still answered as handled while errors wait; only the step is left out.
    EXPECT_TRUE(f.view->OnTimer(selectTimerId));
    f.view->hasNewErrors = false;
    f.owner.SetCapture();
    EXPECT_TRUE(f.view->OnTimer(selectTimerId));
    CWnd::ReleaseCapture();
    f.view->isActive = false;
    f.view->OnTimer(selectTimerId);
    f.view->isActive = true;
    // This one check covers all three skipped ticks. Three steps would end at phase 3, so they
    // could not wrap round to 0 unnoticed.
    EXPECT_EQ(f.view->selectDisplay->phase, 0);

    // Timer 10 needs the selection switched on; timer 11 a mask region.
    f.set().image.selectionState = 1;
    // Starting the timer while its condition is not met stops the one that was running: the
    // interval goes from 200 to 0.
    f.view->StartSelectTimer();
    EXPECT_EQ(clock.interval(f.owner, selectTimerId), 0u);
    f.set().image.selectionState = 0;
    f.view->StartSelectTimer();
    EXPECT_EQ(clock.interval(f.owner, selectTimerId), 200u);
    // The mask display has an area of its own here, but the timer asks the set, whose mask region
    // is still missing.
    ASSERT_TRUE(showArea(*f.view, f.view->maskDisplay.get(), area));
    EXPECT_EQ(clock.interval(f.owner, maskTimerId), 0u); // the set has no mask region
    f.set().maskRegion.CreateRectRgn(10, 10, 90, 70);
    f.view->StartMaskTimer();
    EXPECT_EQ(clock.interval(f.owner, maskTimerId), 200u);
    // Each display keeps its own phase, and this tick moves only the mask's.
    f.view->OnTimer(maskTimerId);
    EXPECT_EQ(f.view->maskDisplay->phase, 1);
    f.view->KillTimers();
    EXPECT_EQ(clock.interval(f.owner, maskTimerId), 0u);
}

TEST(ViewOutlines, NoMeshesWhileCapturedAndAShrinkByEverythingDrawsNothing)
{
    DisplayFixture f(160, 120, 100, 80, D2DViewBitmap::KindPaint, 0xFF305070u);
    // The picture without a selection is the reference for all later comparisons, so it is taken
    // before any area is shown.
    const QImage plain = f.grab(nullptr);
    CRgn area;
    setRects(area, {{10, 10, 50, 40}, {40, 30, 90, 70}});
    // The capture starts before the area is handed over, so the very first paint of the outline
    // already takes the path without meshes.
    f.owner.SetCapture();
    ASSERT_TRUE(showArea(*f.view, f.view->selectDisplay.get(), area));
    const QImage dragged = f.grab("ants_captured");
    D2DViewSelect& display = *f.view->selectDisplay;
    EXPECT_FALSE(display.baseMeshReady);
    EXPECT_FALSE(display.phaseMeshReady[0]);
    // The phase bitmap remembers whether it was drawn under capture. The paint after the release
    // can tell by this that it has to be rebuilt.
    EXPECT_TRUE(display.phaseBitmaps[0]->captured);
    EXPECT_GT(countDifferent(plain, dragged), 50); // stroked in the dash style

    CWnd::ReleaseCapture();
    // Releasing the capture builds nothing by itself. The grab paints, and that paint makes the
    // meshes.
    const QImage released = f.grab("ants_released");
    EXPECT_TRUE(display.baseMeshReady);
    EXPECT_TRUE(display.phaseMeshReady[0]);
    EXPECT_FALSE(display.phaseBitmaps[0]->captured);
    EXPECT_GT(countDifferent(plain, released), 100);

    // Shrinking part of the area removes it from both paths in place.
    CRgn cut;
    // The cut covers the columns 0 to 30, so the first rectangle {10, 10, 50, 40} keeps {30, 10,
    // 50, 40} and the second is untouched.
    cut.CreateRectRgn(0, 0, 30, 80);
    RGNDATA* list = nullptr;
    QString text;
    ASSERT_EQ(RegionToRectList(list, cut, text), S_OK);
    EXPECT_TRUE(f.view->ShrinkSelectionDisplay(&display, list));
    FreeRectList(list, text);
    CRgn rest;
    rest.CreateRectRgn(0, 0, 0, 0);
    rest.CombineRgn(&area, &cut, RGN_DIFF);
    // Both paths can be compared with the same region because the rest, within (30, 10)..(90, 70),
    // lies inside the clip of the display path.
    EXPECT_TRUE(sameArea(display.outlinePath->path(), rest));
    EXPECT_TRUE(sameArea(display.displayPath->path(), rest));

    // This covers the whole image, so nothing of the area can remain. The display must end up
    // empty, and the frame must equal the one from before the selection.
    CRgn everything;
    everything.CreateRectRgn(0, 0, 100, 80);
    ASSERT_EQ(RegionToRectList(list, everything, text), S_OK);
    EXPECT_TRUE(f.view->ShrinkSelectionDisplay(&display, list));
    FreeRectList(list, text);
    EXPECT_TRUE(display.IsEmpty());
    EXPECT_EQ(countDifferent(plain, f.grab(nullptr)), 0);
    EXPECT_TRUE(f.view->errors.empty());
}

TEST(ViewChecker, BackgroundColoursByKindAndTheBoardUnderTheImage)
{
    auto& background = Property::theProp.toolOptions;
    // The background is a global option shared by all tests, so the old value is kept and put back
    // at the end.
    const SIMD::Bgr24u kept = background.bg.get();
    background.setBg(SIMD::Bgr24u::fromRgb(255, 255, 255));
    {
        // For a line image both colours are the background itself, so no board can be seen.
        DisplayFixture line(100, 100, 40, 40, D2DViewBitmap::KindLine, 0u);
        line.view->SetBackgroundColor();
        EXPECT_EQ(line.view->backgroundColor1, 0xFFFFFFFFu);
        EXPECT_EQ(line.view->backgroundColor2, 0xFFFFFFFFu);
    }
    {
        // For a paint image on white the second colour is 16 darker per channel, 0xFF to 0xEF,
        // because white cannot get any lighter.
        DisplayFixture paint(100, 100, 40, 40, D2DViewBitmap::KindPaint, 0u);
        paint.view->SetBackgroundColor();
        EXPECT_EQ(paint.view->backgroundColor1, 0xFFFFFFFFu);
        EXPECT_EQ(paint.view->backgroundColor2, 0xFFEFEFEFu);
    }
    // A dark background: the board of 8-pixel cells shows through a fully
    // transparent image, anchored at the client's origin, and only over the
    // image.
    background.setBg(SIMD::Bgr24u::fromRgb(0x20, 0x30, 0x40));
    DisplayFixture f(200, 150, 90, 70, D2DViewBitmap::KindPaint, 0u);
    f.view->SetBackgroundColor();
    // 21 is 0x15, added to each channel: 0x20 becomes 0x35, 0x30 becomes 0x45 and 0x40 becomes
    // 0x55.
    EXPECT_EQ(f.view->backgroundColor1, 0xFF354555u); // (127 - 0x40) / 3 = 21 lighter
    EXPECT_EQ(f.view->backgroundColor2, 0xFF203040u);
    const QImage frame = f.grab("checker_dark");
    ASSERT_TRUE(f.owner.lastResult);
    const QPoint o = f.origin();
    int wrong = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            // The cells are counted in client pixels, not image pixels. Client pixel (8, 0) gives
            // 1 + 0, which is odd, so it has the second colour; (8, 8) gives 2 and has the first.
            const int cx = o.x() + x, cy = o.y() + y;
            const std::uint32_t want =
                ((cx / 8 + cy / 8) % 2 == 0) ? f.view->backgroundColor1 : f.view->backgroundColor2;
            wrong += frame.pixel(cx, cy) != want;
        }
    EXPECT_EQ(wrong, 0);
    // One pixel outside the left and the right border the frame is black, so the board ends
    // exactly with the image.
    EXPECT_EQ(frame.pixel(o.x() - 1, o.y() + 10), 0xFF000000u);
    EXPECT_EQ(frame.pixel(o.x() + 90, o.y() + 10), 0xFF000000u);
    background.setBg(kept);
}

TEST(ViewOutlines, ResourceCountsOfTheDisplays)
{
    DisplayFixture f(100, 100, 40, 40, D2DViewBitmap::KindPaint);
    // Five paths, the base mesh, the phase meshes (4 / 4) and four empty
    // phase-bitmap slots of 4 each, for both displays.
    EXPECT_EQ(f.view->selectDisplay->CountResources(), 23u);
    // A writable paint image counts both displays, 2 * 23 = 46. Once the set is read-only only one
    // of them counts, and for a cel none does.
    EXPECT_EQ(f.view->CountDisplayResources(), 46u);
    f.set().readOnly = true;
    EXPECT_EQ(f.view->CountDisplayResources(), 23u);
    f.set().kind = D2DViewBitmap::KindCel;
    EXPECT_EQ(f.view->CountDisplayResources(), 0u);
}

TEST(ViewOutlines, AHundredThousandRectangleSelection)
{
    // Every other pixel of every other row: 10^5 separate squares.
    constexpr int columns = 400, rows = 250;
    // The image is 800 x 500 pixels. Its kind shows the selection but no mask, so a single display
    // carries the load.
    DisplayFixture f(320, 240, 2 * columns, 2 * rows, D2DViewBitmap::KindOther);
    std::vector<RECT> rects;
    rects.reserve(columns * rows);
    // The squares go row by row from the top and from left to right in each row. A gap of one
    // pixel on every side keeps them from touching, even at the corners.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            rects.push_back(RECT{2 * x, 2 * y, 2 * x + 1, 2 * y + 1});
    CRgn area;
    {
        // The region data is one block, the header followed directly by the rectangles, so the
        // buffer is sized for both.
        std::vector<unsigned char> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
        auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
        data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), 1, std::uint32_t(rects.size()),
                                  std::uint32_t(rects.size() * sizeof(RECT)), RECT{0, 0, 2 * columns, 2 * rows}};
        std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
        ASSERT_TRUE(area.CreateFromData(nullptr, int(bytes.size()), data));
        bool failed = false;
        // The view gets the same bytes the reference region was made from, so the two can be
        // compared below.
        ASSERT_TRUE(f.view->SetSelectionDisplay(f.view->selectDisplay.get(), failed, data));
    }
    // No two squares touch, so none may be merged: 400 * 250 = 100000 figures.
    EXPECT_EQ(f.view->selectDisplay->OutlineFigureCount(), columns * rows);
    EXPECT_TRUE(sameArea(f.view->selectDisplay->outlinePath->path(), area));
    // CopyRgn needs an existing region to copy into, so an empty one is created first.
    f.set().image.selection.CreateRectRgn(0, 0, 0, 0);
    f.set().image.selection.CopyRgn(&area);
    const QImage frame = f.grab("wand_1e5");
    EXPECT_TRUE(f.owner.lastResult);
    EXPECT_TRUE(f.view->errors.empty());
}

TEST(Navigator, PictureStretchesTheSharedImageToTwiceTheClient)
{
    DisplayFixture f(100, 100, 40, 20, D2DViewBitmap::KindOther, 0xFF2060A0u);
    CRenderTarget* target = f.owner.GetRenderTarget();
    auto shared = std::make_unique<D2DSharedBmp32>(target);
    // The navigator does not copy the image itself. It draws from a bitmap that shares the view's
    // full bitmap.
    ASSERT_EQ(shared->CreateShared(target, &f.view->fullBitmap), S_OK);
    D2DNaviBmp picture(target);
    // Without a source and a size the plain Create fails, and it leaves no error text.
    EXPECT_EQ(picture.Create(target), E_FAIL);
    EXPECT_TRUE(picture.errorText().isEmpty());

    struct Case {
        int w, h;
        unsigned id;
    };
    // A size of 0 and a negative one are refused with the same text, and one bad side is enough.
    for (const Case c : {Case{0, 0, idNaviClientEmpty}, {10, -1, idNaviClientEmpty}}) {
        EXPECT_EQ(picture.CreateScaled(target, &shared, c.w, c.h), E_FAIL);
        EXPECT_EQ(picture.TakeErrorText().first, LoadStringToWstr(c.id));
    }
    // The sources get closer to a usable one step by step: no object, an object without a surface,
    // then a surface without pixels. Each step has a text of its own.
    std::unique_ptr<D2DSharedBmp32> none;
    EXPECT_EQ(picture.CreateScaled(target, &none, 10, 10), E_FAIL);
    EXPECT_EQ(picture.TakeErrorText().first, LoadStringToWstr(idNaviSourceNull));
    auto invalid = std::make_unique<D2DSharedBmp32>(target);
    EXPECT_EQ(picture.CreateScaled(target, &invalid, 10, 10), E_FAIL);
    EXPECT_EQ(picture.TakeErrorText().first, LoadStringToWstr(idNaviSourceInvalid));
    auto empty = std::make_unique<D2DSharedBmp32>(target);
    empty->Attach(std::make_shared<D2DSurface>());
    EXPECT_EQ(picture.CreateScaled(target, &empty, 10, 10), E_FAIL);
    EXPECT_EQ(picture.TakeErrorText().first, LoadStringToWstr(idNaviSourceEmpty));

    // A client of 30 x 25 gives a picture of 60 x 50. The 40 x 20 source is twice as wide as high,
    // so it is stretched by different factors in the two directions.
    ASSERT_EQ(picture.CreateScaled(target, &shared, 30, 25), S_OK);
    const QImage& image = picture.Get()->image;
    EXPECT_EQ(image.size(), QSize(60, 50)); // the aspect is not kept
    // The source has one colour, so pixels next to two opposite corners show that the stretched
    // image fills the whole picture.
    EXPECT_EQ(image.pixel(1, 1), 0xFF2060A0u);
    EXPECT_EQ(image.pixel(58, 48), 0xFF2060A0u);
}

TEST(Navigator, SelectionPictureCutAtTheClientAndRebuiltOnAnyAreaChange)
{
    DisplayFixture f(120, 100, 100, 80, D2DViewBitmap::KindPaint);
    CRenderTarget* target = f.owner.GetRenderTarget();
    // The picture is given the address of this pointer, and of the sizes and flags below, so all
    // of them have to live as long as the picture.
    D2DView* slot = f.view.get();
    CRgn area;
    area.CreateRectRgn(10, 10, 90, 70);
    f.set().image.selection.CreateRectRgn(10, 10, 90, 70);
    ASSERT_TRUE(showArea(*f.view, f.view->selectDisplay.get(), area));

    // Image to navigator pixels at 0.5: the outline reaches (5, 5)..(45, 35)
    // in a navigator of 30 x 20, so it is cut at (1, 1) and (30, 20).
    const bool isMask = false, untransformed = false;
    const std::int32_t w = 30, h = 20;
    const float lineScale = 1.0f;
    D2DStrokeStylePtr dashes = f.view->selectDisplay->strokeStyles[0];
    D2DNaviSelectBmp picture(target, &slot, &isMask, dashes.get(), D2D1::Scale(0.5f, 0.5f), &w, &h, &lineScale,
                             &untransformed);
    // The figures are counted at construction, before any surface is built.
    EXPECT_EQ(picture.figureCount, 1);
    ASSERT_EQ(picture.Create(target), S_OK) << picture.errorText().toStdString();
    // The surface is converted before alpha is read, so drawnNear works on a known pixel format.
    QImage image = picture.Get()->image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(drawnNear(image, 4, 8, 5, 16));    // the left edge at x = 5
    EXPECT_TRUE(drawnNear(image, 29, 8, 30, 16));  // the cut right edge at x = 30
    EXPECT_TRUE(drawnNear(image, 8, 19, 26, 20));  // the cut bottom edge at y = 20
    EXPECT_FALSE(drawnNear(image, 32, 0, 59, 39)); // nothing beyond the cut
    EXPECT_FALSE(drawnNear(image, 0, 22, 59, 39));
    EXPECT_FALSE(drawnNear(image, 7, 7, 27, 17)); // the inside is not filled

    // Kept while nothing changed (the held surface keeps its address from
    // being reused by a rebuild).
    D2DSurfacePtr held = picture.Get();
    // The raw address serves as the mark of a build: the same address means the surface was kept,
    // another one means it was rebuilt.
    const D2DSurface* built = held.get();
    ASSERT_EQ(picture.Refresh(target), S_OK);
    EXPECT_EQ(picture.Get().get(), built);

    // Another area with as many figures: rebuilt all the same.
    area.CreateRectRgn(40, 20, 60, 30);
    f.set().image.selection.CreateRectRgn(40, 20, 60, 30);
    ASSERT_TRUE(showArea(*f.view, f.view->selectDisplay.get(), area));
    ASSERT_EQ(picture.Refresh(target), S_OK);
    EXPECT_NE(picture.Get().get(), built);
    image = picture.Get()->image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(drawnNear(image, 4, 8, 5, 16));
    // At 0.5 the new area is (20, 10)..(30, 15). The box takes rows 11 to 14, so it meets only the
    // left edge and not the corners.
    EXPECT_TRUE(drawnNear(image, 19, 11, 20, 14)); // the new left edge at x = 20

    // A look change rebuilds too.
    held = picture.Get();
    built = held.get();
    // Only the colours change here, while the area and its figures stay. The picture must still
    // notice that it is out of date.
    f.view->selectDisplay->SetColors(0x00FF0000u);
    ASSERT_EQ(picture.Refresh(target), S_OK);
    EXPECT_NE(picture.Get().get(), built);

    // Without a view: the build fails with its text.
    D2DView* noView = nullptr;
    // The address handed over is valid but the view pointer behind it is null, so construction
    // succeeds and the failure comes from Create.
    D2DNaviSelectBmp orphan(target, &noView, &isMask, dashes.get(), D2D1::IdentityMatrix(), &w, &h, &lineScale,
                            &untransformed);
    EXPECT_EQ(orphan.Create(target), E_FAIL);
    EXPECT_EQ(orphan.errorText(), QStringLiteral("error : GetSelect(d2dView_, isMask_)"));
    EXPECT_EQ(orphan.fillColor.b, 1.0f);
}

TEST(MessagePanel, SizesFollowTheProgramFont)
{
    DisplayFixture f(800, 600, 40, 40, D2DViewBitmap::KindPaint);
    // The panel reads the program's font size when it is built. The size is global, so it is kept
    // here and put back after the loop.
    const int kept = OS::Font::g_regularPoint;
    struct Case {
        int point;
        float unit;
    };
    // Lengths grow with the point size relative to 9: 12 / 9 = 4/3, so the margin of 10 becomes
    // 13.33 and the width of 520 becomes 693.33. Both still fit the 800-pixel client.
    for (const Case c : {Case{9, 1.0f}, {12, 4.0f / 3.0f}}) {
        OS::Font::g_regularPoint = c.point;
        D2DViewMessage panel(f.owner.GetRenderTarget(), &f.view->scaledData, IDS_PASTE_MODE_TITLE, IDS_PASTE_MODE_TEXT);
        EXPECT_FLOAT_EQ(panel.panelRect.left, 10.0f * c.unit);
        EXPECT_FLOAT_EQ(panel.panelRect.top, 10.0f * c.unit);
        EXPECT_FLOAT_EQ(panel.panelRect.right - panel.panelRect.left, 520.0f * c.unit);
        // 80 units is only the least height. The panel grows when the font needs more room for its
        // lines.
        EXPECT_GE(panel.panelRect.bottom - panel.panelRect.top, 80.0f * c.unit);
        EXPECT_FLOAT_EQ(panel.titleSize, 16.0f * c.unit);
        EXPECT_FLOAT_EQ(panel.textSize, 13.0f * c.unit);
        // From top to bottom the panel is margin, title, text, margin. The text starts where the
        // title ends, with no gap between them.
        EXPECT_FLOAT_EQ(panel.titleRect.top, panel.panelRect.top + panel.margin);
        EXPECT_FLOAT_EQ(panel.textRect.top, panel.titleRect.bottom);
        EXPECT_FLOAT_EQ(panel.textRect.bottom, panel.panelRect.bottom - panel.margin);
        EXPECT_EQ(panel.title, LoadStringToWstr(IDS_PASTE_MODE_TITLE));
    }
    OS::Font::g_regularPoint = kept;
}

TEST(MessagePanel, EveryLineOfTitleAndTextFitsInsideThePanel)
{
    // The view-only panel's text has two lines; the font decides how high
    // they are, at every program font size and in either corner.
    DisplayFixture f(800, 600, 40, 40, D2DViewBitmap::KindPaint);
    CRenderTarget* target = f.owner.GetRenderTarget();
    const int kept = OS::Font::g_regularPoint;
    constexpr unsigned viewOnlyTitle = 6688, viewOnlyText = 6689;
    for (int point : {9, 12, 16}) {
        OS::Font::g_regularPoint = point;
        D2DViewMessage panel(target, &f.view->scaledData, viewOnlyTitle, viewOnlyText);
        // Measures the height the text takes when wrapped to the width of its row, using the
        // panel's own font and text flags. The limit of 1e6 keeps the height from being cut off.
        const auto needed = [&](float size, DWRITE_FONT_WEIGHT weight, const QString& text, const D2D1_RECT_F& row) {
            const CD2DTextFormat format(target, panel.fontName, size, weight, DWRITE_FONT_STYLE_NORMAL,
                                        DWRITE_FONT_STRETCH_NORMAL, false);
            const QFontMetricsF metrics(format.font());
            return metrics.boundingRect(QRectF(0, 0, row.right - row.left, 1e6), format.textFlags(), text).height();
        };
        const QString& text = panel.text;
        ASSERT_TRUE(text.contains(u'\n')) << "two lines";
        // The first pass checks the panel in its starting corner, the second after it has moved,
        // since the rows must move with it and keep their heights.
        for (bool moved : {false, true}) {
            if (moved) {
                // A pointer 5 pixels inside the panel makes it jump. If it did not, the second
                // pass would only repeat the first.
                ASSERT_TRUE(
                    panel.OnMouseMove(std::int32_t(panel.panelRect.left) + 5, std::int32_t(panel.panelRect.top) + 5));
            }
            SCOPED_TRACE(testing::Message() << point << " pt, moved " << moved);
            EXPECT_GE(panel.titleRect.bottom - panel.titleRect.top,
                      needed(panel.titleSize, DWRITE_FONT_WEIGHT_BOLD, panel.title, panel.titleRect));
            EXPECT_GE(panel.textRect.bottom - panel.textRect.top,
                      needed(panel.textSize, DWRITE_FONT_WEIGHT_NORMAL, text, panel.textRect));
            EXPECT_LE(panel.textRect.bottom, panel.panelRect.bottom - panel.margin);
            EXPECT_GE(panel.titleRect.top, panel.panelRect.top + panel.margin);
        }
    }
    // The loop leaves the size at 16, so 9 is set again for the saved picture. The old value can
    // return right after construction because the panel has read the size by then.
    OS::Font::g_regularPoint = 9;
    D2DViewMessage panel(target, &f.view->scaledData, viewOnlyTitle, viewOnlyText);
    OS::Font::g_regularPoint = kept;
    f.owner.after = [&](CRenderTarget* t) { panel.Draw(t); };
    f.grab("view_only_panel");
    // The lambda refers to the local panel, which ends before the fixture does, so it is removed
    // before the window can paint again.
    f.owner.after = nullptr;
}

// A view narrower than the panel and its margins (an image opened beside
// the docked panes of a small main window) gets a narrower panel whose lines
// wrap again and still fit; a wider one gives the full width back.
TEST(MessagePanel, ANarrowViewHoldsTheWholePanel)
{
    DisplayFixture f(800, 500, 40, 40, D2DViewBitmap::KindPaint);
    CRenderTarget* target = f.owner.GetRenderTarget();
    const int kept = OS::Font::g_regularPoint;
    OS::Font::g_regularPoint = 9;
    constexpr unsigned viewOnlyTitle = 6688, checkedCelText = 6690;
    D2DViewMessage panel(target, &f.view->scaledData, viewOnlyTitle, checkedCelText);
    // The sizes were fixed at construction, so the narrow layouts below still use 9 point
    // measures.
    OS::Font::g_regularPoint = kept;
    const auto needed = [&](float size, DWRITE_FONT_WEIGHT weight, const QString& text, const D2D1_RECT_F& row) {
        const CD2DTextFormat format(target, panel.fontName, size, weight, DWRITE_FONT_STYLE_NORMAL,
                                    DWRITE_FONT_STRETCH_NORMAL, false);
        const QFontMetricsF metrics(format.font());
        return metrics.boundingRect(QRectF(0, 0, row.right - row.left, 1e6), format.textFlags(), text).height();
    };
    // The width is 520 or the client less a margin of 10 on each side, whichever is smaller: 420
    // gives 400 and 300 gives 280. The step from 300 to 700 shows that the full width comes back.
    const struct Case {
        int width;
        float panelWidth;
    } cases[] = {{800, 520.0f}, {420, 400.0f}, {300, 280.0f}, {700, 520.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        f.owner.widget()->resize(c.width, 500);
        // The view's geometry is updated by hand after the resize, because the panel takes its
        // room from scaledData and not from the widget.
        f.view->OnSize();
        // The layout runs before the drawing within the same paint, so the panel is never drawn
        // with the rectangles of the previous width.
        f.owner.after = [&](CRenderTarget* t) {
            panel.UpdateLayout();
            panel.Draw(t);
        };
        f.grab(c.width == 420 ? "view_only_panel_narrow" : nullptr);
        f.owner.after = nullptr;
        const D2D1_RECT_F& client = f.view->scaledData.clientRectF;
        EXPECT_FLOAT_EQ(panel.panelRect.right - panel.panelRect.left, c.panelWidth);
        EXPECT_GE(panel.panelRect.left, client.left);
        EXPECT_LE(panel.panelRect.right, client.right - panel.margin);
        EXPECT_LE(panel.panelRect.bottom, client.bottom);
        // A narrower row wraps into more lines, so the needed height is measured again for each
        // width.
        EXPECT_GE(panel.textRect.bottom - panel.textRect.top,
                  needed(panel.textSize, DWRITE_FONT_WEIGHT_NORMAL, panel.text, panel.textRect));
        EXPECT_GE(panel.titleRect.bottom - panel.titleRect.top,
                  needed(panel.titleSize, DWRITE_FONT_WEIGHT_BOLD, panel.title, panel.titleRect));
    }
}

// At 9 point the panel starts at (10, 10) and is 520 wide, so its right edge lies at 530. The
// pointer positions below are chosen from these numbers.
TEST(MessagePanel, DodgesThePointerBothWaysButNotOnItsEdge)
{
    DisplayFixture f(800, 600, 40, 40, D2DViewBitmap::KindPaint);
    const int kept = OS::Font::g_regularPoint;
    OS::Font::g_regularPoint = 9;
    D2DViewMessage panel(f.owner.GetRenderTarget(), &f.view->scaledData, IDS_PASTE_MODE_TITLE, IDS_PASTE_MODE_TEXT);
    OS::Font::g_regularPoint = kept;
    // A reference into the view's data, so it follows the client if that changes.
    const D2D1_RECT_F& client = f.view->scaledData.clientRectF;
    // On the edge: stays.
    EXPECT_FALSE(panel.OnMouseMove(10, 50));
    EXPECT_FALSE(panel.OnMouseMove(100, std::int32_t(panel.panelRect.bottom)));
    EXPECT_FALSE(panel.OnMouseMove(600, 50));
    // Inside, in the upper half: to the bottom-right corner.
    EXPECT_TRUE(panel.OnMouseMove(100, 50));
    EXPECT_FLOAT_EQ(panel.panelRect.right, client.right - 10.0f);
    EXPECT_FLOAT_EQ(panel.panelRect.bottom, client.bottom - 10.0f);
    // The text row has to move along with the panel and keep its distance of one margin.
    EXPECT_FLOAT_EQ(panel.textRect.left, panel.panelRect.left + 10.0f);
    // Inside there, in the lower half: back to the top-left.
    const float x = panel.panelRect.left + 5.0f, y = panel.panelRect.top + 5.0f;
    // Checks the premise of the next step: only a pointer in the lower half sends the panel back
    // to the top.
    EXPECT_GE(y, f.view->scaledData.clientCentre.y());
    EXPECT_TRUE(panel.OnMouseMove(std::int32_t(x), std::int32_t(y)));
    EXPECT_FLOAT_EQ(panel.panelRect.left, 10.0f);
    EXPECT_FLOAT_EQ(panel.panelRect.top, 10.0f);
}

TEST(MessagePanel, EveryPanelFollowsAClientThatNoLongerReachesIt)
{
    DisplayFixture f(800, 600, 40, 40, D2DViewBitmap::KindPaint);
    CRenderTarget* target = f.owner.GetRenderTarget();
    const int kept = OS::Font::g_regularPoint;
    OS::Font::g_regularPoint = 9;
    D2DViewMessage first(target, &f.view->scaledData, IDS_PASTE_MODE_TITLE, IDS_PASTE_MODE_TEXT);
    D2DViewMessage second(target, &f.view->scaledData, IDS_PASTE_MODE_TITLE, IDS_PASTE_MODE_TEXT);
    OS::Font::g_regularPoint = kept;
    first.UpdateLayout();
    second.UpdateLayout();
    // Both sit at the bottom-right corner of 800 x 600.
    ASSERT_TRUE(first.OnMouseMove(std::int32_t(first.panelRect.left) + 5, 15));
    ASSERT_TRUE(second.OnMouseMove(std::int32_t(second.panelRect.left) + 5, 15));
    // In that corner the left edge is 800 - 10 - 520 = 270, the value the next client widths are
    // compared with.
    const float left = first.panelRect.left;

    // A client that still reaches the panel: it stays.
    f.owner.widget()->resize(790, 600);
    f.view->OnSize();
    f.grab(nullptr);
    // The client is now 790 wide, still more than 270, so the panel keeps its place although its
    // margin to the right is gone.
    first.UpdateLayout();
    EXPECT_FLOAT_EQ(first.panelRect.left, left);
    // One narrower than the panel's left edge: both re-place, each on its own.
    f.owner.widget()->resize(200, 200);
    f.view->OnSize();
    f.grab(nullptr);
    // At a width of 200 the left edge at 270 is out of reach. Each panel notices this in its own
    // UpdateLayout, so placing the first must not use up the change for the second.
    first.UpdateLayout();
    second.UpdateLayout();
    const D2D1_RECT_F& client = f.view->scaledData.clientRectF;
    for (const D2DViewMessage* panel : {&first, &second}) {
        EXPECT_FLOAT_EQ(panel->panelRect.right, client.right - panel->margin);
        EXPECT_FLOAT_EQ(panel->panelRect.bottom, client.bottom - panel->margin);
    }
    // A 0 x 0 client (as its geometry gives it) re-places the panel too.
    f.view->scaledData.clientSize = SIMD::SizeF(0, 0);
    f.view->scaledData.clientRectF = D2D1::RectF(0, 0, 1, 1);
    first.UpdateLayout();
    EXPECT_FLOAT_EQ(first.panelRect.right, 1.0f - first.margin);
}

TEST(PasteMode, UpdateBuildsOnlyWithAPasteImageAndForceRebuildsTheDisplay)
{
    DisplayFixture f(200, 150, 60, 40, D2DViewBitmap::KindPaint);
    CRenderTarget* target = f.owner.GetRenderTarget();
    std::unique_ptr<D2DBmp32> pasted;
    // The paste mode gets the address of the caller's pointer and fills it itself, so pasted has
    // to outlive it.
    D2DPasteMode paste(target, &f.data, &pasted, &f.view->scaledData, &f.view->blackMask);
    QString text;
    bool device = false;
    // With nothing to paste Update returns false, creates neither bitmap, and Draw then has
    // nothing to draw.
    EXPECT_FALSE(paste.Update(target, false, text, device));
    EXPECT_FALSE(pasted);
    EXPECT_FALSE(paste.displayBitmap);
    EXPECT_FALSE(paste.Draw(target));

    // The layer is workImage, and only in the paste mode (a preview keeps
    // its copy there too); a paint image's unfiltered pasteImage is not it.
    ViewBitmap source;
    makeImage(source, 60, 40, 0xFFFF0000u, 1);
    bool clear = false;
    f.set().workImage.CopyFrom(source, clear);
    f.set().pasteImage.CopyFrom(source, clear);
    EXPECT_FALSE(paste.Update(target, false, text, device)) << "no paste mode";
    // pasteImage stays filled while workImage is emptied, so this refusal shows that the paste
    // mode does not fall back on it.
    f.set().workImage.Destroy(true);
    f.set().pasteMode = true;
    EXPECT_FALSE(paste.Update(target, false, text, device)) << "no layer";
    f.set().workImage.CopyFrom(source, clear);
    ASSERT_TRUE(paste.Update(target, false, text, device)) << text.toStdString();
    ASSERT_TRUE(pasted);
    ASSERT_TRUE(paste.displayBitmap);
    // Holding the old surface keeps its address from being reused, so another address later really
    // means another surface.
    const D2DSurfacePtr held = paste.displayBitmap->Get();
    const D2DSurface* built = held.get();
    // A second update without force keeps the surface, so calling it on every paint is cheap. With
    // force it is rebuilt although nothing changed.
    ASSERT_TRUE(paste.Update(target, false, text, device));
    EXPECT_EQ(paste.displayBitmap->Get().get(), built);
    ASSERT_TRUE(paste.Update(target, true, text, device));
    EXPECT_NE(paste.displayBitmap->Get().get(), built);
    EXPECT_TRUE(text.isEmpty());

    // This also clears the caller's pointer, not only the bitmap the paste mode keeps itself.
    paste.ReleaseBitmaps();
    EXPECT_FALSE(pasted);
    EXPECT_FALSE(paste.displayBitmap);
    f.set().pasteMode = false;
}

TEST(ViewDisplayGrab, PaintViewWithCheckerAntsMaskPatternPanelAndPaste)
{
    auto& options = Property::theProp.toolOptions;
    // The background is a global option, so the old one is put back at the end of the test.
    const SIMD::Bgr24u keptBackground = options.bg.get();
    options.setBg(SIMD::Bgr24u::fromRgb(0xE0, 0xE0, 0xE0));
    DisplayFixture f(640, 400, 300, 200, D2DViewBitmap::KindPaint, 0u);
    // Half the image painted, half transparent over the checker.
    {
        // The pixels are written directly into the set's image. Each row is found through the
        // stride, since rows may be longer than the width times four bytes.
        const auto& source = f.set().image.image.source();
        for (int y = 0; y < 200; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
            for (int x = 0; x < 150; ++x)
                row[x] = 0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8 | 0x80u;
        }
    }
    f.view->SetBackgroundColor();
    // The view cannot know about pixels written behind its back, so its bitmaps are marked for
    // reloading.
    f.view->ReloadBitmaps();
    f.set().image.selection.CreateRectRgn(30, 30, 200, 120);
    f.set().maskRegion.CreateRectRgn(180, 100, 280, 180);
    // The mask is shown as a pattern fill without its outline, so the moving dashes in the picture
    // belong to the selection alone.
    f.view->maskDisplay->fillOn = true;
    f.view->maskDisplay->fillWithPattern = true;
    f.view->maskDisplay->outlineOn = false;
    // The regions were also written directly into the set, so both displays are marked as stale
    // and the next paint reads them.
    f.view->maskDisplayDirty = f.view->selectDisplayDirty = true;

    ViewBitmap source;
    // The paste layer has the size of the image and is transparent except for a blue block from
    // (60, 40) to (240, 160), which crosses the border between the painted and the empty half.
    makeImage(source, 300, 200, 0u, 1);
    {
        const auto& pixels = source.image.source();
        for (int y = 40; y < 160; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels.start() + std::ptrdiff_t(y) * pixels.strideBytes());
            for (int x = 60; x < 240; ++x)
                row[x] = 0xFF0000FFu;
        }
    }
    bool clear = false;
    f.set().workImage.CopyFrom(source, clear);
    f.set().pasteMode = true;
    const int kept = OS::Font::g_regularPoint;
    OS::Font::g_regularPoint = 9;
    std::unique_ptr<D2DBmp32> pasted;
    D2DPasteMode paste(f.owner.GetRenderTarget(), &f.data, &pasted, &f.view->scaledData, &f.view->blackMask);
    D2DViewMessage panel(f.owner.GetRenderTarget(), &f.view->scaledData, IDS_PASTE_MODE_TITLE, IDS_PASTE_MODE_TEXT);
    OS::Font::g_regularPoint = kept;
    // The paste is drawn first and the panel after it, so the message stays readable on top. The
    // paste is left out if its bitmaps could not be built.
    f.owner.after = [&](CRenderTarget* target) {
        QString text;
        bool device = false;
        if (paste.Update(target, false, text, device))
            paste.Draw(target);
        panel.UpdateLayout();
        panel.Draw(target);
    };
    const QImage frame = f.grab("paint_view_display");
    // The paste and the panel are drawn only after a successful paint of the view, so the pixel
    // checks below mean nothing without this.
    ASSERT_TRUE(f.owner.lastResult);
    EXPECT_TRUE(f.view->errors.empty());
    const QPoint o = f.origin();
    // The paste overlay at 50 % tints the image blue inside its square.
    EXPECT_GT(qBlue(frame.pixel(o.x() + 100, o.y() + 150)), 100);
    // x = 200 lies in the transparent half, which starts at 150, and inside the blue block. The
    // grey checker has equal channels, so the surplus of blue must come from the overlay.
    const QRgb overChecker = frame.pixel(o.x() + 200, o.y() + 100);
    EXPECT_GT(qBlue(overChecker), qRed(overChecker) + 60) << "over the transparent half too";
    // The checker shows in the transparent half outside the paste.
    EXPECT_NE(frame.pixel(o.x() + 260, o.y() + 10), frame.pixel(o.x() + 268, o.y() + 10));
    // The panel's yellow frame at the bottom-right corner (the default
    // panel sits at the top-left; the hint of the paste mode too).
    EXPECT_EQ(frame.pixel(11, 11) & 0xFFFFFF00u, 0xFFFFFF00u);
    // The lambda refers to the paste mode and the panel, which end before the fixture, so it is
    // removed first.
    f.owner.after = nullptr;
    f.set().pasteMode = false;
    options.setBg(keptBackground);
}
