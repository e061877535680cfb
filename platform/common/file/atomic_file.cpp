#include "common/file/atomic_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Kestrova::File {

namespace {

std::string writeErrorText(const OS::FileError& cause)
{
    if (cause.error() != ESTALE)
        return cause.what();
    const std::string reason = errorReason(ESTALE).toStdString();
    return cause.path().empty() ? reason : cause.path() + ": " + reason;
}

} // namespace

WriteError::WriteError(const OS::FileError& cause) : std::runtime_error(writeErrorText(cause)), error_(cause.error()) {}

namespace {

template <class Step>
void asWriteError(Step step)
{
    try {
        step();
    } catch (const OS::FileError& e) {
        throw WriteError(e);
    }
}

// Whether another open file description holds a lock on the file at path
// that a writer would conflict with (any OFD lock: a reader that denies
// writing holds a shared one). Asking never waits. A file that cannot be
// opened for reading cannot be asked about and counts as free.
bool lockedElsewhere(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target, const Bound& within) : target_(std::move(target))
{
    asWriteError([&] { replace_.emplace(target_.string(), OS::AtomicReplace::Links::FollowLink, within); });
}

void AtomicFile::write(const void* data, std::size_t size)
{
    asWriteError([&] { replace_->write(data, size); });
}

void AtomicFile::commit()
{
    // A file another description holds locked (an open image, a job's file)
    // is not replaced under it: the old file stays.
    if (lockedElsewhere(replace_->replacedPath()))
        throw WriteError(target_.string() + ": the file is locked by another open file");
    asWriteError([&] { replace_->commit(); });
}

void writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size, const Bound& within)
{
    AtomicFile file(target, within);
    file.write(data, size);
    file.commit();
}

} // namespace Kestrova::File
