// A keepAlpha blur writes straight colours: when the premultiplied guard
// converted a straight image for it, the flag is cleared once the guard has
// ended (declare this before the guard).
#pragma once

#include "lib/simd/block/block_level.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

class StraightAfterKeepAlpha {
public:
    StraightAfterKeepAlpha(ImageARGB32& image, bool keepAlpha)
        : image_(image), clear_(keepAlpha && !image.premultiplied())
    {
    }
    ~StraightAfterKeepAlpha()
    {
        if (clear_)
            image_.premultiplied() = false;
    }
    StraightAfterKeepAlpha(const StraightAfterKeepAlpha&) = delete;
    StraightAfterKeepAlpha& operator=(const StraightAfterKeepAlpha&) = delete;

private:
    ImageARGB32& image_;
    bool clear_;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
