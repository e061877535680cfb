// CArchive: the framework's serialisation stream over a CFile (no Qt
// class), in load or store mode with a buffer of the size given. Its bytes
// are those of the stored files' archives: little-endian integers and
// IEEE floats; strings with a length prefix of one byte (below 0xFF), else
// 0xFF and 16 bits (below 0xFFFE on writing, 0xFFFF on reading), else
// 0xFF 0xFFFF and 32 bits, else 0xFF 0xFFFF 0xFFFFFFFF and 64 bits. The
// prefix FF FE FF marks UTF-16 LE text, whose length prefix then starts
// again; unmarked text is CP932 (bad bytes read as U+FFFD). Strings are
// always stored marked, so any text survives.
//
// Reading past the end, or a string length that claims more bytes than the
// file has left, throws CArchiveException endOfFile before anything is
// allocated; RequireBytes lets callers check a count the same way.
#pragma once

#include "afx/file/file.h"

#include <QString>

#include <cstdint>
#include <vector>

class CArchive {
public:
    enum Mode : unsigned { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, unsigned mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Flushes a store archive that was neither closed nor aborted (errors
    // are dropped; call Close to see them).
    ~CArchive();

    bool IsLoading() const { return (mode_ & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return file_; }

    // Up to count bytes; fewer only at the end of the file.
    unsigned Read(void* buffer, unsigned count);
    void Write(const void* buffer, unsigned count);
    // Writes the buffer to the file (store); nothing for a load archive.
    void Flush();
    // Flushes and detaches from the file, which stays open.
    void Close();
    // Detaches without writing; never throws.
    void Abort();

    // Throws endOfFile unless count items of itemBytes each can still be read.
    void RequireBytes(std::uint64_t count, std::uint64_t itemBytes = 1);
    // Bytes the archive can still read: the buffer and the rest of the file.
    std::uint64_t bytesLeft() const;

    CArchive& operator<<(std::int8_t v) { return put(v); }
    CArchive& operator<<(std::uint8_t v) { return put(v); }
    CArchive& operator<<(std::int16_t v) { return put(v); }
    CArchive& operator<<(std::uint16_t v) { return put(v); }
    CArchive& operator<<(std::int32_t v) { return put(v); }
    CArchive& operator<<(std::uint32_t v) { return put(v); }
    CArchive& operator<<(std::int64_t v) { return put(v); }
    CArchive& operator<<(std::uint64_t v) { return put(v); }
    CArchive& operator<<(float v) { return put(v); }
    CArchive& operator<<(double v) { return put(v); }
    CArchive& operator<<(bool v) { return put(std::int32_t(v)); } // stored as a 32-bit BOOL
    CArchive& operator<<(const QString& text);

    CArchive& operator>>(std::int8_t& v) { return get(v); }
    CArchive& operator>>(std::uint8_t& v) { return get(v); }
    CArchive& operator>>(std::int16_t& v) { return get(v); }
    CArchive& operator>>(std::uint16_t& v) { return get(v); }
    CArchive& operator>>(std::int32_t& v) { return get(v); }
    CArchive& operator>>(std::uint32_t& v) { return get(v); }
    CArchive& operator>>(std::int64_t& v) { return get(v); }
    CArchive& operator>>(std::uint64_t& v) { return get(v); }
    CArchive& operator>>(float& v) { return get(v); }
    CArchive& operator>>(double& v) { return get(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(QString& text);

    QString fileName() const;

private:
    template <class T>
    CArchive& put(T v)
    {
        // x86-64 is little-endian, the order of the files.
        Write(&v, sizeof v);
        return *this;
    }
    template <class T>
    CArchive& get(T& v)
    {
        readExactly(&v, sizeof v);
        return *this;
    }
    void readExactly(void* buffer, unsigned count);
    [[noreturn]] void throwArchive(int cause) const;
    void writeLength(std::uint64_t length);
    std::uint64_t readLength(bool& wide);

    CFile* file_;
    unsigned mode_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // load: next byte to hand out
    std::size_t end_ = 0;   // load: bytes in the buffer; store: bytes waiting
    bool detached_ = false;
};
