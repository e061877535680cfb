// A run that ends without the user closing it gets its work back on the
// next start: a changed document is copied by the autosave, the run is
// killed (a crash) or terminated (the session's end), and the next start
// on the same profile reopens the document and offers its copy. A clean
// exit leaves no marker, list or copy behind. The session's end also writes
// a changed conversion table to its file, and the open cut's project file
// as an exit writes it.
#include "main/celvane_app.h"

#include "afx/app/data_recovery.h"
#include "afx/app/session_end.h"
#include "afx/res/resources.h"
#include "common/property/cut_panel.h"
#include "common/property/main.h"
#include "common/property/settings_store_ini.h"
#include "document_view/tolmidocument.h"
#include "frame_window/icon_dll.h"
#include "frame_window/mainframe.h"
#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/convert/converttabwnd.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/palette/colordata.h"
#include "support/child_job.h"
#include "support/image_set_fixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <poll.h>
#include <unistd.h>

using namespace Kestrova;

namespace {

constexpr UINT exitCommand = 57665;

// Starts the program on profile 3 under the configuration and program
// folders of args, with the rest of args on its command line.
bool start(const ChildJob::Args& args, int first)
{
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(args.at(0)));
    AfxSetCheckedFiles(QString::fromStdString(args.at(1)), {}, 1600000000);
    QStringList arguments{QStringLiteral("/Profile:3")};
    for (std::size_t i = std::size_t(first); i < args.size(); ++i)
        arguments << QString::fromStdString(args[i]);
    theApp.SetCommandLine(arguments);
    return theApp.InitInstance() && theApp.m_pMainWnd;
}

// The image of args[2] open, marked changed and autosaved; 0 when its copy
// is on disk with the list and the marker.
int openChangeAndAutosave(const ChildJob::Args& args)
{
    if (!start(args, 2))
        return 10;
    TolmiDocument* document = theApp.FindOpenDocument(fos::wpath_class(QString::fromStdString(args.at(2))));
    if (!document)
        return 11;
    document->SetModifiedFlag(true);
    theApp.EnableDataRecovery();
    theApp.OnIdle(0);
    CDataRecoveryHandler* handler = theApp.GetDataRecoveryHandler();
    if (!handler || !QFile::exists(handler->GetOpenDocumentListPath()))
        return 12;
    if (QDir(handler->GetAutosavePath()).entryList(QDir::Files).size() != 2)
        return 13; // the copy beside the list
    if (!QFile::exists(theApp.RunningMarkerPath().toQString()))
        return 14;
    // No session manager here: that is no failure to tell.
    if (theApp.startupMessageId != 0 || theApp.m_dwRestartManagerSupportFlags == 0)
        return 15;
    return 0;
}

} // namespace

CELVANE_CHILD_JOB(ChangeAndCrash)
{
    if (const int failed = openChangeAndAutosave(args))
        return failed;
    ::raise(SIGKILL);
    return 1;
}

CELVANE_CHILD_JOB(ChangeAndTerminate)
{
    if (const int failed = openChangeAndAutosave(args))
        return failed;
    AfxWatchSessionEndSignals();
    ::kill(::getpid(), SIGTERM);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    const QString marker = theApp.RunningMarkerPath().toQString();
    if (const int result = theApp.Run(); result != 0)
        return 20 + result;
    if (theApp.m_pMainWnd)
        return 15; // the session's end did not close the window
    return QFile::exists(marker) ? 0 : 16;
}

// The next start: answers 0 when the document came back changed after the
// question named it, and the clean exit then removed marker, list and copy.
CELVANE_CHILD_JOB(StartAgainAndRestore)
{
    const QString image = QString::fromStdString(args.at(2));
    QStringList asked;
    CDataRecoveryHandler::setRestoreQuestion([&](const QStringList& names) {
        asked = names;
        QMap<QString, bool> answers;
        for (const QString& name : names)
            answers.insert(name, args.at(3) == "restore");
        return answers;
    });
    if (!start(args, 4))
        return 10;
    if (asked != QStringList{image})
        return 11;
    TolmiDocument* document = theApp.FindOpenDocument(fos::wpath_class(image));
    if (!document)
        return 12;
    if (document->IsModified() != (args.at(3) == "restore"))
        return 13;
    CDataRecoveryHandler* handler = theApp.GetDataRecoveryHandler();
    if (!handler)
        return 14;
    const QString folder = handler->GetAutosavePath();
    if (args.at(3) != "restore" && QDir(folder).entryList(QDir::Files).size() != 1)
        return 15; // a declined copy is deleted, the list stays
    document->SetModifiedFlag(false);
    theApp.m_pMainWnd->PostMessage(WM_COMMAND, exitCommand);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    const QString marker = theApp.RunningMarkerPath().toQString();
    if (const int result = theApp.Run(); result != 0)
        return 20 + result;
    if (QFile::exists(marker))
        return 16;
    return QDir(folder).entryList(QDir::Files).isEmpty() ? 0 : 17;
}

// A start with no unfinished run asks nothing.
CELVANE_CHILD_JOB(StartWithoutQuestion)
{
    bool asked = false;
    CDataRecoveryHandler::setRestoreQuestion([&](const QStringList&) {
        asked = true;
        return QMap<QString, bool>();
    });
    if (!start(args, 2))
        return 10;
    return asked ? 11 : 0;
}

TEST(RecoveryRun, AKilledOrTerminatedRunGetsItsWorkBack)
{
    const struct {
        const char* run;
        int ended;
        const char* answer;
    } cases[] = {
        {"ChangeAndCrash", 128 + SIGKILL, "restore"},
        {"ChangeAndTerminate", 0, "restore"},
        {"ChangeAndCrash", 128 + SIGKILL, "decline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.run) + " " + c.answer);
        QTemporaryDir config;
        QTemporaryDir program;
        ASSERT_TRUE(config.isValid() && program.isValid());
        // A paint image of a cut: only line and paint images have copies.
        const QString folder = config.path() + QStringLiteral("/cut/_Paint/A");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString image = folder + QStringLiteral("/A_0001.png");
        Kestrova::Test::writeImage(fos::wpath_class(image), 1, 64, 48, 0xFFFFFFu);
        const std::string configPath = config.path().toStdString();
        const std::string programPath = program.path().toStdString();
        ASSERT_EQ(ChildJob::run(c.run, {configPath, programPath, image.toStdString()}), c.ended);
        EXPECT_EQ(ChildJob::run("StartAgainAndRestore", {configPath, programPath, image.toStdString(), c.answer}), 0);
        // After the clean exit nothing is offered any more.
        EXPECT_EQ(ChildJob::run("StartWithoutQuestion", {configPath, programPath}), 0);
    }
}

// A changed conversion table with a file of its own, then the session's end:
// the recovery writes the table before the window closes, so nothing asks.
CELVANE_CHILD_JOB(ChangeTableAndTerminate)
{
    // The convert panes' table windows need the built icon bundles: every
    // one of them is listed, as the start-up checks them all.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(args.at(0)));
    std::vector<CheckedFile> bundles;
    const QDir bin(QStringLiteral(CELVANE_BIN_DIR));
    for (QDirIterator it(bin.filePath(QStringLiteral("icons")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            return 9;
        const QByteArray bytes = file.readAll();
        bundles.push_back({bin.relativeFilePath(file.fileName()), bytes.size(),
                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)});
    }
    AfxSetCheckedFiles(bin.path(), std::move(bundles), 1600000000);
    IconDLL::resetForTests();
    theApp.SetCommandLine({QStringLiteral("/Profile:3")});
    if (!theApp.InitInstance() || !theApp.m_pMainWnd)
        return 10;
    MainFrame* frame = GetMainFrame();
    ConvertPanel* replace = frame ? frame->GetConvertPanel1() : nullptr;
    if (!replace)
        return 11;
    ConvertTabWnd& tabs = replace->tabWnd();
    if (!tabs.activeView())
        return 12;
    if (!tabs.SaveTableAs(fos::wpath_class(QString::fromStdString(args.at(1)))))
        return 13;
    ConvertData& data = tabs.activeView()->data();
    data.table.AddRow(0x302010, 0x605040, true, true);
    data.modified = true;
    bool asked = false;
    AfxSetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        asked = true;
        return int(IDNO);
    });
    AfxWatchSessionEndSignals();
    ::kill(::getpid(), SIGTERM);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    if (const int result = theApp.Run(); result != 0)
        return 20 + result;
    // The frame and its tables are gone with the run: the parent reads the
    // written table back.
    return asked ? 14 : 0;
}

TEST(RecoveryRun, TheSessionsEndWritesChangedConversionTables)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString table = config.path() + QStringLiteral("/r.tolmi_convert");
    ASSERT_EQ(ChildJob::run("ChangeTableAndTerminate", {config.path().toStdString(), table.toStdString()}), 0);
    CutPath none;
    ConvertData reread(&none, 1);
    ASSERT_TRUE(reread.Open(fos::wpath_class(table)));
    EXPECT_TRUE(reread.table.ContainsFrom(0x302010));
}

// The main frame's cut pane with the cut open; null when either is missing.
static CutPanel* paneWithCut(const QString& cut)
{
    CutPanel* pane = GetMainFrame() ? GetMainFrame()->GetCutPanel() : nullptr;
    if (!pane)
        return nullptr;
    pane->OpenCut(fos::wpath_class(cut));
    return pane->GetCutPath() == fos::wpath_class(cut) ? pane : nullptr;
}

// The cut of args[2] open in the cut pane, its view changed and a palette
// of its own added as a tab; then the session's end (args[3] "terminate")
// or File > Exit ("exit"). Answers 0 when the run ended.
CELVANE_CHILD_JOB(OpenCutAndEnd)
{
    if (!start(args, 4))
        return 10;
    const QString cut = QString::fromStdString(args.at(2));
    CutPanel* pane = paneWithCut(cut);
    if (!pane)
        return 11;
    Property::cutPanelSection().thumbnailSize.set(4);
    if (!pane->OpenDroppedPalette(fos::wpath_class(cut + QStringLiteral("/Own.kpl"))))
        return 13;
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return int(IDNO); });
    if (args.at(3) == "terminate") {
        AfxWatchSessionEndSignals();
        ::kill(::getpid(), SIGTERM);
    } else {
        theApp.m_pMainWnd->PostMessage(WM_COMMAND, exitCommand);
    }
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    if (const int result = theApp.Run(); result != 0)
        return 20 + result;
    return 0;
}

TEST(RecoveryRun, TheSessionsEndWritesTheCutsProjectFileAsAnExitDoes)
{
    for (const char* end : {"exit", "terminate"}) {
        SCOPED_TRACE(end);
        QTemporaryDir config;
        QTemporaryDir program;
        ASSERT_TRUE(config.isValid() && program.isValid());
        const QString cut = config.path() + QStringLiteral("/cut");
        ASSERT_TRUE(QDir().mkpath(cut + QStringLiteral("/_Paint/A")));
        Kestrova::Test::writeImage(fos::wpath_class(cut + QStringLiteral("/_Paint/A/A_0001.png")), 1, 16, 12,
                                   0xFFFFFFu);
        ColorData palette;
        palette.GetGroup(palette.FindOrAddGroup(QStringLiteral("A"))).AddEntry(0x332211u, QStringLiteral("B"));
        ASSERT_TRUE(palette.SaveTo(fos::wpath_class(cut + QStringLiteral("/Own.kpl"))));
        ASSERT_EQ(ChildJob::run("OpenCutAndEnd",
                                {config.path().toStdString(), program.path().toStdString(), cut.toStdString(), end}),
                  0);
        QFile ini(cut + QStringLiteral("/Cut.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "the project file is written";
        const QByteArray text = ini.readAll();
        EXPECT_TRUE(text.contains("thumbnailSize=4")) << text.constData();
        EXPECT_TRUE(text.contains("tabPath.0=Own.kpl")) << text.constData();
    }
}

namespace {

int writeMarkDescriptor = -1;

// Every file under folder, by its path relative to it, with its bytes.
std::map<QString, QByteArray> filesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        files[QDir(folder).relativeFilePath(f.fileName())] = f.open(QIODevice::ReadOnly) ? f.readAll() : "?";
    }
    return files;
}

// Holds a settings write after its temporary file and before the rename,
// until SIGTERM.
void holdTheWrite(const std::filesystem::path&) { ChildJob::tellAndAwaitSigterm(writeMarkDescriptor); }

} // namespace

// The cut of args[2] open in the cut pane, then File > Exit; the exit's
// first settings write is held and told on the descriptor args[3]. No
// guard ends the run: the parent's deadline does.
CELVANE_CHILD_JOB(ExitAndHoldTheFirstWrite)
{
    if (!start(args, 4))
        return 10;
    AfxWatchSessionEndSignals();
    if (!paneWithCut(QString::fromStdString(args.at(2))))
        return 11;
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return int(IDNO); });
    writeMarkDescriptor = std::stoi(args.at(3));
    Property::detail::setBeforeCommitHook(holdTheWrite);
    theApp.m_pMainWnd->PostMessage(WM_COMMAND, exitCommand);
    return 20 + theApp.Run();
}

// From File > Exit on, the program only writes its state: SIGTERM during
// the first of those writes ends it at once (no loop turns to read the
// signal), and the file being written stays whole, as it was.
TEST(RecoveryRun, ASignalDuringTheExitsFirstWriteEndsTheProgramWithTheFileWhole)
{
    QTemporaryDir config;
    QTemporaryDir program;
    ASSERT_TRUE(config.isValid() && program.isValid());
    const QString cut = config.path() + QStringLiteral("/cut");
    ASSERT_TRUE(QDir().mkpath(cut + QStringLiteral("/_Paint/A")));
    Kestrova::Test::writeImage(fos::wpath_class(cut + QStringLiteral("/_Paint/A/A_0001.png")), 1, 16, 12, 0xFFFFFFu);
    const QByteArray project("[Cut]\r\nthumbnailSize=3\r\n");
    {
        QFile f(cut + QStringLiteral("/Cut.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(project), project.size());
    }
    int mark[2];
    ASSERT_EQ(::pipe(mark), 0);
    const pid_t child =
        ChildJob::start("ExitAndHoldTheFirstWrite", {config.path().toStdString(), program.path().toStdString(),
                                                     cut.toStdString(), std::to_string(mark[1])});
    ::close(mark[1]);
    ASSERT_GT(child, 0);
    // A generous deadline for a busy machine; the mark, not the time, says
    // when the write is held.
    pollfd readable{mark[0], POLLIN, 0};
    char byte = 0;
    const bool held = ::poll(&readable, 1, 300'000) == 1 && ::read(mark[0], &byte, 1) == 1;
    ::close(mark[0]);
    const std::map<QString, QByteArray> before = filesUnder(config.path());
    ::kill(child, held ? SIGTERM : SIGKILL);
    ASSERT_TRUE(held) << "the exit's write was never reached: " << ChildJob::wait(child);
    EXPECT_EQ(ChildJob::wait(child), 128 + SIGTERM) << "3: the signal waited for a loop";
    // Nothing was replaced or left half written: the held file is as it
    // was, and every settings file reads.
    const std::map<QString, QByteArray> after = filesUnder(config.path());
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.at(QStringLiteral("cut/Cut.ini")), project) << "the project file as it was";
    for (const auto& [name, bytes] : after) {
        if (name.endsWith(QStringLiteral(".ini"))) {
            EXPECT_NO_THROW(Property::IniDocument::fromBytes(bytes)) << name.toStdString();
        }
    }
}

// A folder in the marker's place: the marker cannot be written, so the
// support is off and start-up completion tells 5411.
CELVANE_CHILD_JOB(StartWithoutMarker)
{
    if (!start(args, 2))
        return 10;
    if (theApp.m_dwRestartManagerSupportFlags != 0)
        return 11;
    if (theApp.startupMessageId != 5411)
        return 12;
    return theApp.GetDataRecoveryHandler() ? 13 : 0;
}

TEST(RecoveryRun, AMarkerThatCannotBeWrittenTurnsTheSupportOff)
{
    QTemporaryDir config;
    QTemporaryDir program;
    ASSERT_TRUE(config.isValid() && program.isValid());
    ASSERT_TRUE(QDir().mkpath(config.path() + QStringLiteral("/Kestrova/Celvane/Profile3/Celvane.running")));
    EXPECT_EQ(ChildJob::run("StartWithoutMarker", {config.path().toStdString(), program.path().toStdString()}), 0);
}

namespace {

// The one-minute autosave, set as a user sets it: the option saved with the
// settings at a clean exit.
CELVANE_CHILD_JOB(SetOneMinuteAutosave)
{
    if (!start(args, 2))
        return 10;
    Property::theProp.setUpData.autoSaveInterval.set(1);
    theApp.m_pMainWnd->PostMessage(WM_COMMAND, exitCommand);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    const int result = theApp.Run();
    return result == 0 ? 0 : 20 + result;
}

// The program runs on its own timers, and nothing else happens in it: no
// input, no posted message. Image args[2] is changed at once, image args[3]
// five seconds after the start-up's minute without autosave and the first
// copy; as soon as the autosave has copies of both the run is killed.
// Writes into args[4] the seconds from the start to the end of that
// minute, to the first copy, to the second change and to its copy; ends
// with 99 when the copies did not come within 200 s.
CELVANE_CHILD_JOB(ChangeBeforeAndAfterTheFirstMinuteAndCrash)
{
    QElapsedTimer clock;
    clock.start();
    if (!start(args, 5))
        return 10;
    if (theApp.m_nAutosaveInterval != 60000)
        return 11;
    // The command line names one file; the other is opened as File > Open does.
    theApp.OpenDocumentFile(QString::fromStdString(args.at(3)));
    TolmiDocument* first = theApp.FindOpenDocument(fos::wpath_class(QString::fromStdString(args.at(2))));
    TolmiDocument* second = theApp.FindOpenDocument(fos::wpath_class(QString::fromStdString(args.at(3))));
    if (!first || !second)
        return 12;
    first->SetModifiedFlag(true);
    qint64 enabledAt = -1, firstCopyAt = -1, changedAt = -1;
    const auto copies = [] {
        CDataRecoveryHandler* handler = theApp.m_pDataRecoveryHandler;
        if (!handler || !QFile::exists(handler->GetOpenDocumentListPath()))
            return qsizetype(0);
        return QDir(handler->GetAutosavePath()).entryList(QDir::Files).size() - 1;
    };
    // A Qt timer, not one of the program's: it starts no idle pass.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
        if (enabledAt < 0 && theApp.recoveryTimerId == ~0ull)
            enabledAt = clock.elapsed();
        if (firstCopyAt < 0 && copies() >= 1)
            firstCopyAt = clock.elapsed();
        if (changedAt < 0 && enabledAt >= 0 && firstCopyAt >= 0 &&
            clock.elapsed() >= std::max(enabledAt, firstCopyAt) + 5000) {
            second->SetModifiedFlag(true);
            changedAt = clock.elapsed();
        }
        if (changedAt < 0 || copies() != 2)
            return;
        QFile times(QString::fromStdString(args.at(4)));
        if (times.open(QIODevice::WriteOnly))
            for (const qint64 at : {enabledAt, firstCopyAt, changedAt, clock.elapsed()})
                times.write(QByteArray::number(at / 1000.0) + ' ');
        times.close();
        ::raise(SIGKILL);
    });
    poll.start(250);
    QTimer::singleShot(200000, qApp, [] { QCoreApplication::exit(99); });
    return theApp.Run();
}

// The next start after that: both images are offered back and come back
// changed.
CELVANE_CHILD_JOB(StartAgainAndRestoreBoth)
{
    QStringList asked;
    CDataRecoveryHandler::setRestoreQuestion([&](const QStringList& names) {
        asked = names;
        QMap<QString, bool> answers;
        for (const QString& name : names)
            answers.insert(name, true);
        return answers;
    });
    if (!start(args, 4))
        return 10;
    asked.sort();
    QStringList images{QString::fromStdString(args.at(2)), QString::fromStdString(args.at(3))};
    images.sort();
    if (asked != images)
        return 11;
    for (const QString& image : images) {
        TolmiDocument* document = theApp.FindOpenDocument(fos::wpath_class(image));
        if (!document)
            return 12;
        if (!document->IsModified())
            return 13;
        document->SetModifiedFlag(false);
    }
    theApp.m_pMainWnd->PostMessage(WM_COMMAND, exitCommand);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    const int result = theApp.Run();
    return result == 0 ? 0 : 20 + result;
}

} // namespace

// Through the program's own timers, with the autosave interval set to one
// minute as a user sets it: a change made in the start-up's first minute
// is copied when the minute ends, one made after it at the next tick of the
// interval, though the program sits idle; after a kill the next start
// offers both back. Runs about two minutes of real time (bounded at 200 s).
TEST(RecoveryRun, ChangesBeforeAndAfterTheFirstMinuteAreOfferedBackAfterAKill)
{
    QTemporaryDir config;
    QTemporaryDir program;
    ASSERT_TRUE(config.isValid() && program.isValid());
    const QString folder = config.path() + QStringLiteral("/cut/_Paint/A");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = folder + QStringLiteral("/A_0001.png"), second = folder + QStringLiteral("/A_0002.png");
    for (const QString& image : {first, second})
        Kestrova::Test::writeImage(fos::wpath_class(image), 1, 64, 48, 0xFFFFFFu);
    const std::string configPath = config.path().toStdString();
    const std::string programPath = program.path().toStdString();
    const QString times = config.path() + QStringLiteral("/times");
    ASSERT_EQ(ChildJob::run("SetOneMinuteAutosave", {configPath, programPath}), 0);
    ASSERT_EQ(ChildJob::run("ChangeBeforeAndAfterTheFirstMinuteAndCrash",
                            {configPath, programPath, first.toStdString(), second.toStdString(), times.toStdString(),
                             first.toStdString()}),
              128 + SIGKILL);
    QFile read(times);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QList<QByteArray> seconds = read.readAll().trimmed().split(' ');
    ASSERT_EQ(seconds.size(), 4);
    const double enabled = seconds[0].toDouble(), firstCopy = seconds[1].toDouble(), changed = seconds[2].toDouble(),
                 copied = seconds[3].toDouble();
    for (const auto& [name, value] : {std::pair{"autosave_on_s", enabled}, std::pair{"first_copy_s", firstCopy},
                                      std::pair{"second_change_s", changed}, std::pair{"second_copy_s", copied}})
        RecordProperty(name, QString::number(value, 'f', 1).toStdString());
    EXPECT_GE(firstCopy, 60.0) << "no autosave in the start-up's first minute";
    EXPECT_GT(changed, enabled);
    EXPECT_GT(copied, changed);
    EXPECT_EQ(
        ChildJob::run("StartAgainAndRestoreBoth", {configPath, programPath, first.toStdString(), second.toStdString()}),
        0);
}
