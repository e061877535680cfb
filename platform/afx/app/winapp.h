// The application framework's application and thread objects on Qt.
//
// A module build constructs one application object while it loads; its
// CWinApp constructor registers it as the process's current application.
// AfxWinMain then drives it: InitInstance, the Qt event loop with idle
// passes, ExitInstance, whose result is the exit code.
#pragma once

#include <QString>

#include <functional>

class QWidget;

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

class CWinThread {
public:
    CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    virtual ~CWinThread() = default;

    virtual bool InitInstance() { return false; }
    // Idle processing: called with 0, 1, 2, ... while it answers true and no
    // event is waiting; the count starts again at 0 after the next event.
    virtual bool OnIdle(long count);
    virtual int ExitInstance() { return exitCode_; }

    QWidget* GetMainWnd() const { return m_pMainWnd; }

    QWidget* m_pMainWnd = nullptr;

protected:
    int exitCode_ = 0;
};

class CWinApp : public CWinThread {
public:
    CWinApp();
    ~CWinApp() override;

    // Shows a message box for the application; answers the button pressed.
    // Without a display the text goes to standard error and the answer is
    // the default button of the type.
    virtual int DoMessageBox(const QString& prompt, unsigned type, unsigned promptId);
    // 1 begins a wait cursor, -1 ends one, 0 restores it after a box.
    virtual void DoWaitCursor(int code);
    // Wait cursors begun and not yet ended.
    int waitCursorDepth() const { return waitCursorDepth_; }

    void SetAppID(const QString& id) { m_pszAppID = id; }
    const QString& appID() const { return m_pszAppID; }

protected:
    QString m_pszAppID;

private:
    int waitCursorDepth_ = 0;
};

class CWinAppEx : public CWinApp {
public:
    using CWinApp::CWinApp;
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

using AfxMessageBoxHook = std::function<int(const QString& text, const QString& caption, unsigned type)>;
// Installs a hook (empty: none); answers the previous one.
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);

// The answer of a box of this type that nobody sees.
int AfxUnattendedAnswer(unsigned type);
