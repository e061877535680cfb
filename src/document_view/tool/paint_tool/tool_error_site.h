// The catch ladder of a paint tool's step. Its site (the source file and
// line, with the image set's title and path as context) is built only for
// a report, so a step that does not fail (every move of a stroke) pays for
// no string.
#pragma once

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/toolobject.h"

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

// Runs body; a throw is reported once into the error window under 6895,
// with the image set's title and path when set is given. False when body
// threw.
template <class Body>
bool RunReportedStep(const D2DViewBitmap* set, const char* source, int line, Body&& body)
{
    QString text;
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ErrorLadder::reportCurrent(text, set ? ErrorSite{source, line, set->title, set->path.toQString()}
                                             : ErrorSite{source, line, QString(), QString()});
    }
    theErrDlg.Append(idOpPaintTool, text);
    return false;
}

} // namespace Kestrova
