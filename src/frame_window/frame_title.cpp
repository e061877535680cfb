#include "frame_window/frame_title.h"

#include "common/strings/string_table.h"

#include "resource_ids.h"
#include <QDir>

namespace Kestrova {

QString ComposeFrameTitle(const FrameTitleParts& parts)
{
    QString text;
    if (!parts.document.isEmpty()) {
        text = parts.document;
        if (parts.windowNumber > 0)
            text += QStringLiteral(":%1").arg(parts.windowNumber);
    }
    if (!parts.cutFolder.isEmpty()) {
        if (!text.isEmpty())
            text += frameTitleSeparator;
        QString folder = QDir::fromNativeSeparators(parts.cutFolder);
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        text += folder.mid(folder.lastIndexOf(u'/') + 1);
    }
    // An empty part adds neither itself nor a separator: with nothing in
    // front, the frame's title stands alone.
    if (!parts.titleText.isEmpty()) {
        if (!text.isEmpty())
            text += frameTitleSeparator;
        text += parts.titleText;
    }
    if (!text.isEmpty())
        text += QStringLiteral(" - ");
    text += parts.frameTitle;
    if (parts.recoveryPending) {
        // Loaded once and kept.
        static const QString notice = LoadStringToWstr(IDS_TITLE_RESTART_MANAGER_OFF);
        text += notice;
    }
    return text;
}

} // namespace Kestrova
