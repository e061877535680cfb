/*
 * Hands the locking to a child process, which writes one byte to a pipe after its Open succeeds;
 * the constructor waits for that byte, so held() is true only when the lock is already taken.
 */
#include "support/held_lock.h"

#include "afx/file/file.h"
#include "support/child_job.h"

#include <csignal>
#include <unistd.h>

namespace {

// Holds args[0] exclusively, says 'y' on descriptor args[1], waits to be
// killed.
CELVANE_CHILD_JOB(HoldExclusiveLock)
{
    CFile held;
    if (!held.Open(QString::fromStdString(args.at(0)), CFile::modeReadWrite | CFile::shareExclusive))
        return 1;
    [[maybe_unused]] auto w = ::write(std::stoi(args.at(1)), "y", 1);
    for (;;)
        ::pause();
}

} // namespace

HeldLock::HeldLock(const std::string& path)
{
    if (::pipe(ready_) != 0)
        return;
    child_ = ChildJob::start("HoldExclusiveLock", {path, std::to_string(ready_[1])});
    char c = 0;
    held_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 'y';
}

HeldLock::~HeldLock()
{
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        // Waiting after the kill ensures the child has ended, and its lock with it, before the
        // destructor returns.
        ChildJob::wait(child_);
    }
    for (int fd : ready_)
        if (fd >= 0)
            ::close(fd);
}
