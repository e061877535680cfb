/*
 * Turns a click into one flood fill at the clicked pixel. A release within the drag threshold
 * starts PaintOnce; BeginPaint then tests the seed pixel and PaintRect fills from it. Both work
 * out the seed and the fill colour afresh through SeedPoint and FillColor, so the test and the
 * fill agree as long as the current point, pen state and paint setting stay the same between them.
 */
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* bucketSource = "src/document_view/tool/paint_tool/bucket_tool/toolpaintbucket";
// Passed to RunToolStep as the line of each step's error site; being fixed numbers, they do not
// follow edits to this file.
constexpr int testLine = 71;
constexpr int fillLine = 96;

} // namespace

PaintBucket::PaintBucket(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintObject(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_BUCKET);
    alternateCursor = AfxLoadCursor(IDC_BUCKET_PROTECTED);
}

PaintBucket::~PaintBucket() = default;

void PaintBucket::OnLButtonUp()
{
    // A release as far as the drag threshold from its press is a drag.
    if (IsBeyondDragThreshold())
        return;
    PaintOnce();
}

SIMD::Point PaintBucket::SeedPoint() const
{
    // The casts drop the fraction: 12.9 becomes 12, and -0.4 becomes 0.
    return SIMD::Point(std::int32_t(currentImagePoint.x()), std::int32_t(currentImagePoint.y()));
}

SIMD::Bgr24u PaintBucket::FillColor() const
{
    return penInverted ? transparentColor : Property::theProp.toolOptions.paint.get();
}

bool PaintBucket::BeginPaint()
{
    bool accepted = false;
    QString errorText;
    const bool ok = RunToolStep(errorText, currentSet(), bucketSource, testLine, [&] {
        const SIMD::Point seed = SeedPoint();
        D2DViewBitmap& set = currentSet();
        // GetColorAt gives a colour value, so it is compared with FillColor().value and not with
        // the ToPixelColor form that the fill writes. Clicking red with red paint is refused, as
        // is clicking a transparent pixel of the pasted image.
        std::uint32_t colour = 0;
        // A seed outside the image or masked off cannot be read.
        if (set.pasteMode)
            accepted = set.workImage.GetColorAt(colour, seed, -2) && colour != transparentColor.value;
        else
            accepted = set.image.GetColorAt(colour, seed, -2) && colour != FillColor().value;
    });
    theErrDlg.Append(idOpPaintTool, errorText);
    // A failed test is reported, not refused: it does not beep.
    if (ok && !accepted)
        RefusalBeep();
    return accepted;
}

bool PaintBucket::PaintRect(SIMD::Rect& rect)
{
    QString errorText;
    RunToolStep(errorText, currentSet(), bucketSource, fillLine, [&] {
        const SIMD::Point seed = SeedPoint();
        D2DViewBitmap& set = currentSet();
        // While pasting with the pen inverted neither branch runs, and rect keeps the value the
        // caller passed in.
        if (!set.pasteMode)
            rect = set.image.BucketFill(seed, ToPixelColor(FillColor()));
        else if (!penInverted)
            rect = set.image.BucketFillFrom(seed, set.workImage.image);
    });
    theErrDlg.Append(idOpPaintTool, errorText);
    return rect.isValid();
}

} // namespace Kestrova
