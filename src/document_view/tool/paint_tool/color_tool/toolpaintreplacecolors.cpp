/*
 * Replaces colours in an image through a table and reports the rectangle that changed. PaintRect
 * applies the static FindColorsRect to the tool's edit image, and an empty result means there was
 * no change to record.
 */
#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"

#include "afx/res/resources.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* replaceSource = "src\\document_view\\tool\\paint_tool\\color_tool\\toolpaintreplacecolors";

} // namespace

PaintReplaceColors::PaintReplaceColors(D2DView* view, D2DViewData* viewData, CRgn* region, const ReplaceTable& table)
    : PaintObject(view, viewData, region), table_(table)
{
    normalCursor = AfxLoadCursor(IDC_LINE_TRANSFER_BUCKET);
    alternateCursor = AfxLoadCursor(IDC_LINE_TRANSFER_BUCKET_PROTECTED);
}

PaintReplaceColors::~PaintReplaceColors() = default;

SIMD::Rect PaintReplaceColors::FindColorsRect(ImgBase32& image, const ReplaceTable& table)
{
    // An empty table returns before any step is run or any table converted.
    if (table.empty())
        return SIMD::Rect();
    SIMD::Rect changed;
    // The pixel table is a temporary built inside the step, so a failed conversion is reported
    // too.
    if (!RunReportedStep(nullptr, replaceSource, __LINE__,
                         [&] { changed = image.ReplaceColorMap(ToPixelColorMap(table)); }))
        return SIMD::Rect();
    return changed;
}

bool PaintReplaceColors::PaintRect(SIMD::Rect& changed)
{
    changed = SIMD::Rect();
    // FindColorsRect reports its own failure and answers an empty rectangle, which makes this
    // method return false.
    RunReportedStep(&currentSet(), replaceSource, __LINE__, [&] { changed = FindColorsRect(*image, table_); });
    return changed.isValid();
}

} // namespace Kestrova
