// The basic build settings sheet: its rules as tables, then the pages
// offscreen over a cut's settings (older take read-only, no line images,
// typed and scrolled limits, OK and Cancel), grabbed to PNG.
#include "dialog/prop/prop_sheet_build.h"

#include "afx/app/winapp.h"
#include "dialog/build/build_options.h"
#include "dialog/build/cut_fixture.h"
#include "dialog/build/modal_steps.h"
#include "support/cut_texts.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Property;
using BuildTest::CutFixture;
using BuildTest::grab;
using BuildTest::runModal;

namespace {

// A null control is caught before its widget is asked, so false means hidden or absent.
// isVisibleTo judges the control relative to its page, which keeps the answer independent of
// whether the page itself is on screen.
bool shown(CDialog& page, UINT id)
{
    return page.GetDlgItem(id) && page.GetDlgItem(id)->widget()->isVisibleTo(page.widget());
}
// The id must exist on the page: unlike in shown, the result of GetDlgItem is used without a test
// for null.
bool enabled(CDialog& page, UINT id) { return page.GetDlgItem(id)->IsWindowEnabled(); }

// These two name the first argument of the BuildSection constructor. With the false one page 1
// hides controls such as 592 and 593, and page 2 hides 1794 and 1795.
const bool s_withLine = true;
const bool s_noLine = false;

} // namespace

TEST(BuildSheetRules, ClampScrollAndTypedNumbers)
{
    BuildSection s(s_withLine, QStringLiteral("x"), {}, fos::wpath_class());
    int v = 300;
    // ClampToRange changes v in place and takes the limits from the setting itself, here 0 to 255:
    // 300 comes down to 255, and -4 below goes up to 0.
    ClampToRange(v, s.lineHistNode());
    EXPECT_EQ(v, 255);
    v = -4;
    ClampToRange(v, s.lineHistNode());
    EXPECT_EQ(v, 0);
    // All cases run over the range 0 to 100. A page step is 20 and a line step 1, both held at the
    // ends: 95 plus 20 gives 100, 10 minus 20 gives 0. Only the thumb case takes pos, and the end
    // of scrolling leaves the current value.
    struct Case {
        unsigned code;
        int pos, current, expected;
    } cases[] = {
        {SB_PAGERIGHT, 0, 10, 30}, {SB_PAGERIGHT, 0, 95, 100},  {SB_PAGELEFT, 0, 10, 0},
        {SB_LINELEFT, 0, 10, 9},   {SB_LINERIGHT, 0, 100, 100}, {SB_THUMBTRACK, 42, 10, 42},
        {SB_LEFT, 0, 50, 0},       {SB_RIGHT, 0, 50, 100},      {SB_ENDSCROLL, 0, 50, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrolledValue(c.code, c.pos, c.current, 0, 100), c.expected) << c.code;
    // A number over the limit is cut to it and asks for the text to be replaced. Empty text gives
    // no value at all, not 0, and 12 lies in range, so what was typed may stay.
    const TypedNumber big = TypedNumber::of(QStringLiteral("999"), 0, 255);
    EXPECT_EQ(*big.value, 255);
    EXPECT_TRUE(big.replaceText);
    EXPECT_FALSE(TypedNumber::of(QString(), 0, 255).value);
    EXPECT_FALSE(TypedNumber::of(QStringLiteral("12"), 0, 255).replaceText);
    // The steps are pairs of seconds and step size, while the time passed is in milliseconds. At
    // 2500 the pair for 2 s holds, giving 2; at exactly 4000 the pair for 4 s already counts,
    // giving 5.
    EXPECT_EQ(SpinStepAfter({{0, 1}, {2, 2}, {4, 5}}, 0), 1);
    EXPECT_EQ(SpinStepAfter({{0, 1}, {2, 2}, {4, 5}}, 2500), 2);
    EXPECT_EQ(SpinStepAfter({{0, 1}, {2, 2}, {4, 5}}, 4000), 5);
}

TEST(BuildSheetRules, CompletionVisibilityTable)
{
    // The first six flags are input, the last five the rows expected. A row needs its check box to
    // be offered as well as set: slim is true in the first two cases, but the thin row shows only
    // in the second, since light or dark does not offer the thin check box.
    struct Case {
        bool useLine, paint, mid, smooth, slim, corner;
        bool lightDark, thinCheck, thinRow, cornerCheck, cornerRow;
    } cases[] = {
        {true, true, false, false, true, true, true, false, false, false, false},    // light or dark
        {true, true, true, false, true, false, false, true, true, false, false},     // middle
        {true, false, false, false, false, false, false, true, false, false, false}, // pen
        {true, false, false, true, false, true, false, true, false, true, true},     // gradation
        {false, false, false, true, false, true, true, false, false, false, false},  // no line: paint ignored
        {false, true, true, false, true, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        CompletionValues v;
        // useLine is a pointer, so v refers to the table row itself; c is a reference into cases,
        // which keeps the address valid while the rules are worked out.
        v.useLine = &c.useLine;
        v.paint = c.paint, v.paintMid = c.mid, v.paintSmooth = c.smooth, v.slimLine = c.slim, v.corner = c.corner;
        const auto r = CompletionVisibility::of(v);
        EXPECT_EQ(r.lightDarkRow, c.lightDark);
        EXPECT_EQ(r.thinCheck, c.thinCheck);
        EXPECT_EQ(r.thinRow, c.thinRow);
        EXPECT_EQ(r.cornerCheck, c.cornerCheck);
        EXPECT_EQ(r.cornerRow, c.cornerRow);
        EXPECT_EQ(r.lineMethods, c.useLine);
        if (!c.useLine) {
            // Without line images the last two methods are out and mid picks one of the first two:
            // mid false gives the first, mid true the second.
            EXPECT_EQ(r.methods, (std::array<bool, 4>{!c.mid, c.mid, false, false}));
        }
    }
}

TEST(PropSheetBuild, OkWritesTheShownPagesOnlyAndCancelNothing)
{
    BuildSection s(s_withLine, QStringLiteral("x"), {}, fos::wpath_class());
    // Greyscale on with the histogram off is the start the first step needs: 1536 is visible, and
    // 2048 appears only after the click on it.
    s.setIsLineGrayscale(true);
    s.setIsLineHist(false);
    // The sheet gets the address of this flag, so it is declared first and outlives the sheet.
    const bool editable = true;
    PropSheetBuild sheet(QStringLiteral("ビルド基本設定"), s, &editable, nullptr);
    const auto result = runModal(
        sheet, {
                   [&] {
                       PropPageBuild1& p = sheet.page1;
                       // Greyscale without the histogram: its check box only.
                       EXPECT_TRUE(shown(p, 1536));
                       EXPECT_FALSE(shown(p, 2048));
                       EXPECT_FALSE(shown(p, 592));
                       EXPECT_FALSE(shown(p, 593));
                       EXPECT_FALSE(shown(p, 517));
                       p.item<CButton>(1536)->button()->click();
                       EXPECT_TRUE(shown(p, 2048));
                       // 999 over a 0..255 field shows and keeps 255.
                       QLineEdit* node = p.item<CEdit>(592)->edit();
                       // With everything selected, insert replaces the old number; without the
                       // selection 999 would be added to the digits already there.
                       node->selectAll();
                       node->insert(QStringLiteral("999"));
                       EXPECT_EQ(node->text(), QStringLiteral("255"));
                       EXPECT_EQ(p.values.histNode, 255);
                       grab(sheet, QStringLiteral("build-sheet-page1.png"));
                       // A failing ASSERT_TRUE returns from this lambda only, not from the test.
                       // The jump goes straight to index 2, so page 2 is never activated.
                       ASSERT_TRUE(sheet.SetActivePage(2));
                   },
                   [&] {
                       PropPageBuild3& p = sheet.page3;
                       p.values.holeMax = 95;
                       // holeMax was written past the control, so the bar is moved to the same
                       // place before the step. 95 plus the page step of 20 would be 115 and is
                       // held at 100.
                       p.item<CScrollBar>(2048)->scrollBar()->setValue(95);
                       p.item<CScrollBar>(2048)->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                       EXPECT_EQ(p.values.holeMax, 100);
                       // Only the value is set here, not the bar; 10 plus the page step of 20
                       // gives 30, and field 594 follows.
                       p.values.traceMax = 10;
                       p.item<CScrollBar>(2050)->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                       EXPECT_EQ(p.values.traceMax, 30);
                       EXPECT_EQ(p.GetDlgItemText(594), QStringLiteral("30"));
                       // The factory values reach the fields, not the section.
                       p.values.holeDegree = 77;
                       // The section gets 77 too, a number that differs from the factory value 10,
                       // so the check after the click can tell an untouched section from one the
                       // button has written to.
                       s.setHoleDegree(77);
                       p.item<CButton>(1280)->button()->click();
                       EXPECT_EQ(p.values.holeDegree, 10);
                       EXPECT_EQ(p.GetDlgItemText(593), QStringLiteral("10"));
                       EXPECT_EQ(s.holeDegree().get(), 77);
                       grab(sheet, QStringLiteral("build-sheet-page3.png"));
                       EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                   },
               });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(s.lineHistNode().get(), 255);
    EXPECT_TRUE(s.isLineHist().get());
    // The section still held 77 before OK; the 10 put into the page by the factory button arrives
    // only now.
    EXPECT_EQ(s.holeDegree().get(), 10);
    EXPECT_EQ(s.traceMax().get(), 16); // the factory reset came after the move
    // The entry for index 1 is false because the sheet went from page 0 straight to page 2; OK
    // writes only pages whose entry is true.
    EXPECT_EQ(sheet.shownPages(), (std::vector<bool>{true, false, true}));

    // Cancel writes nothing.
    PropSheetBuild other(QStringLiteral("ビルド基本設定"), s, &editable, nullptr);
    // The first sheet left the histogram on, so this click turns it off in the page, and a Cancel
    // that stored anything would show as false below.
    runModal(other, {[&] {
                 other.page1.item<CButton>(1536)->button()->click();
                 EXPECT_TRUE(other.PressButton(PSBTN_CANCEL));
             }});
    EXPECT_TRUE(s.isLineHist().get());
}

// Every page of the sheet shows its labels and buttons whole, among them
// the completion page's "カブラペン・トレス風".
TEST(PropSheetBuild, EveryPageShowsItsTextsWhole)
{
    BuildSection s(s_withLine, QStringLiteral("x"), {}, fos::wpath_class());
    const bool editable = true;
    PropSheetBuild sheet(QStringLiteral("ビルド基本設定"), s, &editable, nullptr);
    runModal(sheet, {
                        [&] {
                            // Comparing with an empty list, rather than testing for emptiness,
                            // makes a failure print the texts that are cut.
                            EXPECT_EQ(Kestrova::Test::CutTexts(sheet.page1.widget()), QStringList());
                            ASSERT_TRUE(sheet.SetActivePage(1));
                        },
                        [&] {
                            // 1794 is hidden when there are no line images, so its visibility is
                            // checked first; otherwise the text check could pass without it.
                            EXPECT_TRUE(shown(sheet.page2, 1794));
                            EXPECT_EQ(Kestrova::Test::CutTexts(sheet.page2.widget()), QStringList());
                            grab(sheet, QStringLiteral("build-sheet-completion.png"));
                            ASSERT_TRUE(sheet.SetActivePage(2));
                        },
                        [&] {
                            EXPECT_EQ(Kestrova::Test::CutTexts(sheet.page3.widget()), QStringList());
                            EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
                        },
                    });
}

TEST(PropSheetBuild, WithoutLineImagesAndReadOnly)
{
    BuildSection s(s_noLine, QStringLiteral("x"), {}, fos::wpath_class());
    s.setIsPaintMid(true);
    s.setHoleMax(5);
    const bool editable = false;
    PropSheetBuild sheet(QStringLiteral("ビルド基本設定"), s, &editable, nullptr);
    runModal(sheet, {
                        [&] {
                            PropPageBuild1& p = sheet.page1;
                            // The ids carry the u suffix so that the braced list holds unsigned
                            // values, matching UINT.
                            for (UINT id : {515u, 1792u, 1793u})
                                EXPECT_TRUE(shown(p, id)) << id;
                            for (UINT id : {516u, 1794u, 1795u, 1536u, 2048u, 592u, 593u, 514u})
                                EXPECT_FALSE(shown(p, id)) << id;
                            // 517 is hidden in the editable sheet with line images above and shown
                            // here; pages 2 and 3 show their 518 in this state as well.
                            EXPECT_TRUE(shown(p, 517));
                            // Read-only disables controls instead of hiding them: 1792 and 1793
                            // were found visible just above and are disabled here.
                            for (UINT id : {1280u, 1281u, 1792u, 1793u, 1536u, 2048u, 592u, 593u})
                                EXPECT_FALSE(enabled(p, id)) << id;
                            ASSERT_TRUE(sheet.SetActivePage(1));
                        },
                        [&] {
                            PropPageBuild2& p = sheet.page2;
                            EXPECT_FALSE(shown(p, 1794));
                            EXPECT_FALSE(shown(p, 1795));
                            EXPECT_EQ(p.IsDlgButtonChecked(1792), BST_CHECKED);
                            EXPECT_EQ(p.IsDlgButtonChecked(1793), BST_UNCHECKED);
                            EXPECT_TRUE(shown(p, 518));
                            EXPECT_FALSE(enabled(p, 768));
                            grab(sheet, QStringLiteral("build-sheet-page2.png"));
                            ASSERT_TRUE(sheet.SetActivePage(2));
                        },
                        [&] {
                            EXPECT_TRUE(shown(sheet.page3, 518));
                            // OK closes a read-only sheet too, and the section must keep the hole
                            // limit of 5 it was given before.
                            EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                        },
                    });
    EXPECT_EQ(s.holeMax().get(), 5);
}

TEST(PropSheetBuild, EditSettingsOfAnOlderTakeSavesNothing)
{
    CutFixture f;
    f.folders({"A", "A.R1"});
    f.settings(QStringLiteral("Build.ini"), {}, 9);
    BuildOptions options(f.cut());
    options.Load();
    ASSERT_EQ(options.latestTake(), 1u);
    // No handler for a sheet is registered yet: a file that is not there must give false without
    // opening one, as nothing would close it.
    EXPECT_FALSE(options.EditSettings(f.file(QStringLiteral("Build_nothing.ini"))));
    // The handler has to be registered before EditSettings, which does not return until the sheet
    // is closed. Even with OK pressed the result is false, and the file read back still holds 9.
    BuildTest::whenShown<CPropertySheet>([](CPropertySheet& sheet) { sheet.PressButton(PSBTN_OK); });
    EXPECT_FALSE(options.EditSettings(f.file(QStringLiteral("Build.ini"))));
    EXPECT_EQ(f.read(QStringLiteral("Build.ini")).holeMax().get(), 9);
}
