// The application object of Celvane: start-up, the end of the run with
// its relaunch, the recent-file lists and the program-wide values that
// start-up sets.
#pragma once

#include "common/app/app_base.h"
#include "common/cut/cell_data.h"
#include "common/fos/wpath.h"
#include "os/region/region.h"
#include "os/types/bgr24u.h"
#include "os/types/hresult.h"
#include "pane/dockable/palette/colordatas.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class CCmdUI;
class CDataRecoveryHandler;
class CDocument;
class CMDIChildWndEx;
class CRecentFileList;
class CView;
struct CRuntimeClass;

namespace Kestrova {

class BatchJob;
class CutPanel;
class CommandLineInfo;
class MainFrame;
class PaintView;
class TolmiDocument;
class TolmiView;

// The address of the program's web page for a keyword ("top" when empty):
// the product's web base, "/j/", and the keys to, product, edition and
// version, every value escaped.
QUrl BuildWebLink(const QString& keyword, const QString& edition = QString());

// Opens the web page of keyword (BuildWebLink) in the desktop's browser; when
// none starts, says so in a box with the address. False then.
bool OpenWebLink(const QString& keyword);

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
    void PreLoadState() override;
    void LoadCustomState() override;
    void PreSaveState() override;
    void SaveCustomState() override;

    // The commands that need no active image (reached last in the routing).
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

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

    // ---- restart and recovery ----
    // Registers the restart command (the program's arguments with
    // "/RestartByRestartManager:" and the identifier, a new one when empty,
    // and the running profile) with the desktop session where there is one,
    // and writes the running marker; E_FAIL only when the marker cannot be
    // written.
    virtual HRESULT RegisterWithRestartManager(bool registerRecoveryCallback, const QString& restartIdentifier);
    // Saves the documents' copies and their list, the colour lists, the
    // conversion tables, the panes' own states (the open cut's project file
    // among them) with the cut's changed build settings, the layout and the
    // settings, each step guarded on its own; true when every step
    // succeeded (each failure is logged).
    virtual bool ApplicationRecoveryCallback();
    // The handler, made on the first request when restart or recovery is
    // supported; none when that failed.
    virtual CDataRecoveryHandler* GetDataRecoveryHandler();
    // A closed document leaves the handler at once (none is made for it).
    void DocumentClosed(CDocument* document) override;
    // The restart road: the previous run's documents reopen and their
    // copies are offered. False when none reopened.
    virtual bool RestartInstance();
    // The start timer's end: the first autosave is asked for, the title
    // notice goes.
    void EnableDataRecovery();
    // Asks the autosave handler for a pass at the next idle moment and
    // makes one come (the autosave timer and the start timer call it).
    void RequestIdleAutosave();
    // The session ends (a signal or the session manager): the recovery
    // steps run, then the program ends without questions, keeping the
    // marker so that the next start offers the work back.
    void OnSessionEnd();
    // A new restart identifier in the form
    // "XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX".
    static QString NewRestartIdentifier();
    // The marker of an unclean exit in the profile folder.
    fos::wpath_class RunningMarkerPath() const;
    bool WriteRunningMarker(const QString& identifier);
    void RemoveRunningMarker();
    // The identifier of the marker a process that is gone left, when an
    // open-document list exists under it; empty otherwise (a damaged
    // marker is logged and ignored).
    QString FindUnfinishedRunIdentifier() const;

    // Start-up's part: the support flags and interval, the registration
    // (under the command line's identifier, else under that of a run that
    // ended uncleanly), the start timer; true when the previous run's
    // documents are to come back.
    bool SetUpRestartSupport(bool restarted, const QString& commandIdentifier);
    // A clean end: the copies, the list and the marker go; after recovery
    // they stay for the next start.
    void EndRestartSupport();

    // The support flags; 0 when the registration failed.
    bool SupportsRestartManager() const { return (m_dwRestartManagerSupportFlags & 0x01) != 0; }
    bool SupportsApplicationRecovery() const { return (m_dwRestartManagerSupportFlags & 0x02) != 0; }
    int m_nAutosaveInterval = 0;
    CDataRecoveryHandler* m_pDataRecoveryHandler = nullptr;
    bool recoveryHandlerTried = false;
    // The identifier and the restart command of this run.
    QString restartIdentifier;
    QStringList restartArguments;

    // ---- batch runs over cuts ----
    // A run fills the queues and runs the front cut's job in a modal job
    // dialog; the job's end message, posted to the main frame, brings the
    // next cut (OnBatchJobDone), so the call depth stays the same over any
    // number of cuts. Kinds: 0 import, 1 build, 2 export.
    // Builds the cels (none: every cel of the current cut) of the current
    // cut, or only those whose cel image is older than its sources.
    void StartBuildCut(const bool& updateOnly, CellData cels, const bool& autoClose, const bool& openAfter);
    // Builds the cuts the batch build dialog lists, one after the other.
    void StartBuildCuts(const bool& updateOnly);
    // Runs the import wizard on the current cut (none with newCut set) and
    // queues the import it set up.
    void ImportIntoCurrentCut(const int& newCut);
    // Queues the imports the batch import dialog lists, one after the other.
    void ImportCuts();
    // Exports the current cut after its export dialog.
    void ExportCurrentCut();
    // Exports the cuts the batch export dialog lists.
    void ExportCuts();
    void RunNextBatchJob(const std::uint32_t& kind);
    void RunImportJob(const BatchJob& job);
    void RunBuildJob(const BatchJob& job, const CellData& cels);
    void RunExportJob(const BatchJob& job);
    // A batch job of kind 0 (import), 1 (build) or 2 (export) ended with
    // result 0 (no errors), 1 (errors, or it did not run) or 2 (cancelled).
    void OnBatchJobDone(int kind, int result);
    // Back to idle: flags off, queues empty; a summary of failed cuts is
    // shown once.
    void EndBatch();

    bool batchMultiCut = false;
    // A written file that is not open opens as a document.
    bool openWrittenFiles = false;
    bool autoCloseJobDialog = false;
    fos::wpath_class batchCutDir;
    // Parallel queues: the cut folders, and per cut its import data file
    // (imports) or its cels (builds).
    std::deque<fos::wpath_class> cutQueue;
    std::deque<fos::wpath_class> importQueue;
    std::deque<CellData> celQueue;
    QString batchErrors;

    // The file messages of workers: release a file before it is rewritten,
    // show it again after, drop the document of a deleted file, follow a
    // file to its new path.
    void ReleaseImageFileHandle(const fos::wpath_class& path);
    void ReloadAndShowFile(const fos::wpath_class& path);
    void DiscardOpenFile(const fos::wpath_class& path);
    void RenameOpenFile(const fos::wpath_class& oldPath, const fos::wpath_class& newPath);

    // Shell calls; each beeps and answers false when the work cannot be
    // done. The program, with the options split by shell word rules and the
    // file (when it exists) as one more argument.
    virtual bool RunExternalProgram(const QString& program, const QString& options, const QString& filePath,
                                    bool ownedByMainWindow);
    // A local path with the desktop's program for it, anything else as an
    // absolute address.
    virtual bool OpenWithShell(const QString& pathOrUrl);
    // The file selected in the file manager; else its folder (or home).
    virtual bool ShowInExplorer(const QString& filePath);

    // ---- opening documents ----
    // The class library's open with the single-view replacement, the busy
    // flag and the check that the new document shows a valid image.
    CDocument* OpenDocumentFile(const QString& path, bool addToRecent = true) override;
    TolmiDocument* OpenImageDocument(const fos::wpath_class& path);
    // Opens the files as documents, in order, after offering the upgrade of
    // an old cut; several files show progress and may be cancelled.
    void OpenImageFiles(std::vector<fos::wpath_class> paths);
    void OpenFilesFromDialog();
    // While OpenImageFiles opens several files, a sheet whose layers lost
    // their cut folder is kept here (true) and all such sheets are named in
    // one notice after the run, instead of each one asking for its settings
    // in turn; false outside such a run.
    bool GatherSheetToMend(const QString& path);
    // The view class of the path's kind: line, paint, cel, time sheet or
    // reference image.
    static const CRuntimeClass* GetViewClassOfFile(const fos::wpath_class& path);
    static bool IsTimeSheetFile(const fos::wpath_class& path);
    // Single-view mode: whether the open may go on, and the document it
    // replaces (none when nothing is replaced).
    bool PrepareSdiReplace(TolmiDocument*& replaced, MainFrame* frame, const QString& path);

    // ---- open documents ----
    TolmiDocument* FindOpenDocument(const fos::wpath_class& path) const;
    TolmiView* GetViewOfDocument(CDocument* document) const;
    TolmiView* FindOpenImageView(const fos::wpath_class& path) const;
    CView* FindOpenViewOfClass(const fos::wpath_class& path, const CRuntimeClass* viewClass) const;
    PaintView* FindOpenPaintView(const fos::wpath_class& path) const;
    PaintView* GetActivePaintView(bool writableOnly) const;
    int IsViewFrameHidden(const CMDIChildWndEx* frame) const;
    bool IsFileModified(const fos::wpath_class& path) const;
    bool AnyDocumentModified() const;
    bool AnyDocumentOpen() const;
    bool CollectEditableImageViews(std::vector<TolmiView*>& views);
    bool CollectEditablePaintViews(std::vector<PaintView*>& views);
    void CloseDocumentOfFile(const fos::wpath_class& path);
    void CloseDocumentsOfFiles(const std::vector<fos::wpath_class>& paths);
    // Closes every document but keep (none: all); false when a save
    // question was cancelled.
    bool CloseOtherDocuments(CDocument* keep);
    int CloseOthersOfActive();
    void SaveAllDocuments();
    void SaveAndCloseDocumentOfFile(const fos::wpath_class& path);
    void DiscardDocumentOfFile(const fos::wpath_class& path);
    // Clears the modified flag of every open document, so that closing asks
    // nothing more.
    void ClearModifiedFlags();
    // 1: a batch job may start (documents saved or closed as asked), 0 not.
    int PrepareDocumentsForJob(int& closeAll);
    bool SaveAllModified() override;

    // ---- the cut panel and old cuts ----
    // The cut open in the cut pane (a frame without the pane: the cut last
    // shown through ShowCutInCutPanel, else the active document's); empty
    // without a main frame.
    const fos::wpath_class& GetCurrentCutDir() const;
    // Opens the folder in the cut pane; an empty one closes its cut.
    void ShowCutInCutPanel(const fos::wpath_class& folder);
    // The main frame's cut pane once it has its window, else null.
    CutPanel* cutPanel() const;
    mutable fos::wpath_class currentCutDir_;
    fos::wpath_class shownCutDir_;
    void MarkFileInCutPanel(TolmiDocument* document);
    void SaveCutBuildOptions();
    // After a cut's files changed, the panes and the open sheets read them
    // again; cutPaneCurrent: the cut pane has just listed them itself (the
    // cut's open), so it is not asked to list them a second time.
    void NotifyCutFilesChanged(bool cutPaneCurrent = false);
    // Converts a cut folder of the oldest layout (asking first) or drops
    // the obsolete folders of the version-3 layout; true when the caller may
    // go on with the folder and its files, converted ones under their new
    // paths in files.
    bool UpgradeOldCut(const fos::wpath_class& folder, std::vector<fos::wpath_class>& files);

    // ---- commands ----
    TolmiDocument* FindActiveLineDocument() const;
    TolmiDocument* FindActiveBuildDocument() const;
    void OnFileOpen();
    bool OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    void OnClearRecentFiles();
    void OnUpdateClearRecentFiles(CCmdUI* cmdUI);
    void OnTransferLineAndOpen();
    void OnUpdateTransferLineAndOpen(CCmdUI* cmdUI);
    // The line add's body (main/celvane_syncline): once at a time, then the
    // cut's files are announced changed.
    void RunLineTransfer();
    void TransferLineToPaint();
    // The view of the open file with its child frame activated; none when
    // the file is not open (nothing is opened).
    TolmiView* ActivateOpenImageView(const fos::wpath_class& path);
    void OnCutNew();
    void OnImportIntoCut();
    void OnBatchImport();
    void OnBatchBuild();
    void OnBatchUpdate();
    void OnBatchExport();
    void OnUpdateBatchCommands(CCmdUI* cmdUI);
    void OnBuildAndOpenCel();
    void OnUpdateBuildAndOpenCel(CCmdUI* cmdUI);
    // A new untitled time sheet through the sheet's template.
    void OnNewTimeSheet();
    void OnUpdateNewTimeSheet(CCmdUI* cmdUI);
    // Every ".tolmi_ts" file in the folder and its sub-folders.
    static std::set<fos::wpath_class> FindTimeSheetFiles(const fos::wpath_class& folder);
    bool OnOpenCutTimeSheet(UINT id);
    void OnUpdateCutTimeSheetMenu(CCmdUI* cmdUI);
    bool OnSelectTimeSheetColors(UINT id);
    void OnUpdateTimeSheetColorMenu(CCmdUI* cmdUI);
    void OnUpdateTimeSheetColorItem(CCmdUI* cmdUI);
    void OnTimeSheetColorsDefault();
    void OnUpdateTimeSheetColorsDefault(CCmdUI* cmdUI);
    void OnToggleEmptyCellBackground();
    void OnUpdateEmptyCellBackground(CCmdUI* cmdUI);
    void OnCloseOthers();
    void OnUpdateCloseOthers(CCmdUI* cmdUI);
    void OnCloseAll();
    void OnUpdateCloseAll(CCmdUI* cmdUI);
    void OnSaveAll();
    void OnUpdateSaveAll(CCmdUI* cmdUI);
    void OnOpenTutorial();
    void OnCheckUpdate();
    void OnReportWithSystemInfo();
    void OnReportBoard();
    void OnWebHelp();
    void OnAppAbout();
    void OnStartupComplete();
    void OnUpdateDisabled(CCmdUI* cmdUI);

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
    // The colour lists of the palette files the windows show.
    ColorDatas colorDatas;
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
    // The job state: the batch job that runs (import, build, export or
    // conversion; null for none) and the process id of a running external
    // job process (0 for none). The cut pane is not usable while either is
    // set, and opens no cut while a batch job runs.
    const BatchJob* runningBatchJob = nullptr;
    qint64 externalJobProcess = 0;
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
    static bool StartDetachedProcess(const QString& program, const QStringList& arguments);
    // Called before each file of a multi-file open (tests).
    using MultiOpenHook = std::function<void(const fos::wpath_class& path)>;
    static MultiOpenHook setMultiOpenHook(MultiOpenHook hook);
    // The system check of start-up (OS::IsValidOS); tests replace it.
    using SystemCheck = std::function<bool(QString& messageText, unsigned& messageId)>;
    static SystemCheck setSystemCheck(SystemCheck check);

    // The document templates of the image kinds (line, paint, cel,
    // reference image), in that order.
    void AddImageTemplates();
    // The ten recent lists made anew from their settings. The lists that
    // fill a history popup of their own (cuts, checker sets, palettes,
    // reference images, conversion tables, time sheets and their colours)
    // put their entries under that popup's commands.
    void CreateRecentFileLists();

private:
    // The sheets to mend that the running open of several files gathered.
    std::optional<QStringList> sheetsToMend_;
    // The steps of start-up from the launcher check on; false: refused.
    bool runStartup();
    bool stop();
    CRecentFileList** recentListSlot(int index);
};

extern CCelvaneApp theApp;

} // namespace Kestrova
