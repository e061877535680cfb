// The application framework's application and thread objects on Qt.
//
// A module build constructs one application object while it loads; its
// CWinApp constructor registers it as the process's current application.
// AfxWinMain then drives it: InitInstance, the Qt event loop with idle
// passes, ExitInstance, whose result is the exit code.
#pragma once

#include "afx/cmd/cmd_target.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CWnd;
class CCmdUI;
class QFontMetrics;
class QRect;
class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;

// Message box types and answers, as the framework's callers pass them.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// CWinThread: the user-interface thread's run loop; stands on Qt's event
// loop (QCoreApplication::exec). It adds the framework's idle passes,
// pre-translation of input (PreTranslateMessage) and the main window.
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    ~CWinThread() override = default;

    virtual bool InitInstance() { return false; }
    // Runs the event loop with the framework's hooks (see run_loop.h) until
    // the program quits; answers ExitInstance's result.
    virtual int Run();
    // Idle processing: called with 0, 1, 2, ... while it answers true and no
    // event is waiting. Count 0 brings the main window's bars up to date.
    virtual bool OnIdle(long count);
    virtual int ExitInstance() { return exitCode_; }
    // Input before it is delivered: the walk from the target window up to
    // the main window (CWnd::WalkPreTranslateTree). True: handled.
    virtual bool PreTranslateMessage(MSG* msg);
    // Dispatches every event that waits, so the screen is brought up to
    // date during a long operation of this thread.
    void PumpWaitingMessages();

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;

protected:
    int exitCode_ = 0;
};

// CWinApp: the application object; stands on QApplication (created by
// AfxWinMain). It adds message boxes through DoMessageBox, the counted wait
// cursor, the application identifier and the application's command map
// (57665 exit closes the main window).
class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    CWinApp();
    ~CWinApp() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnAppExit();
    // A help call for the main window's help (a frame's WinHelpInternal);
    // nothing without a main frame.
    virtual void WinHelpInternal(UINT_PTR data, UINT command);

    // The process's arguments (without the program) through the info's rule,
    // or the ones SetCommandLine gave.
    void ParseCommandLine(CCommandLineInfo& info);
    void SetCommandLine(QStringList arguments)
    {
        commandLine_ = std::move(arguments);
        hasCommandLine_ = true;
    }
    // Does what the command line asks: a new document, opening its file
    // (false when that fails), the restart identifier kept for the
    // restart-manager support; printing and DDE are not supported (false).
    virtual bool ProcessShellCommand(CCommandLineInfo& info);
    // Documents, through the document manager (made with the first
    // template): a new document of the first template; opening by path
    // (nullptr when it failed).
    virtual void OnFileNew();
    virtual CDocument* OpenDocumentFile(const QString& path, bool addToRecent = true);
    void AddDocTemplate(CDocTemplate* docTemplate);
    int GetOpenDocumentCount() const;
    virtual bool SaveAllModified();
    void CloseAllDocuments(bool endSession);
    // A document closes or is destroyed: the application's recovery support
    // forgets it at once, so that no later document takes its place there.
    virtual void DocumentClosed(CDocument* /*document*/) {}
    // The recent-file list: LoadStdProfileSettings makes it with count
    // entries ("Recent File List", "File%d") and reads it.
    void LoadStdProfileSettings(unsigned count = 4);
    virtual void AddToRecentFileList(const QString& path);
    bool OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);

    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;

    // The six profile calls. With a registry key they go through
    // CSettingsStoreSP under "Software/<key>/<profile name>/<section>";
    // without one and with a profile name, straight to that INI file through
    // the registered ProfileFile, each write on disk before it returns.
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = QString());
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    bool GetProfileBinary(const QString& section, const QString& entry, QByteArray& data);
    bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& data);
    void SetRegistryKey(const QString& key);

    // The application's title, the caption of its message boxes (empty: Qt's
    // application name, which is the program file's).
    QString m_pszAppName;
    QString m_pszRegistryKey;
    QString m_pszProfileName;
    QString m_pszHelpFilePath;

    // Restart-manager state; the behaviour lives with the application.
    unsigned m_dwRestartManagerSupportFlags = 0;
    int m_nAutosaveInterval = 300000;
    QString m_strRestartIdentifier;

    // Shows a message box captioned with m_pszAppName; answers the button
    // pressed.
    // Without a display the text goes to standard error and the answer is
    // the default button of the type.
    virtual int DoMessageBox(const QString& prompt, unsigned type, unsigned promptId);
    // 1 begins a wait cursor, -1 ends one, 0 restores it after a box.
    // While a modal window runs (WaitCursorPause) the ones begun before it
    // are counted but not shown.
    virtual void DoWaitCursor(int code);
    // Wait cursors begun and not yet ended, shown or paused.
    int waitCursorDepth() const { return waitCursorDepth_; }

    void SetAppID(const QString& id) { m_pszAppID = id; }
    const QString& appID() const { return m_pszAppID; }

protected:
    QString m_pszAppID;

private:
    friend class WaitCursorPause;
    int waitCursorDepth_ = 0;
    // How many of the oldest wait cursors a running modal window hides.
    int pausedWaitCursors_ = 0;
    QStringList commandLine_;
    bool hasCommandLine_ = false;
};

// The application's wait cursors put away while the object lives, as a modal
// window runs: the system's wait cursor lasts only until the pointer enters
// a window that shows its own, so a dialog or a message box opened under one
// shows its own cursors (an arrow, an I-beam over a text field). A wait
// cursor begun while it lives shows and ends as usual; at its end the ones
// begun before it that are still counted show again. Pauses nest.
class WaitCursorPause {
public:
    WaitCursorPause();
    ~WaitCursorPause();
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    CWinApp* app_ = nullptr;
    int outerPaused_ = 0;
};

// CWinAppEx: a CWinApp (QApplication) with the extended framework's state.
class CContextMenuManager;

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    using CWinApp::CWinApp;
    ~CWinAppEx() override;

    // Hands out the application's context-menu manager (AfxGetContextMenuManager).
    bool InitContextMenuManager();
    // The keyboard and tooltip managers need no state of their own here:
    // keys are read from the accelerator tables, tooltips from the strings.
    bool InitKeyboardManager() { return true; }
    bool InitTooltipManager() { return true; }
    CContextMenuManager* GetContextMenuManager() const { return contextMenus_; }

    // The main frame's placement in the workspace store (see
    // WindowPlacement): kept when the frame closes, and given back when it
    // first shows; false when none is stored (the frame is then shown as it
    // is).
    bool StoreWindowPlacement(CFrameWnd* frame);
    bool ReloadWindowPlacement(CFrameWnd* frame);

    // The workspace hooks: the docking framework calls them around loading
    // a frame's saved state (PreLoadState before, LoadCustomState after)
    // and saving it (PreSaveState before, SaveCustomState after).
    virtual void PreLoadState() {}
    virtual void LoadCustomState() {}
    virtual void PreSaveState() {}
    virtual void SaveCustomState() {}

private:
    CContextMenuManager* contextMenus_ = nullptr; // the application's, not owned
};

// The application registered by the loaded module, or nullptr.
CWinApp* AfxGetApp();
CWinThread* AfxGetThread();

// Runs the registered application (see above) and answers its exit code;
// -1 when no application registered itself.
int AfxWinMain(int argc, char** argv);

// A message box through the application (its DoMessageBox), or a plain one
// when no application exists.
int AfxMessageBox(const QString& text, unsigned type = MB_OK, unsigned helpId = 0);

// True when message boxes can be shown: a GUI application object exists and
// its platform draws on a screen (not "offscreen" or "minimal").
bool AfxHasDisplay();

// The plain message box used by DoMessageBox and the error messages. With a
// hook installed (tests answer through it) the hook answers instead.
// Without a display the text is logged (standard error and the report log)
// and the answer is the safe one of the type: Cancel, else No, else Abort,
// else OK; never Yes, so no question is taken as agreed.
int AfxShowMessageBox(const QString& text, const QString& caption, unsigned type);

// The text a box shows on a screen of room (available geometry) in a font
// of metrics: the text as it is when it fits; else its lines until the
// rows run out, then one "…" line, with a line longer than a whole box cut
// in its middle. AfxShowMessageBox shows a box's text so, keeping its
// buttons on the screen.
QString AfxFitMessageBoxText(const QString& text, const QRect& room, const QFontMetrics& metrics);

using AfxMessageBoxHook = std::function<int(const QString& text, const QString& caption, unsigned type)>;
// Installs a hook (empty: none); answers the previous one.
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);

// The answer of a box of this type that nobody sees.
int AfxUnattendedAnswer(unsigned type);

// The session ends (SIGTERM or SIGINT, as a logout sends): every modal loop
// ends as if cancelled, every box from then on gets AfxSessionEndAnswer at
// once without showing, and the main window is closed as its close box
// would once no modal loop is left (without a main window the run loop
// ends). The answer writes nothing the user did not ask for: No to a
// question that has No (a save prompt), else Cancel, Abort or OK.
void AfxEndSession();
bool AfxSessionEnding();
int AfxSessionEndAnswer(unsigned type);
