// Impossible states of the raster library. SIMD_ASSERT reports a failed
// condition with its text, source file and line through a hook; it never
// aborts a release build. Tests install a hook to see the reports.
#pragma once

namespace SIMD {

using AssertionHook = void (*)(const char* condition, const char* file, int line);

// Installs hook (nullptr restores the default, which writes the report to
// standard error) and answers the previous one.
AssertionHook setAssertionHook(AssertionHook hook);

// Reports through the installed hook.
void reportAssertion(const char* condition, const char* file, int line);

} // namespace SIMD

#define SIMD_ASSERT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::SIMD::reportAssertion(#condition, __FILE__, __LINE__);                                                   \
    } while (false)
