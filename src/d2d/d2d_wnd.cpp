/*
 * Connects a window's paint message to its subclass's Draw, and gives device bitmaps a target
 * check with an error text that gathers until it is taken. OnCreate switches on the Direct2D
 * support, and OnDraw2D passes the render target on. On the bitmap side, SetError and the Append
 * methods fill the text, and TakeErrorText empties it.
 */
#include "d2d/d2d_wnd.h"

#include "afx/d2d/window_render.h"
#include "common/error/result.h"
#include "common/strings/string_table.h"

namespace Kestrova {

IMPLEMENT_DYNAMIC(D2DWnd, CWnd)

D2DWnd::D2DWnd() = default;

int D2DWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The layer's support needs the window: it is switched on here rather
    // than in the constructor.
    EnableD2DSupport();
    return 0;
}

void D2DWnd::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    if (QWidget* w = widget(); w && !w->hasFocus())
        w->setFocus(Qt::MouseFocusReason);
}

void D2DWnd::OnDestroy() { CWnd::OnDestroy(); }

LRESULT D2DWnd::OnDraw2D(WPARAM, LPARAM lParam)
{
    Draw(reinterpret_cast<CRenderTarget*>(lParam));
    return 1; // drawn
}

const MessageMap* D2DWnd::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {onMessage<&D2DWnd::OnDraw2D>(AFX_WM_DRAW2D)};
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* D2DWnd::GetMessageMap() const { return GetThisMessageMap(); }

D2DBitmapBase::D2DBitmapBase(CRenderTarget* target, const QString& name)
    : CD2DBitmap(target, {}, false), className_(name)
{
}

D2DBitmapBase::~D2DBitmapBase() = default;

bool D2DBitmapBase::PrepareTarget(CRenderTarget* target)
{
    // A refused target adds its message to the text already held; only a usable one clears it.
    if (!target) {
        AppendErrorId(6562);
        return false;
    }
    if (!target->IsValid()) {
        AppendErrorId(6563);
        return false;
    }
    ClearError();
    const D2D1_SIZE_F dpi = target->GetDpi();
    if (dpi.width != 96.f || dpi.height != 96.f)
        target->SetDpi(D2D1_SIZE_F{96.f, 96.f});
    return true;
}

void D2DBitmapBase::ClearError()
{
    errorText_.clear();
    hasDeviceError_ = false;
}

void D2DBitmapBase::SetError(HRESULT hr)
{
    errorText_ = GetErrorMessage(hr);
    hasDeviceError_ = true;
}

void D2DBitmapBase::AppendErrorId(unsigned id)
{
    if (id != 0)
        AppendErrorText(LoadStringToWstr(id));
}

void D2DBitmapBase::AppendErrorText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Keeps one text a line: the newline is added only between texts, and not when the held text
    // already ends in one.
    if (!errorText_.isEmpty() && !errorText_.endsWith(u'\n'))
        errorText_ += u'\n';
    errorText_ += text;
}

QString D2DBitmapBase::TakeErrorText(bool& deviceError)
{
    deviceError = hasDeviceError_;
    if (errorText_.isEmpty())
        return QString();
    // The move leaves errorText_ in an unspecified state, so ClearError must follow; it also
    // resets the device flag, already copied to deviceError.
    QString text = std::move(errorText_);
    ClearError();
    return text;
}

} // namespace Kestrova
