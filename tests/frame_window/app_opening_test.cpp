// Opening documents through the application on the real main frame, the
// real templates and the image views: the kinds of paths, single-view
// replacement, the view check, and multi-file opens with cancel, a refused
// upgrade and a file that throws.
#include "frame_window/frame_fixture.h"

#include "document_view/tolmidocument.h"
#include "main/command_line_info.h"
#include "main/open_view_kinds.h"
#include "support/image_set_fixture.h"

#include "common/error/error_ids.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

// Drives theApp's open calls on real files and checks the open documents, the box texts and the
// reported errors. The fixture writes the images in SetUp and routes the message boxes to a
// scripted answerer. A test queues its answers first, then opens, then compares openPaths() and
// the recorded questions. Documents, the document manager, the multi-open hook and the single-view
// setting live outside the fixture object, so TearDown has to undo them for the next test.
TEST(DocumentKinds, TimeSheetsByTheirExtensionInAnyCase)
{
    struct Case {
        const char* path;
        bool sheet;
    };
    // The extension must come last and follow a name: ".tolmi_ts" alone has no stem and
    // "a.tolmi_ts.png" ends in another extension, so both are refused.
    const Case cases[] = {
        {".tolmi_ts", false},
        {"a.tolmi_ts", true},
        {"/c/A.TOLMI_TS", true},
        {"/c/a.tolmi_ts.png", false},
        {"/c/tolmi_ts", false},
        {"/c/a.Tolmi_Ts", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCelvaneApp::IsTimeSheetFile(fos::wpath_class(c.path)), c.sheet) << c.path;
}

namespace {

class Opening : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        ASSERT_NE(ViewKinds::lineView(), nullptr) << "the image views register their kinds";
        theApp.AddImageTemplates();
        // Boxes with only an OK button (the low four bits of the type equal MB_OK) are recorded
        // but use up no answer, so an error box cannot shift the script. Other boxes take the
        // front answer, or IDNO once the queue is empty.
        boxAnswer = [this](const QString& text, unsigned type) {
            asked.push_back(text);
            if ((type & 0xF) == MB_OK)
                return int(IDOK);
            if (answers.empty())
                return int(IDNO);
            const int next = answers.front();
            answers.erase(answers.begin());
            return next;
        };
        for (const char* name : {"a0001.png", "a0002.png", "a0003.png", "a0004.png", "a0005.png"})
            writeImage(cut.line(QString::fromLatin1(name)), 0, 16, 16, 0xFFFFFFFFu);
        // The paint image has the same file name as the first line image; only its place in the
        // cut tells them apart, so the lookups have to compare whole paths.
        writeImage(cut.paint("a0001.png"), 1, 16, 16, 0xFFFFFFFFu);
        writeImage(cut.other("ref.png"), 3, 16, 16, 0xFFFF0000u);
        // The text reaches the disk when this local QFile is destroyed at the end of SetUp, before
        // a test body tries to open the file.
        QFile broken(cut.other("broken.png").toQString());
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not an image");
    }
    void TearDown() override
    {
        // The hook is static and would otherwise fire in the next test's opens.
        CCelvaneApp::setMultiOpenHook({});
        Property::frameSettings().sdiMode.set(false);
        // Clearing the flags comes before closing, so that no document is still marked modified
        // when it closes; the manager is deleted only after its documents are closed.
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    // Lists paths template by template, not in the order of opening. Comparing against a whole
    // vector is therefore dependable for one document; tests with several compare the count.
    // Without a manager the list is empty.
    std::vector<QString> openPaths() const
    {
        std::vector<QString> paths;
        if (theApp.m_pDocManager)
            for (CDocTemplate* t : theApp.m_pDocManager->templates())
                for (CDocument* d : t->documents())
                    paths.push_back(d->GetPathName());
        return paths;
    }
    std::vector<fos::wpath_class> fiveLines() const
    {
        std::vector<fos::wpath_class> paths;
        for (const char* name : {"a0001.png", "a0002.png", "a0003.png", "a0004.png", "a0005.png"})
            paths.push_back(cut.line(QString::fromLatin1(name)));
        return paths;
    }
    // Presses Cancel of the multi-open's progress window.
    static void pressCancel()
    {
        // The progress window is recognised as a visible top-level dialog holding a progress bar,
        // and its first button found is taken for Cancel. The click runs its handlers before this
        // returns, so the multi-open sees it when the hook comes back.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top);
                dialog && dialog->isVisible() && dialog->findChild<QProgressBar*>())
                if (auto* button = dialog->findChild<QAbstractButton*>())
                    button->click();
    }

    CutFixture cut;
    ErrorWatch errors;
    std::vector<QString> asked;
    // Used from the front, one for each box that offers a choice.
    std::vector<int> answers;
};

} // namespace

TEST_F(Opening, EachKindOpensInTheViewOfItsTemplate)
{
    struct Case {
        fos::wpath_class path;
        const CRuntimeClass* view;
    };
    const Case cases[] = {
        {cut.line("a0001.png"), ViewKinds::lineView()},
        {cut.paint("a0001.png"), ViewKinds::paintView()},
        {cut.other("ref.png"), ViewKinds::spoitView()},
    };
    for (const Case& c : cases) {
        // Asked before the open, so the view class comes from the file and not from an existing
        // view.
        EXPECT_EQ(CCelvaneApp::GetViewClassOfFile(c.path), c.view);
        TolmiDocument* document = theApp.OpenImageDocument(c.path);
        ASSERT_NE(document, nullptr) << c.path.toQString().toStdString();
        CView* view = ViewKinds::asView(theApp.GetViewOfDocument(document));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsKindOf(c.view));
        EXPECT_EQ(theApp.FindOpenDocument(c.path), document);
    }
    EXPECT_NE(theApp.FindOpenPaintView(cut.paint("a0001.png")), nullptr);
    EXPECT_EQ(theApp.FindOpenPaintView(cut.line("a0001.png")), nullptr);
    std::vector<TolmiView*> editable;
    EXPECT_TRUE(theApp.CollectEditableImageViews(editable));
    EXPECT_EQ(editable.size(), 3u);
    // Both calls give the same document whichever is evaluated first, because the file is already
    // open; the count below shows that no second document was made.
    EXPECT_EQ(theApp.OpenImageDocument(cut.line("a0001.png")), theApp.FindOpenDocument(cut.line("a0001.png")))
        << "an open file is activated and answered";
    EXPECT_EQ(openPaths().size(), 3u);
}

TEST_F(Opening, AFileWhoseNameIsNoUtf8OpensFromTheCommandLine)
{
    // A hard link to a valid image under a name of bytes that are no UTF-8,
    // passed as the command line's text form of those bytes.
    const QByteArray name = QByteArray("bad\xff\xfe name.png");
    const std::string linked = cut.other("ref.png").native();
    const std::string odd = cut.other("ref.png").parent_path().native() + "/" + name.toStdString();
    ASSERT_EQ(::link(linked.c_str(), odd.c_str()), 0);
    // Built from the native bytes, so the expected path does not itself depend on the text
    // conversion under test.
    const fos::wpath_class path{std::filesystem::path(odd)};
    const QString text = path.toQString();
    EXPECT_EQ(fos::wpath_class(text).native(), odd) << "the text form keeps the bytes";
    CommandLineInfo command;
    command.parseArguments({text});
    ASSERT_TRUE(theApp.ProcessShellCommand(command));
    EXPECT_NE(theApp.FindOpenDocument(path), nullptr);
    EXPECT_EQ(openPaths().size(), 1u);
    ::unlink(odd.c_str()); // a name the temporary folder's clean-up cannot spell
}

// A name past the file system's 255 bytes, given on the command line, is
// refused for what it is, not as a file that is missing.
TEST_F(Opening, ANameTooLongFromTheCommandLineSaysWhy)
{
    // The limit counts bytes, not characters: the first name has 304 of both, the second only 94
    // characters but 90 * 3 + 4 = 274 bytes in UTF-8.
    for (const QString& name : {QString(300, u'a') + QStringLiteral(".png"), QString(90, u'\u753b') + ".png"}) {
        const fos::wpath_class path = cut.other(name);
        CommandLineInfo command;
        command.parseArguments({path.toQString()});
        theApp.ProcessShellCommand(command);
        EXPECT_TRUE(openPaths().empty());
        const std::vector<QString> texts = errors.takeTexts();
        ASSERT_FALSE(texts.empty()) << name.size();
        // The reason and the path must stand in the same message.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
            return t.contains(LoadStringToWstr(ErrorText::fileNameTooLong)) && t.contains(path.toQString());
        })) << texts.front().toStdString();
        EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
            return t.contains(LoadStringToWstr(IDS_IMAGE_FILE_MISSING));
        })) << "called missing";
    }
}

TEST_F(Opening, AFileThatDoesNotDecodeGivesNoDocument)
{
    EXPECT_EQ(theApp.OpenImageDocument(cut.other("broken.png")), nullptr);
    EXPECT_TRUE(openPaths().empty());
    const std::vector<unsigned> ids = errors.takeIds();
    // Other errors may be reported beside this one.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 6832u), ids.end());
}

TEST_F(Opening, SingleViewModeReplacesTheActiveDocumentOnlyWithAValidImage)
{
    Property::frameSettings().sdiMode.set(true);
    TolmiDocument* first = theApp.OpenImageDocument(cut.line("a0001.png"));
    ASSERT_NE(first, nullptr);
    // In single-view mode null also means that nothing had to be replaced, so callers cannot read
    // it as a failed load. With several views the same call answers the open document.
    EXPECT_EQ(theApp.OpenImageDocument(cut.line("a0001.png")), nullptr) << "the file the active document shows";
    EXPECT_EQ(openPaths(), std::vector<QString>{cut.line("a0001.png").toQString()});

    EXPECT_EQ(theApp.OpenImageDocument(cut.other("broken.png")), nullptr);
    EXPECT_EQ(openPaths(), std::vector<QString>{cut.line("a0001.png").toQString()}) << "the old one stays";

    // Marked by hand, so that replacing the document raises the save question.
    first->SetModifiedFlag(true);
    answers = {IDCANCEL};
    EXPECT_EQ(theApp.OpenImageDocument(cut.line("a0002.png")), nullptr) << "its save question cancelled";
    EXPECT_EQ(openPaths(), std::vector<QString>{cut.line("a0001.png").toQString()});
    // No drops the changes and lets the replacement go on; the first document is then gone from
    // the list, and its pointer is not used again.
    answers = {IDNO};
    ASSERT_NE(theApp.OpenImageDocument(cut.line("a0002.png")), nullptr);
    EXPECT_EQ(openPaths(), std::vector<QString>{cut.line("a0002.png").toQString()}) << "replaced after it opened";
}

TEST_F(Opening, CancellingAMultiOpenListsTheRestAndNoGoesOn)
{
    // Cancel is pressed during the first file, which still stays open; the question comes before
    // the second.
    CCelvaneApp::setMultiOpenHook([](const fos::wpath_class& path) {
        if (path.filename().toQString() == QStringLiteral("a0001.png"))
            pressCancel();
    });
    answers = {IDYES};
    theApp.OpenImageFiles(fiveLines());
    EXPECT_EQ(openPaths(), std::vector<QString>{cut.line("a0001.png").toQString()});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("中止しますか？"));
    const std::vector<QString> texts = errors.takeTexts();
    ASSERT_FALSE(texts.empty());
    for (const char* name : {"a0002.png", "a0003.png", "a0004.png", "a0005.png"})
        EXPECT_TRUE(texts.back().contains(cut.line(QString::fromLatin1(name)).toQString())) << name;

    theApp.CloseAllDocuments(false);
    asked.clear();
    // The hook is still set, so Cancel is pressed again. One question for five files shows that a
    // No clears the cancel instead of asking before each remaining file.
    answers = {IDNO};
    theApp.OpenImageFiles(fiveLines());
    EXPECT_EQ(openPaths().size(), 5u);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(Opening, TheThirdOfFiveFilesThrowingLeavesTheOthersOpen)
{
    // Thrown from inside the loop over the files, so it must be caught per file for the fourth and
    // fifth to open.
    CCelvaneApp::setMultiOpenHook([](const fos::wpath_class& path) {
        if (path.filename().toQString() == QStringLiteral("a0003.png"))
            throw std::runtime_error("the third file");
    });
    theApp.OpenImageFiles(fiveLines());
    EXPECT_EQ(openPaths().size(), 4u);
    EXPECT_EQ(theApp.FindOpenDocument(cut.line("a0003.png")), nullptr);
    EXPECT_NE(theApp.FindOpenDocument(cut.line("a0005.png")), nullptr) << "the loop went on";
    ASSERT_EQ(asked.size(), 1u) << "one error box";
    EXPECT_TRUE(asked[0].contains(QStringLiteral("the third file")));
    // The busy count must be back at zero even though an exception left the third file's open
    // early.
    EXPECT_EQ(theApp.busy, 0);
}

TEST_F(Opening, ARefusedUpgradeOpensNothing)
{
    const QString old = cut.dir().filePath(QStringLiteral("old"));
    QDir().mkpath(old);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The format is named because Qt would otherwise choose it by the suffix, and it knows none
    // for .tln.
    ASSERT_TRUE(image.save(old + QStringLiteral("/A0001.tln"), "BMP"));
    ASSERT_TRUE(image.save(old + QStringLiteral("/A0002.tln"), "BMP"));
    answers = {IDNO};
    theApp.OpenImageFiles(
        {fos::wpath_class(old + QStringLiteral("/A0001.tln")), fos::wpath_class(old + QStringLiteral("/A0002.tln"))});
    EXPECT_TRUE(openPaths().empty());
    // One question covers both files, and its No holds for the whole list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("ver 1.4.9.4")));
}
