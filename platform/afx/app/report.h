// The last-resort report of the framework: an exception that leaves a
// message handler, a timer, a posted call or a command is caught at the
// dispatch (Qt ends the program when one passes through its event loop)
// and reported once through one hook. The default hook writes the text to
// standard error and appends it, with the time, to the per-user log named
// by AfxSetReportLogPath; the application installs its own error ladder.
// A thrown CException* is deleted after the hook returned.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// error: what was caught; where: the dispatch that caught it.
using AfxReportHook = std::function<void(std::exception_ptr error, const QString& where)>;

// Installs a hook (an empty one restores the default); answers the previous.
AfxReportHook AfxSetReportHook(AfxReportHook hook);
void AfxSetReportLogPath(const QString& path);
QString AfxReportLogPath();

// Reports the exception being handled (call inside a catch block), then
// deletes it when it is a CException*.
void AfxReportCurrentException(const QString& where);

// Runs f; an exception is reported and answers fallback.
template <class F, class R = std::invoke_result_t<F>>
R AfxCallGuarded(const QString& where, F&& f, R fallback = R())
{
    try {
        if constexpr (std::is_void_v<R>)
            std::forward<F>(f)();
        else
            return std::forward<F>(f)();
    } catch (...) {
        AfxReportCurrentException(where);
    }
    if constexpr (!std::is_void_v<R>)
        return fallback;
}

template <class F>
void AfxCallGuardedVoid(const QString& where, F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (...) {
        AfxReportCurrentException(where);
    }
}
