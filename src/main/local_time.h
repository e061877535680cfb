// Local date and time as text, for the job logs and the log folders' names.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"

#include <QString>

#include <cstdint>

namespace Kestrova {

// Formats time (seconds since 1970) as local time into text with an
// strftime format and returns text. "%#c" stands for the long local date and
// time, written as "2026年1月5日 9:05:03" (year, month and day without
// padding, hours unpadded, minutes and seconds in two digits). A result of
// more than 127 characters, or a null format, leaves text empty. A time
// before 1970 or after the year 3000 throws E_INVALIDARG as an HRESULT.
QString FormatLocalTime(std::int64_t time, QString& text, const char* format);

// The job logs' header: a rule of 62 asterisks, one space and the log's own
// path, six spaces and the local date and time ("%#c"), the rule again and
// an empty line. Lines end in "\n" (CStdioFile writes them as CR LF).
QString FormatLogHeader(const QString& logPath, std::int64_t time);
// Writes a job's log in a cut folder: the header for the present time,
// then text, one CR LF a line, in the code page of the job logs (CP932).
// The file is replaced whole within folder (File::AtomicFile): a link in
// its place is replaced, never written through, and a file with other
// names keeps their bytes. Throws File::WriteError.
void WriteJobLog(const fos::wpath_class& logPath, const QString& text, const File::Bound& folder);

} // namespace Kestrova
