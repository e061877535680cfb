// CellView: the view of cel images. It adds nothing to the base window:
// the image is viewed, zoomed, scrolled and picked from with the
// eyedropper; no edit, selection or drawing command reaches it.
#pragma once

#include "document_view/tolmiview.h"

namespace Kestrova {

class CellView : public TolmiView {
    DECLARE_DYNCREATE(CellView)
public:
    CellView();
};

} // namespace Kestrova
