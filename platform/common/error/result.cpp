/*
 * Gives result codes and errno values a readable text, checks results and conditions with a log
 * line when they fail, and writes that log. Each check answers its plain question and logs only
 * the unwanted outcome, through logCheckFailure into LogFailure. LogFailure writes to stderr first
 * and then to a per-user file, which it sets aside as an old copy when the next line would make it
 * too long. It leaves errno as it found it, so a check may stand between a failing call and
 * GetLastErrorResult.
 */
#include "common/error/result.h"

#include "common/error/error_ids.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct OwnText {
    HRESULT hr;
    unsigned id;
};

// Searched before the C library is asked, so these texts win; an entry whose string is empty falls
// through to the next source.
constexpr OwnText ownTexts[] = {
    {S_OK, Kestrova::ErrorText::resultOk},
    {E_FAIL, Kestrova::ErrorText::resultFail},
    {E_OUTOFMEMORY, Kestrova::ErrorText::resultOutOfMemory},
    {E_INVALIDARG, Kestrova::ErrorText::resultInvalidArg},
    {E_POINTER, Kestrova::ErrorText::resultPointer},
    {E_NOINTERFACE, Kestrova::ErrorText::resultNoInterface},
    {STG_E_FILENOTFOUND, Kestrova::ErrorText::resultFileNotFound},
};

// The user's locale for the C library's texts, made once; the "C" locale
// when the environment names none that exists.
locale_t userLocale()
{
    static const locale_t locale = [] {
        // A locale object of its own leaves the process-wide locale unchanged. It is kept for the
        // life of the process and never freed.
        locale_t l = newlocale(LC_ALL_MASK, "", locale_t(0));
        return l ? l : newlocale(LC_ALL_MASK, "C", locale_t(0));
    }();
    return locale;
}

// The cast to unsigned shows a negative result as its bits, such as 0x80004005 for E_FAIL.
QString hexText(HRESULT hr) { return QString::asprintf("0x%08X", unsigned(hr)); }

void logCheckFailure(const char* source, int line, const QString& what)
{
    Kestrova::LogFailure(QString::fromUtf8(source ? source : "") + u'(' + QString::number(line) +
                         QStringLiteral(") : ") + what);
}

QString resultLine(HRESULT hr) { return hexText(hr) + u' ' + GetErrorMessage(hr); }

// Covers checking the size, renaming and writing as one step among the threads of this process.
std::mutex logMutex;

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // write may take fewer bytes than offered: of 100 bytes it may take 60, and the next round
        // sends the other 40. A signal before the first byte only repeats the call.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

QString GetErrorMessage(HRESULT hr)
{
    for (const OwnText& own : ownTexts)
        if (own.hr == hr) {
            const QString text = Kestrova::LoadStringToWstr(own.id);
            if (!text.isEmpty())
                return text;
        }
    if (const int value = Kestrova::OS::errnoFromHresult(hr); value != 0 && userLocale())
        return QString::fromLocal8Bit(strerror_l(value, userLocale()));
    // Last resort, so the answer is never empty for an unknown code.
    return hexText(hr);
}

HRESULT GetLastErrorResult()
{
    // Call this straight after the failing function, as other library calls may change errno. A
    // value of 0 still gives E_FAIL, not a success code.
    const int value = errno;
    return value == 0 ? E_FAIL : Kestrova::OS::hresultFromErrno(value);
}

QString GetLastErrorMessage() { return GetErrorMessage(GetLastErrorResult()); }

bool IsFailedFunc(HRESULT hr, const char* source, int line)
{
    // Success codes other than S_OK, such as S_FALSE, also count as success and are not logged.
    if (SUCCEEDED(hr))
        return false;
    logCheckFailure(source, line, resultLine(hr));
    return true;
}

// Only the answer is reversed; the log line is still written on failure.
bool IsSucceededFunc(HRESULT hr, const char* source, int line) { return !IsFailedFunc(hr, source, line); }

bool IsTrueFunc(bool value, const char* source, int line)
{
    if (!value)
        logCheckFailure(source, line, QStringLiteral("false"));
    return value;
}

// Answers true for a false value; the word logged is the value found.
bool IsFalseFunc(bool value, const char* source, int line)
{
    if (value)
        logCheckFailure(source, line, QStringLiteral("true"));
    return !value;
}

// On success the text is left untouched; on failure it gains one line, started on a new line if
// needed.
bool IsFailedFuncAddMsg(HRESULT hr, QString& text, const char* source, int line)
{
    if (SUCCEEDED(hr))
        return false;
    const QString what = resultLine(hr);
    logCheckFailure(source, line, what);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    // The place is the log's; the user reads what failed.
    text += what + u'\n';
    return true;
}

bool IsSucceededFuncAddMsg(HRESULT hr, QString& text, const char* source, int line)
{
    return !IsFailedFuncAddMsg(hr, text, source, line);
}

namespace Kestrova {

QString FailureLogPath()
{
    QString base;
    // Relative values are passed over, as they would depend on the working directory. With no
    // usable variable the path is empty and LogFailure writes to stderr only.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = QString::fromLocal8Bit(xdg);
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = QString::fromLocal8Bit(home) + QStringLiteral("/.local/share");
    else
        return QString();
    return base + QStringLiteral("/Kestrova/") + QString::fromStdU16String(key_Celvane_AppData) +
           QStringLiteral("/ErrorLog.txt");
}

void LogFailure(const QString& line)
{
    const int savedErrno = errno;
    const QByteArray entry =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")).toUtf8() + line.toUtf8() + '\n';
    std::fwrite(entry.constData(), 1, std::size_t(entry.size()), stderr);
    const QByteArray path = FailureLogPath().toLocal8Bit();
    if (!path.isEmpty()) {
        std::lock_guard lock(logMutex);
        // Only a regular file of ours, never through a link: a planted link
        // or FIFO in the per-user folder must not receive our lines.
        const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of hanging; 0600
        // gives a new file to its owner alone.
        int fd = ::open(path.constData(), flags, 0600);
        // The folder is made only when the path is missing, followed by one more try.
        if (fd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(QString::fromLocal8Bit(path)).path()))
            fd = ::open(path.constData(), flags, 0600);
        struct stat st {};
        // Tests the open descriptor, not the path, so the file tested is the file written.
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
        // Tested before writing: if the limit were 1000, a file of 950 bytes and an entry of 60
        // would switch files first. An entry longer than the limit is still written whole.
        if (fd >= 0 && st.st_size + entry.size() > failureLogLimit) {
            ::close(fd);
            // Cuts the four characters ".txt", giving "ErrorLog.old.txt"; the name in
            // FailureLogPath must keep an ending of that length. The rename replaces an earlier
            // old file, so one is kept.
            const QByteArray old = path.left(path.size() - 4) + ".old.txt";
            ::rename(path.constData(), old.constData());
            fd = ::open(path.constData(), flags, 0600);
            // The name was opened afresh, so the regular-file test has to be repeated.
            if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd >= 0) {
            // The outcome is ignored; the line has already gone to stderr.
            writeAll(fd, entry.constData(), std::size_t(entry.size()));
            ::close(fd);
        }
    }
    errno = savedErrno;
}

} // namespace Kestrova
