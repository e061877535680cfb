/*
 * Turns the exception being handled into one report and delivers it to a caller's string, an error
 * box or the error window. caughtParts rethrows the exception to sort it by type, and
 * ErrorReport::append makes the text from the parts it returns. The entry points are noexcept: if
 * the reporting itself throws, a fixed line goes to stderr instead.
 */
#include "common/error/ladder.h"

#include "afx/app/report.h"
#include "afx/obj/exception.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/message_box.h"
#include "common/error/result.h"
#include "common/strings/string_table.h"
#include "os/file/file_access.h"

#include <cerrno>
#include <cstdio>
#include <new>

namespace Kestrova::ErrorLadder {

namespace {

// The report of the exception being handled, by the rows of ladder.h. A
// class-library exception is deleted once its text is taken, unless its
// catcher deletes it (the dispatch's report hook).
ErrorReport::Parts caughtParts(const ErrorSite& site, bool deleteClassLibrary = true)
{
    ErrorReport::Parts parts;
    parts.id = g_IDS_EXCEPTION;
    parts.context = site.context;
    parts.source = site.source;
    parts.line = site.line;
    parts.detail = site.detail;
    const auto takeClassLibrary = [&](CException* e, unsigned id) {
        parts.id = id;
        // The message must be taken before Delete ends the object; a thrown null pointer gives an
        // empty message.
        parts.message = e ? GetExceptionMessage(e) : QString();
        if (e && deleteClassLibrary)
            e->Delete();
    };
    try {
        // Rethrows the current exception, which ends the program if none is being handled. The
        // first matching row wins, so the dispatch and file kinds stand before CException.
        throw;
    } catch (COleDispatchException* e) {
        takeClassLibrary(e, g_IDS_EXCEPTION_OLE_DISPATCH);
    } catch (CFileException* e) {
        // Read before takeClassLibrary, which may delete e.
        if (e && !e->m_strFileName.isEmpty())
            parts.detail = e->m_strFileName;
        takeClassLibrary(e, g_IDS_EXCEPTION_FILE);
    } catch (CException* e) {
        takeClassLibrary(e, g_IDS_EXCEPTION);
    } catch (const std::bad_alloc&) {
        parts.id = g_IDS_EXCEPTION_BAD_ALLOC;
        parts.message = GetErrorMessage(E_OUTOFMEMORY);
    } catch (const OS::FileError& e) {
        // A change refused because its folder was moved or replaced is
        // said in the user's words, as every box says it.
        parts.message = e.error() == ESTALE ? QString::fromUtf8(e.path()) + QStringLiteral(": ") +
                                                  LoadStringToWstr(ErrorText::boundFolderReplaced)
                                            : QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        parts.message = QString::fromUtf8(e.what());
    } catch (const char* thrown) {
        parts.message = thrown ? QString::fromUtf8(thrown) : QString();
    } catch (const wchar_t* thrown) {
        parts.message = thrown ? QString::fromWCharArray(thrown) : QString();
    } catch (const long& hr) {
        // Where long has 64 bits, the cast drops the sign extension: 0xFFFFFFFF80070002 becomes
        // 0x80070002.
        parts.message = ErrorReport::hresultText(HRESULT(std::uint32_t(hr)));
    } catch (const unsigned long& code) {
        // A plain system code is turned into an HRESULT first, so 2 becomes 0x80070002.
        parts.message = ErrorReport::hresultText(HRESULT_FROM_WIN32(std::uint32_t(code)));
    } catch (...) {
        parts.message = LoadStringToWstr(ErrorText::unknownException);
    }
    return parts;
}

void lastResort() noexcept
{
    // A static text written directly needs no QString, which matters when memory has run out.
    static const char text[] = "error report could not be made (out of memory)\n";
    std::fwrite(text, 1, sizeof text - 1, stderr);
}

} // namespace

void reportCurrent(QString& text, const ErrorSite& site) noexcept
{
    try {
        ErrorReport::append(text, caughtParts(site), true);
    } catch (...) {
        lastResort();
    }
}

void showCurrent(const ErrorSite& site) noexcept
{
    try {
        QString text;
        ErrorReport::append(text, caughtParts(site), true);
        ErrMessageBox(text.trimmed());
    } catch (...) {
        lastResort();
    }
}

void reportDispatchFailure(std::exception_ptr error, const QString& where) noexcept
{
    if (!error)
        return;
    try {
        // Rethrown to make it the current exception, which caughtParts needs.
        std::rethrow_exception(error);
    } catch (...) {
        try {
            // The site keeps only a raw pointer into these bytes, so they must live until the
            // report is made.
            const QByteArray source = where.toUtf8();
            ErrorSite site;
            site.source = source.constData();
            QString text;
            // False leaves a CException alive, since the framework deletes it afterwards; deleting
            // it here too would free it twice.
            ErrorReport::append(text, caughtParts(site, false), true);
            theErrDlg.Append(g_IDS_EXCEPTION, text);
        } catch (...) {
            lastResort();
        }
    }
}

void installDispatchReportHook()
{
    AfxSetReportHook([](std::exception_ptr error, const QString& where) { reportDispatchFailure(error, where); });
}

} // namespace Kestrova::ErrorLadder
