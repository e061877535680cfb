// The lookup-table remaps of Image8 and ImageARGB32: checks in order, the
// identity shortcut (the changed flag kept), the striped run, and the
// changed flag set after the run, also when the run throws.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/remap.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

namespace {

// Rects are equal when all four edges match, so a shield of the same size at another position is
// refused.
bool sameRect(const SIMD::Rect& a, const SIMD::Rect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// Channels: bit c set for byte c (B 0, G 1, R 2, A 3).
void remap32(ImageARGB32& image, unsigned channels, const std::uint8_t* lookUpR, const std::uint8_t* lookUpG,
             const std::uint8_t* lookUpB, const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    ImageSource32& source = image.source();
    if (!source.isValid())
        throwRasterError("remap", 107, "isNull");
    // An invalid shield is taken as no shield and is not an error.
    const bool hasSH = shield.isValid();
    if (hasSH && !sameRect(source.rect(), shield.rect()))
        throwRasterError("remap", 111, "hasSH && rect != shield.rect");
    // Put into byte order so that index c fits bit c of channels, although the parameters start
    // with red.
    const std::uint8_t* const given[4] = {lookUpB, lookUpG, lookUpR, lookUpA};
    const char* const missing[4] = {"!lookUpB", "!lookUpG", "!lookUpR", "!lookUpA"};
    // Just the chosen channels need a table. Blue is tested first, and the reported line is 113
    // for blue, 114 for green, 115 for red and 116 for alpha.
    for (int c = 0; c < 4; ++c)
        if ((channels >> c & 1) && !given[c])
            throwRasterError("remap", 113 + c, missing[c]);
    // The loop ends at the first chosen table that changes something. One such table is enough to
    // need the run, even if the others are identities.
    bool identity = true;
    for (int c = 0; c < 4 && identity; ++c)
        if (channels >> c & 1)
            identity = isIdentityTable(given[c]);
    if (identity)
        return;
    // Tables of channels that are not chosen become null even when the caller gave them. The level
    // functions may pass one table four times, and without this step it would reach channels that
    // must keep their values.
    const std::uint8_t* const tables[4] = {channels & 1 ? lookUpB : nullptr, channels & 2 ? lookUpG : nullptr,
                                           channels & 4 ? lookUpR : nullptr, channels & 8 ? lookUpA : nullptr};
    runMarkingChanged(image, [&] { remapRows32(source, tables, hasSH ? &shield : nullptr); });
}

} // namespace

void Image8::remap8(const std::uint8_t* lookUp)
{
    if (!source_.isValid())
        throwRasterError("remap8", 50, "isNull");
    if (!lookUp)
        throwRasterError("remap8", 53, "!lookUp");
    if (isIdentityTable(lookUp))
        return;
    runMarkingChanged(*this, [&] { remapRows8(source_, lookUp, nullptr); });
}

void Image8::remap8(const std::uint8_t* lookUp, const ImageSource8& shield)
{
    if (!shield.isValid()) {
        remap8(lookUp);
        return;
    }
    if (!source_.isValid())
        throwRasterError("remap8", 109, "isNull");
    if (!lookUp)
        throwRasterError("remap8", 112, "!lookUp");
    // Here the table is checked before the rects; remap32 does it the other way round, which
    // decides the error when both are wrong.
    if (!sameRect(source_.rect(), shield.rect()))
        throwRasterError("remap8", 115, "rect != shield.rect");
    // The identity test comes after every check, so a wrong shield is reported even when the table
    // would change nothing.
    if (isIdentityTable(lookUp))
        return;
    runMarkingChanged(*this, [&] { remapRows8(source_, lookUp, &shield); });
}

// Just lookUpB has to be given; the other three may be null and are not read.
void ImageARGB32::remapBlue(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                            const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    remap32(*this, 1, lookUpR, lookUpG, lookUpB, lookUpA, shield);
}

void ImageARGB32::remapGreen(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                             const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    remap32(*this, 2, lookUpR, lookUpG, lookUpB, lookUpA, shield);
}

void ImageARGB32::remapRed(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                           const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    remap32(*this, 4, lookUpR, lookUpG, lookUpB, lookUpA, shield);
}

void ImageARGB32::remap(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                        const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    remap32(*this, 7, lookUpR, lookUpG, lookUpB, lookUpA, shield);
}

void ImageARGB32::remapAlpha(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                             const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    remap32(*this, 8, lookUpR, lookUpG, lookUpB, lookUpA, shield);
}

// Bits 15 choose all four channels, so all four tables are required. The run is skipped only when
// all of them are identities.
void ImageARGB32::remapTables(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                              const std::uint8_t* lookUpA, const ImageSource32& shield)
{
    remap32(*this, 15, lookUpR, lookUpG, lookUpB, lookUpA, shield);
}

} // namespace SIMD::Raster
