#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

struct Text {
    void truncate(int size);
};

void changes(const char* a, int folder, int fd, const struct timespec* times, const struct timeval* values)
{
    ::utime(a, nullptr);                     // reported: utime
    utimes(a, values);                       // reported: utimes
    ::utimensat(folder, a, times, 0);        // reported: utimensat
    ::futimens(fd, times);                   // reported: futimens
    ::chown(a, 1000, 1000);                  // reported: chown
    ::lchown(a, 1000, 1000);                 // reported: lchown
    ::fchown(fd, 1000, 1000);                // reported: fchown
    ::fchownat(folder, a, 1000, 1000, 0);    // reported: fchownat
    ::mkfifo(a, 0600);                       // reported: mkfifo
    ::mkfifoat(folder, a, 0600);             // reported: mkfifoat
    ::mknod(a, S_IFIFO | 0600, 0);           // reported: mknod
    ::mknodat(folder, a, S_IFIFO | 0600, 0); // reported: mknodat
    ::ftruncate(fd, 0);                      // reported: ftruncate
}

void reads(const char* a, Text& text, Text* other)
{
    text.truncate(3);
    other->truncate(2);
    struct stat status {};
    ::stat(a, &status);
    // ::utimensat(AT_FDCWD, a, nullptr, 0) in a comment, and in a text:
    const char* words = "chown(a, 0, 0)";
    (void)words;
    // A range-for variable named after a changing call is no call of it.
    const char* links[] = {a};
    for (const char*& link : links)
        (void)link;
}
