// The built icon bundle of the panel icon size, listed as a checked file of
// the program folder, so that a pane's sub-toolbar takes its images from it
// as the shipped program does.
#pragma once

#include "common/property/frame_settings.h"
#include "frame_window/icon_dll.h"

#include "afx/res/resources.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace BenchSupport {

// False when the bundle is not in the build's program folder.
inline bool listPanelBundle()
{
    Kestrova::Property::frameSettings().panelIconSize.set(0);
    const QString name = Kestrova::IconDLL::bundleName(Kestrova::IconDLL(0).iconSize);
    QFile file(QStringLiteral(CELVANE_BIN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR),
                       {{name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)}});
    Kestrova::IconDLL::resetForTests();
    return true;
}

} // namespace BenchSupport
