// The build option dialog offscreen over a cut in a temporary folder: its
// rows per take, the buttons per selection, duplicate names, moving cells,
// delete, close, and refused names typed or pasted; grabbed to PNG.
#include "dialog/build/build_option_dlg.h"

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "dialog/build/cut_fixture.h"
#include "dialog/build/modal_steps.h"
#include "pane/dockable/build/build_data.h"
#include "support/cut_texts.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Kestrova;
using BuildTest::CutFixture;
using BuildTest::grab;
using BuildTest::runModal;

namespace {

// Matches by prefix, so "Build.R2.ini" finds the row whose text goes on with the note about the
// default. The first match wins and -1 means none. An empty text would match row 0, as it is a
// prefix of everything.
int rowOf(ListCtrl& list, const QString& first)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0).startsWith(first))
            return i;
    return -1;
}

void select(BuildOptionDlg& d, const QString& first)
{
    for (int i = 0; i < d.settingsList->GetItemCount(); ++i)
        d.settingsList->SetItemState(i, i == rowOf(*d.settingsList, first) ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
    d.FillCellList();
    d.UpdateNameEdit();
    d.UpdateButtons();
}

// Six values for five buttons: whether button 0 is visible comes first, then the enabled state of
// buttons 0 to 4. The expected lists in the case table use the same order.
std::vector<bool> buttonStates(BuildOptionDlg& d)
{
    return {d.buttons[0]->widget()->isVisibleTo(d.widget()),
            d.buttons[0]->IsWindowEnabled(),
            d.buttons[1]->IsWindowEnabled(),
            d.buttons[2]->IsWindowEnabled(),
            d.buttons[3]->IsWindowEnabled(),
            d.buttons[4]->IsWindowEnabled()};
}

// Answers each message box with one fixed value and keeps its text. The hook captures this, so the
// object has to stay where it is while installed; the destructor puts the earlier hook back.
struct Boxes {
    Boxes(int answer)
    {
        previous = AfxSetMessageBoxHook([this, answer](const QString& text, const QString&, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    ~Boxes() { AfxSetMessageBoxHook(previous); }
    AfxMessageBoxHook previous;
    QStringList texts;
};

} // namespace

// Walks one dialog through a whole session. The steps build on each other: files made early are
// deleted or looked for later, and the balloon count runs on from step to step.
TEST(BuildOptionDlg, RowsButtonsNamesAndCells)
{
    CutFixture f;
    // The highest suffix is .R2, which makes 2 the latest take. Files added through the dialog
    // therefore get .R2, and the named file of take 1 counts as an older one.
    f.folders({"A", "B", "A.R1", "A.R2", "B.R2", "C.R2"});
    f.settings(QStringLiteral("Build_old.R1.ini"), {"A.R1"});
    f.settings(QStringLiteral("Build_Sky.R2.ini"), {"B.R2"});
    BuildOptions options(f.cut());
    options.Load();
    ASSERT_EQ(options.latestTake(), 2u);
    Boxes boxes(IDYES);
    // Stands in for real time, so that the 100 ms button timer further down can be run by
    // advance() without waiting.
    AfxTimerClock clock;
    BuildOptionDlg d(options, nullptr);
    runModal(d, {[&] {
                 ListCtrl& rows = *d.settingsList;
                 // Three defaults, for takes 0, 1 and 2, plus the two named files. They are
                 // grouped by take with the default first, which puts Build.R2.ini at row 3 and
                 // Build_Sky.R2.ini at row 4.
                 ASSERT_EQ(rows.GetItemCount(), 5);
                 EXPECT_EQ(rows.GetItemText(0, 0), QStringLiteral("Build.ini \u2026 規定値"));
                 EXPECT_EQ(rows.GetItemText(1, 0), QStringLiteral("Build.R1.ini \u2026 リテイク(.R1)の規定値"));
                 EXPECT_EQ(rows.GetItemText(3, 0), QStringLiteral("Build.R2.ini \u2026 リテイク(.R2)の規定値"));
                 EXPECT_EQ(rows.GetItemText(4, 1), QStringLiteral("B.R2"));
                 EXPECT_TRUE(d.widget()->windowTitle().contains(f.cut().toQString()));

                 // The buttons: shown add, add, duplicate, rename, delete, basic.
                 struct Case {
                     // With Build_Sky.R2 selected, typing "Moon" enables duplicate and rename,
                     // while "sKY" disables both because the name is taken in another case. The
                     // row of the older take keeps only the basic button.
                     QString row, typed;
                     std::vector<bool> states;
                 } cases[] = {
                     {QString(), QString(), {true, false, false, false, false, false}},
                     {QString(), QStringLiteral("x"), {true, true, false, false, false, false}},
                     {QStringLiteral("Build.R2.ini"), QString(), {false, false, true, false, false, true}},
                     {QStringLiteral("Build_Sky.R2"), QStringLiteral("Moon"), {false, false, true, true, true, true}},
                     {QStringLiteral("Build_Sky.R2"), QStringLiteral("sKY"), {false, false, false, false, true, true}},
                     {QStringLiteral("Build_old.R1"), QString(), {false, false, false, false, false, true}},
                 };
                 for (const Case& c : cases) {
                     select(d, c.row.isEmpty() ? QStringLiteral("<none>") : c.row);
                     if (!c.typed.isEmpty())
                         d.nameEdit->edit()->setText(c.typed);
                     // Needed again because select() refreshed the buttons before the text was
                     // typed; the timer that would do it later has not run.
                     d.UpdateButtons();
                     EXPECT_EQ(buttonStates(d), c.states) << c.row.toStdString() << " " << c.typed.toStdString();
                 }

                 // Duplicating the default: "copy", then "copy1".
                 select(d, QStringLiteral("Build.R2.ini"));
                 EXPECT_TRUE(d.nameEdit->edit()->isReadOnly());
                 d.OnDuplicate();
                 // Selected once more so that the second copy is also taken from the default,
                 // whichever row the first duplicate left selected.
                 select(d, QStringLiteral("Build.R2.ini"));
                 d.OnDuplicate();
                 EXPECT_TRUE(f.exists(QStringLiteral("Build_copy.R2.ini")));
                 EXPECT_TRUE(f.exists(QStringLiteral("Build_copy1.R2.ini")));

                 // A ticked cell leaves the default's column at once; unticked back.
                 select(d, QStringLiteral("Build_Sky.R2"));
                 // C.R2 is claimed by no named file, so it stands in the default's column and is
                 // unticked for Build_Sky until the tick moves it.
                 const int c = rowOf(*d.cellList, QStringLiteral("C.R2"));
                 ASSERT_GE(c, 0);
                 EXPECT_FALSE(d.cellList->GetCheck(c));
                 d.cellList->SetCheck(c, true);
                 EXPECT_FALSE(
                     rows.GetItemText(rowOf(rows, QStringLiteral("Build.R2.ini")), 1).contains(QStringLiteral("C.R2")));
                 EXPECT_TRUE(
                     rows.GetItemText(rowOf(rows, QStringLiteral("Build_Sky.R2")), 1).contains(QStringLiteral("C.R2")));
                 d.cellList->SetCheck(c, false);
                 EXPECT_TRUE(
                     rows.GetItemText(rowOf(rows, QStringLiteral("Build.R2.ini")), 1).contains(QStringLiteral("C.R2")));

                 // Typed forbidden characters are swallowed with the balloon.
                 select(d, QStringLiteral("<none>"));
                 QLineEdit* edit = d.nameEdit->edit();
                 edit->setFocus();
                 for (const char* ch : {" ", ".", "\\"}) {
                     // The key code is 0, so the edit can tell the characters apart only by the
                     // event's text. Each of the three presses has to raise its own balloon.
                     QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(ch));
                     QCoreApplication::sendEvent(edit, &press);
                 }
                 EXPECT_EQ(edit->text(), QString());
                 EXPECT_EQ(d.nameEdit->balloonCount(), 3);
                 EXPECT_EQ(d.nameEdit->lastBalloon().title, QStringLiteral("許可されていない文字"));
                 EXPECT_TRUE(d.nameEdit->lastBalloon().text.endsWith(QStringLiteral(" .:*?\"<>|/\\")));
                 // A pasted path is refused by the same balloon, and makes no file.
                 edit->setText(QStringLiteral("../x"));
                 // setText sends no key press, so the check made while typing never sees this
                 // text. OnAdd has to refuse it, which takes the count from 3 to 4.
                 d.OnAdd();
                 EXPECT_EQ(d.nameEdit->balloonCount(), 4);
                 EXPECT_FALSE(fos::exists(f.root() / "Build_x.R2.ini"));
                 edit->setText(QStringLiteral("Moon"));
                 d.OnAdd();
                 EXPECT_TRUE(f.exists(QStringLiteral("Build_Moon.R2.ini")));

                 // The name edit's change refreshes the buttons 100 ms later.
                 d.SendMessage(WM_COMMAND, WPARAM((EN_CHANGE << 16) | 592), 0);
                 // The change message only starts the timer; nothing is refreshed until the clock
                 // moves on.
                 EXPECT_EQ(clock.interval(d, BuildOptionDlg::buttonTimer), 100u);
                 clock.advance(100);
                 // An interval of 0 after one firing shows that the timer stops itself and does
                 // not repeat.
                 EXPECT_EQ(clock.interval(d, BuildOptionDlg::buttonTimer), 0u);

                 // Delete asks, then recycles.
                 select(d, QStringLiteral("Build_copy1.R2"));
                 d.OnDelete();
                 // The last recorded text is read, since the recorder also keeps whatever was
                 // shown earlier. Its fixed IDYES is what lets the delete go on.
                 EXPECT_EQ(boxes.texts.back(), QStringLiteral("Build_copy1.R2.ini を削除しても良いですか？"));
                 EXPECT_FALSE(f.exists(QStringLiteral("Build_copy1.R2.ini")));
                 // The trash lies below the fixture's root, so the deleted file can be looked up
                 // there.
                 EXPECT_TRUE(fos::is_regular(f.root() / "data/Trash/files/Build_copy1.R2.ini"));
                 EXPECT_EQ(Kestrova::Test::CutTexts(d.widget()), QStringList())
                     << "the labels above the lists show whole";
                 grab(d, QStringLiteral("build-option-dialog.png"));
                 // The close box keeps what was created.
                 d.dialog()->reject();
             }});
    EXPECT_TRUE(f.exists(QStringLiteral("Build_Moon.R2.ini")));
    EXPECT_TRUE(f.exists(QStringLiteral("Build_copy.R2.ini")));
}

// The names copy and copy1 to copy100 are all taken, which is 101 named files, or 102 rows with
// the default. Duplicate then has no name left to try: it returns false and the number of named
// files stays 101.
TEST(BuildOptionDlg, DuplicateGivesUpAfterCopy100AndTakeZeroHasOneDefault)
{
    CutFixture f;
    f.folders({"A"});
    f.settings(QStringLiteral("Build_copy.ini"), {});
    for (int n = 1; n <= 100; ++n)
        f.settings(QStringLiteral("Build_copy%1.ini").arg(n), {});
    BuildOptions options(f.cut());
    options.Load();
    BuildOptionModel model(options);
    const auto rows = model.SettingsRows();
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows[0].texts[0], QStringLiteral("Build.ini \u2026 規定値"));
    fos::wpath_class path;
    EXPECT_FALSE(model.Duplicate(path, QStringLiteral("copy"), options.defaultPath(0)));
    EXPECT_EQ(options.namedPaths(0).size(), 101u);
}

TEST(BuildPanelData, OpenOptionDialogReloadsAndSelectsTheSameFile)
{
    // With no cut behind the options both calls report true, and no step is prepared that would
    // close a dialog.
    BuildOptions none(fos::wpath_class{});
    BuildPanelData empty(&none);
    EXPECT_TRUE(empty.OpenOptionDialog());
    EXPECT_TRUE(empty.EditBasicSettings());

    CutFixture f;
    f.folders({"A"});
    f.settings(QStringLiteral("Build_b.ini"), {});
    BuildOptions options(f.cut());
    options.Load();
    BuildPanelData data(&options);
    data.Reload({});
    // The index is searched for by path, so the test does not depend on where the named file is
    // listed.
    const int b =
        int(std::find(data.settingsPaths().begin(), data.settingsPaths().end(), f.file(QStringLiteral("Build_b.ini"))) -
            data.settingsPaths().begin());
    ASSERT_TRUE(data.SelectSettings(b));
    // Has to be set up before OpenOptionDialog, which does not return until its modal dialog has
    // been closed.
    BuildTest::whenShown<BuildOptionDlg>([](BuildOptionDlg& dlg) { dlg.OnCancel(); });
    EXPECT_TRUE(data.OpenOptionDialog());
    EXPECT_EQ(data.sectionPath(), f.file(QStringLiteral("Build_b.ini")));
}
