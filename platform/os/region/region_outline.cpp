// A region's boundary as closed rectilinear loops, traced from its bands.
//
// Horizontal edges lie on band boundaries: where a run is covered below but
// not above, a top edge runs left to right; covered above but not below, a
// bottom edge runs right to left, so the region always lies on the right.
// Every corner is the end of one horizontal edge and the start of the next,
// joined by a vertical stretch of one column. Whether that stretch goes up
// or down is read from the two pixels beyond the edge's end when the edge is
// found: past a top edge's right end it goes down unless the row below
// continues, past a bottom edge's left end down only when the row above
// continues. It ends at the nearest edge start in that direction. Where two
// runs touch only at a corner two edges start at one point; the walk then
// turns right (towards the region), which keeps the two runs on separate
// loops.
#include "os/region/region_handle.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace Kestrova::os::region {
namespace {

struct HEdge {
    std::int32_t y;
    std::int32_t from; // start x
    std::int32_t to;   // end x
    bool down;         // the boundary goes on downwards from the end
    bool rightward() const { return to > from; }
};

struct Start {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t edge;
};

bool startLess(const Start& a, const Start& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// The runs of one band, touching runs joined.
void bandRuns(const pixman_box32_t* first, const pixman_box32_t* last, std::vector<pixman_box32_t>& runs)
{
    runs.clear();
    for (const pixman_box32_t* b = first; b != last; ++b) {
        if (!runs.empty() && runs.back().x2 >= b->x1)
            runs.back().x2 = std::max(runs.back().x2, b->x2);
        else
            runs.push_back(*b);
    }
}

// The edges at row y between the runs above and the runs below.
void boundaryEdges(std::int32_t y, const std::vector<pixman_box32_t>& above, const std::vector<pixman_box32_t>& below,
                   std::vector<HEdge>& edges)
{
    // Walk the covered-above and covered-below flags over the merged list
    // of run ends; each stretch where exactly one holds is an edge.
    std::size_t i = 0;
    std::size_t j = 0;
    bool inAbove = false;
    bool inBelow = false;
    std::int32_t runStart = 0;
    bool aboveBeforeRun = false;
    auto nextX = [&](std::size_t k, const std::vector<pixman_box32_t>& runs, bool inside) {
        return k < runs.size() ? (inside ? runs[k].x2 : runs[k].x1) : INT32_MAX;
    };
    while (i < above.size() || j < below.size()) {
        const std::int32_t xa = nextX(i, above, inAbove);
        const std::int32_t xb = nextX(j, below, inBelow);
        const std::int32_t x = std::min(xa, xb);
        const bool wasAbove = inAbove;
        const bool wasBelow = inBelow;
        if (xa == x) {
            if (inAbove)
                ++i;
            inAbove = !inAbove;
        }
        if (xb == x) {
            if (inBelow)
                ++j;
            inBelow = !inBelow;
        }
        const bool wasEdge = wasAbove != wasBelow;
        const bool isEdge = inAbove != inBelow;
        const bool turned = wasEdge && isEdge && inBelow != wasBelow;
        if (wasEdge && (!isEdge || turned)) {
            if (wasBelow)
                edges.push_back({y, runStart, x, !inBelow});
            else
                edges.push_back({y, x, runStart, aboveBeforeRun});
        }
        if (isEdge && (!wasEdge || turned)) {
            runStart = x;
            aboveBeforeRun = wasAbove;
        }
    }
}

void trace(const pixman_region32_t* region, std::vector<std::vector<POINT>>& loops)
{
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(region), &count);
    std::vector<HEdge> edges;
    std::vector<pixman_box32_t> above;
    std::vector<pixman_box32_t> below;
    std::int32_t aboveBottom = INT32_MIN;
    for (int i = 0; i < count;) {
        int end = i;
        while (end < count && boxes[end].y1 == boxes[i].y1)
            ++end;
        bandRuns(boxes + i, boxes + end, below);
        const std::int32_t top = boxes[i].y1;
        if (aboveBottom != top) {
            // A gap: the band above closes on its own, this one opens alone.
            if (!above.empty())
                boundaryEdges(aboveBottom, above, {}, edges);
            above.clear();
        }
        boundaryEdges(top, above, below, edges);
        std::swap(above, below);
        aboveBottom = boxes[i].y2;
        i = end;
    }
    if (!above.empty())
        boundaryEdges(aboveBottom, above, {}, edges);

    std::vector<Start> starts(edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k)
        starts[k] = {edges[k].from, edges[k].y, std::uint32_t(k)};
    std::sort(starts.begin(), starts.end(), startLess);
    std::vector<bool> used(edges.size(), false);

    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (used[k])
            continue;
        std::vector<POINT> loop;
        std::size_t e = k;
        while (!used[e]) {
            used[e] = true;
            const HEdge& edge = edges[e];
            loop.push_back({edge.from, edge.y});
            loop.push_back({edge.to, edge.y});
            std::size_t pick;
            if (edge.down) {
                // Down to the nearest start below; of two, the leftward one.
                auto it = std::lower_bound(starts.begin(), starts.end(), Start{edge.to, edge.y + 1, 0}, startLess);
                if (it == starts.end() || it->x != edge.to)
                    break;
                pick = it->edge;
                auto other = it + 1;
                if (other != starts.end() && other->x == it->x && other->y == it->y && !edges[other->edge].rightward())
                    pick = other->edge;
            } else {
                // Up to the nearest start above; of two, the rightward one.
                auto it = std::lower_bound(starts.begin(), starts.end(), Start{edge.to, edge.y, 0}, startLess);
                if (it == starts.begin() || (--it)->x != edge.to)
                    break;
                pick = it->edge;
                if (it != starts.begin()) {
                    auto other = it - 1;
                    if (other->x == it->x && other->y == it->y && edges[other->edge].rightward())
                        pick = other->edge;
                }
            }
            e = pick;
        }
        loops.push_back(std::move(loop));
    }
}

} // namespace
} // namespace Kestrova::os::region

bool GetRgnOutline(HRGN region, std::vector<std::vector<POINT>>& loops)
{
    loops.clear();
    if (!region) {
        errno = EINVAL;
        return false;
    }
    try {
        Kestrova::os::region::trace(&region->region, loops);
    } catch (const std::bad_alloc&) {
        loops.clear();
        errno = ENOMEM;
        return false;
    }
    return true;
}
