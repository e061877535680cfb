// Crafted image files against the readers: time and peak memory of each
// refusal or decode, beside the file's size and the decoded size. Each
// iteration runs in a child process, so its peak resident memory is its own
// (counter peak_MiB); decoded_MiB is what the caller's pixels take.
#include "os/image/bitmap_source.h"
#include "os/image/byte_stream.h"
#include "os/image/codec_error.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "support/child_peak.h"
#include "tests/support/crafted_png.h"

#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

using namespace Kestrova;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A PNG of the declared size and depth whose image data is rowsGiven rows
// of a gradient (filter byte 0; interlaced images get the same bytes, which
// decode to some picture of the same size) followed by extra zero bytes.
Bytes craftedPng(std::uint32_t w, std::uint32_t h, int depth, int type, bool interlaced, std::uint64_t rowBytes,
                 std::uint64_t rowsGiven, std::uint64_t extraZeros)
{
    // The generator hands over one row at a time, so a large image never has to exist uncompressed
    // in this process.
    const auto rows = [&](const auto& feed) {
        Bytes row(rowBytes + 1);
        for (std::uint64_t y = 0; y < rowsGiven; ++y) {
            // Counting starts at 1 because byte 0 is the row's filter type, which stays zero from
            // the vector's initial value.
            for (std::uint64_t i = 1; i < row.size(); ++i)
                row[i] = std::uint8_t(i * 7 + y);
            feed(row);
        }
    };
    // The header's size and the rows supplied are independent, and this is what lets a file
    // declare far more pixels than it carries. rowBytes is not checked against width, depth and
    // type, so the caller must work it out.
    return CraftedPng::png({w, h, depth, type, interlaced}, 6, rows, extraZeros);
}

QByteArray jpegOf(int w, int h, bool progressive)
{
    // RGB888 has three bytes a pixel, hence the inner loop to w * 3. The sum wraps at 256 and
    // forms a diagonal ramp.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            image.scanLine(y)[x] = std::uint8_t(x * 3 + y);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Raises the number of scans by repeating the last one. With 10 scans present and 30 wanted, 20
// copies are added; if there are already enough, none are. Searching for FF DA finds only real
// scan headers in the compressed data, because JPEG stuffs a zero after an FF byte there.
QByteArray withScans(const QByteArray& jpeg, int scans)
{
    const int have = jpeg.count("\xFF\xDA");
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA"), end = jpeg.lastIndexOf("\xFF\xD9");
    // The end marker is cut off here and put back once after the copies, since a decoder would
    // stop at an earlier one.
    QByteArray out = jpeg.left(end);
    for (int i = have; i < scans; ++i)
        out += jpeg.mid(last, end - last);
    return out + "\xFF\xD9";
}

// The comments go right after the two-byte start marker. The length field counts itself, so 0x0FA2
// = 4002 covers 4000 text bytes. Each segment takes 4004 bytes, and 20,000 of them make about 76
// MiB.
QByteArray withComments(const QByteArray& jpeg, int count)
{
    QByteArray out = jpeg.left(2);
    const QByteArray text(4000, 'c');
    for (int i = 0; i < count; ++i)
        out += QByteArray("\xFF\xFE\x0F\xA2", 4) + text;
    return out + jpeg.mid(2);
}

// Opens the file and reads every row, in a child: its peak resident
// memory in MiB, and whether the file was refused.
std::pair<double, bool> readInChild(const void* data, std::size_t size)
{
    return peakInChild([&] {
        try {
            auto source = OS::Image::openBitmapSource(OS::Image::memoryStream(data, size, "f"), 0, {});
            // Reading up to the last row makes a reader that decodes on demand do all its work,
            // and lets damage deep in the data show up as a refusal.
            for (std::uint32_t y = 0; y < source->height(); ++y)
                benchmark::DoNotOptimize(source->row(y));
            return false;
        } catch (const OS::Image::CodecError&) {
            // Only a CodecError counts as a refusal, whether it came from opening the file or from
            // a later row.
            return true;
        }
    });
}

// A tiled 16384 x 16384 RGBA TIFF of which only the first tile is written.
Bytes tiledTiffWithOneTile()
{
    // The process id keeps two runs at the same time from writing to one file.
    const std::string path = "/tmp/celvane_bench_tiled_" + std::to_string(::getpid()) + ".tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16384u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 16384u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // 256-pixel tiles divide the image into 64 by 64, so 4096 tiles are declared and one has data.
    TIFFSetField(t, TIFFTAG_TILEWIDTH, 256u);
    TIFFSetField(t, TIFFTAG_TILELENGTH, 256u);
    Bytes tile(256 * 256 * 4, 0x40);
    TIFFWriteEncodedTile(t, 0, tile.data(), tmsize_t(tile.size()));
    // Closing writes the directory with the tile offsets, so the file must not be read back before
    // this.
    TIFFClose(t);
    FILE* f = std::fopen(path.c_str(), "rb");
    Bytes bytes;
    // The character is kept in an int, because in a byte the value 0xFF could not be told from
    // EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
        bytes.push_back(std::uint8_t(c));
    std::fclose(f);
    std::remove(path.c_str());
    return bytes;
}

// Shared body of all the cases. Peak and refusal are overwritten in each iteration, so the
// counters show the last one. The time includes starting the child process.
void run(benchmark::State& state, const void* data, std::size_t size, double decodedMiB)
{
    double peak = 0;
    bool refused = false;
    for (auto _ : state)
        std::tie(peak, refused) = readInChild(data, size);
    state.counters["file_MiB"] = double(size) / (1 << 20);
    state.counters["decoded_MiB"] = decodedMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["refused"] = refused ? 1 : 0;
    // What a child of this program costs without reading anything.
    state.counters["base_MiB"] = readInChild(nullptr, 0).first;
}

void BM_Png1x1WithZeros(benchmark::State& state)
{
    // One RGB pixel needs a row of 3 bytes, and the argument counts MiB of zeros, so 1024 means 1
    // GiB before compression. The file is static and keeps the size of the first argument, so a
    // second registered argument would measure the same file again.
    static const Bytes file = craftedPng(1, 1, 8, 2, false, 3, 1, std::uint64_t(state.range(0)) << 20);
    run(state, file.data(), file.size(), 0);
}

void BM_PngDeclares32768Squared(benchmark::State& state)
{
    // The header promises 32768 * 32768 * 4 bytes = 4096 MiB, while the data holds a single row of
    // 131,072 bytes.
    static const Bytes file = craftedPng(32768, 32768, 8, 6, false, 32768 * 4, 1, 0);
    run(state, file.data(), file.size(), 4096);
}

// A 16-bit RGBA Adam7 PNG written by libpng.
Bytes interlaced16(std::uint32_t side)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng writes through this callback, which appends to the vector whose address was passed as
    // the io pointer, so no file is involved.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, side, side, 16, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // For Adam7 this returns 7. The full image is offered once per pass and libpng picks out the
    // pixels it needs, so a row must have the same content in each pass; here it depends on y
    // alone.
    const int passes = png_set_interlace_handling(png);
    // Four channels of two bytes make 8 bytes a pixel.
    Bytes row(std::size_t(side) * 8);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < side; ++y) {
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = std::uint8_t(i * 5 + y);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_Png16BitInterlaced(benchmark::State& state)
{
    const std::uint32_t side = 2048;
    static const Bytes file = interlaced16(side);
    // The decoded size counts 4 bytes a pixel, which is 16 MiB, although the file stores 8 bytes a
    // pixel.
    run(state, file.data(), file.size(), double(side) * side * 4 / (1 << 20));
}

void BM_JpegProgressiveScans(benchmark::State& state)
{
    // The base picture is encoded once, but the lengthened file is made anew for each call, so
    // each argument gets its own scan count.
    static const QByteArray base = jpegOf(4096, 4096, true);
    const QByteArray file = withScans(base, int(state.range(0)));
    run(state, file.constData(), std::size_t(file.size()), 4096.0 * 4096 * 3 / (1 << 20));
}

void BM_JpegProgressive(benchmark::State& state)
{
    // This is the same picture with the scans its encoder chose, the reference for the
    // repeated-scan cases.
    static const QByteArray file = jpegOf(4096, 4096, true);
    run(state, file.constData(), std::size_t(file.size()), 4096.0 * 4096 * 3 / (1 << 20));
}

void BM_Jpeg64x64With20000Comments(benchmark::State& state)
{
    // The picture decodes to only 12,288 bytes, so nearly all the time and memory goes to the
    // comments.
    static const QByteArray file = withComments(jpegOf(64, 64, false), 20000);
    run(state, file.constData(), std::size_t(file.size()), 64.0 * 64 * 3 / (1 << 20));
}

void BM_TiffTiledDeclares16384SquaredWithOneTile(benchmark::State& state)
{
    static const Bytes file = tiledTiffWithOneTile();
    run(state, file.data(), file.size(), 1024);
}

} // namespace

// The iteration count is fixed at three, so the library does not repeat these slow cases to find
// one of its own.
BENCHMARK(BM_TiffTiledDeclares16384SquaredWithOneTile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Png1x1WithZeros)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngDeclares32768Squared)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Png16BitInterlaced)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegProgressive)->Unit(benchmark::kMillisecond)->Iterations(3);
// The arguments are total scan counts. If time grows in step with them, the cost is in the scans
// and not in the picture.
BENCHMARK(BM_JpegProgressiveScans)->Arg(30)->Arg(120)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Jpeg64x64With20000Comments)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
