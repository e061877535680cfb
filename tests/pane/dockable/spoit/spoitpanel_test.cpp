// The eyedropper panes in the real main frame offscreen: the five panes
// are registered, the four layouts follow the pane's width, picked colours
// are listed and posted once (pure colours never), the wheel's rules, a
// dropped image opens in the pane under the point, the F1 hit test, the
// state round trip, a grab of a pane with two tabs, and the scroll-bar
// command routed from the pane to the active tab's image window.
#include "pane/dockable/spoit/spoitpanel.h"

#include "frame_window/frame_fixture.h"
#include "support/child_rects.h"

#include "common/property/spoit_panel.h"
#include "d2d/d2dresource/d2dspoitview.h"
#include "d2d/d2dspoitwnd.h"
#include "document_view/tool/signal_color.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/spoit/spoittabview.h"
#include "pane/dockable/spoit/spoittabwnd.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QAction>
#include <QTemporaryDir>
#include <QToolBar>

#include <set>
#include <utility>
#include <vector>

namespace Kestrova::FrameTest {
namespace {

// The function put into SpoitPanel::postColor captures nothing, so it reaches its list through
// this static. The list outlives a test, which is why SetUp clears it.
std::vector<std::pair<UINT, std::uint32_t>>& posted()
{
    static std::vector<std::pair<UINT, std::uint32_t>> list;
    return list;
}

// Each test gets a running frame with pane 0 floating at 420 by 420 and with posted colours caught
// in a list instead of being sent on.
class SpoitPanes : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The five sections are shared by the tests in the process. Label, mode and colour lists
        // left by one test would change the counts in the next, so they are reset before the frame
        // starts.
        for (int i = 0; i < 5; ++i) {
            Property::spoitPanelSection(i).clear();
            Property::spoitPanelSection(i).transparentColorMode.set(false);
            Property::spoitPanelSection(i).recentColors.clear();
            Property::spoitPanelSection(i).recentTransparentColors.clear();
        }
        posted().clear();
        SpoitPanel::postColor = [](UINT message, std::uint32_t colour) { posted().emplace_back(message, colour); };
        ASSERT_TRUE(start());
        pane = frame->GetSpoitPanel(0);
        ASSERT_NE(pane, nullptr);
        frame->mainWindow()->resize(900, 700);
        pane->FloatPane(CRect(40, 40, 40 + 420, 40 + 420));
        pane->dockWidget()->show();
        settle();
    }
    void TearDown() override
    {
        // The hook is a static member and would otherwise stay in force for later tests.
        SpoitPanel::postColor = nullptr;
        FrameFixture::TearDown();
    }
    // Handling one event can queue another, as a resize does with layout and paint, so a single
    // pass may leave work pending.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The width given is that of the whole dock, not of the client area. A caller that wants an
    // exact client width adds the difference itself. The layout is asked for once more after the
    // events, so the checks see a finished placement.
    void resizeClient(int width)
    {
        pane->dockWidget()->resize(width, 420);
        settle();
        pane->AdjustLayout();
    }
    fos::wpath_class png(const QString& name, QRgb colour) const
    {
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = tmp.path() + u'/' + name;
        image.save(path);
        return fos::wpath_class(path);
    }
    static QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    QTemporaryDir tmp;
    SpoitPanel* pane = nullptr;
};

TEST_F(SpoitPanes, FiveRegisteredPanesOpenAndStoreTheirTabs)
{
    for (int i = 0; i < 5; ++i) {
        SpoitPanel* p = frame->GetSpoitPanel(i);
        ASSERT_NE(p, nullptr);
        // The IDs run on from the pane's index: panes 0 to 4 have panel IDs 3216 to 3220 and
        // toggle commands 33178 to 33182.
        EXPECT_EQ(p->GetPanelId(), 3216u + UINT(i));
        EXPECT_EQ(p->GetToggleCommandId(), 33178u + UINT(i));
        EXPECT_NE(p->GetSafeHwnd(), nullHwnd);
    }
    EXPECT_EQ(frame->GetSpoitPanel(5), nullptr);
    const auto a = png(QStringLiteral("red.png"), qRgb(0xE0, 0x60, 0x70));
    ASSERT_TRUE(pane->OpenImageFile(a));
    // Opening the same file again is not merged with the first tab, so the section holds two
    // entries.
    ASSERT_TRUE(pane->OpenImageFile(a));
    EXPECT_EQ(Property::spoitPanelSection(0).size(), 2);
    EXPECT_EQ(frame->GetSpoitPanel(1)->tabWnd().GetTabsNum(), 0) << "each pane has its own section";
    pane->CloseAllTabs();
    EXPECT_EQ(Property::spoitPanelSection(0).size(), 0);
    // The entry is written straight into the section, past the tab window, so the tab and its zoom
    // of 2 can only come from RestoreState.
    Property::spoitPanelSection(0).add(a, QPointF(30, 20), 2.0f);
    pane->RestoreState();
    ASSERT_EQ(pane->tabWnd().GetTabsNum(), 1);
    EXPECT_FLOAT_EQ(pane->tabWnd().activeView()->GetSpoitView()->scaledData.scale, 2.0f);
    pane->CloseAllTabs();
}

TEST_F(SpoitPanes, LayoutKindsFollowTheWidth)
{
    // The bars' sizes depend on style and font, so the test measures them and derives its widths
    // instead of fixing numbers.
    const int tw = pane->toolBar().toolBar()->sizeHint().width();
    const int zw = pane->zoomBar().CalcFixedSize().cx;
    const int slider = pane->sliderMinWidth();
    ASSERT_GT(tw, 0);
    ASSERT_GT(zw, 0);
    // The client is the dock's contents: measure its difference once.
    resizeClient(tw + zw + slider + 200);
    // Client width plus this difference gives the dock width to ask for. It is measured at a width
    // where everything fits in one row.
    const int extra = pane->dockWidget()->width() - (RowLayout::clientRectOf(*pane).right);
    struct Case {
        int client;
        int kind;
        bool topTabs;
    };
    // With a toolbar of 300, a zoom bar of 150 and a slider of 100, the widths are 560 for all
    // three in a row, 460 for the two bars without the slider, 295 for the zoom bar with the
    // slider, and 90, which is too narrow even for the smaller of those two.
    const Case cases[] = {
        {tw + zw + slider + 10, 1, false},
        {tw + zw + 10, 2, true},
        {std::max(zw + slider + 10, tw - 5), 3, false},
        {std::min(zw, slider) - 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        // The condition comes down to slider < tw - 1. With a toolbar no wider than the slider, a
        // width that holds zoom bar and slider would also hold both bars, and kind 2 would win.
        if (c.kind == 3 && !(zw + slider + 10 < tw + zw + 10 - 1))
            continue; // the bars' sizes leave no width for this kind
        resizeClient(c.client + extra);
        EXPECT_EQ(pane->layoutKind(), c.kind);
        EXPECT_EQ(pane->zoomSlider().privatePart()->backgroundTab.IsLocationTop(), c.topTabs);
    }
    // The last case is the narrowest, and even there the tab window must keep some height.
    EXPECT_NE(pane->tabWnd().widget()->height(), 0);
}

// The pane's windows over a sweep of widths that crosses each layout
// kind, pinned as one digest.
TEST_F(SpoitPanes, PlacementsOverWidthsStayPinned)
{
    TestSupport::PlacementDigest digest;
    std::set<int> kinds;
    std::string last;
    // The sweep takes 29 widths, from 60 to 872 in steps of 29.
    for (int width = 60; width < 900; width += 29) {
        resizeClient(width);
        kinds.insert(pane->layoutKind());
        // The last placement is kept as text because a digest that differs says nothing about
        // where the windows went.
        last = TestSupport::childRects(*pane->clientWidget());
        digest.add(std::to_string(width) + ' ' + last);
    }
    EXPECT_EQ(kinds.size(), 4u) << "the sweep crosses every kind";
    // A change of one rectangle at one width changes this number. An intended layout change
    // therefore needs a new value, taken after looking at the placements.
    EXPECT_EQ(digest.value(), 2648951135u) << "last placement: " << last;
}

TEST_F(SpoitPanes, PickedColoursAreListedAndPostedOncePureOnesNever)
{
    SignalColor& signal = pane->colorReceiver();
    Property::SpoitPanelSection& section = Property::spoitPanelSection(0);
    struct Case {
        std::uint32_t colour;
        bool listed;
        std::optional<UINT> message;
    };
    // The order of the rows counts: the second is refused only because the first has just set the
    // same colour. The closing row shows that picks are still accepted after the refused pure
    // ones.
    const Case normal[] = {
        {0x7060E0u, true, WM_PICKED_COLOR}, {0x7060E0u, false, std::nullopt}, // the same colour again: nothing
        {0xFFFFFFu, false, std::nullopt},                                     // pure white
        {0x0000FFu, false, std::nullopt},                                     // pure red
        {0x000000u, false, std::nullopt},                                     // black
        {0x102030u, true, WM_PICKED_COLOR},
    };
    for (const Case& c : normal) {
        SCOPED_TRACE(c.colour);
        // The list grows from row to row, so each row is judged by the difference and not by the
        // total.
        const std::size_t before = section.recentColors.size();
        posted().clear();
        signal.SetColor(c.colour);
        EXPECT_EQ(section.recentColors.size(), before + (c.listed ? 1 : 0));
        if (c.message) {
            ASSERT_EQ(posted().size(), 1u);
            EXPECT_EQ(posted()[0], std::make_pair(*c.message, c.colour));
        } else {
            EXPECT_TRUE(posted().empty());
        }
    }
    // This command turns the transparent mode on. From here a pick is posted as
    // WM_BACKGROUND_COLOR and goes into the other recent list.
    pane->OnCmdMsg(33312, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(section.transparentColorMode.get());
    posted().clear();
    signal.SetColor(0x406080u);
    // Pure green is refused in this mode too, so the comparison below expects the first colour
    // alone.
    signal.SetColor(0x00FF00u);
    EXPECT_EQ(posted(), (std::vector<std::pair<UINT, std::uint32_t>>{{WM_BACKGROUND_COLOR, 0x406080u}}));
    EXPECT_EQ(section.recentTransparentColors.size(), 1u);
    pane->OnCmdMsg(33312, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(pane->GetColorText(0).isEmpty());
}

TEST_F(SpoitPanes, WheelDropsAndHelp)
{
    const auto a = png(QStringLiteral("drop.png"), qRgb(0x20, 0x80, 0x40));
    // The drop is handed to the frame with a screen point. The frame has to find the pane under
    // it, and pane 1 must stay empty.
    frame->OnDropFiles({a.toQString()}, centreOf(pane->tabWnd().widget()));
    ASSERT_EQ(pane->tabWnd().GetTabsNum(), 1) << "the image dropped on the pane";
    EXPECT_EQ(frame->GetSpoitPanel(1)->tabWnd().GetTabsNum(), 0);
    settle();
    D2DSpoitView* view = pane->tabWnd().activeView()->GetSpoitView();
    // The wheel handler and the help lookup both take screen coordinates, hence the mapping to
    // global.
    const QPoint inside = centreOf(pane->tabWnd().activeView()->imageWnd().widget());
    struct Case {
        UINT flags;
        short delta;
        QPoint at;
        bool handled;
    };
    // A held button, a turn of zero and a point outside the pane each have to be refused alone.
    // Only the last row, with none of these, may zoom.
    const Case cases[] = {
        {MK_LBUTTON, -120, inside, false},      {MK_RBUTTON, -120, inside, false}, {0, 0, inside, false},
        {0, -120, QPoint(-5000, -5000), false}, {0, -120, inside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const float before = view->scaledData.scale;
        EXPECT_EQ(pane->OnMouseWheel(c.flags, c.delta, CPoint(c.at.x(), c.at.y())), c.handled);
        // The return value and the zoom must agree: a refused turn leaves the scale untouched, and
        // a handled full notch changes it.
        EXPECT_EQ(view->scaledData.scale != before, c.handled);
    }
    // Turns below one notch gather until a step is due.
    const float before = view->scaledData.scale;
    // One notch is 120, so -60 is half a step: it is taken, but the scale waits. The second half
    // makes -120 and the scale grows, which also shows that a negative turn zooms in.
    EXPECT_TRUE(pane->OnMouseWheel(0, -60, CPoint(inside.x(), inside.y())));
    EXPECT_FLOAT_EQ(view->scaledData.scale, before);
    EXPECT_TRUE(pane->OnMouseWheel(0, -60, CPoint(inside.x(), inside.y())));
    EXPECT_GT(view->scaledData.scale, before);

    // The help ID is 0x10000 with the ID of the part under the point, 3221 for the toolbar and
    // 3226 for the image. A point outside the panes gives 0.
    EXPECT_EQ(frame->SpoitPanelHelpId(centreOf(pane->toolBar().toolBar())), 0x10000u | 3221u);
    EXPECT_EQ(frame->SpoitPanelHelpId(inside), 0x10000u | 3226u);
    EXPECT_EQ(frame->SpoitPanelHelpId(QPoint(-5000, -5000)), 0u);
    pane->CloseAllTabs();
}

TEST_F(SpoitPanes, GrabOfAPaneWithTwoTabsAndAPickedSwatch)
{
    ASSERT_TRUE(pane->OpenImageFile(png(QStringLiteral("first.png"), qRgb(0xE0, 0x60, 0x70))));
    ASSERT_TRUE(pane->OpenImageFile(png(QStringLiteral("second.png"), qRgb(0x30, 0x60, 0xC0))));
    settle();
    // The image opened last is the active one, so the pick below lands on second.png.
    D2DSpoitWnd& image = pane->tabWnd().activeView()->imageWnd();
    const QPoint at = image.widget()->rect().center();
    // Through the real main window: without an image view taking it, the
    // frame keeps the pick as the finishing colour, which every swatch shows.
    SpoitPanel::postColor = nullptr;
    image.OnLButtonDown(MK_LBUTTON, CPoint(at.x(), at.y()));
    image.OnLButtonUp(0, CPoint(at.x(), at.y()));
    settle();
    // The colour is stored as blue, green, red from the high byte down, so the pixel qRgb(0x30,
    // 0x60, 0xC0) reads 0xC06030.
    EXPECT_EQ(Property::theProp.toolOptions.select.get().value, 0xC06030u);
    EXPECT_EQ(Property::spoitPanelSection(0).recentColors.size(), 1u);
    // The idle update enables the recent-colour button that has a colour.
    pane->toolBar().OnUpdateCmdUI(frame, true);
    pane->zoomBar().OnUpdateCmdUI(frame, true);
    settle();
    CMFCToolBar& bar = pane->toolBar();
    EXPECT_TRUE(bar.GetButton(bar.CommandToIndex(33284))->action()->isEnabled()) << "the menu button";
    EXPECT_TRUE(bar.GetButton(bar.CommandToIndex(33296))->action()->isEnabled()) << "the picked colour";
    // Only one colour has been picked, so the second recent button has nothing to show and stays
    // disabled.
    EXPECT_FALSE(bar.GetButton(bar.CommandToIndex(33297))->action()->isEnabled());
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-frame-grabs");
    QDir().mkpath(folder);
    // The picture is saved for a person to look at; no check compares it.
    pane->dockWidget()->grab().save(folder + QStringLiteral("/spoit_pane_two_tabs.png"));

    // The zoom bar and the slider follow the active tab.
    pane->tabWnd().activeView()->GetSpoitView()->Zoom100();
    // The second tab was set to 100 percent just before, so a slider that failed to follow the
    // switch would show that tab's zoom wherever the two scales differ.
    pane->tabWnd().SetActiveTab(0);
    pane->tabWnd().FireChangeActiveTab(0);
    D2DView* first = pane->tabWnd().activeView()->GetSpoitView();
    EXPECT_FLOAT_EQ(pane->zoomSlider().privatePart()->currentZoom, first->scaledData.scale);
    // The tabs stay open: the frame's closing takes them down.
}

TEST_F(SpoitPanes, TheScrollBarCommandReachesTheActiveTabsWindowThroughThePane)
{
    ASSERT_TRUE(pane->OpenImageFile(png(QStringLiteral("first.png"), qRgb(0xE0, 0x60, 0x70))));
    ASSERT_TRUE(pane->OpenImageFile(png(QStringLiteral("second.png"), qRgb(0x30, 0x60, 0xC0))));
    settle();
    D2DSpoitWnd& second = pane->tabWnd().activeView()->imageWnd();
    EXPECT_FALSE(second.ScrollBar(0)->isVisible());
    // The command goes to the pane and not to the image window, so it must be passed down through
    // the active tab to have an effect.
    EXPECT_TRUE(pane->OnCmdMsg(D2DSpoitWnd::idScrollBars, CN_COMMAND, nullptr, nullptr));
    // The window gets a paint and its events before the bars are looked at.
    second.widget()->repaint();
    settle();
    EXPECT_TRUE(second.ScrollBar(0)->isVisible());
    EXPECT_TRUE(second.ScrollBar(1)->isVisible());
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-frame-grabs");
    QDir().mkpath(folder);
    pane->dockWidget()->grab().save(folder + QStringLiteral("/spoit_pane_scroll_bars.png"));

    // Each tab keeps its own choice.
    pane->tabWnd().SetActiveTab(0);
    pane->tabWnd().FireChangeActiveTab(0);
    settle();
    D2DSpoitWnd& first = pane->tabWnd().activeView()->imageWnd();
    // If the switch of tabs had not happened, the next check would look at the same window twice.
    ASSERT_NE(&first, &second);
    EXPECT_FALSE(first.ScrollBar(0)->isVisible());
    pane->CloseAllTabs();
}

} // namespace
} // namespace Kestrova::FrameTest
