/*
 * Reads and rewrites named streams in a compound file, a container cut into sectors with a FAT, a
 * mini FAT for streams under 4096 bytes and a directory kept as a binary search tree. load()
 * parses all the tables into a fresh State and swaps it in once they have passed its checks; a
 * reader works from that snapshot and compares it with the file before and after a read. A writer
 * takes a lock, puts stream data into newly allocated sectors of a locked copy and edits the
 * tables in memory. The outermost unlock() then has commit() write the tables and renames the copy
 * over the path.
 */
#include "os/storage/compound_file.h"

#include "os/file/file_access.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kestrova::OS {

namespace {

// Chain walks refuse any number above this, so the markers below can stand in a FAT slot without
// being followed as sectors.
constexpr std::uint32_t maxRegSect = 0xFFFFFFFA;
constexpr std::uint32_t difSect = 0xFFFFFFFC;
constexpr std::uint32_t fatSect = 0xFFFFFFFD;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t freeSect = 0xFFFFFFFF;
// Same bits as freeSect but another use: this one ends a left, right or child link in the
// directory, the other marks a FAT slot.
constexpr std::uint32_t noStream = 0xFFFFFFFF;
// A stream of 4095 bytes lives in mini sectors, one of 4096 in regular sectors. load() turns down
// a header that names another cutoff, so isMini() and writeStream() can both rely on this one.
constexpr std::uint32_t miniCutoff = 4096;
constexpr std::uint32_t miniSize = 64;
constexpr std::uint32_t entrySize = 128;
// The header's FAT sector list starts at 0x4C and takes 109 * 4 = 436 bytes, which ends it exactly
// at byte 512. Further FAT sectors are listed in DIFAT sectors.
constexpr int headerDifat = 109;
// The numbered names a broken file may be set aside under, beyond ".bad".
constexpr int maxAsideNumber = 99;
constexpr std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// parse() also uses 0xFF, which equals none of these: such an entry is neither found as a stream
// nor handed out as unused.
enum : std::uint8_t { typeUnused = 0, typeStorage = 1, typeStream = 2, typeRoot = 5 };

// Built byte by byte, so the little-endian fields read the same on any host and at any alignment.
std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t get32(const std::uint8_t* p) { return std::uint32_t(get16(p)) | std::uint32_t(get16(p + 2)) << 16; }
std::uint64_t get64(const std::uint8_t* p) { return std::uint64_t(get32(p)) | std::uint64_t(get32(p + 4)) << 32; }
void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, std::uint16_t(v));
    put16(p + 2, std::uint16_t(v >> 16));
}
void put64(std::uint8_t* p, std::uint64_t v)
{
    put32(p, std::uint32_t(v));
    put32(p + 4, std::uint32_t(v >> 32));
}

// Loops over short reads and interrupted calls. The end of the file before size bytes counts as
// failure, so true means that the whole buffer is filled.
bool readFully(int fd, std::uint64_t offset, void* data, std::size_t size)
{
    auto* out = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        offset += std::uint64_t(n);
        size -= std::size_t(n);
    }
    return true;
}

// The writing twin of readFully(). An offset past the end is allowed and extends the file, which
// is how newly allocated sectors come to exist on disk.
bool writeFully(int fd, std::uint64_t offset, const void* data, std::size_t size)
{
    const auto* in = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, in, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        in += n;
        offset += std::uint64_t(n);
        size -= std::size_t(n);
    }
    return true;
}

// 0 when locked (or the file system has no locks), else the errno.
int tryWriteLock(int fd, short type)
{
    // The zeroed fields matter: start 0 with length 0 covers the whole file however it grows, and
    // open file description locks demand a process id of 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        // This kind of lock belongs to the open file description, not to the process. Two objects
        // in one process thus exclude each other, and closing an unrelated descriptor of the same
        // file does not drop the lock.
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return 0;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP)
            return 0;
        return error;
    }
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The first size bytes of from into to, at the same offsets.
bool copyBytes(int from, int to, std::uint64_t size)
{
    // Passed by address, so the kernel advances both with each call and leaves the descriptors'
    // own positions alone.
    off_t in = 0, out = 0;
    while (std::uint64_t(in) < size) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::size_t(size - std::uint64_t(in)), 0);
        if (n > 0)
            continue;
        // The source ended before size bytes. No errno comes with that, so one is set for the
        // caller's message.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        // A file system that copies no range: through a buffer.
        std::vector<std::uint8_t> buffer(1 << 20);
        // Carries on where the range copy stopped. Both offsets have advanced by the same amounts,
        // so one of them serves for reading and writing.
        while (std::uint64_t(in) < size) {
            const std::size_t chunk = std::size_t(std::min<std::uint64_t>(buffer.size(), size - std::uint64_t(in)));
            if (!readFully(from, std::uint64_t(in), buffer.data(), chunk) ||
                !writeFully(to, std::uint64_t(in), buffer.data(), chunk))
                return false;
            in += off_t(chunk);
        }
        return true;
    }
    return true;
}

} // namespace

namespace testHooks {
// When set, commit() calls it after each directory sector, which lets a caller act while the
// directory is partly written.
std::function<void()> afterDirectorySector;
} // namespace testHooks

// One 128-byte directory record, as decoded fields and as its disk image. The two agree after
// parse() or serialise(); a change to a field reaches raw when commit() serialises the entries
// marked by Writer::touch().
struct CompoundFile::Entry {
    std::u16string name;
    std::uint8_t type = typeUnused;
    std::uint8_t color = 0;
    std::uint32_t left = noStream;
    std::uint32_t right = noStream;
    std::uint32_t child = noStream;
    std::uint8_t clsid[16] = {};
    std::uint32_t stateBits = 0;
    std::uint64_t created = 0;
    std::uint64_t modified = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
    std::uint8_t raw[entrySize] = {};

    void parse(const std::uint8_t* p, bool version3)
    {
        // Kept byte for byte, since readStream() compares it with the disk to learn whether the
        // entry changed during a read.
        std::memcpy(raw, p, entrySize);
        const unsigned bytes = get16(p + 0x40);
        name.clear();
        type = p[0x42];
        // The stored length counts bytes and includes the terminating zero: a four-letter name has
        // 10, and the loop takes the units at 0, 2, 4 and 6. The limit of 64 leaves room for 31
        // units and the terminator.
        if (bytes >= 2 && bytes <= 64 && bytes % 2 == 0 && get16(p + bytes - 2) == 0) {
            for (unsigned i = 0; i + 2 < bytes; i += 2)
                name.push_back(char16_t(get16(p + i)));
        } else if (type != typeUnused) {
            type = 0xFF; // a name that does not parse: the entry counts for nothing
        }
        color = p[0x43];
        left = get32(p + 0x44);
        right = get32(p + 0x48);
        child = get32(p + 0x4C);
        std::memcpy(clsid, p + 0x50, 16);
        stateBits = get32(p + 0x60);
        created = get64(p + 0x64);
        modified = get64(p + 0x6C);
        start = get32(p + 0x74);
        // In version 3 the upper half of the size field is ignored, and the size is taken from the
        // lower 32 bits alone.
        size = version3 ? get32(p + 0x78) : get64(p + 0x78);
    }

    void serialise()
    {
        std::memset(raw, 0, entrySize);
        // An unused entry keeps a zero name and a zero length, which parse() accepts for this
        // type.
        if (type != typeUnused) {
            for (std::size_t i = 0; i < name.size(); ++i)
                put16(raw + 2 * i, std::uint16_t(name[i]));
            put16(raw + 0x40, std::uint16_t((name.size() + 1) * 2));
        }
        raw[0x42] = type;
        raw[0x43] = color;
        put32(raw + 0x44, left);
        put32(raw + 0x48, right);
        put32(raw + 0x4C, child);
        std::memcpy(raw + 0x50, clsid, 16);
        put32(raw + 0x60, stateBits);
        put64(raw + 0x64, created);
        put64(raw + 0x6C, modified);
        put32(raw + 0x74, start);
        put64(raw + 0x78, size);
    }

    void reset()
    {
        *this = Entry();
        serialise();
    }
};

namespace {
// The format's order over name keys (upper-cased already).
struct KeyOrder {
    bool operator()(const std::u16string& a, const std::u16string& b) const
    {
        // Length counts before content, so "B" sorts before "AA". With upper-cased keys this is
        // the order compareNames() gives, so the map lists streams in the order of the directory
        // tree.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};
} // namespace

// One snapshot of the file's tables together with the writer's uncommitted changes. load() and
// initialiseNew() fill a new one and swap it in, so references into the old one end there. The
// defaults describe version 3 with 512-byte sectors, which is what a new file gets.
struct CompoundFile::State {
    unsigned shift = 9;
    std::uint32_t sectorSize = 512;
    std::uint16_t major = 3;
    std::uint64_t fileSize = 0;
    struct timespec fileTime {};
    // The header and the root entry as last read or written: every commit
    // of ours gives the root a new modified time, so another writer's
    // commit always changes them.
    std::array<std::uint8_t, 512 + entrySize> fingerprint{};
    // Sectors after the header. Allocation raises it at once, so until commit() extends the file
    // it may run past the size on disk.
    std::uint32_t sectorCount = 0;
    std::uint32_t firstMiniFat = endOfChain;

    // Indexed by sector number; a slot holds the next sector of the chain or a marker. It is made
    // of whole FAT sectors, so it can have more slots than the file has sectors.
    std::vector<std::uint32_t> fat;
    std::vector<std::uint32_t> fatSectors;
    std::vector<std::uint32_t> difatSectors;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> miniFatSectors;
    std::vector<std::uint32_t> dirSectors;
    std::vector<Entry> entries;
    // The regular sectors that hold the root's mini stream, in order. Mini sector m starts at byte
    // m * 64 of their joined contents.
    std::vector<std::uint32_t> miniChain;
    std::map<std::u16string, std::uint32_t, KeyOrder> streams; // by nameKey
    // All nodes reached from the root's child, including those that are not streams, since
    // insert() derives its depth limit from the whole tree.
    std::uint32_t treeSize = 0;

    // The writer's session.
    std::set<std::uint32_t> dirtyFat;     // FAT blocks
    std::set<std::uint32_t> dirtyMiniFat; // mini FAT blocks
    std::set<std::uint32_t> dirtyEntries;
    bool difatDirty = false;
    // Without this commit() returns at once and unlock() drops the copy instead of renaming it.
    bool changed = false;
    // Sectors of replaced or destroyed streams. They stay taken in the FAT until commit() has
    // written the new directory, so nothing in the same session overwrites data that the directory
    // on disk still points to.
    std::vector<std::uint32_t> pendingFree;
    std::vector<std::uint32_t> pendingMiniFree;
    // Every sector (mini sector) before these is in use, so that a search
    // for a free one starts here; only a commit frees sectors, and it moves
    // them back to the lowest it freed. The sector found is the first free
    // one either way.
    std::uint32_t freeHint = 0;
    std::uint32_t miniFreeHint = 0;
    // Every directory entry before this one is in use, so that a new
    // stream's search starts here rather than at the directory's start; a
    // destroyed stream's entry moves it back. The entry found is the first
    // unused one either way.
    std::uint32_t entryHint = 1;

    // Table slots of 4 bytes in a sector: 128 for 512 bytes, 1024 for 4096.
    std::uint32_t perSector() const { return sectorSize / 4; }
    // The header fills the space of one sector before sector 0, hence the + 1: with 512-byte
    // sectors, sector 1 starts at (1 + 1) << 9 = 1024.
    std::uint64_t offsetOf(std::uint32_t sector) const { return (std::uint64_t(sector) + 1) << shift; }
    bool isVersion3() const { return major == 3; }

    // The first count sectors of a chain through table; false for a
    // sector out of range, a special value inside, or a chain shorter than
    // count. Bounded by the table's size, so a loop ends too.
    static bool chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count,
                      std::uint32_t limit, std::vector<std::uint32_t>& out)
    {
        out.clear();
        // Checked before the walk, so a huge size in a damaged entry cannot make out grow beyond
        // the table.
        if (count > table.size() || count > limit)
            return false;
        std::uint32_t s = start;
        for (std::uint64_t i = 0; i < count; ++i) {
            // The range check comes before table[s] is read. The end marker met too early fails
            // here as well, being above maxRegSect.
            if (s > maxRegSect || s >= table.size() || s >= limit)
                return false;
            out.push_back(s);
            s = table[s];
        }
        // What follows the last counted sector is not looked at, so a longer chain passes. A
        // sector met twice fails the chain.
        return !hasRepeats(out);
    }
    // Takes a copy because sorting would destroy the chain order that the caller needs.
    static bool hasRepeats(std::vector<std::uint32_t> sectors)
    {
        std::sort(sectors.begin(), sectors.end());
        return std::adjacent_find(sectors.begin(), sectors.end()) != sectors.end();
    }
    // A whole chain to its end; false on a broken one.
    static bool wholeChain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint32_t limit,
                           std::vector<std::uint32_t>& out)
    {
        out.clear();
        std::uint32_t s = start;
        while (s != endOfChain) {
            // No count is known here, so the length is capped by the table's size: a chain longer
            // than that must have looped.
            if (s > maxRegSect || s >= table.size() || s >= limit || out.size() >= table.size())
                return false;
            out.push_back(s);
            s = table[s];
        }
        return !hasRepeats(out);
    }
    // Decided by size alone. An empty stream counts as mini too, but has no sectors.
    bool isMini(const Entry& e) const { return e.size < miniCutoff; }
    std::uint32_t sectorsOf(std::uint64_t size, std::uint32_t unit) const
    {
        // Rounds up: 130 bytes in units of 64 give (130 + 63) / 64 = 3.
        return std::uint32_t((size + unit - 1) / unit);
    }
    bool streamChain(const Entry& e, std::vector<std::uint32_t>& out) const
    {
        // The start of an empty stream is not looked at, whatever it holds.
        if (e.size == 0) {
            out.clear();
            return true;
        }
        if (isMini(e)) {
            // Mini sectors must lie both in the sectors that hold them and within the root's size.
            // With one 512-byte sector and a root size of 192 the limit is 192 / 64 = 3. This also
            // keeps later lookups in miniChain within its bounds.
            const std::uint32_t miniLimit = std::uint32_t(
                std::min<std::uint64_t>(std::uint64_t(miniChain.size()) * sectorSize, entries[0].size) / miniSize);
            return chain(miniFat, e.start, sectorsOf(e.size, miniSize), miniLimit, out);
        }
        return chain(fat, e.start, sectorsOf(e.size, sectorSize), sectorCount, out);
    }
};

bool CompoundFile::isValidName(const std::u16string& name)
{
    if (name.empty() || name.size() > std::size_t(maxNameLength))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](char16_t c) { return c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0; });
}

std::u16string CompoundFile::nameKey(const std::u16string& name)
{
    // Each UTF-16 unit is folded by itself, so a key has the length of its name. Names that differ
    // in case alone share a key and thus mean the same stream.
    std::u16string key = name;
    for (char16_t& c : key)
        c = QChar::toUpper(c);
    return key;
}

// The order of the directory tree: shorter first, then by upper-cased units. insert() and
// findParent() both descend by it, so a change here would make them miss nodes in existing files.
int CompoundFile::compareNames(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = QChar::toUpper(a[i]);
        const char16_t y = QChar::toUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

CompoundFile::CompoundFile(std::string path, int fd, bool writable)
    : path_(std::move(path)), fd_(fd), writable_(writable), state_(std::make_unique<State>())
{
}

CompoundFile::~CompoundFile()
{
    // Destroying a locked writer ends its session whatever the nesting: with the depth set to 1,
    // unlock() commits the changes and gives up the lock.
    if (locked_) {
        lockDepth_ = 1;
        unlock();
    }
    // Before the close below, as dropCopy() puts the named file's descriptor back into fd_.
    dropCopy();
    if (fd_ >= 0)
        ::close(fd_);
}

// Returns false so that a caller can record the reason and leave in one statement.
bool CompoundFile::fail(const std::string& reason)
{
    error_ = path_ + ": " + reason;
    return false;
}

// Takes no lock and repairs nothing: a file that does not load is an error here, while openWrite()
// would set it aside.
std::unique_ptr<CompoundFile> CompoundFile::openRead(const std::string& path, std::string* error)
{
    int fd = -1;
    try {
        fd = ReadFile(path).release();
    } catch (const FileError& e) {
        if (error)
            *error = e.what();
        return nullptr;
    }
    // From here on the object owns the descriptor, and its destructor closes it on the failure
    // path too.
    std::unique_ptr<CompoundFile> file(new CompoundFile(path, fd, false));
    if (!file->load()) {
        if (error)
            *error = file->error_;
        return nullptr;
    }
    return file;
}

// create decides whether a missing file is made. An existing file that is empty or does not load
// is made anew in either case, by way of lockForWrite().
std::unique_ptr<CompoundFile> CompoundFile::openWrite(const std::string& path, bool create, int lockTimeoutMs,
                                                      std::string* error, const std::optional<Bound>& within)
{
    int fd = -1;
    if (within) {
        try {
            fd = openWithin(path, *within, O_RDWR | (create ? O_CREAT : 0));
        } catch (const FileError& e) {
            if (error)
                *error = e.what();
            return nullptr;
        }
    } else {
        // O_NONBLOCK keeps the open from waiting on a special file before fstat() can reject it,
        // and is cleared again for a regular one. O_NOFOLLOW refuses a symbolic link as the last
        // part of the path.
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0), 0644);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (error)
                *error = path + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
            if (fd >= 0)
                ::close(fd);
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    std::unique_ptr<CompoundFile> file(new CompoundFile(path, fd, true));
    file->within_ = within;
    if (!file->load()) {
        // Empty, broken, or caught in another writer's commit: decided
        // under the lock.
        if (!file->lockForWrite(lockTimeoutMs) || !file->unlock()) {
            if (error)
                *error = file->error_.empty() ? path + ": the writer lock is held elsewhere" : file->error_;
            return nullptr;
        }
    }
    return file;
}

// Reads header, DIFAT, FAT, directory, mini FAT and mini stream chain in that order, since each is
// found through the ones before. A failure anywhere leaves state_ as it was.
bool CompoundFile::load()
{
    auto fresh = std::make_unique<State>();
    State& s = *fresh;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(std::strerror(errno));
    s.fileSize = std::uint64_t(st.st_size);
    s.fileTime = st.st_mtim;

    std::uint8_t h[512];
    if (s.fileSize < 512 || !readFully(fd_, 0, h, sizeof h))
        return fail("too short for a compound file");
    if (std::memcmp(h, signature, 8) != 0 || get16(h + 0x1C) != 0xFFFE || get16(h + 0x20) != 6)
        return fail("not a compound file");
    s.major = get16(h + 0x1A);
    const unsigned shift = get16(h + 0x1E);
    // Two layouts are known: version 3 with 512-byte sectors (shift 9) and version 4 with
    // 4096-byte sectors (shift 12). Other pairings are refused.
    if (!((s.major == 3 && shift == 9) || (s.major == 4 && shift == 12)) || get32(h + 0x38) != miniCutoff)
        return fail("unknown compound file version");
    s.shift = shift;
    s.sectorSize = 1u << shift;
    if (s.fileSize < s.sectorSize)
        return fail("truncated header");
    // Whole sectors after the header; a partial one at the end is left out. A file of 2600 bytes
    // with 512-byte sectors has (2600 - 512) / 512 = 4.
    s.sectorCount = std::uint32_t(std::min<std::uint64_t>((s.fileSize - s.sectorSize) / s.sectorSize, maxRegSect));

    const std::uint32_t fatCount = get32(h + 0x2C);
    const std::uint32_t firstDir = get32(h + 0x30);
    s.firstMiniFat = get32(h + 0x3C);
    const std::uint32_t miniFatCount = get32(h + 0x40);
    std::uint32_t difat = get32(h + 0x44);
    const std::uint32_t difatCount = get32(h + 0x48);
    // The counts come from the file and size the buffers below, so they are first held to what the
    // file can contain.
    if (fatCount > s.sectorCount || miniFatCount > s.sectorCount || difatCount > s.sectorCount)
        return fail("counts beyond the file's size");

    std::vector<std::uint8_t> buffer(s.sectorSize);
    for (int i = 0; i < headerDifat && s.fatSectors.size() < fatCount; ++i)
        s.fatSectors.push_back(get32(h + 0x4C + 4 * i));
    // Reached when the FAT has more than 109 sectors. A DIFAT sector holds FAT sector numbers in
    // all slots but its last, which links to the next one: 127 numbers in 512 bytes.
    for (std::uint32_t k = 0; k < difatCount && s.fatSectors.size() < fatCount; ++k) {
        if (difat >= s.sectorCount ||
            std::find(s.difatSectors.begin(), s.difatSectors.end(), difat) != s.difatSectors.end())
            return fail("broken DIFAT chain");
        s.difatSectors.push_back(difat);
        if (!readFully(fd_, s.offsetOf(difat), buffer.data(), s.sectorSize))
            return fail("truncated DIFAT");
        for (std::uint32_t i = 0; i + 1 < s.perSector() && s.fatSectors.size() < fatCount; ++i)
            s.fatSectors.push_back(get32(buffer.data() + 4 * i));
        difat = get32(buffer.data() + 4 * (s.perSector() - 1));
    }
    if (s.fatSectors.size() != fatCount)
        return fail("DIFAT shorter than the FAT");
    s.fat.reserve(std::size_t(fatCount) * s.perSector());
    for (std::uint32_t f : s.fatSectors) {
        if (f >= s.sectorCount || !readFully(fd_, s.offsetOf(f), buffer.data(), s.sectorSize))
            return fail("FAT sector out of range");
        for (std::uint32_t i = 0; i < s.perSector(); ++i)
            s.fat.push_back(get32(buffer.data() + 4 * i));
    }

    // The directory is followed to its end marker, since no length from the header is used for it.
    if (!State::wholeChain(s.fat, firstDir, s.sectorCount, s.dirSectors) || s.dirSectors.empty())
        return fail("broken directory chain");
    // The directory is most of a large file's tables: held without slack
    // (the chain lies within the file, so this stays within its size).
    s.entries.reserve(s.dirSectors.size() * (s.sectorSize / entrySize));
    for (std::uint32_t d : s.dirSectors) {
        if (!readFully(fd_, s.offsetOf(d), buffer.data(), s.sectorSize))
            return fail("truncated directory");
        for (std::uint32_t i = 0; i < s.sectorSize / entrySize; ++i) {
            s.entries.emplace_back();
            s.entries.back().parse(buffer.data() + i * entrySize, s.isVersion3());
        }
    }
    if (s.entries[0].type != typeRoot)
        return fail("no root entry");

    // Here the header gives the length, so the chain is checked for that many sectors.
    if (miniFatCount > 0 && !State::chain(s.fat, s.firstMiniFat, miniFatCount, s.sectorCount, s.miniFatSectors))
        return fail("broken mini FAT chain");
    for (std::uint32_t m : s.miniFatSectors) {
        if (!readFully(fd_, s.offsetOf(m), buffer.data(), s.sectorSize))
            return fail("truncated mini FAT");
        for (std::uint32_t i = 0; i < s.perSector(); ++i)
            s.miniFat.push_back(get32(buffer.data() + 4 * i));
    }
    Entry& root = s.entries[0];
    // The root entry's start and size describe the mini stream, the container of all mini sectors,
    // which is itself a regular chain.
    if (root.size > 0 &&
        !State::chain(s.fat, root.start, s.sectorsOf(root.size, s.sectorSize), s.sectorCount, s.miniChain))
        return fail("broken mini stream chain");

    // The root's children; a node seen twice ends the walk there.
    std::vector<bool> seen(s.entries.size());
    std::vector<std::uint32_t> stack;
    if (root.child != noStream)
        stack.push_back(root.child);
    while (!stack.empty()) {
        const std::uint32_t i = stack.back();
        stack.pop_back();
        // A link to the root, past the directory or to a node already met fails the whole load.
        // The tree code in Writer can therefore count on a tree without loops.
        if (i == 0 || i >= s.entries.size() || seen[i])
            return fail("broken directory tree");
        seen[i] = true;
        ++s.treeSize;
        const Entry& e = s.entries[i];
        // Other entries keep their place in the tree and in treeSize but cannot be reached by
        // name. If two nodes share a key, the first one met is kept, as emplace() does not
        // overwrite.
        if (e.type == typeStream && isValidName(e.name))
            s.streams.emplace(nameKey(e.name), i);
        if (e.left != noStream)
            stack.push_back(e.left);
        if (e.right != noStream)
            stack.push_back(e.right);
    }
    // The same 640 bytes that unchangedOnDisk() reads back: the header, then the first entry of
    // the first directory sector.
    std::memcpy(s.fingerprint.data(), h, 512);
    std::memcpy(s.fingerprint.data() + 512, root.raw, entrySize);
    state_ = std::move(fresh);
    error_.clear();
    return true;
}

// Tells whether state_ still describes the file. Size and time settle most changes cheaply; the
// fingerprint catches a commit that left both the same.
bool CompoundFile::unchangedOnDisk()
{
    struct stat st {};
    // The empty State from the constructor has no directory sectors, so a file not loaded yet
    // counts as changed.
    if (!state_ || state_->dirSectors.empty() || ::fstat(fd_, &st) != 0)
        return false;
    if (std::uint64_t(st.st_size) != state_->fileSize || !sameTime(st.st_mtim, state_->fileTime))
        return false;
    std::array<std::uint8_t, 512 + entrySize> now{};
    return readFully(fd_, 0, now.data(), 512) &&
           readFully(fd_, state_->offsetOf(state_->dirSectors[0]), now.data() + 512, entrySize) &&
           now == state_->fingerprint;
}

bool CompoundFile::refreshIfChanged()
{
    // The holder of the lock sees its own uncommitted changes; loading again would throw them
    // away.
    if (locked_)
        return true;
    // A writer that replaced the file, or set it aside and made it anew:
    // follow the path.
    if (!isNamedFile()) {
        if (writable_) {
            // The new descriptor is opened before the old one is closed, so a failure leaves the
            // object with a valid one.
            const int fd = openAgain(0);
            if (fd < 0)
                return fail(std::strerror(errno));
            ::close(fd_);
            fd_ = fd;
        } else {
            try {
                const int fd = ReadFile(path_).release();
                ::close(fd_);
                fd_ = fd;
            } catch (const FileError& e) {
                return fail(e.what());
            }
        }
    }
    return unchangedOnDisk() || load();
}

// Sets up an empty version 3 file in memory: sector 0 holds the FAT, sector 1 the directory. Apart
// from emptying the file nothing is written here; the caller's commit() does that from the dirty
// sets.
void CompoundFile::initialiseNew()
{
    auto fresh = std::make_unique<State>();
    State& s = *fresh;
    s.fat.assign(s.perSector(), freeSect);
    s.fat[0] = fatSect;
    s.fat[1] = endOfChain;
    s.fatSectors = {0};
    s.dirSectors = {1};
    // One directory sector, so 512 / 128 = 4 entries: the root and three unused ones. Each gets an
    // image now because commit() copies whole sectors of images.
    s.entries.resize(s.sectorSize / entrySize);
    for (Entry& e : s.entries)
        e.serialise();
    Entry& root = s.entries[0];
    const char16_t* rootName = u"Root Entry";
    root.name = rootName;
    root.type = typeRoot;
    root.color = 1;
    // No mini stream yet; ensureMiniContainer() sets the start with the first mini sector.
    root.start = endOfChain;
    root.serialise();
    s.sectorCount = 2;
    s.freeHint = 2;
    s.dirtyFat.insert(0);
    for (std::uint32_t i = 0; i < s.entries.size(); ++i)
        s.dirtyEntries.insert(i);
    s.changed = true;
    ::ftruncate(fd_, 0);
    state_ = std::move(fresh);
}

// Runs under the lock with locked_ already set, since commit() does nothing without it. It writes
// straight to the file at the path and not through a copy.
bool CompoundFile::setAsideAndCreate()
{
    struct stat st {};
    // An empty file holds nothing worth keeping, so it is filled in place without a ".bad" name.
    if (::fstat(fd_, &st) == 0 && st.st_size == 0) {
        initialiseNew();
        return commit();
    }
    // Beside it, within its folder bound (a file given without one: its
    // own folder), never over an earlier broken file: "<name>.bad", else
    // the first free "<name>.bad.N".
    std::optional<Bound> within = within_;
    if (!within) {
        try {
            within = Bound::held(std::filesystem::path(path_).parent_path().string());
        } catch (const FileError& e) {
            return fail(std::string("cannot set the broken file aside: ") + e.what());
        }
    }
    // Tries ".bad", then ".bad.1" up to ".bad.99". A name that is taken leads on to the next; any
    // other error ends the attempt.
    for (int n = 0;; ++n) {
        const std::string aside = path_ + ".bad" + (n == 0 ? std::string() : "." + std::to_string(n));
        try {
            renameWithin(path_, aside, *within);
            break;
        } catch (const FileError& e) {
            if (e.error() != EEXIST || n == maxAsideNumber)
                return fail(std::string("cannot set the broken file aside: ") + e.what());
        }
    }
    const int fd = openAgain(O_CREAT);
    if (fd < 0)
        return fail(std::strerror(errno));
    // The new file is locked before the old descriptor, and with it the old lock, is closed. The
    // open does not insist on creating the file, so another writer may have come first and may
    // hold it.
    if (tryWriteLock(fd, F_WRLCK) != 0) {
        ::close(fd);
        return fail("another writer made the file anew");
    }
    ::close(fd_);
    fd_ = fd;
    // Another writer created and filled the file between the rename and the lock: use its contents
    // instead of wiping them.
    if (::fstat(fd_, &st) == 0 && st.st_size > 0)
        return load();
    initialiseNew();
    return commit();
}

// Opens the path under the same folder bound as the first time. Both branches report failure as -1
// with errno set, so callers need not know which one ran.
int CompoundFile::openAgain(int flags) const
{
    if (!within_)
        return ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | flags, 0644);
    try {
        return openWithin(path_, *within_, O_RDWR | flags);
    } catch (const FileError& e) {
        errno = e.error();
        return -1;
    }
}

// Compares device and inode, because after a rename over the path the old descriptor still works
// but leads to a file that no longer has the name.
bool CompoundFile::isNamedFile() const
{
    struct stat mine {
    }, named{};
    if (::stat(path_.c_str(), &named) != 0)
        return errno == ENOENT; // a copy puts it back
    return ::fstat(fd_, &mine) == 0 && mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
}

// Called before the first change of a session. Afterwards fd_ is the copy, so reads and writes go
// there, while named_ keeps the original open and locked until the session ends.
bool CompoundFile::beginCopy()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(std::strerror(errno));
    try {
        copy_ = std::make_unique<AtomicReplace>(path_, AtomicReplace::Links::ReplaceLink,
                                                within_ ? *within_ : Bound::usersOwnFile());
    } catch (const FileError& e) {
        copy_.reset();
        return fail(e.what());
    }
    // A descriptor of its own, so that the lock outlives the one the
    // replace closes when it renames.
    const int fd = ::fcntl(copy_->descriptor(), F_DUPFD_CLOEXEC, 0);
    // The copy is locked before it gets the name, so a writer that opens the path right after the
    // rename still has to wait for unlock().
    if (fd < 0 || !copyBytes(fd_, fd, std::uint64_t(st.st_size)) || tryWriteLock(fd, F_WRLCK) != 0) {
        // Saved first, since closing the descriptor may change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        copy_.reset();
        return fail(std::string("cannot copy the file: ") + std::strerror(error));
    }
    named_ = fd_;
    fd_ = fd;
    return true;
}

// After the rename fd_ already refers to the file at the path, so no reopening is needed. The
// original is unlocked last; a writer waiting on it then finds that the name leads elsewhere and
// follows it.
bool CompoundFile::replaceByCopy()
{
    try {
        copy_->commit();
    } catch (const FileError& e) {
        // Kept aside because a successful load() clears error_. The load is needed as state_
        // describes the copy, which has just been dropped.
        const std::string why = e.what();
        dropCopy();
        load();
        return fail(why);
    }
    copy_.reset();
    tryWriteLock(named_, F_UNLCK);
    ::close(std::exchange(named_, -1));
    return true;
}

// Goes back to the original's descriptor. state_ still describes the copy at this point, so
// callers that keep using the object load again.
void CompoundFile::dropCopy()
{
    if (!copy_)
        return;
    ::close(fd_);
    fd_ = std::exchange(named_, -1);
    copy_.reset();
}

// Nested calls by the holder just raise the depth, and each needs its own unlock(). Otherwise the
// lock is tried every 2 ms until the timeout, and at least once even for a timeout of zero or
// less.
bool CompoundFile::lockForWrite(int timeoutMs)
{
    if (!writable_)
        return fail("opened for reading");
    if (locked_) {
        ++lockDepth_;
        return true;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // A writer that set the file aside left this descriptor on the old
        // one: follow the path.
        struct stat mine {
        }, named{};
        if (::fstat(fd_, &mine) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            (mine.st_ino != named.st_ino || mine.st_dev != named.st_dev)) {
            const int fd = openAgain(0);
            if (fd >= 0) {
                ::close(fd_);
                fd_ = fd;
            }
        }
        const int error = tryWriteLock(fd_, F_WRLCK);
        // The path is checked again after the lock is won, because the previous holder may have
        // renamed its copy over it since the check above. A lock on the replaced file would
        // protect nothing.
        if (error == 0 && isNamedFile())
            break;
        // Replaced by the writer that held the lock: the name leads on.
        if (error == 0)
            tryWriteLock(fd_, F_UNLCK);
        // EAGAIN and EACCES mean that another holder has the lock, which is worth waiting for.
        // Other errors end the wait at once.
        if ((error != 0 && error != EAGAIN && error != EACCES) || std::chrono::steady_clock::now() >= until)
            return fail("the writer lock is held elsewhere");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Set before the tables are loaded, because setAsideAndCreate() ends in commit(), which needs
    // it.
    locked_ = true;
    lockDepth_ = 1;
    // Other writers hold this lock while they commit, so a load that fails here is not put down to
    // a commit in progress: the file is set aside and made anew.
    if (!unchangedOnDisk() && !load() && !setAsideAndCreate()) {
        tryWriteLock(fd_, F_UNLCK);
        locked_ = false;
        return false;
    }
    return true;
}

// Inner calls only lower the depth. The outermost one commits to the copy, renames it over the
// path and releases the lock, so all changes of a session appear under the name together.
bool CompoundFile::unlock()
{
    if (!locked_)
        return true;
    if (--lockDepth_ > 0)
        return true;
    // Read before commit(), which clears the flag.
    const bool wrote = state_->changed;
    bool ok = commit();
    if (ok && wrote && copy_) {
        ok = replaceByCopy();
    } else if (copy_) {
        // A copy half written: the file stays, and so does what it holds.
        const std::string why = error_;
        dropCopy();
        load();
        error_ = why;
    }
    tryWriteLock(fd_, F_UNLCK);
    locked_ = false;
    return ok;
}

std::vector<std::u16string> CompoundFile::streamNames()
{
    std::vector<std::u16string> names;
    if (!refreshIfChanged())
        return names;
    // The map supplies the order, the entry the spelling as stored; the keys are upper-cased. A
    // failed refresh gives an empty list.
    for (const auto& [name, index] : state_->streams)
        names.push_back(state_->entries[index].name);
    return names;
}

bool CompoundFile::hasStream(const std::u16string& name)
{
    return refreshIfChanged() && state_->streams.count(nameKey(name)) > 0;
}

// An empty stream gives an empty vector; nullopt stands for a missing stream, a read error or a
// file that changed during the read.
std::optional<std::vector<std::uint8_t>> CompoundFile::readStream(const std::u16string& name)
{
    if (!refreshIfChanged())
        return std::nullopt;
    State& s = *state_;
    const auto found = s.streams.find(nameKey(name));
    if (found == s.streams.end())
        return std::nullopt;
    const Entry& e = s.entries[found->second];
    std::vector<std::uint32_t> chain;
    if (!s.streamChain(e, chain))
        return std::nullopt;
    // The chain covers the size, so the buffer is bounded by the file.
    std::vector<std::uint8_t> data(e.size);
    const std::uint32_t unit = s.isMini(e) ? miniSize : s.sectorSize;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const std::size_t at = i * unit;
        // The last piece may be short: 130 bytes in mini sectors are read as 64, 64 and 2.
        const std::size_t n = std::min<std::size_t>(unit, data.size() - at);
        std::uint64_t offset;
        if (s.isMini(e)) {
            // Mini sector 10 starts at byte 640 of the mini stream; with 512-byte sectors that is
            // byte 128 of miniChain[1].
            const std::uint64_t inMini = std::uint64_t(chain[i]) * miniSize;
            offset = s.offsetOf(s.miniChain[inMini / s.sectorSize]) + inMini % s.sectorSize;
        } else {
            offset = s.offsetOf(chain[i]);
        }
        if (!readFully(fd_, offset, data.data() + at, n))
            return std::nullopt;
    }
    // The holder of the lock skips these checks: its entries may be uncommitted, so the disk would
    // rightly differ from them.
    if (!locked_) {
        // Replaced or destroyed while it was read: absent.
        const std::uint64_t where = s.offsetOf(s.dirSectors[found->second * entrySize / s.sectorSize]) +
                                    found->second * entrySize % s.sectorSize;
        std::uint8_t again[entrySize];
        if (!readFully(fd_, where, again, entrySize) || std::memcmp(again, e.raw, entrySize) != 0)
            return std::nullopt;
        // A commit since the snapshot may have freed the stream's sectors and
        // a later one reused them, with an entry that reads the same again
        // (same start and size): any commit meanwhile makes the read absent.
        if (!unchangedOnDisk())
            return std::nullopt;
    }
    return data;
}

// Allocation and the tree work on the state of a locked writer.
class CompoundFile::Writer {
public:
    // Keeps a reference to the state and a copy of the descriptor number, so it has to be made
    // after beginCopy() and must not outlive a swap of state_.
    Writer(CompoundFile::State& s, int fd) : s_(s), fd_(fd) {}

    // Takes the first free sector and marks it as a chain end at once, so the next call cannot
    // return it again. When the FAT has no free slot it is extended and searched again.
    std::uint32_t allocSector()
    {
        for (;;) {
            for (std::uint32_t i = s_.freeHint; i < s_.fat.size(); ++i) {
                if (s_.fat[i] == freeSect) {
                    s_.freeHint = i + 1;
                    setFat(i, endOfChain);
                    s_.sectorCount = std::max(s_.sectorCount, i + 1);
                    return i;
                }
            }
            growFat();
        }
    }

    bool writeSector(std::uint32_t sector, const std::uint8_t* data, std::size_t size)
    {
        std::vector<std::uint8_t> block(s_.sectorSize, 0);
        // size may be all that remains of a stream. One sector is taken from it and the rest of a
        // short one stays zero: of 600 bytes, the second 512-byte sector gets 88 and 424 zeros.
        std::memcpy(block.data(), data, std::min<std::size_t>(size, s_.sectorSize));
        return writeFully(fd_, s_.offsetOf(sector), block.data(), block.size());
    }

    // Changes to existing FAT slots go through here so that commit() knows which FAT sector to
    // write: slot 300 belongs to block 300 / 128 = 2 with 512-byte sectors.
    void setFat(std::uint32_t i, std::uint32_t v)
    {
        s_.fat[i] = v;
        s_.dirtyFat.insert(i / s_.perSector());
    }
    void setMiniFat(std::uint32_t i, std::uint32_t v)
    {
        s_.miniFat[i] = v;
        s_.dirtyMiniFat.insert(i / s_.perSector());
    }

    // A regular chain holding data; the start, or endOfChain when empty.
    bool writeChain(const std::uint8_t* data, std::size_t size, std::uint32_t& start)
    {
        start = endOfChain;
        std::uint32_t previous = endOfChain;
        // An empty stream skips the loop and keeps endOfChain as its start.
        for (std::size_t at = 0; at < size; at += s_.sectorSize) {
            const std::uint32_t sector = allocSector();
            if (!writeSector(sector, data + at, size - at))
                return false;
            link(previous, sector, start);
            previous = sector;
        }
        return true;
    }

    bool writeMiniChain(const std::uint8_t* data, std::size_t size, std::uint32_t& start)
    {
        start = endOfChain;
        std::uint32_t previous = endOfChain;
        for (std::size_t at = 0; at < size; at += miniSize) {
            const std::uint32_t mini = allocMini();
            std::uint8_t block[miniSize] = {};
            std::memcpy(block, data + at, std::min<std::size_t>(miniSize, size - at));
            const std::uint64_t inMini = std::uint64_t(mini) * miniSize;
            // allocMini() has already extended the container to cover this mini sector, so the
            // lookup in miniChain stays in range.
            if (!writeFully(fd_, s_.offsetOf(s_.miniChain[inMini / s_.sectorSize]) + inMini % s_.sectorSize, block,
                            miniSize))
                return false;
            if (previous == endOfChain)
                start = mini;
            else
                setMiniFat(previous, mini);
            previous = mini;
        }
        return true;
    }

    // The sectors of a stream become free after the commit.
    void releaseLater(const Entry& e)
    {
        std::vector<std::uint32_t> chain;
        // If the old chain cannot be followed, none of it is freed: its sectors stay taken rather
        // than risk freeing one that belongs to another stream.
        if (!s_.streamChain(e, chain))
            return;
        auto& into = s_.isMini(e) ? s_.pendingMiniFree : s_.pendingFree;
        into.insert(into.end(), chain.begin(), chain.end());
    }

    // Reuses an unused entry or adds a directory sector. Adding one can move the entries vector,
    // so references to entries taken before the call are no longer valid.
    std::uint32_t allocEntry()
    {
        for (std::uint32_t i = s_.entryHint; i < s_.entries.size(); ++i)
            if (s_.entries[i].type == typeUnused) {
                s_.entryHint = i + 1;
                return i;
            }
        const std::uint32_t sector = allocSector();
        const std::uint32_t first = std::uint32_t(s_.entries.size());
        std::vector<std::uint8_t> block(s_.sectorSize, 0);
        for (std::uint32_t i = 0; i < s_.sectorSize / entrySize; ++i) {
            s_.entries.emplace_back();
            s_.entries.back().serialise();
            std::memcpy(block.data() + i * entrySize, s_.entries.back().raw, entrySize);
        }
        // Written before the chain reaches it, so a reader never sees stale
        // bytes as entries.
        writeSector(sector, block.data(), block.size());
        setFat(s_.dirSectors.back(), sector);
        s_.dirSectors.push_back(sector);
        s_.entryHint = first + 1;
        return first;
    }

    // Marks an entry whose fields changed; without this commit() would write its old image.
    void touch(std::uint32_t i) { s_.dirtyEntries.insert(i); }

    // Binary search tree insertion; a path deeper than log(n) to the base
    // 3/2 rebuilds the subtree of its scapegoat balanced.
    void insert(std::uint32_t node)
    {
        Entry& root = s_.entries[0];
        ++s_.treeSize;
        if (root.child == noStream) {
            root.child = node;
            touch(0);
            return;
        }
        std::vector<std::uint32_t> path;
        std::uint32_t at = root.child;
        const std::u16string& name = s_.entries[node].name;
        for (;;) {
            path.push_back(at);
            Entry& e = s_.entries[at];
            // A reference to the link itself, so the assignment below hangs the node into the
            // tree. A link past the directory is treated as empty and overwritten.
            std::uint32_t& next = CompoundFile::compareNames(name, e.name) < 0 ? e.left : e.right;
            if (next == noStream || next >= s_.entries.size()) {
                next = node;
                touch(at);
                break;
            }
            at = next;
        }
        // In a tree of 10 nodes the limit is log(10) / log(1.5) + 1, about 6.7: a new node on the
        // sixth level is accepted, one on the seventh leads to a rebuild.
        const double limit = std::log(double(s_.treeSize)) / std::log(1.5) + 1;
        if (double(path.size() + 1) <= limit)
            return;
        std::uint32_t childSize = 1;
        std::uint32_t child = node;
        // Climbs from the new node towards the root, adding up subtree sizes on the way, so that
        // the lowest unbalanced subtree is the one rebuilt.
        for (std::size_t k = path.size(); k-- > 0;) {
            const Entry& e = s_.entries[path[k]];
            const std::uint32_t other = e.left == child ? e.right : e.left;
            const std::uint32_t size = 1 + childSize + subtreeSize(other);
            // One side holds more than two thirds of the subtree. With 3 nodes on one side and
            // none on the other the size is 4, and 9 > 8 picks this node.
            if (3 * childSize > 2 * size) {
                rebuild(path[k], k == 0 ? 0 : path[k - 1]);
                return;
            }
            childSize = size;
            child = path[k];
        }
    }

    // Takes the node out by changing links, not by moving contents between entries, because the
    // streams map refers to entries by index. The caller clears the entry afterwards.
    void remove(std::uint32_t node)
    {
        std::uint32_t parent = 0;
        if (!findParent(node, parent))
            return;
        --s_.treeSize;
        Entry& n = s_.entries[node];
        std::uint32_t replacement;
        if (n.left == noStream) {
            replacement = n.right;
        } else if (n.right == noStream) {
            replacement = n.left;
        } else {
            // With two children, the smallest node of the right subtree takes the place, as it
            // sorts directly after the removed one. It has no left child, so its right child can
            // move up into its old position.
            std::uint32_t successorParent = node;
            std::uint32_t successor = n.right;
            while (s_.entries[successor].left != noStream) {
                successorParent = successor;
                successor = s_.entries[successor].left;
            }
            // When the successor is the node's own right child it keeps its right subtree; setting
            // the link here would make it point to itself.
            if (successorParent != node) {
                s_.entries[successorParent].left = s_.entries[successor].right;
                touch(successorParent);
                s_.entries[successor].right = n.right;
            }
            s_.entries[successor].left = n.left;
            touch(successor);
            replacement = successor;
        }
        replaceChild(parent, node, replacement);
    }

private:
    void link(std::uint32_t previous, std::uint32_t sector, std::uint32_t& start)
    {
        if (previous == endOfChain)
            start = sector;
        else
            setFat(previous, sector);
    }

    void growFat()
    {
        const std::uint32_t first = std::uint32_t(s_.fat.size());
        s_.fat.resize(s_.fat.size() + s_.perSector(), freeSect);
        // The first slot of the new block describes the sector that holds the block itself: with
        // 128 slots per sector, a FAT of 128 slots is extended by a block in sector 128 that
        // covers sectors 128 to 255.
        setFat(first, fatSect);
        s_.fatSectors.push_back(first);
        s_.sectorCount = std::max(s_.sectorCount, first + 1);
        std::uint32_t next = first + 1;
        const std::size_t beyondHeader =
            s_.fatSectors.size() > std::size_t(headerDifat) ? s_.fatSectors.size() - std::size_t(headerDifat) : 0;
        // The header lists 109 FAT sectors and each DIFAT sector 127 more at 512 bytes. The 110th
        // FAT sector brings the first DIFAT sector and the 237th the second, taken from the slots
        // after the new FAT sector.
        while (s_.difatSectors.size() * (s_.perSector() - 1) < beyondHeader) {
            setFat(next, difSect);
            s_.difatSectors.push_back(next);
            s_.sectorCount = std::max(s_.sectorCount, next + 1);
            ++next;
        }
        s_.difatDirty = true;
        if (s_.freeHint > first)
            s_.freeHint = first;
    }

    std::uint32_t allocMini()
    {
        for (;;) {
            for (std::uint32_t i = s_.miniFreeHint; i < s_.miniFat.size(); ++i) {
                if (s_.miniFat[i] == freeSect) {
                    s_.miniFreeHint = i + 1;
                    setMiniFat(i, endOfChain);
                    // Before the caller writes to the mini sector, the container has to reach that
                    // far.
                    ensureMiniContainer(i);
                    return i;
                }
            }
            const std::uint32_t sector = allocSector();
            // All bytes 0xFF make every slot of the new mini FAT sector read as freeSect, matching
            // the slots added in memory below. The next turn of the loop then finds the first of
            // them.
            std::vector<std::uint8_t> block(s_.sectorSize, 0xFF);
            writeSector(sector, block.data(), block.size());
            if (s_.miniFatSectors.empty())
                s_.firstMiniFat = sector;
            else
                setFat(s_.miniFatSectors.back(), sector);
            s_.miniFatSectors.push_back(sector);
            s_.miniFat.resize(s_.miniFat.size() + s_.perSector(), freeSect);
        }
    }

    void ensureMiniContainer(std::uint32_t mini)
    {
        Entry& root = s_.entries[0];
        // The end of this mini sector within the container: mini sector 8 needs 9 * 64 = 576 bytes
        // and so a second 512-byte sector.
        const std::uint64_t needed = (std::uint64_t(mini) + 1) * miniSize;
        while (std::uint64_t(s_.miniChain.size()) * s_.sectorSize < needed) {
            const std::uint32_t sector = allocSector();
            const std::vector<std::uint8_t> zero(s_.sectorSize, 0);
            writeSector(sector, zero.data(), zero.size());
            if (s_.miniChain.empty())
                root.start = sector;
            else
                setFat(s_.miniChain.back(), sector);
            s_.miniChain.push_back(sector);
        }
        // The root's size grows with the highest mini sector used and is not lowered here.
        // streamChain() rejects mini sectors beyond it.
        if (root.size < needed)
            root.size = needed;
        touch(0);
    }

    std::uint32_t subtreeSize(std::uint32_t top) const
    {
        std::uint32_t count = 0;
        std::vector<std::uint32_t> stack;
        if (top != noStream)
            stack.push_back(top);
        // The cap on the count ends the walk even if links formed a loop. An explicit stack avoids
        // deep recursion in a lopsided tree.
        while (!stack.empty() && count <= s_.entries.size()) {
            const Entry& e = s_.entries[stack.back()];
            stack.pop_back();
            ++count;
            if (e.left != noStream)
                stack.push_back(e.left);
            if (e.right != noStream)
                stack.push_back(e.right);
        }
        return count;
    }

    void inOrder(std::uint32_t top, std::vector<std::uint32_t>& out) const
    {
        std::vector<std::uint32_t> stack;
        std::uint32_t at = top;
        while ((at != noStream || !stack.empty()) && out.size() <= s_.entries.size()) {
            // Goes down the left links first, so nodes come out in name order, which build()
            // needs.
            while (at != noStream) {
                stack.push_back(at);
                at = s_.entries[at].left;
            }
            at = stack.back();
            stack.pop_back();
            out.push_back(at);
            at = s_.entries[at].right;
        }
    }

    std::uint32_t build(const std::vector<std::uint32_t>& nodes, std::size_t from, std::size_t to)
    {
        if (from >= to)
            return noStream;
        // The middle node of the half-open range becomes the top: of 7 nodes the one at index 3,
        // with three on either side. Both links of each node are set anew, and an empty range
        // gives noStream.
        const std::size_t middle = from + (to - from) / 2;
        Entry& e = s_.entries[nodes[middle]];
        e.left = build(nodes, from, middle);
        e.right = build(nodes, middle + 1, to);
        // Black, in the format's terms. Balance comes from rebuilding and not from node colours,
        // so rebuilt nodes all get the same one.
        e.color = 1;
        touch(nodes[middle]);
        return nodes[middle];
    }

    void rebuild(std::uint32_t top, std::uint32_t parent)
    {
        std::vector<std::uint32_t> nodes;
        // The order is collected in full first, since build() overwrites the links that inOrder()
        // follows.
        inOrder(top, nodes);
        replaceChild(parent, top, build(nodes, 0, nodes.size()));
    }

    // Parent 0 is the root storage, whose tree hangs from child and not from left or right. For
    // other parents, old tells which side to change.
    void replaceChild(std::uint32_t parent, std::uint32_t old, std::uint32_t now)
    {
        Entry& p = s_.entries[parent];
        if (parent == 0)
            p.child = now;
        else if (p.left == old)
            p.left = now;
        else
            p.right = now;
        touch(parent);
    }

    // The node's parent (0 for the root storage); by name, then by a walk
    // of the whole tree for a tree made out of order elsewhere.
    bool findParent(std::uint32_t node, std::uint32_t& parent) const
    {
        if (s_.entries[0].child == node) {
            parent = 0;
            return true;
        }
        const std::u16string& name = s_.entries[node].name;
        // The step count bounds the descent, and noStream ends it because it lies beyond the
        // directory's size.
        for (std::uint32_t at = s_.entries[0].child, steps = 0; at < s_.entries.size() && steps < s_.entries.size();
             ++steps) {
            const Entry& e = s_.entries[at];
            if (e.left == node || e.right == node) {
                parent = at;
                return true;
            }
            at = CompoundFile::compareNames(name, e.name) < 0 ? e.left : e.right;
        }
        std::vector<std::uint32_t> all;
        inOrder(s_.entries[0].child, all);
        for (std::uint32_t i : all) {
            if (s_.entries[i].left == node || s_.entries[i].right == node) {
                parent = i;
                return true;
            }
        }
        return false;
    }

    CompoundFile::State& s_;
    int fd_;
};

// The new data goes to new sectors first and the entry is pointed at them afterwards, so the old
// contents stay intact until the commit. Under its name the file changes when the outermost
// unlock() renames the copy.
bool CompoundFile::writeStream(const std::u16string& name, const std::uint8_t* data, std::size_t size)
{
    if (!locked_)
        return fail("writing without the writer lock");
    if (!isValidName(name))
        return fail("invalid stream name");
    if (size > 0xFFFFFFFFu)
        return fail("stream too large for version 3");
    if (!copy_ && !beginCopy())
        return false;
    State& s = *state_;
    Writer writer(s, fd_);
    std::uint32_t start = endOfChain;
    // Must agree with isMini(), which later decides from the stored size which table the start
    // refers to.
    const bool mini = size < miniCutoff;
    if (!(mini ? writer.writeMiniChain(data, size, start) : writer.writeChain(data, size, start)))
        return fail(std::string("write failed: ") + std::strerror(errno));
    s.changed = true;
    const auto found = s.streams.find(nameKey(name));
    if (found != s.streams.end()) {
        Entry& e = s.entries[found->second];
        // Before start and size change, because both are needed to find the old chain and to tell
        // mini from regular. The entry keeps its stored spelling of the name.
        writer.releaseLater(e);
        e.start = start;
        e.size = size;
        writer.touch(found->second);
        return true;
    }
    const std::uint32_t index = writer.allocEntry();
    // Taken after allocEntry(), which may have moved the entries.
    Entry& e = s.entries[index];
    e = Entry();
    e.name = name;
    e.type = typeStream;
    e.color = 1;
    e.start = start;
    e.size = size;
    writer.touch(index);
    // After the name is set, as the place in the tree is found by comparing names.
    writer.insert(index);
    s.streams.emplace(nameKey(name), index);
    return true;
}

// A stream that does not exist gives false without setting an error, and without starting a copy.
bool CompoundFile::destroyStream(const std::u16string& name)
{
    if (!locked_)
        return fail("writing without the writer lock");
    State& s = *state_;
    const auto found = s.streams.find(nameKey(name));
    if (found == s.streams.end())
        return false;
    if (!copy_ && !beginCopy())
        return false;
    Writer writer(s, fd_);
    const std::uint32_t index = found->second;
    // The order matters: releaseLater() needs the entry's start and size, and remove() its name
    // and links, so the entry is cleared last.
    writer.releaseLater(s.entries[index]);
    writer.remove(index);
    s.entries[index] = Entry();
    s.entryHint = std::min(s.entryHint, index);
    writer.touch(index);
    s.streams.erase(found);
    s.changed = true;
    return true;
}

// Writes FAT and mini FAT, then the DIFAT, the directory and the header, and frees the old sectors
// in a second pass. Until that pass the chains of replaced streams remain in the FAT, so an
// interruption before it leaves sectors taken rather than shared.
bool CompoundFile::commit()
{
    if (!locked_ || !state_->changed)
        return true;
    State& s = *state_;
    std::vector<std::uint8_t> block(s.sectorSize);
    const auto writeTable = [&](const std::vector<std::uint32_t>& table, const std::vector<std::uint32_t>& sectors,
                                std::set<std::uint32_t>& dirty) {
        // Writes just the table sectors that changed. The set is cleared when all of them are
        // written, so the second call below writes what the freeing marked.
        for (std::uint32_t b : dirty) {
            if (b >= sectors.size())
                continue;
            for (std::uint32_t i = 0; i < s.perSector(); ++i)
                put32(block.data() + 4 * i, table[std::size_t(b) * s.perSector() + i]);
            if (!writeFully(fd_, s.offsetOf(sectors[b]), block.data(), block.size()))
                return false;
        }
        dirty.clear();
        return true;
    };
    bool ok = writeTable(s.fat, s.fatSectors, s.dirtyFat) && writeTable(s.miniFat, s.miniFatSectors, s.dirtyMiniFat);
    if (ok && s.difatDirty) {
        // The first 109 FAT sectors are in the header, so the DIFAT sectors begin with number 109.
        // Slots left over become freeSect, and the last slot links to the next DIFAT sector or
        // ends the chain.
        std::size_t next = headerDifat;
        for (std::size_t d = 0; d < s.difatSectors.size() && ok; ++d) {
            for (std::uint32_t i = 0; i + 1 < s.perSector(); ++i, ++next)
                put32(block.data() + 4 * i, next < s.fatSectors.size() ? s.fatSectors[next] : freeSect);
            put32(block.data() + 4 * (s.perSector() - 1),
                  d + 1 < s.difatSectors.size() ? s.difatSectors[d + 1] : endOfChain);
            ok = writeFully(fd_, s.offsetOf(s.difatSectors[d]), block.data(), block.size());
        }
        s.difatDirty = false;
    }
    // A new root time marks the commit for other writers and readers.
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const std::uint64_t fileTime =
            std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100) +
            116444736000000000ull;
        Entry& root = s.entries[0];
        // Goes up by at least 1 even if the clock stood still or was set back; otherwise two
        // commits could leave the same root entry, and others would miss the second.
        root.modified = std::max(fileTime, root.modified + 1);
        s.dirtyEntries.insert(0);
    }
    // The directory after the tables it points into.
    std::set<std::uint32_t> dirtySectors;
    for (std::uint32_t i : s.dirtyEntries) {
        s.entries[i].serialise();
        dirtySectors.insert(i * entrySize / s.sectorSize);
    }
    s.dirtyEntries.clear();
    const std::uint32_t perDir = s.sectorSize / entrySize;
    for (std::uint32_t d : dirtySectors) {
        // A directory sector is written whole, so the images of its unchanged entries are copied
        // too and must be up to date.
        for (std::uint32_t i = 0; i < perDir; ++i)
            std::memcpy(block.data() + i * entrySize, s.entries[d * perDir + i].raw, entrySize);
        ok = ok && writeFully(fd_, s.offsetOf(s.dirSectors[d]), block.data(), block.size());
        if (testHooks::afterDirectorySector)
            testHooks::afterDirectorySector();
    }
    // The header last.
    std::uint8_t h[512] = {};
    std::memcpy(h, signature, 8);
    put16(h + 0x18, 0x3E);
    put16(h + 0x1A, s.major);
    put16(h + 0x1C, 0xFFFE);
    put16(h + 0x1E, std::uint16_t(s.shift));
    put16(h + 0x20, 6);
    // The count of directory sectors is stored for version 4; version 3 requires zero here.
    put32(h + 0x28, s.isVersion3() ? 0 : std::uint32_t(s.dirSectors.size()));
    put32(h + 0x2C, std::uint32_t(s.fatSectors.size()));
    put32(h + 0x30, s.dirSectors[0]);
    put32(h + 0x38, miniCutoff);
    put32(h + 0x3C, s.miniFatSectors.empty() ? endOfChain : s.miniFatSectors[0]);
    put32(h + 0x40, std::uint32_t(s.miniFatSectors.size()));
    put32(h + 0x44, s.difatSectors.empty() ? endOfChain : s.difatSectors[0]);
    put32(h + 0x48, std::uint32_t(s.difatSectors.size()));
    for (int i = 0; i < headerDifat; ++i)
        put32(h + 0x4C + 4 * i, std::size_t(i) < s.fatSectors.size() ? s.fatSectors[std::size_t(i)] : freeSect);
    ok = ok && writeFully(fd_, 0, h, sizeof h);
    // A version 4 header fills its whole first sector.
    if (ok && !s.isVersion3()) {
        const std::vector<std::uint8_t> pad(s.sectorSize - sizeof h, 0);
        ok = writeFully(fd_, sizeof h, pad.data(), pad.size());
    }
    // Only now are the sectors of replaced streams free.
    Writer writer(s, fd_);
    // The directory on disk no longer refers to these sectors, so they can go back to the FAT. The
    // hints move down to the lowest one, or later searches would pass over them.
    for (std::uint32_t sector : s.pendingFree) {
        writer.setFat(sector, freeSect);
        s.freeHint = std::min(s.freeHint, sector);
    }
    for (std::uint32_t mini : s.pendingMiniFree) {
        writer.setMiniFat(mini, freeSect);
        s.miniFreeHint = std::min(s.miniFreeHint, mini);
    }
    s.pendingFree.clear();
    s.pendingMiniFree.clear();
    ok = ok && writeTable(s.fat, s.fatSectors, s.dirtyFat) && writeTable(s.miniFat, s.miniFatSectors, s.dirtyMiniFat);
    // Whole sectors to the last one in use, so the size is a multiple.
    const std::uint64_t end = s.offsetOf(s.sectorCount);
    struct stat st {};
    // Extends the file when allocated sectors lie past its end, but does not shrink it. With 2
    // sectors of 512 bytes the end is (2 + 1) * 512 = 1536.
    if (ok && ::fstat(fd_, &st) == 0 && std::uint64_t(st.st_size) < end)
        ok = ::ftruncate(fd_, off_t(end)) == 0;
    // Size, time and fingerprint are taken over from our own commit, so that unchangedOnDisk()
    // does not mistake it for another writer's and load everything again.
    if (::fstat(fd_, &st) == 0) {
        s.fileSize = std::uint64_t(st.st_size);
        s.fileTime = st.st_mtim;
    }
    std::memcpy(s.fingerprint.data(), h, 512);
    std::memcpy(s.fingerprint.data() + 512, s.entries[0].raw, entrySize);
    s.changed = false;
    return ok ? true : fail(std::string("write failed: ") + std::strerror(errno));
}

} // namespace Kestrova::OS
