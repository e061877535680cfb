// A cut folder planted with links out of it, at every place the program
// writes in a cut (its own list, CutPath::ownPlaces): a file linked to a
// file elsewhere or a second name of one, a folder linked to a folder
// elsewhere, a tree or its cel folder linked out, the images in a cel
// folder linked to files elsewhere or second names of them; and the
// palette's own plants: the palette folder linked out, a palette that is a
// second name of a file elsewhere with a journal beside it, and a cel
// folder whose name a shell would run; the sheet movie's name linked out,
// a layer whose cel name climbs out of the cut, and a version-3 folder
// linked out. Then what the cut says of the links it leaves out, the
// marks of a drawing's pair, and a cut whose own folder is named through a
// link.
#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/thumbnail.h"
#include "pane/dockable/palette/colordata.h"

#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"
#include "dialog/convert/convert_msg_dlg.h"
#include "dialog/export/export_progress.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_msg_dlg.h"
#include "dialog/other/job_test_support.h"
#include "pane/dockable/build/build_data.h"
#include "time_sheet/movie_support.h"
#include "time_sheet/time_sheet_document.h"

#include "common/cut/cell_data.h"
#include "common/cut/cut_path.h"
#include "common/file/atomic_file.h"
#include "common/os/desktop.h"
#include "common/property/convert_panel.h"
#include "common/property/export_settings.h"
#include "resource_ids.h"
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

#include <algorithm>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
// its permission bits and bytes, a link's target, or "<folder>".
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
        struct stat st {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        const QByteArray mode = info.isSymLink() ? QByteArray() : QByteArray::number(st.st_mode & 07777, 8) + ' ';
        out[info.filePath().mid(folder.size()).toStdString()] = (mode + bytes).toStdString();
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

// One planted link (or second name) in a cut: a row of the table.
struct Plant {
    enum Kind {
        FileLink,          // the file is a symbolic link to a file outside
        FileHardLink,      // the file is a second name of a file outside
        FolderLink,        // the folder is a link to a folder outside
        CelFolderLink,     // the tree's cel folder "A" links to a folder outside
        CelFileLinks,      // the cel folder's files link to files outside
        CelFileHardLinks,  // the cel folder's files are second names of files outside
        PaletteFolderLink, // "_Palette" links to a folder outside
        HardLinkedPalette, // a palette is a hard link, a journal beside it
        ShellCelFolder,    // a cel folder named for a shell, Build.ini linked
        MovieLink,         // the sheet movie's name links to a start-up file
        MovieCelClimbs,    // a layer's cel name climbs out of the cut
        Old3FolderLink,    // "_Cell/_Line", a version-3 folder, links to a folder
    };
    std::string what;
    Kind kind;
    CutPlaceEntry place{};
};

// The table: every place the program writes in a cut (CutPath::ownPlaces)
// with the links its shape can hold, and the palette's own plants.
std::vector<Plant> plantsOfEveryPlace()
{
    std::vector<Plant> plants;
    for (const CutPlaceEntry& place : CutPath::ownPlaces()) {
        const std::string name = QString::fromUtf16(place.path).toStdString();
        switch (place.shape) {
        case CutPlaceShape::File:
            plants.push_back({name + " links to a start-up file", Plant::FileLink, place});
            plants.push_back({name + " is a second name of a file outside", Plant::FileHardLink, place});
            break;
        case CutPlaceShape::Folder: plants.push_back({name + " links to a folder", Plant::FolderLink, place}); break;
        case CutPlaceShape::CelFolders:
            plants.push_back({name + " links to a folder", Plant::FolderLink, place});
            plants.push_back({name + "/A links to a folder", Plant::CelFolderLink, place});
            plants.push_back({name + "/A/* link to files outside", Plant::CelFileLinks, place});
            plants.push_back({name + "/A/* are second names of files outside", Plant::CelFileHardLinks, place});
            break;
        }
    }
    plants.push_back({"_Palette links to a folder", Plant::PaletteFolderLink});
    plants.push_back({"a palette is a hard link, a journal beside it", Plant::HardLinkedPalette});
    plants.push_back({"a cel folder named for a shell, Build.ini linked", Plant::ShellCelFolder});
    plants.push_back({"the sheet movie's name links to a start-up file", Plant::MovieLink});
    plants.push_back({"a layer's cel name climbs out of the cut", Plant::MovieCelClimbs});
    plants.push_back({"_Cell/_Line links to a folder", Plant::Old3FolderLink});
    return plants;
}

// The files of a cel folder of each tree of the fixture cut.
QStringList celFilesOf(CutPlace place)
{
    switch (place) {
    case CutPlace::LineImages: return {QStringLiteral("a0001.png")};
    case CutPlace::PaintImages: return {QStringLiteral("a0001.png"), QStringLiteral("a0002.png")};
    case CutPlace::CelImages: return {QStringLiteral("a0001.tif")};
    case CutPlace::ExportImages: return {QStringLiteral("a0001.png")};
    default: return {};
    }
}

// The sheet beside the cut's images: one layer of the cel, and for the
// climbing plant a second layer whose cel name leads out of the cut.
void fillSheet(TimeSheetData& sheet, const QString& cut, const QString& cel, bool climbing)
{
    const QByteArray name = cel.toUtf8();
    Kestrova::Test::addLayers(sheet, fos::wpath_class(cut), {{name.constData(), "1,h"}});
    if (climbing)
        Kestrova::Test::addLayers(sheet, fos::wpath_class(cut), {{"/../../home/mv", "1,h"}});
    sheet.movie().frameSize = SIMD::Size(64, 36);
    sheet.SetImageKind(0);
    sheet.UpdateSheetSize();
}

} // namespace

// Opening the cut, editing and saving its settings and its export settings,
// its thumbnails, the first edit of its palette, saving its drawings, a
// build, an export and a colour replace into another cel each with an error
// (so that they log), the other job logs, a copy and a move in the cut
// list, the import's trace folder, the sheet's movie, the cut list's
// marks, the delete of its cel images and closing it (with
// the images planted, an older take's marks at the open too): with any
// one place planted, every file outside the cut stays byte for byte and
// mode for mode as it was, and nothing appears there.
TEST(CutLinks, NothingTheCutWritesLeavesItsFolder)
{
    const std::vector<Plant> plants = plantsOfEveryPlace();
    ASSERT_GT(plants.size(), CutPath::ownPlaces().size());
    for (const Plant& c : plants) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString cut = temp.filePath(QStringLiteral("cut")), outside = temp.filePath(QStringLiteral("home"));
        const QString rc = outside + QStringLiteral("/.profile");
        writeBytes(rc, "export PATH=/usr/bin\n");
        QDir().mkpath(outside + QStringLiteral("/folder"));
        writeBytes(outside + QStringLiteral("/folder/kept.txt"), "the user's");
        const QString outsidePalette = outside + QStringLiteral("/folder/p.kpl");
        writeBytes(outsidePalette, paletteBytes(QStringLiteral("the user's"), temp.filePath(QStringLiteral("s.kpl"))));
        const QString cel = c.kind == Plant::ShellCelFolder ? QStringLiteral("A;echo x;#") : QStringLiteral("A");
        for (const char* tree : {"/_Line/", "/_Paint/"})
            ASSERT_TRUE(QDir().mkpath(cut + QLatin1String(tree) + cel));
        Kestrova::Test::writeImage(fos::wpath_class(cut + "/_Line/" + cel + "/a0001.png"), 0, 64, 36, 0xFF000000);
        Kestrova::Test::writeImage(fos::wpath_class(cut + "/_Paint/" + cel + "/a0001.png"), 1, 64, 36, 0xFFFF0000);
        // With the images planted, a newer take of another cel: the cel's
        // drawings are of an older take, marked read-only as the cut opens.
        if (c.kind == Plant::CelFileLinks || c.kind == Plant::CelFileHardLinks) {
            ASSERT_TRUE(QDir().mkpath(cut + QStringLiteral("/_Line/Z.R1")));
            Kestrova::Test::writeImage(fos::wpath_class(cut + "/_Line/Z.R1/z0001.png"), 0, 64, 36, 0xFF000000);
        }
        // A paint image the build cannot read and a cel image the export
        // cannot read: both jobs log. The build makes the cel folder A.
        writeBytes(cut + "/_Paint/" + cel + "/a0002.png", "not an image");
        writeBytes(cut + "/_Cell/B/b0001.tif", "not an image");
        if (c.kind != Plant::PaletteFolderLink && c.kind != Plant::HardLinkedPalette)
            writeBytes(cut + QStringLiteral("/_Palette/p.kpl"),
                       paletteBytes(QStringLiteral("the cut's"), temp.filePath(QStringLiteral("c.kpl"))));
        const auto linkTo = [&](const QString& target, const QString& name) {
            QFile::remove(cut + u'/' + name);
            ASSERT_TRUE(QFile::link(target, cut + u'/' + name)) << name.toStdString();
        };
        // Moves a folder of the cut outside and links it there.
        const auto moveOut = [&](const QString& name, const QString& to) {
            const QString from = cut + u'/' + name;
            QDir().mkpath(from);
            ASSERT_TRUE(QDir().rename(from, to)) << name.toStdString();
            linkTo(to, name);
        };
        const QString place = c.place.path ? QString::fromUtf16(c.place.path) : QString();
        const fos::wpath_class sheetFile(cut + QStringLiteral("/s.tolmi_ts"));
        switch (c.kind) {
        case Plant::FileLink: linkTo(rc, place); break;
        case Plant::FileHardLink:
            QFile::remove(cut + u'/' + place);
            ASSERT_EQ(::link(QFile::encodeName(rc).constData(), QFile::encodeName(cut + u'/' + place).constData()), 0);
            break;
        case Plant::FolderLink: moveOut(place, outside + QStringLiteral("/tree")); break;
        case Plant::CelFolderLink: moveOut(place + u'/' + cel, outside + QStringLiteral("/cel")); break;
        case Plant::CelFileLinks:
        case Plant::CelFileHardLinks: {
            QDir().mkpath(cut + u'/' + place + u'/' + cel);
            for (const QString& name : celFilesOf(c.place.place)) {
                const QString inCut = place + u'/' + cel + u'/' + name, there = outside + QStringLiteral("/") + name;
                if (QFileInfo::exists(cut + u'/' + inCut))
                    ASSERT_TRUE(QFile::rename(cut + u'/' + inCut, there));
                else
                    writeBytes(there, "the user's " + name.toUtf8());
                if (c.kind == Plant::CelFileLinks) {
                    linkTo(there, inCut);
                } else {
                    ASSERT_EQ(
                        ::link(QFile::encodeName(there).constData(), QFile::encodeName(cut + u'/' + inCut).constData()),
                        0);
                }
            }
            break;
        }
        case Plant::PaletteFolderLink: linkTo(outside + QStringLiteral("/folder"), QStringLiteral("_Palette")); break;
        case Plant::HardLinkedPalette: {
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
        case Plant::ShellCelFolder: linkTo(rc, QStringLiteral("Build.ini")); break;
        case Plant::MovieLink: {
            TimeSheetData sheet(nullptr);
            fillSheet(sheet, cut, cel, false);
            unsigned refusal = 0;
            const fos::wpath_class movie = WholeSheetMoviePath(sheetFile, sheet, refusal);
            ASSERT_EQ(refusal, 0u);
            linkTo(rc, movie.filename().toQString());
            break;
        }
        case Plant::MovieCelClimbs:
            // A folder of the sheet's name: the climbing name reaches home.
            QDir().mkpath(cut + QStringLiteral("/s_A"));
            break;
        case Plant::Old3FolderLink: {
            // A folder of the user's with drawings in its cel folders.
            QDir().mkpath(cut + QStringLiteral("/_Cell"));
            writeBytes(outside + QStringLiteral("/old/A/a.png"), "the user's");
            linkTo(outside + QStringLiteral("/old"), QStringLiteral("_Cell/_Line"));
            break;
        }
        }
        const auto before = contentsOf(outside);

        Kestrova::Test::AnsweredBoxes boxes;
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("data")).toUtf8());
        const OS::OpenUrlHook savedOpen = OS::setOpenUrlHook([](const QUrl&) { return true; });
        Property::theProp.mainSection.importLog.set(true);
        {
            CutPath cutPath;
            BuildOptions options(cutPath);
            BuildPanelData build(&options);
            CutData data(nullptr, &cutPath, &build);
            // Opening writes the build settings of a cut that has none.
            ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
            // The cut list's marks on the cel's paint images and their line
            // images (left set: the move below asks to clear them).
            {
                CutData::Marks marks;
                for (std::int32_t i = 0; i < data.ImageCount(); ++i)
                    marks.emplace(i, 0);
                data.SetCheckedForSelection(marks, true);
                const bool drawings = c.kind == Plant::CelFileLinks || c.kind == Plant::CelFileHardLinks;
                const bool reached = c.kind == Plant::FolderLink || c.kind == Plant::CelFolderLink;
                const bool named = c.place.path != nullptr && (drawings || reached) &&
                                   (c.place.place == CutPlace::LineImages || c.place.place == CutPlace::PaintImages);
                EXPECT_EQ(boxes.saw(IDS_CUT_MARK_LEFT), named) << "the drawings left unmarked are named";
            }
            ASSERT_FALSE(build.settingsPaths().empty());
            Property::BuildSection* section = options.FindSectionByName(build.settingsPaths()[0]);
            ASSERT_NE(section, nullptr);
            section->setIsPaintSlimLine(!section->isPaintSlimLine().get());
            data.section->imageKind.set(1);

            Export::Settings exportSettings(fos::wpath_class(cut + QStringLiteral("/Export.ini")));
            exportSettings.readSettings();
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
            palette.within = fos::wpath_class(cut);
            palette.path = fos::wpath_class(cut + QStringLiteral("/_Palette/p.kpl"));
            bool locked = false;
            if (palette.Reload() && palette.BeginEdit(locked))
                palette.EndEdit(locked);

            // A drawing saved in the line and paint trees (refused through
            // a linked folder).
            for (const char* tree : {"/_Line/", "/_Paint/"})
                try {
                    Kestrova::Test::writeImage(fos::wpath_class(cut + QLatin1String(tree) + cel + "/a0001.png"), 1, 64,
                                               36, 0xFF00FF00);
                } catch (const std::exception&) {
                }

            // The jobs run on a clock of 100 ms a tick. The build, the
            // conversion and the test jobs write their logs however they
            // end, so they are closed as they end (one that closes itself
            // spends half a second of real time on its last previews); the
            // export writes its log only when it runs unattended.
            const auto closeWhenDone = [](BaseMsgDlg& job) {
                return [&job](unsigned long long) {
                    if (job.isDone())
                        job.OnOK();
                };
            };
            // The build: its cel images and its log.
            CellData cels{fos::wpath_class(cut)};
            if (cels.addAll()) {
                BuildMsgDlg job(cels, options, false, nullHwnd);
                JobTest::runOnClock(job, closeWhenDone(job), 100);
            }
            // The export, unattended: its outputs and its log.
            {
                ExportMsgDlg job(exportSettings, true, nullHwnd);
                JobTest::runOnClock(job, {}, 100);
            }
            // The colour replace into another cel, C, written whether a
            // colour matched or not: its outputs in the three trees and,
            // for the paint image that is no image, its log.
            {
                Property::convertPanelSection(1).reset();
                ConvertData convert(&cutPath, 1);
                convert.SetOutputToOtherCel(true);
                convert.SetOutputWhenNoMatch(true);
                convert.SetTargetMode(3);
                convert.SetCelChecked(fos::wpath_class(cel), true);
                ASSERT_TRUE(convert.SetOutputName(fos::wpath_class(cel), u"C"));
                ConvertedImages cache;
                ConvertMsgDlg job(QString(), cache, ConvertTable::ReplaceMap{{0x0000FF, 0x00FF00}}, convert);
                JobTest::runOnClock(job, closeWhenDone(job), 100);
                Property::convertPanelSection(1).reset();
            }
            // The logs of the other jobs, through the jobs' own writer.
            for (const CutPlace log : {CutPlace::ImportLog, CutPlace::ExtractLog}) {
                JobTest::TestJob job(
                    0, false, [](JobTest::TestJob&, int, JobWorkerSlot& slot) { slot.errorList = {"failed"}; },
                    CutPath::ownPlace(fos::wpath_class(cut), log));
                JobTest::runOnClock(job, closeWhenDone(job), 100);
            }
            // A copy and a move of drawings into other cels of the list.
            const auto inTree = [&](const char* tree, const QString& file) {
                return fos::wpath_class(cut + QLatin1String(tree) + file);
            };
            data.CopyFiles(
                {{inTree("/_Paint/", cel + QStringLiteral("/a0001.png")), inTree("/_Paint/", "D/d0001.png")}});
            data.MoveFiles(
                {{inTree("/_Paint/", cel + QStringLiteral("/a0001.png")), inTree("/_Paint/", "E/e0001.png")}});
            // The import's trace folder, made as its job opens.
            {
                ImportData importData{fos::wpath_class(cut)};
                ImportMsgDlg job(importData, true, nullHwnd);
            }
            // The sheet's movie beside the sheet file, named after its
            // layers' cels.
            {
                TimeSheetData sheet(nullptr);
                fillSheet(sheet, cut, cel, c.kind == Plant::MovieCelClimbs);
                unsigned refusal = 0;
                const fos::wpath_class movie = WholeSheetMoviePath(sheetFile, sheet, refusal);
                if (refusal == 0)
                    sheet.SaveMovie(movie, File::Bound::held(sheetFile.parent_path()), 0);
            }
            // Links in the place of outputs were replaced by the outputs.
            if (c.kind == Plant::CelFileLinks && c.place.place != CutPlace::PaintImages)
                for (const QString& name : celFilesOf(c.place.place).mid(0, 1)) {
                    const QFileInfo info(cut + u'/' + place + u'/' + cel + u'/' + name);
                    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << info.filePath().toStdString();
                }
            // The delete of the cel images (every box answered Yes).
            data.DeleteKind(2);
            data.Close();
        }
        Property::theProp.mainSection.importLog.set(false);
        OS::setOpenUrlHook(savedOpen);
        if (savedData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedData);
        EXPECT_EQ(contentsOf(outside), before) << "a file outside the cut was written";
        if (c.place.path == nullptr || c.place.place != CutPlace::Thumbnails) {
            EXPECT_FALSE(QDir(cut + QStringLiteral("/_Thumbnail")).isEmpty()) << "the thumbnails were written";
        }
        // The cut's own files are files of one name in the cut, the planted
        // one written there.
        for (const CutPlaceEntry& own : CutPath::ownPlaces()) {
            if (own.shape != CutPlaceShape::File)
                continue;
            const QString path = cut + u'/' + QString::fromUtf16(own.path);
            struct stat st {};
            const bool planted = c.place.path == own.path;
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
                EXPECT_FALSE(planted) << path.toStdString() << " was not written";
                continue;
            }
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << path.toStdString();
        }
        if (c.kind == Plant::MovieLink) {
            const QFileInfo movie(cut + QStringLiteral("/s_A_24fps_64") + QChar(0x00D7) + QStringLiteral("36_DIB.avi"));
            EXPECT_TRUE(movie.isFile() && !movie.isSymLink()) << "the movie took the link's place";
        }
    }
}

// A cut is shared by a team: every folder its jobs make (the import's cel
// folders and trace folder, the build's cel folder, the export's output
// folders, a copy's cel folder) has the permission bits of a plain folder
// made under the same umask.
TEST(CutLinks, FoldersTheJobsMakeHaveAPlainFoldersMode)
{
    for (const mode_t mask : {mode_t(0002), mode_t(0027)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString cut = temp.filePath(QStringLiteral("cut"));
        ASSERT_TRUE(QDir().mkpath(cut));
        const QString scan = temp.filePath(QStringLiteral("scan.png"));
        Kestrova::Test::writeImage(fos::wpath_class(scan), 1, 64, 36, 0xFF000000);

        // The umask, the desktop's handler and the import log setting are
        // put back however the run ends.
        const struct Restore {
            mode_t mask;
            OS::OpenUrlHook open;
            ~Restore()
            {
                ::umask(mask);
                OS::setOpenUrlHook(open);
                Property::theProp.mainSection.importLog.set(false);
            }
        } restore{::umask(mask), OS::setOpenUrlHook([](const QUrl&) { return true; })};
        const QString plain = temp.filePath(QStringLiteral("plain"));
        ASSERT_TRUE(QDir().mkdir(plain));
        Kestrova::Test::AnsweredBoxes boxes;
        Property::theProp.mainSection.importLog.set(true);
        {
            ImportData importData{fos::wpath_class(cut)};
            importData.data.AddCell(QStringLiteral("A"));
            ImportCell& cell = importData.data.cells[0];
            cell.InsertEntries(0, 1);
            cell.entries[0].source.path = fos::wpath_class(scan);
            cell.entries[0].flags = ImportFlagLine | ImportFlagPaint;
            ImportMsgDlg job(importData, true, nullHwnd);
            JobTest::runOnClock(job, {}, 100);
        }
        {
            CutPath cutPath;
            BuildOptions options(cutPath);
            BuildPanelData build(&options);
            CutData data(nullptr, &cutPath, &build);
            ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
            CellData cels{fos::wpath_class(cut)};
            ASSERT_TRUE(cels.addAll());
            {
                BuildMsgDlg job(cels, options, false, nullHwnd);
                JobTest::runOnClock(
                    job,
                    [&job](unsigned long long) {
                        if (job.isDone())
                            job.OnOK();
                    },
                    100);
            }
            {
                Export::Settings exportSettings(fos::wpath_class(cut + QStringLiteral("/Export.ini")));
                exportSettings.readSettings();
                exportSettings.setMode(Export::Settings::ColorAndMask);
                ExportMsgDlg job(exportSettings, true, nullHwnd);
                JobTest::runOnClock(job, {}, 100);
            }
            ASSERT_TRUE(data.CopyFiles({{fos::wpath_class(cut + QStringLiteral("/_Paint/A/A001.png")),
                                         fos::wpath_class(cut + QStringLiteral("/_Paint/D/D001.png"))}}));
            data.Close();
        }
        struct stat plainStat {};
        ASSERT_EQ(::stat(QFile::encodeName(plain).constData(), &plainStat), 0);
        std::vector<std::string> made;
        for (const auto& [path, bytes] : contentsOf(cut)) {
            // A folder reads as its mode and "<folder>".
            if (!bytes.ends_with(" <folder>"))
                continue;
            made.push_back(path);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(cut + QString::fromStdString(path)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, plainStat.st_mode & 07777) << path;
        }
        for (const char* folder :
             {"/_Line/A", "/_Paint/A", "/_Log/Import", "/_Cell/A", "/_Export/A", "/_Export/A.M", "/_Paint/D"})
            EXPECT_NE(std::find(made.begin(), made.end(), folder), made.end())
                << folder << " was not made; made: " << testing::PrintToString(made);
    }
}

namespace {

// A drawing of that kind, its folders made.
void writeDrawing(const QString& path, std::int32_t kind, std::uint32_t width, std::uint32_t height, std::uint32_t argb)
{
    QDir().mkpath(QFileInfo(path).path());
    Kestrova::Test::writeImage(fos::wpath_class(path), kind, width, height, argb);
}

// The text of every box shown, one after another.
QString allTexts(const Kestrova::Test::AnsweredBoxes& boxes)
{
    QString all;
    for (const QString& t : boxes.texts)
        all += t + u'\n';
    return all;
}

// The boxes that began with the text of string id.
std::vector<QString> boxesOf(const Kestrova::Test::AnsweredBoxes& boxes, unsigned id)
{
    const QString head = LoadStringToWstr(id).section(u'%', 0, 0).left(12);
    std::vector<QString> out;
    for (const QString& t : boxes.texts)
        if (t.startsWith(head))
            out.push_back(t);
    return out;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
}

} // namespace

// A cut whose cel folder C of the line, paint and cel trees links to a
// folder elsewhere holding drawings: the listings of C answer nothing (its
// sub-folders, paths and names), and opening the cut names each linked
// folder once; a rescan names a link that came since, a reopened cut names
// them again, and a cut whose every tree is a link says so in the box that
// refuses it.
TEST(CutLinks, ALinkedCelFolderIsLeftOutOfTheListingsAndNamedOnce)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString cut = temp.filePath(QStringLiteral("cut")), outside = temp.filePath(QStringLiteral("home"));
    writeDrawing(cut + "/_Line/A/a0001.png", 0, 64, 36, 0xFF000000);
    writeDrawing(cut + "/_Paint/A/a0001.png", 1, 64, 36, 0xFFFF0000);
    writeBytes(cut + QStringLiteral("/_Cell/A/a0001.tif"), "a cel image");
    const struct Tree {
        const char* name;
        const char* file;
    } trees[] = {{"_Line", "c0001.png"}, {"_Paint", "c0001.png"}, {"_Cell", "c0001.tif"}};
    QStringList links;
    for (const Tree& t : trees) {
        const QString there = outside + u'/' + QLatin1String(t.name);
        writeBytes(there + u'/' + QLatin1String(t.file), "the user's drawing");
        links << cut + u'/' + QLatin1String(t.name) + QStringLiteral("/C");
        ASSERT_TRUE(QFile::link(there, links.back()));
    }
    // Links that are no cel folder's: to a file, and under another name.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/_Line/c0001.png"), cut + QStringLiteral("/_Line/D")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/_Line"), cut + QStringLiteral("/_Line/notes.bak")));

    CutPath path(fos::wpath_class{cut});
    ASSERT_TRUE(path.isValid());
    const fos::wpath_class c(u"C");
    CutPath::NameSet subs;
    path.enumLineSubDir(subs);
    path.enumPaintSubDir(subs);
    path.enumCellSubDir(subs);
    EXPECT_EQ(subs, CutPath::NameSet{fos::wpath_class(u"A")});
    CutPath::PathSet paths;
    EXPECT_FALSE(path.enumLinePath(paths, c));
    EXPECT_FALSE(path.enumPaintPath(paths, c));
    EXPECT_FALSE(path.enumCellPath(paths, c));
    EXPECT_TRUE(paths.empty()) << testing::PrintToString(paths.size());
    CutPath::NameSet names;
    EXPECT_FALSE(path.enumLineName(names, c));
    EXPECT_FALSE(path.enumPaintName(names, c));
    EXPECT_FALSE(path.enumCellName(names, c));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(path.hasLineFile(c) || path.hasPaintFile(c) || path.hasCellFile(c));
    EXPECT_EQ(path.countLineFile() + path.countPaintFile() + path.countCellFile(), 3) << "A's three alone";
    CutPath::PathSet expected;
    for (const QString& link : links)
        expected.insert(fos::wpath_class(link));
    EXPECT_EQ(path.linkedFolders(), expected);
    CutListing listing;
    listing.read(path);
    EXPECT_EQ(listing.linkedFolders(), expected) << "the listing's one reading of the trees";
    EXPECT_EQ(listing.subFolders(0), CutPath::NameSet{fos::wpath_class(u"A")});

    Kestrova::Test::AnsweredBoxes boxes;
    const auto namedIn = [&](const QString& text, const QStringList& folders) {
        return std::all_of(folders.begin(), folders.end(), [&](const QString& f) { return text.contains(f + u'\n'); });
    };
    {
        CutPath cutPath;
        CutData data(nullptr, &cutPath, nullptr);
        ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
        EXPECT_FALSE(data.HasSubFolder(c));
        std::vector<QString> said = boxesOf(boxes, 6014);
        ASSERT_EQ(said.size(), 1u) << allTexts(boxes).toStdString();
        EXPECT_TRUE(namedIn(said[0], links)) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("/D\n")) || said[0].contains(QStringLiteral("notes.bak")));
        for (int kind = 0; kind < 3; ++kind) {
            data.SetKindAndSubFolder(kind, c);
            EXPECT_EQ(data.section->currentSubFolder.get(), fos::wpath_class(u"A")) << "kind " << kind;
        }
        EXPECT_TRUE(data.Refresh(true));
        EXPECT_EQ(boxesOf(boxes, 6014).size(), 1u) << "named once";
        // A link that came since: named alone at the next rescan.
        const QString later = cut + QStringLiteral("/_Paint/E");
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/_Paint"), later));
        EXPECT_TRUE(data.Refresh(true));
        said = boxesOf(boxes, 6014);
        ASSERT_EQ(said.size(), 2u);
        EXPECT_TRUE(namedIn(said[1], {later}));
        EXPECT_FALSE(said[1].contains(links[0])) << "named once";
        data.Close();
        links << later;
        boxes.texts.clear();
        ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
        said = boxesOf(boxes, 6014);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(namedIn(said[0], links)) << "a cut opened again names them again";
        data.Close();
    }

    // Every tree a link: the cut is refused as holding no images, and the
    // box names the trees.
    const QString linkedCut = temp.filePath(QStringLiteral("linked"));
    QStringList trees2;
    for (const Tree& t : trees) {
        trees2 << linkedCut + u'/' + QLatin1String(t.name);
        QDir().mkpath(linkedCut);
        ASSERT_TRUE(QFile::link(cut + u'/' + QLatin1String(t.name), trees2.back()));
    }
    boxes.texts.clear();
    {
        CutPath cutPath;
        CutData data(nullptr, &cutPath, nullptr);
        EXPECT_FALSE(data.OpenCut(fos::wpath_class(linkedCut)));
        const std::vector<QString> refused = boxesOf(boxes, 6001);
        ASSERT_EQ(boxes.texts.size(), 1u) << allTexts(boxes).toStdString();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_TRUE(refused[0].contains(LoadStringToWstr(6014).section(u'%', 0, 0)));
        EXPECT_TRUE(namedIn(refused[0], trees2)) << refused[0].toStdString();
    }
}

// The cut list's marks take a drawing's line and paint images together or
// neither: a link in the place of one, a second name of a file elsewhere,
// or a cel folder linked out leave the pair as it is, each drawing left is
// named by the image that kept it back, and the rows show the disk. The
// files outside keep their modes.
TEST(CutLinks, ADrawingIsMarkedWholeOrNotAtAllAndEachLeftIsNamed)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString cut = temp.filePath(QStringLiteral("cut")), outside = temp.filePath(QStringLiteral("home"));
    const auto image = [&](const QString& relative, int kind) {
        writeDrawing(cut + u'/' + relative, kind, 8, 8, 0xFF000000);
    };
    for (const char* file : {"a0001", "a0002", "a0003", "a0004"})
        image(QStringLiteral("_Line/A/") + QLatin1String(file) + QStringLiteral(".png"), 0);
    for (const char* file : {"a0002", "a0003"})
        image(QStringLiteral("_Paint/A/") + QLatin1String(file) + QStringLiteral(".png"), 1);
    writeBytes(outside + QStringLiteral("/line.png"), "the user's");
    writeBytes(outside + QStringLiteral("/paint.png"), "the user's");
    writeBytes(outside + QStringLiteral("/paint/b0001.png"), "the user's");
    // a0001: its line image links out, no paint image. a0002: its line
    // image links out, its paint image is the cut's. a0003: the cut's own
    // pair. a0004: its paint image is a second name of a file outside.
    const QString line1 = cut + QStringLiteral("/_Line/A/a0001.png"),
                  line2 = cut + QStringLiteral("/_Line/A/a0002.png");
    const QString paint4 = cut + QStringLiteral("/_Paint/A/a0004.png");
    for (const QString& line : {line1, line2}) {
        QFile::remove(line);
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/line.png"), line));
    }
    ASSERT_EQ(::link(QFile::encodeName(outside + QStringLiteral("/paint.png")).constData(),
                     QFile::encodeName(paint4).constData()),
              0);
    // B: its line image the cut's, its paint folder linked out.
    image(QStringLiteral("_Line/B/b0001.png"), 0);
    QDir().mkpath(cut + QStringLiteral("/_Paint"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/paint"), cut + QStringLiteral("/_Paint/B")));
    const auto before = contentsOf(outside);

    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every drawing of the cut" : "the marked rows");
        Kestrova::Test::AnsweredBoxes boxes;
        CutPath cutPath;
        CutData data(nullptr, &cutPath, nullptr);
        ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
        ASSERT_EQ(data.section->currentSubFolder.get(), fos::wpath_class(u"A"));
        ASSERT_EQ(data.ImageCount(), 4);
        boxes.texts.clear();
        for (const bool readOnly : {true, false}) {
            SCOPED_TRACE(readOnly ? "marked" : "unmarked");
            if (all) {
                EXPECT_FALSE(data.SetCheckedForAll(readOnly));
            } else {
                CutData::Marks marks;
                for (std::int32_t i = 0; i < data.ImageCount(); ++i)
                    marks.emplace(i, 0);
                EXPECT_TRUE(data.SetCheckedForSelection(marks, readOnly)) << "a0003 changed";
                data.SetKindAndSubFolder(0, fos::wpath_class(u"B"));
                marks = {{0, 0}};
                // Unmarked, B's pair is as asked already: nothing to leave.
                EXPECT_EQ(data.SetCheckedForSelection(marks, readOnly), !readOnly);
                data.SetKindAndSubFolder(0, fos::wpath_class(u"A"));
            }
            const std::vector<QString> left = boxesOf(boxes, IDS_CUT_MARK_LEFT);
            ASSERT_EQ(left.size(), all || !readOnly ? 1u : 2u) << allTexts(boxes).toStdString();
            QString named;
            for (const QString& text : left)
                named += text;
            QStringList kept{line1, line2, paint4};
            if (readOnly)
                kept << cut + QStringLiteral("/_Paint/B/b0001.png");
            for (const QString& file : kept)
                EXPECT_TRUE(named.contains(file)) << file.toStdString() << " unnamed in " << named.toStdString();
            EXPECT_FALSE(named.contains(QStringLiteral("a0003"))) << named.toStdString();
            boxes.texts.clear();
            // The disk: the cut's own pair alone took the mark.
            for (const char* own : {"_Paint/A/a0002.png", "_Line/A/a0004.png", "_Line/B/b0001.png"})
                EXPECT_EQ(modeOf(cut + u'/' + QLatin1String(own)) & S_IWUSR, mode_t(S_IWUSR)) << own << " was marked";
            for (const char* own : {"_Line/A/a0003.png", "_Paint/A/a0003.png"})
                EXPECT_EQ(modeOf(cut + u'/' + QLatin1String(own)) & S_IWUSR, readOnly ? mode_t(0) : mode_t(S_IWUSR))
                    << own;
            // The rows show it.
            for (std::int32_t i = 0; i < data.ImageCount(); ++i)
                EXPECT_EQ(data.IsChecked(i), readOnly && data.GetImage(i).fileName == fos::wpath_class(u"a0003.png"))
                    << data.GetImage(i).fileName.toQString().toStdString();
        }
        data.Close();
        EXPECT_EQ(contentsOf(outside), before) << "a file outside the cut changed";
    }
}

// A cut folder named through a symbolic link to its real place, a set-up
// of the user's own: everything the cut does through that name lands in
// the cut. Its palette's edit is written into the cut's palette with no
// journal left beside it; the build makes its cel image, the export its
// output, the sheet its movie; the delete takes the cel image to the trash.
// No box refuses anything and nothing is left out.
TEST(CutLinks, ACutNamedThroughALinkKeepsWorking)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString real = temp.filePath(QStringLiteral("real/cut")), cut = temp.filePath(QStringLiteral("cut"));
    writeDrawing(real + "/_Line/A/a0001.png", 0, 64, 36, 0xFF000000);
    writeDrawing(real + "/_Paint/A/a0001.png", 1, 64, 36, 0xFFFF0000);
    const QString realPalette = real + QStringLiteral("/_Palette/p.kpl");
    writeBytes(realPalette, paletteBytes(QStringLiteral("the cut's"), temp.filePath(QStringLiteral("s.kpl"))));
    ASSERT_TRUE(QFile::link(real, cut));

    Kestrova::Test::AnsweredBoxes boxes;
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QString trash = temp.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", trash.toUtf8());
    const OS::OpenUrlHook savedOpen = OS::setOpenUrlHook([](const QUrl&) { return true; });
    {
        CutPath cutPath;
        BuildOptions options(cutPath);
        BuildPanelData build(&options);
        CutData data(nullptr, &cutPath, &build);
        ASSERT_TRUE(data.OpenCut(fos::wpath_class(cut)));
        EXPECT_EQ(cutPath.dir(), fos::wpath_class(cut)) << "the cut keeps the name it was opened by";
        EXPECT_TRUE(data.linksLeftOut.empty());

        // The palette's edit, bound to the cut by its linked name.
        ColorData palette;
        palette.within = fos::wpath_class(cut);
        palette.path = fos::wpath_class(cut + QStringLiteral("/_Palette/p.kpl"));
        bool locked = false;
        ASSERT_TRUE(palette.Reload());
        ASSERT_TRUE(palette.BeginEdit(locked));
        palette.GetGroup(0).AddEntry(0x654321, QStringLiteral("added"));
        palette.modified = true;
        palette.EndEdit(locked);
        EXPECT_FALSE(palette.modified) << "the edit was not written";
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(fos::wpath_class(realPalette)));
        ASSERT_EQ(back.groups.size(), 1u);
        EXPECT_EQ(back.GetGroup(0).count(), 2) << "the cut's palette was not written";
        EXPECT_EQ(QDir(real + QStringLiteral("/_Palette"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("p.kpl")})
            << "a journal or a scratch file was left beside the palette";

        const auto closeWhenDone = [](BaseMsgDlg& job) {
            return [&job](unsigned long long) {
                if (job.isDone())
                    job.OnOK();
            };
        };
        CellData cels{fos::wpath_class(cut)};
        ASSERT_TRUE(cels.addAll());
        {
            BuildMsgDlg job(cels, options, false, nullHwnd);
            JobTest::runOnClock(job, closeWhenDone(job), 100);
        }
        EXPECT_TRUE(QFileInfo(real + QStringLiteral("/_Cell/A/a0001.tif")).isFile()) << "the build made no cel image";
        {
            Export::Settings exportSettings(fos::wpath_class(cut + QStringLiteral("/Export.ini")));
            exportSettings.readSettings();
            ExportMsgDlg job(exportSettings, true, nullHwnd);
            JobTest::runOnClock(job, {}, 100);
        }
        EXPECT_FALSE(QDir(real + QStringLiteral("/_Export/A")).isEmpty()) << "the export wrote nothing";
        {
            const fos::wpath_class sheetFile(cut + QStringLiteral("/s.tolmi_ts"));
            TimeSheetData sheet(nullptr);
            fillSheet(sheet, cut, QStringLiteral("A"), false);
            unsigned refusal = 0;
            const fos::wpath_class movie = WholeSheetMoviePath(sheetFile, sheet, refusal);
            ASSERT_EQ(refusal, 0u);
            EXPECT_TRUE(sheet.SaveMovie(movie, File::Bound::held(sheetFile.parent_path()), 0));
            const QFileInfo made(real + u'/' + movie.filename().toQString());
            EXPECT_TRUE(made.isFile() && made.size() > 0) << "no movie in the cut";
        }
        data.section->imageKind.set(2);
        data.Refresh(true);
        data.DeleteKind(2);
        EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("/_Cell/A/a0001.tif"))) << "the delete left the cel image";
        EXPECT_FALSE(QDir(trash + QStringLiteral("/Trash/files")).isEmpty()) << "nothing reached the trash";
        data.Close();
    }
    OS::setOpenUrlHook(savedOpen);
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
    EXPECT_TRUE(QFileInfo(cut).isSymLink());
    for (const unsigned refused : {24673u, 24671u, 6004u, 6014u, unsigned(IDS_CUT_MARK_LEFT)})
        EXPECT_TRUE(boxesOf(boxes, refused).empty()) << refused << ": " << allTexts(boxes).toStdString();
}
