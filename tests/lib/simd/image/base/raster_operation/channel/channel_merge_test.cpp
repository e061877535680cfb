// The channel merge and extraction at every level against one scalar rule:
// both merge forms over images of unequal sizes and widths, serial against
// striped, the destination's other pixels and padding kept; the
// extractions over whole strides (the source's spare pixels selected, the
// rest of the row cleared), the destination made or re-made in the
// source's size; the worked values and the checks in order.
#include "lib/simd/image/base/raster_operation/channel/channel_merge.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/image_channels.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;

using RasterTest::errorOf;

// Every byte of the buffer, padding included, from random.
template <class Image>
void randomBytes(Image& image, RasterTest::Random& random)
{
    // Walks the buffer by its byte size and not by rows, so the bytes behind each row's last pixel
    // are random too. A stray write there then shows up in a later comparison.
    auto* const bytes = image.source().start();
    for (std::ptrdiff_t i = 0; i < image.source().byteSize(); ++i)
        bytes[i] = std::uint8_t(random());
}

// Copies the whole buffer, padding included, so a snapshot taken before a merge stays valid while
// the image is overwritten.
template <class Image>
std::vector<std::uint8_t> bytesOf(const Image& image)
{
    const auto* const bytes = image.source().start();
    return {bytes, bytes + image.source().byteSize()};
}

// The image has to be created first: the parallel flag is set on its buffer, and the random fill
// needs that buffer to exist.
void makeRandom(Image8& image, std::int32_t w, std::int32_t h, bool parallel, RasterTest::Random& random)
{
    image.create(SIMD::Size(w, h));
    image.source().setParallel(parallel);
    randomBytes(image, random);
}

TEST(ChannelMerge, BothFormsOverTheCommonAreaSerialAndStriped)
{
    RasterTest::Random random(57102);
    // Width and height of the destination and of the three colour sources. The alpha source has no
    // entry of its own and takes the size of b.
    struct Sizes {
        std::int32_t dst[2], r[2], g[2], b[2];
    };
    // A merge covers only the area common to the images it uses. In the third case the colour form
    // gets 133 columns from r and 131 rows from g, while the alpha form covers the full 140 x 135.
    const Sizes cases[] = {
        {{131, 140}, {131, 140}, {131, 140}, {131, 140}}, // one size: striped when all flags are set
        {{9, 3}, {9, 3}, {9, 3}, {9, 3}},
        {{140, 135}, {133, 140}, {150, 131}, {140, 135}}, // the smallest width and height of all
        {{1, 1}, {5, 2}, {1, 7}, {3, 3}},
        {{37, 5}, {8, 1}, {40, 6}, {37, 5}},
    };
    for (const Sizes& c : cases)
        for (const int parallelMask : {0, 15, 7}) {
            // Bit 0 of the mask is the destination, then r, g and b. Mask 7 leaves only b
            // unflagged, so the colour form gets mixed flags. The alpha source shares bit 1 with
            // r, so the alpha form then still has both of its images flagged.
            const auto flag = [&](int i) { return (parallelMask >> i & 1) != 0; };
            ImageARGB32 dst(flag(0));
            dst.create(SIMD::Size(c.dst[0], c.dst[1]));
            dst.source().setParallel(flag(0));
            Image8 r(flag(1)), g(flag(2)), b(flag(3)), a(flag(1));
            makeRandom(r, c.r[0], c.r[1], flag(1), random);
            makeRandom(g, c.g[0], c.g[1], flag(2), random);
            makeRandom(b, c.b[0], c.b[1], flag(3), random);
            makeRandom(a, c.b[0], c.b[1], flag(1), random);
            for (const bool alphaForm : {false, true}) {
                // New random bytes for each form, so that nothing left from the colour merge can
                // pass for a result of the alpha merge.
                randomBytes(dst, random);
                dst.changed() = false;
                // Set before the call because a merge has to leave this flag alone, while the
                // changed flag has to go from false to true.
                dst.premultiplied() = true;
                const std::vector<std::uint8_t> before = bytesOf(dst);
                const std::int32_t stride = dst.source().strideBytes();
                std::int32_t w = c.dst[0], h = c.dst[1];
                // Shrinks the expected area by one source at a time. It is called only for the
                // images that the form really reads, so the kept channels don't limit anything.
                const auto limit = [&](const Image8& i) {
                    w = std::min(w, i.source().width());
                    h = std::min(h, i.source().height());
                };
                if (alphaForm) {
                    imageARGB32(dst, keepChannel, keepChannel, keepChannel, a);
                    limit(a);
                } else {
                    imageARGB32(dst, r, g, b, keepChannel);
                    limit(r), limit(g), limit(b);
                }
                EXPECT_TRUE(dst.changed());
                EXPECT_TRUE(dst.premultiplied());
                const std::vector<std::uint8_t> after = bytesOf(dst);
                // Checks each byte of the buffer, not just the merged ones. The index is split
                // back into row, pixel and channel: with a stride of 160, byte 167 is row 1, pixel
                // 1, channel 3.
                for (std::size_t i = 0; i < after.size(); ++i) {
                    const std::int32_t y = std::int32_t(i / stride), x = std::int32_t(i % stride / 4);
                    const int channel = int(i % 4);
                    // The default is the old byte. It holds for padding, for pixels outside the
                    // common area and for the channels that the form keeps.
                    std::uint8_t expected = before[i];
                    if (x < w && y < h) {
                        // Channel 3 is alpha and 0, 1, 2 are blue, green and red, the byte order
                        // of an ARGB word in little-endian memory.
                        if (alphaForm && channel == 3)
                            expected = a.source().row(y)[x];
                        else if (!alphaForm && channel < 3)
                            expected = (channel == 0 ? b : channel == 1 ? g : r).source().row(y)[x];
                    }
                    ASSERT_EQ(after[i], expected) << "alpha form " << alphaForm << " size " << c.dst[0] << "x"
                                                  << c.dst[1] << " byte " << i << " parallel " << parallelMask;
                }
            }
        }
}

TEST(ChannelMerge, GrayIntoWhiteAndAlphaWorkedValues)
{
    Image8 gray(false), alpha(false);
    gray.create(SIMD::Size(3, 1));
    alpha.create(SIMD::Size(3, 1));
    const std::uint8_t levels[3] = {0, 77, 255};
    std::memcpy(gray.source().row(0), levels, 3);
    std::memcpy(alpha.source().row(0), levels, 3);
    ImageARGB32 image(false);
    image.create(SIMD::Size(3, 1));
    // White sets alpha to 255, which the colour merge has to keep. Level 77 is 0x4D, so the middle
    // pixel becomes 0xFF4D4D4D.
    image.source().fill(0xFFFFFFFFu);
    imageARGB32(image, gray, gray, gray, keepChannel);
    EXPECT_EQ(image.source().row(0)[0], 0xFF000000u);
    EXPECT_EQ(image.source().row(0)[1], 0xFF4D4D4Du);
    EXPECT_EQ(image.source().row(0)[2], 0xFFFFFFFFu);
    // The colour bytes differ from each other and the old alpha is not among the new levels, so a
    // swapped channel or a skipped write would be seen.
    image.source().fill(0x80123456u);
    imageARGB32(image, keepChannel, keepChannel, keepChannel, alpha);
    EXPECT_EQ(image.source().row(0)[0], 0x00123456u);
    EXPECT_EQ(image.source().row(0)[1], 0x4D123456u);
    EXPECT_EQ(image.source().row(0)[2], 0xFF123456u);
}

TEST(ChannelMerge, ChecksInOrderWriteNothing)
{
    ImageARGB32 valid(false), null(false);
    valid.create(SIMD::Size(4, 4));
    valid.source().fill(0x11223344u);
    valid.changed() = false;
    Image8 some(false), none(false);
    some.create(SIMD::Size(4, 4));
    // The sources are null too, yet the destination is reported, so it is checked first. Each call
    // after this one supplies one more image and so uncovers the next check: blue, green, then
    // red.
    EXPECT_EQ(errorOf([&] { imageARGB32(null, none, none, none, keepChannel); }), "imageARGB32 (439) : isNull");
    EXPECT_EQ(errorOf([&] { imageARGB32(valid, none, none, none, keepChannel); }), "imageARGB32 (442) : srcB.isNull");
    EXPECT_EQ(errorOf([&] { imageARGB32(valid, none, none, some, keepChannel); }), "imageARGB32 (445) : srcG.isNull");
    EXPECT_EQ(errorOf([&] { imageARGB32(valid, none, some, some, keepChannel); }), "imageARGB32 (448) : srcR.isNull");
    // The alpha form keeps the same order, the destination before its source, with positions of
    // its own in the messages.
    EXPECT_EQ(errorOf([&] { imageARGB32(null, keepChannel, keepChannel, keepChannel, none); }),
              "imageARGB32 (476) : isNull");
    EXPECT_EQ(errorOf([&] { imageARGB32(valid, keepChannel, keepChannel, keepChannel, none); }),
              "imageARGB32 (479) : srcA.isNull");
    // The destination was valid in most of these calls, so neither its flag nor its pixels may
    // show a partial merge.
    EXPECT_FALSE(valid.changed());
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            ASSERT_EQ(valid.source().row(y)[x], 0x11223344u);
}

TEST(ChannelExtract, WholeStridesSelectedAndTheRestCleared)
{
    RasterTest::Random random(57103);
    // The widths include a single pixel, sizes just beside a multiple of 8 and one above 128,
    // which leaves different numbers of spare pixels at the end of a row.
    for (const std::int32_t width : {1, 7, 9, 33, 131})
        for (const std::int32_t height : {1, 140})
            for (const bool parallel : {false, true})
                for (const bool alpha : {false, true}) {
                    ImageARGB32 src(parallel);
                    src.create(SIMD::Size(width, height));
                    src.source().setParallel(parallel);
                    randomBytes(src, random);
                    Image8 dst(parallel);
                    dst.create(SIMD::Size(width, height));
                    dst.source().setParallel(parallel);
                    // The destination starts out random, so the bytes expected to be zero have to
                    // be cleared by the call itself.
                    randomBytes(dst, random);
                    dst.changed() = false;
                    // Remembers the buffer address. An image that already has the right size has
                    // to be filled in place, with no new allocation.
                    const std::uint8_t* const kept = dst.source().start();
                    if (alpha)
                        ImageARGB32::extractAlpha(src, dst);
                    else
                        ImageARGB32::extractBlue(src, dst);
                    EXPECT_EQ(dst.source().start(), kept) << "a destination of the right size is kept";
                    EXPECT_TRUE(dst.changed());
                    const std::int32_t srcStride = src.source().stridePixels();
                    for (std::int32_t y = 0; y < height; ++y) {
                        const auto* const from = reinterpret_cast<const std::uint8_t*>(src.source().row(y));
                        const std::uint8_t* const to = dst.source().row(y);
                        // Runs over the destination's whole stride. As long as the source row has
                        // pixels, spare ones included, the chosen byte of each is expected: offset
                        // 3 for alpha, 0 for blue. Beyond that the row has to be zero.
                        for (std::int32_t x = 0; x < dst.source().strideBytes(); ++x)
                            ASSERT_EQ(to[x], x < srcStride ? from[4 * x + (alpha ? 3 : 0)] : 0)
                                << "width " << width << " row " << y << " byte " << x;
                    }
                }
}

TEST(ChannelExtract, DestinationMadeInTheSourceSizeAndChecks)
{
    ImageARGB32 src(false);
    src.create(SIMD::Size(5, 3));
    src.source().fill(0x80FF0000u); // alpha 128, red 255
    Image8 empty(false), other(false);
    other.create(SIMD::Size(9, 9));
    // One destination has no buffer yet and the other has the wrong size. Both have to end up as 5
    // x 3.
    ImageARGB32::extractAlpha(src, empty);
    ImageARGB32::extractBlue(src, other);
    for (const Image8* image : {&empty, &other}) {
        EXPECT_EQ(image->source().width(), 5);
        EXPECT_EQ(image->source().height(), 3);
    }
    // Reads the last pixel of the last row, so the fill has to reach the end. Blue is 0 in this
    // colour, and a mix-up with red would give 255.
    EXPECT_EQ(empty.source().row(2)[4], 128);
    EXPECT_EQ(other.source().row(2)[4], 0);

    // A selection of other bytes: green and red of alternate pixels, zero.
    const ChannelSelection picks{
        {1, 6, 0x80, 14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    src.source().row(0)[0] = 0x00001100u;
    src.source().row(0)[1] = 0x00220000u;
    src.source().row(0)[3] = 0x00330000u;
    ImageARGB32::extractChannel(other, src, picks);
    // Byte 1 is the green of pixel 0 and byte 6 the red of pixel 1. The third entry has its high
    // bit set and gives 0, and byte 14 is the red of pixel 3. Only these four results are
    // compared.
    const std::uint8_t expected[4] = {0x11, 0x22, 0, 0x33};
    EXPECT_EQ(std::memcmp(other.source().row(0), expected, 4), 0);

    ImageARGB32 null(false);
    Image8 untouched(false);
    untouched.create(SIMD::Size(2, 2));
    untouched.changed() = false;
    EXPECT_EQ(errorOf([&] { ImageARGB32::extractAlpha(null, untouched); }), "imageARGB32 (511) : src.isNull");
    EXPECT_EQ(errorOf([&] { ImageARGB32::extractBlue(null, untouched); }), "imageARGB32 (511) : src.isNull");
    // A null source has to be found before the destination is resized or marked, so the 2 x 2
    // image keeps its size and its clear flag.
    EXPECT_EQ(untouched.source().width(), 2);
    EXPECT_FALSE(untouched.changed());
}

} // namespace
