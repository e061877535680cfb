/*
 * Shows a frameless, topmost picture with a status line and a two-phase progress bar, driven by
 * free functions that share one static state record. Opening loads the picture, lays out the
 * rectangles and shows the widget; after that each new status text counts as one step and repaints
 * at once. Painting passes from the window to its private part, which makes the device resources
 * on demand, renders the picture and titles into an off-screen bitmap kept between draws, and puts
 * the status text and bar over a copy of it. The shared state has no lock, so calls must not
 * overlap across threads.
 */
#include "frame_window/splash_wnd.h"

#include "afx/d2d/text_format.h"
#include "afx/d2d/window_render.h"
#include "afx/draw/image.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/product/product.h"
#include "d2d/d2d_brush.h"
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"
#include "lib/simd/image/class/image_argb32.h"
#include "resource_ids.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace Kestrova {

namespace {

constexpr const char* sourceFile = "src\\frame_window\\splash";

// Lives apart from the window, so the enabled flag, phase lengths and last status text outlast any
// one SplashWnd.
struct SplashState {
    bool enabled = false;
    // Owned here: OpenSplashWindow allocates it, and it is deleted either there on failure or in
    // CloseSplashWindow. It is null while no splash is open.
    SplashWnd* window = nullptr;
    // Steps reached so far across both phases, one for each SetSplashText call that found a live
    // window.
    int stepCount = 0;
    int firstPhaseSteps = 0;
    int secondPhaseSteps = 0;
    QString statusText;
    // Counts how often the off-screen still was rendered, not how often the window was painted; it
    // stays readable after the window closes.
    int stillDraws = 0;
};

// The function-local static is built on first use, so the setters work before any window exists.
SplashState& splash()
{
    static SplashState state;
    return state;
}

D2D1_RECT_F rect(float l, float t, float r, float b) { return D2D1::RectF(l, t, r, b); }

D2D1_RECT_F moved(D2D1_RECT_F r, float dx) { return rect(r.left + dx, r.top, r.right + dx, r.bottom); }

// The C++ object can exist without a window behind it, for example after CreateSplash failed, so
// both the pointer and the handle are tested.
bool hasHandle(const CWnd* wnd) { return wnd && wnd->GetSafeHwnd() != nullHwnd; }

} // namespace

// Keeps two kinds of data: the picture, texts and rectangles that Prepare sets once, and the
// device resources that can be dropped and made again from them.
class SplashWndPrivate {
public:
    explicit SplashWndPrivate(SplashWnd* owner) : owner(owner) {}
    ~SplashWndPrivate() { releaseResources(); }

    bool Prepare(QRect& windowRect);
    bool CreateResources(CRenderTarget* target);
    // The picture and its texts at the target's pixel size, once.
    bool MakeStill(CRenderTarget* target);
    void Draw(CRenderTarget* target);
    void releaseResources();

    SplashWnd* owner;
    std::unique_ptr<SplashBmp> bitmap;
    std::unique_ptr<CD2DTextFormat> smallFormat, versionFormat, titleFormat;
    std::unique_ptr<D2DSolidColorBrush> blackBrush, textBrush, highlightBrush, shadowBrush, firstPhaseBrush,
        barBackgroundBrush, secondPhaseBrush;
    D2D1_RECT_F pictureRect{}, titleRect{}, highlightRect{}, shadowRect{}, editionRect{}, versionRect{}, barRect{},
        noticeRect{}, statusRect{};
    QString productName, edition, version, legalNotice;
    CImage picture;
    // Kept alongside the bitmap that was taken from it, and replaced or released together with it.
    std::unique_ptr<CBitmapRenderTarget> stillTarget;
    std::unique_ptr<CD2DBitmap> still;
};

// --- the bar -------------------------------------------------------------

std::vector<SplashBarFill> SplashBarFills(int n, int a, int b)
{
    using F = SplashBarFill;
    // The fills are painted in list order, each from the bar's left edge, so a later one covers
    // the start of an earlier one. Here n is the steps done, a the length of the first phase and b
    // that of the second.
    if (n <= 0)
        return {{F::Background, 1.0}};
    // With a = 10 and b = 5, n = 4 gives the full background with the first colour over 0.4 of it.
    // Since n is at least 1 here, a is above 1 and the division is sound.
    if (n < a)
        return {{F::Background, 1.0}, {F::FirstPhase, double(n) / double(a)}};
    // The finished first phase now serves as the background. With a = 10 and b = 5, n = 12 gives
    // (12 - 10) / 5 = 0.4 of the second colour, and n = 10 gives a second fill of zero width.
    if (b > 0 && n < a + b)
        return {{F::FirstPhase, 1.0}, {F::SecondPhase, double(n - a) / double(b)}};
    // Steps beyond a + b leave the bar full instead of running past its end.
    if (b > 0)
        return {{F::SecondPhase, 1.0}};
    // Without a second phase the bar stays full in the first colour once n reaches a.
    return {{F::FirstPhase, 1.0}};
}

// --- the bitmap ----------------------------------------------------------

SplashBmp::SplashBmp(CRenderTarget* target, const CImage& picture)
    : D2DBitmapBase(target, QStringLiteral("SplashBmp")), picture(picture)
{
    // At 96 DPI one bitmap pixel is one drawing unit, which matches the DPI set on the targets and
    // the pixel-based layout rectangles.
    properties.pixelFormat = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
    properties.dpiX = 96.f;
    properties.dpiY = 96.f;
}

HRESULT SplashBmp::Create(CRenderTarget* target)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    // The row buffer below is described as four bytes per pixel, so a picture of another depth is
    // refused before its bits are read.
    if (picture.IsNull() || !picture.GetBits() || picture.GetBPP() / 8 != 4)
        return E_FAIL;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const int stride = picture.GetPitch();
    // The pitch can be negative for a bottom-up image, so the buffer size is taken from its
    // magnitude while the signed stride is passed on for stepping between rows.
    const SIMD::Raster::RawBuffer rows(static_cast<std::uint8_t*>(const_cast<void*>(picture.GetBits())), stride, 4,
                                       std::uint32_t(height) * std::uint32_t(std::abs(stride)), width, height);
    SIMD::Raster::ImageARGB32 image(false);
    image.create(SIMD::Size(width, height));
    const std::uint32_t unused = 0;
    SIMD::Raster::load32_ARGB(image.source(), image.source().rect(), rows, SIMD::Point(0, 0), &unused);
    D2DSurfacePtr made;
    const HRESULT hr = target->CreateBitmap(D2D1::SizeU(UINT32(width), UINT32(height)), image.source().start(),
                                            UINT32(image.source().strideBytes()), properties, &made);
    if (FAILED(hr)) {
        // The precise HRESULT is kept through SetError, as the caller gets only E_FAIL.
        SetError(hr);
        return E_FAIL;
    }
    Attach(std::move(made));
    return S_OK;
}

// --- the window's private part -------------------------------------------

bool SplashWndPrivate::Prepare(QRect& windowRect)
{
    // No display (or no windowing application): no splash.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen() ||
        !AfxGetD2DState()->InitD2D() || !AfxGetD2DState()->GetDirect2dFactory())
        return false;
    CImage loaded;
    if (!loaded.LoadFromResource(IDB_SPLASH))
        return false;
    if (!picture.Create(loaded.GetWidth(), loaded.GetHeight(), 32, CImage::createAlphaChannel))
        return false;
    // Rows are copied one at a time because the two images may differ in pitch, through padding or
    // row direction; only the width * 4 pixel bytes of each row are moved.
    const int rowBytes = loaded.GetWidth() * 4;
    for (int y = 0; y < loaded.GetHeight(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(picture.GetBits()) + std::ptrdiff_t(y) * picture.GetPitch(),
                    static_cast<const std::uint8_t*>(loaded.GetBits()) + std::ptrdiff_t(y) * loaded.GetPitch(),
                    std::size_t(rowBytes));

    productName = QStringLiteral("Celvane");
    edition = QString::fromUtf16(key_Celvane_Edition);
    version = QStringLiteral("ver ") + QString::fromUtf16(key_Celvane_Version);
    legalNotice = QString::fromUtf16(key_Celvane_LegalNotice);

    // A margin of 8, text lines of 12, a bar of half a line, a right-hand
    // column 70 wide starting 86 from the right edge, a version line of 20.
    const float w = float(picture.GetWidth());
    const float h = float(picture.GetHeight());
    // For a 480 by 300 picture the title spans x 70 to 394 and y 18 to 240, the edition ends at y
    // 212 where the version line begins, and the status line, bar and notice take y 248 to 260,
    // 268 to 274 and 280 to 292.
    pictureRect = rect(0, 0, w, h);
    titleRect = rect(70, 18, w - 86, h - 60);
    // Copies of the title rectangle shifted two units left and right give the lettering its light
    // and dark edges.
    highlightRect = moved(titleRect, -2);
    shadowRect = moved(titleRect, 2);
    editionRect = rect(w - 86, 8, w - 16, h - 88);
    versionRect = rect(w - 86, h - 88, w - 8, h - 68);
    statusRect = rect(8, h - 52, w - 8, h - 40);
    barRect = rect(8, h - 32, w - 8, h - 26);
    noticeRect = rect(8, h - 20, w - 8, h - 8);
    windowRect = QRect(0, 0, picture.GetWidth(), picture.GetHeight());
    return true;
}

// Returns at once when everything is valid. Otherwise text formats that are still valid are kept,
// while the bitmap and all the brushes are built anew. A false return makes Draw give up for this
// pass, and the next one tries again.
bool SplashWndPrivate::CreateResources(CRenderTarget* target)
{
    const auto valid = [](const auto& resource) { return resource && resource->IsValid(); };
    if (valid(bitmap) && valid(smallFormat) && valid(versionFormat) && valid(titleFormat) && valid(blackBrush) &&
        valid(textBrush) && valid(highlightBrush) && valid(shadowBrush) && valid(firstPhaseBrush) &&
        valid(barBackgroundBrush) && valid(secondPhaseBrush))
        return true;
    // The faces on this system: Noto Sans for the small lines, Noto Serif
    // for the version, Noto Serif Display for the title; all centred.
    const auto centred = [&](std::unique_ptr<CD2DTextFormat>& format, const char* family, FLOAT size,
                             DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STYLE style) {
        if (!format || !format->IsValid()) {
            format = std::make_unique<CD2DTextFormat>(target, QString::fromLatin1(family), size, weight, style,
                                                      DWRITE_FONT_STRETCH_NORMAL, false);
            if (FAILED(format->Create(target)))
                return false;
            format->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER);
            format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
            format->SetWordWrapping(DWRITE_WORD_WRAPPING_WRAP);
        }
        return format->IsValid();
    };
    if (!centred(smallFormat, "Noto Sans", 12.f, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL) ||
        !centred(versionFormat, "Noto Serif", 18.f, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL) ||
        !centred(titleFormat, "Noto Serif Display", 52.f, DWRITE_FONT_WEIGHT(950), DWRITE_FONT_STYLE_ITALIC))
        return false;
    bitmap = std::make_unique<SplashBmp>(target, picture);
    if (FAILED(bitmap->Create(target)))
        return false;
    const auto made = [&](std::unique_ptr<D2DSolidColorBrush>& brush, D2D1_COLOR_F colour) {
        brush = std::make_unique<D2DSolidColorBrush>(target, colour, nullptr, false);
        return SUCCEEDED(brush->Create(target));
    };
    if (!made(blackBrush, D2D1::ColorF(0, 0, 0, 1)) || !made(textBrush, D2D1::ColorF(0.4f, 0.28f, 0.56f, 1)) ||
        !made(highlightBrush, D2D1::ColorF(1, 1, 1, 0.5f)) || !made(shadowBrush, D2D1::ColorF(0, 0, 0, 0.5f)))
        return false;
    // These three come into being at their first fill.
    firstPhaseBrush = std::make_unique<D2DSolidColorBrush>(target, D2D1::ColorF(0.5f, 0.5f, 1, 1), nullptr, false);
    barBackgroundBrush =
        std::make_unique<D2DSolidColorBrush>(target, D2D1::ColorF(0.5f, 0.5f, 1, 0.5f), nullptr, false);
    secondPhaseBrush = std::make_unique<D2DSolidColorBrush>(target, D2D1::ColorF(1, 0.5f, 1, 1), nullptr, false);
    return true;
}

// Needs CreateResources to have succeeded first, since it draws with that bitmap and those brushes
// and formats. The result is reused until it turns invalid or the target's pixel size changes.
bool SplashWndPrivate::MakeStill(CRenderTarget* target)
{
    const D2D1_SIZE_U size = target->GetPixelSize();
    if (still && still->IsValid() && still->GetPixelSize().width == size.width &&
        still->GetPixelSize().height == size.height)
        return true;
    // Everything is built in locals and moved into the members only after the last check, so a
    // failure leaves the previous still and its target untouched.
    auto made = std::make_unique<CBitmapRenderTarget>();
    if (!target->CreateCompatibleRenderTarget(*made, {}, size))
        return false;
    made->SetDpi(D2D1_SIZE_F{96.f, 96.f});
    made->BeginDraw();
    made->DrawBitmap(bitmap.get(), pictureRect, 1.f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    // The two shifted copies go first so that the title proper covers them and only their edges
    // show.
    made->DrawText(productName, highlightRect, highlightBrush.get(), titleFormat.get());
    made->DrawText(productName, shadowRect, shadowBrush.get(), titleFormat.get());
    made->DrawText(productName, titleRect, textBrush.get(), titleFormat.get());
    if (!edition.isEmpty())
        made->DrawText(edition, editionRect, textBrush.get(), smallFormat.get());
    made->DrawText(version, versionRect, textBrush.get(), versionFormat.get());
    made->DrawText(legalNotice, noticeRect, textBrush.get(), smallFormat.get());
    // Direct2D reports errors from the preceding drawing calls at EndDraw, so this is where a
    // failed render is noticed.
    if (FAILED(made->EndDraw()))
        return false;
    auto bitmapOfStill = std::make_unique<CD2DBitmap>(made.get(), D2D1_SIZE_U{}, false);
    if (!made->GetBitmap(*bitmapOfStill))
        return false;
    // The old bitmap goes before the assignment below destroys the target it came from.
    still.reset();
    stillTarget = std::move(made);
    still = std::move(bitmapOfStill);
    ++splash().stillDraws;
    return true;
}

void SplashWndPrivate::Draw(CRenderTarget* target)
{
    // Fixes one unit to one pixel whatever the screen's scaling, so the layout rectangles hold as
    // computed.
    target->SetDpi(D2D1_SIZE_F{96.f, 96.f});
    if (!CreateResources(target) || !MakeStill(target))
        return;
    target->Clear(D2D1::ColorF(0, 0, 0, 0));
    // The still covers the target pixel for pixel: a copy.
    const D2D1_SIZE_U size = target->GetPixelSize();
    target->DrawBitmap(still.get(), rect(0, 0, float(size.width), float(size.height)), 1.f,
                       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    // The status text and bar change with each step, so they are drawn here on every pass and kept
    // out of the still.
    target->DrawText(splash().statusText, statusRect, blackBrush.get(), smallFormat.get());
    const SplashState& state = splash();
    for (const SplashBarFill& fill : SplashBarFills(state.stepCount, state.firstPhaseSteps, state.secondPhaseSteps)) {
        D2DSolidColorBrush* brush = fill.brush == SplashBarFill::FirstPhase   ? firstPhaseBrush.get()
                                    : fill.brush == SplashBarFill::Background ? barBackgroundBrush.get()
                                                                              : secondPhaseBrush.get();
        D2D1_RECT_F part = barRect;
        // For a bar from 8 to 472 and a fraction of 0.4, the right edge lands at 8 + 464 * 0.4 =
        // 193.6.
        part.right = float(barRect.left + (barRect.right - barRect.left) * fill.fraction);
        target->FillRectangle(part, brush);
    }
}

// Leaves the picture, texts and rectangles alone, so a later Draw can rebuild everything. Repeated
// calls do nothing more, which matters because both OnDestroy and the destructor lead here.
void SplashWndPrivate::releaseResources()
{
    still.reset();
    stillTarget.reset();
    smallFormat.reset();
    versionFormat.reset();
    titleFormat.reset();
    bitmap.reset();
    blackBrush.reset();
    textBrush.reset();
    highlightBrush.reset();
    shadowBrush.reset();
    firstPhaseBrush.reset();
    barBackgroundBrush.reset();
    secondPhaseBrush.reset();
}

// --- the window ----------------------------------------------------------

IMPLEMENT_DYNAMIC(SplashWnd, D2DWnd)

SplashWnd::SplashWnd() : d(new SplashWndPrivate(this)) {}

SplashWnd::~SplashWnd() { delete d; }

// Prepare comes first because the widget's fixed size is the picture's size, and when it fails no
// widget has been made.
bool SplashWnd::CreateSplash()
{
    QRect windowRect;
    if (!d->Prepare(windowRect))
        return false;
    auto* widget = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    widget->setWindowTitle(QStringLiteral("SplashWnd"));
    widget->setCursor(Qt::ArrowCursor);
    widget->setFixedSize(windowRect.size());
    if (!CreateEx(widget))
        return false;
    widget->show();
    return true;
}

// Returning -1 reports that creation failed, as is usual for this handler.
int SplashWnd::OnCreate(CREATESTRUCT* cs)
{
    if (D2DWnd::OnCreate(cs) == -1)
        return -1;
    // Centred on the screen it comes up on.
    if (QWidget* w = widget())
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The available area leaves out task bars and the like. A 480 by 300 window in an area
            // of 1920 by 1080 at the origin ends up at (720, 390).
            QRect frame = w->geometry();
            frame.moveCenter(screen->availableGeometry().center());
            w->move(frame.topLeft());
        }
    return 0;
}

// Drawing runs inside the error ladder, and the text it collects goes to the shared error dialog
// object under the exception message id.
void SplashWnd::Draw(CRenderTarget* target)
{
    QString errorText;
    RunInErrorLadder(errorText, {sourceFile, __LINE__, QString(), QString()}, [&] { d->Draw(target); });
    theErrDlg.Append(g_IDS_EXCEPTION, errorText);
}

// Device resources are let go before the base class handles the destruction.
void SplashWnd::OnDestroy()
{
    d->releaseResources();
    D2DWnd::OnDestroy();
}

// --- the free functions --------------------------------------------------

void SetSplashEnabled(bool enabled) { splash().enabled = enabled; }

// Sets the length of the first phase, not the steps done; those advance only through
// SetSplashText.
void SetSplashStepCount(int count) { splash().firstPhaseSteps = count; }

void SetSplashSecondStepCount(int count) { splash().secondPhaseSteps = count; }

// Returns null when the splash is disabled, when creation fails and also when one is already open;
// GetSplashWindow gives the existing one. The caller must not delete the result, as the shared
// state owns it.
SplashWnd* OpenSplashWindow()
{
    SplashState& state = splash();
    if (!state.enabled || state.window)
        return nullptr;
    state.window = new SplashWnd;
    state.stepCount = 0;
    state.stillDraws = 0;
    try {
        if (state.window->CreateSplash() && hasHandle(state.window)) {
            // Paints right away instead of waiting for the event loop to deliver the first paint.
            state.window->UpdateWindow();
            return state.window;
        }
    } catch (...) {
    }
    // Reached on a false return and on any exception, which is swallowed so that a missing splash
    // does not stop the caller.
    if (hasHandle(state.window))
        state.window->DestroyWindow();
    delete state.window;
    state.window = nullptr;
    // After a failure further attempts return null until SetSplashEnabled(true) is called again.
    state.enabled = false;
    return nullptr;
}

// Each call advances the bar by one step, even with an unchanged text. Without a live window
// neither the text nor the count changes.
void SetSplashText(const QString& text)
{
    SplashState& state = splash();
    if (!state.window || !hasHandle(state.window))
        return;
    state.statusText = text + QStringLiteral(" ...");
    ++state.stepCount;
    if (QWidget* w = state.window->widget())
        w->repaint();
}

void ShowSplashWindow(bool show)
{
    SplashState& state = splash();
    if (!state.window || !hasHandle(state.window))
        return;
    // ShowWindow is called only when the visibility would really change.
    if (show != state.window->IsWindowVisible())
        state.window->ShowWindow(show);
}

void BringSplashToTop()
{
    SplashState& state = splash();
    if (!state.window || !hasHandle(state.window))
        return;
    if (QWidget* w = state.window->widget())
        w->raise();
}

// Does nothing if no splash is open. The enabled flag and phase lengths are kept, so the splash
// can be opened again.
void CloseSplashWindow()
{
    SplashState& state = splash();
    if (!state.window)
        return;
    // The window is destroyed while its C++ object still exists, so OnDestroy can release the
    // resources; only then is the object deleted.
    if (hasHandle(state.window))
        state.window->DestroyWindow();
    delete state.window;
    state.window = nullptr;
    state.stepCount = 0;
}

SplashWnd* GetSplashWindow() { return splash().window; }

int GetSplashStepCount() { return splash().stepCount; }

QString GetSplashStatusText() { return splash().statusText; }

bool IsSplashEnabled() { return splash().enabled; }

int GetSplashStillDraws() { return splash().stillDraws; }

} // namespace Kestrova
