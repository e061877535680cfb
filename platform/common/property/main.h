// The program-wide settings object theProp, its start-up sections, and the
// profile calls: where the settings file of a profile lives, its lock
// against a second instance, and its release at exit.
//
// Profiles live under $XDG_CONFIG_HOME (default ~/.config) + "/Kestrova/" +
// the application-data folder: "Profile<N>/<LEVEL>.ini" for profile N and
// the loaded build's level, or a file named on the command line. The lock
// is one per profile folder, "Profile<N>/.lock", so that builds of two
// levels cannot run on one profile; for a file named on the command line it
// is that file's name + ".lock". The layout store's files sit beside the
// settings file.
#pragma once

#include "common/fos/wpath.h"
#include "common/product/product.h"
#include "common/property/build_section.h"
#include "common/property/color_dialog.h"
#include "common/property/file_dialog.h"
#include "common/property/import_section.h"
#include "common/property/playback.h"
#include "common/property/profile_lock.h"
#include "common/property/section.h"
#include "common/property/tool_options.h"
#include "common/property/ts_color_section.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;

namespace Kestrova {
struct GUID;
}

namespace Kestrova::Property {

// Start-up error id of a settings location that cannot be used; the text
// with the path and the cause is in theProp's messages.
inline constexpr unsigned idSettingsLocationError = 5423;

// How threads of jobs and of the thumbnail builder run, and the settings
// that start-up reads.
class MainSection : public Section {
public:
    // processorCount bounds the thread counts.
    explicit MainSection(int processorCount);

    _DataBool customizeMode{this, QStringLiteral("customizeMode"), false};
    _DataBool resetLayoutAtStart{this, QStringLiteral("resetLayoutAtStart"), false};
    _DataBool resetCustomizeAtStart{this, QStringLiteral("resetCustomizeAtStart"), false};
    // The layout version of this program (not stored), and the one the saved
    // layout files were made with.
    DataT<std::uint32_t> layoutVersion{nullptr, QStringLiteral("layoutVersion"), 1};
    DataT<std::uint32_t> savedLayoutVersion{this, QStringLiteral("savedLayoutVersion"), 0};
    DataMinMaxT<std::int32_t> memoryReserveMB{this, QStringLiteral("memoryReserveMB"), 200, 50, 500};
    // The most documents open at once.
    DataMinMaxT<std::int32_t> maxOpenFiles{this, QStringLiteral("maxOpenFiles"), 100, 50, 200};
    DataT<QString> errorMessageDialogPos{this, QStringLiteral("errorMessageDialogPos"), QString()};
    // The show command of new child frames (1 restored, 3 maximised), and
    // the placements of the import wizard and of the preview window.
    DataT<std::int32_t> windowActiveCommand{this, QStringLiteral("windowActiveCommand"), 1};
    DataT<QString> importWizardPos{this, QStringLiteral("importWizardPos"), QString()};
    DataT<QString> previewWindowPos{this, QStringLiteral("previewWindowPos"), QString()};
    // The import wizard's digitalise page: the whole-drawing preview shown,
    // and three preview panes instead of two.
    _DataBool digitalizeWholePreview{this, QStringLiteral("digitalizeWholePreview"), false};
    _DataBool digitalizeThreePanes{this, QStringLiteral("digitalizeThreePanes"), false};
    DataT<QString> emptyCellMark{this, QStringLiteral("emptyCellMark"), QString()};
    // Undo: the most steps each image keeps (0 switches undo off), where
    // the steps lie (memory sections, or files in undoFolder when it is
    // set and undoInMemory is off), and whether any step was recorded.
    DataMinMaxT<std::int32_t> undoCount{this, QStringLiteral("undoCount"), 30, 0, 300};
    _DataBool undoInMemory{this, QStringLiteral("undoInMemory"), true};
    DataT<fos::wpath_class> undoFolder{this, QStringLiteral("undoFolder"), fos::wpath_class()};
    _DataBool undoDataExists{this, QStringLiteral("undoDataExists"), false};
    // The views: zoom limits in percent, the stepped transition of zoom and
    // scroll changes, and whether the black-mask display follows in every
    // view of the same image.
    DataMinMaxT<std::int32_t> zoomMinPercent{this, QStringLiteral("zoomMinPercent"), 1, 1, 50};
    DataMinMaxT<std::int32_t> zoomMaxPercent{this, QStringLiteral("zoomMaxPercent"), 10000, 200, 10000};
    _DataBool animateView{this, QStringLiteral("animateView"), false};
    _DataBool blackMaskSync{this, QStringLiteral("blackMaskSync"), false};
    // The tools' pointer: thin cross-hairs in place of the tool cursors, and
    // no shield mark over colour-protected pixels.
    _DataBool crossCursor{this, QStringLiteral("crossCursor"), false};
    _DataBool hideProtectMark{this, QStringLiteral("hideProtectMark"), false};
    // The image view under the pointer becomes the active one.
    _DataBool autoActivateView{this, QStringLiteral("autoActivateView"), false};
    // The file names the previous and next number commands step through
    // (a wildcard pattern); empty is every file.
    DataT<QString> numberFilePattern{this, QStringLiteral("numberFilePattern"), QString()};

    // Cell names of a scan import: the characters a name loses ("." would
    // start a take extension), the separator of a drawing's title ("A-1"),
    // the letters a run of suffixed drawings carries (first to last), the
    // cells a new import starts with, and the case of the name in the image
    // file names (0 as typed, 1 lower, 2 upper).
    DataT<QString> cellNameInvalidChars{this, QStringLiteral("cellNameInvalidChars"), QStringLiteral("\\/:*?\"<>|.")};
    DataT<QString> cellTitleSepChar{this, QStringLiteral("cellTitleSepChar"), QStringLiteral("-")};
    DataT<QString> fileNameFirstSuffix{this, QStringLiteral("fileNameFirstSuffix"), QStringLiteral("a")};
    DataT<QString> fileNameLastSuffix{this, QStringLiteral("fileNameLastSuffix"), QStringLiteral("z")};
    DataVec<QString> defaultCellNames{
        this,
        QStringLiteral("defaultCellNames"),
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}};
    DataMinMaxT<std::int32_t> fileNamePrefixCase{this, QStringLiteral("fileNamePrefixCase"), 0, 0, 2};
    // The import wizard's pages: the drawings page's sub-folder search and
    // the preview shown on the drawings, cell-number and compositing pages,
    // with the compositing page's two corrections of its preview.
    _DataBool importSubFolders{this, QStringLiteral("importSubFolders"), false};
    _DataBool importShowPreview{this, QStringLiteral("importShowPreview"), false};
    _DataBool cellNoShowPreview{this, QStringLiteral("cellNoShowPreview"), false};
    _DataBool combineShowPreview{this, QStringLiteral("combineShowPreview"), false};
    _DataBool combineEqualize{this, QStringLiteral("combineEqualize"), false};
    DataMinMaxT<std::int32_t> combineContrast{this, QStringLiteral("combineContrast"), 0, -100, 100};
    // The automatic numbering: where a drawing's cell comes from (0 the
    // file name, 1 its folder) and how its number is found (0 from the
    // start of the name, 1 from its end, 2 after the numbers registered).
    DataMinMaxT<std::int32_t> autoNumberCellSource{this, QStringLiteral("autoNumberCellSource"), 0, 0, 1};
    DataMinMaxT<std::int32_t> autoNumberMethod{this, QStringLiteral("autoNumberMethod"), 0, 0, 2};

    // Thread priorities are indexes 0..5: idle, lowest, below normal,
    // normal, above normal, highest. Process priorities 0..4: idle, below
    // normal, normal, above normal, high.
    DataMinMaxT<std::int32_t> thumbnailThreadPriority;
    DataMinMaxT<std::int32_t> thumbnailThreadCount;
    DataMinMaxT<std::int32_t> batchProcessPriority;
    DataMinMaxT<std::int32_t> batchThreadPriority;
    DataMinMaxT<std::int32_t> batchThreadCount;
    // Import jobs write a trace log per worker under the cut's "_Log".
    _DataBool importLog{this, QStringLiteral("importLog"), false};
    // A thumbnail of the cut panel opens its image on a double click only
    // (else on a single click too).
    _DataBool thumbnailDoubleClickOnly{this, QStringLiteral("thumbnailDoubleClickOnly"), true};
    // Building every cel of a cut starts without the target question.
    _DataBool skipBuildTargetDialog{this, QStringLiteral("skipBuildTargetDialog"), false};
    // The batch export: every cut under one common output folder (each in
    // a sub-folder named like the cut's folder), that folder, and the cut
    // folder last added to its list.
    _DataBool exportOneFolder{this, QStringLiteral("exportOneFolder"), false};
    DataT<fos::wpath_class> exportBatchFolder{this, QStringLiteral("exportBatchFolder"), fos::wpath_class()};
    DataT<fos::wpath_class> lastAddedCutFolder{this, QStringLiteral("lastAddedCutFolder"), fos::wpath_class()};
    // Kept for the settings file; nothing reads it.
    DataMinMaxT<std::int32_t> buildInProcessMax{this, QStringLiteral("buildInProcessMax"), 1, 1, 16};
    // The colour of the first line layer that the options sheet shows; the
    // initial build sets carry the colour itself.
    DataT<SIMD::Bgr24u> firstLineLayerColor{this, QStringLiteral("firstLineLayerColor"),
                                            SIMD::Bgr24u::fromRgb(0, 0, 0)};
    // The sound a finished batch job plays; empty: a short beep.
    DataT<fos::wpath_class> jobDoneSound{this, QStringLiteral("jobDoneSound"), fos::wpath_class()};
    // The splitter layout of time sheets opened from now on: 0 sheet left,
    // 1 sheet right, 2 sheet above, 3 sheet below.
    DataMinMaxT<std::int32_t> timeSheetLayout{this, QStringLiteral("timeSheetLayout"), 0, 0, 3};
    // Colour picking: the picker panel follows the active view, a picked
    // pure colour becomes a near one, the pure trace colours and pure white
    // are passed over (with a beep when beepOnSkip).
    _DataBool syncColorPicker{this, QStringLiteral("syncColorPicker"), true};
    _DataBool convertPureColor{this, QStringLiteral("convertPureColor"), false};
    _DataBool skipTraceColors{this, QStringLiteral("skipTraceColors"), true};
    _DataBool skipWhite{this, QStringLiteral("skipWhite"), true};
    _DataBool beepOnSkip{this, QStringLiteral("beepOnSkip"), true};

    // Runs the calling thread of a job with the batch priorities, or a
    // thumbnail thread with the thumbnail thread priority. A job thread's
    // niceness is its process level plus its thread level's offset from
    // normal (jobThreadNice), as a thread's level adds to its process class.
    // The scheduler spreads the threads over the processors that the job
    // binds them to. False when the system refused (raising a priority
    // needs privileges; the thread then keeps the priority it had, and a
    // line goes to the failure log).
    bool SetThreadAffinity(int workerCount) const;
    bool SetThumbnailThreadAffinity(int bucketCount) const;

    // The niceness that a thread priority index (0..5) and a process
    // priority index (0..4) give; normal is 0 in both.
    static int niceForThreadPriority(int index);
    static int niceForProcessPriority(int index);
    // The two added, clamped to -20..19.
    static int jobThreadNice(int processIndex, int threadIndex);
    // Gives the calling thread that niceness; false when the system refused.
    static bool SetCallingThreadNice(int nice);
};

// Font of the desktop, as a caller that builds its own fonts needs it.
struct LogFont {
    QString lfFaceName;
    int lfHeight = 0; // character height in pixels
    int lfWeight = 400;
    bool lfItalic = false;
};
struct NonClientMetrics {
    LogFont lfMenuFont;
    LogFont lfStatusFont;
    LogFont lfMessageFont;
};

// Auto-save, relaunch request, theme and fonts.
class SetUpData : public Section {
public:
    SetUpData();

    DataMinMaxT<std::int32_t> autoSaveInterval{this, QStringLiteral("autoSaveInterval"), 10, 1, 120};
    DataT<fos::wpath_class> autoSaveFolder{this, QStringLiteral("autoSaveFolder"), fos::wpath_class()};

    // Minutes between auto-saves.
    int ReadProfileAutoSaveInterval() const { return autoSaveInterval.get(); }
    // The chosen folder, else "AutoSave" beside the settings file; empty
    // before a settings location is set.
    fos::wpath_class GetAutoSaveDir() const;
    void setDefaultAutoSaveDir(const fos::wpath_class& folder) { defaultAutoSaveDir_ = folder; }

    // A settings change asked for the program to start again at exit.
    bool IsReBoot() const { return reboot_; }
    void SetReBoot(bool reboot) { reboot_ = reboot; }
    // No settings file was there when the settings were loaded.
    bool IsFirstAccess() const { return firstAccess_; }
    void setFirstAccess(bool first) { firstAccess_ = first; }

    // The desktop draws windows dark (its window colour is dark).
    static bool IsWindowDarkFase();
    static NonClientMetrics defaultFonts();

private:
    fos::wpath_class defaultAutoSaveDir_;
    bool reboot_ = false;
    bool firstAccess_ = false;
};

class Main {
public:
    Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    MainSection mainSection;
    SetUpData setUpData;
    ToolOptionsSection toolOptions;
    // The build settings a cut's first default settings file starts from:
    // for cuts with line images, and for cuts of paint images only.
    BuildSection initialBuildLine;
    BuildSection initialBuildPaint;
    // The defaults of the next scan import, and the file dialog of the
    // drawings it adds (its folder is where a moved drawing is looked for).
    ImportOptionSection importOption;
    FileDialogSection importFileDialog;
    // The folder dialog of the import wizard's cut folder; its folder is
    // the last cut folder chosen.
    FileDialogSection cutFolderDialog;
    // The file dialog of the digitalise page's binarisation settings files.
    FileDialogSection importOptionFileDialog;
    // The players of movies and sounds, and the file dialogs that choose a
    // job's end sound and a player program.
    PlaybackSection playback;
    // The time sheet editor's colours and its empty-cell switch.
    TsColorSection tsColor;
    // Takes a colour scheme (colour 1 first) into the twenty colours.
    void loadTsColor(const std::array<std::uint32_t, TsColorSection::count>& scheme);
    FileDialogSection soundFileDialog;
    FileDialogSection appFileDialog;
    // The colour settings dialog's picker and mode.
    ColorDialogSection colorDialog;

    // Set when start-up failed or the run must leave the settings file
    // alone: nothing is saved at exit.
    bool skipSettingsSave = false;
    // The profile in use, 0..19; -1 before a location was set.
    int profileNumber = -1;
    // The decoder vendor that image loads prefer while a file-open command
    // runs (set by WicVender); null: no preference.
    const GUID* preferredDecoderVendor = nullptr;

    // Loads every section from the file; a missing file leaves the defaults
    // (IsFirstAccess). A file that cannot be read as settings is renamed
    // with the suffix ".damaged-<time>" and the defaults are used; one that
    // cannot be read at all (permissions) is left alone and saving is
    // switched off. Both add a message. False when defaults were used.
    bool load(const fos::wpath_class& settingsFile);
    // Writes every section, keeping the file's other sections; throws
    // File::WriteError, leaving the previous file whole.
    void save(const fos::wpath_class& settingsFile);
    // Every section back to its defaults.
    void reset();
    // Forgets the saved window placements.
    void clearLocations();

    // Sections that later parts of the program add to the settings file.
    void addSection(Section& section) { sections_.push_back(&section); }
    const std::vector<Section*>& sections() const { return sections_; }

    const fos::wpath_class& settingsFile() const { return settingsFile_; }
    fos::wpath_class settingsFolder() const { return settingsFile_.parent_path(); }
    // lockFile empty: the settings file's name + ".lock".
    void setSettingsFile(const fos::wpath_class& file, const fos::wpath_class& lockFile = fos::wpath_class());
    // The file startProp locks.
    const fos::wpath_class& lockFile() const { return lockFile_; }
    int processorCount() const { return processorCount_; }

    // Messages for the user about the settings (a damaged file set aside,
    // a location that cannot be used); the application shows them.
    const QStringList& messages() const { return messages_; }
    QStringList takeMessages();
    void addMessage(const QString& text) { messages_.push_back(text); }

    ProfileLock& profileLock() { return lock_; }

private:
    int processorCount_;
    std::vector<Section*> sections_;
    fos::wpath_class settingsFile_;
    fos::wpath_class lockFile_;
    QStringList messages_;
    ProfileLock lock_;
};

extern Main theProp;

// The scope of a file open that prefers a decoder vendor: sets
// theProp.preferredDecoderVendor, and clears it again on destruction.
class WicVender {
public:
    explicit WicVender(const GUID* vendor) { theProp.preferredDecoderVendor = vendor; }
    virtual ~WicVender() { theProp.preferredDecoderVendor = nullptr; }
    WicVender(const WicVender&) = delete;
    WicVender& operator=(const WicVender&) = delete;
};

// $XDG_CONFIG_HOME (or ~/.config) + "/Kestrova/" + key_Celvane_AppData.
fos::wpath_class configRoot();

// A settings file named on the command line: a file, or a folder that gets
// "Celvane.ini". The folder is made when missing. The profile number
// becomes 0. On failure errorId is idSettingsLocationError and the cause
// is added to theProp's messages.
bool initLocation(unsigned& errorId, const QString& profilePath, bool restarted);
// The settings file of profile profileNumber (0..19; -1 for none, which is
// profile 0) for the given build level.
bool initLocation(unsigned& errorId, SimdLevelID level, int profileNumber);

// Locks the located profile against a second instance; false when another
// instance holds it or no location was set.
bool startProp(QWidget* mainWindow);
// Releases what the run held of the settings (the layout store's
// contents); the values themselves stay readable.
void endProp();
// Releases the profile lock.
void endMutex();

} // namespace Kestrova::Property
