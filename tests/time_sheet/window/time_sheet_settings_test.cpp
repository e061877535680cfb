// The time sheet settings dialog offscreen: its arithmetic as a table, the
// layer list's moves and buttons, the movie size from a typed width and the
// fraction buttons, OK's refusals and its cut folder vote, and Cancel
// writing nothing. Grabbed to PNG.
#include "time_sheet/time_sheet_settings_dlg.h"

#include "dialog/build/modal_steps.h"
#include "support/answered_boxes.h"
#include "support/screen_area.h"
#include "time_sheet/movie_settings.h"
#include "time_sheet/time_sheet_data.h"
#include "time_sheet/time_sheet_test_support.h"
#include "time_sheet/window/sheet_cut.h"

#include "afx/dlg/controls.h"
#include "common/os/font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;
using BuildTest::runModal;
namespace Rules = Kestrova::TimeSheetSettingsRules;

namespace {

// Writes the picture as a PNG into one folder under the system's temp folder, made on demand; a
// later grab of the same name replaces it. A failed save fails the test but lets it run on, as
// EXPECT does.
void grabDialog(CDialog& dialog, const QString& name)
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-frame-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(dialog.widget()->grab().save(out + u'/' + name + QStringLiteral(".png")));
}

// The layers' cel names from the first layer on.
std::vector<QString> celNames(const TimeSheetData& sheet)
{
    std::vector<QString> names;
    for (std::int32_t i = 0; i < sheet.layerCount(); ++i)
        names.push_back(sheet.GetLayer(i).celName().toQString());
    return names;
}

// Gives layer indices, not list rows: the two run in opposite directions, since the list puts the
// last layer on top.
std::set<std::int32_t> selectedLayers(const TimeSheetSettingsDlg& d)
{
    std::set<std::int32_t> layers;
    d.CollectSelectedLayers(layers);
    return layers;
}

// Replaces the whole selection: rows whose layer is not in the set are deselected, so nothing
// stays selected from an earlier step. A row's item data holds its layer index; of five layers,
// row 0 carries 4.
void selectLayers(TimeSheetSettingsDlg& d, const std::set<std::int32_t>& layers)
{
    CListBox* list = d.layerList();
    for (int row = 0; row < list->GetCount(); ++row)
        list->SetSel(row, layers.count(std::int32_t(list->GetItemData(row))) > 0);
}

// Sends key events, so the dialog meets the text digit by digit: "800" passes through 8 and 80 on
// its way, and only the state after the last key is worth checking.
void typeWidth(TimeSheetSettingsDlg& d, const QString& text)
{
    auto* box = d.item<CEdit>(TimeSheetSettingsDlg::widthBoxId)->edit();
    // Without the selection the digits would join the text already in the box instead of replacing
    // it.
    box->selectAll();
    QTest::keyClicks(box, text);
}

bool enabled(TimeSheetSettingsDlg& d, UINT id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

} // namespace

TEST(TimeSheetSettingsRules, MovesSizesAndNumbers)
{
    struct Move {
        std::set<std::int32_t> selected;
        bool up;
        // The position is counted in the old order, before the layers are taken out; the block
        // start is where the lowest moved layer ends up. No value means that nothing moves.
        std::optional<std::pair<int, int>> planned; // position, block start
    };
    // Of five layers, {1, 3} going up is inserted past layer 4, at position 5; taking two layers
    // out below that point makes the block start 5 - 2 = 3. {2, 4} going down goes to 1, with
    // nothing taken out below it. {0, 2} cannot go below 0 but still closes its gap. A full or an
    // empty selection has no plan.
    for (const Move& m : std::vector<Move>{
             {{1, 3}, true, std::pair{5, 3}},
             {{2, 4}, false, std::pair{1, 1}},
             {{0, 2}, false, std::pair{0, 0}},
             {{0, 1, 2, 3, 4}, true, std::nullopt},
             {{}, false, std::nullopt},
         }) {
        const auto plan = Rules::PlanLayerMove(m.selected, 5, m.up);
        // Has to be an ASSERT: the comparison below dereferences the expected pair whenever the
        // plan has a value.
        ASSERT_EQ(plan.has_value(), m.planned.has_value());
        if (plan) {
            EXPECT_EQ(std::pair(plan->position, plan->blockStart), *m.planned);
        }
    }

    // Exact division, halves to even (a reciprocal estimate is off by one
    // at such sizes).
    struct Fraction {
        SIMD::Size picture;
        int n;
        SIMD::Size expected;
    };
    // 5 / 2 = 2.5 goes to 2 and 7 / 2 = 3.5 to 4, each to its even neighbour. 2047 / 3 = 682.33
    // and 2045 / 3 = 681.67 both give 682, one rounded down and one up.
    for (const Fraction& f : std::vector<Fraction>{{{1920, 1080}, 2, {960, 540}},
                                                   {{1920, 1080}, 3, {640, 360}},
                                                   {{1920, 1080}, 4, {480, 270}},
                                                   {{5, 7}, 2, {2, 4}},
                                                   {{1001, 1003}, 2, {500, 502}},
                                                   {{2047, 2045}, 3, {682, 682}}})
        EXPECT_EQ(Rules::FractionOfSize(f.picture, f.n), f.expected) << f.n;

    // The height keeps the picture's proportions: 800 * 1080 / 1920 = 450.
    EXPECT_EQ(Rules::MovieSizeForWidth({1920, 1080}, 800), SIMD::Size(800, 450));
    // A width of 0 is a valid answer of 0 x 0, while a picture of width 0 has no proportions to
    // follow and gives no value.
    EXPECT_EQ(Rules::MovieSizeForWidth({1920, 1080}, 0), SIMD::Size(0, 0));
    EXPECT_FALSE(Rules::MovieSizeForWidth({0, 1080}, 800));
    // 2000000000 * 4000 is far beyond 32 bits, so the product needs a wider type before it is
    // clamped to the largest int.
    EXPECT_EQ(Rules::MovieSizeForWidth({1, 4000}, 2000000000)->height(), 2147483647) << "clamped, not wrapped";

    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // no digit. Text without leading digits counts as 0, and a number too large for an int stops
    // at the largest one.
    for (const auto& [text, value] : std::vector<std::pair<const char*, int>>{
             {"800", 800}, {"  12x", 12}, {"-3", -3}, {"+7", 7}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}})
        EXPECT_EQ(Rules::ReadLeadingInt(QString::fromLatin1(text)), value) << text;
}

TEST(TimeSheetSettingsRules, TheCutFolderVote)
{
    SheetCut a, b;
    // A null entry adds a layer with an empty folder. The sheet comes back in a unique_ptr whose
    // temporary lives to the end of the full expression, long enough for the vote that
    // dereferences it.
    auto sheetOf = [&](std::vector<const SheetCut*> cuts) {
        auto sheet = std::make_unique<TimeSheetData>(nullptr);
        for (const SheetCut* c : cuts)
            sheet->InsertLayerAt(sheet->layerCount(), c ? c->cut() : fos::wpath_class(), fos::wpath_class("A"));
        return sheet;
    };
    // The test sorts the two folders itself instead of assuming which path comes first, so the tie
    // below has a known winner.
    const SheetCut& first = a.cut().toQString() < b.cut().toQString() ? a : b;
    const SheetCut& second = &first == &a ? b : a;
    // The majority beats the order: the folder that sorts later wins by two votes to one.
    EXPECT_EQ(Rules::VoteCutFolder(*sheetOf({&second, &first, &second})), second.cut());
    // The later folder is inserted first here, so neither layer order nor the first vote seen
    // decides the tie.
    EXPECT_EQ(Rules::VoteCutFolder(*sheetOf({&second, &first})), first.cut()) << "a tie goes to code-unit order";
    EXPECT_EQ(Rules::VoteCutFolder(*sheetOf({&second, nullptr, nullptr})), second.cut())
        << "layers without a folder do not vote";
    EXPECT_FALSE(Rules::VoteCutFolder(*sheetOf({nullptr})));
}

TEST(TimeSheetSettingsDlg, TheLayerListMovesBlocksAndKeepsThemSelected)
{
    TimeSheetData sheet(nullptr);
    for (const char* name : {"L0", "L1", "L2", "L3", "L4"})
        sheet.InsertLayerAt(sheet.layerCount(), fos::wpath_class(), fos::wpath_class(name));
    CutPath cut;
    TimeSheetSettingsDlg d(&sheet, &cut, nullptr);
    // The closing call is a step of its own: a failed ASSERT returns only from the lambda it
    // stands in, so it does not jump over that call.
    runModal(d, {[&] {
                     CListBox* list = d.layerList();
                     ASSERT_EQ(list->GetCount(), 5);
                     EXPECT_EQ(list->list()->item(0)->text(), QStringLiteral("L4")) << "the last layer on top";
                     EXPECT_EQ(selectedLayers(d), (std::set<std::int32_t>{0}));
                     EXPECT_FALSE(enabled(d, TimeSheetSettingsDlg::downButtonId)) << "the bottom row";
                     EXPECT_TRUE(enabled(d, TimeSheetSettingsDlg::upButtonId));

                     selectLayers(d, {1, 3});
                     d.OnLayerUp();
                     // Position 5 lies past L4, so L0, L2 and L4 keep their order and L1 and L3
                     // follow as one block. The caller's sheet has already changed although OK was
                     // not pressed: the dialog edits it in place.
                     EXPECT_EQ(celNames(sheet), (std::vector<QString>{"L0", "L2", "L4", "L1", "L3"}));
                     EXPECT_EQ(selectedLayers(d), (std::set<std::int32_t>{3, 4}));
                     EXPECT_FALSE(enabled(d, TimeSheetSettingsDlg::upButtonId)) << "the top two rows";
                     EXPECT_TRUE(enabled(d, TimeSheetSettingsDlg::downButtonId));
                     EXPECT_FALSE(enabled(d, TimeSheetSettingsDlg::folderButtonId)) << "two rows";

                     // Indices now mean the new order: 0 is L0 and 2 is L4. The lower one is
                     // already at the bottom, yet the move still pulls L4 down beside it.
                     selectLayers(d, {0, 2});
                     d.OnLayerDown();
                     EXPECT_EQ(celNames(sheet), (std::vector<QString>{"L0", "L4", "L2", "L1", "L3"}));
                     EXPECT_EQ(selectedLayers(d), (std::set<std::int32_t>{0, 1}));

                     // With all layers selected neither direction has a plan, so both calls must
                     // leave the order alone.
                     selectLayers(d, {0, 1, 2, 3, 4});
                     d.OnLayerUp();
                     d.OnLayerDown();
                     EXPECT_EQ(celNames(sheet), (std::vector<QString>{"L0", "L4", "L2", "L1", "L3"}));
                 },
                 [&] { d.EndModalLoop(IDCANCEL); }});
}

TEST(TimeSheetSettingsDlg, TheLayerButtonsTakeTheDialogFontInADialogWithAFontOfItsOwn)
{
    // A screen that holds the dialog at that font, which keeps its size (a
    // smaller screen would take a smaller scale).
    ScreenArea screen(QRect(0, 0, 2560, 1600), QRect(0, 0, 2560, 1560));
    TimeSheetData sheet(nullptr);
    CutPath cut;
    TimeSheetSettingsDlg d(&sheet, &cut, nullptr);
    // The program-wide dialog font is shared by the whole test process, so it is kept here and put
    // back at the end.
    const QFont previous = OS::Font::g_dialog;
    const QString face = QApplication::font().family();
    // The two sizes differ on purpose by 6 points: a button's point size then tells which of the
    // fonts it took.
    OS::Font::g_dialog = QFont(face, QApplication::font().pointSize() + 2);
    OS::Font::SetDialogFont(&d, face.toStdWString(), OS::Font::g_dialog.pointSize() + 6);
    runModal(d, {[&] {
                     for (const UINT id : {TimeSheetSettingsDlg::folderButtonId, TimeSheetSettingsDlg::addButtonId,
                                           TimeSheetSettingsDlg::upButtonId, TimeSheetSettingsDlg::downButtonId,
                                           TimeSheetSettingsDlg::deleteButtonId})
                         EXPECT_EQ(d.GetDlgItem(id)->widget()->font().pointSize(), OS::Font::g_dialog.pointSize())
                             << id;
                     // Without this counter-check the loop above would also pass if the dialog had
                     // ignored its own font altogether.
                     EXPECT_EQ(d.GetDlgItem(TimeSheetSettingsDlg::encoderButtonId)->widget()->font().pointSize(),
                               OS::Font::g_dialog.pointSize() + 6)
                         << "the other buttons keep the dialog's own font";
                 },
                 [&] { d.EndModalLoop(IDCANCEL); }});
    OS::Font::g_dialog = previous;
}

TEST(TimeSheetSettingsDlg, MovieSizeFromTheWidthAndTheFractionButtons)
{
    SheetCut cut;
    cut.paint("A", "a001", 1920, 1080);
    TimeSheetData sheet(nullptr);
    sheet.InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
    // Fills the first cells through the clipboard: the column becomes clip text, is parsed back
    // into the shared clip and is pasted at the selection.
    TimeSheetClip clip;
    clip.columns = {parseColumn("1,h")};
    TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
    sheet.SetSelection(0, 0, 0, 0);
    ASSERT_TRUE(sheet.Paste());
    // The clip is static, not part of this sheet, so what stayed in it would be seen by later
    // tests.
    TimeSheetData::clip().clear();
    // With no movie size set, the width box starts from the sheet's picture size, 1920, as checked
    // below.
    sheet.movie().frameSize = SIMD::Size(0, 0);
    CutPath path;
    path.setDir(cut.cut());
    AnsweredBoxes boxes;
    TimeSheetSettingsDlg d(&sheet, &path, nullptr);
    // There is no closing step: the accepted OK at the end of this one has to end the loop, and
    // the result is checked for IDOK.
    const std::intptr_t result =
        runModal(d, {[&] {
                     EXPECT_EQ(sheet.sheetSize(), SIMD::Size(1920, 1080));
                     EXPECT_EQ(d.GetDlgItemText(TimeSheetSettingsDlg::widthBoxId), QStringLiteral("1920"));
                     EXPECT_TRUE(d.GetDlgItem(TimeSheetSettingsDlg::thirdButtonId)->IsWindowVisible());
                     EXPECT_EQ(d.GetDlgItemText(TimeSheetSettingsDlg::folderBoxId), cut.cut().toQString());
                     auto* names = d.item<CComboBox>(TimeSheetSettingsDlg::celNameListId);
                     EXPECT_EQ(names->GetCount(), 1);
                     EXPECT_EQ(names->GetCurSel(), 0);

                     typeWidth(d, QStringLiteral("800"));
                     // The movie size follows the typing at once, before OK, with the height
                     // worked out from the 1920 x 1080 picture.
                     EXPECT_EQ(sheet.movie().frameSize, SIMD::Size(800, 450));
                     EXPECT_EQ(d.GetDlgItemText(TimeSheetSettingsDlg::heightBoxId), QStringLiteral("450"));
                     // The five layer buttons show their pictures.
                     for (UINT id : {TimeSheetSettingsDlg::folderButtonId, TimeSheetSettingsDlg::addButtonId,
                                     TimeSheetSettingsDlg::upButtonId, TimeSheetSettingsDlg::downButtonId,
                                     TimeSheetSettingsDlg::deleteButtonId})
                         EXPECT_FALSE(d.item<CButton>(id)->button()->icon().isNull()) << id;
                     grabDialog(d, QStringLiteral("time_sheet_settings"));

                     // The second width is one pixel more than the picture's 1920, the number both
                     // messages must name.
                     for (const char* refused : {"49", "1921"}) {
                         typeWidth(d, QString::fromLatin1(refused));
                         boxes.texts.clear();
                         d.OnOK();
                         // Also guards the index below, which would be out of range had no box
                         // been shown.
                         ASSERT_EQ(boxes.texts.size(), 1u) << refused;
                         EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("1920"))) << refused;
                         EXPECT_TRUE(d.dialog()->isVisible()) << "the dialog stays open";
                     }

                     // Divides the picture's size, not the refused 1921 still in the box: 1920 / 3
                     // = 640 and 1080 / 3 = 360. This also leaves a width that the last OK
                     // accepts.
                     d.OnSizeFraction(3);
                     EXPECT_EQ(sheet.movie().frameSize, SIMD::Size(640, 360));
                     EXPECT_EQ(d.GetDlgItemText(TimeSheetSettingsDlg::widthBoxId), QStringLiteral("640"));

                     // Both page lengths the sheet takes are offered.
                     auto* pages = d.item<CComboBox>(TimeSheetSettingsDlg::pageSecondsListId);
                     ASSERT_EQ(pages->GetCount(), 2);
                     pages->SetCurSel(1);
                     // The handler is called directly after the selection is set by code, so the
                     // test does not depend on a notification from the list.
                     d.OnSecondsPerPageSelected();
                     EXPECT_EQ(sheet.pageSeconds(), 12);
                     auto* rates = d.item<CComboBox>(TimeSheetSettingsDlg::frameRateListId);
                     rates->SetCurSel(2);
                     d.OnFrameRateSelected();
                     EXPECT_EQ(sheet.movie().frameRate, 15);

                     boxes.texts.clear();
                     d.OnOK();
                     EXPECT_TRUE(boxes.texts.empty());
                 }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Property::timeSheetDefaults().pageSeconds.get(), 12) << "OK stores the page length";
    EXPECT_EQ(Property::defaultMovieSection().movie.frameRate.get(), 15u);
    // OK wrote to program-wide defaults, so they are set to 6 and 24 here; otherwise later tests
    // would start from 12 and 15.
    Property::timeSheetDefaults().pageSeconds.set(6);
    Property::defaultMovieSection().movie.frameRate.set(24);
}

TEST(TimeSheetSettingsDlg, OkRefusesNoLayersAndVotesTheCutFolderCancelWritesNothing)
{
    AnsweredBoxes boxes;
    {
        TimeSheetData empty(nullptr);
        CutPath none;
        TimeSheetSettingsDlg d(&empty, &none, nullptr);
        runModal(d, {[&] {
                         for (UINT id : {TimeSheetSettingsDlg::folderButtonId, TimeSheetSettingsDlg::upButtonId,
                                         TimeSheetSettingsDlg::downButtonId, TimeSheetSettingsDlg::deleteButtonId,
                                         TimeSheetSettingsDlg::celNameListId, TimeSheetSettingsDlg::folderBoxId})
                             EXPECT_FALSE(enabled(d, id)) << id;
                         EXPECT_TRUE(enabled(d, TimeSheetSettingsDlg::addButtonId));
                         // A refused OK leaves the modal loop running, so a second step has to
                         // cancel the dialog.
                         d.OnOK();
                         EXPECT_TRUE(boxes.saw(18482));
                         EXPECT_TRUE(d.dialog()->isVisible());
                     },
                     [&] { d.EndModalLoop(IDCANCEL); }});
    }
    SheetCut a, b;
    a.cels({"A"});
    b.cels({"B"});
    TimeSheetData sheet(nullptr);
    // Folder b gets two votes and a gets one, while the document starts in a: a change to b can
    // then only come from the vote.
    for (const SheetCut* c : {&b, &a, &b})
        sheet.InsertLayerAt(sheet.layerCount(), c->cut(), fos::wpath_class("A"));
    CutPath cut;
    cut.setDir(a.cut());
    {
        TimeSheetSettingsDlg d(&sheet, &cut, nullptr);
        runModal(d, {[&] {
                     d.OnSizeFraction(2);
                     d.EndModalLoop(IDCANCEL);
                 }});
        EXPECT_EQ(cut.dir(), a.cut()) << "Cancel leaves the document's folder";
    }
    // Runs on the same sheet and path as the cancelled dialog; the path is passed by pointer, and
    // OK writes the winning folder through it.
    TimeSheetSettingsDlg d(&sheet, &cut, nullptr);
    EXPECT_EQ(runModal(d, {[&] { d.OnOK(); }}), IDOK);
    EXPECT_EQ(cut.dir(), b.cut()) << "two layers of three are in b";
}
