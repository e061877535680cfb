// The application object of Celvane: start-up, the end of the run with
// its relaunch, the recent-file lists and the program-wide values that
// start-up sets.
#pragma once

#include "common/app/app_base.h"
#include "common/fos/wpath.h"
#include "os/region/region.h"
#include "os/types/bgr24u.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <vector>

class CRecentFileList;

namespace Kestrova {

class CommandLineInfo;

// The five screen-scaled icon sizes in device pixels (index 0 to 4).
extern int iconSizes[5];
// Recomputes iconSizes from the screen scale; true when the first changed.
bool UpdateIconSizes();
// Memory kept in reserve for the user interface (bytes), set at start-up.
extern std::int64_t memoryReserveBytes;
// The tab margin in device pixels for common's regular font size (points)
// and the horizontal scale.
int tabMarginFor(int regularPoint, float dpiMul);
// Qt's drag distance (logical pixels) wanted for the horizontal scale and
// the device pixel ratio.
int wantedDragDistance(float dpiMul, double devicePixelRatio);

// Counts one step of a long start-up task and shows the text with the
// percent done ("(%d%%)") in the splash window.
void ShowSplashProgress(const QString& text, int& counter, int total);

class CCelvaneApp : public AppBase {
public:
    CCelvaneApp();
    ~CCelvaneApp() override;

    bool InitInstance() override;
    bool OnIdle(long count) override;
    int ExitInstance() override;
    int DoMessageBox(const QString& prompt, unsigned type, unsigned promptId) override;
    void DoWaitCursor(int code) override;

    // The workspace hooks around loading and saving the frame's state.
    virtual void PreLoadState();
    virtual void LoadCustomState();
    virtual void PreSaveState();
    virtual void SaveCustomState();

    void SaveSettings();
    // Starts the program again with the running profile.
    void Relaunch();
    // The arguments of a relaunch: the running profile ("/Profile:N", or
    // "/ProfPath:" and the path), none without a profile.
    QStringList relaunchArguments() const;

    // The colour's name from the colour lists the main frame shows; empty
    // when it has none or there is no main frame.
    QString GetColorName(const SIMD::Bgr24u& color) const;
    // Refreshes the main frame's status bar, 10 ms later when deferred.
    void UpdateStatusBar(const bool& deferred);
    // The colour lists changed: the frame's swatches and panels redraw.
    void RefreshColorDisplays();

    // A batch job of kind 0 (import), 1 (build) or 2 (export) ended with
    // result 0 (no errors), 1 (errors, or it did not run) or 2 (cancelled).
    void OnBatchJobDone(int kind, int result);
    // The file messages of workers: release a file before it is rewritten,
    // show it again after, drop the document of a deleted file, follow a
    // file to its new path.
    void ReleaseImageFileHandle(const fos::wpath_class& path);
    void ReloadAndShowFile(const fos::wpath_class& path);
    void DiscardOpenFile(const fos::wpath_class& path);
    void RenameOpenFile(const fos::wpath_class& oldPath, const fos::wpath_class& newPath);

    // Opens the files as documents, in order.
    void OpenImageFiles(const std::vector<fos::wpath_class>& paths);

    // Clears the modified flag of every open document, so that closing asks
    // nothing more.
    void ClearModifiedFlags();

    // Replaces the held selection region (the old one is deleted).
    void SetClipboardRegion(HRGN region);
    void ClearClipboardRegion();

    void SetOptionBarBusy(unsigned char enabled) { messageBoxesEnabled = enabled != 0; }

    // Lists 2 to 10; list 1 is the framework's m_pRecentFileList.
    CRecentFileList* recentCutFolders = nullptr;
    CRecentFileList* recentCheckerSets = nullptr;
    CRecentFileList* recentPalettes = nullptr;
    CRecentFileList* recentReferenceImages = nullptr;
    CRecentFileList* recentConvertTables0 = nullptr;
    CRecentFileList* recentConvertTables1 = nullptr;
    CRecentFileList* recentConvertTables2 = nullptr;
    CRecentFileList* recentCutTimeSheets = nullptr;
    CRecentFileList* recentTimeSheetColors = nullptr;
    // The signing time of the launcher's manifest (0 = none).
    std::time_t launcherSignTime = 0;
    QString buildDate;
    fos::wpath_class settingsFile;
    fos::wpath_class settingsFolder;
    fos::wpath_class programFolder;
    // The selection region of the last copy of a selection (null = none).
    HRGN clipboardRegion = nullptr;
    // Image files to read again from disk at the next idle pass.
    std::set<fos::wpath_class> reloadQueue;
    bool recoveryRunning = false;
    bool waitCursorEnabled = true;
    bool messageBoxesEnabled = true;
    int busy = 0;
    // Qt's drag distance before start-up raised it (0: left alone).
    int savedDragWidth = 0;
    int savedDragHeight = 0;
    unsigned startupMessageId = 0;
    unsigned long long recoveryTimerId = ~0ull;
    // The settings path named on the command line ("" for a profile number).
    QString profilePath;

    // Starts a detached process (program, arguments); tests record instead.
    using StartDetached = std::function<bool(const QString& program, const QStringList& arguments)>;
    static StartDetached setStartDetached(StartDetached start);

private:
    // The steps of start-up from the launcher check on; false: refused.
    bool runStartup();
    bool stop();
    CRecentFileList** recentListSlot(int index);
};

extern CCelvaneApp theApp;

} // namespace Kestrova
