#include "d2d/d2dresource/d2dpath.h"

#include "common/error/ladder.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"

#include <cstdlib>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\d2d\\d2dresource\\d2dpath";

} // namespace

HRESULT RegionToRectList(RGNDATA*& list, const CRgn& region, QString& errorText)
{
    HRESULT result = E_FAIL;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        const int size = region.GetRegionData(nullptr, 0);
        if (size <= 0) {
            result = E_FAIL;
            return;
        }
        void* buffer = std::aligned_alloc(16, RectListBufferSize(std::size_t(size)));
        if (!buffer) {
            result = E_OUTOFMEMORY;
            return;
        }
        if (region.GetRegionData(static_cast<RGNDATA*>(buffer), size) != size) {
            std::free(buffer);
            result = E_OUTOFMEMORY;
            return;
        }
        list = static_cast<RGNDATA*>(buffer);
        result = S_OK;
    });
    return result;
}

void FreeRectList(RGNDATA*& list, QString& errorText)
{
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        std::free(list);
        list = nullptr;
    });
}

bool HasValidSelection(const ViewBitmap& bitmap)
{
    const HRGN region = bitmap.selection.GetSafeHandle();
    return region && bitmap.RegionBoundingRect(region).isValid();
}

void ImageContentRect(ViewBitmap& bitmap, SIMD::Rect& rect)
{
    rect = SIMD::Rect();
    if (!bitmap.HasBitmap())
        return;
    auto& source = bitmap.image.source();
    rect = SIMD::Raster::boundingRectOf(source, 0u, 0u, SIMD::Raster::RectList(source.rect()));
}

} // namespace Kestrova
