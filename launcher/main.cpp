// The launcher library, loaded and run by the executable celvane
// (start.cpp): chooses, checks and loads the module build for this
// processor, then runs the application object the module registered.
#include "launcher.h"
#include "sha256.h"
#include "signing_key.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "common/strings/string_table.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include "resource_ids.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

Kestrova::Launcher::Launcher* theLauncher = nullptr;
Kestrova::Launcher::DisplayProbe* theDisplayProbe = nullptr;

void FreeMainModule()
{
    if (theLauncher)
        theLauncher->FreeMainModule();
}

QtMessageHandler qtDefaultHandler = nullptr;

// The display can still go away between the probe and Qt's own connection:
// Qt then ends the process with a fatal message and an abort. That failure
// is told as an unreachable display is, with string 4314 and status 255.
void platformFailureHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool platform = message.contains(QLatin1String("platform plugin")) ||
                          message.contains(QLatin1String("could not connect to display"));
    if (type == QtFatalMsg && platform) {
        std::fprintf(stderr, "%s\n", Kestrova::to_CString1(IDS_NO_DISPLAY, message).toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(255);
    }
    if (qtDefaultHandler)
        qtDefaultHandler(type, context, message);
}

// Runs the start-up; without a loadable module the process ends with -1
// before any application code runs.
void StartLauncher()
{
    Kestrova::Launcher::Launcher::Environment env;
    env.publicKey = Kestrova::Launcher::signingPublicKey;
    theLauncher = new Kestrova::Launcher::Launcher(std::move(env));
    if (!theLauncher->RunLauncher())
        std::exit(-1);
    std::atexit(FreeMainModule);
    // Qt aborts when its window system cannot start: say why and fail
    // before the application is built.
    QString reason;
    theDisplayProbe = new Kestrova::Launcher::DisplayProbe;
    if (!theDisplayProbe->CanReachDisplay(reason)) {
        std::fprintf(stderr, "%s\n", Kestrova::to_CString1(IDS_NO_DISPLAY, reason).toLocal8Bit().constData());
        std::exit(-1);
    }
    // The probe's connection keeps the display from resetting until Qt has
    // made its own, which it has when the application object runs its
    // start-up routines.
    qAddPreRoutine([] { theDisplayProbe->Release(); });
    qtDefaultHandler = qInstallMessageHandler(platformFailureHandler);
    // The layer registers data bundles only when this checked manifest
    // lists them.
    std::vector<CheckedFile> files;
    for (const auto& [name, entry] : theLauncher->manifest().files)
        files.push_back({QString::fromStdString(name), qint64(entry.size),
                         QByteArray::fromHex(QByteArray::fromStdString(entry.sha256Hex))});
    AfxSetCheckedFiles(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(), std::move(files),
                       theLauncher->manifest().signTime);
    AfxSetCheckedFileDigest(&Kestrova::Launcher::Sha256);
}

} // namespace

// The entry start.cpp calls: the process's arguments.
extern "C" [[gnu::visibility("default")]] int CelvaneLauncherMain(int argc, char** argv)
{
    StartLauncher();
    return AfxWinMain(argc, argv);
}
