// 32-bit images: one word a pixel, bytes B, G, R, A from the lowest
// address, with a premultiplied flag and the walker bounds of the pixel
// walks (the rectangle a walk may enter, held as packed point pairs).
#pragma once

#include "lib/simd/coordinate/ellipse.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/raster_operation/blur/blur_options.h"
#include "lib/simd/image/base/raster_operation/tone/grayscale.h"
#include "lib/simd/image/base/raster_operation/tone/histogram.h"
#include "lib/simd/image/class/image_base.h"
#include "lib/simd/image/class/point_vector.h"

#include <cstdint>
#include <map>
#include <set>

namespace SIMD::Raster {

class Image8;
struct ChannelSelection;
enum class StretchThresholdType : std::int32_t;

class ImageARGB32 : public ImageBase<unsigned int> {
public:
    // The walker bound blocks, lanes (x, y, 0, 0).
    enum WalkBlock : int {
        ImageLower = 0,  // (-1, -1): exclusive lower bound of the image
        ImageUpper = 1,  // (width, height): exclusive upper bound of the image
        WalkLower = 2,   // exclusive lower bound of the walk area
        WalkUpper = 3,   // exclusive upper bound of the walk area
        ImageFirst = 4,  // (0, 0): first pixel
        ImageLast = 5,   // (last column, last row): last pixel
        ExtentFirst = 6, // working corners of the bound scans
        ExtentLast = 7,
        Multipliers = 8, // (1, stride in pixels): offset of (x, y) from the first pixel
        WalkBlockCount = 9
    };

    explicit ImageARGB32(const bool& parallel);
    // A view over memory that the caller owns; its walker bounds are set.
    ImageARGB32(std::uint8_t* start, std::uint8_t* end, const std::int32_t& stride, const SIMD::Size& size,
                const bool& parallel);
    ~ImageARGB32() override;

    bool& premultiplied() { return premultiplied_; }
    const bool& premultiplied() const { return premultiplied_; }

    // Straight colour laid over (source-over) or under (destination-over)
    // the whole image, the rows of area, the pixels of rect or of ellipse.
    // A shape outside the image is reported (SIMD_ASSERT) and changes
    // nothing; a colour of alpha 0 changes nothing, the changed flag
    // included. Bodies in impl/image_argb32_fill_src_over.cpp and
    // impl/image_argb32_fill_dst_over.cpp.
    void fillSrcOver(const std::uint32_t& colour);
    void fillSrcOver(const SIMD::ScanY& area, const std::uint32_t& colour);
    void fillSrcOver(const SIMD::Rect& rect, const std::uint32_t& colour);
    void fillSrcOver(const SIMD::Ellipse& ellipse, const std::uint32_t& colour);
    void fillDstOver(const std::uint32_t& colour);
    void fillDstOver(const SIMD::ScanY& area, const std::uint32_t& colour);
    void fillDstOver(const SIMD::Rect& rect, const std::uint32_t& colour);
    void fillDstOver(const SIMD::Ellipse& ellipse, const std::uint32_t& colour);
    // colour (premultiplied when the image is) into every pixel of the
    // image's columns, in bands row bands on the workers when parallel is
    // set and bands < height (none at all for bands <= 0), else in one.
    void fillAll(const std::uint32_t& colour, const std::int32_t& bands, const bool& parallel);
    // The colour-map replace (replaceColorMap) and the colour extraction
    // (solidExtract: clear value 0x00FFFFFF, the seven trace colours of
    // alpha 0 restorable, count grow passes) over the whole image, colours
    // given straight (premultiplied first when the image is). The parallel
    // flag follows parallel for the call; the changed flag is set when the
    // answer is a valid rectangle. Bodies in
    // impl/image_argb32_replace_colors.cpp and
    // impl/image_argb32_extract_colors.cpp.
    SIMD::Rect replaceColors(const std::map<std::uint32_t, std::uint32_t>& colors, const bool& parallel);
    SIMD::Rect extractColors(const std::set<std::uint32_t>& colors, const std::int32_t& count, const bool& parallel);
    // source laid over this image by source-over, over the common size.
    void layerOver(const ImageARGB32& source);
    // The whole buffer painted with a board of cells of side cell (below 1
    // counts as 1), first colour top-left, premultiplied when the image is.
    void fillChecker(const std::uint32_t& first, const std::uint32_t& second, const std::int32_t& cell);
    void fillCheckerSerial(const std::uint32_t& first, const std::uint32_t& second, const std::int32_t& cell);
    // Blurs in place with the Gaussian of radius over premultiplied colours
    // (a radius not above 0 changes nothing). useFloat keeps the row sums
    // unrounded between the passes; keepAlpha keeps every pixel's alpha and
    // gives it the alpha-weighted average colour around it (straight
    // colours: a conversion made for the blur leaves the flag clear). Body
    // in impl/image_argb32_gaussian.cpp.
    void gaussianFilter(const float& radius, const bool& useFloat, const bool& keepAlpha);
    // Blurs in place with the boxes of boxRadii(radius, boxCount) over
    // premultiplied colours (a radius not above 0, or not a number, changes
    // nothing); keepAlpha as for gaussianFilter. Body in
    // impl/image_argb32_box.cpp.
    void boxFilter(const float& radius, const std::int32_t& boxCount, const bool& keepAlpha);
    // Smears the image along a line (as motionBlur8) over premultiplied
    // colours; keepAlpha blurs the colours only, keeps every alpha byte and
    // leaves a pixel of value 0 as it is (a conversion made for the blur
    // then leaves the flag clear: the colours are straight). Errors under
    // "motionBlur". Body in impl/image_motion_blur.cpp.
    void motionBlur(const std::int32_t& dim, const float& angle, const std::int32_t& weightType, const bool& oneSided,
                    const bool& keepAlpha);
    // Sharpens B, G and R against a blurred copy (see unsharpRows); an
    // amount of 0 or a radius of 0 (or not a number) does nothing. Body in
    // impl/image_unsharp.cpp.
    void unsharpMask(const std::int32_t& amount, const float& radius, const std::uint8_t& threshold,
                     const BlurOptions& options);

    // Each byte of the form's channels (B; G; R; B, G and R; A; all four)
    // becomes its table's entry, where a valid shield's word is
    // 0xFFFFFFFF. Tables of other channels are not read and may be null.
    // An identity table set changes nothing, the changed flag included.
    // Bodies in impl/image_remap.cpp.
    void remapBlue(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                   const std::uint8_t* lookUpA, const ImageSource32& shield);
    void remapGreen(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                    const std::uint8_t* lookUpA, const ImageSource32& shield);
    void remapRed(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                  const std::uint8_t* lookUpA, const ImageSource32& shield);
    void remap(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
               const std::uint8_t* lookUpA, const ImageSource32& shield);
    void remapAlpha(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                    const std::uint8_t* lookUpA, const ImageSource32& shield);
    void remapTables(const std::uint8_t* lookUpR, const std::uint8_t* lookUpG, const std::uint8_t* lookUpB,
                     const std::uint8_t* lookUpA, const ImageSource32& shield);

    // The chosen bytes of every row (the stride's spare pixels too) raised
    // or lowered, with saturation, by the amount of a change in
    // -1000 .. 1000; per channel, or one change for R, G, B, A, R G B or
    // all four. Bodies in impl/image_intensity.cpp.
    void intensity(const std::int32_t& changeR, const std::int32_t& changeG, const std::int32_t& changeB,
                   const std::int32_t& changeA);
    void intensityR(const std::int32_t& change);
    void intensityG(const std::int32_t& change);
    void intensityB(const std::int32_t& change);
    void intensityA(const std::int32_t& change);
    void intensityRGB(const std::int32_t& change);
    void intensityRGBA(const std::int32_t& change);

    // B, G and R of every pixel (the stride's spare pixels too) become one
    // weighted gray level, alpha kept, pixels already gray left alone; or,
    // without arguments, the largest of the three. Bodies in
    // impl/image_grayscale.cpp.
    void grayscale(const GrayScaleType& type, const GrayScaleCalcType& calcType);
    void grayscale();

    // The alpha or the blue byte of every pixel of src into dst, which is
    // made in src's size when it is not; extractChannel picks the bytes by
    // selection. Bodies in impl/image_channel_extract.cpp.
    static void extractAlpha(const ImageARGB32& src, Image8& dst);
    static void extractBlue(const ImageARGB32& src, Image8& dst);
    static void extractChannel(Image8& dst, const ImageARGB32& src, const ChannelSelection& selection);

    // The chroma of every pixel (the stride's spare pixels too) scaled by
    // (change + 1000) / 1000, lightness and hue kept, change in
    // -1000 .. 1000. Body in impl/image_saturation.cpp.
    void saturation(const std::int32_t& change);

    // The type's tone of every pixel (the stride's spare pixels too)
    // stretched from nMin .. nMax onto 0 .. 255, colour rebuilt around it,
    // alpha kept. Body in impl/image_threshold_stretch.cpp.
    void stretchThreshold(const std::uint8_t& nMin, const std::uint8_t& nMax, const StretchThresholdType& type);

    // B, G and R smoothed (change < 0) or sharpened (change > 0) over each
    // pixel's 3 x 3 neighbourhood, change in -1000 .. 1000. Body in
    // impl/image_sharpen.cpp.
    void sharpen(const std::int32_t& change);
    // Counts of the values 0 .. 255 of red, green, blue (and alpha), or of
    // one channel, where a shield of the image's rect has a word other
    // than 0 (any other shield is refused). Each array is cleared first.
    // Only the pixels are read. Bodies in impl/image_histogram.cpp.
    void histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue) const;
    void histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue, const ImageSource32& shield) const;
    void histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue, std::uint32_t* alpha) const;
    void histogram(std::uint32_t* red, std::uint32_t* green, std::uint32_t* blue, std::uint32_t* alpha,
                   const ImageSource32& shield) const;
    template <HistogramChannel C>
    void histogram(std::uint32_t* counts) const;
    template <HistogramChannel C>
    void histogram(std::uint32_t* counts, const ImageSource32& shield) const;

    // The smallest and largest byte of the form's channels (B; G; R; B, G
    // and R; A; all four), counting only bytes whose shield byte is set
    // where a valid shield has the image's rect (any other shield is
    // ignored); no counted byte gives 255 and 0. Pairs of other channels
    // are not written. The combined forms answer over all their channels.
    // Bodies in impl/image_min_max.cpp.
    void min_maxBlue(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG, std::uint8_t& minB,
                     std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA, const ImageSource32& shield) const;
    void min_maxGreen(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                      std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                      const ImageSource32& shield) const;
    void min_maxRed(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG, std::uint8_t& minB,
                    std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA, const ImageSource32& shield) const;
    void min_max(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG, std::uint8_t& minB,
                 std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA, const ImageSource32& shield) const;
    void min_maxAlpha(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                      std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                      const ImageSource32& shield) const;
    void min_maxWithAlpha(std::uint8_t& minR, std::uint8_t& maxR, std::uint8_t& minG, std::uint8_t& maxG,
                          std::uint8_t& minB, std::uint8_t& maxB, std::uint8_t& minA, std::uint8_t& maxA,
                          const ImageSource32& shield) const;
    void min_maxCombined(std::uint8_t& min, std::uint8_t& max, const ImageSource32& shield) const;
    void min_maxCombinedWithAlpha(std::uint8_t& min, std::uint8_t& max, const ImageSource32& shield) const;

    // Level stretch: the range of the form's channels over the whole image
    // (each channel's own, or one common range) mapped onto 0 .. 255.
    // Level detection: bytes in low .. high become 0, all others 255. Both
    // apply through the form's remap with the shield. Bodies in
    // impl/image_levels.cpp.
    void stretchIntensityBlue(const bool& eachChannel, const ImageSource32& shield);
    void stretchIntensityGreen(const bool& eachChannel, const ImageSource32& shield);
    void stretchIntensityRed(const bool& eachChannel, const ImageSource32& shield);
    void stretchIntensity(const bool& eachChannel, const ImageSource32& shield);
    void stretchIntensityAlpha(const bool& eachChannel, const ImageSource32& shield);
    void stretchIntensityWithAlpha(const bool& eachChannel, const ImageSource32& shield);
    void intensityDetectBlue(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield);
    void intensityDetectGreen(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield);
    void intensityDetectRed(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield);
    void intensityDetect(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield);
    void intensityDetectAlpha(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield);
    void intensityDetectWithAlpha(const std::uint8_t& low, const std::uint8_t& high, const ImageSource32& shield);

    // The paper made white: each of R, G and B scaled so that its most
    // frequent bright level becomes 255, then, for a tile size other than
    // 0, each tile scaled by its most frequent bright luma, held within a
    // tolerance along each row of tiles; a valid shield (of the image's
    // rect) limits counts, changes and the tiles' extent. Answers whether
    // the image changed. Body in impl/image_white_balance.cpp.
    bool whiteBalance(const std::uint32_t& tileSize, const ImageARGB32& shield);

    // B, G and R of every pixel (the stride's spare pixels too) mapped by
    // the contrast step of change (-1000 .. 1000), alpha kept. Body in
    // impl/image_contrast.cpp.
    void contrast(const std::int32_t& change);

    // The saturation and/or value of every pixel stretched over 0 .. 255
    // at constant hue (the stretch limited to where a valid shield of the
    // image's rect has a blue byte other than 0); every pixel is rebuilt.
    // Body in impl/image_hsv_stretch.cpp.
    void stretchIntensity_hsv(const bool& stretchSaturation, const bool& stretchValue, const ImageARGB32& shield);

    // Walker bounds.
    void initWalkBounds();
    void fitWalkBounds(const std::int32_t& margin);
    void fitWalkBoundsToBlack(const std::int32_t& margin);
    void copyWalkBounds(const ImageARGB32& other, const std::int32_t& margin);
    bool insideWalkBounds(const WalkPoint& point) const;
    std::uint32_t* walkPixel(const WalkPoint& point) const;
    std::uint32_t* walkPixelXY(const std::int32_t& x, const std::int32_t& y) const;

    bool walkBoundsValid() const { return walkBoundsValid_; }
    std::int32_t walkLeft() const { return walkLeft_; }
    std::int32_t walkTop() const { return walkTop_; }
    std::int32_t walkRight() const { return walkRight_; }
    std::int32_t walkBottom() const { return walkBottom_; }
    std::int32_t walkWidth() const { return walkWidth_; }
    std::int32_t walkHeight() const { return walkHeight_; }
    const TypeXmmI& walkBound(WalkBlock block) const { return walkBounds_[block]; }

    // Walks. Every walk queues a pixel at most once, recolouring it with
    // mark the moment it is queued, so buffer needs room for the pixels of
    // the walk area. A mark equal to key, or a buffer smaller than the walk
    // area, throws std::invalid_argument before any pixel changes. A start
    // outside the walk area walks nothing.
    bool reachLeft(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                   const std::int32_t& limit);
    bool reachUp(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                 const std::int32_t& limit);
    bool reachRight(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                    const std::int32_t& limit);
    bool reachDown(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                   const std::int32_t& limit);
    void extendRay(const WalkPoint& end, const WalkPoint& far, const std::int32_t& countLimit,
                   const std::uint32_t& mark, const std::uint32_t& key);
    std::uint64_t fill4Count(const WalkPoint& seed, const std::uint32_t& mark, const std::uint32_t& key,
                             point_vector& buffer);
    void fill4(const WalkPoint& seed, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer);
    std::uint64_t fill8Count(const WalkPoint& seed, const std::uint32_t& mark, const std::uint32_t& key,
                             point_vector& buffer);

private:
    // Makes the bounds describe the current buffer when they do not (a
    // create, crop or swap since they were set).
    void ensureWalkBounds();
    void checkWalkArguments(const std::uint32_t& mark, const std::uint32_t& key, const point_vector& buffer,
                            const std::int32_t& line);
    void fitWalkBoundsMarking(const std::int32_t& margin, bool toBlack);

    bool premultiplied_ = false;
    bool walkBoundsValid_ = false;
    std::int32_t walkLeft_ = 0;
    std::int32_t walkTop_ = 0;
    std::int32_t walkRight_ = -1;
    std::int32_t walkBottom_ = -1;
    std::int32_t walkWidth_ = 0;
    std::int32_t walkHeight_ = 0;
    TypeXmmI walkBounds_[WalkBlockCount];
};

struct NoiseOptions;

// Brightness noise on one byte, on B, G and R by one amount, or on all four
// bytes by one amount; only where a valid shield of the image's rectangle
// is 0xFFFFFFFF. A range of 0 does nothing. Bodies in impl/image_noise.cpp.
void addNoiseB(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield);
void addNoiseG(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield);
void addNoiseR(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield);
void addNoiseA(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield);
void addNoiseBGR(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield);
void addNoiseBGRA(ImageARGB32& image, const NoiseOptions& options, const ImageSource32& shield);

} // namespace SIMD::Raster
