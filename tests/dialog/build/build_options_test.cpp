/*
 * Runs BuildOptions against real settings files and checks what it holds in memory together with
 * what ends up on disk. The tests mostly lay out folders and files first, because constructing the
 * options already reads the cut and writes missing defaults; what is added afterwards needs a
 * Load. Sections are compared by address, so a lookup by folder must give the very object that a
 * lookup by path gives. Message boxes and failing writes go through process-wide hooks, which have
 * to be put back before other code runs.
 */
#include "dialog/build/build_options.h"

#include "afx/app/winapp.h"
#include "common/file/file.h"
#include "common/product/product.h"
#include "common/property/main.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "dialog/build/cut_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

using namespace Kestrova;
using BuildTest::CutFixture;

namespace {

// Counts the boxes shown while it lives, answering OK.
struct BoxRecorder {
    BoxRecorder()
    {
        // The hook captures this and there is one hook for the process. Recorders therefore have
        // to end in the reverse order of their creation, or an outdated hook would be put back.
        previous = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~BoxRecorder() { AfxSetMessageBoxHook(previous); }
    AfxMessageBoxHook previous;
    QStringList texts;
};

QString fileName(const fos::wpath_class& p) { return p.filename().toQString(); }

} // namespace

// First checks that a cut with no settings gets a full set for each kind of cut, then that a
// missing default inherits its values from a lower take.
TEST(BuildOptions, SeedsMissingDefaultsFromTheTakeBelow)
{
    for (const bool withLine : {false, true}) {
        CutFixture f;
        f.folders({"A", "A.R1", "A.R2"}, withLine);
        // Construction alone creates the files; no Load follows before they are looked for.
        BuildOptions o(f.cut());
        EXPECT_EQ(o.latestTake(), 2u);
        EXPECT_EQ(o.hasLineImages(), withLine);
        for (const char* name : {"Build.ini", "Build.R1.ini", "Build.R2.ini"})
            EXPECT_TRUE(f.exists(QString::fromLatin1(name))) << name;
        const Property::BuildSection& initial =
            withLine ? Property::theProp.initialBuildLine : Property::theProp.initialBuildPaint;
        const auto take0 = f.read(QStringLiteral("Build.ini"));
        EXPECT_EQ(take0.effectCount(), initial.effectCount()) << "the initial set of this kind of cut";
        EXPECT_EQ(take0.effectCount(), withLine ? 2 : 1);
        EXPECT_EQ(take0.targets(), (Property::BuildSection::TargetSet{"A"}));
        // Each default claims just the folders of its own take, so the seeded copy must not keep
        // the targets of the file it came from.
        EXPECT_EQ(f.read(QStringLiteral("Build.R2.ini")).targets(), (Property::BuildSection::TargetSet{"A.R2"}));
        EXPECT_TRUE(o.HasSelectedSettings());
    }

    // Build.R1.ini is a copy of Build.ini and Build.R2.ini of Build.R1.ini;
    // a take without cel folders gets no file and is passed over.
    CutFixture f;
    f.folders({"A", "A.R1", "B.R3"});
    f.settings(QStringLiteral("Build.ini"), {"A"}, 33);
    BuildOptions o(f.cut());
    EXPECT_EQ(f.read(QStringLiteral("Build.R1.ini")).holeMax().get(), 33);
    EXPECT_FALSE(f.exists(QStringLiteral("Build.R2.ini")));
    // Take 3 finds no take 2 below it and goes on to take 1, which had its 33 from Build.ini. The
    // value thus comes down two steps across the gap.
    EXPECT_EQ(f.read(QStringLiteral("Build.R3.ini")).holeMax().get(), 33);
    EXPECT_TRUE(o.defaultPath(2).empty());
}

// Checks how a cel folder finds its settings: a named file that claims it comes first, then the
// default of its take, then the default of take 0.
TEST(BuildOptions, SectionForAFolder)
{
    CutFixture f;
    f.folders({"A", "B", "A.R2", "B.R2"});
    // Both named files claim A.R2, the second in lower case. That sets up the double claim that
    // the table below settles for Build_x.R2.ini.
    f.settings(QStringLiteral("Build_x.R2.ini"), {"A.R2"}, 11);
    f.settings(QStringLiteral("Build_y.R2.ini"), {"a.r2", "B.R2"}, 12);
    // Never loaded: a name with a full stop or a blank; Build_x.R3.ini is
    // take 3's alone, and the cut has no take 3.
    f.settings(QStringLiteral("Build_x.y.ini"), {"A"}, 13);
    f.settings(QStringLiteral("Build_a b.ini"), {"A"}, 14);
    f.settings(QStringLiteral("Build_x.R3.ini"), {"A"}, 15);
    BuildOptions o(f.cut());
    ASSERT_EQ(o.latestTake(), 2u);
    EXPECT_TRUE(o.namedPaths(0).empty());
    EXPECT_EQ(o.namedPaths(2).size(), 2u);

    const Property::BuildSection* take0 = o.FindSectionByName(o.defaultPath(0));
    const Property::BuildSection* take2 = o.FindSectionByName(o.defaultPath(2));
    const Property::BuildSection* x = o.FindSectionByName(f.file(QStringLiteral("Build_x.R2.ini")));
    const Property::BuildSection* y = o.FindSectionByName(f.file(QStringLiteral("Build_y.R2.ini")));
    ASSERT_TRUE(take0 && take2 && x && y);
    // C.R2 is not on disk, yet its suffix is enough to lead to take 2. A.R5 names a take without a
    // default and falls back to take 0, as does the empty folder.
    const struct {
        const char* folder;
        const Property::BuildSection* section;
    } cases[] = {
        {"A.R2", x}, {"a.r2", x}, // claimed twice: the first path
        {"B.R2", y}, {"A", take0}, {"A.R5", take0}, {"", take0}, {"C.R2", take2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(o.SectionFor(fos::wpath_class(c.folder)), c.section) << c.folder;
    EXPECT_EQ(o.GetSectionName(x), f.file(QStringLiteral("Build_x.R2.ini")));
    // Read separately from a file the options never loaded, so it is a section they do not hold
    // and it has no name there.
    const Property::BuildSection stray = f.read(QStringLiteral("Build_x.y.ini"));
    EXPECT_TRUE(o.GetSectionName(&stray).empty());
    EXPECT_TRUE(take2->targets().empty()) << "both take 2 folders are claimed";
    const auto map = o.MapTargetsToSections();
    EXPECT_EQ(map.at(fos::wpath_class("A.R2")), f.file(QStringLiteral("Build_x.R2.ini")));
    EXPECT_EQ(map.at(fos::wpath_class("B")), o.defaultPath(0));
    // The path is written in capitals on purpose: the lookup has to ignore case.
    EXPECT_EQ(o.TakeOf(f.file(QStringLiteral("BUILD_Y.R2.INI"))), 2u);
    EXPECT_EQ(o.DisplayName(f.file(QStringLiteral("Build_y.R2.ini"))), QStringLiteral("y"));

    // Eight workers read the loaded options at once.
    std::vector<std::thread> workers;
    // The workers only count mismatches and the check comes after the join. With seven cases this
    // makes 8 x 500 x 7 = 28000 lookups, which hold only if reading changes no shared state.
    std::atomic<int> wrong{0};
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                for (const auto& c : cases) {
                    const Property::BuildSection* s = o.SectionFor(fos::wpath_class(c.folder));
                    // The order matters: a null result differs from the expected section, so the
                    // test stops there before s is dereferenced.
                    if (s != c.section || o.GetSectionName(s).empty() || s->holeMax().get() < 0)
                        ++wrong;
                }
        });
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Follows a few settings files through their life. Each successful call returns the new path in
// its first argument, and later steps use that path, so the order of the steps is fixed.
TEST(BuildOptions, AddDuplicateRenameAndDelete)
{
    CutFixture f;
    f.folders({"A", "B", "A.R1"});
    f.settings(QStringLiteral("Build_old.ini"), {"B"});
    BuildOptions o(f.cut());
    ASSERT_EQ(o.latestTake(), 1u);

    fos::wpath_class ab, cd;
    ASSERT_TRUE(o.AddSettings(ab, QStringLiteral("Ab")));
    EXPECT_EQ(fileName(ab), QStringLiteral("Build_Ab.R1.ini"));
    EXPECT_TRUE(f.exists(QStringLiteral("Build_Ab.R1.ini")));
    // Names are compared without regard to case, so "ab" collides with Build_Ab.R1.ini even where
    // the file system would keep both.
    EXPECT_FALSE(o.AddSettings(cd, QStringLiteral("ab"))) << "the name exists, in another case";
    ASSERT_TRUE(o.AddSettings(cd, QStringLiteral("Cd")));

    // Defaults and older takes' files are never deleted or renamed; a name
    // that exists leaves both files.
    fos::wpath_class out;
    EXPECT_FALSE(o.DeleteSettings(o.defaultPath(1)));
    EXPECT_FALSE(o.DeleteSettings(o.defaultPath(0)));
    EXPECT_FALSE(o.DeleteSettings(f.file(QStringLiteral("Build_old.ini"))));
    EXPECT_FALSE(o.RenameSettings(out, QStringLiteral("x"), f.file(QStringLiteral("Build_old.ini"))));
    EXPECT_FALSE(o.RenameSettings(out, QStringLiteral("x"), o.defaultPath(1)));
    EXPECT_FALSE(o.RenameSettings(out, QStringLiteral("CD"), ab));
    EXPECT_TRUE(f.exists(QStringLiteral("Build_Ab.R1.ini")));
    EXPECT_TRUE(f.exists(QStringLiteral("Build_Cd.R1.ini")));

    // Names that would reach outside the cut folder, or that no file system
    // takes as they stand, are refused by all three.
    for (const char* bad : {"", "../x", "a/b", "a\\b", "CON", "lpt1", "a b", "a.b", "a:b", "a*", "x\x01y"}) {
        // The last name contains the control character 1: y is not a hex digit, so the escape ends
        // before it. Device names are refused in either case, as CON and lpt1 show.
        const QString name = QString::fromLatin1(bad);
        EXPECT_FALSE(o.AddSettings(out, name)) << bad;
        EXPECT_FALSE(o.DuplicateSettings(out, name, ab)) << bad;
        EXPECT_FALSE(o.RenameSettings(out, name, ab)) << bad;
    }
    // 250 letters plus the 6 of "Build_" and the 7 of ".R1.ini" make 263 bytes.
    EXPECT_FALSE(o.AddSettings(out, QString(250, u'n'))) << "a file name over 255 bytes";
    // Still just Ab and Cd: none of the refused calls left an entry behind.
    EXPECT_EQ(o.namedPaths(1).size(), 2u);

    // A rename writes the new file and trashes the old one.
    // A move of a target takes it from the default and gives it to Ab.
    Property::BuildSection::TargetSet claimed{"A.R1"};
    // The default's set is emptied before Ab receives A.R1, so the folder is not claimed by both
    // files along the way.
    ASSERT_TRUE(o.SetTargets({}, o.defaultPath(1)));
    ASSERT_TRUE(o.SetTargets(claimed, ab));
    fos::wpath_class ef;
    // From here on ab names a file that is gone; ef is the path to use.
    ASSERT_TRUE(o.RenameSettings(ef, QStringLiteral("Ef"), ab));
    EXPECT_EQ(fileName(ef), QStringLiteral("Build_Ef.R1.ini"));
    EXPECT_FALSE(f.exists(QStringLiteral("Build_Ab.R1.ini")));
    EXPECT_EQ(f.read(QStringLiteral("Build_Ef.R1.ini")).targets(), claimed);
    EXPECT_TRUE(fos::is_regular(f.root() / "data/Trash/files/Build_Ab.R1.ini"));
    EXPECT_EQ(o.SectionFor(fos::wpath_class("A.R1")), o.FindSectionByName(ef));

    // A duplicate copies the settings without the targets.
    fos::wpath_class gh;
    // The source still claims A.R1 at this point. A copy that kept its targets would claim the
    // same folder twice.
    ASSERT_TRUE(o.DuplicateSettings(gh, QStringLiteral("Gh"), ef));
    EXPECT_TRUE(o.FindSectionByName(gh)->targets().empty());

    // A read-only file is trashed after its flag is cleared, and its
    // targets go back to the take's default.
    ASSERT_TRUE(File::setReadOnly(ef, true, File::Bound::usersOwnFile()));
    ASSERT_TRUE(o.DeleteSettings(ef));
    EXPECT_FALSE(fos::exists(ef));
    EXPECT_EQ(o.FindSectionByName(o.defaultPath(1))->targets(), claimed);
    EXPECT_EQ(o.SectionFor(fos::wpath_class("A.R1")), o.FindSectionByName(o.defaultPath(1)));
    EXPECT_EQ(o.FindSectionByName(ef), nullptr);
}

// Blocks first the trash and then the write, and checks each time that file, flag and loaded
// section are as before. The same rename succeeds at the end, which shows that the earlier
// failures left nothing in its way.
TEST(BuildOptions, ARefusingTrashOrAFailedWriteChangesNothing)
{
    CutFixture f;
    f.folders({"A"});
    BuildOptions o(f.cut());
    fos::wpath_class ab;
    ASSERT_TRUE(o.AddSettings(ab, QStringLiteral("Ab")));
    // Read-only so that the delete has to clear the flag before it tries the trash, and must set
    // it again when the trash refuses.
    ASSERT_TRUE(File::setReadOnly(ab, true, File::Bound::usersOwnFile()));

    // The trash is a file: nothing can be moved into it.
    File::makeFolder(f.root() / "data", File::Bound::usersOwnFile());
    {
        // The inner block closes the file before the deletes run; only its presence under the
        // folder's name is needed.
        QFile blocker((f.root() / "data/Trash").toQString());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    fos::wpath_class out;
    EXPECT_FALSE(o.DeleteSettings(ab));
    EXPECT_TRUE(fos::is_regular(ab));
    EXPECT_TRUE(File::isReadOnly(ab)) << "the flag comes back";
    EXPECT_NE(o.FindSectionByName(ab), nullptr);
    // A rename writes the new file before it trashes the old one, so a refusing trash means the
    // new file must be taken away again.
    EXPECT_FALSE(o.RenameSettings(out, QStringLiteral("Cd"), ab));
    EXPECT_TRUE(fos::is_regular(ab));
    EXPECT_FALSE(f.exists(QStringLiteral("Build_Cd.ini"))) << "the new file is removed again";
    EXPECT_EQ(o.FindSectionByName(ab)->path(), ab);
    // Both obstacles go before the next part, so that the failing write is the only cause left.
    std::filesystem::remove((f.root() / "data/Trash").path());
    File::setReadOnly(ab, false, File::Bound::usersOwnFile());

    // A rename whose write fails keeps the old file and reports once.
    BoxRecorder boxes;
    // Throws just before a settings file is committed. The hook acts on every such write in the
    // process, so it is cleared straight after the one call it is meant for.
    Property::detail::setBeforeCommitHook([](const std::filesystem::path&) { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(o.RenameSettings(out, QStringLiteral("Cd"), ab));
    Property::detail::setBeforeCommitHook(nullptr);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(fos::is_regular(ab));
    EXPECT_FALSE(f.exists(QStringLiteral("Build_Cd.ini")));
    EXPECT_EQ(o.FindSectionByName(ab)->path(), ab);
    EXPECT_TRUE(o.RenameSettings(out, QStringLiteral("Cd"), ab)) << "and works once the disk takes it";
}

// Pairs of file versions around the program's own are tried: the text follows the lowest of them,
// and a second report stays silent.
TEST(BuildOptions, ReportsOtherVersionsOnce)
{
    const std::int32_t own = key_Celvane_CodeVersionInt;
    const QString old = LoadStringToWstr(5200) + LoadStringToWstr(12304);
    // With an empty string table all expected texts would be empty and the comparisons below would
    // prove nothing.
    ASSERT_FALSE(LoadStringToWstr(5200).isEmpty());
    const struct {
        std::int32_t first, second;
        QString text;
    } cases[] = {
        {own - 1, own + 5, old}, // the lowest decides
        {own + 1, own + 2, LoadStringToWstr(5202)},
        {own, own, QString()},
    };
    for (const auto& c : cases) {
        CutFixture f;
        f.folders({"A", "A.R1"});
        f.settings(QStringLiteral("Build.ini"), {"A"}, 8, c.first);
        f.settings(QStringLiteral("Build.R1.ini"), {"A.R1"}, 8, c.second);
        BuildOptions o(f.cut());
        // The flag is set by loading and cleared by the first report, so it has to be read before
        // ReportSettingsVersions is called.
        EXPECT_EQ(o.SettingsVersionDiffers(), !c.text.isEmpty());
        BoxRecorder boxes;
        o.ReportSettingsVersions();
        o.ReportSettingsVersions();
        EXPECT_EQ(boxes.texts, c.text.isEmpty() ? QStringList() : QStringList{c.text}) << c.first;
        EXPECT_FALSE(o.SettingsVersionDiffers());
    }
    // The rule over versions this program cannot reach yet.
    EXPECT_EQ(settingsVersionNotice(14999, 16000), old);
    // The limit is exact: against 16000, a version of 14999 still gets the older text, while 15000
    // gets string 5201.
    EXPECT_EQ(settingsVersionNotice(15000, 16000), LoadStringToWstr(5201));
    EXPECT_EQ(settingsVersionNotice(16001, 16000), LoadStringToWstr(5202));
    EXPECT_TRUE(settingsVersionNotice(16000, 16000).isEmpty());
}

// Without a usable cut the options stay empty and answer null or false instead of failing.
TEST(BuildOptions, EmptyWhenNoCut)
{
    CutFixture f;
    BuildOptions none(f.root() / "missing");
    EXPECT_FALSE(none.HasSelectedSettings());
    EXPECT_EQ(none.SectionFor(fos::wpath_class("A")), nullptr);
    fos::wpath_class out;
    EXPECT_FALSE(none.AddSettings(out, QStringLiteral("x")));
    CutPath frameCut;
    // The options keep looking at frameCut, so it has to outlive them. A new folder set in it
    // takes effect with the next Load, with no new object needed.
    BuildOptions frame(frameCut);
    EXPECT_FALSE(frame.HasSelectedSettings());
    ASSERT_TRUE(frameCut.setDir(f.cut()));
    f.folders({"A"});
    frame.Load();
    EXPECT_TRUE(frame.HasSelectedSettings()) << "bound to the frame's cut, it follows it";
}
