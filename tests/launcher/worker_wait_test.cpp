// The worker team's wait policy: the program's entry unless the user set
// the OpenMP environment, also in the programs that start as the
// benchmarks do.
#include "worker_wait.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestrova::Launcher;

// Either variable, with any value, counts as the user's choice and gives a null result. Otherwise
// the program's own entry comes back, ready to go into an environment.
TEST(WorkerWait, ThePolicyOnlyWhereTheUserSetNone)
{
    struct Case {
        std::vector<std::string> environment;
        const char* expected;
    };
    // The last row holds near misses: a longer name in front, a longer name behind, and the right
    // name without '='. None of them counts as set.
    const Case cases[] = {
        {{}, "OMP_WAIT_POLICY=passive"},
        {{"HOME=/home/a", "OMP_NUM_THREADS=4"}, "OMP_WAIT_POLICY=passive"},
        {{"OMP_WAIT_POLICY=active"}, nullptr},
        {{"HOME=/home/a", "OMP_WAIT_POLICY=PASSIVE"}, nullptr},
        {{"GOMP_SPINCOUNT=0", "HOME=/home/a"}, nullptr},
        {{"OMP_WAIT_POLICY=active", "GOMP_SPINCOUNT=300000"}, nullptr},
        // Only whole names count.
        {{"XOMP_WAIT_POLICY=active", "GOMP_SPINCOUNTS=1", "OMP_WAIT_POLICY"}, "OMP_WAIT_POLICY=passive"},
    };
    for (const Case& c : cases) {
        // Copied because envp needs writable characters. The pointers refer into these strings, so
        // the vector must stay unchanged until the call is done.
        std::vector<std::string> entries = c.environment;
        std::vector<char*> envp;
        for (std::string& e : entries)
            envp.push_back(e.data());
        // The list ends with a null pointer, as the environment of a process does; nothing else
        // tells its length.
        envp.push_back(nullptr);
        const char* entry = WorkerWaitEntry(envp.data());
        // "-" stands for a null result on both sides, so a mismatch prints as text.
        EXPECT_EQ(entry ? std::string(entry) : std::string("-"), c.expected ? std::string(c.expected) : "-")
            << (c.environment.empty() ? std::string("(empty)") : c.environment.front());
    }
    // No environment at all is treated like an empty one.
    EXPECT_STREQ(WorkerWaitEntry(nullptr), "OMP_WAIT_POLICY=passive");
}

// A program started as the benchmarks are runs its workers with the
// program's policy, or the user's: the run time shows, once, what it took.
TEST(WorkerWait, AProgramWithTheBenchmarksStartTakesThePolicyAtItsStart)
{
    struct Case {
        QStringList environment;
        QString shown;
    };
    // In the first row nobody sets a spin count, so the '0' shown comes from the passive policy.
    // The other rows show the user's value reaching the run time unchanged.
    const Case cases[] = {
        {{}, QStringLiteral("GOMP_SPINCOUNT = '0'")},
        {{QStringLiteral("GOMP_SPINCOUNT=1234")}, QStringLiteral("GOMP_SPINCOUNT = '1234'")},
        {{QStringLiteral("OMP_WAIT_POLICY=active")}, QStringLiteral("OMP_WAIT_POLICY = 'ACTIVE'")},
    };
    for (const Case& c : cases) {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables may be set where the tests run. They are taken out so that only the row's
        // entries count.
        env.remove(QStringLiteral("OMP_WAIT_POLICY"));
        env.remove(QStringLiteral("GOMP_SPINCOUNT"));
        // GOMP_SPINCOUNT is an extension of libgomp, which lists it only in the verbose display,
        // on standard error.
        env.insert(QStringLiteral("OMP_DISPLAY_ENV"), QStringLiteral("verbose"));
        // Splits at the first '=' only: "GOMP_SPINCOUNT=1234" gives the name and "1234", and a
        // further '=' would stay in the value.
        for (const QString& entry : c.environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(CELVANE_WORKER_WAIT_PROBE), {});
        // Up to a minute, in milliseconds. It is also false when the probe couldn't be started.
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0);
        const QString shown = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_TRUE(shown.contains(c.shown)) << shown.toStdString();
        // The run time prints this heading each time it starts, so a second one would mean it had
        // already read its environment before the policy was set.
        EXPECT_EQ(shown.count(QStringLiteral("OPENMP DISPLAY ENVIRONMENT BEGIN")), 1) << "one start of the run time";
    }
}
