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
// continues. It ends at the next corner along the column. Where two runs
// touch only at a corner, two corners share a point; the walk then turns
// right (towards the region), which keeps the two runs on separate loops.
#include "os/region/region_handle.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace Kestrova::OS::Region {
namespace {

struct HEdge {
    std::int32_t y;
    std::int32_t from; // start x
    std::int32_t to;   // end x
    bool down;         // the boundary goes on downwards from the end
    bool rightward() const { return to > from; }
};

// One end of a horizontal edge.
struct Corner {
    std::int32_t x;
    std::int32_t y;
    bool later; // second of two corners at one point
    bool start;
    std::uint32_t edge;
};

// A stable sort by column in two radix passes of 15 bits, which cover the
// clamped range; the second is skipped when every column shares its high
// bits.
void radixSortByColumn(std::vector<Corner>& corners)
{
    constexpr int bits = 15;
    constexpr std::uint32_t buckets = 1u << bits;
    auto column = [](const Corner& c) { return std::uint32_t(c.x + regionLimit); };
    std::vector<Corner> other(corners.size());
    std::vector<std::uint32_t> start(buckets + 1);
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass * bits;
        std::fill(start.begin(), start.end(), 0);
        for (const Corner& c : corners)
            ++start[((column(c) >> shift) & (buckets - 1)) + 1];
        const std::uint32_t first = (column(corners.front()) >> shift) & (buckets - 1);
        if (pass == 1 && start[first + 1] == corners.size())
            break;
        for (std::uint32_t b = 0; b < buckets; ++b)
            start[b + 1] += start[b];
        for (const Corner& c : corners)
            other[start[(column(c) >> shift) & (buckets - 1)]++] = c;
        corners.swap(other);
    }
}

// Corners come from the edges in row order; a stable sort by column then
// leaves them ordered by column and row. Two corners at one point are put
// in their order afterwards.
void sortByColumn(std::vector<Corner>& corners)
{
    // Few corners: a plain stable sort costs less than the bucket tables.
    if (corners.size() < 4096) {
        std::stable_sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.x < b.x; });
    } else {
        radixSortByColumn(corners);
    }
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        Corner& a = corners[i];
        Corner& b = corners[i + 1];
        if (a.x == b.x && a.y == b.y && a.later && !b.later)
            std::swap(a, b);
    }
}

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

    // Every corner on a column, in order down the column: consecutive
    // corners pair up as the two ends of one vertical stretch. Two corners
    // at one point (runs touching at a corner) are ordered so that the one
    // of the stretch above comes first: an edge end whose boundary goes up,
    // and of two starts the leftward one, which the walk down reaches when
    // it turns right.
    std::vector<Corner> corners;
    corners.reserve(2 * edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const HEdge& edge = edges[k];
        corners.push_back({edge.from, edge.y, edge.rightward(), true, std::uint32_t(k)});
        corners.push_back({edge.to, edge.y, edge.down, false, std::uint32_t(k)});
    }
    sortByColumn(corners);
    // next[k]: the edge that follows edge k on its loop.
    std::vector<std::uint32_t> next(edges.size());
    for (std::size_t i = 0; i + 1 < corners.size(); i += 2) {
        const Corner& a = corners[i];
        const Corner& b = corners[i + 1];
        if (a.start == b.start)
            return; // not a region's boundary; cannot happen
        next[a.start ? b.edge : a.edge] = a.start ? a.edge : b.edge;
    }

    std::vector<bool> used(edges.size(), false);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (used[k])
            continue;
        std::vector<POINT> loop;
        for (std::size_t e = k; !used[e]; e = next[e]) {
            used[e] = true;
            loop.push_back({edges[e].from, edges[e].y});
            loop.push_back({edges[e].to, edges[e].y});
        }
        loops.push_back(std::move(loop));
    }
}

} // namespace
} // namespace Kestrova::OS::Region

bool GetRgnOutline(HRGN region, std::vector<std::vector<POINT>>& loops)
{
    loops.clear();
    if (!region) {
        errno = EINVAL;
        return false;
    }
    try {
        Kestrova::OS::Region::trace(&region->region, loops);
    } catch (const std::bad_alloc&) {
        loops.clear();
        errno = ENOMEM;
        return false;
    }
    return true;
}
