#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "common/os/system.h"
#include "common/property/main.h"
#include "frame_window/mainframe.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kestrova {
namespace {

struct SwatchFixture : ::testing::Test {
    SIMD::Bgr24u oldColour = Property::theProp.toolOptions.select.get();
    QWidget host;

    void SetUp() override { OS::setDpiMul(1, 1); }
    void TearDown() override
    {
        Property::theProp.toolOptions.setSelect(oldColour);
        OS::setDpiMul(0, 0);
    }
    std::unique_ptr<D2DSpoitColorWnd> make(int w, int h)
    {
        auto swatch = std::make_unique<D2DSpoitColorWnd>();
        EXPECT_TRUE(swatch->Create(nullptr, 3300));
        swatch->widget()->setParent(&host);
        swatch->widget()->setGeometry(0, 0, w, h);
        swatch->widget()->show();
        return swatch;
    }
};

TEST(SwatchColors, ContrastByColour)
{
    struct Case {
        SIMD::Bgr24u colour;
        float text;
    };
    const Case cases[] = {
        {SIMD::Bgr24u::fromRgb(255, 255, 0), 0.0f},   {SIMD::Bgr24u::fromRgb(255, 0, 0), 1.0f},
        {SIMD::Bgr24u::fromRgb(0, 0, 255), 1.0f},     {SIMD::Bgr24u::fromRgb(128, 128, 128), 1.0f},
        {SIMD::Bgr24u::fromRgb(255, 255, 255), 0.0f},
    };
    for (const Case& c : cases) {
        D2D1_COLOR_F opaque, contrast;
        ComputeSwatchColors(opaque, contrast, c.colour);
        EXPECT_FLOAT_EQ(contrast.r, c.text) << std::hex << c.colour.value;
        EXPECT_FLOAT_EQ(contrast.a, 1.0f);
        EXPECT_FLOAT_EQ(opaque.r, c.colour.red() / 255.0f);
        EXPECT_FLOAT_EQ(opaque.b, c.colour.blue() / 255.0f);
        EXPECT_FLOAT_EQ(opaque.a, 1.0f);
    }
}

TEST(SwatchValueChoice, NameLengthAndShape)
{
    const QString rgb = QStringLiteral("RGB: 1, 2, 3"), column = QStringLiteral("RGB\n1\n2\n3");
    struct Case {
        QString name;
        float w, h;
        QString text;
        bool large;
    };
    const Case cases[] = {
        {QString(20, u'x'), 90, 60, QString(20, u'x'), true},
        {QString(21, u'x'), 90, 60, QString(21, u'x'), false},
        {QString(), 60, 90, column, true},
        {QString(), 60, 60, column, true},
        {QString(), 90, 60, rgb, true},
    };
    for (const Case& c : cases) {
        const SwatchValue shown = ChooseSwatchValue(c.name, rgb, column, c.w, c.h);
        EXPECT_EQ(shown.text, c.text) << c.name.size() << " " << c.w << "x" << c.h;
        EXPECT_EQ(shown.large, c.large) << c.name.size();
    }
}

// The rows below the caption that hold text pixels (the contrast colour).
int textRowsBelow(const QImage& image, int top, QRgb text)
{
    int first = -1, last = -1;
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == text) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(SwatchFixture, TallShowsThreeLinesWideOne)
{
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u(0x01000000u | 0x00204080u)); // not a colour: no name
    D2DSpoitColorWnd::UpdateAll();
    auto tall = make(60, 90);
    auto wide = make(90, 60);
    tall->SetLabel(QStringLiteral("色"));
    host.resize(200, 200);
    host.show();
    EXPECT_EQ(tall->valueText(true), QStringLiteral("RGB\n128\n64\n32"));
    EXPECT_EQ(wide->valueText(false), QStringLiteral("RGB: 128,  64,  32"));
    EXPECT_TRUE(tall->colourName().isEmpty());
    const QImage tallImage = tall->widget()->grab().toImage();
    const QImage wideImage = wide->widget()->grab().toImage();
    const QRgb fill = qRgb(128, 64, 32);
    EXPECT_EQ(tallImage.pixel(1, 1), fill);
    EXPECT_EQ(wideImage.pixel(1, wideImage.height() - 1), fill);
    const QRgb white = qRgb(255, 255, 255);
    // Four lines (the letters and three numbers) against one.
    EXPECT_GT(textRowsBelow(tallImage, 32, white), 40);
    const int wideRows = textRowsBelow(wideImage, 22, white);
    EXPECT_GT(wideRows, 5);
    EXPECT_LT(wideRows, 22);
}

// The checker's side strip when its picture is short and no caption is
// set: the four lines of the value are more than their band holds and take
// the caption's room instead of losing the letters above and the last
// number below.
TEST_F(SwatchFixture, AShortSideStripShowsEveryLineOfItsValue)
{
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u(0x01000000u | 0x00204080u)); // not a colour: no name
    D2DSpoitColorWnd::UpdateAll();
    auto strip = make(36, 76);
    host.resize(100, 100);
    host.show();
    const QImage image = strip->widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-pane-grabs"));
    QDir().mkpath(out);
    image.save(out + QStringLiteral("/swatch-short-side-strip.png"));
    // The runs of rows that hold text (light on the dark colour): one a
    // line, each of a glyph's height.
    std::vector<int> runs;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) > 160;
        if (ink && !inRun)
            runs.push_back(0);
        if (ink)
            ++runs.back();
        inRun = ink;
    }
    ASSERT_EQ(runs.size(), 4u) << "RGB and three numbers";
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_GE(runs[i], 7) << "line " << i << " whole";
}

// The caption's and the value's bands stand apart inside the swatch
// whatever their lines need; a value that does not fit takes the bottom
// margin, then the caption's room down to the caption's lines; a swatch
// with room for both cuts neither.
TEST(SwatchBands, NeverOverlap)
{
    const struct {
        float w, h, captionNeed, valueNeed;
        float valueTop; // < 0: not checked
    } cases[] = {
        {90, 60, 12, 18, 20 + 1},  // both fit: the split at a third
        {36, 76, 0, 72, 3 + 1},    // no caption: the value takes its room
        {36, 60, 12, 72, 15 + 1},  // the caption keeps its line
        {36, 20, 12, 72, -1},      // too short for both
        {36, 6, 30, 90, -1},       // shorter than the margins
        {200, 24, 12, 18, 8 + 1},  // a low top strip
        {200, 36, 12, 18, 15 + 1}, // a top strip of both lines: the caption keeps its line
    };
    for (const auto& c : cases) {
        const SwatchBands b = PlaceSwatchTexts(c.w, c.h, c.captionNeed, c.valueNeed);
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        EXPECT_LT(b.caption.bottom, b.value.top) << "the caption's band runs into the value's";
        EXPECT_GE(b.caption.top, 0.0f);
        EXPECT_LE(b.value.bottom, c.h);
        EXPECT_LE(b.caption.top, b.caption.bottom);
        if (c.h >= 3 * 2 + c.captionNeed + c.valueNeed) {
            EXPECT_GE(b.caption.bottom - b.caption.top, c.captionNeed) << "room for both: the caption is cut";
            EXPECT_GE(b.value.bottom - b.value.top, c.valueNeed) << "room for both: the value is cut";
        }
        if (c.valueTop >= 0) {
            EXPECT_FLOAT_EQ(b.value.top, c.valueTop);
        }
    }
}

TEST_F(SwatchFixture, ZeroWidthPaintsNothingAndDestroyedSwatchesAreSkipped)
{
    auto empty = make(0, 40);
    auto live = make(40, 40);
    auto gone = make(40, 40);
    host.show();
    gone->DestroyWindow();
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u::fromRgb(1, 2, 3));
    D2DSpoitColorWnd::UpdateAll();
    EXPECT_EQ(live->valueText(false), QStringLiteral("RGB:   1,   2,   3"));
    EXPECT_TRUE(gone->valueText(false).isEmpty());
    EXPECT_TRUE(empty->widget()->grab().isNull());
}

TEST_F(SwatchFixture, RefreshColorPanelsReachesEveryLiveSwatch)
{
    auto a = make(40, 40);
    auto b = make(50, 30);
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u::fromRgb(10, 20, 30));
    auto frame = std::make_unique<MainFrame>();
    frame->RefreshColorPanels();
    for (D2DSpoitColorWnd* swatch : {a.get(), b.get()})
        EXPECT_EQ(swatch->valueText(true), QStringLiteral("RGB\n10\n20\n30"));
}

} // namespace
} // namespace Kestrova
