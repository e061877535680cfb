#include "common/fos/wpath.h"

namespace Kestrova::fos {

bool exists(const wpath_class& p)
{
    std::error_code ec;
    return std::filesystem::exists(p.path(), ec);
}

bool is_regular(const wpath_class& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p.path(), ec);
}

bool is_directory(const wpath_class& p)
{
    std::error_code ec;
    return std::filesystem::is_directory(p.path(), ec);
}

} // namespace Kestrova::fos
