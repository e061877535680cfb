#include "main/local_time.h"

#include "common/file/atomic_file.h"
#include "os/text/cp932.h"
#include "os/types/hresult.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace Kestrova {

namespace {

// 3000-12-31 23:59:59 UTC, the last time the system's time conversion takes.
constexpr std::int64_t lastLocalTime = 32535215999;

std::string longDateTime(const std::tm& local)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d年%d月%d日 %d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

QString FormatLocalTime(std::int64_t time, QString& text, const char* format)
{
    if (time < 0 || time > lastLocalTime)
        throw HRESULT(E_INVALIDARG);
    const std::time_t value = std::time_t(time);
    std::tm local{};
    if (!localtime_r(&value, &local))
        throw HRESULT(E_INVALIDARG);
    text.clear();
    if (!format)
        return text;
    // "%#c" has no strftime form here: the long form goes in as plain text.
    std::string pattern(format);
    const std::string longForm = longDateTime(local);
    for (std::size_t at = pattern.find("%#c"); at != std::string::npos; at = pattern.find("%#c", at + longForm.size()))
        pattern.replace(at, 3, longForm);
    char buffer[128 * 4];
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &local);
    const QString formatted = QString::fromUtf8(buffer, qsizetype(length));
    if (length != 0 && formatted.size() < 128)
        text = formatted;
    return text;
}

QString FormatLogHeader(const QString& logPath, std::int64_t time)
{
    const QString rule(62, QLatin1Char('*'));
    QString when;
    FormatLocalTime(time, when, "%#c");
    return rule + QStringLiteral("\n ") + logPath + QStringLiteral("\n      ") + when + QLatin1Char('\n') + rule +
           QStringLiteral("\n\n");
}

void WriteJobLog(const fos::wpath_class& logPath, const QString& text, const File::Bound& folder)
{
    QString all = FormatLogHeader(logPath.toQString(), std::int64_t(std::time(nullptr))) + text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = OS::Text::encodeCp932(all);
    File::writeFileAtomically(logPath.path(), bytes.constData(), std::size_t(bytes.size()), folder);
}

} // namespace Kestrova
