// Fixtures of the image tests: plain pixel grids that the scalar
// references work on, and their transfer into and out of image buffers.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace ImageTest {

template <class T>
struct Grid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<T> pixels;

    Grid() = default;
    Grid(std::int32_t w, std::int32_t h, T value = 0) : width(w), height(h), pixels(std::size_t(w) * h, value) {}

    T& at(std::int32_t x, std::int32_t y) { return pixels[std::size_t(y) * width + x]; }
    const T& at(std::int32_t x, std::int32_t y) const { return pixels[std::size_t(y) * width + x]; }
    bool contains(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool operator==(const Grid&) const = default;
};

template <class T>
void store(const Grid<T>& grid, SIMD::Raster::ImageSource<T, 1>& image)
{
    for (std::int32_t y = 0; y < grid.height; ++y)
        std::memcpy(image.row(y), &grid.pixels[std::size_t(y) * grid.width], sizeof(T) * grid.width);
}

template <class T>
Grid<T> load(const SIMD::Raster::ImageSource<T, 1>& image)
{
    Grid<T> grid(image.width(), image.height());
    for (std::int32_t y = 0; y < grid.height; ++y)
        std::memcpy(&grid.pixels[std::size_t(y) * grid.width], image.row(y), sizeof(T) * grid.width);
    return grid;
}

// A created buffer holding grid.
template <class T>
std::unique_ptr<SIMD::Raster::ImageSource<T, 1>> makeImage(const Grid<T>& grid, bool parallel = true)
{
    auto image = std::make_unique<SIMD::Raster::ImageSource<T, 1>>(parallel);
    image->create(SIMD::Size(grid.width, grid.height));
    store(grid, *image);
    return image;
}

// A 32-bit view holding grid whose rows start skew pixels past a 32-byte
// boundary and lie padding pixels apart beyond the width, so that no row
// need be aligned.
struct SkewedView {
    SkewedView(const Grid<std::uint32_t>& grid, std::int32_t skew, std::int32_t padding, bool parallel = true)
        : memory(std::size_t(grid.width + padding) * grid.height + skew + 16)
    {
        auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
        const auto address = reinterpret_cast<std::uintptr_t>(base);
        std::uint8_t* aligned = base + ((32 - address % 32) % 32);
        std::uint8_t* start = aligned + 4 * skew;
        const std::int32_t stride = 4 * (grid.width + padding);
        view = std::make_unique<SIMD::Raster::ImageSource<unsigned int, 1>>(
            start, start + std::ptrdiff_t(stride) * grid.height, stride, SIMD::Size(grid.width, grid.height),
            parallel);
        store(grid, *view);
    }
    std::vector<std::uint32_t> memory;
    std::unique_ptr<SIMD::Raster::ImageSource<unsigned int, 1>> view;
};

// Pixels from a small palette (flat areas, repeated values) or noise.
inline Grid<std::uint32_t> randomGrid32(std::mt19937& random, std::int32_t w, std::int32_t h,
                                        const std::vector<std::uint32_t>& palette = {})
{
    Grid<std::uint32_t> grid(w, h);
    for (auto& p : grid.pixels)
        p = palette.empty() ? std::uint32_t(random()) : palette[random() % palette.size()];
    return grid;
}

inline Grid<std::uint8_t> randomGrid8(std::mt19937& random, std::int32_t w, std::int32_t h)
{
    Grid<std::uint8_t> grid(w, h);
    for (auto& p : grid.pixels)
        p = std::uint8_t(random());
    return grid;
}

} // namespace ImageTest
