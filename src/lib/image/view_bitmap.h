// The image classes the application holds: ViewBitmap (32-bit) and
// ViewBitmap8 (8-bit), the image wrappers with a lookup table and a
// histogram of their own for the channel operations. Both start in view
// mode 3; a value-initialised object starts with both arrays at 0.
//
// The channel operations (view_bitmap.cpp) each forward to one raster
// operation of the image, shielded by the mask image when it is present;
// errors get the trace name "ViewBitmap". The marks of ViewBitmap8 write a
// byte where a 32-bit wrapper's image, placed at an offset, holds (or does
// not hold) a key colour; they have no error frame.
#pragma once

#include "lib/image/img_base.h"
#include "lib/simd/image/base/raster_operation/noise/noise.h"

#include <cstdint>

namespace Kestrova {

// 0 all colour channels (histograms: the luminance), 1 red, 2 green,
// 3 blue; any other value does nothing.
using ChannelSelect = std::int16_t;

class ViewBitmap : public ImgBase32 {
public:
    ViewBitmap() { viewMode = 3; }

    using Table = const std::uint8_t*;
    void RemapRGB(Table table);
    void RemapEachRGB(Table red, Table green, Table blue);
    void RemapRGBA(Table table);
    void RemapEachRGBA(Table red, Table green, Table blue, Table alpha);
    void RemapR(Table table);
    void RemapG(Table table);
    void RemapB(Table table);
    void RemapA(Table table);
    // Through lookUpTable.
    void RemapChannel(const ChannelSelect& channel);

    // Counts where the mask allows, each array cleared first.
    void HistogramR(std::uint32_t* counts);
    void HistogramG(std::uint32_t* counts);
    void HistogramB(std::uint32_t* counts);
    void HistogramA(std::uint32_t* counts);
    void HistogramLuminance(std::uint32_t* counts);
    void HistogramRGB(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue);
    void HistogramRGBA(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue, std::uint32_t* alpha);
    // Into histogramCounts.
    void HistogramChannel(const ChannelSelect& channel);

    bool WhiteBalance(const std::uint32_t& tileSize);
    // Answer whether the operation ran over the whole image.
    bool InvertR();
    bool InvertG();
    bool InvertB();
    bool InvertA();
    bool InvertRGB();
    bool InvertRGBA();

    void IntensityDetectR(const std::uint8_t& low, const std::uint8_t& high);
    void IntensityDetectG(const std::uint8_t& low, const std::uint8_t& high);
    void IntensityDetectB(const std::uint8_t& low, const std::uint8_t& high);
    void IntensityDetectA(const std::uint8_t& low, const std::uint8_t& high);
    void IntensityDetectRGB(const std::uint8_t& low, const std::uint8_t& high);
    void IntensityDetectRGBA(const std::uint8_t& low, const std::uint8_t& high);
    void StretchIntensityR(const bool& eachChannel);
    void StretchIntensityG(const bool& eachChannel);
    void StretchIntensityB(const bool& eachChannel);
    void StretchIntensityA(const bool& eachChannel);
    void StretchIntensityRGB(const bool& eachChannel);
    void StretchIntensityRGBA(const bool& eachChannel);
    void StretchIntensityHSV(const bool& stretchSaturation, const bool& stretchValue);

    using Noise = SIMD::Raster::NoiseOptions;
    void AddNoiseR(const Noise& noise);
    void AddNoiseG(const Noise& noise);
    void AddNoiseB(const Noise& noise);
    void AddNoiseA(const Noise& noise);
    void AddNoiseRGB(const Noise& noise);
    void AddNoiseRGBA(const Noise& noise);
    void AddNoiseChannel(const Noise& noise, const ChannelSelect& channel);

    std::uint8_t lookUpTable[256];
    std::uint32_t histogramCounts[256];

private:
    template <class Body>
    void shielded(Body&& body);
    template <class Shielded, class Plain>
    void counted(Shielded&& shielded, Plain&& plain);
    bool invertChannels(std::uint32_t channels);
};

class ViewBitmap8 : public ImgBase8 {
public:
    ViewBitmap8() = default;

    // Answer the Rect of changed pixels; the flag is set on a valid Rect.
    SIMD::Rect MarkWhereOtherEquals(const std::uint32_t& key, const std::uint8_t& value, const ImgBase32& other,
                                    const SIMD::Point& offset);
    SIMD::Rect MarkWhereOtherEqualsInRect(const SIMD::Rect& rect, const std::uint32_t& key, const std::uint8_t& value,
                                          const ImgBase32& other, const SIMD::Point& offset);
    SIMD::Rect MarkWhereOtherDiffers(const std::uint32_t& key, const std::uint8_t& value, const ImgBase32& other,
                                     const SIMD::Point& offset);
    SIMD::Rect MarkWhereOtherDiffersInRect(const SIMD::Rect& rect, const std::uint32_t& key, const std::uint8_t& value,
                                           const ImgBase32& other, const SIMD::Point& offset);

    std::uint8_t lookUpTable[256];
    std::uint32_t histogramCounts[256];

private:
    SIMD::Rect mark(const SIMD::Rect& rect, const std::uint32_t& key, const std::uint8_t& value, const ImgBase32& other,
                    const SIMD::Point& offset, bool differs);
};

} // namespace Kestrova
