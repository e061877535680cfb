// The image classes the application holds: ViewBitmap (32-bit) and
// ViewBitmap8 (8-bit), the image wrappers with a lookup table and a
// histogram of their own for the channel operations. Both start in view
// mode 3; a value-initialised object starts with both arrays at 0.
#pragma once

#include "lib/image/img_base.h"

#include <cstdint>

namespace Kestrova {

class ViewBitmap : public ImgBase32 {
public:
    ViewBitmap() { viewMode = 3; }

    std::uint8_t lookUpTable[256];
    std::uint32_t histogramCounts[256];
};

class ViewBitmap8 : public ImgBase8 {
public:
    ViewBitmap8() = default;

    std::uint8_t lookUpTable[256];
    std::uint32_t histogramCounts[256];
};

} // namespace Kestrova
