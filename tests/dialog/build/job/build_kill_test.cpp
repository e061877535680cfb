// A build run killed at random moments: under every output name there is
// nothing, or the whole file a complete run writes.
#include "../../other/job_test_support.h"

#include "support/killed_run.h"

#include "common/cut/cell_data.h"
#include "common/file/file.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"

#include <QTemporaryDir>

#include <random>

using namespace Kestrova;
using namespace JobTest;

namespace {

// Builds every cel of cut args[0], unattended.
CELVANE_CHILD_JOB(BuildUntilKilled)
{
    Property::theProp.mainSection.reset();
    // Any message box is answered IDNO at once, since nobody attends this run and an open box
    // would hold it.
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDNO; });
    Property::theProp.mainSection.batchThreadCount.set(2);
    const std::vector<int> processors = someProcessors(3);
    setProcessorSource([processors] { return processors; });
    const fos::wpath_class cut(QString::fromStdString(args.at(0)));
    BuildOptions options(cut);
    options.Load();
    CellData cels(cut);
    // Status 2 sets a failed cel listing apart from 1, a build that did not end in IDOK or wrote
    // an error log.
    if (!cels.addAll())
        return 2;
    BuildMsgDlg job(cels, options, true, nullHwnd);
    KilledRun::begin(args);
    return runOnClock(job) == IDOK && !job.errorLogWritten() ? 0 : 1;
}

TEST(BuildKill, AKilledRunLeavesWholeFilesOrNone)
{
    QTemporaryDir dir;
    const fos::wpath_class cut = fos::wpath_class(dir.path()) / "cut";
    for (const char* folder : {"A", "B", "C"})
        for (int i = 1; i <= 10; ++i) {
            // Adding 32 lowers the ASCII letter: folder A with i = 1 gives a001.png.
            const fos::wpath_class path =
                cut / "_Paint" / folder / fos::wpath_class(QString::asprintf("%c%03d.png", folder[0] + 32, i));
            File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
            QImage img(640, 480, QImage::Format_RGB888);
            img.fill(Qt::white);
            // The left edge moves with i, so the ten images of a folder differ from each other.
            for (int y = 40; y < 440; ++y)
                for (int x = 40 + i; x < 600; ++x)
                    img.setPixel(x, y, (x / 16 + y / 16) % 2 ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
            ASSERT_TRUE(img.save(path.toQString(), "PNG"));
        }
    const QString folder = cut.toQString();
    // Taken before the first build, so the paint images count as input and outlast the removal at
    // the start of each round.
    const auto before = KilledRun::filesUnder(folder);
    std::chrono::microseconds span{};
    // The run without a delay gives both the reference files and the time span from which the kill
    // moments are drawn.
    ASSERT_EQ(KilledRun::run("BuildUntilKilled", {folder.toStdString()}, std::nullopt, &span), 0);
    const auto whole = KilledRun::written(folder, before);
    // 3 folders of 10 cels make 30; other files written by the run may add to that.
    ASSERT_GE(whole.size(), 30u);
    std::mt19937 random(std::random_device{}());
    int kills = 0;
    for (int round = 0; kills < 20 && round < 80; ++round) {
        KilledRun::removeAllBut(folder, before);
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, span.count())(random));
        const int status = KilledRun::run("BuildUntilKilled", {folder.toStdString()}, delay);
        // SIGKILL is 9, so a killed run reports 137. A run that finished before its delay must
        // return 0; it is checked too but does not count as a kill.
        if (status == 128 + SIGKILL)
            ++kills;
        else
            ASSERT_EQ(status, 0);
        KilledRun::expectWholeOrAbsent(KilledRun::written(folder, before), whole, "round " + std::to_string(round));
    }
    RecordProperty("kills", kills);
    // Fails when 80 rounds were used up before 20 kills landed.
    EXPECT_GE(kills, 20);
}

} // namespace
