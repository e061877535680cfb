// The tool view layer in a test owner window, offscreen: installing and
// remembering tools per image state, edit state and activation, timers 20
// and 23, the mouse routing into a recording tool, the pen's pointer road
// from synthesised tablet events (calibration, also on every screen of a
// two-screen layout, batches oldest first, eraser, double taps), and the
// modifier keys.
#include "d2d/d2dresource/d2dtoolview.h"
#include "d2d/d2dwnd.h"
#include "support/recording_cmd_ui.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"
#include "common/app/app_base.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tool/hand_tool.h"
#include "document_view/tool/toolobject.h"
#include "document_view/tool/zoom_tool.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/image_set_fixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// What the recording tools saw, shared so that it outlives a deleted tool.
struct ToolLog {
    std::vector<std::string> calls;
    std::vector<SIMD::PointerSample> samples;
    SIMD::PointerSample pressSample;
    bool eraserAtPress = false;
    SIMD::PointF lastWindowPoint;
    int idleQueries = 0;
    int deleted = 0;
};

// A tool that records its hooks. kind, pen and refuse choose what it is.
class RecordingTool : public ToolObject {
public:
    RecordingTool(D2DView* v, ToolLog& log, std::uint32_t kind = 0x10, bool pen = false, bool refuse = false)
        : ToolObject(v, v->viewData, &v->currentSet().maskRegion), log_(log), kind_(kind), pen_(pen), refuse_(refuse)
    {
    }
    ~RecordingTool() override { ++log_.deleted; }
    ToolKind GetToolKind() const override { return kind_; }
    bool IsPenTool() const override { return pen_; }
    bool IsIdle() const override
    {
        ++log_.idleQueries;
        return !pressed_;
    }
    bool Activate() override { return !refuse_; }
    void OnLButtonDown() override
    {
        if (throwAtPress)
            throw std::runtime_error("press refused");
        pressed_ = true;
        log_.pressSample = pressSample;
        log_.eraserAtPress = penInverted;
        log_.calls.push_back("down");
    }
    bool OnLButtonDrag() override
    {
        log_.calls.push_back("drag");
        log_.lastWindowPoint = currentWindowPoint;
        return false;
    }
    void OnLButtonUp() override
    {
        pressed_ = false;
        log_.lastWindowPoint = currentWindowPoint;
        for (const auto& batch : sampleBatches)
            if (batch)
                log_.samples.insert(log_.samples.end(), batch->begin(), batch->end());
        log_.calls.push_back("up");
    }
    void OnRButtonDown() override
    {
        if (throwAtPress)
            throw std::runtime_error("press refused");
        log_.calls.push_back("rdown");
    }
    bool throwAtPress = false;
    void OnRButtonUp() override { log_.calls.push_back("rup"); }
    void OnHover() override { log_.calls.push_back("hover"); }
    bool OnDoubleClick() override
    {
        log_.calls.push_back("double");
        return true;
    }
    void Cancel() override
    {
        pressed_ = false;
        log_.calls.push_back("cancel");
    }

private:
    ToolLog& log_;
    std::uint32_t kind_;
    bool pen_;
    bool refuse_;
    bool pressed_ = false;
};

using RecordingUI = Kestrova::Test::RecordingUI;

// The owner window: paints through the engine, forwards its timers and
// pre-translation, records posted commands and, when asked, installs a
// recording tool for each.
class ToolOwner : public D2DWnd {
public:
    void Draw(CRenderTarget* target) override
    {
        if (view != nullptr)
            view->OnDraw2D(target);
    }
    void OnTimer(UINT_PTR id) override
    {
        if (view != nullptr)
            view->OnTimer(id);
    }
    bool PreTranslateMessage(MSG* msg) override { return view != nullptr && view->PreTranslateMessage(msg); }
    void OnLButtonDown(UINT, CPoint point) override { view->OnLButtonDown(point); }
    void OnLButtonUp(UINT, CPoint point) override { view->OnLButtonUp(point); }
    void OnMouseMove(UINT, CPoint point) override { view->OnMouseMove(point); }
    void OnRButtonDown(UINT, CPoint point) override { view->OnRButtonDown(point); }
    void OnRButtonUp(UINT, CPoint point) override { view->OnRButtonUp(point); }
    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(std::uint32_t(wParam & 0xFFFF));
        if (makeTool)
            makeTool(std::uint32_t(wParam & 0xFFFF));
        return true;
    }
    D2DToolView* view = nullptr;
    std::vector<std::uint32_t> commands;
    std::function<void(std::uint32_t)> makeTool;
};

// An owner of w x h pixels with a tool view over an image of iw x ih
// pixels of one colour, initialised, laid out and active.
struct ToolViewFixture {
    ToolViewFixture(int w = 200, int h = 160, std::uint32_t iw = 400, std::uint32_t ih = 300,
                    std::int32_t kind = D2DViewBitmap::KindPaint)
    {
        D2DToolView::toolTables = ToolTables{};
        D2DToolView::BuildToolTables();
        D2DToolView::lastModifierCode = -1;
        Property::theProp.toolOptions.penStroke.set(false);
        ViewBitmap bitmap;
        makeImage(bitmap, iw, ih, 0xFF808080u);
        EXPECT_TRUE(data.LoadImageFromBitmap(bitmap));
        data.currentSet().kind = kind;
        data.currentSet().readOnly = false;
        EXPECT_TRUE(owner.CreateEx(new QWidget));
        owner.widget()->setMouseTracking(true);
        owner.widget()->resize(w, h);
        owner.widget()->show();
        QCoreApplication::processEvents();
        view = std::make_unique<D2DToolView>(&owner, &data, true);
        owner.view = view.get();
        EXPECT_TRUE(view->Initialize());
        // The first activation makes the view editable, which asks for the
        // state's tool.
        EXPECT_TRUE(view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f));
        EXPECT_TRUE(view->isActive);
        serve();
        owner.commands.clear();
        D2DView::modifierQuery = [] { return modifiers; };
        modifiers = 0;
    }
    ~ToolViewFixture()
    {
        D2DView::modifierQuery = savedQuery;
        view->OnDestroy();
        owner.view = nullptr;
        owner.DestroyWindow();
        Property::theProp.toolOptions.penStroke.set(false);
    }
    // Installs a recording tool as a tool command would.
    RecordingTool* install(std::uint32_t kind = 0x10, bool pen = false, std::uint32_t command = 0,
                           bool remember = false)
    {
        auto* tool = new RecordingTool(view.get(), log, kind, pen);
        view->SetTool(tool, command, remember);
        return view->currentTool == tool ? tool : nullptr;
    }
    QImage grab(const char* name)
    {
        const QImage image = owner.widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString dir = QDir::tempPath() + QStringLiteral("/celvane-view-grabs");
        QDir().mkpath(dir);
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        return image;
    }
    // Serves the posted messages.
    static void serve() { QCoreApplication::sendPostedEvents(); }

    inline static std::int32_t modifiers = 0;
    std::int32_t (*savedQuery)() = D2DView::modifierQuery;
    AfxTest::ThreadScope scope;
    D2DViewData data{false};
    ToolOwner owner;
    std::unique_ptr<D2DToolView> view;
    ToolLog log;
};

} // namespace

// ---- Tools and the remembered commands ----

TEST(ToolViewTools, RequestPostsTheStatesDefaultThenTheRememberedAllowedCommand)
{
    ToolViewFixture f;
    D2DViewBitmap& set = f.data.currentSet();
    const auto request = [&](std::int32_t kind) {
        set.kind = kind;
        f.owner.commands.clear();
        f.view->CreateTool();
        EXPECT_TRUE(f.owner.commands.empty()) << "posted, not sent";
        ToolViewFixture::serve();
        return f.owner.commands.size() == 1 ? f.owner.commands[0] : 0u;
    };
    struct Case {
        std::int32_t kind;
        std::uint32_t command;
    };
    for (const Case c : {Case{D2DViewBitmap::KindLine, 32853},
                         {D2DViewBitmap::KindPaint, 32856},
                         {D2DViewBitmap::KindCel, 32866},
                         {D2DViewBitmap::KindOther, 32866}})
        EXPECT_EQ(request(c.kind), c.command) << c.kind;

    // The colour change chosen on a paint image is remembered there; a cel
    // image does not allow it and gets its own default.
    set.kind = D2DViewBitmap::KindPaint;
    ASSERT_NE(f.install(0x20, false, 32857, true), nullptr);
    EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), 32857);
    EXPECT_EQ(request(D2DViewBitmap::KindCel), 32866u);
    EXPECT_EQ(request(D2DViewBitmap::KindPaint), 32857u);

    // Hand and zoom are installed without remembering: the setting follows,
    // the tables keep the colour change.
    set.kind = D2DViewBitmap::KindPaint;
    ASSERT_NE(f.install(ToolKinds::HandTool, false, 32867, false), nullptr);
    EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), 32867);
    EXPECT_EQ(D2DToolView::toolTables.lastCommand, 32857u);
    EXPECT_EQ(request(D2DViewBitmap::KindPaint), 32857u);
    // A tool without a command is the current tool command 0.
    ASSERT_NE(f.install(0x10, false, 0, true), nullptr);
    EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), 0);
    EXPECT_EQ(request(D2DViewBitmap::KindPaint), 32857u);
    // A view that does not remember records nothing in the tables, but its
    // tool is the current tool command all the same.
    f.view->rememberTools = false;
    ASSERT_NE(f.install(0x10, false, 32856, true), nullptr);
    EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), 32856);
    EXPECT_EQ(request(D2DViewBitmap::KindPaint), 32857u);
}

TEST(ToolViewTools, TablesOfTheEditingStates)
{
    ToolViewFixture f;
    const auto& t = D2DToolView::toolTables;
    // Spot checks of the allowed sets against the defaults: every default
    // is allowed in its own state, and the cel and other states offer only
    // hand, zoom and eyedropper.
    for (std::size_t state = 0; state < ToolTables::stateCount; ++state)
        EXPECT_EQ(t.allowed[state].count(t.defaultCommand[state]), 1u) << state;
    for (std::size_t state : {2u, 3u})
        EXPECT_EQ(t.allowed[state], (std::set<std::uint32_t>{32865, 32866, 32867}));
    EXPECT_EQ(t.allowed[1].count(32853), 0u) << "no pencil on a paint image";
    EXPECT_EQ(t.allowed[0].count(32856), 0u) << "no bucket on a line image";
    EXPECT_EQ(t.allowed[4].count(32864), 1u);
    EXPECT_EQ(t.allowed[5].count(32855), 0u);
    EXPECT_EQ(t.allowed[7].size(), 16u);
}

TEST(ToolViewTools, NullOrRefusedToolLeavesNoTraceButTheDeletedPreviousTool)
{
    ToolViewFixture f;
    RecordingTool* first = f.install(0x10, false, 32856, true);
    ASSERT_NE(first, nullptr);
    f.view->SetTool(nullptr, 32857, true);
    EXPECT_EQ(f.view->currentTool, first) << "a null tool changes nothing";

    const ToolTables before = D2DToolView::toolTables;
    Property::theProp.toolOptions.toolCommand.set(32856);
    f.view->errors.clear();
    auto* refusing = new RecordingTool(f.view.get(), f.log, 0x20, false, true);
    f.view->SetTool(refusing, 32857, true);
    EXPECT_EQ(f.view->currentTool, nullptr);
    EXPECT_EQ(f.log.deleted, 2) << "the previous tool and the refused one";
    EXPECT_EQ(D2DToolView::toolTables.lastCommand, before.lastCommand);
    EXPECT_EQ(D2DToolView::toolTables.defaultCommand, before.defaultCommand);
    EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), 32856);
    EXPECT_TRUE(f.view->errors.empty());
}

TEST(ToolViewTools, ToolButtonMakesTheToolOnlyWhileEdited)
{
    ToolViewFixture f;
    f.view->isActive = false;
    f.view->OnToolButton<HandTool>(32867, 0);
    EXPECT_EQ(f.view->currentTool, nullptr);
    f.view->isActive = true;
    f.view->OnToolButton<HandTool>(32867, 0);
    ASSERT_NE(f.view->currentTool, nullptr);
    EXPECT_EQ(f.view->currentTool->GetToolKind(), ToolKinds::HandTool);
    RecordingUI ui;
    f.view->UpdateToolButton(&ui, ToolKinds::HandTool);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.checked, 1);
    f.view->UpdateToolButton(&ui, ToolKinds::ZoomTool);
    EXPECT_EQ(ui.checked, 0);
    f.data.currentSet().readOnly = true;
    f.view->UpdateToolButtonProtected(&ui, ToolKinds::HandTool);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.checked, 0);
}

TEST(ToolViewTools, ProtectedViewKeepsOnlyTheEyedropper)
{
    struct Case {
        ToolKind kind;
        bool kept;
    };
    for (const Case c : {Case{ToolKinds::SpoitTool, true}, {0x10, false}, {ToolKinds::HandTool, false}}) {
        ToolViewFixture f;
        ASSERT_NE(f.install(c.kind), nullptr);
        f.owner.commands.clear();
        ASSERT_TRUE(f.view->SetEditState(false));
        EXPECT_EQ(f.view->HasTool(), c.kept) << c.kind;
        EXPECT_EQ(f.view->keptSpoit, c.kept) << c.kind;
        Property::theProp.toolOptions.toolCommand.set(0);
        ASSERT_TRUE(f.view->SetEditState(true));
        ToolViewFixture::serve();
        // A kept eyedropper stays and becomes the current tool's setting;
        // otherwise the state's tool is asked for.
        EXPECT_EQ(f.owner.commands.empty(), c.kept) << c.kind;
        EXPECT_EQ(Property::theProp.toolOptions.toolCommand.get(), c.kept ? 32866 : 0) << c.kind;
        // The release that follows clears the kept flag and keeps the tool.
        if (c.kept) {
            f.view->OnLButtonUp(CPoint{10, 10});
            EXPECT_FALSE(f.view->keptSpoit);
            EXPECT_TRUE(f.view->HasTool());
        }
    }
}

// ---- Mouse routing ----

TEST(ToolViewPointer, PressBeforeTheToolIsReplayedOnlyWhileTheButtonIsDown)
{
    for (const bool releasedFirst : {false, true}) {
        ToolViewFixture f;
        AfxTimerClock clock;
        ASSERT_TRUE(f.view->OnLButtonDown(CPoint{40, 30}));
        EXPECT_EQ(clock.interval(f.owner, replayTimerId), 1u);
        if (releasedFirst) {
            EXPECT_TRUE(f.view->OnLButtonUp(CPoint{40, 30}));
        }
        ASSERT_NE(f.install(), nullptr);
        clock.advance(2);
        EXPECT_EQ(clock.interval(f.owner, replayTimerId), 0u);
        if (releasedFirst) {
            // The release dropped the saved press: no drag, no capture.
            EXPECT_TRUE(f.log.calls.empty());
            EXPECT_FALSE(f.view->leftDrag);
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
        } else {
            EXPECT_EQ(f.log.calls, (std::vector<std::string>{"down"}));
            EXPECT_TRUE(f.view->leftDrag);
            EXPECT_EQ(CWnd::GetCapture(), &f.owner);
            f.view->OnLButtonUp(CPoint{40, 30});
        }
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST(ToolViewPointer, ASecondOrRightPressCancelsAndReleasesTheCapture)
{
    struct Case {
        bool firstLeft;
        bool secondLeft;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{true, true, {"down", "cancel"}},
                          {true, false, {"down", "cancel"}},
                          {false, false, {"rdown", "cancel"}},
                          {false, true, {"rdown", "cancel"}}};
    for (const Case& c : cases) {
        ToolViewFixture f;
        ASSERT_NE(f.install(), nullptr);
        const auto press = [&](bool left) {
            return left ? f.view->OnLButtonDown(CPoint{50, 40}) : f.view->OnRButtonDown(CPoint{50, 40});
        };
        ASSERT_TRUE(press(c.firstLeft));
        EXPECT_EQ(CWnd::GetCapture(), &f.owner);
        ASSERT_TRUE(press(c.secondLeft));
        EXPECT_EQ(f.log.calls, c.calls) << c.firstLeft << c.secondLeft;
        EXPECT_FALSE(f.view->leftDrag || f.view->rightDrag);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // The releases that follow reach the tool no further.
        f.view->OnLButtonUp(CPoint{50, 40});
        f.view->OnRButtonUp(CPoint{50, 40});
        EXPECT_EQ(f.log.calls, c.calls);
    }
}

TEST(ToolViewPointer, OneShotToolsGiveTheViewBackAtTheRelease)
{
    struct Case {
        ToolKind kind;
        std::int32_t setKind;
        bool readOnly;
        bool reset;
    };
    const Case cases[] = {
        {ToolKinds::HandTool, D2DViewBitmap::KindPaint, false, true},
        {ToolKinds::ZoomTool, D2DViewBitmap::KindCel, false, true},
        {ToolKinds::SpoitTool, D2DViewBitmap::KindLine, false, true},
        {ToolKinds::SpoitTool, D2DViewBitmap::KindCel, false, false},
        {ToolKinds::SpoitTool, D2DViewBitmap::KindOther, false, false},
        {ToolKinds::SpoitTool, D2DViewBitmap::KindPaint, true, false},
        {0x10, D2DViewBitmap::KindPaint, false, false},
    };
    for (const Case& c : cases) {
        ToolViewFixture f(200, 160, 400, 300, c.setKind);
        ASSERT_NE(f.install(c.kind), nullptr);
        f.data.currentSet().readOnly = c.readOnly;
        f.owner.commands.clear();
        f.view->OnLButtonDown(CPoint{20, 20});
        f.view->OnLButtonUp(CPoint{22, 20});
        ToolViewFixture::serve();
        EXPECT_EQ(f.view->HasTool(), !c.reset) << c.kind << " on " << c.setKind;
        EXPECT_EQ(f.owner.commands.size(), c.reset ? 1u : 0u) << c.kind << " on " << c.setKind;
    }
}

TEST(ToolViewPointer, AFailingPressIsRecordedCancelledAndReleasesTheCapture)
{
    struct Case {
        bool left;
        unsigned id;
    };
    for (const Case c : {Case{true, idOpLButtonDown}, {false, idOpRButtonDown}}) {
        ToolViewFixture f;
        RecordingTool* tool = f.install();
        ASSERT_NE(tool, nullptr);
        tool->throwAtPress = true;
        const bool ok = c.left ? f.view->OnLButtonDown(CPoint{30, 30}) : f.view->OnRButtonDown(CPoint{30, 30});
        EXPECT_FALSE(ok);
        ASSERT_EQ(f.view->errors.count(c.id), 1u) << c.id;
        EXPECT_TRUE(f.view->errors[c.id].begin()->contains(QStringLiteral("press refused")));
        EXPECT_EQ(f.log.calls, (std::vector<std::string>{"cancel"}));
        EXPECT_FALSE(f.view->leftDrag || f.view->rightDrag);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // While the view holds the error the next press does nothing.
        tool->throwAtPress = false;
        EXPECT_TRUE(f.view->OnLButtonDown(CPoint{30, 30}));
        EXPECT_EQ(f.log.calls, (std::vector<std::string>{"cancel"}));
    }
}

TEST(ToolViewPointer, MouseEventsReachTheToolWithWindowAndImagePoints)
{
    ToolViewFixture f(200, 160, 400, 300);
    f.view->SetScale(SIMD::PointF(200, 150), 2.0f, false, false);
    ASSERT_NE(f.install(), nullptr);
    QWidget* widget = f.owner.widget();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // The first move only starts hovering; the second reaches the tool.
    send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(f.log.calls.empty());
    EXPECT_TRUE(f.view->hovering);
    send(QEvent::MouseMove, {12, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"hover"}));
    f.log.calls.clear();
    send(QEvent::MouseButtonPress, {100, 80}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {110, 70}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.view->currentWindowPoint.x(), 110.0f);
    // (window - client centre) / scale + centre.
    EXPECT_FLOAT_EQ(f.view->currentImagePoint.x(), 200.0f + (110.0f - 100.0f) / 2.0f);
    EXPECT_FLOAT_EQ(f.view->currentImagePoint.y(), 150.0f + (70.0f - 80.0f) / 2.0f);
    send(QEvent::MouseButtonRelease, {111, 70}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_TRUE(f.log.pressSample.isMouse);
    EXPECT_EQ(f.log.pressSample.pressure, 1.0f);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(ToolViewPointer, WithoutAToolTheCursorShowsTheStatesNextTool)
{
    ToolViewFixture f;
    // The paint state's last kind is the bucket: Shift shows the hand
    // cursor, Ctrl the eyedropper; a lasso-selection state neither.
    const QCursor shift = f.view->shiftCursor, ctrl = f.view->ctrlCursor;
    const auto cursorAfterMove = [&](std::int32_t modifiers) {
        ToolViewFixture::modifiers = modifiers;
        f.view->OnMouseMove(CPoint{50, 50});
        return f.owner.widget()->cursor();
    };
    EXPECT_EQ(cursorAfterMove(1).pixmap().cacheKey(), shift.pixmap().cacheKey());
    EXPECT_EQ(cursorAfterMove(2).pixmap().cacheKey(), ctrl.pixmap().cacheKey());
    D2DToolView::toolTables.lastKind[1] = ToolKinds::RgnLosso;
    EXPECT_EQ(cursorAfterMove(1).shape(), Qt::ArrowCursor) << "no tool cursor remembered";
    f.view->rememberTools = false;
    EXPECT_EQ(cursorAfterMove(2).shape(), Qt::ArrowCursor);
}

// ---- The pen's pointer road ----

namespace {

// Synthesised tablet input to the owner window.
struct Tablet {
    Tablet(QWidget* target, QPointingDevice::PointerType type = QPointingDevice::PointerType::Pen)
        : widget(target),
          device(QStringLiteral("tool view pen"), type == QPointingDevice::PointerType::Pen ? 4301 : 4302,
                 QInputDevice::DeviceType::Stylus, type, QInputDevice::Capability::Pressure, 1, 3)
    {
    }
    void send(QEvent::Type type, QPointF local, qreal pressure)
    {
        const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, &device, local, widget->mapToGlobal(local), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
    }
    QWidget* widget;
    QPointingDevice device;
};

} // namespace

TEST(ToolViewPen, StrokeReachesAPenToolInOrderAndOtherToolsTheLastPoint)
{
    for (const bool pen : {true, false}) {
        ToolViewFixture f(300, 200, 600, 400);
        // The calibration divides whole screen pixels by HIMETRIC units, so
        // its precision grows with the distance from the screen's origin.
        f.owner.widget()->move(700, 500);
        ASSERT_NE(f.install(ToolKinds::PaintPencil, pen), nullptr);
        Tablet tablet(f.owner.widget());
        tablet.send(QEvent::TabletPress, {20, 30}, 0.5);
        EXPECT_TRUE(Property::theProp.toolOptions.penStroke.get());
        EXPECT_FALSE(f.log.pressSample.isMouse);
        EXPECT_FLOAT_EQ(f.log.pressSample.pressure, 512 / 1024.0f);
        const SIMD::PointF pressAt = f.view->ClientToImage(SIMD::PointF(20, 30));
        EXPECT_NEAR(f.log.pressSample.x, pressAt.x(), 0.05);
        EXPECT_NEAR(f.log.pressSample.y, pressAt.y(), 0.05);
        for (int i = 1; i <= 200; ++i) {
            // One sample whose position is no number, dropped by the layer.
            if (i == 100)
                tablet.send(QEvent::TabletMove, {std::numeric_limits<qreal>::quiet_NaN(), 30}, 0.5);
            tablet.send(QEvent::TabletMove, {20.0 + i, 30.0 + i / 2}, (i % 1024) / 1024.0);
        }
        tablet.send(QEvent::TabletRelease, {220, 130}, 0.0);
        EXPECT_FALSE(Property::theProp.toolOptions.penStroke.get());
        EXPECT_TRUE(f.view->skipNextMove);
        ASSERT_FALSE(f.log.calls.empty());
        EXPECT_EQ(f.log.calls.back(), "up");
        if (!pen) {
            // No batches: the tool stands at the last point.
            EXPECT_TRUE(f.log.samples.empty());
            EXPECT_NEAR(f.log.lastWindowPoint.x(), 220.0, 0.05);
            EXPECT_NEAR(f.log.lastWindowPoint.y(), 130.0, 0.05);
            continue;
        }
        ASSERT_EQ(f.log.samples.size(), 201u) << "200 moves and the release";
        for (int i = 1; i <= 200; ++i) {
            const SIMD::PointerSample& s = f.log.samples[std::size_t(i - 1)];
            const SIMD::PointF at = f.view->ClientToImage(SIMD::PointF(20.0f + i, 30.0f + i / 2));
            ASSERT_FALSE(s.isMouse);
            // Within one of the layer's whole HIMETRIC units (about 1 / 26
            // window pixel at 96 dpi), in image pixels.
            const double unit = 1.0 / (26.0 * f.view->scaledData.scale);
            ASSERT_NEAR(s.x, at.x(), unit) << i;
            ASSERT_NEAR(s.y, at.y(), unit) << i;
            ASSERT_FLOAT_EQ(s.pressure, float(i % 1024) / 1024.0f) << i;
        }
        // The mouse move the release leaves behind is skipped once.
        f.log.calls.clear();
        f.view->hovering = true;
        f.view->OnMouseMove(CPoint{5, 5});
        EXPECT_TRUE(f.log.calls.empty());
        f.view->OnMouseMove(CPoint{6, 5});
        EXPECT_EQ(f.log.calls, (std::vector<std::string>{"hover"}));
    }
}

TEST(ToolViewPen, EraserEndReachesThePressAndTheHover)
{
    ToolViewFixture f;
    RecordingTool* tool = f.install(ToolKinds::PaintPencil, true);
    ASSERT_NE(tool, nullptr);
    Tablet eraser(f.owner.widget(), QPointingDevice::PointerType::Eraser);
    // Hovering with the eraser end over a tool that paints marks it.
    eraser.send(QEvent::TabletMove, {40, 40}, 0.0);
    EXPECT_TRUE(tool->penInverted);
    eraser.send(QEvent::TabletPress, {40, 40}, 1.0);
    EXPECT_TRUE(f.log.eraserAtPress);
    EXPECT_FLOAT_EQ(f.log.pressSample.pressure, 1.0f);
    eraser.send(QEvent::TabletRelease, {40, 40}, 0.0);
    Tablet pen(f.owner.widget());
    pen.send(QEvent::TabletMove, {40, 40}, 0.0);
    EXPECT_FALSE(tool->penInverted);
    pen.send(QEvent::TabletPress, {40, 40}, 0.25);
    EXPECT_FALSE(f.log.eraserAtPress);
    pen.send(QEvent::TabletRelease, {40, 40}, 0.0);
}

TEST(ToolViewPen, DoubleTapsOfANonPenTool)
{
    static std::int64_t now = 1000;
    const auto savedClock = D2DToolView::tapClock;
    D2DToolView::tapClock = [] { return now; };
    struct Case {
        QPointF second;
        std::int64_t after;
        bool pen;
        bool doubled;
    };
    const std::int64_t interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const Case cases[] = {{{52, 41}, 10, false, true},
                          {{52, 41}, interval + 1, false, false},
                          {{70, 40}, 10, false, false},
                          {{52, 41}, 10, true, false}};
    for (const Case& c : cases) {
        ToolViewFixture f;
        ASSERT_NE(f.install(0x10, c.pen), nullptr);
        Tablet tablet(f.owner.widget());
        now = 1000;
        tablet.send(QEvent::TabletPress, {50, 40}, 0.5);
        tablet.send(QEvent::TabletRelease, {50, 40}, 0.0);
        now += c.after;
        tablet.send(QEvent::TabletPress, c.second, 0.5);
        tablet.send(QEvent::TabletRelease, c.second, 0.0);
        const std::vector<std::string> plain{"down", "up", "down", "up"};
        std::vector<std::string> doubled = plain;
        doubled.push_back("double");
        EXPECT_EQ(f.log.calls, c.doubled ? doubled : plain) << c.second.x() << " after " << c.after;
        if (c.doubled) {
            // The second tap ends at the first tap's place.
            EXPECT_NEAR(f.log.lastWindowPoint.x(), 50.0, 0.05);
        }
    }
    D2DToolView::tapClock = savedClock;
}

TEST(ToolViewPen, ModifierChangesReachTheToolOnceAndNotInPenDrags)
{
    ToolViewFixture f;
    ASSERT_NE(f.install(ToolKinds::PaintPencil, true), nullptr);
    const auto key = [&](std::int32_t modifiers, UINT message = WM_KEYDOWN) {
        ToolViewFixture::modifiers = modifiers;
        MSG msg;
        msg.hwnd = f.owner.GetSafeHwnd();
        msg.message = message;
        msg.wParam = 0x10;
        const int before = f.log.idleQueries;
        EXPECT_FALSE(f.view->PreTranslateMessage(&msg)) << "the key goes on to the window";
        return f.log.idleQueries - before;
    };
    EXPECT_EQ(key(1), 1) << "Shift reaches the tool";
    EXPECT_EQ(key(1), 0) << "the same code again does not";
    EXPECT_EQ(key(0, WM_KEYUP), 1);
    EXPECT_EQ(key(2), 1);
    // During a left drag of a pen tool the keys are the stroke's.
    f.view->OnLButtonDown(CPoint{30, 30});
    EXPECT_EQ(key(1), 0);
    EXPECT_EQ(key(0, WM_KEYUP), 0);
    f.view->OnLButtonUp(CPoint{30, 30});
    EXPECT_EQ(key(1), 1);
}

namespace {

// A pen on Qt's own input path: tablet events handed to the window system
// interface for the shown owner window, so that Qt routes them and makes
// its own mouse input where it would.
struct QtPen {
    explicit QtPen(QWidget* target)
        : widget(target), device(QStringLiteral("qt tool view pen"), 4311, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1, 3)
    {
        // Qt routes a window's input once the window is on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
    }
    void at(QPointF local, Qt::MouseButtons buttons, qreal pressure)
    {
        QWindowSystemInterface::handleTabletEvent(widget->windowHandle(), time += 20, &device, local,
                                                  widget->mapToGlobal(local), buttons, pressure, 0, 0, 0, 0, 0,
                                                  Qt::NoModifier);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    QWidget* widget;
    QPointingDevice device;
    ulong time = 500000;
};

} // namespace

// A side button pressed while the pen hovers is no stroke: the view gets
// it as the mouse's right click (the colour pick of the tools), not as a
// press at the hover point.
TEST(ToolViewPen, TheSideButtonIsARightClickNotAPress)
{
    for (const Qt::MouseButton side : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(side);
        ToolViewFixture f;
        ASSERT_NE(f.install(0x10), nullptr);
        QtPen pen(f.owner.widget());
        // Each case elsewhere: Qt makes no double click of the two.
        const QPointF at(side == Qt::MiddleButton ? 63 : 141, 57);
        pen.at(at, Qt::NoButton, 0);
        pen.at(at, side, 0);
        pen.at(at, Qt::NoButton, 0);
        QCoreApplication::processEvents();
        std::vector<std::string> presses;
        std::copy_if(f.log.calls.begin(), f.log.calls.end(), std::back_inserter(presses),
                     [](const std::string& call) { return call != "hover"; });
        EXPECT_EQ(presses, (std::vector<std::string>{"rdown", "rup"}));
        EXPECT_FALSE(Property::theProp.toolOptions.penStroke.get());
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

// A stroke between whole pixels reaches the tool with its fractions, on
// Qt's own input path: the press and every sample of a pen tool, the last
// point of any other tool.
TEST(ToolViewPen, AStrokeBetweenWholePixelsKeepsItsFractions)
{
    for (const bool penTool : {true, false}) {
        SCOPED_TRACE(penTool);
        ToolViewFixture f(300, 200, 600, 400);
        f.owner.widget()->move(160, 120);
        ASSERT_NE(f.install(ToolKinds::PaintPencil, penTool), nullptr);
        QtPen pen(f.owner.widget());
        const std::vector<QPointF> stroke{{40.5, 30.25}, {41.75, 30.5}, {43.25, 31.875}, {45.5, 33.0}, {47.625, 33.75}};
        pen.at(stroke.front(), Qt::LeftButton, 0.5);
        for (std::size_t i = 1; i < stroke.size(); ++i)
            pen.at(stroke[i], Qt::LeftButton, 0.5);
        pen.at(stroke.back(), Qt::NoButton, 0);
        ASSERT_FALSE(f.log.calls.empty());
        EXPECT_EQ(f.log.calls.front(), "down");
        EXPECT_EQ(f.log.calls.back(), "up");
        const qreal ratio = f.owner.mousePointScale();
        const auto windowPoint = [&](QPointF local) {
            return SIMD::PointF(float(local.x() * ratio), float(local.y() * ratio));
        };
        // Within two of the layer's whole HIMETRIC units (about 1 / 26
        // window pixel at 96 dpi each): the rounding of the press's, which
        // sets the scale, and the point's.
        const double unit = 2.0 * ratio * 1000.0 / UiAppEx::himetricOf(1000.0, 0.0).x;
        const double imageUnit = unit / f.view->scaledData.scale;
        const SIMD::PointF pressAt = f.view->ClientToImage(windowPoint(stroke.front()));
        EXPECT_FALSE(f.log.pressSample.isMouse);
        EXPECT_NEAR(f.log.pressSample.x, pressAt.x(), imageUnit);
        EXPECT_NEAR(f.log.pressSample.y, pressAt.y(), imageUnit);
        if (!penTool) {
            EXPECT_TRUE(f.log.samples.empty());
            EXPECT_NEAR(f.log.lastWindowPoint.x(), windowPoint(stroke.back()).x(), unit);
            EXPECT_NEAR(f.log.lastWindowPoint.y(), windowPoint(stroke.back()).y(), unit);
            continue;
        }
        // The moves and the release.
        ASSERT_EQ(f.log.samples.size(), stroke.size());
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            const std::size_t at = std::min(i + 1, stroke.size() - 1);
            const SIMD::PointF expected = f.view->ClientToImage(windowPoint(stroke[at]));
            EXPECT_NEAR(f.log.samples[i].x, expected.x(), imageUnit) << i;
            EXPECT_NEAR(f.log.samples[i].y, expected.y(), imageUnit) << i;
        }
    }
}

// Screens laid out for a test, through the offscreen platform's own
// configuration; the layout before comes back at the end.
struct ScreenLayout {
    struct Screen {
        QString name; // the platform's own screen has an empty name
        QRect geometry;
    };
    // The first screen is the primary one.
    explicit ScreenLayout(const std::vector<Screen>& screens)
    {
        native = QGuiApplication::platformNativeInterface();
        set = reinterpret_cast<Configure>(native->nativeResourceForIntegration("setConfiguration"));
        const auto get = reinterpret_cast<Configuration>(native->nativeResourceForIntegration("configuration"));
        if (set == nullptr || get == nullptr)
            return;
        before = get(native);
        QJsonArray list;
        for (const Screen& screen : screens) {
            const QRect& g = screen.geometry;
            list.append(QJsonObject{{"name", screen.name},
                                    {"x", g.x()},
                                    {"y", g.y()},
                                    {"width", g.width()},
                                    {"height", g.height()},
                                    {"logicalDpi", 96},
                                    {"logicalBaseDpi", 96},
                                    {"dpr", 1.0}});
        }
        QJsonObject layout = before;
        layout["screens"] = list;
        set(layout, native);
        QCoreApplication::processEvents();
    }
    ~ScreenLayout()
    {
        if (set != nullptr)
            set(before, native);
        QCoreApplication::processEvents();
    }
    bool applied() const { return set != nullptr; }

    using Configure = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    using Configuration = QJsonObject (*)(QPlatformNativeInterface*);
    QPlatformNativeInterface* native = nullptr;
    Configure set = nullptr;
    QJsonObject before;
};

// Strokes land under the pen on every screen, also where the primary
// screen does not lie at the desktop's origin: the press and every sample
// of a pen stroke, on Qt's own input path.
TEST(ToolViewPen, StrokesLandUnderThePenOnEveryScreen)
{
    using Screen = ScreenLayout::Screen;
    struct Case {
        const char* what;
        std::vector<Screen> screens;
        QPoint window; // where the owner's client lies on the desktop
    };
    const std::vector<Screen> leftOfPrimary{{QString(), {1280, 0, 1280, 1024}}, {u"left"_qs, {0, 0, 1280, 1024}}};
    const std::vector<Screen> abovePrimary{{QString(), {0, 900, 1600, 900}}, {u"above"_qs, {200, 0, 1280, 900}}};
    const std::vector<Screen> negativeLeft{{QString(), {0, 0, 1280, 1024}}, {u"left"_qs, {-1280, 0, 1280, 1024}}};
    const Case cases[] = {
        {"primary right of the other, on the primary", leftOfPrimary, {1500, 300}},
        {"primary right of the other, on the other", leftOfPrimary, {300, 300}},
        {"primary below the other, on the primary", abovePrimary, {400, 1200}},
        {"primary below the other, on the other", abovePrimary, {600, 200}},
        {"a screen at negative x, on it", negativeLeft, {-1000, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenLayout layout(c.screens);
        ASSERT_TRUE(layout.applied());
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ToolViewFixture f(300, 200, 600, 400);
        f.owner.widget()->move(f.owner.widget()->pos() + c.window - f.owner.widget()->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        ASSERT_EQ(QGuiApplication::screenAt(f.owner.widget()->mapToGlobal(QPoint(150, 100))),
                  QGuiApplication::screenAt(c.window));
        ASSERT_NE(f.install(ToolKinds::PaintPencil, true), nullptr);
        QtPen pen(f.owner.widget());
        const std::vector<QPointF> stroke{{40.5, 30.25}, {90.0, 60.5}, {150.25, 110.0}, {220.0, 170.75}};
        for (const QPointF& at : stroke)
            pen.at(at, Qt::LeftButton, 0.5);
        pen.at(stroke.back(), Qt::NoButton, 0);
        ASSERT_EQ(f.log.samples.size(), stroke.size());
        const qreal ratio = f.owner.mousePointScale();
        const double unit = 2.0 * ratio * 1000.0 / UiAppEx::himetricOf(1000.0, 0.0).x / f.view->scaledData.scale;
        const auto imagePoint = [&](QPointF local) {
            return f.view->ClientToImage(SIMD::PointF(float(local.x() * ratio), float(local.y() * ratio)));
        };
        EXPECT_NEAR(f.log.pressSample.x, imagePoint(stroke.front()).x(), unit);
        EXPECT_NEAR(f.log.pressSample.y, imagePoint(stroke.front()).y(), unit);
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            const SIMD::PointF expected = imagePoint(stroke[std::min(i + 1, stroke.size() - 1)]);
            EXPECT_NEAR(f.log.samples[i].x, expected.x(), unit) << i;
            EXPECT_NEAR(f.log.samples[i].y, expected.y(), unit) << i;
        }
    }
}

// A pen press before the view has its tool is left to the system, which
// makes it a mouse press: it is replayed once the tool is there, and the
// pen's release ends it.
TEST(ToolViewPen, APressBeforeTheToolIsNotLost)
{
    ToolViewFixture f;
    ASSERT_EQ(f.view->currentTool, nullptr);
    AfxTimerClock clock;
    QtPen pen(f.owner.widget());
    // Each run presses elsewhere: Qt makes a double click of a press where
    // the pen pressed a moment before.
    static int runs = 0;
    const QPointF at(101 + 17 * (runs++ % 5), 133);
    pen.at(at, Qt::LeftButton, 0.5);
    EXPECT_EQ(clock.interval(f.owner, replayTimerId), 1u) << "the press waits for the tool";
    ASSERT_NE(f.install(), nullptr);
    clock.advance(2);
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"down"}));
    pen.at(at, Qt::NoButton, 0);
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(f.view->leftDrag);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(f.view->penInRange);
    // A press of the mouse itself: the pen is no longer the source.
    QTest::mouseClick(f.owner.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 140));
    EXPECT_FALSE(f.view->penInRange);
}

// ---- Hand and zoom ----

TEST(HandZoomTools, HandDragMovesTheCentreAgainstThePointerOverTheScale)
{
    ToolViewFixture f(300, 200, 2000, 1500);
    // A pattern distinct per pixel, so the grabs show the pan.
    const auto& source = f.data.currentSet().image.image.source();
    for (int y = 0; y < source.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
        for (int x = 0; x < source.width(); ++x)
            row[x] = 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x40u;
    }
    f.view->SetScale(SIMD::PointF(1000, 700), 2.0f, false, false);
    const QImage before = f.grab("hand_pan_before");
    f.view->OnToolButton<HandTool>(32867, 0);
    ASSERT_NE(f.view->currentTool, nullptr);
    f.view->OnLButtonDown(CPoint{100, 100});
    // The first move beyond the threshold arms the drag, the next scrolls.
    f.view->OnMouseMove(CPoint{130, 80});
    EXPECT_EQ(f.view->scaledData.scrollPos.x(), 1000.0f);
    f.view->OnMouseMove(CPoint{130, 80});
    EXPECT_FLOAT_EQ(f.view->scaledData.scrollPos.x(), 1000.0f - 15.0f);
    EXPECT_FLOAT_EQ(f.view->scaledData.scrollPos.y(), 700.0f + 10.0f);
    // The picture follows the pointer: (+30, -20) window pixels.
    const QImage after = f.grab("hand_pan_after");
    for (const auto& [x, y] : {std::pair{60, 80}, {151, 99}, {200, 150}})
        EXPECT_EQ(after.pixel(x + 30, y - 20), before.pixel(x, y)) << x << "," << y;
    // The release gives the view back to its remembered tool.
    f.view->OnLButtonUp(CPoint{130, 80});
    EXPECT_FALSE(f.view->HasTool());
    ToolViewFixture::serve();
    EXPECT_EQ(f.owner.commands, (std::vector<std::uint32_t>{32856}));
}

TEST(HandZoomTools, ZoomDragFollowsTheLogScaleAndCancelRestores)
{
    struct Case {
        int dx;
        int dy;
        float scale;
    };
    // Limits 0.01 and 100 around scale 1: the press sits at position 250 of
    // 500, 125 pixels a decade.
    const Case cases[] = {{250, 0, 100.0f}, {260, 0, 100.0f}, {125, 0, 10.0f}, {-250, 0, 0.01f}, {0, 90, 1.0f}};
    for (const Case& c : cases) {
        ToolViewFixture f(300, 200, 600, 400);
        D2DScaledBitmapData::UpdateZoomLimits(1, 10000);
        f.view->SetScale(SIMD::PointF(300, 200), 1.0f, false, false);
        f.view->OnToolButton<ZoomTool>(32865, 0);
        ASSERT_NE(f.view->currentTool, nullptr);
        f.view->OnLButtonDown(CPoint{150, 100});
        EXPECT_FALSE(f.view->currentTool->IsIdle());
        f.view->OnMouseMove(CPoint{150 + c.dx / 2, 100 + c.dy / 2});
        f.view->OnLButtonUp(CPoint{150 + c.dx, 100 + c.dy});
        // The limits keep six decimals (0.01f is cut to 0.009999), so the
        // positions sit a hair below the decades: far less than the 1.9 %
        // of one position.
        EXPECT_NEAR(f.view->scaledData.scale, c.scale, c.scale * 1e-4) << c.dx << "," << c.dy;
        EXPECT_FALSE(f.view->HasTool()) << "one-shot";
    }
    ToolViewFixture f(300, 200, 600, 400);
    f.view->SetScale(SIMD::PointF(250, 180), 1.5f, false, false);
    f.view->OnToolButton<ZoomTool>(32865, 0);
    f.view->OnLButtonDown(CPoint{100, 60});
    f.view->OnMouseMove(CPoint{180, 60});
    EXPECT_GT(f.view->scaledData.scale, 1.5f);
    // A right press cancels: the press's centre and scale come back exactly.
    f.view->OnRButtonDown(CPoint{180, 60});
    EXPECT_EQ(f.view->scaledData.scale, 1.5f);
    EXPECT_EQ(f.view->scaledData.scrollPos.x(), 250.0f);
    EXPECT_EQ(f.view->scaledData.scrollPos.y(), 180.0f);
    EXPECT_TRUE(f.view->currentTool->IsIdle());
}

TEST(HandZoomTools, RightClickPicksTheColourWithinTheThreshold)
{
    static std::vector<std::pair<UINT, WPARAM>> posted;
    posted.clear();
    ToolObject::frameMessageHook = [](UINT message, WPARAM wParam, LPARAM) { posted.emplace_back(message, wParam); };
    struct Case {
        int move;
        bool picked;
    };
    for (const Case c : {Case{9, true}, {10, false}}) {
        ToolViewFixture f(300, 200, 600, 400);
        f.view->SetScale(SIMD::PointF(300, 200), 1.0f, false, false);
        // R 0x12, G 0x34, B 0x56 everywhere (the wrapper's B, G, R, A).
        const auto& source = f.data.currentSet().image.image.source();
        for (int y = 0; y < source.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
            std::fill(row, row + source.width(), 0xFF123456u);
        }
        f.view->OnToolButton<HandTool>(32867, 0);
        posted.clear();
        f.view->OnRButtonDown(CPoint{100, 100});
        f.view->OnMouseMove(CPoint{100 + c.move, 100 + (c.move == 9 ? 9 : 0)});
        f.view->OnRButtonUp(CPoint{100 + c.move, 100 + (c.move == 9 ? 9 : 0)});
        if (c.picked)
            EXPECT_EQ(posted, (std::vector<std::pair<UINT, WPARAM>>{{1594u, 0x563412u}}));
        else
            EXPECT_TRUE(posted.empty());
    }
    ToolObject::frameMessageHook = nullptr;
}

TEST(ToolViewTools, TheToolKindSetsTheMaskDisplaysLookOnce)
{
    ToolViewFixture f;
    f.grab("tool_view_mask_look");
    ASSERT_NE(f.view->maskDisplay, nullptr);
    D2DViewSelect& mask = *f.view->maskDisplay;
    struct Case {
        ToolKind kind;
        bool fill;
        bool outline;
        bool animated;
        float width;
    };
    const Case cases[] = {{ToolKinds::PaintEraser, false, true, false, 2.0f},
                          {ToolKinds::MaskTool, true, false, false, 1.0f},
                          {ToolKinds::PaintBucket, false, true, true, 1.0f}};
    for (const Case& c : cases) {
        mask.phase = 3;
        mask.lookChanged = false;
        ASSERT_NE(f.install(c.kind), nullptr);
        EXPECT_EQ(mask.fillOn, c.fill) << c.kind;
        EXPECT_EQ(mask.fillWithPattern, c.fill) << c.kind;
        EXPECT_EQ(mask.outlineOn, c.outline) << c.kind;
        EXPECT_EQ(mask.animated, c.animated) << c.kind;
        EXPECT_EQ(mask.lineWidth, c.width) << c.kind;
        EXPECT_TRUE(mask.lookChanged);
        EXPECT_EQ(mask.phase, 0);
        // The same kind again changes nothing, the dashes keep their phase.
        mask.phase = 2;
        mask.lookChanged = false;
        ASSERT_NE(f.install(c.kind), nullptr);
        EXPECT_EQ(mask.phase, 2);
        EXPECT_FALSE(mask.lookChanged);
    }
}
