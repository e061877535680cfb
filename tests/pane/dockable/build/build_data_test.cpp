/*
 * Tests the data behind the build pane without any window: the undo history, the comparing and
 * copying of effect lists, and the panel data that joins them to a cut's settings files. A fixture
 * cut puts settings files on disk, BuildOptions is made over that cut, and Reload lists the files
 * and selects one, whose section the setters then edit. Snapshots record that section's effects
 * together with the selected rows, and Undo and Redo write them back. Until Reload has run there
 * is no section, which several tests use as their empty case. A reload also drops the sections of
 * its options, so a test that needs two takes at once gives each its own BuildOptions.
 */
#include "pane/dockable/build/build_data.h"

#include "afx/app/winapp.h"
#include "dialog/build/build_options.h"
#include "dialog/build/cut_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Kestrova;
using BuildTest::CutFixture;
using SIMD::Bgr24u;

TEST(EditHistory, IndexRules)
{
    // Operations: '+' a push with advance, '=' a push in place of the
    // current step, 'u' an undo, 'c' a clear. Pushes record 0, 1, 2, ...
    const struct {
        const char* ops;
        // The recorded numbers that remain, oldest first. For "+++u=" the pushes give 0, 1, 2, the
        // undo goes back to index 1, and the push in place writes 3 there and cuts off 2, leaving
        // 0, 3 with index 1 current.
        std::vector<int> steps;
        int current;
        bool canUndo, canRedo;
    } cases[] = {
        {"+", {0}, 0, false, false},          // onto an empty history
        {"+++u+", {0, 1, 3}, 2, true, false}, // cuts off the redo step
        {"+++u=", {0, 3}, 1, true, false},    // in place of step 1 of three
        {"=", {0}, 0, false, false},          // in place on an empty history
        {"++c+", {2}, 0, false, false},       // after a clear
        {"+++uu", {0, 1, 2}, 0, false, true}, // undo to the first step
    };
    for (const auto& c : cases) {
        EditHistory<int> h;
        int n = 0;
        for (const char* op = c.ops; *op; ++op) {
            // Both kinds of push use up the next number, so the list shows which push each
            // remaining step came from.
            if (*op == '+' || *op == '=')
                h.Push(std::make_unique<int>(n++), *op == '+');
            else if (*op == 'u')
                h.Undo();
            else
                h.Clear();
        }
        std::vector<int> steps;
        for (std::int32_t i = 0; i < h.Count(); ++i)
            steps.push_back(h.At(i));
        EXPECT_EQ(steps, c.steps) << c.ops;
        EXPECT_EQ(h.CurrentIndex(), c.current) << c.ops;
        EXPECT_EQ(h.CanUndo(), c.canUndo) << c.ops;
        EXPECT_EQ(h.CanRedo(), c.canRedo) << c.ops;
    }
    EditHistory<int> empty;
    // The bare history throws when there is nothing to undo; callers are expected to ask CanUndo
    // first. The panel data's own Undo answers false instead.
    EXPECT_THROW(empty.Undo(), std::out_of_range);
    empty.Push(nullptr, true);
    EXPECT_EQ(empty.Count(), 0) << "a step that could not be made records nothing";
}

TEST(EditHistory, EffectListsEqual)
{
    using Property::EffectParam;
    // Declared in this order because swapped is built from the elements of two.
    const std::vector<EffectParam> none, two{EffectParam(Property::EffectConvert), EffectParam(Property::EffectNoise)},
        swapped{two[1], two[0]};
    EXPECT_TRUE(EffectListsEqual(none, none));
    EXPECT_TRUE(EffectListsEqual(two, two));
    // The same effects in another order count as different, since the order of the layers is part
    // of the settings.
    EXPECT_FALSE(EffectListsEqual(two, swapped));
    EXPECT_FALSE(EffectListsEqual(two, none));
    // No list gives no copy, so a null result alone does not mean that copying failed.
    EXPECT_EQ(CopyEffectList(nullptr), nullptr);
    const auto copy = CopyEffectList(&two);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(EffectListsEqual(*copy, two));
}

namespace {

// A cut with takes 0 and 1, a default and one named file in each.
struct PaneFixture {
    PaneFixture()
    {
        cut.folders({"A", "B", "A.R1"});
        cut.settings(QStringLiteral("Build_n.ini"), {"B"});
        cut.settings(QStringLiteral("Build_m.R1.ini"), {});
        options = std::make_unique<BuildOptions>(cut.cut());
        data.Reload({});
    }
    // Declared before the options so that it is destroyed after them: the options are built over
    // this cut.
    CutFixture cut;
    std::unique_ptr<BuildOptions> options;
    BuildPanelData data{nullptr};
};

} // namespace

TEST(BuildPanelData, ListsTheLatestTakeFirstAndSelects)
{
    PaneFixture p;
    BuildPanelData data(p.options.get());
    // False says that no requested file was kept, here because none was named; the first entry is
    // selected all the same.
    EXPECT_FALSE(data.Reload({}));
    std::vector<QString> names;
    for (const auto& path : data.settingsPaths())
        names.push_back(path.filename().toQString());
    // The latest take's files come first, and within a take the default file stands before the
    // named ones.
    EXPECT_EQ(names, (std::vector<QString>{"Build.R1.ini", "Build_m.R1.ini", "Build.ini", "Build_n.ini"}));
    EXPECT_EQ(data.selectedIndex(), 0);
    ASSERT_NE(data.section(), nullptr);
    EXPECT_TRUE(data.IsEditable());
    // False means that the selection did not change. That covers the current entry as well as
    // indexes outside 0 to 3, the four files listed above.
    EXPECT_FALSE(data.SelectSettings(0)) << "already selected";
    EXPECT_FALSE(data.SelectSettings(4));
    EXPECT_FALSE(data.SelectSettings(-1));
    ASSERT_TRUE(data.SelectSettings(2));
    EXPECT_FALSE(data.IsEditable()) << "take 0 is older than the latest take";

    // Kept across a reload while the file is there, with its history; the
    // first entry and an empty history when it was deleted meanwhile.
    ASSERT_TRUE(data.SelectSettings(1));
    // Two steps, so that the reload below can be seen to keep the history and not just the
    // selection.
    data.PushSnapshot({0}, {}, 1, -1, true);
    data.PushSnapshot({0}, {}, 1, -1, true);
    // The path is given in lower case and still finds Build_m.R1.ini: the comparison ignores case.
    EXPECT_TRUE(data.Reload(p.cut.file(QStringLiteral("build_m.r1.ini"))));
    EXPECT_EQ(data.selectedIndex(), 1);
    EXPECT_EQ(data.history().Count(), 2);
    std::filesystem::remove(p.cut.file(QStringLiteral("Build_m.R1.ini")).path());
    // The file just deleted is asked for again. The selection falls back to the first entry, and
    // the steps go too, as they belonged to the deleted file's section.
    EXPECT_FALSE(data.Reload(data.sectionPath()));
    EXPECT_EQ(data.selectedIndex(), 0);
    EXPECT_EQ(data.history().Count(), 0);

    data.Reset();
    EXPECT_EQ(data.section(), nullptr);
    EXPECT_EQ(data.selectedIndex(), -1);
    EXPECT_TRUE(data.settingsPaths().empty());
}

TEST(BuildPanelData, ASectionWithoutPaintLayerGainsOne)
{
    CutFixture cut;
    cut.folders({"A"});
    cut.settings(QStringLiteral("Build.ini"), {"A"});
    {
        // The store lives in a block of its own, so it is flushed and closed before the options
        // are made over the same file.
        Property::SettingsStoreINI store(cut.file(QStringLiteral("Build.ini")), Property::SettingsStoreINI::Write,
                                         QString(), Kestrova::File::Bound::usersOwnFile());
        // An effect count of zero leaves the section without any layer, not even the paint layer
        // that the pane relies on.
        store.setValue(QStringLiteral("Celvane/1.6/Build"), QStringLiteral("effect.size"), QStringLiteral("0"));
        store.flush();
    }
    BuildOptions options(cut.cut());
    BuildPanelData data(&options);
    data.Reload({});
    ASSERT_NE(data.section(), nullptr);
    EXPECT_EQ(data.section()->paintEffectCount(), 1);
    // The added layer exists only in memory so far; the changed mark is what tells that the
    // section differs from its file.
    EXPECT_TRUE(data.section()->isChanged());
}

TEST(BuildPanelData, SnapshotsUndoAndRedo)
{
    PaneFixture p;
    BuildPanelData data(p.options.get());
    data.Reload({});
    // Undo and Redo change the section in place, so this reference can be read after each of them.
    Property::BuildSection& s = *data.section();

    // Never reloaded, so it has options but no section.
    BuildPanelData noSection(p.options.get());
    noSection.PushSnapshot({}, {}, 0, 0, true);
    EXPECT_EQ(noSection.history().Count(), 0) << "no section, no step";
    // Fails one copy only: the push further down succeeds without resetting it.
    BuildDataTestHooks::failNextEffectCopy = true;
    {
        // Any message box raised by the failed copy is answered with OK at once, so the test
        // cannot stop at a dialog.
        AfxMessageBoxHook previous =
            AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
        data.PushSnapshot({}, {}, 0, 0, true);
        AfxSetMessageBoxHook(previous);
    }
    EXPECT_EQ(data.history().Count(), 0) << "a failed copy records nothing";

    // The arguments are the selected layers, the selected colours, the effect grid's index, the
    // colour grid's index and whether to advance. This is the state before the edit, which Undo
    // needs to return to.
    data.PushSnapshot({0}, {}, 2, -1, true);
    EXPECT_TRUE(data.MatchesCurrentSnapshot());
    ASSERT_TRUE(data.SetHasNoise(0, true));
    // The edit itself records nothing; the section differs from the current step until the next
    // push.
    EXPECT_FALSE(data.MatchesCurrentSnapshot());
    data.PushSnapshot({1}, {3}, 4, 5, true);

    BuildPanelData::Selection layers, colors;
    std::int32_t effectIndex = 0, colorIndex = 0;
    // Goes back to the first step: the noise is off again, and the outputs hold the rows and
    // indexes recorded with that step, not those of the step just left.
    ASSERT_TRUE(data.Undo(layers, colors, effectIndex, colorIndex));
    EXPECT_FALSE(s.hasNoiseEffect(0));
    EXPECT_EQ(layers, BuildPanelData::Selection{0});
    EXPECT_EQ(effectIndex, 2);
    // Already at the first step, so the answer is false, with no exception.
    EXPECT_FALSE(data.Undo(layers, colors, effectIndex, colorIndex));
    ASSERT_TRUE(data.Redo(layers, colors, effectIndex, colorIndex));
    EXPECT_TRUE(s.hasNoiseEffect(0));
    EXPECT_EQ(colors, BuildPanelData::Selection{3});
    EXPECT_EQ(colorIndex, 5);
    EXPECT_FALSE(data.Redo(layers, colors, effectIndex, colorIndex));
}

TEST(BuildPanelData, ColorToText)
{
    // The text lists red, green, blue, whatever order the value stores its bytes in.
    EXPECT_EQ(ColorToText(Bgr24u::fromRgb(255, 128, 0).value), QStringLiteral("255, 128, 0"));
    EXPECT_EQ(ColorToText(0), QString::fromUtf16(u"黒"));
    // A colour uses the low 24 bits. A value with a nonzero top byte is no colour, even where the
    // lower bytes look like one, as in the next line.
    EXPECT_EQ(ColorToText(0x01000000), QStringLiteral("N/A"));
    EXPECT_EQ(ColorToText(0xFF123456), QStringLiteral("N/A"));
}

TEST(BuildPanelData, GuardedSettersRefuseOlderTakesAndNoSection)
{
    PaneFixture p;
    BuildPanelData data(p.options.get());
    data.Reload({});
    Property::BuildSection& latest = *data.section();
    // One effect of every kind but the paint layer, to aim the setters at.
    const Bgr24u red = Bgr24u::fromRgb(255, 0, 0);
    // The paint layer is at index 0, so the blur lands at 1 and the texture at 2, the g and t used
    // below.
    latest.addGaussianEffect(true, red);
    latest.addTextureEffect(true);

    using Setter = std::function<bool(BuildPanelData&)>;
    const int g = 1, t = 2;
    // The order of the rows matters: the swap exchanges g and t, so it has to come after every
    // setter aimed at them. The added texture goes last, and its index is turned into a success
    // flag, a negative one meaning refused.
    const std::vector<std::pair<const char*, Setter>> setters = {
        {"GaussianRadius", [&](auto& d) { return d.SetGaussianRadius(g, 9); }},
        {"GradientAngle", [&](auto& d) { return d.SetGradientAngle(g, 30); }},
        {"GradientAreaLast", [&](auto& d) { return d.SetGradientAreaLast(g, 50); }},
        {"GradientAreaMin", [&](auto& d) { return d.SetGradientAreaMin(g, 5); }},
        {"GradientAreaSeparate", [&](auto& d) { return d.SetGradientAreaSeparate(g, true); }},
        {"GradientAreaStart", [&](auto& d) { return d.SetGradientAreaStart(g, true); }},
        {"HasGradient", [&](auto& d) { return d.SetHasGradient(g, true); }},
        {"HasNoise", [&](auto& d) { return d.SetHasNoise(g, true); }},
        {"HasSelect", [&](auto& d) { return d.SetHasSelect(g, true); }},
        {"MotionBlurAngle", [&](auto& d) { return d.SetMotionBlurAngle(g, 10); }},
        {"MotionBlurDim", [&](auto& d) { return d.SetMotionBlurDim(g, 3); }},
        {"MotionBlurUnidirectional", [&](auto& d) { return d.SetMotionBlurUnidirectional(g, true); }},
        {"NoiseChannel", [&](auto& d) { return d.SetNoiseChannel(g, 3); }},
        {"NoiseRange", [&](auto& d) { return d.SetNoiseRange(g, 7); }},
        {"SelectBackground", [&](auto& d) { return d.SetSelectBackground(g, true); }},
        {"SelectColor", [&](auto& d) { return d.SetSelectColor(g, Bgr24u::fromRgb(1, 2, 3)); }},
        {"SelectColorB", [&](auto& d) { return d.SetSelectColorB(g, 7); }},
        {"SelectColorG", [&](auto& d) { return d.SetSelectColorG(g, 7); }},
        {"SelectColorR", [&](auto& d) { return d.SetSelectColorR(g, 7); }},
        {"SelectDstColor", [&](auto& d) { return d.SetSelectDstColor(g, red); }},
        {"SelectDstColorB", [&](auto& d) { return d.SetSelectDstColorB(g, 8); }},
        {"SelectDstColorG", [&](auto& d) { return d.SetSelectDstColorG(g, 8); }},
        {"SelectDstColorR", [&](auto& d) { return d.SetSelectDstColorR(g, 8); }},
        {"SelectExpand", [&](auto& d) { return d.SetSelectExpand(g, -4); }},
        {"SelectOK", [&](auto& d) { return d.SetSelectOK(g, false); }},
        {"SelectOpacity", [&](auto& d) { return d.SetSelectOpacity(g, 10); }},
        {"TextureAlpha", [&](auto& d) { return d.SetTextureAlpha(t, true); }},
        {"TextureAreaSelect", [&](auto& d) { return d.SetTextureAreaSelect(t, true); }},
        {"TexturePath", [&](auto& d) { return d.SetTexturePath(t, fos::wpath_class("t.png")); }},
        {"TexturePos", [&](auto& d) { return d.SetTexturePos(t, Property::TextureParam::Center); }},
        {"EnableSelectDstColor", [&](auto& d) { return d.EnableSelectDstColor(g, true); }},
        {"SwapEffects", [&](auto& d) { return d.SwapEffects(g, t); }},
        {"AddTextureEffect", [&](auto& d) { return d.AddTextureEffect(true) >= 0; }},
    };
    // The count catches a row that is dropped from the table by accident.
    ASSERT_EQ(setters.size(), 33u);

    // A section of the older take 0, given the same effects, through options
    // of their own (a reload drops every section of its options).
    BuildOptions otherOptions(p.cut.cut());
    BuildPanelData older(&otherOptions);
    older.Reload({});
    ASSERT_TRUE(older.SelectSettings(2));
    Property::BuildSection& old = *older.section();
    // With the same effects in place the indexes g and t are valid here too, so a refusal can only
    // come from the take being older.
    old.setEffect(latest.effect());
    // Cleared after the effects are filled in, so that a mark found after the loop would come from
    // a setter.
    old.setChanged(false);
    // Without a Reload it has no section, which makes it the second case that each setter must
    // refuse.
    BuildPanelData none(&otherOptions);

    for (const auto& [name, set] : setters) {
        EXPECT_FALSE(set(older)) << name << " on an older take";
        EXPECT_FALSE(set(none)) << name << " without a section";
        EXPECT_TRUE(set(data)) << name << " on the latest take";
    }
    EXPECT_FALSE(old.isChanged());
    EXPECT_TRUE(EffectListsEqual(old.effect(), older.section()->effect()));
    EXPECT_FALSE(older.CanSwapEffects(1, 2));
    EXPECT_TRUE(data.CanSwapEffects(1, 2));
    // The getters answer with or without editing rights.
    EXPECT_EQ(older.SelectColor(1), red);
    // Without a section the getters give neutral values, no colour here and an empty path below,
    // so a caller need not check for a section first.
    EXPECT_EQ(none.SelectColor(1), Bgr24u::none());
    EXPECT_TRUE(none.TexturePath(2).empty());
    EXPECT_EQ(data.TexturePath(1), fos::wpath_class("t.png")) << "the texture row moved to 1 by the swap";
}
