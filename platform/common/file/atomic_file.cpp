#include "common/file/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::File {

namespace {

// The process's file-creation mask, read without changing it: umask() can
// only be read by setting it, which would briefly give files that other
// threads create in between the permissions of an empty mask.
mode_t processUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mode_t(mask) & 0777;
    }
    return 022;
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target))
{
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        fail("cannot create a temporary file", errno);
    temp_ = pattern;
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
}

void AtomicFile::write(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
        }
        p += n;
        size -= std::size_t(n);
    }
}

void AtomicFile::commit()
{
    struct stat st {};
    // A new file gets the usual permissions (mkostemp makes it 0600).
    mode_t mode = 0666;
    if (::stat(target_.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else
        mode &= ~processUmask();
    if (::fchmod(fd_, mode) != 0)
        fail("cannot set permissions", errno);
    if (::fsync(fd_) != 0)
        fail("cannot flush", errno);
    if (::close(fd_) != 0) {
        fd_ = -1;
        fail("cannot close", errno);
    }
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail("cannot replace", errno);
    committed_ = true;
}

void AtomicFile::fail(const char* what, int error)
{
    throw WriteError(target_.string() + ": " + what + " (" + std::strerror(error) + ")");
}

void writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size)
{
    AtomicFile file(target);
    file.write(data, size);
    file.commit();
}

} // namespace Kestrova::File
