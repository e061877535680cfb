#include <fcntl.h>
#include <unistd.h>

// The file module itself calls the system directly.
int engine(const char* path)
{
    ::unlink(path);
    return ::open(path, O_WRONLY | O_CREAT, 0644);
}
