#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

long changes(const char* path, long number)
{
    syscall(number, path);                           // reported: syscall
    return syscall(SYS_unlinkat, AT_FDCWD, path, 0); // reported: syscall; compiled: syscall
}

long thread() { return syscall(SYS_gettid); }
