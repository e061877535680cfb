// The imaging helpers beside the plain library calls on the same 4K files:
// decode and encode of a paint PNG (24-bit), a line PNG (8-bit gray) and a
// cel TIFF (32-bit, LZW), and CopyPixels with conversion beside memcpy.
#include "common/wic/wic.h"
#include "os/image/bitmap_source.h"
#include "os/image/byte_stream.h"
#include "os/image/image_writer.h"
#include "support/plain_png.h"
#include "support/run_folder.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <unistd.h>
#include <vector>

using namespace Kestrova;

namespace {

// A 4-byte row takes 15,360 bytes and the largest image 33,177,600 bytes, which fits the 32-bit
// sizes and strides used below.
constexpr std::uint32_t W = 3840, H = 2160;

std::string dir() { return BenchSupport::runFolder("celvane_image_bench_").string(); }

// Paint: flat colour areas with soft edges; line: white paper with dark strokes;
// cel: premultiplied paint with transparent holes.
struct Images {
    // For one image the buffers take 24,883,200, 8,294,400 and 33,177,600 bytes: three, one and
    // four bytes a pixel, with no padding between rows.
    std::vector<std::uint8_t> paint, line, cel;
    Images() : paint(std::size_t(W) * H * 3), line(std::size_t(W) * H), cel(std::size_t(W) * H * 4)
    {
        // The fixed seed gives the same pixels in each run, so compressed sizes and times can be
        // compared between runs.
        std::mt19937 rng(5);
        for (std::uint32_t y = 0; y < H; ++y)
            for (std::uint32_t x = 0; x < W; ++x) {
                const std::size_t i = std::size_t(y) * W + x;
                // For x = 200, y = 130 the block is 2 * 31 + 2 * 17 = 96, and the three paint
                // bytes become 96, 288 - 256 = 32 and 159. In the BGR order used for this buffer,
                // the first is blue.
                const std::uint8_t region = std::uint8_t(((x / 97) * 31 + (y / 61) * 17) & 0xFF);
                paint[3 * i] = region, paint[3 * i + 1] = std::uint8_t(region * 3),
                          paint[3 * i + 2] = std::uint8_t(255 - region);
                // The first test draws strokes three pixels wide that move left one pixel every
                // three rows; the second adds thin, flatter ones. Stroke pixels take a random dark
                // value from 0 to 39, which keeps them from compressing as flat runs. The
                // generator advances only on these pixels.
                line[i] = ((x + y / 3) % 211 < 3 || (x * 7 + y) % 389 < 2) ? std::uint8_t(rng() % 40) : 255;
                // Alpha is either 0 or 255. At these two values premultiplied and straight colour
                // are equal, so converting between them changes no byte.
                const std::uint8_t a = (x / 128 + y / 128) % 5 == 0 ? 0 : 255;
                for (int k = 0; k < 3; ++k)
                    cel[4 * i + std::size_t(k)] = a ? paint[3 * i + std::size_t(k)] : 0;
                cel[4 * i + 3] = a;
            }
    }
};

// The three images are generated on the first call and shared read-only afterwards, so each codec
// gets the same input.
const Images& images()
{
    static const Images im;
    return im;
}

fos::wpath_class wp(const std::string& s) { return std::filesystem::path(s); }

// The returned page only points at p, so the vector must outlive the encode call. bpp counts bytes
// here, not bits, and has to match the pixel format given beside it.
WIC::BitmapData page(const std::vector<std::uint8_t>& p, std::uint32_t bpp)
{
    WIC::BitmapData d;
    d.stride = W * bpp;
    d.size = std::uint32_t(p.size());
    d.buffer = p.data();
    return d;
}

// Encodes the named sample on its first request and afterwards returns the remembered path. The
// reference stays valid as more names are added, because std::map does not move its elements. Any
// name other than the two PNG names produces the cel TIFF.
const std::string& file(const char* name)
{
    static std::map<std::string, std::string> files;
    auto& path = files[name];
    // Looking up a new name inserts an empty string, so an empty path means that the file has not
    // been written yet.
    if (path.empty()) {
        path = dir() + "/" + name;
        const Images& im = images();
        const std::string n = name;
        WIC::EncodeBitmapOption opt;
        // Only the TIFF branch passes these options on; both PNG branches give a null pointer
        // instead.
        opt.compressionType = 4;
        const File::Bound within = File::Bound::held(BenchSupport::runFolder("celvane_image_bench_"));
        if (n == "paint.png")
            WIC::EncodeBitmapToFile(wp(path), W, H, {page(im.paint, 3)}, GUID_WICPixelFormat24bppBGR,
                                    GUID_WICPixelFormat24bppBGR, nullptr, false, within);
        else if (n == "line.png")
            WIC::EncodeBitmapToFile(wp(path), W, H, {page(im.line, 1)}, GUID_WICPixelFormat8bppGray,
                                    GUID_WICPixelFormat8bppGray, nullptr, false, within);
        else
            WIC::EncodeBitmapToFile(wp(path), W, H, {page(im.cel, 4)}, GUID_WICPixelFormat32bppPBGRA,
                                    GUID_WICPixelFormat32bppBGRA, &opt, false, within);
    }
    return path;
}

// ---- plain libpng and libtiff ----

using BenchSupport::PlainPng;
using BenchSupport::plainPngError;
using BenchSupport::plainPngWarning;

// Returns 0 when all rows were read and 1 after a libpng error. The buffer must hold height rows
// of the file's own pixel size, since nothing here expands or converts samples.
int plainPngRead(const char* path, unsigned char* pixels, std::size_t stride, std::uint32_t height)
{
    PlainPng ctx;
    FILE* f = std::fopen(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, plainPngError, plainPngWarning);
    png_infop info = png_create_info_struct(png);
    // A non-zero result means a jump back from inside libpng, and this branch then frees what was
    // opened. The file and both libpng pointers are set before this point and not changed after
    // it, so they still hold valid values after the jump.
    if (setjmp(ctx.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return 1;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // PNG stores R, G, B, while the buffers here hold B, G, R. The request has no effect on gray
    // images.
    png_set_bgr(png);
    // This has to follow the transform request and come before the first row, as it fixes the row
    // layout libpng will deliver.
    png_read_update_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y)
        png_read_row(png, pixels + y * stride, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return 0;
}

int plainPngWrite(const char* path, const unsigned char* pixels, std::size_t stride, int colorType)
{
    return BenchSupport::plainPngWrite(path, pixels, stride, W, H, colorType, true);
}

void plainTiffRead(const char* path, std::vector<std::uint8_t>& out)
{
    TIFF* t = TIFFOpen(path, "r");
    // The row length comes from the file itself, 15,360 bytes for the cel, and out must be large
    // enough for H such rows.
    const tmsize_t line = TIFFScanlineSize(t);
    for (std::uint32_t y = 0; y < H; ++y)
        TIFFReadScanline(t, out.data() + std::size_t(y) * std::size_t(line), y, 0);
    TIFFClose(t);
}

void plainTiffWrite(const char* path, const std::vector<std::uint8_t>& rgba)
{
    TIFF* t = TIFFOpen(path, "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // The compression has to be set before the predictor, because the predictor tag belongs to the
    // LZW codec and is unknown until that codec is selected.
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // Without this tag, readers would have no statement of what the fourth sample means; it marks
    // it as alpha not multiplied into the colour.
    const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    // Strips are held to about 64 KiB: 65536 / 15360 gives 4 rows. The fallback of 1 covers rows
    // longer than 64 KiB, where the division would give 0.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 65536 / (W * 4) ? 65536 / (W * 4) : 1);
    for (std::uint32_t y = 0; y < H; ++y)
        TIFFWriteScanline(t, const_cast<std::uint8_t*>(rgba.data() + std::size_t(y) * W * 4), y, 0);
    TIFFClose(t);
}

// ---- decode ----

void decodeOurs(benchmark::State& state, const char* name, const GUID& format, std::uint32_t bpp)
{
    // Asking for the path before the loop keeps the making of the sample file out of the measured
    // time.
    const std::string& path = file(name);
    std::vector<std::uint8_t> out(std::size_t(W) * H * bpp);
    for (auto _ : state) {
        // A new WIC::Data in each iteration makes the file be opened and decoded again, so later
        // iterations cannot reuse pixels held by an earlier one.
        WIC::Data data;
        WIC::GetFileInfo(data, wp(path));
        WIC::CopyPixels(data.source.get(), format, {0, 0, std::int32_t(W), std::int32_t(H)}, std::int32_t(W * bpp),
                        std::uint32_t(out.size()), out.data(), nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts bytes in the output format, not in the file. Paint decoded to four bytes
    // counts a third more than paint decoded to three, so compare those two by time and not by
    // rate.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}

void BM_DecodePaintPng_Ours(benchmark::State& s) { decodeOurs(s, "paint.png", GUID_WICPixelFormat24bppBGR, 3); }
// The file is opaque and has 24 bits, so beside the plain decode this shows what widening to four
// channels adds.
void BM_DecodePaintPng_OursToPBGRA(benchmark::State& s)
{
    decodeOurs(s, "paint.png", GUID_WICPixelFormat32bppPBGRA, 4);
}
void BM_DecodeLinePng_Ours(benchmark::State& s) { decodeOurs(s, "line.png", GUID_WICPixelFormat8bppGray, 1); }
void BM_DecodeCelTiff_Ours(benchmark::State& s) { decodeOurs(s, "cel.tif", GUID_WICPixelFormat32bppBGRA, 4); }

// bpp must equal the pixel size stored in the PNG, 3 for paint and 1 for line, because
// plainPngRead fills rows in the file's own layout.
void plainPngDecode(benchmark::State& state, const char* name, std::uint32_t bpp)
{
    const std::string& path = file(name);
    std::vector<std::uint8_t> out(std::size_t(W) * H * bpp);
    for (auto _ : state) {
        plainPngRead(path.c_str(), out.data(), W * bpp, H);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}

void BM_DecodePaintPng_Libpng(benchmark::State& s) { plainPngDecode(s, "paint.png", 3); }
void BM_DecodeLinePng_Libpng(benchmark::State& s) { plainPngDecode(s, "line.png", 1); }
// The result stays in libtiff's R, G, B, A order, while BM_DecodeCelTiff_Ours also delivers B, G,
// R, A, so that one includes the reordering.
void BM_DecodeCelTiff_Libtiff(benchmark::State& state)
{
    const std::string& path = file("cel.tif");
    std::vector<std::uint8_t> out(std::size_t(W) * H * 4);
    for (auto _ : state) {
        plainTiffRead(path.c_str(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}

// ---- encode ----

void encodeOurs(benchmark::State& state, const char* ext, const std::vector<std::uint8_t>& px, std::uint32_t bpp,
                const GUID& from, const GUID& to, bool atomic)
{
    // Paint and line share one PNG target, and each iteration overwrites it. Nothing reads the
    // file back.
    const std::string path = dir() + "/out_ours" + ext;
    WIC::EncodeBitmapOption opt;
    opt.compressionType = 4;
    OS::Image::EncodeSettings settings;
    // These settings serve only the direct codec branch. The other branch takes its formats from
    // the from and to arguments, so both descriptions must agree for the two variants to do the
    // same work.
    settings.output = bpp == 1   ? OS::Image::PixelFormat::Gray8
                      : bpp == 3 ? OS::Image::PixelFormat::BGR24
                                 : OS::Image::PixelFormat::BGRA32;
    const File::Bound within = File::Bound::held(BenchSupport::runFolder("celvane_image_bench_"));
    for (auto _ : state) {
        // The two branches encode the same pixels, so the difference in time is what the full file
        // path costs over the bare codec.
        if (atomic) {
            WIC::EncodeBitmapToFile(wp(path), W, H, {page(px, bpp)}, from, to, &opt, false, within);
        } else {
            // The codec layer alone, without the temporary file's flush to disk.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            OS::Image::ByteSink sink(fd, path);
            OS::Image::EncodePage p;
            p.rows = px.data(), p.stride = W * bpp, p.byteSize = px.size();
            // Four-byte input is declared premultiplied here while the output above is straight,
            // the same conversion that the cel benchmarks ask for with their two GUIDs.
            p.format = bpp == 1   ? OS::Image::PixelFormat::Gray8
                       : bpp == 3 ? OS::Image::PixelFormat::BGR24
                                  : OS::Image::PixelFormat::PBGRA32;
            // Any extension other than .png selects TIFF, so a third format would need its own
            // case here.
            OS::Image::encodeImage(std::string(ext) == ".png" ? OS::Image::FileFormat::Png
                                                              : OS::Image::FileFormat::Tiff,
                                   sink, W, H, {p}, settings);
            ::close(fd);
        }
    }
    // The count is the raw pixels given to the encoder, not the bytes written, so the rate does
    // not depend on how well the image compresses.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(px.size()));
}

void BM_EncodePaintPng_Ours(benchmark::State& s)
{
    encodeOurs(s, ".png", images().paint, 3, GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat24bppBGR, true);
}
void BM_EncodePaintPng_OursNoFlush(benchmark::State& s)
{
    encodeOurs(s, ".png", images().paint, 3, GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat24bppBGR, false);
}
void BM_EncodeLinePng_Ours(benchmark::State& s)
{
    encodeOurs(s, ".png", images().line, 1, GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat8bppGray, true);
}
void BM_EncodeLinePng_OursNoFlush(benchmark::State& s)
{
    encodeOurs(s, ".png", images().line, 1, GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat8bppGray, false);
}
void BM_EncodeCelTiff_Ours(benchmark::State& s)
{
    // Premultiplied input is stored as straight alpha, so this time includes an un-multiply step
    // that the libtiff counterpart does not need.
    encodeOurs(s, ".tif", images().cel, 4, GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA, true);
}
void BM_EncodeCelTiff_OursNoFlush(benchmark::State& s)
{
    encodeOurs(s, ".tif", images().cel, 4, GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA, false);
}

void BM_EncodePaintPng_Libpng(benchmark::State& state)
{
    const std::string path = dir() + "/out_plain.png";
    for (auto _ : state)
        plainPngWrite(path.c_str(), images().paint.data(), W * 3, PNG_COLOR_TYPE_RGB);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(images().paint.size()));
}
void BM_EncodeLinePng_Libpng(benchmark::State& state)
{
    const std::string path = dir() + "/out_plain_line.png";
    for (auto _ : state)
        plainPngWrite(path.c_str(), images().line.data(), W, PNG_COLOR_TYPE_GRAY);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(images().line.size()));
}
void BM_EncodeCelTiff_Libtiff(benchmark::State& state)
{
    // libtiff takes R, G, B, A: the rows are swapped once outside the loop.
    std::vector<std::uint8_t> rgba = images().cel;
    // Bytes 0 and 2 of each pixel trade places, turning B, G, R, A into R, G, B, A. The work is
    // done on a copy, so the shared cel image keeps its order for the other benchmarks.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    const std::string path = dir() + "/out_plain.tif";
    for (auto _ : state)
        plainTiffWrite(path.c_str(), rgba);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rgba.size()));
}

// ---- CopyPixels with conversion beside memcpy ----

void copyPixels(benchmark::State& state, const GUID& to, std::uint32_t bpp)
{
    // Unlike decodeOurs, this opens the file once and keeps the source for all iterations, so
    // decoding does not enter the loop.
    WIC::Data data;
    WIC::GetFileInfo(data, wp(file("cel.tif")));
    std::vector<std::uint8_t> out(std::size_t(W) * H * bpp);
    const WICRect all{0, 0, std::int32_t(W), std::int32_t(H)};
    // Decode once into the source; the loop measures the conversion into the buffer.
    data.source->frame().row(0);
    for (auto _ : state) {
        WIC::CopyPixels(data.source.get(), to, all, std::int32_t(W * bpp), std::uint32_t(out.size()), out.data(),
                        nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    // The rate counts source pixels at four bytes each, whatever bpp is. A gray result therefore
    // still counts 33,177,600 bytes, and all the conversions compare directly with BM_Memcpy.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::size_t(W) * H * 4));
}

// Source and target formats are the same, so the distance from BM_Memcpy is the overhead of
// CopyPixels without any pixel arithmetic.
void BM_CopyPixels_BGRAtoBGRA(benchmark::State& s) { copyPixels(s, GUID_WICPixelFormat32bppBGRA, 4); }
void BM_CopyPixels_BGRAtoPBGRA(benchmark::State& s) { copyPixels(s, GUID_WICPixelFormat32bppPBGRA, 4); }
void BM_CopyPixels_BGRAtoGray(benchmark::State& s) { copyPixels(s, GUID_WICPixelFormat8bppGray, 1); }
void BM_CopyPixels_BGRAtoBGR24(benchmark::State& s) { copyPixels(s, GUID_WICPixelFormat24bppBGR, 3); }
void BM_Memcpy(benchmark::State& state)
{
    // The block is as large as the cel image. Both vectors are filled on construction, so their
    // memory has been touched and first-access page faults stay out of the loop.
    const std::vector<std::uint8_t> in(std::size_t(W) * H * 4, 7);
    std::vector<std::uint8_t> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}

} // namespace

// Each group keeps our variants next to the plain library call, and the benchmarks run in this
// order, so the peers appear together in the report.
BENCHMARK(BM_DecodePaintPng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePaintPng_OursToPBGRA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePaintPng_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLinePng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLinePng_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCelTiff_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCelTiff_Libtiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePaintPng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePaintPng_OursNoFlush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePaintPng_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLinePng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLinePng_OursNoFlush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLinePng_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeCelTiff_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeCelTiff_OursNoFlush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeCelTiff_Libtiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixels_BGRAtoBGRA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixels_BGRAtoPBGRA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixels_BGRAtoGray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixels_BGRAtoBGR24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
