// The conversion job's item step over 100 paint images of 3840 x 2160 (16
// colour bands, 16 pairs replaced) into another cel, each with its line
// image carried, on one worker, beside the same loads, ReplaceColorMap,
// 24-bit saves and line copies done bare. One run of each: a run writes
// about 200 4K files.
#include "dialog/convert/convert_msg_dlg.h"

#include "common/cut/cut_path.h"
#include "lib/image/view_bitmap.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Kestrova;

// Both benchmarks run on one cut that is built on first use in a temporary folder and then kept.
// Each pass deletes the outputs with the clock stopped, then walks the same items and writes to
// the same output paths. The first hands every item to ProcessConvertItem; the second calls the
// load, colour replacement, save and file copy itself, so the gap between the two times is what
// the job adds around them.
constexpr int width = 3840, height = 2160, keyCount = 16, imageCount = 100;

// For i from 0 to 15 each channel stays inside a byte: red runs from 20 to 215, green from 200
// down to 35, blue from 90 to 195. A larger keyCount could push a channel out of range.
QRgb bandColour(int i) { return qRgb(20 + i * 13, 200 - i * 11, 90 + i * 7); }

// A cut with cel A of 100 paint images (copies of one picture) and their
// line images; the outputs go to cel B.
struct JobCut {
    JobCut()
    {
        QImage paintImage(width, height, QImage::Format_RGB32);
        QImage lineImage(width, height, QImage::Format_Grayscale8);
        // A QImage made from a size starts with undefined pixels, so the line image is set to
        // white throughout.
        lineImage.fill(255);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(paintImage.scanLine(y));
            // Columns are 240 wide and rows 540 high, and each row shifts the bands by one. Pixel
            // (3600, 540) gives 15 + 1 = 16, which wraps to band 0.
            for (int x = 0; x < width; ++x)
                row[x] = bandColour((x / 240 + y / 540) % keyCount);
        }
        const QString root = dir.filePath(QStringLiteral("cut"));
        for (const char* sub : {"_Paint/A", "_Line/A", "_Paint/B", "_Line/B"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        const QString firstPaint = root + QStringLiteral("/_Paint/A/A0001.png");
        const QString firstLine = root + QStringLiteral("/_Line/A/A0001.png");
        paintImage.save(firstPaint);
        lineImage.save(firstLine);
        for (int i = 1; i <= imageCount; ++i) {
            // The number is padded to four digits, so item 1 becomes 0001.png and matches the file
            // already saved as A0001.png.
            const QString name = QStringLiteral("%1.png").arg(i, 4, 10, QChar(u'0'));
            const fos::wpath_class in(root + QStringLiteral("/_Paint/A/A") + name);
            const fos::wpath_class out(root + QStringLiteral("/_Paint/B/B") + name);
            // Image 1 is the source of the copies and is already in place.
            if (i > 1) {
                QFile::copy(firstPaint, in.toQString());
                QFile::copy(firstLine, CutPath::toLinePath(in).toQString());
            }
            items.push_back(ConvertItem{in, CutPath::toLinePath(in), CutPath::toCellPath(in), out,
                                        CutPath::toLinePath(out), CutPath::toCellPath(out), nullptr, SIMD::Rect()});
        }
        // Each band colour is mapped to its inverse, so every pixel of the picture has a key: band
        // 0, (20, 200, 90), becomes (235, 55, 165).
        for (int i = 0; i < keyCount; ++i) {
            const QRgb from = bandColour(i);
            colours.emplace(PaletteColor::fromRgb(qRed(from), qGreen(from), qBlue(from)),
                            PaletteColor::fromRgb(255 - qRed(from), 255 - qGreen(from), 255 - qBlue(from)));
        }
    }
    // No output is left over, so nothing goes to the trash.
    void removeOutputs() const
    {
        // On the first pass there is nothing to delete and the removals simply fail. Later they
        // matter to the bare benchmark too, because QFile::copy does not overwrite an existing
        // file.
        for (const ConvertItem& item : items) {
            QFile::remove(item.outputPaint.toQString());
            QFile::remove(item.outputLine.toQString());
        }
    }
    // Declared first because the constructor builds its paths in it; the folder and its images are
    // deleted with this object.
    QTemporaryDir dir;
    std::vector<ConvertItem> items;
    ConvertColorMap colours;
};

JobCut& cut()
{
    // Built at the first call, which both benchmarks make before their loops, so writing the
    // inputs is not timed.
    static JobCut c;
    return c;
}

void BM_ConvertItems100x4K(benchmark::State& state)
{
    JobCut& c = cut();
    ConvertRunOptions options = MakeConvertRunOptions(nullptr);
    options.within = File::Bound::held(fos::wpath_class(c.dir.filePath(QStringLiteral("cut"))));
    JobWorkerSlot slot;
    const std::atomic<std::uint8_t> running{1};
    for (auto _ : state) {
        state.PauseTiming();
        c.removeOutputs();
        state.ResumeTiming();
        // Each item is taken by copy, so whatever the call does to it leaves the shared list as it
        // was built.
        for (ConvertItem item : c.items) {
            QString error;
            // SkipWithError records the failure but does not leave this inner loop; the remaining
            // items are still processed.
            if (!ProcessConvertItem(item, slot, c.colours, {}, 0, false, running, error, options))
                state.SkipWithError("an item failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * imageCount);
}
BENCHMARK(BM_ConvertItems100x4K)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareConvert100x4K(benchmark::State& state)
{
    JobCut& c = cut();
    ConvertRunOptions options = MakeConvertRunOptions(nullptr);
    // The key map is converted once, outside the timed loop.
    const std::map<std::uint32_t, std::uint32_t> keys = ToPixelColorMap(c.colours);
    const File::Bound within = File::Bound::held(fos::wpath_class(c.dir.filePath(QStringLiteral("cut"))));
    for (auto _ : state) {
        state.PauseTiming();
        c.removeOutputs();
        state.ResumeTiming();
        for (const ConvertItem& item : c.items) {
            ViewBitmap bitmap;
            bitmap.image.source().setParallel(false);
            bitmap.Load(item.inputPaint, &options.load32, nullptr);
            // Cleared again after the load, so the replacement also starts with the flag off
            // whatever the load did to the source.
            bitmap.image.source().setParallel(false);
            benchmark::DoNotOptimize(bitmap.ReplaceColorMap(keys));
            SaveBitmap(&bitmap, item.outputPaint, 24, &options.save, nullptr, nullptr, within);
            QFile::copy(item.sourceLine.toQString(), item.outputLine.toQString());
        }
    }
    state.SetItemsProcessed(state.iterations() * imageCount);
}
BENCHMARK(BM_BareConvert100x4K)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
