// Plain references of the tool tests: pixel access to a wrapper's image,
// the 4-connected exact-colour flood and the size-limited colour change,
// written from their rules with no raster kernel.
#pragma once

#include "lib/image/img_base.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Kestrova::Test {

inline std::uint32_t& pixelOf(ImgBase32& image, int x, int y)
{
    auto& source = image.image.source();
    return reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x];
}

inline std::uint32_t pixelOf(const ImgBase32& image, int x, int y)
{
    const auto& source = image.image.source();
    return reinterpret_cast<const std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x];
}

// Row-major copy of the pixels.
inline std::vector<std::uint32_t> pixelsOf(const ImgBase32& image)
{
    const auto& source = image.image.source();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            out.push_back(pixelOf(image, x, y));
    return out;
}

inline void setPixels(ImgBase32& image, const std::vector<std::uint32_t>& pixels)
{
    const int w = image.image.source().width();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixelOf(image, int(i % std::size_t(w)), int(i / std::size_t(w))) = pixels[i];
}

// The pixels 4-connected to the seed through pixels of the seed's value
// that allowed admits, as flags of the row-major image.
inline std::vector<bool> floodReference(const std::vector<std::uint32_t>& pixels, int w, int h, int sx, int sy,
                                        const std::function<bool(int, int)>& allowed)
{
    std::vector<bool> in(pixels.size(), false);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h || !allowed(sx, sy))
        return in;
    const std::uint32_t key = pixels[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    in[std::size_t(sy) * std::size_t(w) + std::size_t(sx)] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            const std::size_t at = std::size_t(ny) * std::size_t(w) + std::size_t(nx);
            if (in[at] || pixels[at] != key || !allowed(nx, ny))
                continue;
            in[at] = true;
            queue.emplace_back(nx, ny);
        }
    }
    return in;
}

// Every 4-connected area of key whose pixel count n has minCount < n <
// maxCount takes value, within allowed; with maxCount <= minCount every
// allowed pixel of key does. Areas are found over allowed pixels only.
inline std::vector<std::uint32_t> changeReference(std::vector<std::uint32_t> pixels, int w, int h, std::uint32_t key,
                                                  std::uint32_t value, std::uint64_t minCount, std::uint64_t maxCount,
                                                  const std::function<bool(int, int)>& allowed)
{
    const std::vector<std::uint32_t> before = pixels;
    std::vector<bool> seen(pixels.size(), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(w) + std::size_t(x);
            if (seen[at] || before[at] != key || !allowed(x, y))
                continue;
            const std::vector<bool> area = floodReference(before, w, h, x, y, allowed);
            std::uint64_t n = 0;
            for (std::size_t i = 0; i < area.size(); ++i)
                if (area[i]) {
                    seen[i] = true;
                    ++n;
                }
            const bool takes = maxCount <= minCount || (minCount < n && n < maxCount);
            if (takes)
                for (std::size_t i = 0; i < area.size(); ++i)
                    if (area[i])
                        pixels[i] = value;
        }
    return pixels;
}

} // namespace Kestrova::Test
