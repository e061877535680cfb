/*
 * Gives the test types the runtime class code that CMultiDocTemplate creates them through.
 */
#include "frame_window/support/child_frames.h"

namespace TestFrames {

IMPLEMENT_DYNCREATE(ImageDocument, CDocument)
IMPLEMENT_DYNCREATE(ChildFrame, CMDIChildWndEx)
IMPLEMENT_DYNCREATE(ImageView, CView)
IMPLEMENT_DYNCREATE(SheetView, CView)

} // namespace TestFrames
