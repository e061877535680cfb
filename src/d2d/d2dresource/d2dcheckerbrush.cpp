/*
 * Builds a repeating bitmap brush from a checker tile, and derives and premultiplies the colour
 * pairs such a tile can be painted with. Create makes the tile first where it is missing, then the
 * brush over it, and returns at once while a brush exists. The colours and cell are the owner's,
 * read through pointers when the tile is created.
 */
#include "d2d/d2dresource/d2dcheckerbrush.h"

#include "common/error/result.h"

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* brushSource = "src\\d2d\\d2dresource\\d2dcheckerbrush";

std::uint32_t byteAt(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

} // namespace

D2DCheckerBrush::D2DCheckerBrush(CRenderTarget* target, const std::uint32_t* first, const std::uint32_t* second,
                                 const std::int32_t* cell, const D2D1_BITMAP_PROPERTIES& tileProperties,
                                 const D2D1_BITMAP_BRUSH_PROPERTIES& bitmapBrushProperties)
    : CD2DBrush(target, nullptr, false), color1(first), color2(second), cellSize(cell),
      checkerBitmap(target, first, second, cell, tileProperties), brushProperties(bitmapBrushProperties)
{
}

HRESULT D2DCheckerBrush::Create(CRenderTarget* target)
{
    if (m_pBrush)
        return S_OK;
    if (target == nullptr || !target->IsValid())
        return E_FAIL;
    // At 96 DPI one unit is one pixel, so the tile's pixels map one to one onto the target.
    target->SetDpi(D2D1::SizeF(96.0f, 96.0f));
    // A tile left from an attempt whose brush creation failed is used again.
    if (!checkerBitmap.IsValid()) {
        if (IsFailedFunc(checkerBitmap.Create(target), brushSource, __LINE__))
            return E_FAIL;
    }
    D2DBrushStatePtr brush;
    if (IsFailedFunc(target->CreateBitmapBrush(checkerBitmap.Get(), brushProperties, &properties_, &brush), brushSource,
                     __LINE__))
        return E_FAIL;
    m_pBrush = std::move(brush);
    return S_OK;
}

void D2DCheckerBrush::Destroy()
{
    checkerBitmap.Destroy();
    CD2DBrush::Destroy();
}

void DeriveShadeColors(ColorPair& pair, const std::uint32_t& base, const std::uint8_t& reduction)
{
    // Base is read into locals before pair is written, so it may refer to an element of pair.
    std::uint32_t alpha = byteAt(base, 24);
    alpha = reduction >= alpha ? 0u : alpha - reduction;
    const std::uint32_t b = byteAt(base, 0), g = byteAt(base, 8), r = byteAt(base, 16);
    auto pack = [alpha](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        return alpha << 24 | red << 16 | green << 8 | blue;
    };
    const std::uint32_t m = std::max(b, r);
    if (m >= 127) {
        auto darker = [](std::uint32_t v) { return v >= 16 ? v - 16 : 0u; };
        pair = {pack(r, g, b), pack(darker(r), darker(g), darker(b))};
        return;
    }
    // For bytes of 32 the step is (127 - 32) / 3 = 31, giving 63; for 100 it would be 9, so 16
    // applies. Blue and red cannot pass 255 here; the cap is for green, which may be high.
    const std::uint32_t k = std::max<std::uint32_t>((127 - m) / 3, 16);
    auto lighter = [k](std::uint32_t v) { return std::min<std::uint32_t>(v + k, 255); };
    pair = {pack(lighter(r), lighter(g), lighter(b)), pack(r, g, b)};
}

void DeriveShadeColorsRGB(ColorPair& pair, const std::uint8_t& red, const std::uint8_t& green, const std::uint8_t& blue,
                          const std::uint8_t& reduction)
{
    const std::uint32_t base = 0xFF000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
    DeriveShadeColors(pair, base, reduction);
}

void PremultiplyColorPair(const ColorPair& pair, std::uint32_t& first, std::uint32_t& second, const bool& premultiply)
{
    auto premultiplied = [](std::uint32_t colour) {
        const std::uint32_t alpha = byteAt(colour, 24);
        if (alpha == 0)
            return 0u;
        if (alpha == 255)
            return colour;
        // Alpha 128 turns 200 into 200 * 129 / 256 = 100. The formula agrees with both shortcuts
        // above: alpha 255 keeps a byte and alpha 0 gives 0.
        auto channel = [alpha](std::uint32_t v) { return v * (alpha + 1) / 256; };
        return alpha << 24 | channel(byteAt(colour, 16)) << 16 | channel(byteAt(colour, 8)) << 8 |
               channel(byteAt(colour, 0));
    };
    first = premultiply ? premultiplied(pair[0]) : pair[0];
    second = premultiply ? premultiplied(pair[1]) : pair[1];
}

void CopyColorPair(const ColorPair& pair, std::uint32_t& first, std::uint32_t& second)
{
    first = pair[0];
    second = pair[1];
}

} // namespace Kestrova
