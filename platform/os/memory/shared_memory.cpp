/*
 * Creates descriptors for storage that has no lasting name, either in memory or in a folder, and
 * gives sections their full size up front. Failures travel as -1 or false with errno, so cleanup
 * on the error paths must not disturb it. Random bytes from the kernel supply both the fallback
 * file names and the identifiers.
 */
#include "os/memory/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Kestrova::OS {

namespace {

bool randomBytes(unsigned char* data, std::size_t size)
{
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on until the buffer is full.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::getrandom(data + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(got);
    }
    return true;
}

// Returns -1 so that error paths can close and return in one statement; close() could otherwise
// replace the errno the caller needs.
int closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

// "~UD" + 32 hex digits + ".tmp", created inside the open folder without
// following a link, a fresh draw when the name is taken; the name goes at
// once. A path this call did not create is never removed.
int createNamedTemporary(int folderFd)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        unsigned char bytes[16];
        if (!randomBytes(bytes, sizeof bytes))
            return -1;
        // Prefix, 32 hex digits for 16 bytes, suffix and the closing null: 40 characters.
        char name[3 + 32 + 4 + 1];
        int at = std::snprintf(name, sizeof name, "~UD");
        for (unsigned char b : bytes)
            at += std::snprintf(name + at, sizeof name - std::size_t(at), "%02x", b);
        std::snprintf(name + at, sizeof name - std::size_t(at), ".tmp");
        const int fd =
            ::openat(folderFd, name, O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
        if (fd >= 0) {
            // If the name cannot be removed, the file is given up instead of being returned with a
            // name.
            if (::unlinkat(folderFd, name, 0) != 0)
                return closeKeepingErrno(fd);
            return fd;
        }
        // Only a taken name is worth another draw; other errors would come back each time.
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int createMemorySection(std::uint64_t size)
{
    // off_t is signed, so a larger size would turn negative in the cast.
    if (size > std::uint64_t(INT64_MAX)) {
        errno = EFBIG;
        return -1;
    }
    const int fd = ::memfd_create("celvane-undo", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!resizeReserved(fd, size))
        return closeKeepingErrno(fd);
    return fd;
}

bool resizeReserved(int fd, std::uint64_t size)
{
    if (size > std::uint64_t(INT64_MAX)) {
        errno = EFBIG;
        return false;
    }
    if (::ftruncate(fd, off_t(size)) != 0)
        return false;
    // ftruncate alone leaves the file sparse: its pages would be found
    // missing only when a mapped write touches them, as SIGBUS.
    if (size == 0)
        return true;
    // posix_fallocate returns its error instead of setting errno, so it is copied over by hand.
    const int error = ::posix_fallocate(fd, 0, off_t(size));
    if (error != 0) {
        errno = error;
        return false;
    }
    return true;
}

int createTemporaryFile(const std::string& folder, bool forceNamed)
{
    const int folderFd = ::open(folder.c_str(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
    if (folderFd < 0)
        return -1;
    int fd = -1;
    if (!forceNamed) {
        fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // Only a file system that lacks unnamed files gets the named form.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            closeKeepingErrno(folderFd);
            return -1;
        }
    }
    // Reached with fd still -1 when the named form is forced or O_TMPFILE is not supported.
    if (fd < 0)
        fd = createNamedTemporary(folderFd);
    // The folder is needed only for the creation; errno is kept across its close so that a failed
    // creation still explains itself.
    const int saved = errno;
    ::close(folderFd);
    errno = saved;
    return fd;
}

std::uint64_t raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        const rlim_t soft = limit.rlim_cur;
        limit.rlim_cur = limit.rlim_max;
        // If raising fails, the old soft limit still holds and is returned; 0 means the limit
        // could not even be read.
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::uint64_t(soft);
    }
    return std::uint64_t(limit.rlim_cur);
}

std::string randomIdentifier()
{
    unsigned char b[16];
    if (!randomBytes(b, sizeof b))
        return std::string();
    // Two braces, 32 digits and four hyphens make 38 characters, 39 with the closing null.
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

} // namespace Kestrova::OS
