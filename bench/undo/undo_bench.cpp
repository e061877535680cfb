// One undo step on a 4K ARGB image, held in a memory section: capturing the
// XOR of a 256-row band and of the whole frame, applying it back, and the
// 100 x 100 step of a pen stroke, beside memcpy of the same bytes.
#include "lib/image/view_bitmap.h"
#include "undo/undodata.h"

#include "common/property/main.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Kestrova;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

struct Frames {
    Frames()
    {
        Property::theProp.mainSection.undoInMemory.set(true);
        ImgOption option;
        cur.Create(SIMD::Size(width, height), &option);
        old.Create(SIMD::Size(width, height), &option);
        std::memset(cur.image.source().start(), 0x40, std::size_t(cur.image.source().byteSize()));
        std::memset(old.image.source().start(), 0x20, std::size_t(old.image.source().byteSize()));
    }
    ViewBitmap cur, old;
    std::int64_t changeTime = 0;
};

SIMD::Rect rectOf(std::int64_t kind)
{
    if (kind == 0)
        return SIMD::Rect(0, 1000, width - 1, 1255);
    if (kind == 1)
        return SIMD::Rect(0, 0, width - 1, height - 1);
    return SIMD::Rect(1700, 900, 1799, 999);
}

// Argument: 0 band, 1 whole frame, 2 the 100 x 100 step.
void BM_captureStep(benchmark::State& state)
{
    Frames f;
    const SIMD::Rect rect = rectOf(state.range(0));
    for (auto _ : state) {
        UndoData step(&f.cur, &f.old, &f.changeTime, rect);
        if (!step.Capture())
            state.SkipWithError("capture failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rect.width() * rect.height() * 4);
}
BENCHMARK(BM_captureStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_applyStep(benchmark::State& state)
{
    Frames f;
    const SIMD::Rect rect = rectOf(state.range(0));
    UndoData step(&f.cur, &f.old, &f.changeTime, rect);
    if (!step.Capture())
        state.SkipWithError("capture failed");
    for (auto _ : state)
        if (!step.Apply())
            state.SkipWithError("apply failed");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rect.width() * rect.height() * 4);
}
BENCHMARK(BM_applyStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// memcpy of the rectangle's rows, the bandwidth the steps compare with.
void BM_memcpyRows(benchmark::State& state)
{
    Frames f;
    const SIMD::Rect rect = rectOf(state.range(0));
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    std::vector<std::uint8_t> copy(rowBytes * std::size_t(rect.height()));
    for (auto _ : state) {
        for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(copy.data() + std::size_t(y - rect.top()) * rowBytes, f.cur.image.source().pixel(rect.left(), y),
                        rowBytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(copy.size()));
}
BENCHMARK(BM_memcpyRows)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
