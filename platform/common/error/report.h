// Error reports: one report per caught exception, appended to a text
// (AddErrorMessage) or shown in a box (ErrMessageBox), and the trace names
// that wrappers add to an exception on its way out (AddErrorTraceFuncName).
// Global names, as callers of common write them.
//
// Every form takes, in this order: the caught value, the context (what the
// handler worked on, such as an image's title), the source name and line of
// the handler, the string id of the exception's kind (error_ids.h), the
// detail (such as the image's path) and a flag. A report, as the user reads
// it, is these lines, each ending in "\n", empty ones left out:
//
//   <text of the string id>: <context>
//   <the exception's own text>
//   <detail>
//
// Where the error arose is for the failure log only: with the flag set the
// report goes to LogFailure after its place,
//
//   <source>(<line>) > <trace name> > <trace name> ... | <report lines>
//
// The trace names are those added to the exception in flight, outermost
// first. A report appended to a text that does not end in a line feed is
// put on a new line.
#pragma once

#include "common/error/error_ids.h"
#include "os/types/hresult.h"

#include <QString>
#include <QStringList>

#include <exception>

class CException;

// A class-library exception's text (its GetErrorMessage, or its class name
// when it has none), with its file name in front when it names a file the
// text does not mention.
QString GetExceptionMessage(const CException* e);

// Adds name to the trace of the exception being handled (call it inside a
// catch block, then rethrow). The trace belongs to that exception object:
// it reaches the report of that exception only, and a caught exception that
// is never reported leaves nothing behind for later ones.
void AddErrorTraceFuncName(const char* name);

// The class-library form: GetExceptionMessage of e; a null e stands for an
// allocation failure. The caller deletes e.
void AddErrorMessage(QString& text, const CException* e, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log);
// The standard form: e.what() is the exception's text (an ImageFileError
// gives "<path>: <reason>").
void AddErrorMessage(QString& text, const std::exception& e, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log);
// A thrown narrow string (UTF-8) and a thrown wide string (UTF-32 here).
void AddErrorMessage(QString& text, const char* thrown, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log);
void AddErrorMessage(QString& text, const wchar_t* thrown, const QString& context, const char* source, int line,
                     unsigned id, const QString& detail, bool log);
// A thrown HRESULT: its low 32 bits (a long is 64 bits here), shown as
// "0x%08X <message>".
void AddErrorMessage(QString& text, const long& hr, const QString& context, const char* source, int line, unsigned id,
                     const QString& detail, bool log);

// The same reports in an error box (MB_OK | MB_ICONERROR); answer the button.
int ErrMessageBox(const CException* e, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log);
int ErrMessageBox(const std::exception& e, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log);
int ErrMessageBox(const char* thrown, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log);
int ErrMessageBox(const wchar_t* thrown, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log);
int ErrMessageBox(const long& hr, const QString& context, const char* source, int line, unsigned id,
                  const QString& detail, bool log);
// A text as it stands, in an error box.
int ErrMessageBox(const QString& text);

namespace Kestrova::ErrorReport {

// The parts of one report, and its text in the layout above.
struct Parts {
    unsigned id = 0;
    QString message;
    QString context;
    const char* source = "";
    int line = 0;
    QString detail;
    QStringList trace;
};
// The report as the user reads it, and the place it arose with its trace.
QString format(const Parts& parts);
QString place(const Parts& parts);

// Appends a report to text (on a new line when text does not end in one);
// with log set the report also goes to LogFailure after its place.
void append(QString& text, Parts parts, bool log);

// Takes the trace added to the exception being handled, outermost first;
// empty outside a catch block or when none was added.
QStringList takeTrace();

// The text of a thrown HRESULT in reports.
QString hresultText(HRESULT hr);

} // namespace Kestrova::ErrorReport
