// A folder for the files of one benchmark run under the system's temporary
// folder, named by prefix and the process id and removed when the program
// ends. One folder a program: the first prefix asked for names it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace BenchSupport {

inline const std::filesystem::path& runFolder(const std::string& prefix)
{
    struct Folder {
        std::filesystem::path path;
        explicit Folder(const std::string& name)
            : path(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid())))
        {
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder(prefix);
    return folder.path;
}

} // namespace BenchSupport
