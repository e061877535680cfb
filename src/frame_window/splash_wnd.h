// The splash window of start-up: a frameless top-most picture with the
// step being done and a progress bar.
#pragma once

#include <QString>

namespace Kestrova {

void SetSplashEnabled(bool enabled);
void SetSplashStepCount(int count);
void SetSplashSecondStepCount(int count);
// Creates and shows the window when enabled and not open; none on failure
// (which switches the splash off).
void OpenSplashWindow();
// "<text> ...", one step, painted at once.
void SetSplashText(const QString& text);
void ShowSplashWindow(bool show);
void BringSplashToTop();
void CloseSplashWindow();

} // namespace Kestrova
