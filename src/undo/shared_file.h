// The storage object of one undo step and its mapped views. A SharedFile
// is a memory section (Create) or an unnamed temporary file (OpenFile),
// held by one descriptor; a SharedView maps it (mmap, MAP_SHARED) only
// while a step is written or applied. Results are HRESULTs: 0 on success,
// the errno's code (hresultFromErrno) or E_FAIL on failure.
#pragma once

#include "os/types/hresult.h"

#include <QString>

#include <cstdint>

namespace Kestrova {

// Protections and view accesses, as the callers name them.
inline constexpr std::uint32_t PAGE_READONLY = 0x02;
inline constexpr std::uint32_t PAGE_READWRITE = 0x04;
inline constexpr std::uint32_t FILE_MAP_WRITE = 0x0002;
inline constexpr std::uint32_t FILE_MAP_READ = 0x0004;

class SharedFile {
public:
    SharedFile() = default;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    virtual ~SharedFile();

    // A new zeroed memory section of size bytes; the name is a braced random
    // identifier (for the logs only: the section has no global name). Up
    // to five failed attempts.
    HRESULT Create(const std::uint64_t& size, const std::uint32_t& protection);
    // Takes over fd (closed by Close, also on failure) and sizes the file
    // to at least size bytes.
    HRESULT OpenFile(const int& fd, const std::uint64_t& size, const std::uint32_t& protection);
    HRESULT Close();
    bool IsOpen() const { return handle_ >= 0; }

    int handle() const { return handle_; }
    const std::uint64_t& size() const { return size_; }
    const QString& name() const { return name_; }

private:
    int handle_ = -1;
    std::uint64_t size_ = 0;
    QString name_;
    std::uint32_t protection_ = 0;
};

class SharedView {
public:
    explicit SharedView(SharedFile& file) : file_(&file) {}
    SharedView(const SharedView&) = delete;
    SharedView& operator=(const SharedView&) = delete;
    virtual ~SharedView();

    // size 0 maps the rest of the mapping.
    HRESULT Map(const std::uint64_t& offset, const std::uint64_t& size, const std::uint32_t& access);
    HRESULT Unmap();
    std::uint8_t* GetData() const { return data_; }
    const std::uint64_t& size() const { return size_; }

private:
    SharedFile* file_;
    std::uint8_t* data_ = nullptr;
    std::uint64_t offset_ = 0;
    std::uint64_t size_ = 0;
    void* base_ = nullptr; // the page-aligned start of the mapping
    std::uint64_t mappedBytes_ = 0;
};

} // namespace Kestrova
