// The failure codes of the start-up, without Qt: the executable gives them
// too, before anything of Qt is in the process.
#pragma once

#include <cstdint>

namespace Kestrova::Launcher {

// Low 32 bits: a place code ending in 01; high 32 bits: errno of the failing
// call, or 0.
using FailureCode = std::uint64_t;

constexpr FailureCode failure(std::uint32_t place, int error = 0)
{
    return (FailureCode(std::uint32_t(error)) << 32) | place;
}

// Place codes of the launcher.
enum Place : std::uint32_t {
    OwnPathUnreadable = 27001,
    OwnPathStepEnd = 50201,
    ManifestUnreadable = 28101,
    ManifestBadSignature = 28201,
    OwnFileMismatch = 28301,
    LauncherLibraryMismatch = 28401,
    LauncherLibraryLoadFailed = 28501,
    FolderUnreadable = 29301,
    FolderWritable = 29401,
    FolderUnlistedLibrary = 29101,
    FolderLibraryMismatch = 29201,
    DataFolderUnavailable = 34501,
    DataFolderEmpty = 35201,
    PathTooLong = 32201,
    MakerFolderTooLong = 35901,
    AppDataFolderTooLong = 36601,
    FolderTreeFailed = 33401,
    UserFolderFailed = 37101,
    BootListTooLong = 38201,
    UserFolderStepEnd = 51401,
    ModulePathJoin = 44401,
    ModuleMissing = 42701,
    ModuleIntegrity = 43301,
    ModuleLoadFailed = 43801,
    NoLevelLoaded = 46501,
    ModuleStepEnd = 52001,
};

} // namespace Kestrova::Launcher
