// The batch runs over cuts: the starters that fill the queues for one cut
// or several, the runner that takes the front cut and runs its job dialog,
// and the end of each job, which starts the next cut or ends the run with
// its summary. Everything here runs on the user-interface thread; a job's
// end arrives as a posted message, so a run of any length never nests.
#include "main/batch_job.h"
#include "main/celvane_app.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/export_settings.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/build/build_dirs_dlg.h"
#include "dialog/build/build_dlg.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"
#include "dialog/export/export_dirs_dlg.h"
#include "dialog/export/export_dlg.h"
#include "dialog/export/export_progress.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_dirs_dlg.h"
#include "dialog/import/import_msg_dlg.h"
#include "dialog/import/import_wizard.h"
#include "frame_window/mainframe.h"
#include "pane/dockable/build/build_data.h"

#include "afx/app/winapp.h"
#include "resource_ids.h"

#include <QApplication>

namespace Kestrova {

namespace {

constexpr const char* runSource = "src\\main\\runWin64";
constexpr const char* startSource = "src\\main\\celvane_run";

// Runs body in an error ladder that shows what went wrong. False means body failed with an error;
// a plain return inside body leaves just the lambda and still counts as success, so the starters'
// early returns don't reach the EndBatch that follows a false result.
template <class Body>
bool guarded(const char* source, int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{source, line, QString(), QString()}, std::forward<Body>(body));
}

MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    // A frame object whose window is not yet made or already destroyed counts as no frame, since
    // the runner needs the handle for the end message.
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

// The texts of a run over several cuts: cancelled, error heading, finished.
struct RunTexts {
    unsigned cancelled, errors, finished;
};
// Indexed by job kind, so the rows must stay in the order import, build, export.
constexpr RunTexts runTexts[] = {{IDS_IMPORT_RUN_CANCELLED, IDS_IMPORT_RUN_ERRORS, IDS_IMPORT_RUN_DONE},
                                 {IDS_BUILD_RUN_CANCELLED, IDS_BUILD_RUN_ERRORS, IDS_BUILD_RUN_DONE},
                                 {IDS_EXPORT_RUN_CANCELLED, IDS_EXPORT_RUN_ERRORS, IDS_EXPORT_RUN_DONE}};

// The frame's build settings of the current cut, saved when they changed.
void saveFrameBuildSettings(MainFrame& frame)
{
    if (BuildOptions* options = frame.GetCutState().options(); options && options->HasSelectedSettings())
        options->Save(false);
}

// The target map in the form the cel list's time test takes.
std::map<fos::wpath_class, fos::wpath_class> targetsOf(const BuildOptions& options)
{
    const BuildOptions::TargetMap targets = options.MapTargetsToSections();
    return {targets.begin(), targets.end()};
}

bool documentsReady()
{
    int closeAll = 0;
    return theApp.PrepareDocumentsForJob(closeAll) == 1;
}

// The job dialog's result as the end message carries it.
int jobResult(std::intptr_t modalResult, bool errors)
{
    // A dialog that ends in another way than OK gives 2 even when it wrote an error log, and 2
    // stops a run over several cuts. IDOK with a log gives 1, which notes the cut and lets the run
    // go on.
    if (modalResult != IDOK)
        return 2;
    return errors ? 1 : 0;
}

} // namespace

void PlayJobDoneSound()
{
    const fos::wpath_class& sound = Property::theProp.mainSection.jobDoneSound.get();
    if (sound.empty()) {
        QApplication::beep();
        return;
    }
    Property::play(Property::theProp.playback.soundPlayerApp, sound);
}

// Builds one cut as a run of its own. Each check or dialog that can turn the build down comes
// before EndBatch, so backing out there leaves the queues and flags as they were. Empty cels stand
// for the whole current cut; cels that are given bring their own folder.
void CCelvaneApp::StartBuildCut(const bool& updateOnly, CellData cels, const bool& autoClose, const bool& openAfter)
{
    if (!guarded(startSource, __LINE__, [&] {
            MainFrame* frame = frameWithWindow();
            if (!frame)
                return;
            // Given cels are built with their own cut's settings, whichever
            // cut the panel shows.
            const fos::wpath_class cutDir = cels.empty() ? GetCurrentCutDir() : cels.dir();
            if (cutDir.empty())
                return;
            // The panel's edits are saved before the BuildOptions below is made, because that
            // object gets the folder alone and knows nothing of the panel's state.
            saveFrameBuildSettings(*frame);
            if (!documentsReady())
                return;
            if (cels.empty()) {
                cels.setDir(cutDir);
                cels.addAll();
                // Tested again after addAll: the first test asks whether the caller named cels,
                // this one whether the cut has some to build.
                if (cels.empty()) {
                    ShowMessageBox(IDS_NOTHING_TO_BUILD, MB_OK);
                    return;
                }
            }
            BuildOptions options(cutDir);
            if (options.Refused())
                return;
            if (!options.HasSelectedSettings()) {
                ShowMessageBox(IDS_NO_BUILD_SETTINGS, MB_OK);
                return;
            }
            if (updateOnly) {
                // An update drops cels by comparing times with their targets, which can empty a
                // list that was filled a moment ago; that case has its own message.
                cels.removeByTime(targetsOf(options));
                if (cels.empty()) {
                    ShowMessageBox(IDS_NOTHING_TO_UPDATE, MB_OK);
                    return;
                }
            }
            // The target dialog is shown when the setting does not skip it and the caller did not
            // ask for an unattended build. It gets pointers to the cels and options, so what is
            // queued below is the cels as the dialog leaves them.
            if (!Property::theProp.mainSection.skipBuildTargetDialog.get() && !autoClose) {
                BuildDlg dlg(updateOnly, &cels, &options, nullptr);
                if (dlg.DoModal() != IDOK)
                    return;
            }
            // Must come before the two flags and the queues are set: EndBatch resets all of them,
            // and a later call would throw this run away.
            EndBatch();
            openWrittenFiles = openAfter;
            autoCloseJobDialog = autoClose;
            cutQueue.push_back(cutDir);
            celQueue.push_back(cels);
            RunNextBatchJob(1);
        }))
        EndBatch();
}

// Queues the chosen cuts for a build, one entry in cutQueue and one in celQueue for each. Cuts
// without selected settings or without cels left to build are passed over before either push, so
// the two queues stay in step.
void CCelvaneApp::StartBuildCuts(const bool& updateOnly)
{
    if (!guarded(startSource, __LINE__, [&] {
            MainFrame* frame = frameWithWindow();
            if (!frame)
                return;
            saveFrameBuildSettings(*frame);
            if (!documentsReady())
                return;
            BuildDirsDlg dlg(updateOnly, GetCurrentCutDir(), nullptr);
            if (dlg.DoModal() != IDOK)
                return;
            if (dlg.cuts.empty()) {
                ShowMessageBox(IDS_NOTHING_TO_BUILD, MB_OK);
                return;
            }
            EndBatch();
            for (const auto& options : dlg.cuts) {
                if (!options || !options->HasSelectedSettings())
                    continue;
                CellData cels(options->cut().dir());
                cels.addAll();
                if (updateOnly)
                    cels.removeByTime(targetsOf(*options));
                if (cels.empty())
                    continue;
                celQueue.push_back(std::move(cels));
                cutQueue.push_back(options->cut().dir());
            }
            // The runner pops both queues together, so unequal lengths would pair a cut with
            // another cut's cels. Such a run is dropped just like an empty one.
            if (cutQueue.empty() || cutQueue.size() != celQueue.size()) {
                EndBatch();
                ShowMessageBox(IDS_NOTHING_TO_UPDATE, MB_OK);
                return;
            }
            // Set after EndBatch, which clears both. batchMultiCut makes OnBatchJobDone go on to
            // the next cut and collect errors.
            autoCloseJobDialog = true;
            batchMultiCut = true;
            RunNextBatchJob(1);
        }))
        EndBatch();
}

void CCelvaneApp::ImportIntoCurrentCut(const int& newCut)
{
    if (!guarded(startSource, __LINE__, [&] {
            if (!documentsReady())
                return;
            // With newCut nonzero the data starts with no folder. The queue entry below takes its
            // folder from data after the wizard has closed, not from the current cut.
            ImportData data(newCut ? fos::wpath_class() : GetCurrentCutDir());
            {
                // The inner block destroys the wizard before the run starts, while data lives on
                // to fill the queues.
                ImportWizard wizard(data);
                if (wizard.DoModal() == IDCANCEL || data.data.settingsPath.empty())
                    return;
            }
            EndBatch();
            cutQueue.push_back(data.data.dir());
            importQueue.push_back(data.data.settingsPath);
            RunNextBatchJob(0);
        }))
        EndBatch();
}

void CCelvaneApp::ImportCuts()
{
    if (!guarded(startSource, __LINE__, [&] {
            if (!documentsReady())
                return;
            ImportDirsDlg dlg(nullptr);
            if (dlg.DoModal() != IDOK)
                return;
            EndBatch();
            // Null entries are skipped, and each remaining one adds to both queues, which keeps a
            // folder and its option file at the same position.
            for (const auto& entry : dlg.entries)
                if (entry) {
                    cutQueue.push_back(entry->data.dir());
                    importQueue.push_back(entry->data.settingsPath);
                }
            if (cutQueue.empty() || cutQueue.size() != importQueue.size()) {
                EndBatch();
                return;
            }
            autoCloseJobDialog = true;
            batchMultiCut = true;
            RunNextBatchJob(0);
        }))
        EndBatch();
}

void CCelvaneApp::ExportCurrentCut()
{
    if (!guarded(startSource, __LINE__, [&] {
            const fos::wpath_class cutDir = GetCurrentCutDir();
            if (cutDir.empty())
                return;
            CutPath cut;
            // A cut whose folder is accepted but holds no cel file is turned down here, before
            // documents are prepared and the dialog opens.
            if (cut.setDir(cutDir) && cut.countCellFile() < 1) {
                ShowMessageBox(cutDir.toQString() + QStringLiteral("\n\n") + LoadStringToWstr(IDS_NO_CEL_IMAGES),
                               MB_OK);
                return;
            }
            if (!documentsReady())
                return;
            Export::Settings settings(cutDir / u"Export.ini");
            settings.readSettings();
            const int fromBatch = 0, commonFolder = 0;
            CExportDlg dlg(&settings, nullptr, fromBatch, commonFolder);
            if (dlg.DoModal() != IDOK)
                return;
            // Written before the job is queued, because RunExportJob gets the folder alone and
            // reads the choices back from the same Export.ini.
            settings.writeSettings();
            EndBatch();
            cutQueue.push_back(cutDir);
            RunNextBatchJob(2);
        }))
        EndBatch();
}

void CCelvaneApp::ExportCuts()
{
    if (!guarded(startSource, __LINE__, [&] {
            ExportDirsDlg dlg(GetCurrentCutDir(), nullptr);
            if (dlg.DoModal() != IDOK)
                return;
            EndBatch();
            for (const auto& settings : dlg.cuts)
                if (settings)
                    cutQueue.push_back(settings->dir());
            // A plain return is enough here: EndBatch has just reset the flags and nothing was
            // queued since.
            if (cutQueue.empty())
                return;
            autoCloseJobDialog = true;
            batchMultiCut = true;
            RunNextBatchJob(2);
        }))
        EndBatch();
}

// Runs one job, not the whole queue. It takes the front cut, shows that kind's modal job dialog
// and returns; the job posts its end message, and OnBatchJobDone calls this again for the next
// cut. An error on the way, or a missing partner entry, ends the run through EndBatch.
void CCelvaneApp::RunNextBatchJob(const std::uint32_t& kind)
{
    MainFrame* frame = frameWithWindow();
    if (!frame)
        return;
    WaitCursor wait;
    if (!guarded(runSource, __LINE__, [&] {
            // The kind is unsigned, so a negative number converted to it also lands above 2: -1
            // becomes 4294967295.
            if (kind > 2 || cutQueue.empty()) {
                EndBatch();
                return;
            }
            BatchJob job;
            job.kind = kind;
            job.unattended = autoCloseJobDialog;
            job.cutFolder = cutQueue.front();
            job.notifyWindow = frame->GetSafeHwnd();
            // The cut leaves the queue on the next line, so its folder is kept here for
            // OnBatchJobDone, which names it in the error list or shows it after an import.
            batchCutDir = job.cutFolder;
            cutQueue.pop_front();
            switch (kind) {
            case 0:
                if (importQueue.empty()) {
                    EndBatch();
                    return;
                }
                job.importSettingsFile = importQueue.front();
                importQueue.pop_front();
                if (job.importSettingsFile.empty()) {
                    EndBatch();
                    return;
                }
                SaveCutBuildOptions();
                RunImportJob(job);
                return;
            case 1: {
                if (celQueue.empty()) {
                    EndBatch();
                    return;
                }
                // A copy and not a reference, since pop_front destroys the queue's element while
                // the job still needs the cels.
                const CellData cels = celQueue.front();
                celQueue.pop_front();
                if (cels.empty()) {
                    EndBatch();
                    return;
                }
                SaveCutBuildOptions();
                RunBuildJob(job, cels);
                return;
            }
            // Reached by kind 2, as larger kinds were turned away above. An export has no second
            // queue; its settings come from the cut's folder.
            default:
                SaveCutBuildOptions();
                RunExportJob(job);
                return;
            }
        }))
        EndBatch();
}

// The three job methods share one shape: result starts at 1, so an early return or an error inside
// the ladder counts as failed, and the end message is posted after the ladder in each case.
// Without that message a run over several cuts would stop with its remaining cuts still queued.
void CCelvaneApp::RunImportJob(const BatchJob& job)
{
    int result = 1;
    guarded(runSource, __LINE__, [&] {
        ImportData data(job.cutFolder);
        if (!data.data.isValid())
            return;
        data.data.settingsPath = job.importSettingsFile;
        if (!data.data.Load(true))
            return;
        ImportMsgDlg dlg(data, job.unattended, job.notifyWindow);
        const std::intptr_t modal = dlg.DoModal();
        result = jobResult(modal, dlg.errorLogWritten());
    });
    PostBatchJobDone(job, WM_IMPORT_JOB_DONE, result);
}

void CCelvaneApp::RunBuildJob(const BatchJob& job, const CellData& cels)
{
    int result = 1;
    guarded(runSource, __LINE__, [&] {
        BuildOptions options(job.cutFolder);
        // Checked again although the starter did so: the options are made anew from the folder,
        // and in a long run earlier jobs lie between queueing and building.
        if (!options.HasSelectedSettings())
            return;
        BuildMsgDlg dlg(cels, options, job.unattended, job.notifyWindow);
        const std::intptr_t modal = dlg.DoModal();
        result = jobResult(modal, dlg.errorLogWritten());
    });
    PostBatchJobDone(job, WM_BUILD_JOB_DONE, result);
}

void CCelvaneApp::RunExportJob(const BatchJob& job)
{
    int result = 1;
    guarded(runSource, __LINE__, [&] {
        Export::Settings settings(job.cutFolder / u"Export.ini");
        settings.readSettings();
        ExportMsgDlg dlg(settings, job.unattended, job.notifyWindow);
        const std::intptr_t modal = dlg.DoModal();
        result = jobResult(modal, dlg.errorLogWritten());
    });
    PostBatchJobDone(job, WM_EXPORT_JOB_DONE, result);
}

// Decides what follows a job. With several cuts, result 0 or 1 starts the next cut, and result 2
// reports the cancellation and drops the rest. With two cuts whose first fails with 1, the folder
// is noted, the second cut runs, the finished message appears and EndBatch then shows the noted
// folder.
void CCelvaneApp::OnBatchJobDone(int kind, int result)
{
    if (batchMultiCut) {
        if (kind < 0 || kind > 2) {
            EndBatch();
            return;
        }
        const RunTexts& texts = runTexts[kind];
        bool goOn = true;
        bool failed = result != 0;
        guarded(startSource, __LINE__, [&] {
            if (result == 2) {
                // A cancelled cut is not listed as an error, but folders noted for earlier cuts
                // stay in batchErrors and are still shown by EndBatch.
                failed = false;
                goOn = false;
                AfxMessageBox(LoadStringToWstr(texts.cancelled), MB_OK | MB_ICONERROR);
            }
            if (failed) {
                // The heading is added with the first failed cut; later ones append just their
                // folder.
                if (batchErrors.isEmpty())
                    batchErrors = LoadStringToWstr(texts.errors) + QStringLiteral("\nCut folder :\n");
                batchErrors += batchCutDir.toQString() + u'\n';
            }
        });
        if (goOn) {
            // Returns without EndBatch, which would clear the cuts still waiting and show the
            // errors too early.
            if (!cutQueue.empty()) {
                RunNextBatchJob(std::uint32_t(kind));
                return;
            }
            guarded(startSource, __LINE__, [&] {
                PlayJobDoneSound();
                AfxMessageBox(LoadStringToWstr(texts.finished), MB_OK | MB_ICONINFORMATION);
            });
        }
    } else if (kind == 0 && !(GetCurrentCutDir() == batchCutDir)) {
        // Copied because EndBatch empties batchCutDir. This branch serves a single import that
        // went to a cut other than the current one: the panel moves to that cut if the folder is a
        // cut's root.
        const fos::wpath_class folder = batchCutDir;
        EndBatch();
        if (CutPath::isCutRoot(folder))
            ShowCutInCutPanel(folder);
        return;
    }
    EndBatch();
    NotifyCutFilesChanged();
}

// Puts the run's state back to idle and then shows the errors collected. The starters also call it
// before filling the queues, so leftovers of an earlier run cannot mix with the new one.
void CCelvaneApp::EndBatch()
{
    autoCloseJobDialog = false;
    openWrittenFiles = false;
    batchMultiCut = false;
    batchCutDir = fos::wpath_class();
    cutQueue.clear();
    importQueue.clear();
    celQueue.clear();
    if (batchErrors.isEmpty())
        return;
    // Taken out of the member before the box opens: a call that arrives while the box is up finds
    // no errors and does not show them twice.
    const QString text = std::exchange(batchErrors, QString());
    ShowMessageBox(text, MB_OK);
}

} // namespace Kestrova
