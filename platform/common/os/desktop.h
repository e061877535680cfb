// The desktop's services for common: opening an address or a file with the
// desktop's chosen program, and showing a file selected in the file manager.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace Kestrova::OS {

// Opens the address with the desktop (QDesktopServices); false when the
// desktop refused it.
bool openURL(const QUrl& url);
bool openURL(const QString& url);
// Opens a local file with the desktop's program for its type (no shell
// between: the path is handed over as a file address); false for an empty
// path or when the desktop refused it.
bool play(const QString& filePath);

// Asks the freedesktop file manager (org.freedesktop.FileManager1 on the
// session bus) to show the file selected; false when no such service
// answered.
bool showItemInFileManager(const QString& filePath);
// Shows a file selected in the file manager; without a file manager on the
// bus, or for a path that is no file, opens its folder (a folder path
// itself, a missing file's folder, else the home folder) with the desktop.
bool openFiler(const QString& filePath);

// Test hooks: what the desktop is asked to open goes to the hook in place
// of QDesktopServices (none: the desktop again); the file manager is
// looked for on the bus at that address (empty: the session bus).
using OpenUrlHook = std::function<bool(const QUrl& url)>;
OpenUrlHook setOpenUrlHook(OpenUrlHook hook);
void setFileManagerBusAddress(const QString& address);

} // namespace Kestrova::OS
