// D2DScaledSelectBitmap: one animation phase of a D2DViewSelect, drawn into
// a client-sized bitmap under the view's placement transform. It is kept
// while the placement transform and the mouse-capture state stay as they
// were when it was built.
#pragma once

#include "d2d/d2dresource/d2dbitmapbase.h"

#include <cstdint>

namespace Kestrova {

class D2DViewSelect;

class D2DScaledSelectBitmap : public D2DBitmapBase {
public:
    D2DScaledSelectBitmap(CRenderTarget* target, D2DViewSelect* owner, const std::int32_t* phase);

    HRESULT Create(CRenderTarget* target) override;
    // Kept when still right, else rebuilt.
    HRESULT Refresh(CRenderTarget* target);

    D2DViewSelect* owner;
    std::int32_t phase;
    bool captured = false;
    D2D1_MATRIX_3X2_F builtTransform{0, 0, 0, 0, 0, 0};
};

} // namespace Kestrova
