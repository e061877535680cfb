#include "main/celvane_app.h"

#include "common/product/product.h"
#include "lib/simd/build_level.h"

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
    if (!SIMD::checkCpuLevel(message)) {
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
    auto* frame = new QMainWindow;
    frame->setWindowTitle(QString::fromStdU16String(key_Celvane_Title));
    frame->resize(1024, 768);
    m_pMainWnd = frame;
    frame->show();
    return true;
}

bool CCelvaneApp::OnIdle(long count)
{
    UiAppEx::OnIdle(count);
    return count < 3;
}

int CCelvaneApp::ExitInstance() { return AppBase::ExitInstance(); }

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
