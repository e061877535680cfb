// The autosave over real image documents on the main frame: a document that
// closes leaves the recovery handler at once, with its copy, so that a
// document opened after it neither inherits its entry nor loses its own
// copy to the closed one's clean-up; once recovery began, a close keeps
// the copy for the next start.
#include "frame_window/frame_fixture.h"

#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "main/data_recovery_handler.h"
#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/view.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

struct AutosaveTestView : CView {
    DECLARE_DYNCREATE(AutosaveTestView)
public:
    QWidget* CreateViewWidget(QWidget* parent) override { return new QLabel(parent); }
};
IMPLEMENT_DYNCREATE(AutosaveTestView, CView)

constexpr std::uint32_t white = 0xFFFFFFFFu;

class Autosave : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        auto* t = new MultiDocTemplate(272, RUNTIME_CLASS(LineDocument), RUNTIME_CLASS(CChildFrame),
                                       RUNTIME_CLASS(AutosaveTestView));
        t->m_strDocStrings = QStringLiteral("\nLine\nLine\nLine (*.png)\n.png\n");
        theApp.AddDocTemplate(t);
        for (const char* name : {"a0001.png", "a0002.png"})
            writeImage(cut.line(QString::fromLatin1(name)), 0, 8, 8, white);
        handler.SetAutosavePath(folder.path());
        handler.SetRestartIdentifier(QStringLiteral("0A1B2C3D-4E5F-6a7b-8C9D-0E1F2A3B4C5D"));
        savedHandler = std::exchange(theApp.m_pDataRecoveryHandler, &handler);
    }
    void TearDown() override
    {
        theApp.recoveryRunning = false;
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        theApp.m_pDataRecoveryHandler = savedHandler;
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    TolmiDocument* open(const char* name)
    {
        return dynamic_cast<TolmiDocument*>(
            theApp.CWinApp::OpenDocumentFile(cut.line(QString::fromLatin1(name)).toQString()));
    }
    static void modify(TolmiDocument& document)
    {
        ++document.currentSet().changeTime;
        document.SetModifiedFlag(true);
    }
    // The idle pass the autosave timer asks for.
    void autosave()
    {
        handler.SetSaveDocumentInfoOnIdle(true);
        ASSERT_TRUE(handler.ProcessIdleSave());
    }
    QString name(const char* file) const { return cut.line(QString::fromLatin1(file)).toQString(); }
    bool hasCopy(const char* file) const { return handler.IsAutosavedFile(handler.AutosaveNameOf(name(file))); }

    CutFixture cut;
    QTemporaryDir folder;
    DataRecoveryHandler handler{AFX_RESTART_MANAGER_SUPPORT_ALL, 600000};
    CDataRecoveryHandler* savedHandler = nullptr;
};

} // namespace

// Every case copies a0001.png, closes it, perhaps opens a document after it
// and changes that one, then runs the next pass.
TEST_F(Autosave, AClosedDocumentLeavesTheHandlerWhenItCloses)
{
    const struct {
        const char* what;
        const char* openedAfter; // nullptr: none
        bool recovering;
        bool closedListed; // a0001.png with a copy after the next pass
        bool afterCopied;  // the document opened after it has its own copy
    } cases[] = {
        {"closed", nullptr, false, false, false},
        {"closed, reopened and edited", "a0001.png", false, true, true},
        {"closed, another file opened and edited", "a0002.png", false, false, true},
        {"closed by the exit after recovery", nullptr, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TolmiDocument* first = open("a0001.png");
        ASSERT_NE(first, nullptr);
        modify(*first);
        autosave();
        const QString firstCopy = handler.AutosaveNameOf(name("a0001.png"));
        ASSERT_TRUE(handler.IsAutosavedFile(firstCopy));

        theApp.recoveryRunning = c.recovering;
        first->OnCloseDocument();
        EXPECT_EQ(QFile::exists(firstCopy), c.recovering) << "the copy goes with the close, not at the next pass";
        EXPECT_EQ(handler.ListsDocument(name("a0001.png")), c.recovering);

        TolmiDocument* after = c.openedAfter ? open(c.openedAfter) : nullptr;
        if (c.openedAfter) {
            ASSERT_NE(after, nullptr);
            modify(*after);
        }
        autosave();
        EXPECT_EQ(hasCopy("a0001.png"), c.closedListed);
        if (c.openedAfter) {
            EXPECT_EQ(hasCopy(c.openedAfter), c.afterCopied);
            EXPECT_TRUE(handler.HasStoredChangeTime(after));
        }

        // The list the next start reads says the same.
        DataRecoveryHandler next(AFX_RESTART_MANAGER_SUPPORT_ALL, 600000);
        next.SetAutosavePath(folder.path());
        next.SetRestartIdentifier(handler.GetRestartIdentifier());
        ASSERT_TRUE(next.ReadOpenDocumentList());
        EXPECT_EQ(next.IsAutosavedFile(next.AutosaveNameOf(name("a0001.png"))), c.closedListed);

        theApp.recoveryRunning = false;
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        autosave();
        handler.RemoveAutosavedFilesAndList();
    }
}
