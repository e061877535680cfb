/*
 * Gives the drag-scroll tool its open-hand cursor, loaded once at construction; the dragging
 * itself is left to the tool base.
 */
#include "document_view/tool/hand_tool.h"

#include "afx/res/resources.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr unsigned handCursorId = IDC_OPEN_HAND;

} // namespace

HandTool::HandTool(D2DView* toolView, D2DViewData* data, CRgn* region) : ToolObject(toolView, data, region)
{
    normalCursor = AfxLoadCursor(handCursorId);
}

HandTool::~HandTool() = default;

} // namespace Kestrova
