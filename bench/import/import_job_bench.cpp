// The scan import over a cut of 50 A4 drawings (JPEG scans at 300 and 600
// dpi, default options, line and paint images written as PNG) on 1 to N
// workers, beside the floor of the same files decoded with bare
// libjpeg-turbo and the two images encoded with bare libpng on as many
// threads. Each row runs once: its time is the whole job.
// Arguments: dots per inch, workers (0: every processor); for the job a
// third, the parts of each raster step: 0 as many as processors, 1 one part
// on the worker's thread, as the job dialog runs them.
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_run.h"

#include "common/file/file.h"
#include "common/property/main.h"
#include "lib/simd/coordinate/open_mp.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int drawings = 50;

// The static is made on the first call and lives until the program ends, so the scans, the cut
// folders and the floor's output of every row share one temporary folder, and QTemporaryDir
// removes them together.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// An A4 scan: a frame, strokes in black, red and grey, specks of dust.
QString scanPath(int dpi, int i)
{
    // Each resolution has its own folder, so scan 7 at 300 dpi (scans300/s007.jpg) is never
    // mistaken for scan 7 at 600 dpi.
    const QString dir = folder().filePath(QStringLiteral("scans%1").arg(dpi));
    const QString path = dir + QStringLiteral("/s%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    // A finished scan is only looked up. Both benchmarks draw all scans on one thread before they
    // start workers, so the calls made later from worker threads just return the path and no two
    // threads write the same JPEG.
    if (QFile::exists(path))
        return path;
    QDir().mkpath(dir);
    // The base size belongs to 300 dpi; 600 dpi gives 4960 x 7016, four times the pixels.
    const int w = 2480 * dpi / 300, h = 3508 * dpi / 300;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(250, 248, 244));
    QPainter p(&img);
    // Every coordinate and pen width below is written for 300 dpi and multiplied by s, so at 600
    // dpi the 3 pixel pen becomes 6 and the drawing keeps its proportions.
    const qreal s = dpi / 300.0;
    p.setPen(QPen(QColor(25, 25, 30), 3 * s));
    p.drawRect(QRectF(120 * s, 160 * s, w - 240 * s, h - 320 * s));
    for (int k = 0; k < 60; ++k) {
        // Before scaling, strokes start between 200 and 2199 across and 300 and 3099 down, and i
        // shifts them so the scans differ. For k = 1, i = 0 the start is (237, 353). The slope
        // factor k % 5 - 2 runs from -2 to 2, so the far end lies up to 160 higher or lower. A
        // stroke that passes the right edge is clipped by the painter.
        const qreal x = (200 + (k * 37 + i * 11) % 2000) * s, y = (300 + (k * 53 + i * 7) % 2800) * s;
        p.drawLine(QPointF(x, y), QPointF(x + 300 * s, y + (k % 5 - 2) * 80 * s));
    }
    p.setPen(QPen(QColor(230, 40, 40), 3 * s));
    p.drawEllipse(QPointF(w / 2.0, h / 2.0), 500 * s, 700 * s);
    p.setPen(QPen(QColor(110, 110, 120), 2 * s));
    p.drawLine(QPointF(300 * s, 400 * s), QPointF(w - 300 * s, h - 400 * s));
    // The painter has to let go of the image before setPixel changes it directly.
    p.end();
    // The remainders keep each speck inside the image, and the largest product, 399 * 104729 =
    // 41786871, still fits an int.
    for (int k = 0; k < 400; ++k)
        img.setPixel((k * 7919 + i) % w, (k * 104729 + i) % h, qRgb(40, 40, 40));
    img.save(path, "JPEG", 90);
    return path;
}

// Callers put this result, not the raw argument, into the workers counter, so a row asked for with
// 0 reports the number of threads it really used.
int workerCount(benchmark::State& state)
{
    const int n = int(state.range(1));
    return n > 0 ? n : int(std::thread::hardware_concurrency());
}

// Runs body(worker, drawing) for every drawing, drawings dealt round the
// workers.
template <class Body>
void onWorkers(int workers, Body body)
{
    // Worker w takes w, w + workers and so on: with 4 workers, worker 1 runs 1, 5, ... 49, and the
    // shares are 13, 13, 12 and 12. w is captured by value because the loop changes it; the rest
    // is by reference, which holds because all threads are joined before the return. body is
    // shared, so it may only write what belongs to its worker or drawing.
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (int i = w; i < drawings; i += workers)
                body(w, i);
        });
    for (std::thread& t : threads)
        t.join();
}

// Calls runImportImage straight from onWorkers, without a dialog. Making the cut folder, the
// entries and the working bitmaps happens inside the loop and counts in the time; drawing the
// scans does not.
void BM_ImportJob(benchmark::State& state)
{
    const int dpi = int(state.range(0)), workers = workerCount(state);
    for (int i = 0; i < drawings; ++i)
        scanPath(dpi, i);
    Property::theProp.importOption.reset();
    Property::theProp.mainSection.reset();
    const bool onePart = state.range(2) == 1;
    if (onePart)
        SIMD::setCoreCount(1);
    int round = 0;
    for (auto _ : state) {
        const fos::wpath_class cut(folder().filePath(
            QStringLiteral("cut%1_%2_%3_%4").arg(dpi).arg(workers).arg(int(state.range(2))).arg(round++)));
        File::makeFolder(cut, File::Bound::held(fos::wpath_class(folder().path())));
        ImportData job(cut);
        // The order matters: AddCell makes the cell that cells[0] refers to, and InsertEntries
        // makes the 50 entries that the loop then fills by index.
        job.data.AddCell(QStringLiteral("A"));
        ImportCell& cell = job.data.cells[0];
        cell.InsertEntries(0, drawings);
        for (int i = 0; i < drawings; ++i) {
            cell.entries[std::size_t(i)].source.path = fos::wpath_class(scanPath(dpi, i));
            cell.entries[std::size_t(i)].flags = ImportFlagLine | ImportFlagPaint;
        }
        // One run flag and one folder lock serve all workers. The flag stays 1, so nothing stops
        // the job early. Errors, statuses and status locks exist once per worker.
        std::atomic<std::uint8_t> run{1};
        std::mutex folderLock;
        std::vector<QString> errors(static_cast<std::size_t>(workers));
        // The working bitmaps of one thread, reused for each of its drawings. images is declared
        // last because its initialiser names the other members, which must be constructed before
        // it. Its first ten slots come from just two bitmaps, first for six and second for four.
        struct Worker {
            ViewBitmap first, second, workA, workB;
            ViewBitmap8 lineWork, lineScratch;
            ImportRunImages images{first,  first,  first,    first,       first, first, second, second,
                                   second, second, lineWork, lineScratch, workA, workB, {},     {}};
        };
        // The pointers keep each Worker at a fixed address while the vector grows.
        std::vector<std::unique_ptr<Worker>> images;
        for (int w = 0; w < workers; ++w)
            images.push_back(std::make_unique<Worker>());
        // Created at its full size, since a mutex can be neither copied nor moved.
        std::vector<std::mutex> statusLocks(static_cast<std::size_t>(workers));
        std::vector<QString> statuses(static_cast<std::size_t>(workers));
        onWorkers(workers, [&](int w, int i) {
            ImportRunParams params(errors[std::size_t(w)], nullptr, &run, &folderLock, &statusLocks[std::size_t(w)],
                                   &statuses[std::size_t(w)]);
            // params holds the addresses of these two locals, so they must live until
            // runImportImage returns. c is 0 for the only cell, number is the drawing's index in
            // it.
            std::int32_t c = 0, number = i;
            params.cell = &c;
            params.number = &number;
            job.runImportImage(images[std::size_t(w)]->images, params, nullptr);
        });
        // onWorkers has joined its threads by now, so the errors can be read without a lock. The
        // break leaves only this inner loop; one message is enough to mark the row as failed.
        for (const QString& e : errors)
            if (!e.isEmpty()) {
                state.SkipWithError(e.toStdString().c_str());
                break;
            }
    }
    // The rows share one process, so the setting must be put back or the next row would inherit
    // the single part.
    if (onePart)
        SIMD::setCoreCount(SIMD::maxParts);
    state.counters["workers"] = workers;
    // kIsRate divides by the measured time: 50 drawings in 20 s show as 2.5.
    state.counters["drawings_per_s"] =
        benchmark::Counter(double(drawings) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Decodes the JPEG to RGB rows with libjpeg-turbo.
std::vector<std::uint8_t> decodeJpeg(const QString& path, int& width, int& height)
{
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    // The error manager must be in place before jpeg_create_decompress, which can already report
    // an error through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets a default output colour space and jpeg_start_decompress fixes it, so
    // the choice belongs between them. RGB makes three bytes per pixel, which the buffer size
    // below relies on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
    // jpeg_read_scanlines advances output_scanline itself, and the row pointer follows it: at
    // width 2480, row 2 starts at byte 14880.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * std::size_t(width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return pixels;
}

// Expects rows packed without padding, width * channels bytes each, as decodeJpeg and the grey
// plane deliver them. Channels other than 3 are written as grey.
void encodePng(const QString& path, const std::uint8_t* pixels, int width, int height, int channels)
{
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + std::size_t(y) * std::size_t(width) * std::size_t(channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Decodes each scan and writes one RGB and one grey PNG, with no raster step between. The gap to
// BM_ImportJob at the same resolution and worker count is what the import adds.
void BM_ImportFloor(benchmark::State& state)
{
    const int dpi = int(state.range(0)), workers = workerCount(state);
    for (int i = 0; i < drawings; ++i)
        scanPath(dpi, i);
    const QString out = folder().filePath(QStringLiteral("floor%1").arg(dpi));
    QDir().mkpath(out);
    for (auto _ : state)
        onWorkers(workers, [&](int, int i) {
            int w = 0, h = 0;
            const std::vector<std::uint8_t> rgb = decodeJpeg(scanPath(dpi, i), w, h);
            std::vector<std::uint8_t> grey(std::size_t(w) * std::size_t(h));
            // Green stands in for grey, which costs one copy per pixel: pixel 2 takes byte 7.
            for (std::size_t p = 0; p < grey.size(); ++p)
                grey[p] = rgb[3 * p + 1];
            encodePng(out + QStringLiteral("/p%1.png").arg(i), rgb.data(), w, h, 3);
            encodePng(out + QStringLiteral("/l%1.png").arg(i), grey.data(), w, h, 1);
        });
    state.counters["workers"] = workers;
    state.counters["drawings_per_s"] =
        benchmark::Counter(double(drawings) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Two arguments per row, as BM_ImportFloor reads them. Real time is measured because the work runs
// on other threads, which the main thread's processor time would miss.
void rows(benchmark::internal::Benchmark* b)
{
    for (int workers : {1, 2, 4, 0})
        b->Args({300, workers});
    for (int workers : {1, 0})
        b->Args({600, workers});
    b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

// The rows of the floor, once for each setting of the parts, twelve in all. BM_ImportJob reads a
// third argument, so it has to be registered with these and not with rows.
void jobRows(benchmark::internal::Benchmark* b)
{
    for (int parts : {0, 1}) {
        for (int workers : {1, 2, 4, 0})
            b->Args({300, workers, parts});
        for (int workers : {1, 0})
            b->Args({600, workers, parts});
    }
    b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_ImportJob)->Apply(jobRows);
BENCHMARK(BM_ImportFloor)->Apply(rows);
