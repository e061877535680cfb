/*
 * Computes picture numbers and timer periods from plain values; the only state is the loop's four
 * numbers. ScrollTarget can return a number outside the range, which NormalisePicture wraps.
 * ChannelStep supplies the step CursorPicture divides by, and PlayPeriod the period
 * CompensatedInterval corrects.
 */
#include "pane/dockable/checker/checker_playback.h"

#include <algorithm>

namespace Kestrova {

// Jumps to the end instead of taking a remainder: with 10 pictures, -3 gives 9 and 12 gives 0.
int NormalisePicture(int n, int count)
{
    if (n < 0)
        return count - 1;
    if (n >= count)
        return 0;
    return n;
}

void CheckerLoop::Reset(int count, int shown)
{
    last = count - 1;
    rewindMark = 0;
    turnBackMark = last;
    current = shown;
}

CheckerLoop::CommandState CheckerLoop::RewindMarkState() const
{
    // On its own mark the command can only clear it, which is pointless at picture 0. Elsewhere
    // the picture must lie before the turn-back mark.
    if (current == rewindMark)
        return current != 0 ? CommandState{true, true} : CommandState{false, false};
    return {current < turnBackMark, false};
}

CheckerLoop::CommandState CheckerLoop::TurnBackMarkState() const
{
    if (current == turnBackMark)
        return current == last ? CommandState{false, false} : CommandState{true, true};
    return {rewindMark < current, false};
}

std::optional<int> ScrollTarget(const CheckerLoop& loop, const SliderScroll& scroll, int cursorPicture)
{
    switch (scroll.code) {
    case 0: return loop.current - 1;
    case 1: return loop.current + 1;
    case 2: return scroll.pageKeyDown ? loop.current - 5 : cursorPicture;
    case 3: return scroll.pageKeyDown ? loop.current + 5 : cursorPicture;
    case 4:
    case 5: return scroll.thumb;
    case 6: return 0;
    case 7: return loop.last;
    default: return std::nullopt;
    }
}

int ChannelStep(int left, int right, int count) { return count > 1 ? (right - left) / (count - 1) : right - left; }

int CursorPicture(int x, int left, int right, int step, int last)
{
    if (x <= left)
        return 0;
    if (x >= right)
        return last;
    const long long offset = x - left;
    // Earlier returns ensure right > left, so the division is valid. Offset 60 with step 25 gives
    // picture 2; with step 0, last 199 and width 100 it gives 119.
    const long long picture = step > 0 ? offset / step : offset * last / (right - left);
    // A rounded-down step can overshoot: 7 pictures on 11 pixels have step 1, so offset 10 is
    // capped at 6.
    return int(std::min<long long>(picture, last));
}

int ParseFrameRate(const QString& text, int minimum, int maximum)
{
    // Leading white space and one sign, then digits, as the C library reads.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // The cap keeps long digit strings from overflowing.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), 1LL << 40);
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, minimum, maximum));
}

QString FrameRateText(int rate) { return QStringLiteral("%1 fps").arg(rate); }

// A rate of zero or less falls back to one second, avoiding division by zero.
unsigned PlayPeriod(int rate) { return rate > 0 ? 1000u / unsigned(rate) : 1000u; }

std::optional<unsigned> CompensatedInterval(std::uint32_t elapsed, unsigned period)
{
    if (elapsed <= period)
        return std::nullopt;
    const std::uint32_t overshoot = elapsed - period;
    // With period 33, a tick after 40 ms gives 26; after 66 ms, none.
    if (overshoot >= period)
        return std::nullopt;
    return period - overshoot;
}

} // namespace Kestrova
