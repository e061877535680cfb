// Local time texts of the job logs, and opening a log with the desktop.
#include "main/local_time.h"

#include "common/os/desktop.h"
#include "os/types/hresult.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Kestrova;

namespace {

// The expected texts hold for one zone only, so each test runs in a fixed one and the zone of the
// process is put back afterwards.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // A TZ that is unset differs from one that is empty, so the flag is kept beside the text.
        // The text is copied because setenv may invalidate the pointer from getenv.
        hadZone = zone != nullptr;
        if (zone)
            oldZone = zone;
        // POSIX counts hours west of UTC, so -9 means nine hours ahead. tzset makes the C library
        // take up the change.
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadZone)
            setenv("TZ", oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool hadZone = false;
    std::string oldZone;
};

// 2026-01-05 00:05:03 UTC, 09:05:03 in the zone of the tests.
constexpr std::int64_t aMorning = 1767571503;

} // namespace

TEST_F(LocalTime, FormatsInTheLocalZone)
{
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%#c", "2026年1月5日 9:05:03"},
        {"_%Y%m%d%H%M%S", "_20260105090503"},
        {"[%#c] %Y", "[2026年1月5日 9:05:03] 2026"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The old text must be replaced even by the empty format, whose result is empty as well.
        QString text = QStringLiteral("old");
        EXPECT_EQ(FormatLocalTime(aMorning, text, c.format), QString::fromUtf8(c.expected)) << c.format;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.format;
    }
}

TEST_F(LocalTime, NullFormatOverflowAndBadTimes)
{
    QString text = QStringLiteral("old");
    EXPECT_TRUE(FormatLocalTime(aMorning, text, nullptr).isEmpty());
    EXPECT_TRUE(text.isEmpty());

    // 130 characters do not fit the 128-character buffer.
    const std::string longFormat(130, 'x');
    text = QStringLiteral("old");
    EXPECT_TRUE(FormatLocalTime(aMorning, text, longFormat.c_str()).isEmpty());
    // 127 characters and the closing zero fill the 128 exactly, the longest text that fits.
    const std::string fitting(127, 'x');
    EXPECT_EQ(FormatLocalTime(aMorning, text, fitting.c_str()).size(), 127);

    for (std::int64_t bad : {std::int64_t(-1), std::int64_t(32535216000)}) {
        try {
            // A text that is too long comes back empty, but a time out of range throws an HRESULT;
            // a plain return lands in ADD_FAILURE.
            FormatLocalTime(bad, text, "%Y");
            ADD_FAILURE() << bad;
        } catch (HRESULT hr) {
            EXPECT_EQ(hr, E_INVALIDARG);
        }
    }
}

TEST_F(LocalTime, LogHeaderIsWrittenWithOneCrLfALine)
{
    const QString path = QStringLiteral("/cuts/c001/_Log/ビルド.txt");
    const QString rule(62, QLatin1Char('*'));
    EXPECT_EQ(FormatLogHeader(path, aMorning),
              rule + "\n " + path + QString::fromUtf8("\n      2026年1月5日 9:05:03\n") + rule + "\n\n");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("log.txt"));
    // The text mixes \n and \r\n on purpose: both must end as one \r\n, and a second \r added to
    // the latter would show as \r\r.
    WriteJobLog(logPath, QStringLiteral("first\nsecond\r\n"), File::Bound::held(fos::wpath_class(folder.path())));
    QFile written(logPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray(62, '*') + "\r\n " + logPath.toLocal8Bit() + "\r\n      "));
    EXPECT_TRUE(bytes.endsWith("\r\n" + QByteArray(62, '*') + "\r\n\r\nfirst\r\nsecond\r\n"));
    EXPECT_FALSE(bytes.contains("\r\r"));
}

TEST(DesktopPlay, OpensTheFileAsAFileAddress)
{
    QList<QUrl> opened;
    // The hook records the address in place of starting a desktop program.
    const OS::OpenUrlHook previous = OS::setOpenUrlHook([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    // In an address, # starts a fragment and ? a query; the path survives whole only if it is
    // turned into a file address.
    EXPECT_TRUE(OS::play(QStringLiteral("/tmp/a log #1?.txt")));
    EXPECT_TRUE(OS::play(QStringLiteral("relative.txt")));
    EXPECT_FALSE(OS::play(QString()));
    OS::setOpenUrlHook(previous);

    // The empty path is refused before the hook is reached, so two addresses are recorded and not
    // three.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].toLocalFile(), QStringLiteral("/tmp/a log #1?.txt"));
    EXPECT_EQ(opened[1].toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("relative.txt")));
}
