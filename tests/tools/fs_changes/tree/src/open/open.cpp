#include <cstdio>
#include <fcntl.h>

void changes(const char* path, int folder, int flags, const char* mode)
{
    ::open(path, O_WRONLY | O_CLOEXEC);                     // reported: open
    ::open(path, O_RDWR);                                   // reported: open
    open(path, O_RDONLY | O_CREAT, 0644);                   // reported: open
    ::openat(folder, "x", O_CREAT | O_EXCL | O_RDWR, 0600); // reported: openat
    ::open(path, flags);                                    // reported: open
    std::fopen(path, "w");                                  // reported: fopen
    fopen(path, "ab");                                      // reported: fopen
    std::fopen(path, "r+");                                 // reported: fopen
    std::fopen(path, mode);                                 // reported: fopen
    ::open64(path, O_WRONLY);                               // reported: open64
    ::openat64(folder, "x", O_RDWR);                        // reported: openat64
    fopen64(path, "w");                                     // reported: fopen64
    std::freopen(path, "a", stdout);                        // reported: freopen
}

void reads(const char* path, int folder)
{
    ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    ::openat(folder, "x", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    std::fopen(path, "r");
    fopen(path, "rb");
    std::freopen(path, "r", stdin);
}
