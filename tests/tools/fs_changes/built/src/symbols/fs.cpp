#include <filesystem>

namespace fs = std::filesystem;

// Each of std::filesystem's changing functions; its object calls each:
// compiled: std::filesystem::remove
// compiled: std::filesystem::remove_all
// compiled: std::filesystem::rename
// compiled: std::filesystem::copy
// compiled: std::filesystem::copy_file
// compiled: std::filesystem::copy_symlink
// compiled: std::filesystem::create_directory
// compiled: std::filesystem::create_directories
// compiled: std::filesystem::create_symlink
// compiled: std::filesystem::create_directory_symlink
// compiled: std::filesystem::create_hard_link
// compiled: std::filesystem::permissions
// compiled: std::filesystem::resize_file
// compiled: std::filesystem::last_write_time
void changes(const fs::path& a, const fs::path& b, fs::file_time_type when)
{
    fs::remove(a);                            // reported: std::filesystem::remove
    fs::remove_all(a);                        // reported: std::filesystem::remove_all
    fs::rename(a, b);                         // reported: std::filesystem::rename
    fs::copy(a, b);                           // reported: std::filesystem::copy
    fs::copy_file(a, b);                      // reported: std::filesystem::copy_file
    fs::copy_symlink(a, b);                   // reported: std::filesystem::copy_symlink
    fs::create_directory(a);                  // reported: std::filesystem::create_directory
    fs::create_directories(a);                // reported: std::filesystem::create_directories
    fs::create_symlink(a, b);                 // reported: std::filesystem::create_symlink
    fs::create_directory_symlink(a, b);       // reported: std::filesystem::create_directory_symlink
    fs::create_hard_link(a, b);               // reported: std::filesystem::create_hard_link
    fs::permissions(a, fs::perms::owner_all); // reported: std::filesystem::permissions
    fs::resize_file(a, 0);                    // reported: std::filesystem::resize_file
    fs::last_write_time(a, when);             // reported: std::filesystem::last_write_time
}
