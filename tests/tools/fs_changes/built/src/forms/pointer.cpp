#include <cstdio>
#include <unistd.h>

// Changing calls taken as values without "&".
int (*const drop)(const char*) = unlink; // compiled: unlink

void changes(const char* from, const char* to)
{
    auto move = std::rename; // compiled: rename
    drop(from);
    move(from, to);
}
