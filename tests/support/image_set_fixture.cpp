/*
 * Builds a cut folder tree on disk, writes one-value images to it and drains the error window's
 * entries. The path methods of CutFixture only compose names; a file exists once something such as
 * writeImage saves it. The path also steers the save, since writeImage derives the cut folder from
 * it.
 */
#include "support/image_set_fixture.h"

#include "common/cut/cut_path.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Kestrova::Test {

std::vector<unsigned> ErrorWatch::takeIds()
{
    std::uint64_t generation = 0;
    std::vector<unsigned> ids;
    for (const auto& entry : theErrDlg.entries().from(0, generation))
        ids.push_back(entry.id);
    // takeIds and takeTexts drain the same list, so a test gets either the ids or the texts of one
    // batch, not both.
    theErrDlg.entries().clear();
    return ids;
}

std::vector<QString> ErrorWatch::takeTexts()
{
    std::uint64_t generation = 0;
    std::vector<QString> texts;
    for (const auto& entry : theErrDlg.entries().from(0, generation))
        texts.push_back(entry.text);
    theErrDlg.entries().clear();
    return texts;
}

CutFixture::CutFixture()
{
    // Without its temporary folder the fixture's paths would be relative to the root.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder: " + dir_.errorString().toStdString());
    cut_ = dir_.filePath(QStringLiteral("cut"));
    // mkpath also creates missing parents, so this makes the cut folder itself.
    for (const char* sub : {"_Line/A", "_Paint/A", "_Cell/A"})
        QDir().mkpath(cut_ + QLatin1Char('/') + QLatin1String(sub));
    QDir().mkpath(dir_.filePath(QStringLiteral("other")));
}

fos::wpath_class CutFixture::line(const QString& name) const { return fos::wpath_class(cut_ + "/_Line/A/" + name); }
fos::wpath_class CutFixture::paint(const QString& name) const { return fos::wpath_class(cut_ + "/_Paint/A/" + name); }
fos::wpath_class CutFixture::cel(const QString& name) const { return fos::wpath_class(cut_ + "/_Cell/A/" + name); }
fos::wpath_class CutFixture::other(const QString& name) const
{
    return fos::wpath_class(dir_.filePath(QStringLiteral("other/") + name));
}

void makeImage(ViewBitmap& bitmap, std::uint32_t width, std::uint32_t height, std::uint32_t value,
               std::int32_t viewMode)
{
    ImgOption option;
    option.viewMode = viewMode;
    option.fillImage = true;
    option.fillValue = value;
    bitmap.Create(width, height, &option);
}

void writeImage(const fos::wpath_class& path, std::int32_t viewMode, std::uint32_t width, std::uint32_t height,
                std::uint32_t value)
{
    ViewBitmap bitmap;
    // The view mode goes last here but second in writeImage; all are integers, so swapped
    // arguments would still compile.
    makeImage(bitmap, width, height, value, viewMode);
    // An empty result means the path has no cut folder, and the save is then bound as the user's
    // own file.
    const fos::wpath_class cut = CutPath::treeFileCutDir(path);
    SaveBitmap(&bitmap, path, 0, nullptr, nullptr, nullptr,
               cut.empty() ? File::Bound::usersOwnFile() : CutPath::boundOf(cut));
}

QByteArray fileBytes(const fos::wpath_class& path)
{
    // A file that cannot be opened gives the same empty array as a file of zero bytes.
    QFile f(path.toQString());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace Kestrova::Test
