// The catch ladder: every handler runs its body through it, so an exception
// never leaves a handler (a Qt program would end) and each one becomes
// exactly one report.
//
//   QString errorText;
//   RunInErrorLadder(errorText, {"src\\d2d\\d2dresource\\d2deditview", 130, title, path}, [&] { tool->OnX(); });
//   theErrDlg.Append(6895, errorText);
//
// The rows, first match wins; the three class-library kinds are deleted
// after their report:
//   thrown                    form of the report       string id                     detail
//   COleDispatchException*    class-library            g_IDS_EXCEPTION_OLE_DISPATCH  site's detail
//   CFileException*           class-library            g_IDS_EXCEPTION_FILE          its file name, else
//                                                                                    the site's detail
//   CException* (any other)   class-library            g_IDS_EXCEPTION               site's detail
//   std::bad_alloc            class-library, none      g_IDS_EXCEPTION_BAD_ALLOC     site's detail
//   std::exception&           standard (what())        g_IDS_EXCEPTION               site's detail
//   const char*               narrow string            g_IDS_EXCEPTION               site's detail
//   const wchar_t*            wide string              g_IDS_EXCEPTION               site's detail
//   long                      HRESULT, low 32 bits     g_IDS_EXCEPTION               site's detail
//   unsigned long             HRESULT_FROM_WIN32 of    g_IDS_EXCEPTION               site's detail
//                             its low 32 bits
//   anything else             "unknown kind" text      g_IDS_EXCEPTION               site's detail
// ImageFileError and File::WriteError are std::exceptions: their text names
// the file and the reason.
#pragma once

#include "common/error/report.h"

#include <QString>

#include <exception>
#include <utility>

// Where a report comes from and what it is about.
struct ErrorSite {
    const char* source = "";
    int line = 0;
    QString context;
    QString detail;
};

namespace Kestrova::ErrorLadder {

// Reports the exception being handled through the rows above, and logs it
// with its place; call it only inside a catch block. Never throws.
void reportCurrent(QString& text, const ErrorSite& site) noexcept;
// The same report in an error box.
void showCurrent(const ErrorSite& site) noexcept;

// The framework's last-resort report (an exception that left a message
// handler, timer or posted call): one report through the same rows, with
// the dispatch as its source, appended to theErrDlg under g_IDS_EXCEPTION
// and logged. The framework deletes a CException* afterwards.
void reportDispatchFailure(std::exception_ptr error, const QString& where) noexcept;
// Installs reportDispatchFailure as the framework's report hook (the
// application bases do so when they are built).
void installDispatchReportHook();

} // namespace Kestrova::ErrorLadder

// Runs body; a throw appends one report to text. Answers true when body
// returned normally. The path without a throw costs a call.
template <class Body>
bool RunInErrorLadder(QString& text, const ErrorSite& site, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        Kestrova::ErrorLadder::reportCurrent(text, site);
        return false;
    }
}

// Runs body; a throw shows one report in an error box (ErrMessageBox).
template <class Body>
bool RunInErrorLadderBox(const ErrorSite& site, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        Kestrova::ErrorLadder::showCurrent(site);
        return false;
    }
}
