/*
 * Turns a caught value of several kinds into one report for the user and, if asked, one line for
 * the failure log. Each overload of AddErrorMessage and ErrMessageBox makes its value into text,
 * packs it into Parts and hands it to append, which fetches the trace and formats the lines.
 * Traces wait in a list shared by all threads, under one mutex: AddErrorTraceFuncName fills it
 * while an exception travels outwards and takeTrace empties it. Both look up the exception being
 * handled, so a report finds its trace names only if it is made inside the catch block.
 */
#include "common/error/report.h"

#include "afx/app/winapp.h"
#include "afx/obj/exception.h"
#include "common/error/result.h"
#include "common/strings/string_table.h"

#include <cwchar>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Traces held against the exception objects they belong to. Holding the
// exception_ptr keeps its object alive, so no later exception can take its
// address while its trace is kept; the oldest entries go when the list is
// full (their exceptions were swallowed somewhere without a report).
struct TraceEntry {
    std::exception_ptr exception;
    // In the order added, so the innermost function comes first.
    std::vector<std::string> names;
};

constexpr std::size_t traceEntriesKept = 64;

std::mutex traceMutex;
// Take traceMutex before touching the entries; the function itself does not lock.
std::deque<TraceEntry>& traces()
{
    static std::deque<TraceEntry> entries;
    return entries;
}

} // namespace

void AddErrorTraceFuncName(const char* name)
{
    // Null outside a catch block, and the call then does nothing. A plain "throw;" passes on the
    // same exception object, so the next wrapper finds the same entry.
    std::exception_ptr current = std::current_exception();
    if (!current || !name)
        return;
    try {
        std::lock_guard lock(traceMutex);
        auto& entries = traces();
        for (TraceEntry& entry : entries)
            if (entry.exception == current) {
                entry.names.emplace_back(name);
                return;
            }
        // Room is made before adding, so the list never exceeds 64 entries.
        if (entries.size() >= traceEntriesKept)
            entries.pop_front();
        entries.push_back({std::move(current), {std::string(name)}});
    } catch (...) {
        // Out of memory while tracing: the report goes without this name.
    }
}

namespace Kestrova::ErrorReport {

QStringList takeTrace()
{
    const std::exception_ptr current = std::current_exception();
    QStringList names;
    if (!current)
        return names;
    // Declared outside the locked block, so this reference is dropped, with whatever that sets
    // off, after the mutex is free.
    std::exception_ptr released;
    {
        std::lock_guard lock(traceMutex);
        auto& entries = traces();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->exception == current) {
                // Read backwards: names added as "read", "load", "open" come out as "open",
                // "load", "read".
                for (auto name = it->names.rbegin(); name != it->names.rend(); ++name)
                    names.append(QString::fromUtf8(*name));
                released = std::move(it->exception);
                // The trace is handed out once; a second report of the same exception has none.
                entries.erase(it);
                break;
            }
    }
    return names;
}

QString format(const Parts& parts)
{
    QString report = LoadStringToWstr(parts.id);
    // An id without a text shows its number, so id 700 with context "A" gives "700: A".
    if (report.isEmpty())
        report = QString::number(parts.id);
    if (!parts.context.isEmpty())
        report += QStringLiteral(": ") + parts.context;
    report += u'\n';
    if (!parts.message.isEmpty())
        report += parts.message + u'\n';
    if (!parts.detail.isEmpty())
        report += parts.detail + u'\n';
    return report;
}

QString place(const Parts& parts)
{
    QString where = QString::fromUtf8(parts.source ? parts.source : "") + u'(' + QString::number(parts.line) + u')';
    for (const QString& name : parts.trace)
        where += QStringLiteral(" > ") + name;
    return where;
}

void append(QString& text, Parts parts, bool log)
{
    // Taken even when log is false, since this also releases the exception held in the list. A
    // trace set by the caller is kept.
    if (parts.trace.isEmpty())
        parts.trace = takeTrace();
    const QString report = format(parts);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    text += report;
    // The log gets a single line: trimming drops the last line feed and the others become
    // separators, so "Load: A\nNo file\n" turns into "Load: A | No file".
    if (log)
        LogFailure(place(parts) + QStringLiteral(" | ") + report.trimmed().replace(u'\n', QStringLiteral(" | ")));
}

QString hresultText(HRESULT hr)
{
    const QString hex = QString::asprintf("0x%08X", unsigned(hr));
    const QString message = GetErrorMessage(hr);
    // GetErrorMessage falls back to the bare hex code; the comparison avoids showing it twice and
    // works only while both use the same hex format.
    return message == hex ? hex : hex + u' ' + message;
}

} // namespace Kestrova::ErrorReport

namespace {

using Kestrova::ErrorReport::Parts;

// The trace stays empty here, which makes append fetch it.
Parts parts(QString message, const QString& context, const char* source, int line, unsigned id, const QString& detail)
{
    Parts p;
    p.id = id;
    p.message = std::move(message);
    p.context = context;
    p.source = source;
    p.line = line;
    p.detail = detail;
    return p;
}

// A thrown null pointer gives an empty text, and format then leaves that line out.
QString narrowText(const char* thrown) { return thrown ? QString::fromUtf8(thrown) : QString(); }
QString wideText(const wchar_t* thrown)
{
    return thrown ? QString::fromWCharArray(thrown, qsizetype(std::wcslen(thrown))) : QString();
}
// The long values 0x80004005 and 0xFFFFFFFF80004005 give the same HRESULT, so sign extension does
// not matter.
HRESULT lowBits(const long& value) { return HRESULT(std::uint32_t(value)); }

// The null test comes first because GetExceptionMessage answers null with an empty text, which
// would lose the reason.
QString classLibraryText(const CException* e) { return e ? GetExceptionMessage(e) : GetErrorMessage(E_OUTOFMEMORY); }

// The report is built and logged before the box opens, so the log line exists while the box still
// waits for an answer.
int showReport(Parts p, bool log)
{
    QString text;
    Kestrova::ErrorReport::append(text, std::move(p), log);
    return ErrMessageBox(text.trimmed());
}

} // namespace

QString GetExceptionMessage(const CException* e)
{
    if (!e)
        return QString();
    QString text;
    // A failed call and an empty text are treated alike; the class name makes sure the report says
    // something.
    if (!e->GetErrorMessage(text) || text.isEmpty())
        text = QString::fromLatin1(e->GetRuntimeClass()->m_lpszClassName);
    QString fileName;
    if (const auto* file = dynamic_cast<const CFileException*>(e))
        fileName = file->m_strFileName;
    else if (const auto* archive = dynamic_cast<const CArchiveException*>(e))
        fileName = archive->m_strFileName;
    // For file "a.dat", "Access denied" becomes "a.dat: Access denied", while "Cannot open a.dat"
    // stays as it is.
    if (!fileName.isEmpty() && !text.contains(fileName))
        text = fileName + QStringLiteral(": ") + text;
    return text;
}

void AddErrorMessage(QString& text, const CException* e, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log)
{
    Kestrova::ErrorReport::append(text, parts(classLibraryText(e), context, source, line, id, detail), log);
}

void AddErrorMessage(QString& text, const std::exception& e, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log)
{
    // The bytes of what() are read as UTF-8, whatever the locale.
    Kestrova::ErrorReport::append(text, parts(QString::fromUtf8(e.what()), context, source, line, id, detail), log);
}

void AddErrorMessage(QString& text, const char* thrown, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log)
{
    Kestrova::ErrorReport::append(text, parts(narrowText(thrown), context, source, line, id, detail), log);
}

void AddErrorMessage(QString& text, const wchar_t* thrown, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log)
{
    Kestrova::ErrorReport::append(text, parts(wideText(thrown), context, source, line, id, detail), log);
}

void AddErrorMessage(QString& text, const long& hr, const QString& context, const char* source, int line, unsigned id,
                     const QString& detail, bool log)
{
    Kestrova::ErrorReport::append(
        text, parts(Kestrova::ErrorReport::hresultText(lowBits(hr)), context, source, line, id, detail), log);
}

int ErrMessageBox(const CException* e, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log)
{
    return showReport(parts(classLibraryText(e), context, source, line, id, detail), log);
}

int ErrMessageBox(const std::exception& e, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log)
{
    return showReport(parts(QString::fromUtf8(e.what()), context, source, line, id, detail), log);
}

int ErrMessageBox(const char* thrown, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log)
{
    return showReport(parts(narrowText(thrown), context, source, line, id, detail), log);
}

int ErrMessageBox(const wchar_t* thrown, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log)
{
    return showReport(parts(wideText(thrown), context, source, line, id, detail), log);
}

int ErrMessageBox(const long& hr, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log)
{
    // Uses the same text as the appending form, so box and appended report agree on a code.
    return showReport(parts(Kestrova::ErrorReport::hresultText(lowBits(hr)), context, source, line, id, detail), log);
}
