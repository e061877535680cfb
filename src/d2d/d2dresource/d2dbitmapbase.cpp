// Target preparation and the error text of the program's device bitmaps.
#include "d2d/d2dresource/d2dbitmapbase.h"

#include "afx/d2d/render_target.h"
#include "common/error/result.h"
#include "common/strings/string_table.h"

namespace Kestrova {

D2DBitmapBase::D2DBitmapBase(CRenderTarget* target, QString className)
    : CD2DBitmap(target, {}, false), className_(std::move(className))
{
}

D2DBitmapBase::~D2DBitmapBase() = default;

bool D2DBitmapBase::PrepareTarget(CRenderTarget* target)
{
    if (target == nullptr) {
        AppendErrorId(idRenderTargetNull);
        return false;
    }
    if (!target->IsValid()) {
        AppendErrorId(idRenderTargetInvalid);
        return false;
    }
    // Text from earlier attempts is dropped only once the target has passed both checks. A failed
    // check adds its line to whatever text was there.
    ClearError();
    const D2D1_SIZE_F dpi = target->GetDpi();
    // At 96 DPI one drawing unit equals one pixel, so callers can use pixel sizes directly as
    // drawing coordinates.
    if (dpi.width != 96.0f || dpi.height != 96.0f)
        target->SetDpi(D2D1::SizeF(96.0f, 96.0f));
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
    if (id == 0)
        return;
    AppendErrorText(LoadStringToWstr(id));
}

void D2DBitmapBase::AppendErrorText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Two messages "A" and "B" become "A\nB". A text that already ends in a line break gets no
    // second one, and the first text gets none before it.
    if (!errorText_.isEmpty() && !errorText_.endsWith(QChar(u'\n')))
        errorText_ += QChar(u'\n');
    errorText_ += text;
}

std::pair<QString, bool> D2DBitmapBase::TakeErrorText()
{
    const bool device = hasDeviceError_;
    if (errorText_.isEmpty())
        return {QString(), device};
    // Copied out first, because ClearError empties the member.
    QString text = errorText_;
    ClearError();
    return {text, device};
}

HRESULT D2DBitmapBase::TakePicture(CBitmapRenderTarget& picture)
{
    // Direct2D reports drawing errors here rather than at the draw calls, so this result covers
    // everything drawn since BeginDraw.
    const HRESULT ended = picture.EndDraw();
    if (FAILED(ended)) {
        SetError(ended);
        return E_FAIL;
    }
    if (!picture.GetBitmap(*this)) {
        SetError(GetLastErrorResult());
        return E_FAIL;
    }
    return S_OK;
}

} // namespace Kestrova
