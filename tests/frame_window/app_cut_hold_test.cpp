// The cut of a drawing opened through the application is the folder its
// name led to once: the cut pane takes the document's hold, not the name
// opened again, and every later check asks the name the user gave. A cut
// folder exchanged for a link to an outside copy between the document's
// open and the pane's hold, or a cut opened through a link that is then
// replaced by another folder, changes nothing outside and is said.
#include "frame_window/frame_fixture.h"

#include "dialog/build/modal_steps.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "document_view/tolmidocument.h"
#include "main/open_view_kinds.h"
#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "resource_ids.h"
#include "support/cut_swap.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"
#include "support/list_clicks.h"
#include "support/window_manager.h"

#include "common/cut/cell_data.h"
#include "common/cut/cut_path.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dbmpwnd.h"

#include "afx/doc/doc_manager.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

constexpr UINT appExit = 57665; // File > 終了

class CutHold : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        settleEvents(20);
        ASSERT_NE(ViewKinds::lineView(), nullptr) << "the image views register their kinds";
        theApp.AddImageTemplates();
        pane = frame->GetCutPanel();
        ASSERT_NE(pane, nullptr);
        boxAnswer = [this](const QString& text, unsigned type) {
            asked.push_back(text);
            return (type & 0xF) == MB_OK ? int(IDOK) : int(IDYES);
        };
        // Deletes go for good: no trash of the user's is touched.
        CutData::shiftHeld = [] { return true; };
        // The other cut's drawings are told by their size (20 pixels), and
        // a save of the user's drawing there changes its bytes.
        for (const QString& base : {swap.cut(), swap.other()})
            for (const char* name : {"a0001.png", "a0002.png"}) {
                QDir().mkpath(base + QStringLiteral("/_Line/A"));
                const std::uint32_t size = base == swap.cut() ? 16 : 20;
                writeImage(fos::wpath_class(base + QStringLiteral("/_Line/A/") + QString::fromLatin1(name)), 0, size,
                           size, 0xFFFFFFFFu);
            }
    }
    void TearDown() override
    {
        CutPath::beforeOpenDirHook = nullptr;
        OS::testHooks::beforeRead = nullptr;
        ThumbnailTestHooks::afterRender = nullptr;
        CutData::shiftHeld = [] { return false; };
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    CutData& cutData() const { return pane->tabWnd().d().cut; }
    bool cutOpen() const { return cutData().cutPath && cutData().cutPath->isValid(); }
    // The drawing a0001 opened with the cut exchanged for the outside copy
    // between the document's open and the pane's hold of the cut.
    TolmiDocument* openSwappedAtTheHold()
    {
        CutPath::beforeOpenDirHook = [this](const fos::wpath_class&) {
            if (!swap.swapped())
                swap.swapNow();
        };
        TolmiDocument* document =
            theApp.OpenImageDocument(fos::wpath_class(swap.cut() + QStringLiteral("/_Line/A/a0001.png")));
        CutPath::beforeOpenDirHook = nullptr;
        return document;
    }
    // In a box, or in the error window.
    bool told() const
    {
        const QString text = LoadStringToWstr(ErrorText::boundFolderReplaced);
        return std::any_of(asked.begin(), asked.end(), [&](const QString& t) { return t.contains(text); }) ||
               theErrDlg.TakeAllMessages().contains(text);
    }
    // Changes the user makes on the cut's drawings: a delete in the pane
    // (when it opened the cut) and the document's save of an edit.
    void changeAll(TolmiDocument* document)
    {
        if (cutOpen())
            cutData().DeleteFiles({cutData().cutPath->dir() / fos::wpath_class("_Line/A/a0002.png")});
        if (document != nullptr) {
            // An edit: the image's change time moves on from its save's.
            ++document->currentSet().changeTime;
            document->SetModifiedFlag(true);
            document->DoFileSave();
        }
        settleEvents(10);
    }

    // The boxes and error lines since the last call that say the refusal.
    int refusalsSaid()
    {
        const QString text = LoadStringToWstr(ErrorText::boundFolderReplaced);
        const int said =
            int(std::count_if(asked.begin(), asked.end(), [&](const QString& t) { return t.contains(text); })) +
            int(theErrDlg.TakeAllMessages().count(text));
        asked.clear();
        return said;
    }

    CutSwap swap;
    CutPanel* pane = nullptr;
    std::vector<QString> asked;
};

} // namespace

TEST_F(CutHold, ACutExchangedBetweenTheDocumentsOpenAndThePanesHoldIsRefused)
{
    swap.hashOther();
    TolmiDocument* document = openSwappedAtTheHold();
    ASSERT_TRUE(swap.swapped());
    changeAll(document);
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    EXPECT_TRUE(told()) << "the user is told that the cut folder was replaced";
}

// The drawing's own file is read from the cut folder held at its open, not
// by its name once more: the cut exchanged for a link to an outside copy
// between the hold and the read shows the held drawing or refuses the open
// in 24638's words, and nothing outside changes.
TEST_F(CutHold, ACutExchangedBetweenTheHoldAndTheDrawingsReadShowsNothingOfTheOutsideCopy)
{
    const QString drawing = QStringLiteral("/_Line/A/a0001.png");
    swap.hashOther();
    const std::string named = (swap.cut() + drawing).toStdString();
    OS::testHooks::beforeRead = [this, named](const std::string& path) {
        if (path == named && !swap.swapped())
            swap.swapNow();
    };
    TolmiDocument* document = theApp.OpenImageDocument(fos::wpath_class(swap.cut() + drawing));
    OS::testHooks::beforeRead = nullptr;
    ASSERT_TRUE(swap.swapped());
    if (document != nullptr) {
        EXPECT_EQ(document->currentSet().width, 16u) << "the drawing shown is the held cut's";
    }
    changeAll(document);
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    EXPECT_TRUE(told()) << "the user is told that the cut folder was replaced";
}

// The document's hold, refused at the open, is offered again each time its
// view is shown: it stays refused and is said once.
TEST_F(CutHold, ARefusedCutOfferedAgainIsSaidOnce)
{
    TolmiDocument* document = openSwappedAtTheHold();
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(cutOpen());
    for (int shown = 0; shown < 2; ++shown) {
        theApp.MarkFileInCutPanel(document);
        settleEvents(5);
    }
    EXPECT_FALSE(cutOpen());
    const QString text = LoadStringToWstr(ErrorText::boundFolderReplaced);
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const QString& t) { return t.contains(text); }), 1);
}

TEST_F(CutHold, ACutOpenedThroughALinkThenReplacedByAnotherFolderIsRefused)
{
    // "linked" leads to the other cut; the user's own folder takes its name
    // once the drawing is open.
    const QString linked = swap.root() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(swap.other(), linked));
    TolmiDocument* document = theApp.OpenImageDocument(fos::wpath_class(linked + QStringLiteral("/_Line/A/a0001.png")));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->GetPathName().startsWith(linked)) << "the name given is the one shown";
    ASSERT_TRUE(cutOpen());
    EXPECT_EQ(cutData().cutPath->dir().toQString(), linked);
    // What the open wrote there (its settings, its thumbnails) was the
    // user's cut then; from here on nothing there may change.
    cutData().thumbnail.StopWorker();
    swap.hashOther();
    ASSERT_TRUE(QFile::remove(linked));
    ASSERT_TRUE(QDir().rename(swap.cut(), linked));
    changeAll(document);
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    EXPECT_TRUE(told()) << "the user is told that the cut folder was replaced";
}

// Once the open cut's folder was replaced, opening that cut again holds
// where its name leads now, so that the user's changes are made again.
TEST_F(CutHold, OpeningTheReplacedCutAgainOpensItAfresh)
{
    const fos::wpath_class folder(swap.cut());
    pane->OpenCut(folder);
    settleEvents(20);
    ASSERT_TRUE(cutOpen());
    const File::Bound first = cutData().cutPath->bound();
    swap.swapNow();
    ASSERT_TRUE(cutData().cutPath->isReplaced());
    pane->OpenCut(folder);
    settleEvents(20);
    ASSERT_TRUE(cutOpen());
    EXPECT_FALSE(cutData().cutPath->isReplaced());
    EXPECT_FALSE(cutData().cutPath->bound().holdsSame(first));
}

// A cut opened while its name led to the other cut holds that one; once
// the name was found leading elsewhere, nothing there changes, not even
// when the name leads to it again (the folder exchanged back and forth),
// neither through the pane and the document nor through the thumbnails'
// worker, which keeps a copy of the hold.
TEST_F(CutHold, ACutFoundReplacedOnceStaysRefusedWhenItsNameLeadsBack)
{
    swap.swapNow(); // the cut's name leads to the other cut at the open
    TolmiDocument* document =
        theApp.OpenImageDocument(fos::wpath_class(swap.cut() + QStringLiteral("/_Line/A/a0001.png")));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(cutOpen());
    ASSERT_FALSE(cutData().cutPath->isReplaced());
    cutData().thumbnail.StopWorker();
    swap.swapNow(); // the user's cut under its name again: refused and said
    changeAll(document);
    EXPECT_TRUE(told()) << "the user is told that the cut folder was replaced";
    cutData().thumbnail.StopWorker();
    // Without a store the worker would write one afresh.
    QFile::remove(swap.other() + QStringLiteral("/_Thumbnail/96dpi.dat"));
    swap.hashOther();
    asked.clear();
    swap.swapNow(); // the name leads to the held folder once more
    EXPECT_TRUE(cutData().cutPath->isReplaced());
    cutData().StartThumbnails();
    changeAll(document);
    cutData().thumbnail.StopWorker();
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    EXPECT_TRUE(told()) << "every refused change is said";
}

// A build asked for on a refused cut says the refusal once, in the user's
// words, and nothing after it: not that the build settings could not be
// read, nor an exception.
TEST_F(CutHold, ABuildOfARefusedCutSaysTheRefusalOnce)
{
    swap.swapNow();
    TolmiDocument* document =
        theApp.OpenImageDocument(fos::wpath_class(swap.cut() + QStringLiteral("/_Line/A/a0001.png")));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(cutOpen());
    cutData().thumbnail.StopWorker();
    swap.swapNow();
    ASSERT_TRUE(cutData().cutPath->isReplaced());
    // The held folder's settings are gone: the build's load would seed them.
    QFile::remove(swap.other() + QStringLiteral("/Build.ini"));
    swap.hashOther();
    asked.clear();
    theApp.StartBuildCut(false, CellData(), false, false);
    settleEvents(10);
    const QString refusal = LoadStringToWstr(ErrorText::boundFolderReplaced);
    ASSERT_EQ(asked.size(), 1u) << (asked.empty() ? QString() : asked.back()).toStdString();
    EXPECT_TRUE(asked.front().contains(refusal)) << asked.front().toStdString();
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
}

// The frame's close after the cut was refused goes on: the refusal is said
// once at most, and the frame ends with its window.
TEST_F(CutHold, TheFrameClosesAfterTheCutWasRefused)
{
    swap.swapNow();
    TolmiDocument* document =
        theApp.OpenImageDocument(fos::wpath_class(swap.cut() + QStringLiteral("/_Line/A/a0001.png")));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(cutOpen());
    swap.swapNow();
    // Refused in the pane; the drawing itself is unchanged, so the close
    // has nothing of its own to ask.
    changeAll(nullptr);
    ASSERT_TRUE(told());
    asked.clear();
    const HWND handle = frame->GetSafeHwnd();
    frame->OnClose();
    settleEvents(10);
    const QString text = LoadStringToWstr(ErrorText::boundFolderReplaced);
    EXPECT_LE(std::count_if(asked.begin(), asked.end(), [&](const QString& t) { return t.contains(text); }), 1);
    EXPECT_EQ(CWnd::FromHandle(handle), nullptr) << "closed: the frame ended with its window";
    if (CWnd::FromHandle(handle) == nullptr) {
        frame = nullptr;
        pane = nullptr;
    }
}

// The cut pane's cel delete on a cut opened through a link that was then
// replaced by the user's folder: the dialog shown, A ticked (each of its
// numbers with it), 開始, the open view closed, Yes. Every file is refused
// and that is said once; the user then closes the program once (File >
// 終了): the frame ends, saying once that the cut's settings stay unwritten.
TEST_F(CutHold, ARefusedDeleteIsSaidOnceAndOneCloseEndsTheProgram)
{
    const QString linked = swap.root() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(swap.other(), linked));
    TolmiDocument* document = theApp.OpenImageDocument(fos::wpath_class(linked + QStringLiteral("/_Line/A/a0001.png")));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(cutOpen());
    cutData().thumbnail.StopWorker();
    swap.hashOther();
    ASSERT_TRUE(QFile::remove(linked));
    ASSERT_TRUE(QDir().rename(swap.cut(), linked));
    refusalsSaid();
    bool shown = false;
    BuildTest::whenShown<CutRemoveFilesDlg>([&](CutRemoveFilesDlg& d) {
        shown = true;
        ASSERT_TRUE(waitUntilManaged(d.widget()));
        ASSERT_GE(d.celNameList->GetItemCount(), 1);
        clickBox(*d.celNameList, 0);
        settleEvents(1);
        CWnd* start = d.GetDlgItem(IDOK);
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start->widget(), Qt::LeftButton);
    });
    pane->tabWnd().OnCmdMsg(ID_CUT_DELETE_CEL, CN_COMMAND, nullptr, nullptr);
    settleEvents(10);
    ASSERT_TRUE(shown);
    EXPECT_EQ(theApp.FindOpenDocument(fos::wpath_class(linked + QStringLiteral("/_Line/A/a0001.png"))), nullptr)
        << "the delete closed the drawing's view";
    EXPECT_EQ(refusalsSaid(), 1) << "the delete's refusal, said once";
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    const HWND handle = frame->GetSafeHwnd();
    frame->SendMessage(WM_COMMAND, appExit, 0);
    settleEvents(10);
    const bool closed = CWnd::FromHandle(handle) == nullptr;
    EXPECT_TRUE(closed) << "one close ends the frame";
    EXPECT_EQ(refusalsSaid(), 1) << "the cut's settings left unwritten, said once";
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
    if (closed) {
        frame = nullptr;
        pane = nullptr;
    }
}

// The cut held at the drawing's open, its name exchanged for a link to the
// other cut at the pane's first read in it (the build settings): the open's
// later steps are each refused (the settings seeded, their reload, the
// pane's second open for the drawing's view), and the open says so once.
// A delete or a build started afterwards still says it (the tests above).
TEST_F(CutHold, ACutRefusedInTheOpensLaterStepsIsSaidOnceAtTheOpen)
{
    const QString drawing = swap.cut() + QStringLiteral("/_Line/A/a0001.png");
    swap.hashOther();
    OS::testHooks::beforeRead = [this, drawing](const std::string& path) {
        if (!swap.swapped() && path != drawing.toStdString() &&
            QString::fromStdString(path).startsWith(swap.cut() + u'/'))
            swap.swapNow();
    };
    TolmiDocument* document = theApp.OpenImageDocument(fos::wpath_class(drawing));
    OS::testHooks::beforeRead = nullptr;
    settleEvents(10);
    ASSERT_TRUE(swap.swapped());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(refusalsSaid(), 1) << "the open's refusal, said once";
    if (cutOpen())
        cutData().thumbnail.StopWorker();
    EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
}

// What the pane shows of a cut whose name is exchanged for a link to an
// outside copy after its hold is the held cut's: the list names the held
// folder's drawings, a thumbnail read while the name led elsewhere is the
// held drawing's or none, and a preview shows the held drawing or nothing.
// The outside copy's drawings are another size and colour, and it has one
// drawing more.
TEST_F(CutHold, ACutExchangedAfterItsHoldShowsTheHeldCutsImages)
{
    for (const char* name : {"a0001.png", "a0002.png", "a0009.png"})
        writeImage(fos::wpath_class(swap.other() + QStringLiteral("/_Line/A/") + QString::fromLatin1(name)), 0, 40, 10,
                   0xFF000000u);
    const auto threads = Property::theProp.mainSection.thumbnailThreadCount.get();
    Property::theProp.mainSection.thumbnailThreadCount.set(1);
    pane->OpenCut(fos::wpath_class(swap.cut()));
    settleEvents(20);
    ASSERT_TRUE(cutOpen());
    Thumbnail& thumbnail = cutData().thumbnail;
    thumbnail.ReleaseStore();
    // The open's job ends with its message, which would stop the next job.
    settleEvents(10);
    QFile::remove(swap.cut() + QStringLiteral("/_Thumbnail/96dpi.dat"));
    const fos::wpath_class folder(swap.cut() + QStringLiteral("/_Line/A"));
    const auto file = [&](const char* name) { return folder / fos::wpath_class(QString::fromLatin1(name)); };
    const auto names = [&] {
        std::set<QString> listed;
        for (const auto& entry : cutData().images)
            listed.insert(entry->fileName.toQString());
        return listed;
    };
    ASSERT_EQ(names(), (std::set<QString>{QStringLiteral("a0001.png"), QStringLiteral("a0002.png")}));

    // The first drawing's read finds the outside copy under the cut's
    // name; the name leads back to the held cut before the store.
    bool exchanged = false, returned = false;
    const std::string first = file("a0001.png").native();
    OS::testHooks::beforeRead = [&](const std::string& path) {
        if (path == first && !exchanged) {
            exchanged = true;
            swap.swapNow();
        }
    };
    ThumbnailTestHooks::afterRender = [&](const fos::wpath_class&) {
        if (exchanged && !returned) {
            returned = true;
            swap.swapNow();
        }
    };
    thumbnail.UpdateCache(0, u"A");
    QElapsedTimer timer;
    timer.start();
    while (thumbnail.hasWorker() && timer.elapsed() < 30000)
        settleEvents(2);
    OS::testHooks::beforeRead = nullptr;
    ThumbnailTestHooks::afterRender = nullptr;
    Property::theProp.mainSection.thumbnailThreadCount.set(threads);
    ASSERT_TRUE(exchanged);
    std::int64_t time = 0;
    const auto pixels = [](const CImage* image) { return image == nullptr ? QImage() : image->image().copy(); };
    const QImage shown = pixels(thumbnail.GetThumbnail(folder, 0, 0, u"a0001.png", file("a0001.png"), 0, time));
    const QImage held = pixels(thumbnail.GetThumbnail(folder, 0, 1, u"a0002.png", file("a0002.png"), 0, time));
    if (!shown.isNull()) {
        EXPECT_EQ(shown, held) << "the thumbnail is the held drawing's";
    }

    // From here on the name leads to the outside copy.
    if (exchanged == returned)
        swap.swapNow();
    cutData().Refresh(true);
    EXPECT_EQ(names(), (std::set<QString>{QStringLiteral("a0001.png"), QStringLiteral("a0002.png")}))
        << "the list is the held cut's";
    D2DBmpWnd preview;
    ASSERT_TRUE(preview.Create(nullptr, 512));
    if (preview.ShowImage(file("a0001.png"), SIMD::PointF(-1.0f, -1.0f), 0.0f) && preview.HasImage()) {
        EXPECT_EQ(preview.viewData.currentSet().width, 16u) << "the preview is the held drawing";
    }
    theErrDlg.TakeAllMessages();
}

// A drawing's lock, its read-only check and its time are taken in the cut
// held: with the cut's name exchanged for a link to an outside copy after
// the open, locking the drawing again locks nothing of the copy.
TEST_F(CutHold, ADrawingLockedAgainAfterTheExchangeLocksNothingOutside)
{
    TolmiDocument* document =
        theApp.OpenImageDocument(fos::wpath_class(swap.cut() + QStringLiteral("/_Line/A/a0001.png")));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(cutOpen());
    cutData().thumbnail.StopWorker();
    const std::int64_t time = document->currentSet().changeTime;
    swap.swapNow();
    document->currentSet().LockFile();
    const QByteArray outside = QFile::encodeName(swap.other() + QStringLiteral("/_Line/A/a0001.png"));
    const int fd = ::open(outside.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_GETLK, &lock), 0);
    ::close(fd);
    EXPECT_EQ(lock.l_type, F_UNLCK) << "the outside copy's drawing is locked";
    EXPECT_EQ(document->currentSet().FileTime(), time) << "the time is the held drawing's";
    theErrDlg.TakeAllMessages();
}
