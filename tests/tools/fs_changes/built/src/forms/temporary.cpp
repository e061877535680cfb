#include <cstdlib>

int changes(char* name)
{
    return mkstemps(name, 4); // reported: mkstemps; compiled: mkstemps
}
