// The tool box and the option bar in the main frame, following real paint
// and line views: their entries and first places, the groups as a view's
// tool and image change, the refresh for no view when the last view goes,
// the button-group switches and the palette switch, the re-dock, the colour
// modes, the option controls through the views, and grabs of both bars.
#include "frame_fixture.h"

#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "frame_window/bar_groups.h"
#include "pane/toolbar/optionbar.h"
#include "pane/toolbar/toolbox.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"
#include "support/screen_area.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <map>
#include <optional>

namespace Kestrova::FrameTest {
namespace {

using Kestrova::Test::CutFixture;
using Kestrova::Test::ErrorWatch;
using Kestrova::Test::ImageViewTemplates;
using Kestrova::Test::pumpEvents;

class ToolBarsInFrame : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1400, 700);
        toolTablesWere = D2DToolView::toolTables;
        templates = std::make_unique<ImageViewTemplates>();
    }
    void TearDown() override
    {
        templates.reset();
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        FrameFixture::TearDown();
        // The tools remembered per image state are shared by every view
        // and outlive it: the next test starts from the same ones.
        D2DToolView::toolTables = toolTablesWere;
    }
    // viewMode 1: a paint image, 0: a line image.
    TolmiView* open(const fos::wpath_class& path, int viewMode = 1)
    {
        Kestrova::Test::writeImage(path, viewMode, 300, 200, 0xFFFFFFFFu);
        return templates->openShown(path, *frame);
    }
    ToolBox& box() { return *frame->GetToolBox(); }
    // The frame's menu bar, docked tool bars and panes' captions on the
    // screen, which the floating tool box never covers.
    std::vector<QRect> barsAndCaptions() const
    {
        QMainWindow* main = frame->mainWindow();
        std::vector<QRect> out;
        const auto add = [&](const QWidget* w) {
            if (w && w->isVisible())
                out.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        add(main->menuWidget());
        for (const QToolBar* docked : main->findChildren<QToolBar*>())
            if (!docked->isWindow())
                add(docked);
        for (const QDockWidget* dock : main->findChildren<QDockWidget*>())
            if (dock->isVisible())
                add(dock->titleBarWidget());
        return out;
    }
    std::string describe(const QRect& placed) const
    {
        std::string out = "box " + std::to_string(placed.x()) + "," + std::to_string(placed.y()) + " " +
                          std::to_string(placed.width()) + "x" + std::to_string(placed.height()) + "; parts:";
        for (const QRect& r : barsAndCaptions())
            out += " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        return out;
    }
    // Whether a box of size could lie somewhere in area clear of the bars.
    bool anyClearPlace(QSize size, const QRect& area) const
    {
        for (int y = area.top(); y + size.height() <= area.bottom() + 1; y += 2)
            for (int x = area.left(); x + size.width() <= area.right() + 1; x += 2)
                if (clearOfBars(QRect(QPoint(x, y), size)))
                    return true;
        return false;
    }
    bool clearOfBars(const QRect& placed) const
    {
        const std::vector<QRect> parts = barsAndCaptions();
        return std::none_of(parts.begin(), parts.end(), [&](const QRect& part) { return placed.intersects(part); });
    }
    // Clear of the docked panes' controls in front too, which a floating
    // bar keeps off where it finds room.
    bool clearOfPanes(const QRect& placed) const
    {
        QMainWindow* main = frame->mainWindow();
        for (const QDockWidget* dock : main->findChildren<QDockWidget*>())
            if (const QWidget* content = dock->widget();
                content && dock->isVisible() && !dock->isFloating() && !dock->visibleRegion().isEmpty() &&
                placed.intersects(QRect(content->mapToGlobal(QPoint(0, 0)), content->size())))
                return false;
        return true;
    }
    // The shown tool box lays its buttons out in rows of three at most, one
    // of them full.
    void expectPalette(const char* name)
    {
        EXPECT_TRUE(notBlank(grab(box().toolBar(), name)));
        std::map<int, int> rows; // top -> buttons in that row
        QToolBar* bar = box().toolBar();
        for (QAction* action : bar->actions())
            if (QWidget* button = bar->widgetForAction(action);
                button && action->isVisible() && !action->isSeparator() && button->isVisible())
                ++rows[button->geometry().top()];
        ASSERT_GT(rows.size(), 5u) << name;
        int widest = 0;
        for (const auto& [top, count] : rows) {
            EXPECT_LE(count, 3) << name << ": the row at " << top;
            widest = std::max(widest, count);
        }
        EXPECT_EQ(widest, 3) << name;
    }
    OptionBar& options() { return *frame->GetOptionBar(); }
    static bool shown(ColorSelectBar& bar, int index) { return bar.GetButton(index)->action()->isVisible(); }
    static void tool(TolmiView* view, UINT command) { view->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr); }
    QImage grab(QToolBar* bar, const char* name)
    {
        pumpEvents();
        const QImage image = bar->grab().toImage();
        image.save(QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QString::fromLatin1(name)));
        return image;
    }
    // More than a tenth of the picture differs from its corner.
    static bool notBlank(const QImage& image)
    {
        if (image.isNull())
            return false;
        const QRgb corner = image.pixel(0, 0);
        int other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                other += image.pixel(x, y) != corner;
        return other > image.width() * image.height() / 10;
    }

    CutFixture cut;
    ErrorWatch errors;
    std::unique_ptr<ImageViewTemplates> templates;
    ToolTables toolTablesWere;
};

} // namespace

TEST_F(ToolBarsInFrame, BothBarsAreEntriesOfTheFrameInTheirFirstPlaces)
{
    MainFramePrivate& d = frame->d();
    ASSERT_NE(frame->GetToolBox(), nullptr);
    ASSERT_NE(frame->GetOptionBar(), nullptr);
    ASSERT_EQ(d.entriesOf(BarEntry::Kind::ToolBox).size(), 1u);
    ASSERT_EQ(d.entriesOf(BarEntry::Kind::OptionBar).size(), 1u);
    EXPECT_EQ(d.entryOf(frame->GetToolBox())->kind, BarEntry::Kind::ToolBox);
    // Their own locked pictures: not among the bars with shared images.
    for (CMFCToolBar* bar : d.allToolBars) {
        EXPECT_NE(bar, frame->GetToolBox());
        EXPECT_NE(bar, frame->GetOptionBar());
    }
    EXPECT_EQ(frame->FindPaneByCommand(3074), frame->GetToolBox());
    EXPECT_EQ(frame->FindPaneByCommand(3119), frame->GetOptionBar());
    // The option bar sits on the top row between View and Panels; the tool
    // box floats.
    QMainWindow* window = frame->mainWindow();
    EXPECT_EQ(window->toolBarArea(options().toolBar()), Qt::TopToolBarArea);
    EXPECT_FALSE(options().IsFloating());
    EXPECT_TRUE(options().IsVisible());
    EXPECT_TRUE(box().IsFloating());
    // Both have their pictures and no error from the creation's refresh.
    EXPECT_FALSE(box().GetLockedImages()->strip().isNull());
    EXPECT_FALSE(options().GetLockedImages()->strip().isNull());
    EXPECT_FALSE(box().HasErrorText()) << box().TakeErrorText().toStdString();
    EXPECT_FALSE(options().HasErrorText()) << options().TakeErrorText().toStdString();
    EXPECT_GT(d.toolBoxWidth, 3 * d.toolBoxButtonSize.cx - 1);
    // No view: the option bar shows no option, the tool box the paint tools.
    EXPECT_FALSE(shown(options(), 9));
    EXPECT_TRUE(shown(options(), 8)) << "the tool button";
    EXPECT_TRUE(shown(box(), 19)) << "bucket";
    EXPECT_FALSE(shown(box(), 0)) << "undo group without a view";
    EXPECT_FALSE(shown(box(), 43)) << "copy and paste group without a view";
}

// The floating tool box is a palette: rows of three buttons at most, also
// once the pointer has left it, with a paint view's tools shown.
TEST_F(ToolBarsInFrame, TheFloatingToolBoxIsAPaletteThreeButtonsWide)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    tool(paint, 32855);
    box().ShowPane(true);
    ASSERT_TRUE(box().IsFloating());
    for (const char* name : {"toolbox_palette.png", "toolbox_palette_left.png"}) {
        expectPalette(name);
        // The pointer leaves the box.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(box().toolBar(), &leave);
    }
}

// A layout saved while the tool box was one long strip (as an earlier run
// left it) gives it that size back; the shown main window makes it a
// palette again.
TEST_F(ToolBarsInFrame, AToolBoxStoredAsAStripIsAPaletteAgainAtTheNextStart)
{
    box().SetFloatingWidth(0);
    box().AdjustSizeImmediate();
    box().ShowPane(true);
    ASSERT_GT(box().toolBar()->width(), 400);
    frame->OnClose();
    frame = nullptr;
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    ASSERT_TRUE(box().IsVisible());
    expectPalette("toolbox_palette_restored.png");
}

TEST_F(ToolBarsInFrame, TheBarsFollowTheActiveViewsToolAndImage)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    TolmiViewPrivate& engine = *paint->GetPrivate();
    EXPECT_EQ(engine.toolBox, frame->GetToolBox());
    EXPECT_EQ(engine.optionBar, frame->GetOptionBar());

    // A paint view with the solid brush: the brush width, the paint tools,
    // the undo and copy-and-paste groups.
    tool(paint, 32855);
    ASSERT_NE(engine.tool(), nullptr);
    EXPECT_TRUE(shown(options(), 9)) << "brush width";
    EXPECT_FALSE(shown(options(), 11)) << "pencil diameter";
    EXPECT_TRUE(shown(box(), 19)) << "bucket";
    EXPECT_FALSE(shown(box(), 16)) << "pencil";
    EXPECT_TRUE(shown(box(), 0)) << "undo group";
    EXPECT_TRUE(shown(box(), 43)) << "copy and paste group";
    // An unchanged refresh changes nothing.
    // An unchanged refresh changes nothing, though the menu buttons of the
    // selection are disabled again on every refresh (no selection).
    const ToolBoxView again = engine.toolBoxView();
    EXPECT_FALSE(box().UpdateFromTool(&again, ToolBoxGroupsOf(Property::frameSettings())));
    EXPECT_FALSE(box().GetButton(35)->action()->isEnabled());
    box().ShowPane(true);
    const QImage paintBox = grab(box().toolBar(), "toolbox_paint_view.png");
    const QImage paintOptions = grab(options().toolBar(), "optionbar_paint_view.png");
    EXPECT_TRUE(notBlank(paintBox));
    EXPECT_TRUE(notBlank(paintOptions));

    // The colour replacement tool: its mode list.
    tool(paint, 32857);
    EXPECT_FALSE(shown(options(), 9));
    EXPECT_TRUE(shown(options(), 15)) << "colour-change mode";

    // A line view: the pencil with its diameter, no paint tools.
    TolmiView* line = open(cut.line(QStringLiteral("a0001.png")), 0);
    ASSERT_NE(line, nullptr);
    tool(line, 32853);
    ASSERT_NE(line->GetPrivate()->tool(), nullptr);
    EXPECT_EQ(line->GetPrivate()->tool()->GetToolKind(), ToolKinds::PaintPencil);
    EXPECT_TRUE(shown(options(), 11)) << "pencil diameter";
    EXPECT_TRUE(shown(box(), 16)) << "pencil";
    EXPECT_FALSE(shown(box(), 19)) << "bucket";
    EXPECT_FALSE(shown(box(), 56)) << "protection group";
    EXPECT_TRUE(notBlank(grab(box().toolBar(), "toolbox_line_view.png")));
    EXPECT_TRUE(notBlank(grab(options().toolBar(), "optionbar_line_view.png")));
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(ToolBarsInFrame, TheLastViewGoingRefreshesBothBarsForNoView)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    tool(paint, 32855);
    ASSERT_TRUE(shown(options(), 9));
    ASSERT_TRUE(shown(box(), 0));
    paint->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    pumpEvents();
    EXPECT_FALSE(shown(options(), 9));
    EXPECT_FALSE(shown(box(), 0)) << "undo group";
}

// The tool the last view had stays checked nowhere once the view is gone:
// the pencil has no update handler outside the line views.
TEST_F(ToolBarsInFrame, NoToolStaysCheckedAfterTheLastView)
{
    TolmiView* line = open(cut.line(QStringLiteral("a0001.png")), 0);
    ASSERT_NE(line, nullptr);
    tool(line, 32853);
    box().OnIdleUpdateCmdUI();
    QAction* pencil = box().GetButton(16)->action();
    ASSERT_TRUE(pencil->isChecked()) << "the line view checks its pencil";
    line->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    pumpEvents();
    box().OnIdleUpdateCmdUI();
    for (int i = 0; i < box().GetCount(); ++i) {
        const QAction* action = box().GetButton(i)->action();
        EXPECT_TRUE(!action || !action->isChecked()) << "button " << i;
    }
}

TEST_F(ToolBarsInFrame, ButtonGroupSwitchesReachTheBars)
{
    // Without a view the switch refreshes the bar with no tool.
    auto& settings = Property::frameSettings();
    ASSERT_TRUE(shown(box(), 4)) << "file group";
    frame->OnBarButtonSetting(33154);
    EXPECT_FALSE(settings.toolBoxFileButtons.get());
    EXPECT_FALSE(shown(box(), 4));
    frame->OnBarButtonSetting(33154);
    EXPECT_TRUE(shown(box(), 4));

    // With an image view the view binds the bars again.
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    tool(paint, 32855);
    ASSERT_TRUE(shown(options(), 5)) << "undo buttons";
    frame->OnBarButtonSetting(33137);
    EXPECT_FALSE(shown(options(), 5));
    frame->OnBarButtonSetting(33137);
    EXPECT_TRUE(shown(options(), 5));

    // The palette switch sets the tool button's display at once.
    auto* toolButton = dynamic_cast<CMFCToolBarMenuButton*>(options().GetButton(8));
    ASSERT_NE(toolButton, nullptr);
    const bool palette = toolButton->IsMenuPaletteMode();
    frame->OnCmdMsg(36896, CN_COMMAND, nullptr, nullptr);
    toolButton = dynamic_cast<CMFCToolBarMenuButton*>(options().GetButton(8));
    ASSERT_NE(toolButton, nullptr);
    EXPECT_NE(toolButton->IsMenuPaletteMode(), palette);
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, AFloatedOptionBarDocksBackWithinOneTick)
{
    OptionBar& bar = options();
    ASSERT_TRUE(bar.FloatPane(CRect(300, 300, 300, 300)));
    bar.OnAfterFloat();
    clock.advance(199);
    EXPECT_TRUE(bar.IsFloating()) << "before the tick";
    clock.advance(1);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(frame->mainWindow()->toolBarArea(bar.toolBar()), Qt::TopToolBarArea);
    EXPECT_TRUE(bar.IsVisible());
    // Docked, the timer has stopped: a later tick changes nothing.
    ASSERT_TRUE(bar.FloatPane(CRect(300, 300, 300, 300)));
    clock.advance(1000);
    EXPECT_TRUE(bar.IsFloating());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, ColourModeCommandsInAPaintViewSwitchThePaintMode)
{
    using S = Property::ToolOptionsSection;
    auto& o = Property::theProp.toolOptions;
    const std::int32_t modeWas = o.mode.get();
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    tool(paint, 32856);
    o.setMode(S::ModeFinishing);
    box().ShowPane(true);
    pumpEvents();
    QToolBar* bar = box().toolBar();
    const QPoint over = bar->mapToGlobal(bar->rect().center());
    QCursor::setPos(over);
    if (QCursor::pos() != over)
        GTEST_SKIP() << "the platform does not move the cursor";
    struct Case {
        UINT command;
        std::int32_t mode;
    };
    for (const Case c :
         {Case{32801, S::ModeTraceLine}, Case{32802, S::ModeTransparent}, Case{32800, S::ModeFinishing}}) {
        paint->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(o.mode.get(), c.mode) << c.command;
        pumpEvents();
        EXPECT_NE(paint->GetPrivate()->tool(), nullptr) << "the tool is made again";
    }
    // In trace-line mode the tool box swaps the colour pencil in.
    paint->OnCmdMsg(32801, CN_COMMAND, nullptr, nullptr);
    pumpEvents();
    EXPECT_TRUE(shown(box(), 17));
    EXPECT_FALSE(shown(box(), 18));
    // With the cursor elsewhere the command is no bar's: nothing changes.
    QCursor::setPos(bar->mapToGlobal(QPoint(-50, -50)));
    paint->OnCmdMsg(32800, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(o.mode.get(), S::ModeTraceLine);
    // The eraser keeps its colours.
    tool(paint, 32864);
    ASSERT_EQ(paint->GetPrivate()->tool()->GetToolKind(), ToolKinds::PaintEraser);
    o.setMode(S::ModeTraceLine);
    QCursor::setPos(over);
    paint->OnCmdMsg(32800, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(o.mode.get(), S::ModeTraceLine);
    o.setMode(modeWas);
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, AViewHandsItsOptionControlsToTheOptionBar)
{
    auto& o = Property::theProp.toolOptions;
    const std::int32_t widthWas = o.penWidth.get(), modeWas = o.changeColorMode.get();
    o.updateChangeColorMode(0);
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    tool(paint, 32855);
    options().combo(ID_BRUSH_WIDTH)->comboBox()->setEditText(QStringLiteral("37 px"));
    paint->OnCmdMsg(ID_BRUSH_WIDTH, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(o.penWidth.get(), 37);
    // The colour-change mode decides whether the pixel count shows: the
    // view refreshes the bars after the mode's handler.
    tool(paint, 32857);
    EXPECT_FALSE(shown(options(), 14));
    options().combo(ID_CHANGE_COLOR_MODE)->SelectItem(1, false);
    paint->OnCmdMsg(ID_CHANGE_COLOR_MODE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(o.changeColorMode.get(), 1);
    EXPECT_TRUE(shown(options(), 14));
    o.updatePenWidth(widthWas);
    o.updateChangeColorMode(modeWas);
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, AShownFloatingToolBoxIsRecordedAndShownAgain)
{
    auto& settings = Property::frameSettings();
    box().ShowPane(true);
    frame->SaveBarStates();
    EXPECT_TRUE(settings.toolBoxShown.get());
    EXPECT_FALSE(settings.optionBarShown.get()) << "docked bars come back with the layout";
    frame->HideFloatingBars();
    EXPECT_FALSE(box().IsVisible());
    frame->ShowMainWindow();
    EXPECT_TRUE(box().IsVisible());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, ClosingRecordsTheFloatingToolBoxOnce)
{
    // The layout's save runs the application's pre-save step itself: a
    // second run would find the floating bars already hidden.
    box().ShowPane(true);
    frame->OnClose();
    frame = nullptr;
    EXPECT_TRUE(Property::frameSettings().toolBoxShown.get());
    // The next start shows it again, floating.
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    EXPECT_TRUE(box().IsFloating());
    EXPECT_TRUE(box().IsVisible());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, AnImageRebuildRebuildsBothBarsAndBindsTheViewAgain)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    tool(paint, 32855);
    // A look whose dark flag differs from the images' rebuilds them all.
    frame->d().darkThemeApplied = !Property::SetUpData::IsWindowDarkFase();
    frame->OnStyleCommand(37088 + UINT(Property::frameSettings().windowStyle.get()));
    ASSERT_NE(options().combo(ID_BRUSH_WIDTH), nullptr) << "the controls are back";
    EXPECT_TRUE(shown(options(), 9)) << "the view's tool again";
    EXPECT_NE(dynamic_cast<CMFCToolBarMenuButton*>(options().GetButton(8)), nullptr) << "the tool button";
    for (int index : {35, 36, 53, 54, 55, 57})
        EXPECT_NE(dynamic_cast<CMFCToolBarMenuButton*>(box().GetButton(index)), nullptr) << index;
    EXPECT_TRUE(shown(box(), 0)) << "undo group of the paint view";
    EXPECT_FALSE(box().HasErrorText()) << box().TakeErrorText().toStdString();
    EXPECT_FALSE(options().HasErrorText()) << options().TakeErrorText().toStdString();
    EXPECT_TRUE(notBlank(grab(options().toolBar(), "optionbar_rebuilt.png")));
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

TEST_F(ToolBarsInFrame, TheOptionControlsAreEnabledByTheActiveViewsRules)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    const auto enabled = [&](int command) {
        options().OnUpdateCmdUI(frame, true);
        return options().GetButton(options().CommandToIndex(UINT(command)))->action()->isEnabled();
    };
    tool(paint, 32855);
    EXPECT_TRUE(enabled(ID_BRUSH_WIDTH)) << "the solid brush";
    EXPECT_FALSE(enabled(ID_TRACE_PEN_WIDTH));
    EXPECT_FALSE(enabled(ID_PASTE_END)) << "no paste mode";
    tool(paint, 32857);
    EXPECT_FALSE(enabled(ID_BRUSH_WIDTH)) << "the colour replacement";
    EXPECT_TRUE(enabled(ID_CHANGE_COLOR_MODE));
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

// With a paint view the tool box holds more buttons than one row of the
// screen's work area: it wraps to more rows, stays inside the work area and
// shows every button it holds.
TEST_F(ToolBarsInFrame, TheFloatingToolBoxWrapsWithinTheWorkArea)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    QToolBar* bar = box().toolBar();
    ASSERT_TRUE(box().IsFloating());
    bar->show();
    box().AdjustSizeImmediate(false);
    pumpEvents();
    const QRect area = bar->screen()->availableGeometry();
    int shownButtons = 0;
    int rows = 0, lastTop = -1;
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        if (!action->isVisible() || !button || action->isSeparator())
            continue;
        ++shownButtons;
        EXPECT_FALSE(button->isHidden()) << action->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->text().toStdString();
        if (button->y() > lastTop) {
            lastTop = button->y();
            ++rows;
        }
    }
    ASSERT_GT(shownButtons, 0);
    EXPECT_LE(bar->width(), area.width());
    EXPECT_GE(bar->x(), area.left());
    EXPECT_LE(bar->x() + bar->width(), area.right() + 1);
    if (bar->sizeHint().width() > area.width()) {
        EXPECT_GE(rows, 2) << "one row would leave the work area";
    }
    grab(bar, "toolbox-wrapped.png");
}

// The tool box placed low on the screen grows to all its tools when a
// paint image opens: it moves up just enough to stay inside the work area,
// its x kept, and shows its lowest tools there; on a 640 x 480 screen,
// where three columns of them would be taller than the work area, it takes
// a column more.
TEST_F(ToolBarsInFrame, AToolBoxPlacedLowMovesUpInsideTheWorkAreaAsItGrows)
{
    struct Case {
        QRect screen, area;
    };
    // The work areas less a 21-pixel panel, as the report's desktops had.
    const Case cases[] = {
        {{0, 0, 960, 600}, {0, 0, 960, 579}},
        {{0, 0, 1440, 900}, {0, 0, 1440, 879}},
        {{0, 0, 640, 480}, {0, 0, 640, 459}},
    };
    int image = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << " x " << c.screen.height());
        ScreenArea screen(c.screen, c.area);
        frame->widget()->setGeometry(c.area.adjusted(0, 0, -c.area.width() / 8, -c.area.height() / 8));
        pumpEvents();
        QToolBar* bar = box().toolBar();
        ASSERT_TRUE(box().IsFloating());
        bar->show();
        box().AdjustSizeImmediate(false);
        pumpEvents();
        const QSize before = bar->size();
        const QPoint low(c.area.left() + 300, c.area.bottom() + 1 - before.height());
        bar->move(low);
        TolmiView* paint = open(cut.paint(QStringLiteral("a%1.png").arg(++image, 4, 10, QChar(u'0'))));
        ASSERT_NE(paint, nullptr);
        pumpEvents();
        const QRect placed(bar->pos(), bar->size());
        // Taller, or in more columns where its column would not fit the
        // frame's room between its bars and its status bar.
        ASSERT_GT(placed.width() * placed.height(), before.width() * before.height()) << "the box grew";
        EXPECT_TRUE(c.area.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_EQ(placed.x(), low.x()) << "no more than it must";
        // Up as far as the area asks, or above the caption of a pane it
        // would lie over there.
        const QRect lowest(placed.x(), c.area.bottom() + 1 - placed.height(), placed.width(), placed.height());
        if (clearOfBars(lowest)) {
            EXPECT_EQ(placed.y(), lowest.y()) << "no more than it must";
        } else {
            EXPECT_LT(placed.y(), lowest.y());
            // Off them all where the area has room for that (panes at both
            // sides of a small frame may leave none).
            EXPECT_TRUE(clearOfBars(placed) || !anyClearPlace(placed.size(), c.area)) << describe(placed);
        }
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (button && action->isVisible() && !action->isSeparator()) {
                EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->text().toStdString();
            }
        }
        grab(bar, qPrintable(QStringLiteral("toolbox-low-%1x%2.png").arg(c.screen.width()).arg(c.screen.height())));
        paint->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
        pumpEvents();
    }
}

// At 960 x 600 the tool box, kept over the menu bar from an earlier run,
// grows for a paint image: its column would not fit the frame's room
// between its bars and its status bar, so it takes more columns, and it
// lies over neither the menu bar, a tool bar nor a pane's caption.
TEST_F(ToolBarsInFrame, AToolBoxGrownAt960x600StaysOffTheMenuBarToolBarsAndCaptions)
{
    ScreenArea screen(QRect(0, 0, 960, 600), QRect(0, 0, 960, 600));
    frame->widget()->setGeometry(0, 0, 960, 600);
    pumpEvents();
    QToolBar* bar = box().toolBar();
    ASSERT_TRUE(box().IsFloating());
    bar->show();
    box().AdjustSizeImmediate(false);
    pumpEvents();
    bar->move(404, 33);
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    pumpEvents();
    QMainWindow* main = frame->mainWindow();
    const QRect placed(bar->pos(), bar->size());
    ASSERT_GT(barsAndCaptions().size(), 2u);
    EXPECT_TRUE(clearOfBars(placed)) << "the box at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                     << placed.height();
    int roomTop = main->menuWidget()->geometry().bottom() + 1;
    for (QToolBar* docked : main->findChildren<QToolBar*>())
        if (docked != bar && docked->isVisible() && !docked->isWindow() &&
            main->toolBarArea(docked) == Qt::TopToolBarArea)
            roomTop = std::max(roomTop, docked->geometry().bottom() + 1);
    const QStatusBar* status = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(status, nullptr);
    EXPECT_LE(placed.height(), status->geometry().top() - roomTop) << "its rows fit the room";
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        if (button && action->isVisible() && !action->isSeparator()) {
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->text().toStdString();
        }
    }
    grab(bar, "toolbox-960x600-columns.png");
    QImage whole = frame->widget()->grab().toImage();
    whole.save(QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QStringLiteral("frame-960x600-toolbox.png")));
    paint->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    pumpEvents();
}

// A tool box the last run left over the menu bar (a place kept from a
// larger screen) comes off it as the next run shows it, with no image open.
TEST_F(ToolBarsInFrame, AToolBoxLeftOverTheMenuBarComesOffItAtTheNextStart)
{
    ScreenArea screen(QRect(0, 0, 960, 600), QRect(0, 0, 960, 600));
    frame->widget()->setGeometry(0, 0, 960, 600);
    pumpEvents();
    ASSERT_TRUE(box().IsFloating());
    box().toolBar()->show();
    pumpEvents();
    box().toolBar()->move(404, 33);
    ASSERT_FALSE(clearOfBars(QRect(box().toolBar()->pos(), box().toolBar()->size())));
    frame->OnClose();
    pumpEvents();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    pumpEvents();
    QToolBar* bar = box().toolBar();
    ASSERT_TRUE(box().IsFloating() && bar->isVisible());
    const QRect placed(bar->pos(), bar->size());
    EXPECT_TRUE(clearOfBars(placed)) << describe(placed);
    EXPECT_EQ(placed.x(), 404) << "no more than it must";
}

// A tool box its user left over the canvas, clear of the frame's bars and
// the panes' captions, comes back at the same place at the next start,
// with the frame at its normal size and maximized: the frame takes its
// place after the layout's restore (under a window manager, later still),
// and the box is not moved against the frame at its first size.
TEST_F(ToolBarsInFrame, AToolBoxLeftOverTheCanvasComesBackThereAtTheNextStart)
{
    // A 960 x 600 screen; on xcb the X server's own (run it at 960 x 600).
    std::optional<ScreenArea> screen;
    if (!Kestrova::Test::onXcb())
        screen.emplace(QRect(0, 0, 960, 600), QRect(0, 0, 960, 600));
    const bool maximizedCases[] = {false, true};
    for (const bool maximized : maximizedCases) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        QWidget* window = frame->widget();
        if (maximized)
            window->showMaximized();
        else
            window->setGeometry(40, 40, 900, 560);
        ASSERT_TRUE(Kestrova::Test::waitUntilFramed(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized() == maximized; }));
        pumpEvents();
        QToolBar* bar = box().toolBar();
        ASSERT_TRUE(box().IsFloating());
        bar->show();
        ASSERT_TRUE(Kestrova::Test::waitUntilManaged(bar));
        pumpEvents();
        // Over the canvas, below the top bars and beside the docked panes.
        QWidget* canvas = frame->mainWindow()->centralWidget();
        const QPoint put = canvas->mapToGlobal(QPoint(canvas->width() / 3, 12));
        bar->move(put);
        pumpEvents();
        ASSERT_EQ(bar->pos(), put);
        ASSERT_TRUE(clearOfBars(QRect(bar->pos(), bar->size()))) << describe(QRect(bar->pos(), bar->size()));
        const QRect frameWas = window->geometry();
        frame->OnClose();
        pumpEvents();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(start());
        window = frame->widget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == frameWas; }))
            << "the frame comes back at its place";
        bar = box().toolBar();
        ASSERT_TRUE(Kestrova::Test::waitUntilManaged(bar));
        pumpEvents();
        ASSERT_TRUE(box().IsFloating() && bar->isVisible());
        const QRect placed(bar->pos(), bar->size());
        EXPECT_EQ(placed.topLeft(), put) << describe(placed);
        const QString name = QStringLiteral("toolbox-over-canvas-%1").arg(maximized ? "maximized" : "normal");
        const QString framePath = FrameFixture::grab(name);
        // The box is a window of its own: the screen shows it over the frame.
        if (Kestrova::Test::onXcb())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString(framePath).replace(QStringLiteral(".png"), QStringLiteral("-screen.png")));
    }
}

} // namespace
} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

// On a writable paint image in trace-line mode both bars show the
// trace-colour switch in place of the trace-line button, and a recolouring
// of their pictures (a picked colour, a new background, a new icon size)
// keeps it there; on an image whose file is read-only or gone it gives the
// trace-line button back.
TEST_F(ToolBarsInFrame, TheTraceColourSwitchStaysThroughEveryRecolouring)
{
    using S = Property::ToolOptionsSection;
    auto& o = Property::theProp.toolOptions;
    auto& looks = Property::frameSettings();
    const std::int32_t modeWas = o.mode.get();
    const std::int32_t barSizeWas = looks.toolbarIconSize.get(), boxSizeWas = looks.toolIconSize.get();
    const std::uint32_t pickedWas = o.select.get().value, backgroundWas = o.bg.get().value;
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    // A tool of the view's own choosing (the eraser holds the mode) ends
    // first; then trace-line mode, which the bars follow, with the colour
    // pencil that mode offers.
    tool(paint, 32855);
    o.setMode(S::ModeTraceLine);
    tool(paint, 32854);
    const auto switchShown = [&](ColorSelectBar& bar) {
        return shown(bar, bar.CommandToIndex(ID_TRACE_COLOR_SWITCH)) && !shown(bar, bar.CommandToIndex(ID_TRACE_COLOR));
    };
    ASSERT_TRUE(switchShown(box()));
    ASSERT_TRUE(switchShown(options()));
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a picked colour", [&] { frame->SendMessage(WM_PICKED_COLOR, 0x00336699u, 0); }},
        {"a new background", [&] { frame->SendMessage(WM_BACKGROUND_COLOR, 0x00CCCCCCu, 0); }},
        {"the option bar's icon size",
         [&] { frame->OnCmdMsg(ID_TOOLBAR_SIZE_1 + UINT(barSizeWas == 2 ? 3 : 2), CN_COMMAND, nullptr, nullptr); }},
        {"the tool box's icon size",
         [&] { frame->OnCmdMsg(ID_TOOLBOX_SIZE_1 + UINT(boxSizeWas == 2 ? 3 : 2), CN_COMMAND, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        c.act();
        pumpEvents();
        EXPECT_TRUE(switchShown(box())) << c.what;
        EXPECT_TRUE(switchShown(options())) << c.what;
    }
    grab(options().toolBar(), "optionbar_trace_switch.png");
    // An image whose file went read-only or went away is no view to paint
    // in: the next recolouring brings the trace-line button back.
    const QString file = cut.paint(QStringLiteral("a0001.png")).toQString();
    const QString aside = file + QStringLiteral(".aside");
    const auto traceShown = [&](ColorSelectBar& bar) {
        return shown(bar, bar.CommandToIndex(ID_TRACE_COLOR)) && !shown(bar, bar.CommandToIndex(ID_TRACE_COLOR_SWITCH));
    };
    struct Unwritable {
        const char* what;
        std::function<bool()> make, undo;
        std::uint32_t colour;
    };
    const Unwritable unwritable[] = {
        {"read-only", [&] { return QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser); },
         [&] { return QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); }, 0x00224466u},
        {"gone", [&] { return QFile::rename(file, aside); }, [&] { return QFile::rename(aside, file); }, 0x00446688u},
    };
    for (const Unwritable& u : unwritable) {
        tool(paint, 32854);
        pumpEvents();
        ASSERT_TRUE(switchShown(box())) << u.what;
        ASSERT_TRUE(u.make()) << u.what;
        frame->SendMessage(WM_PICKED_COLOR, u.colour, 0);
        pumpEvents();
        EXPECT_TRUE(traceShown(box())) << u.what;
        EXPECT_TRUE(traceShown(options())) << u.what;
        ASSERT_TRUE(u.undo()) << u.what;
    }
    frame->OnCmdMsg(ID_TOOLBAR_SIZE_1 + UINT(barSizeWas), CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_TOOLBOX_SIZE_1 + UINT(boxSizeWas), CN_COMMAND, nullptr, nullptr);
    frame->SendMessage(WM_PICKED_COLOR, pickedWas, 0);
    frame->SendMessage(WM_BACKGROUND_COLOR, backgroundWas, 0);
    o.setMode(modeWas);
    tool(paint, 32856);
    EXPECT_FALSE(box().HasErrorText()) << box().TakeErrorText().toStdString();
    EXPECT_FALSE(options().HasErrorText()) << options().TakeErrorText().toStdString();
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

// Two screens side by side: the frame taken to the second screen and
// maximised there takes the floating tool box along, to the same place
// from that screen's corner, also with a paint image open; the next start
// shows it there again, with the frame.
TEST_F(ToolBarsInFrame, TheFloatingToolBoxGoesAlongToTheFramesScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "one screen (run with two, as the two-screen test run does)";
    QScreen* const first = screens[0];
    QScreen* const second = screens[1];
    const auto onto = [&](QScreen* to) {
        QWidget* window = frame->widget();
        window->showNormal();
        pumpEvents();
        window->move(to->availableGeometry().topLeft() + QPoint(40, 60));
        window->showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->screen() == to && window->isMaximized(); }));
        pumpEvents();
    };
    QPoint offset;
    QPoint shownAt;
    for (const bool withImage : {false, true}) {
        SCOPED_TRACE(withImage ? "a paint image open" : "no image");
        onto(first);
        ASSERT_EQ(frame->widget()->screen(), first);
        if (withImage) {
            ASSERT_NE(open(cut.paint(QStringLiteral("a0001.png"))), nullptr);
        }
        box().ShowPane(true);
        QToolBar* bar = box().toolBar();
        ASSERT_TRUE(bar->isWindow());
        // Where it stood in the report, raised as far as its height needs
        // (a paint image gives it all its tools).
        offset = QPoint(1067, std::min(440, first->availableGeometry().height() - bar->height()));
        const QPoint place = first->availableGeometry().topLeft() + offset;
        bar->move(place);
        pumpEvents();
        ASSERT_EQ(bar->pos(), place);
        onto(second);
        ASSERT_EQ(frame->widget()->screen(), second);
        bar = box().toolBar();
        // The same place from the new screen's corner, unless the frame's
        // bars, a pane's caption or its controls lie there: then a clear
        // place beside.
        const QPoint along = second->availableGeometry().topLeft() + offset;
        if (clearOfBars(QRect(along, bar->size())) && clearOfPanes(QRect(along, bar->size())))
            EXPECT_EQ(bar->pos(), along);
        else
            EXPECT_TRUE(clearOfBars(QRect(bar->pos(), bar->size()))) << bar->pos().x() << "," << bar->pos().y();
        EXPECT_EQ(bar->screen(), second);
        EXPECT_TRUE(bar->isVisible());
        shownAt = bar->pos();
    }
    frame->OnClose();
    frame = nullptr;
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    pumpEvents();
    EXPECT_EQ(frame->widget()->screen(), second) << "the frame comes back on the second screen";
    ASSERT_TRUE(box().IsVisible());
    EXPECT_EQ(box().toolBar()->screen(), second);
    EXPECT_EQ(box().toolBar()->pos(), shownAt) << "where it was left";
}

} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

// Each docked bar, dock, the menu bar, the status bar and the client of
// the main window: its name, whether it shows and its geometry.
struct Placed {
    QString name;
    bool shown = false;
    QRect geometry;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> placesIn(QMainWindow& window)
{
    std::vector<Placed> out;
    const auto add = [&](const QWidget* w) {
        if (w && !w->isWindow())
            out.push_back({QString::fromLatin1(w->metaObject()->className()) + u'/' + w->objectName(), w->isVisible(),
                           w->geometry()});
    };
    add(window.menuWidget());
    add(window.centralWidget());
    add(window.statusBar());
    for (const QToolBar* bar : window.findChildren<QToolBar*>())
        add(bar);
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>())
        add(dock);
    return out;
}

std::string describe(const std::vector<Placed>& places)
{
    std::string out;
    for (const Placed& p : places)
        out += p.name.toStdString() + (p.shown ? " " : " hidden ") + std::to_string(p.geometry.x()) + "," +
               std::to_string(p.geometry.y()) + " " + std::to_string(p.geometry.width()) + "x" +
               std::to_string(p.geometry.height()) + "\n";
    return out;
}

class FrameStartLayout : public FrameFixture {};

} // namespace

// The start fits every docked bar while the frame is hidden and lays the
// window out when it shows: at the first idle the docks and bars stand
// where a layout of the shown window puts them, at a first start and at a
// start from the layout the first one stored.
TEST_F(FrameStartLayout, TheDocksAndBarsAtTheFirstIdleStandWhereTheLayoutPutsThem)
{
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "first start");
        if (restored) {
            // Stored at another size than a first start's.
            frame->widget()->setGeometry(0, 0, 960, 600);
            Kestrova::Test::settleEvents(5);
            frame->OnClose();
            Kestrova::Test::settleEvents(5);
            frame = new MainFrame;
            theApp.m_pMainWnd = frame;
        }
        ASSERT_TRUE(start());
        Kestrova::Test::settleEvents(20);
        QMainWindow& window = *frame->mainWindow();
        const std::vector<Placed> atIdle = placesIn(window);
        ASSERT_TRUE(window.layout()->isEnabled()) << "the window lays itself out no more";
        ASSERT_GT(std::count_if(atIdle.begin(), atIdle.end(), [](const Placed& p) { return p.shown; }), 4);
        window.layout()->invalidate();
        window.layout()->activate();
        Kestrova::Test::settleEvents(20);
        EXPECT_EQ(atIdle, placesIn(window)) << "at the first idle:\n"
                                            << describe(atIdle) << "laid out again:\n"
                                            << describe(placesIn(window));
    }
}

} // namespace Kestrova::FrameTest
