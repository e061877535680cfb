// The image wrappers beside their peers: the mask rebuild of a painted
// stroke beside the whole rebuild and the whole rebuild beside memset of the
// mask; a 4K paint PNG load beside the pixel copy alone and the save beside
// the encoder alone; region growth beside one pixman union of the inflated
// rectangles; region data into Rects beside memcpy of the data; the 24-bit
// packed DIB beside memcpy of the pixels.
#include "lib/image/packed_dib.h"
#include "lib/image/view_bitmap.h"

#include <pixman.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

using namespace Kestrova;

namespace {

// Builds 4K paint scenes and regions in memory, then times one operation on them per benchmark.
// The builders paint a ViewBitmap, give it a selection and a mask, or load random pixel runs into
// a CRgn. They run before the timed loop, so setup stays out of the figures, and the two sides of
// a comparison call the same builder to work on equal input. The PNG benchmarks also go through
// files in the temporary directory.
constexpr std::int32_t width4k = 3840;
constexpr std::int32_t height4k = 2160;

// A paint image: flat areas of a few colours, as a painted cel is.
void paintScene(ViewBitmap& w)
{
    w.Create(width4k, height4k, nullptr);
    const std::uint32_t colours[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF808080u};
    for (std::int32_t y = 0; y < height4k; ++y) {
        std::uint32_t* row = w.image.source().row(y);
        // The index goes up by 1 per block to the right and by 3 per block downwards, modulo 5, so
        // blocks that share an edge differ in colour. At x 200, y 130 it is (2 + 2 * 3) % 5 = 3,
        // which is white.
        for (std::int32_t x = 0; x < width4k; ++x)
            row[x] = colours[std::uint32_t((x / 97) + (y / 61) * 3) % 5];
    }
}

// A selection of a few hundred rectangles and three keyed colours.
void maskedScene(ViewBitmap& w)
{
    paintScene(w);
    std::vector<RECT> rects;
    // Left edges stay below 3600 and top edges below 2000, so a 200 x 120 rectangle ends inside
    // the image. For i = 20 it is 620, 1940, 820, 2060.
    for (int i = 0; i < 300; ++i)
        rects.push_back(RECT{(i * 211) % 3600, (i * 97) % 2000, (i * 211) % 3600 + 200, (i * 97) % 2000 + 120});
    // Region data is a 32-byte header followed by one 16-byte RECT per rectangle: 4832 bytes for
    // 300.
    std::vector<unsigned char> bytes(32 + 16 * rects.size());
    const RGNDATAHEADER header{32, 1, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), {}};
    std::memcpy(bytes.data(), &header, 32);
    std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    w.selection.Attach(ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data())));
    // Selection, mode and keyed colours are in place before the mask update at the end, so the
    // update works from all three.
    w.maskMode = MaskModeOn;
    w.AddSelectedColor(0xFFFF0000u);
    w.AddSelectedColor(0xFF00FF00u);
    w.AddSelectedColor(0xFF0000FFu);
    w.UpdateMask(SIMD::Rect());
}

void BM_UpdateMaskStroke(benchmark::State& state)
{
    ViewBitmap w;
    maskedScene(w);
    std::int32_t step = 0;
    for (auto _ : state) {
        // Moves the 64 x 64 stroke to another place each run. The far corner reaches at most 3762,
        // 2062, inside the image; step 11 wraps round to 141, 103.
        const std::int32_t x = 100 + (step * 331) % 3600, y = 100 + (step * 173) % 1900;
        ++step;
        benchmark::DoNotOptimize(w.UpdateMask(SIMD::Rect(x, y, x + 63, y + 63)));
    }
}
BENCHMARK(BM_UpdateMaskStroke)->Unit(benchmark::kMicrosecond);

void BM_UpdateMaskWhole(benchmark::State& state)
{
    ViewBitmap w;
    maskedScene(w);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.UpdateMask(w.image.source().rect()));
}
BENCHMARK(BM_UpdateMaskWhole)->Unit(benchmark::kMillisecond);

void BM_MaskMemset(benchmark::State& state)
{
    ViewBitmap w;
    maskedScene(w);
    for (auto _ : state) {
        // The scene serves only to get a mask of the same size as in the rebuilds. ClobberMemory
        // makes the compiler treat the written bytes as read, so it cannot drop the memset.
        std::memset(w.mask.source().start(), 0xFF, std::size_t(w.mask.source().byteSize()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskMemset)->Unit(benchmark::kMillisecond);

// The 4K paint image as a PNG file, made once.
const std::string& paintFile()
{
    // The initialiser of a static runs on the first call only, so both load benchmarks read the
    // same file. They fetch the path ahead of their loops, which keeps painting and saving out of
    // the timing.
    static const std::string file = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "celvane-bench-paint.png").string();
        ViewBitmap w;
        paintScene(w);
        SaveBitmap(&w, fos::wpath_class(std::filesystem::path(path)), 0, nullptr, nullptr, nullptr,
                   File::Bound::held(std::filesystem::temp_directory_path()));
        return path;
    }();
    return file;
}

void BM_LoadPaintPng(benchmark::State& state)
{
    const fos::wpath_class path{std::filesystem::path(paintFile())};
    // One bitmap takes all the loads, so from the second run on it is loaded over an earlier
    // result.
    ViewBitmap w;
    ImgOption option;
    option.viewMode = 1;
    for (auto _ : state)
        w.Load(path, &option, nullptr);
}
BENCHMARK(BM_LoadPaintPng)->Unit(benchmark::kMillisecond);

void BM_LoadPaintPngCopyPixelsAlone(benchmark::State& state)
{
    const fos::wpath_class path{std::filesystem::path(paintFile())};
    SIMD::Raster::ImageARGB32 image(true);
    image.create(SIMD::Size(width4k, height4k));
    auto& pixels = image.source();
    for (auto _ : state) {
        // Data is made afresh per run, so GetFileInfo is timed along with the copy, while the
        // target image is allocated once outside. The copied rectangle relies on the file being
        // 3840 x 2160, as paintFile writes it.
        WIC::Data data;
        WIC::GetFileInfo(data, path);
        WIC::CopyPixels(data.source.get(), GUID_WICPixelFormat32bppPBGRA, WICRect{0, 0, width4k, height4k},
                        pixels.strideBytes(), std::uint64_t(pixels.byteSize()), pixels.start(), nullptr);
    }
}
BENCHMARK(BM_LoadPaintPngCopyPixelsAlone)->Unit(benchmark::kMillisecond);

void BM_SavePaintPng(benchmark::State& state)
{
    ViewBitmap w;
    paintScene(w);
    // The runs write to one name, shared with the encoder benchmark, so the number of files does
    // not grow with the number of runs.
    const fos::wpath_class path{std::filesystem::temp_directory_path() / "celvane-bench-save.png"};
    const File::Bound within = File::Bound::held(std::filesystem::temp_directory_path());
    for (auto _ : state)
        SaveBitmap(&w, path, 0, nullptr, nullptr, nullptr, within);
}
BENCHMARK(BM_SavePaintPng)->Unit(benchmark::kMillisecond);

void BM_SavePaintPngEncoderAlone(benchmark::State& state)
{
    ViewBitmap w;
    paintScene(w);
    const fos::wpath_class path{std::filesystem::temp_directory_path() / "celvane-bench-save.png"};
    const File::Bound within = File::Bound::held(std::filesystem::temp_directory_path());
    const auto& pixels = w.image.source();
    // The page is described by a pointer into w's pixels, so w must stay alive and keep its buffer
    // until the loop ends.
    const std::vector<WIC::BitmapData> pages{
        {std::uint32_t(pixels.strideBytes()), std::uint32_t(pixels.byteSize()), pixels.start(), QString()}};
    for (auto _ : state)
        WIC::EncodeBitmapToFile(path, width4k, height4k, pages, GUID_WICPixelFormat32bppBGRA,
                                GUID_WICPixelFormat24bppBGR, nullptr, false, within);
}
BENCHMARK(BM_SavePaintPngEncoderAlone)->Unit(benchmark::kMillisecond);

// 10^5 rectangles of a noisy wand region: runs on 4K rows.
std::vector<RECT> wandRects()
{
    // The fixed seed gives the region benchmarks the same rectangles. The distribution's mean is
    // 7, so runs and gaps average about 8 pixels, some 240 runs to a row and little more than 400
    // rows.
    std::mt19937 rng(5);
    std::geometric_distribution<int> run(0.125);
    std::vector<RECT> rects;
    for (int y = 0; rects.size() < 100000; ++y) {
        int x = run(rng);
        while (rects.size() < 100000) {
            const int length = 1 + run(rng);
            // A run that would cross the right edge is dropped, not clipped, and ends the row.
            if (x + length > width4k)
                break;
            rects.push_back({x, y, x + length, y + 1});
            // The extra 1 keeps at least one blank pixel between runs, so neighbours in a row
            // never touch. A run of 5 at x = 3 covers 3 to 7, and the next starts at 9 or later.
            x += length + 1 + run(rng);
        }
    }
    return rects;
}

void wandRegion(CRgn& region)
{
    const auto rects = wandRects();
    std::vector<unsigned char> bytes(32 + 16 * rects.size());
    const RGNDATAHEADER header{32, 1, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), {}};
    std::memcpy(bytes.data(), &header, 32);
    std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    region.Attach(ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data())));
}

void BM_ExpandRegion(benchmark::State& state)
{
    CRgn source;
    wandRegion(source);
    const bool parallel = state.range(0) != 0;
    for (auto _ : state) {
        CRgn region;
        state.PauseTiming();
        // Each run grows a fresh copy, made with the clock stopped, so no run starts from a region
        // already grown. CopyRgn needs an existing region as its target, hence the empty one
        // first.
        region.CreateRectRgn(0, 0, 0, 0);
        region.CopyRgn(&source);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ExpandRegion(region, 1, width4k, height4k, parallel));
    }
}
BENCHMARK(BM_ExpandRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExpandRegionPixmanPeer(benchmark::State& state)
{
    CRgn source;
    wandRegion(source);
    // The first call, without a buffer, returns the size in bytes; the second fills the buffer.
    const std::uint32_t size = GetRegionData(source, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    GetRegionData(source, size, reinterpret_cast<RGNDATA*>(bytes.data()));
    RGNDATAHEADER header;
    std::memcpy(&header, bytes.data(), 32);
    std::vector<pixman_box32_t> boxes(header.nCount);
    for (auto _ : state) {
        // Inflating the boxes is part of the timed work, as is the union that init_rects makes of
        // them where they overlap.
        for (std::uint32_t i = 0; i < header.nCount; ++i) {
            RECT r;
            std::memcpy(&r, bytes.data() + 32 + 16 * std::size_t(i), 16);
            // One pixel is added on all four sides: 10, 5, 14, 6 becomes 9, 4, 15, 7. Nothing is
            // clipped to the image, so a run at x = 0 gives -1.
            boxes[i] = pixman_box32_t{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
        }
        pixman_region32_t region;
        pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
        pixman_region32_fini(&region);
    }
}
BENCHMARK(BM_ExpandRegionPixmanPeer)->Unit(benchmark::kMillisecond);

void BM_GetRgnData(benchmark::State& state)
{
    CRgn source;
    wandRegion(source);
    // Kept across the runs, so storage gained in the first can serve the later ones.
    std::vector<SIMD::Rect> rects;
    for (auto _ : state)
        benchmark::DoNotOptimize(RgnBase<std::uint32_t, 0>::impl_GetRgnData(rects, source));
}
BENCHMARK(BM_GetRgnData)->Unit(benchmark::kMicrosecond);

void BM_GetRgnDataMemcpyPeer(benchmark::State& state)
{
    CRgn source;
    wandRegion(source);
    const std::uint32_t size = GetRegionData(source, 0, nullptr);
    std::vector<unsigned char> bytes(size), copy(size);
    GetRegionData(source, size, reinterpret_cast<RGNDATA*>(bytes.data()));
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), size);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GetRgnDataMemcpyPeer)->Unit(benchmark::kMicrosecond);

void BM_CreateDIB24From32(benchmark::State& state)
{
    ViewBitmap w;
    paintScene(w);
    const auto& pixels = w.image.source();
    for (auto _ : state) {
        HGLOBAL block =
            CreateDIBfrom32Image(pixels.start(), pixels.strideBytes(), width4k, height4k, 24, false, false, false);
        // The block belongs to the caller and is freed in each run, inside the timing; otherwise
        // memory use would grow with the number of runs.
        GlobalFree(block);
    }
    // Counts the 4-byte source pixels, 33177600 bytes a run. The 64-bit cast matters, since 65
    // runs already exceed a 32-bit int.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * width4k * height4k * 4);
}
BENCHMARK(BM_CreateDIB24From32)->Unit(benchmark::kMillisecond);

void BM_CreateDIBMemcpyPeer(benchmark::State& state)
{
    ViewBitmap w;
    paintScene(w);
    const auto& pixels = w.image.source();
    for (auto _ : state) {
        // Allocation and the vector's zero fill are timed with the copy. A row of 3840 * 3 = 11520
        // bytes is a multiple of 4, so 24-bit DIB rows need no padding and the plain product is
        // the full pixel size.
        std::vector<std::uint8_t> block(std::size_t(width4k) * height4k * 3 + 124);
        std::memcpy(block.data() + 124, pixels.start(), std::size_t(width4k) * height4k * 3);
        benchmark::DoNotOptimize(block.data());
    }
    // Uses 4 bytes a pixel although 3 are copied, so the rate compares with the DIB benchmark
    // pixel for pixel.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * width4k * height4k * 4);
}
BENCHMARK(BM_CreateDIBMemcpyPeer)->Unit(benchmark::kMillisecond);

} // namespace
