// The signed manifest of the shipped files and the check of one file
// against it.
#pragma once

#include "failure_code.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace Kestrova::Launcher {

// The manifest's name in the program folder.
constexpr const char* manifestName = "celvane.manifest";

// One manifest entry: size and SHA-256 digest of a shipped file.
struct ManifestEntry {
    std::uint64_t size = 0;
    std::string sha256Hex;
};

struct Manifest {
    std::time_t signTime = 0;
    std::map<std::string, ManifestEntry> files;
};

// Reads "celvane.manifest" and checks its Ed25519 signature with publicKey
// (32 bytes). Answers false with a place code and errno on failure.
bool ReadManifest(const std::string& path, const unsigned char* publicKey, Manifest& out, FailureCode& code);

// Opens path, checks ownership and permissions (a regular file owned by this
// user or root, writable by no one else) and that its size and digest match entry. On
// success answers the open descriptor (the caller loads from it, so the file
// checked is the file used); on failure -1 with errno set or 0 for a mismatch.
int OpenVerified(const std::string& path, const ManifestEntry* entry);

// The ownership half of OpenVerified alone, for a file that no manifest
// can vouch for: the descriptor, or -1 (errno set, 0 for a refusal).
int OpenOwned(const std::string& path);

} // namespace Kestrova::Launcher
