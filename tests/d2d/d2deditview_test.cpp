// The editing layer in a test owner window over real image sets,
// offscreen: the image states 3 to 7 and the shown kind's outlines and
// rules in each, Esc and the paste mode, the fill colour of the outline,
// the eraser's and pencil's paint colour, the display resources, the brush
// buttons, the transfer paste refusals, and the hover overlay grabbed to
// PNG.
#include "d2d/d2dresource/d2deditview.h"
#include "d2d/d2dwnd.h"
#include "support/recording_cmd_ui.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/render_target.h"
#include "afx/wnd/wnd.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tool/paint_tool/line_tool/toolpaintline.h"
#include "document_view/tool/toolobject.h"
#include "support/image_set_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <array>
#include <string>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// A tool of a given kind that reports a shape region when it has one.
class ShapeTool : public ToolObject {
public:
    ShapeTool(D2DView* view, D2DViewData* data, ToolKind toolKind) : ToolObject(view, data, nullptr), kind(toolKind) {}
    ToolKind GetToolKind() const override { return kind; }
    // Worked out from the current kind, so a test that changes kind on an installed tool also
    // changes whether it counts as a pen tool.
    bool IsPenTool() const override { return (kind & ToolKinds::PenFamily) != 0; }
    // Builds the union of the rectangles in shape. With no rectangles it returns false and leaves
    // the region untouched, which is how the tool says that there is nothing to outline.
    bool MakeShapeRegion(CRgn& region) override
    {
        if (shape.empty())
            return false;
        // The first rectangle creates the region, because CombineRgn needs an existing one as its
        // target; the others are merged into it one by one.
        region.CreateRectRgn(shape.front().left(), shape.front().top(), shape.front().right(), shape.front().bottom());
        for (std::size_t i = 1; i < shape.size(); ++i) {
            CRgn part;
            part.CreateRectRgn(shape[i].left(), shape[i].top(), shape[i].right(), shape[i].bottom());
            region.CombineRgn(&region, &part, RGN_OR);
        }
        return true;
    }
    bool IsOutlinePreview() const override { return outlineOnly; }
    // Public so that a test can turn the installed tool into another kind between two grabs,
    // without attaching a new one.
    ToolKind kind;
    std::vector<SIMD::Rect> shape;
    bool outlineOnly = false;
};

using RecordingUI = Kestrova::Test::RecordingUI;

class TestOwner : public D2DWnd {
public:
    // Keeps the result of the last draw, so a test can grab the window and then ask whether the
    // view really drew. Without a view it is false.
    void Draw(CRenderTarget* target) override { lastResult = view != nullptr && view->OnDraw2D(target); }
    D2DView* view = nullptr;
    bool lastResult = false;
};

// An editing view of a cut's image (kind 0 line, 1 paint, 2 cel) or of a
// file outside any cut (3), shown in an owner window.
struct EditFixture {
    // value is the pixel value the image is filled with, and w and h are the window size. Tests
    // that compare pixels rely on the 60 x 40 image and the 240 x 180 default window for their
    // coordinates.
    explicit EditFixture(std::int32_t kind, std::uint32_t value = 0xFFFFFFFFu, int w = 240, int h = 180)
    {
        // Cel images are TIFF files of the cut.
        const QString name = kind == 2 ? u"A_0001.tif"_qs : u"A_0001.png"_qs;
        const fos::wpath_class path = kind == 0   ? cut.line(name)
                                      : kind == 1 ? cut.paint(name)
                                      : kind == 2 ? cut.cel(name)
                                                  : cut.other(name);
        writeImage(path, kind == 2 ? 3 : kind, 60, 40, value);
        EXPECT_TRUE(data.LoadImage(path));
        EXPECT_TRUE(owner.CreateEx(new QWidget));
        owner.widget()->resize(w, h);
        owner.widget()->show();
        QCoreApplication::processEvents();
        view = std::make_unique<D2DEditView>(&owner, &data, true);
        // From here on a paint of the window reaches the view, so this comes after the view is
        // built and before it is initialised.
        owner.view = view.get();
        view->Initialize();
        view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f);
        // Set by hand, so that the tests do not depend on the window gaining focus. SetPaintColor
        // refuses a colour while this is false.
        view->isActive = true;
    }
    // The view lets go first, while window, data and tool are alive; then the tool is deleted, and
    // the owner drops its pointer so that a paint during DestroyWindow finds no view.
    ~EditFixture()
    {
        view->OnDestroy();
        delete std::exchange(view->currentTool, nullptr);
        owner.view = nullptr;
        owner.DestroyWindow();
    }
    // The view's currentTool takes over the tool and deletes it on the next install or at the end.
    // Callers get a borrowed pointer to change its kind and shape.
    ShapeTool* install(ToolKind kind)
    {
        auto made = std::make_unique<ShapeTool>(view.get(), &data, kind);
        ShapeTool* tool = made.get();
        delete view->currentTool;
        view->currentTool = made.release();
        EXPECT_TRUE(tool->Attach(view.get(), data.currentSet().kind == D2DViewBitmap::KindLine));
        return tool;
    }
    // Renders the window at once and returns the frame as ARGB32, so pixels can be compared with
    // literals such as 0xFFFFFFFF. The PNG in the temporary folder is for looking at; a later grab
    // of the same name replaces it.
    QImage grab(const char* name)
    {
        const QImage image = owner.widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-edit-grabs");
        QDir().mkpath(dir);
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        return image;
    }
    D2DViewBitmap& set() { return data.currentSet(); }
    ErrorWatch errors;
    CutFixture cut;
    D2DViewData data{false};
    TestOwner owner;
    std::unique_ptr<D2DEditView> view;
};

// Restores the tool options' colour mode and paint colour.
struct OptionsGuard {
    // Runs on every way out of a test, including a failed ASSERT. The tests declare the guard
    // before their fixture, so the options are put back after the view is gone.
    ~OptionsGuard()
    {
        options.mode.set(mode);
        options.paint.set(paint);
        options.select.set(select);
    }
    // Must stay the first member: the three saved values below are read through it when the guard
    // is built.
    Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    std::int32_t mode = options.mode.get();
    SIMD::Bgr24u paint = options.paint.get();
    SIMD::Bgr24u select = options.select.get();
};

} // namespace

TEST(EditView, ImageStatesOfTheEditingVariants)
{
    OptionsGuard guard;
    struct Case {
        std::int32_t kind;
        bool editable;
        bool pasteLayer;
        std::int32_t mode;
        ToolKind tool; // 0 none
        std::int32_t state;
    };
    // Without special conditions the state equals the kind. A read-only paint image falls to 3
    // with no tool or a paint tool, but keeps 1 with RgnLosso. Mode 2 turns a line image into 4
    // and mode 1 a paint image into 5, while the other pairing changes nothing. A paste layer
    // makes them 6 and 7, but on a read-only set the wand still gives 5. Kind 3 stays 3
    // throughout.
    const Case cases[] = {
        {0, true, false, 0, 0, 0},
        {1, true, false, 0, 0, 1},
        {2, true, false, 0, 0, 2},
        {3, true, false, 0, 0, 3},
        {1, false, false, 0, 0, 3},
        {1, false, false, 0, ToolKinds::PaintBucket, 3},
        {1, false, false, 0, ToolKinds::RgnLosso, 1},
        {0, false, false, 0, ToolKinds::RgnRect, 0},
        {0, true, false, 2, 0, 4},
        {0, true, false, 1, 0, 0},
        {1, true, false, 1, 0, 5},
        {1, true, false, 2, 0, 1},
        {0, true, true, 2, 0, 6},
        {1, true, true, 1, 0, 7},
        {1, false, true, 1, ToolKinds::RgnWand, 5},
        {3, true, true, 0, ToolKinds::RgnRect, 3},
    };
    for (const Case& c : cases) {
        EditFixture f(c.kind);
        if (c.tool != 0)
            f.install(c.tool);
        // Applied after the tool is installed, so the state has to come from the set as it is when
        // asked.
        f.set().readOnly = !c.editable;
        // The paste layer (workImage in the paste mode); a paint image's
        // unfiltered copy beside it changes nothing.
        makeImage(f.set().pasteImage, 8, 8, 0xFF000000u);
        if (c.pasteLayer) {
            // The layer and the flag are set together, since the cases treat a paste as both.
            makeImage(f.set().workImage, 8, 8, 0xFF000000u);
            f.set().pasteMode = true;
        }
        guard.options.mode.set(c.mode);
        EXPECT_EQ(f.view->GetImageState(), c.state)
            << "kind " << c.kind << " editable " << c.editable << " paste " << c.pasteLayer << " mode " << c.mode
            << " tool " << std::hex << c.tool;
    }
}

// In every editing state the view keeps to the shown kind: a line or paint
// image draws its mask outline and its selection outline (grabbed, around
// each area), counts their resources, takes its kind's black mask and
// checker colours and sets its kind's canvas.
TEST(EditView, EditingStatesKeepTheOutlinesAndTheKindsRules)
{
    OptionsGuard guard;
    // These globals and the background are not covered by OptionsGuard, which restores the mode,
    // the paint colour and the selection colour, so they are saved here and put back at the end.
    auto& sync = Property::theProp.mainSection.blackMaskSync;
    const bool syncWas = sync.get();
    const std::array<bool, 4> masksWere = blackMaskByKind;
    const SIMD::Bgr24u backgroundWas = guard.options.bg.get();
    // A fixed background keeps the checker colours independent of the stored options.
    guard.options.setBg(SIMD::Bgr24u::fromRgb(0x60, 0x70, 0x80));
    struct Case {
        std::int32_t kind;
        bool editable;
        bool pasteLayer;
        std::int32_t mode;
        std::int32_t state;
    };
    const Case cases[] = {
        {0, true, false, Property::ToolOptionsSection::ModeTransparent, 4},
        {1, true, false, Property::ToolOptionsSection::ModeTraceLine, 5},
        {0, true, true, 0, 6},
        {1, true, true, 0, 7},
        {0, false, false, 0, 3},
        {1, false, false, 0, 3},
        {1, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        // Adds the state and kind to every failure message of this round, since the checks below
        // do not name them.
        SCOPED_TRACE(testing::Message() << "state " << c.state << " kind " << c.kind);
        EditFixture f(c.kind);
        f.set().readOnly = !c.editable;
        f.set().hasTransparency = true;
        if (c.pasteLayer) {
            makeImage(f.set().workImage, 8, 8, 0xFF000000u);
            f.set().pasteMode = true;
        }
        guard.options.mode.set(c.mode);
        // Everything after this depends on the state under test, so a wrong one ends the test
        // here.
        ASSERT_EQ(f.view->GetImageState(), c.state);
        // The set was changed directly, so the view's bitmaps are rebuilt before the reference
        // frame is taken.
        f.view->ReloadBitmaps();
        // Taken while both regions are still empty, so any later difference near their borders
        // comes from the outlines.
        const QImage plain = f.grab("editing_state_plain");
        // QRect's right() is the last column inside, while a region's right edge is excluded,
        // hence the + 1 below: 5 with width 20 gives right() 24 and a region edge of 25. The two
        // areas do not touch, so their outlines can be counted apart.
        const QRect selection(5, 5, 20, 15), mask(34, 20, 16, 14);
        f.set().image.selection.CreateRectRgn(selection.left(), selection.top(), selection.right() + 1,
                                              selection.bottom() + 1);
        f.set().maskRegion.CreateRectRgn(mask.left(), mask.top(), mask.right() + 1, mask.bottom() + 1);
        // The regions were written behind the view's back, so both displays are told to rebuild
        // before the next draw.
        f.view->maskDisplayDirty = f.view->selectDisplayDirty = true;
        const QImage frame =
            f.grab(("editing_state_" + std::to_string(c.state) + "_kind_" + std::to_string(c.kind)).c_str());
        ASSERT_TRUE(f.owner.lastResult);
        // Each region is a single rectangle, so one closed figure is expected for it.
        EXPECT_EQ(f.view->maskDisplay->OutlineFigureCount(), 1);
        EXPECT_EQ(f.view->selectDisplay->OutlineFigureCount(), 1);
        // Pixels changed on the border of each area, in client pixels.
        const D2D1_MATRIX_3X2_F& t = f.view->scaledData.imageToClient;
        // Maps the area to the window with scale and offset, then counts the changed pixels in a
        // band reaching 2 pixels to either side of its edge. A fill inside the area would not
        // count, so the number stands for the outline.
        const auto changedOnBorder = [&](const QRect& area) {
            const QRectF client(t._31 + area.left() * t._11, t._32 + area.top() * t._22, area.width() * t._11,
                                area.height() * t._22);
            int changed = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const bool nearEdge = QRectF(client.adjusted(-2, -2, 2, 2)).contains(x, y) &&
                                          !QRectF(client.adjusted(2, 2, -2, -2)).contains(x, y);
                    // A bool adds 0 or 1 here, so this counts the pixels that are in the band and
                    // differ.
                    changed += nearEdge && frame.pixel(x, y) != plain.pixel(x, y);
                }
            return changed;
        };
        EXPECT_GT(changedOnBorder(mask), 20) << "the mask outline";
        EXPECT_GT(changedOnBorder(selection), 20) << "the selection outline";

        // The outlines' resources are counted (the bitmap is built).
        EXPECT_EQ(f.view->D2DToolView::CountDisplayResources(),
                  f.view->selectDisplay->CountResources() + (c.editable ? f.view->maskDisplay->CountResources() : 0u));

        // The black mask by the kind: taken up with the sync on, and the
        // synchronised toggle writes the kind's entry.
        sync.set(true);
        // With all entries off except that of the shown kind, the view can pick up true from
        // nowhere else in the table.
        blackMaskByKind = {false, false, false, false};
        blackMaskByKind[std::size_t(c.kind)] = true;
        // Starts as the opposite of the table entry, so the geometry update has to change it.
        f.view->blackMask = false;
        EXPECT_TRUE(f.view->UpdateImageGeometry());
        EXPECT_TRUE(f.view->blackMask);
        f.view->ToggleBlackMask();
        // The toggle switches the mask off again and writes that into its own entry; a write to
        // another kind would leave a true behind.
        EXPECT_EQ(blackMaskByKind, (std::array<bool, 4>{false, false, false, false}));

        // The checker: one plain colour for a line image, two shades else.
        f.view->SetBackgroundColor();
        EXPECT_EQ(f.view->backgroundColor1 == f.view->backgroundColor2, c.kind == D2DViewBitmap::KindLine);

        // The canvas of the kind.
        guard.options.setCanvas(Property::ToolOptionsSection::CanvasOther);
        f.view->SetEditState(true);
        // The canvas was set to a third value before, so reaching the expected one proves that
        // SetEditState wrote it.
        EXPECT_EQ(guard.options.canvas.get(), c.kind == D2DViewBitmap::KindLine
                                                  ? Property::ToolOptionsSection::CanvasLine
                                                  : Property::ToolOptionsSection::CanvasPaint);
        // Leaves the paste mode before the fixture takes the view apart.
        f.set().pasteMode = false;
    }
    sync.set(syncWas);
    blackMaskByKind = masksWere;
    guard.options.setBg(backgroundWas);
}

// Esc ends the paste mode whenever the set is in it, also without a tool
// (the paste must never be left without a way out); otherwise it goes on.
TEST(EditView, EscEndsThePasteModeWithOrWithoutATool)
{
    // The same steps run twice, since the way out must not depend on currentTool being set.
    for (const bool withTool : {false, true}) {
        EditFixture f(1);
        if (withTool)
            f.install(ToolKinds::PaintBucket);
        // 27 is the virtual key code of Esc. A true result from PreTranslateMessage means that the
        // message was consumed.
        MSG esc{f.owner.GetSafeHwnd(), WM_KEYDOWN, 27, 0, 0, {}};
        EXPECT_FALSE(f.view->PreTranslateMessage(&esc)) << "not in paste mode: not consumed";
        f.set().pasteMode = true;
        EXPECT_TRUE(f.view->PreTranslateMessage(&esc));
        EXPECT_FALSE(f.set().pasteMode);
        MSG other{f.owner.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
        // The mode was just ended by Esc, so it is switched on again to show that another key
        // neither ends it nor is consumed.
        f.set().pasteMode = true;
        EXPECT_FALSE(f.view->PreTranslateMessage(&other));
        EXPECT_TRUE(f.set().pasteMode);
        f.set().pasteMode = false;
    }
}

TEST(EditView, FillColourFollowsThePaintColour)
{
    OptionsGuard guard;
    struct Case {
        std::int32_t kind;
        SIMD::Bgr24u paint;
        std::array<float, 4> fill;
    };
    // The channels are divided by 255, so 51 becomes 0.2. The last value is the opacity, 0.2 for a
    // line image and 0.5 for a paint image. No colour gives black at the same 0.5.
    const Case cases[] = {
        {0, SIMD::Bgr24u::fromRgb(255, 0, 51), {1.0f, 0.0f, 0.2f, 0.2f}},
        {1, SIMD::Bgr24u::fromRgb(255, 0, 51), {1.0f, 0.0f, 0.2f, 0.5f}},
        {1, SIMD::Bgr24u::none(), {0.0f, 0.0f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        EditFixture f(c.kind);
        // Checked before the property is written, so this is the view's initial colour and not a
        // paint colour.
        EXPECT_EQ(f.view->fillColor, (std::array<float, 4>{0x1E / 255.0f, 0x90 / 255.0f, 1.0f, 0.5f}))
            << "before the first refresh";
        guard.options.paint.set(c.paint);
        f.view->RefreshPaintColor();
        EXPECT_EQ(f.view->fillColor, c.fill) << c.kind;
    }
}

TEST(EditView, TheEraserTakesThePaintColourAsItsSelectionColour)
{
    OptionsGuard guard;
    EditFixture f(1);
    const SIMD::Bgr24u colour = SIMD::Bgr24u::fromRgb(10, 20, 30);
    // Tried before a tool is installed, so the refusal does not come from the eraser.
    f.view->isActive = false;
    EXPECT_FALSE(f.view->SetPaintColor(colour)) << "not in edit state";
    f.view->isActive = true;
    f.install(ToolKinds::PaintEraser);
    // A value unlike the new colour, so a mistaken write to the paint colour would show.
    guard.options.paint.set(SIMD::Bgr24u::fromRgb(1, 1, 1));
    EXPECT_TRUE(f.view->SetPaintColor(colour));
    EXPECT_EQ(guard.options.select.get(), colour);
    EXPECT_EQ(guard.options.paint.get(), SIMD::Bgr24u::fromRgb(1, 1, 1)) << "the paint colour stays";
    // True means that something changed, so the same colour a second time gives false.
    EXPECT_FALSE(f.view->SetPaintColor(colour)) << "unchanged";
}

TEST(EditView, AWritableSetCountsThePastedImage)
{
    EditFixture f(1);
    D2DEditView& view = *f.view;
    // The qualified call skips the override and gives the base count, so the test pins down the 8
    // that the editing view adds and not the total, which may vary.
    EXPECT_EQ(view.CountDisplayResources(), view.D2DToolView::CountDisplayResources() + 8);
    f.set().readOnly = true;
    EXPECT_EQ(view.CountDisplayResources(), view.D2DToolView::CountDisplayResources());
}

TEST(EditView, BrushButtonsOfThePaintView)
{
    OptionsGuard guard;
    struct Case {
        bool editable;
        std::int32_t mode;
        ToolKind tool;
        bool solidEnabled;
        int solidChecked;
        bool pencilEnabled;
        int pencilChecked;
    };
    // The solid brush button needs mode 0 and the pencil button mode 1, both on a writable set.
    // The check follows the tool but not on a disabled button: the first row has PaintSolidBrush
    // installed and still expects 0. The bucket row shows an enabled button without a check.
    const Case cases[] = {
        {false, 0, ToolKinds::PaintSolidBrush, false, 0, false, 0},
        {true, 0, ToolKinds::PaintSolidBrush, true, 1, false, 0},
        {true, 1, ToolKinds::PaintTracePen, false, 0, true, 1},
        {true, 1, ToolKinds::PaintBucket, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        EditFixture f(1);
        f.install(c.tool);
        f.set().readOnly = !c.editable;
        guard.options.mode.set(c.mode);
        RecordingUI solid, pencil;
        f.view->OnUpdateSolidBrush(&solid);
        f.view->OnUpdateTracePen(&pencil);
        EXPECT_EQ(solid.enabled, c.solidEnabled);
        EXPECT_EQ(solid.checked, c.solidChecked);
        EXPECT_EQ(pencil.enabled, c.pencilEnabled);
        EXPECT_EQ(pencil.checked, c.pencilChecked);
    }
}

TEST(EditView, TransferPasteRefusedWithoutAToolAndForTheEraserAndMask)
{
    // Kind 0 stands for no tool and skips the install.
    for (const ToolKind kind : {ToolKind(0), ToolKinds::PaintEraser, ToolKinds::MaskTool}) {
        EditFixture f(1);
        if (kind != 0)
            f.install(kind);
        // Makes the paste fit, so that the tool is the one remaining reason for the refusal.
        f.set().pasteFits = true;
        f.view->OnPasteTransfer();
        EXPECT_FALSE(f.set().pasteMode);
        RecordingUI ui;
        // Set to the opposite of the expected result, so the update must write it.
        ui.enabled = true;
        f.view->OnUpdatePasteTransfer(&ui);
        EXPECT_FALSE(ui.enabled);
        EXPECT_EQ(ui.checked, 0);
    }
}

// The brush circle around the pointer: the pencil's own diameter, two
// rings of three and one window pixels; nothing without hover.
TEST(EditView, BrushCircleGrabbed)
{
    OptionsGuard guard;
    auto& diameter = Property::theProp.toolOptions.pencilDiameter;
    // OptionsGuard does not cover the pencil diameter, so it is kept here and put back at the end.
    const float keptDiameter = diameter.get();
    EditFixture f(1, 0xFFFFFFFFu, 240, 180);
    // Image point (30, 20) is the middle of the 60 x 40 image and lands on the middle of the 240 x
    // 180 window, (120, 90). The pointer is placed on the same point below.
    f.view->SetScale(SIMD::PointF(30, 20), 2.0f, false, false);
    ShapeTool* tool = f.install(ToolKinds::PaintPencil);
    tool->currentImagePoint = SIMD::PointF(30, 20);
    diameter.set(10.0f);
    f.view->hovering = false;
    // The reference frame: the tool and pointer are already in place and hovering alone is off.
    const QImage none = f.grab("circle_none");
    EXPECT_EQ(f.view->circleDiameter, 0.0f);
    f.view->hovering = true;
    f.view->Invalidate();
    const QImage circle = f.grab("circle");
    ASSERT_TRUE(f.owner.lastResult);
    EXPECT_FLOAT_EQ(f.view->circleDiameter, 10.0f);
    EXPECT_FLOAT_EQ(f.view->circleRadius, 5.0f);
    // Line widths are kept in image units, so they are divided by the scale: at scale 2, 1 window
    // pixel is 0.5 and 3 are 1.5.
    EXPECT_FLOAT_EQ(f.view->innerCircleWidth, 0.5f);
    EXPECT_FLOAT_EQ(f.view->outerCircleWidth, 1.5f);
    // The ring at 5 image pixels = 10 window pixels from the centre.
    const QPoint centre(120, 90);
    int ring = 0;
    // The outer ring is 3 pixels wide around radius 10, so it covers about 8.5 to 11.5 pixels from
    // the centre; 13 to each side takes it in with some room.
    for (int dx = -13; dx <= 13; ++dx) {
        ring += circle.pixel(centre.x() + dx, centre.y()) != none.pixel(centre.x() + dx, centre.y()) ? 1 : 0;
    }
    EXPECT_GE(ring, 2) << "the ring crosses the row on both sides";
    EXPECT_EQ(circle.pixel(centre), none.pixel(centre)) << "the centre stays clear";

    // Another pen tool takes the pen width; a zoom change only recomputes
    // the widths.
    tool->kind = ToolKinds::PaintSolidBrush;
    f.view->SetScale(SIMD::PointF(30, 20), 4.0f, false, false);
    f.grab("circle_brush");
    EXPECT_FLOAT_EQ(f.view->circleDiameter, float(guard.options.penWidth.get()));
    // One window pixel at scale 4 is a quarter of an image pixel.
    EXPECT_FLOAT_EQ(f.view->innerCircleWidth, 0.25f);
    // The kind is changed on the installed tool, so the view has to look at it again on the next
    // draw and clear the old diameter.
    tool->kind = ToolKinds::PaintBucket;
    f.grab("circle_bucket");
    EXPECT_EQ(f.view->circleDiameter, 0.0f) << "no circle for other tools";
    diameter.set(keptDiameter);
}

// The shape outline of a lasso: white with blue dashes over a fill of the
// paint colour at half opacity; outline only for a tool that previews
// outlines; yellow and red without fill for a selection tool in paste
// mode; gone when the tool reports no region.
TEST(EditView, ShapeOutlineGrabbed)
{
    OptionsGuard guard;
    EditFixture f(1, 0xFF808080u, 240, 180);
    f.view->SetScale(SIMD::PointF(30, 20), 2.0f, false, false);
    guard.options.paint.set(SIMD::Bgr24u::fromRgb(255, 0, 0));
    f.view->RefreshPaintColor();
    ShapeTool* tool = f.install(ToolKinds::PaintLosso);
    // The rectangles share part of the line y = 20, so together they make one stepped area. The
    // second can be removed later to show that the outline follows.
    tool->shape = {SIMD::Rect(10, 10, 30, 20), SIMD::Rect(20, 20, 40, 30)};
    f.view->hovering = false;
    // The shape is already set here, so the missing outline is due to hovering being off.
    const QImage none = f.grab("outline_none");
    EXPECT_EQ(f.view->outlineGeometry, nullptr) << "no hover, no outline";
    f.view->hovering = true;
    f.view->Invalidate();
    const QImage lasso = f.grab("outline_lasso");
    ASSERT_TRUE(f.owner.lastResult);
    ASSERT_NE(f.view->outlineGeometry, nullptr);
    EXPECT_FLOAT_EQ(f.view->outlineWidth, 0.5f);
    // At scale 2 the 60 x 40 image fills (60, 50)..(180, 130): image point
    // (x, y) is window (60 + 2x, 50 + 2y).
    const auto at = [](int x, int y) { return QPoint(60 + 2 * x, 50 + 2 * y); };
    const QRgb grey = none.pixel(at(15, 15));
    const QRgb filled = lasso.pixel(at(15, 15));
    // Half red over grey 128 gives about (255 + 128) / 2 = 191, some 63 more than before, so 40
    // leaves room for rounding. Green falls to about 64.
    EXPECT_GT(qRed(filled), qRed(grey) + 40) << "the paint colour at half opacity";
    EXPECT_LT(qGreen(filled), qGreen(grey));
    EXPECT_EQ(lasso.pixel(at(35, 25)), filled) << "the second rectangle is filled too";
    EXPECT_EQ(lasso.pixel(at(5, 5)), none.pixel(at(5, 5))) << "nothing outside the shape";
    EXPECT_EQ(lasso.pixel(at(45, 15)), none.pixel(at(45, 15)));
    int white = 0, blue = 0;
    // Walks the top edge from window x 82 to 117 at y 70. Starting and ending one image pixel
    // inside the corners keeps the vertical sides out of the count.
    for (int x = at(11, 10).x(); x < at(29, 10).x(); ++x) {
        const QRgb p = lasso.pixel(x, at(11, 10).y());
        white += p == 0xFFFFFFFFu ? 1 : 0;
        blue += p == 0xFF0000FFu ? 1 : 0;
    }
    EXPECT_GT(white, 3) << "the top edge: white base";
    EXPECT_GT(blue, 3) << "and blue dashes";

    // The shape stays the same, so the lost fill is due to this flag alone.
    tool->outlineOnly = true;
    f.view->Invalidate();
    const QImage outlineOnly = f.grab("outline_only");
    EXPECT_EQ(outlineOnly.pixel(at(15, 15)), grey) << "no fill for an outline preview";

    // The selection colours need both the selection kind and the paste mode, so both are set for
    // this one grab, and the mode is ended right after it.
    tool->kind = ToolKinds::RgnLosso;
    f.set().pasteMode = true;
    f.view->Invalidate();
    const QImage selection = f.grab("outline_selection_paste");
    f.set().pasteMode = false;
    EXPECT_EQ(selection.pixel(at(15, 15)), grey) << "no fill";
    int yellow = 0, red = 0;
    for (int x = at(11, 10).x(); x < at(29, 10).x(); ++x) {
        const QRgb p = selection.pixel(x, at(11, 10).y());
        yellow += p == 0xFFFFFF00u ? 1 : 0;
        red += p == 0xFFFF0000u ? 1 : 0;
    }
    EXPECT_GT(yellow, 3);
    EXPECT_GT(red, 3);

    // A changed shape is outlined anew (an unchanged one keeps its outline).
    tool->kind = ToolKinds::PaintLosso;
    tool->outlineOnly = false;
    tool->shape = {SIMD::Rect(10, 10, 30, 20)};
    f.view->Invalidate();
    const QImage smaller = f.grab("outline_changed");
    // Back to exactly the first fill colour, so nothing of the selection or preview look is left
    // over.
    EXPECT_EQ(smaller.pixel(at(15, 15)), filled);
    EXPECT_EQ(smaller.pixel(at(35, 25)), grey) << "the second rectangle is gone";

    // With no rectangles MakeShapeRegion returns false, and the view has to drop the geometry it
    // kept.
    tool->shape.clear();
    f.view->Invalidate();
    f.grab("outline_gone");
    EXPECT_EQ(f.view->outlineGeometry, nullptr) << "deleted when the tool reports no region";
}

TEST(EditView, TheHoverOutlineDrawsThePolylineBeingBuilt)
{
    OptionsGuard guard;
    // The pen width is not part of OptionsGuard, so it is kept here. The fixed 5 makes the dot and
    // the segment wide enough for single pixel checks.
    const std::int32_t width = guard.options.penWidth.get();
    guard.options.penWidth.set(5);
    EditFixture f(1, 0xFF808080u, 240, 180);
    f.view->SetScale(SIMD::PointF(30, 20), 2.0f, false, false);
    guard.options.paint.set(SIMD::Bgr24u::fromRgb(255, 0, 0));
    f.view->RefreshPaintColor();
    // A real line tool, since ShapeTool builds no polyline. The view's currentTool takes it over,
    // so the fixture deletes it. The mask region it points to belongs to the data, which outlives
    // it.
    auto* tool = new PaintLine(f.view.get(), &f.data, &f.set().maskRegion);
    delete f.view->currentTool;
    f.view->currentTool = tool;
    ASSERT_TRUE(tool->Attach(f.view.get(), false));
    f.view->hovering = true;
    // Image point (x, y) is window (60 + 2x, 50 + 2y) at scale 2.
    const auto at = [](int x, int y) { return QPoint(60 + 2 * x, 50 + 2 * y); };
    // Adds a half to give the centre of the image pixel: (10, 15) becomes (10.5, 15.5).
    const auto image = [](int x, int y) { return SIMD::PointF(float(x) + 0.5f, float(y) + 0.5f); };
    const auto window = [&](int x, int y) { return SIMD::PointF(float(at(x, y).x()), float(at(x, y).y())); };
    const QImage before = f.grab("polyline_none");
    tool->HandleHover(0, window(10, 15), image(10, 15));
    // The handlers are called directly, so the window is told to draw again before each grab.
    f.view->Invalidate();
    const QImage dot = f.grab("polyline_idle_dot");
    EXPECT_NE(dot.pixel(at(10, 15)), before.pixel(at(10, 15))) << "the idle dot under the pointer";
    // 20 image pixels from the pointer, well outside a dot of width 5.
    EXPECT_EQ(dot.pixel(at(30, 15)), before.pixel(at(30, 15)));
    // Press and release at one place set the first point. The hover to (40, 15) then stretches a
    // segment from there to the pointer, with no button held.
    tool->HandleLButtonDown(0, window(10, 15), image(10, 15), SIMD::PointerSample());
    tool->HandleLButtonUp(0, window(10, 15), image(10, 15), nullptr);
    tool->HandleHover(0, window(40, 15), image(40, 15));
    f.view->Invalidate();
    const QImage segment = f.grab("polyline_segment");
    // (25, 15) lies halfway along the segment from 10 to 40, where no point was set, so a change
    // there must come from the line. (25, 30) is 15 pixels below it and stays as it was.
    EXPECT_NE(segment.pixel(at(25, 15)), before.pixel(at(25, 15))) << "the segment to the pointer";
    EXPECT_EQ(segment.pixel(at(25, 30)), before.pixel(at(25, 30)));
    EXPECT_NE(f.view->outlineGeometry, nullptr);
    guard.options.penWidth.set(width);
}
