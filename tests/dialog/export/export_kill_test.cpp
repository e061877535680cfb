// An export run killed at random moments: under every output name there is
// nothing, or the whole file a complete run writes.
#include "export_fixture.h"

#include "support/killed_run.h"

#include <random>

using namespace ExportTest;
using Export::Settings;

namespace {

// A child process first exports a cut undisturbed, which gives the complete set of files and the
// time the run takes. Further children repeat the export and are killed after a random delay
// within that time. What they leave is compared with the complete set, so a half-written file
// under an output name fails the test.
constexpr std::int32_t psd = 4;

// Exports cut args[0] in mode args[1], format args[2].
CELVANE_CHILD_JOB(ExportUntilKilled)
{
    Settings settings(fos::wpath_class(QString::fromStdString(args.at(0))) / "Export.ini");
    settings.setIndex(std::stoi(args.at(2)));
    settings.setMode(Settings::Mode(std::stoi(args.at(1))));
    KilledRun::begin(args);
    const RunResult r = runExport(settings);
    // The exit code tells the parent whether the export had errors; a run that ends before its
    // kill must give 0.
    return r.errors.empty() ? 0 : 1;
}

TEST(ExportKill, AKilledRunLeavesWholeFilesOrNone)
{
    struct Case {
        Settings::Mode mode;
        std::int32_t format;
    };
    std::mt19937 random(std::random_device{}());
    int kills = 0;
    for (const Case c :
         {Case{Settings::Alpha32, 0}, Case{Settings::MultiAlpha32, psd}, Case{Settings::Material, psd}}) {
        SCOPED_TRACE(int(c.mode));
        ExportCut cut;
        for (int i = 1; i <= 12; ++i) {
            cut.cel("A", QString::asprintf("a%03d.tif", i).toLatin1().constData(), 320, 240);
            cut.cel("B", QString::asprintf("b%03d.tif", i).toLatin1().constData(), 320, 240);
        }
        const QString folder = cut.cut().toQString();
        const ChildJob::Args args{folder.toStdString(), std::to_string(int(c.mode)), std::to_string(c.format)};
        const auto before = KilledRun::filesUnder(folder);
        std::chrono::microseconds span{};
        ASSERT_EQ(KilledRun::run("ExportUntilKilled", args, std::nullopt, &span), 0);
        const auto whole = KilledRun::written(folder, before);
        ASSERT_FALSE(whole.empty());
        int caseKills = 0;
        // Three cases with 7 kills each make 21, and the final check asks for 20. The limit of 60
        // rounds ends the loop when runs keep finishing before their kill.
        for (int round = 0; caseKills < 7 && round < 60; ++round) {
            // Clears the last round's outputs, which would otherwise pass as this round's.
            KilledRun::removeAllBut(folder, before);
            const auto delay =
                std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, span.count())(random));
            const int status = KilledRun::run("ExportUntilKilled", args, delay);
            // 128 plus the signal number, 137 for SIGKILL, marks a killed child.
            if (status == 128 + SIGKILL)
                ++caseKills;
            else
                ASSERT_EQ(status, 0);
            KilledRun::expectWholeOrAbsent(KilledRun::written(folder, before), whole, "round " + std::to_string(round));
        }
        kills += caseKills;
    }
    RecordProperty("kills", kills);
    EXPECT_GE(kills, 20);
}

} // namespace
