// Another process that holds CFile's exclusive share of a file (an OFD
// write lock, the writer lock of the compound files too) from construction
// until destruction.
#pragma once

#include <string>
#include <sys/types.h>

class HeldLock {
public:
    explicit HeldLock(const std::string& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    // The child took the lock.
    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int ready_[2] = {-1, -1};
    bool held_ = false;
};
