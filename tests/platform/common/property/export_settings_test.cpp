// Export::Settings: its file, the mode switches that keep a mode the
// format can write, the styles, the background list and the output folder.
#include "common/property/export_settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;
using Export::Settings;

namespace {

// Positions in the format list. Among these psd is the one with layers, which the multi and
// material modes need.
constexpr std::int32_t png = 0, tiff = 1, psd = 4;

} // namespace

TEST(ExportSettings, MissingFileGivesUsableSettingsAndAWrittenFileReadsBack)
{
    QTemporaryDir dir;
    const fos::wpath_class ini(dir.filePath(QStringLiteral("Export.ini")));
    Settings fresh(ini);
    // false tells that there was no file to read; the settings are usable all the same, and the
    // output folder is the one the INI file would lie in.
    EXPECT_FALSE(fresh.readSettings());
    EXPECT_EQ(fresh.dir(), fos::wpath_class(dir.path()));
    EXPECT_EQ(fresh.mode(), Settings::Alpha32);
    EXPECT_EQ(fresh.format().ext, QStringLiteral("png"));
    EXPECT_EQ(fresh.style(), (Image::SaveStyle{0, 0, 0}));
    EXPECT_EQ(fresh.curBgName(), QStringLiteral("白"));

    // The format is chosen before the mode, because a multi mode holds only with a format that has
    // layers.
    fresh.setIndex(psd);
    fresh.setMode(Settings::MultiColorFill);
    fresh.setInvertAlpha(true);
    fresh.setUpdateAll(true);
    fresh.setBgKey(SIMD::Bgr24u::fromRgb(1, 2, 3));
    // The name belongs to the colour, so the background key set just before is now shown as 紺. The
    // list then has two entries, this one and the white it starts with.
    fresh.insertBgKey(SIMD::Bgr24u::fromRgb(1, 2, 3), QStringLiteral("紺"));
    fresh.setExportPath(QStringLiteral("out"));
    fresh.appendExportPathHistory();
    fresh.writeSettings();

    Settings back(ini);
    EXPECT_TRUE(back.readSettings());
    EXPECT_EQ(back.mode(), Settings::MultiColorFill);
    EXPECT_EQ(back.index(), psd);
    EXPECT_TRUE(back.isInvertAlpha());
    EXPECT_TRUE(back.isUpdateAll());
    EXPECT_EQ(back.curBgName(), QStringLiteral("紺"));
    EXPECT_EQ(back.bgKeys().size(), 2u);
    // The export path is stored as the relative text and joined to the folder of the INI file when
    // it is asked for.
    EXPECT_EQ(back.exportFullPath(), fos::wpath_class(dir.filePath(QStringLiteral("out"))));
    EXPECT_EQ(back.exportPathHistory(), std::vector<QString>{QStringLiteral("out")});
}

TEST(ExportSettings, SwitchesLeaveAModeThatAgreesWithThemAndTheFormat)
{
    struct Case {
        const char* what;
        std::int32_t format;
        Settings::Mode start;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*act)(Settings&);
        Settings::Mode expected;
    };
    const Case cases[] = {
        {"multi on over white", psd, Settings::WhiteKey, [](Settings& s) { s.setMulti(true); },
         Settings::MultiWhiteKey},
        {"multi on over colour", psd, Settings::ColorFill, [](Settings& s) { s.setMulti(true); },
         Settings::MultiColorFill},
        {"multi on from a mask mode", psd, Settings::MaskOnly, [](Settings& s) { s.setMulti(true); },
         Settings::MultiAlpha32},
        {"multi off", psd, Settings::MultiColorFill, [](Settings& s) { s.setMulti(false); }, Settings::ColorFill},
        {"material off", psd, Settings::Material, [](Settings& s) { s.setMaterial(false); }, Settings::Alpha32},
        {"multi needs layers", png, Settings::WhiteKey, [](Settings& s) { s.setMulti(true); }, Settings::WhiteKey},
        {"a format without layers ends multi", psd, Settings::MultiWhiteKey, [](Settings& s) { s.setIndex(tiff); },
         Settings::WhiteKey},
        {"a format without layers ends material", psd, Settings::Material, [](Settings& s) { s.setIndex(png); },
         Settings::Alpha32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither read nor written in this test; the modes are worked out in memory.
        Settings s(fos::wpath_class("/nowhere/Export.ini"));
        // The format comes first so that the start mode is allowed. The action then runs on a
        // state that agrees with itself, and what it leaves is the result of that one switch.
        s.setIndex(c.format);
        s.setMode(c.start);
        c.act(s);
        EXPECT_EQ(s.mode(), c.expected);
        // Counts on the multi modes lying side by side in the enum, from MultiAlpha32 to
        // MultiColorFill. A mode placed between them would count as multi here.
        EXPECT_EQ(s.isMulti(), c.expected >= Settings::MultiAlpha32 && c.expected <= Settings::MultiColorFill);
    }
}

TEST(ExportSettings, StylesFollowModeAndChoicesAndIndexesOutsideTheirListsReadAsDefault)
{
    Settings s(fos::wpath_class("/nowhere/Export.ini"));
    s.setIndex(tiff);
    s.setEncodeTypeIndex(2);
    s.setCompressionIndex(1);
    s.setMode(Settings::ColorAndMask);
    // The encode and compression choices go into the colour image. The mask is a second image of 8
    // bits that ignores them, as the next line shows.
    EXPECT_EQ(s.style(), (Image::SaveStyle{24, 9, 1}));
    EXPECT_EQ(s.alphaStyle(), (Image::SaveStyle{8, 0, 0}));
    s.setMode(Settings::MaskOnly);
    EXPECT_EQ(s.style().bits, 8);
    // BMP knows one encode and one compression type.
    s.setIndex(2);
    // The chosen index 2 lies outside the single entry that BMP has, so it reads as 0 and can't
    // reach past the list.
    EXPECT_EQ(s.encodeTypeIndex(), 0);
    // The mode is still MaskOnly, which keeps the image at 8 bits in the new format as well.
    EXPECT_EQ(s.style(), (Image::SaveStyle{8, 0, 0}));
    EXPECT_TRUE(s.canInvertAlpha());
    s.setMode(Settings::WhiteKey);
    // Whether the alpha can be inverted depends on the mode: possible for the mask, not over a
    // white key.
    EXPECT_FALSE(s.canInvertAlpha());
}

TEST(ExportSettings, BackgroundListAndPathHistory)
{
    Settings s(fos::wpath_class("/cut/Export.ini"));
    // Removes the white entry that new settings start with, so the map below holds the inserted
    // colours alone.
    s.clearBgKeys();
    s.insertBgKey(SIMD::Bgr24u(0x0000FF), QStringLiteral("赤"));
    s.insertBgKey(SIMD::Bgr24u(0xFF0000), QStringLiteral("青"));
    // The same colour a second time replaces the name: 0x0000FF turns from 赤 to 朱 and the list
    // stays at two entries.
    s.insertBgKey(SIMD::Bgr24u(0x0000FF), QStringLiteral("朱"));
    EXPECT_EQ(s.bgKeysMap(),
              (std::map<std::uint32_t, QString>{{0x0000FF, QStringLiteral("朱")}, {0xFF0000, QStringLiteral("青")}}));
    s.eraseBgKey(SIMD::Bgr24u(0x0000FF));
    EXPECT_EQ(s.bgNames(), std::vector<QString>{QStringLiteral("青")});
    s.setBgKey(SIMD::Bgr24u(0x123456));
    // A background colour need not be in the list; it then has no name.
    EXPECT_TRUE(s.curBgName().isEmpty());

    for (int i = 0; i < 12; ++i) {
        s.setExportPath(QStringLiteral("out%1").arg(i));
        s.appendExportPathHistory();
    }
    // Using an earlier path again moves it to the front. The two checks after the length rule out
    // a second copy and an entry left in its old place.
    s.setExportPath(QStringLiteral("out5"));
    s.appendExportPathHistory();
    ASSERT_EQ(s.exportPathHistory().size(), Settings::historyLength);
    EXPECT_EQ(s.exportPathHistory()[0], QStringLiteral("out5"));
    EXPECT_EQ(std::count(s.exportPathHistory().begin(), s.exportPathHistory().end(), QStringLiteral("out5")), 1);

    // An absolute path is taken as it stands and not joined to /cut.
    s.setExportPath(QStringLiteral("/abs/elsewhere"));
    EXPECT_EQ(s.exportFullPath(), fos::wpath_class("/abs/elsewhere"));
    s.setExportPath(QString());
    EXPECT_EQ(s.exportFullPath(), fos::wpath_class("/cut"));
}
