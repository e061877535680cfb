#include "common/property/profile_lock.h"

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
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = lockFile.string() + ": cannot open the lock file (" + std::strerror(errno) + ")";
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
    // itself is the flock, not this text.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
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
