/*
 * Checks that a PalettePanelSection keeps its tabs, active tab index and mode settings through a
 * settings file, including paths relative to a folder, damaged tab states and names in bytes that
 * are not UTF-8. The usual path is to fill a section, save it through a writing SettingsStoreINI
 * in a temporary folder, load it through a reading one and ask get() for the tabs. Where the
 * stored text itself matters, a test writes or reads the keys directly. The folder given to
 * setFolder() decides how a path is turned between its stored and its absolute form.
 */
#include "common/property/palette_panel.h"

#include "common/property/settings_store_ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Kestrova;
using namespace Kestrova::Property;

namespace {

// Sections and stores share this name, so keys set directly in a store under it are the ones the
// section's load() looks for.
const QString s_name = QStringLiteral("Celvane/PalettePanel1");

TEST(PalettePanelSection, TabsAndActiveIndexRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fos::wpath_class file = fos::wpath_class(dir.path()) / fos::wpath_class("Palette.ini");
    PalettePanelSection out(s_name);
    EXPECT_EQ(out.activeTab(), -1) << "no tab active at first";
    EXPECT_EQ(out.defaultValues(), (PaletteTabValues{0, 1, 100, 100, 100, 0, 0}));
    out.add(fos::wpath_class(QStringLiteral("/p/Shadow.kpl")), {1, 2, 20, 55, 100, 3, 17});
    // A tab state is stored as comma separated text, so this name shows that a path with a comma
    // and a space is kept whole.
    out.add(fos::wpath_class(QStringLiteral("/p/A, B.csv")), {0, 0, 100, 100, 100, 0, 0});
    out.setActiveTab(1);
    out.tabLabelMode.set(-3);
    {
        // The writing store has a block of its own, so it is gone before a reading store opens the
        // same file.
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(out.save(store));
        store.flush();
    }
    PalettePanelSection in(s_name);
    {
        const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
        ASSERT_TRUE(in.load(store));
    }
    ASSERT_EQ(in.size(), 2);
    EXPECT_EQ(in.activeTab(), 1);
    EXPECT_EQ(in.tabLabelMode.get(), -3);
    fos::wpath_class path;
    PaletteTabValues values{};
    ASSERT_TRUE(in.get(0, path, values));
    EXPECT_EQ(path, fos::wpath_class(QStringLiteral("/p/Shadow.kpl")));
    EXPECT_EQ(values, (PaletteTabValues{1, 2, 20, 55, 100, 3, 17}));
    ASSERT_TRUE(in.get(1, path, values));
    EXPECT_EQ(path, fos::wpath_class(QStringLiteral("/p/A, B.csv")));
    // Valid indexes run from 0 to size() - 1. With two tabs both 2 and -1 make get() return false,
    // so a caller must test the result before using path and values.
    EXPECT_FALSE(in.get(2, path, values));
    EXPECT_FALSE(in.get(-1, path, values));
    in.clear();
    EXPECT_EQ(in.size(), 0);
}

TEST(PalettePanelSection, DamagedStatesAndLimits)
{
    PalettePanelSection s(s_name);
    s.defaultViewMode.set(7);
    EXPECT_EQ(s.defaultViewMode.get(), 2) << "brought into its limits";
    s.tabLabelMode.set(-1000);
    // -1000 ends at the lower limit, which lies at -3 or below, since the round trip test gets -3
    // back unchanged.
    EXPECT_EQ(s.tabLabelMode.get(), s.tabLabelMode.minimum());
    s.setActiveTab(-5);
    EXPECT_EQ(s.activeTab(), -1);
    // States that are not seven integers fall back to the defaults' state.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fos::wpath_class file = fos::wpath_class(dir.path()) / fos::wpath_class("Palette.ini");
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        store.setValue(s_name, QStringLiteral("tabPath.size"), QStringLiteral("3"));
        store.setValue(s_name, QStringLiteral("tabPath.0"), QStringLiteral("/a.kpl"));
        store.setValue(s_name, QStringLiteral("tabPath.1"), QStringLiteral("/b.kpl"));
        store.setValue(s_name, QStringLiteral("tabPath.2"), QStringLiteral("/c.kpl"));
        // Three paths but two states: tab 0 has three numbers, tab 1 has seven fields of which one
        // is no number, and tab 2 has no state at all. A bad state costs a tab its values but not
        // its path, so three tabs are still loaded.
        store.setValue(s_name, QStringLiteral("tabState.size"), QStringLiteral("2"));
        store.setValue(s_name, QStringLiteral("tabState.0"), QStringLiteral("1,2,3"));
        store.setValue(s_name, QStringLiteral("tabState.1"), QStringLiteral("1,2,x,4,5,6,7"));
        store.flush();
    }
    const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
    ASSERT_TRUE(s.load(store));
    fos::wpath_class path;
    PaletteTabValues values{};
    for (std::int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.get(i, path, values));
        EXPECT_EQ(values, s.defaultValues()) << i;
    }
}

// With a folder, a path inside it is stored relative to it and read back
// against the folder of the day; others stay as given, and an absolute
// path (older files) reads as it is.
TEST(PalettePanelSection, PathsInsideTheFolderAreStoredRelativeToIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fos::wpath_class file = fos::wpath_class(dir.path()) / fos::wpath_class("Cut.ini");
    struct Case {
        const char* added;
        const char* stored;
        const char* readInMoved; // read with the folder at /moved/cut
    };
    // The second case is reduced to /c/cut/sub/B.csv; taking off /c/cut/ leaves sub/B.csv, which
    // becomes /moved/cut/sub/B.csv under the new folder. In the third, /c/cut2/Near.kpl begins
    // with the characters of /c/cut, so a match has to end at a path separator.
    const Case cases[] = {
        {"/c/cut/Own.kpl", "Own.kpl", "/moved/cut/Own.kpl"},
        {"/c/cut/pal/../sub/B.csv", "sub/B.csv", "/moved/cut/sub/B.csv"},
        {"/c/cut2/Near.kpl", "/c/cut2/Near.kpl", "/c/cut2/Near.kpl"}, // a sibling that shares the prefix
        {"/c/Shared.kpl", "/c/Shared.kpl", "/c/Shared.kpl"},
        {"/c/cut", "/c/cut", "/c/cut"}, // the folder itself is no file inside it
    };
    PalettePanelSection out(s_name);
    out.setFolder(fos::wpath_class(QStringLiteral("/c/cut")));
    for (const Case& c : cases)
        out.add(fos::wpath_class(QString::fromUtf8(c.added)), out.defaultValues());
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(out.save(store));
        store.flush();
    }
    const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
    // No folder is set here, so get() hands out the stored text as it is and the relative form
    // becomes visible.
    PalettePanelSection in(s_name);
    ASSERT_TRUE(in.load(store));
    // The loop below uses i for both tabs and cases, so the two counts have to agree first.
    ASSERT_EQ(in.size(), std::int32_t(std::size(cases)));
    PalettePanelSection moved(s_name);
    moved.setFolder(fos::wpath_class(QStringLiteral("/moved/cut")));
    ASSERT_TRUE(moved.load(store));
    for (std::int32_t i = 0; i < in.size(); ++i) {
        const Case& c = cases[i];
        fos::wpath_class path;
        PaletteTabValues values{};
        ASSERT_TRUE(in.get(i, path, values));
        EXPECT_EQ(path.toQString(), QString::fromUtf8(c.stored)) << c.added << ": stored";
        ASSERT_TRUE(moved.get(i, path, values));
        EXPECT_EQ(path.toQString(), QString::fromUtf8(c.readInMoved)) << c.added << ": read";
    }
}

} // namespace

namespace {

// A relative entry that climbs out of the folder (written by hand or by
// another tool) reads as a plain absolute path, and is written back as it
// was read, relative.
TEST(PalettePanelSection, AStoredPathClimbingOutOfTheFolderStaysRelative)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fos::wpath_class file = fos::wpath_class(dir.path()) / fos::wpath_class("Cut.ini");
    struct Case {
        const char* stored;
        const char* read; // with the folder at /c/cut
        const char* storedAgain;
    };
    // For ./../../P.csv the climbs from /c/cut lead to /c and then to /, which gives /P.csv; the
    // way back needs two climbs again, so ../../P.csv is stored, without the leading dot. In
    // sub/../Own.kpl the detour cancels out.
    const Case cases[] = {
        {"../shared/P.kpl", "/c/shared/P.kpl", "../shared/P.kpl"},
        {"./../../P.csv", "/P.csv", "../../P.csv"},
        {"sub/../Own.kpl", "/c/cut/Own.kpl", "Own.kpl"},
        {"/c/x/../Abs.kpl", "/c/x/../Abs.kpl", "/c/x/../Abs.kpl"}, // absolute entries stay as given
    };
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        store.setValue(s_name, QStringLiteral("tabPath.size"), QString::number(std::size(cases)));
        for (std::size_t i = 0; i < std::size(cases); ++i)
            store.setValue(s_name, QStringLiteral("tabPath.%1").arg(i), QString::fromUtf8(cases[i].stored));
        store.flush();
    }
    PalettePanelSection section(s_name);
    section.setFolder(fos::wpath_class(QStringLiteral("/c/cut")));
    {
        const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
        ASSERT_TRUE(section.load(store));
    }
    std::vector<fos::wpath_class> read;
    for (std::int32_t i = 0; i < section.size(); ++i) {
        fos::wpath_class path;
        PaletteTabValues values{};
        ASSERT_TRUE(section.get(i, path, values));
        EXPECT_EQ(path.toQString(), QString::fromUtf8(cases[i].read)) << cases[i].stored;
        read.push_back(path);
    }
    // Stored again as the tab window stores its tabs.
    section.clear();
    // The test above stores an added absolute path outside the folder as absolute, but here
    // /c/shared/P.kpl has to go back to ../shared/P.kpl. So the paths that get() gave go into the
    // same section that loaded them, and their relative origin must outlast clear().
    for (const fos::wpath_class& path : read)
        section.add(path, section.defaultValues());
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(section.save(store));
        store.flush();
    }
    const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
    // The raw keys are compared, since get() would resolve them against the folder and hide
    // whether they are relative.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store.value(s_name, QStringLiteral("tabPath.%1").arg(i)).value_or(QString()),
                  QString::fromUtf8(cases[i].storedAgain))
            << cases[i].stored;
}

// A stored name in bytes that are no UTF-8 (the file written elsewhere, or
// by hand) reads as those bytes and is stored back so that it reads as the
// same bytes again: in an otherwise plain file, and in one of UTF-8 names;
// the highest bytes, and the lowest byte that is escaped.
TEST(PalettePanelSection, ANameInBytesThatAreNoUtf8KeepsItsBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Cut.ini"));
    // The bytes FF and FE occur nowhere in valid UTF-8, and 80 is a continuation byte that cannot
    // follow an ASCII letter, so neither name decodes as UTF-8.
    const QByteArray high("bad\xff\xfe.tolmi_palette");
    const QByteArray low("low\x80.tolmi_palette");
    const QByteArray japanese = QStringLiteral("パレット.kpl").toUtf8();
    const std::pair<QByteArray, QByteArray> cases[] = {
        {high, "plain.kpl"}, {high, japanese}, {low, "plain.kpl"}, {low, japanese}};
    for (const auto& [name, other] : cases) {
        SCOPED_TRACE(name.toHex().toStdString() + " beside " + other.toStdString());
        {
            // Written as raw bytes, because a QString passed to setValue() could not hold the bad
            // bytes as they are.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[" + s_name.toUtf8() + "]\r\ntabPath.0=" + name + "\r\ntabPath.1=" + other +
                    "\r\ntabPath.size=2\r\n[Cut]\r\nname=A\r\n");
        }
        // A failed ASSERT returns without a value, so the lambda returns void and hands its result
        // out through a parameter. It leaves the lambda, not the test.
        const auto readBack = [&](std::vector<std::string>& paths) {
            PalettePanelSection section(s_name);
            section.setFolder(fos::wpath_class(dir.path()));
            const SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Read, s_name);
            ASSERT_TRUE(section.load(store));
            paths.clear();
            for (std::int32_t i = 0; i < section.size(); ++i) {
                fos::wpath_class path;
                PaletteTabValues values{};
                ASSERT_TRUE(section.get(i, path, values));
                // On POSIX systems string() gives the path's own bytes without conversion, so
                // bytes are compared and not decoded text.
                paths.push_back(path.path().string());
            }
        };
        const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
        const std::vector<std::string> expected{folder + name.toStdString(), folder + other.toStdString()};
        std::vector<std::string> paths;
        readBack(paths);
        EXPECT_EQ(paths, expected);
        // Stored again as the tab window stores its tabs, then read.
        {
            // A new section is used, so nothing is left over from the load: the path object alone
            // has to carry the bytes.
            PalettePanelSection section(s_name);
            section.setFolder(fos::wpath_class(dir.path()));
            for (const std::string& path : paths)
                section.add(fos::wpath_class(std::filesystem::path(path)), section.defaultValues());
            SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Write, s_name,
                                   Kestrova::File::Bound::usersOwnFile());
            ASSERT_TRUE(section.save(store));
            store.flush();
        }
        readBack(paths);
        EXPECT_EQ(paths, expected) << "the bytes survive the round trip";
    }
}

} // namespace
