/*
 * Checks the version test behind the start-up check, the system description, and the memory
 * figures with their display text. The version and display tests run on fixed tables, while the
 * others ask the machine that runs them and so check relations and labels instead of exact values.
 */
#include "common/os/system.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(SystemCheck, RefusesKernelsAndCLibrariesTooOld)
{
    struct Case {
        int kMajor, kMinor, gMajor, gMinor;
        bool accepted;
    };
    // The limits lie at kernel 4.19 and glibc 2.28. The major number decides first: 5.0 passes
    // although its minor is below 19, and 3.99 fails although its minor is above.
    const Case cases[] = {
        {6, 1, 2, 36, true},   {4, 19, 2, 28, true}, {5, 0, 2, 28, true},  {4, 18, 2, 36, false},
        {3, 99, 2, 36, false}, {6, 1, 2, 27, false}, {6, 1, 1, 99, false}, {6, 1, 3, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OS::IsSupportedVersion(c.kMajor, c.kMinor, c.gMajor, c.gMinor), c.accepted)
            << c.kMajor << '.' << c.kMinor << " glibc " << c.gMajor << '.' << c.gMinor;
    QString text;
    unsigned id = 7;
    EXPECT_TRUE(OS::IsValidOS(text, id)) << "the machine running the tests is supported";
    EXPECT_TRUE(text.isEmpty());
}

TEST(SystemInfo, DescribesTheMachineWithoutPersonalData)
{
    QString info;
    OS::GetMySysInfo(info, true);
    for (const char* line : {"Program: ", "Processor: ", "Memory: ", "System: ", "Qt: ", "Display: "})
        EXPECT_TRUE(info.contains(QLatin1String(line))) << line;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"USER", "LOGNAME", "HOME"}) {
        const QString value = env.value(QLatin1String(name));
        // Very short values are passed over, since a name of three letters could turn up by chance
        // inside an ordinary word of the description.
        if (value.size() > 3) {
            EXPECT_FALSE(info.contains(value)) << name;
        }
    }
}

TEST(SystemMemory, FiguresAndTheirDisplay)
{
    std::uint64_t total = 0, free = 0;
    ASSERT_TRUE(Kestrova::OS::chkFreeMemory(total, free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // Bytes show no decimals, KB and MB one, GB and TB two. 2^28 is a quarter of 2^30, so 3 GB
    // plus 2^28 bytes gives 3.25.
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {200ull << 20, "200.0 MB"},
        {(3ull << 30) + (1ull << 28), "3.25 GB"},
        {5ull << 40, "5.00 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kestrova::OS::toDisplayString(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}
