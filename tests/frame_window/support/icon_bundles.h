// The built icon bundles as the launcher's checked manifest would list
// them, for tests that open IconDLL.
#pragma once

#include "afx/res/resources.h"
#include "frame_window/icon_dll.h"

#include <QCryptographicHash>
#include <QFile>

#include <initializer_list>
#include <vector>

namespace Kestrova::TestIcons {

inline CheckedFile listed(int size)
{
    const QString name = IconDLL::bundleName(size);
    QFile file(QStringLiteral(CELVANE_BIN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {name, -1, {}};
    const QByteArray bytes = file.readAll();
    return {name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

// Hands the layer a manifest that lists the bundles of these sizes.
inline void listBundles(std::initializer_list<int> sizes)
{
    std::vector<CheckedFile> files;
    for (int size : sizes)
        files.push_back(listed(size));
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR), std::move(files));
    IconDLL::resetForTests();
}

} // namespace Kestrova::TestIcons
