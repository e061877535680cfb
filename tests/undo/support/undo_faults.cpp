// Interposed system calls: each passes on to the C library unless a failure
// was armed for it.
#include "support/undo_faults.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace undotest {
namespace {

// One armed failure for each kind of call: after counts the calls still to pass, then times the
// failures still to come. Arming again replaces the whole entry, so two failures of one kind
// cannot be queued.
struct Fault {
    bool armed = false;
    int after = 0;
    int error = 0;
    int times = 0;
};

// Guards faults and randomDraws, since the interposed functions can be called from several threads
// at once.
std::mutex faultMutex;
Fault faults[int(Call::Count)];
std::vector<std::uint8_t> randomDraws;

// True when this call is to fail (errno is then set).
bool failNow(Call call)
{
    std::lock_guard lock(faultMutex);
    Fault& f = faults[int(call)];
    if (!f.armed)
        return false;
    // With after = 2 and times = 1, two calls pass and bring after to 0; the third fails, brings
    // times to 0 and disarms the entry. A times of 0 still fails one call, because the count goes
    // down before it is tested.
    if (f.after > 0) {
        --f.after;
        return false;
    }
    if (--f.times <= 0)
        f.armed = false;
    errno = f.error;
    return true;
}

template <class F>
F next(const char* name)
{
    // RTLD_NEXT searches the objects loaded after this one; a default lookup could find the
    // function defined below, which would then call itself without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void failCall(Call call, int error, int after, int times)
{
    std::lock_guard lock(faultMutex);
    faults[int(call)] = Fault{true, after, error, times};
}

void clearFaults()
{
    std::lock_guard lock(faultMutex);
    for (Fault& f : faults)
        f = Fault{};
    randomDraws.clear();
}

void feedRandom(std::vector<std::uint8_t> draws)
{
    std::lock_guard lock(faultMutex);
    randomDraws = std::move(draws);
}

} // namespace undotest

using undotest::Call;

extern "C" {

int memfd_create(const char* name, unsigned int flags)
{
    if (undotest::failNow(Call::MemfdCreate))
        return -1;
    // Looked up once, on the first call that is passed on, and kept for the later ones.
    static auto real = undotest::next<int (*)(const char*, unsigned int)>("memfd_create");
    return real(name, flags);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const unsigned mode = va_arg(args, unsigned);
    va_end(args);
    if (undotest::failNow(Call::Openat))
        return -1;
    static auto real = undotest::next<int (*)(int, const char*, int, ...)>("openat");
    return real(dirfd, path, flags, mode);
}

int ftruncate(int fd, off_t length)
{
    if (undotest::failNow(Call::Ftruncate))
        return -1;
    static auto real = undotest::next<int (*)(int, off_t)>("ftruncate");
    return real(fd, length);
}

// posix_fallocate answers its error instead of setting errno.
int posix_fallocate(int fd, off_t offset, off_t length)
{
    if (undotest::failNow(Call::Fallocate))
        return errno;
    static auto real = undotest::next<int (*)(int, off_t, off_t)>("posix_fallocate");
    return real(fd, offset, length);
}

void* mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset)
{
    // Only shared mappings of a descriptor (the storage) can be failed.
    if (fd >= 0 && (flags & 0x01) && undotest::failNow(Call::MmapShared))
        return reinterpret_cast<void*>(-1);
    static auto real = undotest::next<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
    return real(address, length, prot, flags, fd, offset);
}

ssize_t getrandom(void* buffer, size_t length, unsigned int flags)
{
    {
        // The inner block releases the mutex before the system is asked. With draws {7, 9} the
        // first call gets its buffer full of 7, the second full of 9, and the third goes to the
        // system.
        std::lock_guard lock(undotest::faultMutex);
        if (!undotest::randomDraws.empty()) {
            std::memset(buffer, undotest::randomDraws.front(), length);
            undotest::randomDraws.erase(undotest::randomDraws.begin());
            return ssize_t(length);
        }
    }
    static auto real = undotest::next<ssize_t (*)(void*, size_t, unsigned int)>("getrandom");
    return real(buffer, length, flags);
}

} // extern "C"
