// The histograms of Image8 and ImageARGB32: checks in order (the shield's
// rect compared in all four values, so an empty shield fails), then the
// counts. Only the pixels are read; the changed flag is left alone.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/histogram.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {

namespace {

void checkShield(const SIMD::Rect& rect, const SIMD::Rect& shieldRect, std::int32_t line)
{
    if (!(rect == shieldRect))
        throwRasterError("histogram", line, "rect != shield.rect");
}

constexpr unsigned rgb = HistogramRed | HistogramGreen | HistogramBlue;
constexpr unsigned rgba = rgb | HistogramAlpha;

template <HistogramChannel C>
constexpr unsigned kindOf = 1u << unsigned(C);

} // namespace

void Image8::histogram(std::uint32_t* counts) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 41, "isNull");
    histogramRows8(source_, counts, nullptr);
}

void Image8::histogram(std::uint32_t* counts, const ImageSource8& shield) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 89, "isNull");
    checkShield(source_.rect(), shield.rect(), 92);
    histogramRows8(source_, counts, &shield);
}

void ImageARGB32::histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 256, "isNull");
    histogramRows32(source_, {red, green, blue, nullptr, nullptr}, rgb, nullptr);
}

void ImageARGB32::histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue,
                            const ImageSource32& shield) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 268, "isNull");
    checkShield(source_.rect(), shield.rect(), 271);
    histogramRows32(source_, {red, green, blue, nullptr, nullptr}, rgb, &shield);
}

void ImageARGB32::histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue, std::uint32_t* alpha) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 283, "src.isNull");
    histogramRows32(source_, {red, green, blue, alpha, nullptr}, rgba, nullptr);
}

void ImageARGB32::histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue, std::uint32_t* alpha,
                            const ImageSource32& shield) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 296, "src.isNull");
    checkShield(source_.rect(), shield.rect(), 299);
    histogramRows32(source_, {red, green, blue, alpha, nullptr}, rgba, &shield);
}

template <HistogramChannel C>
void ImageARGB32::histogram(std::uint32_t* counts) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 209, "isNull");
    histogramRows32(source_, {counts, counts, counts, counts, counts}, kindOf<C>, nullptr);
}

template <HistogramChannel C>
void ImageARGB32::histogram(std::uint32_t* counts, const ImageSource32& shield) const
{
    if (!source_.isValid())
        throwRasterError("histogram", 230, "isNull");
    checkShield(source_.rect(), shield.rect(), 233);
    histogramRows32(source_, {counts, counts, counts, counts, counts}, kindOf<C>, &shield);
}

template void ImageARGB32::histogram<HistogramChannel::Red>(std::uint32_t*) const;
template void ImageARGB32::histogram<HistogramChannel::Green>(std::uint32_t*) const;
template void ImageARGB32::histogram<HistogramChannel::Blue>(std::uint32_t*) const;
template void ImageARGB32::histogram<HistogramChannel::Alpha>(std::uint32_t*) const;
template void ImageARGB32::histogram<HistogramChannel::Luma>(std::uint32_t*) const;
template void ImageARGB32::histogram<HistogramChannel::Red>(std::uint32_t*, const ImageSource32&) const;
template void ImageARGB32::histogram<HistogramChannel::Green>(std::uint32_t*, const ImageSource32&) const;
template void ImageARGB32::histogram<HistogramChannel::Blue>(std::uint32_t*, const ImageSource32&) const;
template void ImageARGB32::histogram<HistogramChannel::Alpha>(std::uint32_t*, const ImageSource32&) const;
template void ImageARGB32::histogram<HistogramChannel::Luma>(std::uint32_t*, const ImageSource32&) const;

} // namespace SIMD::Raster
