// Small text and path helpers shared by the launcher's files.
#pragma once

#include "level_choice.h"

#include <string>

namespace Kestrova::Launcher {

inline std::string trimBlanks(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Joins folder and name, refusing paths the system cannot take.
inline bool joinPath(const std::string& folder, const std::string& name, std::string& out)
{
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += name;
    if (joined.size() > maxPathLength)
        return false;
    out = std::move(joined);
    return true;
}

} // namespace Kestrova::Launcher
