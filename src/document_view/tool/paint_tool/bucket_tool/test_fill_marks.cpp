#include "document_view/tool/paint_tool/bucket_tool/test_fill_marks.h"

#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

namespace Kestrova {

namespace {

constexpr std::uint32_t markValue = 0xFFFFFFFFu;

} // namespace

SIMD::Rect TestFillMarks::Mark(const ImgBase32& image, const SIMD::Point& seed)
{
    const auto& edit = image.image.source();
    if (!edit.isValid())
        return SIMD::Rect();
    const SIMD::Size size(edit.width(), edit.height());
    if (!work_.source().isValid() || work_.source().width() != size.width() ||
        work_.source().height() != size.height()) {
        work_.release();
        marked_ = SIMD::Rect();
        work_.create(size);
        SIMD::Raster::fillPlain(work_.source(), 0, SIMD::Raster::RectList(work_.source().rect()));
    }
    // The boundary is the fill's: a mask without a buffer bounds nothing.
    marked_ = SIMD::Raster::solidFillIntoWhere(work_.source(), seed, markValue, edit, image.mask.source());
    return marked_;
}

SIMD::Rect TestFillMarks::Restore(ImgBase32& image, const std::uint32_t& fillValue, const std::uint32_t& restoreValue)
{
    SIMD::Rect restored;
    if (!marked_.isValid())
        return restored;
    auto& edit = image.image.source();
    if (edit.isValid() && edit.rect() == work_.source().rect()) {
        // The work image is the mask: only marked pixels are written, and of
        // those only the ones the fill's value still holds.
        restored = SIMD::Raster::replaceColorInMask(edit, fillValue, restoreValue, SIMD::Raster::RectList(marked_),
                                                    work_.source());
        if (restored.isValid())
            image.image.changed() = true;
    }
    Drop();
    return restored;
}

void TestFillMarks::Drop()
{
    if (marked_.isValid() && work_.source().isValid())
        SIMD::Raster::fillPlain(work_.source(), 0, SIMD::Raster::RectList(marked_));
    marked_ = SIMD::Rect();
}

} // namespace Kestrova
