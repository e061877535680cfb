/*
 * Runs an application on top of Qt: AfxWinMain builds the QApplication around the current CWinApp,
 * calls InitInstance and Run, and takes down the main window and document templates while Qt still
 * lives. Quit signals travel through a pipe into the event loop, where they start an orderly
 * session end that unwinds modal loops before closing the main window. Profile calls go to a
 * settings store once a registry key is set, otherwise to the registered INI file. Message boxes
 * are answered by the session end, a hook, an unattended default or a real dialog, in that order.
 */
#include "afx/app/winapp.h"

#include "afx/app/command_line.h"
#include "afx/app/interface_language.h"
#include "afx/app/report.h"
#include "afx/app/run_loop.h"
#include "afx/app/session_end.h"
#include "afx/app/settings_store.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/recent_file_list.h"
#include "afx/frame/frame_wnd.h"
#include "afx/frame/window_placement.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/default_colormap.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/modal_activation.h"
#include "afx/wnd/wnd.h"
#include "os/text/file_name.h"

#include <QFile>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Set by the CWinApp constructor, so the application object must exist before AfxWinMain runs.
// With several, the last one built counts.
CWinApp* currentApp = nullptr;

// The process's arguments once Qt took its own out of them.
int programArgc = 0;
// Null until AfxWinMain fills it; ParseCommandLine then falls back on Qt's argument list.
char** programArgv = nullptr;

// SIGTERM, SIGINT and SIGHUP end the event loop like closing the main
// window, after the program's session-end hook saved its work, so a session
// logout, a closed terminal or a supervising script ends the program
// cleanly.
int signalPipe[2] = {-1, -1};
// Set by AfxBeginExitWrites: the loop that reads the pipe may never turn
// again.
volatile std::sig_atomic_t exitWritesBegun = 0;

void onQuitSignal(int signal)
{
    // Ends with the status a shell reports for a signal death: SIGTERM, 15, gives 143. _exit runs
    // no destructors or exit handlers, which must not run inside a signal handler.
    if (exitWritesBegun)
        ::_exit(128 + signal);
    // A signal handler may call only async-signal-safe functions; write is one, Qt calls and the
    // session-end hook are not, so they wait for the loop. When the pipe is full the byte is
    // dropped without harm, since those already waiting wake the loop.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// Installed before the application object is built, so a signal that
// arrives during start-up waits in the pipe until the loop runs.
void catchQuitSignals()
{
    // O_NONBLOCK keeps the handler from hanging on a full pipe and lets the reading loop stop at
    // an empty one; O_CLOEXEC keeps the pipe out of programs started from here. If the pipe cannot
    // be made, the signals keep their former action and signalPipe[0] stays negative, which
    // quitOnSignals checks.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

AfxSessionEndHook& sessionEndHook()
{
    // Built on first use, so a hook may be set even before main runs, whatever the order of static
    // initialisation.
    static AfxSessionEndHook hook;
    return hook;
}

void quitOnSignals(QApplication& app)
{
    if (signalPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char buffer[16];
        // Empties the pipe, or the notifier would fire again at once. Several signals that arrived
        // together therefore count as one.
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {}
        if (AfxSessionEnding())
            return;
        // With a hook set, AfxEndSession is not called here: ending the session is then up to the
        // hook. The copy lets the hook replace itself while it runs.
        if (const AfxSessionEndHook hook = sessionEndHook())
            hook();
        else
            AfxEndSession();
    });
}

// Set by AfxEndSession and not reset here. From then on message boxes answer themselves and
// further quit signals are drained without effect.
bool sessionEnding = false;

// Closes the main window once the modal loops have unwound; a loop still
// running (its exit comes at its next turn) is waited for.
void closeWhenUnwound()
{
    // Looks again from a timer every 10 ms instead of waiting in place: the modal loops can unwind
    // only after control returns to them. The two tests cover the framework's own loops and Qt's
    // modal widgets.
    if (CWnd::modalDepth() > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(10, [] { closeWhenUnwound(); });
        return;
    }
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd)
        thread->m_pMainWnd->PostMessage(WM_CLOSE);
    else
        QCoreApplication::quit();
}

} // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

bool CWinThread::OnIdle(long count)
{
    // Only the first idle step of a round sends the updates; later steps with a higher count do
    // nothing.
    if (count == 0 && m_pMainWnd) {
        // Bars, panes and status bar of the main window follow the commands.
        std::vector<HWND> windows;
        windows.push_back(m_pMainWnd->GetSafeHwnd());
        // Comparing widget() with the child takes a window only at its own widget, so it is not
        // listed again for an inner widget that maps to the same CWnd.
        for (QWidget* child : m_pMainWnd->widget()->findChildren<QWidget*>())
            if (CWnd* wnd = CWnd::FromWidget(child); wnd && wnd->widget() == child)
                windows.push_back(wnd->GetSafeHwnd());
        // Handles are collected first and resolved again right before each message, because a
        // handler may destroy a window further down the list and a kept CWnd pointer would then
        // dangle.
        for (HWND hwnd : windows)
            if (CWnd* wnd = CWnd::FromHandle(hwnd))
                wnd->SendMessage(WM_IDLEUPDATECMDUI);
    }
    return false;
}

bool CWinThread::PreTranslateMessage(MSG* msg)
{
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullHwnd, msg);
}

void CWinThread::PumpWaitingMessages()
{
    MessageQueue::serveSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int CWinThread::Run()
{
    RunLoop::install(*this);
    MessageQueue::reopen();
    // A session that ended during start-up: the main window closes at once,
    // and without one there is nothing to run.
    if (AfxSessionEnding() && m_pMainWnd)
        m_pMainWnd->PostMessage(WM_CLOSE);
    // Without a main window an ended session must not enter the loop: a quit() made before exec()
    // started has no effect, so nothing would end it.
    if (!AfxSessionEnding() || m_pMainWnd)
        QApplication::exec();
    // Comes before the shutdown and ExitInstance: no loop reads the signal pipe after this point,
    // so a signal must end the process directly instead of leaving a byte behind.
    AfxBeginExitWrites();
    MessageQueue::shutDown();
    RunLoop::uninstall();
    return ExitInstance();
}

const MessageMap* CWinApp::GetThisMessageMap()
{
    // What finds no entry here goes on to the map of CWinThread. The update entry names only the
    // first recent-file id, while opening covers the whole range.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CWinApp::OnAppExit>(57665),
        onCommand<&CWinApp::OnFileNew>(57600),
        onUpdate<&CWinApp::OnUpdateRecentFileMenu>(ID_FILE_MRU_FILE1),
        onCommandRangeEx<&CWinApp::OnOpenRecentFile>(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST),
    };
    static constexpr MessageMap map{&CWinThread::GetThisMessageMap, entries};
    return &map;
}

void CWinApp::WinHelpInternal(UINT_PTR data, UINT command)
{
    if (auto* frame = DynamicDowncast<CFrameWnd>(m_pMainWnd))
        frame->WinHelpInternal(data, command);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // A command line set on the object takes precedence over the arguments of the process.
    if (hasCommandLine_) {
        info.parseArguments(commandLine_);
        return;
    }
    // From the bytes of the process's arguments (what Qt left of them):
    // Qt's own list turns a file name that is no UTF-8 into another name.
    QStringList arguments;
    if (programArgv) {
        // Starts at 1 because the first argument is the program itself; the other branch drops it
        // from Qt's list for the same reason.
        for (int i = 1; i < programArgc; ++i)
            arguments.push_back(Kestrova::OS::Text::decodeFileName(programArgv[i]));
    } else {
        arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty())
            arguments.removeFirst();
    }
    info.parseArguments(arguments);
}

CDocument* CWinApp::OpenDocumentFile(const QString& path, bool addToRecent)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path, addToRecent) : nullptr;
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // Made with the first template, so an application without documents has no manager. The other
    // calls allow for that: opening answers null, the count is 0 and SaveAllModified answers true.
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

int CWinApp::GetOpenDocumentCount() const { return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0; }

bool CWinApp::SaveAllModified() { return !m_pDocManager || m_pDocManager->SaveAllModified(); }

void CWinApp::CloseAllDocuments(bool endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

void CWinApp::LoadStdProfileSettings(unsigned count)
{
    // A repeated call replaces the list, and a count of 0 leaves none; the recent-file commands
    // check for that.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (count == 0)
        return;
    // At most 16 entries: a count of 40 gives 16. The limit is applied while the count is still
    // unsigned, so a huge one cannot turn negative in the cast.
    m_pRecentFileList =
        new CRecentFileList(0, QStringLiteral("Recent File List"), QStringLiteral("File%d"), int(std::min(count, 16u)));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

bool CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return false;
    // Turns the command id into a place in the list: with an m_nStart of 0, ID_FILE_MRU_FILE1 + 2
    // gives index 2.
    const int index = int(id) - int(ID_FILE_MRU_FILE1 + m_pRecentFileList->m_nStart);
    const QString path = (*m_pRecentFileList)[index];
    if (path.isEmpty())
        return false;
    // A file that does not open loses its entry, yet the command counts as handled. Only a missing
    // list or an empty entry answers false.
    if (!OpenDocumentFile(path, true))
        m_pRecentFileList->Remove(index);
    return true;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(false);
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: OnFileNew(); return true;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName, true) != nullptr;
    case CCommandLineInfo::RestartByRestartManager:
        // Kept before the document opens, so code that runs during the opening can already read
        // it. A restart without a file name succeeds with nothing opened.
        m_strRestartIdentifier = info.m_strRestartIdentifier;
        if (!info.m_strFileName.isEmpty())
            return OpenDocumentFile(info.m_strFileName, true) != nullptr;
        return true;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
    case CCommandLineInfo::FileNothing: return true;
    default: return false;
    }
}

void CWinApp::SetRegistryKey(const QString& key)
{
    // A key that is not empty switches the profile calls from the INI file to the settings store.
    // A profile name set earlier stays; otherwise the application id is taken, then Qt's
    // application name. Both are part of the storage path, so set them before the first profile
    // call, or values written earlier will not be found.
    m_pszRegistryKey = key;
    if (m_pszProfileName.isEmpty())
        m_pszProfileName = m_pszAppID.isEmpty() ? QCoreApplication::applicationName() : m_pszAppID;
}

namespace {

QString registrySection(const CWinApp& app, const QString& section)
{
    // Key "Vendor", profile "Tool" and section "View" give "Software/Vendor/Tool/View".
    return QStringLiteral("Software/") + app.m_pszRegistryKey + u'/' + app.m_pszProfileName + u'/' + section;
}

// Integers and binary data in an INI file are text: decimal, and two
// hexadecimal digits a byte.
QString hexOf(const QByteArray& data) { return QString::fromLatin1(data.toHex()); }

} // namespace

int CWinApp::GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    if (!m_pszRegistryKey.isEmpty()) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, true);
        int value = defaultValue;
        // Reading opens the key and does not create it, so asking for a missing section leaves no
        // trace. A missing key, a missing value and a value of another type all end in the
        // default.
        if (store.Open(registrySection(*this, section)) && store.Read(entry, value))
            return value;
        return defaultValue;
    }
    ProfileFile* file = AfxGetProfileFile();
    if (!file || m_pszProfileName.isEmpty())
        return defaultValue;
    const std::optional<QString> text = file->read(m_pszProfileName, section, entry);
    bool ok = false;
    // The whole text must be a number: " 42 " gives 42, while "42px", a number beyond the range of
    // int or a missing entry leaves ok false and gives the default.
    const int value = text ? text->trimmed().toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

bool CWinApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    if (!m_pszRegistryKey.isEmpty()) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, false);
        // CreateKey instead of Open, so the first write to a section makes it. The maker owns the
        // store and has to outlive its use.
        return store.CreateKey(registrySection(*this, section)) && store.Write(entry, value);
    }
    ProfileFile* file = AfxGetProfileFile();
    return file && !m_pszProfileName.isEmpty() && file->write(m_pszProfileName, section, entry, QString::number(value));
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    if (!m_pszRegistryKey.isEmpty()) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, true);
        QString value;
        if (store.Open(registrySection(*this, section)) && store.Read(entry, value))
            return value;
        return defaultValue;
    }
    ProfileFile* file = AfxGetProfileFile();
    if (!file || m_pszProfileName.isEmpty())
        return defaultValue;
    // Only a missing entry gives the default; one that is present but empty returns its empty
    // text.
    return file->read(m_pszProfileName, section, entry).value_or(defaultValue);
}

bool CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    if (!m_pszRegistryKey.isEmpty()) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, false);
        return store.CreateKey(registrySection(*this, section)) && store.Write(entry, value);
    }
    ProfileFile* file = AfxGetProfileFile();
    return file && !m_pszProfileName.isEmpty() && file->write(m_pszProfileName, section, entry, value);
}

bool CWinApp::GetProfileBinary(const QString& section, const QString& entry, QByteArray& data)
{
    if (!m_pszRegistryKey.isEmpty()) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, true);
        return store.Open(registrySection(*this, section)) && store.Read(entry, data);
    }
    ProfileFile* file = AfxGetProfileFile();
    if (!file || m_pszProfileName.isEmpty())
        return false;
    const std::optional<QString> text = file->read(m_pszProfileName, section, entry);
    // Two digits make a byte, so an odd length cannot be whole data.
    if (!text || text->size() % 2 != 0)
        return false;
    const QByteArray bytes = QByteArray::fromHex(text->toLatin1());
    // fromHex skips characters that are no hexadecimal digits, and the length shows the loss:
    // "12zz" gives one byte, 2 against 4, and is refused. The caller's data is set only after this
    // check.
    if (bytes.size() * 2 != text->size())
        return false;
    data = bytes;
    return true;
}

bool CWinApp::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& data)
{
    if (!m_pszRegistryKey.isEmpty()) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, false);
        return store.CreateKey(registrySection(*this, section)) && store.Write(entry, data);
    }
    ProfileFile* file = AfxGetProfileFile();
    return file && !m_pszProfileName.isEmpty() && file->write(m_pszProfileName, section, entry, hexOf(data));
}

void CWinApp::OnAppExit()
{
    // Goes through WM_CLOSE instead of quitting the loop, so the main window's own close handling
    // runs first.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        QCoreApplication::quit();
}

CWinApp::CWinApp() { currentApp = this; }

CWinApp::~CWinApp()
{
    // After AfxWinMain the pointer is already null and this does nothing; an application object
    // that never went through it frees its manager here.
    delete m_pDocManager;
    delete m_pRecentFileList;
    if (currentApp == this)
        currentApp = nullptr;
}

int CWinApp::DoMessageBox(const QString& prompt, unsigned type, unsigned)
{
    return AfxShowMessageBox(prompt, m_pszAppName, type);
}

void CWinApp::DoWaitCursor(int code)
{
    // Override cursors belong to QGuiApplication, so without one the call is not counted either.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (code > 0) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++waitCursorDepth_;
    } else if (code < 0 && waitCursorDepth_ > 0) {
        // One begun before a running modal window was not showing.
        if (waitCursorDepth_ > pausedWaitCursors_)
            QGuiApplication::restoreOverrideCursor();
        else
            --pausedWaitCursors_;
        --waitCursorDepth_;
    }
}

WaitCursorPause::WaitCursorPause()
{
    app_ = AfxGetApp();
    if (!app_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app_ = nullptr;
        return;
    }
    // Pauses nest, so each keeps the count it found and takes down only what is showing. With a
    // depth of 2 and none paused it removes two cursors; a second pause after one more has begun
    // finds a depth of 3 with 2 paused and removes one.
    outerPaused_ = app_->pausedWaitCursors_;
    for (int shown = app_->waitCursorDepth_ - outerPaused_; shown > 0; --shown)
        QGuiApplication::restoreOverrideCursor();
    app_->pausedWaitCursors_ = app_->waitCursorDepth_;
}

WaitCursorPause::~WaitCursorPause()
{
    if (!app_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Those ended inside the window are gone from the count already.
    const int stillPaused = std::min(outerPaused_, app_->waitCursorDepth_);
    // Puts back what this pause took down and is still wanted. If two were paused, none before
    // them, and one ended meanwhile, the paused count is 1 and one cursor returns. The minimum
    // above covers an outer pause whose cursors ended inside this one.
    for (int back = app_->pausedWaitCursors_ - stillPaused; back > 0; --back)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    app_->pausedWaitCursors_ = stillPaused;
}

CWinApp* AfxGetApp() { return currentApp; }

CWinThread* AfxGetThread() { return currentApp; }

bool AfxHasDisplay()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // These two Qt platforms show nothing on a screen, so a dialog there would wait for a click
    // that cannot come.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

namespace {

AfxMessageBoxHook& messageBoxHook()
{
    static AfxMessageBoxHook hook;
    return hook;
}

} // namespace

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook)
{
    // Hands back the former hook so the caller can restore it; an empty hook brings back the
    // ordinary boxes.
    return std::exchange(messageBoxHook(), std::move(hook));
}

int AfxUnattendedAnswer(unsigned type)
{
    // The low four bits hold the button set, the icon bits lie above them: MB_OKCANCEL with
    // MB_ICONWARNING is 0x31, masked to 1. Where the box offers a choice, the answer is the one
    // that declines.
    switch (type & 0xF) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

bool AfxSessionEnding() { return sessionEnding; }

void AfxWatchSessionEndSignals()
{
    // After AfxWinMain has set up the pipe this does nothing, which avoids a second pipe and
    // notifier.
    if (signalPipe[0] >= 0)
        return;
    catchQuitSignals();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        quitOnSignals(*app);
}

void AfxBeginExitWrites() { exitWritesBegun = 1; }

bool AfxExitWritesBegun() { return exitWritesBegun != 0; }

AfxSessionEndHook AfxSetSessionEndHook(AfxSessionEndHook hook)
{
    return std::exchange(sessionEndHook(), std::move(hook));
}

int AfxSessionEndAnswer(unsigned type)
{
    // Differs from AfxUnattendedAnswer for Yes/No/Cancel: on a question whether to save, Cancel
    // would stop the closing, while No lets it go on.
    switch (type & 0xF) {
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

void AfxEndSession()
{
    // Set before any loop is ended, so that a message box raised while they unwind is answered at
    // once and does not start a new modal loop.
    sessionEnding = true;
    CWnd::EndAllModalLoops(IDCANCEL);
    // Qt's own modal loops: message boxes and file dialogs.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
    closeWhenUnwound();
}

QString AfxFitMessageBoxText(const QString& text, const QRect& room, const QFontMetrics& metrics)
{
    // The rows left beside the title bar, the buttons and the margins
    // (about eight rows), each as wide as a box wraps its text at most
    // (half the screen, at most 500 pixels).
    const int rowHeight = std::max(1, metrics.lineSpacing());
    // A room 1000 pixels high with rows of 20 gives 50 - 8 = 42 rows. Three rows remain even on a
    // tiny screen.
    const int rows = std::max(3, room.height() / rowHeight - 8);
    const int rowWidth = std::max(1, std::min(room.width() / 2, 500));
    // Rows times average characters a row: 42 rows of 500 pixels at 8 pixels a character give 42 *
    // 62 = 2604. This bounds a single line before it is measured.
    const int maxChars = std::max(16, rows * (rowWidth / std::max(1, metrics.averageCharWidth())));
    const QString more = QStringLiteral("…");
    QStringList kept;
    bool cut = false;
    int used = 0;
    qsizetype start = 0;
    // "<=" lets a text that ends in a line break yield its last, empty line, and an empty text
    // yield one line. After the last line start is size + 1, which ends the loop.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        const bool last = end >= text.size();
        if (line.size() > maxChars) {
            // Keeps the beginning and the end of an overlong line. A cut inside a surrogate pair
            // would leave half a character, so the head gives up a trailing high surrogate and the
            // tail a leading low one.
            qsizetype head = maxChars / 2, tail = maxChars / 2;
            if (line.at(head - 1).isHighSurrogate())
                --head;
            if (line.at(line.size() - tail).isLowSurrogate())
                --tail;
            line = line.left(head) + more + line.right(tail);
            cut = true;
        }
        // Rounded up: 1200 pixels in rows of 500 take (1200 + 499) / 500 = 3 rows. An empty line
        // still takes one.
        const int need = std::max(1, (metrics.horizontalAdvance(line) + rowWidth - 1) / rowWidth);
        // A line that follows keeps one row for the "…" line.
        if (used + need > rows - (last ? 0 : 1)) {
            kept << more;
            cut = true;
            break;
        }
        used += need;
        kept << line;
        start = end + 1;
    }
    // A text that fits comes back exactly as it was given.
    return cut ? kept.join(u'\n') : text;
}

int AfxShowMessageBox(const QString& text, const QString& caption, unsigned type)
{
    // Stands before the hook, so neither a hook nor a dialog can hold up a session that is ending.
    if (sessionEnding)
        return AfxSessionEndAnswer(type);
    if (const AfxMessageBoxHook& hook = messageBoxHook())
        return hook(text, caption, type);
    const unsigned buttons = type & 0xF;
    // Without a display the text goes to stderr and, if there is a log path, to the end of that
    // file. A log that cannot be opened does not change the answer.
    if (!AfxHasDisplay()) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        const QString log = AfxReportLogPath();
        if (!log.isEmpty()) {
            QFile file(log);
            if (file.open(QIODevice::Append | QIODevice::WriteOnly))
                file.write((text + QStringLiteral("\n")).toUtf8());
        }
        return AfxUnattendedAnswer(type);
    }
    QMessageBox box;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The text is fitted to the screen of the active window where there is one, since the primary
    // screen may be of another size.
    if (const QWidget* active = QApplication::activeWindow(); active && active->screen())
        screen = active->screen();
    box.setText(screen ? AfxFitMessageBoxText(text, screen->availableGeometry(), box.fontMetrics()) : text);
    box.setWindowTitle(caption);
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (buttons) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case MB_ABORTRETRYIGNORE:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    const ModalActivation activation;
    const int pressed = box.exec();
    // AfxEndSession rejects an open box, and the button then reported is nobody's choice: a
    // rejected Yes/No/Cancel box would read as IDCANCEL where the ending session needs IDNO.
    if (sessionEnding)
        return AfxSessionEndAnswer(type);
    switch (pressed) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Ignore: return IDIGNORE;
    default: return IDOK;
    }
}

int AfxMessageBox(const QString& text, unsigned type, unsigned helpId)
{
    // Through the application object the box gets its name as the caption; with no such object the
    // caption is empty.
    if (currentApp)
        return currentApp->DoMessageBox(text, type, helpId);
    return AfxShowMessageBox(text, QString(), type);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = currentApp;
    if (!app)
        return -1;
    catchQuitSignals();
    InterfaceLanguage::TimeLocaleForQt times;
    QApplication qtApp(argc, argv);
    times.restore();
    DefaultColormap::install();
    // Taken only now because QApplication changes argc and argv in place, removing the options it
    // handles itself. Copied earlier, the count would still include them.
    programArgc = argc;
    programArgv = argv;
    quitOnSignals(qtApp);
    // Qt's own texts (standard buttons, file dialogs) and formats in the
    // language of the interface.
    const InterfaceLanguage::InterfaceTexts qtTexts;
    // The queue has to be ready before InitInstance, which may already post messages.
    MessageQueue::attachToCurrentThread();
    MessageQueue::reopen();
    int exitCode = 0;
    if (app->InitInstance()) {
        exitCode = app->Run();
    } else {
        // A failed start skips Run, so the steps Run would take at its end happen here, and
        // ExitInstance still supplies the exit code. The pointer is cleared before the window is
        // destroyed, so code running during the destruction finds no main window.
        if (CWnd* main = std::exchange(app->m_pMainWnd, nullptr))
            main->DestroyWindow();
        MessageQueue::shutDown();
        exitCode = app->ExitInstance();
    }
    if (CWnd* main = std::exchange(app->m_pMainWnd, nullptr))
        main->DestroyWindow();
    // The templates hold their menus, which are widgets: they end while Qt
    // still runs.
    delete std::exchange(app->m_pDocManager, nullptr);
    return exitCode;
}

// --- CWinAppEx -------------------------------------------------------------

CWinAppEx::~CWinAppEx() = default;

namespace {

// Not built with registrySection(), so the registry key and profile name play no part in this
// path.
const QString placementKey = QStringLiteral("Workspace/WindowPlacement");

} // namespace

bool CWinAppEx::StoreWindowPlacement(CFrameWnd* frame)
{
    const QWidget* window = frame ? frame->widget() : nullptr;
    if (!window)
        return false;
    // A minimised window keeps its maximised mark: it comes back in the
    // state it would return to, never minimised.
    const WindowPlacement placement{window->normalGeometry(), window->windowState() & Qt::WindowMaximized
                                                                  ? int(SW_SHOWMAXIMIZED)
                                                                  : int(SW_SHOWNORMAL)};
    // Without a valid normal geometry nothing is written, and a placement stored earlier stays.
    if (!placement.normal.isValid())
        return false;
    CSettingsStoreSP maker;
    return placement.write(maker.Create(false, false), placementKey);
}

bool CWinAppEx::ReloadWindowPlacement(CFrameWnd* frame)
{
    QWidget* window = frame ? frame->widget() : nullptr;
    if (!window)
        return false;
    CSettingsStoreSP maker;
    const std::optional<WindowPlacement> placement = WindowPlacement::read(maker.Create(false, true), placementKey);
    if (!placement)
        return false;
    // The screens are asked for at each reload, because the monitor the window was stored on may
    // be gone or have another size by now.
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    // The normal geometry is set before the window is maximised, so that it has this place to
    // return to when it is restored.
    window->setGeometry(WindowPlacement::onScreen(placement->normal, screens));
    if (placement->showCommand == SW_SHOWMAXIMIZED)
        window->showMaximized();
    else
        window->showNormal();
    return true;
}

bool CWinAppEx::InitContextMenuManager()
{
    // Keeps the address of the shared manager and creates none for this application.
    contextMenus_ = &AfxGetContextMenuManager();
    return true;
}
