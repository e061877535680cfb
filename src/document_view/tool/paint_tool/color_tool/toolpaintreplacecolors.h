// PaintReplaceColors: the colour replacement of one paint image through a
// table of source and destination colours. FindColorsRect is the routine
// the tool, the batch colour conversion and the image set's replacement
// preview share.
#pragma once

#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <map>

namespace Kestrova {

class PaintReplaceColors {
public:
    // Source colour to destination colour; a colour with a non-zero top
    // byte (the palette's transparent entry) stands for the pixel 0.
    using ReplaceTable = std::map<PaletteColor, PaletteColor>;

    // Replaces every pixel of a source colour by its destination inside the
    // selection mask and answers the rectangle of changed pixels (empty when
    // nothing changed or the table is empty). A failure goes to the error
    // window under 6895 and answers the empty rectangle.
    static SIMD::Rect FindColorsRect(ImgBase32& image, const ReplaceTable& table);
};

} // namespace Kestrova
