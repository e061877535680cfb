// Packed DIBs: header bytes, row steps and padding, the gray table, row
// order, the conversions from 32-bit rows, refused bit counts and short
// strides that leave no block behind, hostile headers, and DIBs that load
// back into a wrapper.
#include "support/image_test_support.h"

#include "lib/image/packed_dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

using namespace imagetest;
using namespace Kestrova;

namespace {

// The block's bytes, locked and unlocked again.
std::vector<std::uint8_t> bytesOf(HGLOBAL block)
{
    // The bytes are copied while the block is locked, so the result stays usable after the caller
    // frees the block.
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(block));
    std::vector<std::uint8_t> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

template <class T>
T field(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // memcpy lets a field be read at any offset without alignment or aliasing trouble. There is no
    // bounds check: offset plus the size of T has to lie within the bytes.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A block with the given header and pixel bytes after it.
HGLOBAL blockWith(const BITMAPV5HEADER& header, std::uint32_t headerBytes, std::uint64_t pixelBytes)
{
    // Zero-filled, so the pixel bytes are defined. The block is moveable because GlobalLockCount,
    // which the tests check, counts locks on moveable blocks only. headerBytes must not exceed the
    // size of the header struct, as that many bytes are read from it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerBytes + pixelBytes);
    std::memcpy(GlobalLock(block), &header, headerBytes);
    GlobalUnlock(block);
    return block;
}

} // namespace

TEST(PackedDib, HeaderTableStepsAndPadding)
{
    struct Case {
        std::int32_t width, height, bits;
        // Bytes from one row to the next, rounded up to a multiple of four: 3 pixels of 24 bits
        // take 9 bytes and step 12, while 5 pixels of 8 bits step 8.
        std::uint32_t step;
        std::uint32_t colors;
    };
    for (const Case& c :
         std::vector<Case>{{3, 2, 24, 12, 0}, {5, 2, 8, 8, 256}, {10, 2, 8, 12, 256}, {7, 3, 32, 28, 0}}) {
        HGLOBAL block = CreateBlankDIB(c.width, c.height, c.bits, true);
        const auto bytes = bytesOf(block);
        // Header, table and rows follow each other without gaps. For 5 x 2 at 8 bits that is 124 +
        // 1024 + 16 = 1164 bytes.
        EXPECT_EQ(bytes.size(), 124 + 4 * c.colors + c.step * c.height);
        EXPECT_EQ(field<std::uint32_t>(bytes, 0), 124u);
        EXPECT_EQ(field<std::int32_t>(bytes, 4), c.width);
        // A negative height marks rows stored from the top down; the same call with false as its
        // last argument stores a positive one.
        EXPECT_EQ(field<std::int32_t>(bytes, 8), -c.height);
        EXPECT_EQ(field<std::uint16_t>(bytes, 12), 1);
        EXPECT_EQ(field<std::uint16_t>(bytes, 14), c.bits);
        EXPECT_EQ(field<std::uint32_t>(bytes, 20), c.step * c.height);
        // The number of colours used stays 0 even with a table. In a DIB header that means the
        // full table for the bit count, 256 entries at 8 bits.
        EXPECT_EQ(field<std::uint32_t>(bytes, 32), 0u);
        EXPECT_EQ(field<std::uint32_t>(bytes, 56), 0x57696E20u);
        // Entry i repeats i in its three colour bytes and leaves the top byte 0, so entry 5 is
        // 0x00050505.
        for (std::uint32_t i = 0; i < c.colors; ++i)
            ASSERT_EQ(field<std::uint32_t>(bytes, 124 + 4 * i), i | i << 8 | i << 16);
        GlobalFree(block);
    }
    // The 10 x 2 worked case: 1172 bytes, pixels from byte 1148.
    HGLOBAL block = CreateBlankDIB(10, 2, 8, false);
    EXPECT_EQ(GlobalSize(block), 1172u);
    EXPECT_EQ(field<std::int32_t>(bytesOf(block), 8), 2);
    GlobalFree(block);
}

TEST(PackedDib, RowsFrom32BitImages)
{
    // Two rows of three pixels: row 0 zeros and colours, row 1 alpha steps.
    const std::uint32_t rows[2][3] = {{0x00000000u, 0xFF102030u, 0x80405060u}, {0x00FFFFFFu, 0x7F000000u, 0xFFFFFFFFu}};
    for (const bool topDown : {true, false}) {
        HGLOBAL b32 = CreateDIBfrom32Image(rows, 12, 3, 2, 32, topDown, false, false);
        const auto d32 = bytesOf(b32);
        EXPECT_EQ(field<std::int32_t>(d32, 8), topDown ? -2 : 2);
        // The place in memory of the picture's row 0: first when top-down, second when bottom-up.
        // With two rows, the other one is at 1 - firstRow.
        const std::size_t firstRow = topDown ? 0 : 1;
        for (int x = 0; x < 3; ++x) {
            // At 32 bits the pixels pass through unchanged, including alpha and the colour bytes
            // under alpha 0.
            EXPECT_EQ(field<std::uint32_t>(d32, 124 + 12 * firstRow + 4 * x), rows[0][x]);
            EXPECT_EQ(field<std::uint32_t>(d32, 124 + 12 * (1 - firstRow) + 4 * x), rows[1][x]);
        }
        GlobalFree(b32);

        HGLOBAL b24 = CreateDIBfrom32Image(rows, 12, 3, 2, 24, topDown, false, false);
        const auto d24 = bytesOf(b24);
        // Three pixels of three bytes also step 12 here, 9 bytes of colour and 3 of padding, so
        // the row offset is the same as at 32 bits.
        const std::size_t top24 = 124 + 12 * firstRow;
        // A pixel whose four bytes are 0 turns white; padding stays 0.
        EXPECT_EQ(d24[top24], 255);
        EXPECT_EQ(d24[top24 + 1], 255);
        EXPECT_EQ(d24[top24 + 2], 255);
        // Pixel 1 is 0xFF102030 and starts at byte 3. It is stored blue first, so 0x30 is at byte
        // 3 and 0x10 at byte 5.
        EXPECT_EQ(d24[top24 + 3], 0x30);
        EXPECT_EQ(d24[top24 + 5], 0x10);
        for (int pad = 9; pad < 12; ++pad)
            EXPECT_EQ(d24[top24 + pad], 0);
        GlobalFree(b24);

        // The second-last argument swaps red and blue, so the same pixel now starts with 0x10.
        HGLOBAL swapped = CreateDIBfrom32Image(rows, 12, 3, 2, 24, topDown, true, false);
        EXPECT_EQ(bytesOf(swapped)[top24 + 3], 0x10);
        GlobalFree(swapped);

        HGLOBAL b8 = CreateDIBfrom32Image(rows, 12, 3, 2, 8, topDown, false, false);
        const auto d8 = bytesOf(b8);
        // Pixels start at 124 + 1024 = 1148, and three one-byte pixels step 4.
        const std::size_t top8 = 1148 + 4 * firstRow, bottom8 = 1148 + 4 * (1 - firstRow);
        // The gray value is 255 minus alpha and the colour is ignored: alpha 0 gives 255, alpha
        // 0xFF gives 0, and alpha 0x80 gives 127.
        EXPECT_EQ(d8[top8], 255);
        EXPECT_EQ(d8[top8 + 1], 0);
        EXPECT_EQ(d8[top8 + 2], 255 - 0x80);
        EXPECT_EQ(d8[bottom8 + 1], 255 - 0x7F);
        EXPECT_EQ(d8[top8 + 3], 0);
        GlobalFree(b8);
    }
}

TEST(PackedDib, RefusalsLeaveNoBlock)
{
    const std::uint32_t rows[2][3] = {};
    // Counted before the first refusal and compared at the end, so a block allocated by a call
    // that then throws shows up as a difference.
    const std::int64_t before = liveGlobalBlocks();
    EXPECT_EQ(thrownBy([&] { CreateBlankDIB(3, 2, 16, true); }).what, "invalidate bits");
    EXPECT_EQ(thrownBy([&] { CreateDIBfrom32Image(nullptr, 12, 3, 2, 32, true, false, false); }).what,
              "pImageY0 is null");
    // A stride of 8 is too short for three 4-byte pixels, which need 12. The next two calls fall
    // short the same way: 2 bytes against 3, and 6 against 9.
    EXPECT_EQ(thrownBy([&] { CreateDIBfrom32Image(rows, 8, 3, 2, 32, true, false, false); }).what,
              "CreateDIBfrom32Image");
    EXPECT_EQ(thrownBy([&] { CreateDIBfrom8Image(rows, 2, 3, 2, 24, true, false); }).what, "CreateDIBfrom8Image");
    EXPECT_EQ(thrownBy([&] { CreateDIBfrom24Image(rows, 6, 3, 2, 32, false, true, false); }).what,
              "CreateDIBfrom24Image");
    // Pixel bytes the header cannot state fail as an allocation failure.
    EXPECT_EQ(thrownBy([&] { CreateBlankDIB(40000, 40000, 32, true); }).what,
              "HRESULT " + std::to_string(long(E_OUTOFMEMORY)));
    // The injected failure has to be cleared again before anything else allocates. It is reported
    // with the same text as the oversized image above.
    failCall(Call::GlobalAlloc);
    EXPECT_EQ(thrownBy([&] { CreateBlankDIB(3, 2, 32, true); }).what, "HRESULT " + std::to_string(long(E_OUTOFMEMORY)));
    clearFaults();
    EXPECT_EQ(liveGlobalBlocks(), before);
}

TEST(PackedDib, LockReadsOnlyTrustedHeaders)
{
    // A header that fits its block exactly: 10 pixels of 4 bytes step 40, and ten rows make 400
    // bytes. The refused cases below start from a copy of it, so each one fails for its own
    // change.
    BITMAPV5HEADER good{};
    good.bV5Size = 124;
    good.bV5Width = 10;
    good.bV5Height = -10;
    good.bV5Planes = 1;
    good.bV5BitCount = 32;
    good.bV5SizeImage = 400;
    {
        HGLOBAL block = blockWith(good, 124, 400);
        TolmiDIB dib;
        dib.Lock(block);
        ASSERT_TRUE(dib.IsValid());
        const auto raw = dib.GetRawBuffer();
        // The height comes back positive. The direction of the rows is carried by the sign of the
        // stride instead.
        EXPECT_EQ(raw.height, 10);
        EXPECT_EQ(raw.stride, 40);
        EXPECT_EQ(raw.pixByte, 4);
        // A second lock on the same block, taken only to learn its address. It must be undone
        // before the lock count is checked, or the count could not fall to 0.
        auto* base = static_cast<std::uint8_t*>(GlobalLock(block));
        EXPECT_EQ(raw.posY0, base + 124);
        GlobalUnlock(block);
        dib.Unlock();
        EXPECT_EQ(GlobalLockCount(block), 0u);
        GlobalFree(block);
    }
    {
        BITMAPV5HEADER up = good;
        up.bV5Height = 10;
        up.bV5SizeImage = 0; // taken as the rows' size
        HGLOBAL block = blockWith(up, 124, 400);
        TolmiDIB dib;
        dib.Lock(block);
        ASSERT_TRUE(dib.IsValid());
        const auto raw = dib.GetRawBuffer();
        EXPECT_EQ(raw.height, 10);
        // Bottom-up rows are walked backwards: the start is the tenth memory row, 9 * 40 = 360
        // bytes into the pixels, and each step of -40 goes one picture row down.
        EXPECT_EQ(raw.stride, -40);
        auto* base = static_cast<std::uint8_t*>(GlobalLock(block));
        EXPECT_EQ(raw.posY0, base + 124 + 360) << "the last memory row is the picture's top";
        GlobalUnlock(block);
        dib.Unlock();
        GlobalFree(block);
    }
    struct Hostile {
        const char* name;
        std::function<void(BITMAPV5HEADER&)> change;
        // The pixel bytes really allocated after the header, whatever the header itself claims.
        std::uint64_t pixelBytes;
    };
    // Several of these defeat 32-bit arithmetic: INT_MIN has no positive counterpart, and
    // 0x40000000 table entries of 4 bytes come to exactly 2^32, which would wrap to 0 and look
    // like no table at all.
    const std::vector<Hostile> hostile = {
        {"header too small", [](BITMAPV5HEADER& h) { h.bV5Size = 12; }, 400},
        {"header too large", [](BITMAPV5HEADER& h) { h.bV5Size = 4096; }, 400},
        {"no width", [](BITMAPV5HEADER& h) { h.bV5Width = 0; }, 400},
        {"negative width", [](BITMAPV5HEADER& h) { h.bV5Width = -10; }, 400},
        {"no height", [](BITMAPV5HEADER& h) { h.bV5Height = 0; }, 400},
        {"lowest height", [](BITMAPV5HEADER& h) { h.bV5Height = INT_MIN; }, 400},
        {"16 bits", [](BITMAPV5HEADER& h) { h.bV5BitCount = 16; }, 400},
        {"image size short of the rows", [](BITMAPV5HEADER& h) { h.bV5SizeImage = 399; }, 400},
        {"rows beyond the block", [](BITMAPV5HEADER&) {}, 399},
        {"colour table beyond the block", [](BITMAPV5HEADER& h) { h.bV5ClrUsed = 0x40000000u; }, 400},
        {"huge width",
         [](BITMAPV5HEADER& h) {
             // Four bytes per pixel give 8,589,934,588, which wraps in 32 bits. With the image
             // size set to 0 the size has to come from the rows, so that product is what must be
             // refused.
             h.bV5Width = 0x7FFFFFFF;
             h.bV5SizeImage = 0;
         },
         400},
    };
    for (const Hostile& h : hostile) {
        BITMAPV5HEADER header = good;
        h.change(header);
        HGLOBAL block = blockWith(header, 124, h.pixelBytes);
        TolmiDIB dib;
        dib.Lock(block);
        EXPECT_FALSE(dib.IsValid()) << h.name;
        // A refused block must not stay locked, because Unlock is not called on this path.
        EXPECT_EQ(GlobalLockCount(block), 0u) << h.name;
        ViewBitmap w;
        // LoadDIB meets the same header, throws, and leaves the wrapper without a bitmap.
        EXPECT_EQ(thrownBy([&] { w.LoadDIB(&block); }).what, "!dib.IsValid") << h.name;
        EXPECT_FALSE(w.HasBitmap());
        GlobalFree(block);
    }
    // A block shorter than an information header.
    HGLOBAL tiny = GlobalAlloc(GMEM_ZEROINIT, 8);
    TolmiDIB dib;
    // Eight bytes cannot hold the header fields, so the block's size has to be checked before they
    // are read.
    dib.Lock(tiny);
    EXPECT_FALSE(dib.IsValid());
    GlobalFree(tiny);
}

TEST(PackedDib, BuiltBlocksLoadBack)
{
    std::vector<std::uint32_t> pixels(7 * 5);
    // With i + 1 up to 35 no byte carries into the next: the bytes are 1, 2, 3 and 4 times i + 1.
    // Each pixel is different, so swapped bytes, rows or columns show.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint32_t(0x01020304u * (i + 1));
    for (const bool topDown : {true, false}) {
        HGLOBAL block = CreateDIBfrom32Image(pixels.data(), 28, 7, 5, 32, topDown, false, false);
        ViewBitmap w;
        // Set beforehand so that the check after loading proves LoadDIB resets it.
        w.image.premultiplied() = true;
        w.LoadDIB(&block);
        ASSERT_TRUE(w.HasBitmap());
        EXPECT_FALSE(w.image.premultiplied());
        EXPECT_TRUE(w.image.changed());
        // Both row orders must give the same picture, so a bottom-up block has to be turned over
        // while loading.
        for (std::int32_t y = 0; y < 5; ++y)
            for (std::int32_t x = 0; x < 7; ++x)
                ASSERT_EQ(pixelAt(w, x, y), pixels[std::size_t(y * 7 + x)]) << topDown << " " << x << ", " << y;
        GlobalFree(block);
    }
    // Other bit counts and no handle are refused.
    HGLOBAL gray = CreateDIBfrom8Image(std::vector<std::uint8_t>(12).data(), 4, 4, 3, 8, true, false);
    ViewBitmap w;
    const Thrown thrown = thrownBy([&] { w.LoadDIB(&gray); });
    // The 8-bit block is well formed, so it passes the validity check and is refused by its bit
    // count alone.
    EXPECT_EQ(thrown.what, "dib.GetBitmapBit() != 32");
    EXPECT_EQ(thrown.trace, QStringList{"ImgBase"});
    GlobalFree(gray);
    HGLOBAL none = nullptr;
    // The pointer is valid here; the handle it points to is null.
    EXPECT_EQ(thrownBy([&] { w.LoadDIB(&none); }).what, "!hDIB");
}

TEST(PackedDib, FromABitmapSource)
{
    // Declared first and so destroyed last, after data, whose source was read from a file in this
    // folder.
    const TempFolder folder;
    const std::string file = folder.file("source.png");
    const std::uint32_t pixels[2][3] = {{0xFF102030u, 0xFF405060u, 0xFF708090u},
                                        {0xFFA0B0C0u, 0xFFFFFFFFu, 0xFF000000u}};
    const std::vector<WIC::BitmapData> pages{{12, 24, reinterpret_cast<const std::uint8_t*>(pixels), QString()}};
    WIC::EncodeBitmapToFile(fos::wpath_class(std::filesystem::path(file)), 3, 2, pages, GUID_WICPixelFormat32bppBGRA,
                            GUID_WICPixelFormat24bppBGR, nullptr, false, Kestrova::File::Bound::usersOwnFile());
    WIC::Data data;
    WIC::GetFileInfo(data, fos::wpath_class(std::filesystem::path(file)));
    for (const bool topDown : {true, false}) {
        HGLOBAL block = CreateDIBfromBitmapSource(data.source.get(), 32, topDown, false, nullptr, false);
        const auto bytes = bytesOf(block);
        // Where the picture's row 0 starts: right after the header when top-down, one 12-byte row
        // later when bottom-up.
        const std::size_t top = 124 + (topDown ? 0 : 12);
        EXPECT_EQ(field<std::uint32_t>(bytes, top), 0x00102030u) << "no alpha: every alpha byte 0";
        // The third pixel of the picture's second row. Black without alpha is four zero bytes, and
        // here it stays 0.
        EXPECT_EQ(field<std::uint32_t>(bytes, 124 + (topDown ? 12 : 0) + 8), 0u);
        GlobalFree(block);
    }
    HGLOBAL gray = CreateDIBfromBitmapSource(data.source.get(), 8, true, false, nullptr, false);
    // Rows of three gray pixels step 4, so this is row 1, pixel 1, the white one.
    EXPECT_EQ(bytesOf(gray)[1148 + 4 + 1], 255);
    GlobalFree(gray);
    EXPECT_EQ(thrownBy([] { CreateDIBfromBitmapSource(nullptr, 32, true, false, nullptr, false); }).what,
              "IWICBitmapSource is null");
}
