// The catch-ladder site of a paint tool's step: its source file and line,
// with the image set's title and path as context.
#pragma once

#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dviewbitmap.h"

namespace Kestrova {

inline ErrorSite ToolErrorSite(const D2DViewBitmap& set, const char* source, int line)
{
    return {source, line, set.title, set.path.toQString()};
}

} // namespace Kestrova
