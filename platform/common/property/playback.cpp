/*
 * Starts a player by one of three ways: the desktop when the setting is empty, else the installed
 * launcher, else QProcess. A refusal by the desktop or a setting that fails the file check shows a
 * message; a failed detached start only returns false.
 */
#include "common/property/playback.h"

#include "common/error/message_box.h"
#include "common/os/desktop.h"
#include "common/strings/string_table.h"

#include <QFileInfo>
#include <QProcess>

namespace Kestrova::Property {

namespace {

DetachedLauncher& launcher()
{
    static DetachedLauncher current;
    return current;
}

} // namespace

PlaybackSection::PlaybackSection() : Section(QStringLiteral("Celvane/Playback")) {}

DetachedLauncher SetDetachedLauncher(DetachedLauncher next)
{
    // The moved-from function is left unspecified, so the next line must assign it before anyone
    // tests or calls it.
    DetachedLauncher previous = std::move(launcher());
    launcher() = std::move(next);
    return previous;
}

bool play(const DataT<fos::wpath_class>& player, const fos::wpath_class& file)
{
    const QString program = player.get().toQString();
    if (program.isEmpty()) {
        if (OS::play(file.toQString()))
            return true;
        // No program of the desktop takes the file either: say so, with the
        // file, which is written and stays.
        ShowMessageBox(LoadStringToWstr(4301).arg(file.toQString()), MB_OK, boxIconForType, MessageBoxPos_CenterActive,
                       QPoint(0, 0));
        return false;
    }
    const QFileInfo info(program);
    // Checked before the launcher is chosen, so an installed launcher is also called only for an
    // existing executable file.
    if (!info.isFile() || !info.isExecutable()) {
        ShowMessageBox(LoadStringToWstr(4301).arg(program), MB_OK, boxIconForType, MessageBoxPos_CenterActive,
                       QPoint(0, 0));
        return false;
    }
    const QStringList arguments{file.toQString()};
    if (launcher())
        return launcher()(info.absoluteFilePath(), arguments);
    return QProcess::startDetached(info.absoluteFilePath(), arguments);
}

} // namespace Kestrova::Property
