// The frame's services: colour names from the colour lists, tab groups by
// child and by point, the wheel over panes, the cut panel's toggle.
#include "frame_fixture.h"

#include "afx/cmd/cmd_ui.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "dialog/build/modal_steps.h"
#include "dialog/prop/prop_sheet.h"
#include "main/celvane_app.h"
#include "support/image_set_fixture.h"

#include <QLineEdit>

namespace Kestrova::FrameTest {
namespace {

using Services = FrameFixture;

// A colour list source: names in its current group and in its others.
MainFramePrivate::ColorNameSource source(std::map<std::uint32_t, QString> current,
                                         std::map<std::uint32_t, QString> others)
{
    // The closure owns both maps, and the pointer it returns points into one of them. The name is
    // therefore valid only as long as the closure that gave it.
    return [current = std::move(current), others = std::move(others)](const SIMD::Bgr24u& color,
                                                                      bool currentGroup) -> const QString* {
        const auto& names = currentGroup ? current : others;
        const auto found = names.find(color.value);
        return found == names.end() ? nullptr : &found->second;
    };
}

// The search makes two passes: the current groups of the sources first, then their other groups.
// Red shows the difference: the first source knows it in another group, but the second has it in
// its current one, so "palette red" wins over "cut other red".
TEST_F(Services, ColourNamesSearchEveryCurrentGroupFirst)
{
    const std::uint32_t red = SIMD::Bgr24u::fromRgb(255, 0, 0).value;
    const std::uint32_t blue = SIMD::Bgr24u::fromRgb(0, 0, 255).value;
    const std::uint32_t green = SIMD::Bgr24u::fromRgb(0, 255, 0).value;
    // The cut panel's lists, then a palette panel.
    frame->d().colorNameSources.push_back(
        source({{blue, QStringLiteral("cut blue")}},
               {{red, QStringLiteral("cut other red")}, {green, QStringLiteral("cut green")}}));
    frame->d().colorNameSources.push_back(source({{red, QStringLiteral("palette red")}}, {}));
    struct Case {
        SIMD::Bgr24u color;
        const char* name;
    };
    // Green is in no current group and is found in the second pass. 0x123456 is in no list and
    // gives an empty name. Red with 1 in its top byte is not taken for red, so the byte above the
    // three colour bytes counts in the comparison.
    for (const Case& c : {Case{SIMD::Bgr24u(red), "palette red"}, Case{SIMD::Bgr24u(blue), "cut blue"},
                          Case{SIMD::Bgr24u(green), "cut green"}, Case{SIMD::Bgr24u(0x123456), ""},
                          Case{SIMD::Bgr24u(red | 0x01000000u), ""}})
        EXPECT_EQ(frame->GetColorName(c.color), QString::fromUtf8(c.name)) << std::hex << c.color.value;
}

TEST_F(Services, ColourDropTargetsAskEachSourceInOrder)
{
    // Stand-ins for two colour list windows; only their addresses count.
    auto* cutTarget = reinterpret_cast<ColorDataWnd*>(std::uintptr_t(0x10));
    // The made-up addresses are compared and passed on but never dereferenced, so no real window
    // is needed.
    auto* paletteTarget = reinterpret_cast<ColorDataWnd*>(std::uintptr_t(0x20));
    const auto* list = reinterpret_cast<const ColorData*>(std::uintptr_t(0x30));
    std::vector<int> asked;
    // The cut pane's palette page takes points left of x 100, a palette
    // pane points left of x 200 (both there, the first wins).
    frame->d().colorDropSources.push_back([&](QPoint p, std::int32_t group, const ColorData* source) {
        // Each source notes its number when called, which makes the order and the number of
        // questions visible, not just the final answer.
        asked.push_back(1);
        EXPECT_EQ(group, 3);
        EXPECT_EQ(source, list);
        return p.x() < 100 ? cutTarget : nullptr;
    });
    frame->d().colorDropSources.push_back([&](QPoint p, std::int32_t, const ColorData*) {
        asked.push_back(2);
        return p.x() < 200 ? paletteTarget : nullptr;
    });
    EXPECT_EQ(frame->FindColorEntry(QPoint(50, 0), 3, list), cutTarget);
    EXPECT_EQ(asked, (std::vector<int>{1})) << "the first answer ends the search";
    EXPECT_EQ(frame->FindColorEntry(QPoint(150, 0), 3, list), paletteTarget);
    EXPECT_EQ(frame->FindColorEntry(QPoint(250, 0), 3, list), nullptr);
    // The record grows over the three calls: x 50 adds 1, x 150 adds 1 and 2, and x 250 adds 1 and
    // 2 before the search gives up with nullptr.
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 2, 1, 2}));
}

TEST_F(Services, TabGroupsByChildAndByPoint)
{
    ASSERT_TRUE(start());
    frame->SetViewMode(true, true);
    auto* child = new CMDIChildWndEx;
    ASSERT_TRUE(child->LoadFrame(0, WS_CHILD, frame));
    child->MDIActivate();
    // The groups are brought up to date before the list is read. The ASSERT on the size then
    // guards the uses of groups[0] below.
    frame->m_wndClientArea.UpdateMDITabbedGroups(true);
    const auto& groups = frame->m_wndClientArea.GetMDITabGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(frame->FindTabGroupOfChild(child), groups[0]);
    EXPECT_EQ(frame->FindTabGroupOfChild(nullptr), nullptr);
    QWidget* group = groups[0]->widget();
    // FindTabGroupAt takes screen coordinates, hence mapToGlobal. The point (-5, -5) lies just
    // outside the group's top left corner and must find nothing.
    EXPECT_EQ(frame->FindTabGroupAt(group->mapToGlobal(group->rect().center())), groups[0]);
    EXPECT_EQ(frame->FindTabGroupAt(group->mapToGlobal(QPoint(-5, -5))), nullptr);
}

// The pointer's position decides, not the order numbers: the first pane has the higher wheelOrder,
// the second the lower, and each still gets just the wheel turned over it.
TEST_F(Services, TheWheelGoesToThePaneUnderThePointer)
{
    RecordingPane first, second;
    int firstWheels = 0, secondWheels = 0;
    BarEntry a = testPaneEntry(first, 3184, 33171);
    a.wheelOrder = 2;
    // The comma counts the call and then returns true, which reports the wheel as handled.
    a.wheel = [&](UINT, short, CPoint) { return ++firstWheels, true; };
    BarEntry b = testPaneEntry(second, 3185, 33172);
    b.wheelOrder = 1;
    // A place at the bottom keeps this pane apart from the first one, so the centre of each can be
    // reached by the pointer.
    b.firstSide = CBRS_ALIGN_BOTTOM;
    b.wheel = [&](UINT, short, CPoint) { return ++secondWheels, true; };
    frame->d().registerBar(std::move(a));
    frame->d().registerBar(std::move(b));
    ASSERT_TRUE(start());
    first.dockWidget()->show();
    second.dockWidget()->show();
    // The centres are computed from real screen geometry, which is settled only after the pending
    // show and layout events have run.
    QApplication::processEvents();
    auto centre = [](RecordingPane& pane) {
        QWidget* w = pane.dockWidget();
        const QPoint p = w->mapToGlobal(w->rect().center());
        return CPoint{p.x(), p.y()};
    };
    for (RecordingPane* pane : {&first, &second}) {
        // Checks the precondition of the test: the widget at each centre must be the dock widget
        // or lie inside it. If another window or pane covers it, the message gives class,
        // position, size and floating state.
        QWidget* under = QApplication::widgetAt(QPoint(centre(*pane).x, centre(*pane).y));
        ASSERT_TRUE(under && (under == pane->dockWidget() || pane->dockWidget()->isAncestorOf(under)))
            << (under ? under->metaObject()->className() : "none") << " at "
            << pane->dockWidget()->mapToGlobal(QPoint()).x() << "," << pane->dockWidget()->mapToGlobal(QPoint()).y()
            << " " << pane->dockWidget()->width() << "x" << pane->dockWidget()->height() << " float "
            << pane->dockWidget()->isFloating();
    }
    EXPECT_TRUE(frame->OnMouseWheel(0, 120, centre(first)));
    EXPECT_EQ(firstWheels, 1);
    EXPECT_EQ(secondWheels, 0);
    EXPECT_TRUE(frame->OnMouseWheel(0, 120, centre(second)));
    EXPECT_EQ(secondWheels, 1);
    // No pane lies up and left of the frame, so the wheel is reported as unhandled.
    const QPoint outside = frame->widget()->mapToGlobal(QPoint(-50, -50));
    EXPECT_FALSE(frame->OnMouseWheel(0, 120, {outside.x(), outside.y()}));
}

TEST_F(Services, TheCutPanelsToggleNeedsAnOpenCut)
{
    ASSERT_TRUE(start());
    CutPanel* cut = frame->GetCutPanel();
    ASSERT_NE(cut, nullptr);
    // One Ui serves both updates. It starts enabled, so the first update must really disable it,
    // and it is still disabled at the second, which must therefore call Enable(true).
    struct Ui : CCmdUI {
        void Enable(bool on) override { enabled = on; }
        void SetCheck(int) override {}
        bool enabled = true;
    } ui;
    ui.m_nID = 33168;
    frame->OnCmdMsg(33168, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_FALSE(ui.enabled);
    EXPECT_FALSE(cut->IsVisible()) << "with no cut open the cut panel starts hidden";
    // An open cut enables the toggle and shows the pane.
    Kestrova::Test::CutFixture folder;
    Kestrova::Test::writeImage(folder.paint(QStringLiteral("a0001.png")), 1, 8, 8, 0xFFFFFFFFu);
    // The cut is opened by its folder, which toCutDir derives from the path of an image in it, so
    // the image is written first.
    cut->OpenCut(frame->d().currentCut.toCutDir(folder.paint(QStringLiteral("a0001.png"))));
    frame->OnCmdMsg(33168, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_TRUE(ui.enabled);
    EXPECT_TRUE(cut->IsVisible());
    // The folder object ends with the test body, while the frame lives on until the fixture's
    // teardown. Closing here lets go of the cut while its folder is still there.
    cut->CloseCut();
}

} // namespace
} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {

// 36864 of the frame runs the options sheet; after OK the zoom limits and
// the memory reserve follow the new settings, after Cancel nothing does.
TEST_F(Services, TheOptionsSheetAppliesZoomAndMemoryOnOkOnly)
{
    ASSERT_TRUE(start());
    Property::MainSection& m = Property::theProp.mainSection;
    // These are the values the Cancel round must still find, so they are read before any sheet
    // opens.
    const auto limitsWere = std::make_pair(m.zoomMinPercent.get(), m.zoomMaxPercent.get());
    const std::int64_t reserveWas = memoryReserveBytes;
    // The limits are derived from the settings and kept separately. Deriving them now makes the
    // comparison after Cancel independent of what earlier tests left behind.
    D2DScaledBitmapData::UpdateZoomLimits();
    // Cancel comes first, while the old values still hold. After the OK round they would no longer
    // be the ones to compare with.
    for (const bool ok : {false, true}) {
        // The steps must be queued before the command is sent, because the command returns only
        // when the sheet has closed.
        BuildTest::whenShown<Property::PropSheet>([ok](Property::PropSheet& sheet) {
            Property::PropPageView& view = sheet.view();
            view.item<CEdit>(592)->edit()->setText(QStringLiteral("300"));
            view.item<CEdit>(593)->edit()->setText(QStringLiteral("5"));
            view.item<CEdit>(594)->edit()->setText(QStringLiteral("400"));
            sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
        });
        EXPECT_TRUE(frame->OnCmdMsg(36864, CN_COMMAND, nullptr, nullptr));
        // The sheet takes megabytes and percentages: 300 becomes 300 * 1048576 = 314572800 bytes,
        // and 5 and 400 become the factors 0.05 and 4.
        EXPECT_EQ(memoryReserveBytes, ok ? std::int64_t(300) * 1048576 : reserveWas);
        EXPECT_FLOAT_EQ(D2DScaledBitmapData::globalMinZoom(), ok ? 0.05f : float(limitsWere.first) / 100.0f);
        EXPECT_FLOAT_EQ(D2DScaledBitmapData::globalMaxZoom(), ok ? 4.0f : float(limitsWere.second) / 100.0f);
        // The modal sheet must leave its owner usable again, whichever button closed it.
        EXPECT_TRUE(frame->IsWindowEnabled());
    }
    m.memoryReserveMB.reset();
    m.zoomMinPercent.reset();
    m.zoomMaxPercent.reset();
    // Resetting the settings does not move the derived limits, so they are derived once more
    // afterwards. The reserve is a separate variable and is put back by hand.
    D2DScaledBitmapData::UpdateZoomLimits();
    memoryReserveBytes = reserveWas;
}

} // namespace Kestrova::FrameTest
