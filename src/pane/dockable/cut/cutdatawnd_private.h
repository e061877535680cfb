// What the cut list window's files share: the error site of its reports, the rows' line break, kept
// states and process-wide values.
#pragma once

#include "afx/dlg/list_ctrl.h"
#include "common/error/ladder.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace Kestrova::CutList {

// The error reports of all the list's files name the one source file.
inline const char* const sourceName = "src\\pane\\dockable\\cut\\cutdatawnd";
inline ErrorSite site(int line) { return {sourceName, line, {}, {}}; }

inline constexpr UINT selectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
inline const QString lineBreak = QStringLiteral("\r\n");

// Process-wide values of the list: one user-interface thread.
struct ListShared {
    int textLayout = -1;
    bool celKind = false;
    std::uint32_t patternColour = 0xFF000000u;
    QSize patternSize;
    bool rebuilding = false;
    QImage checker;
    QImage solid;
    QSize tileCorrection{0, 0};
};
ListShared& shared();

} // namespace Kestrova::CutList
