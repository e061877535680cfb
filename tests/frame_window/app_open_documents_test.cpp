// The application's open-document services on the real main frame and image
// documents: the queries, the bulk saves and closes with their questions,
// the preparation of batch jobs and the exit's refusal while busy.
#include "frame_window/frame_fixture.h"

#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "pane/dockable/palette/colordatas.h"
#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/view.h"

#include <QLabel>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

struct DocumentTestView : CView {
    // The template below gets this class only as a RUNTIME_CLASS and creates views from that,
    // which needs this macro and its IMPLEMENT_DYNCREATE partner.
    DECLARE_DYNCREATE(DocumentTestView)
public:
    QWidget* CreateViewWidget(QWidget* parent) override { return new QLabel(parent); }
};
IMPLEMENT_DYNCREATE(DocumentTestView, CView)

constexpr std::uint32_t white = 0xFFFFFFFFu;

// Tests queue button codes in answers, call a service of theApp, then check asked for the
// questions that came up and openPaths for what is still open.
class OpenDocuments : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        const std::pair<UINT, const CRuntimeClass*> kinds[] = {
            {272, RUNTIME_CLASS(LineDocument)},
            {273, RUNTIME_CLASS(PaintDocument)},
            {275, RUNTIME_CLASS(SpoitDocument)},
        };
        // Newline-separated fields, in the order of kinds. All three entries carry the same .png
        // extension, so the extension alone cannot tell the document kinds apart.
        const char* strings[] = {"\nLine\nLine\nLine (*.png)\n.png\n", "\nPaint\nPaint\nPaint (*.png)\n.png\n",
                                 "\nSpoit\nSpoit\nImage (*.png)\n.png\n"};
        for (std::size_t i = 0; i < std::size(kinds); ++i) {
            auto* t = new MultiDocTemplate(kinds[i].first, kinds[i].second, RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(DocumentTestView));
            t->m_strDocStrings = QString::fromUtf8(strings[i]);
            theApp.AddDocTemplate(t);
        }
        // Each box takes the front answer of the queue. With the queue empty, a plain OK box gets
        // IDOK and any other gets IDNO, so an unplanned question never saves a file. The mask
        // keeps the button set only: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF is 4, not
        // MB_OK (0).
        boxAnswer = [this](const QString& text, unsigned type) {
            asked.push_back(text);
            if (answers.empty())
                return int((type & 0xF) == MB_OK ? IDOK : IDNO);
            const int next = answers.front();
            answers.erase(answers.begin());
            return next;
        };
        // The files must be on disk before a test opens them: four line images, one other image
        // and three paint images.
        for (const char* name : {"a0001.png", "a0002.png", "a0003.png", "a0004.png"})
            writeImage(cut.line(QString::fromLatin1(name)), 0, 8, 8, white);
        writeImage(cut.other("ref.png"), 3, 8, 8, white);
        for (const char* name : {"a0001.png", "a0002.png", "a0003.png"})
            writeImage(cut.paint(QString::fromLatin1(name)), 1, 8, 8, white);
    }
    void TearDown() override
    {
        // A test may end while busy or with edits pending. Both are reset before the close, and
        // the documents are closed while the manager that lists them still exists.
        theApp.busy = 0;
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    // Calls the base class version by its qualified name, so an override in the application class
    // is not run. The result is null if nothing opened or the document is of another type, so
    // callers check it.
    TolmiDocument* open(const fos::wpath_class& path)
    {
        return dynamic_cast<TolmiDocument*>(theApp.CWinApp::OpenDocumentFile(path.toQString()));
    }
    // An edit of the document's image (a save writes it).
    static void modify(TolmiDocument& document)
    {
        // The image set and the document each keep their own modified state, and this marks both.
        // Tests that save need it; those that only query, or answer No or Cancel, set the
        // document's flag alone.
        ++document.currentSet().changeTime;
        document.SetModifiedFlag(true);
    }
    // Paths come grouped by template, then in each template's own document order. The expected
    // lists in the tests rely on that order.
    std::vector<QString> openPaths() const
    {
        std::vector<QString> paths;
        for (CDocTemplate* t : theApp.m_pDocManager->templates())
            for (CDocument* d : t->documents())
                paths.push_back(d->GetPathName());
        return paths;
    }

    CutFixture cut;
    std::vector<QString> asked;
    // Used up from the front. Answers left over would go to later questions, so tests assign a new
    // list before each step.
    std::vector<int> answers;
};

} // namespace

TEST_F(OpenDocuments, EveryQueryAnswersNoneWithNothingOpen)
{
    EXPECT_EQ(theApp.FindOpenDocument(cut.line("a0001.png")), nullptr);
    EXPECT_EQ(theApp.FindOpenImageView(cut.line("a0001.png")), nullptr);
    EXPECT_EQ(theApp.FindOpenPaintView(cut.paint("a0001.png")), nullptr);
    EXPECT_EQ(theApp.GetActivePaintView(false), nullptr);
    EXPECT_FALSE(theApp.IsFileModified(cut.line("a0001.png")));
    EXPECT_FALSE(theApp.AnyDocumentModified());
    EXPECT_FALSE(theApp.AnyDocumentOpen());
    std::vector<TolmiView*> views;
    EXPECT_FALSE(theApp.CollectEditableImageViews(views));
    EXPECT_EQ(theApp.CloseOthersOfActive(), 0);
    int closeAll = 1;
    // Ready (1) even with closing requested: with nothing open there is nothing to ask about.
    EXPECT_EQ(theApp.PrepareDocumentsForJob(closeAll), 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(theApp.IsViewFrameHidden(nullptr), 0);
}

TEST_F(OpenDocuments, AFileIsFoundByItsExactPath)
{
    TolmiDocument* line = open(cut.line("a0001.png"));
    TolmiDocument* other = open(cut.other("ref.png"));
    ASSERT_TRUE(line && other);
    EXPECT_EQ(theApp.FindOpenDocument(cut.line("a0001.png")), line);
    EXPECT_EQ(theApp.FindOpenDocument(cut.other("ref.png")), other);
    EXPECT_EQ(theApp.FindOpenDocument(cut.other("REF.png")), nullptr) << "another name on this file system";
    EXPECT_EQ(theApp.FindOpenDocument(fos::wpath_class()), nullptr);
    EXPECT_TRUE(theApp.AnyDocumentOpen());
    EXPECT_FALSE(theApp.AnyDocumentModified());
    // Only this document is marked, so the query over all documents turns true while the one for
    // a0001.png stays false.
    other->SetModifiedFlag(true);
    EXPECT_TRUE(theApp.AnyDocumentModified());
    EXPECT_TRUE(theApp.IsFileModified(cut.other("ref.png")));
    EXPECT_FALSE(theApp.IsFileModified(cut.line("a0001.png")));
}

TEST_F(OpenDocuments, ClosingAGroupsFilesStopsAtTheCancelledQuestion)
{
    std::vector<TolmiDocument*> docs;
    for (const char* name : {"a0001.png", "a0002.png", "a0003.png", "a0004.png"})
        docs.push_back(open(cut.line(QString::fromLatin1(name))));
    for (TolmiDocument* d : docs)
        ASSERT_NE(d, nullptr);
    // a0001 modified, a0002 clean, a0003 and a0004 modified.
    for (int i : {0, 2, 3})
        docs[std::size_t(i)]->SetModifiedFlag(true);
    // No goes to a0001 and Cancel to a0003, as the clean a0002 takes no answer. The walk ends
    // there, so a0004 is never asked about.
    answers = {IDNO, IDCANCEL};
    std::vector<fos::wpath_class> files;
    // The paths are collected before the call; afterwards the check reads openPaths, as pointers
    // in docs may belong to closed documents.
    for (TolmiDocument* d : docs)
        files.push_back(d->GetFilePath());
    theApp.CloseDocumentsOfFiles(files);
    EXPECT_EQ(asked.size(), 2u) << "one question for each modified file up to the cancelled one";
    EXPECT_EQ(openPaths(), (std::vector<QString>{cut.line("a0003.png").toQString(), cut.line("a0004.png").toQString()}))
        << "the clean one went first, the first modified one after No";
}

TEST_F(OpenDocuments, ClosingOthersKeepsOneAndACancelEndsTheWalk)
{
    TolmiDocument* keep = open(cut.line("a0001.png"));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(theApp.CloseOthersOfActive(), 1) << "one document: its count, nothing closed";
    TolmiDocument* second = open(cut.line("a0002.png"));
    TolmiDocument* third = open(cut.other("ref.png"));
    ASSERT_TRUE(second && third);
    second->SetModifiedFlag(true);
    answers = {IDCANCEL};
    // The clean ref.png is already closed when the question about a0002 is cancelled. A cancel
    // does not bring back what went before it; it only ends the walk and makes the result false.
    EXPECT_FALSE(theApp.CloseOtherDocuments(keep));
    EXPECT_EQ(openPaths(),
              (std::vector<QString>{cut.line("a0001.png").toQString(), cut.line("a0002.png").toQString()}));
    answers = {IDNO};
    EXPECT_TRUE(theApp.CloseOtherDocuments(keep));
    EXPECT_EQ(openPaths(), std::vector<QString>{cut.line("a0001.png").toQString()});
    // With no document to keep, the last one goes too.
    EXPECT_TRUE(theApp.CloseOtherDocuments(nullptr));
    EXPECT_FALSE(theApp.AnyDocumentOpen());
}

// The plain test view does not hand the set's saved state back to its
// document (the image views do), so a saved document keeps its flag here:
// the checks read the image set's own state.
TEST_F(OpenDocuments, SavesDiscardsAndClearedFlagsAskNothing)
{
    TolmiDocument* saved = open(cut.paint("a0001.png"));
    TolmiDocument* discarded = open(cut.paint("a0002.png"));
    ASSERT_TRUE(saved && discarded);
    modify(*saved);
    modify(*discarded);
    const QByteArray before = fileBytes(cut.paint("a0002.png"));
    theApp.DiscardDocumentOfFile(cut.paint("a0002.png"));
    EXPECT_EQ(theApp.FindOpenDocument(cut.paint("a0002.png")), nullptr);
    EXPECT_EQ(fileBytes(cut.paint("a0002.png")), before) << "discarded without a save";
    // Runs after the discard, so a0002.png is no longer open and cannot be written here.
    theApp.SaveAllDocuments();
    EXPECT_FALSE(saved->currentSet().IsModified()) << "written";
    TolmiDocument* again = open(cut.paint("a0003.png"));
    ASSERT_NE(again, nullptr);
    modify(*again);
    // Also clears the flag that the saved a0001.png still carries, without which the next check
    // would fail.
    theApp.ClearModifiedFlags();
    EXPECT_FALSE(theApp.AnyDocumentModified());
    EXPECT_TRUE(asked.empty());

    modify(*saved);
    // The document's flag outlives the save with this view, so the close may still ask; No lets it
    // go on.
    answers = {IDNO};
    theApp.SaveAndCloseDocumentOfFile(cut.paint("a0001.png"));
    EXPECT_EQ(theApp.FindOpenDocument(cut.paint("a0001.png")), nullptr);
    EXPECT_EQ(theApp.FindOpenDocument(cut.paint("a0003.png")), again);
}

TEST_F(OpenDocuments, BatchPreparationAndExitFollowTheBusyFlagAndTheAnswers)
{
    TolmiDocument* doc = open(cut.paint("a0001.png"));
    ASSERT_NE(doc, nullptr);
    modify(*doc);
    theApp.busy = 1;
    int closeAll = 1;
    EXPECT_EQ(theApp.PrepareDocumentsForJob(closeAll), 0);
    EXPECT_TRUE(asked.empty()) << "busy: refused without a question";
    // Unlike the batch preparation, the exit tells the user why it refuses: one box that mentions
    // the background processing.
    EXPECT_FALSE(theApp.SaveAllModified());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("バックグラウンド処理")));
    theApp.busy = 0;

    struct Case {
        int closeAll;
        int answer;
        int result;
        bool stillOpen;
    };
    // Yes gives 1 and No gives 0 whatever closeAll is. The document goes only when closing was
    // requested and the answer was Yes, as in the last row.
    const Case cases[] = {{0, IDNO, 0, true}, {1, IDNO, 0, true}, {0, IDYES, 1, true}, {1, IDYES, 1, false}};
    for (const Case& c : cases) {
        // A row that closes the document leaves doc unusable, so a row after it has to open the
        // file again.
        if (!theApp.AnyDocumentOpen()) {
            ASSERT_NE(doc = open(cut.paint("a0001.png")), nullptr);
        }
        modify(*doc);
        asked.clear();
        // The first answer is for the batch question. The IDNO behind it serves a close that asks
        // again because the document kept its flag after the save.
        answers = {c.answer, IDNO};
        int flag = c.closeAll;
        EXPECT_EQ(theApp.PrepareDocumentsForJob(flag), c.result) << c.closeAll << c.answer;
        ASSERT_FALSE(asked.empty());
        // The wording follows closeAll: one text speaks of closing all views for now, the other
        // asks whether everything may be saved.
        EXPECT_TRUE(asked[0].contains(c.closeAll ? QStringLiteral("すべてのビューを一旦閉じる")
                                                 : QStringLiteral("すべて保存しても良いですか")));
        EXPECT_EQ(theApp.AnyDocumentOpen(), c.stillOpen);
        // Only a document that is still open can be read here.
        if (c.result == 1 && c.stillOpen) {
            EXPECT_FALSE(doc->currentSet().IsModified()) << "saved first";
        }
    }
}

// At exit a palette whose edit could not be written gets the question an
// image gets, after the images: Cancel keeps the program open, No lets it
// close without the edit.
TEST_F(OpenDocuments, ExitAsksAboutAPaletteEditThatWasNotWritten)
{
    const fos::wpath_class path = cut.other("p.kpl");
    ColorDataAccess access(theApp.colorDatas);
    ASSERT_TRUE(access.OpenNew(path));
    asked.clear();
    EXPECT_TRUE(theApp.SaveAllModified()) << "a palette as its file asks nothing";
    EXPECT_TRUE(asked.empty());
    access.current().modified = true; // as a refused write leaves it
    // Cancel has to come first: it leaves the edit marked, so the second round asks again. No
    // clears the mark, and after it there would be no question left to cancel.
    for (const int answer : {IDCANCEL, IDNO}) {
        asked.clear();
        answers = {answer};
        EXPECT_EQ(theApp.SaveAllModified(), answer == IDNO);
        ASSERT_EQ(asked.size(), 1u);
        // The question gives the file name alone, not the full path.
        EXPECT_EQ(asked[0], QStringLiteral("p.kpl への変更を保存しますか?"));
    }
    EXPECT_FALSE(access.current().modified) << "No drops the edit";
}
