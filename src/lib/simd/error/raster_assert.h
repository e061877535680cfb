// Impossible states of the raster library. SIMD_ASSERT reports a failed
// condition with its text, source file name (without folders: no build
// path is compiled in) and line through a hook; it never aborts a release
// build. Tests install a hook to see the reports.
#pragma once

namespace SIMD {

using AssertionHook = void (*)(const char* condition, const char* file, int line);

// Installs hook (nullptr restores the default, which reports nothing) and
// answers the previous one.
AssertionHook setAssertionHook(AssertionHook hook);

// Reports through the installed hook.
void reportAssertion(const char* condition, const char* file, int line);

} // namespace SIMD

#ifdef __FILE_NAME__
#define SIMD_SOURCE_FILE __FILE_NAME__
#else
#define SIMD_SOURCE_FILE __FILE__
#endif

#define SIMD_ASSERT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::SIMD::reportAssertion(#condition, SIMD_SOURCE_FILE, __LINE__);                                           \
    } while (false)
