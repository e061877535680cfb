/*
 * Turns a caught exception into one report, then frees it. AfxReportCurrentException copies the
 * hook out of the shared state, runs it or, when it is empty, defaultReport, and last rethrows the
 * exception to learn its type. One mutex guards the hook and the log path, held only while they
 * are read or replaced.
 */
#include "afx/app/report.h"

#include "afx/obj/exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <mutex>

namespace {

struct ReportState {
    std::mutex lock;
    AfxReportHook hook;
    QString logPath;
};

ReportState& state()
{
    // Made at the first call, so a hook set during static initialization finds it ready.
    static ReportState instance;
    return instance;
}

void defaultReport(std::exception_ptr error, const QString& where)
{
    const QString text = where + QStringLiteral(": ") + AfxDescribeException(error);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString path = AfxReportLogPath();
    if (path.isEmpty())
        return;
    // Opening the log creates a missing file but not its missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile log(path);
    if (log.open(QIODevice::Append | QIODevice::WriteOnly))
        log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text + QStringLiteral("\n"))
                      .toUtf8());
}

} // namespace

AfxReportHook AfxSetReportHook(AfxReportHook hook)
{
    std::lock_guard guard(state().lock);
    return std::exchange(state().hook, std::move(hook));
}

void AfxSetReportLogPath(const QString& path)
{
    std::lock_guard guard(state().lock);
    state().logPath = path;
}

QString AfxReportLogPath()
{
    std::lock_guard guard(state().lock);
    return state().logPath;
}

void AfxReportCurrentException(const QString& where)
{
    const std::exception_ptr error = std::current_exception();
    AfxReportHook hook;
    {
        std::lock_guard guard(state().lock);
        // The copy runs with the lock released: the mutex is not recursive, and defaultReport
        // takes it again through AfxReportLogPath.
        hook = state().hook;
    }
    // The report itself must not throw out of a dispatch.
    try {
        if (hook)
            hook(error, where);
        else
            defaultReport(error, where);
    } catch (...) {
        std::fprintf(stderr, "%s: the error report failed\n", where.toLocal8Bit().constData());
    }
    // For a thrown CException* the exception_ptr keeps only the pointer alive, so the object needs
    // its own Delete.
    try {
        std::rethrow_exception(error);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
