#include "undo/shared_file.h"

#include "common/error/result.h"
#include "os/memory/shared_memory.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Kestrova {

namespace {

constexpr const char* sourceFile = "src\\undo\\SharedFile";

HRESULT errnoResult() { return errno != 0 ? OS::hresultFromErrno(errno) : E_FAIL; }

} // namespace

SharedFile::~SharedFile() { Close(); }

HRESULT SharedFile::Create(const std::uint64_t& size, const std::uint32_t& protection)
{
    Close();
    OS::raiseDescriptorLimit();
    HRESULT last = E_FAIL;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string id = OS::randomIdentifier();
        if (id.empty()) {
            const HRESULT hr = errnoResult();
            IsFailedFunc(hr, sourceFile, __LINE__);
            return hr;
        }
        const int fd = OS::createMemorySection(size);
        if (fd < 0) {
            last = errnoResult();
            continue;
        }
        handle_ = fd;
        size_ = size;
        name_ = QString::fromLatin1(id.c_str());
        protection_ = protection;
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
        const HRESULT hr = errnoResult();
        ::close(fd);
        return hr;
    }
    const std::uint64_t current = std::uint64_t(status.st_size);
    const std::uint64_t wanted = current > size ? current : size;
    if (wanted > current && ::ftruncate(fd, off_t(wanted)) != 0) {
        const HRESULT hr = errnoResult();
        ::close(fd);
        return hr;
    }
    handle_ = fd;
    size_ = wanted;
    name_.clear();
    protection_ = protection;
    return S_OK;
}

HRESULT SharedFile::Close()
{
    if (handle_ < 0)
        return S_OK;
    const int fd = handle_;
    handle_ = -1;
    size_ = 0;
    name_.clear();
    if (::close(fd) != 0 && errno != EINTR)
        return errnoResult();
    return S_OK;
}

SharedView::~SharedView() { Unmap(); }

HRESULT SharedView::Map(const std::uint64_t& offset, const std::uint64_t& size, const std::uint32_t& access)
{
    Unmap();
    if (!file_ || !file_->IsOpen() || offset >= file_->size())
        return E_FAIL;
    const std::uint64_t bytes = size == 0 ? file_->size() - offset : size;
    if (bytes > file_->size() - offset)
        return E_FAIL;
    const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
    const std::uint64_t start = offset / page * page;
    const std::uint64_t length = offset - start + bytes;
    const int prot = (access & FILE_MAP_WRITE) ? PROT_READ | PROT_WRITE : PROT_READ;
    void* base = ::mmap(nullptr, std::size_t(length), prot, MAP_SHARED, file_->handle(), off_t(start));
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
