// PaintColorRgn: the colour region tool of the line transfer. The paint
// view selects the transferred line pixels and lets the tool paint once:
// the selected pixels take the line colour, then every other pixel of the
// line colour (an old line no longer under a new one) takes the erase
// colour, both in one undo step. With white as the line or the erase
// colour the selected pixels take the tool options' paint colour instead
// and the selection stays.
//
// The fills write the selection region's rectangles under the mask, so a
// selection switched off still bounds them; the region of each fill is
// taken before the fill writes, so whatever was filled is reported.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"

#include "os/types/bgr24u.h"

namespace Kestrova {

class PaintColorRgn : public PaintObject {
public:
    PaintColorRgn(D2DView* view, D2DViewData* viewData, CRgn* region, const SIMD::Bgr24u& lineColor,
                  const SIMD::Bgr24u& eraseColor);
    ~PaintColorRgn() override;

    ToolKind GetToolKind() const override { return 0x100; }

protected:
    bool PaintRegion(CRgn& region) override;

private:
    SIMD::Bgr24u lineColor_;
    SIMD::Bgr24u eraseColor_;
};

} // namespace Kestrova
