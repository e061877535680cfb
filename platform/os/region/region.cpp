// The region handle, rectangles, combining, boxes and region data, on
// pixman_region32.
#include "os/region/region_handle.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace Kestrova::OS::Region {

HRGN newRegion()
{
    auto* handle = new (std::nothrow) HRGN__;
    if (!handle) {
        errno = ENOMEM;
        return nullptr;
    }
    pixman_region32_init(&handle->region);
    return handle;
}

HRGN regionFromBoxes(const pixman_box32_t* boxes, std::size_t count)
{
    if (count > std::size_t(INT32_MAX)) {
        errno = ENOMEM;
        return nullptr;
    }
    auto* handle = new (std::nothrow) HRGN__;
    if (!handle) {
        errno = ENOMEM;
        return nullptr;
    }
    // init_rects drops empty boxes, sorts the rest and unites them in one
    // pass; on failure it leaves the region broken, which fini frees.
    if (!pixman_region32_init_rects(&handle->region, boxes, int(count))) {
        pixman_region32_fini(&handle->region);
        delete handle;
        errno = ENOMEM;
        return nullptr;
    }
    return handle;
}

HRGN regionFromRowSpans(std::vector<RowSpan>& spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan& a, const RowSpan& b) { return a.y != b.y ? a.y < b.y : a.x1 < b.x1; });
    // Overlapping or touching spans of a row become one box; pixman then
    // joins equal rows into bands.
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size();) {
        const std::int32_t y = spans[i].y;
        std::int32_t x1 = spans[i].x1;
        std::int32_t x2 = spans[i].x2;
        for (++i; i < spans.size() && spans[i].y == y && spans[i].x1 <= x2; ++i)
            x2 = std::max(x2, spans[i].x2);
        if (x1 < x2)
            boxes.push_back({x1, y, x2, y + 1});
    }
    return regionFromBoxes(boxes.data(), boxes.size());
}

namespace {

int resultCode(const pixman_region32_t* region)
{
    const int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(region));
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool combineInto(pixman_region32_t* out, pixman_region32_t* a, pixman_region32_t* b, int mode)
{
    switch (mode) {
    case RGN_AND: return pixman_region32_intersect(out, a, b);
    case RGN_OR: return pixman_region32_union(out, a, b);
    case RGN_DIFF: return pixman_region32_subtract(out, a, b);
    case RGN_COPY: return pixman_region32_copy(out, a);
    case RGN_XOR: {
        // pixman has no exclusive or: (a - b) united with (b - a).
        pixman_region32_t aOnly;
        pixman_region32_t bOnly;
        pixman_region32_init(&aOnly);
        pixman_region32_init(&bOnly);
        const bool ok = pixman_region32_subtract(&aOnly, a, b) && pixman_region32_subtract(&bOnly, b, a) &&
                        pixman_region32_union(out, &aOnly, &bOnly);
        pixman_region32_fini(&aOnly);
        pixman_region32_fini(&bOnly);
        return ok;
    }
    default: return false;
    }
}

constexpr std::uint32_t headerSize = sizeof(RGNDATAHEADER);
constexpr std::uint32_t rectSize = sizeof(RECT);

} // namespace

} // namespace Kestrova::OS::Region

using namespace Kestrova::OS::Region;

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    const std::int32_t l = clampCoordinate(std::min(left, right));
    const std::int32_t r = clampCoordinate(std::max(left, right));
    const std::int32_t t = clampCoordinate(std::min(top, bottom));
    const std::int32_t b = clampCoordinate(std::max(top, bottom));
    const pixman_box32_t box{l, t, r, b};
    return regionFromBoxes(&box, 1);
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    if (!destination || !source1 || (mode != RGN_COPY && !source2) || mode < RGN_AND || mode > RGN_COPY) {
        errno = EINVAL;
        return ERROR;
    }
    pixman_region32_t* a = &source1->region;
    pixman_region32_t* b = source2 ? &source2->region : nullptr;
    if (destination != source1 && destination != source2) {
        // Straight into the destination, whose buffer pixman reuses. When
        // memory runs out pixman leaves it broken: it is made empty.
        if (!combineInto(&destination->region, a, b, mode)) {
            pixman_region32_fini(&destination->region);
            pixman_region32_init(&destination->region);
            errno = ENOMEM;
            return ERROR;
        }
        return resultCode(&destination->region);
    }
    // pixman builds a destination that is also a source in a new buffer
    // anyway; building it aside keeps the destination whole on failure.
    pixman_region32_t result;
    pixman_region32_init(&result);
    if (!combineInto(&result, a, b, mode)) {
        pixman_region32_fini(&result);
        errno = ENOMEM;
        return ERROR;
    }
    pixman_region32_fini(&destination->region);
    destination->region = result;
    return resultCode(&destination->region);
}

int GetRgnBox(HRGN region, RECT* rect)
{
    if (!region || !rect) {
        errno = EINVAL;
        return ERROR;
    }
    const int code = resultCode(&region->region);
    if (code == NULLREGION) {
        *rect = {0, 0, 0, 0};
        return code;
    }
    const pixman_box32_t* box = pixman_region32_extents(&region->region);
    *rect = {box->x1, box->y1, box->x2, box->y2};
    return code;
}

bool IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

std::uint32_t GetRegionData(HRGN region, std::uint32_t size, RGNDATA* data)
{
    if (!region) {
        errno = EINVAL;
        return 0;
    }
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region->region, &count);
    // Regions are clamped to +-2^27, so a region holds far fewer than
    // (2^32 - 32) / 16 rectangles and the size fits in 32 bits.
    const std::uint32_t needed = headerSize + rectSize * std::uint32_t(count);
    if (!data)
        return needed;
    if (size < needed) {
        errno = EINVAL;
        return 0;
    }
    RGNDATAHEADER header{headerSize, RDH_RECTANGLES, std::uint32_t(count), rectSize * std::uint32_t(count), {}};
    GetRgnBox(region, &header.rcBound);
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    std::memcpy(bytes, &header, headerSize);
    static_assert(sizeof(pixman_box32_t) == sizeof(RECT));
    if (count > 0)
        std::memcpy(bytes + headerSize, boxes, rectSize * std::size_t(count));
    return needed;
}

HRGN ExtCreateRegion(const XFORM* transform, std::uint32_t size, const RGNDATA* data)
{
    if (transform || !data || size < headerSize) {
        errno = EINVAL;
        return nullptr;
    }
    RGNDATAHEADER header;
    std::memcpy(&header, data, headerSize);
    if (header.dwSize != headerSize || header.iType != RDH_RECTANGLES ||
        header.nCount > (size - headerSize) / rectSize) {
        errno = EINVAL;
        return nullptr;
    }
    const std::size_t count = header.nCount;
    const auto* source = reinterpret_cast<const unsigned char*>(data) + headerSize;
    // pixman's box is {x1, y1, x2, y2} of 32-bit integers, the layout of
    // RECT: rectangles that are aligned, inside the clamp range and not
    // empty are handed to pixman as they are.
    if (reinterpret_cast<std::uintptr_t>(source) % alignof(pixman_box32_t) == 0) {
        const auto* boxes = reinterpret_cast<const pixman_box32_t*>(source);
        std::size_t i = 0;
        for (; i < count; ++i) {
            const pixman_box32_t& box = boxes[i];
            if (!(box.x1 < box.x2 && box.y1 < box.y2 && box.x1 >= -regionLimit && box.y1 >= -regionLimit &&
                  box.x2 <= regionLimit && box.y2 <= regionLimit))
                break;
        }
        if (i == count)
            return regionFromBoxes(boxes, count);
    }
    std::unique_ptr<pixman_box32_t[]> boxes(new (std::nothrow) pixman_box32_t[count ? count : 1]);
    if (!boxes) {
        errno = ENOMEM;
        return nullptr;
    }
    // The rest are copied (the buffer may be unaligned), clamped, and the
    // empty and reversed ones dropped (pixman would report a reversed
    // single rectangle as a fault).
    std::memcpy(boxes.get(), source, count * rectSize);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const pixman_box32_t& box = boxes[i];
        const pixman_box32_t clamped{clampCoordinate(box.x1), clampCoordinate(box.y1), clampCoordinate(box.x2),
                                     clampCoordinate(box.y2)};
        if (clamped.x1 < clamped.x2 && clamped.y1 < clamped.y2)
            boxes[kept++] = clamped;
    }
    return regionFromBoxes(boxes.get(), kept);
}

bool DeleteObject(HRGN region)
{
    if (!region)
        return false;
    pixman_region32_fini(&region->region);
    delete region;
    return true;
}
