/*
 * Checks, through replaceable hooks, what happens to an exception thrown inside a guarded call and
 * what a message box answers when nobody is there to click. The hooks and the log path are set by
 * free functions and outlive the call that sets them, so each case puts them back before it goes
 * on or ends.
 */
#include "afx/app/report.h"
#include "afx/app/winapp.h"
#include "afx/obj/exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Counts live instances, so the test sees the report deleting it.
struct CountedException : CException {
    static inline int alive = 0;
    CountedException() { ++alive; }
    ~CountedException() override { --alive; }
};

} // namespace

TEST(Report, HookSeesTheExceptionOnceAndTheLayerDeletesIt)
{
    int reports = 0;
    QString where;
    // The hook holds references to reports and where, so it must be replaced before these locals
    // go.
    auto previous = AfxSetReportHook([&](std::exception_ptr error, const QString& at) {
        ++reports;
        where = at;
        EXPECT_TRUE(error);
    });
    // Thrown as a base pointer: the delete goes through the virtual destructor, taking alive from
    // 1 back to 0.
    AfxCallGuardedVoid(QStringLiteral("OnTest"), [] { throw static_cast<CException*>(new CountedException); });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(where, QStringLiteral("OnTest"));
    EXPECT_EQ(CountedException::alive, 0);
    // The throw leaves no int to return, so the guard yields its last argument, -7.
    EXPECT_EQ(AfxCallGuarded(
                  QStringLiteral("OnValue"), []() -> int { throw std::runtime_error("x"); }, -7),
              -7);
    EXPECT_EQ(reports, 2);
    AfxSetReportHook(previous);
}

TEST(Report, DefaultHookWritesTheLog)
{
    QTemporaryDir dir;
    // Nothing here creates sub, so the open below succeeds only if the log's writer made it.
    const QString log = dir.filePath(QStringLiteral("sub/report.log"));
    AfxSetReportLogPath(log);
    AfxCallGuardedVoid(QStringLiteral("OnDefault"), [] { throw std::runtime_error("disk on fire"); });
    AfxSetReportLogPath(QString());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("OnDefault: disk on fire")));
}

TEST(MessageBox, HookAnswersAndUnattendedBoxesNeverSayYes)
{
    QString seen;
    auto previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned type) {
        seen = text;
        return type == MB_YESNO ? IDYES : IDOK;
    });
    EXPECT_EQ(AfxMessageBox(QStringLiteral("続けますか"), MB_YESNO), IDYES);
    EXPECT_EQ(seen, QStringLiteral("続けますか"));
    AfxSetMessageBoxHook(previous);

    // The last row adds icon bits to MB_YESNO and must still give IDNO.
    const struct {
        unsigned type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDCANCEL},
                 {MB_YESNOCANCEL, IDCANCEL},
                 {MB_YESNO, IDNO},
                 {MB_RETRYCANCEL, IDCANCEL},
                 {MB_ABORTRETRYIGNORE, IDABORT},
                 {MB_YESNO | MB_ICONQUESTION, IDNO}};
    for (const auto& c : cases) {
        EXPECT_EQ(AfxUnattendedAnswer(c.type), c.answer) << c.type;
        EXPECT_EQ(AfxShowMessageBox(QStringLiteral("offscreen"), QString(), c.type), c.answer) << c.type;
    }
}
