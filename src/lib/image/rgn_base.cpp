/*
 * Moves rectangles between region objects and plain arrays through one kind of aligned buffer.
 * readRegionData returns that buffer raw, and its callers here hand it to a RegionDataPtr, which
 * frees it on their later return paths. The growth reads the source, inflates its rectangles in
 * place, builds regions through regionFromRectRange and clips their union to the picture;
 * impl_GetRgnRects fills the data itself from the bands. Parallel steps write only to slots fixed
 * beforehand, so they take no locks. The growth empties its output before it reads the source, so
 * the two must be different objects.
 */
#include "lib/image/rgn_base.h"

#include "afx/obj/exception.h"
#include "common/error/error_ids.h"
#include "common/error/ladder.h"
#include "common/error/report.h"
#include "common/error/result.h"
#include "lib/image/image_error.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raw_rows.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace Kestrova {

namespace {

constexpr const char* traceName = "RgnBase.cpp";
constexpr std::uint64_t headerBytes = sizeof(RGNDATAHEADER);

// Region data buffers: 16-byte aligned, from the aligned allocator.
RGNDATA* allocateRegionData(std::uint64_t bytes)
{
    // Refused before the cast to size_t, which could otherwise cut a 64-bit size down to a small
    // block on a 32-bit build.
    if (bytes > std::uint64_t(PTRDIFF_MAX))
        return nullptr;
    // The nothrow form answers null on failure, so callers must test the pointer; no exception
    // arrives here.
    return static_cast<RGNDATA*>(::operator new(std::size_t(bytes), std::align_val_t(16), std::nothrow));
}

// Memory from the aligned operator new must go back through the operator delete with the same
// alignment; plain delete or free would not match.
void releaseRegionData(RGNDATA* data)
{
    if (data)
        ::operator delete(data, std::align_val_t(16));
}

// Lets unique_ptr free through the aligned delete instead of its default one.
struct RegionDataDeleter {
    void operator()(RGNDATA* data) const { releaseRegionData(data); }
};
using RegionDataPtr = std::unique_ptr<RGNDATA, RegionDataDeleter>;

RECT* rectsOf(RGNDATA* data) { return reinterpret_cast<RECT*>(data->Buffer); }
const RECT* rectsOf(const RGNDATA* data) { return reinterpret_cast<const RECT*>(data->Buffer); }

// A coordinate moved by d, kept inside 32 bits (the region layer clamps
// further to its own limit).
std::int32_t movedBy(std::int32_t coordinate, std::int64_t d)
{
    // The sum is formed in 64 bits, so it cannot overflow before the clamp: INT_MAX - 1 moved by 5
    // becomes INT_MAX and does not wrap to a negative value.
    const std::int64_t moved = std::int64_t(coordinate) + d;
    return std::int32_t(moved < INT_MIN ? INT_MIN : moved > INT_MAX ? INT_MAX : moved);
}

} // namespace

template <class Pixel, int N>
HRESULT RgnBase<Pixel, N>::readRegionData(RGNDATA** data, const CRgn& region)
{
    return ImageError::inErrorFrame(traceName, [&]() -> HRESULT {
        *data = nullptr;
        const HRGN handle = region.GetSafeHandle();
        if (!handle)
            return E_FAIL;
        // With a null buffer the call only reports how many bytes are needed.
        const std::uint32_t size = GetRegionData(handle, 0, nullptr);
        if (size == 0)
            return E_FAIL;
        // Rounds down to a multiple of 16 and adds 16, so the buffer is always larger than the
        // data: 40 bytes give 48, and 48 give 64.
        RGNDATA* buffer = allocateRegionData((std::uint64_t(size) & ~std::uint64_t(15)) + 16);
        if (!buffer)
            return E_OUTOFMEMORY;
        // Any other answer means the copy failed or the region no longer has the measured size.
        // The buffer is freed here because *data has not received it yet.
        if (GetRegionData(handle, size, buffer) != size) {
            releaseRegionData(buffer);
            return E_OUTOFMEMORY;
        }
        *data = buffer;
        return S_OK;
    });
}

template <class Pixel, int N>
void RgnBase<Pixel, N>::freeRegionData(RGNDATA** data)
{
    // Accepts a null argument or an already cleared pointer, so a second call does nothing.
    if (data && *data) {
        releaseRegionData(*data);
        *data = nullptr;
    }
}

template <class Pixel, int N>
bool RgnBase<Pixel, N>::deleteRegion(CRgn& region)
{
    return region.DeleteObject();
}

template <class Pixel, int N>
HRESULT RgnBase<Pixel, N>::impl_GetRgnData(std::vector<SIMD::Rect>& rects, const CRgn& region)
{
    return ImageError::inErrorFrame(traceName, [&]() -> HRESULT {
        RGNDATA* raw = nullptr;
        // On failure rects has not been touched and keeps its earlier contents.
        const HRESULT hr = readRegionData(&raw, region);
        if (FAILED(hr))
            return hr;
        if (!raw)
            return E_OUTOFMEMORY;
        const RegionDataPtr data(raw);
        const std::int32_t count = std::int32_t(data->rdh.nCount);
        // Every element is written below, so the list keeps the elements it
        // has and only grows or shrinks to the count.
        rects.resize(std::size_t(count));
        const RECT* source = rectsOf(data.get());
        std::vector<std::int32_t> bounds;
        // When no split is made, the two bounds 0 and count form a single part covering the whole
        // list.
        if (!SIMD::splitSpan(bounds, count, SIMD::coreCount().load()))
            bounds = {0, count};
        SIMD::parallelFor(std::int32_t(bounds.size()) - 1, [&](std::int32_t part) {
            // Part k covers bounds[k] up to but not including bounds[k + 1]. Neighbouring parts
            // share a bound but no element, so the threads never write the same Rect.
            for (std::int32_t i = bounds[std::size_t(part)]; i < bounds[std::size_t(part) + 1]; ++i) {
                const RECT& r = source[i];
                SIMD::Rect& out = rects[std::size_t(i)];
                out.setLeft(r.left);
                out.setTop(r.top);
                // Exclusive to inclusive: a region rectangle (0, 0, 10, 5) becomes the Rect (0, 0,
                // 9, 4).
                out.setRight(r.right - 1);
                out.setBottom(r.bottom - 1);
            }
        });
        return S_OK;
    });
}

// The header declares these two instantiations extern, so their code comes from here. A further
// pixel type needs a line in both places.
template class RgnBase<std::uint8_t, 0>;
template class RgnBase<std::uint32_t, 0>;

using RegionLayer = RgnBase<std::uint32_t, 0>;

HRESULT regionFromRectRange(CRgn& out, const RGNDATA* data, const std::int64_t& first, const std::int64_t& last)
{
    return ImageError::inErrorFrame(traceName, [&]() -> HRESULT {
        // The cast of last is reached only once last > first >= 0 holds, so it is never negative.
        // These checks come before out is emptied, so E_FAIL leaves out unchanged.
        if (!data || last <= first || first < 0 || std::uint64_t(last) > data->rdh.nCount)
            return E_FAIL;
        out.DeleteObject();
        const std::uint64_t count = std::uint64_t(last - first);
        const std::uint64_t bytes = headerBytes + 16 * count;
        HRGN made = nullptr;
        // The full range can use data as it stands; only a partial range needs a copy, with a
        // header that counts its own rectangles.
        if (first == 0 && count == data->rdh.nCount) {
            made = ExtCreateRegion(nullptr, std::uint32_t(bytes), data);
        } else {
            const RegionDataPtr part(allocateRegionData(bytes));
            if (!part)
                return E_OUTOFMEMORY;
            part->rdh = data->rdh;
            part->rdh.nCount = std::uint32_t(count);
            part->rdh.nRgnSize = std::uint32_t(16 * count);
            // For first = 2 and last = 5 this copies three rectangles, 48 bytes, starting at the
            // third one.
            std::memcpy(rectsOf(part.get()), rectsOf(data) + first, std::size_t(16 * count));
            made = ExtCreateRegion(nullptr, std::uint32_t(bytes), part.get());
        }
        if (!made)
            return E_OUTOFMEMORY;
        out.Attach(made);
        return S_OK;
    });
}

HRESULT impl_GetExpandRgnData(CRgn& out, const CRgn& source, const std::int32_t& distance, const std::int32_t& width,
                              const std::int32_t& height, const bool& parallel)
{
    return ImageError::inErrorFrame(traceName, [&]() -> HRESULT {
        const std::int64_t d = distance;
        if (!source.GetSafeHandle() && d < 1)
            return E_FAIL;
        out.DeleteObject();
        RGNDATA* raw = nullptr;
        const HRESULT read = RegionLayer::readRegionData(&raw, source);
        if (FAILED(read))
            return read;
        if (!raw)
            return E_OUTOFMEMORY;
        RegionDataPtr data(raw);
        const std::int64_t count = data->rdh.nCount;
        if (count == 0)
            return E_OUTOFMEMORY;

        RECT* rects = rectsOf(data.get());
        // Works in place and must run exactly once per rectangle. With d = 3, (10, 10, 20, 20)
        // becomes (7, 7, 23, 23). A negative d shrinks, and can turn a small rectangle over.
        const auto inflate = [&](std::int64_t i) {
            RECT& r = rects[i];
            r = RECT{movedBy(r.left, -d), movedBy(r.top, -d), movedBy(r.right, d), movedBy(r.bottom, d)};
        };
        if (parallel && count > 1) {
            std::int64_t begin[SIMD::maxParts], end[SIMD::maxParts];
            const std::int32_t parts = SIMD::Raster::partitionRange(begin, end, SIMD::maxParts, count);
            SIMD::parallelFor(parts, [&](std::int32_t k) {
                for (std::int64_t i = begin[k]; i < end[k]; ++i)
                    inflate(i);
            });
        } else {
            for (std::int64_t i = 0; i < count; ++i)
                inflate(i);
        }

        if (!parallel) {
            const HRESULT hr = regionFromRectRange(out, data.get(), 0, count);
            data.reset();
            if (FAILED(hr)) {
                out.DeleteObject();
                return E_OUTOFMEMORY;
            }
        } else {
            std::int32_t parts = 0, perPart = 0;
            // partitionRows takes a 32-bit count, so the number is capped for it; partRanges below
            // still gets the full count.
            const std::int32_t items = count > INT_MAX ? INT_MAX : std::int32_t(count);
            SIMD::partitionRows(parts, perPart, items, SIMD::maxParts);
            std::int64_t begin[SIMD::maxParts], end[SIMD::maxParts];
            SIMD::Raster::partRanges(begin, end, parts, perPart, count);
            // Both lists get their full size before the threads start, so thread k touches only
            // element k and nothing is reallocated meanwhile.
            std::vector<CRgn> partRegions(static_cast<std::size_t>(parts));
            std::vector<HRESULT> results(std::size_t(parts), S_OK);
            SIMD::parallelFor(parts, [&](std::int32_t k) {
                results[std::size_t(k)] =
                    regionFromRectRange(partRegions[std::size_t(k)], data.get(), begin[k], end[k]);
            });
            // The parts all read this buffer, so it may go only after parallelFor has returned.
            data.reset();
            bool ok = true;
            for (const HRESULT hr : results)
                ok = ok && SUCCEEDED(hr);
            // CombineRgn needs an existing destination region, so the union starts from an empty
            // rectangle.
            ok = ok && out.CreateRectRgn(0, 0, 0, 0);
            // After a failed step ok stays false and the remaining parts are skipped.
            for (const CRgn& part : partRegions)
                if (ok && part.GetSafeHandle())
                    ok = out.CombineRgn(&out, &part, RGN_OR) != ERROR;
            if (!ok) {
                out.DeleteObject();
                return E_OUTOFMEMORY;
            }
        }

        if (!out.GetSafeHandle())
            return E_OUTOFMEMORY;
        CRgn clip;
        // A growth lying wholly outside the picture is no failure: the result is then an empty
        // region, which CombineRgn reports differently from ERROR.
        if (!clip.CreateRectRgn(0, 0, width, height) || out.CombineRgn(&out, &clip, RGN_AND) == ERROR) {
            out.DeleteObject();
            return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}

bool impl_GetRgnRects(CRgn& out, const SIMD::Raster::RegionRectBands& bands, QString& errorText)
{
    return ImageError::inErrorFrame(traceName, [&]() -> bool {
        // The line the layer's reports name as their place.
        constexpr int reportLine = 225;
        if (bands.empty())
            return false;
        struct Band {
            std::size_t index;
            std::uint64_t offset;
        };
        std::vector<Band> filled;
        std::uint64_t total = 0;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (bands[b].empty())
                continue;
            // The running total becomes the band's first slot. Band sizes 3, 0 and 2 give offsets
            // 0 and 3 and a total of 5; the empty band gets no entry.
            filled.push_back({b, total});
            total += bands[b].size();
        }
        if (total == 0)
            return false;
        // The header counts rectangles and their bytes in 32 bits.
        if (headerBytes + 16 * total > UINT32_MAX) {
            AddErrorMessage(errorText, long(E_OUTOFMEMORY), QString(), "RgnBase", reportLine, g_IDS_EXCEPTION,
                            QString(), false);
            return false;
        }
        const RegionDataPtr data(allocateRegionData(16 * total + 48));
        if (!data)
            AfxThrowMemoryException();
        // Turns true only at the end of the body below, so a throw on the way leaves the answer
        // false.
        bool made = false;
        RunInErrorLadder(errorText, {"RgnBase", reportLine, QString(), QString()}, [&] {
            RECT* slots = rectsOf(data.get());
            SIMD::parallelFor(std::int32_t(filled.size()), [&](std::int32_t k) {
                const Band& band = filled[std::size_t(k)];
                RECT* slot = slots + band.offset;
                // Each band writes from its own offset for exactly its own size, so the bands fill
                // the array side by side without overlap and keep their order.
                for (const auto& [key, r] : bands[band.index])
                    *slot++ = RECT{r.left, r.top, r.right, r.bottom};
            });
            data->rdh = RGNDATAHEADER{std::uint32_t(headerBytes), RDH_RECTANGLES, std::uint32_t(total),
                                      std::uint32_t(16 * total), RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
            // Emptied only after the copying, so an error thrown before this point leaves out with
            // its old region.
            out.DeleteObject();
            const HRGN region = ExtCreateRegion(nullptr, std::uint32_t(36 + 16 * total), data.get());
            if (!region)
                throw long(GetLastErrorResult());
            made = out.Attach(region);
        });
        return made;
    });
}

} // namespace Kestrova
