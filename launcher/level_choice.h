// The level choice: the module builds by level and the BootList.ini reader.
#pragma once

#include <cstddef>
#include <string>

namespace Kestrova::Launcher {

// The module file names by level: 0 "sse2.so" .. 3 "avx2.so".
extern const char* const moduleFileNames[4];
// Level names used in texts and in BootList.ini.
extern const char* const levelNames[4];

// The most of BootList.ini that is read.
constexpr std::size_t maxBootListBytes = 64 * 1024;

// Longest path the system takes (PATH_MAX without the terminator).
constexpr std::size_t maxPathLength = 4095;

// The launcher keeps this reader rather than the settings model's
// IniDocument because the answers differ: the profile rules drop single
// quotes too, take "#" for text, know no escapes and read no UTF-16 or CP932.
// Reads key of section from an INI file with the rules of the Windows
// profile calls: names without regard to ASCII case, the value trimmed of
// blanks and cut to maxChars characters. Answers false when the file or the
// key is missing, and for a file over maxBootListBytes or that is no
// regular file.
bool ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                       std::size_t maxChars, std::string& value);

} // namespace Kestrova::Launcher
