// An advisory lock on a profile's lock file, held through an open file
// descriptor (flock). The system drops it when the process ends in any
// way, so a crashed instance never leaves the profile locked.
#pragma once

#include <filesystem>

namespace Kestrova::Property {

class ProfileLock {
public:
    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock() { unlock(); }

    // Creates the lock file when missing and takes the lock without
    // waiting; false when another holder has it or the file cannot be
    // opened (errorText tells which): a link, anything but a regular file,
    // or a file of another user is refused. Taking a held lock again is
    // true.
    bool tryLock(const std::filesystem::path& lockFile);
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    const std::filesystem::path& lockFile() const { return path_; }
    const std::string& errorText() const { return error_; }

private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::string error_;
};

} // namespace Kestrova::Property
