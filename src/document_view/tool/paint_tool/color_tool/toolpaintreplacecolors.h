// PaintReplaceColors: the colour replacement of one paint image through a
// table of source and destination colours, as a one-shot paint tool: the
// paint view installs it, runs one paint step and so makes the whole
// replacement one undo step. FindColorsRect is the routine the tool, the
// batch colour conversion and the image set's replacement preview share.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"
#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <map>

namespace Kestrova {

class PaintReplaceColors : public PaintObject {
public:
    // Source colour to destination colour; a colour with a non-zero top
    // byte (the palette's transparent entry) stands for the pixel 0.
    using ReplaceTable = std::map<PaletteColor, PaletteColor>;

    // The table is the caller's and outlives the tool.
    PaintReplaceColors(D2DView* view, D2DViewData* viewData, CRgn* region, const ReplaceTable& table);
    ~PaintReplaceColors() override;

    ToolKind GetToolKind() const override { return ToolKinds::PaintReplaceColors; }

    // Replaces every pixel of a source colour by its destination inside the
    // selection mask and answers the rectangle of changed pixels (empty when
    // nothing changed or the table is empty). A failure goes to the error
    // window under 6895 and answers the empty rectangle.
    static SIMD::Rect FindColorsRect(ImgBase32& image, const ReplaceTable& table);

protected:
    // One replacement over the edit image; false when nothing changed.
    bool PaintRect(SIMD::Rect& changed) override;

private:
    const ReplaceTable& table_;
};

} // namespace Kestrova
