/*
 * Tests the splash window, which is driven through free functions that share one window, a step
 * count and the lengths of two phases. Each text set while the window is open counts one step, and
 * SplashBarFills turns the count into coloured fractions of the bar. One test checks those
 * fractions alone; the others grab the widget as an image and look at its pixels. The fixture sets
 * the shared state before each test and closes and disables the splash afterwards, because that
 * state outlives a test.
 */
#include "frame_window/splash_wnd.h"

#include "afx/res/resources.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// The bar of the 500 x 130 picture: 8 to 492 across, 98 to 104 down.
constexpr int barLeft = 8, barWidth = 484, barY = 101;

// Returns a null image when no splash is open. The conversion to RGB32 makes the alpha byte 0xFF,
// so pixels can be compared directly with the colour constants below.
QImage grabSplash()
{
    SplashWnd* splash = GetSplashWindow();
    return splash && splash->widget() ? splash->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32)
                                      : QImage();
}

// The fraction must stay below 1, since 1 gives x 492, just past the bar. For example, 0.24 gives
// 8 + 116 = 124, left of the quarter mark at 8 + 121 = 129, while 0.26 gives 133, right of it.
QRgb barAt(const QImage& grab, double fraction) { return grab.pixel(barLeft + int(barWidth * fraction), barY); }

// Keeps the pictures for a look by eye. The results of mkpath and save are ignored, so an
// unwritable folder fails no test.
void saveGrab(const QImage& image, const char* name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("celvane-frame-grabs"));
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class Splash : public testing::Test {
protected:
    void SetUp() override
    {
        // Closing also sets the step count back to 0, so a window left open cannot carry steps
        // into the next test.
        CloseSplashWindow();
        SetSplashEnabled(true);
        SetSplashStepCount(20);
        SetSplashSecondStepCount(0);
    }
    void TearDown() override
    {
        CloseSplashWindow();
        SetSplashEnabled(false);
    }
};

// A component of 0.5 is 127.5 of 255 and appears as 0x80, so the bar's pixels must match these
// values exactly.
constexpr QRgb firstPhase = 0xFF8080FF;  // (0.5, 0.5, 1)
constexpr QRgb secondPhase = 0xFFFF80FF; // (1, 0.5, 1)

} // namespace

TEST(SplashBar, FillsByPhase)
{
    using F = SplashBarFill;
    // n is the steps done, a and b are the lengths of the two phases. Fills run from the left, and
    // a later one covers an earlier one. With 22 of 20 + 4 the first phase is full and the second
    // has (22 - 20) / 4 = 0.5.
    struct Case {
        int n, a, b;
        std::vector<SplashBarFill> fills;
    };
    // The edges: a negative count acts like 0, 25 of 20 with no second phase stays at full, and a
    // first phase of length 0 counts as done, so 3 of 0 + 4 gives 0.75 of the second.
    const Case cases[] = {
        {0, 20, 0, {{F::Background, 1}}},
        {-3, 20, 4, {{F::Background, 1}}},
        {5, 20, 0, {{F::Background, 1}, {F::FirstPhase, 0.25}}},
        {20, 20, 0, {{F::FirstPhase, 1}}},
        {25, 20, 0, {{F::FirstPhase, 1}}},
        {22, 20, 4, {{F::FirstPhase, 1}, {F::SecondPhase, 0.5}}},
        {24, 20, 4, {{F::SecondPhase, 1}}},
        {3, 0, 4, {{F::FirstPhase, 1}, {F::SecondPhase, 0.75}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashBarFills(c.n, c.a, c.b), c.fills) << c.n << " of " << c.a << " + " << c.b;
}

TEST_F(Splash, TextsWithoutAWindowCountNothing)
{
    // With no window open these calls have no effect, so code that reports its progress need not
    // ask whether a splash is shown.
    SetSplashText(QStringLiteral("Load Frame"));
    ShowSplashWindow(false);
    BringSplashToTop();
    EXPECT_EQ(GetSplashStepCount(), 0);
    SetSplashEnabled(false);
    EXPECT_EQ(OpenSplashWindow(), nullptr);
    EXPECT_EQ(GetSplashWindow(), nullptr);
}

TEST_F(Splash, ShowsThePictureTextsAndTheFirstPhase)
{
    // The title and status checks compare against this picture, so they would prove nothing
    // without it.
    ASSERT_FALSE(AfxLoadBitmap(4096).isNull());
    SplashWnd* splash = OpenSplashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(OpenSplashWindow(), nullptr) << "one splash at a time";
    EXPECT_EQ(splash->widget()->size(), QSize(500, 130));
    EXPECT_TRUE(splash->widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    // The same text five times counts five steps, as calls are counted and not changes. 5 of 20
    // fills a quarter, and the samples at 0.24 and 0.26 lie on either side of that edge.
    for (int i = 0; i < 5; ++i)
        SetSplashText(QStringLiteral("Create ToolBar"));
    EXPECT_EQ(GetSplashStepCount(), 5);
    EXPECT_EQ(GetSplashStatusText(), QStringLiteral("Create ToolBar ..."));
    const QImage grab = grabSplash();
    saveGrab(grab, "splash-first-phase");
    // A quarter of the bar in the first-phase colour, the rest paler.
    EXPECT_EQ(barAt(grab, 0.05), firstPhase);
    EXPECT_EQ(barAt(grab, 0.24), firstPhase);
    EXPECT_NE(barAt(grab, 0.26), firstPhase);
    EXPECT_NE(barAt(grab, 0.9), firstPhase);
    // The title and the status line are drawn over the picture.
    const QImage picture = AfxLoadBitmap(4096).convertToFormat(QImage::Format_RGB32);
    // Each comparison adds 0 or 1, so these count the pixels that differ from the bare picture.
    // The limits are far below the areas searched, 344 x 52 for the title, which leaves room for
    // different fonts.
    int titleChanged = 0, statusChanged = 0;
    for (int y = 18; y < 70; ++y)
        for (int x = 70; x < 414; ++x)
            titleChanged += grab.pixel(x, y) != picture.pixel(x, y);
    for (int y = 78; y < 90; ++y)
        for (int x = 8; x < 492; ++x)
            statusChanged += grab.pixel(x, y) != picture.pixel(x, y);
    EXPECT_GT(titleChanged, 1000);
    EXPECT_GT(statusChanged, 50);
}

TEST_F(Splash, SecondPhaseAndReopening)
{
    SetSplashSecondStepCount(4);
    ASSERT_NE(OpenSplashWindow(), nullptr);
    // The first 20 steps fill the first phase, and the other two are half of the second phase of
    // 4. The colour therefore changes between 0.45 and 0.55.
    for (int i = 0; i < 22; ++i)
        SetSplashText(QStringLiteral("(%1%)").arg(i));
    QImage grab = grabSplash();
    saveGrab(grab, "splash-second-phase");
    EXPECT_EQ(barAt(grab, 0.1), secondPhase);
    EXPECT_EQ(barAt(grab, 0.45), secondPhase);
    EXPECT_EQ(barAt(grab, 0.55), firstPhase);
    EXPECT_EQ(barAt(grab, 0.95), firstPhase);

    ShowSplashWindow(false);
    EXPECT_FALSE(GetSplashWindow()->IsWindowVisible());
    ShowSplashWindow(true);
    EXPECT_TRUE(GetSplashWindow()->IsWindowVisible());

    // Closing starts the bar again; the phases and the enabled flag stay.
    CloseSplashWindow();
    EXPECT_EQ(GetSplashWindow(), nullptr);
    EXPECT_EQ(GetSplashStepCount(), 0);
    EXPECT_TRUE(IsSplashEnabled());
    ASSERT_NE(OpenSplashWindow(), nullptr);
    grab = grabSplash();
    // With no steps the bar shows its background, which is neither phase colour.
    EXPECT_NE(barAt(grab, 0.1), firstPhase);
    EXPECT_NE(barAt(grab, 0.1), secondPhase);
    SetSplashText(QStringLiteral("Reboot"));
    EXPECT_EQ(GetSplashStepCount(), 1);
}

// The picture and its texts are drawn once for the window; every repaint
// copies them and draws the status line and the bar, which alone change.
TEST_F(Splash, RepaintsDrawOnlyTheStatusLineAndTheBarAgain)
{
    ASSERT_NE(OpenSplashWindow(), nullptr);
    SetSplashText(QStringLiteral("Load Frame"));
    const QImage first = grabSplash();
    for (const char* step : {"Load MenuBar", "Load Panel Profile", "Show Cut Panel", "Update All ToolBar"})
        SetSplashText(QString::fromLatin1(step));
    const QImage later = grabSplash();
    // Two grabs were painted by now, with five texts set, yet the still part was drawn a single
    // time.
    EXPECT_EQ(GetSplashStillDraws(), 1) << "the unchanging part is drawn once";
    ASSERT_EQ(first.size(), later.size());
    // The title, edition and version above the wave under the title, and
    // the notice below the bar: the same pixels.
    int changedOutside = 0, changedStatus = 0, changedBar = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const bool changed = first.pixel(x, y) != later.pixel(x, y);
            // Rows 64 to 71, 96 to 97 and 104 to 107 are in none of the three counts, so changes
            // at the borders between the areas do not matter.
            if (y >= 72 && y < 96)
                changedStatus += changed;
            else if (y >= 98 && y < 104)
                changedBar += changed;
            else if (y < 64 || y >= 108)
                changedOutside += changed;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedStatus, 20) << "the new status text";
    // The bar goes from 1 to 5 of 20 steps, about 24 to 121 pixels, so some 97 columns change.
    EXPECT_GT(changedBar, 20) << "four steps more of the bar";
}
