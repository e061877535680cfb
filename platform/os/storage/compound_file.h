// CompoundFile: a reader and writer of the public compound file format
// ([MS-CFB]) for files whose root storage holds only streams; stands on no
// Qt class. Version 3 (512-byte sectors) is written, versions 3 and 4 are
// read: header, DIFAT, FAT, mini FAT, mini stream and directory. The root's
// children form a binary tree in the format's name order (shorter names
// first, then by upper-cased UTF-16 units) with every node black, which the
// format allows; names compare ignoring case, as the format does.
//
// One writer beside any number of readers in other programs:
// - A writer changes the file only inside lockForWrite() .. unlock(). The
//   lock is an OFD write lock over the whole file, the lock CFile's
//   shareExclusive takes, so the two keep each other out; readers lock
//   nothing. Taking the lock reloads the file when another writer changed
//   it: every commit gives the root entry a new modified time, so the
//   header and root entry (with the file's size and time) tell.
// - A session writes a copy of the file, never the file itself: its first
//   change copies it to a temporary beside it (unnamed where the file
//   system allows it, OS::AtomicReplace), which the writer locks too, and
//   the outermost unlock() commits into the copy and renames it over the
//   file; a kill or a crash meanwhile leaves the old file whole. A session
//   that changes nothing copies nothing.
//   Within the copy, new data goes to sectors that were free when the
//   session began (or are appended); the FAT is written next, the directory
//   after it, the header last; the sectors of replaced or destroyed streams
//   become free only after that, and are reused from the next session on.
// - A writer that waited for the lock on a file that another writer
//   replaced meanwhile takes it again on the file the name now leads to.
// - A reader takes a snapshot of the FAT, mini FAT and directory when it
//   opens (and again when the file changed or was made anew), checks every sector number,
//   chain (no loops, no special values inside), size and name, and after
//   reading a stream reads its directory entry, the header and the root
//   entry again: a stream replaced meanwhile, or read across a commit,
//   reads as absent. Anything inconsistent reads as absent, never
//   as a crash or an allocation beyond the file's size.
// - A file that does not parse is set aside ("<name>.bad", or the first
//   free "<name>.bad.N" beside an earlier one, never replacing it) and made
//   anew by a writer, under the lock; the rename stays within the writer's
//   folder bound (OS::renameWithin), so a folder on the way swapped for a
//   link meanwhile moves nothing.
//
// Locks on network file systems: on NFS the OFD lock goes to the server's
// lock manager (v4 locks, v3 through lockd) and keeps out writers on other
// clients as long as the server honours it; on CIFS mounted with "nobrl"
// locks are local to the client, so writers on two clients can meet there.
// A file system that refuses the lock call (ENOLCK, EINVAL) is written
// unlocked.
#pragma once

#include "os/file/file_access.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrova::OS {

class CompoundFile {
public:
    // Stream names: at most 31 UTF-16 units, none of / \ : !
    static constexpr int maxNameLength = 31;
    static bool isValidName(const std::u16string& name);
    // The format's order of names: < 0, 0, > 0.
    static int compareNames(const std::u16string& a, const std::u16string& b);
    // The form names compare in: two names are one when their keys are
    // equal.
    static std::u16string nameKey(const std::u16string& name);

    // Opens for reading; nullptr with error set when the file is missing
    // (ENOENT), unreadable or not a compound file.
    static std::unique_ptr<CompoundFile> openRead(const std::string& path, std::string* error = nullptr);
    // Opens for writing, creating the file when create is set and it is
    // missing; a file that does not parse is set aside and made anew (under
    // the lock, waiting up to lockTimeoutMs for it). With within, the file
    // is opened only below that folder, through no linked folder, and only
    // when it has no other name (openWithin): its writes go in place.
    static std::unique_ptr<CompoundFile> openWrite(const std::string& path, bool create, int lockTimeoutMs,
                                                   std::string* error = nullptr,
                                                   const std::optional<Bound>& within = std::nullopt);
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    bool isWritable() const { return writable_; }
    bool isLocked() const { return locked_; }
    const std::string& path() const { return path_; }

    // Takes the writer lock, polling until timeoutMs ran out; false when
    // another holder kept it. Reloads the file. Nested calls count: only the
    // outermost takes and releases the lock.
    bool lockForWrite(int timeoutMs);
    // Commits, puts the copy in the file's place and releases the lock (the
    // outermost call).
    bool unlock();

    // The root's streams, in tree order.
    std::vector<std::u16string> streamNames();
    bool hasStream(const std::u16string& name);
    // The content of a root stream; nullopt when absent or inconsistent.
    std::optional<std::vector<std::uint8_t>> readStream(const std::u16string& name);
    // Creates or replaces a stream (locked writers only); false for an
    // invalid name, a failed write or without the lock.
    bool writeStream(const std::u16string& name, const std::uint8_t* data, std::size_t size);
    bool writeStream(const std::u16string& name, const std::vector<std::uint8_t>& data)
    {
        return writeStream(name, data.data(), data.size());
    }
    // Removes a stream (locked writers only); false when absent.
    bool destroyStream(const std::u16string& name);
    // Writes what changed (FAT, mini FAT, directory, header, then the
    // release of freed sectors) into the session's copy; the lock stays,
    // and others see the changes from the outermost unlock() on.
    bool commit();

    const std::string& lastError() const { return error_; }

private:
    struct Entry;
    struct State;
    class Writer;
    CompoundFile(std::string path, int fd, bool writable);

    bool load();
    bool refreshIfChanged();
    // Size, time, header and root entry are those last read or written.
    bool unchangedOnDisk();
    void initialiseNew();
    bool setAsideAndCreate();
    bool fail(const std::string& reason);
    // The file at path_ opened again for writing (flags add to O_RDWR),
    // under within_ when set; -1 with errno set when refused.
    int openAgain(int flags) const;
    // Whether fd_ is the file path_ names.
    bool isNamedFile() const;
    // The session's copy: made and locked (fd_ then writes it, named_
    // holds the file), put in the file's place, or dropped.
    bool beginCopy();
    bool replaceByCopy();
    void dropCopy();

    std::string path_;
    std::optional<Bound> within_;
    int fd_ = -1;
    bool writable_ = false;
    bool locked_ = false;
    int lockDepth_ = 0;
    std::string error_;
    std::unique_ptr<State> state_;
    std::unique_ptr<AtomicReplace> copy_;
    int named_ = -1; // the file itself, locked, while fd_ writes the copy
};

// Hooks through which tests interrupt a writer.
namespace testHooks {
// Called by commit() after each directory sector it writes.
extern std::function<void()> afterDirectorySector;
} // namespace testHooks

} // namespace Kestrova::OS
