// The export dialog's rules over real settings: radio states per switch and
// mode, format texts, the colour-key menu, the key list rebuilt from arrays,
// the path history entries and the refused path characters.
#include "dialog/export/export_dlg_model.h"

#include "common/strings/string_table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Kestrova;
using Mode = Export::Settings::Mode;

struct ModelFixture : ::testing::Test {
    // The order of these members matters: settings takes its path from dir, and model works on
    // settings itself, so a change made to settings shows in the model's next answer.
    QTemporaryDir dir;
    Export::Settings settings{fos::wpath_class(dir.path()) / "Export.ini"};
    ExportDlgModel model{settings};

    // Leaves settings on the first format that can hold layers, which the tests of the multi
    // switch need. FAIL returns from this helper and not from the test.
    void psd()
    {
        for (std::int32_t i = 0; i < std::int32_t(Export::Settings::formats().size()); ++i) {
            settings.setIndex(i);
            if (settings.canMulti())
                return;
        }
        FAIL() << "no format holds layers";
    }
};

std::string pattern(const std::array<ExportDlgModel::Radio, 5>& radios)
{
    std::string s;
    // Disabled wins over checked, so a radio that is both shows as '-'.
    for (const auto& r : radios)
        s += !r.enabled ? '-' : r.checked ? 'X' : 'o';
    return s;
}

TEST_F(ModelFixture, RadioRulesFollowTheSwitchesAndTheMode)
{
    psd();
    // In the multi rows the second and fifth radio are disabled. A mode that belonged to one of
    // them, ColorAndMask or MaskOnly, falls back to MultiAlpha32 and the first radio, while
    // WhiteKey and ColorFill keep their place. With material on, just the first radio is left.
    struct Case {
        Mode mode;
        bool multi, material;
        const char* radios; // 1792 1793 1794 1795 1800: '-' disabled, 'X' checked
        Mode after;
    } const cases[] = {
        {Mode::Alpha32, false, false, "Xoooo", Mode::Alpha32},
        {Mode::ColorAndMask, false, false, "oXooo", Mode::ColorAndMask},
        {Mode::WhiteKey, false, false, "ooXoo", Mode::WhiteKey},
        {Mode::ColorFill, false, false, "oooXo", Mode::ColorFill},
        {Mode::MaskOnly, false, false, "ooooX", Mode::MaskOnly},
        {Mode::ColorAndMask, true, false, "X-oo-", Mode::MultiAlpha32},
        {Mode::MaskOnly, true, false, "X-oo-", Mode::MultiAlpha32},
        {Mode::WhiteKey, true, false, "o-Xo-", Mode::MultiWhiteKey},
        {Mode::ColorFill, true, false, "o-oX-", Mode::MultiColorFill},
        {Mode::WhiteKey, false, true, "X----", Mode::Material},
    };
    for (const auto& c : cases) {
        // Both switches go off before the mode is set, so nothing of the previous case remains.
        // The switch under test comes last, because it is what turns mode into after.
        settings.setMulti(false);
        settings.setMaterial(false);
        settings.setMode(c.mode);
        if (c.multi)
            settings.setMulti(true);
        if (c.material)
            settings.setMaterial(true);
        EXPECT_EQ(settings.mode(), c.after) << int(c.mode);
        EXPECT_EQ(pattern(model.radios()), c.radios) << int(c.mode) << c.multi << c.material;
    }
}

TEST_F(ModelFixture, RadioClicksSetTheOfferedModeOnly)
{
    psd();
    settings.setMulti(true);
    // The index is the column of the pattern above, not the control's number: 1 and 4 are the
    // radios disabled under multi, and 3 is ColorFill, which multi turns into MultiColorFill.
    EXPECT_FALSE(model.selectRadio(1));
    EXPECT_FALSE(model.selectRadio(4));
    EXPECT_TRUE(model.selectRadio(3));
    EXPECT_EQ(settings.mode(), Mode::MultiColorFill);
    settings.setMulti(false);
    settings.setMaterial(true);
    EXPECT_TRUE(model.selectRadio(0));
    EXPECT_EQ(settings.mode(), Mode::Material);
}

TEST_F(ModelFixture, FormatTextsArePrefixedInTheColourAndMaskModeOnly)
{
    settings.setMode(Mode::ColorAndMask);
    EXPECT_TRUE(model.showsAlphaFormats());
    EXPECT_FALSE(model.showsColorKeys());
    for (const QString& t : model.formatTexts(false))
        EXPECT_TRUE(t.startsWith(QStringLiteral("24bit "))) << t.toStdString();
    for (const QString& t : model.formatTexts(true))
        EXPECT_TRUE(t.startsWith(QStringLiteral(" 8bit "))) << t.toStdString();
    settings.setMode(Mode::ColorFill);
    EXPECT_FALSE(model.showsAlphaFormats());
    EXPECT_TRUE(model.showsColorKeys());
    EXPECT_EQ(model.formatTexts(false).front(), Export::Settings::formats().front().txt);
}

TEST_F(ModelFixture, KeyMenuAndCurrentKey)
{
    settings.clearBgKeys();
    settings.setBgKey(SIMD::Bgr24u(ExportDlgModel::white));
    EXPECT_FALSE(model.canEditKey());
    // The count left by clearBgKeys() is read, not assumed, and the expected answer is derived
    // from it: a reset needs at least two keys.
    const std::size_t before = settings.bgKeys().size();
    EXPECT_EQ(model.canResetKeys(), before >= 2);
    settings.insertBgKey(SIMD::Bgr24u(0x123456u), QStringLiteral("a"));
    settings.insertBgKey(SIMD::Bgr24u(0x0000FFu), QStringLiteral("b"));
    EXPECT_TRUE(model.canResetKeys());
    settings.setBgKey(SIMD::Bgr24u(0x654321u)); // not in the list
    EXPECT_TRUE(model.canEditKey());
    EXPECT_EQ(model.currentKeyIndex(), 0);
    // The unlisted colour is not merely shown as index 0; by now the settings themselves hold the
    // first key of the list.
    EXPECT_EQ(settings.bgKey().value, settings.bgKeys().front().value);
}

TEST(ExportDlgModel, KeysFromArraysMaskColoursAndKeepFirstNames)
{
    const auto keys = ExportDlgModel::keysFromArrays({0xFF123456u, 0x123456u, 0xFFFFFFu, 7u},
                                                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("w")});
    // Four colours give two keys. 0xFF123456 loses its top byte and becomes 0x123456 with the name
    // "a"; the second 0x123456 is a duplicate and its "b" is dropped. 0xFFFFFF takes "w", and 7
    // has no name left, so it is left out.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at(0x123456u), QStringLiteral("a"));
    EXPECT_EQ(keys.at(0xFFFFFFu), QStringLiteral("w"));
}

TEST_F(ModelFixture, PathHistoryEntriesEndWithTheClearingEntry)
{
    settings.clearExportPathHistory();
    EXPECT_TRUE(model.pathEntries().isEmpty());
    settings.setExportPath(QStringLiteral("out/a"));
    settings.appendExportPathHistory();
    const QStringList entries = model.pathEntries();
    // One remembered path plus the clearing entry. The latter is known by position, the last index
    // of the count, so index 1 of 2 is it and index 0 is not.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.back(), LoadStringToWstr(16416));
    EXPECT_TRUE(model.isClearEntry(1, 2));
    EXPECT_FALSE(model.isClearEntry(0, 2));
}

TEST(ExportDlgModel, PathsRefuseInvalidCharactersButTheSlash)
{
    // A null result means that nothing is refused. The slash has to pass, since an export path may
    // name nested folders.
    EXPECT_TRUE(ExportDlgModel::refusedPathChar(QStringLiteral("out/sub dir")).isNull());
    for (const char* text : {"a*b", "c:", "x\\y", "q?", "<", "|"})
        EXPECT_FALSE(ExportDlgModel::refusedPathChar(QString::fromUtf8(text)).isNull()) << text;
    EXPECT_FALSE(ExportDlgModel::refusedPathChars().contains(QLatin1Char('/')));
}

} // namespace
