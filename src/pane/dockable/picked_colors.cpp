// The picked-colour rules of the eyedropper and checker panes.
#include "pane/dockable/picked_colors.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "frame_window/mainframe.h"
#include "lib/image/img_base.h"
#include "pane/dockable/color/colorpanel.h"

namespace Kestrova {

// Routes a picked colour by one flag, the transparent-colour mode: it selects the message, decides
// whether a pure colour may bypass the recent list, and sets the command's check mark.
UINT PickedColorMessage(bool transparentMode) { return transparentMode ? WM_BACKGROUND_COLOR : WM_PICKED_COLOR; }

void PostPickedColor(bool transparentMode, const SIMD::Bgr24u& colour, void (*via)(UINT, std::uint32_t))
{
    const UINT message = PickedColorMessage(transparentMode);
    // The top byte is cut off: 0xFF102030 goes out as 0x102030.
    const std::uint32_t value = colour.value & 0xFFFFFFu;
    if (via) {
        via(message, value);
        return;
    }
    // Posted, not sent: the picking view carries on before the main window handles the message.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd() != nullHwnd)
        app->m_pMainWnd->PostMessage(message, WPARAM(value), 0);
}

void ReceivePickedColor(CatchColors& colors, bool transparentMode, const SIMD::Bgr24u& colour)
{
    if (!transparentMode && IsPureColor(colour, transparentColor))
        colors.OnColorCaught(colour);
    else
        colors.CatchColor(colour, true);
}

void UpdateTransparentColorMode(CCmdUI* cmdUI, bool transparentMode)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(transparentMode ? 1 : 0);
}

} // namespace Kestrova
