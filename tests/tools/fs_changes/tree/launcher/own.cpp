/*
 * Creates a folder, then removes an entry in it; only the removal is marked.
 */
#include <filesystem>

void own(const std::filesystem::path& folder, std::error_code& ec)
{
    std::filesystem::create_directories(folder, ec);
    std::filesystem::remove(folder / "x", ec); // reported: std::filesystem::remove
}
