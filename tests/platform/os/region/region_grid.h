// The reference of the region tests: a plain boolean pixel grid over a
// fixed window, and the grid a region covers, read through its region data.
#pragma once

#include "os/region/region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace regiontest {

// Cells are stored row by row from the top left corner, one char per pixel.
struct Grid {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<char> cells;
    // Pixels of a region outside the window.
    int outside = 0;

    // Right and bottom are exclusive: (-4, -4, 44, 44) gives 48 by 48 cells. The cells member is
    // sized from width and height and must stay declared after them.
    Grid(int left, int top, int right, int bottom)
        : x0(left), y0(top), width(right - left), height(bottom - top), cells(std::size_t(width * height), 0)
    {
    }
    bool inWindow(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
    // Has no bounds check, so callers test inWindow first; get does that itself and answers false
    // outside.
    char& at(int x, int y) { return cells[std::size_t((y - y0) * width + (x - x0))]; }
    bool get(int x, int y) const { return inWindow(x, y) && cells[std::size_t((y - y0) * width + (x - x0))]; }
    // An empty or reversed rectangle adds nothing. Pixels outside are counted once per call, so
    // overlapping rectangles count them again.
    void fill(const RECT& r, char value = 1)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (inWindow(x, y))
                    at(x, y) = value;
                else
                    ++outside;
            }
    }
    int count() const
    {
        int n = 0;
        for (char c : cells)
            n += c != 0;
        return n;
    }
    // Position and size are not compared, so both grids must be made over the same window.
    bool operator==(const Grid& o) const { return cells == o.cells && outside == o.outside; }
    // Rows of '#' and '.', for failure messages.
    std::string picture() const
    {
        std::string s;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x)
                s += get(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

// Asks for the size first, then for the data. A null handle and an empty region both give an empty
// list, so callers that care must check the handle.
inline std::vector<RECT> regionRects(HRGN region)
{
    const std::uint32_t size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return {};
    std::vector<unsigned char> bytes(size);
    if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(bytes.data())) != size)
        return {};
    RGNDATAHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    std::vector<RECT> rects(header.nCount);
    if (header.nCount)
        std::memcpy(rects.data(), bytes.data() + sizeof header, sizeof(RECT) * header.nCount);
    return rects;
}

// Takes only position and size from the window, not its cells. A stray pixel beyond it raises the
// outside count and so still breaks equality.
inline Grid gridOf(HRGN region, const Grid& window)
{
    Grid g(window.x0, window.y0, window.x0 + window.width, window.y0 + window.height);
    for (const RECT& r : regionRects(region))
        g.fill(r);
    return g;
}

// A region handle that frees itself.
struct Owned {
    HRGN h = nullptr;
    explicit Owned(HRGN handle = nullptr) : h(handle) {}
    // Copying is barred because two owners would free the same handle twice.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { DeleteObject(h); }
    // Lends the handle to region calls; ownership stays here, so the handle must not be used after
    // this object is gone.
    operator HRGN() const { return h; }
};

} // namespace regiontest
