/*
 * Builds the pasted layer's picture in two stages: first the bitmap in the view's slot, then the
 * display bitmap, which is handed the slot itself and the zoom data. Update has to run before
 * Draw, which answers false until a display bitmap exists. After ReleaseBitmaps the next Update
 * starts again from the view's current image set.
 */
#include "d2d/d2dresource/d2dpastemode.h"

#include "afx/d2d/render_target.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "resource_ids.h"

namespace Kestrova {

D2DPasteMode::D2DPasteMode(CRenderTarget* target, D2DViewData* data, std::unique_ptr<D2DBmp32>* slot,
                           D2DScaledBitmapData* zoom, const bool* blackMaskFlag)
    : viewData(data), pasteBitmap(slot), scaledData(zoom), blackMask(blackMaskFlag),
      hint(target, zoom, IDS_PASTE_MODE_TITLE, IDS_PASTE_MODE_TEXT)
{
}

D2DPasteMode::~D2DPasteMode() { ReleaseBitmaps(); }

void D2DPasteMode::ReleaseBitmaps()
{
    // The slot belongs to the view, so only its content is dropped.
    if (pasteBitmap != nullptr)
        pasteBitmap->reset();
    displayBitmap.reset();
}

bool D2DPasteMode::Update(CRenderTarget* target, const bool& force, QString& errorText, bool& failureKind)
{
    hint.UpdateLayout();
    std::unique_ptr<D2DBmp32>& bitmap = *pasteBitmap;
    if (!bitmap) {
        // The paste layer is looked for only while the slot is empty; a filled slot is used as it
        // is.
        if (!viewData->currentSet().HasPasteLayer())
            return false;
        bitmap = std::make_unique<D2DBmp32>(target, viewData, blackMask, true);
    }
    auto takeFailure = [&](D2DBitmapBase& failed) {
        auto [text, device] = failed.TakeErrorText();
        failureKind = device;
        // A line break goes in only between messages, so text already there is kept and no blank
        // line appears.
        if (!errorText.isEmpty() && !errorText.endsWith(u'\n'))
            errorText += u'\n';
        errorText += text;
    };
    if (!bitmap->IsValid() && FAILED(bitmap->Create(target))) {
        takeFailure(*bitmap);
        return false;
    }
    // Force only destroys the content; the Create below then refills the same object.
    if (!displayBitmap)
        displayBitmap = std::make_unique<D2DScaledBitmap>(target, pasteBitmap, scaledData);
    else if (force && displayBitmap->IsValid())
        displayBitmap->Destroy();
    if (displayBitmap->IsValid() || SUCCEEDED(displayBitmap->Create(target)))
        return true;
    takeFailure(*displayBitmap);
    return false;
}

bool D2DPasteMode::Draw(CRenderTarget* target)
{
    if (!displayBitmap)
        return false;
    // The client rectangle is both target and source, so the bitmap is drawn unscaled.
    const D2D1_RECT_F& client = scaledData->clientRectF;
    target->DrawBitmap(displayBitmap.get(), client, D2DViewBitmap::pasteOpacity,
                       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &client);
    hint.Draw(target);
    return true;
}

bool D2DPasteMode::OnMouseMove(const CPoint& point) { return hint.OnMouseMove(point.x, point.y); }

} // namespace Kestrova
