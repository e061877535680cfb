// Sets a file's last write time in the form fos::last_write_time answers
// (100 ns steps since 1601-01-01 UTC), for tests that need an old file.
#pragma once

#include "common/fos/wpath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>

namespace Kestrova::Test {

inline bool setLastWriteTime(const fos::wpath_class& path, std::int64_t fileTime)
{
    constexpr std::int64_t epochDifference = 11644473600; // 1601 to 1970, in seconds
    const std::int64_t unix100ns = fileTime - epochDifference * 10'000'000;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(unix100ns / 10'000'000);
    times[1].tv_nsec = long(unix100ns % 10'000'000) * 100;
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1'000'000'000;
        --times[1].tv_sec;
    }
    return !path.empty() && ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace Kestrova::Test
