#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
namespace stdfs = std::filesystem;

void changes(const fs::path& a, const fs::path& b, std::error_code& ec)
{
    std::filesystem::remove(a, ec);               // reported: std::filesystem::remove
    std::filesystem::remove_all(a, ec);           // reported: std::filesystem::remove_all
    fs::rename(a, b, ec);                         // reported: std::filesystem::rename
    stdfs::copy(a, b, ec);                        // reported: std::filesystem::copy
    fs::copy_file(a, b, ec);                      // reported: std::filesystem::copy_file
    fs::permissions(a, fs::perms::owner_all, ec); // reported: std::filesystem::permissions
    ::std::filesystem::create_directory(a, ec);   // reported: std::filesystem::create_directory
    fs::create_directories(a, ec);                // reported: std::filesystem::create_directories
    fs::create_symlink(a, b, ec);                 // reported: std::filesystem::create_symlink
    fs::create_directory_symlink(a, b, ec);       // reported: std::filesystem::create_directory_symlink
    fs::create_hard_link(a, b, ec);               // reported: std::filesystem::create_hard_link
    fs::copy_symlink(a, b, ec);                   // reported: std::filesystem::copy_symlink
    fs::resize_file(a, 0, ec);                    // reported: std::filesystem::resize_file
}

bool reads(fs::path a, std::vector<int>& v, std::error_code& ec)
{
    a.remove_filename();
    v.erase(std::remove(v.begin(), v.end(), 0), v.end());
    // fs::remove(a, ec) in a comment, and in a text:
    const char* text = "std::filesystem::rename(a, b)";
    return fs::exists(a, ec) && fs::is_directory(a, ec) && text;
}
