// The whole-sheet movie beside the sheet file, played when written.
#include "common/error/error_msg_dlg.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/time_sheet_document.h"

#include <filesystem>
#include <optional>

namespace Kestrova {

// Derives the movie's path from the sheet file and its visible layers, settles the bound the write
// runs under, then encodes and plays the result. WholeSheetMoviePath answers an empty path and a
// string id in refusal when no movie can be made, and EncodeAndPlay shows that id as a message and
// stops before anything is saved.
fos::wpath_class WholeSheetMoviePath(const fos::wpath_class& sheetFile, const TimeSheetData& sheet, unsigned& refusal,
                                     QString* refusedName)
{
    refusal = 0;
    if (sheetFile.empty()) {
        refusal = IDS_MOVIE_NO_FILE_PATH;
        return {};
    }
    QString names;
    for (std::int32_t i = 0; i < sheet.layerCount(); ++i) {
        if (sheet.GetLayer(i).isHidden())
            continue;
        const QString cel = sheet.GetLayer(i).celName().toQString();
        // A name that would reach another folder makes no movie at all.
        if (!MovieNamePartOk(cel)) {
            refusal = IDS_MOVIE_CEL_NAME_REFUSED;
            if (refusedName)
                *refusedName = cel;
            return {};
        }
        // Names are joined without a separator, in layer order: "A" and "B" give "AB".
        names += cel;
    }
    // Also reached when visible layers exist but all their names are empty.
    if (names.isEmpty()) {
        refusal = IDS_SHEET_NO_VISIBLE_LAYER;
        return {};
    }
    const MovieSettings& movie = sheet.movie();
    QString code;
    for (int i = 0; i < 4; ++i) {
        const char c = char((movie.codec >> (8 * i)) & 0xFF);
        // Bytes other than ASCII letters and digits are dropped, so a code of 0 adds nothing and
        // the name ends in "_.avi".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            code += QLatin1Char(c);
    }
    const QString suffix = u'_' + names + u'_' + QString::number(movie.frameRate) + QStringLiteral("fps_") +
                           QString::number(movie.frameSize.width()) + QChar(0x00D7) +
                           QString::number(movie.frameSize.height()) + u'_' + code + QStringLiteral(".avi");
    // Only the last extension goes. A sheet cut01.xyz with layers A and B, 24 fps, 1920 by 1080
    // and "mp4v" gives cut01_AB_24fps_1920×1080_mp4v.avi in the same folder.
    fos::wpath_class path = sheetFile;
    path.replace_extension();
    return fos::wpath_class(path.toQString() + suffix);
}

File::Bound WholeSheetMovieBound(const fos::wpath_class& sheetFile, const CutPath& cut, const File::Bound& ownFolder)
{
    const std::filesystem::path folder = sheetFile.path().lexically_normal().parent_path();
    if (cut.isValid()) {
        const std::filesystem::path relative = folder.lexically_relative(cut.dir().path().lexically_normal());
        // The comparison is by path text alone. With the cut in /w/c1, a sheet in /w/c1/sheets
        // gives "sheets" and takes the cut's bound; one in /w/c2 gives "../c2" and falls back to
        // ownFolder. An empty result means the two have no relative path.
        if (!relative.empty() && *relative.begin() != "..")
            return cut.bound();
    }
    return ownFolder;
}

void TimeSheetDocument::EncodeAndPlay(std::uint8_t imageKind)
{
    unsigned refusal = 0;
    QString refusedName;
    const fos::wpath_class path = WholeSheetMoviePath(filePath_, *sheet_, refusal, &refusedName);
    // Handled apart from the other refusals because its text has a place for the refused name.
    if (refusal == IDS_MOVIE_CEL_NAME_REFUSED) {
        ShowMessageBox(LoadStringToWstr(refusal).arg(refusedName), MB_OK, boxIconForType, MessageBoxPos_CenterActive,
                       QPoint(0, 0));
        return;
    }
    if (refusal != 0) {
        ShowMessageBox(refusal, MB_OK, boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0));
        return;
    }
    // Beside the sheet file, within the cut or the sheet's folder as held.
    const File::Bound bound = WholeSheetMovieBound(filePath_, cutPath_, ownFolder_);
    if (sheet_->SaveMovie(path, bound, imageKind))
        Property::play(Property::theProp.playback.aviPlayerApp, path);
}

} // namespace Kestrova

namespace Kestrova {

// The file path is required because the movie's name and folder are built from it.
bool TimeSheetDocument::CanEncodeAndPlay() const { return !filePath_.empty() && sheet_->HasShownCelImage(); }

} // namespace Kestrova
