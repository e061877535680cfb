// The screen's default colormap for the program's X11 windows: an
// application event filter (a QObject on the QGuiApplication) that moves
// each new window of the screen's default visual onto that colormap.
//
// Qt's X11 platform gives every window a colormap of its own, even for the
// default visual. Tools that read the screen window by window through each
// window's colormap (xwd, the window captures of test and recording tools)
// then treat all the program's windows as one region, read it through the
// lowest of them, and the X server answers black for the parts that other
// windows cover: a message box, a menu or a dialog over the main window comes
// out as a black rectangle although the screen shows it painted. On the
// default colormap the screen is one region and is read as it is shown.
#pragma once

namespace DefaultColormap {

// Installs the filter on the running application, once; on a platform
// other than X11 it does nothing.
void install();

// Puts the windows that already exist on the default colormap; install()
// calls it for the windows made before it.
void applyToExistingWindows();

} // namespace DefaultColormap
