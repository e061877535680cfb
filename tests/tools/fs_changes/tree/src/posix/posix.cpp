#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

struct Items {
    bool remove(int index);
    bool rename(int index, int to);
};

int link(int previous, int sector, int start);

int changes(const char* a, const char* b, char* name, int folder, Items& items)
{
    unlink(a);                            // reported: unlink
    ::unlinkat(folder, a, 0);             // reported: unlinkat
    std::rename(a, b);                    // reported: rename
    ::renameat(folder, a, folder, b);     // reported: renameat
    ::chmod(a, 0600);                     // reported: chmod
    fchmod(folder, 0600);                 // reported: fchmod
    mkdir(a, 0700);                       // reported: mkdir
    ::mkdirat(folder, a, 0700);           // reported: mkdirat
    rmdir(a);                             // reported: rmdir
    std::remove(a);                       // reported: remove
    ::symlink(a, b);                      // reported: symlink
    ::renameat2(folder, a, folder, b, 0); // reported: renameat2
    ::link(a, b);                         // reported: link
    ::linkat(folder, a, folder, b, 0);    // reported: linkat
    ::symlinkat(a, folder, b);            // reported: symlinkat
    ::fchmodat(folder, a, 0600, 0);       // reported: fchmodat
    ::truncate(a, 0);                     // reported: truncate
    ::creat(a, 0600);                     // reported: creat
    ::mkstemp(name);                      // reported: mkstemp
    ::mkostemp(name, O_CLOEXEC);          // reported: mkostemp
    ::mkdtemp(name);                      // reported: mkdtemp
    ::mkstemps(name, 4);                  // reported: mkstemps
    ::mkostemps(name, 4, O_CLOEXEC);      // reported: mkostemps
    ::fallocate(folder, 0, 0, 4096);      // reported: fallocate
    ::posix_fallocate(folder, 0, 4096);   // reported: posix_fallocate
    items.remove(1);
    items.rename(1, 2);
    link(1, 2, 3);
    return ::unlink(b); // reported: unlink
}
