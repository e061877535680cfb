// Documents, views and templates: the template choice by confidence over
// five templates (a tie, an open file, a failed open), frame titles with
// ":n", the save questions answered through the box hook, DoSave's replace
// flag, exact path identity, and the recent-file list through the profile
// and in place of its menu item.
#include "afx/app/winapp.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/recent_file_list.h"
#include "afx/file/archive.h"
#include "afx/frame/frame_wnd.h"
#include "afx/obj/exception.h"
#include "afx/wnd/menu.h"
#include "os/text/file_name.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Goes up and down only in CountedFrame's constructor and destructor and is never reset, so the
// tests compare it with a value they read beforehand, not with zero.
int liveFrames = 0;

// A document whose file holds one text; "broken" files fail to load.
struct TextDocument : CDocument {
    DECLARE_DYNCREATE(TextDocument)
public:
    // Tests assign this directly, which marks nothing as changed: they must call SetModifiedFlag
    // themselves before a save question can come up.
    QString text;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << text;
        } else {
            ar >> text;
            // The check comes after the text is read, so the document already holds "broken" when
            // the exception leaves. It is the exception, not the text, that makes the open fail.
            if (text == QStringLiteral("broken"))
                AfxThrowArchiveException(CArchiveException::badIndex, GetPathName());
        }
    }
};
IMPLEMENT_DYNCREATE(TextDocument, CDocument)

// A document whose save fails; with swapIn, after something else took its
// file's name: the file the save made replaced by a link to swapIn.
struct FailingDocument : CDocument {
    // Empty means no swap: the save then just fails and leaves the name as it was.
    QString swapIn;
    void Serialize(CArchive& ar) override
    {
        // Taken from the file behind the archive, so that the link below goes to the very name
        // being written.
        const QString path = ar.GetFile()->GetFilePath();
        // The name must be freed first, because QFile::link does not replace an existing file. The
        // file already open behind the archive stays usable after the unlink; only its name is
        // gone.
        if (!swapIn.isEmpty()) {
            ::unlink(QFile::encodeName(path).constData());
            // The first argument is what the link points to, the second the link's own name.
            QFile::link(swapIn, path);
        }
        AfxThrowArchiveException(CArchiveException::genericException, path);
    }
};

struct TextView : CView {
    DECLARE_DYNCREATE(TextView)
public:
    int updates = 0;
    // Starts at a value that is neither the 0 of a view's initial update nor the 42 a test sends,
    // so each of the three states can be told apart.
    LPARAM lastHint = -1;
    void OnUpdate(CView*, LPARAM hint, CObject*) override { ++updates, lastHint = hint; }
};
IMPLEMENT_DYNCREATE(TextView, CView)

struct OtherView : TextView {
    // Adds nothing to TextView but a runtime class of its own, by which a template that shows it
    // differs from the others.
    DECLARE_DYNCREATE(OtherView)
};
IMPLEMENT_DYNCREATE(OtherView, TextView)

struct CountedFrame : CFrameWnd {
    DECLARE_DYNCREATE(CountedFrame)
public:
    CountedFrame() { ++liveFrames; }
    ~CountedFrame() override { --liveFrames; }
};
IMPLEMENT_DYNCREATE(CountedFrame, CFrameWnd)

// A template that answers like the program's: the view class a rule picks
// for the path is native, an open file is already open, the rest foreign.
struct RuleTemplate : CMultiDocTemplate {
    using CMultiDocTemplate::CMultiDocTemplate;
    // Null leaves the confidence to the base class. Being a plain function pointer, it takes only
    // lambdas without captures.
    const CRuntimeClass* (*rule)(const QString&) = nullptr;
    Confidence MatchDocType(const QString& path, CDocument*& match) override
    {
        // Asked first even when a rule is set, because this call looks for an open document and
        // fills match. A file already open must win over whatever the rule says.
        const Confidence base = CMultiDocTemplate::MatchDocType(path, match);
        if (base == yesAlreadyOpen || !rule)
            return base;
        // Compares the class pointers themselves, so OtherView does not count as TextView although
        // it derives from it. The extension no longer matters here: with a rule that answers
        // TextView, "b.c" is foreign to the .c template.
        return rule(path) == GetViewClass() ? yesAttemptNative : yesAttemptForeign;
    }
};

struct TestApp : CWinApp {};

// Writes through a CArchive just as TextDocument::Serialize does, so the documents can load the
// result. Returns the path so that a call can stand as the argument of an open.
QString writeText(const QString& path, const QString& text)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << text;
    // Closed while the file is still open, so that what the archive has buffered reaches it before
    // the caller opens the path again.
    ar.Close();
    return path;
}

// Reads what is on the disk, past the document, so a test can tell a saved text from one only held
// in memory.
QString readText(const QString& path)
{
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    QString text;
    ar >> text;
    return text;
}

class Documents : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        // The hook reads answer each time a box comes up, so a test can change its reply between
        // two questions. The hook found here is put back in TearDown.
        previousHook = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text.toStdString());
            return answer;
        });
    }
    void TearDown() override
    {
        // Documents close while the fixture's hook is still in place, so a box raised by closing
        // lands in boxes and gets an answer instead of reaching the earlier hook.
        app.CloseAllDocuments(false);
        AfxSetMessageBoxHook(previousHook);
        // The tests' name hooks capture their own locals by reference, so none may stay behind for
        // the next test.
        AfxSetFileNameHook(nullptr);
    }
    // Five templates with filter extensions .a .. .e, in added order.
    std::vector<RuleTemplate*> addFiveTemplates(const CRuntimeClass* (*rule)(const QString&) = nullptr)
    {
        std::vector<RuleTemplate*> templates;
        for (char c = 'a'; c <= 'e'; ++c) {
            // Only the third template, index 2, shows OtherView. The tests with a rule rely on
            // that index.
            auto* t = new RuleTemplate(0, RUNTIME_CLASS(TextDocument), RUNTIME_CLASS(CountedFrame),
                                       c == 'c' ? RUNTIME_CLASS(OtherView) : RUNTIME_CLASS(TextView));
            // The fields are parted by newlines. The first arg replaces each %1 and the second %2,
            // so 'a' gives an empty field, "DocA", "DocA", "Doc A files" and ".a". A new
            // document's title "DocA1" and its suggested name "DocA1.a" come from these.
            t->m_strDocStrings = QStringLiteral("\nDoc%1\nDoc%1\nDoc %1 files\n.%2\n").arg(QChar(c).toUpper()).arg(c);
            t->rule = rule;
            app.AddDocTemplate(t);
            templates.push_back(t);
        }
        return templates;
    }
    // The default text only has to be something other than "broken", which would make the load
    // fail.
    QString file(const QString& name, const QString& text = QStringLiteral("x"))
    {
        return writeText(dir.filePath(name), text);
    }

    TestApp app;
    // Members go in reverse order, so the folder is deleted before app is destroyed; TearDown has
    // closed the documents by then.
    QTemporaryDir dir;
    std::vector<std::string> boxes;
    // Cancel unless a test says otherwise.
    int answer = IDCANCEL;
    AfxMessageBoxHook previousHook;
};

TEST_F(Documents, TheBestConfidenceWinsTheFirstOnATieAndAnOpenFileIsActivated)
{
    const auto templates = addFiveTemplates();
    const struct {
        const char* name;
        int expectedTemplate;
    } cases[] = {
        {"one.c", 2},   // native by extension
        {"two.E", 4},   // extensions ignore ASCII case
        {"three.x", 0}, // foreign everywhere: the first template
        {"four", 0},
    };
    // The documents stay open from one round to the next, which gives the count of four below.
    for (const auto& c : cases) {
        CDocument* doc = app.OpenDocumentFile(file(QString::fromLatin1(c.name)));
        ASSERT_NE(doc, nullptr) << c.name;
        EXPECT_EQ(doc->GetDocTemplate(), templates[std::size_t(c.expectedTemplate)]) << c.name;
    }
    EXPECT_EQ(app.GetOpenDocumentCount(), 4);

    // An open file answers 5 from its template and is not opened twice.
    CDocument* match = nullptr;
    EXPECT_EQ(templates[2]->MatchDocType(dir.filePath(QStringLiteral("one.c")), match), CDocTemplate::yesAlreadyOpen);
    ASSERT_NE(match, nullptr);
    // Each template looks only among its own documents: the file is open in template 2, so
    // template 1 calls it foreign. match comes in still set from the call before, and must go out
    // null.
    EXPECT_EQ(templates[1]->MatchDocType(dir.filePath(QStringLiteral("one.c")), match),
              CDocTemplate::yesAttemptForeign);
    EXPECT_EQ(match, nullptr);
    // Spelled with "./" on purpose: the open file has to be found by its full path, not by the
    // string given.
    CDocument* again = app.OpenDocumentFile(dir.filePath(QStringLiteral("./one.c")));
    EXPECT_EQ(again->GetPathName(), AfxFullPath(dir.filePath(QStringLiteral("one.c"))));
    EXPECT_EQ(app.GetOpenDocumentCount(), 4);
    POSITION pos = again->GetFirstViewPosition();
    CFrameWnd* frame = again->GetNextView(pos)->GetParentFrame();
    EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(Documents, TheTemplateOfTheChosenViewClassOpensTheFile)
{
    // The rule picks OtherView for ".line" files, TextView otherwise: the
    // third template (OtherView) alone is native for them; the first of the
    // TextView templates wins the rest.
    const auto templates = addFiveTemplates([](const QString& path) -> const CRuntimeClass* {
        return path.endsWith(QStringLiteral(".line")) ? RUNTIME_CLASS(OtherView) : RUNTIME_CLASS(TextView);
    });
    EXPECT_EQ(app.OpenDocumentFile(file(QStringLiteral("a.line")))->GetDocTemplate(), templates[2]);
    // By extension this file would go to the third template. The rule makes it foreign there and
    // native to the other four, of which the first wins.
    EXPECT_EQ(app.OpenDocumentFile(file(QStringLiteral("b.c")))->GetDocTemplate(), templates[0]);
}

TEST_F(Documents, AFailedOpenDestroysFrameAndDocumentAndSaysSo)
{
    addFiveTemplates();
    const int framesBefore = liveFrames;
    // Two ways to fail: this file opens but its load throws, while the next one does not exist.
    // Each must show exactly one box.
    EXPECT_EQ(app.OpenDocumentFile(file(QStringLiteral("bad.a"), QStringLiteral("broken"))), nullptr);
    EXPECT_EQ(app.OpenDocumentFile(dir.filePath(QStringLiteral("missing.a"))), nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(liveFrames, framesBefore);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("bad.a"), std::string::npos);
}

TEST_F(Documents, NamesThatDifferOnlyInCaseAreTwoDocuments)
{
    addFiveTemplates();
    // Needs a file system that tells case apart. No template has .png, so both files go to the
    // first one, and only their paths can keep them from being taken for one document.
    CDocument* upper = app.OpenDocumentFile(file(QStringLiteral("A.png")));
    CDocument* lower = app.OpenDocumentFile(file(QStringLiteral("a.png")));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(upper, lower);
    EXPECT_FALSE(AfxComparePath(dir.filePath(QStringLiteral("A.png")), dir.filePath(QStringLiteral("a.png"))));
    // Folder x is never made, so the ".." has to be resolved from the text of the path.
    EXPECT_TRUE(AfxComparePath(dir.filePath(QStringLiteral("x/../A.png")), dir.filePath(QStringLiteral("A.png"))));
}

TEST_F(Documents, FramesOfOneDocumentAreNumberedAndViewsUpdatedWithTheHint)
{
    const auto templates = addFiveTemplates();
    CDocument* doc = app.OpenDocumentFile(file(QStringLiteral("t.a")));
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    CView* firstView = doc->GetNextView(pos);
    CFrameWnd* first = firstView->GetParentFrame();
    // Gives the part after the dash. The title is put together again only when the frame counts
    // are updated, hence the next call.
    first->SetTitle(QStringLiteral("App"));
    doc->UpdateFrameCounts();
    EXPECT_EQ(first->widget()->windowTitle(), QStringLiteral("t.a - App"));

    CFrameWnd* second = templates[0]->CreateNewFrame(doc, first);
    ASSERT_NE(second, nullptr);
    templates[0]->InitialUpdateFrame(second, doc);
    EXPECT_EQ(first->widget()->windowTitle(), QStringLiteral("t.a:1 - App"));
    // No title was set on the second frame, so it has no " - App" part.
    EXPECT_EQ(second->widget()->windowTitle(), QStringLiteral("t.a:2"));

    doc->UpdateAllViews(firstView, 42);
    auto* secondView = static_cast<TextView*>(second->GetActiveView());
    EXPECT_EQ(secondView->lastHint, 42);
    // The 0 comes from the initial update when the file was opened; 42 here would mean the sender
    // had been told of its own change.
    EXPECT_EQ(static_cast<TextView*>(firstView)->lastHint, 0) << "the sender is left out";

    // With one frame left the number has to go from its title as well, not just stay at ":1".
    second->DestroyWindow();
    EXPECT_EQ(first->widget()->windowTitle(), QStringLiteral("t.a - App"));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1) << "the document lives while a view shows it";
}

TEST_F(Documents, SaveQuestionsAndDoSave)
{
    addFiveTemplates();
    auto* doc = static_cast<TextDocument*>(app.OpenDocumentFile(file(QStringLiteral("s.a"), QStringLiteral("old"))));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->text, QStringLiteral("old"));
    EXPECT_TRUE(doc->SaveModified()) << "an unmodified document asks nothing";
    EXPECT_TRUE(boxes.empty());

    doc->text = QStringLiteral("new");
    doc->SetModifiedFlag();
    answer = IDCANCEL;
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("s.a"), std::string::npos);
    // No lets the caller go on but neither writes the file nor clears the modified flag, which is
    // why the same document asks again for the Yes below.
    answer = IDNO;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(readText(doc->GetPathName()), QStringLiteral("old"));
    answer = IDYES;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(readText(doc->GetPathName()), QStringLiteral("new"));
    EXPECT_FALSE(doc->IsModified());

    // Without replace the document keeps its path.
    const QString copy = dir.filePath(QStringLiteral("copy.a"));
    EXPECT_TRUE(doc->DoSave(copy, false));
    EXPECT_EQ(doc->GetPathName(), AfxFullPath(dir.filePath(QStringLiteral("s.a"))));
    EXPECT_EQ(readText(copy), QStringLiteral("new"));
    EXPECT_TRUE(doc->DoSave(copy, true));
    EXPECT_EQ(doc->GetPathName(), AfxFullPath(copy));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("copy.a"));

    // A new document asks for a name; cancelling keeps it modified.
    app.OnFileNew();
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    // The new document belongs to the first template and is the last in its list.
    CDocument* untitled = app.m_pDocManager->templates().front()->documents().back();
    EXPECT_EQ(untitled->GetTitle(), QStringLiteral("DocA1"));
    untitled->SetModifiedFlag();
    QString suggested;
    // The comma expression notes the suggested name and then returns an empty string, which stands
    // for a cancelled choice. The answer is still IDYES from above, so SaveModified gets as far as
    // asking for the name.
    AfxSetFileNameHook([&](const QString& name, CDocTemplate*) { return suggested = name, QString(); });
    EXPECT_FALSE(untitled->SaveModified());
    EXPECT_EQ(suggested, QStringLiteral("DocA1.a"));
    EXPECT_TRUE(untitled->IsModified());
    const QString named = dir.filePath(QStringLiteral("named.a"));
    AfxSetFileNameHook([&](const QString&, CDocTemplate*) { return named; });
    EXPECT_TRUE(untitled->SaveModified());
    EXPECT_EQ(untitled->GetPathName(), AfxFullPath(named));
}

TEST_F(Documents, ClosingTheLastFrameAsksAndCancelKeepsEverything)
{
    addFiveTemplates();
    CDocument* doc = app.OpenDocumentFile(file(QStringLiteral("c.a")));
    doc->SetModifiedFlag();
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame();
    answer = IDCANCEL;
    frame->OnClose();
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    EXPECT_TRUE(frame->IsWindowVisible());
    answer = IDNO;
    // Read after the cancelled close, which must have left the frame alive. Once the next OnClose
    // returns, doc and frame are gone and neither pointer may be used.
    const int frames = liveFrames;
    frame->OnClose();
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(liveFrames, frames - 1);
}

TEST_F(Documents, RecentFilesMoveToTheFrontAndRoundTripThroughTheProfile)
{
    // The list is kept in the app's profile, so this must be set before WriteList and ReadList; it
    // also keeps the test's entries inside its temporary folder.
    app.m_pszProfileName = dir.filePath(QStringLiteral("Celvane.ini"));
    CRecentFileList list(0, QStringLiteral("Recent File List"), QStringLiteral("File%d"), 3);
    // With three places, the first four names leave 4, 3, 2 and push 1 out. Adding 2 again moves
    // it to the front without a second entry: 2, 4, 3.
    for (const char* name : {"1.a", "2.a", "3.a", "4.a", "2.a"})
        list.Add(dir.filePath(QString::fromLatin1(name)));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[0], dir.filePath(QStringLiteral("2.a")));
    EXPECT_EQ(list[1], dir.filePath(QStringLiteral("4.a")));
    EXPECT_EQ(list[2], dir.filePath(QStringLiteral("3.a")));
    // Takes out 4: 3 moves up and the last place becomes empty. The empty place must survive the
    // round trip below too.
    list.Remove(1);
    EXPECT_EQ(list[1], dir.filePath(QStringLiteral("3.a")));
    EXPECT_TRUE(list[2].isEmpty());
    list.WriteList();

    CRecentFileList back(0, QStringLiteral("Recent File List"), QStringLiteral("File%d"), 3);
    back.ReadList();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back[i], list[i]) << i;
}

TEST_F(Documents, TheRecentListFillsTheMenuInPlaceOfItsItem)
{
    struct Owner : CWnd {
        bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
        {
            // The app is asked only when the window itself does not handle the command, so the
            // recent-file entries can be updated by the app through this owner.
            return CWnd::OnCmdMsg(id, code, extra, info) || AfxGetApp()->OnCmdMsg(id, code, extra, info);
        }
    } owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    // Set before the settings are loaded, since loading reads the list from this profile.
    app.m_pszProfileName = dir.filePath(QStringLiteral("Celvane.ini"));
    app.LoadStdProfileSettings(4);
    CMenu menu;
    menu.AppendMenu(MF_STRING, 57600, QStringLiteral("&New"));
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, QStringLiteral("Recent File"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 57665, QStringLiteral("E&xit"));

    menu.updateItems(&owner);
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_FALSE(menu.actionAt(1)->isEnabled()) << "an empty list shows its item disabled";

    // Added first, so it ends up second in the menu, behind b.a.
    app.AddToRecentFileList(dir.filePath(QStringLiteral("x&y.a")));
    app.AddToRecentFileList(dir.filePath(QStringLiteral("b.a")));
    menu.updateItems(&owner);
    ASSERT_EQ(menu.GetMenuItemCount(), 5u);
    EXPECT_EQ(menu.GetMenuItemID(1), ID_FILE_MRU_FILE1);
    EXPECT_EQ(menu.GetMenuItemID(2), ID_FILE_MRU_FILE1 + 1);
    EXPECT_TRUE(menu.actionAt(1)->text().startsWith(QStringLiteral("&1 ")));
    // A single "&" in a menu text marks the shortcut letter, so one that belongs to the file name
    // has to be doubled.
    EXPECT_TRUE(menu.actionAt(2)->text().endsWith(QStringLiteral("x&&y.a")));
    EXPECT_TRUE(menu.actionAt(1)->isEnabled());
    EXPECT_TRUE(menu.actionAt(2)->isEnabled());
    // Two entries now stand where one item was, so Exit moves from position 3 to 4.
    EXPECT_EQ(menu.GetMenuItemID(4), 57665u);

    // A second pass puts the same entries back in the same place.
    menu.updateItems(&owner);
    EXPECT_EQ(menu.GetMenuItemCount(), 5u);
    // The separator, whose ID is 0, still follows the two entries directly.
    EXPECT_EQ(menu.GetMenuItemID(3), 0u);
    owner.DestroyWindow();
}

} // namespace

// A name that is no UTF-8 (a byte kept as its escape) names the same file
// after the full path is made, whether the file exists or not.
TEST_F(Documents, AFullPathKeepsTheBytesOfANameThatIsNoUtf8)
{
    using Kestrova::OS::Text::decodeFileName;
    using Kestrova::OS::Text::encodeFileName;
    const QByteArray folder = encodeFileName(dir.path());
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the "a"
    // of "a.png" would become part of \xfe.
    const QByteArray existing = folder + "/\xff\xfe"
                                         "a.png";
    // Made with the raw bytes through the system call, so the name on the disk does not depend on
    // the conversion under test.
    const int fd = ::open(existing.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct Case {
        QByteArray given, expected;
    };
    const Case cases[] = {
        {existing, existing},
        {folder + "/./\xff\xfe"
                  "a.png",
         existing},
        {folder + "/x/../\x83\x7e.png", folder + "/\x83\x7e.png"}, // missing: made clean
        {folder + "/\xe7\x94\xbb\xff/", folder + "/\xe7\x94\xbb\xff"},
    };
    for (const Case& c : cases) {
        const QString full = AfxFullPath(decodeFileName(c.given));
        // Compared as bytes after encoding back, so a byte lost on the way shows. The message
        // prints hex because the names are not readable text.
        EXPECT_EQ(encodeFileName(full), c.expected) << c.given.toHex().toStdString();
    }
    EXPECT_TRUE(AfxComparePath(decodeFileName(existing), decodeFileName(folder + "/./\xff\xfe"
                                                                                 "a.png")));
    // The names differ in one invalid byte only, \xfe against \xfd. Were such bytes turned into
    // one replacement character, the two files would compare equal.
    EXPECT_FALSE(AfxComparePath(decodeFileName(existing), decodeFileName(folder + "/\xff\xfd"
                                                                                  "a.png")));
}

// A failed first save removes the file it made, and only a regular file
// there: a link that took the name stays, and so does the file it names.
TEST_F(Documents, AFailedFirstSaveRemovesOnlyTheFileItMade)
{
    const QString outside = writeText(dir.filePath(QStringLiteral("outside.a")), QStringLiteral("the user's"));
    const QString named = dir.filePath(QStringLiteral("new.a"));
    // Both rounds save to the same name, so the first must leave nothing there for the second to
    // start clean.
    AfxSetFileNameHook([&](const QString&, CDocTemplate*) { return named; });
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "a link took the name" : "the file the save made");
        FailingDocument doc;
        if (swapped)
            doc.swapIn = outside;
        // The empty path makes DoSave ask the hook for a name, as a first save does.
        EXPECT_FALSE(doc.DoSave(QString()));
        // Looks at the name itself without following a link: no link in the first round, the
        // swapped one still there in the second.
        EXPECT_EQ(QFileInfo(named).isSymLink(), swapped);
        // Says something only in the first round. In the second the link stays and exists follows
        // it to the outside file, so the check is switched off by swapped.
        EXPECT_FALSE(QFileInfo::exists(named) && !swapped) << "the file the save made stays";
        EXPECT_EQ(readText(outside), QStringLiteral("the user's"));
    }
}
