// The built icon bundles (and the movie library beside them) as the
// launcher's checked manifest would list them, for tests that open IconDLL.
#pragma once

#include "afx/res/resources.h"
#include "frame_window/icon_dll.h"
#include "os/video/avi_writer.h"

#include <QCryptographicHash>
#include <QFile>

#include <initializer_list>
#include <vector>

namespace Kestrova::TestIcons {

// A built file of the program folder, by its name there.
inline CheckedFile listedFile(const QString& name)
{
    QFile file(QStringLiteral(CELVANE_BIN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {name, -1, {}};
    const QByteArray bytes = file.readAll();
    return {name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

inline CheckedFile listed(int size) { return listedFile(IconDLL::bundleName(size)); }

// Hands the layer a manifest that lists the bundles of these sizes and the
// movie library, so the frame's sheets make their movies as the program's.
inline void listBundles(std::initializer_list<int> sizes)
{
    std::vector<CheckedFile> files;
    for (int size : sizes)
        files.push_back(listed(size));
    files.push_back(listedFile(QLatin1String(OS::Video::aviCodecsLibrary)));
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR), std::move(files));
    IconDLL::resetForTests();
}

} // namespace Kestrova::TestIcons
