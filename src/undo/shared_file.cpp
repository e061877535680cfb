/*
 * Hands out descriptors for undo storage and maps them into memory. A memory section passes from
 * Create to Close and then into a process-wide list of spares, where a later Create may pick it
 * up; a file from OpenFile is closed outright. The list is shared by all SharedFile objects and
 * guarded by one mutex, which is held only for list work and not for resizing or closing. A
 * SharedView needs its file open when Map is called.
 */
#include "undo/shared_file.h"

#include "common/error/result.h"
#include "os/memory/shared_memory.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>

namespace Kestrova {

namespace {

constexpr const char* sourceFile = "src\\undo\\SharedFile";

// With errno 0 the result is E_FAIL, so a call that failed without setting a code is still
// reported as a failure.
HRESULT errnoResult() { return errno != 0 ? OS::hresultFromErrno(errno) : E_FAIL; }

struct SpareSection {
    int fd;
    std::uint64_t size;
};

// The spare sections, the most recently closed last.
struct Spares {
    std::mutex mutex;
    std::deque<SpareSection> sections;
    // The sum of size over sections; every push and pop must adjust it under the mutex, or the
    // limit in keepSpare drifts.
    std::uint64_t bytes = 0;
};

Spares& spares()
{
    static Spares* all = new Spares; // never destroyed: sections may close at exit
    return *all;
}

// The most recently closed spare resized to size, or -1.
int takeSpare(std::uint64_t size)
{
    Spares& all = spares();
    for (;;) {
        SpareSection spare{-1, 0};
        {
            std::lock_guard lock(all.mutex);
            if (all.sections.empty())
                return -1;
            // Taken off the list under the lock, the section belongs to this thread alone, so it
            // can be resized after the lock is released.
            spare = all.sections.back();
            all.sections.pop_back();
            all.bytes -= spare.size;
        }
        // A spare that cannot be resized is closed and the next one tried, until one fits or the
        // list is empty.
        if (spare.size == size || OS::resizeReserved(spare.fd, size))
            return spare.fd;
        ::close(spare.fd);
    }
}

// Keeps fd as a spare; false when it does not fit and was not kept.
bool keepSpare(int fd, std::uint64_t size)
{
    if (size > SharedFile::spareBytes)
        return false;
    Spares& all = spares();
    std::deque<int> dropped;
    {
        std::lock_guard lock(all.mutex);
        all.sections.push_back({fd, size});
        all.bytes += size;
        // With two spares of 100 MiB, closing a third makes 300 MiB, so the oldest goes and 200
        // MiB stay. The new section is never dropped here: alone it passes both limits, as its
        // size was checked above.
        while (all.sections.size() > SharedFile::spareSections || all.bytes > SharedFile::spareBytes) {
            dropped.push_back(all.sections.front().fd);
            all.bytes -= all.sections.front().size;
            all.sections.pop_front();
        }
    }
    for (int old : dropped)
        ::close(old);
    return true;
}

} // namespace

void SharedFile::ReleaseSpareSections()
{
    Spares& all = spares();
    std::deque<SpareSection> sections;
    {
        std::lock_guard lock(all.mutex);
        // Swapping empties the list in one step under the lock; the descriptors are then closed
        // without holding up other threads.
        sections.swap(all.sections);
        all.bytes = 0;
    }
    for (const SpareSection& spare : sections)
        ::close(spare.fd);
}

SharedFile::~SharedFile() { Close(); }

HRESULT SharedFile::Create(const std::uint64_t& size, const std::uint32_t& protection)
{
    Close();
    OS::raiseDescriptorLimit();
    HRESULT last = E_FAIL;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The name is made before the descriptor, so a failure here leaves nothing to close.
        const std::string id = OS::randomIdentifier();
        if (id.empty()) {
            const HRESULT hr = errnoResult();
            IsFailedFunc(hr, sourceFile, __LINE__);
            return hr;
        }
        // Only the first attempt looks for a spare; the later ones go straight to a new section.
        int fd = attempt == 0 ? takeSpare(size) : -1;
        if (fd < 0)
            fd = OS::createMemorySection(size);
        if (fd < 0) {
            last = errnoResult();
            continue;
        }
        handle_ = fd;
        size_ = size;
        name_ = QString::fromLatin1(id.c_str());
        protection_ = protection;
        section_ = true;
        return S_OK;
    }
    (void)last;
    return E_FAIL;
}

HRESULT SharedFile::OpenFile(const int& fd, const std::uint64_t& size, const std::uint32_t& protection)
{
    Close();
    if (fd < 0)
        return E_FAIL;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // The result is read before the close, which may change errno.
        const HRESULT hr = errnoResult();
        ::close(fd);
        return hr;
    }
    const std::uint64_t current = std::uint64_t(status.st_size);
    // The file is only ever grown: a file of 5000 bytes opened for 2000 keeps 5000, and size()
    // then reports 5000.
    const std::uint64_t wanted = current > size ? current : size;
    if (wanted > current && !OS::resizeReserved(fd, wanted)) {
        const HRESULT hr = errnoResult();
        ::close(fd);
        return hr;
    }
    handle_ = fd;
    size_ = wanted;
    name_.clear();
    protection_ = protection;
    section_ = false;
    return S_OK;
}

HRESULT SharedFile::Close()
{
    if (handle_ < 0)
        return S_OK;
    const int fd = handle_;
    const std::uint64_t size = size_;
    const bool section = section_;
    // The members are cleared before the descriptor is given away, so a second Close, or the
    // destructor after it, does nothing.
    handle_ = -1;
    size_ = 0;
    name_.clear();
    section_ = false;
    if (section && keepSpare(fd, size))
        return S_OK;
    // EINTR counts as closed: Linux has released the descriptor by then, and a second close could
    // hit one that another thread has just opened.
    if (::close(fd) != 0 && errno != EINTR)
        return errnoResult();
    return S_OK;
}

SharedView::~SharedView() { Unmap(); }

HRESULT SharedView::Map(const std::uint64_t& offset, const std::uint64_t& size, const std::uint32_t& access)
{
    // The old view goes first, so a Map that fails leaves the view empty.
    Unmap();
    if (!file_ || !file_->IsOpen() || offset >= file_->size())
        return E_FAIL;
    const std::uint64_t bytes = size == 0 ? file_->size() - offset : size;
    // Compared by subtraction, since offset + bytes could wrap around; the check above ensures
    // offset is below the file's size.
    if (bytes > file_->size() - offset)
        return E_FAIL;
    const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
    // mmap takes only offsets that are multiples of the page size. With pages of 4096, offset 5000
    // and 100 bytes give start 4096 and length 1004, and data_ points 904 bytes into the mapping.
    const std::uint64_t start = offset / page * page;
    const std::uint64_t length = offset - start + bytes;
    const bool write = (access & FILE_MAP_WRITE) != 0;
    // A view for writing has every page written: mapping them all in one
    // call spares a fault a page. A view for reading is faulted in, which
    // maps the neighbouring pages of each fault as well.
    const int prot = write ? PROT_READ | PROT_WRITE : PROT_READ;
    const int flags = write ? MAP_SHARED | MAP_POPULATE : MAP_SHARED;
    void* base = ::mmap(nullptr, std::size_t(length), prot, flags, file_->handle(), off_t(start));
    if (base == MAP_FAILED)
        return errnoResult();
    base_ = base;
    mappedBytes_ = length;
    data_ = static_cast<std::uint8_t*>(base) + (offset - start);
    offset_ = offset;
    size_ = bytes;
    return S_OK;
}

HRESULT SharedView::Unmap()
{
    if (!base_)
        return S_OK;
    // munmap needs the page-aligned base and the full mapped length, not data_ and size_, which
    // leave out the lead-in.
    void* base = base_;
    const std::uint64_t length = mappedBytes_;
    base_ = nullptr;
    data_ = nullptr;
    offset_ = 0;
    size_ = 0;
    mappedBytes_ = 0;
    if (::munmap(base, std::size_t(length)) != 0)
        return errnoResult();
    return S_OK;
}

} // namespace Kestrova
