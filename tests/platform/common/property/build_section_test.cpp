/*
 * Builds, saves and reloads the build settings section, with real INI files in a temporary folder.
 * Most tests start from addEveryKind, which fills seven effect rows in a fixed order, and then
 * address those rows by number. Setters answer whether they changed something and mark the section
 * as changed; save clears the mark. Saved values are checked through a second section opened on
 * the same path, so what is compared comes from the file and not from memory.
 */
#include "common/property/build_section.h"

#include "common/product/product.h"
#include "common/property/settings_store_ini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Property;
using SIMD::Bgr24u;

namespace {

const QString s_name = QStringLiteral("Celvane/1.6/Build");
// Names from earlier releases, one of them with backslashes. A section found under such a name is
// loaded as if it had the current one.
const QStringList s_old = {QStringLiteral("Celvane\\1.4\\Build"), QStringLiteral("Celvane/1.5/Build")};
const bool s_useLine = true;

// Owns the temporary folder, so the files last as long as the fixture does and have to be used
// while it lives.
struct Fixture {
    QTemporaryDir dir;
    fos::wpath_class file(const char* name = "Build.ini") const
    {
        return fos::wpath_class(dir.path()) / fos::wpath_class(name);
    }
    // Returns a new section at each call. Nothing is read until load is called, so it starts with
    // the default settings.
    BuildSection section(const fos::wpath_class& path) const { return BuildSection(s_useLine, s_name, s_old, path); }
    // Writes keys straight into the INI file, past the setters of BuildSection, which would clamp
    // the values that the reading test needs out of range.
    void write(const fos::wpath_class& path, const QString& section,
               std::initializer_list<std::pair<const char*, const char*>> keys) const
    {
        SettingsStoreINI store(path, SettingsStoreINI::Write, section, Kestrova::File::Bound::usersOwnFile());
        for (const auto& [k, v] : keys)
            store.setValue(section, QString::fromLatin1(k), QString::fromLatin1(v));
        store.flush();
    }
};

// One effect of every kind, each with settings away from its defaults.
void addEveryKind(BuildSection& s)
{
    const Bgr24u red = Bgr24u::fromRgb(255, 0, 0), blue = Bgr24u::fromRgb(0, 0, 255);
    // In this helper a failed ASSERT returns to the test, which then goes on with a shorter list.
    // A new section already holds the paint layer as row 0.
    ASSERT_EQ(s.effectCount(), 1); // the paint layer
    // The answers are indexes in the conversion list of row 0: the filled conversion becomes 0 and
    // the empty one 1.
    ASSERT_EQ(s.addConvertEffect(0, true, red, blue, 128), 0);
    ASSERT_EQ(s.addConvertEffectNull(0, 1), 1);
    ASSERT_TRUE(s.setHasNoiseEffect(0, true));
    ASSERT_TRUE(s.setNoiseEffectRange(0, 300));
    ASSERT_TRUE(s.setNoiseEffectChannel(0, 2));

    // The order of the adds matters, because the tests name rows by number: 1 line, 2 Gaussian
    // blur, 3 motion blur, 4 gradient, 5 noise, 6 texture. A kind added in between would shift
    // them.
    const int line = s.addLineEffect(true, Bgr24u::fromRgb(1, 2, 3));
    EXPECT_TRUE(s.setSelectEffectOpacity(line, 200));
    const int gauss = s.addGaussianEffect(false, red);
    EXPECT_TRUE(s.setGaussianEffectRadius(gauss, 40));
    EXPECT_TRUE(s.enableSelectEffectDstColor(gauss, true));
    EXPECT_TRUE(s.setSelectEffectDstColor(gauss, blue));
    EXPECT_TRUE(s.setSelectEffectExpand(gauss, -12));
    EXPECT_EQ(s.addSelectEffect(gauss, true, blue, 7), 0);
    // Inserting at 0 pushes the blue entry added just before to index 1, where a later test looks
    // for it.
    EXPECT_TRUE(s.insertSelectEffect(gauss, 0, false, red, -3));
    const int motion = s.addMotionBlurEffect(true, blue);
    EXPECT_TRUE(s.setMotionBlurEffectDim(motion, 33));
    EXPECT_TRUE(s.setMotionBlurEffectAngle(motion, -45));
    EXPECT_TRUE(s.setMotionBlurEffectUnidirectional(motion, true));
    EXPECT_TRUE(s.setHasGradientEffect(motion, true));
    const int gradient = s.addGradientEffect(true, red);
    EXPECT_TRUE(s.setGradientEffectAngle(gradient, 90));
    EXPECT_TRUE(s.setGradientEffectAreaStart(gradient, true));
    EXPECT_TRUE(s.setGradientEffectAreaSeparate(gradient, true));
    EXPECT_TRUE(s.setGradientEffectAreaMin(gradient, 100000));
    EXPECT_TRUE(s.setGradientEffectAreaLast(gradient, 60));
    EXPECT_TRUE(s.setHasSelectEffect(gradient, true));
    EXPECT_TRUE(s.setSelectEffectBG(gradient, true));
    // The noise row is an effect of its own, while rows 0 and 5 also switch on the noise setting
    // that an effect can carry.
    const int noise = s.addNoiseEffect(true, blue);
    EXPECT_TRUE(s.setHasNoiseEffect(noise, true));
    EXPECT_TRUE(s.setNoiseEffectChannel(noise, 4));
    const int texture = s.addTextureEffect(true);
    EXPECT_TRUE(s.setTextureEffectPath(texture, fos::wpath_class(u"/素材/テクスチャー 1.png")));
    EXPECT_TRUE(s.setTextureEffectAlpha(texture, true));
    EXPECT_TRUE(s.setTextureEffectAreaSelect(texture, true));
    EXPECT_TRUE(s.setTextureEffectPos(texture, TextureParam::Center));
    EXPECT_TRUE(s.setSelectEffectColor(texture, red));
    EXPECT_EQ(s.effectCount(), 7);
}

} // namespace

TEST(BuildSection, EveryItemAndEffectKindRoundTrips)
{
    Fixture f;
    BuildSection out = f.section(f.file());
    addEveryKind(out);
    // A setter answers true only for a change, so these expectations also prove that the chosen
    // values differ from the defaults. A value equal to its default would come back right even if
    // its key were never written.
    EXPECT_TRUE(out.setIsLineFromPaint(true));
    EXPECT_TRUE(out.setIsLineGrayscale(false));
    EXPECT_TRUE(out.setIsLineHist(true));
    EXPECT_TRUE(out.setLineHistNode(99));
    EXPECT_TRUE(out.setLineBlack(77));
    EXPECT_TRUE(out.setIsPaint(false));
    EXPECT_TRUE(out.setIsPaintMid(true));
    EXPECT_TRUE(out.setIsPaintSmooth(true));
    EXPECT_TRUE(out.setPaint2LineLocation(30));
    EXPECT_TRUE(out.setIsPaintSlimLine(true));
    EXPECT_TRUE(out.setPaintSlimLineLocation(2));
    EXPECT_TRUE(out.setPaintSlimLineWidth(12));
    EXPECT_TRUE(out.setPaintSlimLineScale(0));
    EXPECT_TRUE(out.setPaintSlimLinePass(1));
    EXPECT_TRUE(out.setIsPaintCorner(true));
    EXPECT_TRUE(out.setPaintCornerDegree(45));
    EXPECT_TRUE(out.setPaintCornerFlag(5));
    EXPECT_TRUE(out.setHoleMax(20));
    EXPECT_TRUE(out.setHoleDegree(5));
    EXPECT_TRUE(out.setTraceMax(30));
    EXPECT_TRUE(out.setTraceDegree(3));
    EXPECT_TRUE(out.setTraceLineMax(7));
    EXPECT_TRUE(out.setTargets({fos::wpath_class("A"), fos::wpath_class(u"背景.R1")}));
    ASSERT_TRUE(out.isChanged());
    // Saving clears the changed mark.
    out.save(false);
    EXPECT_FALSE(out.isChanged());

    // A second section on the same file holds nothing but defaults until load, so the values
    // compared below must have come from disk.
    BuildSection in = f.section(f.file());
    ASSERT_TRUE(in.load());
    EXPECT_FALSE(in.isChanged());
    // The 22 items are the setters above except setTargets; targets and effects are held apart
    // from items(). A new item breaks this count until it is set above and compared below.
    ASSERT_EQ(out.items().size(), 22u) << "every global item is set above";
    EXPECT_EQ(in.holeMax().get(), 20);
    EXPECT_EQ(in.isLineFromPaint().get(), true);
    EXPECT_EQ(in.isLineGrayscale().get(), false);
    EXPECT_EQ(in.isLineHist().get(), true);
    EXPECT_EQ(in.lineHistNode().get(), 99);
    EXPECT_EQ(in.lineBlack().get(), 77);
    EXPECT_EQ(in.isPaint().get(), false);
    EXPECT_EQ(in.isPaintMid().get(), true);
    EXPECT_EQ(in.isPaintSmooth().get(), true);
    EXPECT_EQ(in.paint2LineLocation().get(), 30);
    EXPECT_EQ(in.isPaintSlimLine().get(), true);
    EXPECT_EQ(in.paintSlimLineLocation().get(), 2);
    EXPECT_EQ(in.paintSlimLineWidth().get(), 12);
    EXPECT_EQ(in.paintSlimLineScale().get(), 0);
    EXPECT_EQ(in.paintSlimLinePass().get(), 1);
    EXPECT_EQ(in.isPaintCorner().get(), true);
    EXPECT_EQ(in.paintCornerDegree().get(), 45);
    EXPECT_EQ(in.paintCornerFlag().get(), 5);
    EXPECT_EQ(in.holeDegree().get(), 5);
    EXPECT_EQ(in.traceMax().get(), 30);
    EXPECT_EQ(in.traceDegree().get(), 3);
    EXPECT_EQ(in.traceLineMax().get(), 7);
    EXPECT_EQ(in.targets(), out.targets());
    ASSERT_EQ(in.effectCount(), 7);
    // isSame compares the kind and the settings of an effect, so a setting lost on the way to the
    // file shows here with its row number.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(in.effect()[std::size_t(i)].isSame(out.effect()[std::size_t(i)])) << "effect " << i;
    EXPECT_EQ(in.textureEffectPath(6).toQString(), QString::fromUtf16(u"/素材/テクスチャー 1.png"));
    // The loaded version is the program's own number, which save wrote along with the settings.
    EXPECT_EQ(in.getAppVersion(), key_Celvane_CodeVersionInt);
}

TEST(BuildSection, ReadsTheOlderNamesAndClampsWhatItReads)
{
    Fixture f;
    // An older name; out-of-range values come back inside the limits; a
    // file without a version was written before versions were kept.
    f.write(f.file(), QStringLiteral("Celvane\\1.4\\Build"),
            {{"holeMax", "20"},
             {"holeDegree", "0"},
             {"traceDegree", "-5"},
             {"paintSlimLineWidth", "5000"},
             {"paintSlimLineLocation", "9"},
             {"paintSlimLineScale", "3"},
             {"paintSlimLinePass", "-1"},
             {"paintCornerFlag", "-2"},
             {"effect.size", "1"},
             {"effect.0.kind", "2"},
             {"effect.0.noiseChannel", "9"},
             {"effect.0.noiseRange", "20000"},
             {"effect.0.expand", "-900"},
             {"effect.0.texturePos", "12"},
             {"effect.0.gradientAreaLast", "101"}});
    // The section looks for its current name, which this file lacks, and has to fall back on the
    // older one.
    BuildSection s = f.section(f.file());
    ASSERT_TRUE(s.load());
    // 20 lies inside the limits and comes through as written, which shows that the older section
    // was really read.
    EXPECT_EQ(s.holeMax().get(), 20);
    EXPECT_EQ(s.holeDegree().get(), 1) << "angle steps are at least 1";
    EXPECT_EQ(s.traceDegree().get(), 1);
    // Values are pulled to the nearest limit, not replaced by the default: 5000 becomes 100, and
    // the location 9 becomes 2.
    EXPECT_EQ(s.paintSlimLineWidth().get(), 100);
    EXPECT_EQ(s.paintSlimLineLocation().get(), 2);
    EXPECT_EQ(s.paintSlimLineScale().get(), 1);
    EXPECT_EQ(s.paintSlimLinePass().get(), 0);
    EXPECT_EQ(s.paintCornerFlag().get(), 0);
    EXPECT_EQ(s.getAppVersion(), 0);
    ASSERT_EQ(s.effectCount(), 1);
    // Row 0 is of kind 2, the Gaussian blur, and yet its noise, texture and gradient settings are
    // read and clamped. The settings are kept for a kind that isn't named after them.
    EXPECT_EQ(s.noiseEffectChannel(0), 4);
    EXPECT_EQ(s.noiseEffectRange(0), 1000);
    EXPECT_EQ(s.selectEffectExpand(0), -500);
    // 12 lies beyond the last position, so it becomes that last one, RightBottom.
    EXPECT_EQ(s.textureEffectPos(0), TextureParam::RightBottom);
    EXPECT_EQ(s.gradientEffectAreaLast(0), 100);

    // Setters clamp as well; a value that clamps to the stored one is no
    // change.
    EXPECT_FALSE(s.setHoleDegree(-3));
    // -3 is clamped to 1 before it is compared with the stored 1, so the setter answers false.
    EXPECT_EQ(s.holeDegree().get(), 1);
    // 700 is clamped to 100, the value already stored.
    EXPECT_FALSE(s.setPaintSlimLineWidth(700));
    // -7 becomes 0 while 4 is stored, so this one is a change.
    EXPECT_TRUE(s.setNoiseEffectChannel(0, -7));
    EXPECT_EQ(s.noiseEffectChannel(0), 0);

    // No section at all: the factory settings.
    f.write(f.file("other.ini"), QStringLiteral("Elsewhere"), {{"holeMax", "50"}});
    // The file exists but holds neither the current name nor an older one. load answers false and
    // leaves usable settings: the defaults and a list with just the paint layer.
    BuildSection none = f.section(f.file("other.ini"));
    EXPECT_FALSE(none.load());
    EXPECT_EQ(none.holeMax().get(), none.holeMax().defaultValue());
    EXPECT_EQ(none.effectCount(), 1);
    EXPECT_EQ(none.paintEffectCount(), 1);
}

TEST(BuildSection, SettersAnswerOnlyChangesAndMarkTheSection)
{
    Fixture f;
    BuildSection s = f.section(f.file());
    addEveryKind(s);
    // Filling the rows has marked the section as changed; the mark is cleared so that the refused
    // calls below can be seen to leave it alone.
    s.setChanged(false);
    // Equal values, and calls on rows of the wrong kind or outside the
    // list, answer false and leave the section unchanged.
    EXPECT_FALSE(s.setHoleMax(s.holeMax().get()));
    EXPECT_FALSE(s.setIsPaint(s.isPaint().get()));
    // Row 2 is a Gaussian blur, but its radius is 40 already.
    EXPECT_FALSE(s.setGaussianEffectRadius(2, 40));
    EXPECT_FALSE(s.setGaussianEffectRadius(0, 5)) << "the paint layer has no radius";
    EXPECT_FALSE(s.setSelectEffectColor(99, Bgr24u::fromRgb(1, 1, 1)));
    EXPECT_FALSE(s.enableSelectEffectDstColor(1, true)) << "only the blurs replace colours";
    EXPECT_FALSE(s.setConvertEffectOK(1, 0, true)) << "a line effect has no conversions";
    // Row 2 holds two colours, at 0 and 1, so index 5 lies outside its list.
    EXPECT_FALSE(s.setSelectEffectOK(2, 5, true));
    EXPECT_FALSE(s.setEffect(s.effect()));
    EXPECT_FALSE(s.setTargets(s.targets()));
    EXPECT_FALSE(s.swapEffect(3, 3));
    // One check covers the whole group of refused calls above.
    EXPECT_FALSE(s.isChanged());

    // Replaces the green part alone, so (1, 2, 3) becomes (1, 200, 3).
    EXPECT_TRUE(s.setSelectEffectColorG(1, 200));
    EXPECT_EQ(s.selectEffectColor(1), Bgr24u::fromRgb(1, 200, 3));
    EXPECT_TRUE(s.isChanged());
    // Cleared again, so that the next check answers for the conversion setter and not for the one
    // before.
    s.setChanged(false);
    EXPECT_TRUE(s.setConvertEffectDstColorR(0, 0, 9));
    EXPECT_EQ(s.convertEffectDstColor(0, 0), Bgr24u::fromRgb(9, 0, 255));
    EXPECT_TRUE(s.isChanged());

    // Kind tests: noise for all, gradient for
    // the blurs, the gradient and the texture, colour limits for all but
    // the paint layer.
    for (int row = 0; row < 7; ++row) {
        EXPECT_TRUE(s.isNoiseEffect(row));
        EXPECT_EQ(s.isSelectEffect(row), row != 0);
        EXPECT_EQ(s.isGradientEffect(row), row == 2 || row == 3 || row == 4 || row == 6);
        // The rows were added in the order of the kind numbers, so a row's number is also its
        // kind.
        EXPECT_EQ(s.effectParamID(row), EffectParamID(row));
    }
    // Row 7 is just past the end; the answer is EffectNone, not a failure.
    EXPECT_EQ(s.effectParamID(7), EffectNone);
    EXPECT_TRUE(s.canSelectEffectDstColor(2));
    EXPECT_FALSE(s.canSelectEffectDstColor(3));
    // Blue is second here because red was inserted in front of it.
    EXPECT_EQ(s.findSelectEffectColor(2, Bgr24u::fromRgb(0, 0, 255)), 1);
    EXPECT_EQ(s.findConvertEffectSrcColor(0, Bgr24u::fromRgb(255, 0, 0)), 0);
    EXPECT_FALSE(s.isConvertEffectValid(0, 1)) << "an empty conversion row";
    EXPECT_TRUE(s.canSwapConvertEffect(0, 0, 1));
    // Swaps the filled conversion with the empty one, so red as the source colour is now found at
    // index 1.
    EXPECT_TRUE(s.swapConvertEffect(0, 0, 1));
    EXPECT_EQ(s.convertEffectSrcColor(0, 1), Bgr24u::fromRgb(255, 0, 0));
}

TEST(BuildSection, CopyTakesSettingsButNotPathOrName)
{
    Fixture f;
    const bool paintOnly = false;
    // The model differs from the target in flag, name and path. If copy took over any of these,
    // the checks below or the reload would fail.
    BuildSection model(paintOnly, QStringLiteral("Celvane/1.6/InitialBuild/Paint"), {}, {});
    addEveryKind(model);
    EXPECT_TRUE(model.setHoleMax(42));
    EXPECT_TRUE(model.setTargets({fos::wpath_class("B")}));

    BuildSection s = f.section(f.file());
    s.copy(model);
    EXPECT_TRUE(s.isChanged());
    EXPECT_EQ(s.path(), f.file());
    EXPECT_EQ(s.key_section(), s_name);
    EXPECT_TRUE(s.isUseLine()) << "the flag stays its owner's";
    EXPECT_EQ(s.holeMax().get(), 42);
    EXPECT_EQ(s.targets(), model.targets());
    EXPECT_EQ(s.effectCount(), model.effectCount());
    // The reload below finds the data only if save used the section's own path and name.
    s.save(false);
    BuildSection back = f.section(f.file());
    ASSERT_TRUE(back.load()) << "written under its own section name";
    EXPECT_EQ(back.holeMax().get(), 42);

    // Cleared first, so that the mark checked at the end can come from setPath alone.
    s.setChanged(false);
    s.setPath(f.file("Build_x.ini"));
    EXPECT_TRUE(s.isChanged());
}

TEST(BuildSection, EffectsAreSameByKindAndEverySetting)
{
    EffectParam a(EffectGaussian), b(EffectGaussian), c(EffectMotionBlur);
    EXPECT_TRUE(a.isSame(b));
    EXPECT_FALSE(a.isSame(c)) << "same settings, another kind";
    // One more colour in one of the lists is enough to make two effects differ.
    b.selectParam()->selects.push_back({Bgr24u::fromRgb(1, 2, 3), 0, true});
    EXPECT_FALSE(a.isSame(b));
    a.selectParam()->selects.push_back({Bgr24u::fromRgb(1, 2, 3), 0, true});
    EXPECT_TRUE(a.isSame(b));
    // A blur has a texture path too, and a difference there counts even though the kind is not a
    // texture.
    a.selectParam()->texture.path = fos::wpath_class("t.png");
    EXPECT_FALSE(a.isSame(b));
    EXPECT_TRUE(EffectParam(EffectConvert).isSame(EffectParam(EffectConvert)));
    // A kind this program does not know keeps no parameter.
    EXPECT_EQ(EffectParam(EffectParamID(9)).selectParam(), nullptr);
    // For an unknown kind selectParam gives null, so code that handles kinds read from outside has
    // to test the pointer before using it.
    EXPECT_FALSE(EffectParam(EffectParamID(9)).isValid());
}

TEST(BuildSection, EffectListEdits)
{
    Fixture f;
    BuildSection s = f.section(f.file());
    // Adds two empty rows and answers the index of the first, 1, right behind the paint layer.
    EXPECT_EQ(s.addGaussianEffectNull(2), 1);
    EXPECT_TRUE(s.insertTextureEffectNull(0));
    // Position 9 lies outside the list. The insert is refused and doesn't fall back to the end, so
    // the count stays at 1 + 2 + 1 = 4.
    EXPECT_FALSE(s.insertNoiseEffectNull(9));
    ASSERT_EQ(s.effectCount(), 4);
    EXPECT_EQ(s.effectParamID(0), EffectTexture);
    // The texture inserted at 0 has pushed the paint layer to row 1 and the two empty blurs to
    // rows 2 and 3.
    EXPECT_EQ(s.effectParamID(1), EffectConvert);
    EXPECT_FALSE(s.canSelectEffectOK(2)) << "an empty row has no colour yet";
    // Giving the row a colour is what makes it possible to switch it on.
    EXPECT_TRUE(s.setSelectEffectColor(2, Bgr24u::fromRgb(5, 5, 5)));
    EXPECT_TRUE(s.canSelectEffectOK(2));
    EXPECT_TRUE(s.swapEffect(0, 1));
    EXPECT_EQ(s.effectParamID(0), EffectConvert);
    // The paint layer can be removed like other rows, so code must not count on finding one.
    EXPECT_TRUE(s.removeEffectAt(0));
    EXPECT_EQ(s.paintEffectCount(), 0);
    // Three rows are left after the removal, so 3 is now one past the end.
    EXPECT_FALSE(s.removeEffectAt(3));
    // EffectNone can't be added; -1 takes the place of a row number.
    EXPECT_EQ(s.addEffect(EffectNone), -1);
}
