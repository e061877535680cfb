// Fixtures of the image-set, view-data and document tests: a cut folder in
// a temporary folder with line, paint and cel files written through the
// wrappers, files outside any cut, and the error window's new entries.
#pragma once

#include "common/error/error_msg_dlg.h"
#include "common/fos/wpath.h"
#include "lib/image/view_bitmap.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace Kestrova::Test {

// The ids of the entries added to the error window since the last take.
class ErrorWatch {
public:
    ErrorWatch() { theErrDlg.entries().clear(); }
    ~ErrorWatch() { theErrDlg.entries().clear(); }
    std::vector<unsigned> takeIds();
    // The entries' texts, in order, since the last take.
    std::vector<QString> takeTexts();
};

// <dir>/cut/_Line/A, _Paint/A, _Cell/A, and <dir>/other.
class CutFixture {
public:
    CutFixture();
    fos::wpath_class line(const QString& name) const;
    fos::wpath_class paint(const QString& name) const;
    fos::wpath_class cel(const QString& name) const;
    fos::wpath_class other(const QString& name) const;
    const QTemporaryDir& dir() const { return dir_; }

private:
    QTemporaryDir dir_;
    QString cut_;
};

// Writes a file of one value over width x height: a line image as 8-bit
// gray (view mode 0), a paint image as 24-bit (view mode 1), any other as
// 32-bit (view mode 3); pixels given in the wrapper's form (B, G, R, A).
// A drawing of a cut's trees is written within that cut, as the editor
// saves it.
void writeImage(const fos::wpath_class& path, std::int32_t viewMode, std::uint32_t width, std::uint32_t height,
                std::uint32_t value);
// A wrapper of one value (view mode 3).
void makeImage(ViewBitmap& bitmap, std::uint32_t width, std::uint32_t height, std::uint32_t value,
               std::int32_t viewMode = 3);
// The file's bytes.
QByteArray fileBytes(const fos::wpath_class& path);

} // namespace Kestrova::Test
