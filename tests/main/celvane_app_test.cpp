/*
 * Exercises the application object theApp inside the test process, from message boxes and the wait
 * cursor to start-up, exit, recent lists, layout storage and fonts. The AppRun fixture gives a
 * test temporary program and settings folders; start() hands over a command line and calls
 * InitInstance, finish() destroys the main window and calls ExitInstance, and the message loop of
 * Run is not entered between them. theApp and Property::theProp are shared by the whole process,
 * so the fixture resets them around a test, and a test with several runs resets them between runs
 * too. Hooks stand in for message boxes, the system check and the relaunch, and have to be put
 * back because they refer to objects of the test.
 */
#include "main/celvane_app.h"

#include "common/cut/cell_data.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/product/product.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/property/settings_store_ini.h"
#include "common/property/settings_store_ui.h"
#include "common/strings/string_table.h"
#include "dialog/build/modal_steps.h"
#include "dialog/other/about_dlg.h"
#include "dialog/other/system_info_dlg.h"
#include "dialog/prop/prop_sheet.h"
#include "frame_window/mainframe.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/splash_wnd.h"
#include "main/command_line_info.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/toolbar/toolbox.h"
#include "support/cut_texts.h"

#include "afx/app/settings_store.h"
#include "afx/bar/customize_dialog.h"
#include "afx/dlg/dialog.h"
#include "afx/doc/recent_file_list.h"
#include "afx/frame/mfc_tab_ctrl.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"
#include "os/text/file_name.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Kestrova;

TEST(CelvaneApp, ConstructedWithItsIdentityOnASupportedProcessor)
{
    EXPECT_FALSE(theApp.hasStartupError());
    EXPECT_EQ(theApp.appID(), QStringLiteral("Kestrova.Celvane.Paint.0.1"));
    EXPECT_EQ(AfxGetApp(), &theApp);
}

// SetOptionBarBusy works as a switch here: after 0 a question is answered with IDCANCEL, even one
// whose buttons are Yes and No, and after 1 boxes are answered normally again. The second call is
// also needed for the tests that follow, which share theApp.
TEST(CelvaneApp, MessageBoxesRefusedWhileDisabledAndHelpFailureSilent)
{
    // The answer is 0, not the IDOK that the same MB_OK gets with id 0 further down, so the id
    // makes the difference. This has to be asked while boxes are still enabled, or the refusal
    // could explain the result.
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("help"), MB_OK, 61703), 0);
    theApp.SetOptionBarBusy(0);
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_YESNO, 0), IDCANCEL);
    theApp.SetOptionBarBusy(1);
    // Offscreen nobody sees the box: the safe answer, never Yes.
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_YESNO, 0), IDNO);
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_YESNOCANCEL, 0), IDCANCEL);
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_OK, 0), IDOK);
}

// Three routes to a box are taken, the application's own method, the framework's function and the
// one that takes a string id, and each has to arrive at the hook with the same caption. The list
// is compared as a whole, so a box that bypassed the hook would show as a missing entry.
TEST(CelvaneApp, MessageBoxesAreCaptionedWithTheApplicationsTitle)
{
    QStringList captions;
    auto previous = AfxSetMessageBoxHook([&](const QString&, const QString& caption, unsigned) {
        captions << caption;
        return IDOK;
    });
    theApp.DoMessageBox(QStringLiteral("any"), MB_OK, 0);
    AfxMessageBox(QStringLiteral("any"));
    ShowMessageBox(24594u, MB_OK);
    // The hook holds a reference to the local list of captions, so it has to go before the test
    // returns; a box of a later test would otherwise write to a dead object.
    AfxSetMessageBoxHook(previous);
    const QString title = QString::fromStdU16String(key_Celvane_Title);
    EXPECT_EQ(captions, QStringList({title, title, title})) << "never the program file's name";
}

// DoWaitCursor takes 1 and -1 as steps of a count, and -2 and -3 as a switch off and on. The -2
// also throws the count away: after -3 a single 1 shows the cursor and a single -1 removes it, so
// nothing is left over from the first 1. A 1 sent while switched off is lost, not kept for later.
TEST(CelvaneApp, WaitCursorSwitchedOffAndOn)
{
    theApp.DoWaitCursor(1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    theApp.DoWaitCursor(-2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "-2 ends the showing wait cursor at once";
    theApp.DoWaitCursor(1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "ignored until -3";
    theApp.DoWaitCursor(-3);
    theApp.DoWaitCursor(1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    theApp.DoWaitCursor(-1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The switch inside a modal dialog run under a wait cursor: the dialog shows
// none, -2 there ends the paused one too, and nothing comes back after it.
TEST(CelvaneApp, WaitCursorSwitchedOffInsideAModalDialogStaysOffAfterIt)
{
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("処理");
    t.rect = QRect(0, 0, 120, 40);
    CDialog dialog(t, nullptr);
    theApp.DoWaitCursor(1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Both values are noted because they can differ: a modal dialog hides the cursor while the
    // count stays, which the first entry, {false, 1}, shows.
    std::vector<std::pair<bool, int>> seen; // (a cursor shows, the count)
    const auto note = [&] {
        seen.emplace_back(QGuiApplication::overrideCursor() != nullptr, theApp.waitCursorDepth());
    };
    // The steps run inside the dialog's own loop, so the cursor is changed while the dialog has it
    // paused. EndModalLoop in the last line lets runModal return.
    BuildTest::runModal(dialog, {[&] {
                            note();
                            theApp.DoWaitCursor(-2);
                            note();
                            theApp.DoWaitCursor(1);
                            note();
                            theApp.DoWaitCursor(-3);
                            theApp.DoWaitCursor(1);
                            note();
                            theApp.DoWaitCursor(-1);
                            note();
                            dialog.EndModalLoop(IDOK);
                        }});
    note();
    // In order: on entry the cursor is paused but counted (1); -2 drops the count to 0; the 1
    // after it is ignored; -3 followed by 1 shows a cursor inside the dialog; -1 takes it away;
    // and after the dialog the pause finds nothing to bring back. Without -2 clearing the paused
    // count, the last entry would be {true, 1}.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{
                        {false, 1}, {false, 0}, {false, 0}, {true, 1}, {false, 0}, {false, 0}}));
    // The switch was left on and the count at 0, so one 1 and one -1 must balance again. This also
    // leaves no override cursor behind for the next test.
    theApp.DoWaitCursor(1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    theApp.DoWaitCursor(-1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// True asks the message loop for another idle call with the next count. Counts 0, 1 and 2 ask for
// more and 3 ends the series, so work tied to count 3 gets its turn before the loop goes to sleep.
TEST(CelvaneApp, IdleWantsMoreTimeUntilCountThree)
{
    for (long count : {0L, 1L, 2L})
        EXPECT_TRUE(theApp.OnIdle(count)) << count;
    EXPECT_FALSE(theApp.OnIdle(3));
    EXPECT_FALSE(theApp.OnIdle(4));
}

// A start-up error already set makes InitInstance answer false with no main window made. The id
// goes back to 0 at the end, since any later start on the shared object would be refused as well.
TEST(CelvaneApp, InitInstanceRefusesWhileAStartupErrorIsSet)
{
    theApp.startupErrorId = 5415;
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    theApp.startupErrorId = 0;
}

// A switch that is missing or has no usable value leaves its field at the default: -1 for the
// profile number, 0 for the run data and an empty string for the path.
TEST(CommandLineInfo, SwitchesTakeOnlyUsableValues)
{
    struct Case {
        QStringList arguments;
        int profile;
        QString path;
        int runData;
        QString fileName;
    };
    // The number is read from the leading digits and then checked against its range: "abc" gives 0
    // and " 7x" gives 7, while 20 and -3 are refused and leave -1, so 19 is the highest profile.
    // Switch names ignore case and may begin with / or -. A path that begins with / but matches no
    // switch is the file to open. A pair of quotes is taken off, but an opening quote without its
    // partner drops the path.
    const Case cases[] = {
        {{"/Profile:19"}, 19, {}, 0, {}},
        {{"/Profile:20"}, -1, {}, 0, {}},
        {{"/Profile:-3"}, -1, {}, 0, {}},
        {{"/Profile:abc"}, 0, {}, 0, {}},
        {{"/profile: 7x"}, 7, {}, 0, {}},
        {{"-PROFILE:2"}, 2, {}, 0, {}},
        {{"/ProfPath:/home/u/p"}, -1, "/home/u/p", 0, {}},
        {{"/ProfPath:\"/home/u/my p\""}, -1, "/home/u/my p", 0, {}},
        {{"/ProfPath:\"/home/u/open"}, -1, {}, 0, {}},
        {{"/ProfPath:"}, -1, {}, 0, {}},
        {{"/RunData:65536"}, -1, {}, 65536, {}},
        {{"/RunData:"}, -1, {}, 0, {}},
        {{"/home/u/a.png"}, -1, {}, 0, "/home/u/a.png"},
        {{"/Profile:4", "/ProfPath:/x", "/RunData:1", "/home/u/b.tif"}, 4, "/x", 1, "/home/u/b.tif"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that a value taken from one command line cannot pass for
        // a default in the next.
        CommandLineInfo info;
        info.parseArguments(c.arguments);
        const QString label = c.arguments.join(u' ');
        EXPECT_EQ(info.profileNumber, c.profile) << label.toStdString();
        EXPECT_EQ(info.profilePath, c.path) << label.toStdString();
        EXPECT_EQ(info.runData, c.runData) << label.toStdString();
        EXPECT_EQ(info.m_strFileName, c.fileName) << label.toStdString();
    }
}

// The sizes are not plain products of the scale: at 1.25 the 20 becomes 24 and not 25, and the 40
// becomes 48 and not 50, while 16, 24 and 32 give exactly 20, 30 and 40. At 2.0 each size is
// doubled.
TEST(CelvaneApp, IconSizesFollowTheScreenScale)
{
    struct Case {
        float scale;
        std::array<int, 5> sizes;
    };
    for (const Case& c :
         {Case{1.0f, {16, 20, 24, 32, 40}}, Case{1.25f, {20, 24, 30, 40, 48}}, Case{2.0f, {32, 40, 48, 64, 80}}}) {
        // The scale comes first, because UpdateIconSizes takes no argument and works from the
        // scale in force when it is called.
        OS::setDpiMul(c.scale, c.scale);
        UpdateIconSizes();
        EXPECT_EQ(std::to_array(iconSizes), c.sizes) << c.scale;
    }
    OS::setDpiMul(1.0f, 1.0f);
    // The loop ended at scale 2.0 with a first size of 32, so going back to 1.0 changes it to 16
    // and answers true. The second call finds the same sizes and answers false.
    EXPECT_TRUE(UpdateIconSizes()) << "the first size changed back";
    EXPECT_FALSE(UpdateIconSizes());
    OS::setDpiMul(0, 0);
}

// A 12 point font has a margin of 9 and a 9 point font one of 6, each times the scale, with the
// fraction cut off: 9 * 1.5 = 13.5 gives 13. The drag distance is 10 times the scale, divided by
// the second argument: 10 * 2.0 / 2.0 is 10 again.
TEST(CelvaneApp, TabMarginsAndDragDistanceScale)
{
    EXPECT_EQ(tabMarginFor(12, 1.0f), 9);
    EXPECT_EQ(tabMarginFor(12, 2.0f), 18);
    EXPECT_EQ(tabMarginFor(9, 1.0f), 6);
    EXPECT_EQ(tabMarginFor(9, 2.0f), 12);
    EXPECT_EQ(tabMarginFor(12, 1.5f), 13);
    EXPECT_EQ(wantedDragDistance(1.0f, 1.0), 10);
    EXPECT_EQ(wantedDragDistance(1.5f, 1.0), 15);
    EXPECT_EQ(wantedDragDistance(2.0f, 2.0), 10) << "Qt takes logical pixels";
}

// SetClipboardRegion takes over the region it is given. The test therefore deletes neither handle,
// and the first must not be used once the second has been set. Clearing leaves the field null.
TEST(CelvaneApp, ClipboardRegionReplacedAndCleared)
{
    HRGN first = CreateRectRgn(0, 0, 4, 4);
    HRGN second = CreateRectRgn(1, 1, 2, 2);
    theApp.SetClipboardRegion(first);
    EXPECT_EQ(theApp.clipboardRegion, first);
    theApp.SetClipboardRegion(second); // deletes the first
    EXPECT_EQ(theApp.clipboardRegion, second);
    theApp.ClearClipboardRegion();
    EXPECT_EQ(theApp.clipboardRegion, nullptr);
}

namespace {

// A run of the application object in temporary folders: a program folder
// handed over as the checked manifest's, the settings under XDG_CONFIG_HOME,
// and relaunches recorded.
class AppRun : public ::testing::Test {
protected:
    // The environment variable and the checked program folder are set before a run begins, because
    // InitInstance works out its folders from them. The list of checked files is empty, so a file
    // the start-up insists on finding listed counts as unlisted.
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && program.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        AfxSetCheckedFiles(program.path(), {}, 1600000000);
        // The recorder answers true as a successful launch would, and no second program is started
        // by a test. It holds the fixture's this pointer, so TearDown has to put the previous
        // starter back before the fixture is destroyed.
        previousStart = CCelvaneApp::setStartDetached([this](const QString& exe, const QStringList& arguments) {
            relaunches.push_back({exe, arguments});
            return true;
        });
        resetProp();
    }
    void TearDown() override
    {
        CCelvaneApp::setStartDetached(previousStart);
        AfxSetCheckedFiles(QString(), {});
        qputenv("XDG_CONFIG_HOME", savedConfig);
        resetProp();
    }
    // Brings the process-wide state back to that of a program not yet started. A value left over
    // would steer the next run: skipSettingsSave is set by a refused start and would stop later
    // saves, the reboot flag would cause a relaunch, and startupErrorId would make InitInstance
    // refuse at once. Call it after finish(), not during a run.
    static void resetProp()
    {
        Property::theProp.reset();
        Property::theProp.skipSettingsSave = false;
        Property::theProp.profileNumber = -1;
        Property::theProp.setSettingsFile(fos::wpath_class());
        Property::theProp.setUpData.SetReBoot(false);
        Property::theProp.takeMessages();
        theApp.startupErrorId = 0;
        theApp.startupErrorText.clear();
        theApp.profilePath.clear();
        theApp.settingsFile = fos::wpath_class();
        theApp.m_pszProfileName.clear();
        theApp.m_pszRegistryKey.clear();
    }
    // The command line has to be in place before InitInstance, which reads it. The caller gets
    // InitInstance's answer, and calls finish() after a refused start too, as that is where the
    // error box is shown and the run is cleaned up.
    bool start(const QStringList& arguments)
    {
        theApp.SetCommandLine(arguments);
        return theApp.InitInstance();
    }
    // Takes the main window out of theApp before destroying it, so that the application no longer
    // points at a window that is going away. With no window, as after a refused start, the
    // destruction is skipped. The result is the program's exit code: 0, or 1 when the start or an
    // exit step failed.
    int finish()
    {
        if (CWnd* main = std::exchange(theApp.m_pMainWnd, nullptr))
            main->DestroyWindow();
        return theApp.ExitInstance();
    }
    // Answers the profile's folder with a slash at its end, so a file name can be added directly:
    // number 5 and ".lock" give ".../Profile5/.lock". The arg call applies to the last literal
    // alone, so a percent sign in the temporary path is left as it is.
    QString profileFile(int number) const
    {
        return config.path() + QStringLiteral("/Kestrova/") + QString::fromStdU16String(key_Celvane_AppData) +
               QStringLiteral("/Profile%1/").arg(number);
    }

    QTemporaryDir config;
    QTemporaryDir program;
    QByteArray savedConfig;
    CCelvaneApp::StartDetached previousStart;
    // One entry for each relaunch asked for, in order: the program's path and its arguments. A
    // test that makes several runs clears it between them if it counts.
    std::vector<std::pair<QString, QStringList>> relaunches;
};

} // namespace

// A whole run on profile 3: what InitInstance set up is checked first, then what ExitInstance
// wrote and released. The list pointers must be null afterwards, not merely freed. No relaunch is
// recorded, because neither a restart nor a customisation run was asked for.
TEST_F(AppRun, StartsOnAProfileAndSavesItAtExit)
{
    ASSERT_TRUE(start({"/Profile:3"})) << theApp.startupErrorText.toStdString();
    EXPECT_EQ(Property::theProp.profileNumber, 3);
    EXPECT_TRUE(theApp.settingsFile.toQString().startsWith(profileFile(3)));
    EXPECT_EQ(theApp.settingsFolder, theApp.settingsFile.parent_path());
    EXPECT_EQ(theApp.programFolder.toQString(), program.path());
    EXPECT_FALSE(theApp.buildDate.isEmpty());
    EXPECT_NE(theApp.buildDate, QStringLiteral("2021/07/20")) << "from the manifest's signing time";
    // 200 MiB, which is 209715200 bytes.
    EXPECT_EQ(memoryReserveBytes, 200LL * 1048576);
    EXPECT_EQ(CMFCTabCtrl::AFX_TAB_TEXT_MARGIN, tabMarginFor(OS::Font::g_regularPoint, OS::dpiMulX()))
        << "the tab margins applied (offscreen a device pixel is a logical one)";
    EXPECT_EQ(CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN, CMFCTabCtrl::AFX_TAB_TEXT_MARGIN);
    ASSERT_NE(theApp.m_pRecentFileList, nullptr);
    EXPECT_EQ(theApp.m_pRecentFileList->m_strSectionName, QStringLiteral("Recent File List"));
    EXPECT_NE(theApp.recentCutTimeSheets, nullptr);
    const QString settings = theApp.settingsFile.toQString();
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_EQ(theApp.m_pRecentFileList, nullptr);
    EXPECT_EQ(theApp.recentTimeSheetColors, nullptr);
    EXPECT_TRUE(relaunches.empty());
}

namespace {
// Kept outside the test because the commit hook is handed over as a plain function, which cannot
// carry a captured counter.
int settingsCommits = 0;
void countSettingsCommit(const std::filesystem::path&) { ++settingsCommits; }
} // namespace

// The exit writes the recent lists' entries in one write of the settings
// file, not one write per entry (more than a hundred), and they arrive.
TEST_F(AppRun, TheExitWritesTheRecentListsOnce)
{
    ASSERT_TRUE(start({"/Profile:13"})) << theApp.startupErrorText.toStdString();
    // The image is placed in the settings folder, so the list stores it relative to that folder
    // and the entry on disk reads b.png without a path. The file has to exist, since entries of
    // missing files are dropped when a list is written.
    const QString image = theApp.settingsFolder.toQString() + QStringLiteral("/b.png");
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    theApp.m_pRecentFileList->Add(image);
    theApp.recentCutFolders->Add(theApp.settingsFolder.toQString());
    const QString settings = theApp.settingsFile.toQString();
    // Set to 0 after the start, so that a write made by the start-up is not counted against the
    // exit.
    settingsCommits = 0;
    Property::detail::setBeforeCommitHook(&countSettingsCommit);
    EXPECT_EQ(finish(), 0);
    Property::detail::setBeforeCommitHook(nullptr);
    // The settings, the layout store and the lists.
    EXPECT_LE(settingsCommits, 3);
    QFile disk(settings);
    ASSERT_TRUE(disk.open(QIODevice::ReadOnly));
    const QByteArray text = disk.readAll();
    EXPECT_TRUE(text.contains("[Recent File List]\r\nFile1=b.png")) << text.toStdString();
    // Only one image was added to this list, so File16 is an empty entry: the unused places are
    // written too, which is what made one write per entry so many.
    EXPECT_TRUE(text.contains("File16=")) << "every entry of a list is written";
}

// The low bit of /RunData:1 sets skipSettingsSave during the start, and the exit then leaves the
// settings file out. The folder comes from /ProfPath, so the file would lie directly in it as
// Celvane.ini.
TEST_F(AppRun, ProfilePathWithRunDataWritesNothing)
{
    const QString folder = config.path() + QStringLiteral("/own");
    ASSERT_TRUE(start({"/ProfPath:" + folder, "/RunData:1"})) << theApp.startupErrorText.toStdString();
    EXPECT_TRUE(Property::theProp.skipSettingsSave);
    EXPECT_EQ(finish(), 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Celvane.ini")));
}

// Each refusal leaves its own id in startupErrorId, 5416 for the first command line and 5421 for a
// profile that is in use. finish() and resetProp() between the two are needed because the first id
// would make the second start stop before it tried its lock.
TEST_F(AppRun, RefusedStartsStopWithTheirIds)
{
    EXPECT_FALSE(start({"-p", "/tmp/a.png"}));
    EXPECT_EQ(theApp.startupErrorId, 5416u);
    EXPECT_TRUE(Property::theProp.skipSettingsSave);
    finish();
    resetProp();

    // Another instance holds profile 5.
    Property::ProfileLock other;
    QDir().mkpath(profileFile(5));
    // The holder is an object in this same process, yet the start must still fail. The lock
    // therefore has to count for each holder; one that the system grants per process would let the
    // second attempt through.
    ASSERT_TRUE(other.tryLock((profileFile(5) + QStringLiteral(".lock")).toStdString()));
    EXPECT_FALSE(start({"/Profile:5"}));
    EXPECT_EQ(theApp.startupErrorId, 5421u);
    // The splash, shown before the lock was tried, goes before the box
    // that tells the refusal, which it would stand over.
    EXPECT_NE(GetSplashWindow(), nullptr);
    // Notes at the moment of each box whether the splash still exists. The expected value, a
    // single false, says two things: exactly one box was shown, and the splash had gone by then.
    std::vector<bool> splashOverBox;
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        splashOverBox.push_back(GetSplashWindow() != nullptr);
        return IDOK;
    });
    finish();
    AfxSetMessageBoxHook(previous);
    EXPECT_EQ(splashOverBox, std::vector<bool>{false});
    // The folder itself exists, because the test made it for the lock. The lock file's name begins
    // with a dot and QDir::Files leaves hidden files out, so the list is empty unless something
    // else was written.
    EXPECT_EQ(QDir(profileFile(5)).entryList(QDir::Files), QStringList()) << "nothing written after a failed start";
}

// The fixture hands over an empty list of checked files, so any bundle found in the icons folder
// is unlisted. The refusal has to name the file and to come before the profile folder is made,
// which the last check confirms.
TEST_F(AppRun, UnlistedIconBundleRefusedBeforeAnySetting)
{
    QDir(program.path()).mkpath(QStringLiteral("icons"));
    QFile bundle(program.path() + QStringLiteral("/icons/extra.rcc"));
    ASSERT_TRUE(bundle.open(QIODevice::WriteOnly));
    bundle.write("x");
    bundle.close();
    EXPECT_FALSE(start({"/Profile:2"}));
    EXPECT_TRUE(theApp.startupErrorText.contains(QStringLiteral("extra.rcc")));
    finish();
    EXPECT_FALSE(QDir(profileFile(2)).exists()) << "no profile was touched";
}

// Two reasons for a relaunch are given at once, the customisation mode and the restart request,
// and they must lead to a single start. The new program gets the switch that chose the running
// profile, in the form it was given: a number as /Profile, a folder as /ProfPath.
TEST_F(AppRun, OneRelaunchWithTheRunningProfile)
{
    ASSERT_TRUE(start({"/Profile:7"}));
    Property::theProp.mainSection.customizeMode.set(true);
    Property::theProp.setUpData.SetReBoot(true);
    EXPECT_EQ(finish(), 0);
    ASSERT_EQ(relaunches.size(), 1u) << "a customisation run and a restart request start one program";
    EXPECT_EQ(relaunches[0].second, QStringList{QStringLiteral("/Profile:7")});
    resetProp();
    relaunches.clear();

    // The space in the name shows that the path travels as one element of the argument list, so it
    // needs no quotes around it.
    const QString folder = config.path() + QStringLiteral("/my profile");
    ASSERT_TRUE(start({"/ProfPath:" + folder}));
    Property::theProp.setUpData.SetReBoot(true);
    EXPECT_EQ(finish(), 0);
    ASSERT_EQ(relaunches.size(), 1u);
    EXPECT_EQ(relaunches[0].second, QStringList{QStringLiteral("/ProfPath:") + folder});
}

// Every exit step has to run even after an earlier one failed; the failure shows only in the exit
// code, 1. Making a folder at the settings path works because the first start of a profile has not
// written that file yet, as mkpath would fail on an existing file.
TEST_F(AppRun, AFailingExitStepSkipsNothingAndEndsWithOne)
{
    ASSERT_TRUE(start({"/Profile:4"}));
    // The settings file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(theApp.settingsFile.toQString()));
    const QString lock = Property::theProp.lockFile().toQString();
    Property::theProp.setUpData.SetReBoot(true);
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(relaunches.size(), 1u) << "the relaunch still ran";
    EXPECT_EQ(theApp.m_pRecentFileList, nullptr) << "the lists were still released";
    // A fresh lock object can take the file only once the run has let go of it.
    Property::ProfileLock after;
    EXPECT_TRUE(after.tryLock(lock.toStdString())) << "the profile lock was still released";
}

// A build run over two cuts whose first cut failed, and the program ends
// before the second job's end arrives: the exit shows what was collected.
TEST_F(AppRun, AnExitDuringARunOverSeveralCutsShowsTheErrorsSoFar)
{
    QStringList boxes;
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        boxes << text;
        return IDOK;
    });
    ASSERT_TRUE(start({"/Profile:15"}));
    // Folders that are no cut have no build settings: each job ends with 1
    // at once, without a dialog.
    QFile paint(config.path() + QStringLiteral("/cut/_Paint/A/a001.png"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(paint).path()) && paint.open(QIODevice::WriteOnly));
    paint.close();
    CellData cels(fos::wpath_class(config.path() + QStringLiteral("/cut")));
    ASSERT_TRUE(cels.addAll());
    const QString first = QStringLiteral("/no/cut/1");
    theApp.EndBatch();
    // The two queues are filled in step, each cut folder with its own set of cells. With two
    // entries one job is still waiting after the first has been started, which is the state the
    // test needs.
    for (const QString& folder : {first, QStringLiteral("/no/cut/2")}) {
        theApp.cutQueue.push_back(fos::wpath_class(folder));
        theApp.celQueue.push_back(cels);
    }
    theApp.batchMultiCut = true;
    theApp.RunNextBatchJob(1);
    // The first job's end: its error is kept and the second job runs.
    theApp.OnBatchJobDone(1, 1);
    // The second job has left the queue although the first failed, and no box has come up: during
    // a run over several cuts an error is kept, not shown at once.
    ASSERT_TRUE(theApp.cutQueue.empty());
    ASSERT_TRUE(boxes.isEmpty());
    EXPECT_EQ(finish(), 0);
    AfxSetMessageBoxHook(previous);
    // The one box names the first folder alone: the message text, the heading, then "/no/cut/1"
    // and a line break. The second cut is absent because the report of its end had not been
    // handled when the exit began.
    EXPECT_EQ(boxes, QStringList{LoadStringToWstr(12785) + QStringLiteral("\nCut folder :\n") + first + u'\n'});
    EXPECT_FALSE(theApp.batchMultiCut);
}

// A customisation run: the frame with its bars and the customise dialog
// open, the splash closed; its end starts the program again on its profile.
TEST_F(AppRun, ACustomisationRunOpensTheCustomiseDialog)
{
    // The profile asks for the run, as the settings file holds it.
    ASSERT_TRUE(start({"/Profile:16"}));
    // The mode is saved to the file here, and resetProp() then clears it from memory. The second
    // start can therefore have it only from the profile.
    Property::theProp.mainSection.customizeMode.set(true);
    Property::theProp.save(theApp.settingsFile);
    finish();
    resetProp();
    // The first exit ran with the mode on as well, so whatever it recorded is dropped. The single
    // relaunch counted at the end then belongs to the second run.
    relaunches.clear();

    ASSERT_TRUE(start({"/Profile:16"})) << theApp.startupErrorText.toStdString();
    ASSERT_TRUE(Property::theProp.mainSection.customizeMode.get());
    MainFrame* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->widget()->isVisible());
    EXPECT_EQ(GetSplashWindow(), nullptr);
    // The class has no meta-object of its own, so findChildren would take
    // every dialog the frame owns (the error window among them).
    QList<CMFCToolBarsCustomizeDialog*> dialogs;
    for (QDialog* dialog : frame->widget()->findChildren<QDialog*>())
        if (auto* customize = dynamic_cast<CMFCToolBarsCustomizeDialog*>(dialog))
            dialogs.push_back(customize);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.front()->isVisible());
    EXPECT_FALSE(dialogs.front()->isModal()) << "the bars stay usable beside it";
    EXPECT_TRUE(CMFCToolBar::IsCustomizeMode());
    EXPECT_FALSE(frame->GetToolBox()->IsVisible());
    dialogs.front()->close();
    EXPECT_EQ(finish(), 0);
    ASSERT_EQ(relaunches.size(), 1u);
    EXPECT_EQ(relaunches[0].second, QStringList{QStringLiteral("/Profile:16")});
}

// Works without the fixture, so it points the settings and the framework's profile file at a
// temporary ini itself and clears both at the end. Entries are stored relative to the settings
// folder, and entries whose file is missing are dropped when the list is released.
TEST(RecentFileLists, StoredRelativeAndPruned)
{
    QTemporaryDir root;
    const QString settingsFolder = root.path() + QStringLiteral("/settings");
    QDir().mkpath(settingsFolder + QStringLiteral("/images"));
    const QString ini = settingsFolder + QStringLiteral("/Celvane.ini");
    auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    const QString kept = settingsFolder + QStringLiteral("/images/a.png");
    const QString gone = settingsFolder + QStringLiteral("/images/b.png");
    ASSERT_TRUE(touch(kept) && touch(gone));

    Property::theProp.setSettingsFile(fos::wpath_class(ini));
    theApp.m_pszProfileName = ini;
    theApp.m_pszRegistryKey.clear();
    Property::FileDialogSection& section = *recentListSections()[1];
    CRecentFileList* list = CreateRecentFileList(section, 16);
    ASSERT_NE(list, nullptr);
    // The newest entry goes to the front, so the list holds a.png and then b.png. After b.png is
    // deleted from the disk, the release writes images/a.png as File1 and leaves File2 empty.
    list->Add(gone);
    list->Add(kept);
    QFile::remove(gone);
    // Writes the list, frees it and sets the caller's pointer to null, so the same variable can
    // take the next list.
    ReleaseRecentFileList(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(theApp.GetProfileString(section.recentSection(), QStringLiteral("File1")),
              QStringLiteral("images/a.png"));
    EXPECT_EQ(theApp.GetProfileString(section.recentSection(), QStringLiteral("File2")), QString())
        << "missing file dropped";

    // The settings folder moves together with its files.
    const QString moved = root.path() + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().rename(settingsFolder, moved));
    // Both paths have to follow the move: the settings file is the base from which relative
    // entries are made full, and the profile name says which ini the entries are read from. The
    // stored images/a.png then becomes a path under the new folder.
    Property::theProp.setSettingsFile(fos::wpath_class(moved + QStringLiteral("/Celvane.ini")));
    theApp.m_pszProfileName = moved + QStringLiteral("/Celvane.ini");
    list = CreateRecentFileList(section, 16);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((*list)[0], moved + QStringLiteral("/images/a.png"));
    EXPECT_TRUE((*list)[1].isEmpty());

    // Nothing is written while the settings are not to be written.
    QFile::remove(moved + QStringLiteral("/images/a.png"));
    // The image has just been deleted, so a release that wrote would drop its entry. Finding
    // images/a.png still in File1 proves that nothing was written.
    Property::theProp.skipSettingsSave = true;
    ReleaseRecentFileList(list);
    Property::theProp.skipSettingsSave = false;
    EXPECT_EQ(theApp.GetProfileString(section.recentSection(), QStringLiteral("File1")),
              QStringLiteral("images/a.png"));
    // There is no fixture to reset these, and later tests would otherwise go on using a folder
    // that is about to be deleted.
    Property::theProp.setSettingsFile(fos::wpath_class());
    theApp.m_pszProfileName.clear();
}

TEST_F(AppRun, LayoutVersionQuestionOnlyWhenAFileExists)
{
    int asked = 0;
    int answer = IDNO;
    // Counts only the boxes whose text speaks of the version upgrade, but answers every box with
    // the current value of answer. The variable is held by reference, so setting it to IDYES later
    // changes the reply without a new hook.
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        if (text.contains(QStringLiteral("バージョンアップ")))
            ++asked;
        return answer;
    });
    // First start: no layout files, so no question; the version is updated.
    ASSERT_TRUE(start({"/Profile:6"}));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Property::theProp.mainSection.savedLayoutVersion.get(),
              Property::theProp.mainSection.layoutVersion.get());
    // Asked for while profile 6 is running, because the path belongs to the current profile.
    // Replacing the folder name then gives the path for profile 8 before that profile has been
    // started.
    QString locations = Property::SettingsStoreUI::LocationsFile().toQString();
    EXPECT_EQ(finish(), 0);
    resetProp();

    // A profile with a saved layout of another version: asked, and Yes
    // removes it.
    locations.replace(QStringLiteral("/Profile6/"), QStringLiteral("/Profile8/"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(locations).path()));
    QFile file(locations);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content need not be a real layout, as the existence of the file is enough to raise the
    // question. Profile 8 has no settings yet, so it cannot claim that its layout is of the
    // current version.
    file.write("[x]\n");
    file.close();
    answer = IDYES;
    ASSERT_TRUE(start({"/Profile:8"}));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(locations));
    finish();
    AfxSetMessageBoxHook(previous);
}

// The low 16 bits of the run data decide. 65536 has only bit 16 set, so its low half is 0 and the
// check runs; 65537 adds bit 0 and the check is left out, as with 1.
TEST_F(AppRun, TheSystemCheckRunsUnlessTheLowRunDataBitsAreSet)
{
    struct Case {
        QStringList arguments;
        bool checked;
    };
    const Case cases[] = {
        {{"/Profile:1"}, true},
        {{"/Profile:1", "/RunData:65536"}, true}, // only the high half set
        {{"/Profile:1", "/RunData:1"}, false},
        {{"/Profile:1", "/RunData:65537"}, false},
    };
    for (const Case& c : cases) {
        int checks = 0;
        // The counter lives for one round of the loop and the hook refers to it, so the previous
        // check is put back in each round. Answering true lets the start go on to its end.
        const CCelvaneApp::SystemCheck previous = CCelvaneApp::setSystemCheck([&](QString&, unsigned&) {
            ++checks;
            return true;
        });
        EXPECT_TRUE(start(c.arguments)) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(checks, c.checked ? 1 : 0) << c.arguments.join(u' ').toStdString();
        finish();
        CCelvaneApp::setSystemCheck(previous);
        resetProp();
    }

    // A refused system stops before any setting is touched.
    const CCelvaneApp::SystemCheck previous = CCelvaneApp::setSystemCheck([](QString& text, unsigned& id) {
        // The id stays 0 while a text is given: the false answer alone must stop the start, and
        // the text must be passed on as it is.
        text = QStringLiteral("too old");
        id = 0;
        return false;
    });
    // The run data is chosen so that the check runs, since its low half is 0. A value such as 1
    // would skip the check and let the start through.
    EXPECT_FALSE(start({"/Profile:9", "/RunData:65536"}));
    EXPECT_EQ(theApp.startupErrorText, QStringLiteral("too old"));
    EXPECT_TRUE(Property::theProp.skipSettingsSave);
    finish();
    CCelvaneApp::setSystemCheck(previous);
    EXPECT_FALSE(QDir(profileFile(9)).exists());
}

// An exception from a start-up step must not leave InitInstance. It becomes the answer false, with
// the exception's message in startupErrorText, and saving is switched off so that a half-started
// run does not write its settings.
TEST_F(AppRun, AThrowingStartupStepAnswersFalseWithItsReport)
{
    const CCelvaneApp::SystemCheck previous =
        CCelvaneApp::setSystemCheck([](QString&, unsigned&) -> bool { throw std::runtime_error("the probe failed"); });
    EXPECT_FALSE(start({"/Profile:10"}));
    CCelvaneApp::setSystemCheck(previous);
    EXPECT_TRUE(Property::theProp.skipSettingsSave);
    EXPECT_TRUE(theApp.startupErrorText.contains(QStringLiteral("the probe failed")))
        << theApp.startupErrorText.toStdString();
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    EXPECT_EQ(finish(), 1) << "a failed start ends with 1 after its error box";
    EXPECT_FALSE(QDir(profileFile(10)).exists()) << "nothing saved after a failed start";
}

// The relaunch starts a program that wants the same profile, so the lock, the settings and the
// lists must be finished with before it. The checks are made inside the starter itself, because
// after finish() returns it could no longer be told in which order things happened.
TEST_F(AppRun, ExitReleasesEverythingBeforeTheRelaunch)
{
    // What the relaunch, the last step, finds done.
    struct AtRelaunch {
        // The flags start false, so if the relaunch did not come at all, the checks at the end
        // would fail.
        bool listsGone = false;
        bool regionCleared = false;
        bool lockFree = false;
        bool dragRestored = false;
        bool settingsWritten = false;
        bool listOnDisk = false;
    } seen;
    const int dragBefore = QApplication::startDragDistance();
    // At the usual value of 10 a raise to 10 could not be seen, nor could its undoing. Starting
    // from 1 makes both visible.
    QApplication::setStartDragDistance(1); // start-up raises it
    ASSERT_TRUE(start({"/Profile:11"}));
    const QString settings = theApp.settingsFile.toQString();
    const QString lock = Property::theProp.lockFile().toQString();
    EXPECT_GT(QApplication::startDragDistance(), 1);
    const QString image = theApp.settingsFolder.toQString() + QStringLiteral("/a.png");
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    theApp.m_pRecentFileList->Add(image);
    theApp.SetClipboardRegion(CreateRectRgn(0, 0, 2, 2));
    Property::theProp.setUpData.SetReBoot(true);
    // Takes the place of the fixture's recorder, so relaunches stays empty here. TearDown puts
    // back the starter from before the fixture, which ends this one too.
    CCelvaneApp::setStartDetached([&](const QString&, const QStringList&) {
        seen.listsGone = !theApp.m_pRecentFileList && !theApp.recentCutFolders && !theApp.recentTimeSheetColors;
        seen.regionCleared = theApp.clipboardRegion == nullptr;
        Property::ProfileLock probe;
        seen.lockFree = probe.tryLock(lock.toStdString());
        seen.dragRestored = QApplication::startDragDistance() == 1;
        seen.settingsWritten = QFile::exists(settings);
        QFile disk(settings);
        const QByteArray text = disk.open(QIODevice::ReadOnly) ? disk.readAll() : QByteArray();
        seen.listOnDisk = text.contains("[Recent File List]") && text.contains("a.png");
        return true;
    });
    EXPECT_EQ(finish(), 0);
    QApplication::setStartDragDistance(dragBefore);
    EXPECT_TRUE(seen.listsGone);
    EXPECT_TRUE(seen.regionCleared);
    EXPECT_TRUE(seen.lockFree) << "the profile lock is released before the new program starts";
    EXPECT_TRUE(seen.dragRestored);
    EXPECT_TRUE(seen.settingsWritten);
    EXPECT_TRUE(seen.listOnDisk) << "the lists written after the settings reach the disk";
}

// What PreSaveState writes, PreLoadState must bring back, but a customisation run or a missing
// main window keeps the stored places as they are. Context menus go the other way: SaveCustomState
// stores them only in a customisation run.
TEST_F(AppRun, WindowPlacesKeptUnderWindowPosAndContextMenusInACustomisationRun)
{
    Property::MainSection& main = Property::theProp.mainSection;
    ASSERT_TRUE(start({"/Profile:12"}));
    main.windowActiveCommand.set(3);
    main.errorMessageDialogPos.set(QStringLiteral("10,20,300,200"));
    main.importWizardPos.set(QStringLiteral("40,50"));
    main.previewWindowPos.set(QStringLiteral("1,2,3,4"));
    theApp.PreSaveState();
    // Other values are set between saving and loading, so the right ones can afterwards come only
    // from the store.
    main.windowActiveCommand.set(1);
    main.errorMessageDialogPos.set(QString());
    main.importWizardPos.set(QString());
    main.previewWindowPos.set(QString());
    theApp.PreLoadState();
    EXPECT_EQ(main.windowActiveCommand.get(), 3);
    EXPECT_EQ(main.errorMessageDialogPos.get(), QStringLiteral("10,20,300,200"));
    EXPECT_EQ(main.importWizardPos.get(), QStringLiteral("40,50"));
    EXPECT_EQ(main.previewWindowPos.get(), QStringLiteral("1,2,3,4"));

    // A customised context menu is stored only in a customisation run.
    CContextMenuManager* menus = theApp.GetContextMenuManager();
    ASSERT_NE(menus, nullptr);
    ASSERT_FALSE(menus->GetMenuItems(298).empty()) << "registered by PreLoadState";
    const std::vector<CContextMenuManager::MenuItem> custom{{57603, QStringLiteral("保存")}};
    menus->SetMenuItems(298, custom);
    theApp.SaveCustomState();
    // The customised menu is taken out of memory before the load, so a menu found customised
    // afterwards must have come from the store.
    menus->ResetMenu(298);
    theApp.LoadCustomState();
    EXPECT_FALSE(menus->IsCustomized(298)) << "not saved outside a customisation run";
    menus->SetMenuItems(298, custom);
    main.customizeMode.set(true);
    theApp.SaveCustomState();
    // Switched off before the load: saving the menus needs the mode, but reading them back does
    // not.
    main.customizeMode.set(false);
    menus->ResetMenu(298);
    theApp.LoadCustomState();
    EXPECT_EQ(menus->GetMenuItems(298), custom);
    menus->ResetMenu(298);

    // Without a main window, and in a customisation run, nothing is
    // written under "WindowPos".
    CWnd* window = std::exchange(theApp.m_pMainWnd, nullptr);
    // A marker that must not reach the store. It is offered twice, first without a main window and
    // then with one in a customisation run; when the load still gives "40,50", both calls wrote
    // nothing.
    main.importWizardPos.set(QStringLiteral("99,99"));
    theApp.PreSaveState();
    // Put back before the second call, so that the mode is then the only reason not to write.
    // finish() also needs it to destroy the frame.
    theApp.m_pMainWnd = window;
    main.customizeMode.set(true);
    theApp.PreSaveState();
    main.customizeMode.set(false);
    main.importWizardPos.set(QString());
    theApp.PreLoadState();
    EXPECT_EQ(main.importWizardPos.get(), QStringLiteral("40,50"));
    finish();
}

// A recent list keeps its folder in a settings section, and that section is saved and loaded only
// if it is among theProp's sections. The membership of each one is checked first, then one folder
// makes the round trip through a file, being cleared before the load.
TEST(RecentFileLists, TheirSectionsAreSavedWithTheSettings)
{
    QTemporaryDir root;
    const fos::wpath_class ini(root.path() + QStringLiteral("/Celvane.ini"));
    Property::FileDialogSection& palettes = *recentListSections()[3];
    const auto& sections = Property::theProp.sections();
    for (Property::FileDialogSection* section : recentListSections())
        EXPECT_NE(std::find(sections.begin(), sections.end(), section), sections.end())
            << section->key_section().toStdString();
    palettes.folder.set(fos::wpath_class(root.path() + QStringLiteral("/palettes")));
    Property::theProp.save(ini);
    palettes.folder.set(fos::wpath_class());
    Property::theProp.load(ini);
    EXPECT_EQ(palettes.folder.get().toQString(), root.path() + QStringLiteral("/palettes"));
    palettes.folder.set(fos::wpath_class());
    CRecentFileList* list = CreateRecentFileList(palettes, 16);
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(palettes.recentEntryCount(), 16) << "set when the list is made";
    // Deleted directly and not through ReleaseRecentFileList, which would also write the list.
    delete list;
}

TEST_F(AppRun, TheFrameworksStoreWritesTheFileOfTheRunAndReadsBoth)
{
    using Property::SettingsStoreUI;
    ASSERT_TRUE(start({"/Profile:13"}));
    // Writes one value through the store the framework makes, as its own code would. The maker
    // owns the store it creates, so it has to stay alive until the write is done. Which file is
    // written depends on the customisation mode at the time of the call.
    const auto write = [](const char* name, int value) {
        CSettingsStoreSP maker;
        CSettingsStore& store = maker.Create(false, false);
        return store.CreateKey(QStringLiteral("Workspace/Test")) && store.Write(QString::fromLatin1(name), value);
    };
    // The same name gets 7 in the normal file and 9 in the customisation file, so a value read
    // back tells which file it came from. "custom" exists in the second file only.
    EXPECT_TRUE(write("layout", 7));
    Property::theProp.mainSection.customizeMode.set(true);
    EXPECT_TRUE(write("layout", 9));
    EXPECT_TRUE(write("custom", 3));
    Property::theProp.mainSection.customizeMode.set(false);

    struct Case {
        SettingsStoreUI::Target file;
        const char* name;
        int expected; // 0: not there
    };
    const Case cases[] = {
        {SettingsStoreUI::Target::Locations, "layout", 7},
        {SettingsStoreUI::Target::Locations, "custom", 0},
        {SettingsStoreUI::Target::Customize, "layout", 9},
        {SettingsStoreUI::Target::Customize, "custom", 3},
    };
    for (const Case& c : cases) {
        // Each file is opened on its own here, without the fallback from one to the other. A value
        // that is not there counts as 0, which is why no real value is 0.
        SettingsStoreUI store(false, true, c.file);
        int value = 0;
        ASSERT_TRUE(store.Open(QStringLiteral("Workspace/Test")));
        EXPECT_EQ(store.Read(QString::fromLatin1(c.name), value) ? value : 0, c.expected) << c.name;
    }
    // A normal run reads its own file first, then the customisation file.
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    ASSERT_TRUE(store.Open(QStringLiteral("Workspace/Test")));
    int value = 0;
    // "layout" is 7 although the customisation file says 9, so the run's own file wins. "custom"
    // is missing there and is found in the second file as 3.
    EXPECT_TRUE(store.Read(QStringLiteral("layout"), value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(store.Read(QStringLiteral("custom"), value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(CKeyboardManager::IsShowAllAccelerators()) << "every key of a command is shown";
    const QString locations = SettingsStoreUI::LocationsFile().toQString();
    EXPECT_EQ(finish(), 0);
    QFile file(locations);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("layout")) << "saved with the layout at exit";
}

TEST_F(AppRun, StartsTheMainFrameWhoseStateTheWorkspaceHooksSave)
{
    ASSERT_TRUE(start({"/Profile:4"})) << theApp.startupErrorText.toStdString();
    MainFrame* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->widget()->isVisible());
    EXPECT_TRUE(frame->widget()->acceptDrops());
    // The idle pass with count 3 empties the visible-view snapshot.
    frame->d().visibleViews[nullptr] = nullptr;
    // The entry with null for both key and value is there just to make the map non-empty. Count 2
    // must leave it, which shows that the clearing belongs to count 3 and not to each idle call.
    theApp.OnIdle(2);
    EXPECT_FALSE(frame->d().visibleViews.empty());
    theApp.OnIdle(3);
    EXPECT_TRUE(frame->d().visibleViews.empty());
    // Saving the workspace records the bars' visibility and hides the
    // floating ones.
    auto* file = dynamic_cast<CMFCToolBar*>(frame->FindPaneByCommand(3089));
    ASSERT_NE(file, nullptr);
    file->ShowPane(true);
    // The bar has to float for the check below, as saving hides the floating bars.
    ASSERT_TRUE(file->IsFloating());
    // The bar is recorded as shown and yet is hidden afterwards, so the recording has to come
    // before the hiding. The other way round, the bar would be stored as hidden and be gone in the
    // next run.
    theApp.PreSaveState();
    EXPECT_TRUE(Property::frameSettings().toolBarShown.get(1));
    EXPECT_FALSE(file->IsVisible());
    EXPECT_EQ(finish(), 0);
}

namespace {

// The program's font settings as they were, put back at the end.
struct KeptFontSettings {
    // Copies the settings when it is made. The tests declare it first, so it is destroyed after
    // their dialogs and sheets, and also when an ASSERT leaves the test early.
    KeptFontSettings()
        : regularName(OS::Font::g_regularName),
          dialogName(OS::Font::g_dialogName), points{OS::Font::g_regularPoint, OS::Font::g_toolTipPoint,
                                                     OS::Font::g_dialogPoint, OS::Font::g_panelPoint}
    {
    }
    ~KeptFontSettings()
    {
        OS::Font::g_regularName = regularName;
        OS::Font::g_dialogName = dialogName;
        OS::Font::g_regularPoint = points[0];
        OS::Font::g_toolTipPoint = points[1];
        OS::Font::g_dialogPoint = points[2];
        OS::Font::g_panelPoint = points[3];
        // Comes last, because the fonts are built from the names and sizes written back above.
        OS::Font::UpdateFonts();
    }
    std::wstring regularName, dialogName;
    // In the order regular, tooltip, dialog, panel; the constructor and the destructor both depend
    // on it.
    int points[4];
};

// The last argument names the place in the failure text. A QFont whose size was set in pixels
// answers -1 for its point size, so it fails here even if it looks right.
void expectFont(const QFont& font, const QString& face, int point, const char* what)
{
    EXPECT_EQ(font.family().toStdString(), face.toStdString()) << what;
    EXPECT_EQ(font.pointSize(), point) << what;
}

} // namespace

// Font settings that name a face and sizes reach what start-up builds: the
// frame's menus, the panes, dialogs and the options sheet's pages; a
// desktop settings change builds them again, so a dialog opened after it
// takes the settings of then.
TEST_F(AppRun, TheFontSettingsReachTheMenusPanesAndDialogs)
{
    const KeptFontSettings kept;
    const QString face = QStringLiteral("Noto Sans Mono CJK JP");
    // Without the face Qt would substitute another, and the comparisons would fail for a reason
    // that has nothing to do with the program.
    if (!QFontDatabase::families().contains(face))
        GTEST_SKIP() << "needs the fonts-noto-cjk face " << face.toStdString();
    // Set before the start, which builds the menus, panes and dialog font from them. Regular 12
    // and dialog 11 differ from each other and from the 10 of tooltips and panes, so a font taken
    // from the wrong one of these groups shows up.
    OS::Font::g_regularName = OS::Font::g_dialogName = face.toStdWString();
    OS::Font::g_regularPoint = 12;
    OS::Font::g_toolTipPoint = 10;
    OS::Font::g_dialogPoint = 11;
    OS::Font::g_panelPoint = 10;
    ASSERT_TRUE(start({"/Profile:4"})) << theApp.startupErrorText.toStdString();
    MainFrame* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    auto* menuBar = frame->widget()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    expectFont(menuBar->font(), face, 12, "menu bar");
    ASSERT_FALSE(menuBar->actions().isEmpty());
    ASSERT_NE(menuBar->actions().front()->menu(), nullptr);
    expectFont(menuBar->actions().front()->menu()->font(), face, 12, "menu");
    expectFont(QToolTip::font(), face, 10, "tooltips");
    CutPanel* cutPanel = frame->GetCutPanel();
    ASSERT_TRUE(cutPanel && cutPanel->dockWidget() && cutPanel->dockWidget()->widget());
    expectFont(cutPanel->dockWidget()->widget()->font(), face, 10, "cut pane");
    EXPECT_LT(OS::Font::g_panelHeight, 0) << "a LOGFONT height";
    EXPECT_EQ(CMFCTabCtrl::AFX_TAB_TEXT_MARGIN, tabMarginFor(12, OS::dpiMulX())) << "from the regular size";
    BuildTest::grab(*frame, QStringLiteral("fonts-frame.png"));

    CAboutDlg about(frame);
    BuildTest::runModal(about, {[&] {
                            expectFont(about.widget()->font(), face, 11, "about box");
                            BuildTest::grab(about, QStringLiteral("fonts-about.png"));
                            about.EndDialog(IDCANCEL);
                        }});
    Property::PropSheet sheet(frame);
    BuildTest::runModal(sheet, {[&] {
                            ASSERT_NE(sheet.GetActivePage(), nullptr);
                            expectFont(sheet.GetActivePage()->widget()->font(), face, 11, "options page");
                            BuildTest::grab(sheet, QStringLiteral("fonts-options.png"));
                            sheet.PressButton(PSBTN_CANCEL);
                        }});

    // Only the setting is changed, and UpdateFonts is not called here: the frame has to rebuild
    // the fonts when the event reaches it. sendEvent delivers at once, so the dialog made next
    // must already have 13 instead of 11.
    OS::Font::g_dialogPoint = 13;
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(frame->widget(), &change);
    SystemInfoDlg info;
    BuildTest::runModal(info, {[&] {
                            expectFont(info.widget()->font(), face, 13, "dialog after the change");
                            BuildTest::grab(info, QStringLiteral("fonts-system-info.png"));
                            info.EndDialog(IDCANCEL);
                        }});
    EXPECT_EQ(finish(), 0);
}

// On a fresh profile the fonts come from the desktop, and every page of the
// options sheet and the Help menu's dialogs show their texts whole in them.
TEST_F(AppRun, AFreshProfilesFontsShowTheOptionsAndDialogsWhole)
{
    const KeptFontSettings kept;
    // Empty names stand for a profile that has chosen no font, and the start has to fill them in.
    // KeptFontSettings has already copied the old names.
    OS::Font::g_regularName.clear();
    OS::Font::g_dialogName.clear();
    ASSERT_TRUE(start({"/Profile:5"})) << theApp.startupErrorText.toStdString();
    MainFrame* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(OS::Font::g_regularName.empty());
    EXPECT_EQ(CDialog::defaultFont(), OS::Font::g_dialog);
    BuildTest::grab(*frame, QStringLiteral("fonts-fresh-frame.png"));
    Property::PropSheet sheet(frame);
    std::vector<std::function<void()>> steps;
    // The steps are collected now and run later inside the modal loop, so the page number is
    // captured by value; a reference to i would be dead by then. The sheet is captured by
    // reference, as it outlives the loop. An empty list from CutTexts means that no text on the
    // page is cut off.
    for (int i = 0; i < 7; ++i)
        steps.push_back([&sheet, i] {
            ASSERT_TRUE(sheet.SetActivePage(i));
            EXPECT_EQ(Kestrova::Test::CutTexts(sheet.GetActivePage()->widget()), QStringList()) << i;
            BuildTest::grab(sheet, QStringLiteral("fonts-fresh-options-%1.png").arg(i));
        });
    // Closing the sheet is a step of its own, because an ASSERT that fails in a page's step leaves
    // only that function. Cancel discards the sheet's changes.
    steps.push_back([&] { sheet.PressButton(PSBTN_CANCEL); });
    BuildTest::runModal(sheet, steps);
    CAboutDlg about(frame);
    BuildTest::runModal(about, {[&] {
                            EXPECT_EQ(Kestrova::Test::CutTexts(about.widget()), QStringList());
                            BuildTest::grab(about, QStringLiteral("fonts-fresh-about.png"));
                            about.EndDialog(IDCANCEL);
                        }});
    SystemInfoDlg info;
    BuildTest::runModal(info, {[&] {
                            EXPECT_EQ(Kestrova::Test::CutTexts(info.widget()), QStringList());
                            BuildTest::grab(info, QStringLiteral("fonts-fresh-system-info.png"));
                            info.EndDialog(IDCANCEL);
                        }});
    EXPECT_EQ(finish(), 0);
}

// A file named on the command line opens once the frame shows. When it
// cannot be opened, the user reads why (the document's own report, naming
// the file) before the start-up stops with 5422.
TEST_F(AppRun, ACommandLineFileThatCannotOpenIsReportedBeforeTheStop)
{
    // The name ends in .png but the content is no image, so the failure comes from reading the
    // file and not from looking for it.
    const QString broken = config.path() + QStringLiteral("/broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Whether the frame was visible is noted when the box appears, since by the time of the checks
    // the frame has been destroyed.
    struct Box {
        QString text;
        bool frameShown;
    };
    std::vector<Box> boxes;
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        // The null check is needed for the second box: finish() takes the main window out of
        // theApp before ExitInstance shows the start-up error.
        CWnd* main = theApp.m_pMainWnd;
        boxes.push_back({text, main && main->widget() && main->widget()->isVisible()});
        return IDOK;
    });
    EXPECT_FALSE(start({"/Profile:11", broken}));
    EXPECT_EQ(theApp.startupErrorId, 5422u);
    finish();
    AfxSetMessageBoxHook(previous);
    // Exactly two boxes in a fixed order, the document's report during the start and then the text
    // of 5422 from the exit. It is an ASSERT because the lines below index the list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("broken.png"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].frameShown) << "the frame shows before the file opens";
    EXPECT_TRUE(boxes[1].text.contains(LoadStringToWstr(5422))) << boxes[1].text.toStdString();
}

// A time sheet on the command line that is no sheet is refused with the
// reader's reason, naming the file, before the start-up stops with 5422.
struct NoSheet {
    // One refused sheet: the name of the file to make, its content, and a part of the text that
    // the reader must give as its reason.
    const char* name;
    QByteArray bytes;
    const char* reason;
};

// A linear congruential generator with a fixed seed, so the bytes are the same in each run and a
// failure can be repeated. The arithmetic is unsigned and wraps at 32 bits; the top byte of each
// state is used. The first state is 3554416254, or 0xD3DC167E, which gives the byte 0xD3.
QByteArray randomBytes()
{
    QByteArray random(4096, '\0');
    std::uint32_t state = 12345;
    for (char& c : random)
        c = char((state = state * 1103515245u + 12345u) >> 24);
    return random;
}

// Adds a parameter to the AppRun fixture, so each bad sheet gets its own folders and its own start
// and exit.
class SheetOnTheCommandLine : public AppRun, public ::testing::WithParamInterface<NoSheet> {};

TEST_P(SheetOnTheCommandLine, IsReportedWithTheReadersReason)
{
    const NoSheet& c = GetParam();
    const QString path = config.path() + u'/' + QString::fromLatin1(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    std::vector<QString> boxes;
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    EXPECT_FALSE(start({QStringLiteral("/Profile:13"), path}));
    EXPECT_EQ(theApp.startupErrorId, 5422u);
    finish();
    AfxSetMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 2u) << boxes[0].toStdString();
    // The report begins its reason with the full path, a colon and a space, so the user can tell
    // which file is meant. The reason itself is checked on the next line.
    EXPECT_TRUE(boxes[0].contains(path + QStringLiteral(": "))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QString::fromLatin1(c.reason))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains(LoadStringToWstr(5422))) << boxes[1].toStdString();
}

// An empty file has a reason of its own. The other three share one: random bytes, a section header
// without its closing bracket, which must not count as a header, and a well-formed file whose
// section has another name.
INSTANTIATE_TEST_SUITE_P(Cases, SheetOnTheCommandLine,
                         ::testing::Values(NoSheet{"empty.tolmi_ts", QByteArray(), "the file is empty"},
                                           NoSheet{"random.tolmi_ts", randomBytes(), "it has no [TimeSheet] section"},
                                           NoSheet{"header.tolmi_ts", "[TimeSheet\nlayerCount=1\n[Layer0]\ncells=0=1\n",
                                                   "it has no [TimeSheet] section"},
                                           NoSheet{"other.tolmi_ts", "[Sheet]\nlayerCount=1\n",
                                                   "it has no [TimeSheet] section"}));

// A file named on the command line whose name is no UTF-8 is opened by
// its own bytes, also through a path that is made full and clean first.
TEST_F(AppRun, ACommandLineFileWhoseNameIsNoUtf8Opens)
{
    // The byte 0xFF cannot occur in UTF-8, so this name has no faithful form as ordinary text. It
    // is put together as bytes for that reason.
    const QByteArray name = OS::Text::encodeFileName(config.path()) + "/\xff\x83"
                                                                      "sheet.tolmi_ts";
    const QByteArray sheet = "[TimeSheet]\r\nlayerCount=0\r\nframeCount=24\r\n";
    // The file is made with the system call, which takes the name's bytes as they are, so making
    // it does not depend on the conversion under test.
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, sheet.constData(), std::size_t(sheet.size())), sheet.size());
    ::close(fd);
    std::vector<QString> boxes;
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    // The same file, reached through a "/./" that has to be cleaned away. decodeFileName must turn
    // the bytes into a QString from which the same bytes can be made again after the cleaning; a
    // replacement character in their place would name a file that does not exist.
    const QByteArray given = OS::Text::encodeFileName(config.path()) + "/./\xff\x83"
                                                                       "sheet.tolmi_ts";
    EXPECT_TRUE(start({QStringLiteral("/Profile:14"), OS::Text::decodeFileName(given)}))
        << (boxes.empty() ? std::string() : boxes[0].toStdString());
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 1);
    finish();
    AfxSetMessageBoxHook(previous);
}
