// The platform of a test program, set in its entry before Qt starts: the
// offscreen platform unless the run names another. An offscreen run keeps
// no display either: the session's X and Wayland displays are taken out of
// the environment, so neither the program nor a child it starts (the
// launcher, a child job, a desktop helper) can open a window on the screen
// of whoever runs the tests. A run that names a platform (QT_QPA_PLATFORM=
// xcb) keeps its displays.
#pragma once

#include <cstdlib>
#include <cstring>

namespace TestRun {

inline void useOffscreenPlatform()
{
    const char* named = std::getenv("QT_QPA_PLATFORM");
    if (!named || !*named)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else if (std::strncmp(named, "offscreen", 9) != 0)
        return;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
}

} // namespace TestRun
