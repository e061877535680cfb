// The view classes of the document kinds, as the document opening and the
// open-document services see them: the one place that names the image
// view classes.
#pragma once

struct CRuntimeClass;
class CView;

namespace Kestrova {

class PaintView;
class TolmiView;

namespace ViewKinds {

const CRuntimeClass* lineView();
const CRuntimeClass* paintView();
const CRuntimeClass* cellView();
const CRuntimeClass* spoitView();
// No time-sheet view yet: a time sheet opens nothing.
const CRuntimeClass* timeSheetView();

// The view class is one of the kinds' view classes.
bool isKindView(const CRuntimeClass* viewClass);

// The view as an image view, or none.
TolmiView* imageView(CView* view);
PaintView* paintView(CView* view);
// The image view as a CView (none for none).
CView* asView(TolmiView* view);
// The first show of a newly opened view: the zoom and scroll of another
// shown image view of its tab group (or the default), then shown.
void firstShow(TolmiView* view);

} // namespace ViewKinds

} // namespace Kestrova
