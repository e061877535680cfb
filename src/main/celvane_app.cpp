#include "main/celvane_app.h"

#include "common/error/error_msg_dlg.h"
#include "common/product/product.h"
#include "common/property/main.h"
#include "main/cpu_level_check.h"

#include "afx/wnd/wnd.h"

#include <QMainWindow>

namespace Kestrova {

// The help prompt the framework shows when help failed to start.
constexpr unsigned helpFailedPromptId = 61703;

// Constructed first among the module's globals, so it exists before any
// other global of the module is built.
__attribute__((init_priority(101))) CCelvaneApp theApp;

CCelvaneApp::CCelvaneApp()
{
    std::u16string message;
    startupErrorText.clear();
    if (!checkCpuLevel(message)) {
        startupErrorText = QString::fromStdU16String(message);
        return;
    }
    launcherSignTime = 0;
    SetAppID(QStringLiteral("Kestrova.") + QString::fromStdU16String(key_Celvane_Name) + QStringLiteral(".Paint.")
             + QString::fromStdU16String(key_Celvane_Version));
}

CCelvaneApp::~CCelvaneApp() = default;

bool CCelvaneApp::InitInstance()
{
    if (hasStartupError())
        return false;
    // Until the main frame exists, a plain window that deletes itself
    // when it is destroyed.
    struct PlainFrame : CWnd {
        void PostNcDestroy() override { delete this; }
    };
    auto* frame = new PlainFrame;
    auto* window = new QMainWindow;
    window->setWindowTitle(QString::fromStdU16String(key_Celvane_Title));
    window->resize(1024, 768);
    if (!frame->CreateEx(window)) {
        delete frame;
        return false;
    }
    m_pMainWnd = frame;
    // The error window belongs to the main window and keeps its place
    // between runs.
    if (theErrDlg.Create(window))
        theErrDlg.RestorePlacement(Property::theProp.mainSection.errorMessageDialogPos);
    window->show();
    return true;
}

bool CCelvaneApp::OnIdle(long count)
{
    UiAppEx::OnIdle(count);
    return count < 3;
}

int CCelvaneApp::ExitInstance()
{
    if (theErrDlg.HasWindow())
        Property::theProp.mainSection.errorMessageDialogPos.set(theErrDlg.SavePlacement());
    return AppBase::ExitInstance();
}

int CCelvaneApp::DoMessageBox(const QString& prompt, unsigned type, unsigned promptId)
{
    if (!messageBoxesEnabled)
        return IDCANCEL;
    if (promptId == helpFailedPromptId)
        return 0;
    return AppBase::DoMessageBox(prompt, type, promptId);
}

void CCelvaneApp::DoWaitCursor(int code)
{
    switch (code) {
    case -2:
        if (waitCursorEnabled) {
            waitCursorEnabled = false;
            while (waitCursorDepth() > 0)
                AppBase::DoWaitCursor(-1);
        }
        return;
    case -3:
        waitCursorEnabled = true;
        return;
    default:
        if (!waitCursorEnabled)
            return;
        AppBase::DoWaitCursor(code);
    }
}

} // namespace Kestrova
