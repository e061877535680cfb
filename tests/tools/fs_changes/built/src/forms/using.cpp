/*
 * Calls File's functions through a using-declaration and a namespace alias, marked when the bound
 * is empty and unmarked when the caller passes one.
 */
#include "common/file/file.h"

namespace Kestrova {

using File::deleteFile;
namespace Files = File;

void changes(const std::string& path)
{
    deleteFile(path, {});        // reported: File::deleteFile
    Files::makeFolder(path, {}); // reported: File::makeFolder
}

void bounded(const std::string& path, const File::Bound& cut)
{
    deleteFile(path, cut);
    Files::makeFolder(path, cut);
}

} // namespace Kestrova
