// Result codes as texts, the thread's last error, and the result checks
// that log a failure. Global names, as callers of common write them.
//
// The last error is the thread's errno: our layers leave it set when they
// fail, as the C library does. A failed check is logged to standard error
// and to "ErrorLog.txt" in the per-user folder
// ($XDG_DATA_HOME/Kestrova/Celvane, default ~/.local/share/...); that file
// is kept below failureLogLimit bytes by moving it to "ErrorLog.old.txt"
// when it would grow past the limit.
#pragma once

#include "os/types/hresult.h"

#include <QString>

#include <cstdint>

// The text of an HRESULT: our own text for the codes we define, the C
// library's text in the user's locale for a code that stands for an errno,
// otherwise "0x%08X".
QString GetErrorMessage(HRESULT hr);

// The thread's last error (errno) as an HRESULT; E_FAIL when errno is 0, so
// a failure is never reported as success.
HRESULT GetLastErrorResult();
// The text of GetLastErrorResult().
QString GetLastErrorMessage();

// Each check answers as it is named; the failing case (a failed HRESULT for
// IsFailedFunc and IsSucceededFunc, false for IsTrueFunc, true for
// IsFalseFunc) is logged with the source name and line.
bool IsFailedFunc(HRESULT hr, const char* source, int line);
bool IsSucceededFunc(HRESULT hr, const char* source, int line);
bool IsTrueFunc(bool value, const char* source, int line);
bool IsFalseFunc(bool value, const char* source, int line);

// As IsFailedFunc and IsSucceededFunc; a failure also appends what failed
// ("0x%08X <message>") to text; its place is logged only.
bool IsFailedFuncAddMsg(HRESULT hr, QString& text, const char* source, int line);
bool IsSucceededFuncAddMsg(HRESULT hr, QString& text, const char* source, int line);

namespace Kestrova {

inline constexpr std::int64_t failureLogLimit = 1 << 20;

// Writes one line to standard error and the per-user failure log. Never
// throws; a log that cannot be written is skipped.
void LogFailure(const QString& line);

// The failure log's path (see above); empty when no per-user folder is known.
QString FailureLogPath();

} // namespace Kestrova
