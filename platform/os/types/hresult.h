// Result codes of the program's layers: a 32-bit HRESULT, negative for a
// failure. Bit 31 is the severity, bits 16..26 the facility, bits 0..15 the
// code. Facility 7 holds a system error code ("Win32" code); errno values
// map to the system error of the same meaning (hresultFromErrno), and an
// errno without one keeps its number under our own facility, with the
// customer bit 29 set so it never meets a system-defined code.
//
// Dependency-free: standard headers only, so every layer can include it.
#pragma once

#include <cerrno>
#include <cstdint>

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT STG_E_FILENOTFOUND = HRESULT(0x80030002u);

// System error codes the program names.
constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;

constexpr std::uint32_t FACILITY_WIN32 = 7;
// Ours: an errno value without a system error of the same meaning.
constexpr std::uint32_t FACILITY_ERRNO = 0x2E5;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr std::uint32_t HRESULT_FACILITY(HRESULT hr) { return (std::uint32_t(hr) >> 16) & 0x1FFF; }
constexpr std::uint32_t HRESULT_CODE(HRESULT hr) { return std::uint32_t(hr) & 0xFFFF; }

// A system error code as an HRESULT: a value that is zero or negative read
// as a signed 32-bit number stays as it is, any other x becomes
// (x & 0xFFFF) | 0x80070000.
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t code)
{
    return std::int32_t(code) <= 0 ? HRESULT(code) : HRESULT((code & 0xFFFF) | 0x80070000u);
}

namespace Kestrova::OS {

// errno and the system error code of the same meaning.
struct ErrnoMapping {
    int errnoValue;
    std::uint32_t systemCode;
};

// The first row of an errno is the one HRESULTs map back to.
inline constexpr ErrnoMapping errnoMappings[] = {
    {ENOENT, 2},                       // file not found
    {ENOTDIR, 3},                      // path not found
    {EMFILE, 4},                       // too many open files
    {ENFILE, 4},         {EACCES, 5},  // access denied
    {EPERM, 5},          {EBADF, 6},   // invalid handle
    {EXDEV, 17},                       // not the same device
    {EROFS, 19},                       // write protected
    {ESPIPE, 25},                      // seek error
    {EIO, 29},                         // write fault
    {EDEADLK, 33},                     // lock violation
    {ENOSYS, 50},                      // not supported
    {EOPNOTSUPP, 50},    {EEXIST, 80}, // file exists
    {EINVAL, 87},                      // invalid parameter
    {EPIPE, 109},                      // broken pipe
    {ENOSPC, 112},                     // disk full
    {ENOTEMPTY, 145},                  // folder not empty
    {EBUSY, 170},                      // busy
    {ENAMETOOLONG, 206},               // file name too long
    {EFBIG, 223},                      // file too large
    {EISDIR, 267},                     // not a file name (a folder)
    {ECANCELED, 1223},                 // cancelled
    {ETIMEDOUT, 1460},                 // timed out
    {ELOOP, 1921},                     // name cannot be resolved
};

// errno as an HRESULT: 0 is S_OK, ENOMEM E_OUTOFMEMORY, a mapped value its
// system error under facility 7, any other its number under FACILITY_ERRNO.
constexpr HRESULT hresultFromErrno(int value)
{
    if (value == 0)
        return S_OK;
    if (value == ENOMEM)
        return E_OUTOFMEMORY;
    for (const ErrnoMapping& m : errnoMappings)
        if (m.errnoValue == value)
            return HRESULT_FROM_WIN32(m.systemCode);
    return HRESULT(0xA0000000u | (FACILITY_ERRNO << 16) | (std::uint32_t(value) & 0xFFFF));
}

// The errno an HRESULT stands for, or 0 when it stands for none.
constexpr int errnoFromHresult(HRESULT hr)
{
    if (hr == E_OUTOFMEMORY)
        return ENOMEM;
    if ((std::uint32_t(hr) & 0xFFFF0000u) == (0xA0000000u | (FACILITY_ERRNO << 16)))
        return int(HRESULT_CODE(hr));
    if (FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_WIN32)
        for (const ErrnoMapping& m : errnoMappings)
            if (m.systemCode == HRESULT_CODE(hr))
                return m.errnoValue;
    return 0;
}

} // namespace Kestrova::OS
