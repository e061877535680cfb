// ColorBrushSet: the twelve fixed colour brushes of a view, made on one
// target without brush properties (not destroyed by the target), by index:
// 0 white, 1 red, 2 green (0x008000), 3 blue, 4 cyan, 5 magenta, 6 yellow,
// 7 black, 8 white at 50 %, 9 black at 50 %, 10 white at 75 %, 11 black.
#pragma once

#include "d2d/d2d_brush.h"

#include <array>
#include <cstddef>
#include <memory>

namespace Kestrova {

class ColorBrushSet {
public:
    static constexpr std::size_t count = 12;

    explicit ColorBrushSet(CRenderTarget* target);

    D2DSolidColorBrush& operator[](std::size_t index) { return *brushes_[index]; }

private:
    std::array<std::unique_ptr<D2DSolidColorBrush>, count> brushes_;
};

} // namespace Kestrova
