// F1 over the convert and palette panes of the real main frame: the pane
// under the point answers its help id, a hidden pane answers nothing.
#include "frame_fixture.h"

#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/convert/converttabwnd.h"
#include "pane/dockable/palette/palettepanel.h"

#include <QApplication>
#include <QToolBar>

namespace Kestrova::FrameTest {
namespace {

QPoint centreOf(const PanelToolBar& bar)
{
    const QWidget* w = bar.toolBar();
    return w->mapToGlobal(w->rect().center());
}

class PaneHelp : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1200, 800);
        QApplication::processEvents();
    }
    static void show(CDockablePane& pane, bool shown)
    {
        pane.ShowPane(shown, false, shown);
        QApplication::processEvents();
    }
};

TEST_F(PaneHelp, ThePaletteAndConvertPanesAnswerUnderThePoint)
{
    PalettePanel& palette = *frame->d().palettePanels.at(0);
    show(palette, true);
    const QPoint overLower = centreOf(palette.lowerBar());
    const int paletteId = int(0x10000 + palette.lowerBar().GetIDW());
    EXPECT_EQ(frame->PalettePanelHelpId(overLower), paletteId);
    EXPECT_EQ(frame->PaneHelpIdAt(overLower), std::uint32_t(paletteId));
    EXPECT_EQ(frame->PalettePanelHelpId(QPoint(-5000, -5000)), 0);
    show(palette, false);
    EXPECT_EQ(frame->PalettePanelHelpId(overLower), 0) << "a hidden pane answers nothing where it was";

    // Each convert pane answers for itself only: over its table, the id of
    // the table window's control there.
    const struct {
        int (MainFrame::*helpId)(QPoint) const;
        std::size_t kind;
    } kinds[] = {{&MainFrame::ConvertPanel0HelpId, 0},
                 {&MainFrame::ConvertPanel1HelpId, 1},
                 {&MainFrame::ConvertPanel2HelpId, 2}};
    for (const auto& k : kinds) {
        ConvertPanel& pane = *frame->d().convertPanels.at(k.kind);
        show(pane, true);
        ASSERT_NE(pane.tabWnd().activeView(), nullptr) << "a pane starts with a new table";
        const QWidget* table = pane.tabWnd().activeView()->widget();
        const QPoint over = table->mapToGlobal(table->rect().center());
        const int id = pane.HelpIdFromPoint(over);
        EXPECT_GT(id, 0x10000) << k.kind;
        EXPECT_EQ((frame->*k.helpId)(over), id) << k.kind;
        EXPECT_EQ(frame->PaneHelpIdAt(over), std::uint32_t(id)) << k.kind;
        for (const auto& other : kinds)
            if (other.kind != k.kind && !frame->d().convertPanels.at(other.kind)->IsVisible()) {
                EXPECT_EQ((frame->*other.helpId)(over), 0) << other.kind << " over " << k.kind;
            }
        show(pane, false);
        EXPECT_EQ((frame->*k.helpId)(over), 0) << k.kind;
    }
}

} // namespace
} // namespace Kestrova::FrameTest
