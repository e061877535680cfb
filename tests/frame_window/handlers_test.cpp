// The frame's handlers: timers while routing, the empty background's hint,
// the file messages, and the clipboard.
#include "frame_fixture.h"

#include "lib/image/view_bitmap.h"
#include "os/clipboard/clipboard.h"

#include "afx/res/resources.h"

#include <QClipboard>
#include <QMimeData>

namespace Kestrova::FrameTest {
namespace {

class Handlers : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        // The forced refusal and the region held by theApp belong to the process, not to this
        // fixture's frame. They are undone here and not in the test bodies, because a failed
        // ASSERT leaves a body early and the next test would inherit them.
        OS::Clipboard::setRefusedForTests(OS::Clipboard::Failure::None);
        theApp.ClearClipboardRegion();
        FrameFixture::TearDown();
    }
};

TEST_F(Handlers, TimersAreDroppedWhileACommandRoutes)
{
    frame->StartTitleTimer();
    ASSERT_NE(frame->d().titleTimer, 0u);
    // The flag is a static of MainFrame, so it stays set until it is cleared below. The clock
    // moves 10 while it is set and only 3 afterwards: a tick falls due in the first stretch and is
    // discarded, and the timer keeps running, so a later tick can still end it.
    MainFrame::routingCommand = true;
    clock.advance(10);
    EXPECT_NE(frame->d().titleTimer, 0u) << "the title timer's tick was dropped";
    MainFrame::routingCommand = false;
    clock.advance(3);
    EXPECT_EQ(frame->d().titleTimer, 0u);
}

TEST_F(Handlers, TheHintPutsTheFirstStartTextAboveTheShortcuts)
{
    // Two commands with keys and texts (each text up to its line feed, a
    // final "。" dropped, inner ones as line breaks), one without a text.
    const std::vector<Resources::Accelerator> table = {
        {33385, QKeySequence(QStringLiteral("Ctrl+B"))},
        {33383, QKeySequence(QStringLiteral("Ctrl+A"))},
        {40123, QKeySequence(QStringLiteral("Ctrl+Q"))},
    };
    // The table lists Ctrl+B before Ctrl+A, yet the expected lines start with Ctrl+A, so the hint
    // orders its entries and does not keep the table's order. Command 40123 leaves no line at all,
    // not even its key.
    const QString first = MainFrame::BuildEmptyBackgroundHint(true, &table);
    const QString later = MainFrame::BuildEmptyBackgroundHint(false, &table);
    const QString lines = AfxLoadString(5766) + QStringLiteral("\n\n") +
                          QStringLiteral("Ctrl+A : すべて削除し、何も登録されていない状態に戻します\n\n") +
                          QStringLiteral("Ctrl+B : 現在のパレットに、他のパレット・ファイルを読み込み追加します\n\n");
    EXPECT_EQ(later, lines);
    EXPECT_EQ(first, AfxLoadString(5767) + QStringLiteral("\n\n\n") + lines);
    // Without a table even the heading 5766 is left out, so the caller gets an empty string and
    // not a heading over nothing.
    EXPECT_TRUE(MainFrame::BuildEmptyBackgroundHint(false, nullptr).isEmpty());
}

TEST_F(Handlers, FileMessagesAnswerOneWithOrWithoutPaths)
{
    for (UINT message : {WM_RELEASE_FILE, WM_FILE_CHANGED, WM_FILE_DISCARDED, WM_FILE_RENAMED}) {
        // The payload is moved into the message, so each round makes a new one. Its second path is
        // empty, and the next send has no payload at all: the handlers must accept both and still
        // answer 1.
        EXPECT_EQ(frame->SendMessage(message, 0, 0, std::make_unique<PathsPayload>(u"/tmp/a.png", u"")), 1);
        EXPECT_EQ(frame->SendMessage(message, 0, 0), 1);
    }
    for (UINT message : {WM_IMPORT_JOB_DONE, WM_BUILD_JOB_DONE, WM_EXPORT_JOB_DONE, WM_PICKED_COLOR,
                         WM_BACKGROUND_COLOR, WM_UNDO_SETTINGS_CHANGED})
        EXPECT_EQ(frame->SendMessage(message, 0, 0), 1) << message;
}

TEST_F(Handlers, TextWinsOverAnImage)
{
    auto* data = new QMimeData;
    data->setText(QStringLiteral("clip"));
    data->setImageData(QImage(4, 3, QImage::Format_ARGB32));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    frame->OnClipboardUpdate();
    EXPECT_EQ(frame->d().clipText, QStringLiteral("clip"));
    EXPECT_EQ(frame->d().clipboardInfo, OS::Clipboard::ImageInfo{});
    QImage image(5, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    frame->OnClipboardUpdate();
    EXPECT_TRUE(frame->d().clipText.isEmpty());
    // Format_RGB32 stores 32 bits a pixel but its top byte carries no alpha, so the image counts
    // as 24 bits deep.
    EXPECT_EQ(frame->d().clipboardInfo, (OS::Clipboard::ImageInfo{5, 2, 24})) << "another program's opaque image";
}

// A 6 x 4 image of one colour with a 2 x 2 selection at (1, 1).
void selectedImage(ViewBitmap& image, std::int32_t viewMode, std::uint32_t pixel)
{
    // Columns and rows 1 to 2 end up selected, 4 of the 24 pixels. The ASSERT below returns from
    // this helper only, and the calling test carries on after it.
    ImgOption option;
    option.viewMode = viewMode;
    option.fillImage = true;
    option.fillValue = pixel;
    image.Create(6, 4, &option);
    ASSERT_TRUE(image.SelectRect(SIMD::Rect(1, 1, 2, 2), RegionReplace));
}

// The clipboard image keeps the size of the whole source, so the selection's position survives the
// copy: 4 pixels hold the colour and the other 20 read back as 0.
TEST_F(Handlers, ACopiedSelectionIsFullSizeWithZerosOutside)
{
    ViewBitmap image;
    selectedImage(image, 3, 0xFF336699u);
    frame->CopyImageToClipboard(image);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(theApp.clipboardRegion, nullptr) << "the selection region went to the application";
    ViewBitmap back;
    ASSERT_TRUE(frame->GetClipboardImage(back, 3));
    const auto& pixels = back.image.source();
    ASSERT_EQ(pixels.width(), 6);
    ASSERT_EQ(pixels.height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(pixels.row(y)[x], inside ? 0xFF336699u : 0u) << x << "," << y;
        }
}

TEST_F(Handlers, AFailedCopyKeepsThePreviousRegion)
{
    CRgn previous;
    previous.CreateRectRgn(0, 0, 1, 1);
    // Detach gives up the handle, otherwise the destructor of the CRgn would delete the region
    // that theApp holds by then.
    const HRGN kept = previous.Detach();
    theApp.SetClipboardRegion(kept);
    for (auto failure : {OS::Clipboard::Failure::Open, OS::Clipboard::Failure::SetData}) {
        // Cleared in each round, so that the count of 1 below belongs to this failure alone.
        boxes.clear();
        OS::Clipboard::setRefusedForTests(failure);
        ViewBitmap image;
        selectedImage(image, 3, 0xFF336699u);
        frame->CopyImageToClipboard(image);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains(OS::Clipboard::failureText(failure))) << boxes[0].toStdString();
        // The region describes the image already on the clipboard. It may be replaced only once
        // the new image is there, so after either failure the very same handle must remain.
        EXPECT_EQ(theApp.clipboardRegion, kept);
    }
}

TEST_F(Handlers, CopiesRoundTripAtTheViewModeDepth)
{
    struct Case {
        std::int32_t viewMode;
        std::uint32_t pixel;
        int bits;
        std::uint32_t readBack; // as a view mode 3 load sees it
    };
    // Worked values: alpha 0x40 is 64, and 255 - 64 = 191 = 0xBF, the light gray of the second
    // case. In the last case each channel is scaled by 128 / 255, so 0x20, 0x40 and 0x60 come back
    // as 0x10, 0x20 and 0x30.
    const Case cases[] = {
        {0, 0xFF000000u, 8, 0xFF000000u},  // gray 255 - alpha: ink is black
        {0, 0x40000000u, 8, 0xFFBFBFBFu},  // and light ink light gray
        {1, 0xFF204060u, 24, 0xFF204060u}, // opaque colour
        {3, 0x80204060u, 32, 0x80102030u}, // colour with alpha, read back premultiplied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMode);
        ViewBitmap image;
        selectedImage(image, c.viewMode, c.pixel);
        frame->CopyImageToClipboard(image);
        // The recorded depth changes only when the frame handles a clipboard update, so the
        // handler is called before the check. No events are pumped here.
        frame->OnClipboardUpdate();
        EXPECT_EQ(frame->d().clipboardInfo, (OS::Clipboard::ImageInfo{6, 4, c.bits}));
        ViewBitmap back;
        ASSERT_TRUE(frame->GetClipboardImage(back, 3));
        EXPECT_EQ(back.image.source().row(1)[1], c.readBack);
    }
}

TEST_F(Handlers, ClearingResetsThePasteStateEvenWhenItFails)
{
    ViewBitmap image;
    selectedImage(image, 3, 0xFF336699u);
    frame->CopyImageToClipboard(image);
    frame->OnClipboardUpdate();
    // Makes sure there is a recorded image to lose, otherwise the comparison with an empty
    // ImageInfo below would prove nothing.
    ASSERT_NE(frame->d().clipboardInfo.width, 0);
    OS::Clipboard::setRefusedForTests(OS::Clipboard::Failure::Empty);
    frame->ClearClipboard();
    // The refusal is reported once, but it does not stop the reset: the image values and the
    // region are dropped as they are after a successful clear.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(frame->d().clipboardInfo, OS::Clipboard::ImageInfo{});
    EXPECT_EQ(theApp.clipboardRegion, nullptr);
}

TEST_F(Handlers, AnImageThatDoesNotDecodePastesNothing)
{
    auto* data = new QMimeData;
    // The 8 bytes of the PNG signature, 7 of text and the literal's closing zero make the 16. The
    // data looks like a PNG at its start but has no image behind it, so the load must fail and
    // leave the target without a bitmap.
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    QGuiApplication::clipboard()->setMimeData(data);
    ViewBitmap back;
    EXPECT_FALSE(frame->GetClipboardImage(back, 3));
    EXPECT_FALSE(back.HasBitmap());
}

} // namespace
} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

// Here OnClipboardUpdate is not called by the test: the change has to reach the frame through the
// event loop, which proves that its listener is connected.
TEST_F(Handlers, TheShownFrameFollowsClipboardChanges)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    QApplication::processEvents();
    EXPECT_EQ(frame->d().clipText, QStringLiteral("first"));
    QImage image(7, 3, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QGuiApplication::clipboard()->setImage(image);
    QApplication::processEvents();
    EXPECT_TRUE(frame->d().clipText.isEmpty());
    // Format_ARGB32 has a real alpha channel, so the depth is 32 where an opaque RGB32 image gives
    // 24.
    EXPECT_EQ(frame->d().clipboardInfo, (OS::Clipboard::ImageInfo{7, 3, 32}));
}

TEST_F(Handlers, AVetoedCloseKeepsTheFrameAndItsClipboardListener)
{
    bool mayClose = false;
    frame->d().closeVetoes.push_back([&] { return mayClose; });
    frame->OnClose();
    ASSERT_NE(frame->GetSafeHwnd(), nullHwnd);
    // The flag alone could be stale, so the text set next checks that changes still arrive after
    // the refused close.
    EXPECT_TRUE(frame->d().clipboardListening);
    QGuiApplication::clipboard()->setText(QStringLiteral("after veto"));
    QApplication::processEvents();
    EXPECT_EQ(frame->d().clipText, QStringLiteral("after veto"));
}

} // namespace
} // namespace Kestrova::FrameTest
