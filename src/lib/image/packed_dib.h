// Packed device-independent bitmaps: one movable global memory block with a
// 124-byte version-5 header, for 8 bits a gray colour table, and the pixel
// rows (each row padded with zeros to a multiple of 4 bytes). The builders
// take pixel rows (the address of the picture's top row and a signed
// stride) or a bitmap source and return the block unlocked; the caller owns
// it. Row order: a top-down block holds the picture's top row first, a
// bottom-up block its bottom row first (and a positive height).
//
// Sizes are formed in 64 bits: a block whose pixel bytes the 32-bit header
// field cannot state fails as an allocation failure. Texts are thrown as
// narrow strings, HRESULTs as long (the catch ladder reports both).
//
// TolmiDIB locks a block somebody else owns and lends its pixels out; it
// accepts only a header it can trust (IsValid).
#pragma once

#include "common/wic/wic.h"
#include "lib/simd/image/base/image_source.h"
#include "os/memory/global_memory.h"

#include <cstdint>

namespace Kestrova {

// The version-5 bitmap header; a 40-byte information header holds the
// fields TolmiDIB reads at the same offsets.
struct BITMAPV5HEADER {
    std::uint32_t bV5Size;
    std::int32_t bV5Width;
    std::int32_t bV5Height;
    std::uint16_t bV5Planes;
    std::uint16_t bV5BitCount;
    std::uint32_t bV5Compression;
    std::uint32_t bV5SizeImage;
    std::int32_t bV5XPelsPerMeter;
    std::int32_t bV5YPelsPerMeter;
    std::uint32_t bV5ClrUsed;
    std::uint32_t bV5ClrImportant;
    std::uint32_t bV5RedMask;
    std::uint32_t bV5GreenMask;
    std::uint32_t bV5BlueMask;
    std::uint32_t bV5AlphaMask;
    std::uint32_t bV5CSType;
    std::int32_t bV5Endpoints[9];
    std::uint32_t bV5GammaRed;
    std::uint32_t bV5GammaGreen;
    std::uint32_t bV5GammaBlue;
    std::uint32_t bV5Intent;
    std::uint32_t bV5ProfileData;
    std::uint32_t bV5ProfileSize;
    std::uint32_t bV5Reserved;
};
static_assert(sizeof(BITMAPV5HEADER) == 124);

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t LCS_WINDOWS_COLOR_SPACE = 0x57696E20;

// Allocates and locks a block for width x height pixels of bitCount bits
// (8, 24 or 32; else "invalidate bits") and writes its header and colour
// table. pixels is the picture's top row and rowStep the signed step to the
// next picture row (negative for bottom-up). The block is returned locked.
void AllocPackedDIB(std::uint8_t*& pixels, std::int32_t& rowStep, std::uint32_t& imageSize, HGLOBAL& handle,
                    BITMAPV5HEADER*& header, const std::int32_t& width, const std::int32_t& height,
                    const std::int32_t& bitCount, const bool& topDown);

// A block whose pixels are all 0.
HGLOBAL CreateBlankDIB(const std::int32_t& width, const std::int32_t& height, const std::int32_t& bitCount,
                       const bool& topDown);
// From 8-, 24- or 32-bit rows; a failing row routine frees the block and
// throws the builder's name.
HGLOBAL CreateDIBfrom8Image(const void* pImageY0, const std::int32_t& stride, const std::int32_t& width,
                            const std::int32_t& height, const std::int32_t& bitCount, const bool& topDown,
                            const bool& parallel);
HGLOBAL CreateDIBfrom24Image(const void* pImageY0, const std::int32_t& stride, const std::int32_t& width,
                             const std::int32_t& height, const std::int32_t& bitCount, const bool& swapRB,
                             const bool& topDown, const bool& parallel);
HGLOBAL CreateDIBfrom32Image(const void* pImageY0, const std::int32_t& stride, const std::int32_t& width,
                             const std::int32_t& height, const std::int32_t& bitCount, const bool& topDown,
                             const bool& swapRB, const bool& parallel);
// From a bitmap source: 8 bits gray, 24 bits BGR, 32 bits BGRA with alpha
// or BGR with every alpha byte 0 without.
HGLOBAL CreateDIBfromBitmapSource(IWICBitmapSource* source, const std::int32_t& bitCount, const bool& topDown,
                                  const bool& hasAlpha, IWICImagingFactory* factory, const bool& parallel);

class TolmiDIB {
public:
    TolmiDIB() = default;
    virtual ~TolmiDIB();
    TolmiDIB(const TolmiDIB&) = delete;
    TolmiDIB& operator=(const TolmiDIB&) = delete;

    // Locks the block (a failed lock throws GetLastErrorResult as long) and
    // keeps it only when its header is one to trust: 40 to 124 bytes inside
    // the block, width > 0, height not 0, 8, 24 or 32 bits, bV5SizeImage at
    // least row step x |height| (0 taken as that), the rows inside the
    // block. Otherwise the block is unlocked again and IsValid is false.
    void Lock(HGLOBAL handle);
    void Unlock();
    bool IsValid() const { return header_ != nullptr; }
    std::int32_t GetBitmapBit() const { return bitCount_; }
    // The pixels: the picture's top row, the signed row step, bytes per
    // pixel, the pixel bytes, width and |height|.
    SIMD::Raster::RawBuffer GetRawBuffer() const;

private:
    HGLOBAL handle_ = nullptr;
    const BITMAPV5HEADER* header_ = nullptr;
    std::uint8_t* bits_ = nullptr;
    std::uint8_t* bitsEnd_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0; // positive for a top-down block
    std::int32_t bitCount_ = 0;
    std::int32_t bytesPerPixel_ = 0;
    std::int32_t stride_ = 0; // positive for a top-down block
    std::uint32_t imageSize_ = 0;
};

} // namespace Kestrova
