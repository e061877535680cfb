// The per-cel build: cels per second for 1, 2, 4 ... workers, each running
// runBuild on its own cel (paint, line, gaussian, gradient and texture
// effects, one core per worker as the job sets it); one cel beside the
// engine alone plus a bare encode of the same pages; the mask blur beside
// OpenCV's GaussianBlur.
#include "common/cut/cell_data.h"
#include "common/file/file.h"
#include "dialog/build/build_core.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/build/build_cel_image.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <thread>

namespace {

using namespace Kestrova;
using Property::EffectParam;

constexpr int maxWorkers = 16;

// One cut with maxWorkers cels of the size, written once per size.
struct Cut {
    Cut(int w, int h) : width(w), height(h)
    {
        const fos::wpath_class cut = fos::wpath_class(dir.path()) / "cut";
        QImage paint(w, h, QImage::Format_RGB888), line(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool left = (x / 97 + y / 61) % 2 == 0;
                paint.setPixel(x, y, left ? qRgb(200, 100, 50) : qRgb(30, 160, 90));
                line.scanLine(y)[x] = (x % 97 < 2 || y % 61 < 2) ? 20 : 255;
            }
        QImage texture(64, 48, QImage::Format_RGB888);
        texture.fill(QColor(10, 20, 30));
        File::makeFolder(cut, File::Bound::held(fos::wpath_class(dir.path())));
        texture.save((cut / "tex.png").toQString(), "PNG");
        cells = CellData(cut);
        for (int i = 0; i < maxWorkers; ++i) {
            const QString cel = QStringLiteral("C%1").arg(i);
            const fos::wpath_class p = cut / "_Paint" / cel / "a001.png", l = cut / "_Line" / cel / "a001.png";
            File::makeFolder(p.parent_path(), File::Bound::held(cut));
            File::makeFolder(l.parent_path(), File::Bound::held(cut));
            paint.save(p.toQString(), "PNG");
            line.save(l.toQString(), "PNG");
            cells.add(p);
        }
        std::vector<EffectParam> effects{EffectParam(Property::EffectConvert)};
        const auto add = [&](Property::EffectParamID kind, auto edit) {
            EffectParam e(kind);
            e.selectParam()->color = SIMD::Bgr24u::fromRgb(200, 100, 50);
            edit(*e.selectParam());
            effects.push_back(e);
        };
        add(Property::EffectLine, [](Property::EffectSelectParam& p) {
            p.color = SIMD::Bgr24u::fromRgb(0, 0, 0);
            p.background = true;
        });
        add(Property::EffectGaussian, [](Property::EffectSelectParam& p) { p.gaussianRadius = 40; });
        add(Property::EffectGradient, [](Property::EffectSelectParam& p) { p.gradientAngle = 30; });
        add(Property::EffectTexture, [](Property::EffectSelectParam& p) {
            p.hasSelect = true;
            p.selects.push_back({SIMD::Bgr24u::fromRgb(30, 160, 90), 0, true});
            p.texture.path = "tex.png";
        });
        section.setEffect(effects);
    }
    QTemporaryDir dir;
    int width, height;
    CellData cells;
    bool useLine = true;
    Property::BuildSection section{useLine, QStringLiteral("Celvane/1.6/Build"), {}, fos::wpath_class()};
};

Cut& cutOf(int height)
{
    static Cut hd(1920, 1080), uhd(3840, 2160);
    return height == 1080 ? hd : uhd;
}

struct Shared {
    std::mutex textMutex, previewMutex;
    QString status;
    ViewBitmap preview;
    std::atomic<std::uint8_t> running{1};
    HWND mainFrame = nullHwnd;
};

void runCel(Cut& cut, Shared& shared, int index)
{
    std::uint8_t firstCel = 0;
    QString error;
    BuildCore core(shared.textMutex, shared.status, shared.previewMutex, shared.preview, firstCel, cut.cells, index,
                   cut.section, shared.running, error, shared.mainFrame, nullptr);
    if (!core.runBuild())
        throw std::runtime_error(error.toStdString());
}

void BM_RunBuildWorkers(benchmark::State& state)
{
    Cut& cut = cutOf(int(state.range(0)));
    const int workers = int(state.range(1));
    SIMD::setCoreCount(1);
    Shared shared;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int i = 0; i < workers; ++i)
            threads.emplace_back([&, i] { runCel(cut, shared, i); });
        for (std::thread& t : threads)
            t.join();
    }
    state.counters["cels/s"] = benchmark::Counter(double(workers), benchmark::Counter::kIsIterationInvariantRate);
}

void workerArgs(benchmark::internal::Benchmark* b)
{
    const int cores = int(std::min(unsigned(maxWorkers), std::max(1u, std::thread::hardware_concurrency())));
    for (int h : {1080, 2160})
        for (int n = 1; n <= cores; n *= 2)
            b->Args({h, n});
}
BENCHMARK(BM_RunBuildWorkers)->Apply(workerArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

// The engine and a bare encode of as many pages, on the same cel.
void BM_EngineAndEncode(benchmark::State& state)
{
    Cut& cut = cutOf(int(state.range(0)));
    SIMD::setCoreCount(1);
    const auto settings = BuildCore::engineSettings(cut.section);
    const std::atomic<std::uint8_t> running{1};
    const fos::wpath_class out = fos::wpath_class(cut.dir.path()) / "bare.tif";
    ImgOption option;
    for (auto _ : state) {
        ViewBitmap line, paint, output;
        line.Load(cut.cells.linePath(0), &option, &GUID_WICPixelFormat32bppBGRA);
        paint.Load(cut.cells.paintPath(0), &option, &GUID_WICPixelFormat32bppBGRA);
        ViewBitmap8 alpha;
        alpha.Create(std::uint32_t(cut.width), std::uint32_t(cut.height), nullptr);
        alpha.Fill(255);
        SIMD::Raster::Build::buildCelImage(line.image, paint.image, output.image, alpha.image, settings, running);
        const auto& s = paint.image.source();
        const WIC::BitmapData page{std::uint32_t(s.strideBytes()), std::uint32_t(s.byteSize()), s.start(), "Paint"};
        WIC::EncodeBitmapOption encode;
        encode.compressionType = 4;
        WIC::EncodeBitmapToFile(out, std::uint32_t(cut.width), std::uint32_t(cut.height),
                                std::vector<WIC::BitmapData>(6, page), GUID_WICPixelFormat32bppBGRA,
                                GUID_WICPixelFormat32bppBGRA, &encode, false,
                                File::Bound::held(fos::wpath_class(cut.dir.path())));
    }
}
BENCHMARK(BM_EngineAndEncode)->Arg(1080)->Arg(2160)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RunBuildOne(benchmark::State& state)
{
    Cut& cut = cutOf(int(state.range(0)));
    SIMD::setCoreCount(1);
    Shared shared;
    for (auto _ : state)
        runCel(cut, shared, 0);
}
BENCHMARK(BM_RunBuildOne)->Arg(1080)->Arg(2160)->UseRealTime()->Unit(benchmark::kMillisecond);

// The gaussian layer's mask blur at level 40 (radius 3.48).
void BM_MaskBlur(benchmark::State& state)
{
    SIMD::setCoreCount(1);
    SIMD::Raster::Image8 mask(false);
    mask.create(SIMD::Size(1920, 1080));
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            *mask.source().pixel(x, y) = (x / 97 + y / 61) % 2 ? 255 : 0;
    for (auto _ : state)
        mask.gaussianFilter8(3.48f, false);
}
BENCHMARK(BM_MaskBlur)->Unit(benchmark::kMillisecond);

#ifdef CELVANE_BENCH_OPENCV
void BM_MaskBlurOpenCV(benchmark::State& state)
{
    cv::setNumThreads(1);
    cv::Mat mask(1080, 1920, CV_8UC1);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            mask.at<std::uint8_t>(y, x) = (x / 97 + y / 61) % 2 ? 255 : 0;
    cv::Mat out;
    for (auto _ : state)
        cv::GaussianBlur(mask, out, cv::Size(0, 0), 3.48);
}
BENCHMARK(BM_MaskBlurOpenCV)->Unit(benchmark::kMillisecond);
#endif

} // namespace
