// The application object of Celvane.
#pragma once

#include "common/app/app_base.h"
#include "common/fos/wpath.h"

#include <QString>

#include <ctime>
#include <set>

namespace Kestrova {

class CCelvaneApp : public AppBase {
public:
    CCelvaneApp();
    ~CCelvaneApp() override;

    bool InitInstance() override;
    bool OnIdle(long count) override;
    int ExitInstance() override;
    int DoMessageBox(const QString& prompt, unsigned type, unsigned promptId) override;
    void DoWaitCursor(int code) override;

    // The signing time of the launcher's manifest (0 = none).
    std::time_t launcherSignTime = 0;
    QString buildDate;
    fos::wpath_class settingsFile;
    fos::wpath_class settingsFolder;
    fos::wpath_class programFolder;
    // Image files to read again from disk at the next idle pass.
    std::set<fos::wpath_class> reloadQueue;
    bool recoveryRunning = false;
    bool waitCursorEnabled = true;
    bool messageBoxesEnabled = true;
    int busy = 0;
    int savedDragWidth = 0;
    int savedDragHeight = 0;
    unsigned startupMessageId = 0;
    unsigned long long recoveryTimerId = ~0ull;

    void SetOptionBarBusy(unsigned char enabled) { messageBoxesEnabled = enabled != 0; }
};

extern CCelvaneApp theApp;

} // namespace Kestrova
