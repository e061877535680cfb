// The launcher's start-up rules, called directly with a fed processor.
#include "launcher.h"
#include "signing_key.h"

#include "common/strings/string_table.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kestrova;
using namespace Kestrova::Launcher;

namespace {

// Builds the feature set of a processor that stops at the given level. The thresholds add up: 2
// gives sse2, sse41 and avx but neither avx2 nor fma, and -1 gives no instruction set at all. The
// leaf and operating system flags stay true throughout, so only the instruction flags can decide
// the detected level.
OS::CpuFeatures featuresForLevel(int level)
{
    OS::CpuFeatures f;
    f.sse2 = level >= 0;
    f.sse41 = level >= 1;
    f.leaf7 = f.osxsave = f.osSseState = f.osAvxState = true;
    f.avx = level >= 2;
    f.avx2 = f.fma = level >= 3;
    return f;
}

// The lambda captures level by value because the Launcher calls it after this function has
// returned. Without a dataHome the field stays empty, which suits the tests that pass the boot
// list's path themselves.
Launcher::Launcher::Environment environmentForLevel(int level, const std::string& dataHome = {})
{
    Launcher::Launcher::Environment env;
    env.cpuFeatures = [level] { return featuresForLevel(level); };
    env.publicKey = signingPublicKey;
    env.dataHome = dataHome;
    return env;
}

// The temporary stream is flushed and closed at the end of the statement, so the next line can
// read the whole file. An existing file is replaced.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

} // namespace

// Each row runs twice on one Launcher: first with the row's boot list, then with a list that says
// SSE2. The second result shows whether the first call fixed the level or left it open.
TEST(LauncherCpuLevel, BootListOverridesTheDetectedLevel)
{
    struct Case {
        const char* what;
        int processor;
        const char* bootList; // nullptr: no file
        int expected;
        // True when the first read settles the level for the life of the Launcher.
        bool decided;
    };
    // Section and key names match without regard to case, but values don't: "AVX" gives 2 while
    // "avx" counts as unknown and gives 0. An unknown value still decides the level, whereas an
    // empty value, a lacking key or a key in another section leaves the detected one. The override
    // isn't capped by the processor: AVX2 on a level 1 processor gives 3.
    const Case cases[] = {
        {"AVX without AVX2", 2, nullptr, 2, false},
        {"SSE4.1 only", 1, nullptr, 1, false},
        {"no SSE2", -1, nullptr, -1, false},
        {"AVX on an AVX2 processor", 3, "[SIMD]\nCpuLevel=AVX\n", 2, true},
        {"value in lower case", 3, "[SIMD]\nCpuLevel=avx\n", 0, true},
        {"unknown value", 3, "[SIMD]\nCpuLevel=MMX\n", 0, true},
        {"empty value", 3, "[SIMD]\nCpuLevel=\n", 3, false},
        {"missing key", 3, "[SIMD]\nOther=AVX\n", 3, false},
        {"names without regard to case", 3, "[simd]\ncpulevel = SSE4 \n", 1, true},
        {"value cut to 8 characters", 3, "[SIMD]\nCpuLevel=SSE2XXXXXXXX\n", 0, true},
        {"level above the processor's", 1, "[SIMD]\nCpuLevel=AVX2\n", 3, true},
        {"key in another section", 3, "[Other]\nCpuLevel=AVX\n[SIMD]\n", 3, false},
        {"one pair of quotes dropped", 3, "[SIMD]\nCpuLevel=\"AVX\"\n", 2, true},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("BootList.ini")).toStdString();
    for (const Case& c : cases) {
        // The previous row left its SSE2 list behind, which would spoil the rows that need no
        // file. Removing a path that doesn't exist is no error, so the first row passes too.
        std::filesystem::remove(path);
        if (c.bootList)
            writeFile(path, c.bootList);
        // A new Launcher for each row, since a decided level is kept inside the object.
        Launcher::Launcher launcher(environmentForLevel(c.processor));
        EXPECT_EQ(launcher.GetCpuLevel(path, true), c.expected) << c.what;
        // A decided level is kept; an undecided one is read again.
        writeFile(path, "[SIMD]\nCpuLevel=SSE2\n");
        // With "missing key" the first call gives 3 undecided, so the second reads SSE2 and gives
        // 0. With "AVX on an AVX2 processor" the first call decides 2, and the new list changes
        // nothing.
        EXPECT_EQ(launcher.GetCpuLevel(path, true), c.decided ? c.expected : 0) << c.what;
    }
}

// The list on disk asks for level 0 and the processor has level 3, so each result of 3 shows that
// the list had no say. An undecided level isn't kept, so one Launcher can serve all three calls.
TEST(LauncherCpuLevel, OverrideNotReadWhenNotAllowedOrWithoutPath)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("BootList.ini")).toStdString();
    writeFile(path, "[SIMD]\nCpuLevel=SSE2\n");
    Launcher::Launcher launcher(environmentForLevel(3));
    EXPECT_EQ(launcher.GetCpuLevel(path, false), 3);
    EXPECT_EQ(launcher.GetCpuLevel("", true), 3);
    EXPECT_EQ(launcher.GetCpuLevel(dir.path().toStdString(), true), 3) << "a folder is not read";
}

// A failure code carries its place in the low 32 bits and an errno in the high ones. The errno
// lines come first, then the places on one line in the order they were pushed, each followed by a
// space.
TEST(LauncherReport, CodesReadAsRemainderAndQuotientWithErrnoLines)
{
    const QString text = Launcher::Launcher::FormatCodes(
        {failure(ModuleMissing, ENOENT), failure(NoLevelLoaded), failure(ModuleStepEnd)});
    // ENOENT is 2 on Linux, hence "(2)". Its text comes from strerror here as well, so the
    // comparison holds in any locale.
    const QString expected = LoadStringToWstr(4306) + QStringLiteral(" = (2)\n") +
                             QString::fromLocal8Bit(std::strerror(ENOENT)) +
                             QStringLiteral("\n(1-427) (1-465) (1-520) ");
    EXPECT_EQ(text, expected);
    // A code without an errno adds no line of its own; the text is the place alone.
    EXPECT_EQ(Launcher::Launcher::FormatCodes({failure(OwnPathUnreadable)}), QStringLiteral("(1-270) "));
}

// The user sees the short text with the codes, while the dump and the system details are added to
// the clipboard text alone.
TEST(LauncherReport, DumpAndSystemInformationGoOnlyToTheClipboardText)
{
    StartupReport report;
    report.codes = {failure(NoLevelLoaded)};
    // Puts the message's text and the path at the head of the dump, each on its own line. The
    // codes in the report aren't part of this call.
    Launcher::Launcher::FoldMessage(QStringLiteral("/opt/celvane/avx2.so"), 4097, report);
    EXPECT_TRUE(report.dump.startsWith(LoadStringToWstr(4097) + QStringLiteral("\n/opt/celvane/avx2.so\n")));

    Launcher::Launcher launcher(environmentForLevel(3));
    QString display, clipboard;
    // The return value tells whether the text reached the clipboard. Both strings are filled even
    // when it is false, and the checks below rely on that.
    EXPECT_FALSE(launcher.BuildStartupReport(report, display, clipboard)) << "no clipboard offscreen";
    EXPECT_EQ(display, LoadStringToWstr(4305) + QStringLiteral("\n(1-465) \n"));
    // The clipboard text repeats the displayed text in full before the first added section, so a
    // pasted report also shows what the user saw.
    EXPECT_TRUE(
        clipboard.startsWith(display + QStringLiteral("\n--- ") + LoadStringToWstr(4307) + QStringLiteral(" ---\n")));
    EXPECT_TRUE(clipboard.contains(QStringLiteral("/opt/celvane/avx2.so")));
    EXPECT_TRUE(clipboard.contains(QStringLiteral("Processor: ")));
    EXPECT_TRUE(clipboard.endsWith(LoadStringToWstr(4308) + LoadStringToWstr(4309)));
    // The report must not carry the user's home path. An empty HOME fails the check on purpose,
    // since without a path to look for it would prove nothing.
    EXPECT_FALSE(clipboard.contains(QString::fromLocal8Bit(qgetenv("HOME"))) || qgetenv("HOME").isEmpty());
}

// The data home exists but both folders below it don't, so the call has to create the two levels.
// Success leaves the report without codes.
TEST(LauncherUserFolder, CreatedUnderTheDataHome)
{
    QTemporaryDir dir;
    Launcher::Launcher launcher(environmentForLevel(3, dir.path().toStdString()));
    StartupReport report;
    std::string bootList, folder;
    ASSERT_TRUE(launcher.GetBootListPath(bootList, folder, report));
    EXPECT_EQ(folder, dir.path().toStdString() + "/Kestrova/Celvane");
    EXPECT_EQ(bootList, folder + "/BootList.ini");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(report.codes.empty());
}

// A failure leaves two codes, the inner step first and the caller's place after it. Only the low
// 32 bits are compared, because the high half may hold an errno.
TEST(LauncherUserFolder, FailuresPushTheirPlaceCodes)
{
    QTemporaryDir dir;
    // A file where the maker folder should be.
    writeFile(dir.filePath(QStringLiteral("Kestrova")).toStdString(), "x");
    Launcher::Launcher blocked(environmentForLevel(3, dir.path().toStdString()));
    StartupReport report;
    std::string bootList, folder;
    EXPECT_FALSE(blocked.GetBootListPath(bootList, folder, report));
    // An ASSERT, because the lines below index both codes and would read past the end of a shorter
    // list.
    ASSERT_EQ(report.codes.size(), 2u);
    EXPECT_EQ(std::uint32_t(report.codes[0]), std::uint32_t(FolderTreeFailed));
    EXPECT_EQ(std::uint32_t(report.codes[1]), std::uint32_t(UserFolderFailed));

    // The leading slash plus maxPathLength letters is already one character over the limit before
    // any folder name is added.
    Launcher::Launcher tooLong(environmentForLevel(3, "/" + std::string(maxPathLength, 'a')));
    // Codes are appended to the report, so those of the first failure have to go before the second
    // is counted.
    report = {};
    EXPECT_FALSE(tooLong.GetBootListPath(bootList, folder, report));
    ASSERT_EQ(report.codes.size(), 2u);
    EXPECT_EQ(std::uint32_t(report.codes[0]), std::uint32_t(PathTooLong));
    EXPECT_EQ(std::uint32_t(report.codes[1]), std::uint32_t(MakerFolderTooLong));
}

// Needs the signed manifest of a finished build in CELVANE_BIN_DIR; without it the first read
// fails and the test stops there.
TEST(LauncherManifest, SignatureCoversEveryByte)
{
    QTemporaryDir dir;
    const std::string path =
        QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QStringLiteral("celvane.manifest")).toStdString();
    Manifest manifest;
    FailureCode code = 0;
    ASSERT_TRUE(ReadManifest(path, signingPublicKey, manifest, code));
    EXPECT_GT(manifest.signTime, 0);
    EXPECT_EQ(manifest.files.count("celvane"), 1u);
    EXPECT_EQ(manifest.files.count("avx2.so"), 1u);

    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string changed = dir.filePath(QStringLiteral("m")).toStdString();
    std::string tampered = text;
    // The character before " celvane" is the last digit of its size. Flipping the lowest bit of an
    // ASCII digit gives another digit, '4' to '5' or '9' to '8', so the line keeps its form and
    // length and the signature has to catch the change.
    tampered[tampered.find(" celvane\n") - 1] ^= 1; // one digit of a size
    writeFile(changed, tampered);
    EXPECT_FALSE(ReadManifest(changed, signingPublicKey, manifest, code));
    EXPECT_EQ(std::uint32_t(code), std::uint32_t(ManifestBadSignature));

    EXPECT_FALSE(ReadManifest(dir.filePath(QStringLiteral("none")).toStdString(), signingPublicKey, manifest, code));
    EXPECT_EQ(std::uint32_t(code), std::uint32_t(ManifestUnreadable));
    // The high half holds the errno of the failed read, here that of a file that doesn't exist.
    EXPECT_EQ(int(code >> 32), ENOENT);
}

// The manifest and the boot list in a hostile per-user or program folder:
// refused at once, within their bounds, never waited on.
TEST(LauncherHostileFiles, ManifestAndBootListAreRefusedWithoutBlockingOrGrowing)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };
    // Nobody opens the other end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    // Reading /dev/zero never reaches an end, so a reader without a bound would grow until memory
    // ran out.
    ASSERT_EQ(::symlink("/dev/zero", path("zero").c_str()), 0);
    ASSERT_EQ(::symlink(path("none").c_str(), path("dangling").c_str()), 0);
    {
        // Over both bounds (1 MiB of manifest, 64 KiB of boot list), in one line.
        std::ofstream big(path("big"), std::ios::binary);
        // The start is a well-formed list. A reader that silently cut the file at its bound would
        // find AVX there, so the refusal has to come from the size.
        big << "[SIMD]\nCpuLevel=AVX" << std::string((1 << 20) + 1, ' ') << '\n';
    }
    // Ends in the middle of the key's name, with no '=' and no line end.
    writeFile(path("cut"), "[SIMD]\nCpuLev");
    const struct {
        const char* name;
        int error; // of the manifest's code
    } cases[] = {
        {"fifo", EINVAL}, {"folder", EISDIR}, {"zero", ENODEV}, {"dangling", ENOENT}, {"big", EFBIG},
    };
    // Both readers meet the same paths. The manifest's code also tells the kinds of refusal apart
    // by errno, while the boot list reader answers only false and the launcher falls back to
    // detection.
    for (const auto& c : cases) {
        Manifest manifest;
        FailureCode code = 0;
        EXPECT_FALSE(ReadManifest(path(c.name), signingPublicKey, manifest, code)) << c.name;
        EXPECT_EQ(std::uint32_t(code), std::uint32_t(ManifestUnreadable)) << c.name;
        EXPECT_EQ(int(code >> 32), c.error) << c.name;
        std::string value;
        EXPECT_FALSE(ReadProfileString(path(c.name), "SIMD", "CpuLevel", 8, value)) << c.name;
        Launcher::Launcher launcher(environmentForLevel(2));
        EXPECT_EQ(launcher.GetCpuLevel(path(c.name), true), 2) << c.name << ": the detected level holds";
    }
    std::string value;
    // A key cut short is not a match, so nothing is returned from the last, unfinished line.
    EXPECT_FALSE(ReadProfileString(path("cut"), "SIMD", "CpuLevel", 8, value));
    // Just under the boot list's bound still reads.
    writeFile(path("full"), "[SIMD]\nCpuLevel=AVX\n" + std::string(maxBootListBytes - 20, ';'));
    // The text before the padding is 20 bytes, so the file is exactly maxBootListBytes long and
    // the bound itself is still allowed. The single long line of semicolons doesn't disturb the
    // value read before it.
    EXPECT_TRUE(ReadProfileString(path("full"), "SIMD", "CpuLevel", 8, value));
    EXPECT_EQ(value, "AVX");
}
