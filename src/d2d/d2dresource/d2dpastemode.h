// D2DPasteMode: the floating pasted image of an editing view while its image
// set is in paste mode: a D2DBmp32 of the set's paste layer (built into the
// editing view's slot), a client-sized D2DScaledBitmap over it drawn at the
// process-wide paste opacity, and the paste-mode hint panel.
#pragma once

#include "d2d/d2dresource/d2dbmp32.h"
#include "d2d/d2dresource/d2dviewmessage.h"

#include "afx/cmd/message_types.h"

#include <QString>

#include <memory>

class CRenderTarget;

namespace Kestrova {

class D2DViewData;
class D2DScaledBitmapData;

class D2DPasteMode {
public:
    // pasteBitmap is the editing view's slot of the pasted image's bitmap;
    // the paste mode builds into it and empties it, the view may empty it
    // too.
    D2DPasteMode(CRenderTarget* target, D2DViewData* viewData, std::unique_ptr<D2DBmp32>* pasteBitmap,
                 D2DScaledBitmapData* zoom, const bool* blackMask);
    virtual ~D2DPasteMode();
    D2DPasteMode(const D2DPasteMode&) = delete;
    D2DPasteMode& operator=(const D2DPasteMode&) = delete;

    // Builds what is missing; force rebuilds a valid display bitmap. False
    // when there is nothing to paste or a build failed (its text appended
    // to errorText, the device flag to failureKind).
    bool Update(CRenderTarget* target, const bool& force, QString& errorText, bool& failureKind);
    // The display bitmap over the client at the paste opacity, then the
    // hint; false without a display bitmap.
    bool Draw(CRenderTarget* target);
    bool OnMouseMove(const CPoint& point);
    // Empties the pasted image's slot and drops the display bitmap.
    void ReleaseBitmaps();

    std::unique_ptr<D2DScaledBitmap> displayBitmap;
    D2DViewData* viewData;
    std::unique_ptr<D2DBmp32>* pasteBitmap;
    D2DScaledBitmapData* scaledData;
    const bool* blackMask;
    D2DViewMessage hint;
};

} // namespace Kestrova
