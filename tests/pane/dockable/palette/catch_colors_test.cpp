// The recent picked colours: the list's rules, the buttons' texts and
// commands, and the colour square of a button.
#include "pane/dockable/palette/catch_colors.h"
#include "resource_ids.h"

#include "lib/image/img_base.h"

#include "afx/cmd/cmd_ui.h"

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// Keeps the raw value of each OnColorCaught call in call order, so a test can tell a notification
// apart from a change of the list.
struct Recorder final : CatchColors {
    void OnColorCaught(const SIMD::Bgr24u& color) override { caught.push_back(color.value); }
    std::vector<std::uint32_t> caught;
};

// transparentColor is a global, so it is cleared both before and after a test; otherwise a test
// that sets it to white would change what the next one may store. The member order matters: list
// takes the address of section, and catcher is handed list, so section must be built first and
// catcher must go first.
struct CatchColorsListTest : ::testing::Test {
    void SetUp() override
    {
        transparentColor = PaletteColor::none();
        catcher.SetColorList(&list, false);
    }
    void TearDown() override { transparentColor = PaletteColor::none(); }
    std::vector<std::uint32_t> values() const
    {
        std::vector<std::uint32_t> v;
        for (const SIMD::Bgr24u& c : list.get())
            v.push_back(c.value);
        return v;
    }
    Property::Section section{QStringLiteral("CatchColorsTest")};
    CatchColors::ColorList list{&section, QStringLiteral("colors")};
    Recorder catcher;
};

TEST_F(CatchColorsListTest, CatchingMovesToTheFrontAndTheSeventeenthDropsTheOldest)
{
    // Stores 3, 6, ... 48 with the newest in front, so 48 leads and 3 is the oldest. Catching 15
    // again only moves it, and the new 0x7777 then pushes 3 out.
    for (std::uint32_t i = 1; i <= 16; ++i)
        catcher.CatchColor(SIMD::Bgr24u(i * 3), false);
    EXPECT_EQ(list.size(), 16u);
    catcher.CatchColor(SIMD::Bgr24u(3 * 5), false);
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(values().front(), 15u);
    catcher.CatchColor(SIMD::Bgr24u(0x7777), false);
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(values().front(), 0x7777u);
    const std::vector<std::uint32_t> now = values();
    EXPECT_EQ(std::count(now.begin(), now.end(), 3u), 0); // the oldest went
    // 16 first catches, one repeat and one new colour: a repeat notifies like any other catch.
    EXPECT_EQ(catcher.caught.size(), 18u);
}

TEST_F(CatchColorsListTest, ReservedColoursOnlyNotifyAndFlaggedOnesDoNeither)
{
    catcher.CatchColor(SIMD::Bgr24u(0x123456), false);
    for (std::uint32_t reserved : {0x000000u, 0xFFFFFFu, 0x00FFFFu, 0xFF00FFu})
        catcher.CatchColor(SIMD::Bgr24u(reserved), false);
    EXPECT_EQ(values(), std::vector<std::uint32_t>{0x123456});
    EXPECT_EQ(catcher.caught.size(), 5u);
    // The top byte is not zero, so this is not a plain 24-bit colour. It is dropped before the
    // notification, unlike the reserved ones above.
    catcher.CatchColor(SIMD::Bgr24u(0x01123456), false);
    EXPECT_EQ(catcher.caught.size(), 5u);
    // White while it is the transparent colour: not reserved, but refused.
    transparentColor = PaletteColor(0x00FFFFFF);
    catcher.CatchColor(SIMD::Bgr24u(0xFFFFFF), false);
    EXPECT_EQ(list.size(), 1u);
    // The count goes from 5 to 6 while the list keeps its one entry: the refusal concerns storing
    // only.
    EXPECT_EQ(catcher.caught.size(), 6u);
}

TEST(CatchColorsTest, BindingFiltersAStoredListAndKeepsItsLength)
{
    Property::Section section{QStringLiteral("CatchColorsBind")};
    CatchColors::ColorList stored{&section, QStringLiteral("colors")};
    std::vector<SIMD::Bgr24u> twenty;
    for (std::uint32_t i = 1; i <= 20; ++i)
        twenty.push_back(SIMD::Bgr24u(i * 7));
    stored.set(twenty);
    Recorder catcher;
    catcher.SetColorList(&stored, false);
    // None of the values 7 to 140 is reserved or flagged, so binding removes nothing and does not
    // cut to 16. The limit is applied by the next catch, which takes 20 entries to 16.
    EXPECT_EQ(stored.size(), 20u);
    catcher.CatchColor(SIMD::Bgr24u(0x4444), false);
    EXPECT_EQ(stored.size(), 16u);

    CatchColors::ColorList mixed{&section, QStringLiteral("mixed")};
    mixed.set({SIMD::Bgr24u(0x000000), SIMD::Bgr24u(0x123456), SIMD::Bgr24u(0xFF000000), SIMD::Bgr24u(0x123456)});
    catcher.SetColorList(&mixed, false);
    // Black and the flagged 0xFF000000 go, but both copies of 0x123456 stay: binding does not
    // merge duplicates.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed.at(0).value, 0x123456u);
}

TEST_F(CatchColorsListTest, ButtonsCommandsAndTexts)
{
    // Counting down leaves entry k with red k + 1, so entry 5 is the one with red 6 that the
    // command moves to the front.
    for (std::uint32_t i = 6; i >= 1; --i)
        catcher.CatchColor(SIMD::Bgr24u::fromRgb(std::uint8_t(i), 20, 30), false);
    // Entry 5's button makes it entry 0 and shifts 0 to 4 down.
    const std::vector<std::uint32_t> before = values();
    catcher.OnColorCommand(ID_CATCH_COLOR_1 + 5);
    std::vector<std::uint32_t> expected = {before[5], before[0], before[1], before[2], before[3], before[4]};
    EXPECT_EQ(values(), expected);
    EXPECT_EQ(catcher.caught.back(), before[5]);
    EXPECT_EQ(catcher.GetColorText(0), "RGB: 6, 20, 30");
    EXPECT_EQ(catcher.GetColorText(6), "---");
    EXPECT_TRUE(catcher.HasColor(5));
    EXPECT_FALSE(catcher.HasColor(6));
    const std::size_t caughtBefore = catcher.caught.size();
    // Only six entries exist, so index 9 is ignored without a notification.
    catcher.OnColorCommand(ID_CATCH_COLOR_1 + 9);
    EXPECT_EQ(catcher.caught.size(), caughtBefore);

    struct RecordingUi : CCmdUI {
        void Enable(bool on) override { enabled = on; }
        // Starts at -1 so that a missing Enable call differs from both 0 and 1.
        int enabled = -1;
    };
    for (auto [offset, on] : {std::pair{5u, 1}, {6u, 0}}) {
        RecordingUi ui;
        ui.m_nID = ID_CATCH_COLOR_1 + offset;
        catcher.OnUpdateColorCommand(&ui);
        EXPECT_EQ(ui.enabled, on) << offset;
    }
    // Without a list bound, texts fall back to the placeholder and a catch does not even notify.
    Recorder unbound;
    EXPECT_EQ(unbound.GetColorText(0), "---");
    unbound.CatchColor(SIMD::Bgr24u(0x123456), false);
    EXPECT_TRUE(unbound.caught.empty());
}

TEST(CatchColorsTest, TheColourSquareOfAButton)
{
    // The button's centre is (22, 31) and the side 19 is odd, so half of it rounds down to 9 and
    // the square starts at (13, 22).
    const CRect square = ColorButtonSquare(CRect(10, 20, 34, 42), 16);
    EXPECT_EQ(square.Width(), 19);
    EXPECT_EQ(square.Height(), 19);
    EXPECT_EQ(square.left, 22 - 9);
    EXPECT_EQ(square.top, 31 - 9);
    EXPECT_EQ(ColorButtonSquare(CRect(0, 0, 48, 44), 32).Width(), 37);
}

} // namespace
