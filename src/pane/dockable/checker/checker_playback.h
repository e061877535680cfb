// The rules of the checker's flip book, free of windows: the loop between
// the rewind mark (its first picture) and the turn-back mark (its last),
// stepping that wraps inside the loop, the marks' toggles and enable
// states, the slider's scroll codes, the picture under a point of the
// slider's channel, the frame rate typed into its box and the shortened
// interval that makes up for a late playback tick.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace Kestrova {

// A picture number for count pictures: before the first gives the last,
// at or after the end the first (so every move wraps).
int NormalisePicture(int n, int count);

struct CheckerLoop {
    int current = 0;
    int last = 0;
    int rewindMark = 0;
    int turnBackMark = 0;

    // The whole range, at picture current.
    void Reset(int count, int shown);
    // The picture after and before the current one: past the turn-back mark
    // to the rewind mark and back; outside the loop one on (the caller
    // wraps at the ends).
    int Next() const { return current == turnBackMark ? rewindMark : current + 1; }
    int Previous() const { return current == rewindMark ? turnBackMark : current - 1; }
    // A mark on the current picture goes back to its end of the range,
    // else it moves to the current picture.
    void ToggleRewindMark() { rewindMark = rewindMark == current ? 0 : current; }
    void ToggleTurnBackMark() { turnBackMark = turnBackMark == current ? last : current; }
    bool InLoop() const { return rewindMark <= current && current <= turnBackMark; }

    struct CommandState {
        bool enabled;
        bool checked;
        friend bool operator==(const CommandState&, const CommandState&) = default;
    };
    // Checked: the current picture carries the mark and the command clears it.
    CommandState RewindMarkState() const;
    CommandState TurnBackMarkState() const;
};

// The slider's horizontal scroll codes (SB_LINELEFT 0 ... SB_RIGHT 7).
struct SliderScroll {
    int code;
    int thumb;
    // Page Up for code 2, Page Down for code 3.
    bool pageKeyDown;
};
// The picture a scroll code moves to, or none for codes without a move;
// cursorPicture is taken for a page code without its key (a click in the
// channel).
std::optional<int> ScrollTarget(const CheckerLoop& loop, const SliderScroll& scroll, int cursorPicture);

// The picture at or left of screen x on a channel from left to right with
// last + 1 positions step pixels apart. When the pictures outnumber the
// pixels the step is 0: then the position is scaled over the channel.
int CursorPicture(int x, int left, int right, int step, int last);

// The step between picture positions on a channel: the whole channel for
// one picture.
int ChannelStep(int left, int right, int count);

// The frame rate of a typed text: its leading decimal number (0 without
// one), clamped to the limits.
int ParseFrameRate(const QString& text, int minimum, int maximum);
// The frame-rate box's text.
QString FrameRateText(int rate);
// 1000 / rate milliseconds (30 fps 33 ms, 24 fps 41 ms).
unsigned PlayPeriod(int rate);
// The interval to re-arm the timer with after a tick elapsed ms after the
// previous one: period minus the overshoot when the tick came late by less
// than a period; none when it was on time or a whole period late.
std::optional<unsigned> CompensatedInterval(std::uint32_t elapsed, unsigned period);

} // namespace Kestrova
