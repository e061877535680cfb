#include <fcntl.h>
#include <unistd.h>

// Calls after "&&", "&", "*" and ">" are operands, not declarations.
bool changes(const char* path, bool ready, int mask, int limit)
{
    const bool gone = ready && unlink(path) == 0;                            // reported: unlink; compiled: unlink
    const int both = mask & open(path, O_WRONLY | O_CREAT, 0600);            // reported: open
    const int twice = 2 * open(path, O_RDWR);                                // reported: open
    return gone && both && twice && limit > open(path, O_WRONLY | O_APPEND); // reported: open
}
