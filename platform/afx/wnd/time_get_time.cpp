/*
 * Asks for a running AfxTimerClock at each call before reading the steady clock, either value cut
 * to 32 bits.
 */
#include "afx/wnd/time_get_time.h"

#include "afx/wnd/wnd.h"

#include <chrono>

std::uint32_t timeGetTime()
{
    if (const AfxTimerClock* clock = AfxTimerClock::current())
        return std::uint32_t(clock->now());
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
