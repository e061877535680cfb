// libFuzzer target: the region data reader. Any bytes, with any size from 0
// to their length, must either make a region or be refused with EINVAL; a
// region made must export data that reads back to the same bytes, and its
// outline must close up.
#include "os/region/region.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The buffer is exactly the input, so reading past it is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    errno = 0;
    HRGN region = ExtCreateRegion(nullptr, std::uint32_t(size), reinterpret_cast<const RGNDATA*>(bytes.data()));
    if (!region) {
        if (errno != EINVAL && errno != ENOMEM)
            std::abort();
        return 0;
    }
    const std::uint32_t length = GetRegionData(region, 0, nullptr);
    std::vector<std::uint8_t> out(length);
    if (length < 32 || GetRegionData(region, length, reinterpret_cast<RGNDATA*>(out.data())) != length)
        std::abort();
    RGNDATAHEADER header;
    std::memcpy(&header, out.data(), sizeof header);
    if (header.dwSize != 32 || header.iType != 1 || length != 32 + 16 * header.nCount)
        std::abort();
    // Every rectangle lies inside the clamp range and has an area.
    for (std::uint32_t i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, out.data() + 32 + 16 * i, sizeof r);
        if (r.left >= r.right || r.top >= r.bottom || r.left < -regionLimit || r.right > regionLimit ||
            r.top < -regionLimit || r.bottom > regionLimit)
            std::abort();
    }
    HRGN back = ExtCreateRegion(nullptr, length, reinterpret_cast<const RGNDATA*>(out.data()));
    if (!back)
        std::abort();
    std::vector<std::uint8_t> again(length);
    if (GetRegionData(back, length, reinterpret_cast<RGNDATA*>(again.data())) != length || again != out)
        std::abort();
    if (CombineRgn(back, back, region, RGN_XOR) != NULLREGION)
        std::abort();
    std::vector<std::vector<POINT>> loops;
    if (!GetRgnOutline(region, loops))
        std::abort();
    for (const auto& loop : loops)
        if (loop.size() < 4 || loop.size() % 2 != 0)
            std::abort();
    DeleteObject(back);
    DeleteObject(region);
    return 0;
}
