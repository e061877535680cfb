// PaintExtractColors: the colour extraction of one paint image with a set
// of colours and a width in pixels. FindColorsRect is the routine the tool,
// the batch colour conversion and the image set's extraction preview share.
#pragma once

#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <set>

namespace Kestrova {

class PaintExtractColors {
public:
    using ColorSet = std::set<PaletteColor>;

    // Runs the colour extraction over the whole image (inside the selection
    // mask when there is one, with the image's selected colours) and answers
    // the rectangle of changed pixels. A failure goes to the error window
    // under 6895 and answers the empty rectangle.
    static SIMD::Rect FindColorsRect(ImgBase32& image, const ColorSet& colours, const std::int32_t& width);
};

} // namespace Kestrova
