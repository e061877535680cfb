// Where the codecs read bytes from and write bytes to: a file descriptor
// or a block of memory. Readers never trust a file's sizes: every read is
// bounded by what the stream holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kestrova::OS {
class Bound;
}

namespace Kestrova::OS::Image {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to size bytes at offset; answers the bytes read (short at the end).
    virtual std::size_t readAt(std::uint64_t offset, void* data, std::size_t size) = 0;
    virtual std::uint64_t size() const = 0;
    // The name in messages (the file's path).
    const std::string& name() const { return name_; }

protected:
    explicit ByteStream(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// Opens path for reading; throws CodecError ("cannot open").
std::shared_ptr<ByteStream> openFileStream(const std::string& path);
// The same for a file below a held folder, read relative to it
// (OS::ReadFile with within); OS::FileError (ESTALE) passes unchanged when
// the folder's name no longer leads to it.
std::shared_ptr<ByteStream> openFileStream(const std::string& path, const OS::Bound& within);
// A stream over bytes the caller keeps alive.
std::shared_ptr<ByteStream> memoryStream(const void* data, std::size_t size, std::string name);

// A place to write an encoded file: a descriptor that the caller owns
// (and closes), written at explicit offsets so that TIFF can seek.
class ByteSink {
public:
    explicit ByteSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    // Writes all of data at offset; throws CodecError ("cannot write").
    void writeAt(std::uint64_t offset, const void* data, std::size_t size);
    // Appends at the end of what was written so far.
    void write(const void* data, std::size_t size) { writeAt(end_, data, size); }
    std::size_t readAt(std::uint64_t offset, void* data, std::size_t size);
    std::uint64_t end() const { return end_; }
    const std::string& name() const { return name_; }
    int descriptor() const { return fd_; }

private:
    int fd_;
    std::string name_;
    std::uint64_t end_ = 0;
};

} // namespace Kestrova::OS::Image
