// The application's shell calls: a file shown in the file manager, a path
// or address opened with the desktop's program, an external program started
// on a file. Each beeps and answers false when the work cannot be done.
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "common/os/desktop.h"
#include "common/os/system.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\CelvaneWin32";

bool isRegularFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Runs one shell call in the error ladder; a failure or a report beeps.
template <class Body>
bool shellCall(int line, Body&& body)
{
    bool done = false;
    if (!RunInErrorLadderBox({sourceName, line, {}, {}}, [&] { done = body(); }))
        done = false;
    if (!done)
        OS::playBeep();
    return done;
}

// The options split by the shell's word rules, without a shell; the file is
// one argument whatever it holds, so a quote in its name cannot add
// arguments.
QStringList externalProgramArguments(const QString& options, const QString& filePath)
{
    QStringList arguments = QProcess::splitCommand(options);
    if (isRegularFile(filePath))
        arguments.push_back(filePath);
    return arguments;
}

} // namespace

bool CCelvaneApp::RunExternalProgram(const QString& program, const QString& options, const QString& filePath,
                                     bool ownedByMainWindow)
{
    // A detached process has no owner window on this desktop.
    Q_UNUSED(ownedByMainWindow);
    return shellCall(__LINE__, [&] {
        if (!isRegularFile(program))
            return false;
        return StartDetachedProcess(program, externalProgramArguments(options, filePath));
    });
}

bool CCelvaneApp::OpenWithShell(const QString& pathOrUrl)
{
    return shellCall(__LINE__, [&] {
        if (pathOrUrl.isEmpty())
            return false;
        if (QDir::isAbsolutePath(pathOrUrl) || QFileInfo::exists(pathOrUrl))
            return OS::openURL(QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath()));
        const QUrl url(pathOrUrl, QUrl::StrictMode);
        return url.isValid() && !url.isRelative() && OS::openURL(url);
    });
}

bool CCelvaneApp::ShowInExplorer(const QString& filePath)
{
    return shellCall(__LINE__, [&] { return OS::openFiler(filePath); });
}

} // namespace Kestrova
