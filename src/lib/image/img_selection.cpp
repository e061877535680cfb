// The image wrapper's selection: combining regions into it, whole-image
// selection, inversion, growth and shrink, hand-out, regions built from the
// image's pixels, and the bounding Rect of a region. Every change of the
// selection ends with a rebuild of the mask over the image.
#include "lib/image/img_base.h"

#include "lib/image/image_error.h"

#include <climits>

namespace Kestrova {

namespace {

constexpr const char* frameName = "ImgBase";

using SIMD::Raster::RegionRectBands;

int clampedEnd(std::int32_t inclusive) { return inclusive == INT_MAX ? INT_MAX : inclusive + 1; }

} // namespace

#define IMG_BASE_TEMPLATE template <class Image, class Pixel, class MaskImage, class MaskPixel>
#define IMG_BASE ImgBase<Image, Pixel, MaskImage, MaskPixel>

IMG_BASE_TEMPLATE
bool IMG_BASE::CombineSelection(const CRgn& region, const RegionCombineMode& mode)
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap())
            return false;
        const bool given = region.GetSafeHandle() != nullptr;
        if (given && region.GetSafeHandle() == selection.GetSafeHandle())
            return false;
        const bool existed = selection.GetSafeHandle() != nullptr;
        constexpr int unchanged = COMPLEXREGION;
        // A selection made empty here so that it can take a combination;
        // failing to make it is silent, as the combination then fails.
        const auto startEmpty = [&] { return existed || selection.CreateRectRgn(0, 0, 0, 0); };
        const auto combine = [&](const CRgn* first, const CRgn* second, int how) {
            return startEmpty() ? selection.CombineRgn(first, second, how) : ERROR;
        };
        int result = unchanged;
        switch (mode) {
        case RegionIntersect:
            result = !given ? NULLREGION : existed ? selection.CombineRgn(&selection, &region, RGN_AND) : unchanged;
            break;
        case RegionReplace: result = given ? combine(&region, nullptr, RGN_COPY) : NULLREGION; break;
        case RegionNewMinusOld: result = given ? combine(&region, &selection, RGN_DIFF) : NULLREGION; break;
        case RegionOldMinusNew:
            result = given && existed ? selection.CombineRgn(&selection, &region, RGN_DIFF) : unchanged;
            break;
        case RegionUnion: result = given ? combine(&selection, &region, RGN_OR) : unchanged; break;
        case RegionExclusiveOr: result = given ? combine(&selection, &region, RGN_XOR) : unchanged; break;
        case RegionWholeMinusNew:
            selection.DeleteObject();
            if (!selection.CreateRectRgn(0, 0, image.source().width(), image.source().height()))
                result = ERROR;
            else if (given)
                result = selection.CombineRgn(&selection, &region, RGN_DIFF);
            break;
        default: break;
        }
        if (result == ERROR) {
            // A selection made empty for the combination is not kept.
            if (!existed)
                selection.DeleteObject();
            return false;
        }
        if (result == NULLREGION) {
            selection.DeleteObject();
        } else if (selection.GetSafeHandle()) {
            RECT box{0, 0, 0, 0};
            const int boxResult = selection.GetRgnBox(&box);
            if (boxResult == ERROR || boxResult == NULLREGION || IsRectEmpty(&box))
                selection.DeleteObject();
        }
        UpdateMask(imageRect());
        return selection.GetSafeHandle() != nullptr;
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::ClearSelection()
{
    ImageError::inErrorFrame(frameName, [&] {
        if (Regions::deleteRegion(selection))
            UpdateMask(imageRect());
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::SelectAll() requires is32
{
    ImageError::inErrorFrame(frameName, [&] {
        const bool deleted = selection.DeleteObject();
        const bool valid = HasBitmap();
        if (valid)
            selection.CreateRectRgn(0, 0, image.source().width(), image.source().height());
        if (deleted || valid)
            UpdateMask(imageRect());
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::InvertSelection() requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap())
            return false;
        const std::int32_t width = image.source().width(), height = image.source().height();
        if (selection.GetSafeHandle()) {
            CRgn whole;
            if (!whole.CreateRectRgn(0, 0, width, height))
                ImageError::throwLastErrorFailure("!CreateRectRgn - 1");
            const int result = selection.CombineRgn(&selection, &whole, RGN_XOR);
            if (result == ERROR)
                return false;
            if (result == NULLREGION)
                selection.DeleteObject();
        } else if (!selection.CreateRectRgn(0, 0, width, height)) {
            ImageError::throwLastErrorFailure("!CreateRectRgn - 2");
        }
        UpdateMask(imageRect());
        return true;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GrowSelection(const std::int32_t& distance) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap() || !selection.GetSafeHandle())
            return false;
        const bool grown = ExpandRegion(selection, distance, image.source().width(), image.source().height(),
                                        image.source().parallelFlag());
        UpdateMask(imageRect());
        return grown;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::ShrinkSelection(const std::int32_t& distance) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap() || !selection.GetSafeHandle())
            return false;
        const bool shrunk = ShrinkRegion(selection, distance, image.source().width(), image.source().height(),
                                         image.source().parallelFlag());
        UpdateMask(imageRect());
        return shrunk;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetSelectionRegion(CRgn& out, const bool& move) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap() || !selection.GetSafeHandle())
            return false;
        out.DeleteObject();
        if (move) {
            out.Attach(selection.Detach());
            UpdateMask(imageRect());
            return true;
        }
        if (!out.CreateRectRgn(0, 0, 0, 0))
            ImageError::throwLastErrorFailure("!CreateRectRgn - 1");
        const int result = out.CopyRgn(&selection);
        if (result == ERROR) {
            out.DeleteObject();
            return false;
        }
        if (result == NULLREGION)
            out.DeleteObject();
        return true;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::SelectRect(const SIMD::Rect& rect, const RegionCombineMode& mode) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        CRgn made;
        if (!made.CreateRectRgn(rect.left(), rect.top(), clampedEnd(rect.right()), clampedEnd(rect.bottom())))
            return false;
        return CombineSelection(made, mode);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::SelectRegionExcept(const Pixel& value, const RegionCombineMode& mode) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        CRgn made;
        return GetRegionExcept(made, value, false) && CombineSelection(made, mode);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::SelectFloodRegion(const SIMD::Point& point, const RegionCombineMode& mode) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        CRgn made;
        return GetFloodRegion(made, point) && CombineSelection(made, mode);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::SelectColorsRegion(const ColorSet& colors, const RegionCombineMode& mode) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        CRgn made;
        return GetColorsRegion(made, colors, false) && CombineSelection(made, mode);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::regionFromBands(CRgn& out, const RegionRectBands& bands) requires is32
{
    QString errorText;
    const bool made = impl_GetRgnRects(out, bands, errorText);
    if (!errorText.isEmpty())
        ImageError::throwImageFailure(errorText, "!impl_GetRgnRects");
    return made;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetRegionExcept(CRgn& out, const Pixel& value, const bool& differ) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap())
            return false;
        RegionRectBands bands;
        const bool listed = differ ? SIMD::Raster::regionRectsExcept(bands, image.source(), value, SIMD::Rect())
                                   : SIMD::Raster::regionRectsEqual(bands, image.source(), value, SIMD::Rect());
        return listed && regionFromBands(out, bands);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetFloodRegion(CRgn& out, const SIMD::Point& point) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap() || !image.source().containsPoint(point))
            return false;
        RegionRectBands bands;
        return SIMD::Raster::fillRegionRects(bands, image.source(), point, SIMD::Rect()) && regionFromBands(out, bands);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetColorsRegion(CRgn& out, const ColorSet& colors, const bool& differ) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap())
            return false;
        // One listing per colour, its bands appended after the others', so
        // that rectangles of different colours never share a map entry.
        RegionRectBands all;
        for (const Pixel& color : colors) {
            RegionRectBands bands;
            const bool listed = differ ? SIMD::Raster::regionRectsExcept(bands, image.source(), color, SIMD::Rect())
                                       : SIMD::Raster::regionRectsEqual(bands, image.source(), color, SIMD::Rect());
            if (listed)
                for (auto& band : bands)
                    all.push_back(std::move(band));
        }
        return regionFromBands(out, all);
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetMaskRegion(CRgn& out, const bool& set) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!HasBitmap() || !mask.source().isValid())
            return false;
        RegionRectBands bands;
        const bool listed = set ? SIMD::Raster::regionRectsExcept(bands, mask.source(), 0, SIMD::Rect())
                                : SIMD::Raster::regionRectsEqual(bands, mask.source(), 0, SIMD::Rect());
        return listed && regionFromBands(out, bands);
    });
}

IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::RegionBoundingRect(const HRGN& region) const requires is32
{
    if (!region)
        return SIMD::Rect();
    RECT box{0, 0, 0, 0};
    if (::GetRgnBox(region, &box) == NULLREGION)
        return SIMD::Rect();
    return SIMD::Rect(box.left, box.top, box.right - 1, box.bottom - 1);
}

#define IMG_BASE32 ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>
#define IMG_BASE8 ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>

template bool IMG_BASE8::CombineSelection(const CRgn&, const RegionCombineMode&);
template void IMG_BASE8::ClearSelection();
template bool IMG_BASE32::CombineSelection(const CRgn&, const RegionCombineMode&);
template void IMG_BASE32::ClearSelection();
template void IMG_BASE32::SelectAll();
template bool IMG_BASE32::InvertSelection();
template bool IMG_BASE32::GrowSelection(const std::int32_t&);
template bool IMG_BASE32::ShrinkSelection(const std::int32_t&);
template bool IMG_BASE32::GetSelectionRegion(CRgn&, const bool&);
template bool IMG_BASE32::SelectRect(const SIMD::Rect&, const RegionCombineMode&);
template bool IMG_BASE32::SelectRegionExcept(const std::uint32_t&, const RegionCombineMode&);
template bool IMG_BASE32::SelectFloodRegion(const SIMD::Point&, const RegionCombineMode&);
template bool IMG_BASE32::SelectColorsRegion(const ColorSet&, const RegionCombineMode&);
template bool IMG_BASE32::GetRegionExcept(CRgn&, const std::uint32_t&, const bool&);
template bool IMG_BASE32::GetFloodRegion(CRgn&, const SIMD::Point&);
template bool IMG_BASE32::GetColorsRegion(CRgn&, const ColorSet&, const bool&);
template bool IMG_BASE32::GetMaskRegion(CRgn&, const bool&);
template SIMD::Rect IMG_BASE32::RegionBoundingRect(const HRGN&) const;
template bool IMG_BASE32::regionFromBands(CRgn&, const RegionRectBands&);

// ---- Growth and shrink of any region ----

bool ExpandRegion(CRgn& region, const std::int32_t& distance, const std::int32_t& width, const std::int32_t& height,
                  const bool& parallel)
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!region.GetSafeHandle())
            return false;
        CRgn grown;
        const HRESULT hr = impl_GetExpandRgnData(grown, region, distance, width, height, parallel);
        if (FAILED(hr))
            ImageError::throwResultFailure(hr, "impl_GetExpandRgnData");
        region.DeleteObject();
        return region.Attach(grown.Detach());
    });
}

bool ShrinkRegion(CRgn& region, const std::int32_t& distance, const std::int32_t& width, const std::int32_t& height,
                  const bool& parallel)
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        if (!region.GetSafeHandle())
            return false;
        // The result is built aside; the region is replaced only once it is
        // known, so every failure leaves it as it was.
        CRgn unselected;
        if (!unselected.CreateRectRgn(0, 0, width, height))
            ImageError::throwLastErrorFailure("!CreateRectRgn - 1");
        const int rest = unselected.CombineRgn(&unselected, &region, RGN_XOR);
        if (rest == ERROR)
            return false;
        if (rest == NULLREGION) {
            // The whole image: its inner rectangle, while one is left.
            const std::int64_t twice = 2 * std::int64_t(distance);
            if (twice < width && twice < height) {
                CRgn inner;
                if (!inner.CreateRectRgn(distance, distance, width - distance, height - distance))
                    ImageError::throwLastErrorFailure("!CreateRectRgn - 2");
                region = std::move(inner);
            } else {
                region.DeleteObject();
            }
            return true;
        }
        CRgn grown;
        const HRESULT hr = impl_GetExpandRgnData(grown, unselected, distance, width, height, parallel);
        if (FAILED(hr))
            ImageError::throwResultFailure(hr, "!impl_GetExpandRgnData");
        CRgn whole;
        if (!whole.CreateRectRgn(0, 0, width, height))
            ImageError::throwLastErrorFailure("!CreateRectRgn - 3");
        const int kept = grown.CombineRgn(&grown, &whole, RGN_XOR);
        if (kept == ERROR)
            return false;
        if (kept == NULLREGION)
            region.DeleteObject();
        else
            region = std::move(grown);
        return true;
    });
}

} // namespace Kestrova
