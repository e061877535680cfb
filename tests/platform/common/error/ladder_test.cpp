/*
 * Throws exceptions of many kinds through RunInErrorLadder, the last-resort hook and
 * AddErrorMessage, and checks the two texts that result. The report for the user has a heading
 * with its context, a message and a detail line; the failure log has the source place and the
 * trace of function names. A test that reads the log holds a UserFolder and takes the log text
 * from it. Reports sharing one log get different line numbers, which is how a test finds its own.
 * Trace names are added by traced() while the exception passes through it.
 */
#include "afx/app/report.h"
#include "afx/obj/exception.h"
#include "common/error/error.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/file/atomic_file.h"
#include "common/strings/string_table.h"
#include "os/file/file_access.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

using namespace Kestrova;

namespace {

const char* const source = "src\\d2d\\d2dresource\\d2deditview";

// The third field ends the heading as ": A-0001"; the fourth is the detail line used when the
// exception brings none of its own.
ErrorSite site(int line) { return {source, line, QStringLiteral("A-0001"), QStringLiteral("/cut/paint/A/A0001.png")}; }

// The lines that name the handler's place: none in a report the user
// reads, one per report in the failure log.
int placeLines(const QString& text, int line)
{
    const QString place = QString::fromUtf8(source) + u'(' + QString::number(line) + u')';
    int count = 0;
    // A log line starts with its time, "yyyy-MM-dd hh:mm:ss ".
    for (const QString& l : text.split(u'\n'))
        count += l.startsWith(place) || l.mid(20).startsWith(place) ? 1 : 0;
    return count;
}

// Has no base class and no text, so only a handler for everything can catch it.
struct Unknown {};

void regionStep() { throw std::runtime_error("!impl_GetRgnRects"); }

// A wrapper member's frame: adds its name and throws the same exception on.
template <class F>
void traced(const char* name, F f)
{
    // The name is added inside the handler, while the exception is the current one, since the call
    // is given nothing else to find it by. A bare throw passes on the same object, so its type and
    // its trace are kept, also for exceptions thrown as pointers.
    try {
        f();
    } catch (...) {
        AddErrorTraceFuncName(name);
        throw;
    }
}

} // namespace

TEST(ErrorLadder, EachKindGivesExactlyOneReportWithItsIdDetailAndLine)
{
    const struct {
        const char* kind;
        std::function<void()> body;
        unsigned id;
        // Only the start of the message line. 5ul is taken as a system error and shown as
        // 0x80070005, while a long is shown as the code it is. The int 7 ends in the same row as
        // Unknown, because a handler for long does not catch an int.
        QString message;
    } cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, g_IDS_EXCEPTION_BAD_ALLOC, LoadStringToWstr(24594)},
        {"std::exception", [] { throw std::invalid_argument("width == 0"); }, g_IDS_EXCEPTION,
         QStringLiteral("width == 0")},
        {"narrow string", [] { throw "!CreateRectRgn - 1"; }, g_IDS_EXCEPTION, QStringLiteral("!CreateRectRgn - 1")},
        {"wide string", [] { throw L"幅が不正 ü"; }, g_IDS_EXCEPTION, QStringLiteral("幅が不正 ü")},
        {"long", [] { throw long(E_OUTOFMEMORY); }, g_IDS_EXCEPTION, QStringLiteral("0x8007000E")},
        {"unsigned long", [] { throw 5ul; }, g_IDS_EXCEPTION, QStringLiteral("0x80070005")},
        {"unknown", [] { throw Unknown{}; }, g_IDS_EXCEPTION, LoadStringToWstr(24580)},
        {"int", [] { throw 7; }, g_IDS_EXCEPTION, LoadStringToWstr(24580)},
    };
    // One log serves the whole loop, so it also holds the reports of earlier cases; the line
    // number goes up by one per case to tell them apart.
    UserFolder folder;
    int line = 100;
    for (const auto& c : cases) {
        QString text;
        // False means that the body threw.
        EXPECT_FALSE(RunInErrorLadder(text, site(line), c.body)) << c.kind;
        const QStringList lines = text.split(u'\n');
        // Heading, message and detail each end in a newline, so the split gives a fourth, empty
        // piece. The assertion also guards the indexes below.
        ASSERT_GE(lines.size(), 4) << c.kind;
        EXPECT_EQ(lines[0], LoadStringToWstr(c.id) + QStringLiteral(": A-0001")) << c.kind;
        // Compares the start only, since a code may be followed by the system's text for it.
        EXPECT_TRUE(lines[1].startsWith(c.message)) << c.kind << ": " << lines[1].toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("/cut/paint/A/A0001.png")) << c.kind;
        EXPECT_EQ(placeLines(text, line), 0) << c.kind << ": the user reads no source place";
        EXPECT_EQ(placeLines(QString::fromUtf8(folder.logText()), line), 1) << c.kind << ": the log keeps it";
        EXPECT_TRUE(text.endsWith(u'\n'));
        ++line;
    }
}

namespace {

// Counts the class-library exceptions alive, so the test sees each deleted.
int aliveFileExceptions = 0;
struct CountedFileException : CFileException {
    using CFileException::CFileException;
    // Counts up here and down in the destructor, which balances for objects made with all three
    // arguments, as both rows below make them.
    CountedFileException(int cause, long osError, const QString& name) : CFileException(cause, osError, name)
    {
        ++aliveFileExceptions;
    }
    // Overrides a virtual destructor, so a delete through a base pointer is counted too.
    ~CountedFileException() override { --aliveFileExceptions; }
};

} // namespace

TEST(ErrorLadder, ClassLibraryKindsMeetTheirOwnRowsAndAreDeleted)
{
    const struct {
        const char* kind;
        std::function<void()> body;
        unsigned id;
        // A file exception with a name puts that name in the detail line; without one the site's
        // own path stays. The archive row keeps the site's path although its exception has a name,
        // which goes into the message instead, as the end of the test shows.
        QString detail;
    } cases[] = {
        {"dispatch", [] { AfxThrowOleDispatchException(1, QStringLiteral("automation failed")); },
         g_IDS_EXCEPTION_OLE_DISPATCH, QStringLiteral("/cut/paint/A/A0001.png")},
        {"file with a name",
         [] {
             // Thrown as a pointer, so whoever catches it has to delete it; leaving the handler
             // does not free it.
             throw new CountedFileException(CFileException::accessDenied, EACCES, QStringLiteral("/cut/x.tolmi_ts"));
         },
         g_IDS_EXCEPTION_FILE, QStringLiteral("/cut/x.tolmi_ts")},
        {"file without a name", [] { throw new CountedFileException(CFileException::diskFull, ENOSPC, QString()); },
         g_IDS_EXCEPTION_FILE, QStringLiteral("/cut/paint/A/A0001.png")},
        {"archive", [] { AfxThrowArchiveException(CArchiveException::endOfFile, QStringLiteral("/cut/old.cut")); },
         g_IDS_EXCEPTION, QStringLiteral("/cut/paint/A/A0001.png")},
        {"memory", [] { AfxThrowMemoryException(); }, g_IDS_EXCEPTION, QStringLiteral("/cut/paint/A/A0001.png")},
        {"user", [] { AfxThrowUserException(); }, g_IDS_EXCEPTION, QStringLiteral("/cut/paint/A/A0001.png")},
    };
    UserFolder folder;
    int line = 200;
    for (const auto& c : cases) {
        QString text;
        EXPECT_FALSE(RunInErrorLadder(text, site(line), c.body)) << c.kind;
        const QStringList lines = text.split(u'\n');
        ASSERT_GE(lines.size(), 4) << c.kind;
        EXPECT_EQ(lines[0], LoadStringToWstr(c.id) + QStringLiteral(": A-0001")) << c.kind;
        // Any wording will do here; the row is told by its heading and detail.
        EXPECT_FALSE(lines[1].isEmpty()) << c.kind;
        EXPECT_EQ(lines[2], c.detail) << c.kind;
        EXPECT_EQ(placeLines(text, line), 0) << c.kind;
        EXPECT_EQ(placeLines(QString::fromUtf8(folder.logText()), line), 1) << c.kind;
        ++line;
    }
    EXPECT_EQ(aliveFileExceptions, 0) << "every caught class-library exception is deleted";

    QString archive;
    RunInErrorLadder(archive, site(9),
                     [] { AfxThrowArchiveException(CArchiveException::badIndex, QStringLiteral("/cut/old.cut")); });
    EXPECT_TRUE(archive.split(u'\n')[1].contains(QStringLiteral("/cut/old.cut"))) << "the message names the file";
}

TEST(ErrorReport, ExceptionMessagesNameTheirFile)
{
    // These exceptions live on the stack, so GetExceptionMessage may only read them; deleting is
    // the business of the code that caught a thrown one.
    CFileException named(CFileException::fileNotFound, ENOENT, QStringLiteral("/cut/a.png"));
    EXPECT_TRUE(GetExceptionMessage(&named).contains(QStringLiteral("/cut/a.png")));
    COleDispatchException dispatch(QStringLiteral("no server"), 0, 3);
    EXPECT_EQ(GetExceptionMessage(&dispatch), QStringLiteral("no server"));
    CUserException user;
    EXPECT_EQ(GetExceptionMessage(&user), QStringLiteral("CUserException")) << "no text: the kind";
    EXPECT_TRUE(GetExceptionMessage(nullptr).isEmpty());

    QString text;
    // The cast picks the overload for class-library exceptions. With no object to ask, the message
    // is the system's text for E_OUTOFMEMORY.
    AddErrorMessage(text, static_cast<const CException*>(nullptr), QString(), "s", 1, g_IDS_EXCEPTION_BAD_ALLOC,
                    QString(), false);
    EXPECT_EQ(text.split(u'\n')[1], GetErrorMessage(E_OUTOFMEMORY)) << "a null exception is an allocation failure";
}

TEST(ErrorLadder, IsTheFrameworksLastResortReport)
{
    UserFolder folder;
    // theErrDlg is shared with other tests, and entries left there would disturb the counts below.
    theErrDlg.TakeAllMessages();
    // Setting a hook returns the one before it, which is kept here and put back after the two
    // reports.
    AfxReportHook previous = AfxSetReportHook({});
    Kestrova::ErrorLadder::installDispatchReportHook();
    try {
        throw std::runtime_error("escaped a timer");
    } catch (...) {
        // Is given only a context and finds the exception as the current one, so it has to be
        // called inside the handler.
        AfxReportCurrentException(QStringLiteral("timer 12"));
    }
    try {
        traced("ImgBase", [] { AfxThrowFileException(CFileException::hardIO, EIO, QStringLiteral("/cut/b.png")); });
    } catch (...) {
        AfxReportCurrentException(QStringLiteral("posted call"));
    }
    AfxSetReportHook(previous);
    const QString all = theErrDlg.TakeAllMessages();
    EXPECT_TRUE(all.contains(QStringLiteral("escaped a timer\n"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("timer 12(0)"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("posted call(0)"))) << all.toStdString();
    const QString log = QString::fromUtf8(folder.logText());
    EXPECT_TRUE(log.contains(QStringLiteral("timer 12(0) | "))) << log.toStdString();
    // This exception was thrown as a pointer, and the trace name still reaches its report.
    EXPECT_TRUE(log.contains(QStringLiteral("posted call(0) > ImgBase | "))) << log.toStdString();
    EXPECT_EQ(all.count(LoadStringToWstr(g_IDS_EXCEPTION_FILE)), 1);
}

TEST(ErrorLadder, NoThrowLeavesTheTextEmpty)
{
    QString text;
    int ran = 0;
    EXPECT_TRUE(RunInErrorLadder(text, site(1), [&] { ++ran; }));
    // The body runs exactly once, with no second try.
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(text.isEmpty());
}

TEST(ErrorLadder, UnsignedLongBecomesAnHresultOfTheSystemFacilityLongKeepsItsLow32Bits)
{
    // 5 gets the failure bit and the system facility, 0x80070000. 0x80004005 has its top bit set
    // already and stays. 0 means success and stays 0. Of 0x12345 only the low 16 bits are kept, so
    // 0x2345 gives 0x80072345.
    const struct {
        unsigned long thrown;
        const char* shown;
    } codes[] = {{5ul, "0x80070005"}, {0x80004005ul, "0x80004005"}, {0ul, "0x00000000"}, {0x12345ul, "0x80072345"}};
    for (const auto& c : codes) {
        QString text;
        RunInErrorLadder(text, site(7), [&] { throw c.thrown; });
        EXPECT_TRUE(text.split(u'\n')[1].startsWith(QLatin1String(c.shown))) << c.shown << " " << text.toStdString();
    }
    QString text;
    // Needs a 64-bit long: 0x180004005 loses its bit 32 and leaves 0x80004005. No facility is
    // added, unlike for an unsigned long.
    RunInErrorLadder(text, site(7), [] { throw long(0x180004005); });
    EXPECT_TRUE(text.split(u'\n')[1].startsWith(QLatin1String("0x80004005"))) << "a 64-bit long's low half";
    static_assert(HRESULT_FROM_WIN32(5) == HRESULT(0x80070005u));
    static_assert(HRESULT_FROM_WIN32(0x80004005u) == E_FAIL);
    static_assert(HRESULT_FROM_WIN32(0) == S_OK);
}

TEST(ErrorLadder, ImageAndWriteErrorsAreReportedWithTheirFileAndReason)
{
    QString text;
    RunInErrorLadder(text, site(3),
                     [] { throw ImageFileError(QStringLiteral("/cut/a.png"), QStringLiteral("truncated")); });
    EXPECT_EQ(text.split(u'\n')[1], QStringLiteral("/cut/a.png: truncated"));
    QString write;
    // Carries one string that already holds name and reason, and it is shown unchanged.
    RunInErrorLadder(write, site(4), [] { throw File::WriteError("/cut/b.ini: disk full"); });
    EXPECT_EQ(write.split(u'\n')[1], QStringLiteral("/cut/b.ini: disk full"));
    // A change refused because its folder was replaced: the user's words.
    QString refused;
    RunInErrorLadder(refused, site(5), [] {
        throw OS::FileError("/cut/Build.ini", "the folder /cut was moved or replaced while it was open", ESTALE);
    });
    // Here the English reason is replaced by a text from the string table, behind the same path;
    // the symbolic-link error below keeps its own words.
    EXPECT_EQ(refused.split(u'\n')[1],
              QStringLiteral("/cut/Build.ini: ") + LoadStringToWstr(ErrorText::boundFolderReplaced));
    QString other;
    RunInErrorLadder(other, site(6), [] { throw OS::FileError("/cut/c.ini", "is a symbolic link", ELOOP); });
    EXPECT_EQ(other.split(u'\n')[1], QStringLiteral("/cut/c.ini: is a symbolic link"));
}

TEST(ErrorLadder, ANestedTraceReachesItsReportOnceAndASwallowedOneNever)
{
    UserFolder folder;
    // Reads the log anew at each call, as it grows with each report.
    const auto logged = [&] { return QString::fromUtf8(folder.logText()); };
    QString text;
    // The inner frame adds its name first, yet the log reads from the outside in: the place, then
    // ImgBase, then RgnBase.cpp.
    RunInErrorLadder(text, site(9), [] { traced("ImgBase", [] { traced("RgnBase.cpp", regionStep); }); });
    EXPECT_EQ(placeLines(logged(), 9), 1);
    EXPECT_TRUE(logged().contains(QStringLiteral("d2deditview(9) > ImgBase > RgnBase.cpp | ")))
        << logged().toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ImgBase"))) << "the trace is the log's";

    // The same exception kind again, without a trace.
    QString again;
    RunInErrorLadder(again, site(10), [] { regionStep(); });
    // The bar follows the place directly, so nothing is left of the trace of the report before.
    EXPECT_TRUE(logged().contains(QStringLiteral("d2deditview(10) | "))) << "no trace: " << logged().toStdString();

    // A trace added to an exception that is caught and dropped stays with it.
    for (int i = 0; i < 200; ++i) {
        // A new exception can get the memory of one just freed. Many rounds give a trace kept by
        // thread or by address the chance to show up in the next report.
        try {
            traced("Swallowed", regionStep);
        } catch (const std::exception&) {
        }
    }
    QString later;
    RunInErrorLadder(later, site(11), [] { traced("ViewBitmap", regionStep); });
    EXPECT_TRUE(logged().contains(QStringLiteral("d2deditview(11) > ViewBitmap | "))) << logged().toStdString();
    EXPECT_FALSE(logged().contains(QStringLiteral("Swallowed")));
}

TEST(ErrorLadder, TraceCrossesThreadsWithTheException)
{
    UserFolder folder;
    std::exception_ptr caught;
    std::thread worker([&] {
        try {
            traced("RgnBase.cpp", regionStep);
        } catch (...) {
            // The exception_ptr keeps the exception alive after the worker has ended. The join
            // comes before it is read on this thread.
            caught = std::current_exception();
        }
    });
    worker.join();
    QString text;
    RunInErrorLadder(text, site(12), [&] { std::rethrow_exception(caught); });
    EXPECT_TRUE(folder.logText().contains("(12) > RgnBase.cpp | ")) << folder.logText().toStdString();
}

TEST(ErrorReport, FormsAppendOnANewLineInTheirOrder)
{
    QString text = QStringLiteral("earlier line");
    AddErrorMessage(text, std::runtime_error("bad"), QString(), "toolbox", 42, g_IDS_EXCEPTION, QString(), false);
    // The old text had no newline at its end, so one is put in before the report. An empty context
    // drops the ": " part of the heading, and an empty detail drops its line.
    EXPECT_EQ(text, QStringLiteral("earlier line\n") + LoadStringToWstr(g_IDS_EXCEPTION) + QStringLiteral("\nbad\n"));
    AddErrorMessage(text, "narrow", QStringLiteral("ctx"), "s", 1, g_IDS_EXCEPTION, QStringLiteral("d"), false);
    AddErrorMessage(text, L"wide", QStringLiteral("ctx"), "s", 2, g_IDS_EXCEPTION, QStringLiteral("d"), false);
    // A variable of type long picks the form for result codes, which shows the code in hex and
    // then the system's text.
    const long hr = E_FAIL;
    AddErrorMessage(text, hr, QStringLiteral("ctx"), "s", 3, g_IDS_EXCEPTION, QStringLiteral("d"), false);
    const QString failText = GetErrorMessage(E_FAIL);
    EXPECT_TRUE(text.endsWith(LoadStringToWstr(g_IDS_EXCEPTION) + QStringLiteral(": ctx\nnarrow\nd\n") +
                              LoadStringToWstr(g_IDS_EXCEPTION) + QStringLiteral(": ctx\nwide\nd\n") +
                              LoadStringToWstr(g_IDS_EXCEPTION) + QStringLiteral(": ctx\n0x80004005 ") + failText +
                              QStringLiteral("\nd\n")))
        << text.toStdString();
    QString none;
    AddErrorMessage(none, static_cast<const char*>(nullptr), QString(), "s", 4, g_IDS_EXCEPTION, QString(), false);
    EXPECT_EQ(none, LoadStringToWstr(g_IDS_EXCEPTION) + u'\n') << "a null string is no text";
    // A logged report keeps its place in the log only.
    UserFolder folder;
    QString logged;
    // The last argument, true here and false above, decides whether the report is also written to
    // the log.
    AddErrorMessage(logged, std::runtime_error("bad"), QStringLiteral("ctx"), "src\\d2d\\d2dresource\\d2dviewbitmap",
                    109, g_IDS_EXCEPTION, QString(), true);
    EXPECT_FALSE(logged.contains(QStringLiteral("d2dviewbitmap")));
    EXPECT_TRUE(folder.logText().contains("src\\d2d\\d2dresource\\d2dviewbitmap(109) | "));
}

TEST(ErrorReport, StringIdsHaveTheirTexts)
{
    for (unsigned id : {g_IDS_EXCEPTION, g_IDS_EXCEPTION_FILE, g_IDS_EXCEPTION_OLE_DISPATCH, g_IDS_EXCEPTION_BAD_ALLOC})
        EXPECT_FALSE(LoadStringToWstr(id).isEmpty()) << id;
}
