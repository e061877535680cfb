#include "common/file/file.h"

#include <sys/stat.h>
#include <unistd.h>

// The file module itself calls the system directly.
namespace Kestrova::File {

bool deleteFile(const std::string& path, const Bound& bound)
{
    return !bound.folder.empty() && ::unlink(path.c_str()) == 0;
}

bool makeFolder(const std::string& path, const Bound& bound)
{
    return !bound.folder.empty() && ::mkdir(path.c_str(), 0700) == 0;
}

} // namespace Kestrova::File
