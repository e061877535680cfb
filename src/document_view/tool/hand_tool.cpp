#include "document_view/tool/hand_tool.h"

#include "afx/res/resources.h"

namespace Kestrova {

namespace {

constexpr unsigned handCursorId = 4100;

} // namespace

HandTool::HandTool(D2DView* toolView, D2DViewData* data, CRgn* region) : ToolObject(toolView, data, region)
{
    normalCursor = AfxLoadCursor(handCursorId);
}

HandTool::~HandTool() = default;

} // namespace Kestrova
