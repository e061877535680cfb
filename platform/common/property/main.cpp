/*
 * Holds the program-wide settings object, works out which settings file and lock file a run uses,
 * and turns stored priorities into thread niceness. Either initLocation() makes the folder and
 * hands the paths to theProp through setSettingsFile(); startProp() can take the lock only after
 * that. load() and save() then pass one settings store along the same list of sections, so a
 * section takes part by being in that list. Failures to locate or read the settings are collected
 * as messages in theProp for the application to fetch. At exit endProp() and endMutex() let go of
 * the layout store and the lock separately.
 */
#include "common/property/main.h"

#include "common/error/result.h"
#include "common/property/settings_store_ui.h"

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace Kestrova::Property {

namespace {

// hardware_concurrency() answers 0 when the count is unknown; the clamp turns that into 1, so the
// thread limits built from it are never below one.
int detectProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 1024u));
}

QString fromPath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

} // namespace

// The constructor normally runs before main(), so no QGuiApplication exists yet and the sections
// built there cannot ask for fonts or palettes.
Main theProp;

// ---------------------------------------------------------------- MainSection

MainSection::MainSection(int processorCount)
    : Section(QStringLiteral("Celvane/Main")),
      thumbnailThreadPriority(this, QStringLiteral("thumbnailThreadPriority"), 1, 0, 5),
      thumbnailThreadCount(this, QStringLiteral("thumbnailThreadCount"), std::max(1, processorCount / 2), 1,
                           std::max(1, processorCount)),
      batchProcessPriority(this, QStringLiteral("batchProcessPriority"), 2, 0, 4),
      batchThreadPriority(this, QStringLiteral("batchThreadPriority"), 3, 0, 5),
      batchThreadCount(this, QStringLiteral("batchThreadCount"), std::max(1, processorCount), 1,
                       std::max(1, processorCount))
{
}

// Index 3 is normal (0). An index outside the table is clamped to its nearest end, so 9 reads as 5
// and gives -10.
int MainSection::niceForThreadPriority(int index)
{
    static constexpr int nice[] = {19, 10, 5, 0, -5, -10};
    return nice[std::clamp(index, 0, 5)];
}

// This scale has five steps and its normal is index 2, not 3, so the indexes of the two tables are
// not interchangeable.
int MainSection::niceForProcessPriority(int index)
{
    static constexpr int nice[] = {19, 10, 0, -5, -10};
    return nice[std::clamp(index, 0, 4)];
}

// Process index 1 (10) with thread index 4 (-5) gives 5. Two idle levels add up to 38 and are cut
// to 19, the weakest niceness Linux has.
int MainSection::jobThreadNice(int processIndex, int threadIndex)
{
    return std::clamp(niceForProcessPriority(processIndex) + niceForThreadPriority(threadIndex), -20, 19);
}

bool MainSection::SetCallingThreadNice(int nice)
{
    // On Linux the niceness is per thread when given the thread's id.
    const id_t tid = id_t(::gettid());
    // -1 is also a valid niceness, so only errno tells a failed getpriority() from a thread that
    // runs at -1; it must be cleared first because a successful call leaves an old value in it.
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return false;
    // A thread already at the wanted niceness counts as success without a system call that could
    // be refused.
    if (current == nice)
        return true;
    return ::setpriority(PRIO_PROCESS, tid, nice) == 0;
}

// workerCount only has to be positive; its size does not change the result. The priorities are
// read at the call, so a later change of the settings reaches a thread only when it calls this
// again.
bool MainSection::SetThreadAffinity(int workerCount) const
{
    if (workerCount <= 0)
        return false;
    const int nice = jobThreadNice(batchProcessPriority.get(), batchThreadPriority.get());
    if (SetCallingThreadNice(nice))
        return true;
    LogFailure(QStringLiteral("job thread %1: niceness %2 refused (%3)")
                   .arg(::gettid())
                   .arg(nice)
                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return false;
}

// Only the thread level counts here, with no process level added, and a refusal shows in the
// return value alone.
bool MainSection::SetThumbnailThreadAffinity(int bucketCount) const
{
    if (bucketCount <= 0)
        return false;
    return SetCallingThreadNice(niceForThreadPriority(thumbnailThreadPriority.get()));
}

// ------------------------------------------------------------------ SetUpData

SetUpData::SetUpData() : Section(QStringLiteral("Celvane/SetUp")) {}

fos::wpath_class SetUpData::GetAutoSaveDir() const
{
    return autoSaveFolder.get().empty() ? defaultAutoSaveDir_ : autoSaveFolder.get();
}

bool SetUpData::IsWindowDarkFase()
{
    // The cast gives null both without an application object and with a plain QCoreApplication;
    // the palette needs a GUI application, so such runs count as light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so the darker half counts as dark: a grey of 45 does, one of
    // 239 does not.
    return window.lightness() < 128;
}

NonClientMetrics SetUpData::defaultFonts()
{
    auto toLogFont = [](const QFont& font) {
        LogFont f;
        f.lfFaceName = font.family();
        const QFontInfo info(font);
        // QFontInfo gives the size of the font actually matched. Without one, points are converted
        // at 96 dpi and rounded: 10 pt is 13.33 pixels and gives 13.
        f.lfHeight = info.pixelSize() > 0 ? info.pixelSize() : int(font.pointSizeF() * 96.0 / 72.0 + 0.5);
        // Qt's weights run 100..900 like the desktop's.
        f.lfWeight = int(font.weight());
        f.lfItalic = font.italic();
        return f;
    };
    NonClientMetrics m;
    // Without a GUI application the font database cannot be asked, so all three fonts get one
    // fixed description.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        LogFont f;
        f.lfFaceName = QStringLiteral("Sans Serif");
        f.lfHeight = 12;
        m.lfMenuFont = m.lfStatusFont = m.lfMessageFont = f;
        return m;
    }
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m.lfMenuFont = toLogFont(general);
    m.lfMessageFont = toLogFont(general);
    m.lfStatusFont = toLogFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    return m;
}

// ----------------------------------------------------------------------- Main

namespace {
// These constants stand below theProp but are initialised at compile time, so its constructor
// already sees their values.
const bool s_usesLine = true;
const bool s_paintOnly = false;

// A cut with line images stacks its line layer, black, over the paint: the
// first effect of the list ends on top. The line layer reaches the
// transparent parts too, or the outlines that border the unpainted area
// would be cut away with it.
std::vector<EffectParam> lineCutEffects()
{
    EffectParam line(EffectLine);
    line.selectParam()->color = SIMD::Bgr24u::fromRgb(0, 0, 0);
    line.selectParam()->background = true;
    return {line, EffectParam(EffectConvert)};
}
} // namespace

Main::Main()
    : mainSection(detectProcessorCount()),
      initialBuildLine(s_usesLine, QStringLiteral("Celvane/1.6/InitialBuild/Line"), {}, {}, lineCutEffects()),
      initialBuildPaint(s_paintOnly, QStringLiteral("Celvane/1.6/InitialBuild/Paint"), {}, {}),
      importFileDialog(QStringLiteral("Celvane/ImportFileDialog"),
                       QStringLiteral("画像 (*.png *.tif *.tiff *.jpg *.jpeg *.bmp);;すべてのファイル (*)"),
                       QStringLiteral("png;tif;tiff;jpg;jpeg;bmp")),
      cutFolderDialog(QStringLiteral("Celvane/CutFolderDialog"), QStringLiteral("すべてのファイル (*)"), QString()),
      importOptionFileDialog(
          QStringLiteral("Celvane/ImportOptionFileDialog"),
          QStringLiteral("２値化の設定 (*.ini *.txt);;２値化の設定 (バイナリー) (*.dat);;すべてのファイル (*)"),
          QStringLiteral("ini;txt;dat")),
      soundFileDialog(QStringLiteral("Celvane/SoundFileDialog"),
                      QStringLiteral("サウンド (*.wav *.mp3 *.ogg *.flac);;すべてのファイル (*)"),
                      QStringLiteral("wav;mp3;ogg;flac")),
      appFileDialog(QStringLiteral("Celvane/AppFileDialog"), QStringLiteral("すべてのファイル (*)"), QString()),
      processorCount_(detectProcessorCount())
{
    // reset(), load() and save() reach just the sections listed here or added later. The pointers
    // lead to members of this very object, so a copied Main would work on the sections of another.
    sections_ = {&mainSection,
                 &setUpData,
                 &toolOptions,
                 &importOption,
                 &importFileDialog,
                 &cutFolderDialog,
                 &importOptionFileDialog,
                 &playback,
                 &colorDialog};
    addSection(initialBuildLine);
    addSection(initialBuildPaint);
    addSection(tsColor);
}

// The scheme counts from 0 and setColor() from 1: scheme[0] becomes colour 1.
void Main::loadTsColor(const std::array<std::uint32_t, TsColorSection::count>& scheme)
{
    for (int i = 0; i < TsColorSection::count; ++i)
        tsColor.setColor(i + 1, scheme[std::size_t(i)]);
}

// skipSettingsSave, the messages and the file paths lie outside the sections and survive a reset.
// Saving that a failed load() switched off therefore stays off, even when a later load() succeeds.
void Main::reset()
{
    for (Section* s : sections_)
        s->reset();
}

void Main::clearLocations() { mainSection.errorMessageDialogPos.reset(); }

void Main::setSettingsFile(const fos::wpath_class& file, const fos::wpath_class& lockFile)
{
    settingsFile_ = file;
    // A lock file given by the caller is taken as it is. With both paths empty the lock stays
    // empty too, instead of becoming a bare ".lock", and startProp() then refuses to run.
    if (!lockFile.empty() || file.empty()) {
        lockFile_ = lockFile;
    } else {
        std::filesystem::path lock = file.path();
        // += appends to the file name, where / would name a child: "/a/my.ini" gives
        // "/a/my.ini.lock".
        lock += ".lock";
        lockFile_ = fos::wpath_class(lock);
    }
    setUpData.setDefaultAutoSaveDir(file.empty() ? fos::wpath_class() : file.parent_path() / u"AutoSave");
}

QStringList Main::takeMessages()
{
    QStringList out;
    // The swap empties the list as it hands it over, so a message is taken once.
    out.swap(messages_);
    return out;
}

bool Main::load(const fos::wpath_class& settingsFile)
{
    // The defaults come first, so values of an earlier load do not remain when this file is
    // missing.
    reset();
    setUpData.setFirstAccess(false);
    const QString shown = settingsFile.toQString();
    try {
        SettingsStoreINI store(settingsFile, SettingsStoreINI::Read, QString());
        if (!store.existed()) {
            setUpData.setFirstAccess(true);
            return false;
        }
        for (Section* s : sections_)
            s->load(store);
        return true;
    } catch (const FormatError& e) {
        // The error may come after some sections were filled; the second reset keeps a run from
        // mixing file values with defaults. Exceptions other than the two caught here go on to the
        // caller.
        reset();
        const fos::wpath_class aside = setAsideSettingsFile(settingsFile, File::Bound::usersOwnFile());
        if (aside.empty()) {
            // Saving would replace the only copy of the damaged file.
            skipSettingsSave = true;
            addMessage(QStringLiteral("設定ファイル %1 が壊れていたため、既定の設定で起動しました。"
                                      "ファイルを別名に移せなかったので、今回は設定を保存しません。\n(%2)")
                           .arg(shown, QString::fromStdString(e.what())));
        } else {
            addMessage(QStringLiteral("設定ファイル %1 が壊れていたため、既定の設定で起動しました。"
                                      "壊れたファイルは %2 として残しました。\n(%3)")
                           .arg(shown, aside.toQString(), QString::fromStdString(e.what())));
        }
    } catch (const ReadError& e) {
        reset();
        // The file stays in place and may hold good settings, so this run must not write over it.
        skipSettingsSave = true;
        addMessage(QStringLiteral("設定ファイル %1 を読めなかったため、既定の設定で起動しました。"
                                  "今回は設定を保存しません。\n(%2)")
                       .arg(shown, QString::fromStdString(e.what())));
    }
    return false;
}

// skipSettingsSave is not looked at here; the caller has to check it before calling.
void Main::save(const fos::wpath_class& settingsFile)
{
    // The program's settings file, the user's own outside any cut.
    SettingsStoreINI store(settingsFile, SettingsStoreINI::Write, QString(), File::Bound::usersOwnFile());
    if (!store.setAsidePath().empty())
        addMessage(QStringLiteral("設定ファイル %1 が壊れていたため、%2 として残し、新しく保存しました。")
                       .arg(settingsFile.toQString(), store.setAsidePath().toQString()));
    for (Section* s : sections_)
        s->save(store);
    // Closing explicitly lets an error raised at this step reach the caller, which a destructor
    // could not normally pass on.
    store.close();
}

// ------------------------------------------------------------ profile calls

fos::wpath_class configRoot()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as XDG base directories require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return fos::wpath_class(base) / fos::wpath_class(u"Kestrova") / fos::wpath_class(key_Celvane_AppData);
}

namespace {

// Returns false so that a caller can report and leave in one statement. errorId is written on
// failure only.
bool failLocation(unsigned& errorId, const QString& text)
{
    errorId = idSettingsLocationError;
    theProp.addMessage(text);
    return false;
}

bool makeFolder(const std::filesystem::path& folder, QString& cause)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::create_directories(folder, ec);
    // The folder is checked again after creation, so success means that it is there; cause is
    // filled only on failure.
    if (ec || !std::filesystem::is_directory(folder)) {
        cause = QString::fromStdString(ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

} // namespace

bool initLocation(unsigned& errorId, const QString& profilePath, bool restarted)
{
    // A relaunch by the session's restart support names the same path; it
    // is located the same way.
    (void)restarted;
    if (profilePath.isEmpty())
        return failLocation(errorId, QStringLiteral("設定ファイルのパスが空です。"));
    std::filesystem::path file(profilePath.toStdU16String());
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        file /= "Celvane.ini";
    const auto st = std::filesystem::status(file, ec);
    // A file that does not exist yet passes, as on a first run; something like a device or a pipe
    // is refused before it is opened.
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        return failLocation(errorId,
                            QStringLiteral("設定ファイル %1 は通常のファイルではありません。").arg(fromPath(file)));
    // A bare "my.ini" has an empty parent path, so the path is made absolute before its folder is
    // taken: started in /work, it becomes /work/my.ini with the folder /work.
    file = std::filesystem::absolute(file, ec).lexically_normal();
    QString cause;
    if (!makeFolder(file.parent_path(), cause))
        return failLocation(
            errorId, QStringLiteral("設定フォルダー %1 を作れません (%2)。").arg(fromPath(file.parent_path()), cause));
    // theProp changes only once the folder exists; a failed call leaves the previous location and
    // profile number as they were and adds just a message.
    theProp.profileNumber = 0;
    theProp.setSettingsFile(fos::wpath_class(file));
    return true;
}

bool initLocation(unsigned& errorId, SimdLevelID level, int profileNumber)
{
    // -1 passes and becomes profile 0 below; -2 and 20 are refused.
    if (profileNumber < -1 || profileNumber > 19)
        return failLocation(errorId,
                            QStringLiteral("プロファイル番号 %1 は 0 から 19 の範囲にありません。").arg(profileNumber));
    const int number = profileNumber < 0 ? 0 : profileNumber;
    QString levelName;
    // These names become file names on disk, so changing one makes the program look for another
    // file and start with defaults. Profile 3 at AVX2 uses "Profile3/AVX2.ini"; a level without a
    // case of its own shares "Default.ini".
    switch (level) {
    case SimdLevelID::SSE2: levelName = QStringLiteral("SSE2"); break;
    case SimdLevelID::SSE41: levelName = QStringLiteral("SSE4"); break;
    case SimdLevelID::AVX: levelName = QStringLiteral("AVX"); break;
    case SimdLevelID::AVX2: levelName = QStringLiteral("AVX2"); break;
    default: levelName = QStringLiteral("Default"); break;
    }
    const std::filesystem::path folder =
        (configRoot() / fos::wpath_class(QStringLiteral("Profile%1").arg(number))).path();
    QString cause;
    if (!makeFolder(folder, cause))
        return failLocation(errorId,
                            QStringLiteral("設定フォルダー %1 を作れません (%2)。").arg(fromPath(folder), cause));
    theProp.profileNumber = number;
    // One lock for the profile folder, whatever the level: builds of every
    // level share the profile's folder and its layout files.
    theProp.setSettingsFile(fos::wpath_class(folder / (levelName + QStringLiteral(".ini")).toStdU16String()),
                            fos::wpath_class(folder / ".lock"));
    return true;
}

bool startProp(QWidget* mainWindow)
{
    (void)mainWindow;
    if (theProp.settingsFile().empty() || theProp.lockFile().empty())
        return false;
    return theProp.profileLock().tryLock(theProp.lockFile().path());
}

// The profile lock is still held after this, so files of the profile written before endMutex()
// remain covered by it.
void endProp() { SettingsStoreUI::Release(); }

// Belongs after the last write to the profile: once the lock is gone, another instance can take
// the same files.
void endMutex() { theProp.profileLock().unlock(); }

} // namespace Kestrova::Property
