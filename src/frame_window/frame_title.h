// The main window's title: the active document's title (with ":<n>" for its
// window number) unless its child is maximised, the last element of the cut
// panel's folder, the settings' title text, " - " and the frame's own
// title, the parts joined by " ⯇ " (space, U+2BC7, space), and while the
// restart manager is still held back after start-up, its notice (string
// 5386).
#pragma once

#include <QString>

namespace Kestrova {

struct FrameTitleParts {
    QString document;     // empty: no document part
    int windowNumber = 0; // appended as ":%d" when positive
    QString cutFolder;    // the cut panel's folder, empty for none
    QString titleText;
    QString frameTitle;
    bool recoveryPending = false;
};

QString ComposeFrameTitle(const FrameTitleParts& parts);

// The separator of the title's parts.
inline const QString frameTitleSeparator = QStringLiteral(" \u2BC7 ");

} // namespace Kestrova
