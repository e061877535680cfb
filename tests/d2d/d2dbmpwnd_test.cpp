// The preview window offscreen over PNG files in a temporary cut: slots
// kept per file and compared exactly, a missing file, Clear, the grey
// empty window, and the colour-conversion preview's converted copies,
// handed out while the source file stays as it was. Its view engine: the
// tools of the tool modes, the navigation switches, fit and kept zoom, and
// the owner notifications from mouse events sent to the window.
#include "d2d/d2dbmpwnd.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dbmpview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dwnd.h"
#include "document_view/tool/toolobject.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// Puts the preview at the origin of a visible 240 x 180 parent, so fit scales and mouse positions
// can be worked out by hand. Message boxes are caught in a list instead of stopping the run.
struct PreviewFixture {
    PreviewFixture()
    {
        parent.resize(240, 180);
        EXPECT_TRUE(wnd.Create(nullptr, 512));
        wnd.widget()->setParent(&parent);
        wnd.widget()->setGeometry(0, 0, 240, 180);
        parent.show();
        QCoreApplication::processEvents();
        // The hook captures this fixture, so the destructor has to put the previous one back
        // before the box list is gone.
        previousBox = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes << text;
            // Answering OK at once lets the code under test run on as if the user had closed the
            // box.
            return int(IDOK);
        });
    }
    ~PreviewFixture()
    {
        AfxSetMessageBoxHook(previousBox);
        // The native window goes while the parent widget still exists. Otherwise the parent, as
        // its Qt owner, would delete the child widget first.
        wnd.DestroyWindow();
    }
    // Writes a one-colour picture with ten blue pixels at the left of the top row. The width must
    // be at least 10 for that run to fit. The same name written again replaces the file.
    fos::wpath_class png(const QString& name, QRgb colour, int w = 40, int h = 30) const
    {
        const QString dir = tmp.path() + QStringLiteral("/cut/_Paint/A");
        QDir().mkpath(dir);
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, 0, qRgb(0, 0, 255));
        image.save(dir + u'/' + name);
        return fos::wpath_class(dir + u'/' + name);
    }
    // Renders the window and returns the picture for pixel checks. The copy on disk goes to the
    // general temporary directory, not the fixture's own, so it is still there after the test.
    QImage grab(const char* name)
    {
        const QImage image = wnd.widget()->grab().toImage();
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
        QDir().mkpath(dir);
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        return image;
    }
    QTemporaryDir tmp;
    QWidget parent;
    // Declared after the parent and therefore destroyed before it.
    D2DBmpWnd wnd;
    QStringList boxes;
    AfxMessageBoxHook previousBox;
};

// Centre (-1, -1) and scale 0: fit.
const SIMD::PointF& fitPoint()
{
    // Built at first use and shared afterwards, so callers may keep the reference.
    static const SIMD::PointF point(-1.0f, -1.0f);
    return point;
}
const float fitScale = 0.0f;

} // namespace

TEST(D2DBmpWnd, SlotsPerFileMissingFilesAndClear)
{
    PreviewFixture f;
    EXPECT_FALSE(f.wnd.HasImage());
    // With no image the scale reads 1, not the 0 that asks for a fit.
    EXPECT_EQ(f.wnd.GetScale(), 1.0f);
    EXPECT_EQ(f.grab("preview_empty").pixel(120, 90), qRgb(200, 200, 200));

    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0));
    const auto b = f.png(QStringLiteral("A0002.png"), qRgb(0, 255, 0));
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    EXPECT_TRUE(f.wnd.HasImage());
    EXPECT_TRUE(f.wnd.ready);
    ASSERT_TRUE(f.wnd.ShowImage(b, fitPoint(), fitScale));
    // A second file gets its own slot beside the first, which stays loaded.
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 2u);
    // Shown again: its slot is chosen, nothing is read.
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 2u);
    // The index goes back to the first slot, which shows that files are found by path and not by
    // the order of showing.
    EXPECT_EQ(f.wnd.viewData.currentIndex, 0u);
    // The window's centre (120, 90) falls on image pixel (20, 15) at six times, well below the
    // blue run in row 0.
    const QImage shown = f.grab("preview_red");
    EXPECT_EQ(shown.pixel(120, 90), qRgb(255, 0, 0));

    // A missing file keeps what is shown.
    EXPECT_FALSE(f.wnd.ShowImage(fos::wpath_class(f.tmp.path() + QStringLiteral("/none.png")), fitPoint(), fitScale));
    EXPECT_EQ(f.wnd.viewData.currentSet().path, a);

    f.wnd.Clear();
    EXPECT_FALSE(f.wnd.HasImage());
    // One slot remains after Clear although there is no image, so the number of slots does not
    // tell whether something is shown. HasImage does.
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 1u);
    EXPECT_EQ(f.grab("preview_cleared").pixel(120, 90), qRgb(200, 200, 200));
}

namespace {

// A view in a window of its own that shares a preview slot's bitmap, as the
// image view of an open document of that file does; it counts the resets
// of its tool.
class SharingView : public D2DView {
public:
    using D2DView::D2DView;
    // Claims a tool without one being made, so a reset leaves its mark in the two counters and
    // nowhere else.
    bool HasTool() override { return true; }
    void DeleteTool() override { ++deleted; }
    void CreateTool() override { ++made; }
    int deleted = 0, made = 0;
};

class SharingOwner : public D2DWnd {
public:
    void Draw(CRenderTarget*) override {}
};

} // namespace

// Choosing a slot again resets the tool of the first active view that
// shares its bitmap, and of no other.
TEST(D2DBmpWnd, ASlotChosenAgainResetsTheToolOfItsFirstActiveView)
{
    PreviewFixture f;
    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0));
    const auto b = f.png(QStringLiteral("A0002.png"), qRgb(0, 255, 0));
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    ASSERT_TRUE(f.wnd.ShowImage(b, fitPoint(), fitScale));
    // This reference is used again after the next ShowImage. That call chooses an existing slot
    // and adds none, so the slot it refers to stays in place.
    D2DViewBitmap& shared = f.wnd.viewData.contexts[0]->current();
    ASSERT_EQ(shared.path, a);

    std::array<SharingOwner, 3> owners;
    D2DViewData otherData(false);
    std::vector<std::unique_ptr<SharingView>> views;
    for (SharingOwner& owner : owners) {
        ASSERT_TRUE(owner.CreateEx(new QWidget));
        views.push_back(std::make_unique<SharingView>(&owner, &otherData, false));
    }
    // Two active views and an inactive one, in the order of the slot's set;
    // the preview's own view (whose tool goes first anyway) is not active.
    views[0]->isActive = true;
    views[2]->isActive = true;
    // With its own view inactive, the preview cannot itself be the first active view found in the
    // set.
    f.wnd.view->isActive = false;
    for (const auto& v : views)
        shared.views.insert(v.get());
    // The set has its own order, which need not be the order of insertion. The expected view is
    // therefore found by walking the set and not taken to be views[0].
    SharingView* firstActive = nullptr;
    for (D2DView* v : shared.views)
        if (v->isActive && !firstActive)
            firstActive = static_cast<SharingView*>(v);

    // The second file is current at this point, so this call really changes slots before the
    // counters are read.
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    for (const auto& v : views) {
        const int expected = v.get() == firstActive ? 1 : 0;
        EXPECT_EQ(v->deleted, expected) << "active " << v->isActive;
        EXPECT_EQ(v->made, expected) << "active " << v->isActive;
    }
    // The preview's own view has its mode's tool again.
    EXPECT_EQ(f.wnd.view->HasTool(), f.wnd.view->currentTool != nullptr);

    // The slot's set holds plain pointers and the fixture outlives these views. They have to leave
    // the set before they are destroyed, or it would keep dangling pointers.
    for (const auto& v : views) {
        shared.views.erase(v.get());
        v->OnDestroy();
    }
    for (SharingOwner& owner : owners)
        owner.DestroyWindow();
}

TEST(D2DBmpWnd, AMissingFileInAnEmptyWindowIsReportedUnderTheLoad)
{
    PreviewFixture f;
    // The error list is global to the program, so it is emptied first. Reading from position 0
    // then yields just what this test caused.
    theErrDlg.entries().clear();
    const fos::wpath_class missing(f.tmp.path() + QStringLiteral("/none.png"));
    EXPECT_FALSE(f.wnd.ShowImage(missing, fitPoint(), fitScale));
    EXPECT_FALSE(f.wnd.HasImage());
    std::uint64_t generation = 0;
    const auto entries = theErrDlg.entries().from(0, generation);
    // The failed load makes a single entry: a heading line from string 6899 comes first, and the
    // details below it name the path.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 6832u);
    EXPECT_TRUE(entries[0].text.startsWith(LoadStringToWstr(6899) + u'\n')) << entries[0].text.toStdString();
    EXPECT_TRUE(entries[0].text.contains(missing.toQString()));
    EXPECT_EQ(f.grab("preview_missing").pixel(120, 90), qRgb(200, 200, 200));
}

// The bars live in a separate host window while their commands go to the preview window. The test
// checks both directions: view changes reach the bars, and bar commands reach the view.
TEST(D2DBmpWnd, NavigatorBarAndSliderFollowTheView)
{
    PreviewFixture f;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget(&f.parent), nullptr, 7));
    ASSERT_TRUE(f.wnd.CreateNavigatorBar(&host, 3312));
    ASSERT_TRUE(f.wnd.CreateScaleSlider(&host, 3313));
    // Creating the bars binds them to the preview's view, before any image has been shown.
    EXPECT_EQ(f.wnd.boundView, static_cast<D2DView*>(f.wnd.view.get()));
    QComboBox* combo = GetToolBarComboBox(f.wnd.navigatorBar.get(), ID_BITMAP_ZOOM_COMBO);
    ASSERT_NE(combo, nullptr);
    // Navigation has to be on before the zoom commands below, because a view without it ignores
    // them.
    f.wnd.view->SetNavigable(true);

    // A 40 x 30 image fitted into 240 x 180: six times.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    EXPECT_EQ(combo->currentText(), FormatZoomPercent(f.wnd.GetScale()));
    EXPECT_FLOAT_EQ(f.wnd.scaleSlider->privatePart()->currentZoom, f.wnd.GetScale());

    // The bar's buttons reach the view through the window's commands.
    f.wnd.OnCmdMsg(D2DBmpWnd::zoom100Command, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 1.0f);
    EXPECT_EQ(combo->currentText(), QStringLiteral("100.0 %"));
    EXPECT_FLOAT_EQ(f.wnd.scaleSlider->privatePart()->currentZoom, 1.0f);
    // A preview zooms out no further than the fit to its window.
    combo->setEditText(QStringLiteral("200"));
    f.wnd.OnCmdMsg(ID_BITMAP_ZOOM_COMBO, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 6.0f);
    // 800 asks for a scale of 8, above the fit, and is taken as it is.
    combo->setEditText(QStringLiteral("800"));
    f.wnd.OnCmdMsg(ID_BITMAP_ZOOM_COMBO, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 8.0f);
    f.wnd.OnCmdMsg(D2DBmpWnd::fitWindowCommand, 0, nullptr, nullptr);
    EXPECT_GT(f.wnd.GetScale(), 4.0f);
    host.widget()->setGeometry(0, 120, 240, 60);
    f.wnd.navigatorBar->widget()->setGeometry(0, 0, 120, 26);
    f.wnd.scaleSlider->widget()->setGeometry(120, 0, 120, 26);
    host.widget()->show();
    QCoreApplication::processEvents();
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
    QDir().mkpath(dir);
    EXPECT_TRUE(f.parent.grab().toImage().save(dir + QStringLiteral("/preview_navigator.png")));

    // The bars are taken down while their host window still exists.
    f.wnd.DestroyNavigatorBar();
    f.wnd.DestroyScaleSlider();
    EXPECT_EQ(f.wnd.navigatorBar, nullptr);
    // Destroying the window also drops the bound view. The fixture's destructor calls
    // DestroyWindow once more, so a repeated call has to be harmless.
    f.wnd.DestroyWindow();
    EXPECT_EQ(f.wnd.boundView, nullptr);
    host.DestroyWindow();
}

// Follows one source file through refusal, conversion, reuse, hand-out and reconversion. Slots are
// counted along the way, because converting must not leave the source in a slot of its own.
TEST(D2DBmpWnd, ConvertPreviewShowsAConvertedCopyAndHandsItOut)
{
    PreviewFixture f;
    // Not a trace colour, which the view mode may protect.
    const auto source = f.png(QStringLiteral("A0001.png"), qRgb(200, 100, 50));
    // The converted copy is known by a path of its own, with three dollar signs put between the
    // stem and the extension. It can therefore never be mixed up with the slot of the source file.
    EXPECT_EQ(D2DBmpWnd::PreviewPathOf(source).filename().toQString(), QStringLiteral("A0001$$$.png"));

    // No colours: refused with a box.
    EXPECT_FALSE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.boxes.size(), 1);

    // The source colour is matched as given, so the fill changes and the blue run, which is not in
    // the list, does not.
    f.wnd.SetReplaceColors({{PaletteColor::fromRgb(200, 100, 50), PaletteColor::fromRgb(10, 20, 30)}});
    ASSERT_TRUE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 1u);
    EXPECT_EQ(f.grab("preview_converted").pixel(120, 90), qRgb(10, 20, 30));
    ASSERT_TRUE(f.wnd.ShowConvertPreview(source));
    // The second request finds the converted copy in its slot, so the count stays at one.
    EXPECT_EQ(f.wnd.viewData.contexts.size(), 1u);
    // The changed area is filed under the source path, not under the path of the converted copy.
    ASSERT_EQ(f.wnd.changedRects.count(source), 1u);
    // The bottom edge is inclusive: an image of 30 rows changed down to its last row gives 29.
    EXPECT_EQ(f.wnd.changedRects.at(source).bottom(), 29);

    std::map<fos::wpath_class, PreviewImage> images;
    f.wnd.TakePreviewImages(images);
    ASSERT_EQ(images.size(), 1u);
    // The map carries a plain pointer and ownership passes to the taker, so it is put into a
    // unique_ptr at once.
    std::unique_ptr<ViewBitmap> taken(images.at(source).bitmap);
    // The converted pixels are handed out, not the source copy.
    ASSERT_TRUE(taken->HasBitmap());
    EXPECT_EQ(*taken->image.source().pixel(20, 20), qRgb(10, 20, 30));
    EXPECT_EQ(images.at(source).changed.bottom(), 29);
    // Once the bitmap has been handed out, the window has nothing left to show.
    EXPECT_FALSE(f.wnd.HasImage());
    // The file is untouched.
    EXPECT_EQ(QImage(source.toQString()).pixel(20, 20), qRgb(200, 100, 50));

    // Shown again after the hand-out: converted anew, without a box.
    const int boxesBefore = f.boxes.size();
    f.wnd.Clear();
    ASSERT_TRUE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.boxes.size(), boxesBefore) << f.boxes.join(u'|').toStdString();
    EXPECT_EQ(f.grab("preview_converted_again").pixel(120, 90), qRgb(10, 20, 30));
    // Cleared without a hand-out, then shown again.
    f.wnd.Clear();
    ASSERT_TRUE(f.wnd.ShowConvertPreview(source));
    EXPECT_EQ(f.boxes.size(), boxesBefore) << f.boxes.join(u'|').toStdString();
}

TEST(D2DBmpWnd, SelectionOfTheShownImage)
{
    PreviewFixture f;
    f.wnd.SelectRect(SIMD::Rect(0, 0, 4, 4), RegionReplace); // no image: nothing
    EXPECT_FALSE(f.wnd.HasSelection());
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    f.wnd.SelectRect(SIMD::Rect(2, 2, 11, 11), RegionReplace);
    EXPECT_TRUE(f.wnd.HasSelection());
    f.wnd.ClearSelection();
    EXPECT_FALSE(f.wnd.HasSelection());
    // Every pixel but the red ones: the blue run of the top row.
    const std::uint32_t red = *f.wnd.viewData.currentSet().image.image.source().pixel(20, 20);
    f.wnd.SelectExceptColor(red, RegionReplace);
    ASSERT_TRUE(f.wnd.HasSelection());
    CRgn& selection = f.wnd.viewData.currentSet().image.selection;
    const SIMD::Rect bounds = f.wnd.viewData.currentSet().image.RegionBoundingRect(selection.GetSafeHandle());
    // The blue run covers x 0 to 9 in row 0, which makes the bounding rectangle 10 wide and 1
    // high.
    EXPECT_EQ(bounds.width(), 10);
    EXPECT_EQ(bounds.height(), 1);
}

namespace {

// What the window told its listener.
struct RecordingListener final : D2DBmpWndMessage {
    void OnClick(D2DBmpWnd* sender, SIMD::PointF* point) override
    {
        EXPECT_NE(sender, nullptr);
        clicks.push_back(*point);
    }
    void OnViewChange(D2DBmpWnd*, float* scale, SIMD::PointF* centre) override { views.emplace_back(*scale, *centre); }
    void OnSelectionChange(D2DBmpWnd*, SIMD::Rect* rect) override { rects.push_back(*rect); }
    std::vector<SIMD::PointF> clicks;
    std::vector<std::pair<float, SIMD::PointF>> views;
    std::vector<SIMD::Rect> rects;
};

// Sends one event synchronously, so its effect can be checked on the next line. The held argument
// is the state after the event, which is why a release is sent with no button held.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // Qt names a button for a press or a release, but a move has none of its own. What is held
    // during a move is told by the button set alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

void click(QWidget* w, QPoint at)
{
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void drag(QWidget* w, QPoint from, QPoint to)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A move to the middle comes first, so a tool sees a real path and not a single jump. From
    // (12, 12) to (63, 45) the middle rounds to (38, 29).
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Returns whether a handler took the wheel step. The delta goes in as a vertical angle, and 120 is
// one notch of an ordinary wheel.
bool sendWheel(QWidget* w, QPoint at, int delta, Qt::MouseButtons held)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), held, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Qt events start out accepted. Ignoring this one first means that a true result can only come
    // from a handler that accepted it.
    event.ignore();
    QCoreApplication::sendEvent(w, &event);
    return event.isAccepted();
}

// Keeps the last Enable state. It starts as true, so reading false proves that the update handler
// spoke, and one probe can serve several calls.
struct UpdateProbe : CCmdUI {
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    bool enabled = true;
};

} // namespace

TEST(D2DBmpView, EachToolModeMakesItsToolWithEveryShownImage)
{
    struct Case {
        PreviewToolMode mode;
        bool navigable;
        std::uint32_t kind; // 0: no tool
    };
    // The hand mode appears twice because it depends on navigation: without navigation it has no
    // tool at all. The other modes have their tool although navigation is off.
    const Case cases[] = {
        {PreviewHand, false, 0},
        {PreviewHand, true, ToolKinds::HandTool},
        {PreviewSpoit, false, ToolKinds::SpoitTool},
        {PreviewBucketTest, false, ToolKinds::PaintBucketTest},
        {PreviewRectSelect, false, ToolKinds::RgnRect},
    };
    PreviewFixture f;
    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 255, 255));
    const auto b = f.png(QStringLiteral("A0002.png"), qRgb(200, 200, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Switches and mode are set before the image is shown, since the tool is checked after
        // each showing.
        f.wnd.view->SetNavigable(c.navigable);
        f.wnd.view->SetToolMode(c.mode);
        // In the first case both files are newly loaded. In the later cases they are already in
        // slots, so both ways of showing an image are covered.
        for (const auto& path : {a, b}) {
            // A number other than 0 is put in before each showing, so a tool being installed can
            // be seen as a change to 0 and its absence as no change.
            Property::theProp.toolOptions.toolCommand.set(32853);
            ASSERT_TRUE(f.wnd.ShowImage(path, fitPoint(), fitScale));
            ToolObject* tool = f.wnd.view->currentTool;
            EXPECT_EQ(tool ? tool->GetToolKind() : 0u, c.kind);
            if (tool) {
                // Dragging scrolls only a navigable preview; no key-held pick.
                EXPECT_EQ(tool->handAllowed, c.navigable);
                EXPECT_FALSE(tool->pickAllowed);
            }
            // Each installed tool is the current tool command, a preview's
            // (no command) too; no tool installed changes nothing.
            EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), tool ? 0 : 32853);
        }
    }
    // Clear goes back to mode 0 without a tool.
    f.wnd.view->SetNavigable(false);
    f.wnd.Clear();
    EXPECT_EQ(f.wnd.view->toolMode, PreviewHand);
    EXPECT_FALSE(f.wnd.view->HasTool());
}

TEST(D2DBmpView, TheTestBucketModeShieldsTheTraceColoursOfTheImage)
{
    PreviewFixture f;
    // White with a blue run in the top row: blue is a trace colour.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 255, 255)), fitPoint(), fitScale));
    ViewBitmap& image = f.wnd.viewData.currentSet().image;
    // The mode is changed while the image is already on show, and its mask must follow at once
    // without another ShowImage.
    f.wnd.view->SetToolMode(PreviewBucketTest);
    EXPECT_EQ(image.maskMode, MaskModeOn);
    EXPECT_TRUE(image.HasSelectedColor(0xFF0000FFu));
    // Column 3 lies inside the blue run of columns 0 to 9, while (20, 20) is plain white.
    EXPECT_TRUE(image.IsMaskedOut(SIMD::Point(3, 0)));
    EXPECT_FALSE(image.IsMaskedOut(SIMD::Point(20, 20)));
    // Leaving the mode turns the mask off, so the same blue pixel can be reached again.
    f.wnd.view->SetToolMode(PreviewSpoit);
    EXPECT_EQ(image.maskMode, MaskModeOff);
    EXPECT_FALSE(image.IsMaskedOut(SIMD::Point(3, 0)));
}

TEST(D2DBmpView, WithoutNavigationZoomCommandsAndTheWheelDoNothing)
{
    PreviewFixture f;
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    const float fitted = f.wnd.GetScale();
    D2DBmpView& view = *f.wnd.view;
    view.Zoom100();
    view.ZoomIn();
    view.OnHScroll(1, 0);
    EXPECT_EQ(f.wnd.GetScale(), fitted);
    UpdateProbe probe;
    // The update handler follows the same switch as the command, so a button is greyed exactly
    // while its command would do nothing.
    view.OnUpdateZoom100(&probe);
    EXPECT_FALSE(probe.enabled);
    EXPECT_FALSE(sendWheel(f.wnd.widget(), QPoint(120, 90), -120, Qt::NoButton));

    view.SetNavigable(true);
    view.OnUpdateZoom100(&probe);
    EXPECT_TRUE(probe.enabled);
    // Wheel zoom off, or a button held: left to the window.
    EXPECT_FALSE(sendWheel(f.wnd.widget(), QPoint(120, 90), -120, Qt::NoButton));
    // The wheel zooms only when navigation and wheel zoom are both on and no button is held. The
    // refused steps must also leave the scale alone.
    view.SetWheelZoom(true);
    EXPECT_FALSE(sendWheel(f.wnd.widget(), QPoint(120, 90), -120, Qt::LeftButton));
    EXPECT_EQ(f.wnd.GetScale(), fitted);
    EXPECT_TRUE(sendWheel(f.wnd.widget(), QPoint(120, 90), -120, Qt::NoButton));
    // A negative delta, the wheel turned towards the user, enlarges the picture.
    EXPECT_GT(f.wnd.GetScale(), fitted);
    // Zooming by the wheel ends the fitted state, just as a zoom command does.
    EXPECT_FALSE(view.fit);
}

TEST(D2DBmpView, FitFollowsTheWindowUntilTheUserZooms)
{
    PreviewFixture f;
    f.wnd.view->SetNavigable(true);
    const auto a = f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0));
    ASSERT_TRUE(f.wnd.ShowImage(a, fitPoint(), fitScale));
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 6.0f); // 40 x 30 in 240 x 180
    EXPECT_TRUE(f.wnd.view->fit);
    // A fitted preview is fitted again when its window changes size.
    f.wnd.widget()->resize(120, 90);
    QCoreApplication::processEvents();
    // The smaller ratio decides: 120 / 40 and 90 / 30 both give 3.
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 3.0f);
    // Zoomed by the user: a new size keeps scale and centre.
    f.wnd.view->Zoom100();
    EXPECT_FALSE(f.wnd.view->fit);
    // The window is back at the size where a fit would give 6, so a scale of 1 shows that no new
    // fit took place.
    f.wnd.widget()->resize(240, 180);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 1.0f);

    // A given centre and scale are kept, the centre inside the new image.
    const auto b = f.png(QStringLiteral("A0002.png"), qRgb(0, 255, 0), 20, 20);
    // The image is 20 wide, so the asked centre x of 35 is brought back to 20, its right edge. The
    // y of 10 lies inside and stays.
    ASSERT_TRUE(f.wnd.ShowImage(b, SIMD::PointF(35.0f, 10.0f), 2.0f));
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(f.wnd.GetCenter().x(), 20.0f);
    EXPECT_FLOAT_EQ(f.wnd.GetCenter().y(), 10.0f);
    f.wnd.view->FitWindow();
    EXPECT_TRUE(f.wnd.view->fit);
    // 240 / 20 is 12 and 180 / 20 is 9. The smaller one is used so that the whole picture is seen.
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 9.0f);
    f.grab("preview_fitted");
}

TEST(D2DBmpWnd, ScrollBarsShownByTheCommandRefitAndScrollANavigableView)
{
    PreviewFixture f;
    f.wnd.view->SetNavigable(true);
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    // Index 0 is the horizontal bar and 1 the vertical one. Both exist from the start but stay
    // hidden until the command shows them.
    QScrollBar* horizontal = f.wnd.ScrollBar(0);
    QScrollBar* vertical = f.wnd.ScrollBar(1);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), 6.0f);

    f.wnd.OnCmdMsg(ID_BITMAP_SCROLL_BARS, 0, nullptr, nullptr);
    // The sizes are read after a repaint and a round of events, so the bars and the new fit are in
    // place by then.
    f.wnd.widget()->repaint();
    QCoreApplication::processEvents();
    f.grab("preview_scroll_bars");
    ASSERT_TRUE(horizontal->isVisible());
    ASSERT_TRUE(vertical->isVisible());
    // The thickness of a bar depends on the widget style, so it is measured and not assumed.
    const int extent = vertical->width();
    // The fitted picture is fitted again beside the bars.
    EXPECT_FLOAT_EQ(f.wnd.GetScale(), std::min(float(240 - extent) / 40.0f, float(180 - extent) / 30.0f));
    EXPECT_TRUE(f.wnd.view->fit);

    f.wnd.OnCmdMsg(D2DBmpWnd::zoom100Command, 0, nullptr, nullptr);
    f.wnd.widget()->repaint();
    QCoreApplication::processEvents();
    // A bar's value is the centre of the view in whole image pixels. The 40 pixel wide image
    // starts centred at 20, and one step makes it 21.
    EXPECT_EQ(horizontal->value(), int(f.wnd.GetCenter().x()));
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FLOAT_EQ(f.wnd.GetCenter().x(), 21.0f) << "a line is one image pixel";
    EXPECT_EQ(horizontal->value(), 21);

    // Without navigation the bars scroll nothing.
    f.wnd.view->SetNavigable(false);
    // The bar itself may still be moved, so the check is on the view's centre, which must not
    // follow.
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FLOAT_EQ(f.wnd.GetCenter().x(), 21.0f);
    f.wnd.view->SetNavigable(true);

    // The same command a second time hides the bars, and the view gets the full 240 pixels of
    // width back.
    f.wnd.OnCmdMsg(ID_BITMAP_SCROLL_BARS, 0, nullptr, nullptr);
    f.wnd.widget()->repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_FLOAT_EQ(f.wnd.view->scaledData.clientSize.width(), 240.0f);
}

TEST(D2DBmpWnd, ArrowKeysScrollANavigableViewWithoutScrollBars)
{
    PreviewFixture f;
    f.wnd.view->SetNavigable(true);
    // At scale 2 the picture is 800 x 600 in a window of 240 x 180, so there is room to scroll and
    // the new centre is not held back by an edge.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0), 400, 300),
                                SIMD::PointF(200.0f, 150.0f), 2.0f));
    ASSERT_FALSE(f.wnd.ScrollBar(0)->isVisible());
    f.wnd.widget()->repaint();
    QCoreApplication::processEvents();
    // The key reaches the view through the window's message pre-translation.
    MSG msg{};
    msg.hwnd = f.wnd.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = 0x27; // right arrow
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(f.wnd.GetSafeHwnd(), &msg));
    EXPECT_FLOAT_EQ(f.wnd.GetCenter().x(), 210.0f) << "20 window pixels at scale 2";
    EXPECT_FLOAT_EQ(f.wnd.GetCenter().y(), 150.0f);
}

TEST(D2DBmpView, ClicksInsideTheImageAndViewChangesAreReported)
{
    PreviewFixture f;
    RecordingListener heard;
    f.wnd.listener = &heard;
    D2DBmpView& view = *f.wnd.view;
    // Reports are switched on one kind at a time. Setting the listener alone is not relied on
    // here.
    view.reportClick = true;
    view.reportView = true;
    // 40 x 40 fitted into 240 x 180: 4.5 times, 30 pixels of margin each side.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0), 40, 40), fitPoint(), fitScale));
    // The window's centre maps to (120 - 30) / 4.5 = 20 across and 90 / 4.5 = 20 down.
    click(f.wnd.widget(), QPoint(120, 90));
    ASSERT_EQ(heard.clicks.size(), 1u);
    EXPECT_NEAR(heard.clicks[0].x(), 20.0f, 0.01f);
    EXPECT_NEAR(heard.clicks[0].y(), 20.0f, 0.01f);
    // x 10 is left of the image's edge at 30, so there is no image point to report.
    click(f.wnd.widget(), QPoint(10, 90)); // in the margin
    EXPECT_EQ(heard.clicks.size(), 1u);
    // Not navigable: no view change is reported.
    EXPECT_TRUE(heard.views.empty());

    view.SetNavigable(true);
    view.SetWheelZoom(true);
    ASSERT_TRUE(sendWheel(f.wnd.widget(), QPoint(120, 90), -120, Qt::NoButton));
    ASSERT_EQ(heard.views.size(), 1u);
    // The reported scale is the one already in force, so a listener may read the window and get
    // the same value.
    EXPECT_EQ(heard.views[0].first, f.wnd.GetScale());
    // The same view again: nothing new.
    click(f.wnd.widget(), QPoint(120, 90));
    EXPECT_EQ(heard.views.size(), 1u);

    // Other modes report no clicks; a destroyed window reports nothing.
    view.SetToolMode(PreviewSpoit);
    // The file is shown again so that the tool of the new mode is in place before the click.
    f.wnd.ShowImage(f.wnd.viewData.currentSet().path, fitPoint(), fitScale);
    // The count is taken afresh because the click that tested the view report has already added to
    // it.
    const std::size_t before = heard.clicks.size();
    click(f.wnd.widget(), QPoint(120, 90));
    EXPECT_EQ(heard.clicks.size(), before);
    f.wnd.DestroyWindow();
    EXPECT_EQ(f.wnd.listener, nullptr);
}

TEST(D2DBmpView, ThePointerMovedWithNoButtonTakesTheImageCursorOverTheImage)
{
    PreviewFixture f;
    f.wnd.view->imageCursor = QCursor(Qt::CrossCursor);
    // 40 x 40 fitted into 240 x 180: the image from x 30 to 210.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0), 40, 40), fitPoint(), fitScale));
    // The third position returns to the image after the margin, which shows that the cursor is
    // chosen anew as the pointer moves and not once on entry.
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } moves[] = {{{120, 90}, Qt::CrossCursor}, {{10, 90}, Qt::ArrowCursor}, {{121, 91}, Qt::CrossCursor}};
    for (const auto& m : moves) {
        sendMouse(f.wnd.widget(), QEvent::MouseMove, m.at, Qt::NoButton);
        EXPECT_EQ(f.wnd.widget()->cursor().shape(), m.shape) << m.at.x();
    }
}

TEST(D2DBmpView, RectangleSelectionsAreReportedOnceEach)
{
    PreviewFixture f;
    RecordingListener heard;
    f.wnd.listener = &heard;
    // The mode is set before the image is shown, so the rectangle tool is there for the first
    // drag.
    f.wnd.view->SetToolMode(PreviewRectSelect);
    // 40 x 30 at 6 times: window x = 6 * image x.
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 255, 255)), fitPoint(), fitScale));
    // The drag runs from image point (2, 2) to (10.5, 7.5). Left and top are checked exactly,
    // right and bottom as lower bounds.
    drag(f.wnd.widget(), QPoint(12, 12), QPoint(63, 45));
    ASSERT_EQ(heard.rects.size(), 1u);
    const SIMD::Rect first = heard.rects[0];
    EXPECT_EQ(first.left(), 2);
    EXPECT_EQ(first.top(), 2);
    EXPECT_GE(first.right(), 9);
    EXPECT_GE(first.bottom(), 6);
    f.grab("preview_rect_select");
    // A click selects nothing new (within the drag threshold): unchanged,
    // not reported again.
    click(f.wnd.widget(), QPoint(150, 150));
    EXPECT_EQ(heard.rects.size(), 1u);
    // The selection gone: the unset rectangle, reported once.
    f.wnd.ClearSelection();
    click(f.wnd.widget(), QPoint(150, 150));
    // The second click would add a third entry if the unset rectangle were reported again.
    click(f.wnd.widget(), QPoint(150, 150));
    ASSERT_EQ(heard.rects.size(), 2u);
    EXPECT_FALSE(heard.rects[1].isValid());
}

TEST(D2DBmpView, APenLiftReportsItsLastSample)
{
    PreviewFixture f;
    RecordingListener heard;
    f.wnd.listener = &heard;
    f.wnd.view->reportClick = true;
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    // A lift without samples has no position, whether the batch is missing or empty, and is
    // therefore passed over in silence.
    f.wnd.view->OnPenUp(nullptr);
    f.wnd.view->OnPenUp(std::make_unique<SIMD::PointerSampleBatch>());
    EXPECT_TRUE(heard.clicks.empty());
    auto batch = std::make_unique<SIMD::PointerSampleBatch>();
    batch->emplace_back();
    batch->back().x = 5.0f;
    batch->back().y = 7.0f;
    // The batch is moved in, so the view owns it from here on. Its sample arrives as (5, 7)
    // although the picture is shown at six times: samples are already in image coordinates.
    f.wnd.view->OnPenUp(std::move(batch));
    ASSERT_EQ(heard.clicks.size(), 1u);
    EXPECT_EQ(heard.clicks[0].x(), 5.0f);
    EXPECT_EQ(heard.clicks[0].y(), 7.0f);
}

TEST(D2DBmpView, TheNavigatorFollowsTheViewOnTimer40)
{
    PreviewFixture f;
    // Time moves only when the test advances this clock, so what happens before and after the
    // timer can be told apart.
    AfxTimerClock clock;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget(&f.parent), nullptr, 7));
    ASSERT_TRUE(f.wnd.CreateNavigatorBar(&host, 3312));
    QComboBox* combo = GetToolBarComboBox(f.wnd.navigatorBar.get(), ID_BITMAP_ZOOM_COMBO);
    ASSERT_NE(combo, nullptr);
    f.wnd.view->SetNavigable(true);
    f.wnd.view->SetWheelZoom(true);
    ASSERT_TRUE(f.wnd.ShowImage(f.png(QStringLiteral("A0001.png"), qRgb(255, 0, 0)), fitPoint(), fitScale));
    clock.advance(100);
    // An interval of 0 means that the timer is not set. Once the view is at rest, nothing must go
    // on ticking.
    EXPECT_EQ(clock.interval(f.wnd, navigatorTimerId), 0u);
    ASSERT_TRUE(sendWheel(f.wnd.widget(), QPoint(120, 90), -120, Qt::NoButton));
    // Right after the wheel step the box still shows the old percentage. Unlike the zoom commands,
    // the wheel leaves this update to the timer.
    EXPECT_NE(combo->currentText(), FormatZoomPercent(f.wnd.GetScale()));
    f.wnd.widget()->update();
    f.grab("preview_wheel");
    // One advance of 100 is enough to run the timer and bring the box up to date.
    clock.advance(100);
    EXPECT_EQ(combo->currentText(), FormatZoomPercent(f.wnd.GetScale()));
    f.wnd.DestroyNavigatorBar();
    host.DestroyWindow();
}
