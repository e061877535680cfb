// The build dialog offscreen over a fixture cut: caption, note, folder and
// files per update flag; the skip box written by Start only; grabbed to PNG.
#include "dialog/build/build_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/cut/cell_data.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/build/cut_fixture.h"
#include "dialog/build/modal_steps.h"

#include <QAbstractButton>
#include <QDialog>

#include <gtest/gtest.h>

using namespace Kestrova;
using BuildTest::Answer;
using BuildTest::CutFixture;
using BuildTest::grab;
using BuildTest::runModal;

// Both flag values run against the same two cells, so the caption, the pair of items 512 and 513
// and the two text fields are compared in either mode. Exactly one of that pair shows: 512 for an
// update, 513 otherwise.
TEST(BuildDlg, CaptionAndTextFollowTheUpdateFlag)
{
    CutFixture f;
    f.folders({"A", "B"});
    CellData cels(f.cut());
    ASSERT_TRUE(cels.addAll());
    for (const bool update : {false, true}) {
        BuildDlg d(update, &cels, nullptr, nullptr);
        runModal(d, {[&] {
                     EXPECT_EQ(d.widget()->windowTitle(), LoadStringToWstr(update ? 13072 : 13056));
                     // isVisibleTo asks whether the item would show inside the dialog, so the
                     // answer rests on the item's own hidden state and not on whether the window
                     // is up.
                     const auto visible = [&](UINT id) { return d.GetDlgItem(id)->widget()->isVisibleTo(d.widget()); };
                     EXPECT_EQ(visible(512), update);
                     EXPECT_EQ(visible(513), !update);
                     EXPECT_EQ(d.GetDlgItemText(592), f.cut().toQString());
                     const QString files = d.GetDlgItemText(593);
                     EXPECT_TRUE(files.contains(cels.name(0)) && files.contains(cels.name(1))) << files.toStdString();
                     if (update)
                         grab(d, QStringLiteral("build-dialog-update.png"));
                     // Ends the loop directly instead of through OnCancel, which puts up a
                     // question that no Answer is installed for here.
                     d.EndModalLoop(IDCANCEL);
                 }});
    }
}

TEST(BuildDlg, StartWritesTheSkipSettingAndCancelNever)
{
    // A reference into the process-wide settings: whatever the dialog writes shows up here at
    // once, and the old value has to be put back at the end for later tests.
    auto& skip = Property::theProp.mainSection.skipBuildTargetDialog;
    const bool before = skip.get();
    skip.set(true);
    {
        // The box starts unchecked even with the setting on; Cancel keeps it.
        Answer yes(IDYES);
        BuildDlg d(false, nullptr, nullptr, nullptr);
        const auto result = runModal(d, {[&] {
                                         EXPECT_EQ(d.IsDlgButtonChecked(1536), BST_UNCHECKED);
                                         d.OnCancel();
                                     }});
        EXPECT_EQ(result, IDCANCEL);
        // The single text is the question Cancel asks; answering it with Yes is what lets the
        // dialog close.
        EXPECT_EQ(int(yes.texts.size()), 1);
        EXPECT_TRUE(skip.get());
    }
    {
        // The setting is still true from the block before, so the false read at the end can only
        // come from OnOK writing the unticked box.
        Answer no(IDNO);
        BuildDlg d(false, nullptr, nullptr, nullptr);
        const auto result = runModal(d, {[&] {
                                         d.OnCancel(); // No: stays open
                                         EXPECT_TRUE(d.widget()->isVisible());
                                         d.OnOK();
                                     }});
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(skip.get());
    }
    {
        // Starts from the false left by the block above. The click ticks the box and Start turns
        // the setting back to true, so the three blocks depend on their order.
        BuildDlg d(true, nullptr, nullptr, nullptr);
        const auto result = runModal(d, {[&] {
                                         d.item<CButton>(1536)->button()->click();
                                         d.OnOK();
                                     }});
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(skip.get());
    }
    skip.set(before);
}

// The keyboard starts on Start, the button the user came for, not in the
// read-only target folder (shown selected, where no key does anything).
TEST(BuildDlg, TheKeyboardStartsOnStartNotInTheFolderField)
{
    CutFixture f;
    f.folders({"A"});
    CellData cels(f.cut());
    ASSERT_TRUE(cels.addAll());
    // Start writes this setting in each round, so it is saved before the loop and restored after
    // it.
    auto& skip = Property::theProp.mainSection.skipBuildTargetDialog;
    const bool before = skip.get();
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update);
        BuildDlg d(update, &cels, nullptr, nullptr);
        QWidget* focus = nullptr;
        const auto result = runModal(d, {[&] {
                                         focus = d.widget()->focusWidget();
                                         QWidget* start = d.item<CButton>(IDOK)->button();
                                         EXPECT_EQ(focus, start) << (focus ? focus->metaObject()->className() : "none");
                                         // Clicks only when the focus is right. Otherwise the loop
                                         // is ended by hand, so that a wrong focus shows as
                                         // IDCANCEL below and not as a dialog that never closes.
                                         if (focus == start)
                                             d.item<CButton>(IDOK)->button()->click();
                                         else
                                             d.EndModalLoop(IDCANCEL);
                                     }});
        EXPECT_EQ(result, IDOK);
    }
    skip.set(before);
}
