// The eyedroppers over a real paint image and a recording view, at every
// processor level: the application pick (1594) from the shown image, and
// during a colour preview from the picture before it (mask ignored,
// transparent pixels, the image's edges); the reference view's zoom
// eyedropper (rubber band, zoom, pick into its SignalColor, pan, beeps);
// SignalColor's once-per-change notification.
#include "document_view/tool/spoit_tool.h"

#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"
#include "document_view/tool/signal_color.h"
#include "frame_window/mainframe.h"

#include "pixel_reference.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// These words hold alpha in the top byte, then red, green and blue, so red is R E0, G 60, B 70,
// the same colour as redColour below. Messages and Bgr24u values run the other way, with red in
// the low byte, so the same colour is posted as 0x7060E0.
constexpr std::uint32_t red = 0xFFE06070u;
constexpr std::uint32_t blue = 0xFF6090C0u;
constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t black = 0xFF000000u;
constexpr SIMD::Bgr24u redColour = SIMD::Bgr24u::fromRgb(0xE0, 0x60, 0x70);
constexpr SIMD::Bgr24u blueColour = SIMD::Bgr24u::fromRgb(0x60, 0x90, 0xC0);

constexpr int w = 16, h = 10;

// The wParam of 1594 for a pixel: red in the low byte.
WPARAM picked(std::uint32_t pixel) { return WPARAM((pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16); }

// Red left half, blue right half; white at (3, 3), black at (4, 3), a
// transparent 0 at (5, 3).
std::vector<std::uint32_t> picture()
{
    std::vector<std::uint32_t> pixels(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y * w + x)] = x < w / 2 ? red : blue;
    // The special pixels go in after the loop, which would otherwise overwrite them. All three lie
    // in row 3 of the red half, at indices 51, 52 and 53.
    pixels[std::size_t(3 * w + 3)] = white;
    pixels[std::size_t(3 * w + 4)] = black;
    pixels[std::size_t(3 * w + 5)] = 0;
    return pixels;
}

// The colour messages posted to the main frame while it lives.
struct PickedColours {
    PickedColours()
    {
        // The list is static so that the hook, which captures nothing, can reach it. It therefore
        // outlives each recorder, and without this clear a case would still see the colours of the
        // one before. Two recorders alive at once would share the list, and the first to go would
        // remove the other's hook.
        list().clear();
        ToolObject::frameMessageHook = [](UINT message, WPARAM wParam, LPARAM lParam) {
            EXPECT_EQ(message, UINT(WM_PICKED_COLOR));
            EXPECT_EQ(lParam, 0);
            list().push_back(wParam);
        };
    }
    ~PickedColours() { ToolObject::frameMessageHook = nullptr; }
    static std::vector<WPARAM>& list()
    {
        static std::vector<WPARAM> posted;
        return posted;
    }
};

// Keeps every notification in order, so a test sees how often a colour was signalled as well as
// which one.
struct RecordingSignal : SignalColor {
    bool OnSignalColor(const std::uint32_t& colour) override
    {
        signalled.push_back(colour);
        return true;
    }
    std::vector<std::uint32_t> signalled;
};

} // namespace

TEST(SpoitTool, AClickPostsTheShownColourAndADragPicksNothing)
{
    struct Case {
        const char* what;
        SIMD::PointF at;
        // The offset of the release from the press in window points. The image point stays the
        // same, so the drag row ends on the pixel it began on and still must post nothing.
        SIMD::PointF windowMove;
        std::optional<WPARAM> posted;
    };
    // The white row moves 9 on both axes, about 12.7 in a straight line, and still counts as a
    // click, while 10 on one axis is a drag. The threshold thus applies to each axis and not to
    // the distance.
    const Case cases[] = {
        {"red", {2.5f, 6.5f}, {0.0f, 0.0f}, picked(red)},
        {"white is a colour", {3.5f, 3.5f}, {9.0f, 9.0f}, picked(white)},
        {"black is a colour", {4.2f, 3.9f}, {0.0f, 0.0f}, picked(black)},
        {"the last column and row", {float(w) - 0.5f, float(h) - 0.5f}, {0.0f, 0.0f}, picked(blue)},
        {"a drag", {2.5f, 6.5f}, {10.0f, 0.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the fixture and the tool so that it is destroyed after them and restores
        // the settings last.
        ToolSettingsGuard guard;
        PickedColours posted;
        PaintToolFixture f(1, w, h, picture());
        f.view->scaledData.SetImageSize(w, h);
        CRgn region;
        SpoitTool tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(tool.GetToolKind(), 2u);
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), 32866);
        f.press(tool, c.at);
        f.releaseMovedBy(tool, c.at, c.windowMove);
        // Comparing the whole list also catches a colour posted twice, for example on both press
        // and release.
        EXPECT_EQ(posted.list(), c.posted ? std::vector<WPARAM>{*c.posted} : std::vector<WPARAM>{});
        EXPECT_EQ(f.beeps(), 0);
        EXPECT_EQ(f.steps(), 0);
    }
}

TEST(SpoitTool, DuringAPreviewItPicksThePictureBeforeItWhateverTheSelection)
{
    struct Case {
        const char* what;
        bool replace;
        SIMD::PointF at;
        SIMD::Bgr24u transparent;
        std::optional<WPARAM> posted;
    };
    const SIMD::Bgr24u none = SIMD::Bgr24u::none();
    // The selection made below covers columns and rows 0 to 3, so the first row clicks inside it
    // and the extract row at (12, 8) outside. On the 16 x 10 image x = 15.9 is still column 15,
    // while x = 16.1 or y = 10 has no pixel. The pixel at (5, 3) is 0: it posts 0 when no
    // transparent colour is set, otherwise that colour.
    const Case cases[] = {
        {"replace: red before the preview", true, {1.5f, 1.5f}, none, picked(red)},
        {"extract: outside the selection", false, {12.5f, 8.5f}, none, picked(blue)},
        {"the last column and row", true, {float(w) - 0.1f, float(h) - 0.1f}, none, picked(blue)},
        {"right of the image", true, {float(w) + 0.1f, 2.5f}, none, std::nullopt},
        {"below the image", false, {2.5f, float(h)}, none, std::nullopt},
        {"transparent, no transparent colour: black", true, {5.5f, 3.5f}, none, 0u},
        {"transparent: the transparent colour", true, {5.5f, 3.5f}, blueColour, WPARAM(blueColour.value)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        PickedColours posted;
        PaintToolFixture f(1, w, h, picture());
        // Loading a paint image sets the transparent colour: the case's comes after.
        transparentColor = c.transparent;
        D2DViewBitmap& set = f.set();
        // The preview has to begin before the colours are replaced below, because the pick must
        // return the picture as it was at this point. The flag belongs to the image set; the tool
        // has its own pair, set further down.
        set.BeginPreview(c.replace ? set.replacePreview : set.extractPreview);
        ASSERT_TRUE(c.replace ? set.replacePreview : set.extractPreview);
        // The preview turns every red pixel blue in the shown image.
        const PaintReplaceColors::ReplaceTable table{{redColour, blueColour}};
        // This call writes to the image in spite of its name, and a valid rectangle means that
        // pixels changed. From here on the shown image has blue at (1, 1), so a pick of red there
        // can come just from the earlier picture.
        ASSERT_TRUE(PaintReplaceColors::FindColorsRect(f.image(), table).isValid());
        f.image().SelectRect(SIMD::Rect(0, 0, 3, 3), RegionReplace);
        CRgn region;
        SpoitTool tool(f.view.get(), &f.data, &region);
        tool.replacePreview = c.replace;
        tool.extractPreview = !c.replace;
        ASSERT_TRUE(f.attach(tool));
        f.click(tool, c.at, c.at);
        EXPECT_EQ(posted.list(), c.posted ? std::vector<WPARAM>{*c.posted} : std::vector<WPARAM>{});
        EXPECT_EQ(f.beeps(), c.posted ? 0 : 1);
    }
    // Without the preview flags the same click reads the shown image.
    ToolSettingsGuard guard;
    PickedColours posted;
    PaintToolFixture f(1, w, h, picture());
    f.view->scaledData.SetImageSize(w, h);
    // The set is in preview but the tool's own flags stay off. The pick then gives the replaced
    // blue, which shows that the tool's flags choose the source.
    f.set().BeginPreview(f.set().replacePreview);
    PaintReplaceColors::FindColorsRect(f.image(), {{redColour, blueColour}});
    CRgn region;
    SpoitTool tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    f.click(tool, {1.5f, 1.5f}, {1.5f, 1.5f});
    EXPECT_EQ(posted.list(), std::vector<WPARAM>{picked(blue)});
}

TEST(SpoitZoomTool, RubberBandZoomPickPanAndBeeps)
{
    // A 200 x 100 image fitted at scale 2 in a 400 x 200 client: window
    // coordinates are twice the image's.
    struct Case {
        const char* what;
        bool zoomedIn;
        bool withReceiver;
        bool leftover;
        // Both are image points. The fixture doubles them for the window, so the drag from (30.5,
        // 5.5) to (34, 9) moves 7 window units per axis and stays a click, while 10.2 to 59.5
        // moves 98.6.
        SIMD::PointF press, dragTo;
        bool bandAfterDrag;
        bool zoomed;
        std::optional<std::uint32_t> signalled;
        int beeps;
    };
    const Case cases[] = {
        {"a drag at fit scale shows the band and the release zooms",
         false,
         true,
         false,
         {10.2f, 20.7f},
         {59.5f, 39.5f},
         true,
         true,
         std::nullopt,
         0},
        {"a press hides leftover rectangles",
         false,
         true,
         true,
         {10.2f, 20.7f},
         {10.2f, 20.7f},
         false,
         false,
         0x7060E0u,
         0},
        {"below the threshold it picks", false, true, false, {30.5f, 5.5f}, {34.0f, 9.0f}, false, false, 0xC09060u, 0},
        {"zoomed in, a drag pans", true, true, false, {10.2f, 20.7f}, {59.5f, 39.5f}, false, false, std::nullopt, 0},
        {"no receiver beeps", false, false, false, {30.5f, 5.5f}, {30.5f, 5.5f}, false, false, std::nullopt, 1},
        {"outside the image beeps", true, true, false, {201.0f, 5.5f}, {201.0f, 5.5f}, false, false, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        // Columns 0 to 29 are red and the rest blue, so a pick at x = 10 signals 0x7060E0 and one
        // at x = 30 or 34 signals 0xC09060.
        std::vector<std::uint32_t> pixels(200 * 100, blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 30; ++x)
                pixels[std::size_t(y * 200 + x)] = red;
        PaintToolFixture f(1, 200, 100, pixels);
        D2DScaledBitmapData& d = f.view->scaledData;
        d.SetImageSize(200, 100);
        d.clientSize = SIMD::SizeF(400.0f, 200.0f);
        d.clientCentre = SIMD::PointF(200.0f, 100.0f);
        d.minZoom = 0.01f;
        d.maxZoom = 100.0f;
        d.SetScaleValue(2.0f);
        // With the view centred on image point (100, 50), window x is (x - 100) * 2 + 200 = 2x,
        // and y works out likewise. The windowScale set below must agree with this, or the two
        // points of an event would contradict each other.
        d.scrollPos = SIMD::PointF(100.0f, 50.0f);
        f.windowScale = 2.0f;

        std::uint8_t zoomedIn = c.zoomedIn ? 1 : 0;
        std::uint8_t band = c.leftover ? 1 : 0;
        D2D1_RECT_F dragRect = c.leftover ? D2D1_RECT_F{1, 2, 3, 4} : D2D1_RECT_F{};
        D2D1_RECT_F zoomRect = dragRect;
        RecordingSignal signal;
        CRgn region;
        SpoitZoomTool tool(f.view.get(), &f.data, &region);
        // The tool reads and writes these locals through the pointers, so they are declared before
        // it and outlive it.
        tool.SetLinks(&zoomedIn, &band, &dragRect, &zoomRect, c.withReceiver ? &signal : nullptr);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(tool.GetToolKind(), 5u);
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), -1);

        f.press(tool, c.press);
        EXPECT_EQ(band, 0) << "a press starts hidden";
        EXPECT_EQ(dragRect.right, 0.0f);
        f.drag(tool, c.dragTo);
        EXPECT_EQ(band, c.bandAfterDrag ? 1 : 0);
        if (c.bandAfterDrag) {
            // The band on pixel centres: image (10.5, 20.5)..(60.5, 40.5).
            EXPECT_EQ(dragRect.left, 21.0f);
            EXPECT_EQ(dragRect.top, 41.0f);
            // The drag ends in column 59 and the far edge lies one pixel further, at 60.5, which
            // is 121 in the window. The near edge is the centre of the pressed pixel: 10.5 * 2 =
            // 21.
            EXPECT_EQ(dragRect.right, 121.0f);
            EXPECT_EQ(dragRect.bottom, 81.0f);
            // A zoom to it at the view's aspect shows (15.5, 20.5)..(55.5, 40.5).
            EXPECT_EQ(zoomRect.left, 31.5f);
            // The band is 50 x 20 image units. The height fills the client at 200 / 20 = 10, where
            // the width shows 400 / 10 = 40 units, so the sides are cropped around the middle.
            // Each edge sits half a window unit past twice its image value: 15.5 * 2 + 0.5 = 31.5.
            EXPECT_EQ(zoomRect.top, 41.5f);
            EXPECT_EQ(zoomRect.right, 111.5f);
            EXPECT_EQ(zoomRect.bottom, 81.5f);
            EXPECT_GT(f.view->redraws, 0);
            EXPECT_EQ(tool.normalCursor->hotSpot(), tool.zoomCursor.hotSpot()) << "the magnifier";
        }
        if (c.zoomedIn && c.dragTo.x() != c.press.x()) {
            EXPECT_EQ(tool.handState, HandArmed) << "the drag became a hand drag";
        }
        f.release(tool, c.dragTo);
        EXPECT_EQ(band, 0);
        EXPECT_EQ(dragRect.left, 0.0f);
        EXPECT_EQ(zoomRect.right, 0.0f);
        if (c.zoomed) {
            EXPECT_FLOAT_EQ(d.scale, 10.0f);
            // The new centre is the middle of the whole-pixel band from (10, 20) to (60, 40),
            // without the half pixel that the drawn rectangles carry.
            EXPECT_FLOAT_EQ(d.scrollPos.x(), 35.0f);
            EXPECT_FLOAT_EQ(d.scrollPos.y(), 30.0f);
        } else {
            EXPECT_FLOAT_EQ(d.scale, 2.0f);
        }
        EXPECT_EQ(signal.signalled,
                  c.signalled ? std::vector<std::uint32_t>{*c.signalled} : std::vector<std::uint32_t>{});
        EXPECT_EQ(f.beeps(), c.beeps);
    }
}

TEST(SpoitZoomTool, CancelHidesTheBandAndMissingLinksLeaveTheViewAlone)
{
    ToolSettingsGuard guard;
    PaintToolFixture f(1, 40, 30, std::vector<std::uint32_t>(40 * 30, red));
    std::uint8_t zoomedIn = 0, band = 0;
    D2D1_RECT_F dragRect{}, zoomRect{};
    CRgn region;
    SpoitZoomTool tool(f.view.get(), &f.data, &region);
    // The missing receiver matters to a pick alone; the band still appears, as the assertion after
    // the drag shows.
    tool.SetLinks(&zoomedIn, &band, &dragRect, &zoomRect, nullptr);
    ASSERT_TRUE(f.attach(tool));
    f.press(tool, {2.5f, 2.5f});
    f.drag(tool, {30.5f, 20.5f});
    ASSERT_EQ(band, 1);
    tool.Cancel();
    EXPECT_EQ(band, 0);
    EXPECT_EQ(dragRect.right, 0.0f);
    EXPECT_EQ(tool.normalCursor->hotSpot(), tool.spoitCursor.hotSpot()) << "the eyedropper";

    // Without links a drag is the base tool's (a hand drag) and a click
    // without a receiver beeps.
    CRgn region2;
    SpoitZoomTool bare(f.view.get(), &f.data, &region2);
    ASSERT_TRUE(f.attach(bare));
    f.press(bare, {2.5f, 2.5f});
    f.drag(bare, {30.5f, 20.5f});
    EXPECT_EQ(bare.handState, HandArmed);
    f.release(bare, {30.5f, 20.5f});
    f.click(bare, {2.5f, 2.5f}, {2.5f, 2.5f});
    // The count runs from the start of the fixture, so it also shows that neither the cancelled
    // band nor the hand drag beeped.
    EXPECT_EQ(f.beeps(), 1);
}

TEST(SignalColor, ARepeatedColourIsSignalledOnce)
{
    RecordingSignal signal;
    // The set top byte makes the initial value differ from black, 0x000000. The first SetColor
    // with black is therefore a change and is signalled.
    EXPECT_EQ(signal.GetColor(), 0xFF000000u) << "no colour at first";
    // Five calls give three notifications: the second and fourth repeat the current colour.
    // SetColor still returns true for them, so its result doesn't tell whether a notification went
    // out.
    for (const std::uint32_t colour : {0x000000u, 0x000000u, 0x7060E0u, 0x7060E0u, 0x000000u})
        EXPECT_TRUE(signal.SetColor(colour));
    EXPECT_EQ(signal.signalled, (std::vector<std::uint32_t>{0x000000u, 0x7060E0u, 0x000000u}));
}
