// ThumbBmp over files written through the wrappers: the preparation of
// line, paint and cel pictures, the divisor, the render into a bitmap
// with its frame, a picture taken from an image beside one copied from it,
// and the failures.
#include "lib/thumb_bmp.h"

#include "afx/draw/image.h"
#include "support/image_set_fixture.h"

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {
// Pixels must be 32 bits wide and x, y inside the image, as nothing is checked here. The row step
// is counted in bytes and kept signed, so a negative pitch walks the rows as well as a positive
// one; x is applied after the cast and so counts whole pixels.
std::uint32_t pixelAt(const CImage& image, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image.GetBits()) +
                                                  std::ptrdiff_t(y) * image.GetPitch())[x];
}
// Load prepares pictures to fit a box of four times this size, 640 x 360, which is where the
// expected sizes below come from.
const SIMD::Size largest(160, 90);
} // namespace

TEST(ThumbBmp, LinePictureBecomesItsCoverageWithAFrame)
{
    Kestrova::Test::CutFixture cut;
    // 2000 x 1125 has the 16:9 shape of the box, so the fit is exactly 640 x 360 with no rounding.
    Kestrova::Test::writeImage(cut.line("a0001.png"), 0, 2000, 1125, 0x00FFFFFF);
    ThumbBmp picture;
    QString text;
    float divisor = 0;
    ASSERT_TRUE(picture.Load(text, 0, cut.line("a0001.png"), File::Bound::usersOwnFile(), largest, divisor))
        << text.toStdString();
    EXPECT_TRUE(picture.is8);
    EXPECT_FLOAT_EQ(divisor, 0.6f);
    EXPECT_EQ(picture.Width(), 640);
    EXPECT_EQ(picture.Height(), 360);
    CImage bitmap;
    ASSERT_TRUE(picture.Render(text, bitmap, divisor, SIMD::Size(32, 18), true));
    // All white: transparent but for the frame, whose alpha is 36.
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 36u << 24);
    // The last column and row of the 32 x 18 bitmap: the frame must reach the far corner too.
    EXPECT_EQ(pixelAt(bitmap, 31, 17), 36u << 24);
    EXPECT_EQ(pixelAt(bitmap, 5, 5), 0u);
    // Rendering leaves the prepared picture for the next size.
    EXPECT_EQ(picture.Width(), 640);
}

TEST(ThumbBmp, PaintDivisorFollowsPureColoursAndCelsStayAsTheyAre)
{
    Kestrova::Test::CutFixture cut;
    Kestrova::Test::writeImage(cut.paint("pure.png"), 3, 320, 180, 0xFFFF0000);
    Kestrova::Test::writeImage(cut.paint("mixed.png"), 3, 320, 180, 0xFF808080);
    Kestrova::Test::writeImage(cut.cel("c.png"), 3, 100, 50, 0xFF00FF00);
    struct Case {
        int kind;
        fos::wpath_class file;
        float divisor;
        int width, height;
    };
    // The fit takes the smaller of the two ratios. 320 x 180 doubles to 640 x 360; for 100 x 50
    // they are 6.4 and 7.2, so 6.4 gives 640 x 320. The pure green cel still expects 1.0: the pure
    // colour rule is for paint only.
    const Case cases[] = {{1, cut.paint("pure.png"), 0.6f, 640, 360},
                          {1, cut.paint("mixed.png"), 1.0f, 640, 360},
                          // Smaller than the box: enlarged by the 4x4 filter to the fit.
                          {2, cut.cel("c.png"), 1.0f, 640, 320}};
    for (const Case& c : cases) {
        ThumbBmp picture;
        QString text;
        // Starts at a value no case expects, so the check passes only if Load sets it.
        float divisor = 0;
        ASSERT_TRUE(picture.Load(text, c.kind, c.file, File::Bound::usersOwnFile(), largest, divisor))
            << text.toStdString();
        EXPECT_FLOAT_EQ(divisor, c.divisor);
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
    }
    // A 32 x 16 fit in a 32 x 18 bitmap lies at row offset 1.
    ThumbBmp cel;
    QString text;
    float divisor = 0;
    ASSERT_TRUE(cel.Load(text, 2, cut.cel("c.png"), File::Bound::usersOwnFile(), largest, divisor));
    CImage bitmap;
    // 640 x 320 shrinks by 0.05 to 32 x 16, leaving two spare rows, one above and one below. The
    // picture covers rows 1 to 16, and without the frame rows 0 and 17 stay fully transparent.
    ASSERT_TRUE(cel.Render(text, bitmap, divisor, SIMD::Size(32, 18), false));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0u);
    EXPECT_EQ(pixelAt(bitmap, 0, 1), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(bitmap, 31, 16), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(bitmap, 0, 17), 0u);
}

TEST(ThumbBmp, ATakenImageRendersAsACopyOfIt)
{
    // Larger than four times the largest size (subsampled) and smaller
    // (enlarged), both not of its aspect.
    for (const SIMD::Size& size : {SIMD::Size(2003, 1201), SIMD::Size(101, 47)}) {
        SCOPED_TRACE(size.width());
        ViewBitmap image;
        image.Create(std::uint32_t(size.width()), std::uint32_t(size.height()), nullptr);
        // Red and green climb slowly across and down, reaching at most 254, while blue changes
        // with every step of x or y, so even a shift by one pixel shows up.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                *image.image.source().pixel(x, y) = 0xFF000000u | std::uint32_t(x * 255 / size.width()) << 16 |
                                                    std::uint32_t(y * 255 / size.height()) << 8 |
                                                    std::uint32_t((x + y) & 0xFF);
        ThumbBmp copied, taken;
        QString text;
        float copiedDivisor = 0, takenDivisor = 0;
        // The copy has to come first: TakeImage leaves image without its bitmap, whereas FromImage
        // must leave it in place.
        ASSERT_TRUE(copied.FromImage(text, image, largest, copiedDivisor)) << text.toStdString();
        ASSERT_TRUE(image.HasBitmap());
        ASSERT_TRUE(taken.TakeImage(text, image, largest, takenDivisor)) << text.toStdString();
        EXPECT_FALSE(image.HasBitmap());
        EXPECT_FLOAT_EQ(takenDivisor, copiedDivisor);
        ASSERT_EQ(taken.Width(), copied.Width());
        ASSERT_EQ(taken.Height(), copied.Height());
        for (const SIMD::Size& out : {SIMD::Size(160, 90), SIMD::Size(32, 18)}) {
            CImage fromCopy, fromTaken;
            ASSERT_TRUE(copied.Render(text, fromCopy, copiedDivisor, out, true));
            ASSERT_TRUE(taken.Render(text, fromTaken, takenDivisor, out, true));
            // ASSERT ends the test at the first differing pixel instead of reporting up to 14400
            // of them.
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_EQ(pixelAt(fromTaken, x, y), pixelAt(fromCopy, x, y)) << x << "," << y;
        }
    }
}

TEST(ThumbBmp, Failures)
{
    Kestrova::Test::CutFixture cut;
    ThumbBmp picture;
    QString text;
    float divisor = 0;
    CImage bitmap;
    EXPECT_FALSE(picture.Render(text, bitmap, 1.0f, SIMD::Size(32, 18), true));
    EXPECT_EQ(text, QStringLiteral("IsNull()"));
    // x.png was never written, yet the text names the type: an unknown kind is reported ahead of a
    // missing file.
    EXPECT_FALSE(picture.Load(text, 3, cut.line("x.png"), File::Bound::usersOwnFile(), largest, divisor));
    EXPECT_EQ(text, QStringLiteral("invalidate type"));
    // Emptied so that the file name found below can only come from this call.
    text.clear();
    EXPECT_FALSE(picture.Load(text, 0, cut.line("missing.png"), File::Bound::usersOwnFile(), largest, divisor));
    EXPECT_TRUE(text.contains(QStringLiteral("missing.png"))) << text.toStdString();
    // A sliver keeps one pixel across.
    Kestrova::Test::writeImage(cut.cel("sliver.png"), 3, 4000, 1, 0xFF000000);
    text.clear();
    // The same object loads properly after its failed attempts. Scaling 4000 to 640 would leave
    // 0.16 of a row, so the height is held at 1.
    ASSERT_TRUE(picture.Load(text, 2, cut.cel("sliver.png"), File::Bound::usersOwnFile(), largest, divisor))
        << text.toStdString();
    EXPECT_EQ(picture.Height(), 1);
    EXPECT_EQ(picture.Fit(SIMD::Size(32, 18)).height(), 1);
}
