// The storage object of one undo step and its mapped views. A SharedFile
// is a memory section (Create) or an unnamed temporary file (OpenFile),
// held by one descriptor; a SharedView maps it (mmap, MAP_SHARED) only
// while a step is written or applied. Results are HRESULTs: 0 on success,
// the errno's code (hresultFromErrno) or E_FAIL on failure.
//
// A closed memory section is not given back at once: the last few are kept
// as spares, and Create resizes one of them before it makes a new one. A
// section's fresh pages cost the kernel an allocation, a clearing and a
// fault each, several times a copy of the same bytes, and a history at its
// limit drops one step for every step it takes, so the next step reuses the
// pages of the one just dropped. ReleaseSpareSections gives them back.
#pragma once

#include "os/types/hresult.h"

#include <QString>

#include <cstddef>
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

    // A memory section of size bytes: a spare one resized to size (its
    // bytes are those of an earlier step: the caller writes every byte it
    // reads back), else a new one, all zero. The name is a braced random
    // identifier (for the logs only: the section has no global name). Up
    // to five failed attempts at a new section.
    HRESULT Create(const std::uint64_t& size, const std::uint32_t& protection);
    // Takes over fd (closed by Close, also on failure) and sizes the file
    // to at least size bytes.
    HRESULT OpenFile(const int& fd, const std::uint64_t& size, const std::uint32_t& protection);
    // A memory section becomes a spare (at most spareSections of them, of at
    // most spareBytes together; the oldest go first); a file is closed.
    HRESULT Close();
    bool IsOpen() const { return handle_ >= 0; }

    // Closes every spare section.
    static void ReleaseSpareSections();
    static constexpr std::size_t spareSections = 4;
    static constexpr std::uint64_t spareBytes = std::uint64_t(256) << 20;

    int handle() const { return handle_; }
    const std::uint64_t& size() const { return size_; }
    const QString& name() const { return name_; }

private:
    int handle_ = -1;
    std::uint64_t size_ = 0;
    QString name_;
    std::uint32_t protection_ = 0;
    bool section_ = false; // a memory section (Create), not a file
};

class SharedView {
public:
    explicit SharedView(SharedFile& file) : file_(&file) {}
    SharedView(const SharedView&) = delete;
    SharedView& operator=(const SharedView&) = delete;
    virtual ~SharedView();

    // size 0 maps the rest of the mapping. A view for writing has its pages
    // mapped at once (one call instead of a fault a page).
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
