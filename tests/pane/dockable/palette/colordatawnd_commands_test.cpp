// The colour list window's commands as scripts: what each may do when, the
// history steps around them, and what the window shows afterwards.
#include "colordatawnd_fixture.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/list_ctrl.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>

using namespace Kestrova;
using namespace PaletteTest;

namespace {

// run and update hand these numbers straight to OnCmdMsg, so each must equal the id the window
// answers to. update fails its test when a number is not handled, while run merely returns the
// result.
enum : UINT {
    undo = 33354,
    redo = 33355,
    viewVertical = 33360,
    viewHorizontal = 33361,
    viewCompact = 33362,
    sortAscending = 33363,
    sortDescending = 33364,
    renameGroup = 33376,
    addColor = 33377,
    bucket = 33378,
    editColor = 33379,
    moveColors = 33380,
    deleteColors = 33381,
    deleteGroup = 33382,
    clearAll = 33383,
    insertFile = 33385,
    saveCopy = 33386,
};

// A command item without a menu: the window's update handler writes its verdict here and the test
// reads it back. enabled starts false, so a handler that does not call Enable counts as disabled;
// checked and radio start at -1, which stays apart from an explicit 0 or 1.
struct StateUI : CCmdUI {
    explicit StateUI(UINT id) { m_nID = id; }
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    void SetRadio(bool on) override { radio = on; }
    bool enabled = false;
    int checked = -1;
    int radio = -1;
};

class ColorDataCommandsTest : public ColorDataWndTest {
protected:
    static bool run(ColorDataWnd& w, UINT id) { return w.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    static StateUI update(ColorDataWnd& w, UINT id)
    {
        StateUI ui(id);
        EXPECT_TRUE(w.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
        return ui;
    }
    static void selectAll(ColorDataWnd& w) { w.items().SelectAll(); }
    // Loads the file into a fresh list, so the result shows what was saved and not what the
    // windows hold in memory. The groups come in the list's order as name and entry count: the
    // fixture's file gives Skin:3, Hair:1.
    std::vector<QString> groupsOnFile() const
    {
        ColorData reread;
        EXPECT_TRUE(reread.LoadFrom(path));
        std::vector<QString> names;
        for (const ColorGroup& g : reread.groups)
            names.push_back(g.name + QStringLiteral(":") + QString::number(g.count()));
        return names;
    }
};

TEST_F(ColorDataCommandsTest, EnableRules)
{
    Host host;
    // Both accesses share one registry, but closedAccess opens no file: its window has no list,
    // which is the state the closedOn column describes.
    ColorDataAccess closedAccess(registry), openAccess(registry);
    auto closed = make(closedAccess, host, false);
    auto open = make(openAccess, host);
    struct Case {
        UINT id;
        bool closedOn, openOn; // with no list; with a list and no selection
        int openRadio;         // -1: not a radio item
    };
    const Case cases[] = {
        {undo, false, false, -1},         {redo, false, false, -1},        {viewVertical, true, true, 0},
        {viewCompact, true, true, 1},     {viewHorizontal, true, true, 0}, {sortAscending, false, true, 1},
        {sortDescending, false, true, 0}, {renameGroup, false, true, -1},  {addColor, false, true, -1},
        {bucket, false, true, -1},        {editColor, false, false, -1},   {moveColors, false, false, -1},
        {deleteColors, false, false, -1}, {deleteGroup, false, true, -1},  {clearAll, false, true, -1},
        {insertFile, false, true, -1},    {saveCopy, false, true, -1},
    };
    for (const Case& c : cases) {
        const StateUI without = update(*closed, c.id);
        EXPECT_EQ(without.enabled, c.closedOn) << c.id;
        const StateUI with = update(*open, c.id);
        EXPECT_EQ(with.enabled, c.openOn) << c.id;
        if (c.openRadio >= 0) {
            EXPECT_EQ(with.radio, c.openRadio) << c.id;
        }
    }
    EXPECT_EQ(update(*closed, sortAscending).radio, 0) << "no list: no mark";
    select(*open, QStringLiteral("skin"));
    EXPECT_TRUE(update(*open, editColor).enabled);
    EXPECT_TRUE(update(*open, deleteColors).enabled);

    // Sorting: descending, then ascending again; the one in force changes nothing.
    EXPECT_TRUE(run(*open, sortDescending));
    EXPECT_EQ(texts(*open), (std::vector<QString>{"skin", "blue-2", "Blue-1"}));
    EXPECT_EQ(update(*open, sortDescending).radio, 1);
    // Run twice: if the command toggled the order, the second run would leave the list descending.
    run(*open, sortAscending);
    run(*open, sortAscending);
    EXPECT_EQ(texts(*open), (std::vector<QString>{"Blue-1", "blue-2", "skin"}));
    // Bucket mode: a check mark and the bucket pointer.
    run(*open, bucket);
    EXPECT_EQ(update(*open, bucket).checked, 1);
    EXPECT_TRUE(open->bucketMode);
    run(*open, viewHorizontal);
    EXPECT_EQ(open->viewMode, 2);
    EXPECT_EQ(update(*open, viewHorizontal).radio, 1);
}

TEST_F(ColorDataCommandsTest, UndoRestoresListGroupAndSelectionAndACancelDropsRedo)
{
    Host host;
    ColorDataAccess access(registry);
    auto w = make(access, host);
    EXPECT_FALSE(update(*w, undo).enabled) << "nothing to undo right after loading";
    // answers.edit plays the colour dialog: it writes the new colour and returns true for OK. Left
    // null, as further down, the dialog counts as cancelled.
    answers.edit = [](std::uint32_t& color, QString&) {
        color = rgb(5, 6, 7);
        return true;
    };
    select(*w, QStringLiteral("skin"));
    // A double click edits the selection.
    NMHDR click{w->items().GetSafeHwnd(), ColorDataWnd::idList, NM_DBLCLK};
    LRESULT result = -1;
    ASSERT_TRUE(w->OnNotify(0, LPARAM(&click), &result));
    ColorData& data = access.current();
    EXPECT_EQ(data.GetGroup(0).entries[0].color, rgb(5, 6, 7));
    EXPECT_TRUE(update(*w, undo).enabled);
    EXPECT_FALSE(update(*w, redo).enabled);

    // Move to Hair: undo brings back the group and the selection.
    w->combo().SetCurSel(0);
    w->OnGroupSelChange();
    ASSERT_EQ(w->groupIndex, 1);
    run(*w, undo);
    EXPECT_EQ(data.GetGroup(0).entries[0].color, rgb(200, 100, 50));
    EXPECT_EQ(w->groupIndex, 0);
    EXPECT_EQ(w->items().GetSelectedTexts(), (std::vector<QString>{"skin"}));
    ColorData reread;
    ASSERT_TRUE(reread.LoadFrom(path));
    EXPECT_EQ(reread.GetGroup(0).entries[0].color, rgb(200, 100, 50)) << "undo writes the file at once";
    EXPECT_TRUE(update(*w, redo).enabled);
    run(*w, redo);
    EXPECT_EQ(data.GetGroup(0).entries[0].color, rgb(5, 6, 7));
    // Undone once more so that a redo step exists, which the cancelled edit below must then
    // remove.
    run(*w, undo);

    // A cancelled command replaces the current step: nothing to redo.
    answers.edit = nullptr;
    select(*w, QStringLiteral("skin"));
    run(*w, editColor);
    EXPECT_FALSE(update(*w, redo).enabled);
    EXPECT_FALSE(data.busy);

    // Another instance writes the file: undo waits for a refresh.
    answers.edit = [](std::uint32_t& color, QString&) {
        color = rgb(9, 9, 9);
        return true;
    };
    run(*w, editColor);
    ASSERT_TRUE(update(*w, undo).enabled);
    // ReadWrite keeps the content, where WriteOnly alone would truncate it, and setFileTime needs
    // the file open. Just the time differs afterwards, by an hour, and that is enough for the list
    // to count as changed outside.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_FALSE(update(*w, undo).enabled);
    // Sent although the item is disabled: the command must refuse by itself, not rely on the menu
    // state.
    run(*w, undo);
    EXPECT_EQ(data.GetGroup(0).entries[0].color, rgb(9, 9, 9)) << "a refused undo moves nothing";
}

TEST_F(ColorDataCommandsTest, DeleteAsksEachUnlessAnsweredForAll)
{
    Host host;
    ColorDataAccess access(registry);
    auto w = make(access, host);

    // Abort at the first question: nothing goes.
    selectAll(*w);
    // A reply is a pair: delete this entry or not, and whether that holds for the rest. No for the
    // rest ends the command, so one question is asked for three selected entries.
    answers.deleteReplies = {{false, true}};
    run(*w, deleteColors);
    EXPECT_EQ(texts(*w).size(), 3u);
    EXPECT_EQ(answers.deleteAsked.size(), 1u);

    // No to the first, yes to the others: the one kept stays selected.
    answers.deleteAsked.clear();
    selectAll(*w);
    answers.deleteReplies = {{false, false}, {true, false}, {true, false}};
    run(*w, deleteColors);
    // The second value tells whether the answer for all was offered. Counting the entry in
    // question, three, two and one are unasked, which gives true, true, false.
    EXPECT_EQ(answers.deleteAsked,
              (std::vector<std::pair<QString, bool>>{{"Blue-1", true}, {"blue-2", true}, {"skin", false}}))
        << "the answer for all is offered while two or more are unasked";
    EXPECT_EQ(texts(*w), (std::vector<QString>{"Blue-1"}));
    EXPECT_EQ(w->items().GetSelectedTexts(), (std::vector<QString>{"Blue-1"}));
    EXPECT_EQ(groupsOnFile(), (std::vector<QString>{"Skin:1", "Hair:1"}));

    // Undo, then yes to all: the whole group goes, the selector moves on.
    run(*w, undo);
    // The two deletions were one history step, so a single undo brings the list back to three
    // entries.
    ASSERT_EQ(texts(*w).size(), 3u);
    answers.deleteAsked.clear();
    selectAll(*w);
    answers.deleteReplies = {{true, true}};
    run(*w, deleteColors);
    EXPECT_EQ(answers.deleteAsked.size(), 1u);
    // Skin lost its last entry and is dropped from the file, so Hair moves up from index 1 to 0.
    EXPECT_EQ(groupsOnFile(), (std::vector<QString>{"Hair:1"}));
    EXPECT_EQ(w->combo().combo()->currentText(), QStringLiteral("Hair"));
    EXPECT_EQ(texts(*w), (std::vector<QString>{"hair"}));
    // The undo also restores the emptied group, and at its old place before Hair.
    run(*w, undo);
    EXPECT_EQ(groupsOnFile(), (std::vector<QString>{"Skin:3", "Hair:1"}));
}

TEST_F(ColorDataCommandsTest, ClearCancelledAndGroupCommands)
{
    Host host;
    ColorDataAccess firstAccess(registry), secondAccess(registry);
    auto first = make(firstAccess, host);
    auto second = make(secondAccess, host);

    // Clear all, answered No: the first group with all its items selected.
    PaletteTabState hair;
    hair.groupIndex = 1;
    first->SetState(hair);
    boxAnswers = {IDNO};
    run(*first, clearAll);
    EXPECT_EQ(first->groupIndex, 0);
    EXPECT_EQ(first->items().GetSelectedCount(), 3);
    EXPECT_EQ(groupsOnFile(), (std::vector<QString>{"Skin:3", "Hair:1"}));

    // Renaming refreshes the other window's selector, not its list.
    select(*second, QStringLiteral("blue-2"));
    answers.rename = [](const QStringList&, const QString&, QString& name) {
        name = QStringLiteral("Face");
        return true;
    };
    // first is on group 0 after the refused clear, so it is Skin that becomes Face in the list
    // both windows share.
    run(*first, renameGroup);
    EXPECT_EQ(second->combo().combo()->currentText(), QStringLiteral("Face"));
    EXPECT_EQ(second->items().GetSelectedTexts(), (std::vector<QString>{"blue-2"}));

    // Moving two entries to Hair shows them selected there; the other
    // window follows.
    answers.moveTarget = QStringLiteral("Hair");
    select(*first, QStringLiteral("skin"));
    // select leaves skin alone selected; row 0, Blue-1 in ascending order, is then added without
    // touching the other rows.
    first->items().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    run(*first, moveColors);
    EXPECT_EQ(first->groupIndex, 1);
    EXPECT_EQ(first->items().GetSelectedTexts(), (std::vector<QString>{"Blue-1", "skin"}));
    EXPECT_EQ(texts(*second), (std::vector<QString>{"blue-2"}));

    // Deleting a group, answered yes.
    boxAnswers = {IDYES};
    // first followed the entries to Hair, so Hair is the group deleted; with group 1 gone the
    // window falls back to 0.
    run(*first, deleteGroup);
    EXPECT_EQ(groupsOnFile(), (std::vector<QString>{"Face:1"}));
    EXPECT_EQ(first->groupIndex, 0);

    // Adding the drawing colour selects the new entry.
    Property::theProp.toolOptions.select.set(SIMD::Bgr24u::fromRgb(40, 50, 60));
    // The reply names a group that does not exist yet, so the command has to create it and the
    // window has to switch to it.
    answers.add = [](QString& group, QString& name) {
        group = QStringLiteral("New");
        name = QStringLiteral("n1");
        return true;
    };
    run(*first, addColor);
    EXPECT_EQ(first->combo().combo()->currentText(), QStringLiteral("New"));
    EXPECT_EQ(first->items().GetSelectedTexts(), (std::vector<QString>{"n1"}));
}

} // namespace
