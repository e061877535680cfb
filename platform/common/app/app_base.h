// Application bases of common: UiAppEx (the framework's application with
// common's idle work) and AppBase (start-up error state).
#pragma once

#include "afx/app/winapp.h"

#include <QString>

namespace Kestrova {

class UiAppEx : public CWinAppEx {
public:
    // Installs common's catch ladder as the framework's report hook and
    // sends the layer's last-resort reports to the per-user log.
    UiAppEx();
    bool InitInstance() override { return true; }
    bool OnIdle(long count) override;
    int ExitInstance() override;
};

class AppBase : public UiAppEx {
public:
    // The reason the application does not start: a string id, a text, or
    // both. While either is set InitInstance refuses.
    unsigned startupErrorId = 0;
    QString startupErrorText;

    bool hasStartupError() const { return startupErrorId != 0 || !startupErrorText.isEmpty(); }

    // Shows the start-up error (the id's string, then the text) when one is
    // set and answers the exit code of a refused start, else answers the
    // base's exit code.
    int ExitInstance() override;
};

} // namespace Kestrova
