#include "document_view/tool/paint_tool/color_tool/toolpaintcolorrgn.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* colorRgnSource = "src/document_view/tool/paint_tool/color_tool/toolpaintcolorrgn";
constexpr int paintLine = 94;
constexpr SIMD::Bgr24u white(0x00FFFFFFu);

bool holdsRegion(const CRgn& region) { return region.GetSafeHandle() != nullptr; }

// Adds part to into (a copy when into holds none); false when that fails.
bool unite(CRgn& into, const CRgn& part)
{
    if (!holdsRegion(part))
        return true;
    if (!holdsRegion(into)) {
        if (!into.CreateRectRgn(0, 0, 0, 0))
            return false;
        return into.CopyRgn(&part) != ERROR;
    }
    return into.CombineRgn(&into, &part, RGN_OR) != ERROR;
}

} // namespace

PaintColorRgn::PaintColorRgn(D2DView* view, D2DViewData* viewData, CRgn* region, const SIMD::Bgr24u& lineColor,
                             const SIMD::Bgr24u& eraseColor)
    : PaintObject(view, viewData, region), lineColor_(lineColor), eraseColor_(eraseColor)
{
    toolFlags |= 0x01;
    normalCursor = AfxLoadCursor(IDC_LINE_TRANSFER_BUCKET);
    alternateCursor = AfxLoadCursor(IDC_LINE_TRANSFER_BUCKET_PROTECTED);
}

PaintColorRgn::~PaintColorRgn() = default;

bool PaintColorRgn::PaintRegion(CRgn& region)
{
    QString errorText;
    RunToolStep(errorText, currentSet(), colorRgnSource, paintLine, [&] {
        ViewBitmap& image = currentSet().image;
        if (lineColor_ == white || eraseColor_ == white) {
            // The selected pixels take the paint colour; the selection stays.
            if (!HasValidSelection(image) || !image.GetSelectionRegion(region, false))
                return;
            image.FillRegion(region, ToPixelColor(Property::theProp.toolOptions.paint.get()));
            return;
        }
        if (HasValidSelection(image)) {
            paintedColors[0] = lineColor_;
            if (!image.GetSelectionRegion(region, false))
                return;
            image.FillRegion(region, ToPixelColor(lineColor_));
        }
        if (lineColor_ != eraseColor_) {
            // The selection now holds line-colour pixels only (but for any
            // the mask held back): by exclusive or with every pixel of the
            // line colour it becomes the line-colour pixels outside it.
            image.SelectRegionExcept(ToPixelColor(lineColor_), RegionExclusiveOr);
            if (HasValidSelection(image)) {
                paintedColors[1] = eraseColor_;
                CRgn erased;
                if (image.GetSelectionRegion(erased, false) && unite(region, erased))
                    image.FillRegion(erased, ToPixelColor(eraseColor_));
            }
        }
        image.ClearSelection();
    });
    theErrDlg.Append(idOpPaintTool, errorText);
    // True with whatever was filled, also when a later step failed: the
    // region then becomes the operation's undo step.
    return holdsRegion(region);
}

} // namespace Kestrova
