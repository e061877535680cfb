// CImage: creation, rows, PNG round trips through files and bytes exact to
// the byte, refusal of bad files, drawing into the facade.
#include "afx/draw/image.h"

#include "afx/d2d/render_target.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

TEST(CImage, CreateDestroyAndRows)
{
    // A picture of 24 bits and one without width are both turned down, and the object stays ready
    // for the create that follows. The negative height asks for top-down rows and comes back from
    // GetHeight as 7.
    CImage image;
    EXPECT_TRUE(image.IsNull());
    EXPECT_FALSE(image.Create(10, 10, 24));
    EXPECT_FALSE(image.Create(0, 10, 32));
    ASSERT_TRUE(image.Create(13, -7, 32, CImage::createAlphaChannel));
    EXPECT_EQ(image.GetWidth(), 13);
    EXPECT_EQ(image.GetHeight(), 7);
    EXPECT_EQ(image.GetBPP(), 32);
    // Top-down rows, the pitch positive; a new picture is transparent.
    EXPECT_GE(image.GetPitch(), 13 * 4);
    // constScanLine does not detach, so the pointers compare equal only if GetBits hands out the
    // picture's own memory and not that of a copy.
    const auto* top = static_cast<const std::uint8_t*>(image.GetBits());
    EXPECT_EQ(top, image.image().constScanLine(0));
    EXPECT_EQ(top[0] | top[3], 0);
    image.Destroy();
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.GetBits(), nullptr);
    ASSERT_TRUE(image.Create(2, 2, 32));
    EXPECT_EQ(static_cast<const std::uint8_t*>(image.GetBits())[3], 255); // opaque without the alpha flag
}

TEST(CImage, PngRoundTripsAreExactToTheByte)
{
    // A fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 rng(3);
    QTemporaryDir dir;
    for (bool alpha : {true, false}) {
        CImage image;
        ASSERT_TRUE(image.Create(31, 17, 32, alpha ? unsigned(CImage::createAlphaChannel) : 0u));
        for (int y = 0; y < 17; ++y) {
            auto* row = static_cast<std::uint8_t*>(image.GetBits()) + y * image.GetPitch();
            for (int x = 0; x < 31; ++x) {
                const std::uint8_t a = alpha ? std::uint8_t(rng()) : 255;
                // Colours are premultiplied, so none may exceed its alpha. With alpha 0 the
                // modulus is 1 and the colour is 0; with 255 the modulus is 256 and any byte may
                // come. PNG holds straight colour, in which a value above alpha has no equivalent
                // to come back from.
                for (int c = 0; c < 3; ++c)
                    row[x * 4 + c] = std::uint8_t(rng() % (unsigned(a) + 1));
                row[x * 4 + 3] = a;
            }
        }
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(image.Save(bytes), S_OK);
        ASSERT_GT(bytes.size(), 8u);
        // The hex escape ends at P, which is no hex digit, so the literal holds the first four
        // bytes of the PNG signature.
        EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG", 4), 0);
        CImage fromBytes, fromFile;
        ASSERT_EQ(fromBytes.Load(bytes.data(), bytes.size()), S_OK);
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        ASSERT_EQ(image.Save(path), S_OK);
        ASSERT_EQ(fromFile.Load(path), S_OK);
        for (const CImage* back : {&fromBytes, &fromFile}) {
            ASSERT_EQ(back->GetWidth(), 31);
            for (int y = 0; y < 17; ++y)
                EXPECT_EQ(std::memcmp(back->image().constScanLine(y), image.image().constScanLine(y), 31 * 4), 0)
                    << "alpha " << alpha << " row " << y;
        }
    }
}

TEST(CImage, BadFilesAreRefusedAndLoseNothing)
{
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 32));
    // The eight signature bytes are right and what follows is no PNG chunk, so a check of the
    // signature alone would let this through.
    const char junk[] = "\x89PNG\r\n\x1a\n not really";
    EXPECT_EQ(image.Load(junk, sizeof junk), E_FAIL);
    EXPECT_FALSE(image.lastError().isEmpty());
    EXPECT_EQ(image.GetWidth(), 4); // the picture held before stays
    EXPECT_EQ(image.Load(QStringLiteral("/nonexistent/x.png")), STG_E_FILENOTFOUND);
    EXPECT_EQ(image.Save(QStringLiteral("/nonexistent/folder/x.png")), E_FAIL);
}

TEST(CImage, DrawsIntoTheFacadeWithoutACopy)
{
    CImage image;
    ASSERT_TRUE(image.Create(3, 3, 32));
    // Filling every byte with 0xFF gives opaque white whatever the channel order. The size may be
    // taken from the pitch because it is positive.
    std::memset(image.GetBits(), 0xFF, std::size_t(image.GetPitch()) * 3);
    CBitmapRenderTarget rt;
    ASSERT_TRUE(rt.createPixels(D2D1::SizeU(8, 8)));
    rt.BeginDraw();
    // The rectangle covers pixels 2 to 4 on both axes. Pixel (3, 3) lies inside it and turns
    // white; (6, 6) lies outside and must keep the zero the target began with.
    image.Draw(&rt, D2D1::RectF(2, 2, 5, 5));
    ASSERT_EQ(rt.EndDraw(), S_OK);
    EXPECT_EQ(rt.surface()->image.pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(rt.surface()->image.pixel(6, 6), 0u);
}
