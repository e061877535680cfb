// Files of common beside the libc calls they stand on: a 2,000-image cut
// enumerated through CutPath beside a directory_iterator walk with stat;
// copyFile of 200 MB beside a bare copy_file_range loop; findFile over
// 10,000 names beside glob.
#include "common/cut/cut_path.h"
#include "common/file/file.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Kestrova::fos::wpath_class;

// Each pair of benchmarks works on the same fixture, so both sides see identical files. The
// fixtures are function-local statics: the first call of cut(), bigFile() or manyNames() writes
// its files under the single scratch folder, and later calls only return the path. That folder is
// made on first use and is removed with everything in it when the statics are destroyed at exit.
// The two copy benchmarks also share one target name there, so each clears it before copying.
struct Scratch {
    fs::path root;
    Scratch()
    {
        char name[] = "/tmp/celvane-file-bench-XXXXXX";
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a string literal.
        root = ::mkdtemp(name);
    }
    ~Scratch() { fs::remove_all(root); }
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

// The temporary stream is closed at the end of the statement, leaving a one-byte file.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

// 20 cel folders of 50 drawings in the line and paint trees: 2,000 images.
const fs::path& cut()
{
    // Both trees get the same folder and file names: c = 2 and n = 7 give _Line/C/c007.png and
    // _Paint/C/c007.png. In total 20 folders x 2 trees x 50 drawings make the 2,000 files.
    static const fs::path dir = [] {
        const fs::path d = scratch().root / "cut";
        for (int c = 0; c < 20; ++c) {
            const std::string sub = std::string(1, char('A' + c));
            for (const char* tree : {"_Line", "_Paint"}) {
                fs::create_directories(d / tree / sub);
                for (int n = 1; n <= 50; ++n) {
                    char name[16];
                    std::snprintf(name, sizeof name, "%c%03d.png", 'a' + c, n);
                    touch(d / tree / sub / name);
                }
            }
        }
        return d;
    }();
    return dir;
}

void CutEnumerate(benchmark::State& state)
{
    const Kestrova::CutPath cp{wpath_class(cut())};
    for (auto _ : state) {
        Kestrova::CutPath::NameSet subs;
        cp.enumLineSubDir(subs);
        cp.enumPaintSubDir(subs);
        std::size_t n = 0;
        for (const auto& s : subs) {
            // Fresh for each sub folder, so n adds up the folders' own counts without counting
            // earlier ones again.
            Kestrova::CutPath::PathSet files;
            cp.enumLinePath(files, s);
            cp.enumPaintPath(files, s);
            n += files.size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(CutEnumerate)->Unit(benchmark::kMillisecond);

void DirectoryIteratorWithStat(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t n = 0;
        for (const char* tree : {"_Line", "_Paint"})
            for (const auto& sub : fs::directory_iterator(cut() / tree)) {
                // The results for the folders are not read; the call is there for its cost. Only
                // the stat of each file decides what is counted.
                struct stat st {};
                ::stat(sub.path().c_str(), &st);
                for (const auto& f : fs::directory_iterator(sub.path())) {
                    ::stat(f.path().c_str(), &st);
                    n += S_ISREG(st.st_mode) && f.path().extension() == ".png";
                }
            }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(DirectoryIteratorWithStat)->Unit(benchmark::kMillisecond);

const fs::path& bigFile()
{
    static const fs::path p = [] {
        const fs::path f = scratch().root / "big.bin";
        std::ofstream out(f, std::ios::binary);
        std::string block(1 << 20, 'z');
        for (int i = 0; i < 200; ++i)
            out.write(block.data(), std::streamsize(block.size()));
        // Closing pushes the stream's own buffer to the kernel; the fsync below could not reach
        // bytes still held in it.
        out.close();
        // Written back before any copy is timed.
        const int fd = ::open(f.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        return f;
    }();
    return p;
}

void CopyFile200MB(benchmark::State& state)
{
    const fs::path to = scratch().root / "copy.bin";
    for (auto _ : state) {
        fs::remove(to);
        if (!Kestrova::File::copyFile(wpath_class(bigFile()), wpath_class(to),
                                      Kestrova::File::Bound::held(scratch().root)))
            state.SkipWithError("copy failed");
    }
    // 200 blocks of 1 MiB, 209,715,200 bytes, as bigFile() writes them; the two must change
    // together.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 200 * (1 << 20));
}
// Wall time, because waiting for the disk does not show up in CPU time.
BENCHMARK(CopyFile200MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyFileRange200MB(benchmark::State& state)
{
    const fs::path to = scratch().root / "copy.bin";
    for (auto _ : state) {
        fs::remove(to);
        const int in = ::open(bigFile().c_str(), O_RDONLY);
        // O_EXCL refuses an existing file, so the remove above has to come first in every
        // iteration.
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ssize_t n;
        // With null offsets each call advances both file positions, so a short copy simply
        // continues in the next round; 0 marks the end of the input.
        while ((n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0)) > 0) {}
        ::fsync(out);
        ::close(in);
        ::close(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 200 * (1 << 20));
}
BENCHMARK(CopyFileRange200MB)->Unit(benchmark::kMillisecond)->UseRealTime();

const fs::path& manyNames()
{
    static const fs::path dir = [] {
        const fs::path d = scratch().root / "many";
        fs::create_directories(d);
        // Odd numbers get .png and even ones .tif (n0.tif, n1.png), so n*.png matches 5,000 of the
        // 10,000 names.
        for (int i = 0; i < 10000; ++i)
            touch(d / ("n" + std::to_string(i) + (i % 2 ? ".png" : ".tif")));
        return d;
    }();
    return dir;
}

void FindFile10k(benchmark::State& state)
{
    // Built before the loop, which keeps the creation of the 10,000 files out of the timing.
    const wpath_class pattern = wpath_class(manyNames()) / wpath_class("n*.png");
    for (auto _ : state) {
        Kestrova::File::PathSet found;
        Kestrova::File::findFile(found, pattern);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(FindFile10k)->Unit(benchmark::kMillisecond);

void Glob10k(benchmark::State& state)
{
    const std::string pattern = (manyNames() / "n*.png").string();
    for (auto _ : state) {
        // glob allocates its result list, so each iteration starts with an empty structure and
        // frees it again. Flags of 0 leave its default sorting on, which is part of the measured
        // time.
        glob_t g{};
        ::glob(pattern.c_str(), 0, nullptr, &g);
        benchmark::DoNotOptimize(g.gl_pathc);
        ::globfree(&g);
    }
}
BENCHMARK(Glob10k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
