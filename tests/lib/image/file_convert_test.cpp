// Image::FileConvert: the single-file conversions and what they write, the
// pages gathered into one file, and failures that name the file and the step.
#include "lib/image/file_convert.h"

#include <QTemporaryDir>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// Makes a 6 x 4 image of one colour. The bitmap's path carries the name that SaveBitmaps stores as
// the frame's comment, which pageNames reads back.
void page(ViewBitmap& bitmap, std::uint32_t value, const QString& name)
{
    ImgOption option;
    option.fillImage = true;
    option.fillValue = value;
    bitmap.Create(6, 4, &option);
    bitmap.SetPath(name);
}

// Reads the frame count from frame 0, then opens each frame in turn for its comment. A frame
// without a comment gives an empty string, so the list has exactly count entries and a lost name
// still shows in its place.
std::vector<QString> pageNames(const fos::wpath_class& path, std::uint32_t& count)
{
    WIC::Data data;
    WIC::GetFileInfo(data, path, 0);
    count = data.frameCount;
    std::vector<QString> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        WIC::GetFileInfo(data, path, i);
        QString comment;
        names.push_back(WIC::ReadComment(data, comment) ? comment : QString());
    }
    return names;
}

} // namespace

// Frame names have to survive a conversion from TIFF to TIFF. A source with a single unnamed
// picture gets "Layer 1".
TEST(FileConvert, LayersKeepFramesAndTheirNames)
{
    QTemporaryDir dir;
    const fos::wpath_class named(dir.filePath(QStringLiteral("named.tif")));
    ViewBitmap a, b;
    page(a, 0xFFFF0000u, QStringLiteral("first"));
    page(b, 0xFF00FF00u, QStringLiteral("second"));
    SaveBitmaps(named, {&a, &b}, 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    const fos::wpath_class single(dir.filePath(QStringLiteral("single.png")));
    SaveBitmap(&a, single, 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());

    struct Case {
        fos::wpath_class source;
        const char* target;
        // Empty where the names aren't compared, as for the PSD; there the successful conversion
        // and the converter's state are the whole test.
        std::vector<QString> names;
    };
    const Case cases[] = {
        {named, "out.tif", {QStringLiteral("first"), QStringLiteral("second")}},
        {single, "one.tif", {QStringLiteral("Layer 1")}},
        {named, "layers.psd", {}},
    };
    // One converter serves all rows, so the checks after each call also show that nothing of the
    // earlier conversion is left in it.
    Image::FileConvert converter;
    converter.within = Kestrova::File::Bound::usersOwnFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const fos::wpath_class target(dir.filePath(QString::fromLatin1(c.target)));
        ASSERT_TRUE(converter.ConvertLayers(c.source, target)) << converter.errorText.toStdString();
        EXPECT_EQ(converter.phase, 0);
        EXPECT_TRUE(converter.path.empty());
        EXPECT_TRUE(converter.errorText.isEmpty());
        EXPECT_TRUE(converter.pages.empty());
        if (!c.names.empty()) {
            std::uint32_t count = 0;
            EXPECT_EQ(pageNames(target, count), c.names);
        }
    }
}

// After a failure, phase tells which step stopped: 3 while reading the source, 4 while writing the
// target. path names the file that step was working on.
TEST(FileConvert, FailuresKeepTheFileAndTheStep)
{
    QTemporaryDir dir;
    Image::FileConvert converter;
    converter.within = Kestrova::File::Bound::usersOwnFile();
    const fos::wpath_class missing(dir.filePath(QStringLiteral("missing.tif")));
    EXPECT_FALSE(converter.ConvertLayers(missing, fos::wpath_class(dir.filePath(QStringLiteral("out.tif")))));
    EXPECT_EQ(converter.phase, 3);
    EXPECT_EQ(converter.path, missing);
    EXPECT_FALSE(converter.errorText.isEmpty());

    ViewBitmap a;
    page(a, 0xFFFF0000u, QStringLiteral("p"));
    const fos::wpath_class source(dir.filePath(QStringLiteral("s.png")));
    SaveBitmap(&a, source, 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    // The folders above the target don't exist and the converter is not expected to create them.
    // The source is readable, so the call gets as far as writing.
    const fos::wpath_class unwritable(dir.filePath(QStringLiteral("no/such/folder/out.tif")));
    EXPECT_FALSE(converter.ConvertLayers(source, unwritable));
    EXPECT_EQ(converter.phase, 4);
    EXPECT_EQ(converter.path, unwritable);
    EXPECT_FALSE(converter.errorText.isEmpty());

    // The failure above left an error text behind. Saving with no pages returns false, yet that
    // old text must be gone, so callers can't treat false alone as something to show.
    converter.ClearPages();
    EXPECT_FALSE(converter.SavePages(unwritable));
    EXPECT_TRUE(converter.errorText.isEmpty()) << "no pages: nothing to report";
}

namespace {

// A 4 x 2 file of straight B, G, R, A words: opaque red, opaque green,
// transparent, half-transparent blue; the second row the same.
const std::vector<std::uint32_t> sourceWords{0xFFFF0000u, 0xFF00FF00u, 0x00000000u, 0x800000FFu,
                                             0xFFFF0000u, 0xFF00FF00u, 0x00000000u, 0x800000FFu};

// Writes the same words as each of the pages. BitmapData only points at them, so words must
// outlive the call, and it must hold width * height entries because the row length is taken as
// width * 4 bytes without padding.
void writeWords(const fos::wpath_class& path, std::uint32_t width, std::uint32_t height,
                const std::vector<std::uint32_t>& words, std::size_t pages = 1)
{
    const std::vector<WIC::BitmapData> data(pages, WIC::BitmapData{width * 4, std::uint32_t(words.size() * 4),
                                                                   reinterpret_cast<const std::uint8_t*>(words.data()),
                                                                   QString()});
    WIC::EncodeBitmapToFile(path, width, height, data, GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormatDontCare,
                            nullptr, false, Kestrova::File::Bound::usersOwnFile());
}

// Decodes the first frame into one Word per pixel. Word must be as wide as a pixel of the format,
// since the row length and buffer size are both computed from it; a mismatch would mix up the
// pixels.
template <class Word>
std::vector<Word> readBack(const fos::wpath_class& path, const GUID& format)
{
    WIC::Data data;
    WIC::GetFileInfo(data, path, 0);
    std::vector<Word> words(std::size_t(data.width) * data.height);
    // Covers the whole frame, so the result has width * height entries in row order and index 4 is
    // the start of the second row in a 4-wide image.
    const WICRect rect{0, 0, std::int32_t(data.width), std::int32_t(data.height)};
    WIC::CopyPixels(data.source.get(), format, rect, std::int32_t(data.width * sizeof(Word)),
                    words.size() * sizeof(Word), reinterpret_cast<std::uint8_t*>(words.data()), nullptr);
    return words;
}

// One 32-bit word per pixel with alpha in the top byte, the same form as sourceWords, so results
// compare directly with the input.
std::vector<std::uint32_t> colours(const fos::wpath_class& path)
{
    return readBack<std::uint32_t>(path, GUID_WICPixelFormat32bppBGRA);
}

// One byte per pixel, for the mask and alpha files.
std::vector<std::uint8_t> grays(const fos::wpath_class& path)
{
    return readBack<std::uint8_t>(path, GUID_WICPixelFormat8bppGray);
}

} // namespace

// All conversions start from the same small source, whose four colours cover opaque, transparent
// and half-transparent pixels. Results are read back from the written files rather than taken from
// memory.
TEST(FileConvert, SingleFileConversionsWriteTheirImages)
{
    QTemporaryDir dir;
    const auto file = [&](const char* name) { return fos::wpath_class(dir.filePath(QString::fromLatin1(name))); };
    const fos::wpath_class source = file("a001.png");
    writeWords(source, 4, 2, sourceWords);
    const Image::SaveStyle style{0, 0, 0}, maskStyle{8, 0, 0};
    Image::FileConvert converter;
    converter.within = Kestrova::File::Bound::usersOwnFile();

    // Writes the colours and the mask as two files from one source; the true inverts the mask.
    ASSERT_TRUE(converter.ConvertWithMask(source, file("colour.tif"), file("mask.png"), true, {24, 0, 0}, maskStyle));
    // The half-transparent pixel has alpha 0x80 = 128, so inverted it is 255 - 128 = 127.
    EXPECT_EQ(grays(file("mask.png")), (std::vector<std::uint8_t>{0, 0, 255, 127, 0, 0, 255, 127}))
        << "inverted: opaque 0, transparent 255";
    EXPECT_EQ(colours(file("colour.tif"))[1], 0xFF00FF00u);

    ASSERT_TRUE(converter.ConvertAlpha(source, file("alpha.png"), false, maskStyle));
    // Without inversion the file holds the alpha values as they are, 128 for the half-transparent
    // blue.
    EXPECT_EQ(grays(file("alpha.png")), (std::vector<std::uint8_t>{255, 255, 0, 128, 255, 255, 0, 128}));

    // Composing over full transparency changes nothing.
    ASSERT_TRUE(converter.Convert(source, file("plain.png"), false, style));
    // The background 0 has alpha 0. The result is compared with a plain conversion of the same
    // source, so anything the encoder itself changes is the same on both sides.
    ASSERT_TRUE(converter.ConvertOnColor(source, file("over0.png"), 0u, style));
    EXPECT_EQ(colours(file("over0.png")), colours(file("plain.png")));
    EXPECT_EQ(colours(file("plain.png"))[0], 0xFFFF0000u);

    ASSERT_TRUE(converter.ConvertOnWhite(source, file("white.png"), style));
    const std::vector<std::uint32_t> white = colours(file("white.png"));
    // The fully transparent pixel shows only the background, while the opaque red at index 0 must
    // not change.
    EXPECT_EQ(white[2], 0xFFFFFFFFu);
    EXPECT_EQ(white[0], 0xFFFF0000u);
    // Only the alpha is checked for the blended pixel, which leaves the rounding of its colour
    // open.
    EXPECT_EQ(white[3] >> 24, 0xFFu);

    ASSERT_TRUE(converter.Convert(source, file("inverted.png"), true, style));
    // The true inverts the alpha, so the opaque red at index 0 ends with alpha 0.
    EXPECT_EQ(colours(file("inverted.png"))[0] >> 24, 0u);
    EXPECT_EQ(converter.phase, 0);
    EXPECT_TRUE(converter.path.empty());
    EXPECT_TRUE(converter.errorText.isEmpty());
}

// Each kind of conversion fails once on reading and once on writing, and must report both in the
// same way.
TEST(FileConvert, FailedConversionsNameTheFileAndTheStep)
{
    QTemporaryDir dir;
    const auto file = [&](const char* name) { return fos::wpath_class(dir.filePath(QString::fromLatin1(name))); };
    // The folders of blocked don't exist, so writing there fails; missing is never created, so
    // reading it does.
    const fos::wpath_class source = file("a001.png"), missing = file("missing.tif"), blocked = file("no/such/out.png");
    writeWords(source, 4, 2, sourceWords);
    const Image::SaveStyle style{0, 0, 0};
    using Run = std::function<bool(Image::FileConvert&, const fos::wpath_class& from, const fos::wpath_class& to)>;
    // Gives the conversions one common call, so the loop can run them all with the same source and
    // target.
    struct Case {
        const char* what;
        Run run;
    };
    // ConvertWithMask gets the tested target as its mask and a writable path for the colours. The
    // mask is written first, so the reported path must be the mask's.
    const Case cases[] = {
        {"Convert", [&](auto& c, auto& s, auto& t) { return c.Convert(s, t, false, style); }},
        {"ConvertAlpha", [&](auto& c, auto& s, auto& t) { return c.ConvertAlpha(s, t, true, style); }},
        {"ConvertWithMask, mask first",
         [&](auto& c, auto& s, auto& t) { return c.ConvertWithMask(s, file("colour.png"), t, false, style, style); }},
        {"ConvertOnWhite", [&](auto& c, auto& s, auto& t) { return c.ConvertOnWhite(s, t, style); }},
        {"ConvertOnColor", [&](auto& c, auto& s, auto& t) { return c.ConvertOnColor(s, t, 0xFF0000FFu, style); }},
    };
    Image::FileConvert converter;
    converter.within = Kestrova::File::Bound::usersOwnFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The converter still holds phase 4 and the blocked path from the previous row, so these
        // checks also show that a new failure replaces the old one.
        EXPECT_FALSE(c.run(converter, missing, file("out.png")));
        EXPECT_EQ(converter.phase, 3);
        EXPECT_EQ(converter.path, missing);
        EXPECT_FALSE(converter.errorText.isEmpty());

        EXPECT_FALSE(c.run(converter, source, blocked));
        EXPECT_EQ(converter.phase, 4);
        EXPECT_EQ(converter.path, blocked) << "the file being written, not the source";
        EXPECT_FALSE(converter.errorText.isEmpty());
    }
    EXPECT_FALSE(converter.AddPage(missing));
    EXPECT_EQ(converter.phase, 3);
    // An ASSERT, because the next line uses the first page. The failed page keeps its place in the
    // list, and callers must test HasBitmap before they use it.
    ASSERT_EQ(converter.pages.size(), 1u) << "a failed page stays, without an image";
    EXPECT_FALSE(converter.pages[0]->HasBitmap());
    // Unlike a save with no pages at all, a list whose pages have no image counts as a failure of
    // the writing step, so phase moves from 3 to 4.
    EXPECT_FALSE(converter.SavePages(file("none.tif"))) << "no page with an image";
    EXPECT_EQ(converter.phase, 4);
}

// The first page sets the size of the file. Later pages of another size are left out and listed,
// and the save still succeeds.
TEST(FileConvert, PagesKeepTheirEncodeOptionAndTheFirstSize)
{
    QTemporaryDir dir;
    const auto file = [&](const char* name) { return fos::wpath_class(dir.filePath(QString::fromLatin1(name))); };
    // A single colour compresses very well, which makes the two file sizes below differ by far
    // more than the headers could explain.
    const std::vector<std::uint32_t> flat(64 * 64, 0xFF336699u);
    writeWords(file("a001.png"), 64, 64, flat);
    writeWords(file("a002.png"), 64, 64, flat);
    writeWords(file("small.png"), 4, 2, sourceWords);

    Image::FileConvert converter;
    converter.within = Kestrova::File::Bound::usersOwnFile();
    // The compression is set before the first page is added, so pages that take their options on
    // adding see it too. The small page goes in the middle, so a page after a left-out one is
    // covered as well.
    const auto write = [&](const char* target, std::int32_t compression) {
        converter.encodeOption.compressionType = compression;
        EXPECT_TRUE(converter.AddPage(file("a001.png")));
        EXPECT_TRUE(converter.AddPageOnWhite(file("small.png")));
        EXPECT_TRUE(converter.AddPageOnColor(file("a002.png"), 0xFFFFFFFFu));
        EXPECT_TRUE(converter.SavePages(file(target))) << converter.errorText.toStdString();
        // A save empties the list, so the second run starts afresh and doesn't write the pages of
        // the first again.
        EXPECT_TRUE(converter.pages.empty());
        return std::filesystem::file_size(file(target).path());
    };
    const auto uncompressed = write("none.tif", std::int32_t(WIC::CompressionType::None));
    // The 4 x 2 page doesn't match the 64 x 64 of the first one. Only its path is listed.
    EXPECT_EQ(converter.leftOutPages, std::vector<fos::wpath_class>{file("small.png")});
    const auto lzw = write("lzw.tif", std::int32_t(WIC::CompressionType::LZW));
    // Two pages of 64 x 64 at three bytes a pixel make 24576 bytes, the least an uncompressed file
    // with both can have.
    EXPECT_GE(uncompressed, 2u * 64 * 64 * 3);
    // The compressed file must be under a quarter of the other, which shows that the chosen
    // compression reached the encoder.
    EXPECT_LT(lzw * 4, uncompressed);

    std::uint32_t count = 0;
    const std::vector<QString> names = pageNames(file("lzw.tif"), count);
    // The names come from a001 and a002. Two entries also show that the left-out page produced no
    // frame of its own.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2")})) << "pages named by cel number";
}
