// The pixel walks of a 32-bit image: directional reaches, the ray beyond a
// line end, and the 4- and 8-connected region walks. The image is its own
// visited set: a pixel takes the mark colour the moment it is queued, so
// each pixel of the walk area is queued at most once.
#include "lib/simd/image/class/image_argb32.h"

#include <cmath>

namespace SIMD::Raster {

namespace {

struct Offset {
    std::int32_t dx, dy;
};

// Offsets in each of these four sets all move one column or row in the same direction, so a reach
// cannot return to a pixel it has left, its start included.
constexpr Offset leftOffsets[3] = {{-1, -1}, {-1, 0}, {-1, 1}};
constexpr Offset upOffsets[3] = {{-1, -1}, {0, -1}, {1, -1}};
constexpr Offset rightOffsets[3] = {{1, -1}, {1, 0}, {1, 1}};
constexpr Offset downOffsets[3] = {{-1, 1}, {0, 1}, {1, 1}};

// The order within the two fill sets decides the queue order, not which pixels end up marked.
constexpr Offset fourNeighbours[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
constexpr Offset eightNeighbours[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
constexpr Offset rayNeighbours[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

WalkPoint moved(const WalkPoint& p, const Offset& o) { return {p.x + o.dx, p.y + o.dy}; }

// Breadth first from the buffer's first entry: every neighbour inside the
// bounds that holds key is queued and marked. Answers the number queued.
template <std::size_t N>
std::uint64_t spread(ImageARGB32& image, point_vector& buffer, const Offset (&offsets)[N], std::uint32_t mark,
                     std::uint32_t key)
{
    std::uint64_t added = 0;
    // size() is read again on each pass because the loop body appends to the buffer; the walk ends
    // when read catches up. mark must differ from key, or pixels already marked would still match
    // and be queued without end.
    for (std::uint64_t read = 0; read < buffer.size(); ++read) {
        const WalkPoint p = buffer.at(read);
        for (const Offset& o : offsets) {
            const WalkPoint q = moved(p, o);
            if (!image.insideWalkBounds(q))
                continue;
            std::uint32_t* pixel = image.walkPixel(q);
            if (*pixel != key)
                continue;
            buffer.push(q);
            *pixel = mark;
            ++added;
        }
    }
    return added;
}

} // namespace

namespace {

// Walks breadth first in one direction until more than limit pixels have been queued. On true,
// start has moved to the pixel that passed the limit; on false it is unchanged. Pixels marked on
// the way stay marked in both cases, apart from those restored at the end. A start outside the
// bounds returns before the buffer is cleared.
bool reach(ImageARGB32& image, WalkPoint& start, std::uint32_t mark, std::uint32_t key, point_vector& buffer,
           std::int32_t limit, const Offset (&offsets)[3])
{
    if (!image.insideWalkBounds(start))
        return false;
    buffer.clear();
    buffer.push(start);
    std::int64_t added = 0;
    std::uint64_t read = 0;
    bool done = false;
    while (read < buffer.size() && !done) {
        const WalkPoint p = buffer.at(read);
        ++read;
        for (const Offset& o : offsets) {
            const WalkPoint q = moved(p, o);
            if (!image.insideWalkBounds(q))
                continue;
            std::uint32_t* pixel = image.walkPixel(q);
            if (*pixel != key)
                continue;
            buffer.push(q);
            *pixel = mark;
            ++added;
            // The test is strict: on a straight line one pixel wide, start (20, 5) going left with
            // limit 5 ends at the sixth pixel, (14, 5).
            if (added > limit) {
                start = q;
                done = true;
                break;
            }
        }
    }
    // The start and the first pixels taken out again hold the key: the
    // line's own end stays as it was.
    const std::uint64_t restored = read < 3 ? read : 3;
    // Counts entries taken out, not those queued, so every index is valid. In the example of limit
    // 5, x = 20, 19 and 18 get key back while 17 to 14 keep mark. The start is written with key
    // whatever it held before.
    for (std::uint64_t i = 0; i < restored; ++i)
        *image.walkPixel(buffer.at(i)) = key;
    return done;
}

} // namespace

bool ImageARGB32::reachLeft(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                            const std::int32_t& limit)
{
    checkWalkArguments(mark, key, buffer, __LINE__);
    return reach(*this, start, mark, key, buffer, limit, leftOffsets);
}

bool ImageARGB32::reachUp(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                          const std::int32_t& limit)
{
    checkWalkArguments(mark, key, buffer, __LINE__);
    return reach(*this, start, mark, key, buffer, limit, upOffsets);
}

bool ImageARGB32::reachRight(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key,
                             point_vector& buffer, const std::int32_t& limit)
{
    checkWalkArguments(mark, key, buffer, __LINE__);
    return reach(*this, start, mark, key, buffer, limit, rightOffsets);
}

bool ImageARGB32::reachDown(WalkPoint& start, const std::uint32_t& mark, const std::uint32_t& key, point_vector& buffer,
                            const std::int32_t& limit)
{
    checkWalkArguments(mark, key, buffer, __LINE__);
    return reach(*this, start, mark, key, buffer, limit, downOffsets);
}

// Paints key pixels with mark along the line from far through end, beginning one step past end.
// Pixels of other colours before the first key pixel are passed over unchanged. It stops at the
// image bounds, at countLimit painted pixels, after 19 steps, or at a gap that touches a third
// colour.
void ImageARGB32::extendRay(const WalkPoint& end, const WalkPoint& far, const std::int32_t& countLimit,
                            const std::uint32_t& mark, const std::uint32_t& key)
{
    ensureWalkBounds();
    const double ex = double(end.x) - double(far.x);
    const double ey = double(end.y) - double(far.y);
    const double length = std::sqrt(ex * ex + ey * ey);
    // Two equal points give no direction to walk in.
    if (!(length > 0.0))
        return;
    const double dx = ex / length;
    const double dy = ey / length;
    double px = 0.0, py = 0.0;
    WalkPoint previous = end;
    std::int32_t painted = 0;
    bool onKey = false;
    for (std::int32_t i = 1; i < 20 && painted < countLimit; ++i) {
        px += dx;
        py += dy;
        // Rounding the running sum, not each step, keeps the ray on its slope. With end (10, 10)
        // and far (7, 6) the step is (0.6, 0.8), giving (11, 11), (11, 12), (12, 12), (12, 13),
        // (13, 14).
        const WalkPoint q{end.x + std::int32_t(std::nearbyint(px)), end.y + std::int32_t(std::nearbyint(py))};
        if (!insideWalkBounds(q))
            return;
        // A diagonal step is about 0.707 per axis, so steps 1 and 2 both round to 1. Without this
        // skip the pixel just painted would be taken for a gap, as it no longer holds key.
        if (q == previous)
            continue;
        previous = q;
        std::uint32_t* pixel = walkPixel(q);
        if (*pixel == key) {
            *pixel = mark;
            ++painted;
            onKey = true;
        } else if (onKey) {
            // Runs on the first pixel after a key run that does not hold key. If its neighbours
            // inside the bounds hold just key or mark, the ray goes on, and further such pixels
            // pass unchecked until key is met again. The gap pixel's own colour is not tested.
            for (const Offset& o : rayNeighbours) {
                const WalkPoint n = moved(q, o);
                if (!insideWalkBounds(n))
                    continue;
                const std::uint32_t c = *walkPixel(n);
                if (c != key && c != mark)
                    return;
            }
            onKey = false;
        }
    }
}

// The seed is marked and counted whatever colour it held, so a seed inside the bounds gives at
// least 1 and 0 means it lay outside. Marking it before the spread keeps its neighbours from
// queuing it a second time.
std::uint64_t ImageARGB32::fill4Count(const WalkPoint& seed, const std::uint32_t& mark, const std::uint32_t& key,
                                      point_vector& buffer)
{
    checkWalkArguments(mark, key, buffer, __LINE__);
    if (!insideWalkBounds(seed))
        return 0;
    *walkPixel(seed) = mark;
    buffer.clear();
    buffer.push(seed);
    return 1 + spread(*this, buffer, fourNeighbours, mark, key);
}

void ImageARGB32::fill4(const WalkPoint& seed, const std::uint32_t& mark, const std::uint32_t& key,
                        point_vector& buffer)
{
    fill4Count(seed, mark, key, buffer);
}

// Joins pixels that touch at a corner as well: for two key pixels in diagonal contact this answers
// 2, where fill4Count answers 1.
std::uint64_t ImageARGB32::fill8Count(const WalkPoint& seed, const std::uint32_t& mark, const std::uint32_t& key,
                                      point_vector& buffer)
{
    checkWalkArguments(mark, key, buffer, __LINE__);
    if (!insideWalkBounds(seed))
        return 0;
    *walkPixel(seed) = mark;
    buffer.clear();
    buffer.push(seed);
    return 1 + spread(*this, buffer, eightNeighbours, mark, key);
}

} // namespace SIMD::Raster
