// PaintColorChange: the colour change. A click on a painted pixel takes
// that pixel's value as the key and gives the fill colour to every pixel
// of the key in the whole image (mode 0), or only to its 4-connected areas
// of at least (mode 1) or at most (mode 2) N pixels, within the selection
// mask. The seed only chooses the key. The click and the pixel test are
// the bucket's.
#pragma once

#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"

#include <cstdint>

namespace Kestrova {

// The open range of area sizes that change: an area of n pixels changes
// when minCount < n < maxCount; with maxCount <= minCount no size test is
// made and every pixel of the key changes.
struct ChangeColorCounts {
    std::uint64_t minCount = 0;
    std::uint64_t maxCount = 0;
};

// Mode 1: (N - 1, all bits), areas of N pixels or more (N of 0 wraps to
// all bits: no size test); mode 2: (0, N + 1), areas of 1 to N pixels; any
// other mode (0, 0). N is widened with its sign.
ChangeColorCounts ChangeColorCountsOf(std::int32_t mode, std::int32_t pixels);

class PaintColorChange : public PaintBucket {
public:
    PaintColorChange(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintColorChange() override;

    ToolKind GetToolKind() const override { return 0x20; }

protected:
    bool PaintRect(SIMD::Rect& rect) override;
};

} // namespace Kestrova
