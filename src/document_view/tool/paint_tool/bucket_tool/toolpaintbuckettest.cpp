#include "document_view/tool/paint_tool/bucket_tool/toolpaintbuckettest.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"

namespace Kestrova {

namespace {

constexpr const char* bucketTestSource = "src/document_view/tool/paint_tool/bucket_tool/toolpaintbuckettest";
constexpr int testLine = 59;
constexpr int fillLine = 86;

// The raw pixel at point, 0 outside the image.
std::uint32_t rawPixelAt(const ImgBase32& image, const SIMD::Point& point)
{
    std::uint32_t pixel = 0;
    if (!image.GetPixelInMask(pixel, point, -1))
        return 0;
    return pixel;
}

} // namespace

PaintBucketTest::PaintBucketTest(D2DView* view, D2DViewData* viewData, CRgn* region)
    : PaintBucket(view, viewData, region)
{
}

PaintBucketTest::~PaintBucketTest() = default;

bool PaintBucketTest::BeginPaint()
{
    bool refused = false;
    QString errorText;
    const bool ok = RunToolStep(errorText, currentSet(), bucketTestSource, testLine,
                                [&] { refused = rawPixelAt(currentSet().image, SeedPoint()) == testColor; });
    theErrDlg.Append(idOpPaintTool, errorText);
    if (refused)
        RefusalBeep();
    return ok && !refused;
}

bool PaintBucketTest::PaintRect(SIMD::Rect& rect)
{
    QString errorText;
    RunToolStep(errorText, currentSet(), bucketTestSource, fillLine, [&] {
        ImgBase32& image = currentSet().image;
        // Only the pixels the last test fill wrote (also one cut short by a
        // failure), and of those only the ones still grey, take their colour
        // back; the views are redisplayed whole after the step, so the
        // restored area needs no report.
        marks_.Restore(image, testColor, savedColor_);
        previousTestRect_ = SIMD::Rect();
        const SIMD::Point seed = SeedPoint();
        savedColor_ = rawPixelAt(image, seed);
        marks_.Mark(image, seed);
        rect = image.BucketFill(seed, testColor);
        previousTestRect_ = rect;
    });
    theErrDlg.Append(idOpPaintTool, errorText);
    return rect.isValid();
}

} // namespace Kestrova
