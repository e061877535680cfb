// The splash window: a frameless top-most window (SplashWnd on D2DWnd) that
// shows the product picture (bitmap IDB_SPLASH), the product name, edition,
// version and legal notice, a status line and a two-phase progress bar
// while the program starts, restores documents or restarts. At most one
// exists; the free functions below drive it. Without a display or without
// the picture there is no splash for the rest of the run. The picture and
// its texts never change while the window is open: they are drawn once into
// a still of the window's pixels, and each repaint copies that still and
// draws the status line and the bar over it.
#pragma once

#include "d2d/d2dresource/d2dbitmapbase.h"
#include "d2d/d2dwnd.h"

#include <QString>

#include <memory>
#include <vector>

class CImage;

namespace Kestrova {

class SplashWndPrivate;

// The picture as a device bitmap: B8G8R8A8 premultiplied at 96 DPI, made
// from the 32-bit picture through a raster image.
class SplashBmp : public D2DBitmapBase {
public:
    SplashBmp(CRenderTarget* target, const CImage& picture);
    HRESULT Create(CRenderTarget* target) override;

    const CImage& picture;
    D2D1_BITMAP_PROPERTIES properties;
};

class SplashWnd : public D2DWnd {
    DECLARE_DYNAMIC(SplashWnd)
public:
    SplashWnd();
    ~SplashWnd() override;

    bool CreateSplash();
    int OnCreate(CREATESTRUCT* cs) override;
    void Draw(CRenderTarget* target) override;
    void OnDestroy() override;

    SplashWndPrivate* d;
};

// The fills of the progress bar for n steps of a first phase of a and a
// second phase of b steps: each fill is a brush and the part of the bar's
// width it covers from the left, drawn in order.
struct SplashBarFill {
    enum Brush { FirstPhase, Background, SecondPhase };
    Brush brush;
    double fraction;
    bool operator==(const SplashBarFill&) const = default;
};
std::vector<SplashBarFill> SplashBarFills(int n, int a, int b);

void SetSplashEnabled(bool enabled);
void SetSplashStepCount(int count);
void SetSplashSecondStepCount(int count);
// Creates and shows the splash window; none when disabled, already open,
// or when it cannot be made (the splash is then disabled for the run).
SplashWnd* OpenSplashWindow();
// The status line "<text> ..." and one step, painted at once.
void SetSplashText(const QString& text);
void ShowSplashWindow(bool show);
void BringSplashToTop();
// Destroys the window and starts the step count again at 0.
void CloseSplashWindow();

// The process-wide splash state, read by tests.
SplashWnd* GetSplashWindow();
int GetSplashStepCount();
QString GetSplashStatusText();
bool IsSplashEnabled();
// How often the open window drew its still (the picture and its texts).
int GetSplashStillDraws();

} // namespace Kestrova
