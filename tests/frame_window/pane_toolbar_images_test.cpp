// The panes' toolbar images in the real main frame: a pane made with its
// images keeps them through the frame's start (they are loaded once, at the
// size the panes were made with), and a new size loads them again.
#include "frame_window/frame_fixture.h"

#include "common/property/frame_settings.h"
#include "frame_window/icon_dll.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/panel_base.h"
#include "support/event_pump.h"

#include "resource_ids.h"

using namespace Kestrova;
using namespace Kestrova::FrameTest;

namespace {

class PaneToolBarImages : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        Kestrova::Test::settleEvents(20);
        CutPanel* cut = frame->GetCutPanel();
        ASSERT_NE(cut, nullptr);
        bar = cut->colorToolBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->GetLockedImages(), nullptr);
    }
    // The identity of the bar's image strip: a load makes a new one.
    qint64 strip() const { return bar->GetLockedImages()->strip().cacheKey(); }

    PanelToolBar* bar = nullptr;
};

} // namespace

TEST_F(PaneToolBarImages, TheFramesSizeLoadsNothingTheNextSizeLoadsAgain)
{
    const qint64 made = strip();
    ASSERT_FALSE(bar->GetLockedImages()->strip().isNull()) << "the pane was made with its images";
    const int size = Property::frameSettings().panelIconSize.get();
    // What the frame's start does after making its panes: the same size.
    frame->ApplyPanelIconSize();
    EXPECT_EQ(strip(), made) << "the images the pane was made with stay";
    // Another size: loaded again at that size.
    const int other = size == 0 ? 1 : 0;
    frame->OnPanelIconSize(ID_PANE_BAR_SIZE_1 + UINT(other));
    EXPECT_NE(strip(), made);
    EXPECT_EQ(bar->imageSize().cy, IconDLL(other).iconSize);
    frame->OnPanelIconSize(ID_PANE_BAR_SIZE_1 + UINT(size));
    EXPECT_EQ(bar->imageSize().cy, IconDLL(size).iconSize);
}
