// Image documents on the real templates and child frames over a plain MDI
// frame: titles with "*", the open-file limit, the save of a read-only
// file, the reload queue of a shared modified close, the templates' match,
// the frames' show command and read-only query, and the batch job record.
#include "common/property/frame_settings.h"
#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "main/batch_job.h"
#include "main/celvane_app.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/view.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "support/image_set_fixture.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Colours are words with alpha in the top byte, then red, green and blue, so red is 0xFF alpha,
// 0xFF red and zero for the rest.
constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t red = 0xFFFF0000u;

// The templates build their view from its runtime class, which is why it is declared dynamically
// creatable. A plain label is enough of a window, since these tests look at documents and frames
// and not at drawing.
struct ImageTestView : CView {
    DECLARE_DYNCREATE(ImageTestView)
public:
    QWidget* CreateViewWidget(QWidget* parent) override { return new QLabel(parent); }
};
IMPLEMENT_DYNCREATE(ImageTestView, CView)

// Records the commands posted to the main window.
struct RecordingFrame : CMDIFrameWndEx {
    std::vector<UINT> commands;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The command id is the low 16 bits of wParam. It is recorded before the base class runs,
        // so a command with no handler is counted too.
        commands.push_back(UINT(wParam & 0xFFFF));
        return CMDIFrameWndEx::OnCommand(wParam, lParam);
    }
};

// Runs a nested event loop for the given milliseconds. Posted commands and messages are not
// delivered until a loop runs, so a test calls this between the action and the check on what
// arrived.
void pump(int ms = 5)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gives each test its own main frame and a document manager that holds four templates. The fixture
// never deletes the templates itself: it deletes the manager they were added to, so the pointers
// in the vector must not be used after that.
class Documents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only this fixture's templates: an earlier test's would answer
        // the opens first.
        theApp.CloseAllDocuments(false);
        // The documents are closed first, because they belong to templates of the manager that
        // goes away here. With the pointer at null, the AddDocTemplate calls below start a new,
        // empty list.
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        frame = new RecordingFrame;
        ASSERT_TRUE(frame->LoadFrame(0));
        // Set before any document is opened, because posted commands go to the main window and the
        // recorder has to be that window.
        theApp.m_pMainWnd = frame;
        const std::pair<UINT, const CRuntimeClass*> kinds[] = {
            {272, RUNTIME_CLASS(LineDocument)},
            {273, RUNTIME_CLASS(PaintDocument)},
            {274, RUNTIME_CLASS(CellDocument)},
            {275, RUNTIME_CLASS(SpoitDocument)},
        };
        // The newline-separated fields include the names, the file filter and the extension. The
        // Cell string gives an empty first field, "Cell" twice, "Cell (*.tif)" and ".tif". It is
        // the one kind here that does not take .png.
        const char* strings[] = {"\nLine\nLine\nLine (*.png)\n.png\n", "\nPaint\nPaint\nPaint (*.png)\n.png\n",
                                 "\nCell\nCell\nCell (*.tif)\n.tif\n", "\nSpoit\nSpoit\nImage (*.png)\n.png\n"};
        // One index ties the class, its strings and its place in the vector together, so
        // templates[2] is the Cell template. The match test relies on that order.
        for (std::size_t i = 0; i < std::size(kinds); ++i) {
            auto* t = new MultiDocTemplate(kinds[i].first, kinds[i].second, RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(ImageTestView));
            t->m_strDocStrings = QString::fromUtf8(strings[i]);
            templates.push_back(t);
            theApp.AddDocTemplate(t);
        }
        frame->widget()->resize(640, 480);
        frame->ActivateFrame();
    }
    void TearDown() override
    {
        // Teardown goes from the inside out: documents, then the frame that hosts their windows,
        // then the manager. The final pump lets events still queued by the closing arrive before
        // the next test begins.
        theApp.CloseAllDocuments(false);
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        pump(10);
    }
    TolmiDocument* open(const fos::wpath_class& path)
    {
        // The call names the base class, so an override of OpenDocumentFile in the application
        // class is bypassed. The result is null both when the open fails and when the document is
        // not an image document.
        return dynamic_cast<TolmiDocument*>(theApp.CWinApp::OpenDocumentFile(path.toQString()));
    }

    CutFixture cut;
    ErrorWatch errors;
    RecordingFrame* frame = nullptr;
    std::vector<MultiDocTemplate*> templates;
};

} // namespace

TEST_F(Documents, TitleCarriesTheModifiedMarkAndPostsForCutImages)
{
    // The second argument is the image mode, which GetImageState gives back as 1 at the end of
    // this test.
    writeImage(cut.paint("a0001.png"), 1, 8, 8, white);
    TolmiDocument* doc = open(cut.paint("a0001.png"));
    ASSERT_NE(doc, nullptr);
    const QString title = doc->currentSet().title;
    EXPECT_EQ(doc->GetTitle(), title);
    // Delivers whatever the open itself posted, so that the list cleared next counts commands of
    // the flag change alone.
    pump();
    frame->commands.clear();
    doc->SetModifiedFlag(true);
    // The title changes at once, while the command is posted and shows up in the recorder after
    // the pump.
    EXPECT_EQ(doc->GetTitle(), title + QLatin1Char('*'));
    pump();
    EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), ID_CUT_FILES_CHANGED), 1);
    doc->SetModifiedFlag(true);
    pump();
    EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), ID_CUT_FILES_CHANGED), 1)
        << "the same flag again leaves the title alone";
    doc->SetModifiedFlag(false);
    EXPECT_EQ(doc->GetTitle(), title);
    // An image document cannot start empty; it comes from a file.
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetImageState(), 1);
    EXPECT_FALSE(doc->IsReadOnlyImage());
    EXPECT_EQ(doc->GetFilePath(), cut.paint("a0001.png"));
    EXPECT_EQ(doc->GetCutName().toQString(), QStringLiteral("A"));
}

TEST_F(Documents, TheOpenFileLimitRefusesOneMore)
{
    // The limit is a global property that other tests also see, hence the saved value put back at
    // the end.
    auto& limit = Property::theProp.mainSection.maxOpenFiles;
    const std::int32_t saved = limit.get();
    limit.set(50);
    // Every file needs its own name, f0.png to f49.png: a path that is already open is activated
    // again and would not add to the count. All fifty opens succeed, and the next one meets the
    // limit.
    for (int i = 0; i < 50; ++i) {
        const fos::wpath_class path = cut.other(QStringLiteral("f%1.png").arg(i));
        writeImage(path, 3, 2, 2, red);
        ASSERT_NE(open(path), nullptr) << i;
    }
    const fos::wpath_class extra = cut.other(QStringLiteral("extra.png"));
    writeImage(extra, 3, 2, 2, red);
    // Takes the ids recorded so far, before the refused open adds its own.
    errors.takeIds();
    EXPECT_EQ(open(extra), nullptr);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 50);
    const std::vector<QString> texts = errors.takeTexts();
    ASSERT_FALSE(texts.empty());
    // The refused path is the first text of the error, so the message can name the file.
    EXPECT_EQ(texts.front(), extra.toQString());
    limit.set(saved);
}

TEST_F(Documents, ReadOnlyFileIsMadeWritableAndThenSaved)
{
    const bool undoWas = undoEnabled;
    undoEnabled = true;
    const fos::wpath_class path = cut.paint("a0001.png");
    writeImage(path, 1, 8, 8, white);
    TolmiDocument* doc = open(path);
    ASSERT_NE(doc, nullptr);
    D2DViewBitmap& set = doc->currentSet();
    // The undo history starts before the fill, and the step is added after it with the same
    // rectangle. The document's flag is then taken from the bitmap set.
    set.InitUndo();
    set.image.FillRects({SIMD::Rect(1, 1, 3, 3)}, red);
    set.AddUndo(SIMD::Rect(1, 1, 3, 3));
    doc->SetModifiedFlag(set.IsModified());
    // The attribute is set after the open, so the document meets the read-only file for the first
    // time when it saves.
    ASSERT_TRUE(File::setReadOnly(path, true, File::Bound::usersOwnFile()));
    const QByteArray before = fileBytes(path);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(File::isReadOnly(path));
    EXPECT_NE(fileBytes(path), before) << "cleared, then saved";
    EXPECT_FALSE(set.IsModified());
    // A file that is gone cannot be made writable: the save-as dialog asks.
    bool asked = false;
    // An empty string from the hook stands for a cancelled dialog. The lambda refers to a local
    // variable, so the previous hook must be back in place before the test returns.
    const AfxFileNameHook previous = AfxSetFileNameHook([&](const QString&, CDocTemplate*) {
        asked = true;
        return QString();
    });
    set.image.FillRects({SIMD::Rect(4, 4, 5, 5)}, red);
    set.AddUndo(SIMD::Rect(4, 4, 5, 5));
    // The set holds a lock on its file, which is given up first so that it cannot get in the way
    // of the removal.
    set.ReleaseFileLock();
    ASSERT_TRUE(QFile::remove(path.toQString()));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(asked);
    // A cancelled save leaves the change marked as unsaved, so the work is not taken for stored.
    EXPECT_TRUE(set.IsModified());
    AfxSetFileNameHook(previous);
    undoEnabled = undoWas;
}

TEST_F(Documents, ClosingASharedModifiedDocumentQueuesItsFileForReload)
{
    const fos::wpath_class path = cut.paint("a0001.png");
    writeImage(path, 1, 8, 8, white);
    TolmiDocument* doc = open(path);
    ASSERT_NE(doc, nullptr);
    // A second holder of the same file. Loading the path again yields the very bitmap set the
    // document uses, so an edit through one is seen through the other.
    D2DViewData pane(false);
    ASSERT_TRUE(pane.LoadImage(path));
    D2DViewBitmap* set = &pane.currentSet();
    EXPECT_EQ(set, &doc->currentSet());
    // The count leaves out the first holder: two holders give 1, and after the document closes the
    // pane alone gives 0.
    EXPECT_EQ(set->shareCount, 1);
    set->image.FillRects({SIMD::Rect(0, 0, 7, 7)}, red);
    set->AddUndo(SIMD::Rect(0, 0, 7, 7));
    doc->SetModifiedFlag(true);
    // The queue belongs to the application and outlives a test, so leftovers are dropped before
    // the close that should fill it.
    theApp.reloadQueue.clear();
    doc->OnCloseDocument();
    EXPECT_EQ(theApp.reloadQueue, std::set<fos::wpath_class>{path});
    EXPECT_EQ(set->shareCount, 0);
    // The idle pass reads the queue with the main frame up (tested with the
    // frame); here the queue is read as it does.
    D2DViewDataContext::ReloadImages(std::exchange(theApp.reloadQueue, {}));
    // Starts at a value that is neither the red fill nor the expected 0, so the zero below must
    // have been written by the read. White in a paint image is held as transparent, which is why
    // the reloaded pixel reads 0.
    std::uint32_t pixel = 1;
    ASSERT_TRUE(pane.currentSet().image.GetPixelInMask(pixel, SIMD::Point(2, 2), -1));
    EXPECT_EQ(pixel, 0u) << "the saved content is shown again";
    // Held by nobody else, a modified close queues nothing.
    TolmiDocument* alone = open(cut.paint("a0001.png"));
    ASSERT_NE(alone, nullptr);
    ASSERT_EQ(alone->currentSet().shareCount, 1) << "the pane still holds it";
    // Leaves the document as the sole holder, with nobody left who would need the saved content
    // again.
    pane.Reset();
    alone->SetModifiedFlag(true);
    alone->OnCloseDocument();
    EXPECT_TRUE(theApp.reloadQueue.empty());
}

TEST_F(Documents, TemplatesMatchOpenFilesAndTheirExtension)
{
    writeImage(cut.other("a.png"), 3, 2, 2, red);
    writeImage(cut.other("b.tif"), 3, 2, 2, red);
    TolmiDocument* doc = open(cut.other("a.png"));
    ASSERT_NE(doc, nullptr);
    CDocument* match = nullptr;
    // Each call passes the same match variable, so the null check further down also shows that an
    // earlier match is cleared.
    const auto confidence = [&](int i, const fos::wpath_class& path) {
        return templates[std::size_t(i)]->MatchDocType(path.toQString(), match);
    };
    // Three of the templates take .png, so the one that opened the file is looked up. A template
    // not in the vector would give an index equal to its size, which the assertion stops before it
    // is used.
    const int opened = int(std::find(templates.begin(), templates.end(), doc->GetDocTemplate()) - templates.begin());
    ASSERT_LT(opened, int(templates.size())) << "opened through a template of this fixture";
    EXPECT_EQ(confidence(opened, cut.other("a.png")), CDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(match, doc);
    // Paths are compared with their case, so A.png is not the open a.png and matches by extension
    // alone. Extensions are compared without case, as b.TIF shows below.
    EXPECT_EQ(confidence(opened, cut.other("A.png")), CDocTemplate::yesAttemptNative) << "another file";
    EXPECT_EQ(match, nullptr);
    EXPECT_EQ(confidence(2, cut.other("b.tif")), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(confidence(2, cut.other("b.TIF")), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(confidence(2, cut.other("a.png")), CDocTemplate::yesAttemptForeign);
    EXPECT_EQ(theApp.CWinApp::OpenDocumentFile(cut.other("a.png").toQString()), doc) << "an open file is activated";
}

TEST_F(Documents, ChildFramesRememberTheMaximisedStateAndAnswerReadOnly)
{
    writeImage(cut.paint("a0001.png"), 1, 8, 8, white);
    writeImage(cut.cel("a0001.tif"), 3, 8, 8, red);
    // The show command is static and shared by all child frames, so it is saved here and restored
    // on the last line.
    const int saved = CChildFrame::showCommand;
    CChildFrame::showCommand = 3;
    TolmiDocument* paint = open(cut.paint("a0001.png"));
    ASSERT_NE(paint, nullptr);
    POSITION position = paint->GetFirstViewPosition();
    auto* child = dynamic_cast<CChildFrame*>(paint->GetNextView(position)->GetParentFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(CChildFrame::showCommand, 3) << "a maximised activation keeps the value";
    EXPECT_FALSE(child->IsDocumentReadOnly());
    child->OnSize(SIZE_RESTORED, 100, 100);
    // A restore is noted as 1 while the window is visible; for a hidden window the old 3 stays.
    EXPECT_EQ(CChildFrame::showCommand, child->IsWindowVisible() ? 1 : 3);
    CChildFrame::showCommand = 1;
    child->ActivateFrame(5);
    EXPECT_EQ(CChildFrame::showCommand, 5) << "another command is remembered";
    TolmiDocument* cel = open(cut.cel("a0001.tif"));
    ASSERT_NE(cel, nullptr);
    position = cel->GetFirstViewPosition();
    auto* celChild = dynamic_cast<CChildFrame*>(cel->GetNextView(position)->GetParentFrame());
    ASSERT_NE(celChild, nullptr);
    EXPECT_TRUE(celChild->IsDocumentReadOnly());
    // A frame that was never created has no document to ask, and it answers read-only, the answer
    // that permits no edit.
    CChildFrame bare;
    EXPECT_TRUE(bare.IsDocumentReadOnly()) << "no active document";
    EXPECT_EQ(bare.OnGetIconicThumbnail(10, 10), nullptr);
    // SDI mode opens maximised whatever is stored.
    Property::frameSettings().sdiMode.set(true);
    CChildFrame::showCommand = 1;
    CChildFrame::LoadShowCommand();
    EXPECT_EQ(CChildFrame::showCommand, 3);
    Property::frameSettings().sdiMode.set(false);
    CChildFrame::showCommand = saved;
}

TEST(BatchJob, AFreshRecordPostsNothing)
{
    BatchJob job;
    EXPECT_EQ(job.notifyWindow, nullHwnd);
    EXPECT_FALSE(job.unattended);
    EXPECT_TRUE(job.cutFolder.empty());
    EXPECT_TRUE(job.importSettingsFile.empty());
    // Keeps the messages from 1614 to 1616 with their wParam and passes everything on to the base
    // class, so other window traffic does not disturb the comparison.
    struct Receiver : CWnd {
        std::vector<std::pair<UINT, WPARAM>> got;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
        {
            if (message >= 1614 && message <= 1616)
                got.emplace_back(message, wParam);
            return CWnd::WindowProc(message, wParam, lParam, payload);
        }
    };
    Receiver receiver;
    ASSERT_TRUE(receiver.CreateEx(new QWidget));
    // The notify window is still null, so nothing is posted and the list stays empty after the
    // pump.
    PostBatchJobDone(job, WM_EXPORT_JOB_DONE, 1);
    pump();
    EXPECT_TRUE(receiver.got.empty());
    job.notifyWindow = receiver.GetSafeHwnd();
    PostBatchJobDone(job, WM_BUILD_JOB_DONE, 2);
    pump();
    // Exactly one entry: the second post with its value 2, and no trace of the earlier call.
    EXPECT_EQ(receiver.got, (std::vector<std::pair<UINT, WPARAM>>{{WM_BUILD_JOB_DONE, 2}}));
    receiver.DestroyWindow();
}

TEST_F(Documents, ImageWindowsWithTheirTitlesGrabbedToPng)
{
    writeImage(cut.paint("a0001.png"), 1, 8, 8, white);
    writeImage(cut.line("a0001.png"), 0, 8, 8, 0xFF000000u);
    writeImage(cut.other("photo.png"), 3, 8, 8, red);
    // Opens the windows unmaximised, so the tiling below can show all three with their titles.
    CChildFrame::showCommand = 1;
    TolmiDocument* paint = open(cut.paint("a0001.png"));
    ASSERT_NE(open(cut.line("a0001.png")), nullptr);
    ASSERT_NE(open(cut.other("photo.png")), nullptr);
    ASSERT_NE(paint, nullptr);
    paint->SetModifiedFlag(true);
    frame->MDITile(true);
    pump(30);
    const QImage grab = frame->widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-document-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/image-documents.png")));
    // Samples every fifth pixel in both directions. A blank picture would give a single colour,
    // and more than four are asked for.
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 5)
        for (int x = 0; x < grab.width(); x += 5)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "not a blank grab";
    EXPECT_TRUE(paint->GetTitle().endsWith(QLatin1Char('*')));
}

TEST_F(Documents, SaveACopyKeepsTheDocumentOnItsOwnFile)
{
    writeImage(cut.other("photo.png"), 3, 8, 8, red);
    TolmiDocument* doc = open(cut.other("photo.png"));
    ASSERT_NE(doc, nullptr);
    QString chosen = cut.paint("b0001.png").toQString();
    // Stands in for the file dialog and answers with the chosen path. The earlier hook is kept and
    // restored after the cancelled run, since this lambda refers to a local.
    const Dialog::FileDialogHook previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        EXPECT_EQ(request.kind, Dialog::FileRequest::Kind::Save);
        return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{{chosen}, 0});
    });
    doc->OnFileSaveCopyAs();
    EXPECT_TRUE(fos::exists(cut.paint("b0001.png")));
    // A copy writes the other file but must not move the document to it: both the framework's path
    // and the document's own still name photo.png.
    EXPECT_EQ(doc->GetPathName(), cut.other("photo.png").toQString());
    EXPECT_EQ(doc->GetFilePath(), cut.other("photo.png"));
    // Cancelled: nothing happens.
    Dialog::setFileDialogHook([](const Dialog::FileRequest&) { return std::optional<Dialog::FileAnswer>(); });
    doc->OnFileSaveCopyAs();
    Dialog::setFileDialogHook(previous);
    EXPECT_TRUE(errors.takeIds().empty());
}
