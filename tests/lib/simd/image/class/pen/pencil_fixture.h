// The pencil tests' fixture: a bitmap loader that draws the 30 pencil
// bitmaps in memory, and a scalar reference of the stamp set and of the
// combine rules, written from the rules without the library's kernels.
#pragma once

#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/pen/pencil_image.h"
#include "tools/src/pencil_bitmaps/pencil_bitmap_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace PencilTest {

using Stamp = std::array<std::uint8_t, 240>;
using Variants = std::array<Stamp, 81>;

// Installs a loader of the drawn bitmaps; size overrides one bitmap's size.
inline void installDrawingLoader(std::uint32_t oddNumber = 0, std::int32_t oddWidth = 144, bool bottomUp = false)
{
    SIMD::setPencilBitmapLoader([=](std::uint32_t number, SIMD::PencilBitmap& bitmap) {
        auto rows = std::make_shared<std::vector<std::uint8_t>>(PencilBitmapDrawing::draw(number));
        if (rows->empty())
            return false;
        std::int32_t width = 144;
        std::int32_t pitch = 144;
        if (number == oddNumber && oddWidth != 144) {
            // A wider bitmap: rows of oddWidth bytes.
            auto wide = std::make_shared<std::vector<std::uint8_t>>(std::size_t(oddWidth) * 144, 255);
            for (int y = 0; y < 144; ++y)
                std::copy_n(rows->data() + y * 144, std::min(144, oddWidth), wide->data() + y * oddWidth);
            rows = wide;
            width = oddWidth;
            pitch = oddWidth;
        }
        if (bottomUp) {
            // Rows stored last first, walked top first with a negative pitch.
            auto flipped = std::make_shared<std::vector<std::uint8_t>>(rows->size());
            for (int y = 0; y < 144; ++y)
                std::copy_n(rows->data() + y * pitch, pitch, flipped->data() + (143 - y) * pitch);
            rows = flipped;
            bitmap.topRow = rows->data() + 143 * pitch;
            bitmap.pitch = -pitch;
        } else {
            bitmap.topRow = rows->data();
            bitmap.pitch = pitch;
        }
        bitmap.width = width;
        bitmap.height = 144;
        bitmap.keepAlive = rows;
        return true;
    });
}

// The 81 variants of one bitmap, by the box-average rule.
inline Variants referenceVariants(std::uint32_t number)
{
    const std::vector<std::uint8_t> bits = PencilBitmapDrawing::draw(number);
    Variants out{};
    for (int sx = 0; sx < 9; ++sx)
        for (int sy = 0; sy < 9; ++sy) {
            Stamp& s = out[std::size_t(9 * sx + sy)];
            for (int r = 0; r < 15; ++r) {
                for (int c = 0; c < 15; ++c) {
                    unsigned sum = 0;
                    for (int y = 0; y < 9; ++y)
                        for (int x = 0; x < 9; ++x)
                            sum += bits[std::size_t((8 - sy) + 9 * r + y) * 144 + std::size_t((8 - sx) + 9 * c + x)];
                    s[std::size_t(16 * r + c)] = std::uint8_t(sum / 81);
                }
                s[std::size_t(16 * r + 15)] = 255;
            }
        }
    return out;
}

// The effective stamps of every size for lightening byte l and blur v in
// [lo, hi] (v clamped, equal limits hard), as coverage.
struct ReferenceSet {
    std::array<Variants, 15> effective{};
    Stamp zero{};
    float width = 1.0f;

    ReferenceSet(std::uint8_t light, std::int32_t blur, std::int32_t lo, std::int32_t hi)
    {
        const std::int32_t v = std::clamp(blur, std::min(lo, hi), std::max(lo, hi));
        const unsigned t =
            lo == hi ? 0u : unsigned((v - std::min(lo, hi)) * 64 / (std::max(lo, hi) - std::min(lo, hi)));
        const unsigned l = unsigned(light) * 64 / 255;
        for (int i = 0; i < 15; ++i) {
            const Variants soft = referenceVariants(4608 + std::uint32_t(i));
            const Variants hard = referenceVariants(4624 + std::uint32_t(i));
            for (std::size_t k = 0; k < 81; ++k)
                for (std::size_t b = 0; b < 240; ++b) {
                    unsigned x = (hard[k][b] * (64 - t) + soft[k][b] * t) >> 6;
                    x = (x * (64 - l) + 255 * l) >> 6;
                    effective[std::size_t(i)][k][b] = std::uint8_t(255 - x);
                }
        }
    }

    Stamp blend(const Stamp& a, const Stamp& b, unsigned w) const
    {
        Stamp out{};
        for (std::size_t i = 0; i < 240; ++i)
            out[i] = std::uint8_t(std::min(255u, (a[i] * (64 - w) + b[i] * w) >> 6));
        return out;
    }

    // The stamp for a point of size value v, and its top-left pixel.
    Stamp imageAt(float x, float y, float v, int& tx, int& ty) const
    {
        const int px = int(x);
        const int py = int(y);
        const int sx = std::clamp(int((x - float(px)) * 9.0f), 0, 8);
        const int sy = std::clamp(int((y - float(py)) * 9.0f), 0, 8);
        const std::size_t k = std::size_t(9 * sx + sy);
        tx = px - 7;
        ty = py - 7;
        if (!(v < 15.0f))
            return effective[14][k];
        const float s = v > 0 ? v : 0;
        const int whole = int(s);
        const int w = int((s - float(whole)) * 64.0f);
        if (whole < 1)
            return blend(zero, effective[0][k], unsigned(w == 0 ? 1 : w));
        if (w == 0)
            return effective[std::size_t(whole - 1)][k];
        return blend(effective[std::size_t(whole - 1)][k], effective[std::size_t(whole)][k], unsigned(w));
    }
};

inline std::uint32_t drawPixel(std::uint32_t d, std::uint32_t s)
{
    return (d >> 24) < s ? (d & 0xFFFFFFu) | (s << 24) : d;
}

inline std::uint32_t erasePixel(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t a = d >> 24;
    if (a == 0 || s == 0)
        return d;
    return a > s ? (a - s) << 24 : 0u;
}

// An image of w x h pixels from a generator of (x, y).
template <class F>
std::unique_ptr<SIMD::Raster::ImageARGB32> makeImage(std::int32_t w, std::int32_t h, F&& pixel)
{
    auto image = std::make_unique<SIMD::Raster::ImageARGB32>(true);
    image->create(SIMD::Size(w, h));
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            image->source().row(y)[x] = pixel(x, y);
    return image;
}

inline std::vector<std::uint32_t> pixelsOf(const SIMD::Raster::ImageARGB32& image)
{
    std::vector<std::uint32_t> all;
    for (std::int32_t y = 0; y < image.source().height(); ++y)
        all.insert(all.end(), image.source().row(y), image.source().row(y) + image.source().width());
    return all;
}

} // namespace PencilTest
