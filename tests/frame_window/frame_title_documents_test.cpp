// The main window's title over real image documents in child frames: the
// active document's title (with its window number) leads unless its child
// is maximised, and follows the document's modified mark and activation.
#include "frame_window/frame_fixture.h"

#include "afx/doc/doc_manager.h"
#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "frame_window/frame_title.h"
#include "support/image_set_fixture.h"

namespace Kestrova::FrameTest {

namespace {

class FrameTitleDocuments : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        pendingRecovery_ = theApp.recoveryTimerId;
        theApp.recoveryTimerId = ~0ull;
        Property::frameSettings().titleText.set(QStringLiteral("Studio A"));
        theApp.AddImageTemplates();
    }
    void TearDown() override
    {
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        theApp.recoveryTimerId = pendingRecovery_;
        FrameFixture::TearDown();
    }
    TolmiDocument* open(const fos::wpath_class& path)
    {
        return dynamic_cast<TolmiDocument*>(theApp.OpenDocumentFile(path.toQString()));
    }
    // The title once the title timer has run.
    QString title()
    {
        clock.advance(3);
        return frame->widget()->windowTitle();
    }
    // The document part, then the cut pane's cut (opening a document of a
    // cut opens that cut) and the title text.
    QString expected(const QString& lead) const
    {
        QStringList parts;
        if (!lead.isEmpty())
            parts << lead;
        if (const CutPath& open = frame->d().currentCut; open.isValid())
            parts << open.dir().filename().toQString();
        if (const QString text = Property::frameSettings().titleText.get(); !text.isEmpty())
            parts << text;
        return parts.isEmpty() ? frame->GetTitle()
                               : parts.join(frameTitleSeparator) + QStringLiteral(" - ") + frame->GetTitle();
    }

    Kestrova::Test::CutFixture cut;
    Kestrova::Test::ErrorWatch errors;

private:
    unsigned long long pendingRecovery_ = 0;
};

} // namespace

TEST_F(FrameTitleDocuments, TheActiveDocumentLeadsUnlessItsChildIsMaximised)
{
    for (const bool tabs : {true, false}) {
        SCOPED_TRACE(tabs ? "tabs" : "windows");
        frame->SetViewMode(tabs, true);
        EXPECT_EQ(title(), expected({})) << "no document";
        Kestrova::Test::writeImage(cut.paint("a0001.png"), 1, 8, 8, 0xFFFFFFFFu);
        Kestrova::Test::writeImage(cut.other("b.png"), 3, 8, 8, 0xFFFFFFFFu);
        TolmiDocument* paint = open(cut.paint("a0001.png"));
        ASSERT_NE(paint, nullptr);
        const QString paintTitle = paint->GetTitle();
        EXPECT_EQ(title(), expected(paintTitle));

        paint->SetModifiedFlag(true);
        EXPECT_EQ(title(), expected(paintTitle + u'*')) << "the modified mark follows";
        paint->SetModifiedFlag(false);

        // A second window on the document: each frame has its number.
        frame->OnWindowNew();
        EXPECT_EQ(title(), expected(paintTitle + QStringLiteral(":2")));

        TolmiDocument* other = open(cut.other("b.png"));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(title(), expected(other->GetTitle())) << "the newly active document";

        if (!tabs) {
            frame->MDIMaximize(frame->MDIGetActive());
            const QString shown = title();
            EXPECT_TRUE(shown.startsWith(expected({})))
                << "a maximised child gives no document part: " << shown.toStdString();
            frame->MDIRestore(frame->MDIGetActive());
            EXPECT_EQ(title(), expected(other->GetTitle()));
        }
        theApp.CloseAllDocuments(false);
        EXPECT_EQ(title(), expected({})) << "all closed";
    }
}

// Without a title text nothing stands before the frame's title; closing
// the only document (File > Close, Ctrl+F4) takes its name out.
TEST_F(FrameTitleDocuments, TheOnlyDocumentClosedLeavesTheFrameTitle)
{
    Property::frameSettings().titleText.set(QString());
    Kestrova::Test::writeImage(cut.paint("a0001.png"), 1, 8, 8, 0xFFFFFFFFu);
    for (const bool tabs : {true, false}) {
        SCOPED_TRACE(tabs ? "tabs" : "windows");
        frame->SetViewMode(tabs, true);
        EXPECT_EQ(title(), expected({})) << "no document";
        TolmiDocument* paint = open(cut.paint("a0001.png"));
        ASSERT_NE(paint, nullptr);
        EXPECT_TRUE(frame->d().currentCut.isValid()) << "the document's cut opened";
        EXPECT_EQ(title(), expected(paint->GetTitle()));
        frame->OnCmdMsg(57602, CN_COMMAND, nullptr, nullptr);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(frame->MDIGetActive(), nullptr);
        EXPECT_EQ(title(), expected({})) << "closed";
    }
}

} // namespace Kestrova::FrameTest
