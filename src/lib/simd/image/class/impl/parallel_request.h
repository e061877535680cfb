// The parallel flag of an image's pixel view set to a caller's request
// (the size and worker rule applied) while it lives, and back at the
// value it had afterwards, also when the work throws.
#pragma once

#include "lib/simd/block/block_level.h"
#include "lib/simd/image/base/image_source.h"

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

class ParallelRequest {
public:
    ParallelRequest(ImageSource32& view, const bool& request) : view_(view), previous_(view.setParallel(request)) {}
    ~ParallelRequest() { view_.parallelFlag() = previous_; }
    ParallelRequest(const ParallelRequest&) = delete;
    ParallelRequest& operator=(const ParallelRequest&) = delete;

private:
    ImageSource32& view_;
    bool previous_;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
