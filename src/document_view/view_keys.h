// The image views' key table: what a WM_KEYDOWN key means with Shift and
// Ctrl held (Alt is not read), for a line or paint image or any other kind.
// A plain rule, so the whole table is tested without a window.
#pragma once

#include "afx/cmd/message_types.h"

namespace Kestrova::ViewKeys {

enum class Action {
    None,
    ZoomIn,
    ZoomOut,
    Zoom100,
    FitWidth,
    FitHeight,
    FitWindow,
    Copy,
    Cut,
    Paste,
    RegisterWindow,
    ClearRegisteredWindows,
};

Action actionOf(UINT vk, bool shift, bool ctrl, bool lineOrPaint);

} // namespace Kestrova::ViewKeys
