// The view bitmaps' channel operations: remaps, histograms, white balance,
// inversion, intensity thresholds and stretches and noise per channel, and
// the 8-bit marks from a 32-bit image.
#include "lib/image/view_bitmap.h"

#include "lib/image/image_error.h"
#include "lib/simd/image/base/raster_operation/invert/invert.h"
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

namespace Kestrova {

namespace {

// Given to inErrorFrame by the ViewBitmap helpers and members below. ViewBitmap8::mark runs
// without a frame, so what its operations throw goes straight to its caller.
constexpr const char* frameName = "ViewBitmap";

using SIMD::Raster::HistogramChannel;
using SIMD::Raster::ImageSource32;
using SIMD::Raster::RectList;

// The channel a dispatcher's value picks (0 all colour channels, 1 red,
// 2 green, 3 blue); -1 for any other value.
int channelIndex(const ChannelSelect& channel) { return channel >= 0 && channel <= 3 ? channel : -1; }

} // namespace

// The mask image when present, else an image source without buffer.
template <class Body>
void ViewBitmap::shielded(Body&& body)
{
    // Runs body exactly once, with the mask's source or with one that has no buffer, so a body
    // must suit both. An operation that refuses a source without buffer belongs in counted
    // instead. The body's result is dropped; a caller that needs one must capture a variable, as
    // invertChannels does.
    ImageError::inErrorFrame(frameName, [&] {
        if (mask.source().isValid()) {
            body(mask.source());
        } else {
            // A local object: body may use the reference during its call but must not keep it.
            const ImageSource32 none(true);
            body(none);
        }
    });
}

// ---- Remaps ----

void ViewBitmap::RemapRGB(Table t)
{
    // One table serves all the channels, so it fills all four places.
    shielded([&](const ImageSource32& s) { image.remap(t, t, t, t, s); });
}
void ViewBitmap::RemapEachRGB(Table r, Table g, Table b)
{
    // The tables go in the order red, green, blue. There is no alpha table here, so b also fills
    // the fourth place; RemapEachRGBA is the form that passes a separate one.
    shielded([&](const ImageSource32& s) { image.remap(r, g, b, b, s); });
}
void ViewBitmap::RemapRGBA(Table t)
{
    shielded([&](const ImageSource32& s) { image.remapTables(t, t, t, t, s); });
}
void ViewBitmap::RemapEachRGBA(Table r, Table g, Table b, Table a)
{
    // Goes through remapTables, not remap, with the alpha table in the fourth place.
    shielded([&](const ImageSource32& s) { image.remapTables(r, g, b, a, s); });
}
void ViewBitmap::RemapR(Table t)
{
    // The single-channel operations also take four tables. Passing t in every place means the
    // result does not depend on which of them the operation reads.
    shielded([&](const ImageSource32& s) { image.remapRed(t, t, t, t, s); });
}
void ViewBitmap::RemapG(Table t)
{
    shielded([&](const ImageSource32& s) { image.remapGreen(t, t, t, t, s); });
}
void ViewBitmap::RemapB(Table t)
{
    shielded([&](const ImageSource32& s) { image.remapBlue(t, t, t, t, s); });
}
void ViewBitmap::RemapA(Table t)
{
    shielded([&](const ImageSource32& s) { image.remapAlpha(t, t, t, t, s); });
}

// ---- Histograms ----
// The counting refuses a shield without buffer, so without mask image the
// unshielded form counts every pixel.

template <class Shielded, class Plain>
void ViewBitmap::counted(Shielded&& shielded, Plain&& plain)
{
    // Runs exactly one of the two callables. Both must fill the same arrays, or the result would
    // depend on whether a mask image is present.
    ImageError::inErrorFrame(frameName, [&] {
        if (mask.source().isValid())
            shielded(mask.source());
        else
            plain();
    });
}

// Defines one counting member. The channel is a template argument, so a misspelt one fails to
// compile. The same array c goes to both forms, and it must be large enough for what the histogram
// call writes.
#define VIEW_BITMAP_HISTOGRAM(member, channel)                                                                         \
    void ViewBitmap::member(std::uint32_t* c)                                                                          \
    {                                                                                                                  \
        counted([&](const ImageSource32& s) { image.histogram<HistogramChannel::channel>(c, s); },                     \
                [&] { image.histogram<HistogramChannel::channel>(c); });                                               \
    }

// Each member is paired with its channel by hand here. A wrong pair would still compile and
// quietly count another channel.
VIEW_BITMAP_HISTOGRAM(HistogramR, Red)
VIEW_BITMAP_HISTOGRAM(HistogramG, Green)
VIEW_BITMAP_HISTOGRAM(HistogramB, Blue)
VIEW_BITMAP_HISTOGRAM(HistogramA, Alpha)
VIEW_BITMAP_HISTOGRAM(HistogramLuminance, Luma)

#undef VIEW_BITMAP_HISTOGRAM

void ViewBitmap::HistogramRGB(std::uint32_t* r, std::uint32_t* g, std::uint32_t* b)
{
    // Both callables must list the arrays in the same order: red, green, blue.
    counted([&](const ImageSource32& s) { image.histogram(r, g, b, s); }, [&] { image.histogram(r, g, b); });
}
void ViewBitmap::HistogramRGBA(std::uint32_t* r, std::uint32_t* g, std::uint32_t* b, std::uint32_t* a)
{
    counted([&](const ImageSource32& s) { image.histogram(r, g, b, a, s); }, [&] { image.histogram(r, g, b, a); });
}

// ---- The three dispatchers: one table of channels each ----

void ViewBitmap::RemapChannel(const ChannelSelect& channel)
{
    // The position in the table is the channel value, so the order must match channelIndex:
    // channel 2 picks RemapG. Alpha has no entry and is reached only by calling RemapA or an RGBA
    // form directly.
    static constexpr void (ViewBitmap::*remaps[4])(Table) = {&ViewBitmap::RemapRGB, &ViewBitmap::RemapR,
                                                             &ViewBitmap::RemapG, &ViewBitmap::RemapB};
    // Any other value does nothing and reports nothing. The table used is the member lookUpTable,
    // which must be filled before the call.
    if (const int i = channelIndex(channel); i >= 0)
        (this->*remaps[i])(lookUpTable);
}

void ViewBitmap::HistogramChannel(const ChannelSelect& channel)
{
    // Entry 0 is the luminance histogram, not three colour histograms, because the one array
    // histogramCounts has to hold the result of whichever entry is picked.
    static constexpr void (ViewBitmap::*counts[4])(std::uint32_t*) = {
        &ViewBitmap::HistogramLuminance, &ViewBitmap::HistogramR, &ViewBitmap::HistogramG, &ViewBitmap::HistogramB};
    // For a channel outside 0 to 3 histogramCounts is not touched, so whatever it held before
    // stays there.
    if (const int i = channelIndex(channel); i >= 0)
        (this->*counts[i])(histogramCounts);
}

void ViewBitmap::AddNoiseChannel(const Noise& noise, const ChannelSelect& channel)
{
    // Same order as the other two tables, with the three colour channels together at 0: channel 3
    // picks AddNoiseB, and alpha noise cannot be chosen here.
    static constexpr void (ViewBitmap::*noises[4])(const Noise&) = {&ViewBitmap::AddNoiseRGB, &ViewBitmap::AddNoiseR,
                                                                    &ViewBitmap::AddNoiseG, &ViewBitmap::AddNoiseB};
    if (const int i = channelIndex(channel); i >= 0)
        (this->*noises[i])(noise);
}

// ---- White balance, inversion ----

bool ViewBitmap::WhiteBalance(const std::uint32_t& tileSize)
{
    // whiteBalance takes a whole image as its mask, not a source, so shielded does not fit and the
    // same choice is made here with an image without buffer. The result of whiteBalance is passed
    // on unchanged.
    return ImageError::inErrorFrame(frameName, [&] {
        if (mask.source().isValid())
            return image.whiteBalance(tileSize, mask);
        const SIMD::Raster::ImageARGB32 none(true);
        return image.whiteBalance(tileSize, none);
    });
}

bool ViewBitmap::invertChannels(std::uint32_t channels)
{
    // shielded returns nothing, so the result comes out through this captured variable.
    bool ran = false;
    shielded([&](const ImageSource32& s) {
        // The list holds one rectangle, the whole picture; only the mask image can narrow the
        // area.
        ran = SIMD::Raster::invertInMask(image.source(), channels, RectList(image.source().rect()), s);
    });
    // The inversion works on image.source() and not on image, so the change is recorded here. When
    // nothing ran, the flag keeps its earlier value and is not reset.
    if (ran)
        image.changed() = true;
    return ran;
}

// Each constant covers one byte of the 32-bit pixel: blue is bits 0 to 7, green 8 to 15, red 16 to
// 23 and alpha 24 to 31.
bool ViewBitmap::InvertR() { return invertChannels(0x00FF0000u); }
bool ViewBitmap::InvertG() { return invertChannels(0x0000FF00u); }
bool ViewBitmap::InvertB() { return invertChannels(0x000000FFu); }
bool ViewBitmap::InvertA() { return invertChannels(0xFF000000u); }
// The three colour constants joined: 0x00FF0000 | 0x0000FF00 | 0x000000FF = 0x00FFFFFF. The alpha
// byte is left out.
bool ViewBitmap::InvertRGB() { return invertChannels(0x00FFFFFFu); }
bool ViewBitmap::InvertRGBA() { return invertChannels(0xFFFFFFFFu); }

// ---- Intensity thresholds and stretches: the mask image always ----

#define VIEW_BITMAP_ALWAYS_MASKED(member, args, call)                                                                  \
    void ViewBitmap::member args                                                                                       \
    {                                                                                                                  \
        ImageError::inErrorFrame(frameName, [&] { image.call; });                                                      \
    }

// The macro pastes the call behind "image.", inside an error frame. Commas within the parentheses
// do not split macro arguments, so the parameter list and the call each count as one. Unlike in
// shielded, mask.source() is passed without asking whether it is valid, so the operation itself
// decides what a mask without buffer means. The HSV stretch alone passes mask itself instead of
// its source.
VIEW_BITMAP_ALWAYS_MASKED(IntensityDetectR, (const std::uint8_t& low, const std::uint8_t& high),
                          intensityDetectRed(low, high, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(IntensityDetectG, (const std::uint8_t& low, const std::uint8_t& high),
                          intensityDetectGreen(low, high, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(IntensityDetectB, (const std::uint8_t& low, const std::uint8_t& high),
                          intensityDetectBlue(low, high, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(IntensityDetectA, (const std::uint8_t& low, const std::uint8_t& high),
                          intensityDetectAlpha(low, high, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(IntensityDetectRGB, (const std::uint8_t& low, const std::uint8_t& high),
                          intensityDetect(low, high, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(IntensityDetectRGBA, (const std::uint8_t& low, const std::uint8_t& high),
                          intensityDetectWithAlpha(low, high, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityR, (const bool& each), stretchIntensityRed(each, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityG, (const bool& each), stretchIntensityGreen(each, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityB, (const bool& each), stretchIntensityBlue(each, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityA, (const bool& each), stretchIntensityAlpha(each, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityRGB, (const bool& each), stretchIntensity(each, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityRGBA, (const bool& each), stretchIntensityWithAlpha(each, mask.source()))
VIEW_BITMAP_ALWAYS_MASKED(StretchIntensityHSV, (const bool& saturation, const bool& value),
                          stretchIntensity_hsv(saturation, value, mask))

#undef VIEW_BITMAP_ALWAYS_MASKED

// ---- Noise ----

void ViewBitmap::AddNoiseR(const Noise& n)
{
    // The noise operations are free functions and get image itself, not its source as the
    // inversion does.
    shielded([&](const ImageSource32& s) { SIMD::Raster::addNoiseR(image, n, s); });
}
void ViewBitmap::AddNoiseG(const Noise& n)
{
    shielded([&](const ImageSource32& s) { SIMD::Raster::addNoiseG(image, n, s); });
}
void ViewBitmap::AddNoiseB(const Noise& n)
{
    shielded([&](const ImageSource32& s) { SIMD::Raster::addNoiseB(image, n, s); });
}
void ViewBitmap::AddNoiseA(const Noise& n)
{
    shielded([&](const ImageSource32& s) { SIMD::Raster::addNoiseA(image, n, s); });
}
void ViewBitmap::AddNoiseRGB(const Noise& n)
{
    // With blue in the lowest byte of the pixel value, little-endian memory holds blue, green,
    // red, alpha; the BGR in the called name is that byte order.
    shielded([&](const ImageSource32& s) { SIMD::Raster::addNoiseBGR(image, n, s); });
}
void ViewBitmap::AddNoiseRGBA(const Noise& n)
{
    shielded([&](const ImageSource32& s) { SIMD::Raster::addNoiseBGRA(image, n, s); });
}

// ---- ViewBitmap8 marks ----

SIMD::Rect ViewBitmap8::mark(const SIMD::Rect& rect, const std::uint32_t& key, const std::uint8_t& value,
                             const ImgBase32& other, const SIMD::Point& offset, bool differs)
{
    // The one body behind the four Mark members. Two choices select the operation: differs picks
    // the comparison, and a valid mask image picks the InMask form. The key is a 32-bit value for
    // the pixels of other, while value is the 8-bit mark for this image: with key 0xFF000000 and
    // value 255, the equal form marks 255 where other holds 0xFF000000.
    const RectList area(rect);
    // Only a reference, so other must stay alive during the call; its pixels are not copied here.
    const ImageSource32& second = other.image.source();
    SIMD::Rect changed;
    if (mask.source().isValid())
        changed = differs ? SIMD::Raster::replaceWhereOtherDiffersInMask(image.source(), key, value, area, second,
                                                                         offset, mask.source())
                          : SIMD::Raster::replaceWhereOtherEqualsInMask(image.source(), key, value, area, second,
                                                                        offset, mask.source());
    else
        changed = differs ? SIMD::Raster::replaceWhereOtherDiffers(image.source(), key, value, area, second, offset)
                          : SIMD::Raster::replaceWhereOtherEquals(image.source(), key, value, area, second, offset);
    // A valid rectangle is the sign that marks were written. An invalid one leaves the flag as it
    // was, so an earlier change is not forgotten.
    if (changed.isValid())
        image.changed() = true;
    return changed;
}

SIMD::Rect ViewBitmap8::MarkWhereOtherEquals(const std::uint32_t& key, const std::uint8_t& value,
                                             const ImgBase32& other, const SIMD::Point& offset)
{
    // Uses the whole of this image, not of other, as the area; the last argument false asks for
    // equality.
    return mark(image.source().rect(), key, value, other, offset, false);
}

SIMD::Rect ViewBitmap8::MarkWhereOtherEqualsInRect(const SIMD::Rect& rect, const std::uint32_t& key,
                                                   const std::uint8_t& value, const ImgBase32& other,
                                                   const SIMD::Point& offset)
{
    // The rectangle is passed on as given, with no clipping to the image at this level.
    return mark(rect, key, value, other, offset, false);
}

SIMD::Rect ViewBitmap8::MarkWhereOtherDiffers(const std::uint32_t& key, const std::uint8_t& value,
                                              const ImgBase32& other, const SIMD::Point& offset)
{
    // The same whole-image area as MarkWhereOtherEquals, with true reversing the test: pixels of
    // other that are not the key lead to a mark.
    return mark(image.source().rect(), key, value, other, offset, true);
}

SIMD::Rect ViewBitmap8::MarkWhereOtherDiffersInRect(const SIMD::Rect& rect, const std::uint32_t& key,
                                                    const std::uint8_t& value, const ImgBase32& other,
                                                    const SIMD::Point& offset)
{
    // The changed rectangle from mark is returned as it is, so a caller must test isValid before
    // using its edges.
    return mark(rect, key, value, other, offset, true);
}

} // namespace Kestrova
