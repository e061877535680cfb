// What a region handle holds, and the helpers the region calls share. Only
// the region layer includes this.
#pragma once

#include "os/region/region.h"

#include <pixman.h>

#include <cstdint>
#include <vector>

struct HRGN__ {
    pixman_region32_t region;
};

namespace Kestrova::OS::Region {

inline std::int32_t clampCoordinate(std::int64_t value)
{
    return value < -regionLimit ? -regionLimit : value > regionLimit ? regionLimit : std::int32_t(value);
}

// A new handle holding the empty region; null with ENOMEM.
HRGN newRegion();

// A new handle holding the region of boxes (any order, overlapping; empty
// boxes add nothing; coordinates already clamped); null with ENOMEM.
HRGN regionFromBoxes(const pixman_box32_t* boxes, std::size_t count);

// One row's run of pixels [x1, x2) at row y, as the shape builders collect
// them.
struct RowSpan {
    std::int32_t y;
    std::int32_t x1;
    std::int32_t x2;
};

// The region of the row spans (any order, overlapping); the vector is
// sorted in place. Null with ENOMEM.
HRGN regionFromRowSpans(std::vector<RowSpan>& spans);

} // namespace Kestrova::OS::Region
