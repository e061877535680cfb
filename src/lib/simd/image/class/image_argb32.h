// 32-bit images: one word a pixel, bytes B, G, R, A from the lowest
// address, with a premultiplied flag and the walker bounds of the pixel
// walks (the rectangle a walk may enter, held as packed point pairs).
#pragma once

#include "lib/simd/coordinate/ellipse.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/raster_operation/tone/grayscale.h"
#include "lib/simd/image/class/image_base.h"
#include "lib/simd/image/class/point_vector.h"

#include <cstdint>
#include <map>
#include <set>

namespace SIMD::Raster {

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

} // namespace SIMD::Raster
