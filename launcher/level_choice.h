// The level choice: the module builds by level and the BootList.ini reader.
#pragma once

#include <cstddef>
#include <string>

namespace Kestrova::Launcher {

// The module file names by level: 0 "sse2.so" .. 3 "avx2.so".
extern const char* const moduleFileNames[4];
// Level names used in texts and in BootList.ini.
extern const char* const levelNames[4];

// Longest path the system takes (PATH_MAX without the terminator).
constexpr std::size_t maxPathLength = 4095;

// The launcher keeps this reader rather than the settings model's
// IniDocument: the answers differ (the profile rules drop single quotes too,
// take "#" for text and know no escapes), and the settings model lives in a
// platform library, whose code should not run before the folder guard has
// checked it.
// Reads key of section from an INI file with the rules of the Windows
// profile calls: names without regard to ASCII case, the value trimmed of
// blanks and cut to maxChars characters. Answers false when the file or the
// key is missing.
bool ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                       std::size_t maxChars, std::string& value);

} // namespace Kestrova::Launcher
