/*
 * Exercises image storage that either allocates its own block through create and release or
 * describes memory supplied by the caller. The tests go from the size to the padded stride, from
 * there to validity and the parallel rule, and then to swapping, copying and addressing. Misuse
 * shows in two ways: as exceptions whose text is compared, and as failed assertions gathered by a
 * catcher.
 */
#include "lib/simd/image/base/image_source.h"

#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

using RasterTest::invalidArgumentText;
using SIMD::Raster::ImageSource;
using Image8 = ImageSource<unsigned char, 1>;
using Image32 = ImageSource<unsigned int, 1>;
using ImageF = ImageSource<float, 1>;

TEST(ImageSource, NewBufferIsEmptyAndNotValid)
{
    Image32 image(true);
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    // Edges are inclusive, so a size of 0 gives a right and bottom edge of -1.
    EXPECT_EQ(image.rect(), SIMD::Rect(0, 0, -1, -1));
    EXPECT_EQ(image.byteSize(), 0);
    EXPECT_EQ(image.start(), nullptr);
}

TEST(ImageSource, RowsAreWholeAlignedBlocks)
{
    // The stride is width times pixel bytes rounded up to a multiple of 32: 9 pixels of 4 bytes
    // are 36 bytes and take 64, 100 pixels are 400 bytes and take 416.
    struct Case {
        int pixelBytes, width, height, strideBytes, stridePixels;
    } cases[] = {{1, 33, 2, 64, 64}, {1, 100, 1, 128, 128}, {4, 8, 1, 32, 8},
                 {4, 9, 1, 64, 16},  {4, 100, 3, 416, 104}, {4, 1, 1, 32, 8}};
    for (const Case& c : cases) {
        auto check = [&](auto& image) {
            image.create(SIMD::Size(c.width, c.height));
            EXPECT_TRUE(image.isValid());
            EXPECT_EQ(image.strideBytes(), c.strideBytes) << c.width;
            EXPECT_EQ(image.stridePixels(), c.stridePixels) << c.width;
            // The same stride counted in units of 16 and of 32 bytes: 416 gives 26 and 13.
            EXPECT_EQ(image.strideXmm(), c.strideBytes / 16);
            EXPECT_EQ(image.strideYmm(), c.strideBytes / 32);
            EXPECT_EQ(image.byteSize(), std::ptrdiff_t(c.strideBytes) * c.height);
            EXPECT_EQ(image.rect(), SIMD::Rect(0, 0, c.width - 1, c.height - 1));
            // An aligned start together with a stride that is a multiple of 32 puts the beginning
            // of every row on a 32-byte boundary.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.start()) % 32, 0u);
        };
        if (c.pixelBytes == 1) {
            Image8 image(false);
            check(image);
        } else {
            Image32 image(false);
            check(image);
            // Float pixels are 4 bytes as well, so the same expected strides apply.
            ImageF floats(false);
            check(floats);
        }
    }
}

TEST(ImageSource, CreateErrors)
{
    Image32 image(false);
    image.create(SIMD::Size(4, 4));
    // An image that holds a block refuses a second create, even of the same size, until release
    // has been called.
    EXPECT_EQ(invalidArgumentText([&] { image.create(SIMD::Size(4, 4)); }), "ImageSource (206) : create: start_");
    image.release();
    EXPECT_EQ(invalidArgumentText([&] { image.create(SIMD::Size(4, 4)); }), "");
    Image8 empty(false);
    EXPECT_EQ(invalidArgumentText([&] { empty.create(SIMD::Size(0, 10)); }),
              "ImageSource (209) : create: size.isEmpty()");
    EXPECT_EQ(invalidArgumentText([&] { empty.create(SIMD::Size(10, -1)); }),
              "ImageSource (209) : create: size.isEmpty()");
    std::vector<std::uint8_t> memory(256);
    // A view of exactly 4 rows of 64 bytes. It has a start address too, yet the text names
    // can_create_, so that check comes before the one for an existing block.
    Image32 view(memory.data(), memory.data() + 256, 64, SIMD::Size(10, 4), false);
    EXPECT_EQ(invalidArgumentText([&] { view.create(SIMD::Size(4, 4)); }), "ImageSource (203) : create: !can_create_");
}

TEST(ImageSource, SizesTheDescriptionCannotStateAreRefusedBeforeAllocating)
{
    // 65536 x 65536 32-bit pixels are 16 GiB: more than RawBuffer::allByte
    // states; a stride beyond 32 bits cannot be held at all.
    Image32 big(false);
    EXPECT_THROW(big.create(SIMD::Size(65536, 65536)), std::bad_alloc);
    // The refused create must leave no block behind; otherwise the next one would fail on start_
    // and not on its size.
    EXPECT_FALSE(big.isValid());
    EXPECT_THROW(big.create(SIMD::Size(0x7FFFFFFF, 1)), std::bad_alloc);
    EXPECT_EQ(big.start(), nullptr);
}

TEST(ImageSource, ParallelRule)
{
    // Several workers are needed here, since with one worker the flag is false whatever the size.
    RasterTest::WorkerCount workers(8);
    // Both sides must exceed 128: 129 x 129 qualifies, while 1000 x 128 does not although it has
    // far more pixels.
    struct Case {
        int width, height;
        bool parallel;
    } cases[] = {{128, 1000, false}, {129, 129, true}, {1000, 128, false}};
    for (const Case& c : cases) {
        Image8 image(true);
        image.create(SIMD::Size(c.width, c.height));
        EXPECT_EQ(image.parallelFlag(), c.parallel) << c.width << " x " << c.height;
    }
    Image32 image(true);
    image.create(SIMD::Size(100, 100));
    EXPECT_FALSE(image.parallelFlag());
    image.release();
    image.create(SIMD::Size(2000, 2000));
    EXPECT_FALSE(image.parallelFlag()); // the rule once cleared the request
    // The return value is the request held before the call: false here, as the small image cleared
    // it, and true in the block below.
    EXPECT_FALSE(image.setParallel(true));
    EXPECT_TRUE(image.parallelFlag());
    // Edges are inclusive, so 0 to 127 are 128 rows and still serial, while 0 to 128 and 5 to 133
    // are 129 rows. The width of 11 plays no part.
    EXPECT_FALSE(image.isParallelFor(SIMD::Rect(0, 0, 10, 127)));
    EXPECT_TRUE(image.isParallelFor(SIMD::Rect(0, 0, 10, 128)));
    EXPECT_TRUE(image.isParallelForBand(SIMD::ScanY(5, 133)));
    {
        // One worker turns the flag off but keeps the request, which setParallel still answers as
        // true.
        RasterTest::WorkerCount one(1);
        EXPECT_TRUE(image.setParallel(true));
        EXPECT_FALSE(image.parallelFlag());
    }
}

TEST(ImageSource, ViewValidityDependsOnWholeRows)
{
    std::vector<std::uint8_t> memory(400);
    // The bytes must hold exactly 4 whole rows of 64: 255 / 64 is 3, 256 and 319 both give 4, and
    // 320 gives 5.
    struct Case {
        std::size_t bytes;
        bool valid;
    } cases[] = {{255, false}, {256, true}, {319, true}, {320, false}};
    for (const Case& c : cases) {
        Image32 view(memory.data(), memory.data() + c.bytes, 64, SIMD::Size(10, 4), false);
        EXPECT_EQ(view.isValid(), c.valid) << c.bytes;
        view.release();
        EXPECT_EQ(view.isValid(), c.valid) << "release leaves a view alone";
    }
    // Rows narrower than their pixels, or not on pixel boundaries, would
    // have operations write past the block.
    struct Stride {
        // Ten pixels of 4 bytes need 40 bytes: 36 is too short, and 42 is long enough but no
        // multiple of 4.
        std::int32_t stride;
        bool valid;
    } strides[] = {{40, true}, {36, false}, {42, false}};
    for (const Stride& c : strides) {
        // The block ends exactly 4 strides after its start, so the row count fits and the stride
        // alone decides.
        Image32 view(memory.data(), memory.data() + std::size_t(c.stride) * 4, c.stride, SIMD::Size(10, 4), false);
        EXPECT_EQ(view.isValid(), c.valid) << c.stride;
    }
}

TEST(ImageSource, SwapAndItsErrors)
{
    Image32 a(false), b(false);
    a.create(SIMD::Size(3, 2));
    b.create(SIMD::Size(20, 7));
    // Kept to show that swap exchanges the blocks themselves: the address moves to b and no pixels
    // are copied.
    std::uint8_t* const startA = a.start();
    a.swap(b);
    EXPECT_EQ(a.width(), 20);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.start(), startA);
    std::vector<std::uint8_t> memory(256);
    // An owning image and a view differ in can_create_, and swap refuses such a pair.
    Image32 view(memory.data(), memory.data() + 256, 64, SIMD::Size(10, 4), false);
    EXPECT_EQ(invalidArgumentText([&] { a.swap(view); }), "ImageSource (259) : swap: can_create_ != pObj->can_create_");
}

TEST(ImageSource, CopyKeepsWhatLiesOutsideTheCopiedPart)
{
    Image32 src(false), narrow(false), wide(false);
    src.create(SIMD::Size(10, 10));
    src.fill(0x11111111u);
    narrow.create(SIMD::Size(4, 20));
    narrow.fill(0x22222222u);
    // Only the common part is copied, here 4 columns and 10 rows, so row 9 is the last to change
    // and row 10 keeps its fill.
    narrow.copyPixelsFrom(src);
    EXPECT_EQ(*narrow.pixel(3, 9), 0x11111111u);
    EXPECT_EQ(*narrow.pixel(0, 10), 0x22222222u);
    // A wider destination keeps its pixels right of the copied columns.
    wide.create(SIMD::Size(30, 5));
    wide.fill(0x33333333u);
    wide.copyPixelsFrom(src);
    EXPECT_EQ(*wide.pixel(9, 4), 0x11111111u);
    EXPECT_EQ(*wide.pixel(10, 4), 0x33333333u);
    EXPECT_EQ(*wide.pixel(29, 0), 0x33333333u);

    // Never created, so it has no pixels: as the destination, as the source and as the target of a
    // fill it gives three different texts.
    Image32 never(false);
    EXPECT_EQ(invalidArgumentText([&] { never.copyPixelsFrom(src); }), "ImageSource (825) : isNull");
    EXPECT_EQ(invalidArgumentText([&] { src.copyPixelsFrom(never); }), "ImageSource (828) : src.isNull");
    EXPECT_EQ(invalidArgumentText([&] { never.fill(0); }), "ImageSource (863) : isNull");

    Image8 g(false), clone(false);
    g.create(SIMD::Size(5, 3));
    // Each value tells its position, so pixel (4, 2) must read 24. The clone starts empty and
    // takes its size from the source.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            *g.pixel(x, y) = static_cast<unsigned char>(10 * y + x);
    clone.cloneImageSource(g);
    EXPECT_EQ(clone.size(), SIMD::Size(5, 3));
    EXPECT_EQ(*clone.pixel(4, 2), 24);
}

TEST(ImageSource, AddressingAndItsAssertions)
{
    Image32 image(false);
    image.create(SIMD::Size(10, 3));
    // For 3 rows, row(3) is the address just past the block, which is allowed so that it can serve
    // as an end pointer.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(image.row(3)), image.start() + image.byteSize());
    // The end is held at the stride and not at the width: 10 pixels take 40 bytes, padded to 64,
    // which is 16 pixels.
    const auto span = image.span(5, 0, 100);
    EXPECT_EQ(span.first, image.row(0) + 5);
    EXPECT_EQ(span.second, image.row(0) + 16);
    // Whole rows from the top edge to one past the bottom edge; the rectangle's columns do not
    // matter.
    const auto range = image.rowRange(SIMD::Rect(0, 1, 3, 2));
    EXPECT_EQ(range.first, image.row(1));
    EXPECT_EQ(range.second, image.row(3));
    // The right edge 4 is inclusive and the returned end is exclusive, hence 5.
    EXPECT_EQ(image.spanOfRect(SIMD::ScanLine(2, 1, 4)).second, image.row(1) + 5);
    // Containment goes by the width and not by the stride, so column 10 is outside although
    // padding lies there.
    EXPECT_TRUE(image.containsXY(9, 2));
    EXPECT_FALSE(image.containsXY(10, 2));
    EXPECT_TRUE(image.containsRect(SIMD::Rect(0, 0, 9, 2)));
    EXPECT_FALSE(image.containsRect(SIMD::Rect(0, 0, 10, 2)));
    EXPECT_TRUE(image.containsBand(SIMD::ScanY(0, 2)));

    // From here failed assertions are collected. Row 4 and column 11 are each one beyond the end
    // position that is still allowed.
    RasterTest::AssertionCatcher catcher;
    (void)image.row(4);
    (void)image.pixel(11, 0);
    const auto& reports = RasterTest::AssertionCatcher::reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].condition, "0 <= y && y <= bottom_ + 1");
    EXPECT_EQ(reports[1].condition, "0 <= x && x <= d_->right_ + 1");
    EXPECT_NE(reports[0].file.find("image_source"), std::string::npos);
}

TEST(ImageSource, RawBufferDescribesTheRows)
{
    Image8 image(false);
    image.create(SIMD::Size(33, 2));
    // allByte counts the padding, 2 rows of 64 bytes, while the rectangle covers just the 33
    // columns in use.
    const SIMD::Raster::RawBuffer raw = image.rawBuffer();
    EXPECT_EQ(raw.posY0, image.start());
    EXPECT_EQ(raw.stride, 64);
    EXPECT_EQ(raw.pixByte, 1);
    EXPECT_EQ(raw.allByte, 128u);
    EXPECT_EQ(raw.rect(), SIMD::Rect(0, 0, 32, 1));
}
