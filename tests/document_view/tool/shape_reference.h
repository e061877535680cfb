// Plain references of the shape tools' pixels, written from the region
// layer's rules with no region call: rectangles, ellipses (pixel centres in
// the box's inscribed ellipse), even-odd polygons (vertices at pixel
// corners) and widened paths (vertices at pixel centres, centres within
// half the width, ties to the left or straight up). A grid is row-major.
#pragma once

#include "afx/draw/rgn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kestrova::Test {

using Grid = std::vector<bool>;
using Vertex = std::pair<int, int>;

inline Grid rectGrid(int w, int h, int l, int t, int r, int b)
{
    Grid in(std::size_t(w * h), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            in[std::size_t(y * w + x)] = x >= l && x < r && y >= t && y < b;
    return in;
}

inline Grid ellipseGrid(int w, int h, int l, int t, int r, int b)
{
    Grid in(std::size_t(w * h), false);
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, a = (r - l) / 2.0, c = (b - t) / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / c;
            in[std::size_t(y * w + x)] = dx * dx + dy * dy <= 1.0;
        }
    return in;
}

inline Grid evenOddGrid(int w, int h, const std::vector<Vertex>& v)
{
    Grid in(std::size_t(w * h), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const auto [x0, y0] = v[i];
                const auto [x1, y1] = v[(i + 1) % v.size()];
                if ((y0 <= py) == (y1 <= py))
                    continue;
                const double at = x0 + (py - y0) * double(x1 - x0) / double(y1 - y0);
                // A centre on an edge lies just to its right.
                if (at > px)
                    inside = !inside;
            }
            in[std::size_t(y * w + x)] = inside;
        }
    return in;
}

inline Grid strokeGrid(int w, int h, const std::vector<Vertex>& v, bool closed, int width)
{
    Grid in(std::size_t(w * h), false);
    const double half = width / 2.0;
    const std::size_t n = v.size();
    const std::size_t segments = n == 1 ? 1 : (closed ? n : n - 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double best = 1e9, nx = 0, ny = 0;
            for (std::size_t i = 0; i < segments; ++i) {
                const double ax = v[i].first, ay = v[i].second;
                const double bx = v[(i + 1) % n].first, by = v[(i + 1) % n].second;
                const double ex = bx - ax, ey = by - ay, len = ex * ex + ey * ey;
                double s = len == 0 ? 0 : ((x - ax) * ex + (y - ay) * ey) / len;
                s = s < 0 ? 0 : (s > 1 ? 1 : s);
                const double qx = x - (ax + s * ex), qy = y - (ay + s * ey);
                const double d = std::sqrt(qx * qx + qy * qy);
                if (d < best) {
                    best = d;
                    nx = qx;
                    ny = qy;
                }
            }
            in[std::size_t(y * w + x)] = best < half || (best == half && (nx < 0 || (nx == 0 && ny < 0)));
        }
    return in;
}

// The pixels of a region inside w x h.
inline Grid regionGrid(const CRgn& region, int w, int h)
{
    Grid in(std::size_t(w * h), false);
    const int size = region.GetRegionData(nullptr, 0);
    if (size == 0)
        return in;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    region.GetRegionData(data, size);
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (std::uint32_t i = 0; i < data->rdh.nCount; ++i)
        for (int y = std::max(0, int(rects[i].top)); y < std::min(h, int(rects[i].bottom)); ++y)
            for (int x = std::max(0, int(rects[i].left)); x < std::min(w, int(rects[i].right)); ++x)
                in[std::size_t(y * w + x)] = true;
    return in;
}

// before with the pixels of in set to value.
inline std::vector<std::uint32_t> paintedWith(std::vector<std::uint32_t> before, const Grid& in, std::uint32_t value)
{
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i])
            before[i] = value;
    return before;
}

} // namespace Kestrova::Test
