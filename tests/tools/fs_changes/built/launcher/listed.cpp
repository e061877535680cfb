#include <filesystem>

// A call put together by a macro, so that only the object shows it.
#define FS(name) std::filesystem::name

void own(const std::filesystem::path& folder)
{
    FS(create_directories)(folder); // compiled: std::filesystem::create_directories
}
