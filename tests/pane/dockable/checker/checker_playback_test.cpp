#include "pane/dockable/checker/checker_playback.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestrova;

CheckerLoop loopOf(int count, int rewind, int turnBack, int current)
{
    CheckerLoop loop;
    loop.Reset(count, current);
    loop.rewindMark = rewind;
    loop.turnBackMark = turnBack;
    return loop;
}

TEST(CheckerLoop, StepsWrapInsideTheLoop)
{
    // Five pictures, marks 1 and 3.
    const struct {
        int current;
        int next;
        int previous;
    } cases[] = {
        {3, 1, 2},             // past the turn-back mark: back to the rewind mark
        {1, 2, 3},             // before the rewind mark: to the turn-back mark
        {2, 3, 1}, {0, 1, -1}, // outside the loop one on; the caller wraps -1 to 4
        {4, 5, 3},
    };
    for (const auto& c : cases) {
        const CheckerLoop loop = loopOf(5, 1, 3, c.current);
        EXPECT_EQ(loop.Next(), c.next) << c.current;
        EXPECT_EQ(loop.Previous(), c.previous) << c.current;
    }
    EXPECT_EQ(NormalisePicture(-1, 5), 4);
    EXPECT_EQ(NormalisePicture(5, 5), 0);
    EXPECT_EQ(NormalisePicture(2, 5), 2);
}

TEST(CheckerLoop, MarkRules)
{
    using S = CheckerLoop::CommandState;
    const struct {
        int rewind, turnBack, current;
        S rewindState, turnBackState;
        bool step;
    } cases[] = {
        {0, 4, 0, {false, false}, {false, false}, true}, // both at the ends: nothing to clear, nothing before
        {2, 4, 2, {true, true}, {false, false}, true},   // the rewind mark here: checked, clears it
        {2, 4, 1, {true, false}, {false, false}, false}, // outside the loop: no stepping
        {0, 3, 3, {false, false}, {true, true}, true},
        {0, 4, 4, {false, false}, {false, false}, true}, // turn-back mark at the last picture
        {1, 3, 2, {true, false}, {true, false}, true},
    };
    for (const auto& c : cases) {
        const CheckerLoop loop = loopOf(5, c.rewind, c.turnBack, c.current);
        EXPECT_EQ(loop.RewindMarkState(), c.rewindState) << c.rewind << c.turnBack << c.current;
        EXPECT_EQ(loop.TurnBackMarkState(), c.turnBackState) << c.rewind << c.turnBack << c.current;
        EXPECT_EQ(loop.InLoop(), c.step) << c.rewind << c.turnBack << c.current;
    }
    CheckerLoop loop = loopOf(5, 2, 4, 2);
    loop.ToggleRewindMark();
    EXPECT_EQ(loop.rewindMark, 0);
    loop.current = 3;
    loop.ToggleRewindMark();
    loop.ToggleTurnBackMark();
    EXPECT_EQ(loop.rewindMark, 3);
    EXPECT_EQ(loop.turnBackMark, 3);
    loop.ToggleTurnBackMark();
    EXPECT_EQ(loop.turnBackMark, 4);
}

TEST(CheckerSlider, ScrollCodes)
{
    const CheckerLoop loop = loopOf(10, 2, 5, 4);
    const int cursor = 7;
    const struct {
        SliderScroll scroll;
        std::optional<int> target;
    } cases[] = {
        {{0, 0, false}, 3}, {{1, 0, false}, 5}, {{2, 0, true}, -1}, // Page Up: five back
        {{2, 0, false}, 7}, {{3, 0, true}, 9},  {{3, 0, false}, 7}, // a channel click
        {{4, 6, false}, 6}, {{5, 8, false}, 8}, {{6, 0, false}, 0}, {{7, 0, false}, 9}, {{8, 0, false}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollTarget(loop, c.scroll, cursor), c.target) << c.scroll.code << c.scroll.pageKeyDown;
}

TEST(CheckerSlider, CursorPictureOnTheChannel)
{
    // Five pictures on a channel from 100 to 300: 50 pixels apart.
    EXPECT_EQ(ChannelStep(100, 300, 5), 50);
    EXPECT_EQ(CursorPicture(90, 100, 300, 50, 4), 0);
    EXPECT_EQ(CursorPicture(149, 100, 300, 50, 4), 0); // at or left of the pointer
    EXPECT_EQ(CursorPicture(150, 100, 300, 50, 4), 1);
    EXPECT_EQ(CursorPicture(299, 100, 300, 50, 4), 3);
    EXPECT_EQ(CursorPicture(300, 100, 300, 50, 4), 4);
    // One picture: the whole channel is its step.
    EXPECT_EQ(ChannelStep(100, 300, 1), 200);
    EXPECT_EQ(CursorPicture(250, 100, 300, 200, 0), 0);
    // 300 pictures on 100 pixels: no step, the position scales.
    EXPECT_EQ(ChannelStep(0, 100, 300), 0);
    EXPECT_EQ(CursorPicture(50, 0, 100, 0, 299), 149);
    EXPECT_EQ(CursorPicture(99, 0, 100, 0, 299), 296);
}

TEST(CheckerPlayback, FrameRatesAndLateTicks)
{
    const struct {
        const char16_t* text;
        int rate;
    } rates[] = {{u"12", 12}, {u"24 fps", 24}, {u"abc", 1}, {u"0", 1}, {u"-5", 1}, {u"999", 60}, {u" 8", 8}};
    for (const auto& c : rates)
        EXPECT_EQ(ParseFrameRate(QString::fromUtf16(c.text), 1, 60), c.rate)
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(FrameRateText(12), QStringLiteral("12 fps"));
    EXPECT_EQ(PlayPeriod(30), 33u);
    EXPECT_EQ(PlayPeriod(24), 41u);
    // 24 fps: 50 ms late by 9 re-arms at 32; 90 ms is late by a whole period.
    EXPECT_EQ(CompensatedInterval(50, 41), 32u);
    EXPECT_EQ(CompensatedInterval(90, 41), std::nullopt);
    EXPECT_EQ(CompensatedInterval(41, 41), std::nullopt);
    EXPECT_EQ(CompensatedInterval(30, 41), std::nullopt);
    EXPECT_EQ(CompensatedInterval(81, 41), 1u);
}

} // namespace
