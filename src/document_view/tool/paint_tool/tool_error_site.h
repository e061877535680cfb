// The catch ladder of a paint tool's step. Its site (the source file and
// line, with the image set's title and path as context) is built only for
// a report, so a step that does not fail (every move of a stroke) pays for
// no string.
#pragma once

#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dviewbitmap.h"

#include <utility>

namespace Kestrova {

// Runs body; a throw is reported into text. False when body threw.
template <class Body>
bool RunToolStep(QString& text, const D2DViewBitmap& set, const char* source, int line, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ErrorLadder::reportCurrent(text, {source, line, set.title, set.path.toQString()});
        return false;
    }
}

} // namespace Kestrova
