// The export's conversions per 1080p cel file beside plain libtiff reads
// and libpng writes of the same pixels (and beside ImageMagick's flatten
// when it is installed), a 50-page PSD through SavePages beside the encoder
// called directly, and the up-to-date test over 10^4 files beside one stat
// of each file it compares.
#include "common/property/export_settings.h"
#include "dialog/export/export_thread.h"
#include "lib/image/file_convert.h"
#include "support/plain_png.h"
#include "support/run_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <png.h>
#include <tiffio.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Kestrova;

namespace {

// Each buffer and stride below derives from this size: a 4-byte row is 7,680 bytes and the whole
// image 8,294,400 bytes, which fits the 32-bit size field of a page.
constexpr std::uint32_t W = 1920, H = 1080;

// Sources and results of all the benchmarks lie under this one folder, and the File::Bound values
// are made from the same path, so a target placed elsewhere would not match its bound.
const std::filesystem::path& dir() { return BenchSupport::runFolder("celvane_export_bench_"); }

// Straight B, G, R, A: flat paint areas with transparent holes.
const std::vector<std::uint32_t>& celWords()
{
    // The words are built once, on the first call, and live until the program ends. celFile hands
    // out a raw pointer into them, so they must not become a temporary.
    static const std::vector<std::uint32_t> words = [] {
        std::vector<std::uint32_t> w(std::size_t(W) * H);
        for (std::uint32_t y = 0; y < H; ++y)
            for (std::uint32_t x = 0; x < W; ++x) {
                // Steps of 97 columns and 61 rows give flat blocks. At x = 970, y = 610 the sum is
                // 10 * 31 + 10 * 17 = 480, and the mask leaves 224.
                const std::uint32_t region = ((x / 97) * 31 + (y / 61) * 17) & 0xFF;
                // Holes are squares of 128 pixels whose column and row numbers add up to a
                // multiple of 5, such as (0, 0), (5, 0) and (2, 3).
                const bool hole = (x / 128 + y / 128) % 5 == 0;
                // A hole is the word 0, so its colour is zero as well as its alpha. Region 224
                // gives red 224, green 672 & 0xFF = 160 and blue 31, which is the word 0xFFE0A01F.
                w[std::size_t(y) * W + x] =
                    hole ? 0u : 0xFF000000u | region << 16 | (region * 3 & 0xFF) << 8 | (255 - region);
            }
        return w;
    }();
    return words;
}

// The first call encodes the cel and later calls return the same path, so the conversions and the
// plain reads work on one identical file.
const fos::wpath_class& celFile()
{
    static const fos::wpath_class path = [] {
        const fos::wpath_class p(dir() / "a001.tif");
        // The page borrows the pixels of celWords instead of owning them. Viewing the words as
        // bytes gives B, G, R, A only on a little-endian machine, where the lowest byte comes
        // first.
        const std::vector<WIC::BitmapData> page{
            {W * 4, std::uint32_t(W * H * 4), reinterpret_cast<const std::uint8_t*>(celWords().data()), QString()}};
        WIC::EncodeBitmapToFile(p, W, H, page, GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormatDontCare, nullptr,
                                false, File::Bound::held(dir()));
        return p;
    }();
    return path;
}

void plainPngWrite(const char* path, const std::uint8_t* pixels, std::size_t stride, int colorType)
{
    BenchSupport::plainPngWrite(path, pixels, stride, W, H, colorType, false);
}

// R, G, B, A rows of the cel file, as libtiff gives them.
void plainTiffRead(const char* path, std::vector<std::uint8_t>& rgba)
{
    // The caller must size rgba to W * H * 4 bytes beforehand, as row y is decoded straight to
    // offset y * 7680. Rows are read in ascending order, which suits compressed strips.
    TIFF* t = TIFFOpen(path, "r");
    for (std::uint32_t y = 0; y < H; ++y)
        TIFFReadScanline(t, rgba.data() + std::size_t(y) * W * 4, y, 0);
    TIFFClose(t);
}

// Each iteration reads the cel and writes the same target again, so the measured time covers
// decoding, encoding and replacing a file.
void BM_Convert(benchmark::State& state)
{
    Image::FileConvert converter;
    converter.within = File::Bound::held(dir());
    const fos::wpath_class target(dir() / "convert.png");
    for (auto _ : state)
        if (!converter.Convert(celFile(), target, false, {0, 0, 0}))
            state.SkipWithError("convert failed");
}

void BM_PlainTiffToPng(benchmark::State& state)
{
    // The buffer is allocated once before the loop, so the baseline pays for reading and writing
    // but not for memory.
    std::vector<std::uint8_t> rgba(std::size_t(W) * H * 4);
    const std::string source = celFile().path().string(), target = (dir() / "plain.png").string();
    for (auto _ : state) {
        // The rows pass from libtiff to libpng without reordering, because both sides use R, G, B,
        // A here.
        plainTiffRead(source.c_str(), rgba);
        plainPngWrite(target.c_str(), rgba.data(), W * 4, PNG_COLOR_TYPE_RGB_ALPHA);
    }
}

void BM_ConvertOnWhite(benchmark::State& state)
{
    Image::FileConvert converter;
    converter.within = File::Bound::held(dir());
    const fos::wpath_class target(dir() / "white.png");
    for (auto _ : state)
        if (!converter.ConvertOnWhite(celFile(), target, {24, 0, 0}))
            state.SkipWithError("convert failed");
}

void BM_PlainTiffOnWhiteToPng(benchmark::State& state)
{
    // The blend goes from four bytes a pixel to three, so it needs a second buffer and the PNG is
    // written without alpha.
    std::vector<std::uint8_t> rgba(std::size_t(W) * H * 4), rgb(std::size_t(W) * H * 3);
    const std::string source = celFile().path().string(), target = (dir() / "plain_white.png").string();
    for (auto _ : state) {
        plainTiffRead(source.c_str(), rgba);
        for (std::size_t i = 0; i < std::size_t(W) * H; ++i) {
            // Alpha weighs the paint and 255 - a weighs the white. Adding 127 before the division
            // rounds to nearest: c = 100 with a = 128 gives (12800 + 32385 + 127) / 255 = 177. A
            // hole with a = 0 gives 255, and a = 255 returns c unchanged.
            const unsigned a = rgba[4 * i + 3];
            for (int k = 0; k < 3; ++k)
                rgb[3 * i + std::size_t(k)] =
                    std::uint8_t((rgba[4 * i + std::size_t(k)] * a + 255 * (255 - a) + 127) / 255);
        }
        plainPngWrite(target.c_str(), rgb.data(), W * 3, PNG_COLOR_TYPE_RGB);
    }
}

// A program called convert need not be ImageMagick, so the test looks for the name in the version
// text instead of only checking that the command runs.
bool imageMagickInstalled()
{
    FILE* p = ::popen("convert -version 2>/dev/null", "r");
    if (!p)
        return false;
    // One line of at most 255 characters is read, so the name has to appear in the first line of
    // the output.
    char line[256] = {};
    // When the command is missing, the shell prints nothing to standard output, fgets returns
    // null, and the && stops before the buffer is searched.
    const bool found = std::fgets(line, sizeof line, p) && std::string(line).find("ImageMagick") != std::string::npos;
    ::pclose(p);
    return found;
}

void BM_ImageMagickFlatten(benchmark::State& state)
{
    // The test comes before the loop, so a machine without the tool reports an error for this
    // benchmark instead of the time of a failing shell command.
    if (!imageMagickInstalled()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    // The single quotes keep each path one shell word even if the folder's name holds spaces.
    const std::string command = "convert '" + celFile().path().string() + "' -background white -flatten '" +
                                (dir() / "magick.png").string() + "'";
    // Each iteration starts a shell and a new process, so the time includes their start-up, which
    // the in-process benchmarks do not pay.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("convert failed");
}

constexpr int pageCount = 50;

// Pages are appended and the list is not cleared first, so the document has exactly pageCount
// pages only if the list was empty on entry.
void fillPages(Image::FileConvert& converter, ViewBitmap& model)
{
    for (int i = 0; i < pageCount; ++i) {
        auto page = std::make_unique<ViewBitmap>();
        page->CopyFrom(model, true);
        // Page paths are the numbers from 1 to 50, the same texts BM_EncodePsdDirectly gives its
        // pages, so both documents carry equal names.
        page->SetPath(QString::number(i + 1));
        converter.pages.push_back(std::move(page));
    }
}

void BM_SavePagesPsd(benchmark::State& state)
{
    ViewBitmap model;
    model.Load(celFile(), nullptr, nullptr);
    Image::FileConvert converter;
    converter.within = File::Bound::held(dir());
    const fos::wpath_class target(dir() / "pages.psd");
    for (auto _ : state) {
        // Filling the pages is preparation that has to happen before each save, so the clock stops
        // for it and only SavePages is measured.
        state.PauseTiming();
        fillPages(converter, model);
        state.ResumeTiming();
        if (!converter.SavePages(target))
            state.SkipWithError("SavePages failed");
    }
}

void BM_EncodePsdDirectly(benchmark::State& state)
{
    ViewBitmap model;
    model.Load(celFile(), nullptr, nullptr);
    // This is a reference into model. All fifty pages below point at the same pixels, so model
    // must stay alive and unchanged through the loop.
    const auto& source = model.image.source();
    std::vector<WIC::BitmapData> pages;
    for (int i = 0; i < pageCount; ++i)
        pages.push_back({std::uint32_t(source.strideBytes()), std::uint32_t(source.byteSize()), source.start(),
                         QString::number(i + 1)});
    const fos::wpath_class target(dir() / "direct.psd");
    const File::Bound within = File::Bound::held(dir());
    // The input format follows the loaded model's own premultiplied flag, so the encoder is told
    // how the colour bytes really relate to alpha.
    for (auto _ : state)
        WIC::EncodeBitmapToFile(target, W, H, pages,
                                model.image.premultiplied() ? GUID_WICPixelFormat32bppPBGRA
                                                            : GUID_WICPixelFormat32bppBGRA,
                                GUID_WICPixelFormatDontCare, nullptr, false, within);
}

constexpr int fileCount = 10000;

// "a100000" and on: the stem of cel file i.
std::string stemOf(int i)
{
    // The offset of 100000 keeps all names the same length: i = 0 gives a100000 and i = 9999 gives
    // a109999, eight bytes with the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "a%d", 100000 + i);
    return text;
}

// A cut of 10^4 empty cel files, each with a newer output file.
const fos::wpath_class& manyFilesCut()
{
    // The tree is made once, and both up-to-date benchmarks then look at the same 20,000 files.
    static const fos::wpath_class cut = [] {
        const std::filesystem::path root = dir() / "many";
        std::filesystem::create_directories(root / "_Cell" / "A");
        std::filesystem::create_directories(root / "_Export" / "A");
        // The unnamed stream creates an empty file and closes it at the end of the statement, so
        // no descriptors pile up.
        for (int i = 0; i < fileCount; ++i) {
            const std::string name = stemOf(i);
            std::ofstream(root / "_Cell" / "A" / (name + ".tif"));
        }
        // Outputs are written in a second pass, after the last cel, so no output gets an earlier
        // modification time than its cel. Swapping the two loops would turn the files into ones
        // that need exporting.
        for (int i = 0; i < fileCount; ++i)
            std::ofstream(root / "_Export" / "A" / (stemOf(i) + ".png"));
        return fos::wpath_class(root);
    }();
    return cut;
}

void BM_UpToDateTest(benchmark::State& state)
{
    Export::Settings settings(manyFilesCut() / "Export.ini");
    const fos::wpath_class folder = manyFilesCut() / "_Export" / "A";
    // The cel paths are built before the loop, so joining strings is not counted as part of the
    // test.
    std::vector<fos::wpath_class> cels;
    for (int i = 0; i < fileCount; ++i)
        cels.push_back(manyFilesCut() / "_Cell" / "A" / fos::wpath_class((stemOf(i) + ".tif").c_str()));
    for (auto _ : state)
        for (const fos::wpath_class& cel : cels) {
            // The constructor has worked out needsExport by the time it returns, so building the
            // object is the whole measured operation.
            const Export::JobFile file(cel, settings, folder, {}, {});
            benchmark::DoNotOptimize(file.needsExport);
        }
    // One item is one cel, so the reported rate is cels per second.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * fileCount);
}

void BM_StatEachComparedFile(benchmark::State& state)
{
    // Cel and output paths alternate, which gives 20,000 entries, two for each cel.
    std::vector<std::string> paths;
    for (int i = 0; i < fileCount; ++i) {
        const std::string name = stemOf(i);
        paths.push_back((manyFilesCut().path() / "_Cell" / "A" / (name + ".tif")).string());
        paths.push_back((manyFilesCut().path() / "_Export" / "A" / (name + ".png")).string());
    }
    for (auto _ : state)
        for (const std::string& p : paths) {
            struct stat st {};
            benchmark::DoNotOptimize(::stat(p.c_str(), &st));
        }
    // The count is fileCount and not paths.size(), so one item stands for a pair of stat calls and
    // the rate compares directly with BM_UpToDateTest.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * fileCount);
}

} // namespace

BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTiffToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertOnWhite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTiffOnWhiteToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickFlatten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePagesPsd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePsdDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpToDateTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatEachComparedFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The Qt application object has to exist before any benchmark body runs, which is why main is
    // written out here instead of coming from the library's macro.
    QCoreApplication app(argc, argv);
    // Initialize takes the benchmark flags out of argv, so it must run before the benchmarks are
    // selected and started.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
