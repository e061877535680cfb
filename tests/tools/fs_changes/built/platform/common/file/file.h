#pragma once

#include <string>

namespace Kestrova::File {

// The fixture's bounded road: a change stays within its bound's folder.
struct Bound {
    std::string folder;
};

bool deleteFile(const std::string& path, const Bound& bound);
bool makeFolder(const std::string& path, const Bound& bound);

} // namespace Kestrova::File
