/*
 * Registers SpoitView for creation by runtime class; its behaviour comes from TolmiView.
 */
#include "document_view/spoitview.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(SpoitView, TolmiView)

SpoitView::SpoitView() = default;

} // namespace Kestrova
