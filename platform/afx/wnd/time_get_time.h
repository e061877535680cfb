// timeGetTime: milliseconds on a steady clock, wrapping at 2^32; while a
// test clock (AfxTimerClock) runs, its time, so window timers and the
// times their handlers read agree.
#pragma once

#include <cstdint>

std::uint32_t timeGetTime();
