// The line add (32963) on the real main frame with image views over a
// fixture cut, the dialog answered through its colour chooser and a timed
// OK, the questions through the message-box hook: the transfer from the
// line view and from the paint view, the colour cases, the line image's
// selection kept, the silent ends, a second start ignored, paths compared
// exactly, and the single-view switch as 33000 leaves it.
#include "frame_window/frame_fixture.h"

#include "common/ui/ready_dialogs.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/paintview.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"
#include "undo/undomanager.h"

#include "afx/dlg/controls.h"
#include "afx/draw/rgn.h"
#include "afx/frame/mdi.h"
#include "main/open_view_kinds.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace Kestrova::FrameTest {
namespace {

using Kestrova::Test::CutFixture;
using Kestrova::Test::ErrorWatch;
using Kestrova::Test::ImageViewTemplates;
using Kestrova::Test::pumpEvents;

// The sides differ, so a mix-up of x and y shows. The new lines cover 17 pixels, 12 in column 10
// and 5 in column 3, and cross the old paint at (3, 0) to (3, 4) and at (10, 9).
constexpr int w = 20, h = 12;
constexpr std::uint32_t linePixel = 0xFF000000u; // black: alpha 255
constexpr std::uint32_t blue = 0xFF0000FFu;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t yellow = 0xFFFFFF00u;
// The same colours in the type the dialog and the settings take. The packed values above are what
// the pixel checks compare with, so the two sets must stay in step.
constexpr SIMD::Bgr24u blueColour = SIMD::Bgr24u::fromRgb(0, 0, 255);
constexpr SIMD::Bgr24u greenColour = SIMD::Bgr24u::fromRgb(0, 255, 0);
constexpr SIMD::Bgr24u yellowColour = SIMD::Bgr24u::fromRgb(255, 255, 0);
constexpr SIMD::Bgr24u whiteColour = SIMD::Bgr24u::fromRgb(255, 255, 255);

// The new lines: column 10 and the top of column 3.
bool onNewLine(int x, int y) { return x == 10 || (x == 3 && y <= 4); }

// The old paint: blue lines in column 3 and row 9 over unpainted white.
std::uint32_t oldPaint(int x, int y) { return x == 3 || y == 9 ? blue : 0u; }

// Callers pass view mode 0 for line files and 1 for paint files. The pixel rule is a plain
// function pointer, so only lambdas without captures fit.
void writePicture(const fos::wpath_class& path, std::int32_t viewMode, std::uint32_t (*pixel)(int x, int y))
{
    ViewBitmap bitmap;
    Kestrova::Test::makeImage(bitmap, w, h, 0u, viewMode);
    const auto& source = bitmap.image.source();
    // The row offset is counted in bytes and added before the cast to 32-bit pixels, so a stride
    // wider than 20 pixels still lands on the row's start.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x] =
                pixel(x, y);
    SaveBitmap(&bitmap, path, 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
}

std::uint32_t pixelOf(D2DViewBitmap& set, int x, int y)
{
    std::uint32_t value = 0;
    set.image.GetPixelInMask(value, SIMD::Point(x, y), -1);
    return value;
}

// gtest builds a new fixture for each test, so the counters and answers start from the defaults
// below. The hooks capture this and read the fields when they are called, so a test can change a
// colour or an answer after SetUp.
class LineAdd : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(900, 600);
        templates = std::make_unique<ImageViewTemplates>();
        // undoEnabled and the paint colour are global and outlive the fixture. Both are remembered
        // here and put back in TearDown. Undo has to be on for the step counts the tests check.
        undoWas = undoEnabled;
        undoEnabled = true;
        paintWas = Property::theProp.toolOptions.paint.get();
        // The dialog's title tells the two choosers apart: the line title gives lineColour, any
        // other title gives eraseColour.
        LineAddDlg::setColorChooser([this](SIMD::Bgr24u, const QString& title) -> std::optional<SIMD::Bgr24u> {
            return title == QStringLiteral("線の色") ? lineColour : eraseColour;
        });
        writePicture(cut.line(QStringLiteral("a0001.png")), 0,
                     [](int x, int y) { return onNewLine(x, y) ? linePixel : 0u; });
        writePicture(cut.paint(QStringLiteral("a0001.png")), 1, oldPaint);
        // The low four bits of the type hold the button set. MB_YESNO with a question icon is
        // 0x24, the mask leaves 4, and the test's answer is returned; other boxes get IDOK.
        boxAnswer = [this](const QString& text, unsigned type) {
            asked.push_back(text);
            return (type & 0xF) == MB_YESNO ? answer : IDOK;
        };
    }
    void TearDown() override
    {
        // The timer and the chooser both hold this fixture, so they go before the state they use.
        dialogPoll.reset();
        LineAddDlg::setColorChooser(nullptr);
        Property::theProp.toolOptions.paint.set(paintWas);
        undoEnabled = undoWas;
        // theApp is shared between tests. A test that stopped halfway could leave it busy or with
        // modified documents, which would carry over into the next one.
        theApp.busy = 0;
        theApp.ClearModifiedFlags();
        templates.reset();
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        FrameFixture::TearDown();
    }
    TolmiView* open(const fos::wpath_class& path)
    {
        TolmiView* view = ImageViewTemplates::viewOf(theApp.OpenImageDocument(path));
        pumpEvents();
        return view;
    }
    // Answers every LineAddDlg that shows: both colours chosen, then OK
    // (or Cancel); during runs while the dialog is up.
    void answerDialogs(bool ok, std::function<void()> during = {})
    {
        // Has to be running before the command, because a modal dialog blocks its caller in an
        // event loop of its own and the timer ticks inside that loop. A later call replaces the
        // timer and with it the choice of OK or Cancel.
        dialogPoll = std::make_unique<QTimer>();
        QObject::connect(dialogPoll.get(), &QTimer::timeout, [this, ok, during] {
            // Another kind of modal window fails the cast and is left alone.
            auto* dialog = dynamic_cast<LineAddDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
            if (!dialog || dialog == answered)
                return;
            // Noted before anything else is done with the dialog, since the steps below may run
            // events and let the timer tick again on the same one.
            answered = dialog;
            ++dialogs;
            if (during)
                during();
            // The clicks go through the chooser hook, so the colours come from the fixture's
            // fields. The closing command comes last, once both are set.
            dialog->item<CButton>(LineAddDlg::IDC_LINE_COLOR)->button()->click();
            dialog->item<CButton>(LineAddDlg::IDC_ERASE_COLOR)->button()->click();
            dialog->deliver(WM_COMMAND, ok ? IDOK : IDCANCEL, 0, nullptr);
        });
        dialogPoll->start(5);
    }
    // The single-view switch, its question answered yes.
    void command33000() { frame->OnCmdMsg(33000, CN_COMMAND, nullptr, nullptr); }
    // Call answerDialogs first, or a dialog that opens here waits for an answer nobody gives.
    void lineAdd()
    {
        frame->OnCmdMsg(32963, CN_COMMAND, nullptr, nullptr);
        pumpEvents(20);
    }
    // Looked up anew on each call; null means the paint image is not open, which several tests use
    // as their check.
    TolmiDocument* openPaint() const { return theApp.FindOpenDocument(cut.paint(QStringLiteral("a0001.png"))); }
    TolmiDocument* activeDocument() const
    {
        CMDIChildWndEx* child = frame->MDIGetActive();
        return child ? dynamic_cast<TolmiDocument*>(child->GetActiveDocument()) : nullptr;
    }
    // The paint image's pixels against the rule expected(x, y, old pixel).
    void expectPaint(std::uint32_t (*expected)(int x, int y, std::uint32_t p))
    {
        // The old pixel comes from oldPaint and not from a file, so the image must have started as
        // SetUp wrote it. A failed ASSERT here leaves only this helper, and the test goes on.
        TolmiDocument* paint = openPaint();
        ASSERT_NE(paint, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(pixelOf(paint->currentSet(), x, y), expected(x, y, oldPaint(x, y))) << x << ", " << y;
    }

    CutFixture cut;
    ErrorWatch errors;
    std::unique_ptr<ImageViewTemplates> templates;
    std::unique_ptr<QTimer> dialogPoll;
    // Only compared, never followed. A new dialog may get the address of a closed one, so a test
    // sets this to null before it expects another dialog.
    const LineAddDlg* answered = nullptr;
    int dialogs = 0;
    SIMD::Bgr24u lineColour = blueColour;
    SIMD::Bgr24u eraseColour = greenColour;
    std::vector<QString> asked;
    int answer = IDYES;
    bool undoWas = true;
    SIMD::Bgr24u paintWas;
};

} // namespace

TEST_F(LineAdd, FromTheLineViewTheLinesReachThePaintImageInOneStepForEveryColourCase)
{
    struct Case {
        const char* what;
        SIMD::Bgr24u line, erase;
        std::uint32_t (*expected)(int x, int y, std::uint32_t p);
    };
    // Three pixels tell the cases apart: (10, 9) new line over old paint, (3, 7) old paint only,
    // (0, 0) empty. The first case gives blue, green, 0; the second blue, blue, 0. With a white
    // line or a white erase colour the result is yellow, blue, 0: the old paint stays, even where
    // green was chosen for erasing.
    const Case cases[] = {
        {"line blue, erase green", blueColour, greenColour,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue
                                                    : p == blue     ? green
                                                                    : p; }},
        {"erase equal to line: only the lines", blueColour, blueColour,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue : p; }},
        {"white line: the paint colour", whiteColour, greenColour,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? yellow : p; }},
        {"white erase: the paint colour", blueColour, whiteColour,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? yellow : p; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Yellow is not among the chosen colours, so a yellow pixel can only have come from this
        // setting.
        Property::theProp.toolOptions.paint.set(yellowColour);
        lineColour = c.line;
        eraseColour = c.erase;
        TolmiView* line = open(cut.line(QStringLiteral("a0001.png")));
        ASSERT_NE(line, nullptr);
        // The reference points into the open line document, so the selection is checked before the
        // documents are closed at the end of the pass.
        D2DViewBitmap& lineSet = line->GetPrivate()->currentSet();
        // The line image's own selection comes back and does not limit the
        // transfer.
        ASSERT_TRUE(lineSet.image.SelectRect(SIMD::Rect(15, 1, 17, 3), RegionReplace));
        answerDialogs(true);
        lineAdd();
        EXPECT_EQ(dialogs, 1);
        ASSERT_NE(openPaint(), nullptr) << "the paint image is opened";
        EXPECT_EQ(activeDocument(), openPaint()) << "and active";
        expectPaint(c.expected);
        EXPECT_EQ(openPaint()->currentSet().undo.stepCount(), 1);
        // The rectangle selected above includes its last row, while a region box ends one past it:
        // rows 1 to 3 give bottom 4.
        CRgn kept;
        ASSERT_TRUE(lineSet.image.GetSelectionRegion(kept, false));
        RECT box{};
        kept.GetRgnBox(&box);
        EXPECT_EQ(box.left, 15);
        EXPECT_EQ(box.bottom, 4);
        EXPECT_TRUE(errors.takeIds().empty());
        EXPECT_EQ(theApp.busy, 0);
        // The next case computes its expected picture from oldPaint again, so this result is
        // dropped and the files are opened afresh.
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        pumpEvents();
        answered = nullptr;
        dialogs = 0;
    }
}

TEST_F(LineAdd, FromThePaintViewTheLineImageOpensFirstAndThePaintImageEndsActive)
{
    TolmiView* paint = open(cut.paint(QStringLiteral("a0001.png")));
    ASSERT_NE(paint, nullptr);
    answerDialogs(true);
    lineAdd();
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(theApp.FindOpenDocument(cut.line(QStringLiteral("a0001.png"))), nullptr) << "opened by 32962";
    EXPECT_EQ(activeDocument(), openPaint());
    expectPaint([](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue : p == blue ? green : p; });
    EXPECT_TRUE(errors.takeIds().empty());
    grab(QStringLiteral("line-add-from-paint-view"));
}

TEST_F(LineAdd, TheSilentEnds)
{
    // Cancelled: nothing is opened or changed.
    ASSERT_NE(open(cut.line(QStringLiteral("a0001.png"))), nullptr);
    // The dialog counter runs on through the three parts: 1 after the cancel, 2 after the image
    // without lines, and still 2 after the missing paint file.
    answerDialogs(false);
    lineAdd();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(openPaint(), nullptr);

    // A line image without lines: no region, the paint image not opened.
    writePicture(cut.line(QStringLiteral("a0002.png")), 0, [](int, int) { return 0u; });
    // The paint file does exist here, so a paint image that stays closed is due to the empty line
    // image alone.
    writePicture(cut.paint(QStringLiteral("a0002.png")), 1, oldPaint);
    ASSERT_NE(open(cut.line(QStringLiteral("a0002.png"))), nullptr);
    answered = nullptr;
    answerDialogs(true);
    lineAdd();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(theApp.FindOpenDocument(cut.paint(QStringLiteral("a0002.png"))), nullptr);

    // No paint file: the body ends before anything is asked or opened.
    writePicture(cut.line(QStringLiteral("a0003.png")), 0,
                 [](int x, int y) { return onNewLine(x, y) ? linePixel : 0u; });
    ASSERT_NE(open(cut.line(QStringLiteral("a0003.png"))), nullptr);
    answered = nullptr;
    // Called directly and not through the frame, so the transfer itself has to stop. The timer
    // still runs and would count a dialog if one came up.
    theApp.RunLineTransfer();
    pumpEvents(20);
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(fos::exists(cut.paint(QStringLiteral("a0003.png"))));
    EXPECT_TRUE(errors.takeIds().empty());
}

TEST_F(LineAdd, ASecondStartWhileItRunsIsIgnored)
{
    ASSERT_NE(open(cut.line(QStringLiteral("a0001.png"))), nullptr);
    // The second start comes from the timer tick, while the first run waits in its dialog. A
    // second dialog would have another address and be counted, and a second transfer would show in
    // the undo steps.
    answerDialogs(true, [] { theApp.RunLineTransfer(); });
    lineAdd();
    EXPECT_EQ(dialogs, 1) << "the second start showed no dialog";
    ASSERT_NE(openPaint(), nullptr);
    EXPECT_EQ(openPaint()->currentSet().undo.stepCount(), 1);
}

TEST_F(LineAdd, PathsDifferingInCaseAreTwoFiles)
{
    // The active document's file and the cel's line file differ only in
    // the extension's case: the lines come from the cel's line file, not
    // from the all-black other one.
    ASSERT_NE(open(cut.line(QStringLiteral("a0001.png"))), nullptr);
    // Needs a file system that keeps the two names apart. Had the lines come from this file, all
    // 240 pixels would be blue.
    writePicture(cut.line(QStringLiteral("a0001.PNG")), 0, [](int, int) { return linePixel; });
    ASSERT_NE(open(cut.line(QStringLiteral("a0001.PNG"))), nullptr);
    ASSERT_EQ(activeDocument(), theApp.FindOpenDocument(cut.line(QStringLiteral("a0001.PNG"))));
    answerDialogs(true);
    lineAdd();
    EXPECT_EQ(dialogs, 1);
    expectPaint([](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue : p == blue ? green : p; });
}

TEST_F(LineAdd, AfterTheSingleViewSwitchAModifiedImageIsSavedFirstAndNoSelectionIsKept)
{
    command33000();
    ASSERT_TRUE(Property::frameSettings().sdiMode.get());
    TolmiView* line = open(cut.line(QStringLiteral("a0001.png")));
    ASSERT_NE(line, nullptr);
    auto* document = dynamic_cast<TolmiDocument*>(ViewKinds::asView(line)->GetDocument());
    ASSERT_NE(document, nullptr);
    // Marks the document as changed without touching a pixel, so the file saved later still holds
    // the same lines.
    ++document->currentSet().changeTime;
    document->SetModifiedFlag(true);

    // No to the save question: nothing happens.
    asked.clear();
    answer = IDNO;
    answerDialogs(true);
    lineAdd();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("SDI"))) << asked[0].toStdString();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(openPaint(), nullptr);

    // Yes: saved, then the transfer; the paint image replaces the line image.
    answer = IDYES;
    // The timer from the refused run is still active, and it answered no dialog then, so nothing
    // needs resetting. This run closes the line image, so document must not be used after it.
    lineAdd();
    EXPECT_EQ(dialogs, 1);
    ASSERT_NE(openPaint(), nullptr);
    EXPECT_EQ(theApp.FindOpenDocument(cut.line(QStringLiteral("a0001.png"))), nullptr) << "single view";
    expectPaint([](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue : p == blue ? green : p; });

    // The paint view's run keeps no selection aside in single-view mode.
    auto* paint = dynamic_cast<PaintView*>(ImageViewTemplates::viewOf(openPaint()));
    ASSERT_NE(paint, nullptr);
    D2DViewBitmap& set = openPaint()->currentSet();
    ASSERT_TRUE(set.image.SelectRect(SIMD::Rect(15, 1, 17, 3), RegionReplace));
    CRgn region;
    // The region covers the four pixels (0, 0) to (1, 1), away from the selection in columns 15 to
    // 17. A selection put back afterwards would make the check below fail.
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 2, 2));
    paint->TransferLines(region, blueColour, blueColour);
    EXPECT_FALSE(HasValidSelection(set.image));
    EXPECT_TRUE(errors.takeIds().empty());
}

} // namespace Kestrova::FrameTest
