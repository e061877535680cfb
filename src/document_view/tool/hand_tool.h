// HandTool: scrolls the image by dragging. It has no drag handling of its
// own: the tool base's default drag enters the drag-scroll state once the
// pointer leaves the drag threshold and from then on moves the view's
// centre so that the image point under the press stays under the pointer.
#pragma once

#include "document_view/tool/toolobject.h"

namespace Kestrova {

class HandTool : public ToolObject {
public:
    HandTool(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~HandTool() override;

    ToolKind GetToolKind() const override { return ToolKinds::HandTool; }
};

} // namespace Kestrova
