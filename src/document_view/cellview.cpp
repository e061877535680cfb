/*
 * Registers CellView for creation by runtime class; its behaviour comes from TolmiView.
 */
#include "document_view/cellview.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(CellView, TolmiView)

CellView::CellView() = default;

} // namespace Kestrova
