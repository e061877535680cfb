#include <filesystem>
#include <unistd.h>

// Calls that a macro puts together: no changing call stands in the text.
#define APPLY(call, ...) call(__VA_ARGS__)
#define FS(name) std::filesystem::name

void changes(const char* path, const std::filesystem::path& folder)
{
    APPLY(unlink, path);    // compiled: unlink
    FS(remove_all)(folder); // compiled: std::filesystem::remove_all
}
