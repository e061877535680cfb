#include "main/open_view_kinds.h"

#include "document_view/cellview.h"
#include "document_view/lineview.h"
#include "document_view/paintview.h"
#include "document_view/spoitview.h"
#include "document_view/tolmiview.h"
#include "time_sheet/time_sheet_view.h"

namespace Kestrova::ViewKinds {

const CRuntimeClass* lineView() { return RUNTIME_CLASS(LineView); }
const CRuntimeClass* paintView() { return RUNTIME_CLASS(PaintView); }
const CRuntimeClass* cellView() { return RUNTIME_CLASS(CellView); }
const CRuntimeClass* spoitView() { return RUNTIME_CLASS(SpoitView); }
const CRuntimeClass* timeSheetView() { return RUNTIME_CLASS(TimeSheetView); }

bool isKindView(const CRuntimeClass* viewClass)
{
    return viewClass && (viewClass == lineView() || viewClass == paintView() || viewClass == cellView() ||
                         viewClass == spoitView() || viewClass == timeSheetView());
}

TolmiView* imageView(CView* view) { return dynamic_cast<TolmiView*>(view); }
PaintView* paintView(CView* view) { return dynamic_cast<PaintView*>(view); }
CView* asView(TolmiView* view) { return view; }

void firstShow(TolmiView* view)
{
    if (!view)
        return;
    // (-1, -1) and scale 0: take another shown view's place, else the default.
    SIMD::PointF centre(-1.0f, -1.0f);
    float scale = 0.0f;
    view->FirstShow(centre, scale);
}

} // namespace Kestrova::ViewKinds
