// The resize entries of both image classes, their stripe drivers and
// per-stripe steps, and the dispatch by ResizeType. Every entry checks the
// source, then the size, under its own name and line, runs its driver (one
// template, resizeStripes) and sets the changed flag after it, also when it
// throws.
//
// Resizing into itself: the new buffer is created first, filled from the
// untouched pixels and only then exchanged with the image's, so a failed
// creation leaves the image its pixels (its changed flag is still set).
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/resize/resize_kernels.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"
#include "lib/simd/image/class/resize.h"

namespace SIMD::Raster {

namespace {

// The steps after the checks. The parallel request is read before anything
// is re-created; a destination of the requested size that is not the source
// keeps its buffer. makeStep() is called once the destination exists and
// gives step(target, read buffer, stripe), which fills one stripe: tables
// of the destination's size are made only after its create accepted that
// size, so a size no stride can state is refused before anything of it is
// allocated.
template <class Image, class MakeStep>
void resizeStripesWith(Image& dst, const Image& src, const SIMD::Size& size, const MakeStep& makeStep)
{
    // The work is split for parallel running only when both images ask for it.
    const bool parallel = dst.source().parallelFlag() && src.source().parallelFlag();
    auto fill = [&](Image& target) {
        // Made once per fill and shared by all stripes. Stripes may run at the same time, so a
        // step must treat what it captured as read-only.
        const auto step = makeStep();
        // The plan divides the rows of the destination, not of the source; each stripe reads
        // whatever source rows its kernel needs.
        const SIMD::StripePlan plan(parallel, 0, target.source().height());
        plan.run([&](const SIMD::ScanY& stripe, std::int32_t) { step(target, src.source(), stripe); });
    };
    // The test compares pixel addresses, not objects, so two image objects that view the same
    // buffer also take this path. Writing straight into that buffer would overwrite pixels that
    // later rows still have to read.
    if (dst.source().isValid() && dst.source().start() == src.source().start()) {
        Image result(parallel);
        result.create(size);
        // src still holds the old pixels during this fill, because the exchange comes afterwards.
        fill(result);
        // Buffers, changed flags and colour caches change places; the old
        // pixels go with result. A destination that views foreign memory
        // refuses here and keeps its pixels.
        dst.swap(result);
        // Without this return a self-resize would go on to fill dst again, reading pixels that
        // were already resized.
        return;
    }
    dst.createInSize(size);
    fill(dst);
}

// For kernels that need no tables: the step is ready beforehand, and makeStep just hands out a
// copy of it.
template <class Image, class Step>
void resizeStripes(Image& dst, const Image& src, const SIMD::Size& size, const Step& step)
{
    resizeStripesWith(dst, src, size, [&] { return step; });
}

// The common frame of the public entries. Source and size are checked in that order and both
// report the same line, so the message alone tells them apart. A size equal to the source's gets
// no shortcut: the kernel still runs.
template <class Image, class Driver>
void resizeEntry(const char* name, std::int32_t line, Image& dst, const Image& src, const SIMD::Size& size,
                 const Driver& driver)
{
    if (!src.source().isValid())
        throwRasterError(name, line, "src.isNull");
    if (size.isEmpty())
        throwRasterError(name, line, "size.isEmpty");
    // The checks are outside the marking, so a refused call does not set dst's flag. Once the
    // driver starts, the flag is set even if creating the destination fails.
    runMarkingChanged(dst, [&] { driver(dst, src, size); });
}

// A per-stripe step: the kernel over the stripe's rows.
template <auto kernel, class Image, class Buffer>
void resizeStripe(Image& dst, const Buffer& src, const SIMD::ScanY& stripe)
{
    // A stripe's bottom is its last row, while the kernel takes the row after the end: a stripe of
    // rows 0 to 63 becomes 0 and 64. Without the + 1 the last row of every stripe would stay
    // unfilled.
    kernel(dst.source(), src, stripe.top(), stripe.bottom() + 1);
}

// Ready steps for the 8-bit kernels that take nothing but buffers and rows. Types 1 and 2 have
// none because their kernels need an extra argument, column taps or coefficients. The entries
// further down tie the numbers to names: 0 Nearest, 3 Bicubic, 4 BSpline, 5 CatmullRom, 6 to 8
// Lanczos2 to Lanczos4, 9 to 11 Spline16, Spline36 and Spline64.
constexpr auto resize8StripeType0 = &resizeStripe<resize8KernelType0, Image8, ImageSource8>;
constexpr auto resize8StripeType3 = &resizeStripe<resize8KernelType3, Image8, ImageSource8>;
constexpr auto resize8StripeType4 = &resizeStripe<resize8KernelType4, Image8, ImageSource8>;
constexpr auto resize8StripeType5 = &resizeStripe<resize8KernelType5, Image8, ImageSource8>;
constexpr auto resize8StripeType6 = &resizeStripe<resize8KernelType6, Image8, ImageSource8>;
constexpr auto resize8StripeType7 = &resizeStripe<resize8KernelType7, Image8, ImageSource8>;
constexpr auto resize8StripeType8 = &resizeStripe<resize8KernelType8, Image8, ImageSource8>;
constexpr auto resize8StripeType9 = &resizeStripe<resize8KernelType9, Image8, ImageSource8>;
constexpr auto resize8StripeType10 = &resizeStripe<resize8KernelType10, Image8, ImageSource8>;
constexpr auto resize8StripeType11 = &resizeStripe<resize8KernelType11, Image8, ImageSource8>;

// The 32-bit steps, numbered like the 8-bit ones, so a type has the same number for both image
// classes.
constexpr auto resizeStripeType0 = &resizeStripe<resizeKernelType0, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType3 = &resizeStripe<resizeKernelType3, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType4 = &resizeStripe<resizeKernelType4, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType5 = &resizeStripe<resizeKernelType5, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType6 = &resizeStripe<resizeKernelType6, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType7 = &resizeStripe<resizeKernelType7, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType8 = &resizeStripe<resizeKernelType8, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType9 = &resizeStripe<resizeKernelType9, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType10 = &resizeStripe<resizeKernelType10, ImageARGB32, ImageSource32>;
constexpr auto resizeStripeType11 = &resizeStripe<resizeKernelType11, ImageARGB32, ImageSource32>;

// The drivers from here on bind one step to resizeStripes and give it the three-argument form that
// resizeEntry calls. They check nothing themselves, so they have to be reached through an entry.
void resize8StripesType0(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType0);
}

// Type 1 builds its column taps once for all stripes, after the create.
void resize8StripesType1(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripesWith(dst, src, size, [&] {
        // The taps are a member of the returned step, so they live as long as fill holds that
        // step, through the whole run. The kernel gets them by name for each stripe instead of
        // computing them again.
        return [columns = BilinearColumns(size.width(), src.source().width(), true)](
                   Image8& target, const ImageSource8& read, const SIMD::ScanY& stripe) {
            resize8KernelType1(target.source(), read, stripe.top(), stripe.bottom() + 1, columns);
        };
    });
}

// The driver behind Bicubic, which the motion blur also uses to scale long blurs down and back up.
void resize8StripesType3(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType3);
}

void resize8StripesType4(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType4);
}

void resize8StripesType5(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType5);
}

void resize8StripesType6(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType6);
}

void resize8StripesType7(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType7);
}

void resize8StripesType8(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType8);
}

void resize8StripesType9(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType9);
}

void resize8StripesType10(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType10);
}

void resize8StripesType11(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resize8StripeType11);
}

void resizeStripesType0(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType0);
}

// The 32-bit form of type 1: the column taps are again made once per call, from the new width and
// the source's width, but with false as the last argument.
void resizeStripesType1(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripesWith(dst, src, size, [&] {
        return [columns = BilinearColumns(size.width(), src.source().width(), false)](
                   ImageARGB32& target, const ImageSource32& read, const SIMD::ScanY& stripe) {
            resizeKernelType1(target.source(), read, stripe.top(), stripe.bottom() + 1, columns);
        };
    });
}

void resizeStripesType3(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType3);
}

void resizeStripesType4(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType4);
}

void resizeStripesType5(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType5);
}

void resizeStripesType6(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType6);
}

void resizeStripesType7(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType7);
}

void resizeStripesType8(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType8);
}

void resizeStripesType9(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType9);
}

void resizeStripesType10(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType10);
}

void resizeStripesType11(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeStripes(dst, src, size, resizeStripeType11);
}

} // namespace

// Without a ResizeType this is the nearest-pixel resize; the form with a type comes back here for
// Nearest.
void resize(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize", 24, dst, src, size, resize8StripesType0);
}

void resize(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize", 52, dst, src, size, resizeStripesType0);
}

// The bilinear resize, and the one 8-bit entry whose driver prepares a table before the stripes
// start.
void resize8_2x2(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_2x2", 45, dst, src, size, resize8StripesType1);
}

void resize_2x2(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_2x2", 77, dst, src, size, resizeStripesType1);
}

// Type 2 has no driver of its own: the entry makes the coefficients from b
// and c, and every stripe runs the kernel with them.
void resize8_4x4(Image8& dst, const Image8& src, const SIMD::Size& size, const double& b, const double& c)
{
    // Worked out before the source and size are checked, once per call; the stripes share the
    // result and do not look at b and c again.
    const Resample::MitchellNetravali k = Resample::mitchellNetravaliCoefficients(b, c);
    resizeEntry("resize8_4x4", 66, dst, src, size, [&](Image8& d, const Image8& s, const SIMD::Size& z) {
        // The lambdas capture by reference, so the coefficients must outlive the stripe run; they
        // do as locals of this function, since the run belongs to the resizeEntry call.
        resizeStripes(d, s, z, [&](Image8& target, const ImageSource8& read, const SIMD::ScanY& stripe) {
            resize8KernelType2(target.source(), read, stripe.top(), stripe.bottom() + 1, k);
        });
    });
}

// The 32-bit form of the resize with free b and c. It is an overload beside the resize_4x4
// template: a call with b and c lands here, a call with a ResizeType in angle brackets takes one
// of the specialisations.
void resize_4x4(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size, const double& b, const double& c)
{
    const Resample::MitchellNetravali k = Resample::mitchellNetravaliCoefficients(b, c);
    resizeEntry("resize_4x4", 144, dst, src, size, [&](ImageARGB32& d, const ImageARGB32& s, const SIMD::Size& z) {
        resizeStripes(d, s, z, [&](ImageARGB32& target, const ImageSource32& read, const SIMD::ScanY& stripe) {
            resizeKernelType2(target.source(), read, stripe.top(), stripe.bottom() + 1, k);
        });
    });
}

// The 4x4 specialisations cover Bicubic, BSpline, CatmullRom, Lanczos2 and Spline16. They differ
// in driver and in the line they report, so the line in an error shows which filter was asked for.
template <>
void resize8_4x4<ResizeType::Bicubic>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_4x4", 87, dst, src, size, resize8StripesType3);
}

template <>
void resize8_4x4<ResizeType::BSpline>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_4x4", 93, dst, src, size, resize8StripesType4);
}

template <>
void resize8_4x4<ResizeType::CatmullRom>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_4x4", 99, dst, src, size, resize8StripesType5);
}

template <>
void resize8_4x4<ResizeType::Lanczos2>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_4x4", 105, dst, src, size, resize8StripesType6);
}

// Spline16 uses driver 9, not the number after Lanczos2: 7 and 8 belong to Lanczos3 and Lanczos4,
// which are 8x8 entries.
template <>
void resize8_4x4<ResizeType::Spline16>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_4x4", 111, dst, src, size, resize8StripesType9);
}

// The 32-bit specialisations follow the same pairing of type and driver number as the 8-bit ones;
// a change to one set needs the same change in the other.
template <>
void resize_4x4<ResizeType::Bicubic>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_4x4", 165, dst, src, size, resizeStripesType3);
}

template <>
void resize_4x4<ResizeType::BSpline>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_4x4", 171, dst, src, size, resizeStripesType4);
}

template <>
void resize_4x4<ResizeType::CatmullRom>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_4x4", 177, dst, src, size, resizeStripesType5);
}

template <>
void resize_4x4<ResizeType::Lanczos2>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_4x4", 183, dst, src, size, resizeStripesType6);
}

template <>
void resize_4x4<ResizeType::Spline16>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_4x4", 189, dst, src, size, resizeStripesType9);
}

// The 8x8 specialisations serve the wider filters: Lanczos3, Lanczos4, Spline36 and Spline64.
template <>
void resize8_8x8<ResizeType::Lanczos3>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_8x8", 134, dst, src, size, resize8StripesType7);
}

template <>
void resize8_8x8<ResizeType::Lanczos4>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_8x8", 140, dst, src, size, resize8StripesType8);
}

// The numbering goes on after Spline16's 9, so Spline36 runs driver 10 and Spline64 driver 11.
template <>
void resize8_8x8<ResizeType::Spline36>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_8x8", 146, dst, src, size, resize8StripesType10);
}

template <>
void resize8_8x8<ResizeType::Spline64>(Image8& dst, const Image8& src, const SIMD::Size& size)
{
    resizeEntry("resize8_8x8", 152, dst, src, size, resize8StripesType11);
}

// The 32-bit 8x8 set, with drivers 7, 8, 10 and 11 as in the 8-bit set.
template <>
void resize_8x8<ResizeType::Lanczos3>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_8x8", 117, dst, src, size, resizeStripesType7);
}

template <>
void resize_8x8<ResizeType::Lanczos4>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_8x8", 123, dst, src, size, resizeStripesType8);
}

template <>
void resize_8x8<ResizeType::Spline36>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_8x8", 129, dst, src, size, resizeStripesType10);
}

template <>
void resize_8x8<ResizeType::Spline64>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size)
{
    resizeEntry("resize_8x8", 135, dst, src, size, resizeStripesType11);
}

// Chooses the entry at run time and leaves the checks of source and size to it. b and c matter for
// MitchellNetravali alone; the other types ignore them.
void resize(Image8& dst, const Image8& src, const SIMD::Size& size, const ResizeType& type, const double& b,
            const double& c)
{
    // There is no default case: a value outside the listed types falls through to the throw below.
    // A new ResizeType needs its case here and in the 32-bit dispatch, or it is refused as
    // invalid.
    switch (type) {
    // The call with three arguments picks the overload without a type, so this does not recurse.
    case ResizeType::Nearest: return resize(dst, src, size);
    case ResizeType::Bilinear: return resize8_2x2(dst, src, size);
    case ResizeType::MitchellNetravali: return resize8_4x4(dst, src, size, b, c);
    case ResizeType::Bicubic: return resize8_4x4<ResizeType::Bicubic>(dst, src, size);
    case ResizeType::BSpline: return resize8_4x4<ResizeType::BSpline>(dst, src, size);
    case ResizeType::CatmullRom: return resize8_4x4<ResizeType::CatmullRom>(dst, src, size);
    case ResizeType::Lanczos2: return resize8_4x4<ResizeType::Lanczos2>(dst, src, size);
    case ResizeType::Lanczos3: return resize8_8x8<ResizeType::Lanczos3>(dst, src, size);
    case ResizeType::Lanczos4: return resize8_8x8<ResizeType::Lanczos4>(dst, src, size);
    case ResizeType::Spline16: return resize8_4x4<ResizeType::Spline16>(dst, src, size);
    case ResizeType::Spline36: return resize8_8x8<ResizeType::Spline36>(dst, src, size);
    case ResizeType::Spline64: return resize8_8x8<ResizeType::Spline64>(dst, src, size);
    }
    // Reached before any entry has run, so an invalid type is reported even when the source is
    // null or the size empty, and dst keeps its pixels and flag.
    throwRasterError("resize", 63, "invalid ResizeType");
}

void resize(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size, const ResizeType& type, const double& b,
            const double& c)
{
    switch (type) {
    case ResizeType::Nearest: return resize(dst, src, size);
    case ResizeType::Bilinear: return resize_2x2(dst, src, size);
    // The one case that passes b and c on; the fixed types below it have their filter built into
    // the kernel.
    case ResizeType::MitchellNetravali: return resize_4x4(dst, src, size, b, c);
    case ResizeType::Bicubic: return resize_4x4<ResizeType::Bicubic>(dst, src, size);
    case ResizeType::BSpline: return resize_4x4<ResizeType::BSpline>(dst, src, size);
    case ResizeType::CatmullRom: return resize_4x4<ResizeType::CatmullRom>(dst, src, size);
    case ResizeType::Lanczos2: return resize_4x4<ResizeType::Lanczos2>(dst, src, size);
    case ResizeType::Lanczos3: return resize_8x8<ResizeType::Lanczos3>(dst, src, size);
    case ResizeType::Lanczos4: return resize_8x8<ResizeType::Lanczos4>(dst, src, size);
    case ResizeType::Spline16: return resize_4x4<ResizeType::Spline16>(dst, src, size);
    case ResizeType::Spline36: return resize_8x8<ResizeType::Spline36>(dst, src, size);
    case ResizeType::Spline64: return resize_8x8<ResizeType::Spline64>(dst, src, size);
    }
    throwRasterError("resize", 111, "invalid ResizeType");
}

} // namespace SIMD::Raster
