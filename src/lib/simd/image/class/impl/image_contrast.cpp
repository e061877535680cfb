// The contrast changes of ImageARGB32 and Image8: a change of 0 returns
// before any check, then the checks in order; the changed flag is set after
// the run, also when the parameter lookup, the plan or the run throws.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/contrast.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

namespace {

template <class Image>
void contrastOf(Image& image, std::int32_t change)
{
    if (change == 0)
        return;
    if (!image.source().isValid())
        throwRasterError("contrast", 364, "dst.isNull");
    if (change < -1000)
        throwRasterError("contrast", 367, "change < -1000");
    if (1000 < change)
        throwRasterError("contrast", 370, "1000 < change");
    runMarkingChanged(image, [&] { contrastRows(image.source(), contrastParameters(change)); });
}

} // namespace

void ImageARGB32::contrast(const std::int32_t& change) { contrastOf(*this, change); }

void Image8::contrast(const std::int32_t& change) { contrastOf(*this, change); }

} // namespace SIMD::Raster
