#include "lib/simd/error/raster_assert.h"

#include <atomic>
#include <cstring>

namespace SIMD {

namespace {

constinit std::atomic<AssertionHook> installedHook{nullptr};

// The file's name without its folders, so no build machine's path reaches
// a hook.
const char* baseName(const char* file)
{
    if (!file)
        return "";
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

} // namespace

AssertionHook setAssertionHook(AssertionHook hook) { return installedHook.exchange(hook); }

void reportAssertion(const char* condition, const char* file, int line)
{
    // Without a hook nothing is reported: some checked conditions are
    // ordinary outcomes of the callers (a rectangle that clips to nothing).
    if (const AssertionHook hook = installedHook.load())
        hook(condition, baseName(file), line);
}

} // namespace SIMD
