// Pixel grids that the scalar rules of the raster tests work on, their
// transfer into and out of images, and the one seeded generator. Free of
// the test framework, so benchmarks can use them beside the references.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace RasterTest {

// The one generator of the raster tests: seeded, so every run sees the same
// pixels.
using Random = std::mt19937;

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

} // namespace RasterTest
