// The road of an image through the program: a line image of a cut named on
// the command line and its paint image chosen in File > Open open in their
// views, a PNG outside any cut as a reference image; they zoom and scroll,
// an edit is saved with File > Save. The frame with the images is grabbed
// to PNG.
#include "frame_window/frame_fixture.h"

#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/lineview.h"
#include "document_view/paintview.h"
#include "document_view/spoitview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "main/command_line_info.h"
#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"

#include <QEventLoop>
#include <QImage>
#include <QTimer>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

class Road : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(900, 640);
        theApp.AddImageTemplates();
        previousDialog = Dialog::setFileDialogHook([this](const Dialog::FileRequest&) {
            return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{chosen, 0});
        });
        writeImage(cut.line("a0001.png"), 0, 800, 600, 0xFFFFFFFFu);
        writeImage(cut.paint("a0001.png"), 1, 800, 600, 0xFFFFFFFFu);
        writeImage(cut.other("ref.png"), 3, 320, 240, 0xFF3080C0u);
    }
    void TearDown() override
    {
        Dialog::setFileDialogHook(previousDialog);
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    static void pump(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    CutFixture cut;
    QStringList chosen;
    Dialog::FileDialogHook previousDialog;
};

} // namespace

TEST_F(Road, CommandLineAndFileOpenShowImagesInTheirViewsThatZoomScrollAndSave)
{
    // The command line: a path starting with "/".
    CommandLineInfo command;
    command.parseArguments({cut.line("a0001.png").toQString()});
    ASSERT_TRUE(theApp.ProcessShellCommand(command));
    TolmiView* line = theApp.FindOpenImageView(cut.line("a0001.png"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsKindOf(RUNTIME_CLASS(LineView)));

    // File > Open: the paint image, then a picture outside any cut.
    chosen = {cut.paint("a0001.png").toQString()};
    frame->OnCmdMsg(57601, CN_COMMAND, nullptr, nullptr);
    chosen = {cut.other("ref.png").toQString()};
    frame->OnCmdMsg(57601, CN_COMMAND, nullptr, nullptr);
    TolmiView* paint = theApp.FindOpenImageView(cut.paint("a0001.png"));
    TolmiView* reference = theApp.FindOpenImageView(cut.other("ref.png"));
    ASSERT_TRUE(paint && reference);
    EXPECT_TRUE(paint->IsKindOf(RUNTIME_CLASS(PaintView)));
    EXPECT_TRUE(reference->IsKindOf(RUNTIME_CLASS(SpoitView)));
    EXPECT_EQ(theApp.GetActivePaintView(false), nullptr) << "the reference image is the active one";
    EXPECT_EQ(Property::theProp.preferredDecoderVendor, nullptr) << "only while the command runs";
    pump(50);

    // Zoom and scroll the paint image's view.
    D2DView* engine = paint->GetPrivate();
    ASSERT_NE(engine, nullptr);
    const float before = engine->scaledData.scale;
    engine->ZoomIn();
    engine->ZoomIn();
    EXPECT_GT(engine->scaledData.scale, before);
    ASSERT_TRUE(engine->scrollBars[1].visible) << "zoomed in, the image is taller than the view";
    const SIMD::PointF position = engine->scaledData.scrollPos;
    engine->OnVScroll(5 /* dragged */, 100);
    EXPECT_NE(engine->scaledData.scrollPos.y(), position.y());

    // An edit of the paint image, saved with File > Save.
    TolmiDocument* paintDocument = theApp.FindOpenDocument(cut.paint("a0001.png"));
    ASSERT_NE(paintDocument, nullptr);
    D2DViewBitmap& set = paintDocument->currentSet();
    const QByteArray saved = fileBytes(cut.paint("a0001.png"));
    set.InitUndo();
    set.image.FillRects({SIMD::Rect(10, 10, 60, 40)}, 0xFFFF0000u);
    set.AddUndo(SIMD::Rect(10, 10, 60, 40));
    paintDocument->SetModifiedFlag(set.IsModified());
    auto* paintFrame = dynamic_cast<CMDIChildWndEx*>(paint->GetParentFrame());
    ASSERT_NE(paintFrame, nullptr);
    paintFrame->MDIActivate();
    pump(20);
    ASSERT_EQ(frame->MDIGetActive(), paintFrame);
    frame->OnCmdMsg(57603, CN_COMMAND, nullptr, nullptr);
    EXPECT_NE(fileBytes(cut.paint("a0001.png")), saved) << "the file holds the edit";
    EXPECT_FALSE(set.IsModified());

    const QString grabbed = grab(QStringLiteral("road-three-images"));
    EXPECT_FALSE(QImage(grabbed).isNull());
}
