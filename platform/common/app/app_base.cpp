#include "common/app/app_base.h"

#include "common/error/ladder.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include "afx/app/report.h"

#include <cstdlib>

namespace Kestrova {

UiAppEx::UiAppEx()
{
    ErrorLadder::installDispatchReportHook();
    // The layer's last-resort reports go to the per-user log beside the
    // start-up report.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    QString base;
    if (xdg && *xdg == '/')
        base = QString::fromLocal8Bit(xdg);
    else if (home && *home)
        base = QString::fromLocal8Bit(home) + QStringLiteral("/.local/share");
    if (!base.isEmpty())
        AfxSetReportLogPath(base + QStringLiteral("/Kestrova/") + QString::fromStdU16String(key_Celvane_AppData) +
                            QStringLiteral("/Celvane.log"));
}

bool UiAppEx::OnIdle(long count)
{
    CWinAppEx::OnIdle(count);
    return false;
}

int UiAppEx::ExitInstance() { return CWinAppEx::ExitInstance(); }

int AppBase::ExitInstance()
{
    if (!hasStartupError())
        return UiAppEx::ExitInstance();
    QString text;
    if (startupErrorId != 0)
        text = LoadStringToWstr(startupErrorId);
    if (!startupErrorText.isEmpty()) {
        if (!text.isEmpty())
            text += u'\n';
        text += startupErrorText;
    }
    AfxShowMessageBox(text, QString::fromStdU16String(key_Celvane_Title), MB_OK | MB_ICONERROR);
    UiAppEx::ExitInstance();
    return 1;
}

} // namespace Kestrova
