// PaintExtractColors: the colour extraction of one paint image with a set
// of colours and a width in pixels, as a one-shot paint tool (one paint
// step, one undo step). FindColorsRect is the routine the tool, the batch
// colour conversion and the image set's extraction preview share.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"
#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <set>

namespace Kestrova {

class PaintExtractColors : public PaintObject {
public:
    using ColorSet = std::set<PaletteColor>;

    // The set and the width are the caller's; the width is read when the
    // tool paints.
    PaintExtractColors(D2DView* view, D2DViewData* viewData, CRgn* region, const ColorSet& colours,
                       const std::int32_t& width);
    ~PaintExtractColors() override;

    ToolKind GetToolKind() const override { return ToolKinds::PaintExtractColors; }

    // Runs the colour extraction over the whole image (inside the selection
    // mask when there is one, with the image's selected colours) and answers
    // the rectangle of changed pixels. A failure goes to the error window
    // under 6895 and answers the empty rectangle.
    static SIMD::Rect FindColorsRect(ImgBase32& image, const ColorSet& colours, const std::int32_t& width);

protected:
    // One extraction over the edit image; false when nothing changed.
    bool PaintRect(SIMD::Rect& changed) override;

private:
    const ColorSet& colours_;
    const std::int32_t& width_;
};

} // namespace Kestrova
