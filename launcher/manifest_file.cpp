// The manifest and the check of one file against it, on the C library and
// libsodium alone: the executable checks the launcher library with it
// before anything of Qt is in the process.
#include "launcher_text.h"
#include "manifest.h"
#include "sha256.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::Launcher {

namespace {

constexpr std::size_t maxManifestBytes = 1 << 20;

bool fromHex(const std::string& text, unsigned char* out, std::size_t size)
{
    if (text.size() != size * 2)
        return false;
    return sodium_hex2bin(out, size, text.data(), text.size(), nullptr, nullptr, nullptr) == 0;
}

// Opens path for reading without blocking and refuses anything but a
// regular file, with the errno the file helper gives for it (EISDIR, EINVAL
// for a FIFO or socket, ENODEV for a device). Answers the descriptor or -1.
int openRegular(const std::string& path, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode)                          ? EISDIR
                          : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? ENODEV
                          : st.st_mode == 0                            ? errno
                                                                       : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads of a regular file never block; the flag only guarded the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The whole file into text; EFBIG before reading when it is larger than
// maxBytes, and when it grows past them meanwhile.
bool readBounded(const std::string& path, std::size_t maxBytes, std::string& text)
{
    struct stat st {};
    const int fd = openRegular(path, st);
    if (fd < 0)
        return false;
    int error = std::uint64_t(st.st_size) > maxBytes ? EFBIG : 0;
    text.clear();
    char piece[65536];
    while (error == 0) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else if (text.size() + std::size_t(n) > maxBytes)
            error = EFBIG;
        else
            text.append(piece, std::size_t(n));
    }
    ::close(fd);
    errno = error;
    return error == 0;
}

} // namespace

bool ReadManifest(const std::string& path, const unsigned char* publicKey, Manifest& out, FailureCode& code)
{
    // Refused before reading when larger than the limit; a FIFO, device or
    // folder in its place is refused at once.
    std::string text;
    if (!readBounded(path, maxManifestBytes, text)) {
        code = failure(ManifestUnreadable, errno);
        return false;
    }
    // The signature line is the last line and covers every byte before it.
    const auto sigPos = text.rfind("signature ");
    if (sigPos == std::string::npos || (sigPos > 0 && text[sigPos - 1] != '\n')) {
        code = failure(ManifestBadSignature);
        return false;
    }
    unsigned char signature[crypto_sign_BYTES];
    const std::string sigHex = trimBlanks(text.substr(sigPos + 10, text.find('\n', sigPos) - sigPos - 10));
    if (!fromHex(sigHex, signature, sizeof signature) ||
        crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(text.data()), sigPos,
                                    publicKey) != 0) {
        code = failure(ManifestBadSignature);
        return false;
    }
    Manifest manifest;
    std::size_t pos = 0;
    while (pos < sigPos) {
        const auto end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("signed ", 0) == 0) {
            manifest.signTime = static_cast<std::time_t>(std::strtoll(line.c_str() + 7, nullptr, 10));
        } else if (line.rfind("file ", 0) == 0) {
            // file <sha256> <size> <name>
            const auto a = line.find(' ', 5);
            const auto b = a == std::string::npos ? a : line.find(' ', a + 1);
            if (b == std::string::npos)
                continue;
            ManifestEntry entry;
            entry.sha256Hex = line.substr(5, a - 5);
            entry.size = std::strtoull(line.c_str() + a + 1, nullptr, 10);
            manifest.files[line.substr(b + 1)] = entry;
        }
    }
    out = std::move(manifest);
    return true;
}

namespace {

int openOwned(const std::string& path, struct stat& st)
{
    // A FIFO under a listed name cannot stall start-up: anything but a
    // regular file is refused at the open.
    const int fd = openRegular(path, st);
    if (fd < 0)
        return -1;
    if ((st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    return fd;
}

} // namespace

int OpenOwned(const std::string& path)
{
    struct stat st {};
    return openOwned(path, st);
}

int OpenVerified(const std::string& path, const ManifestEntry* entry)
{
    struct stat st {};
    const int fd = openOwned(path, st);
    if (fd < 0)
        return -1;
    if (!entry || std::uint64_t(st.st_size) != entry->size) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    unsigned char digest[sha256Bytes];
    std::uint64_t bytesRead = 0;
    if (!Sha256File(fd, digest, bytesRead)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (bytesRead != entry->size) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    if (Sha256Hex(digest) != entry->sha256Hex) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace Kestrova::Launcher
