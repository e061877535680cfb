#include "lib/simd/error/raster_assert.h"

#include <atomic>
#include <cstdio>

namespace SIMD {

namespace {

void writeToStandardError(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "raster assertion failed: %s (%s:%d)\n", condition, file, line);
}

constinit std::atomic<AssertionHook> installedHook{nullptr};

} // namespace

AssertionHook setAssertionHook(AssertionHook hook) { return installedHook.exchange(hook); }

void reportAssertion(const char* condition, const char* file, int line)
{
    const AssertionHook hook = installedHook.load();
    (hook ? hook : writeToStandardError)(condition, file, line);
}

} // namespace SIMD
