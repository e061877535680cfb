#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"

namespace Kestrova {

SIMD::Rect PaintReplaceColors::FindColorsRect(ImgBase32& image, const ReplaceTable& table)
{
    if (table.empty())
        return SIMD::Rect();
    SIMD::Rect changed;
    QString errorText;
    const bool ok = RunInErrorLadder(
        errorText,
        {"src\\document_view\\tool\\paint_tool\\color_tool\\toolpaintreplacecolors", __LINE__, QString(), QString()},
        [&] { changed = image.ReplaceColorMap(ToPixelColorMap(table)); });
    if (!ok) {
        theErrDlg.Append(6895, errorText);
        return SIMD::Rect();
    }
    return changed;
}

} // namespace Kestrova
