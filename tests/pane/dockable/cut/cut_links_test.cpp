// A cut folder planted with links out of it: its settings files linked to
// files elsewhere, its thumbnail and palette folders linked to folders
// elsewhere, a palette that is a second name of a file elsewhere with a
// journal beside it, and a cel folder whose name a shell would run. Opening
// the cut, editing and saving its settings, its export settings, its
// thumbnails, the first edit of its palette and closing it leave every
// file outside the cut byte for byte as it was.
#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/thumbnail.h"
#include "pane/dockable/palette/colordata.h"

#include "dialog/build/build_options.h"
#include "pane/dockable/build/build_data.h"

#include "common/file/atomic_file.h"
#include "common/property/export_settings.h"
#include "support/answered_boxes.h"
#include "support/image_set_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

using namespace Kestrova;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every entry below folder, links not followed, by its path under folder:
// its bytes, a link's target, or "<folder>".
std::map<std::string, std::string> contentsOf(const QString& folder)
{
    std::map<std::string, std::string> out;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        QFile f(info.filePath());
        const QByteArray bytes = info.isSymLink()              ? "-> " + info.symLinkTarget().toUtf8()
                                 : info.isDir()                ? QByteArray("<folder>")
                                 : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                               : QByteArray("<unreadable>");
        out[info.filePath().mid(folder.size()).toStdString()] = bytes.toStdString();
    }
    return out;
}

// A palette journal of this program's form, as a hostile folder plants it.
QByteArray journalBytes(const QByteArray& name, const QByteArray& content, const QByteArray& previous)
{
    auto number = [](std::uint64_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char(v >> (8 * i));
        return out;
    };
    auto sha = [](const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); };
    QByteArray header = "CVJRNL02" + number(8 + 4 + 2 + 8 + 32 + 8 + 32 + 32 + std::uint64_t(name.size()), 4) +
                        number(std::uint64_t(name.size()), 2) + name + number(std::uint64_t(content.size()), 8) +
                        sha(content) + number(std::uint64_t(previous.size()), 8) + sha(previous);
    header += sha(header);
    return header + content + previous;
}

QByteArray paletteBytes(const QString& entry, const QString& scratch)
{
    ColorData list;
    list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, entry);
    EXPECT_TRUE(list.SaveTo(scratch));
    QFile f(scratch);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(scratch);
    return bytes;
}

void waitForWorker(Thumbnail& thumbnail)
{
    QElapsedTimer timer;
    timer.start();
    while (thumbnail.hasWorker() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(CutLinks, NothingTheCutWritesLeavesItsFolder)
{
    enum Plant { CutIni, BuildIni, ExportIni, ThumbnailFolder, PaletteFolder, HardLinkedPalette, ShellCelFolder };
    const struct {
        const char* what;
        Plant plant;
    } cases[] = {
        {"Cut.ini links to a start-up file", CutIni},
        {"Build.ini links to a start-up file", BuildIni},
        {"Export.ini links to a start-up file", ExportIni},
        {"_Thumbnail links to a folder", ThumbnailFolder},
        {"_Palette links to a folder", PaletteFolder},
        {"a palette is a hard link, a journal beside it", HardLinkedPalette},
        {"a cel folder named for a shell, Build.ini linked", ShellCelFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString cut = temp.filePath(QStringLiteral("cut")), outside = temp.filePath(QStringLiteral("home"));
        const QString rc = outside + QStringLiteral("/.profile");
        writeBytes(rc, "export PATH=/usr/bin\n");
        QDir().mkpath(outside + QStringLiteral("/folder"));
        const QString outsidePalette = outside + QStringLiteral("/folder/p.kpl");
        writeBytes(outsidePalette, paletteBytes(QStringLiteral("the user's"), temp.filePath(QStringLiteral("s.kpl"))));
        const QString cel = c.plant == ShellCelFolder ? QStringLiteral("A;echo x;#") : QStringLiteral("A");
        for (const char* tree : {"/_Line/", "/_Paint/"})
            ASSERT_TRUE(QDir().mkpath(cut + QLatin1String(tree) + cel));
        Kestrova::Test::writeImage(fos::wpath_class(cut + "/_Line/" + cel + "/a0001.png"), 0, 64, 36, 0xFF000000);
        Kestrova::Test::writeImage(fos::wpath_class(cut + "/_Paint/" + cel + "/a0001.png"), 1, 64, 36, 0xFFFF0000);
        if (c.plant != PaletteFolder && c.plant != HardLinkedPalette)
            writeBytes(cut + QStringLiteral("/_Palette/p.kpl"),
                       paletteBytes(QStringLiteral("the cut's"), temp.filePath(QStringLiteral("c.kpl"))));
        const auto linkTo = [&](const QString& target, const QString& name) {
            ASSERT_TRUE(QFile::link(target, cut + u'/' + name)) << name.toStdString();
        };
        switch (c.plant) {
        case CutIni: linkTo(rc, QStringLiteral("Cut.ini")); break;
        case BuildIni:
        case ShellCelFolder: linkTo(rc, QStringLiteral("Build.ini")); break;
        case ExportIni: linkTo(rc, QStringLiteral("Export.ini")); break;
        case ThumbnailFolder: linkTo(outside + QStringLiteral("/folder"), QStringLiteral("_Thumbnail")); break;
        case PaletteFolder: linkTo(outside + QStringLiteral("/folder"), QStringLiteral("_Palette")); break;
        case HardLinkedPalette: {
            QDir().mkpath(cut + QStringLiteral("/_Palette"));
            const QString second = cut + QStringLiteral("/_Palette/p.kpl");
            ASSERT_EQ(::link(QFile::encodeName(outsidePalette).constData(), QFile::encodeName(second).constData()), 0);
            QFile held(outsidePalette);
            ASSERT_TRUE(held.open(QIODevice::ReadOnly));
            writeBytes(cut + QStringLiteral("/_Palette/.p.kpl.journal"),
                       journalBytes("p.kpl",
                                    paletteBytes(QStringLiteral("planted"), temp.filePath(QStringLiteral("t.kpl"))),
                                    held.readAll()));
            break;
        }
        }
        const auto before = contentsOf(outside);

        Kestrova::Test::AnsweredBoxes boxes;
        {
            CutPath cutPath;
            BuildOptions options(cutPath);
            BuildPanelData build(&options);
            CutData data(nullptr, &cutPath, &build);
            // Opening writes the build settings of a cut that has none.
            ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
            ASSERT_FALSE(build.settingsPaths().empty());
            Property::BuildSection* section = options.FindSectionByName(build.settingsPaths()[0]);
            ASSERT_NE(section, nullptr);
            section->setIsPaintSlimLine(!section->isPaintSlimLine().get());
            data.section->imageKind.set(1);

            Export::Settings exportSettings(fos::wpath_class(cut + QStringLiteral("/Export.ini")));
            exportSettings.readSettings();
            exportSettings.setMode(Export::Settings::MultiAlpha32);
            try {
                exportSettings.writeSettings();
            } catch (const File::WriteError&) {
            }

            Thumbnail thumbnail(&cutPath);
            ASSERT_EQ(thumbnail.Create(nullptr), 1);
            thumbnail.UpdateCache(1, fos::wpath_class(cel));
            waitForWorker(thumbnail);
            thumbnail.DestroyWindow();

            // The first edit of a palette of the cut.
            ColorData palette;
            palette.path = fos::wpath_class(cut + QStringLiteral("/_Palette/p.kpl"));
            bool locked = false;
            if (palette.Reload() && palette.BeginEdit(locked))
                palette.EndEdit(locked);

            data.Close();
        }
        EXPECT_EQ(contentsOf(outside), before) << "a file outside the cut was written";
        if (c.plant != ThumbnailFolder) {
            EXPECT_FALSE(QDir(cut + QStringLiteral("/_Thumbnail")).isEmpty()) << "the thumbnails were written";
        }
        // The cut's own files are there, in the cut, as files.
        for (const char* own : {"Cut.ini", "Build.ini", "Export.ini"}) {
            const QFileInfo info(cut + u'/' + QLatin1String(own));
            EXPECT_TRUE(info.isFile() && !info.isSymLink()) << own;
        }
    }
}
