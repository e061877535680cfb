// The three maps of one cel build. The line map and the alpha map hold the
// line image and the alpha image; the colour map classes every paint pixel
// (class bits below), turns the trace colours into red, keeps the line
// level of every pixel, and holds the mixed colour image (the paint image,
// rewritten in place) and the nearest colour image (the output image,
// created as its copy). The operations that need no search run here: the
// hole search, the line layers, the final colour pass and the alpha map.
//
// Every loop takes its bounds from the paint image; the entry checks that
// the other images have its size.
#pragma once

#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <cstdint>

namespace SIMD::Raster::Build {

// Class bits of the class map; a painted pixel has none.
inline constexpr std::uint8_t ClassLine = 0x01;
inline constexpr std::uint8_t ClassHole = 0x02;
inline constexpr std::uint8_t ClassUnpainted = 0x04;
inline constexpr std::uint8_t ClassEnclosed = 0x08;
inline constexpr std::uint8_t ClassEdge = 0x10;
inline constexpr std::uint8_t ClassDeferred = 0x20;

inline constexpr std::uint32_t ColorWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t ColorRed = 0xFFFF0000;
inline constexpr std::uint32_t ColorBlack = 0xFF000000;

class BuildColorMap;

class BuildLineMap {
public:
    // Throws "BuildLineMap (33) : !src.isValid", "(35) : src.width <= 0",
    // "(37) : src.height <= 0".
    explicit BuildLineMap(ImageARGB32& lineImage);
    virtual ~BuildLineMap();
    BuildLineMap(const BuildLineMap&) = delete;
    BuildLineMap& operator=(const BuildLineMap&) = delete;

    // Line pixels: white becomes 0, any other c | (255 - level) << 24, where
    // c lightens the line colour toward white by the darkest level m.
    void grayscaleLineLayer(const std::uint32_t& lineColor, BuildColorMap& colorMap);
    // Line pixels that are not white and whose level is below threshold
    // become the line colour, opaque; all others 0.
    void thresholdLineLayer(const std::uint32_t& lineColor, const std::uint8_t& threshold, BuildColorMap& colorMap);

    ImageARGB32& image() { return image_; }
    const ImageSource32& source() const { return image_.source(); }

private:
    ImageARGB32& image_;
    bool valid_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

class BuildAlphaMap {
public:
    // Throws "BuildAlphaMap (33) : !src.isValid", "(35) : src.width <= 0",
    // "(37) : src.height <= 0".
    explicit BuildAlphaMap(const Image8& alphaImage);
    virtual ~BuildAlphaMap();
    BuildAlphaMap(const BuildAlphaMap&) = delete;
    BuildAlphaMap& operator=(const BuildAlphaMap&) = delete;

    const ImageSource8& source() const { return image_.source(); }

private:
    const Image8& image_;
    bool valid_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

class BuildColorMap {
public:
    // Checks, in order: "BuildColorMap (40) : !src1.isValid" (paint),
    // "(42) : src2.isValid" (the output image must be empty),
    // "(44) : src1.width <= 0", "(46) : src1.height <= 0"; then classes the
    // pixels and makes the output image a copy of the rewritten paint.
    BuildColorMap(ImageARGB32& paintImage, ImageARGB32& outputImage, const BuildLineMap& lineMap);
    virtual ~BuildColorMap();
    BuildColorMap(const BuildColorMap&) = delete;
    BuildColorMap& operator=(const BuildColorMap&) = delete;

    // Unpainted pixels with fewer than holeMax - 1 unpainted pixels to
    // their left in the row are tested along rays of holeMax - 1 pixels,
    // holeDegree degrees apart over the whole circle; one whose rays all
    // end (at a pixel that is not unpainted or at the border) becomes a
    // hole, red in both colour images. A cel without any painted pixel
    // becomes all unpainted and white instead.
    void holeSearch(const std::int32_t& holeMax, const std::int32_t& holeDegree);
    // White becomes 0 (and white in the nearest colour image), every other
    // pixel opaque; the edge-alpha form gives edge pixels their line level
    // as alpha instead.
    void finalColorOpaque();
    void finalColorEdgeAlpha();
    // Alpha becomes alpha x v / 255 where the alpha map's v is neither 0
    // nor 255.
    void applyAlphaMap(const BuildAlphaMap& alphaMap);
    // The smallest byte of the line level map.
    std::uint8_t minimumLineLevel() const;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    ImageSource32& mixedColors() { return paint_.source(); }
    ImageSource32& nearestColors() { return output_.source(); }
    ImageSource8& classMap() { return classMap_.source(); }
    ImageSource8& lineLevels() { return lineLevels_.source(); }
    const ImageSource8& lineLevels() const { return lineLevels_.source(); }
    // Both colour images changed.
    void markColorsChanged();

private:
    ImageARGB32& paint_;
    ImageARGB32& output_;
    Image8 classMap_;
    Image8 lineLevels_;
    bool ready_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace SIMD::Raster::Build
