// The worker team's start: short calls (1-5 ms of work on one thread) on one
// thread and on all workers, alternated in every iteration, on an idle
// machine and beside a busy process on every processor, and the empty
// parallel loop alone. The wait policy is the environment's (the launcher
// sets the program's; run under OMP_WAIT_POLICY / GOMP_SPINCOUNT to compare).
// Counters: one_ms and all_ms, the medians of the two variants; ratio =
// all / one. Arguments: call (0: empty loop, 1: ARGB resize 4K to half,
// 2: replaceColor ARGB 4K, 3: fillSrcOver 4K), load (0: idle, 1: busy).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/resize.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace SIMD::Raster;

namespace {

using Clock = std::chrono::steady_clock;

// One spinning child process per processor, each ended by an alarm after
// two minutes should this process die first; ended and reaped when the
// load goes out of scope.
class BusyLoad {
public:
    explicit BusyLoad(bool on)
    {
        if (!on)
            return;
        const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < processors; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::alarm(120);
                for (volatile std::uint64_t n = 0;; n = n + 1) {}
            }
            if (pid > 0)
                children_.push_back(pid);
        }
        // Let the scheduler spread them before the first measurement.
        ::usleep(200 * 1000);
    }
    ~BusyLoad()
    {
        for (pid_t pid : children_)
            ::kill(pid, SIGKILL);
        for (pid_t pid : children_)
            ::waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> children_;
};

struct Call {
    explicit Call(std::int64_t kind) : kind(kind), one(false), all(true), oneOut(false), allOut(true)
    {
        const SIMD::Size size(3840, 2160);
        std::mt19937 random(5);
        for (ImageARGB32* image : {&one, &all}) {
            image->create(size);
            for (std::int32_t y = 0; y < size.height(); ++y) {
                std::uint32_t* row = image->source().row(y);
                for (std::int32_t x = 0; x < size.width(); ++x)
                    row[x] = kind == 2 ? 0xFF000000u | (random() % 10) * 0x00101010u
                                       : std::uint32_t(x * 2654435761u) ^ std::uint32_t(y * 40503u);
            }
        }
        random.seed(5);
    }
    void run(bool allWorkers)
    {
        ImageARGB32& image = allWorkers ? all : one;
        switch (kind) {
        case 0: SIMD::parallelFor(allWorkers ? SIMD::coreCount().load() : 1, [](std::int32_t) {}); break;
        case 1: resize(allWorkers ? allOut : oneOut, image, SIMD::Size(1920, 1080), ResizeType(0), 0.0, 0.5); break;
        case 2:
            benchmark::DoNotOptimize(
                replaceColor(image.source(), 0xFF000000u, 0xFF000000u, RectList(image.source().rect())));
            break;
        default: image.fillSrcOver(0x80336699u); break;
        }
        benchmark::ClobberMemory();
    }
    std::int64_t kind;
    ImageARGB32 one, all, oneOut, allOut;
};

double median(std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_workerTeam(benchmark::State& state)
{
    Call call(state.range(0));
    call.run(false);
    call.run(true);
    const BusyLoad load(state.range(1) != 0);
    std::vector<double> one, all;
    for (auto _ : state) {
        // The order alternates too, so neither variant always follows the
        // other's team.
        const bool allFirst = (all.size() & 1) != 0;
        for (const bool allWorkers : {allFirst, !allFirst}) {
            const auto start = Clock::now();
            call.run(allWorkers);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            (allWorkers ? all : one).push_back(ms);
        }
        state.SetIterationTime(all.back() * 1e-3);
    }
    const double oneMs = median(one), allMs = median(all);
    state.counters["one_ms"] = oneMs;
    state.counters["all_ms"] = allMs;
    state.counters["ratio"] = oneMs > 0 ? allMs / oneMs : 0;
    state.counters["threads"] = SIMD::coreCount().load();
}

BENCHMARK(BM_workerTeam)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"call", "load"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
