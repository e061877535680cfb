#include <filesystem>

// std::filesystem's functions found through their arguments' namespace.
void changes(const std::filesystem::path& from, const std::filesystem::path& to)
{
    copy_file(from, to);                // compiled: std::filesystem::copy_file
    resize_file(to, 0);                 // compiled: std::filesystem::resize_file
    create_directory(to.parent_path()); // compiled: std::filesystem::create_directory
}

bool reads(const std::filesystem::path& path) { return exists(path) && is_directory(path.parent_path()); }
