// The program's own command-line switches, on the framework's command-line
// info: "Profile:N" (a profile number 0..19), "ProfPath:path" (a settings
// file or folder, optionally in double quotes) and "RunData:N". Their
// prefixes ignore the case of A to Z; an unusable value is not the switch,
// which then goes to the framework's parser like every other argument.
#pragma once

#include "afx/app/command_line.h"

#include <cstdint>

namespace Kestrova {

class CommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const QString& param, bool isSwitch, bool isLast) override;
    QStringList switchPrefixes() const override;

    // -1 when none was given or the value was out of range.
    int profileNumber = -1;
    QString profilePath;
    std::int32_t runData = 0;
};

// The C run time's _wtol: leading blanks, an optional sign, the digits up
// to the first other character; 0 without digits.
long parseLeadingNumber(const QString& text);

} // namespace Kestrova
