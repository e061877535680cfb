// The checker fills of ImageARGB32: the whole buffer painted with a board
// of two colours, premultiplied first when the image is. fillChecker
// stripes the rows over the workers when the parallel flag is set;
// fillCheckerSerial always runs on the calling thread.
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/argb/checker_fill.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {

namespace {

void paintChecker(ImageARGB32& image, bool parallel, const std::uint32_t& first, const std::uint32_t& second,
                  const std::int32_t& cell)
{
    ImageSource32& source = image.source();
    if (!source.isValid())
        return;
    // A cell below 1 would divide by zero: it counts as 1.
    const StripePlan plan(parallel, 0, source.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        const bool premultiplied = image.premultiplied();
        checkerRows(source, stripe, premultiplied ? premultiplyColor(first) : first,
                    premultiplied ? premultiplyColor(second) : second, cell < 1 ? 1 : cell);
    });
    image.changed() = true;
}

} // namespace

void ImageARGB32::fillChecker(const std::uint32_t& first, const std::uint32_t& second, const std::int32_t& cell)
{
    paintChecker(*this, source_.parallelFlag(), first, second, cell);
}

void ImageARGB32::fillCheckerSerial(const std::uint32_t& first, const std::uint32_t& second, const std::int32_t& cell)
{
    paintChecker(*this, false, first, second, cell);
}

} // namespace SIMD::Raster
