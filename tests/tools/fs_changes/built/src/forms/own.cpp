#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// A class of the file with members named after changing calls: they are
// its own within its members, and the system's elsewhere.
class Journal {
public:
    bool open(const char* path);
    bool remove(int entry);
    bool rename(int entry, int to);
    void link(int entry, int next);

private:
    int fd_ = -1;
};

bool Journal::open(const char* path)
{
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
    return fd_ >= 0 && remove(0);
}

bool Journal::remove(int entry) { return entry >= 0 && rename(entry, 0); }

bool Journal::rename(int entry, int to)
{
    link(entry, to);
    return true;
}

void Journal::link(int, int) {}

void changes(const char* path, const char* other)
{
    const int fd = open(path, O_WRONLY | O_CREAT, 0600); // reported: open
    remove(path);                                        // reported: remove; compiled: remove
    rename(path, other);                                 // reported: rename; compiled: rename
    link(path, other);                                   // reported: link; compiled: link
    close(fd);
}
