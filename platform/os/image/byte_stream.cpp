/*
 * Serves bytes to decoders from a file or a memory block, and writes encoded bytes to a
 * descriptor. Both streams cut a request to the size taken at construction, so a read past the end
 * gives 0 and one across it comes back short. The file stream passes small reads through one
 * buffer that a miss refills, so two threads must not read the same stream at once. File errors
 * reach the caller as CodecError, apart from the ESTALE case of a bounded open. The sink keeps the
 * highest offset written, which is where its appends go.
 */
#include "os/image/byte_stream.h"

#include "os/file/file_access.h"
#include "os/image/codec_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::OS::Image {

namespace {

class FileStream final : public ByteStream {
public:
    explicit FileStream(OS::ReadFile file) : ByteStream(file.path()), size_(file.size()), file_(std::move(file)) {}

    std::size_t readAt(std::uint64_t offset, void* data, std::size_t size) override
    {
        if (offset >= size_)
            return 0;
        // The check above leaves offset below size_, so this subtraction cannot wrap.
        size = std::size_t(std::min<std::uint64_t>(size, size_ - offset));
        // Decoders read in small pieces (chunk headers, scan lines): those
        // come from a read-ahead buffer instead of one system call each.
        if (size < bufferBytes / 4) {
            // The whole request must lie in the buffer, or it is refilled from offset on: after a
            // full fill at 0, 100 bytes at 65500 would end at 65600, past 65536, so the buffer
            // restarts at 65500.
            if (offset < bufferStart_ || offset + size > bufferStart_ + bufferFill_) {
                bufferStart_ = offset;
                bufferFill_ = direct(offset, buffer_.get(), bufferBytes);
            }
            // A refill can bring fewer bytes than asked for, so the count is cut to what the
            // buffer holds.
            const std::size_t n = std::size_t(std::min<std::uint64_t>(size, bufferStart_ + bufferFill_ - offset));
            std::memcpy(data, buffer_.get() + (offset - bufferStart_), n);
            return n;
        }
        return direct(offset, data, size);
    }
    std::uint64_t size() const override { return size_; }

private:
    static constexpr std::size_t bufferBytes = 64 * 1024;

    std::size_t direct(std::uint64_t offset, void* data, std::size_t size)
    {
        // Needed again for refills, which ask for bufferBytes however little of the file is left.
        size = std::size_t(std::min<std::uint64_t>(size, size_ - offset));
        try {
            return file_.readAt(offset, data, size);
        } catch (const OS::FileError& e) {
            throw CodecError(name(), e.reason());
        }
    }

    // Must stay declared before file_: members are initialised in this order, and the constructor
    // needs file.size() before it moves the file away.
    std::uint64_t size_;
    OS::ReadFile file_;
    std::unique_ptr<std::uint8_t[]> buffer_ = std::make_unique<std::uint8_t[]>(bufferBytes);
    std::uint64_t bufferStart_ = 0;
    std::size_t bufferFill_ = 0;
};

class MemoryStream final : public ByteStream {
public:
    MemoryStream(const void* data, std::size_t size, std::string name)
        : ByteStream(std::move(name)), data_(static_cast<const std::uint8_t*>(data)), size_(size)
    {
    }
    std::size_t readAt(std::uint64_t offset, void* data, std::size_t size) override
    {
        if (offset >= size_)
            return 0;
        size = std::size_t(std::min<std::uint64_t>(size, size_ - offset));
        std::memcpy(data, data_ + offset, size);
        return size;
    }
    std::uint64_t size() const override { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace

std::shared_ptr<ByteStream> openFileStream(const std::string& path)
{
    // A FIFO or device given as an image must not hang the caller; only
    // regular files are read.
    try {
        return std::make_shared<FileStream>(OS::ReadFile(path));
    } catch (const OS::FileError& e) {
        throw CodecError(path, e.reason());
    }
}

std::shared_ptr<ByteStream> openFileStream(const std::string& path, const OS::Bound& within)
{
    try {
        return std::make_shared<FileStream>(OS::ReadFile(path, within));
    } catch (const OS::FileError& e) {
        // A held folder whose name leads elsewhere is told as such.
        if (e.error() == ESTALE)
            throw;
        throw CodecError(path, e.reason());
    }
}

std::shared_ptr<ByteStream> memoryStream(const void* data, std::size_t size, std::string name)
{
    return std::make_shared<MemoryStream>(data, size, std::move(name));
}

void ByteSink::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // pwrite may take only part of the data, so each turn continues after the bytes already
        // done. It leaves the descriptor's own position alone.
        const ssize_t n = ::pwrite(fd_, p + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk.
        if (n <= 0)
            throw CodecError(name_, std::string("cannot write (") + std::strerror(n < 0 ? errno : ENOSPC) + ")");
        done += std::size_t(n);
    }
    // Rewriting earlier bytes must not pull the end back: with end_ at 1000, 4 bytes written at 8
    // leave it at 1000.
    end_ = std::max(end_, offset + size);
}

// Makes a single attempt: a failed read gives 0, just like the end of the file, and a short count
// is possible, so callers must compare it with size.
std::size_t ByteSink::readAt(std::uint64_t offset, void* data, std::size_t size)
{
    const ssize_t n = ::pread(fd_, data, size, off_t(offset));
    return n < 0 ? 0 : std::size_t(n);
}

} // namespace Kestrova::OS::Image
