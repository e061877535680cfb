// Loading and saving real files: the white exchange and its tenth, alpha
// kept, view modes 0 and 1 both ways, pages and their names, refused bit
// depths, the 8-bit save in view mode 1, bad paths and truncated files
// that leave no image, and transparentColor kept per thread.
#include "support/image_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace imagetest;
using namespace Kestrova;

namespace {

// Writes real image files into a temporary folder, loads them through the wrappers, and checks
// pixels, options and file properties. writeFile makes the inputs with the encoder directly, so
// the load tests do not depend on the wrapper's own saving; the save tests write through
// SaveBitmap and its relatives and read the result back. Load reports through three places the
// tests watch together: the pixels, the option's whiteToTransparent, which it overwrites with what
// really happened, and the thread's transparentColor. TransparentColor gives that last one a known
// start where a test checks for no change.
fos::wpath_class pathOf(const std::string& file) { return fos::wpath_class(std::filesystem::path(file)); }

// Writes width x height pixels of the given format to file.
void writeFile(const std::string& file, std::int32_t width, std::int32_t height, std::int32_t bytesPerPixel,
               const GUID& format, const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel)
{
    // Rows are packed without padding, so the stride handed to the encoder is exactly width *
    // bytesPerPixel.
    std::vector<std::uint8_t> rows(std::size_t(width * height * bytesPerPixel));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t value = pixel(x, y);
            // Copies the low bytes of the value, which on a little-endian machine come first: with
            // three bytes, 0x336699 is stored as 99 66 33, the blue, green, red order of the BGR
            // formats.
            std::memcpy(&rows[std::size_t((y * width + x) * bytesPerPixel)], &value, std::size_t(bytesPerPixel));
        }
    // The page only points into rows, so rows must stay alive until the encoder returns.
    const std::vector<WIC::BitmapData> pages{
        {std::uint32_t(width * bytesPerPixel), std::uint32_t(rows.size()), rows.data(), QString()}};
    WIC::EncodeBitmapToFile(pathOf(file), std::uint32_t(width), std::uint32_t(height), pages, format,
                            GUID_WICPixelFormatDontCare, nullptr, false, Kestrova::File::Bound::usersOwnFile());
}

// Sets and restores this thread's transparent colour.
class TransparentColor {
public:
    explicit TransparentColor(std::uint32_t value) : saved_(transparentColor)
    {
        transparentColor = PaletteColor(value);
    }
    // Also runs when an ASSERT leaves the test early, so a changed colour does not reach the next
    // test on this thread. The guard must end on the thread that made it.
    ~TransparentColor() { transparentColor = saved_; }

private:
    PaletteColor saved_;
};

std::uint32_t pixelCount(const ViewBitmap& w, std::uint32_t value)
{
    std::uint32_t n = 0;
    for (std::int32_t y = 0; y < w.image.source().height(); ++y)
        for (std::int32_t x = 0; x < w.image.source().width(); ++x)
            n += pixelAt(w, x, y) == value;
    return n;
}

} // namespace

TEST(Load, WhiteBecomesTransparentOnlyBeyondATenth)
{
    const TempFolder folder;
    const TransparentColor start(0xFF000000u);
    // The image has 10000 pixels, so a tenth is 1000. Exactly 1000 whites are not enough for the
    // exchange, and 1001 are.
    for (const std::uint32_t whites : {1000u, 1001u}) {
        const std::string file = folder.file("white" + std::to_string(whites) + ".png");
        writeFile(file, 100, 100, 3, GUID_WICPixelFormat24bppBGR, [&](std::int32_t x, std::int32_t y) {
            // Counts pixels row by row: 1000 whites fill rows 0 to 9, and the 1001st is the first
            // pixel of row 10.
            return std::uint32_t(y * 100 + x) < whites ? 0xFFFFFFu : 0x336699u;
        });
        ViewBitmap w;
        ImgOption option;
        option.whiteToTransparent = true;
        w.Load(pathOf(file), &option, nullptr);
        const bool exchanged = whites > 1000;
        // The option was set to true as a request; after the load it tells whether the exchange
        // took place.
        EXPECT_EQ(option.whiteToTransparent, exchanged) << whites;
        EXPECT_EQ(pixelCount(w, 0xFFFFFFFFu), exchanged ? 0u : whites);
        EXPECT_EQ(pixelCount(w, 0u), exchanged ? whites : 0u);
        EXPECT_EQ(transparentColor.value, exchanged ? 0x00FFFFFFu : 0xFF000000u);
        EXPECT_TRUE(w.image.premultiplied());
    }
}

TEST(Load, AlphaIsKeptAndViewModeOneMakesWhiteTransparent)
{
    const TempFolder folder;
    const TransparentColor start(0xFF000000u);
    const std::string withAlpha = folder.file("alpha.png");
    writeFile(withAlpha, 20, 10, 4, GUID_WICPixelFormat32bppBGRA,
              [](std::int32_t x, std::int32_t) { return x == 0 ? 0x80FFFFFFu : 0xFFFFFFFFu; });
    ViewBitmap w;
    ImgOption option;
    option.whiteToTransparent = true;
    w.Load(pathOf(withAlpha), &option, nullptr);
    EXPECT_FALSE(option.whiteToTransparent);
    EXPECT_EQ(pixelCount(w, 0xFFFFFFFFu), 190u);
    // Premultiplying scales each channel by the alpha: 255 * 0x80 / 255 gives 0x80, and the alpha
    // itself stays.
    EXPECT_EQ(pixelAt(w, 0, 0), 0x80808080u) << "premultiplied";

    const std::string white = folder.file("white.png");
    writeFile(white, 16, 8, 3, GUID_WICPixelFormat24bppBGR, [](std::int32_t, std::int32_t) { return 0xFFFFFFu; });
    ImgOption mode1;
    // Mode 1 makes white transparent without a request, and the option then reports true. All 16 *
    // 8 = 128 pixels are white.
    mode1.viewMode = 1;
    w.Load(pathOf(white), &mode1, nullptr);
    EXPECT_EQ(pixelCount(w, 0u), 128u);
    EXPECT_EQ(transparentColor.value, 0x00FFFFFFu);
    EXPECT_TRUE(mode1.whiteToTransparent);
    EXPECT_EQ(w.protectedColors.size(), 7u);
    // An ordinary cel image, no request: none is transparent again.
    w.Load(pathOf(withAlpha), nullptr, nullptr);
    EXPECT_EQ(transparentColor.value, 0xFF000000u);
    EXPECT_EQ(w.viewMode, 3);

    // A format given loads as it is, DontCare as none given.
    ImgOption given;
    given.viewMode = 2;
    w.Load(pathOf(withAlpha), &given, &GUID_WICPixelFormat32bppBGRA);
    // With a format named the alpha stays straight: the same pixel read 0x80808080 when no format
    // was given.
    EXPECT_EQ(pixelAt(w, 0, 0), 0x80FFFFFFu);
    w.Load(pathOf(white), &mode1, &GUID_WICPixelFormatDontCare);
    EXPECT_EQ(pixelCount(w, 0u), 128u);
}

TEST(LoadSave, ViewModeZeroBothWays)
{
    const TempFolder folder;
    const std::string gray = folder.file("gray.png");
    writeFile(gray, 9, 4, 1, GUID_WICPixelFormat8bppGray,
              [](std::int32_t x, std::int32_t) { return x % 2 ? 255u : 0u; });
    ViewBitmap w;
    ImgOption option;
    option.viewMode = 0;
    // View mode 0 turns gray into coverage: black becomes opaque black and white becomes fully
    // transparent. This happens here even though a format is named.
    w.Load(pathOf(gray), &option, &GUID_WICPixelFormat32bppBGRA);
    EXPECT_EQ(pixelAt(w, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(w, 1, 0), 0x00000000u);
    EXPECT_TRUE(w.image.premultiplied());

    const std::string saved = folder.file("saved.png");
    SaveBitmap(&w, pathOf(saved), 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    WIC::Data data;
    WIC::GetFileInfo(data, pathOf(saved));
    // Saving in mode 0 reverses that step and writes one gray byte per pixel, so the 8-bit wrapper
    // reads the original 0 and 255 columns again.
    EXPECT_EQ(data.pixelFormat, GUID_WICPixelFormat8bppGray);
    ViewBitmap8 back;
    back.Load(pathOf(saved), nullptr, nullptr);
    for (std::int32_t x = 0; x < 9; ++x)
        EXPECT_EQ(back.image.source().row(3)[x], x % 2 ? 255 : 0);
}

TEST(LoadSave, ViewModeOneBothWays)
{
    const TempFolder folder;
    ViewBitmap w;
    ImgOption option;
    option.viewMode = 1;
    w.Create(6, 3, &option);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 6; ++x)
            w.image.source().row(y)[x] = x < 3 ? 0u : 0xFFFF0000u;
    const std::string saved = folder.file("trace.png");
    SaveBitmap(&w, pathOf(saved), 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    ViewBitmap raw;
    ImgOption asIs;
    // Naming the format shows the file's own pixels, without the white exchange that mode 1 would
    // apply.
    raw.Load(pathOf(saved), &asIs, &GUID_WICPixelFormat32bppBGRA);
    EXPECT_EQ(pixelAt(raw, 0, 0), 0xFFFFFFFFu) << "transparent pixels come back white";
    EXPECT_EQ(pixelAt(raw, 5, 2), 0xFFFF0000u);
    WIC::Data data;
    WIC::GetFileInfo(data, pathOf(saved));
    EXPECT_FALSE(data.hasAlpha);
    ViewBitmap back;
    // Loading in mode 1 makes the white left half transparent again, so the round trip ends with
    // the pixels it began with.
    back.Load(pathOf(saved), &option, nullptr);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 6; ++x)
            ASSERT_EQ(pixelAt(back, x, y), pixelAt(w, x, y));
}

TEST(Save, PagesNamesAndRefusals)
{
    const TempFolder folder;
    std::vector<std::unique_ptr<ViewBitmap>> wrappers;
    for (int i = 0; i < 4; ++i) {
        auto w = std::make_unique<ViewBitmap>();
        // Page 2 is 5 pixels wide and the others are 8, so it does not fit the file the others
        // form.
        fillWrapper(*w, i == 2 ? 5 : 8, 6, [i](std::int32_t, std::int32_t) { return 0xFF000000u | std::uint32_t(i); });
        w->path = QString("page %1").arg(i);
        wrappers.push_back(std::move(w));
    }
    // The list only borrows the wrappers, which the vector above owns. The null entry at the front
    // must be skipped.
    std::vector<ImgBase32*> list{nullptr};
    for (auto& w : wrappers)
        list.push_back(w.get());
    const std::string file = folder.file("pages.tif");
    SaveBitmaps(pathOf(file), list, 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    WIC::Data data;
    WIC::GetFileInfo(data, pathOf(file));
    // Of five entries the null one and the narrower page 2 are left out without an error. The
    // names below confirm which pages remain and that they keep their order.
    EXPECT_EQ(data.frameCount, 3u);
    const QStringList names = {"page 0", "page 1", "page 3"};
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        // ReadComment works on the data it is given, so the data has to be moved to this frame
        // first.
        WIC::GetFileInfo(data, pathOf(file), frame);
        QString name;
        ASSERT_TRUE(WIC::ReadComment(data, name));
        EXPECT_EQ(name, names[int(frame)]);
    }

    EXPECT_EQ(thrownBy([&] {
                  SaveBitmaps(pathOf(file), list, 16, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
              }).what,
              "invalidate output bits");
    ViewBitmap withoutImage;
    // None of these lists holds a usable image: one is empty, one has only null, and one has a
    // wrapper without pixels.
    for (const std::vector<ImgBase32*>& none :
         {std::vector<ImgBase32*>{}, std::vector<ImgBase32*>{nullptr}, std::vector<ImgBase32*>{&withoutImage}}) {
        const Thrown thrown = thrownBy(
            [&] { SaveBitmaps(pathOf(file), none, 16, nullptr, nullptr, nullptr, File::Bound::usersOwnFile()); });
        // The depth of 16 is just as invalid as above, but the missing size is reported first.
        EXPECT_EQ(thrown.what, "width == 0 || height == 0 || bits == 0");
        EXPECT_EQ(thrown.trace, QStringList{"ImgBase"});
    }
    // Opaque premultiplied pixels are saved without alpha.
    wrappers[0]->image.premultiplied() = true;
    const std::string opaque = folder.file("opaque.png");
    SaveBitmap(wrappers[0].get(), pathOf(opaque), 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    WIC::GetFileInfo(data, pathOf(opaque));
    EXPECT_FALSE(data.hasAlpha);
}

TEST(Save, EightBitWrapperInViewModeOne)
{
    const TempFolder folder;
    ViewBitmap8 w;
    ImgOption option;
    option.viewMode = 1;
    option.fillImage = true;
    option.fillValue = 0x40;
    w.Create(7, 5, &option);
    const std::string file = folder.file("mode1.png");
    SaveBitmap8(&w, pathOf(file), 0, nullptr, nullptr, nullptr, File::Bound::usersOwnFile());
    WIC::Data data;
    WIC::GetFileInfo(data, pathOf(file));
    EXPECT_EQ(data.pixelFormat, GUID_WICPixelFormat8bppGray);
    ViewBitmap8 back;
    back.Load(pathOf(file), nullptr, nullptr);
    // The gray value comes back unchanged, so mode 1 exchanges nothing in an 8-bit wrapper. Row 4,
    // column 6 is the last pixel.
    EXPECT_EQ(back.image.source().row(4)[6], 0x40);
}

TEST(Load, BadPathsAndTruncatedFilesLeaveNoImage)
{
    const TempFolder folder;
    const TransparentColor start(0xFF000000u);
    const std::string good = folder.file("good.png");
    writeFile(good, 64, 64, 3, GUID_WICPixelFormat24bppBGR,
              [](std::int32_t x, std::int32_t y) { return std::uint32_t(x * 4 + y * 1000 + (x ^ y) * 77777); });
    const auto size = std::filesystem::file_size(good);
    const std::string cut = folder.file("cut.png");
    {
        std::ifstream in(good, std::ios::binary);
        std::vector<char> bytes(size);
        in.read(bytes.data(), std::streamsize(size));
        // Both streams close at the end of this block, so the shortened file is completely written
        // before Load opens it.
        std::ofstream out(cut, std::ios::binary);
        out.write(bytes.data(), std::streamsize(size / 2));
    }
    struct Case {
        const char* name;
        std::string file;
        // An empty text marks the case whose exact message is not fixed; there the message only
        // has to contain the file's path.
        std::string what;
        std::size_t lines;
    };
    const std::vector<Case> cases = {
        {"empty path", "", "path.empty", 1},
        {"missing", folder.file("missing.png"), "!exists(path)", 1},
        {"folder", folder.file(""), "!is_regular(path)", 1},
        {"truncated", cut, "", 0},
    };
    for (const Case& c : cases) {
        ViewBitmap w;
        ImgOption option;
        // Mode 1 would exchange white on success, so the unchanged option and transparentColor
        // below show that a failed load sets neither.
        option.viewMode = 1;
        // Has to exist before the call, as it counts the error lines written meanwhile. The path
        // checks write one line each, the truncated file none.
        const ErrorLines lines;
        const Thrown thrown =
            thrownBy([&] { w.Load(c.file.empty() ? fos::wpath_class() : pathOf(c.file), &option, nullptr); });
        if (!c.what.empty())
            EXPECT_EQ(thrown.what, c.what) << c.name;
        else
            EXPECT_NE(thrown.what.find(cut), std::string::npos) << c.name << ": " << thrown.what;
        EXPECT_EQ(thrown.trace, QStringList{"ImgBase"}) << c.name;
        EXPECT_EQ(lines.count(), c.lines) << c.name;
        if (c.lines) {
            EXPECT_EQ(lines.lastId(), 4257u);
        }
        EXPECT_FALSE(w.HasBitmap()) << c.name;
        EXPECT_FALSE(option.whiteToTransparent) << c.name;
        EXPECT_EQ(transparentColor.value, 0xFF000000u) << c.name;
    }
    ViewBitmap w;
    EXPECT_EQ(thrownBy([&] { w.LoadBitmapSource(nullptr, nullptr, nullptr); }).what, "!pBitmapSource");
}

TEST(Load, AWorkersLoadLeavesTheCallersTransparentColour)
{
    const TempFolder folder;
    const TransparentColor start(0xFF000000u);
    const std::string white = folder.file("white.png");
    writeFile(white, 8, 8, 3, GUID_WICPixelFormat24bppBGR, [](std::int32_t, std::int32_t) { return 0xFFFFFFu; });
    std::uint32_t seenByWorker = 0;
    std::thread worker([&] {
        ViewBitmap w;
        ImgOption option;
        option.viewMode = 1;
        w.Load(pathOf(white), &option, nullptr);
        // Read inside the worker, because transparentColor is a separate variable in each thread
        // and this one is gone once the thread ends.
        seenByWorker = transparentColor.value;
    });
    // The join must come before seenByWorker is read, as the worker writes it without a lock.
    worker.join();
    EXPECT_EQ(seenByWorker, 0x00FFFFFFu);
    EXPECT_EQ(transparentColor.value, 0xFF000000u);
}
