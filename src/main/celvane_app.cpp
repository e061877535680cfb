/*
 * Starts and ends the application and keeps the state that lives between the two. InitInstance
 * runs runStartup inside an error ladder: checks come first, then settings, framework managers,
 * the recent file lists, the main frame and last the command line's file. A step that fails leaves
 * its reason in startupErrorText or startupErrorId. ExitInstance saves the settings and frees the
 * lists in separately guarded steps, and may start the program again. Property::theProp is shared
 * throughout; its skipSettingsSave flag, set by a failed start, keeps SaveSettings and the
 * relaunch from acting.
 */
#include "main/celvane_app.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/product/product.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/property/settings_store_ui.h"
#include "common/property/spoit_panel.h"
#include "common/property/ui_settings_store.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "frame_window/childframe.h"
#include "frame_window/mainframe.h"
#include "frame_window/splash_wnd.h"
#include "lib/simd/build_level.h"
#include "main/command_line_info.h"
#include "main/cpu_level_check.h"
#include "main/data_recovery_handler.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/build/build_panel_settings.h"
#include "pane/dockable/palette/palette_dialogs.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/toolbar/toolbox.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_clipboard.h"

#include "afx/app/settings_store.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/document.h"
#include "afx/frame/mfc_tab_ctrl.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/wnd.h"
#include "common/product/messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>

#include <cmath>
#include <utility>

namespace Kestrova {

namespace {

// The help prompt the framework shows when help failed to start.
constexpr unsigned helpFailedPromptId = 61703;
constexpr const char* sourceName = "src\\main\\celvane_instance";

// Start-up error ids of the string table.

QString stringOr(unsigned id, const QString& fallback)
{
    // A text missing from the string table comes back empty and is replaced by the fallback, so
    // the messages can still be shown.
    const QString text = AfxLoadString(id);
    return text.isEmpty() ? fallback : text;
}

// The launcher sits in a function-local static, built at the first call, so it does not depend on
// the order in which globals are constructed. It is returned by reference so that setStartDetached
// can replace it.
CCelvaneApp::StartDetached& startDetached()
{
    static CCelvaneApp::StartDetached start = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return start;
}

CCelvaneApp::SystemCheck& systemCheck()
{
    static CCelvaneApp::SystemCheck check = [](QString& text, unsigned& id) { return OS::IsValidOS(text, id); };
    return check;
}

// Every file under the program's "icons" folder must be listed in the
// checked manifest with its digest. The checked bytes are kept: the frame
// registers the bundles it shows from them (the rest are let go when it
// stands).
bool checkIconBundles(const QString& folder, QString& message)
{
    // Hidden and system entries are listed too, since a default listing would leave them out of
    // the check.
    QDirIterator files(folder + QStringLiteral("/icons"), QDir::Files | QDir::System | QDir::Hidden,
                       QDirIterator::Subdirectories);
    const QDir program(folder);
    while (files.hasNext()) {
        const QString path = files.next();
        // The manifest is asked by the path relative to the program folder, so the name begins
        // with "icons/".
        const QString name = program.relativeFilePath(path);
        if (!AfxVerifyCheckedFile(name, true)) {
            message = QStringLiteral("%1\nこのファイルは検査済みのマニフェストに含まれないか、内容が異なります。")
                          .arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}

} // namespace

// Pixel sizes in use, first for a scale of 1; UpdateIconSizes replaces them for the screen's
// scale.
int iconSizes[5] = {16, 20, 24, 32, 40};
std::int64_t memoryReserveBytes = 0;

// Fits each icon size to the screen's scale by taking the largest step that the scaled size
// reaches. At a scale of 1.25 the base 20 scales to 25 and takes 24, while 16 scales to 20 and
// takes 20. At 1.1 the base 16 scales to 17.6, reaches no larger step and stays 16. The result
// says whether the first size changed.
bool UpdateIconSizes()
{
    static constexpr int bases[5] = {16, 20, 24, 32, 40};
    static constexpr int steps[] = {20, 24, 30, 32, 36, 40, 48, 60, 64, 72, 80, 96, 128};
    OS::initDpiSettings();
    // Kept before the loop overwrites the array, for the comparison at the end.
    const int first = iconSizes[0];
    for (int i = 0; i < 5; ++i) {
        const int base = bases[i];
        const float scaled = float(base) * OS::dpiMulX();
        int size = base;
        for (auto step = std::rbegin(steps); step != std::rend(steps); ++step) {
            // The steps are walked from large to small, so from here on none is above the base.
            // Stopping keeps icons from getting smaller than their base size.
            if (*step <= base)
                break;
            if (float(*step) <= scaled) {
                size = *step;
                break;
            }
        }
        iconSizes[i] = size;
    }
    return iconSizes[0] != first;
}

// Gives the tab margin in device pixels for the font's point size. Up to 9 points it is 6 before
// scaling, above that the size less 3: 12 points at a scale of 1.5 give 9 * 1.5 = 13.5, cut to 13.
int tabMarginFor(int regularPoint, float dpiMul)
{
    const int margin = regularPoint > 9 ? regularPoint - 3 : 6;
    return int(float(margin) * dpiMul);
}

// Turns a drag distance of 10 units into Qt's logical pixels, rounding at both steps. A scale of
// 1.5 gives 15 device pixels; with a pixel ratio of 2 that is 7.5, rounded to 8. A ratio of zero
// or less leaves the device value.
int wantedDragDistance(float dpiMul, double devicePixelRatio)
{
    const int device = int(10.0f * dpiMul + 0.5f);
    return devicePixelRatio > 0 ? int(std::lround(device / devicePixelRatio)) : device;
}

// Constructed first among the module's globals, so it exists before any
// other global of the module is built.
__attribute__((init_priority(101))) CCelvaneApp theApp;

CCelvaneApp::CCelvaneApp()
{
    std::u16string message;
    startupErrorText.clear();
    // A processor that fails the check leaves its message in startupErrorText and the rest unset.
    // A constructor has no result to return, so InitInstance looks for the error and stops there.
    if (!checkCpuLevel(message)) {
        startupErrorText = QString::fromStdU16String(message);
        return;
    }
    launcherSignTime = 0;
    SetAppID(QStringLiteral("Kestrova.") + QString::fromStdU16String(key_Celvane_Name) + QStringLiteral(".Paint.") +
             QString::fromStdU16String(key_Celvane_Version));
}

// Frees what is still held. Pointers are set to null as they are freed, so lists that ExitInstance
// already released are passed over here.
CCelvaneApp::~CCelvaneApp()
{
    ClearClipboardRegion();
    delete std::exchange(m_pDataRecoveryHandler, nullptr);
    for (int i = 0; i < recentListCount; ++i)
        if (CRecentFileList** slot = recentListSlot(i))
            delete std::exchange(*slot, nullptr);
}

// Returns the launcher that was set before, so the caller can put it back.
CCelvaneApp::StartDetached CCelvaneApp::setStartDetached(StartDetached start)
{
    return std::exchange(startDetached(), std::move(start));
}

bool CCelvaneApp::StartDetachedProcess(const QString& program, const QStringList& arguments)
{
    return startDetached()(program, arguments);
}

CCelvaneApp::SystemCheck CCelvaneApp::setSystemCheck(SystemCheck check)
{
    return std::exchange(systemCheck(), std::move(check));
}

CRecentFileList** CCelvaneApp::recentListSlot(int index)
{
    // The position is the list's index everywhere: CreateRecentFileLists pairs it with
    // recentListSections() and recentListSize(), and ExitInstance picks lists by number. A new
    // order here must be matched in all of them.
    CRecentFileList** slots[recentListCount] = {&m_pRecentFileList,    &recentCutFolders,      &recentCheckerSets,
                                                &recentPalettes,       &recentReferenceImages, &recentConvertTables0,
                                                &recentConvertTables1, &recentConvertTables2,  &recentCutTimeSheets,
                                                &recentTimeSheetColors};
    return index >= 0 && index < recentListCount ? slots[index] : nullptr;
}

void CCelvaneApp::CreateRecentFileLists()
{
    // The ten lists' entries come from one parse of the settings file.
    const AfxProfileReadScope reads;
    for (int i = 0; i < recentListCount; ++i) {
        // An existing list is freed first, so the method can run again. The slot is null while the
        // new list is made; should that throw, no pointer to the freed list remains.
        delete std::exchange(*recentListSlot(i), nullptr);
        *recentListSlot(i) = CreateRecentFileList(*recentListSections()[i], recentListSize(i));
    }
    // Each history popup's handlers take the commands of its own range: the
    // list's entries must carry them (the start is an offset from the first
    // recent-file command, modulo 2^32).
    const std::pair<CRecentFileList*, UINT> ranges[] = {{recentCutFolders, ID_CUT_RECENT_FIRST},
                                                        {recentCheckerSets, ID_CHECKER_RECENT_FIRST},
                                                        {recentPalettes, ID_PALETTE_RECENT_FIRST},
                                                        {recentReferenceImages, ID_SPOIT_RECENT_FIRST},
                                                        {recentConvertTables0, ID_CONVERT_RECENT_FIRST},
                                                        {recentConvertTables1, ID_CONVERT_RECENT_FIRST},
                                                        {recentConvertTables2, ID_CONVERT_RECENT_FIRST},
                                                        {recentCutTimeSheets, 37376u},
                                                        {recentTimeSheetColors, 37408u}};
    for (auto [list, first] : ranges)
        if (list)
            list->m_nStart = first - ID_FILE_MRU_FILE1;
}

// The common end of a refused start, returning false so that callers can write return stop(). It
// turns saving off because the settings may be loaded in part or not at all, and writing them at
// exit would overwrite the user's file.
bool CCelvaneApp::stop()
{
    AfxReleaseKeptCheckedFiles();
    Property::theProp.skipSettingsSave = true;
    return false;
}

bool CCelvaneApp::InitInstance()
{
    if (hasStartupError())
        return false;
    QString errors;
    bool started = false;
    // True means no error was thrown, not that the program started. A step that refuses returns
    // false from runStartup with its own reason set, and that false is passed on through started.
    if (RunInErrorLadder(errors, {sourceName, __LINE__, {}, {}}, [&] { started = runStartup(); }))
        return started;
    Property::theProp.skipSettingsSave = true;
    // The failure is appended unless the collected text already holds it: "A" with failure "B"
    // becomes "A", newline, "B", while a collected text that contains "B" stays as it is.
    const QString collected = theErrDlg.TakeAllMessages();
    // What the steps reported before the failure, then the failure itself.
    startupErrorText = collected.isEmpty() || collected.contains(errors) ? (collected.isEmpty() ? errors : collected)
                                                                         : collected + u'\n' + errors;
    return false;
}

// The order of the steps matters: the profile's location is known before settings are loaded,
// sections are registered before the load fills them, and the layout store is ready before the
// frame is built. True means the frame stands and the message loop may run.
bool CCelvaneApp::runStartup()
{
    Property::Main& prop = Property::theProp;
    // The launcher's checked manifest; without one nothing starts.
    if (!AfxHasCheckedFiles()) {
        startupErrorText = QStringLiteral("起動時に検査されたマニフェストがないため、このアプリを起動できません。");
        return false;
    }
    launcherSignTime = AfxCheckedSignTime();
    buildDate =
        launcherSignTime != 0
            ? QDateTime::fromSecsSinceEpoch(launcherSignTime).toLocalTime().toString(QStringLiteral("yyyy/MM/dd"))
            : QStringLiteral("2021/07/20");
    programFolder = fos::wpath_class(AfxCheckedProgramFolder());
    m_dwRestartManagerSupportFlags = 0;
    if (!UiAppEx::InitInstance())
        return stop();
    m_pszHelpFilePath.clear();
    if (!programFolder.empty())
        m_pszHelpFilePath = (programFolder / fos::wpath_class(QStringLiteral("Celvane.chm"))).toQString();

    CommandLineInfo command;
    ParseCommandLine(command);
    bool restarted = false;
    switch (command.m_nShellCommand) {
    // FileNew is what a command line without a file parses to, so it is turned into FileNothing
    // and the program opens without a new document.
    case CCommandLineInfo::FileNew: command.m_nShellCommand = CCommandLineInfo::FileNothing; break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister: startupErrorId = IDS_SHELL_COMMAND_UNSUPPORTED; return stop();
    case CCommandLineInfo::RestartByRestartManager: restarted = true; break;
    default: break;
    }
    // The low 16 bits decide: 0x10000 counts as 0 and gets the system check, 0x10001 counts as 1
    // and goes past it. With a profile path, a nonzero value also turns saving of the settings
    // off.
    const int runDataLow = command.runData & 0xFFFF;
    if (runDataLow == 0 && !systemCheck()(startupErrorText, startupErrorId))
        return stop();

    if (!programFolder.empty())
        recentListSections()[9]->folder.set(programFolder / fos::wpath_class(QStringLiteral("ts_color")));
    prop.mainSection.emptyCellMark.set(stringOr(IDS_EMPTY_CELL_MARK, QStringLiteral("ｶﾗ")));

    if (!command.profilePath.isEmpty()) {
        prop.skipSettingsSave = runDataLow != 0;
        if (!Property::initLocation(startupErrorId, command.profilePath, restarted))
            return stop();
        // Remembered for relaunchArguments, so a program that starts itself again uses the same
        // profile.
        profilePath = command.profilePath;
    } else {
        if (!checkIconBundles(programFolder.toQString(), startupErrorText))
            return stop();
        if (!Property::initLocation(startupErrorId, SimdLevelID(SIMD::buildSimdLevel()), command.profileNumber))
            return stop();
    }
    settingsFile = prop.settingsFile();
    settingsFolder = settingsFile.parent_path();
    m_pszProfileName = settingsFile.toQString();
    // The palette panes' tabs are read with the rest; the palette editing
    // asks its questions through the palette dialogs.
    PalettePanel::registerSections();
    // The eyedropper panes' tabs likewise.
    Property::registerSpoitPanelSections();
    // Static because setAnswers is given its address, which must stay valid after this method
    // returns.
    static PaletteDialogAnswers paletteDialogAnswers;
    ColorData::setAnswers(&paletteDialogAnswers);
    Property::registerFrameSettings();
    Property::buildPanelSection();
    // Follows the registrations above, so the sections they add are filled from the file together
    // with the others.
    prop.load(settingsFile);
    // The program's fonts reach every window built from here on: menus,
    // bars, panes, dialogs and the tab margins below.
    OS::Font::UpdateFonts();
    SetSplashEnabled(true);
    SetSplashStepCount(20);
    OpenSplashWindow();

    // Qt has one drag distance: it takes the wanted one when it is smaller.
    const double ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    OS::initDpiSettings();
    const int wantedDrag = wantedDragDistance(std::max(OS::dpiMulX(), OS::dpiMulY()), ratio);
    // Zero stands for a drag distance that was not changed. ExitInstance puts Qt's old value back
    // when this is not zero.
    savedDragWidth = 0;
    savedDragHeight = 0;
    if (QApplication::startDragDistance() < wantedDrag) {
        savedDragWidth = QApplication::startDragDistance();
        QApplication::setStartDragDistance(wantedDrag);
    }

    UpdateIconSizes();
    // The tab margins are device pixels; the tab bars take logical ones.
    CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN = CMFCTabCtrl::AFX_TAB_TEXT_MARGIN =
        int(tabMarginFor(OS::Font::g_regularPoint, OS::dpiMulX()) / (ratio > 0 ? ratio : 1.0));
    if (!InitContextMenuManager()) {
        startupErrorId = IDS_CONTEXT_MENU_MANAGER_FAILED;
        return false;
    }
    if (!InitKeyboardManager()) {
        startupErrorId = IDS_KEYBOARD_MANAGER_FAILED;
        return false;
    }
    if (!InitTooltipManager()) {
        startupErrorId = IDS_TOOLTIP_MANAGER_FAILED;
        return false;
    }

    // The path comes first, as the calls below that look for, remove and load the layout and
    // customisation files take no path of their own.
    Property::SettingsStoreUI::SetConfPath(settingsFile);
    // The framework's layout and customisation go to the store's files.
    CSettingsStoreSP::SetRuntimeClass(RUNTIME_CLASS(UiSettingsStore));
    // The locations were already read by prop.load, so deleting the file alone would leave them in
    // memory to be used and saved again; clearLocations drops that copy.
    if (prop.mainSection.resetLayoutAtStart.get()) {
        Property::SettingsStoreUI::RemoveLocationsFile();
        prop.clearLocations();
    }
    if (prop.mainSection.resetCustomizeAtStart.get())
        Property::SettingsStoreUI::RemoveCustomizeFile();
    // After a change of the layout version the user is asked whether to delete the stored files
    // that exist. With neither file there, no question is shown.
    if (prop.mainSection.layoutVersion.get() != prop.mainSection.savedLayoutVersion.get()) {
        QString files;
        if (Property::SettingsStoreUI::IsExistsLocationsFile())
            files += stringOr(IDS_LAYOUT_LOCATIONS_FILE, QStringLiteral("「ツールバーやパネルの位置情報」"));
        if (Property::SettingsStoreUI::IsExistsCustomizeFile())
            files += stringOr(IDS_LAYOUT_CUSTOMIZE_FILE, QStringLiteral("「カスタマイズ・モードで設定した内容」"));
        if (!files.isEmpty()) {
            const QString question =
                stringOr(IDS_LAYOUT_CHANGED_QUESTION,
                         QStringLiteral(
                             "バージョンアップによりメニュー・ツールバー・パネル等の構成が変更されました。"
                             "互換性で問題が発生する恐れがあるので %1 を削除してもよろしいですか？\n"
                             "[いいえ] を選んだ場合は、互換性で問題が発生するかも知れませんがそのまま起動します。"))
                    .replace(QStringLiteral("%1"), files);
            // Yes removes both files, also when just one was found, and No starts with the old
            // ones.
            if (ShowMessageBox(question, MB_YESNO) == IDYES) {
                Property::SettingsStoreUI::RemoveLocationsFile();
                Property::SettingsStoreUI::RemoveCustomizeFile();
                prop.clearLocations();
            }
        }
        // Stored whichever answer was given, so once the settings are saved the question waits for
        // the next change of version.
        prop.mainSection.savedLayoutVersion.set(prop.mainSection.layoutVersion.get());
    }
    // Loading comes after the resets and the question, so nothing the user gave up is read back.
    Property::SettingsStoreUI::LoadLocations();
    Property::SettingsStoreUI::LoadCustomize();
    CKeyboardManager::ShowAllAccelerators(true);

    // Placed before SetRegistryKey: in MFC a registry key moves the profile calls away from the
    // file named in m_pszProfileName, where the lists' entries are kept.
    CreateRecentFileLists();

    // Widened to 64 bits before multiplying: 4096 MB are 4294967296 bytes, which no longer fit in
    // 32 bits.
    memoryReserveBytes = std::int64_t(prop.mainSection.memoryReserveMB.get()) * 1048576;
    AddImageTemplates();
    D2DScaledBitmapData::UpdateZoomLimits();
    CChildFrame::LoadShowCommand();
    SetRegistryKey(QStringLiteral("Kestrova"));

    auto* frame = new MainFrame;
    const bool frameLoaded = frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    // The bundles the frame shows are registered: the other checked ones go.
    AfxReleaseKeptCheckedFiles();
    if (!frameLoaded) {
        delete frame;
        return stop();
    }
    QWidget* window = frame->widget();
    // A normal start ends here when the profile cannot be locked; a run restarted by the restart
    // manager goes on.
    if (!Property::startProp(window) && !restarted) {
        startupErrorId = IDS_PROFILE_LOCK_FAILED;
        frame->DestroyWindow();
        return stop();
    }
    m_pMainWnd = frame;
    // The profile is locked: a marker found now is not another run's.
    const bool restartRoad = SetUpRestartSupport(restarted, command.m_strRestartIdentifier);
    ConnectTimeSheetClipboard(*frame);
    // Reads errorMessageDialogPos from the layout store, so it has to come before the error
    // window's placement is restored from that setting below.
    PreLoadState();
    // The error window belongs to the main window and keeps its place
    // between runs.
    if (theErrDlg.Create(window))
        theErrDlg.RestorePlacement(prop.mainSection.errorMessageDialogPos);
    frame->RestoreBars();
    // Customise mode ends the start-up here, without opening the command line's file, accepting
    // dropped files or posting ID_STARTUP_COMPLETE.
    if (prop.mainSection.customizeMode.get()) {
        frame->ShowMainWindow();
        CloseSplashWindow();
        frame->OpenCustomizeDialog();
        return true;
    }
    // The window shows first: a large file named on the command line loads
    // in front of the user instead of before anything appears.
    frame->ShowMainWindow();
    // A resume that fails does not end the start: the message id is noted and the program runs on.
    if (restartRoad && !RestartInstance())
        startupMessageId = IDS_RESTART_RESUME_FAILED;
    if (!restarted && !ProcessShellCommand(command)) {
        // The error window ends with the start-up: why the file did not
        // open reaches the user before the stop.
        if (const QString why = theErrDlg.TakeAllMessages(); !why.isEmpty())
            ShowMessageBox(why, MB_OK, MB_ICONERROR);
        startupErrorId = IDS_SHELL_COMMAND_FAILED;
        return stop();
    }
    // A first start (no stored layout) shows the tool box.
    if (Property::SettingsStoreUI::IsEmpty())
        frame->ShowToolBoxForFirstStart();
    frame->DragAcceptFiles(true);
    // A settings or layout file set aside is told once, after the window.
    const QStringList messages = prop.takeMessages();
    if (!messages.isEmpty())
        ShowMessageBox(messages.join(u'\n'), MB_OK, MB_ICONWARNING);
    // Posted and not sent, so the command is handled once the message loop runs, after the
    // start-up has returned.
    frame->PostMessage(WM_COMMAND, ID_STARTUP_COMPLETE, 0);
    return true;
}

// Spreads idle work over several passes: the autosave at count 0, the views and queued reloads at
// count 3. The result asks for another pass up to count 3, whatever the base class returns, since
// an earlier end would leave the last branch unreached.
bool CCelvaneApp::OnIdle(long count)
{
    UiAppEx::OnIdle(count);
    // The autosave asked for by its timer; none once recovery began.
    if (count == 0 && m_pDataRecoveryHandler && !recoveryRunning)
        m_pDataRecoveryHandler->ProcessIdleSave();
    if (count == 3)
        if (MainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd() != nullHwnd) {
            frame->ClearVisibleViews();
            // The queue is emptied before the reload begins, so a path added while images are
            // loading waits for a later pass instead of changing the set being read.
            if (!reloadQueue.empty()) {
                // The files whose shared sets must drop unsaved edits or follow
                // a change on disk.
                const std::set<fos::wpath_class> paths = std::exchange(reloadQueue, {});
                D2DViewDataContext::ReloadImages(paths);
            }
        }
    return count < 3;
}

// Undoes the start-up in steps whose order matters: values are collected before they are saved,
// the profile is let go after the last write, and a new process starts after that. It returns 1 if
// a step failed, else the framework's own result.
int CCelvaneApp::ExitInstance()
{
    Property::Main& prop = Property::theProp;
    bool failed = false;
    // Each step in its own ladder: one failing step skips none of the others.
    auto step = [&](int line, auto&& body) {
        if (!RunInErrorLadderBox({sourceName, line, {}, {}}, body))
            failed = true;
    };
    // Worked out before the steps below take the settings down. A failed start has
    // skipSettingsSave set and so does not start itself over and over.
    const bool relaunch = !prop.skipSettingsSave && prop.profileNumber >= 0 &&
                          (prop.mainSection.customizeMode.get() || prop.setUpData.IsReBoot());
    step(__LINE__, [&] { ClearClipboardRegion(); });
    // A run over several cuts that ends with the program shows the errors
    // it collected so far.
    step(__LINE__, [&] { EndBatch(); });
    step(__LINE__, [&] { EndRestartSupport(); });
    step(__LINE__, [&] {
        // SetRegistryKey was called at start-up. Clearing the key and naming the settings file
        // again sends the lists' entries, written further down, to that file.
        m_pszRegistryKey.clear();
        m_pszHelpFilePath.clear();
        m_pszProfileName = settingsFile.toQString();
    });
    step(__LINE__, [&] {
        // The placement goes into the settings before SaveSettings writes them, and the window is
        // closed in a later step because it must still exist here.
        if (theErrDlg.HasWindow())
            prop.mainSection.errorMessageDialogPos.set(theErrDlg.SavePlacement());
        SaveSettings();
    });
    // The palettes are freed without being written: every edit wrote its
    // file when it ended.
    step(__LINE__, [&] { colorDatas.DeleteAll(); });
    {
        // The lists' entries go into the settings file in one write.
        AfxProfileWriteBatch batch;
        for (int index : {0, 1, 2, 4, 3, 5, 6, 7})
            step(__LINE__, [&] { ReleaseRecentFileList(*recentListSlot(index)); });
    }
    // The cut's time sheets and the colour settings refill from disk.
    for (int index : {8, 9})
        delete std::exchange(*recentListSlot(index), nullptr);
    step(__LINE__, [&] { Property::endProp(); });
    // Count 1 runs the framework's idle work alone: the autosave belongs to count 0 and the image
    // reload to count 3.
    step(__LINE__, [&] { OnIdle(1); });
    // The profile's mutex is let go after the settings and lists are written and before Relaunch
    // starts a process with the same profile.
    step(__LINE__, [&] { Property::endMutex(); });
    step(__LINE__, [&] {
        if (theErrDlg.HasWindow())
            if (QDialog* window = theErrDlg.window())
                window->close();
    });
    step(__LINE__, [&] {
        if (savedDragWidth != 0)
            QApplication::setStartDragDistance(std::exchange(savedDragWidth, 0));
        savedDragHeight = 0;
    });
    if (relaunch)
        step(__LINE__, [&] { Relaunch(); });
    // A failed start tells why in a box, which the splash (above every
    // window) would hide.
    step(__LINE__, [&] { CloseSplashWindow(); });
    const int result = AppBase::ExitInstance();
    return failed ? 1 : result;
}

// Writes what this kind of run may change. Customise mode saves the customisation alone; a normal
// run saves the show command, the settings and the layout. Nothing is written after a failed
// start, without a profile number or without a settings file.
void CCelvaneApp::SaveSettings()
{
    Property::Main& prop = Property::theProp;
    if (prop.skipSettingsSave || prop.profileNumber < 0 || settingsFile.empty())
        return;
    if (prop.mainSection.customizeMode.get()) {
        Property::SettingsStoreUI::SaveCustomize();
        return;
    }
    CChildFrame::SaveShowCommand();
    prop.save(settingsFile);
    Property::SettingsStoreUI::SaveLocations();
}

// Names the profile for a new process, the path taking precedence over the number. Profile number
// 2 without a path gives "/Profile:2"; with neither, the list is empty.
QStringList CCelvaneApp::relaunchArguments() const
{
    if (!profilePath.isEmpty())
        return {QStringLiteral("/ProfPath:") + profilePath};
    if (Property::theProp.profileNumber >= 0)
        return {QStringLiteral("/Profile:") + QString::number(Property::theProp.profileNumber)};
    return {};
}

void CCelvaneApp::Relaunch()
{
    // On Linux this link leads to the running program's own file, wherever it was started from. If
    // it cannot be read the target is empty and no new process is started.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (program.isEmpty())
        return;
    StartDetachedProcess(program, relaunchArguments());
}

// Takes ownership of the region and deletes the one held before. Setting the same handle again
// deletes nothing, as the region would otherwise be lost while still in use; null just frees the
// old one.
void CCelvaneApp::SetClipboardRegion(HRGN region)
{
    if (clipboardRegion && clipboardRegion != region)
        DeleteObject(clipboardRegion);
    clipboardRegion = region;
}

void CCelvaneApp::ClearClipboardRegion() { SetClipboardRegion(nullptr); }

QString CCelvaneApp::GetColorName(const SIMD::Bgr24u& color) const
{
    const MainFrame* frame = GetMainFrame();
    return frame ? frame->GetColorName(color) : QString();
}

void CCelvaneApp::UpdateStatusBar(const bool& deferred)
{
    // Without a frame window the call does nothing, so it may arrive before the frame is built or
    // after its window is gone.
    if (MainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd() != nullHwnd)
        frame->RefreshStatusBar(deferred);
}

void CCelvaneApp::RefreshColorDisplays()
{
    if (MainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd() != nullHwnd)
        frame->RefreshColorPanels();
}

// Counts the step first and then shows it: with a total of 20 and a counter of 4, the counter
// becomes 5 and the text ends in (25%). A total of zero or less shows 100% and avoids a division
// by zero.
void ShowSplashProgress(const QString& text, int& counter, int total)
{
    ++counter;
    SetSplashText(text + QString::asprintf("(%d%%)", total > 0 ? counter * 100 / total : 100));
}

namespace {

// The "WindowPos" keys of the layout store and the settings they hold.
struct WindowPosKey {
    const char* name;
    // Exactly one of text and number is set in a row. The readers test number and otherwise use
    // text unchecked, so a row with both null would fail there.
    Property::DataT<QString> Property::MainSection::*text;
    Property::DataT<std::int32_t> Property::MainSection::*number;
};
// Both PreLoadState and PreSaveState walk this table, so a new row is read and written without
// further code. The names are the stored keys; after a rename, values saved under the old name are
// no longer found.
constexpr WindowPosKey windowPosKeys[] = {
    {"windowActiveCommand", nullptr, &Property::MainSection::windowActiveCommand},
    {"errorMessageDialogPos", &Property::MainSection::errorMessageDialogPos, nullptr},
    {"importWizardPos", &Property::MainSection::importWizardPos, nullptr},
    {"previewWindowPos", &Property::MainSection::previewWindowPos, nullptr},
};

} // namespace

// Registers the context menus and then lets the window positions in the layout store replace those
// from the settings file. It runs before the frame is shown and the error window is placed.
void CCelvaneApp::PreLoadState()
{
    if (CContextMenuManager* menus = GetContextMenuManager()) {
        static constexpr std::pair<UINT, UINT> table[] = {
            {IDS_CONTEXT_MENU_MAIN_WINDOW, IDR_CONTEXT_TOOLBARS},
            {IDS_CONTEXT_MENU_VIEW, IDR_CONTEXT_TOOLS},
            {IDS_CONTEXT_MENU_MDI_TAB, IDR_CONTEXT_MDI_TAB},
            {IDS_CONTEXT_MENU_TAB_DROP, IDR_CONTEXT_TAB_DROP},
            {IDS_CONTEXT_MENU_SHEET_HEADER, IDR_CONTEXT_SHEET_LAYER},
            {IDS_CONTEXT_MENU_SHEET_ROW, IDR_CONTEXT_SHEET_ROW},
            {IDS_CONTEXT_MENU_SHEET_CEL, IDR_CONTEXT_SHEET_CEL},
            {IDS_CONTEXT_MENU_SHEET_SELECTION, IDR_CONTEXT_SHEET_SELECTION},
            {IDS_CONTEXT_MENU_TOOLBAR, 300},
            {IDS_CONTEXT_MENU_TOOLBOX, IDR_TOOLBOX_OPTIONS},
            {IDS_CONTEXT_MENU_OPTION_BAR, IDR_OPTIONBAR_OPTIONS},
            {IDS_CONTEXT_MENU_PANE_BAR, IDR_PANE_BAR_SIZE},
            {IDS_CONTEXT_MENU_CUT, IDR_CONTEXT_CUT},
            {IDS_CONTEXT_MENU_NAVIGATOR, IDR_CONTEXT_NAVIGATOR},
            {IDS_CONTEXT_MENU_COLOR_PICKER, IDR_CONTEXT_COLOR_PICKER},
            {IDS_CONTEXT_MENU_PALETTE, IDR_CONTEXT_PALETTE},
            {IDS_CONTEXT_MENU_SPOIT, IDR_CONTEXT_SPOIT},
            {IDS_CONTEXT_MENU_CONVERT, IDR_CONTEXT_CONVERT},
            {IDS_CONTEXT_MENU_CONVERT_TABLE, IDR_CONTEXT_CONVERT_TABLE},
            {IDS_CONTEXT_MENU_CONVERT_CEL_NAME, IDR_CONTEXT_CONVERT_CEL_NAME},
            {IDS_CONTEXT_MENU_CONVERT_CEL_NUMBER, IDR_CONTEXT_CONVERT_CEL_NUMBER},
            {IDS_CONTEXT_MENU_BUILD, IDR_CONTEXT_BUILD},
            {IDS_CONTEXT_MENU_BUILD_EFFECT, IDR_CONTEXT_BUILD_EFFECT},
            {IDS_CONTEXT_MENU_BUILD_SUB, IDR_CONTEXT_BUILD_SUB}};
        for (const auto& [nameId, menuId] : table)
            menus->AddMenu(nameId, menuId);
    }
    Property::Main& prop = Property::theProp;
    // The menus above are needed in customise mode as well, but the window positions are left
    // alone there, just as PreSaveState does not write them.
    if (prop.mainSection.customizeMode.get())
        return;
    Property::SettingsStoreUI store(false, true);
    if (!store.Open(QStringLiteral("WindowPos")))
        return;
    for (const WindowPosKey& key : windowPosKeys) {
        const QString name = QString::fromLatin1(key.name);
        if (key.number) {
            int value = 0;
            // A value the store does not hold leaves the setting as the settings file gave it.
            if (store.Read(name, value))
                (prop.mainSection.*key.number).set(value);
        } else {
            QString text;
            if (store.Read(name, text))
                (prop.mainSection.*key.text).set(text);
        }
    }
}

void CCelvaneApp::LoadCustomState()
{
    if (CContextMenuManager* menus = GetContextMenuManager())
        menus->LoadState();
}

// The counterpart of PreLoadState: it writes the same keys back while the frame's window still
// exists, then has the frame save its bars. Customise mode writes none of this.
void CCelvaneApp::PreSaveState()
{
    Property::Main& prop = Property::theProp;
    MainFrame* frame = GetMainFrame();
    if (prop.mainSection.customizeMode.get() || !frame)
        return;
    if (frame->GetSafeHwnd() != nullHwnd) {
        Property::SettingsStoreUI store(false, true);
        if (store.CreateKey(QStringLiteral("WindowPos")))
            for (const WindowPosKey& key : windowPosKeys) {
                const QString name = QString::fromLatin1(key.name);
                if (key.number)
                    store.Write(name, int((prop.mainSection.*key.number).get()));
                else
                    store.Write(name, (prop.mainSection.*key.text).get());
            }
    }
    frame->SaveBarStates();
    if (!recoveryRunning)
        frame->HideFloatingBars();
}

void CCelvaneApp::SaveCustomState()
{
    // Menu changes are stored in customise mode alone, while LoadCustomState applies them in
    // normal runs too.
    if (!Property::theProp.mainSection.customizeMode.get())
        return;
    if (CContextMenuManager* menus = GetContextMenuManager())
        menus->SaveState();
}

int CCelvaneApp::DoMessageBox(const QString& prompt, unsigned type, unsigned promptId)
{
    // With boxes turned off the caller gets IDCANCEL, as if the user had cancelled, so a question
    // is not answered with yes.
    if (!messageBoxesEnabled)
        return IDCANCEL;
    if (promptId == helpFailedPromptId)
        return 0;
    // The splash lies above the other windows and would cover the box.
    CloseSplashWindow();
    return AppBase::DoMessageBox(prompt, type, promptId);
}

// Codes -2 and -3 turn the wait cursor off and on for the whole program. Other codes go to the
// framework, but are dropped while it is off.
void CCelvaneApp::DoWaitCursor(int code)
{
    switch (code) {
    case -2:
        if (waitCursorEnabled) {
            waitCursorEnabled = false;
            // Unwinds the open wait cursors until the depth is 0. It calls the base class
            // directly, because this method would drop the -1 now that the flag is cleared.
            // Turning the cursor on again does not bring the old depth back.
            while (waitCursorDepth() > 0)
                AppBase::DoWaitCursor(-1);
        }
        return;
    case -3: waitCursorEnabled = true; return;
    default:
        if (!waitCursorEnabled)
            return;
        AppBase::DoWaitCursor(code);
    }
}

} // namespace Kestrova
