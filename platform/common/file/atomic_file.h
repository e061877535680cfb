// Writing a file so that a failure never destroys the previous one: the
// bytes go to a temporary file in the target's folder, which is flushed to
// disk and renamed over the target only on commit().
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Kestrova::File {

// A failed create, write or commit; what() names the file and the cause.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFile {
public:
    // Creates the temporary file beside target; throws WriteError.
    explicit AtomicFile(std::filesystem::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Without commit() the temporary file is removed and the target is
    // left as it was.
    ~AtomicFile();

    // Appends bytes; throws WriteError.
    void write(const void* data, std::size_t size);
    // Flushes, keeps the target's permission bits when it exists, and
    // renames the temporary file over the target; throws WriteError.
    void commit();

    // The descriptor of the temporary file, for libraries that write
    // through their own calls (write to it, then call commit()).
    int descriptor() const { return fd_; }
    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporaryPath() const { return temp_; }

private:
    [[noreturn]] void fail(const char* what, int error);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes the whole of data to target through an AtomicFile.
void writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size);

} // namespace Kestrova::File
