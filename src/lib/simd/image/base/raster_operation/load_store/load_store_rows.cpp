// The row kernels of the load and store entries, written once over the
// 32-byte block: per row a per-pixel head up to the image side's 32-byte
// boundary, blocks in groups of sixteen and singly, and a per-pixel tail
// (walkSpan). The raw side keeps whatever alignment it has.
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"

#include "lib/simd/block/row_walk.h"

#include <cstddef>
#include <cstring>

namespace SIMD::Raster {

namespace {

using namespace SIMD::Block;
using Byte = std::uint8_t;

// Raw pixel (x, y): the row offset in 64 bits.
Byte* rawPixel(const RawBuffer& raw, std::int32_t x, std::int32_t y)
{
    // The factors are widened before they multiply: a stride of 40000 at row 60000 gives
    // 2400000000, past the 32-bit range. Nothing is bounds-checked here, so the caller's rectangle
    // must lie inside the raw buffer.
    return raw.posY0 + std::ptrdiff_t(y) * raw.stride + std::ptrdiff_t(x) * raw.pixByte;
}

// Raw pixels can sit at any byte address, so the word goes through memcpy, which is defined for
// every alignment; dereferencing a cast pointer would not be. writeWord does the same in the other
// direction.
std::uint32_t readWord(const Byte* p)
{
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

void writeWord(Byte* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

// Loads into 32-bit image rows from raw rows of RawBytes a pixel:
// pixelRule(raw pixel address) gives one word, blockRule(raw address) eight.
// With streaming the image blocks are stored past the caches; the pixels
// are the same.
template <std::int32_t RawBytes, class PixelRule, class BlockRule>
void loadRows(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
              bool streaming, PixelRule&& pixelRule, BlockRule&& blockRule)
{
    // Rectangle edges are inclusive, hence the + 1: left 10 and right 12 make three pixels.
    const std::int32_t width = rect.right() - rect.left() + 1;
    // Turns image rows into raw rows. With rect.top() 10 and srcStart.y() 3, dy is -7 and image
    // row 12 reads raw row 5.
    const std::int32_t dy = srcStart.y() - rect.top();
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        // d and s both point at the leftmost pixel of the rectangle, so one index counted from 0
        // serves both sides and only the raw side is scaled by RawBytes.
        std::uint32_t* const d = dst.pixel(rect.left(), y);
        const Byte* const s = rawPixel(raw, srcStart.x(), y + dy);
        auto pixelStep = [&](std::int32_t i) { d[i] = pixelRule(s + std::ptrdiff_t(i) * RawBytes); };
        // The kind of store is chosen once a row, outside the block step. Both kinds write to an
        // aligned d + i, which holds because walkSpan aligns on d; the raw address has no such
        // guarantee, so a blockRule must load unaligned.
        if (streaming)
            walkSpan<8>(d, width, pixelStep,
                        [&](std::int32_t i) { storeStreaming(d + i, blockRule(s + std::ptrdiff_t(i) * RawBytes)); });
        else
            walkSpan<8>(d, width, pixelStep,
                        [&](std::int32_t i) { storeAligned(d + i, blockRule(s + std::ptrdiff_t(i) * RawBytes)); });
    }
    // Streaming stores are weakly ordered on x86, so this closing call must stay after the last
    // row and before the caller hands the pixels on. Once for the whole rectangle is enough.
    if (streaming)
        streamingDone();
}

} // namespace

// The raw byte is an inverted alpha: 0x40 becomes 0xBF000000, 0xFF becomes 0 and 0 becomes
// 0xFF000000, with the colour bytes zero. The pixel rule and the block rule must give equal words,
// because alignment alone decides which of them handles a pixel.
void loadRows32_A000(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
                     bool streaming)
{
    const Block32 opaque = broadcast<std::uint32_t>(0xFF000000u);
    loadRows<1>(
        dst, rect, raw, srcStart, streaming, [](const Byte* s) { return (std::uint32_t(*s) << 24) ^ 0xFF000000u; },
        [&](const Byte* s) { return bitXor(shiftLeftLanes32<24>(widenBytesToLanes32(s)), opaque); });
}

// The raw top byte is overwritten whatever it holds: 0x12345678 loads as 0xFF345678.
void loadRows32_FRGB(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
                     bool streaming)
{
    const Block32 opaque = broadcast<std::uint32_t>(0xFF000000u);
    loadRows<4>(
        dst, rect, raw, srcStart, streaming, [](const Byte* s) { return readWord(s) | 0xFF000000u; },
        [&](const Byte* s) { return bitOr(loadUnaligned(s), opaque); });
}

// The comparison comes after the top byte is forced to 0xFF, so the key must carry 0xFF there too:
// key 0xFF00FF00 turns raw 0x0000FF00 into 0, while key 0x0000FF00 would match no pixel.
void loadRows32_FRGB_keyed(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw,
                           const SIMD::Point& srcStart, const std::uint32_t* key)
{
    const std::uint32_t keyValue = *key;
    const Block32 opaque = broadcast<std::uint32_t>(0xFF000000u);
    const Block32 keyBlock = broadcast<std::uint32_t>(keyValue);
    loadRows<4>(
        dst, rect, raw, srcStart, false,
        [&](const Byte* s) {
            const std::uint32_t x = readWord(s) | 0xFF000000u;
            return x == keyValue ? 0u : x;
        },
        [&](const Byte* s) {
            const Block32 x = bitOr(loadUnaligned(s), opaque);
            // equalLanes yields all ones in the matching lanes, and clearing those bits leaves 0
            // there and x elsewhere, as in the pixel rule.
            return bitAndNot(x, equalLanes<std::uint32_t>(x, keyBlock));
        });
}

void loadRows32_ARGB(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
                     bool streaming)
{
    loadRows<4>(
        dst, rect, raw, srcStart, streaming, [](const Byte* s) { return readWord(s); },
        [](const Byte* s) { return loadUnaligned(s); });
}

void loadPremultipliedBand(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw,
                           const SIMD::Point& srcStart, bool streaming)
{
    loadRows<4>(
        dst, rect, raw, srcStart, streaming,
        [](const Byte* s) {
            // Scaling by alpha + 1 and shifting by 8 avoids a division and keeps both ends exact:
            // alpha 255 multiplies by 256 and leaves the colour unchanged, alpha 0 gives 0. In
            // between, colour 200 at alpha 128 is 200 x 129 >> 8 = 100. Alpha itself is stored
            // unscaled.
            const std::uint32_t m = std::uint32_t(s[3]) + 1;
            return ((std::uint32_t(s[0]) * m) >> 8) | (((std::uint32_t(s[1]) * m) >> 8) << 8) |
                   (((std::uint32_t(s[2]) * m) >> 8) << 16) | (std::uint32_t(s[3]) << 24);
        },
        [](const Byte* s) { return premultiplyPixels(loadUnaligned(s)); });
}

void storeRows32_0RGB(const RawBuffer& raw, const SIMD::Point& srcStart, const ImageSource32& src,
                      const SIMD::Rect& rect, const std::uint32_t* zeroPixelColor)
{
    // Stands in for pixels that are 0 as a whole word. Its top byte is cleared up front because
    // the pixel rule writes it without a further mask.
    const std::uint32_t colour = *zeroPixelColor & 0x00FFFFFFu;
    const Block32 colourBlock = broadcast<std::uint32_t>(colour);
    const Block32 colourBytes = broadcast<std::uint32_t>(0x00FFFFFFu);
    const Block32 zero = broadcast<std::uint32_t>(0u);
    const std::int32_t width = rect.right() - rect.left() + 1;
    const std::int32_t dy = srcStart.y() - rect.top();
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        const std::uint32_t* const s = src.pixel(rect.left(), y);
        Byte* const d = rawPixel(raw, srcStart.x(), y + dy);
        walkSpan<8>(
            s, width,
            [&](std::int32_t i) {
                const std::uint32_t p = s[i];
                writeWord(d + std::ptrdiff_t(i) * 4, p == 0 ? colour : p & 0x00FFFFFFu);
            },
            [&](std::int32_t i) {
                const Block32 p = loadAligned(s + i);
                // The zero test needs the full word, before the top byte is masked off: opaque
                // black, 0xFF000000, is not zero and is stored as 0, not as the replacement
                // colour.
                const Block32 isZero = equalLanes<std::uint32_t>(p, zero);
                storeUnaligned(d + std::ptrdiff_t(i) * 4, bitAnd(blend(p, colourBlock, isZero), colourBytes));
            });
    }
}

void storeRows8_A000(const RawBuffer& raw, const SIMD::Point& srcStart, const ImageSource32& src,
                     const SIMD::Rect& rect)
{
    // 0xFF in each 32-bit lane, not all bits: after the shift the alpha sits in the low byte, and
    // only that byte is to be inverted. Alpha 0x40 is stored as 0xBF.
    const Block32 allOnes = broadcast<std::uint32_t>(0xFFu);
    const std::int32_t width = rect.right() - rect.left() + 1;
    const std::int32_t dy = srcStart.y() - rect.top();
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        const std::uint32_t* const s = src.pixel(rect.left(), y);
        Byte* const d = rawPixel(raw, srcStart.x(), y + dy);
        // Blocks of 32 pixels: four aligned image blocks give 32 raw bytes.
        walkSpan<32>(
            s, width, [&](std::int32_t i) { d[i] = Byte((s[i] >> 24) ^ 0xFFu); },
            [&](std::int32_t i) {
                auto inverseAlpha = [&](std::int32_t k) {
                    return bitXor(shiftRightLanes32<24>(loadAligned(s + i + 8 * k)), allOnes);
                };
                // The four blocks go in ascending order, so pixel i + 8 * k + j must land in raw
                // byte i + 8 * k + j.
                storeLowBytesOfLanes32(d + i, inverseAlpha(0), inverseAlpha(1), inverseAlpha(2), inverseAlpha(3));
            });
    }
}

void loadRows8(ImageSource8& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart)
{
    const std::int32_t width = rect.right() - rect.left() + 1;
    const std::int32_t dy = srcStart.y() - rect.top();
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        Byte* const d = dst.pixel(rect.left(), y);
        const Byte* const s = rawPixel(raw, srcStart.x(), y + dy);
        walkSpan<32>(
            d, width, [&](std::int32_t i) { d[i] = s[i]; },
            [&](std::int32_t i) { storeAligned(d + i, loadUnaligned(s + i)); });
    }
}

void storeRows8(const RawBuffer& raw, const SIMD::Point& srcStart, const ImageSource8& src, const SIMD::Rect& rect)
{
    const std::int32_t width = rect.right() - rect.left() + 1;
    const std::int32_t dy = srcStart.y() - rect.top();
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        const Byte* const s = src.pixel(rect.left(), y);
        Byte* const d = rawPixel(raw, srcStart.x(), y + dy);
        // The image is the side being read here, so the walk aligns on s: loads are aligned and
        // the raw stores are not, the reverse of loadRows8.
        walkSpan<32>(
            s, width, [&](std::int32_t i) { d[i] = s[i]; },
            [&](std::int32_t i) { storeUnaligned(d + i, loadAligned(s + i)); });
    }
}

void fillRows8(const RawBuffer& raw, const SIMD::Rect& rect, const std::uint8_t* value)
{
    // Read once before the first write, so the fill stays uniform even if value points into the
    // buffer. The rectangle is in raw coordinates here; there is no srcStart to shift it.
    const Byte v = *value;
    const Block32 block = broadcast<std::uint8_t>(v);
    const std::int32_t width = rect.right() - rect.left() + 1;
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        Byte* const d = rawPixel(raw, rect.left(), y);
        walkSpan<32>(
            d, width, [&](std::int32_t i) { d[i] = v; }, [&](std::int32_t i) { storeAligned(d + i, block); });
    }
}

void fillRows32(const RawBuffer& raw, const SIMD::Rect& rect, const std::uint32_t* value)
{
    const std::uint32_t v = *value;
    const Block32 block = broadcast<std::uint32_t>(v);
    const std::int32_t width = rect.right() - rect.left() + 1;
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y) {
        Byte* const d = rawPixel(raw, rect.left(), y);
        // Raw rows need not be aligned to 4 bytes; such a row never reaches a
        // 32-byte boundary in whole pixels and is written pixel by pixel.
        walkSpan<8>(
            reinterpret_cast<const std::uint32_t*>(d), width,
            [&](std::int32_t i) { writeWord(d + std::ptrdiff_t(i) * 4, v); },
            [&](std::int32_t i) { storeUnaligned(d + std::ptrdiff_t(i) * 4, block); });
    }
}

} // namespace SIMD::Raster
