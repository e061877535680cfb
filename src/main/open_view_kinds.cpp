#include "main/open_view_kinds.h"

namespace Kestrova::ViewKinds {

// The image views join here as they land; until then no file has a view.
const CRuntimeClass* lineView() { return nullptr; }
const CRuntimeClass* paintView() { return nullptr; }
const CRuntimeClass* cellView() { return nullptr; }
const CRuntimeClass* spoitView() { return nullptr; }
const CRuntimeClass* timeSheetView() { return nullptr; }
bool isKindView(const CRuntimeClass* viewClass)
{
    return viewClass && (viewClass == lineView() || viewClass == paintView() || viewClass == cellView() ||
                         viewClass == spoitView() || viewClass == timeSheetView());
}

TolmiView* imageView(CView*) { return nullptr; }
PaintView* paintView(CView*) { return nullptr; }
CView* asView(TolmiView*) { return nullptr; }
void firstShow(TolmiView*) {}

} // namespace Kestrova::ViewKinds
