// Writing a file so that a failure never destroys the previous one: the
// bytes go to a temporary file in the target's folder (unnamed where the
// file system allows it), which is flushed to disk and renamed over the
// target only on commit(). The bound is required (File::Bound): a file the
// program keeps in a folder (a cut's files, an output folder the user
// chose) is written within that folder: a link in its place is replaced,
// and a path through a linked folder or out of the folder is refused, an
// empty bound too. With Bound::usersOwnFile() (the user's own file outside
// any cut) a target that is a symbolic link is replaced where the link
// points, and the link stays. Built on OS::AtomicReplace.
#pragma once

#include "common/file/file.h"
#include "os/file/file_access.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace Kestrova::File {

// A failed create, write or commit; what() names the file and the cause.
// Made from the file module's error, it keeps its errno and path, and a
// change refused because its folder was moved or replaced says so in the
// user's words (File::errorReason), as every box says it.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit WriteError(const OS::FileError& cause);
    // The errno of the failing call; 0 when made from a text alone.
    int error() const { return error_; }

private:
    int error_ = 0;
};

class AtomicFile {
public:
    // Creates the temporary file beside target (or beside the file a link
    // names); throws WriteError, also for a dangling link or a target that
    // is not a regular file. With a folder as within, target must lie below
    // it and is never written through a link (OS::openFolderWithin).
    AtomicFile(std::filesystem::path target, const Bound& within);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Without commit() the temporary file is removed and the target is
    // left as it was.
    ~AtomicFile() = default;

    // Appends bytes; throws WriteError.
    void write(const void* data, std::size_t size);
    // Flushes, keeps the target's permission bits when it exists, and
    // renames the temporary file over the target; throws WriteError. A
    // target that another open file description holds an OFD lock on (an
    // image held open by this or another Celvane process) is refused with
    // WriteError before anything changes; programs that lock nothing are
    // not seen.
    void commit();

    // The descriptor of the temporary file, for libraries that write
    // through their own calls (write to it, then call commit()).
    int descriptor() const { return replace_->descriptor(); }
    const std::filesystem::path& target() const { return target_; }
    // A path that opens the temporary file while it is written.
    std::filesystem::path temporaryPath() const { return replace_->temporaryPath(); }

private:
    std::filesystem::path target_;
    std::optional<OS::AtomicReplace> replace_;
};

// Writes the whole of data to target through an AtomicFile.
void writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size, const Bound& within);

} // namespace Kestrova::File
