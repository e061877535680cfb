/*
 * Checks the round trip between errno values and HRESULTs, the text shown for a result, and what
 * the check functions and the failure log write. The mapping tests compare against fixed codes,
 * the message tests against the C library's text in the user's locale. Tests that read the log
 * first create a UserFolder, which points XDG_DATA_HOME at a temporary directory, so it has to
 * exist before the first failure is logged. The last test fills the log, then puts a symbolic link
 * in its place.
 */
#include "common/error/result.h"
#include "common/strings/string_table.h"
#include "user_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

using namespace Kestrova;

namespace {

QString userLocaleText(int value)
{
    // An empty name takes the locale from the environment. newlocale returns null when that names
    // a locale which is not installed, and strerror_l needs a valid one, so the C locale steps in.
    locale_t l = newlocale(LC_ALL_MASK, "", locale_t(0));
    if (!l)
        l = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // The text is copied into the QString before the locale is freed, since the string strerror_l
    // returns may not outlive it.
    const QString text = QString::fromLocal8Bit(strerror_l(value, l));
    freelocale(l);
    return text;
}

// Standard error goes to /dev/null while it lives.
class QuietStderr {
public:
    // The copy of descriptor 2 is taken in the initialiser, before the body replaces it; the
    // destructor needs it to put the old stream back.
    QuietStderr() : saved_(::dup(2))
    {
        // Text still buffered belongs to the old destination, so it is flushed before the
        // descriptor changes. The destructor flushes for the same reason the other way round.
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }

private:
    int saved_;
};

} // namespace

TEST(ResultCodes, ErrnoMapsToTheSystemErrorOfTheSameMeaningAndBack)
{
    // Both directions are checked per row. ENOSPC, for example, is system error 112, which is
    // 0x70, and with the failure bit and facility 7 in front it becomes 0x80070070.
    const struct {
        int value;
        std::uint32_t hr;
    } rows[] = {
        {0, 0},
        {ENOENT, 0x80070002},
        {EACCES, 0x80070005},
        {EEXIST, 0x80070050},
        {ENOSPC, 0x80070070},
        {ENOMEM, 0x8007000E},
        {EINVAL, 0x80070057},
        {ENOTDIR, 0x80070003},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(std::uint32_t(OS::hresultFromErrno(r.value)), r.hr) << r.value;
        EXPECT_EQ(OS::errnoFromHresult(HRESULT(r.hr)), r.value) << r.value;
    }
    EXPECT_EQ(E_OUTOFMEMORY, OS::hresultFromErrno(ENOMEM));
    EXPECT_EQ(E_INVALIDARG, OS::hresultFromErrno(EINVAL));
    // EDOM has no system error: it keeps its number under our facility.
    const HRESULT own = OS::hresultFromErrno(EDOM);
    EXPECT_TRUE(FAILED(own));
    EXPECT_EQ(HRESULT_CODE(own), std::uint32_t(EDOM));
    EXPECT_NE(HRESULT_FACILITY(own), FACILITY_WIN32);
    EXPECT_EQ(OS::errnoFromHresult(own), EDOM);
    EXPECT_EQ(OS::errnoFromHresult(E_FAIL), 0);
    EXPECT_EQ(OS::errnoFromHresult(HRESULT_FROM_WIN32(9999)), 0);
}

TEST(ResultCodes, MessagesAreOursTheCLibrarysOrTheNumber)
{
    EXPECT_EQ(GetErrorMessage(E_FAIL), LoadStringToWstr(24593));
    EXPECT_EQ(GetErrorMessage(E_OUTOFMEMORY), LoadStringToWstr(24594));
    EXPECT_EQ(GetErrorMessage(E_POINTER), LoadStringToWstr(24596));
    EXPECT_EQ(GetErrorMessage(HRESULT(0x80070002u)), userLocaleText(ENOENT));
    EXPECT_EQ(GetErrorMessage(OS::hresultFromErrno(EDOM)), userLocaleText(EDOM));
    EXPECT_EQ(GetErrorMessage(HRESULT(0x8004D00Au)), QStringLiteral("0x8004D00A"));
    EXPECT_EQ(GetErrorMessage(HRESULT_FROM_WIN32(9999)), QStringLiteral("0x8007270F"));
}

TEST(ResultCodes, LastErrorIsTheThreadsErrnoAndNeverSuccess)
{
    EXPECT_LT(::open("/nonexistent-folder-of-celvane/x", O_RDONLY), 0);
    // This and the next check read the errno that open left, so a call that may change it must not
    // come in between.
    EXPECT_EQ(std::uint32_t(GetLastErrorResult()), 0x80070002u);
    EXPECT_EQ(GetLastErrorMessage(), userLocaleText(ENOENT));
    errno = 0;
    EXPECT_EQ(GetLastErrorResult(), E_FAIL) << "a failure without errno is still a failure";
}

TEST(ResultChecks, AnswerAsNamedAndLogOnlyTheFailingCase)
{
    UserFolder folder;
    EXPECT_FALSE(IsFailedFunc(S_OK, "src\\main\\celvane_instance", 1));
    EXPECT_TRUE(IsSucceededFunc(S_OK, "src\\main\\celvane_instance", 2));
    EXPECT_TRUE(IsTrueFunc(true, "Hook", 3));
    EXPECT_TRUE(IsFalseFunc(false, "Hook", 4));
    EXPECT_TRUE(folder.logText().isEmpty()) << "successes leave no line";

    EXPECT_TRUE(IsFailedFunc(E_FAIL, "src\\main\\celvane_instance", 11));
    EXPECT_FALSE(IsSucceededFunc(E_OUTOFMEMORY, "src\\main\\celvane_instance", 12));
    EXPECT_FALSE(IsTrueFunc(false, "Hook", 13));
    EXPECT_FALSE(IsFalseFunc(true, "Hook", 14));
    const QByteArray log = folder.logText();
    EXPECT_TRUE(log.contains("src\\main\\celvane_instance(11) : 0x80004005"));
    EXPECT_TRUE(log.contains("src\\main\\celvane_instance(12) : 0x8007000E"));
    EXPECT_TRUE(log.contains("Hook(13) : false"));
    EXPECT_TRUE(log.contains("Hook(14) : true"));
    EXPECT_EQ(log.count('\n'), 4);
}

TEST(ResultChecks, AddMsgFormsAppendTheFailureOnItsOwnLine)
{
    UserFolder folder;
    QString text = QStringLiteral("before");
    EXPECT_TRUE(IsSucceededFuncAddMsg(S_OK, text, "thumbnail", 163));
    EXPECT_EQ(text, QStringLiteral("before"));
    EXPECT_FALSE(IsSucceededFuncAddMsg(STG_E_FILENOTFOUND, text, "thumbnail", 163));
    EXPECT_TRUE(IsFailedFuncAddMsg(E_FAIL, text, "d2deditview", 7));
    EXPECT_EQ(text, QStringLiteral("before\n0x80030002 ") + LoadStringToWstr(24598) + QStringLiteral("\n0x80004005 ") +
                        LoadStringToWstr(24593) + u'\n')
        << "the user reads what failed, not where";
    const QByteArray log = folder.logText();
    EXPECT_TRUE(log.contains("thumbnail(163) : 0x80030002"));
    EXPECT_TRUE(log.contains("d2deditview(7) : 0x80004005"));
}

TEST(FailureLog, StaysBelowItsCapAndNeverWritesThroughALink)
{
    UserFolder folder;
    QuietStderr quiet;
    // 1200 lines of 1000 characters come to at least 1.2 million bytes, which has to be enough to
    // push the log over its cap and make the .old.txt file appear.
    const QString line(1000, u'x');
    for (int i = 0; i < 1200; ++i)
        LogFailure(line);
    const QString old = folder.log().chopped(4) + QStringLiteral(".old.txt");
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_LE(QFile(folder.log()).size(), failureLogLimit);
    EXPECT_LE(QFile(old).size(), failureLogLimit);

    // QFile::link does not replace an existing name, so the log must go first.
    QFile::remove(folder.log());
    const QString target = folder.log() + QStringLiteral(".target");
    {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("mine");
    }
    ASSERT_TRUE(QFile::link(target, folder.log()));
    LogFailure(QStringLiteral("planted"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("mine"));
}
