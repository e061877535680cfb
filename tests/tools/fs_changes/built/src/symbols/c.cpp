#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utime.h>

// Each C library call that changes the file system whatever its arguments.
void changes(const char* a, const char* b, char* name, int folder, int fd, const timespec* times, const timeval* values)
{
    ::unlink(a);                                       // reported: unlink; compiled: unlink
    ::unlinkat(folder, a, 0);                          // reported: unlinkat; compiled: unlinkat
    std::remove(a);                                    // reported: remove; compiled: remove
    std::rename(a, b);                                 // reported: rename; compiled: rename
    ::renameat(folder, a, folder, b);                  // reported: renameat; compiled: renameat
    ::renameat2(folder, a, folder, b, 0);              // reported: renameat2; compiled: renameat2
    ::link(a, b);                                      // reported: link; compiled: link
    ::linkat(folder, a, folder, b, 0);                 // reported: linkat; compiled: linkat
    ::symlink(a, b);                                   // reported: symlink; compiled: symlink
    ::symlinkat(a, folder, b);                         // reported: symlinkat; compiled: symlinkat
    ::mkdir(a, 0700);                                  // reported: mkdir; compiled: mkdir
    ::mkdirat(folder, a, 0700);                        // reported: mkdirat; compiled: mkdirat
    ::rmdir(a);                                        // reported: rmdir; compiled: rmdir
    ::truncate(a, 0);                                  // reported: truncate; compiled: truncate
    ::truncate64(a, 0);                                // compiled: truncate64
    ::ftruncate(fd, 0);                                // reported: ftruncate; compiled: ftruncate
    ::ftruncate64(fd, 0);                              // compiled: ftruncate64
    ::fallocate(fd, 0, 0, 1);                          // reported: fallocate; compiled: fallocate
    ::fallocate64(fd, 0, 0, 1);                        // compiled: fallocate64
    ::posix_fallocate(fd, 0, 1);                       // reported: posix_fallocate; compiled: posix_fallocate
    ::posix_fallocate64(fd, 0, 1);                     // compiled: posix_fallocate64
    ::chmod(a, 0600);                                  // reported: chmod; compiled: chmod
    ::fchmod(fd, 0600);                                // reported: fchmod; compiled: fchmod
    ::fchmodat(folder, a, 0600, 0);                    // reported: fchmodat; compiled: fchmodat
    ::chown(a, 0, 0);                                  // reported: chown; compiled: chown
    ::lchown(a, 0, 0);                                 // reported: lchown; compiled: lchown
    ::fchown(fd, 0, 0);                                // reported: fchown; compiled: fchown
    ::fchownat(folder, a, 0, 0, 0);                    // reported: fchownat; compiled: fchownat
    ::utime(a, nullptr);                               // reported: utime; compiled: utime
    ::utimes(a, values);                               // reported: utimes; compiled: utimes
    ::lutimes(a, values);                              // compiled: lutimes
    ::futimes(fd, values);                             // compiled: futimes
    ::futimesat(folder, a, values);                    // compiled: futimesat
    ::utimensat(folder, a, times, 0);                  // reported: utimensat; compiled: utimensat
    ::futimens(fd, times);                             // reported: futimens; compiled: futimens
    ::mkfifo(a, 0600);                                 // reported: mkfifo; compiled: mkfifo
    ::mkfifoat(folder, a, 0600);                       // reported: mkfifoat; compiled: mkfifoat
    ::mknod(a, S_IFIFO | 0600, 0);                     // reported: mknod; compiled: mknod
    ::mknodat(folder, a, S_IFIFO | 0600, 0);           // reported: mknodat; compiled: mknodat
    ::creat(a, 0600);                                  // reported: creat; compiled: creat
    ::creat64(a, 0600);                                // compiled: creat64
    ::mkstemp(name);                                   // reported: mkstemp; compiled: mkstemp
    ::mkstemp64(name);                                 // compiled: mkstemp64
    ::mkstemps(name, 1);                               // reported: mkstemps; compiled: mkstemps
    ::mkstemps64(name, 1);                             // compiled: mkstemps64
    ::mkostemp(name, 0);                               // reported: mkostemp; compiled: mkostemp
    ::mkostemp64(name, 0);                             // compiled: mkostemp64
    ::mkostemps(name, 1, 0);                           // reported: mkostemps; compiled: mkostemps
    ::mkostemps64(name, 1, 0);                         // compiled: mkostemps64
    ::mkdtemp(name);                                   // reported: mkdtemp; compiled: mkdtemp
    std::tmpfile();                                    // compiled: tmpfile
    ::tmpfile64();                                     // compiled: tmpfile64
    ::setxattr(a, "user.a", b, 1, 0);                  // compiled: setxattr
    ::lsetxattr(a, "user.a", b, 1, 0);                 // compiled: lsetxattr
    ::fsetxattr(fd, "user.a", b, 1, 0);                // compiled: fsetxattr
    ::removexattr(a, "user.a");                        // compiled: removexattr
    ::lremovexattr(a, "user.a");                       // compiled: lremovexattr
    ::fremovexattr(fd, "user.a");                      // compiled: fremovexattr
    ::shm_unlink(a);                                   // compiled: shm_unlink
    ::syscall(SYS_renameat2, folder, a, folder, b, 0); // reported: syscall; compiled: syscall
}
