// SpoitView: the view of reference images (any other image file). It adds nothing to the base window:
// the image is viewed, zoomed, scrolled and picked from with the
// eyedropper; no edit, selection or drawing command reaches it.
#pragma once

#include "document_view/tolmiview.h"

namespace Kestrova {

class SpoitView : public TolmiView {
    DECLARE_DYNCREATE(SpoitView)
public:
    SpoitView();
};

} // namespace Kestrova
