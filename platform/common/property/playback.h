// The playback settings of theProp (the program that plays a time sheet's
// movie) and play, which starts a player on a file: detached, the file as
// its one argument, never through a shell; without a player, the desktop's
// program for the file's type.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/section.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Kestrova::Property {

class PlaybackSection : public Section {
public:
    PlaybackSection();
    // The movie player and the player of a job's end sound; empty for none.
    DataT<fos::wpath_class> aviPlayerApp{this, QStringLiteral("aviPlayerApp"), fos::wpath_class()};
    DataT<fos::wpath_class> soundPlayerApp{this, QStringLiteral("soundPlayerApp"), fos::wpath_class()};
};

// Starts program detached with the arguments; true when it started.
using DetachedLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Installs the launcher (tests record the calls; none: QProcess's detached
// start); answers the one before.
DetachedLauncher SetDetachedLauncher(DetachedLauncher launcher);

// Plays file with the player the setting names; an empty setting opens
// the file with the desktop's program for its type (OS::play). A setting
// that names no executable file shows a message (4301, with the setting's
// path) and starts nothing; so does a desktop that takes no file of the
// type (4301 with the file). True when the player started or the desktop
// took the file.
bool play(const DataT<fos::wpath_class>& player, const fos::wpath_class& file);

} // namespace Kestrova::Property
