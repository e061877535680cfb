// The whole-sheet movie beside the sheet file, played when written.
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_document.h"

namespace Kestrova {

fos::wpath_class WholeSheetMoviePath(const fos::wpath_class& sheetFile, const TimeSheetData& sheet, unsigned& refusal)
{
    refusal = 0;
    if (sheetFile.empty()) {
        refusal = IDS_MOVIE_NO_FILE_PATH;
        return {};
    }
    QString names;
    for (std::int32_t i = 0; i < sheet.layerCount(); ++i) {
        if (!sheet.GetLayer(i).isHidden())
            names += sheet.GetLayer(i).celName().toQString();
    }
    if (names.isEmpty()) {
        refusal = IDS_SHEET_NO_VISIBLE_LAYER;
        return {};
    }
    const MovieSettings& movie = sheet.movie();
    QString code;
    for (int i = 0; i < 4; ++i) {
        const char c = char((movie.codec >> (8 * i)) & 0xFF);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            code += QLatin1Char(c);
    }
    const QString suffix = u'_' + names + u'_' + QString::number(movie.frameRate) + QStringLiteral("fps_") +
                           QString::number(movie.frameSize.width()) + QChar(0x00D7) +
                           QString::number(movie.frameSize.height()) + u'_' + code + QStringLiteral(".avi");
    fos::wpath_class path = sheetFile;
    path.replace_extension();
    return fos::wpath_class(path.toQString() + suffix);
}

void TimeSheetDocument::EncodeAndPlay(std::uint8_t imageKind)
{
    unsigned refusal = 0;
    const fos::wpath_class path = WholeSheetMoviePath(filePath_, *sheet_, refusal);
    if (refusal != 0) {
        ShowMessageBox(refusal, MB_OK, boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0));
        return;
    }
    if (sheet_->SaveMovie(path, imageKind))
        Property::play(Property::theProp.playback.aviPlayerApp, path);
}

} // namespace Kestrova

namespace Kestrova {

bool TimeSheetDocument::CanEncodeAndPlay() const { return !filePath_.empty() && sheet_->HasShownCelImage(); }

} // namespace Kestrova
