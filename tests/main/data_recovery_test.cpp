// Autosave copies, their names and the open-document list: copies stay in
// the autosave folder and are the user's alone, a document is copied again
// only after it changed, a failed copy is tried again, a damaged list is
// refused whole.
#include "main/data_recovery_handler.h"

#include "document_view/tolmidocument.h"
#include "main/celvane_app.h"

#include "afx/app/winapp.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Kestrova;

namespace {

// A document whose content is a change time and a text; its copy holds the
// text, and writing it may be made to fail.
class FakeDocument : public TolmiDocument {
public:
    // An empty path makes a never-saved document, which the handler lists by its title.
    explicit FakeDocument(const QString& path, const QString& title = QString())
    {
        m_strPathName = path;
        m_strTitle = title;
    }
    bool IsModified() override { return modified; }
    void SetModifiedFlag(bool value) override { modified = value; }
    // Returned by reference, so the value lives in the document and a test changes it by setting
    // changeTime.
    const std::int64_t& GetChangeTime() const override { return changeTime; }
    // The try is counted before either failure, so copies also includes tries that threw or
    // returned false. Empty content writes 0 bytes and counts as a failure too.
    bool SaveRecoveryCopy(const fos::wpath_class& path) override
    {
        ++copies;
        if (throwOnCopy)
            throw std::runtime_error("disk gone");
        if (failCopy)
            return false;
        QFile file(path.toQString());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content.toUtf8()) > 0;
    }
    // Only the path changes; the modified mark and change time stay, so a test sets those itself
    // to play a full save.
    void saveAs(const QString& path) { m_strPathName = path; }
    bool RestoreRecoveryCopy(const fos::wpath_class& path) override
    {
        QFile file(path.toQString());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        content = QString::fromUtf8(file.readAll());
        return true;
    }

    // A new document starts out modified, so its first autosave makes a copy without further
    // setup.
    bool modified = true;
    std::int64_t changeTime = 1;
    QString content = QStringLiteral("strokes");
    bool failCopy = false;
    bool throwOnCopy = false;
    int copies = 0;
};

// The order of the members matters: folder is built from dir, and dir, destroyed last, removes the
// folder with all that the handler left in it.
struct Fixture {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/AutoSave");
    DataRecoveryHandler handler{AFX_RESTART_MANAGER_SUPPORT_ALL, 600000};

    Fixture()
    {
        QDir().mkpath(folder);
        handler.SetAutosavePath(folder);
        // The list's path depends on the folder and this identifier. Being fixed, it lets a second
        // handler given the same two values find the list that the first one wrote.
        handler.SetRestartIdentifier(QStringLiteral("0A1B2C3D-4E5F-6a7b-8C9D-0E1F2A3B4C5D"));
    }
    // Hidden files are included so that a leftover with a leading dot would show up; subfolders
    // are not.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
};

// lstat looks at the entry itself and not at a link's target. A missing file gives 0, which cannot
// pass for 0600.
unsigned modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? unsigned(status.st_mode & 0777) : 0u;
}

} // namespace

TEST(AutosaveNames, EveryNameIsANewPrivateFileInTheFolder)
{
    Fixture f;
    const struct {
        const char* document;
        const char* suffix;
    } cases[] = {
        {"/cuts/c001/paint/a0001.png", ".png"},
        {"/cuts/c001/paint/a0001.png", ".png"}, // the same document again: another name
        {"../../escape.png", ".png"},
        {"a/b\\c:d.tga", ".tga"},
        {"Untitled", ""},
        {".hidden", ""},
    };
    QSet<QString> names;
    for (const auto& c : cases) {
        // Path parts and separators in the document's name must not steer the result:
        // "../../escape.png" still has to give a file directly in the folder, with only the suffix
        // taken over.
        const QString path = f.handler.GenerateAutosaveFileName(QString::fromUtf8(c.document));
        SCOPED_TRACE(c.document);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).absolutePath(), f.folder);
        // Every string ends with the empty one, so for "Untitled" and ".hidden" this check says
        // nothing; the folder, mode and uniqueness checks carry those rows.
        EXPECT_TRUE(path.endsWith(QString::fromLatin1(c.suffix)));
        // Read and write for the owner alone: the copy holds the user's picture.
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_TRUE(f.handler.IsAutosavedFile(path));
        names.insert(path);
    }
    // A set drops duplicates, so six names from six calls means that the document given twice got
    // two names.
    EXPECT_EQ(names.size(), qsizetype(std::size(cases)));
    // Asking for a name also creates the file, which keeps the name taken until the copy is
    // written.
    EXPECT_EQ(f.files().size(), qsizetype(std::size(cases)));

    // Without SetAutosavePath there is nowhere to put a copy, and the answer is an empty name.
    DataRecoveryHandler noFolder(AFX_RESTART_MANAGER_SUPPORT_ALL, 600000);
    EXPECT_TRUE(noFolder.GenerateAutosaveFileName(QStringLiteral("/a.png")).isEmpty());
}

TEST(AutosaveNames, OnlyCopiesInTheFolderAreDeleted)
{
    Fixture f;
    const QString outside = f.dir.path() + QStringLiteral("/mine.png");
    QFile(outside).open(QIODevice::WriteOnly);
    const QString link = f.folder + QStringLiteral("/link.png");
    // The link lies in the folder but leads to a file outside it, so a check of the path alone
    // would accept it.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()), 0);
    const QString sub = f.folder + QStringLiteral("/sub");
    QDir().mkpath(sub);
    // The last three are a path that leaves the folder through "..", a relative name and an empty
    // one. None of them may be resolved to something that is then deleted.
    for (const QString& refused :
         {outside, link, sub, f.folder + QStringLiteral("/../mine.png"), QStringLiteral("mine.png"), QString()})
        EXPECT_FALSE(f.handler.DeleteAutosavedFile(refused)) << refused.toStdString();
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFileInfo(sub).isDir());
    // A real copy is deleted, which shows that the refusals above come from the checks and not
    // from a delete that never works.
    const QString copy = f.handler.GenerateAutosaveFileName(QStringLiteral("/a.png"));
    EXPECT_TRUE(f.handler.DeleteAutosavedFile(copy));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(OpenDocumentList, ComesBackAsWritten)
{
    Fixture f;
    // The space, = and % would upset a list of key=value lines with percent escapes if they were
    // written as they stand.
    FakeDocument saved(QStringLiteral("/cuts/c 1/paint/a=1%.png"));
    FakeDocument untitled(QString(), QStringLiteral("Untitled1.png"));
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&saved));
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&untitled));
    // Once it is unmodified its copy is dropped, so the list written next has one document with a
    // copy and one without.
    untitled.modified = false;
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&untitled));
    ASSERT_TRUE(f.handler.SaveOpenDocumentList());
    EXPECT_EQ(modeOf(f.handler.GetOpenDocumentListPath()), 0600u);

    // Plays the next run of the program: it shares nothing with f.handler but the folder and the
    // identifier, so what it knows must come from the list file.
    DataRecoveryHandler next(AFX_RESTART_MANAGER_SUPPORT_ALL, 600000);
    next.SetAutosavePath(f.folder);
    next.SetRestartIdentifier(f.handler.GetRestartIdentifier());
    ASSERT_TRUE(next.ReadOpenDocumentList());
    EXPECT_EQ(next.AutosaveNameOf(saved.GetPathName()), f.handler.AutosaveNameOf(saved.GetPathName()));
    EXPECT_TRUE(next.IsAutosavedFile(next.AutosaveNameOf(saved.GetPathName())));
    EXPECT_TRUE(next.AutosaveNameOf(QStringLiteral("Untitled1.png")).isEmpty());

    // The identifier becomes part of a file name. One with path parts gives no list path at all,
    // and reading then fails instead of looking outside the folder.
    next.SetRestartIdentifier(QStringLiteral("../../etc"));
    EXPECT_TRUE(next.GetOpenDocumentListPath().isEmpty());
    EXPECT_FALSE(next.ReadOpenDocumentList());
}

TEST(OpenDocumentList, ADamagedListIsRefusedWhole)
{
    // Entries are numbered from 1 and percent-escaped, %2Fa.png being /a.png. Each text breaks one
    // rule, so a reader that drops a single check fails on the matching row.
    const char* lists[] = {
        "",
        "[Other]\ncount=0\n",
        "[OpenDocuments]\nname1=%2Fa.png\nautosave1=a.png\n",               // no count
        "[OpenDocuments]\nname1=%2Fa.png\ncount=2\nautosave1=a.png\n",      // an entry missing
        "[OpenDocuments]\nname1=%2Fa.png\nautosave1=..%2Fx.png\ncount=1\n", // outside the folder
        "[OpenDocuments]\nname1=%2Fa.png\nautosave1=..\ncount=1\n",
        "[OpenDocuments]\nname1=\nautosave1=a.png\ncount=1\n",                  // no name
        "[OpenDocuments]\nname1=%2Fa.png\nautosave1=a.png\ngarbage\ncount=1\n", // a line without key
    };
    for (const char* list : lists) {
        // A new handler for each text, so no entry from an earlier round can hide or cause a
        // result.
        Fixture f;
        QFile file(f.handler.GetOpenDocumentListPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(list);
        file.close();
        EXPECT_FALSE(f.handler.ReadOpenDocumentList()) << list;
        // In the "garbage" text the entry for /a.png is complete before the bad line is met; a
        // reader that stored entries as it went would still know it here.
        EXPECT_TRUE(f.handler.AutosaveNameOf(QStringLiteral("/a.png")).isEmpty()) << list;
    }
}

TEST(Autosave, CopiesOnlyChangedDocumentsAndKeepsTheModifiedMark)
{
    Fixture f;
    FakeDocument document(QStringLiteral("/cuts/c001/paint/a0001.png"));
    const QString name = document.GetPathName();
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    const QString first = f.handler.AutosaveNameOf(name);
    EXPECT_TRUE(f.handler.IsAutosavedFile(first));
    EXPECT_TRUE(document.modified) << "the document still asks to be saved";

    // Unchanged since the copy: nothing written.
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    // The change time is still 1, the value stored with the first copy, so the second pass
    // succeeds without calling SaveRecoveryCopy.
    EXPECT_EQ(document.copies, 1);
    EXPECT_EQ(f.handler.AutosaveNameOf(name), first);

    // Changed: a new copy under a new name, the previous one gone.
    document.changeTime = 2;
    // The new text alone would go unnoticed; it is the change time going from 1 to 2 that asks for
    // a copy.
    document.content = QStringLiteral("more strokes");
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    const QString second = f.handler.AutosaveNameOf(name);
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFile::exists(first));
    // One file in all: each new copy replaces the last, so the folder does not grow with every
    // autosave.
    EXPECT_EQ(f.files(), QStringList{QFileInfo(second).fileName()});

    // Saved by the user: the copy goes.
    document.modified = false;
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    EXPECT_TRUE(f.handler.AutosaveNameOf(name).isEmpty());
    EXPECT_TRUE(f.files().isEmpty());
    // The stored time has to go with the copy. If it stayed, a later change bearing the same time
    // would be taken as copied already.
    EXPECT_FALSE(f.handler.HasStoredChangeTime(&document));
}

TEST(Autosave, AFailedCopyKeepsThePreviousOneAndIsTriedAgain)
{
    Fixture f;
    FakeDocument document(QStringLiteral("/cuts/c001/paint/a0001.png"));
    const QString name = document.GetPathName();
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    const QString kept = f.handler.AutosaveNameOf(name);

    document.changeTime = 2;
    document.failCopy = true;
    EXPECT_FALSE(f.handler.AutosaveDocumentInfo(&document)) << "a failed copy is no success";
    // Until a new copy is complete the old one is the only picture to recover, so it may be let go
    // only after success.
    EXPECT_EQ(f.handler.AutosaveNameOf(name), kept);
    EXPECT_EQ(f.files(), QStringList{QFileInfo(kept).fileName()}) << "no empty file is left behind";

    document.failCopy = false;
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    // One copy, one failure, one retry. The failed pass must not store change time 2, or this pass
    // would see nothing new and leave copies at 2.
    EXPECT_EQ(document.copies, 3) << "the change that failed is copied at the next pass";
    EXPECT_NE(f.handler.AutosaveNameOf(name), kept);
    EXPECT_FALSE(QFile::exists(kept));
}

// A document made where a closed one lay (the allocator hands the same
// address on) is a document of its own: it takes neither the closed one's
// name nor its copy, and its copy is offered under its own name.
TEST(Autosave, ADocumentAtAClosedOnesAddressIsANewDocument)
{
    Fixture f;
    // The end of a document has to reach the handler under test, so theApp points to it for as
    // long as documents are made and destroyed here.
    CDataRecoveryHandler* savedHandler = std::exchange(theApp.m_pDataRecoveryHandler, &f.handler);
    // Building both documents in this buffer forces the shared address, which the heap would give
    // only by chance. Neither may be deleted; their destructors are called by hand.
    alignas(FakeDocument) unsigned char place[sizeof(FakeDocument)];
    const QString closedName = QStringLiteral("/cuts/c001/paint/a0001.png");
    const QString newName = QStringLiteral("/cuts/c001/paint/a0002.png");

    auto* closed = new (place) FakeDocument(closedName);
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(closed));
    ASSERT_TRUE(f.handler.IsAutosavedFile(f.handler.AutosaveNameOf(closedName)));
    // Closing alone must clear the entry and the file, with no further autosave pass.
    closed->~FakeDocument();
    EXPECT_FALSE(f.handler.ListsDocument(closedName));
    EXPECT_TRUE(f.files().isEmpty()) << "the closed document's copy went with it";

    auto* next = new (place) FakeDocument(newName);
    next->content = QStringLiteral("another picture");
    ASSERT_EQ(static_cast<void*>(next), static_cast<void*>(closed));
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(next));
    // Both documents start with change time 1. If the closed one's time were still held for this
    // address, the new one would look unchanged and copies would be 0.
    EXPECT_EQ(next->copies, 1) << "no change time of the closed document holds the copy back";
    EXPECT_FALSE(f.handler.ListsDocument(closedName));
    const QString copy = f.handler.AutosaveNameOf(newName);
    ASSERT_TRUE(f.handler.IsAutosavedFile(copy));
    // Reads the copy back through a second document, so the check is on the picture stored under
    // the new name and not just on a file being there.
    FakeDocument reader(newName);
    ASSERT_TRUE(reader.RestoreRecoveryCopy(fos::wpath_class(copy)));
    EXPECT_EQ(reader.content, QStringLiteral("another picture"));
    // Ended before theApp gets its old handler back, so that its entry is cleared from f.handler.
    next->~FakeDocument();
    theApp.m_pDataRecoveryHandler = savedHandler;
}

// Saved under another path, the document is listed under that path alone:
// the old file is never offered the other file's picture.
TEST(Autosave, ADocumentSavedUnderAnotherPathLeavesTheOldEntry)
{
    Fixture f;
    const QString oldName = QStringLiteral("/cuts/c001/paint/a0001.png");
    const QString newName = QStringLiteral("/cuts/c002/paint/a0001.png");
    FakeDocument document(oldName);
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    ASSERT_TRUE(f.handler.IsAutosavedFile(f.handler.AutosaveNameOf(oldName)));

    document.saveAs(newName);
    // Saving under a new path clears the modified mark, so the first pass drops the old copy; the
    // change that follows is then copied under the new path only.
    document.modified = false;
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    document.changeTime = 2;
    document.modified = true;
    ASSERT_TRUE(f.handler.AutosaveDocumentInfo(&document));
    EXPECT_FALSE(f.handler.ListsDocument(oldName));
    const QString copy = f.handler.AutosaveNameOf(newName);
    EXPECT_TRUE(f.handler.IsAutosavedFile(copy));
    // A single file shows that the copy made under the old path was deleted and not just left out
    // of the list.
    EXPECT_EQ(f.files(), QStringList{QFileInfo(copy).fileName()});
}

TEST(Autosave, NothingWithoutAutosaveSupportOrForOtherDocuments)
{
    Fixture f;
    // The folder is set and the document is modified, so the missing autosave support is the only
    // reason left for the refusal.
    DataRecoveryHandler restartOnly(AFX_RESTART_MANAGER_SUPPORT_RESTART, 600000);
    restartOnly.SetAutosavePath(f.folder);
    FakeDocument document(QStringLiteral("/a.png"));
    EXPECT_FALSE(restartOnly.AutosaveDocumentInfo(&document));
    EXPECT_FALSE(f.handler.AutosaveDocumentInfo(nullptr));
    // A plain CDocument is not a TolmiDocument and has no SaveRecoveryCopy to call.
    CDocument plain;
    EXPECT_FALSE(f.handler.AutosaveDocumentInfo(&plain));
    EXPECT_TRUE(f.files().isEmpty());
}

// The recovery runs when the session ends or a signal stops the program,
// often with nobody at the screen: a step that throws is logged, shows no
// box that would hold the steps after it, and the next steps still run.
TEST(Recovery, AStepThatThrowsShowsNoBoxAndTheNextStepsRun)
{
    Fixture f;
    auto* manager = new CDocManager;
    auto* docTemplate = new CMultiDocTemplate(272, RUNTIME_CLASS(CDocument), nullptr, nullptr);
    // From here the template belongs to the manager, so only the manager is deleted at the end.
    manager->AddDocTemplate(docTemplate);
    CDocManager* savedManager = std::exchange(theApp.m_pDocManager, manager);
    CDataRecoveryHandler* savedHandler = std::exchange(theApp.m_pDataRecoveryHandler, &f.handler);
    const bool savedTried = theApp.recoveryHandlerTried;
    int boxes = 0;
    const AfxMessageBoxHook savedHook = AfxSetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        ++boxes;
        return IDOK;
    });
    {
        // The template keeps a pointer to this local document, so the inner block ends it while
        // the template, the manager and the handler are still in place.
        FakeDocument document(QStringLiteral("/cuts/c001/paint/a0001.png"));
        document.throwOnCopy = true;
        docTemplate->AddDocument(&document);

        EXPECT_FALSE(theApp.ApplicationRecoveryCallback()) << "a failed step is no success";
        EXPECT_EQ(boxes, 0);
        // The count goes up before the throw, so 1 shows that the failing step did run and was not
        // tried twice.
        EXPECT_EQ(document.copies, 1);
        EXPECT_TRUE(QFile::exists(f.handler.GetOpenDocumentListPath()))
            << "the open-document list, the step after the failed one, was written";
    }
    AfxSetMessageBoxHook(savedHook);
    // The callback changes the state of the one theApp that all tests share; it is set back so
    // that a later recovery starts afresh.
    theApp.recoveryRunning = false;
    theApp.recoveryHandlerTried = savedTried;
    theApp.m_pDataRecoveryHandler = savedHandler;
    delete std::exchange(theApp.m_pDocManager, savedManager);
}

// A restart reopens what the list names. A list written while no document
// was open (the run ended before the next autosave after one was opened)
// names nothing: nothing failed, so no failure is reported. A list whose
// documents all fail to open is a failed reopening.
TEST(Recovery, TheRestartFailsOnlyWhenNamedDocumentsDidNotReopen)
{
    const struct {
        const char* what;
        QStringList listed;
        bool answer;
    } cases[] = {
        {"an empty list", {}, true},
        {"a never-saved document no template takes", {QStringLiteral("Untitled1.none")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        std::vector<std::unique_ptr<FakeDocument>> documents;
        for (const QString& name : c.listed) {
            // An empty path with a title gives a never-saved document, which has no file to reopen
            // from.
            documents.push_back(std::make_unique<FakeDocument>(QString(), name));
            // Unmodified, so it is listed without a copy: there is nothing to restore either.
            documents.back()->modified = false;
            ASSERT_TRUE(f.handler.AutosaveDocumentInfo(documents.back().get()));
        }
        ASSERT_TRUE(f.handler.SaveOpenDocumentList());
        // The list is written before the documents go, so it still names them after they are
        // closed, as after a run that ended.
        documents.clear();

        // No template: nothing named can be opened again.
        CDocManager* savedManager = std::exchange(theApp.m_pDocManager, new CDocManager);
        CDataRecoveryHandler* savedHandler = std::exchange(theApp.m_pDataRecoveryHandler, &f.handler);
        const bool savedTried = std::exchange(theApp.recoveryHandlerTried, true);
        // With no name listed there is nothing to fail and the answer is true; with one listed and
        // none reopened it is false.
        EXPECT_EQ(theApp.RestartInstance(), c.answer);
        theApp.recoveryHandlerTried = savedTried;
        theApp.m_pDataRecoveryHandler = savedHandler;
        delete std::exchange(theApp.m_pDocManager, savedManager);
    }
}

// Every open document is listed at an autosave, changed or not: a saved
// picture is reopened from its file after an abnormal end.
TEST(OpenDocumentList, TheIdleSaveListsUnchangedDocumentsToo)
{
    Fixture f;
    auto* manager = new CDocManager;
    auto* docTemplate = new CMultiDocTemplate(272, RUNTIME_CLASS(CDocument), nullptr, nullptr);
    manager->AddDocTemplate(docTemplate);
    CDocManager* savedManager = std::exchange(theApp.m_pDocManager, manager);
    {
        FakeDocument saved(QStringLiteral("/cuts/c001/paint/a0001.png"));
        saved.modified = false;
        // The idle save finds its documents through the templates of theApp's manager, so the
        // document must be added to one.
        docTemplate->AddDocument(&saved);
        // Asks for the save that ProcessIdleSave then carries out, so it has to come first.
        f.handler.SetSaveDocumentInfoOnIdle(true);
        ASSERT_TRUE(f.handler.ProcessIdleSave());

        DataRecoveryHandler next(AFX_RESTART_MANAGER_SUPPORT_ALL, 600000);
        next.SetAutosavePath(f.folder);
        next.SetRestartIdentifier(f.handler.GetRestartIdentifier());
        // Reading with a second handler proves that the idle save wrote the list to disk and did
        // not just note the document in memory.
        ASSERT_TRUE(next.ReadOpenDocumentList());
        EXPECT_TRUE(next.ListsDocument(saved.GetPathName()));
        EXPECT_TRUE(next.AutosaveNameOf(saved.GetPathName()).isEmpty()) << "an unchanged picture needs no copy";
    }
    delete std::exchange(theApp.m_pDocManager, savedManager);
}

TEST(RestartIdentifier, HasTheMixedCaseForm)
{
    const QString id = CCelvaneApp::NewRestartIdentifier();
    // The third group is lower case and the others upper case, as in
    // 0A1B2C3D-4E5F-6a7b-8C9D-0E1F2A3B4C5D, so a wholly upper-case or lower-case form would
    // normally fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_NE(id, CCelvaneApp::NewRestartIdentifier());
}
