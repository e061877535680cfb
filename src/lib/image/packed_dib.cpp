#include "lib/image/packed_dib.h"

#include "common/error/result.h"
#include "lib/simd/image/base/raw_rows.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace Kestrova {

namespace {

constexpr std::uint64_t headerSize = sizeof(BITMAPV5HEADER);

std::uint64_t rowStepOf(std::uint64_t width, std::uint64_t bitCount)
{
    return (width * bitCount / 8 + 3) & ~std::uint64_t(3);
}

[[noreturn]] void throwOutOfMemory()
{
    errno = ENOMEM;
    throw long(GetLastErrorResult());
}

// Allocates the block, runs fillRows(top row, signed step) on it and
// returns it unlocked; a failing fill frees it and throws name.
template <class FillRows>
HGLOBAL buildDIB(const char* name, const void* pImageY0, const std::int32_t& width, const std::int32_t& height,
                 const std::int32_t& bitCount, const bool& topDown, FillRows&& fillRows)
{
    if (!pImageY0)
        throw "pImageY0 is null";
    std::uint8_t* pixels = nullptr;
    std::int32_t rowStep = 0;
    std::uint32_t imageSize = 0;
    HGLOBAL handle = nullptr;
    BITMAPV5HEADER* header = nullptr;
    AllocPackedDIB(pixels, rowStep, imageSize, handle, header, width, height, bitCount, topDown);
    try {
        fillRows(pixels, rowStep);
    } catch (...) {
        GlobalUnlock(handle);
        GlobalFree(handle);
        throw name;
    }
    GlobalUnlock(handle);
    return handle;
}

} // namespace

void AllocPackedDIB(std::uint8_t*& pixels, std::int32_t& rowStep, std::uint32_t& imageSize, HGLOBAL& handle,
                    BITMAPV5HEADER*& header, const std::int32_t& width, const std::int32_t& height,
                    const std::int32_t& bitCount, const bool& topDown)
{
    if (bitCount != 8 && bitCount != 24 && bitCount != 32)
        throw "invalidate bits";
    // Width and height are read unsigned, as the header arithmetic reads
    // them: a negative one asks for more than any block holds.
    const std::uint64_t step = rowStepOf(std::uint32_t(width), std::uint32_t(bitCount));
    const std::uint64_t bytes = step * std::uint32_t(height);
    const std::uint32_t colors = bitCount == 8 ? 256 : 0;
    if (step > std::uint64_t(INT_MAX) || bytes > UINT32_MAX)
        throwOutOfMemory();
    handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerSize + 4 * colors + bytes);
    if (!handle)
        throw long(GetLastErrorResult());
    void* block = GlobalLock(handle);
    if (!block) {
        const HRESULT hr = GetLastErrorResult();
        GlobalFree(handle);
        handle = nullptr;
        throw static_cast<unsigned long>(std::uint32_t(hr));
    }
    header = static_cast<BITMAPV5HEADER*>(block);
    std::memset(header, 0, headerSize);
    header->bV5Size = std::uint32_t(headerSize);
    header->bV5Width = width;
    header->bV5Height = height;
    header->bV5Planes = 1;
    header->bV5BitCount = std::uint16_t(bitCount);
    header->bV5Compression = BI_RGB;
    header->bV5SizeImage = std::uint32_t(bytes);
    header->bV5CSType = LCS_WINDOWS_COLOR_SPACE;
    std::uint8_t* table = static_cast<std::uint8_t*>(block) + headerSize;
    for (std::uint32_t i = 0; i < colors; ++i) {
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = std::uint8_t(i);
        table[4 * i + 3] = 0;
    }
    pixels = table + 4 * colors;
    imageSize = std::uint32_t(bytes);
    rowStep = std::int32_t(step);
    if (topDown) {
        header->bV5Height = -height;
    } else {
        if (height > 0)
            pixels += std::uint64_t(height - 1) * step;
        rowStep = -rowStep;
    }
}

HGLOBAL CreateBlankDIB(const std::int32_t& width, const std::int32_t& height, const std::int32_t& bitCount,
                       const bool& topDown)
{
    std::uint8_t* pixels = nullptr;
    std::int32_t rowStep = 0;
    std::uint32_t imageSize = 0;
    HGLOBAL handle = nullptr;
    BITMAPV5HEADER* header = nullptr;
    AllocPackedDIB(pixels, rowStep, imageSize, handle, header, width, height, bitCount, topDown);
    GlobalUnlock(handle);
    return handle;
}

HGLOBAL CreateDIBfrom8Image(const void* pImageY0, const std::int32_t& stride, const std::int32_t& width,
                            const std::int32_t& height, const std::int32_t& bitCount, const bool& topDown,
                            const bool& parallel)
{
    return buildDIB("CreateDIBfrom8Image", pImageY0, width, height, bitCount, topDown,
                    [&](std::uint8_t* pixels, const std::int32_t& step) {
                        if (bitCount == 8)
                            SIMD::copyRawRows(pixels, step, pImageY0, stride, width, height, parallel);
                        else if (bitCount == 24)
                            SIMD::convertRawRows8To24(pixels, step, pImageY0, stride, width, height, parallel);
                        else
                            SIMD::convertRawRows8To32(pixels, step, pImageY0, stride, width, height, parallel);
                    });
}

HGLOBAL CreateDIBfrom24Image(const void* pImageY0, const std::int32_t& stride, const std::int32_t& width,
                             const std::int32_t& height, const std::int32_t& bitCount, const bool& swapRB,
                             const bool& topDown, const bool& parallel)
{
    return buildDIB("CreateDIBfrom24Image", pImageY0, width, height, bitCount, topDown,
                    [&](std::uint8_t* pixels, const std::int32_t& step) {
                        if (bitCount == 8)
                            SIMD::convertRawRows24To8(pixels, step, pImageY0, stride, width, height, parallel);
                        else if (bitCount == 32)
                            SIMD::convertRawRows24To32(pixels, step, pImageY0, stride, width, height, parallel);
                        else if (swapRB)
                            SIMD::convertRawRows24To24Swap(pixels, step, pImageY0, stride, width, height, parallel);
                        else
                            SIMD::copyRawRows(pixels, step, pImageY0, stride, width * 3, height, parallel);
                    });
}

HGLOBAL CreateDIBfrom32Image(const void* pImageY0, const std::int32_t& stride, const std::int32_t& width,
                             const std::int32_t& height, const std::int32_t& bitCount, const bool& topDown,
                             const bool& swapRB, const bool& parallel)
{
    return buildDIB("CreateDIBfrom32Image", pImageY0, width, height, bitCount, topDown,
                    [&](std::uint8_t* pixels, const std::int32_t& step) {
                        if (bitCount == 8)
                            SIMD::convertRawRows32To8(pixels, step, pImageY0, stride, width, height, parallel);
                        else if (bitCount == 32)
                            SIMD::copyRawRows(pixels, step, pImageY0, stride, width * 4, height, parallel);
                        else if (swapRB)
                            SIMD::convertRawRows32To24Swap(pixels, step, pImageY0, stride, width, height, parallel);
                        else
                            SIMD::convertRawRows32To24(pixels, step, pImageY0, stride, width, height, parallel);
                    });
}

HGLOBAL CreateDIBfromBitmapSource(IWICBitmapSource* source, const std::int32_t& bitCount, const bool& topDown,
                                  const bool& hasAlpha, IWICImagingFactory* factory, const bool& parallel)
{
    if (!source)
        throw "IWICBitmapSource is null";
    std::uint32_t width = 0, height = 0;
    const HRESULT size = source->GetSize(&width, &height);
    if (FAILED(size))
        throw long(size);
    if (width > std::uint32_t(INT_MAX) || height > std::uint32_t(INT_MAX))
        throwOutOfMemory();
    std::uint8_t* pixels = nullptr;
    std::int32_t rowStep = 0;
    std::uint32_t imageSize = 0;
    HGLOBAL handle = nullptr;
    BITMAPV5HEADER* header = nullptr;
    AllocPackedDIB(pixels, rowStep, imageSize, handle, header, std::int32_t(width), std::int32_t(height), bitCount,
                   topDown);
    try {
        const GUID& format = bitCount == 8    ? GUID_WICPixelFormat8bppGray
                             : bitCount == 24 ? GUID_WICPixelFormat24bppBGR
                             : hasAlpha       ? GUID_WICPixelFormat32bppBGRA
                                              : GUID_WICPixelFormat32bppBGR;
        const WICRect rect{0, 0, std::int32_t(width), std::int32_t(height)};
        WIC::CopyPixels(source, format, rect, rowStep, imageSize, pixels, factory);
        if (bitCount == 32 && !hasAlpha)
            SIMD::maskRawRows32(pixels, rowStep, std::int32_t(width), std::int32_t(height), 0x00FFFFFFu, parallel);
    } catch (...) {
        GlobalUnlock(handle);
        GlobalFree(handle);
        throw;
    }
    GlobalUnlock(handle);
    return handle;
}

TolmiDIB::~TolmiDIB()
{
    if (handle_)
        Unlock();
}

void TolmiDIB::Lock(HGLOBAL handle)
{
    Unlock();
    void* block = GlobalLock(handle);
    if (!block)
        throw long(GetLastErrorResult());
    const std::uint64_t blockBytes = GlobalSize(handle);
    const auto* header = static_cast<const BITMAPV5HEADER*>(block);
    // Only the first 40 bytes are read, and only once the block holds them.
    const auto trusted = [&](std::uint64_t& offset, std::uint64_t& step, std::uint64_t& bytes) {
        if (blockBytes < 40 || header->bV5Size < 40 || header->bV5Size > headerSize || header->bV5Size > blockBytes)
            return false;
        const std::int32_t bits = header->bV5BitCount;
        if (header->bV5Width <= 0 || header->bV5Height == 0 || header->bV5Height == INT_MIN ||
            (bits != 8 && bits != 24 && bits != 32))
            return false;
        // An 8-bit block that counts no colours holds the full table.
        const std::uint64_t colors = bits == 8 && header->bV5ClrUsed == 0 ? 256 : header->bV5ClrUsed;
        offset = header->bV5Size + 4 * colors;
        step = rowStepOf(std::uint64_t(header->bV5Width), std::uint64_t(bits));
        const std::uint64_t rows = header->bV5Height < 0 ? -std::int64_t(header->bV5Height) : header->bV5Height;
        const std::uint64_t needed = step * rows;
        bytes = header->bV5SizeImage == 0 ? needed : header->bV5SizeImage;
        return needed <= UINT32_MAX && bytes >= needed && offset + bytes <= blockBytes;
    };
    std::uint64_t offset = 0, step = 0, bytes = 0;
    if (!trusted(offset, step, bytes)) {
        GlobalUnlock(handle);
        return;
    }
    handle_ = handle;
    header_ = header;
    bits_ = static_cast<std::uint8_t*>(block) + offset;
    bitsEnd_ = bits_ + bytes;
    width_ = header->bV5Width;
    height_ = -header->bV5Height;
    bitCount_ = header->bV5BitCount;
    bytesPerPixel_ = bitCount_ / 8;
    stride_ = height_ > 0 ? std::int32_t(step) : -std::int32_t(step);
    imageSize_ = std::uint32_t(bytes);
}

void TolmiDIB::Unlock()
{
    if (handle_ && header_)
        GlobalUnlock(handle_);
    handle_ = nullptr;
    header_ = nullptr;
    bits_ = bitsEnd_ = nullptr;
    width_ = height_ = bitCount_ = bytesPerPixel_ = stride_ = 0;
    imageSize_ = 0;
}

SIMD::Raster::RawBuffer TolmiDIB::GetRawBuffer() const
{
    const std::int32_t rows = height_ < 0 ? -height_ : height_;
    std::uint8_t* top = stride_ > 0 || rows == 0 ? bits_ : bits_ + std::uint64_t(rows - 1) * std::uint64_t(-stride_);
    return SIMD::Raster::RawBuffer(top, stride_, bytesPerPixel_, imageSize_, width_, rows);
}

} // namespace Kestrova
