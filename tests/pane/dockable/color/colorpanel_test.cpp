// The colour pane in a frame: pure colours and their near colours, what is
// posted and stored in each mode, the four recent lists, following the
// tool options' colours, unchanged settings, and a grab of the pane.
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/color/colorpanel_private.h"
#include "support/child_rects.h"

#include "common/os/system.h"
#include "common/property/color_panel.h"
#include "common/property/main.h"
#include "lib/image/img_base.h"
#include "platform/afx/support/afx_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

SIMD::Bgr24u rgb(int r, int g, int b)
{
    return SIMD::Bgr24u::fromRgb(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
}

TEST(ColorPanelRules, NearColorsOfThePureOnes)
{
    struct Case {
        SIMD::Bgr24u pure, near;
    };
    for (const Case& c : {Case{rgb(255, 0, 0), rgb(254, 0, 0)},
                          {rgb(0, 255, 0), rgb(0, 254, 0)},
                          {rgb(0, 0, 255), rgb(0, 0, 254)},
                          {rgb(255, 255, 0), rgb(255, 255, 1)},
                          {rgb(255, 0, 255), rgb(255, 1, 255)},
                          {rgb(0, 255, 255), rgb(1, 255, 255)},
                          {rgb(255, 255, 255), rgb(254, 254, 254)},
                          {rgb(0, 0, 0), rgb(1, 1, 1)},
                          {rgb(12, 0, 255), rgb(12, 0, 255)}})
        EXPECT_EQ(NearColorOf(c.pure, 1).value, c.near.value) << std::hex << c.pure.value;
    // Black only outside colour mode 0.
    EXPECT_EQ(NearColorOf(rgb(0, 0, 0), 0).value, rgb(0, 0, 0).value);
    const SIMD::Bgr24u none(paneNoColor);
    EXPECT_TRUE(IsPureColor(rgb(255, 0, 255), none));
    EXPECT_FALSE(IsPureColor(rgb(255, 0, 255), rgb(255, 0, 255))); // the transparent colour
    EXPECT_FALSE(IsPureColor(none, none));
    EXPECT_TRUE(IsGreyColor(rgb(7, 7, 7), none));
    EXPECT_FALSE(IsGreyColor(rgb(7, 7, 7), rgb(7, 7, 7)));
}

struct ColorPaneFixture : ::testing::Test {
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    std::unique_ptr<ColorPanel> pane;
    Property::ColorPanelSection& section = Property::colorPanelSection();
    Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    std::vector<std::pair<UINT, std::uint32_t>> posted;
    SIMD::Bgr24u oldTransparent = transparentColor;

    void SetUp() override
    {
        OS::setDpiMul(1, 1);
        section.reset();
        options.reset();
        Property::theProp.mainSection.syncColorPicker.set(false);
        Property::theProp.mainSection.convertPureColor.set(false);
        transparentColor = SIMD::Bgr24u(paneNoColor);
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(900, 600);
        frame->ActivateFrame();
        pane = std::make_unique<ColorPanel>();
        ASSERT_TRUE(pane->CreatePanel(frame));
        pane->RefreshPanel();
        pane->AdjustLayout();
        d().post = [this](UINT message, std::uint32_t value) { posted.emplace_back(message, value); };
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        pane->DestroyWindow();
        pane.reset();
        frame->DestroyWindow();
        OS::setDpiMul(0, 0);
        section.reset();
        options.reset();
        transparentColor = oldTransparent;
    }
    ColorPanelPrivate& d() { return *pane->privatePart(); }
    // The user leaves the picker on a colour.
    void choose(const SIMD::Bgr24u& c)
    {
        d().color.setRGBA(std::int32_t(c.red()), std::int32_t(c.green()), std::int32_t(c.blue()), 255);
        d().refresh();
        pane->OnPickerColorChosen(0, 0);
    }
    std::vector<std::uint32_t> values(const Property::DataVec<SIMD::Bgr24u>& list)
    {
        std::vector<std::uint32_t> out;
        for (const SIMD::Bgr24u& c : list)
            out.push_back(c.value);
        return out;
    }
};

TEST_F(ColorPaneFixture, PureRedIsPostedAndStoredAsItsNearColour)
{
    Property::theProp.mainSection.convertPureColor.set(true);
    choose(rgb(255, 0, 0));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 1594u);
    EXPECT_EQ(posted[0].second, rgb(254, 0, 0).value);
    ASSERT_FALSE(section.recentColors.empty());
    EXPECT_EQ(section.recentColors.get().front().value, rgb(254, 0, 0).value);
    EXPECT_EQ(d().current, rgb(254, 0, 0).value);

    // Without the option pure red is posted unchanged and not stored.
    Property::theProp.mainSection.convertPureColor.set(false);
    const auto before = values(section.recentColors);
    posted.clear();
    choose(rgb(255, 0, 0));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].second, rgb(255, 0, 0).value);
    EXPECT_EQ(values(section.recentColors), before);
    // Any other colour goes to the front of the list.
    choose(rgb(10, 20, 30));
    EXPECT_EQ(section.recentColors.get().front().value, rgb(10, 20, 30).value);
    // The recent buttons' status texts.
    EXPECT_EQ(pane->GetColorText(0), QStringLiteral("RGB: 10, 20, 30"));
    EXPECT_EQ(pane->GetColorText(15), QStringLiteral("---"));
}

TEST_F(ColorPaneFixture, BlackBecomesOneOnlyOutsideModeZero)
{
    Property::theProp.mainSection.convertPureColor.set(true);
    options.setMode(1);
    choose(rgb(0, 0, 0));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().second, rgb(1, 1, 1).value);
    options.setMode(0);
    posted.clear();
    choose(rgb(0, 0, 0));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().second, rgb(0, 0, 0).value);
}

TEST_F(ColorPaneFixture, TransparentModePostsTheOtherMessageAndStoresNoPureColour)
{
    Property::theProp.mainSection.convertPureColor.set(true);
    pane->OnTransparentColorMode();
    EXPECT_EQ(d().boundList(), &section.recentTransparentColors);
    choose(rgb(0, 0, 255));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 1595u);
    EXPECT_EQ(posted[0].second, rgb(0, 0, 255).value); // not converted
}

TEST_F(ColorPaneFixture, TheFourRecentListsFollowTheModes)
{
    EXPECT_EQ(d().boundList(), &section.recentColors);
    pane->OnGrayscaleMode();
    EXPECT_EQ(d().boundList(), &section.recentGrays);
    pane->OnTransparentColorMode();
    EXPECT_EQ(d().boundList(), &section.recentTransparentGrays);
    pane->OnGrayscaleMode();
    EXPECT_EQ(d().boundList(), &section.recentTransparentColors);
    // A grey chosen in grey-scale mode is stored in the grey list.
    pane->OnTransparentColorMode();
    pane->OnGrayscaleMode();
    d().grayLevel = 77;
    pane->OnGrayChosen(0, 0);
    ASSERT_FALSE(section.recentGrays.empty());
    EXPECT_EQ(section.recentGrays.get().front().value, rgb(77, 77, 77).value);
}

TEST_F(ColorPaneFixture, FollowingModeZeroGoesGreyAndBack)
{
    Property::theProp.mainSection.syncColorPicker.set(true);
    options.setMode(0);
    options.setLine(rgb(90, 90, 90));
    pane->FollowToolColor();
    EXPECT_TRUE(section.grayscaleMode.get());
    EXPECT_EQ(d().grayLevel, 90);
    // A line colour that is no grey switches back to colour mode.
    options.setLine(rgb(200, 30, 40));
    pane->FollowToolColor();
    EXPECT_FALSE(section.grayscaleMode.get());
    EXPECT_EQ(d().colorOfObject().value, rgb(200, 30, 40).value);
    // Mode 1 follows the select colour.
    options.setMode(1);
    options.setSelect(rgb(1, 2, 3));
    pane->FollowToolColor();
    EXPECT_EQ(d().colorOfObject().value, rgb(1, 2, 3).value);
}

TEST_F(ColorPaneFixture, APickedColourStaysShownWhileFollowingModeTwo)
{
    Property::theProp.mainSection.syncColorPicker.set(true);
    options.setMode(2);
    options.setSelect(rgb(12, 34, 56));
    pane->FollowToolColor();
    ASSERT_EQ(d().colorOfObject().value, rgb(12, 34, 56).value);
    // A colour picked in the pane goes to the tools, which need not keep it
    // as their select colour; the follow ticks that come after must leave
    // it shown.
    choose(rgb(30, 140, 200));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().second, rgb(30, 140, 200).value);
    for (int tick = 0; tick < 3; ++tick)
        pane->FollowToolColor();
    EXPECT_EQ(d().colorOfObject().value, rgb(30, 140, 200).value);
    EXPECT_EQ(d().swatch.rgbText(), QStringLiteral("RGB:  30, 140, 200"));
    // A select colour changed elsewhere is still followed.
    options.setSelect(rgb(90, 80, 70));
    pane->FollowToolColor();
    EXPECT_EQ(d().colorOfObject().value, rgb(90, 80, 70).value);
    EXPECT_EQ(d().swatch.rgbText(), QStringLiteral("RGB:  90,  80,  70"));
}

TEST_F(ColorPaneFixture, AHiddenPaneCatchesUpWhenShown)
{
    Property::theProp.mainSection.syncColorPicker.set(true);
    options.setMode(1);
    frame->widget()->show();
    // The last followed colour is the process's: an earlier run may have
    // left the one below.
    options.setSelect(rgb(1, 2, 3));
    pane->FollowToolColor();
    pane->dockWidget()->hide();
    options.setSelect(rgb(33, 66, 99));
    pane->FollowToolColor();
    EXPECT_NE(d().colorOfObject().value, rgb(33, 66, 99).value);
    pane->dockWidget()->show();
    QCoreApplication::processEvents();
    if (!pane->IsVisible())
        GTEST_SKIP() << "the platform shows no dock";
    pane->FollowToolColor();
    EXPECT_EQ(d().colorOfObject().value, rgb(33, 66, 99).value);
}

TEST_F(ColorPaneFixture, ColourTheObjectHoldsIsTakenAtOnce)
{
    // The object already holds the colour: it reports no change, and the
    // pane must still take it, or it would never follow again.
    const SIMD::Bgr24u held = d().colorOfObject();
    d().current = rgb(5, 5, 6).value;
    pane->SetColor(held);
    EXPECT_EQ(d().current, held.value);
    pane->SetColor(rgb(40, 50, 60));
    EXPECT_EQ(d().current, rgb(40, 50, 60).value);
}

TEST_F(ColorPaneFixture, UnchangedColourSpaceOrBarPositionDoesNothing)
{
    const int laidOut = d().laidOutBarPosition;
    pane->OnBarPosition(33559); // already 0
    EXPECT_EQ(d().laidOutBarPosition, laidOut);
    pane->OnBarPosition(33560);
    EXPECT_EQ(section.barPosition.get(), 1);
    EXPECT_EQ(d().laidOutBarPosition, 1);
    pane->OnBarPosition(33562); // outside the range
    EXPECT_EQ(section.barPosition.get(), 1);
    const std::uint32_t space = d().colorSpaceValue;
    pane->OnColorSpace(33538 + space);
    EXPECT_EQ(d().colorSpaceValue, space);
    pane->OnColorSpace(33538 + 19); // above 18
    EXPECT_EQ(d().colorSpaceValue, space);
    pane->OnColorSpace(33538);
    EXPECT_EQ(d().colorSpaceValue, 0u);
}

// Each bar command of the menu places the bar where its text says, and the
// stored choice keeps that side when the pane is laid out again.
TEST_F(ColorPaneFixture, TheBarStandsWhereItsCommandSays)
{
    enum Side { Below, Left, Right };
    const struct {
        UINT command;
        Side side;
    } cases[] = {{33560, Left}, {33561, Right}, {33559, Below}, {33561, Right}, {33560, Left}};
    for (const auto& c : cases) {
        pane->OnBarPosition(c.command);
        for (const bool again : {false, true}) {
            if (again) {
                // The stored choice laid out anew, as a restart reads it.
                d().laidOutBarPosition = -1;
                pane->AdjustLayout();
            }
            const QRect picker = d().picker.widget()->geometry();
            const QRect bar = d().colorBar.widget()->geometry();
            switch (c.side) {
            case Below: EXPECT_GT(bar.top(), picker.top()) << c.command; break;
            case Left: EXPECT_LT(bar.left(), picker.left()) << c.command << (again ? " stored" : ""); break;
            case Right: EXPECT_GT(bar.left(), picker.left()) << c.command << (again ? " stored" : ""); break;
            }
        }
    }
}

// The pane's windows with the colour space bar hidden and shown at each
// of its three places, pinned as one digest.
TEST_F(ColorPaneFixture, PlacementsOfTheBarStayPinned)
{
    TestSupport::PlacementDigest digest;
    std::string last;
    for (const bool shown : {false, true})
        for (const int position : {0, 1, 2}) {
            section.colorSpaceBarShown.set(shown);
            section.barPosition.set(position);
            pane->AdjustLayout();
            last = TestSupport::childRects(*pane->clientWidget());
            digest.add(last);
        }
    EXPECT_EQ(digest.value(), 2187859051u) << "last placement: " << last;
}

TEST_F(ColorPaneFixture, GrabShowsThePickerAndTheSwatch)
{
    frame->widget()->show();
    pane->dockWidget()->show();
    pane->FloatPane(CRect(50, 50, 350, 450));
    QCoreApplication::processEvents();
    choose(rgb(30, 140, 200));
    QCoreApplication::processEvents();
    QWidget* client = pane->clientWidget();
    ASSERT_NE(client, nullptr);
    const QImage image = client->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-navigator-grabs");
    QDir().mkpath(dir);
    image.save(dir + QStringLiteral("/color_pane.png"));
    // Many colours: the picker's gradient.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 100u);
}

} // namespace
} // namespace Kestrova
