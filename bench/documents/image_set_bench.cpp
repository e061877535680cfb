// Image sets beside the calls they stand on: a view data's open of a 4K
// paint PNG beside the wrapper's load alone, a second open of the same file
// (shared, no decode) beside the first, the set's save beside the encoder
// alone, and the clipboard change over 200 sets beside 200 flag checks.
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"

#include "common/wic/wic.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kestrova;

namespace {

// Sets the operations of an image set beside the lower calls they rest on, using one 4K paint file
// that is written once and shared. Most benchmarks open that file through D2DViewData and time a
// single step on the current set; the clipboard pair works on 200 small images made in memory
// instead. The benchmarks are registered after the namespace, and main starts Qt and writes the
// file before running them.
constexpr std::uint32_t width4k = 3840;
constexpr std::uint32_t height4k = 2160;

struct Files {
    QTemporaryDir dir;
    fos::wpath_class paint;
    fos::wpath_class other;
    Files()
    {
        const QString cut = dir.filePath(QStringLiteral("cut"));
        QDir().mkpath(cut + QStringLiteral("/_Paint/A"));
        QDir().mkpath(cut + QStringLiteral("/_Line/A"));
        paint = fos::wpath_class(cut + QStringLiteral("/_Paint/A/a0001.png"));
        // This output lies outside the cut folder, so BM_EncoderAlone bounds its save by the whole
        // temporary folder, while the save below is bounded by the cut.
        other = fos::wpath_class(dir.filePath(QStringLiteral("out.png")));
        ViewBitmap image;
        ImgOption option;
        option.viewMode = 1;
        option.fillImage = true;
        // The canvas starts as opaque white, and the two rectangles below are painted over it.
        option.fillValue = 0xFFFFFFFFu;
        image.Create(width4k, height4k, &option);
        // A painted area, so the file is not all one colour.
        image.FillRects({SIMD::Rect(100, 100, 1900, 1000), SIMD::Rect(2000, 1100, 3700, 2000)}, 0xFF3070C0u);
        SaveBitmap(&image, paint, 0, nullptr, nullptr, nullptr, File::Bound::held(fos::wpath_class(cut)));
    }
};

Files& files()
{
    static Files f;
    return f;
}

void BM_ViewDataOpen(benchmark::State& state)
{
    for (auto _ : state) {
        // The view data lives for one pass only, so the next open does not find this one still
        // holding the file. Moving it out of the loop would turn this into the shared case that
        // BM_SecondOpenShared measures.
        D2DViewData data(false);
        benchmark::DoNotOptimize(data.LoadImage(files().paint));
    }
}

void BM_WrapperLoadAlone(benchmark::State& state)
{
    for (auto _ : state) {
        ViewBitmap image;
        ImgOption option;
        option.viewMode = 1;
        option.whiteToTransparent = true;
        image.Load(files().paint, &option, nullptr);
        benchmark::DoNotOptimize(image.HasBitmap());
    }
}

void BM_PreviousDataCopy(benchmark::State& state)
{
    D2DViewData data(false);
    data.LoadImage(files().paint);
    D2DViewBitmap& set = data.currentSet();
    for (auto _ : state) {
        set.HoldUndoData(true);
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyOf4K(benchmark::State& state)
{
    // 3840 x 2160 pixels of 4 bytes make 33,177,600 bytes. The cast widens the product to size_t
    // from its first factor.
    const std::size_t bytes = std::size_t(width4k) * height4k * 4;
    // Both buffers are filled when they are constructed, so their memory has been touched before
    // the timed copies begin.
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void BM_SecondOpenShared(benchmark::State& state)
{
    // Stays open for the whole loop, so each timed open finds the file already held.
    D2DViewData first(false);
    first.LoadImage(files().paint);
    for (auto _ : state) {
        D2DViewData second(false);
        benchmark::DoNotOptimize(second.LoadImage(files().paint));
    }
}

void BM_SetSave(benchmark::State& state)
{
    D2DViewData data(false);
    data.LoadImage(files().paint);
    D2DViewBitmap& set = data.currentSet();
    for (auto _ : state) {
        // Set on every pass and relative to savedTime, so the change is one ahead whatever the
        // previous save left there.
        set.changeTime = set.savedTime + 1; // modified: the save writes
        benchmark::DoNotOptimize(set.Save());
    }
}

void BM_EncoderAlone(benchmark::State& state)
{
    D2DViewData data(false);
    data.LoadImage(files().paint);
    D2DViewBitmap& set = data.currentSet();
    const File::Bound within = File::Bound::held(fos::wpath_class(files().dir.path()));
    // Writes to a separate file, leaving the shared paint image as the other benchmarks expect it.
    for (auto _ : state)
        SaveBitmap(&set.image, files().other, 0, nullptr, nullptr, nullptr, within);
}

struct ManySets {
    std::vector<std::unique_ptr<D2DViewBitmap>> sets;
    ManySets()
    {
        for (int i = 0; i < 200; ++i) {
            // The path is only a name here: nothing is loaded from it, and the 64 x 64 image with
            // its selection is made in memory.
            auto set = std::make_unique<D2DViewBitmap>(fos::wpath_class(QStringLiteral("/none/%1.png").arg(i)));
            ImgOption option;
            set->image.Create(64, 64, &option);
            set->image.SelectRect(SIMD::Rect(1, 1, 30, 30), RegionReplace);
            // Holding the sets by pointer keeps their addresses fixed while the vector grows.
            sets.push_back(std::move(set));
        }
    }
};

void BM_ClipboardInfoOver200Sets(benchmark::State& state)
{
    // The sets are not passed to the static call below; they only have to be alive while it runs.
    ManySets many;
    std::int32_t depth = 24;
    for (auto _ : state) {
        D2DViewBitmap::SetClipboardInfo(64, 64, depth);
        // Flips the depth between 24 and 16, so each call brings a value different from the one
        // before.
        depth ^= 8;
    }
}

void BM_CheckPastable200(benchmark::State& state)
{
    ManySets many;
    // One iteration covers all 200 sets, so the reported time is for 200 checks and not for one.
    for (auto _ : state)
        for (auto& set : many.sets)
            set->CheckPastable();
}

} // namespace

BENCHMARK(BM_ViewDataOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperLoadAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviousDataCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOf4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondOpenShared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncoderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardInfoOver200Sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckPastable200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. The final 0 leaves
    // a value already set in the environment alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    files(); // the 4K file is written before any timing
    // QApplication has already taken its own options from the arguments; this call takes the
    // benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
