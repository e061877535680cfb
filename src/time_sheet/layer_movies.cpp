// One AVI movie per layer: the cel check, the output names, the question
// before replacing, the compressor choice and the run over the layers.
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/progress_dlg.h"
#include "common/error/result.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/movie_frames.h"
#include "time_sheet/time_sheet_data.h"
#include "time_sheet/time_sheet_export.h"

#include "resource_ids.h"
#include <map>

namespace Kestrova {

namespace {

// Writes one AVI for each layer that qualifies into a chosen folder. SaveLayerMovies runs the
// steps in order: make the paths, ask about existing files, choose the compressor, render, list
// what was written. The paths vector runs parallel to layers_ and layerSizes_ by index, and an
// empty entry means that layer gets no movie, so entries are blanked and not erased. imageKind_ is
// 2 during the run and set back at the end. CheckLayerCelImages stands apart as a test for missing
// cel images.
constexpr const char* saveSource = "src\\time_sheet\\TimeSheetData_save";
constexpr const char* playSource = "src\\time_sheet\\TimeSheetData_play";

// Two sections, so the compressor last chosen for materials and the one for layer movies are
// remembered separately.
Property::MovieSection& commandSection(bool materials)
{
    return materials ? Property::layerMaterialsMovieSection() : Property::layerMoviesMovieSection();
}

bool isEmptySize(const SIMD::Size& size) { return size.width() <= 0 || size.height() <= 0; }

} // namespace

// Prints only the first path's folder, so the paths are expected to share one. Names go four to a
// line: with five, the fifth starts a new line.
QString FormatPathList(const std::vector<fos::wpath_class>& paths)
{
    if (paths.empty())
        return {};
    QString text = QStringLiteral("  ") + paths.front().parent_path().toQString() + QStringLiteral("\n    ");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0)
            text += i % 4 == 0 ? QStringLiteral("\n    ") : QStringLiteral(", ");
        text += paths[i].leaf();
    }
    return text;
}

// False when a layer uses a cel without an image; with show false it tests without a message.
bool TimeSheetData::CheckLayerCelImages(bool show)
{
    QStringList lines;
    for (TimeSheetLayer& layer : layers_) {
        layer.RefreshImages();
        QStringList missing;
        // Reads map 2 whatever imageKind_ currently is.
        const auto& map = layer.imageMap(2);
        for (const TimeSheetCell& cell : layer.cells()) {
            // Cells numbered 0 or below are not looked up, so they never count as missing.
            if (cell.number <= 0)
                continue;
            const QString label = CelLabel(cell);
            // A label used by several cells is listed once per layer.
            if (map.count(label) == 0 && !missing.contains(label))
                missing.push_back(label);
        }
        if (!missing.isEmpty())
            lines.push_back(layer.celName().toQString() + QStringLiteral(": ") + missing.join(QStringLiteral(", ")));
    }
    if (lines.isEmpty())
        return true;
    if (show)
        ShowMessageBox(LoadStringToWstr(IDS_NO_TARGET_CEL_IMAGES) + QStringLiteral("\n\n") + lines.join(u'\n'), MB_OK,
                       boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0));
    return false;
}

// Leaves exactly one entry per layer in paths, empty where the layer gets no movie. Names refused
// by MovieNamePartOk are collected in refused when it is given.
void TimeSheetData::MakeLayerMoviePaths(std::vector<fos::wpath_class>& paths, bool materials,
                                        const fos::wpath_class& folder, QStringList* refused) const
{
    paths.clear();
    // The main cut folder: the one most layers belong to; on a tie the
    // group whose upper-case name sorts first.
    struct Group {
        fos::wpath_class folder;
        int count = 0;
    };
    std::map<QString, Group> groups;
    for (const TimeSheetLayer& layer : layers_) {
        if (!layer.cutPath().isValid())
            continue;
        // Layers are grouped by the folder's name alone, without regard to case, so folders of the
        // same name under different parents count together; the first one met supplies the group's
        // folder.
        Group& g = groups[String::upper(layer.cutPath().dir().stem().toQString())];
        if (g.count++ == 0)
            g.folder = layer.cutPath().dir();
    }
    fos::wpath_class mainFolder;
    int most = 0;
    for (const auto& [name, group] : groups) {
        if (group.count > most) {
            most = group.count;
            mainFolder = group.folder;
        }
    }
    std::set<QString> given;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const TimeSheetLayer& layer = layers_[i];
        // Added before any test, so each continue below leaves an empty entry and index i still
        // matches the layer.
        paths.emplace_back();
        if (layer.celName().empty() || layer.length() == 0 || i >= layerSizes_.size() || isEmptySize(layerSizes_[i]))
            continue;
        const QString cel = layer.celName().toQString();
        // A name that would reach another folder gets no movie.
        if (!MovieNamePartOk(cel)) {
            if (refused)
                refused->push_back(cel);
            continue;
        }
        QString name;
        // The index counts from 0 and is padded to two digits: the fourth layer, with cel name
        // "B", becomes "03_B.avi".
        if (!materials)
            name = QStringLiteral("%1_%2.avi").arg(i, 2, 10, QLatin1Char('0')).arg(cel);
        else if (layer.cutPath().isValid() && !mainFolder.empty() &&
                 String::upper(layer.cutPath().dir().toQString()) == String::upper(mainFolder.toQString()))
            name = cel + QStringLiteral(".avi");
        else
            name = layer.cutPath().dir().stem().toQString() + u'_' + cel + QStringLiteral(".avi");
        const fos::wpath_class path = folder / fos::wpath_class(name);
        // Two layers can come out with the same name when materials is set. The first keeps it and
        // later ones get no movie; upper case is compared so that names differing only in case
        // count as the same file.
        if (!given.insert(String::upper(path.toQString())).second)
            continue;
        paths.back() = path;
    }
}

// Only asks, and removes nothing: an old movie is moved by renderSheetMovie once its replacement
// is encoded. True without asking when none of the files exists.
bool ConfirmDeleteExisting(const std::vector<fos::wpath_class>& paths)
{
    std::vector<fos::wpath_class> existing;
    for (const fos::wpath_class& path : paths) {
        if (!path.empty() && fos::exists(fos::status(path)))
            existing.push_back(path);
    }
    if (existing.empty())
        return true;
    return ShowMessageBox(LoadStringToWstr(IDS_FILES_EXIST_DELETE) + u'\n' + FormatPathList(existing), MB_YESNO,
                          boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0)) == IDYES;
}

bool TimeSheetData::ChooseCompressorAndEncode(std::vector<fos::wpath_class>& paths, bool materials,
                                              const fos::wpath_class& within)
{
    if (paths.empty())
        return false;
    MovieSettings settings;
    settings.Load(commandSection(materials).movie);
    // Set after Load, so the stored values of these three fields do not apply to this run.
    settings.background = 2;
    settings.frameRate = movie_.frameRate;
    settings.frameSize = sheetSize_;
    // The old files stay where they are until their new movies are written.
    if (!settings.ChooseCompressor())
        return false;
    // Saved once the dialog is accepted and before rendering, so the choice is remembered even if
    // the run then fails.
    settings.Save(commandSection(materials).movie);
    return renderSheetMovie(paths, settings, materials, within);
}

// False on an error or a cancel. A folder that cannot be made does not count as failure: its entry
// in paths is cleared and the other layers go on.
bool TimeSheetData::renderSheetMovie(std::vector<fos::wpath_class>& paths, MovieSettings& settings, bool materials,
                                     const fos::wpath_class& within)
{
    // The output folder the user chose, held from the start of the run.
    File::Bound bound = File::Bound::none();
    try {
        bound = File::Bound::chosenFolder(within);
    } catch (const OS::FileError&) {
    }
    QString text;
    QString folderErrors;
    bool cancelled = false;
    // A return inside this lambda ends the run over the layers but not the method, so the reports
    // after it still happen.
    RunInErrorLadder(text, {playSource, __LINE__, {}, {}}, [&] {
        settings.background = 2;
        settings.frameRate = movie_.frameRate;
        UpdateSheetSize();
        std::int32_t total = 0;
        for (TimeSheetLayer& layer : layers_) {
            layer.RefreshImages();
            // Counts image files for materials and frames otherwise: layers of 48 and 24 frames
            // add up to 72.
            total += materials ? std::int32_t(layer.imageFiles(imageKind_).size()) : layer.length();
        }
        ProgressDlg progress;
        const bool shown = StartMovieProgress(progress, total);
        // The test of text stops the loop after a failed Commit, which does not return by itself.
        for (std::size_t i = 0; i < layers_.size() && text.isEmpty(); ++i) {
            if (i >= paths.size() || paths[i].empty())
                continue;
            const fos::wpath_class path = paths[i];
            const TimeSheetLayer& layer = layers_[i];
            if (materials && i > 0 && shown)
                progress.StepIt();
            // A folder that cannot be made is reported with the run's
            // errors; its layer is left out of the completion list.
            if (!path.parent_path().empty() && !File::makeFolder(path.parent_path(), bound)) {
                folderErrors += path.parent_path().toQString() + QStringLiteral(": ") + GetLastErrorMessage() + u'\n';
                paths[i].clear();
                continue;
            }
            const std::int32_t k = materials ? std::int32_t(layer.materialNumbers().size()) : layer.length();
            if (k == 0 || i >= layerSizes_.size() || isEmptySize(layerSizes_[i]))
                continue;
            // The size differs per layer and has to be set before Open, which copies it into the
            // stream format.
            settings.frameSize = layerSizes_[i];
            if (shown)
                progress.StepIt();
            MovieEncoder encoder;
            // Open and EncodeFrames are given the same count, k + 1: a layer of length 24 is
            // announced and encoded as 25 frames.
            text = encoder.Open(path, bound, k + 1, settings);
            if (!text.isEmpty())
                return;
            MovieFrameSelection selection;
            selection.oneLayer = true;
            selection.materials = materials;
            selection.layer = std::int32_t(i);
            text = EncodeFrames(shown ? &progress : nullptr, encoder, settings, layerSizes_[i], k + 1, selection);
            // A cancel ends the run: no later layer, the old files stay.
            if (progress.IsCancel()) {
                cancelled = true;
                return;
            }
            if (!text.isEmpty())
                return;
            // The old movie makes room in the trash, under its own name, and
            // comes back when the new one cannot take its place; a trash
            // that refuses it leaves it where it is, not overwritten.
            fos::wpath_class trashed;
            // Comes after all frames are encoded and just before Commit, so an encoding error or a
            // cancel never touches the old movie.
            if (fos::exists(fos::status(path)) && !File::goTrash(path, bound, trashed)) {
                text = path.toQString() + QStringLiteral(": ") + GetLastErrorMessage();
                return;
            }
            text = encoder.Commit();
            // trashed stays empty when there was no old movie, and then nothing is restored. If
            // restoring fails as well, its path in the trash is added to the message so the user
            // can find it.
            if (!text.isEmpty() && !trashed.empty() && !File::restoreFromTrash(trashed, path, bound))
                text += u'\n' + trashed.toQString() + QStringLiteral(": ") + GetLastErrorMessage();
        }
    });
    theErrDlg.Append(IDS_MOVIE_RENDER_ERRORS, folderErrors.trimmed());
    if (!text.isEmpty()) {
        theErrDlg.Append(IDS_MOVIE_RENDER_ERRORS, text);
        return false;
    }
    // A cancel gives false without an error text of its own, so the caller skips the completion
    // message.
    return !cancelled;
}

void TimeSheetData::SaveLayerMovies(const fos::wpath_class& folder, bool materials)
{
    if (folder.empty())
        return;
    // Kept to be restored after the ladder, where every early return inside the lambda also
    // arrives.
    const std::int32_t kind = imageKind_;
    QString text;
    RunInErrorLadder(text, {saveSource, __LINE__, {}, folder.toQString()}, [&] {
        imageKind_ = 2;
        UpdateSheetSize();
        std::vector<fos::wpath_class> paths;
        QStringList refused;
        MakeLayerMoviePaths(paths, materials, folder, &refused);
        if (paths.empty()) {
            ShowMessageBox(IDS_SHEET_NO_VALID_CELS, MB_OK, boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0));
            return;
        }
        // Refused names are only reported; the remaining layers go on.
        if (!refused.isEmpty())
            ShowMessageBox(LoadStringToWstr(IDS_MOVIE_CEL_NAME_REFUSED).arg(refused.join(QStringLiteral(", "))), MB_OK,
                           boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0));
        if (!ConfirmDeleteExisting(paths))
            return;
        if (!ChooseCompressorAndEncode(paths, materials, folder))
            return;
        // Collected after the run because rendering clears the entries whose folder could not be
        // made.
        std::vector<fos::wpath_class> written;
        for (const fos::wpath_class& path : paths) {
            if (!path.empty())
                written.push_back(path);
        }
        if (written.empty())
            return;
        AskOpenInFileManager(LoadStringToWstr(materials ? IDS_SHEET_MATERIALS_TITLE : IDS_SHEET_MOVIES_TITLE) +
                                 LoadStringToWstr(IDS_SAVED_SUFFIX) + QStringLiteral("\n\n") + FormatPathList(written),
                             written.front());
    });
    theErrDlg.Append(IDS_LAYER_MATERIALS_ERRORS, text);
    SetImageKind(kind);
}

} // namespace Kestrova
