/*
 * Maps a virtual key and its modifier flags to an action with one stateless switch. Combinations
 * without a meaning give None, and the zoom keys ignore the modifiers.
 */
#include "document_view/view_keys.h"

#include "afx/wnd/input_keys.h"

namespace Kestrova::ViewKeys {

Action actionOf(UINT vk, bool shift, bool ctrl, bool lineOrPaint)
{
    switch (vk) {
    case VK_PRIOR:
    case VK_ADD:
    case VK_OEM_PLUS: return Action::ZoomIn;
    case VK_NEXT:
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return Action::ZoomOut;
    case VK_END:
        if (shift)
            return Action::None;
        return ctrl ? Action::FitHeight : Action::Zoom100;
    case VK_HOME:
        if (shift)
            return Action::None;
        return ctrl ? Action::FitWidth : Action::FitWindow;
    case VK_INSERT:
        if (shift && ctrl)
            return Action::None;
        // Other images take Insert only without modifiers; for line and paint images it needs
        // exactly one.
        if (!lineOrPaint)
            return shift || ctrl ? Action::None : Action::RegisterWindow;
        if (ctrl)
            return Action::Copy;
        return shift ? Action::Paste : Action::None;
    case VK_DELETE:
        // Ctrl is tested first, so Ctrl+Shift+Delete does nothing. Plain Delete ignores the image
        // kind.
        if (ctrl)
            return Action::None;
        if (shift)
            return lineOrPaint ? Action::Cut : Action::None;
        return Action::ClearRegisteredWindows;
    default: return Action::None;
    }
}

} // namespace Kestrova::ViewKeys
