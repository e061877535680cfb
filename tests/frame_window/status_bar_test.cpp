// The status bar's texts, its deferred refresh and the progress of long
// operations over the message pane.
#include "frame_fixture.h"

#include "common/os/memory.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"

#include "afx/res/resources.h"

#include <QLabel>
#include <QProgressBar>

namespace Kestrova::FrameTest {
namespace {

TEST(StatusTexts, PositionAndColourFormats)
{
    // The formatted texts are cached between calls. Clearing the caches keeps a text from an
    // earlier test from being returned here.
    resetStatusTextCaches();
    // Numbers are padded to four places and longer ones simply take more room, so 12345 is not
    // cut.
    EXPECT_EQ(FormatPosition({5, 12345}), QStringLiteral("座標 [    5, 12345 ]"));
    // Unsigned, as the pane always showed it.
    EXPECT_EQ(FormatPosition({-1, 0}), QStringLiteral("座標 [ 4294967295,    0 ]"));

    // The alpha byte picks the form: 255 gives RGB, 0 gives no text whatever the colour bytes
    // hold, and a value between gives RGBA. 0x80102030 reads as R 0x10 = 16, G 0x20 = 32, B 0x30 =
    // 48 and alpha 0x80 = 128.
    struct Case {
        std::uint32_t color; // B, G, R, A from the low byte
        const char16_t* text;
    };
    const Case cases[] = {
        {0xFFFF0000u, u"色(RGB) [ 255,   0,   0 ]"},
        {0x80102030u, u"色(RGBA) [  16,  32,  48, 128 ]"},
        {0x00FFFFFFu, u""},
        {0xFF0000FFu, u"色(RGB) [   0,   0, 255 ]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatColor(c.color), QString::fromUtf16(c.text)) << std::hex << c.color;
}

TEST(StatusTexts, MemoryFiguresFromMeminfo)
{
    // 8388608 kB are 8 GB and 2097152 kB are 2 GB, so (8 - 2) / 8 = 75 percent is in use. MemFree
    // is nearly nothing, which shows that the figure rests on MemAvailable.
    const QByteArray meminfo = "MemTotal:        8388608 kB\nMemFree:  1 kB\nMemAvailable:    2097152 kB\n";
    struct Case {
        std::uint64_t reserve;
        int percent;
        const char* reserved;
        const char* remaining;
        bool memoryShort;
    };
    // The reserve lowers what remains but not the percentage: 2 GB less 512 MB leaves 1.50 GB. A
    // reserve of 3 GB exceeds the 2 GB available, so memoryShort is set and the remaining text
    // gives the size of the gap, 1.00 GB.
    const Case cases[] = {
        {0, 75, "0 MB", "2.00 GB", false},
        {512ull << 20, 75, "512 MB", "1.50 GB", false},
        {3ull << 30, 75, "3.00 GB", "1.00 GB", true},
    };
    for (const Case& c : cases) {
        int percent = 0;
        QString reserved, remaining;
        bool memoryShort = false;
        ASSERT_TRUE(OS::chkUsedMemoryFrom(meminfo, percent, reserved, remaining, memoryShort, c.reserve));
        EXPECT_EQ(percent, c.percent);
        EXPECT_EQ(reserved, QString::fromLatin1(c.reserved));
        EXPECT_EQ(remaining, QString::fromLatin1(c.remaining));
        EXPECT_EQ(memoryShort, c.memoryShort);
    }
    int percent = 0;
    QString reserved, remaining;
    bool memoryShort = false;
    // Without MemAvailable there is no answer, and a total of 0 is refused as well, since no
    // percentage can be taken of it.
    EXPECT_FALSE(OS::chkUsedMemoryFrom("MemTotal: 10 kB\n", percent, reserved, remaining, memoryShort, 0));
    EXPECT_FALSE(
        OS::chkUsedMemoryFrom("MemTotal: 0 kB\nMemAvailable: 0 kB\n", percent, reserved, remaining, memoryShort, 0));
}

class StatusBarTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
    }
    StatusBar& bar() { return frame->GetStatusBar(); }
    // The bar exists only while progress is shown, so this looks it up afresh and gives nullptr
    // otherwise. Do not keep the pointer across a message or a clock step that may end the bar.
    QProgressBar* progress() { return frame->d().statusProgress ? frame->d().statusProgress->progressBar() : nullptr; }
    void progressMessage(int kind, int word)
    {
        // The casts put the word into the low 16 bits without spreading its sign: -1 travels as
        // 0xFFFF, and the bits above stay 0.
        frame->SendMessage(WM_STATUS_PROGRESS, WPARAM(kind), LPARAM(std::uint16_t(std::int16_t(word))));
    }
};

TEST_F(StatusBarTest, AnOpaqueColourEndsWithItsName)
{
    resetStatusTextCaches();
    // The source answers for the current group alone. The name is static because the caller gets a
    // pointer to it, which must outlive the call.
    frame->d().colorNameSources.push_back([](const SIMD::Bgr24u& color, bool current) -> const QString* {
        static const QString red = QStringLiteral("赤");
        return current && color == SIMD::Bgr24u::fromRgb(255, 0, 0) ? &red : nullptr;
    });
    bar().ShowPixel({3, 4}, 0xFFFF0000u);
    EXPECT_EQ(bar().GetPaneText(2), QStringLiteral("色(RGB) [ 255,   0,   0 ]赤"));
    EXPECT_EQ(bar().GetPaneText(1), QStringLiteral("座標 [    3,    4 ]"));
    // The same red with alpha 128 gets no name, although the source knows its three colour bytes.
    bar().ShowPixel({3, 4}, 0x80FF0000u);
    EXPECT_EQ(bar().GetPaneText(2), QStringLiteral("色(RGBA) [ 255,   0,   0, 128 ]")) << "no name with alpha";
    frame->ClearStatusPixel();
    EXPECT_TRUE(bar().GetPaneText(1).isEmpty());
    EXPECT_TRUE(bar().GetPaneText(2).isEmpty());
}

TEST_F(StatusBarTest, TwoRequestsWithinTenMillisecondsRefreshOnce)
{
    const int before = bar().refreshCount();
    frame->RefreshStatusBar(true);
    // The second request restarts the ten-millisecond wait. Nothing has happened 5 + 9 = 14 ms
    // after the first request, and the single refresh comes 10 ms after the second.
    clock.advance(5);
    frame->RefreshStatusBar(true);
    clock.advance(9);
    EXPECT_EQ(bar().refreshCount(), before);
    clock.advance(1);
    EXPECT_EQ(bar().refreshCount(), before + 1);
    // Any refresh restarts the three-second cycle.
    clock.advance(2999);
    EXPECT_EQ(bar().refreshCount(), before + 1);
    clock.advance(1);
    // The three seconds count from the refresh just made: none after 2999 ms, one at 3000 ms.
    EXPECT_EQ(bar().refreshCount(), before + 2);
    EXPECT_FALSE(bar().memoryText().isEmpty());
    EXPECT_EQ(bar().GetPaneText(3), bar().memoryText());
}

TEST_F(StatusBarTest, ProgressStartsAtTwoPercentAndEndsEightHundredMillisecondsAfterTheEnd)
{
    struct Step {
        int word;
        bool shown;
        int value;
    };
    // The steps build on each other. -1 means the end: with no bar open it starts nothing, but
    // after 50 it sets the open bar to 100 and leaves it on show.
    for (const Step& s :
         {Step{0, false, 0}, Step{1, false, 0}, Step{-1, false, 0}, Step{50, true, 50}, Step{-1, true, 100}}) {
        SCOPED_TRACE(s.word);
        progressMessage(1, s.word);
        ASSERT_EQ(progress() != nullptr, s.shown);
        if (s.shown) {
            EXPECT_EQ(progress()->value(), s.value);
        }
    }
    EXPECT_EQ(bar().GetPaneText(0), AfxLoadString(5761));
    // The end message started the wait of 800 ms, and 799 + 1 reaches it exactly. Then the bar
    // goes and the pane's text changes from string 5761 to 57345.
    clock.advance(799);
    EXPECT_NE(progress(), nullptr);
    clock.advance(1);
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(bar().GetPaneText(0), AfxLoadString(57345));
}

TEST_F(StatusBarTest, ProgressOfAnotherKindReplacesTheBar)
{
    progressMessage(4, 30);
    EXPECT_EQ(bar().GetPaneText(0), AfxLoadString(5763));
    // No end message was sent for kind 4. The new kind takes over the bar at once, with its own
    // value and its own text.
    progressMessage(3, 60);
    ASSERT_NE(progress(), nullptr);
    EXPECT_EQ(progress()->value(), 60);
    EXPECT_EQ(bar().GetPaneText(0), AfxLoadString(5764));
    progressMessage(0, 50);
    // The clock has not moved, so kind 0 removes the bar without the 800 ms that follow a normal
    // end.
    EXPECT_EQ(progress(), nullptr) << "kind 0 ends the bar and starts none";
}

TEST_F(StatusBarTest, TheMessagePaneAndItsProgressEndBeforeThePositionPane)
{
    // Whatever the window's width, as the user sizes it.
    for (int width : {790, 500}) {
        frame->widget()->resize(width, 500);
        Kestrova::Test::pumpEvents();
        // 200 wide characters are longer than the pane at either width, which puts the layout
        // under pressure to grow.
        bar().SetPaneText(0, QString(200, u'あ'), true);
        Kestrova::Test::pumpEvents();
        CRect message;
        CRect position;
        bar().GetItemRect(0, message);
        bar().GetItemRect(1, position);
        // The message pane ends before the position pane by two frame widths and 8 pixels; with a
        // frame of 1 the gap is 10.
        const int border = bar().paneLabel(1)->frameWidth();
        CRect colour;
        bar().GetItemRect(2, colour);
        ASSERT_FALSE(colour.IsRectEmpty());
        EXPECT_LE(bar().widget()->width(), width) << "a long message widens nothing";
        EXPECT_LE(colour.right, width) << "nor pushes the other panes out of the window";
        EXPECT_EQ(message.right, position.left - 2 * border - 8) << width;
        EXPECT_EQ(message.Width(), bar().messagePaneWidth()) << width;
        progressMessage(5, 40);
        ASSERT_NE(progress(), nullptr);
        // QRect::right() is the last column inside the rectangle, while CRect::right is the first
        // one outside, hence the + 1.
        EXPECT_EQ(progress()->geometry().right() + 1, message.right) << width;
        grab(QStringLiteral("status-bar-progress-%1").arg(width));
        // Ends the bar so that the next width starts without one.
        frame->EndProgress();
    }
}

// The reserve the memory pane shows is the memory setting and the display
// of the largest open image.
TEST_F(StatusBarTest, TheReserveHoldsTheDisplayOfTheLargestOpenImage)
{
    // Sets a known reserve of 50 MB and keeps the old one, which is put back at the end.
    const std::int64_t savedReserve = std::exchange(memoryReserveBytes, 50LL * 1048576);
    Kestrova::Test::CutFixture cut;
    {
        Kestrova::Test::ImageViewTemplates templates;
        const fos::wpath_class path = cut.paint(QStringLiteral("a0001.png"));
        Kestrova::Test::writeImage(path, 1, 2000, 1500, 0xFFFFFFFFu);
        ASSERT_NE(templates.openShown(path, *frame), nullptr);
        // The map is ordered by its key, the size of an image's display, so rbegin() gives the
        // largest. On an empty map it must not be dereferenced, hence the ASSERT.
        ASSERT_FALSE(memoryEstimates.empty());
        const std::uint64_t reserve = std::uint64_t(memoryReserveBytes) + memoryEstimates.rbegin()->first;
        int percent = 0;
        QString reserved;
        QString remaining;
        bool memoryShort = false;
        ASSERT_TRUE(OS::chkUsedMemory(percent, reserved, remaining, memoryShort, reserve));
        // false refreshes at once instead of after the wait, so the text can be read on the next
        // line. Only the reserve is compared, as the free memory of the machine may change between
        // the two readings.
        frame->RefreshStatusBar(false);
        EXPECT_TRUE(bar().memoryText().contains(QStringLiteral("予約 ") + reserved + QStringLiteral(" /")))
            << bar().memoryText().toStdString() << " wants " << reserved.toStdString();
        // The documents are closed while the templates and the image folder still exist; both go
        // out of scope later.
        theApp.CloseAllDocuments(false);
    }
    // These are static and would outlast the views just closed, so they are set to null for the
    // tests that follow.
    TolmiView::lastActiveView = nullptr;
    TolmiView::lastActiveTabGroup = nullptr;
    memoryReserveBytes = savedReserve;
}

} // namespace
} // namespace Kestrova::FrameTest
