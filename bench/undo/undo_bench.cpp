// Undo steps on a 4K ARGB image beside memcpy of the same bytes: capturing
// the XOR of a 256-row band, of the whole frame and of a 100 x 100 pen
// step, and applying it back; and the manager's addUndoStep and undoStep
// (with its redoStep) for the band a stroke across the image changes
// (3840 x 64) and for the whole frame of a corner-to-corner stroke, at the
// step limit (each new step drops the oldest, as a long session does).
// Storage: 0 memory sections, 1 a folder on tmpfs, 2 a folder on disk.
#include "lib/image/view_bitmap.h"
#include "undo/undodata.h"
#include "undo/undomanager.h"

#include "common/property/main.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Kestrova;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

// The storage the settings choose; false when the folder cannot be made.
bool useStorage(benchmark::State& state, std::int64_t kind)
{
    auto& main = Property::theProp.mainSection;
    if (kind == 0) {
        main.undoInMemory.set(true);
        main.undoFolder.set(fos::wpath_class());
        state.SetLabel("memory");
        return true;
    }
    const std::filesystem::path folder =
        std::filesystem::path(kind == 1 ? "/dev/shm" : std::filesystem::temp_directory_path()) / "celvane-undo-bench";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        state.SkipWithError("no undo folder");
        return false;
    }
    main.undoInMemory.set(false);
    main.undoFolder.set(fos::wpath_class(QString::fromStdString(folder.string())));
    state.SetLabel(kind == 1 ? "folder tmpfs" : "folder disk");
    return true;
}

struct Frames {
    Frames()
    {
        ImgOption option;
        cur.Create(SIMD::Size(width, height), &option);
        old.Create(SIMD::Size(width, height), &option);
        std::memset(cur.image.source().start(), 0x40, std::size_t(cur.image.source().byteSize()));
        std::memset(old.image.source().start(), 0x20, std::size_t(old.image.source().byteSize()));
    }
    ViewBitmap cur, old;
    std::int64_t changeTime = 0;
};

// 0 the 256-row band, 1 the whole frame, 2 the 100 x 100 step, 3 the
// 64-row band of a stroke across the image.
SIMD::Rect rectOf(std::int64_t kind)
{
    if (kind == 0)
        return SIMD::Rect(0, 1000, width - 1, 1255);
    if (kind == 1)
        return SIMD::Rect(0, 0, width - 1, height - 1);
    if (kind == 2)
        return SIMD::Rect(1700, 900, 1799, 999);
    return SIMD::Rect(0, 1000, width - 1, 1063);
}

void countBytes(benchmark::State& state, const SIMD::Rect& rect)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rect.width() * rect.height() * 4);
}

// Arguments: rectangle (rectOf), storage.
void BM_captureStep(benchmark::State& state)
{
    if (!useStorage(state, state.range(1)))
        return;
    Frames f;
    const SIMD::Rect rect = rectOf(state.range(0));
    for (auto _ : state) {
        UndoData step(&f.cur, &f.old, &f.changeTime, rect);
        if (!step.Capture())
            state.SkipWithError("capture failed");
    }
    countBytes(state, rect);
}
BENCHMARK(BM_captureStep)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_applyStep(benchmark::State& state)
{
    if (!useStorage(state, state.range(1)))
        return;
    Frames f;
    const SIMD::Rect rect = rectOf(state.range(0));
    UndoData step(&f.cur, &f.old, &f.changeTime, rect);
    if (!step.Capture())
        state.SkipWithError("capture failed");
    for (auto _ : state)
        if (!step.Apply())
            state.SkipWithError("apply failed");
    countBytes(state, rect);
}
BENCHMARK(BM_applyStep)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// memcpy of the rectangle's rows, the bandwidth the steps compare with.
void BM_memcpyRows(benchmark::State& state)
{
    Frames f;
    const SIMD::Rect rect = rectOf(state.range(0));
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    std::vector<std::uint8_t> copy(rowBytes * std::size_t(rect.height()));
    for (auto _ : state) {
        for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(copy.data() + std::size_t(y - rect.top()) * rowBytes,
                        f.cur.image.source().pixel(rect.left(), y), rowBytes);
        benchmark::DoNotOptimize(copy.data());
    }
    countBytes(state, rect);
}
BENCHMARK(BM_memcpyRows)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A stroke's changed rectangle: 0 the band of a stroke across the image,
// 1 the whole frame of a corner-to-corner stroke.
SIMD::Rect strokeOf(std::int64_t kind) { return rectOf(kind == 0 ? 3 : 1); }

// An image with its history at the step limit.
struct History {
    explicit History(const SIMD::Rect& stroke) : rect(stroke)
    {
        Property::theProp.mainSection.undoCount.set(limit);
        ImgOption option;
        image.Create(SIMD::Size(width, height), &option);
        std::memset(image.image.source().start(), 0x30, std::size_t(image.image.source().byteSize()));
        manager = std::make_unique<UndoManager>(&image, &changeTime);
        for (int i = 0; i < limit; ++i)
            record();
    }
    ~History()
    {
        manager.reset();
        SharedFile::ReleaseSpareSections();
        Property::theProp.mainSection.undoCount.reset();
    }
    // Paints the stroke's rectangle anew and records it.
    bool record()
    {
        paint();
        return manager->addUndoStep(rect);
    }
    void paint()
    {
        ++strokes;
        const std::size_t rowBytes = std::size_t(rect.width()) * 4;
        for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y)
            std::memset(image.image.source().pixel(rect.left(), y), int(strokes & 0x7F), rowBytes);
    }
    static constexpr int limit = 8;
    SIMD::Rect rect;
    ViewBitmap image;
    std::int64_t changeTime = 0;
    std::unique_ptr<UndoManager> manager;
    std::uint32_t strokes = 0;
};

// Arguments: stroke (strokeOf), storage. The painting is outside the time.
void BM_addUndoStep(benchmark::State& state)
{
    if (!useStorage(state, state.range(1)))
        return;
    History h(strokeOf(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        h.paint();
        state.ResumeTiming();
        if (!h.manager->addUndoStep(h.rect) || h.manager->stepCount() != History::limit)
            state.SkipWithError("step not recorded");
    }
    countBytes(state, h.rect);
}
BENCHMARK(BM_addUndoStep)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// One undoStep and one redoStep a run: the time of two applies.
void BM_undoRedoStep(benchmark::State& state)
{
    if (!useStorage(state, state.range(1)))
        return;
    History h(strokeOf(state.range(0)));
    SIMD::Rect changed;
    for (auto _ : state)
        if (!h.manager->undoStep(changed) || !h.manager->redoStep(changed))
            state.SkipWithError("undo failed");
    countBytes(state, h.rect);
}
BENCHMARK(BM_undoRedoStep)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
