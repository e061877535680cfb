/*
 * Draws one phase of the owner's selection display into an off-screen target of the same size as
 * the given one and keeps the result as a picture. Create notes the capture state and the
 * placement transform it draws with. Refresh compares both with the present ones and goes through
 * ReCreate only when one differs, so an unchanged view costs no drawing.
 */
#include "d2d/d2dresource/d2dscaledselectbitmap.h"

#include "afx/d2d/render_target.h"
#include "afx/wnd/wnd.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dviewselect.h"

namespace Kestrova {

namespace {

constexpr const char* bitmapSource = "src\\d2d\\d2dresource\\d2dscaledselectbitmap";

bool mouseCaptured() { return CWnd::GetCapture() != nullptr; }

} // namespace

D2DScaledSelectBitmap::D2DScaledSelectBitmap(CRenderTarget* target, D2DViewSelect* display,
                                             const std::int32_t* phaseIndex)
    : D2DBitmapBase(target, QStringLiteral("D2DScaledSelectBitmap")), owner(display), phase(*phaseIndex)
{
}

HRESULT D2DScaledSelectBitmap::Create(CRenderTarget* target)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    CBitmapRenderTarget layer;
    if (!target->CreateCompatibleRenderTarget(layer, target->GetSize(), target->GetPixelSize())) {
        SetError(GetLastErrorResult());
        return E_FAIL;
    }
    // Stored before drawing, so that Refresh later compares with the very values the picture was
    // made from.
    captured = mouseCaptured();
    builtTransform = owner->scaledData->originTransform;
    layer.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    layer.SetTransform(builtTransform);
    layer.BeginDraw();
    QString drawText;
    QString caught;
    if (!RunInErrorLadder(caught, {bitmapSource, __LINE__, QString(), QString()},
                          [&] { owner->RenderPhase(&layer, phase, captured, drawText); }))
        drawText += caught;
    // RenderPhase can report through the text as well as by throwing, so both failures meet here.
    // EndDraw closes the BeginDraw above before the layer is given up.
    if (!drawText.isEmpty()) {
        layer.EndDraw();
        AppendErrorText(drawText);
        return E_FAIL;
    }
    return TakePicture(layer);
}

HRESULT D2DScaledSelectBitmap::Refresh(CRenderTarget* target)
{
    if (!IsValid())
        return Create(target);
    if (captured == mouseCaptured() && owner->scaledData->originTransform == builtTransform)
        return S_OK;
    return ReCreate(target);
}

} // namespace Kestrova
