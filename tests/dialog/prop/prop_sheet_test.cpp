// The options sheet: its list rules as tables, then the seven pages
// offscreen over theProp (range refusals that store no page, the edit
// page's folder test and its message, the defaults and Cancel, the thread
// lists, the playback boxes and the browse dialogs), 36864 from the frame
// and from an image view, and a grab of every page.
#include "dialog/prop/prop_sheet.h"

#include "afx/app/winapp.h"
#include "common/os/desktop.h"
#include "common/property/frame_settings.h"
#include "common/ui/file_dialogs.h"
#include "dialog/build/modal_steps.h"
#include "pane/dockable/color/colorpalettedlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Property;
using BuildTest::grab;
using BuildTest::runModal;
using BuildTest::whenShown;

namespace {

// Stands for the main window: counts the undo settings message.
class RecordingMain : public CWnd {
public:
    // Every message is answered with 0 and none is passed to the base class; only 1545 leaves a
    // trace.
    LRESULT WindowProc(UINT message, WPARAM, LPARAM, const MessagePayload*) override
    {
        if (message == 1545)
            ++undoMessages;
        return 0;
    }
    // The count runs on over all sheets opened in one test, so a later check includes the messages
    // of earlier sheets.
    int undoMessages = 0;
};

// The settings are global, so they are reset both before and after each test. The tests open
// sheets over them, press buttons through the helpers, then read the settings, boxes and
// main.undoMessages.
class PropSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theProp.reset();
        frameSettings().reset();
        main.CreateEx(new QWidget);
        app.m_pMainWnd = &main;
        // Answering here keeps a refusal from opening a real box that would wait for a click; the
        // text is kept so that tests can count the refusals.
        AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes << text;
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, and file dialog hooks set by tests capture locals of
        // theirs, so both are removed before those objects can be used after their end.
        AfxSetMessageBoxHook({});
        Dialog::setFileDialogHook({});
        app.m_pMainWnd = nullptr;
        theProp.reset();
        frameSettings().reset();
    }
    static void setText(CDialog& page, UINT id, const QString& text) { page.item<CEdit>(id)->edit()->setText(text); }
    // click() acts like a user's click: it toggles a check box, and on a disabled button it does
    // nothing.
    static void click(CDialog& page, UINT id) { page.item<CButton>(id)->button()->click(); }
    static bool shown(CDialog& page, UINT id) { return page.GetDlgItem(id)->widget()->isVisibleTo(page.widget()); }
    static QComboBox* combo(CDialog& page, UINT id) { return page.item<CComboBox>(id)->combo(); }

    // app is declared before main and so is destroyed after it; TearDown has cleared m_pMainWnd by
    // then, so app never points to a window that is gone.
    CWinApp app;
    RecordingMain main;
    QStringList boxes;
};

} // namespace

TEST(PropSheetRules, ListsAndShownIndex)
{
    // The argument is the index of the entry that carries the default mark, and only that one may
    // have it. The list climbs from the weakest priority, nice 19 at index 0, to the strongest,
    // nice -10 at index 5.
    const QStringList thread = ThreadPriorityItems(1);
    ASSERT_EQ(thread.size(), 6);
    EXPECT_EQ(thread.filter(QStringLiteral("[*既定値]")).size(), 1);
    EXPECT_TRUE(thread[1].endsWith(QStringLiteral("[*既定値]")));
    EXPECT_TRUE(thread[0].contains(QStringLiteral("nice 19")));
    EXPECT_TRUE(thread[5].contains(QStringLiteral("nice -10")));
    const QStringList process = ProcessPriorityItems(2);
    ASSERT_EQ(process.size(), 5);
    EXPECT_TRUE(process[2].endsWith(QStringLiteral("[*既定値]")));
    EXPECT_TRUE(process[4].contains(QStringLiteral("nice -10")));
    EXPECT_EQ(ThreadCountItems(8), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // A count of 0 still gives the entry "1", so the list is never empty.
    EXPECT_EQ(ThreadCountItems(0), QStringList{"1"});
    struct Case {
        // A stored index is shown when it lies in 0 to count - 1, otherwise the default is: 6 of 6
        // entries and -1 both fall back to 1, while 0 of 5 stays 0 although the default is 2.
        int stored, count, def, shown;
    } cases[] = {{3, 6, 1, 3}, {6, 6, 1, 1}, {-1, 6, 1, 1}, {0, 5, 2, 0}, {7, 8, 0, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ShownIndex(c.stored, c.count, c.def), c.shown) << c.stored;
    // The folders differ only in case and count as the same, so b still equals a; a different
    // layout alone is enough to make the choices differ.
    UndoChoice a{30, false, fos::wpath_class(QStringLiteral("/tmp/Undo")), 2};
    UndoChoice b = a;
    b.folder = fos::wpath_class(QStringLiteral("/TMP/undo"));
    EXPECT_TRUE(a.sameAs(b));
    b.layout = 3;
    EXPECT_FALSE(a.sameAs(b));
    // A player path without a folder part, whether empty or a bare program name, starts browsing
    // in /usr/bin; a full path starts in the folder that holds the program.
    EXPECT_EQ(PlayerBrowseFolder(fos::wpath_class()).toQString(), QStringLiteral("/usr/bin"));
    EXPECT_EQ(PlayerBrowseFolder(fos::wpath_class(QStringLiteral("vlc"))).toQString(), QStringLiteral("/usr/bin"));
    EXPECT_EQ(PlayerBrowseFolder(fos::wpath_class(QStringLiteral("/opt/x/play"))).toQString(),
              QStringLiteral("/opt/x"));
}

// A value outside a page limit keeps the sheet open and stores nothing on
// any page, though the colour page was edited first; the limits themselves
// are taken.
TEST_F(PropSheetTest, ViewPageLimitsRefuseWithoutStoringAnyPage)
{
    // The rows sit on and just outside the limits: 592 takes 50 to 500, so 49 and 501 are refused.
    // 593 takes 1 but not 0 or 51, and 594 takes 10000 but not 199 or 10001.
    struct Case {
        UINT id;
        const char* text;
        bool taken;
    } cases[] = {
        {592, "49", false},    {592, "501", false},  {592, "50", true},  {592, "500", true},
        {593, "0", false},     {593, "51", false},   {593, "1", true},   {594, "199", false},
        {594, "10001", false}, {594, "10000", true}, {595, "49", false}, {595, "200", true},
    };
    for (const Case& c : cases) {
        // A case that is taken stores its values, so the settings go back to the defaults before
        // the next one, and the boxes are counted per case.
        theProp.reset();
        boxes.clear();
        PropSheet sheet(nullptr);
        bool pressed = false;
        runModal(sheet, {
                            [&] { ASSERT_TRUE(sheet.SetActivePage(2)); },
                            [&] {
                                // This edit on another page is the probe: skipWhite starts true,
                                // so it stays true after a refusal only if OK stored nothing from
                                // this page either.
                                click(sheet.tool(), 1537); // skipWhite off
                                ASSERT_TRUE(sheet.SetActivePage(0));
                            },
                            [&] {
                                setText(sheet.view(), c.id, QString::fromLatin1(c.text));
                                pressed = sheet.PressButton(PSBTN_OK);
                                // A refused OK leaves the sheet open, so Cancel has to end the
                                // modal run.
                                if (!pressed)
                                    sheet.PressButton(PSBTN_CANCEL);
                            },
                        });
        EXPECT_EQ(pressed, c.taken) << c.id << " " << c.text;
        EXPECT_EQ(theProp.mainSection.skipWhite.get(), !c.taken) << c.text;
        EXPECT_EQ(boxes.size(), c.taken ? 0 : 1) << c.text;
        if (c.taken) {
            const int v = QString::fromLatin1(c.text).toInt();
            const MainSection& m = theProp.mainSection;
            // The id picks the setting its field is stored in; 595, the only id left over, is the
            // limit of open files.
            EXPECT_EQ(c.id == 592   ? m.memoryReserveMB.get()
                      : c.id == 593 ? m.zoomMinPercent.get()
                      : c.id == 594 ? m.zoomMaxPercent.get()
                                    : m.maxOpenFiles.get(),
                      v);
        }
    }
}

TEST_F(PropSheetTest, ViewPageStoresEveryControlAndCancelAfterDefaultsNothing)
{
    MainSection& m = theProp.mainSection;
    // Both settings are moved off their defaults first. The defaults button then visibly changes
    // the page, and Cancel has something to preserve.
    m.crossCursor.set(true);
    m.animateView.set(true);
    {
        PropSheet sheet(nullptr);
        runModal(sheet, {[&] {
                     PropPageView& p = sheet.view();
                     EXPECT_EQ(p.IsDlgButtonChecked(1793), BST_CHECKED);
                     EXPECT_EQ(p.IsDlgButtonChecked(1792), BST_UNCHECKED);
                     click(p, 1280); // factory defaults
                     EXPECT_EQ(p.IsDlgButtonChecked(1792), BST_CHECKED);
                     EXPECT_EQ(p.IsDlgButtonChecked(1537), BST_UNCHECKED);
                     EXPECT_EQ(p.GetDlgItemText(592), QStringLiteral("200"));
                     sheet.PressButton(PSBTN_CANCEL);
                 }});
    }
    EXPECT_TRUE(m.crossCursor.get());
    EXPECT_TRUE(m.animateView.get());
    // The cancelled sheet is already destroyed at the end of its block; this one reads the stored
    // settings afresh, still with crossCursor on, so choosing 1792 is a real change.
    PropSheet sheet(nullptr);
    runModal(sheet, {[&] {
                 PropPageView& p = sheet.view();
                 click(p, 1792);
                 click(p, 1536);
                 click(p, 1538);
                 click(p, 1539);
                 setText(p, 595, QStringLiteral("150"));
                 EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
             }});
    EXPECT_FALSE(m.crossCursor.get());
    // This setting lives in frameSettings() and the others in theProp, so one OK on the page
    // writes to both stores.
    EXPECT_TRUE(frameSettings().updateViewsAfterMultiOpen.get());
    EXPECT_TRUE(m.hideProtectMark.get());
    EXPECT_TRUE(m.autoActivateView.get());
    EXPECT_EQ(m.maxOpenFiles.get(), 150);
}

TEST_F(PropSheetTest, EditPageMessageFolderTestAndLayout)
{
    QTemporaryDir dir;
    MainSection& m = theProp.mainSection;
    // Hard disk with a folder that went away: an unchanged page sends nothing.
    m.undoInMemory.set(false);
    // The folder is named inside the temporary directory but never created, so any test of it
    // fails.
    m.undoFolder.set(fos::wpath_class(dir.filePath(QStringLiteral("gone"))));
    {
        PropSheet sheet(nullptr);
        runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(1)); },
                         [&] {
                             EXPECT_TRUE(shown(sheet.edit(), 593));
                             // OK succeeds although the folder is missing: the folder is not held
                             // against a page whose undo choice is unchanged, and no message goes
                             // to the main window.
                             EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                         }});
        EXPECT_EQ(main.undoMessages, 0);
    }
    // A changed count with that folder is refused, with the folder's box,
    // until memory is chosen again.
    {
        PropSheet sheet(nullptr);
        runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(1)); },
                         [&] {
                             PropPageEdit& p = sheet.edit();
                             // Changing the count from 30 to 12 makes the choice differ, and now
                             // the missing folder matters: one box, the sheet stays open and 30
                             // remains stored.
                             setText(p, 592, QStringLiteral("12"));
                             EXPECT_FALSE(sheet.PressButton(PSBTN_OK));
                             EXPECT_EQ(boxes.size(), 1);
                             EXPECT_EQ(m.undoCount.get(), 30);
                             // With memory chosen the folder is no longer needed: its field and
                             // browse button disappear, and the same OK goes through with the
                             // count of 12.
                             click(p, 1792);
                             EXPECT_FALSE(shown(p, 593));
                             EXPECT_FALSE(shown(p, 1280));
                             EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                         }});
        EXPECT_EQ(main.undoMessages, 1);
        EXPECT_EQ(m.undoCount.get(), 12);
        EXPECT_TRUE(m.undoInMemory.get());
    }
    // Browse: a folder that cannot be made usable brings the dialog back;
    // the defaults leave the layout that is shown.
    int asked = 0;
    // The first answer is a folder that does not exist, the later ones the real one. The page must
    // ask again by itself, so a single click on 1280 brings asked to 2.
    Dialog::setFileDialogHook([&](const Dialog::FileRequest& r) -> std::optional<Dialog::FileAnswer> {
        EXPECT_EQ(r.kind, Dialog::FileRequest::Kind::Folder);
        ++asked;
        return Dialog::FileAnswer{{asked == 1 ? dir.filePath(QStringLiteral("missing")) : dir.path()}, 0};
    });
    PropSheet sheet(nullptr);
    runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(1)); },
                     [&] {
                         PropPageEdit& p = sheet.edit();
                         // The sheet before stored memory, which hides the browse button, so hard
                         // disk is chosen first.
                         click(p, 1793);
                         click(p, 1280);
                         EXPECT_EQ(asked, 2);
                         EXPECT_EQ(p.GetDlgItemText(593), dir.path());
                         // The layout is changed before the defaults button is pressed; 1797 must
                         // still be checked afterwards, while the count of 5 goes back to 30.
                         click(p, 1797);
                         setText(p, 592, QStringLiteral("5"));
                         click(p, 1281); // factory defaults: count, memory, folder
                         EXPECT_EQ(p.GetDlgItemText(592), QStringLiteral("30"));
                         EXPECT_EQ(p.IsDlgButtonChecked(1792), BST_CHECKED);
                         EXPECT_EQ(p.IsDlgButtonChecked(1797), BST_CHECKED);
                         // The defaults switched back to memory, so hard disk and the folder are
                         // chosen again before OK.
                         click(p, 1793);
                         click(p, 1280);
                         EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                     }});
    EXPECT_EQ(m.timeSheetLayout.get(), 3);
    EXPECT_FALSE(m.undoInMemory.get());
    EXPECT_EQ(m.undoFolder.get().toQString(), dir.path());
    // One message came from the previous sheet and one from this OK.
    EXPECT_EQ(main.undoMessages, 2);
}

TEST_F(PropSheetTest, ColourAndCutPagesWithEightProcessorsLists)
{
    MainSection& m = theProp.mainSection;
    // With the maximum stored the list must stand on its last entry. An index is one less than its
    // count, so eight processors would give index 7.
    m.thumbnailThreadCount.set(m.thumbnailThreadCount.maximum());
    PropSheet sheet(nullptr);
    const int processors = theProp.processorCount();
    runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(2)); },
                     [&] {
                         PropPageTool& t = sheet.tool();
                         // Each of the five check boxes is toggled once, so every setting must end
                         // as the opposite of its default: four go off and convertPureColor goes
                         // on.
                         for (UINT id = 1536; id <= 1540; ++id)
                             click(t, id);
                         ASSERT_TRUE(sheet.SetActivePage(3));
                     },
                     [&] {
                         PropPageCut& p = sheet.cut();
                         QComboBox* counts = combo(p, 769);
                         ASSERT_EQ(counts->count(), processors);
                         EXPECT_EQ(counts->itemText(0), QStringLiteral("1"));
                         EXPECT_EQ(counts->currentIndex(), processors - 1);
                         EXPECT_EQ(combo(p, 768)->currentIndex(), 1);
                         EXPECT_TRUE(combo(p, 768)->itemText(1).endsWith(QStringLiteral("[*既定値]")));
                         // Index 0 is stored as the count 1, whereas the priority chosen on the
                         // next line is stored as the index itself, 5.
                         counts->setCurrentIndex(0);
                         combo(p, 768)->setCurrentIndex(5);
                         click(p, 1793);
                         click(p, 1536);
                         EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                     }});
    EXPECT_FALSE(m.skipTraceColors.get());
    EXPECT_FALSE(m.skipWhite.get());
    EXPECT_FALSE(m.beepOnSkip.get());
    EXPECT_FALSE(m.syncColorPicker.get());
    EXPECT_TRUE(m.convertPureColor.get());
    EXPECT_FALSE(m.thumbnailDoubleClickOnly.get());
    EXPECT_TRUE(m.importLog.get());
    EXPECT_EQ(m.thumbnailThreadPriority.get(), 5);
    EXPECT_EQ(m.thumbnailThreadCount.get(), 1);
}

TEST_F(PropSheetTest, BuildPageColourReachesBothSetsOnlyOnOk)
{
    // Finds the colour of the first row that is both a line effect and a select effect. The mask
    // drops the top byte, so the value returned when there is no such row can never equal a real
    // colour.
    auto lineColor = [](const BuildSection& s) {
        for (int row = 0; row < s.effectCount(); ++row)
            if (s.isLineEffect(row) && s.isSelectEffect(row))
                return s.selectEffectColor(row).value & 0xFFFFFFu;
        return 0xFFFFFFFFu;
    };
    const std::uint32_t before = lineColor(theProp.initialBuildLine);
    const SIMD::Bgr24u red = SIMD::Bgr24u::fromRgb(255, 0, 0);
    // Cancel after a colour change leaves both sets.
    for (const bool ok : {false, true}) {
        // The Cancel pass has to come first: the OK pass changes the stored colour, which before
        // could then no longer stand for.
        PropSheet sheet(nullptr);
        runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(4)); },
                         [&] {
                             PropPageBuild& p = sheet.build();
                             EXPECT_FALSE(shown(p, 592));
                             EXPECT_EQ(p.GetDlgItemText(513), QStringLiteral("(0, 0, 0)"));
                             // The click on 1282 does not return until the colour dialog is
                             // closed, so the handler that sets red and ends it is registered
                             // beforehand.
                             whenShown<CColorPaletteDlg>([&](CColorPaletteDlg& dialog) {
                                 dialog.SetColor(red);
                                 dialog.EndDialog(IDOK);
                             });
                             click(p, 1282);
                             EXPECT_EQ(p.GetDlgItemText(513), QStringLiteral("(255, 0, 0)"));
                             // The page's own copy turns red at once; the stored set is compared
                             // only after the sheet has closed.
                             EXPECT_EQ(lineColor(p.linePaint), red.value);
                             click(p, 1536);
                             sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
                         }});
        EXPECT_EQ(lineColor(theProp.initialBuildLine), ok ? red.value : before);
        // The click on 1536 is stored under the same rule, so the flag equals ok in both passes.
        EXPECT_EQ(theProp.mainSection.skipBuildTargetDialog.get(), ok);
        // The swatch itself is not a stored setting.
        EXPECT_EQ(theProp.mainSection.firstLineLayerColor.get().value & 0xFFFFFFu, 0u);
    }
}

// 色を変更する... opens the colour dialog with its name field for the colour.
TEST_F(PropSheetTest, BuildPageColourDialogHasItsNameField)
{
    // Filled while the dialog is open and checked after the run. fieldShown starts false, so the
    // test also fails if the dialog never appears.
    bool fieldShown = false;
    QString label, caption;
    PropSheet sheet(nullptr);
    runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(4)); },
                     [&] {
                         whenShown<CColorPaletteDlg>([&](CColorPaletteDlg& dialog) {
                             fieldShown = dialog.GetDlgItem(592)->widget()->isVisibleTo(dialog.widget());
                             label = dialog.GetDlgItemText(512);
                             caption = dialog.widget()->windowTitle();
                             grab(dialog, QStringLiteral("build-page-colour-dialog.png"));
                             dialog.EndDialog(IDCANCEL);
                         });
                         click(sheet.build(), 1282);
                         sheet.PressButton(PSBTN_CANCEL);
                     }});
    EXPECT_TRUE(fieldShown) << "the field for the colour's name";
    EXPECT_EQ(label, QStringLiteral("色の名前(&N)"));
    EXPECT_TRUE(caption.endsWith(QStringLiteral(" (色を選択してください)"))) << caption.toStdString();
}

TEST_F(PropSheetTest, BatchPageBrowseKeepsTheDialogFolderAndPlays)
{
    QTemporaryDir dir;
    FileDialogSection& sounds = theProp.soundFileDialog;
    // The folder and filter index get known values so that the checks at the end can show that
    // browsing left them alone, although the chosen file lies elsewhere.
    sounds.folder.set(fos::wpath_class(QStringLiteral("/srv/sounds")));
    sounds.filterIndex.set(1);
    const QString chosen = dir.filePath(QStringLiteral("done.wav"));
    Dialog::setFileDialogHook([&](const Dialog::FileRequest&) -> std::optional<Dialog::FileAnswer> {
        return Dialog::FileAnswer{{chosen}, 0};
    });
    std::vector<QStringList> started;
    theProp.playback.soundPlayerApp.set(fos::wpath_class(QStringLiteral("/bin/true")));
    // The replacement records the program and its arguments and starts nothing. The launcher it
    // replaces is returned and put back after the run, as TearDown does not do that.
    const auto previous = SetDetachedLauncher([&](const QString& program, const QStringList& args) {
        started.push_back(QStringList{program} + args);
        return true;
    });
    PropSheet sheet(nullptr);
    runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(5)); },
                     [&] {
                         PropPageThread& p = sheet.thread();
                         EXPECT_EQ(combo(p, 768)->currentIndex(), 2);
                         EXPECT_EQ(combo(p, 769)->currentIndex(), 3);
                         EXPECT_EQ(combo(p, 770)->count(), theProp.processorCount());
                         click(p, 1282);
                         EXPECT_EQ(p.GetDlgItemText(592), chosen);
                         // The preview plays the path shown in the field, before OK has stored it;
                         // the recorded call must end with the file just chosen.
                         click(p, 1283);
                         combo(p, 768)->setCurrentIndex(0);
                         combo(p, 770)->setCurrentIndex(0);
                         EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                     }});
    SetDetachedLauncher(previous);
    EXPECT_EQ(sounds.folder.get().toQString(), QStringLiteral("/srv/sounds"));
    EXPECT_EQ(sounds.filterIndex.get(), 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].last(), chosen);
    EXPECT_EQ(theProp.mainSection.jobDoneSound.get().toQString(), chosen);
    EXPECT_EQ(theProp.mainSection.batchProcessPriority.get(), 0);
    // Both lists were set to index 0: the priority is stored as 0, but the thread count as 1.
    EXPECT_EQ(theProp.mainSection.batchThreadCount.get(), 1);
}

// Without a sound player the preview opens the sound with the desktop's
// program for its type; nothing is started and no message is shown.
TEST_F(PropSheetTest, BatchPagePlayWithoutAPlayerOpensTheSoundWithTheDesktop)
{
    // The space in the name checks that the path survives the way into a URL and back through
    // toLocalFile whole.
    const QString sound = QStringLiteral("/srv/sounds/done sound.wav");
    theProp.mainSection.jobDoneSound.set(fos::wpath_class(sound));
    theProp.playback.soundPlayerApp.set(fos::wpath_class());
    QStringList opened, started;
    // This hook and the launcher below capture locals of the test and are not cleared by TearDown,
    // so the earlier ones are put back before the test ends.
    const OS::OpenUrlHook previousHook = OS::setOpenUrlHook([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    const auto previous = SetDetachedLauncher([&](const QString& program, const QStringList&) {
        started << program;
        return true;
    });
    PropSheet sheet(nullptr);
    runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(5)); },
                     [&] {
                         click(sheet.thread(), 1283);
                         sheet.PressButton(PSBTN_CANCEL);
                     }});
    SetDetachedLauncher(previous);
    OS::setOpenUrlHook(previousHook);
    EXPECT_EQ(opened, QStringList{sound});
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

TEST_F(PropSheetTest, PlaybackBoxesClearOnlyTheirOwnPath)
{
    PlaybackSection& play = theProp.playback;
    play.soundPlayerApp.set(fos::wpath_class(QStringLiteral("/usr/bin/aplay")));
    play.aviPlayerApp.set(fos::wpath_class(QStringLiteral("/usr/bin/mpv")));
    QString startFolder;
    // The folder the dialog would start in is noted for a later check, and the same program is
    // returned each time.
    Dialog::setFileDialogHook([&](const Dialog::FileRequest& r) -> std::optional<Dialog::FileAnswer> {
        startFolder = r.folder;
        return Dialog::FileAnswer{{QStringLiteral("/opt/player/run")}, 0};
    });
    {
        PropSheet sheet(nullptr);
        runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(6)); },
                         [&] {
                             PropPagePlayer& p = sheet.player();
                             EXPECT_TRUE(p.GetDlgItem(593)->IsWindowEnabled());
                             // Clearing 1537 disables and empties the path field and its browse
                             // button at once, while the other player in 592 keeps its path.
                             click(p, 1537);
                             EXPECT_FALSE(p.GetDlgItem(593)->IsWindowEnabled());
                             EXPECT_FALSE(p.GetDlgItem(1283)->IsWindowEnabled());
                             EXPECT_TRUE(p.GetDlgItemText(593).isEmpty());
                             EXPECT_EQ(p.GetDlgItemText(592), QStringLiteral("/usr/bin/aplay"));
                             // Checking the box again does not bring the old path back, so
                             // browsing starts from an empty one; that is why the start folder is
                             // /usr/bin.
                             click(p, 1537);
                             click(p, 1283);
                             EXPECT_EQ(p.GetDlgItemText(593), QStringLiteral("/opt/player/run"));
                             EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                         }});
        EXPECT_EQ(startFolder, QStringLiteral("/usr/bin"));
        EXPECT_EQ(play.soundPlayerApp.get().toQString(), QStringLiteral("/usr/bin/aplay"));
        EXPECT_EQ(play.aviPlayerApp.get().toQString(), QStringLiteral("/opt/player/run"));
    }
    PropSheet sheet(nullptr);
    runModal(sheet, {[&] { ASSERT_TRUE(sheet.SetActivePage(6)); },
                     [&] {
                         PropPagePlayer& p = sheet.player();
                         // Both players are stored by now, so the defaults have to clear both
                         // check boxes, and OK then stores two empty paths.
                         click(p, 1280);
                         EXPECT_EQ(p.IsDlgButtonChecked(1536), BST_UNCHECKED);
                         EXPECT_EQ(p.IsDlgButtonChecked(1537), BST_UNCHECKED);
                         EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                     }});
    EXPECT_TRUE(play.soundPlayerApp.get().empty());
    EXPECT_TRUE(play.aviPlayerApp.get().empty());
}

TEST_F(PropSheetTest, EveryPageGrabs)
{
    PropSheet sheet(nullptr);
    std::vector<std::function<void()>> steps;
    static const char* const names[] = {"view", "edit", "colour", "cut", "build", "batch", "playback"};
    // Each step takes i by value, because the steps run after this loop has ended; names is static
    // and needs no capture.
    for (int i = 0; i < 7; ++i)
        steps.push_back([&sheet, i] {
            ASSERT_TRUE(sheet.SetActivePage(i));
            // repaint draws at once instead of waiting for the event loop, so the page is painted
            // before the grab.
            sheet.GetActivePage()->widget()->repaint();
            grab(sheet, QStringLiteral("options-%1.png").arg(QString::fromLatin1(names[i])));
        });
    // Without this last step nothing would close the sheet; it is also why the run is expected to
    // return IDCANCEL.
    steps.push_back([&] { sheet.PressButton(PSBTN_CANCEL); });
    EXPECT_EQ(runModal(sheet, steps), IDCANCEL);
    // The loop covers indices 0 to 6; this check fails when a page is added, a sign that the loop
    // and names need an entry for it.
    EXPECT_EQ(sheet.GetPageCount(), 7);
    EXPECT_EQ(sheet.GetPage(6)->caption(), QStringLiteral("再生"));
}
