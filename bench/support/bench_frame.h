// The program's main frame for the benchmarks that run against it: made on
// first use from the frame's resource, the application's main window, its
// bars restored from the settings when restoreBars is set (on that first
// call), and shown.
#pragma once

#include "frame_window/mainframe.h"
#include "main/celvane_app.h"

#include <cstdlib>

namespace BenchSupport {

inline Kestrova::MainFrame& benchFrame(bool restoreBars = true)
{
    static Kestrova::MainFrame* frame = [restoreBars] {
        auto* f = new Kestrova::MainFrame;
        Kestrova::theApp.m_pMainWnd = f;
        if (!f->LoadFrame(128, 0xCFC000))
            std::abort();
        if (restoreBars)
            f->RestoreBars();
        f->ShowMainWindow();
        return f;
    }();
    return *frame;
}

} // namespace BenchSupport
