// The convert list controller over a fixture cut: the output, overwrite
// and file fills, rows mapped to paths by index, check write-back, the
// file timer and the overwrite radios.
#include "dialog/convert/convert_data_ctrl.h"

#include "../../pane/dockable/convert/convert_fixture.h"

#include "lib/list/list_ctrl.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/controls.h"

#include <QWidget>

using namespace ConvertTest;

namespace {

// A command UI that keeps the last state passed to Enable, so a test can read what an update
// handler decided. The value stays from one call to the next until a handler calls Enable again.
struct Update : CCmdUI {
    void Enable(bool on) override { enabled = on; }
    bool enabled = false;
};

// Gives each test a cut folder, a shown host window and an empty three-column list inside it. The
// tests fill the list through a controller and read it back as text. The controller gets the host
// as well, and its file timer is looked up on that window.
class ConvertCtrl : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        cut.setDir(cutDir());
        host.CreateEx(new QWidget);
        host.widget()->resize(400, 300);
        // A failed assert here leaves SetUp, and the test body is then skipped, so no test runs on
        // a list without a window.
        ASSERT_TRUE(list.Create(&host, 1024));
        list.widget()->setGeometry(0, 0, 380, 280);
        for (int c = 0; c < 3; ++c)
            list.InsertColumn(c, QString(), 0, 60);
        // A child counts as visible when its parent is shown too, and the radio test checks the
        // visibility of buttons made on this host.
        host.widget()->show();
    }
    void TearDown() override
    {
        // The list is a child of the host, so it goes first, and both windows are gone before the
        // base fixture cleans up.
        list.DestroyWindow();
        host.DestroyWindow();
        ConvertFixture::TearDown();
    }
    std::vector<QString> column(int c) const
    {
        std::vector<QString> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, c));
        return texts;
    }
    // Selects one row and deselects the others. With -1 no index matches, so the whole selection
    // is cleared.
    void select(int row)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, i == row ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
    }

    CutPath cut;
    CWnd host;
    ListCtrl list;
    AfxTimerClock clock;
};

} // namespace

TEST_F(ConvertCtrl, StartsWithTheArrowAndNoRows)
{
    const ConvertDataCtrl ctrl(nullptr, nullptr);
    EXPECT_EQ(ctrl.m_arrow, QStringLiteral(" ⇒ "));
    EXPECT_TRUE(ctrl.m_rowPaths.empty());
}

TEST_F(ConvertCtrl, CelOutputRowsAndTheirExtensions)
{
    paintCels({"A", "B.R1", "C.R1"});
    ConvertData data(&cut, 1);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(3);
    data.SetCelChecked(u"A", true);
    data.SetCelChecked(u"B.R1", true);
    data.SetOutputName(u"A", u"X");
    data.SetOutputName(u"B.R1", u"Y.R1");
    ConvertDataCtrl ctrl(&data, &host);

    ctrl.FillCelOutputList(list, false); // without check boxes: checked cels only
    EXPECT_EQ(column(0), (std::vector<QString>{"X", "Y"}));
    EXPECT_EQ(column(1), (std::vector<QString>{"A", "B"}));
    // The extension has a column of its own: B.R1 going to Y.R1 reads "Y", "B", ".R1", and a cel
    // without one leaves the column empty.
    EXPECT_EQ(column(2), (std::vector<QString>{"", ".R1"}));

    // With check boxes the unchecked C.R1 is listed too, as a third row with its box off.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    ctrl.FillCelOutputList(list, false);
    EXPECT_EQ(column(1), (std::vector<QString>{"A", "B", "C"}));
    EXPECT_FALSE(list.GetCheck(2));
}

TEST_F(ConvertCtrl, FileOutputRowsMarksAndSelectionByIndex)
{
    paintCels({"A"}, 3);
    ConvertData data(&cut, 1);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(4);
    data.SetCelChecked(u"A", true);
    data.SetFileChecked(paint("A", "a003.png"), false);
    ConvertDataCtrl ctrl(&data, &host);

    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    ctrl.FillFileOutputList(list, false); // no output names: no plan
    EXPECT_EQ(column(0), (std::vector<QString>{"A a001 ⇒ x", "A a002 ⇒ x", "A a003 ⇒ x"}));
    EXPECT_EQ(clock.interval(host, ConvertDataCtrl::fileTimer), 1000u);

    // With an output name the plan gives each file a target, so a001 in A becomes B001 in B.
    // Dropping the check boxes below also drops the unchecked a003 from the rows.
    data.SetOutputName(u"A", u"B");
    list.SetExtendedStyle(0);
    // Selected before the refill, because the fill with true has to bring the selection back at
    // the same index.
    select(1);
    ctrl.FillFileOutputList(list, true);
    EXPECT_EQ(column(0), (std::vector<QString>{"A a001 ⇒ B B001", "A a002 ⇒ B B002"}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(ctrl.GetRowPath(list, 1), paint("A", "a002.png"));
    EXPECT_TRUE(ctrl.GetRowPath(list, -1).empty());
    EXPECT_TRUE(ctrl.GetRowPath(list, 7).empty());

    // The plan is changed behind the controller in two ways, an empty output path and a job that
    // is gone. Both rows must show "?", unlike the "x" shown when there is no output name.
    data.jobs.at(paint("A", "a001.png")).outputPaint.clear();
    data.jobs.erase(paint("A", "a002.png"));
    ctrl.FillFileOutputList(list, false);
    EXPECT_EQ(column(0), (std::vector<QString>{"A a001 ⇒ ?", "A a002 ⇒ ?"}));

    // A fill with no rows stops the timer.
    data.SetCelChecked(u"A", false);
    ctrl.FillFileOutputList(list, false);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(clock.interval(host, ConvertDataCtrl::fileTimer), 0u);
}

TEST_F(ConvertCtrl, TwoFilesWithOneDisplayTextStayTwoFiles)
{
    writeImage(paint("A", "a001.png"), 0xFF102030);
    writeImage(paint("A", "a001.PNG"), 0xFF102030);
    ConvertData data(&cut, 1);
    data.SetTargetMode(4);
    data.SetCelChecked(u"A", true);
    // The names differ in the case of the extension alone. Where the file system ignores case,
    // both writes hit one file and the test stops here.
    ASSERT_EQ(data.files.size(), 2u);
    ConvertDataCtrl ctrl(&data, &host);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    ctrl.FillFileOutputList(list, false);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), list.GetItemText(1, 0));
    EXPECT_NE(ctrl.GetRowPath(list, 0), ctrl.GetRowPath(list, 1));
    // The row text leaves out the extension, so it cannot tell the two files apart. The check must
    // reach the file through the row's index and leave row 0 checked.
    EXPECT_TRUE(ctrl.SetFileCheck(list, 1, false));
    EXPECT_FALSE(data.files.at(ctrl.GetRowPath(list, 1)));
    EXPECT_TRUE(data.files.at(ctrl.GetRowPath(list, 0)));
}

TEST_F(ConvertCtrl, OverwriteRowsAndKinds)
{
    for (const char* n : {"a001.png", "a002.png", "a003.png", "a004.png"})
        writeImage(paint("A", n), 0xFF102030);
    writeImage(line("B", "B001.png"), 0xFF000000);  // L
    writeImage(paint("B", "B002.png"), 0xFF000000); // P
    writeImage(line("B", "B003.png"), 0xFF000000);  // L
    writeImage(paint("B", "B003.png"), 0xFF000000); // LP
    ConvertData data(&cut, 2);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(3);
    data.SetCelChecked(u"A", true);
    data.SetOutputName(u"A", u"B");
    ConvertDataCtrl ctrl(&data, &host);
    std::vector<std::uint32_t> kinds;
    ctrl.FillOverwriteList(list, kinds, false);
    // Four inputs give three rows: a004 would become B004, which does not exist in B, so nothing
    // is overwritten.
    EXPECT_EQ(column(0), (std::vector<QString>{"B/B001.png", "B/B002.png", "B/B003.png"}));
    EXPECT_EQ(column(1), (std::vector<QString>{"L", "P", "LP"}));
    // One entry per row, in row order: 0x1 for a line image, 0x10 for a paint image, and 0x11 for
    // both.
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{0x1, 0x10, 0x11}));
    // The row shows the output B/B003.png, but its path is the input that would overwrite it.
    EXPECT_EQ(ctrl.GetRowPath(list, 2), paint("A", "a003.png"));

    // From here on this local hides the fixture's line() path helper, so calls to that helper
    // belong above.
    auto line = CButton::make(CButton::Style::Radio, "L", &host, 1792);
    auto paintRadio = CButton::make(CButton::Style::Radio, "P", &host, 1793);
    struct Case {
        int row;
        bool lineShown, paintShown;
        int lineCheck, paintCheck;
    };
    for (const Case& c : {Case{2, true, true, 0, 1}, Case{0, true, false, 1, 0}, Case{1, false, true, 0, 1},
                          Case{-1, false, false, 0, 0}}) {
        SCOPED_TRACE(c.row);
        // Both checks are cleared first, so what a case reads afterwards was set by its own call
        // and not left by the case before.
        line->SetCheck(0);
        paintRadio->SetCheck(0);
        select(c.row);
        ctrl.UpdateOverwriteKindRadios(*line, *paintRadio, list);
        EXPECT_EQ(line->IsWindowVisible(), c.lineShown);
        EXPECT_EQ(paintRadio->IsWindowVisible(), c.paintShown);
        EXPECT_EQ(line->GetCheck(), c.lineCheck);
        EXPECT_EQ(paintRadio->GetCheck(), c.paintCheck);
    }
}

TEST_F(ConvertCtrl, ChecksWriteBackAndTheTimerRechecksInModeFour)
{
    paintCels({"A", "B"}, 2);
    ConvertData data(&cut, 1);
    data.SetTargetMode(3);
    ConvertDataCtrl ctrl(&data, &host);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    ctrl.FillCelList(list, false);
    EXPECT_EQ(column(0), (std::vector<QString>{"A", "B"}));
    Update update;
    select(0);
    // The command is enabled while a selected cel's check differs from the wanted one. Once A is
    // checked, the same query disables it.
    ctrl.OnUpdateCheckSelectedCels(&update, list, true);
    EXPECT_TRUE(update.enabled);
    EXPECT_TRUE(ctrl.SetSelectedCelsCheck(list, true));
    ctrl.OnUpdateCheckSelectedCels(&update, list, true);
    EXPECT_FALSE(update.enabled);
    EXPECT_FALSE(ctrl.SetCelCheck(list, 5, true));
    list.filling = true;
    EXPECT_FALSE(ctrl.SetCelCheck(list, 1, true)); // a refill's notifications do not write back
    list.filling = false;
    // The same call as the refused one now succeeds, which shows that the filling flag stopped it
    // and not the row.
    EXPECT_TRUE(ctrl.SetCelCheck(list, 1, true));
    EXPECT_EQ(data.files.size(), 4u);

    ctrl.FillFileList(list, false);
    EXPECT_EQ(column(0), (std::vector<QString>{"A/a001.png", "A/a002.png", "B/a001.png", "B/a002.png"}));
    select(3);
    ASSERT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    ASSERT_EQ(ctrl.GetRowPath(list, 3), paint("B", "a002.png"));
    EXPECT_TRUE(ctrl.SetSelectedFilesCheck(list, false));
    EXPECT_FALSE(data.files.at(paint("B", "a002.png")));
    // The first call changed the file and returned true. Repeating it changes nothing and returns
    // false.
    EXPECT_FALSE(ctrl.SetSelectedFilesCheck(list, false));
    EXPECT_TRUE(data.RefreshFiles()); // mode 3 checks every file again
    writeImage(paint("A", "a003.png"), 0xFF102030);
    EXPECT_FALSE(ctrl.OnFileTimer(list, ConvertDataCtrl::fileTimer)); // mode 3: no re-check
    EXPECT_FALSE(ctrl.OnFileTimer(list, 30));
    data.SetTargetMode(4);
    // Written after the switch to mode 4, so the mode change cannot have picked it up and the
    // timer call has to find it. The second call finds nothing new and returns false.
    writeImage(paint("A", "a004.png"), 0xFF102030);
    EXPECT_TRUE(ctrl.OnFileTimer(list, ConvertDataCtrl::fileTimer));
    EXPECT_EQ(data.files.count(paint("A", "a004.png")), 1u);
    EXPECT_FALSE(ctrl.OnFileTimer(list, ConvertDataCtrl::fileTimer));
}
