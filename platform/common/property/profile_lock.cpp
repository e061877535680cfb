#include "common/property/profile_lock.h"

#include "os/file/file_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace Kestrova::Property {

bool ProfileLock::tryLock(const std::filesystem::path& lockFile)
{
    if (fd_ >= 0 && lockFile == path_)
        return true;
    unlock();
    error_.clear();
    // Never through a link, never a file of someone else: a link planted
    // as the lock file must not lead to another file being written.
    bool created = false;
    int fd = -1;
    try {
        fd = OS::openLockFile(lockFile.string(), created);
    } catch (const OS::FileError& e) {
        error_ = e.what();
        return false;
    }
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        error_ = e == EWOULDBLOCK ? lockFile.string() + ": the profile is in use by another instance"
                                  : lockFile.string() + ": cannot lock (" + std::strerror(e) + ")";
        return false;
    }
    // The holder's process id, for a person looking at the file; the lock
    // itself is the flock, not this text. Written only into a file this
    // call made, so no existing file is ever changed.
    if (created) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    path_ = lockFile;
    return true;
}

void ProfileLock::unlock()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace Kestrova::Property
