// 8-bit images: masks, single channels, line maps.
#pragma once

#include "lib/simd/image/class/image_base.h"

namespace SIMD::Raster {

class Image8 : public ImageBase<unsigned char> {
public:
    explicit Image8(const bool& parallel) : ImageBase<unsigned char>(parallel) {}
    ~Image8() override;
};

} // namespace SIMD::Raster
