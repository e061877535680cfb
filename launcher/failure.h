// Failure codes of the start-up and the report they are gathered in.
#pragma once

#include "failure_code.h"

#include <QString>

#include <vector>

namespace Kestrova::Launcher {

struct StartupReport {
    std::vector<FailureCode> codes;
    QString dump;
};

} // namespace Kestrova::Launcher
