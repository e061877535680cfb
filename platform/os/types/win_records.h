// The window system's records, shared by the raster library and the
// platform layer: a point {x, y}, a size {cx, cy} and a rectangle whose
// right and bottom lie one past its last column and row. Plain structs with
// no dependency beyond the standard library, so any layer may include them.
#pragma once

#include <cstdint>

struct POINT {
    std::int32_t x;
    std::int32_t y;
};

struct SIZE {
    std::int32_t cx;
    std::int32_t cy;
};

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
