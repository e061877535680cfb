// A movie made after a start, through the program's path (the sheet's
// "encode and play"), in a fresh process: the start maps no movie codec,
// the first movie loads the movie library from the checked program folder,
// and a library that is missing or not as the manifest lists it is said at
// that movie, after a start that went well.
#include "main/celvane_app.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/os/desktop.h"
#include "common/property/main.h"
#include "common/video/avi_codecs.h"
#include "support/child_job.h"
#include "time_sheet/time_sheet_data.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/window/sheet_cut.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Kestrova;

namespace {

const QString movieLibrary = QLatin1String(OS::Video::aviCodecsLibrary);

QString mappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

bool mapsMovieCodecs(const QString& maps)
{
    return maps.contains(QLatin1String("libavcodec")) || maps.contains(QLatin1String("libavformat")) ||
           maps.contains(movieLibrary);
}

// args: the configuration folder, the program folder (holding the movie
// library as built, changed, or not at all), the sheet file, and "made" or
// "refused" for what the movie must come to.
CELVANE_CHILD_JOB(MovieAfterAStart)
{
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(args.at(0)));
    const QString program = QString::fromStdString(args.at(1));
    const QString sheetFile = QString::fromStdString(args.at(2));
    const bool made = args.at(3) == "made";
    // The manifest lists the library as it was built.
    QFile built(QStringLiteral(CELVANE_BIN_DIR "/") + movieLibrary);
    if (!built.open(QIODevice::ReadOnly))
        return 9;
    const QByteArray bytes = built.readAll();
    AfxSetCheckedFiles(program,
                       {{movieLibrary, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)}},
                       1600000000);
    theApp.SetCommandLine({QStringLiteral("/Profile:3")});
    if (!theApp.InitInstance() || !theApp.m_pMainWnd)
        return 10;
    if (mapsMovieCodecs(mappings()) || Video::aviCodecsLoaded())
        return 11;
    auto* sheet = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetFile));
    if (!sheet || !sheet->CanEncodeAndPlay())
        return 12;
    Property::theProp.playback.aviPlayerApp.set(fos::wpath_class());
    QStringList played;
    OS::setOpenUrlHook([&](const QUrl& url) {
        played << url.toLocalFile();
        return true;
    });
    theErrDlg.TakeAllMessages();
    sheet->EncodeAndPlay(0);
    const QString errors = theErrDlg.TakeAllMessages();
    const QStringList movies = QFileInfo(sheetFile).dir().entryList({QStringLiteral("*.avi")}, QDir::Files);
    const QString maps = mappings();
    if (made) {
        if (!errors.isEmpty() || movies.size() != 1 || played.size() != 1)
            return 20;
        if (!maps.contains(QDir(program).filePath(movieLibrary)) || !maps.contains(QLatin1String("libavcodec")))
            return 21;
    } else {
        if (!movies.isEmpty() || !played.isEmpty())
            return 30;
        if (!errors.contains(movieLibrary))
            return 31;
        if (maps.contains(QLatin1String("libavcodec")))
            return 32;
    }
    theApp.CloseAllDocuments(false);
    if (CWnd* main = std::exchange(theApp.m_pMainWnd, nullptr))
        main->DestroyWindow();
    theApp.ExitInstance();
    return 0;
}

} // namespace

TEST(MovieAfterAStart, TheFirstMovieLoadsTheCheckedLibraryOrSaysWhyItCannot)
{
    // A library as built that its group or others may write is refused:
    // its size and digest do not say who may change it before the load.
    struct Case {
        const char* library; // "built", "changed" or "missing"
        QFileDevice::Permissions more;
        const char* outcome;
    };
    const Case cases[] = {{"built", {}, "made"},
                          {"changed", {}, "refused"},
                          {"missing", {}, "refused"},
                          {"built", QFileDevice::WriteGroup, "refused"},
                          {"built", QFileDevice::WriteOther, "refused"}};
    for (const Case& c : cases) {
        QTemporaryDir config, program, sheetFolder;
        ASSERT_TRUE(config.isValid() && program.isValid() && sheetFolder.isValid());
        const QString library = QDir(program.path()).filePath(movieLibrary);
        if (std::string(c.library) != "missing") {
            ASSERT_TRUE(QFile::copy(QStringLiteral(CELVANE_BIN_DIR "/") + movieLibrary, library));
            ASSERT_TRUE(QFile::setPermissions(library, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | c.more));
        }
        if (std::string(c.library) == "changed") {
            QFile file(library);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(file.size() / 2);
            char byte = 0;
            file.getChar(&byte);
            file.seek(file.size() / 2);
            file.putChar(char(byte ^ 0x40));
        }
        Kestrova::Test::SheetCut cut;
        cut.cels({"A"});
        TimeSheetData sheet(nullptr);
        cut.fill(sheet, {{"A", "1,h,h"}});
        const fos::wpath_class sheetFile(QDir(sheetFolder.path()).filePath(QStringLiteral("C001.tolmi_ts")));
        ASSERT_TRUE(sheet.SaveFile(sheetFile, File::Bound::usersOwnFile()));
        EXPECT_EQ(ChildJob::run("MovieAfterAStart", {config.path().toStdString(), program.path().toStdString(),
                                                     sheetFile.toQString().toStdString(), c.outcome}),
                  0)
            << c.library << " " << int(c.more);
    }
}
