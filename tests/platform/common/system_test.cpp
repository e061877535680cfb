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
    const Case cases[] = {
        {6, 1, 2, 36, true}, {4, 19, 2, 28, true}, {5, 0, 2, 28, true}, {4, 18, 2, 36, false},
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
        if (value.size() > 3) {
            EXPECT_FALSE(info.contains(value)) << name;
        }
    }
}
