// Restart and recovery: the restart command and the running marker, the
// autosave handler, the restart road, and the recovery steps run when the
// session ends.
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "common/property/main.h"
#include "frame_window/mainframe.h"
#include "main/data_recovery_handler.h"

#include "afx/app/data_recovery.h"

#include "afx/app/session_end.h"
#include "afx/wnd/wnd.h"
#include "os/file/file_access.h"
#include "resource_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSessionManager>
#include <QUuid>
#include <QtDebug>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\restart_recovery";
constexpr char markerName[] = "Celvane.running";
constexpr char restartSwitch[] = "RestartByRestartManager";
// The first autosave waits this long after start-up.
constexpr UINT startDelayMs = 60000;

bool sessionHooked = false;

void onStartTimer(HWND, UINT, UINT_PTR, unsigned) { theApp.EnableDataRecovery(); }

// Whether a process of that id still runs (one of another user counts).
bool processRuns(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

} // namespace

QString CCelvaneApp::NewRestartIdentifier()
{
    const QUuid id = QUuid::createUuid();
    return QString::asprintf("%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", (unsigned long)id.data1,
                             unsigned(id.data2), unsigned(id.data3), id.data4[0], id.data4[1], id.data4[2], id.data4[3],
                             id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
}

fos::wpath_class CCelvaneApp::RunningMarkerPath() const
{
    return settingsFolder.empty() ? fos::wpath_class()
                                  : settingsFolder / fos::wpath_class(QString::fromLatin1(markerName));
}

bool CCelvaneApp::WriteRunningMarker(const QString& identifier)
{
    const fos::wpath_class path = RunningMarkerPath();
    if (path.empty())
        return false;
    const QByteArray text =
        "identifier=" + identifier.toLatin1() + "\npid=" + QByteArray::number(qint64(::getpid())) + '\n';
    return CDataRecoveryHandler::WritePrivateFile(path.toQString(), text);
}

void CCelvaneApp::RemoveRunningMarker()
{
    const fos::wpath_class path = RunningMarkerPath();
    struct stat status {};
    const QByteArray name = QFile::encodeName(path.toQString());
    if (!path.empty() && ::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode))
        ::unlink(name.constData());
}

QString CCelvaneApp::FindUnfinishedRunIdentifier() const
{
    const fos::wpath_class path = RunningMarkerPath();
    if (path.empty())
        return {};
    std::string text;
    try {
        text = OS::readFileBounded(QFile::encodeName(path.toQString()).toStdString(), 4096);
    } catch (const OS::FileError& error) {
        if (error.error() != ENOENT)
            qWarning().noquote() << "running marker:" << error.what();
        return {};
    }
    static const QRegularExpression form(QStringLiteral("^identifier=([0-9A-Fa-f-]{1,64})\npid=([0-9]{1,10})\n$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(text.data(), qsizetype(text.size())));
    if (!match.hasMatch()) {
        qWarning().noquote() << "running marker:" << path.toQString() << ": damaged, ignored";
        return {};
    }
    if (processRuns(match.captured(2).toLong()))
        return {};
    DataRecoveryHandler probe(AFX_RESTART_MANAGER_SUPPORT_ALL, 0);
    probe.SetAutosavePath(Property::theProp.setUpData.GetAutoSaveDir().toQString());
    probe.SetRestartIdentifier(match.captured(1));
    return probe.ReadOpenDocumentList() ? match.captured(1) : QString();
}

HRESULT CCelvaneApp::RegisterWithRestartManager(bool registerRecoveryCallback, const QString& identifier)
{
    const QString id = identifier.isEmpty() ? NewRestartIdentifier() : identifier;
    const QString restartArgument = QLatin1Char('/') + QLatin1String(restartSwitch) + QLatin1Char(':') + id;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // A second restart keeps the command as it is, so it never grows.
    if (!arguments.contains(restartArgument)) {
        arguments.removeIf([](const QString& argument) {
            return argument.startsWith(QLatin1Char('/') + QLatin1String(restartSwitch) + QLatin1Char(':'),
                                       Qt::CaseInsensitive);
        });
        arguments << restartArgument;
        for (const QString& profile : relaunchArguments())
            if (!arguments.contains(profile))
                arguments << profile;
    }
    if (CDataRecoveryHandler* handler = GetDataRecoveryHandler())
        handler->SetRestartIdentifier(id);
    restartIdentifier = id;
    restartArguments = arguments;
    if (!WriteRunningMarker(id))
        return E_FAIL;
    AfxSetSessionEndHook([] { theApp.OnSessionEnd(); });
    // Only an X11 session manager restarts programs; elsewhere the marker
    // alone brings the work back, and that is no failure.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui && !sessionHooked && QGuiApplication::platformName() == QLatin1String("xcb") &&
        !gui->sessionId().isEmpty()) {
        sessionHooked = true;
        QObject::connect(gui, &QGuiApplication::saveStateRequest, gui, [](QSessionManager& manager) {
            const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
            manager.setRestartCommand(QStringList{program} + theApp.restartArguments);
            manager.setRestartHint(QSessionManager::RestartIfRunning);
        });
        if (registerRecoveryCallback)
            QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                             [](QSessionManager&) { theApp.ApplicationRecoveryCallback(); });
    }
    return S_OK;
}

CDataRecoveryHandler* CCelvaneApp::GetDataRecoveryHandler()
{
    if ((SupportsRestartManager() || SupportsApplicationRecovery()) && !recoveryHandlerTried &&
        !m_pDataRecoveryHandler) {
        auto* handler = new DataRecoveryHandler(m_dwRestartManagerSupportFlags, m_nAutosaveInterval);
        if (handler->Initialize())
            m_pDataRecoveryHandler = handler;
        else
            delete handler;
    }
    recoveryHandlerTried = true;
    return m_pDataRecoveryHandler;
}

void CCelvaneApp::DocumentClosed(CDocument* document)
{
    if (m_pDataRecoveryHandler)
        m_pDataRecoveryHandler->RemoveDocumentInfo(document);
}

void CCelvaneApp::RequestIdleAutosave()
{
    CDataRecoveryHandler* handler = GetDataRecoveryHandler();
    if (!handler)
        return;
    handler->SetSaveDocumentInfoOnIdle(true);
    // A timer starts no idle pass, only input or a posted message does:
    // without this post the copy would wait for the user's next input,
    // however long the program sat idle with unsaved work.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() != nullHwnd)
        m_pMainWnd->PostMessage(WM_NULL);
}

void CCelvaneApp::EnableDataRecovery()
{
    MainFrame* frame = GetMainFrame();
    if (!frame || frame->GetSafeHwnd() == nullHwnd)
        return;
    RequestIdleAutosave();
    if (recoveryTimerId != ~0ull) {
        KillTimer(nullHwnd, UINT_PTR(recoveryTimerId));
        recoveryTimerId = ~0ull;
        frame->OnUpdateFrameTitle(true);
    }
}

bool CCelvaneApp::RestartInstance()
{
    CDataRecoveryHandler* handler = GetDataRecoveryHandler();
    if (!handler || !handler->ReadOpenDocumentList())
        return true;
    // A list written while nothing was open names nothing to reopen: that
    // is no failed reopening.
    const bool nothingListed = handler->ListsNoDocument();
    const bool reopened = handler->ReopenPreviousDocuments() || nothingListed;
    handler->RestoreAutosavedDocuments();
    // The list now says what this run holds.
    handler->SaveOpenDocumentList();
    return reopened;
}

bool CCelvaneApp::ApplicationRecoveryCallback()
{
    recoveryRunning = true;
    bool all = true;
    // Each step in its own ladder; a failure is logged, never shown: the
    // session is ending or a signal stops the program, often with nobody
    // at the screen, and a box would hold back the steps after it.
    auto step = [&](int line, auto&& body) {
        bool ok = false;
        QString report;
        if (!RunInErrorLadder(report, {sourceName, line, {}, {}}, [&] { ok = body(); }) || !ok) {
            qWarning().noquote() << "recovery: step at line" << line << "failed" << report.trimmed();
            all = false;
        }
    };
    if (CDataRecoveryHandler* handler = GetDataRecoveryHandler()) {
        step(__LINE__, [&] { return handler->AutosaveAllDocumentInfo(); });
        step(__LINE__, [&] { return handler->SaveOpenDocumentList(); });
    }
    step(__LINE__, [&] {
        colorDatas.SaveAllModified();
        return true;
    });
    step(__LINE__, [&] {
        if (MainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd() != nullHwnd)
            frame->SaveConvertTables();
        return true;
    });
    // What an exit writes of the panes and the open cut: the panes' own
    // states (the cut's project file with its view and palette tabs) and
    // the cut's changed build settings. The bars' layout is not recorded.
    step(__LINE__, [&] {
        if (MainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd() != nullHwnd) {
            frame->SaveCutBuildOptions();
            frame->SavePanelStates();
        }
        return true;
    });
    step(__LINE__, [&] {
        PreSaveState();
        return true;
    });
    step(__LINE__, [&] {
        SaveSettings();
        return true;
    });
    return all;
}

bool CCelvaneApp::SetUpRestartSupport(bool restarted, const QString& commandIdentifier)
{
    const QString identifier = restarted ? commandIdentifier : FindUnfinishedRunIdentifier();
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_ALL;
    m_nAutosaveInterval = Property::theProp.setUpData.ReadProfileAutoSaveInterval() * 60000;
    if (RegisterWithRestartManager(SupportsApplicationRecovery(), identifier) != S_OK) {
        if (restarted) {
            startupMessageId = IDS_RESTART_CONNECT_FAILED;
        } else {
            // Off: no autosave the next start could not find.
            m_dwRestartManagerSupportFlags = 0;
            delete std::exchange(m_pDataRecoveryHandler, nullptr);
            AfxSetSessionEndHook({});
            startupMessageId = IDS_RESTART_START_FAILED;
        }
        return restarted;
    }
    recoveryTimerId = SetTimer(nullHwnd, 0, startDelayMs, onStartTimer);
    return restarted || !identifier.isEmpty();
}

void CCelvaneApp::EndRestartSupport()
{
    if (recoveryTimerId != ~0ull)
        KillTimer(nullHwnd, UINT_PTR(std::exchange(recoveryTimerId, ~0ull)));
    if (!recoveryRunning) {
        if (m_pDataRecoveryHandler)
            m_pDataRecoveryHandler->RemoveAutosavedFilesAndList();
        if (m_dwRestartManagerSupportFlags != 0)
            RemoveRunningMarker();
    }
    AfxSetSessionEndHook({});
    delete std::exchange(m_pDataRecoveryHandler, nullptr);
    recoveryHandlerTried = false;
}

void CCelvaneApp::OnSessionEnd()
{
    if (m_dwRestartManagerSupportFlags != 0)
        ApplicationRecoveryCallback();
    AfxEndSession();
}

} // namespace Kestrova
