/*
 * Runs a colour extraction over an image and reports the rectangle that changed. PaintRect is the
 * tool's way in and hands its edit image to the static FindColorsRect, which can also be called
 * without a tool.
 */
#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"

#include "afx/res/resources.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* extractSource = "src\\document_view\\tool\\paint_tool\\color_tool\\toolpaintextractcolors";

} // namespace

// Both colours and width are held by reference, so the caller's objects must outlive the tool, and
// a temporary must not be passed for either.
PaintExtractColors::PaintExtractColors(D2DView* view, D2DViewData* viewData, CRgn* region, const ColorSet& colours,
                                       const std::int32_t& width)
    : PaintObject(view, viewData, region), colours_(colours), width_(width)
{
    normalCursor = AfxLoadCursor(IDC_LINE_TRANSFER_BUCKET);
    alternateCursor = AfxLoadCursor(IDC_LINE_TRANSFER_BUCKET_PROTECTED);
}

PaintExtractColors::~PaintExtractColors() = default;

SIMD::Rect PaintExtractColors::FindColorsRect(ImgBase32& image, const ColorSet& colours, const std::int32_t& width)
{
    SIMD::Rect changed;
    // The set is converted inside the step, so a failure there is reported like one in the
    // extraction itself.
    if (!RunReportedStep(nullptr, extractSource, __LINE__,
                         [&] { changed = image.ExtractColors(ToPixelColorSet(colours), width); }))
        return SIMD::Rect();
    return changed;
}

bool PaintExtractColors::PaintRect(SIMD::Rect& changed)
{
    // Cleared first so that a failed step leaves an empty rectangle and the method answers false.
    changed = SIMD::Rect();
    RunReportedStep(&currentSet(), extractSource, __LINE__, [&] {
        const std::int32_t width = width_; // the caller's value at paint time
        changed = FindColorsRect(*image, colours_, width);
    });
    return changed.isValid();
}

} // namespace Kestrova
