#include "common/app/app_base.h"

#include "common/error/ladder.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

namespace Kestrova {

UiAppEx::UiAppEx() { ErrorLadder::installDispatchReportHook(); }

bool UiAppEx::OnIdle(long) { return false; }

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
