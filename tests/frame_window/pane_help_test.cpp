// F1 over the convert, palette and colour panes of the real main frame: the
// pane under the point answers its help id, a hidden pane answers nothing.
#include "frame_fixture.h"

#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/color/colorpanel_private.h"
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
        // Over the middle of one of the table window's shown controls (its
        // middle may fall between rows at the pane's height).
        const QWidget* table = pane.tabWnd().activeView()->widget();
        QPoint over;
        int id = 0;
        for (const QWidget* control : table->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->rect().isEmpty())
                continue;
            over = control->mapToGlobal(control->rect().center());
            if ((id = pane.HelpIdFromPoint(over)) != 0)
                break;
        }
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

// The colour pane has no help of its own: each shown child window answers
// its control id; of the overlapping pickers only the shown one answers.
TEST_F(PaneHelp, TheColourPaneAnswersItsChildUnderThePoint)
{
    ColorPanel& pane = *frame->GetColorPanel();
    show(pane, true);
    ColorPanelPrivate& d = *pane.privatePart();
    const auto centre = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()); };
    const struct {
        const char* name;
        const QWidget* window;
        int helpId;
    } cases[] = {
        {"toolbar", d.toolBar.toolBar(), int(0x10000 + d.toolBar.GetIDW())},
        {"swatch", d.swatch.widget(), 0x10000 + 3235},
        {"colour bar", d.colorBar.widget(), 0x10000 + 3237},
        {"picker", d.picker.widget(), 0x10000 + 3238},
        {"grey-scale picker", d.grayPicker.widget(), 0x10000 + 3239},
    };
    ASSERT_NE(d.picker.widget()->isVisible(), d.grayPicker.widget()->isVisible()) << "one picker shows";
    for (const auto& c : cases) {
        const QPoint over = centre(c.window);
        if (!c.window->isVisible()) {
            EXPECT_NE(frame->ColorPanelHelpId(over), c.helpId) << "hidden " << c.name;
            continue;
        }
        EXPECT_EQ(pane.HelpIdFromPoint(over), c.helpId) << c.name;
        EXPECT_EQ(frame->ColorPanelHelpId(over), c.helpId) << c.name;
        EXPECT_EQ(frame->PaneHelpIdAt(over), std::uint32_t(c.helpId)) << c.name;
    }
    EXPECT_EQ(frame->ColorPanelHelpId(QPoint(-5000, -5000)), 0);
    const QPoint overSwatch = centre(d.swatch.widget());
    show(pane, false);
    EXPECT_EQ(frame->ColorPanelHelpId(overSwatch), 0) << "a hidden pane answers nothing where it was";
}

} // namespace
} // namespace Kestrova::FrameTest
