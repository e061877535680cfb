#include "launcher.h"
#include "launcher_text.h"
#include "sha256.h"

#include "os/file/file_access.h"
#include "os/file/shipped_file.h"

#include <QString>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Kestrova::Launcher {

namespace {

constexpr const char* manifestName = "celvane.manifest";
constexpr std::size_t maxManifestBytes = 1 << 20;

bool fromHex(const std::string& text, unsigned char* out, std::size_t size)
{
    if (text.size() != size * 2)
        return false;
    return sodium_hex2bin(out, size, text.data(), text.size(), nullptr, nullptr, nullptr) == 0;
}

} // namespace

bool ReadManifest(const std::string& path, const unsigned char* publicKey, Manifest& out, FailureCode& code)
{
    // Refused before reading when larger than the limit; a FIFO, device or
    // folder in its place is refused at once.
    std::string text;
    try {
        text = OS::readFileBounded(path, maxManifestBytes);
    } catch (const OS::FileError& e) {
        code = failure(ManifestUnreadable, e.error());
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

int OpenVerified(const std::string& path, const ManifestEntry* entry)
{
    // An entry whose digest is no digest matches no file.
    OS::ShippedFile expected;
    const bool listed = entry && fromHex(entry->sha256Hex, expected.sha256.data(), expected.sha256.size());
    expected.size = listed ? entry->size : 0;
    return OS::openShippedFile(
        path, listed ? &expected : nullptr,
        [](int fd, std::uint64_t, unsigned char* digest, std::uint64_t& size) { return Sha256File(fd, digest, size); });
}

bool Launcher::CheckOwnFile(const std::string& ownPath, QString& messageText, StartupReport& report)
{
    const std::string folder = ownPath.substr(0, ownPath.rfind('/') + 1);
    FailureCode code = 0;
    if (!ReadManifest(folder + manifestName, env_.publicKey, manifest_, code)) {
        messageText = QString::fromStdString(folder + manifestName);
        report.codes.push_back(code);
        return false;
    }
    const std::string name = ownPath.substr(ownPath.rfind('/') + 1);
    const auto it = manifest_.files.find(name);
    // The running file itself, also when its path was replaced meanwhile.
    const std::string running = env_.ownPath.empty() ? std::string("/proc/self/exe") : ownPath;
    const int fd = OpenVerified(running, it == manifest_.files.end() ? nullptr : &it->second);
    if (fd < 0) {
        messageText = QString::fromStdString(ownPath);
        report.codes.push_back(failure(OwnFileMismatch, errno));
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace Kestrova::Launcher
