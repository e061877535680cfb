// A cut folder for the time sheet window tests: paint cel folders with
// images of a chosen size, in a temporary folder.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "time_sheet/time_sheet_test_support.h"

#include <QImage>
#include <QTemporaryDir>

#include <initializer_list>

namespace Kestrova::Test {

class SheetCut {
public:
    SheetCut() { File::makeFolder(cut() / fos::wpath_class("_Paint"), File::Bound::usersOwnFile()); }
    fos::wpath_class root() const { return fos::wpath_class(dir_.path()); }
    fos::wpath_class cut() const { return root() / fos::wpath_class("cut"); }
    // _Paint/<cel>/<stem>.png of w x h.
    fos::wpath_class paint(const char* cel, const char* stem, int w = 4, int h = 3) const
    {
        const fos::wpath_class folder = cut() / fos::wpath_class("_Paint") / fos::wpath_class(cel);
        File::makeFolder(folder, File::Bound::usersOwnFile());
        const fos::wpath_class path = folder / fos::wpath_class(QString::fromLatin1(stem) + QStringLiteral(".png"));
        QImage(w, h, QImage::Format_RGB32).save(path.toQString());
        return path;
    }
    void cels(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            paint(name, "a001");
    }

    // One layer per cel of this cut, its cells written from the texts.
    void fill(TimeSheetData& sheet, const std::vector<std::pair<const char*, std::string>>& layers) const
    {
        TimeSheetClip clip;
        const std::int32_t first = sheet.layerCount();
        for (const auto& [cel, text] : layers) {
            sheet.InsertLayerAt(sheet.layerCount(), cut(), fos::wpath_class(cel));
            clip.columns.push_back(parseColumn(text));
        }
        TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
        sheet.SetSelection(first, 0, first, 0);
        sheet.Paste();
        sheet.ClearSelection();
        TimeSheetData::clip().clear();
    }

private:
    QTemporaryDir dir_;
};

} // namespace Kestrova::Test
