// The motion blurs: the length shortcut, the check, the reduced path for
// long blurs (resize type 3 down, the blur, resize type 3 back, which sets
// the changed flag), else the direct blur with the length held at 20 and
// the changed flag after it (also when it throws). The direct blur builds
// its kernel, then (32-bit) converts to premultiplied colours when needed,
// then copies the pixels; kernel and copy live for the call.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/blur/motion_blur.h"
#include "lib/simd/image/base/raster_operation/blur/motion_kernel.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/keep_alpha.h"
#include "lib/simd/image/class/impl/mark_changed.h"
#include "lib/simd/image/class/resize.h"

#include <algorithm>
#include <type_traits>

namespace SIMD::Raster {

namespace {

void buildKernel(MotionBlurKernel& kernel, const char* name, std::int32_t line, std::int32_t length, float angle,
                 std::int32_t weightType, std::int32_t stride, bool oneSided)
{
    kernel.build(length, angle, weightType, stride, oneSided);
    if (!kernel.isValid())
        throwRasterError(name, line, "!mKernel.isValid");
}

// Long blurs on images above 10 pixels both ways run on a scaled copy:
// direct(copy, length) blurs it, and the result is scaled back.
template <class Image, class Direct>
bool reducedBlur(Image& image, std::int32_t length, const Direct& direct)
{
    const std::int32_t width = image.source().width(), height = image.source().height();
    if (!(length > 10 && width > 10 && height > 10))
        return false;
    std::int32_t reducedLength = 0;
    SIMD::Size reducedSize;
    motionBlurScale(reducedLength, reducedSize, length, width, height);
    Image reduced(image.source().parallelFlag());
    const SIMD::Size size = image.source().size();
    if constexpr (std::is_same_v<Image, Image8>) {
        resize8_4x4<ResizeType::Bicubic>(reduced, image, reducedSize);
        direct(reduced, reducedLength);
        resize8_4x4<ResizeType::Bicubic>(image, reduced, size);
    } else {
        resize_4x4<ResizeType::Bicubic>(reduced, image, reducedSize);
        direct(reduced, reducedLength);
        resize_4x4<ResizeType::Bicubic>(image, reduced, size);
    }
    return true;
}

// The direct blurs; mark sets the changed flag around the pixel work only,
// so a refused kernel leaves the image and its flags as they were.
template <class Image, class Run>
void markedIf(bool mark, Image& image, const Run& run)
{
    if (mark)
        runMarkingChanged(image, run);
    else
        run();
}

void directBlur8(Image8& image, std::int32_t length, float angle, std::int32_t weightType, bool oneSided, bool mark)
{
    ImageSource8& source = image.source();
    MotionBlurKernel kernel;
    buildKernel(kernel, "motionBlur8", 1088, length, angle, weightType, source.stridePixels(), oneSided);
    ImageSource8 copy(source.parallelFlag());
    copy.cloneImageSource(source);
    markedIf(mark, image, [&] { motionBlurRows8(source, copy, kernel); });
}

void runMotionBlur(ImageARGB32& image, std::int32_t dim, float angle, std::int32_t weightType, bool oneSided,
                   bool keepAlpha, bool mark)
{
    ImageSource32& source = image.source();
    MotionBlurKernel kernel;
    buildKernel(kernel, "motionBlur", 1001, dim, angle, weightType, source.stridePixels(), oneSided);
    const StraightAfterKeepAlpha straight(image, keepAlpha);
    const ConvPremultipliedAlpha guard(image, keepAlpha);
    ImageSource32 copy(source.parallelFlag());
    copy.cloneImageSource(source);
    markedIf(mark, image, [&] { motionBlurStripes(source, copy, kernel, keepAlpha); });
}

} // namespace

void Image8::motionBlurDirect8(const std::int32_t& length, const float& angle, const std::int32_t& weightType,
                               const bool& oneSided)
{
    directBlur8(*this, length, angle, weightType, oneSided, false);
}

void motionBlur8(Image8& image, const std::int32_t& length, const float& angle, const std::int32_t& weightType,
                 const bool& oneSided)
{
    if (length <= 0)
        return;
    if (!image.source().isValid())
        throwRasterError("motionBlur8", 1072, "isNull");
    const auto reduced = [&](Image8& target, std::int32_t reducedLength) {
        directBlur8(target, reducedLength, angle, weightType, oneSided, false);
    };
    if (!reducedBlur(image, length, reduced))
        directBlur8(image, std::min(length, 20), angle, weightType, oneSided, true);
}

void ImageARGB32::motionBlur(const std::int32_t& dim, const float& angle, const std::int32_t& weightType,
                             const bool& oneSided, const bool& keepAlpha)
{
    if (dim <= 0)
        return;
    if (!source_.isValid())
        throwRasterError("motionBlur", 965, "isNull");
    const auto reduced = [&](ImageARGB32& target, std::int32_t reducedLength) {
        runMotionBlur(target, reducedLength, angle, weightType, oneSided, keepAlpha, false);
    };
    if (!reducedBlur(*this, dim, reduced))
        runMotionBlur(*this, std::min(dim, 20), angle, weightType, oneSided, keepAlpha, true);
}

} // namespace SIMD::Raster
