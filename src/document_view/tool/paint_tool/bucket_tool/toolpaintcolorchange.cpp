#include "document_view/tool/paint_tool/bucket_tool/toolpaintcolorchange.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "resource_ids.h"

#include <limits>

namespace Kestrova {

namespace {

constexpr const char* colorChangeSource = "src/document_view/tool/paint_tool/bucket_tool/toolpaintcolorchange";
constexpr int paintLine = 84;

} // namespace

ChangeColorCounts ChangeColorCountsOf(std::int32_t mode, std::int32_t pixels)
{
    const std::uint64_t n = std::uint64_t(std::int64_t(pixels));
    switch (mode) {
    case 1: return {n - 1, std::numeric_limits<std::uint64_t>::max()};
    case 2: return {0, n + 1};
    default: return {0, 0};
    }
}

PaintColorChange::PaintColorChange(D2DView* view, D2DViewData* viewData, CRgn* region)
    : PaintBucket(view, viewData, region)
{
    toolFlags |= 0x10;
    normalCursor = AfxLoadCursor(IDC_COLOR_CHANGE);
    alternateCursor = AfxLoadCursor(IDC_COLOR_CHANGE_PROTECTED);
}

PaintColorChange::~PaintColorChange() = default;

bool PaintColorChange::PaintRect(SIMD::Rect& rect)
{
    QString errorText;
    RunToolStep(errorText, currentSet(), colorChangeSource, paintLine, [&] {
        const Property::ToolOptionsSection& options = Property::theProp.toolOptions;
        const ChangeColorCounts counts =
            ChangeColorCountsOf(options.changeColorMode.get(), options.changeColorPixels.get());
        const SIMD::Point seed = SeedPoint();
        D2DViewBitmap& set = currentSet();
        if (!set.pasteMode) {
            const SIMD::Bgr24u fill = FillColor();
            // The key is read past the mask: the bucket's test has already
            // tested the seed against it.
            std::uint32_t key = 0;
            if (!set.image.GetColorAt(key, seed, -1) || key == fill.value)
                return;
            // The key is the clicked pixel's own value: a transparent pixel
            // is 0 even where no transparent colour is set and it reads as
            // black (whose value would change the opaque black pixels).
            std::uint32_t keyPixel = 0;
            set.image.GetPixelInMask(keyPixel, seed, -1);
            rect = set.image.ChangeColor(keyPixel, ToPixelColor(fill), counts.minCount, counts.maxCount);
        } else if (!penInverted) {
            std::uint32_t pasted = 0;
            if (set.workImage.GetColorAt(pasted, seed, -1) && pasted != transparentColor.value)
                rect = set.image.ChangeColorFrom(seed, set.workImage, counts.minCount, counts.maxCount);
        }
    });
    theErrDlg.Append(idOpPaintTool, errorText);
    return rect.isValid();
}

} // namespace Kestrova
