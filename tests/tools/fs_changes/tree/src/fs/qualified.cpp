#include "common/fos/wpath.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace files = std::filesystem;
namespace moreFiles = files;
namespace paths = fos;
using std::filesystem::remove_all;

struct Items {
    static bool remove(int index);
};

void changes(const fos::wpath_class& p, const files::path& a, std::vector<files::path>& all, std::error_code& ec,
             std::int64_t t, files::file_time_type when)
{
    fos::rename(p, p);                                                    // reported: fos::rename
    paths::rename(p, p);                                                  // reported: fos::rename
    fos::last_write_time(p, t);                                           // reported: fos::last_write_time
    std::filesystem::last_write_time(a, when);                            // reported: std::filesystem::last_write_time
    files::last_write_time(a, when, ec);                                  // reported: std::filesystem::last_write_time
    moreFiles::remove(a, ec);                                             // reported: std::filesystem::remove
    sysfs::rename(a, a, ec);                                              // reported: std::filesystem::rename
    remove_all(a, ec);                                                    // reported: std::filesystem::remove_all
    const auto drop = &::unlink;                                          // reported: unlink
    std::unique_ptr<const char, decltype(&unlink)> held(nullptr, unlink); // reported: unlink
    std::for_each(all.begin(), all.end(), files::remove);                 // reported: std::filesystem::remove
    const auto gone =
        static_cast<bool (*)(const files::path&)>(&std::filesystem::remove); // reported: std::filesystem::remove
    (void)drop;
    (void)gone;
}

bool reads(const fos::wpath_class& p, const files::path& a, std::error_code& ec, std::vector<int>& v)
{
    const auto own = &Items::remove;
    v.erase(std::remove(v.begin(), v.end(), 0), v.end());
    const std::int64_t time = fos::last_write_time(p);
    const auto when = std::filesystem::last_write_time(a, ec);
    const auto also = files::last_write_time(a);
    // fos::rename(p, p) in a comment, and &::unlink in a text:
    const char* text = "&::unlink";
    return own && time && when == also && text && files::exists(a, ec);
}

// A function of fos defined here is no call of it.
bool fos::rename(const fos::wpath_class& from, const fos::wpath_class& to) { return from == to; }
