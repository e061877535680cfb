// The palette commands' dialogs run modally with timed steps: results,
// refusals and the buttons of the delete dialog.
#include "pane/dockable/palette/palette_dialogs.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/res/resources.h"
#include "pane/dockable/color/modal_run.h"
#include "platform/afx/support/afx_fixture.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kestrova {
namespace {

using ColorTest::runModal;

void press(CDialog& dialog, UINT id) { dialog.PostMessage(WM_COMMAND, id, 0); }
QComboBox* combo(CDialog& dialog) { return dialog.item<CComboBox>(768)->combo(); }

TEST(PaletteDialogRules, PrefixAndRename)
{
    const QStringList names = {"Hair", "hair2", "Skin", "Skirt"};
    EXPECT_EQ(FindComboPrefix(names, "HAIR"), 0);
    EXPECT_EQ(FindComboPrefix(names, "ski"), 2);
    EXPECT_EQ(FindComboPrefix(names, "Eye"), 0);
    EXPECT_EQ(FindComboPrefix({}, "Eye"), -1);
    EXPECT_EQ(CheckGroupRename("", "Hair", names), 6129);
    EXPECT_EQ(CheckGroupRename("Hair", "Hair", names), IDCANCEL);
    EXPECT_EQ(CheckGroupRename("Skin", "Hair", names), 6130);
    EXPECT_EQ(CheckGroupRename("skin", "Hair", names), 0) << "exact comparison";
}

struct PaletteDialogs : ::testing::Test {
    std::vector<QString> boxes;
    AfxMessageBoxHook before;
    const QStringList names = {"Skirt", "Hair", "Skin"};
    void SetUp() override
    {
        before = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHook(before); }
};

TEST_F(PaletteDialogs, AddTakesATypedGroupAndNeedsBothFields)
{
    CAddColorProject dialog(SIMD::Bgr24u::fromRgb(200, 100, 50), &names, "ski", "A.kpl", nullptr);
    EXPECT_EQ(runModal(dialog, {[&] {
                                    EXPECT_EQ(dialog.dialog()->windowTitle(), QStringLiteral("色の追加 (A.kpl)"));
                                    EXPECT_EQ(combo(dialog)->currentText(), "Skin") << "sorted, first prefix match";
                                    press(dialog, IDOK);
                                },
                                [&] {
                                    combo(dialog)->setEditText("Eyes");
                                    dialog.SetDlgItemText(592, "Iris");
                                    press(dialog, IDOK);
                                }}),
              IDOK);
    EXPECT_EQ(dialog.chosenGroup, "Eyes");
    EXPECT_EQ(dialog.colorName, "Iris");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PaletteDialogs, DeleteButtonsBySeveral)
{
    struct Case {
        bool several;
        UINT button;
        std::intptr_t result;
        bool forAll;
    };
    const Case cases[] = {
        {true, 1280, IDOK, true},
        {true, 1281, IDCANCEL, true},
        {false, IDOK, IDOK, false},
        {true, IDCANCEL, IDCANCEL, false},
    };
    for (const Case& c : cases) {
        CDeleteColorProject dialog(SIMD::Bgr24u::fromRgb(1, 2, 3), "Hair", "Dark", c.several, "A.kpl", nullptr);
        EXPECT_EQ(runModal(dialog, {[&] {
                               EXPECT_EQ(dialog.GetDlgItem(1280)->widget()->isVisible(), c.several);
                               EXPECT_EQ(dialog.GetDlgItem(1281)->widget()->isVisible(), c.several);
                               EXPECT_EQ(dialog.GetDlgItemText(593), "Dark");
                               press(dialog, c.button);
                           }}),
                  c.result)
            << c.button;
        EXPECT_EQ(dialog.forAll, c.forAll) << c.button;
    }
}

TEST_F(PaletteDialogs, MoveToTheSameGroupIsACancel)
{
    CMoveColorProject same(&names, "Hair", "A.kpl", nullptr);
    EXPECT_EQ(runModal(same, {[&] {
                           same.CheckDlgButton(1536, BST_CHECKED);
                           press(same, IDOK);
                       }}),
              IDCANCEL);
    CMoveColorProject other(&names, "Hair", "A.kpl", nullptr);
    EXPECT_EQ(runModal(other, {[&] {
                           combo(other)->setEditText("Skin");
                           other.CheckDlgButton(1536, BST_CHECKED);
                           press(other, IDOK);
                       }}),
              IDOK);
    EXPECT_EQ(other.targetGroup, "Skin");
    EXPECT_EQ(other.copy, 1);
}

TEST_F(PaletteDialogs, RenameRefusalsKeepTheDialogOpen)
{
    RenameColorTitleDlg dialog(&names, "Hair", "A.kpl", nullptr);
    EXPECT_EQ(runModal(dialog, {[&] {
                                    dialog.SetDlgItemText(592, "");
                                    press(dialog, IDOK);
                                },
                                [&] {
                                    EXPECT_EQ(dialog.GetDlgItemText(592), "Hair") << "set back";
                                    dialog.SetDlgItemText(592, "Skin");
                                    press(dialog, IDOK);
                                },
                                [&] {
                                    dialog.SetDlgItemText(592, "Eyes");
                                    press(dialog, IDOK);
                                }}),
              IDOK);
    EXPECT_EQ(boxes, (std::vector<QString>{AfxLoadString(6129), "Skin\n\n" + AfxLoadString(6130)}));
    EXPECT_EQ(dialog.newName, "Eyes");
    RenameColorTitleDlg same(&names, "Hair", "A.kpl", nullptr);
    EXPECT_EQ(runModal(same, {[&] { press(same, IDOK); }}), IDCANCEL);
}

} // namespace
} // namespace Kestrova
