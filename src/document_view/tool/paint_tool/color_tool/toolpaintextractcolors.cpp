#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"

namespace Kestrova {

SIMD::Rect PaintExtractColors::FindColorsRect(ImgBase32& image, const ColorSet& colours, const std::int32_t& width)
{
    SIMD::Rect changed;
    QString errorText;
    const bool ok = RunInErrorLadder(
        errorText,
        {"src\\document_view\\tool\\paint_tool\\color_tool\\toolpaintextractcolors", __LINE__, QString(), QString()},
        [&] { changed = image.ExtractColors(ToPixelColorSet(colours), width); });
    if (!ok) {
        theErrDlg.Append(6895, errorText);
        return SIMD::Rect();
    }
    return changed;
}

} // namespace Kestrova
