// The cut's thumbnails beside their bare work: loading and rendering a 4K
// paint image beside decoding it; five thumbnails stored beside encoding
// them; an update of 2,000 current images beside a stat and an 8-byte read
// of each; a lookup served from memory; one read from the cache file
// beside decoding the same PNG; and the model's refresh fast path beside a
// full rebuild. A first open's store fill of 2,000 and 6,000 drawings. The first open of a cut of 500 or 2,000 drawings
// with no cache runs in a child process, whose peak resident memory it answers.
#include "afx/draw/image.h"
#include "common/property/main.h"
#include "lib/image/view_bitmap.h"
#include "lib/thumb_bmp.h"
#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/thumbnail.h"
#include "support/child_peak.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Kestrova;

// Passed to ThumbBmp::Load as the bound for the loaded picture. It equals sizes[4], so the two
// have to change together.
const SIMD::Size largest(160, 90);
// Ascending order matters: the store loops walk from index 4 down to 0 and pass s == 0 to mark the
// fifth and last call for an image. All five have the 16:9 shape of the paint image.
const SIMD::Size sizes[5] = {{32, 18}, {64, 36}, {96, 54}, {128, 72}, {160, 90}};

// Makes the parent folders first, because QFile::open creates a file but not the directories above
// it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A 4K paint image: pure colours in bands, white elsewhere.
QByteArray paintPng()
{
    // Encoded once per process. Later PaintFile objects then cost only a file write.
    static const QByteArray bytes = [] {
        CImage image;
        image.Create(3840, 2160, 32, CImage::createAlphaChannel);
        for (int y = 0; y < 2160; ++y) {
            // The pitch counts bytes, so it is added to a byte pointer before the cast to 32-bit
            // pixels.
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image.GetBits()) + y * image.GetPitch());
            // Squares of 64 pixels whose column and row numbers add up to a multiple of 3 are
            // coloured, which gives diagonal bands. At y = 0, x = 0 gives 0 and is coloured, x =
            // 64 gives 1 and is white, and x = 192 gives 3 and is coloured again.
            for (int x = 0; x < 3840; ++x)
                row[x] = (x / 64 + y / 64) % 3 == 0 ? 0xFFFF0000u : 0xFFFFFFFFu;
        }
        std::vector<std::uint8_t> png;
        image.Save(png);
        return QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
    }();
    return bytes;
}

// The temporary folder goes away with the object, so it has to outlive every use of path(). The
// constructor body may call path() although dir is declared last, since members are initialised
// before the body runs.
struct PaintFile {
    PaintFile() { writeFile(path(), paintPng()); }
    QString path() const { return dir.filePath(QStringLiteral("cut/_Paint/A/a0001.png")); }
    QTemporaryDir dir;
};

void BM_LoadAndRenderFive(benchmark::State& state)
{
    PaintFile file;
    for (auto _ : state) {
        // Built anew in each iteration, so that every pass pays for one load and five renders and
        // nothing carries over.
        ThumbBmp picture;
        QString text;
        float divisor = 0;
        picture.Load(text, 1, fos::wpath_class(file.path()), File::Bound::usersOwnFile(), largest, divisor);
        CImage bitmaps[5];
        for (int s = 4; s >= 0; --s)
            picture.Render(text, bitmaps[s], divisor, sizes[s], true);
        benchmark::DoNotOptimize(bitmaps[0].GetBits());
    }
}
BENCHMARK(BM_LoadAndRenderFive)->Unit(benchmark::kMillisecond);

// The baseline for BM_LoadAndRenderFive: the same file and one decode, with no scaling to the five
// sizes.
void BM_BareDecode(benchmark::State& state)
{
    PaintFile file;
    for (auto _ : state) {
        ViewBitmap bitmap;
        bitmap.Load(fos::wpath_class(file.path()), nullptr, nullptr);
        benchmark::DoNotOptimize(bitmap.HasBitmap());
    }
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);

// Taking a reference to an array of exactly five ties the parameter to the loop bound. The source
// file is deleted on return, while the rendered bitmaps stay with the caller.
void renderFive(CImage (&bitmaps)[5])
{
    PaintFile file;
    ThumbBmp picture;
    QString text;
    float divisor = 0;
    picture.Load(text, 1, fos::wpath_class(file.path()), File::Bound::usersOwnFile(), largest, divisor);
    for (int s = 0; s < 5; ++s)
        picture.Render(text, bitmaps[s], divisor, sizes[s], true);
}

void BM_StoreFive(benchmark::State& state)
{
    CImage bitmaps[5];
    renderFive(bitmaps);
    QTemporaryDir dir;
    const fos::wpath_class cache(dir.filePath(QStringLiteral("96dpi.dat")));
    const fos::wpath_class image(dir.filePath(QStringLiteral("a.png")));
    // One byte is enough: the pixels come from renderFive, and this file only gives StoreThumbnail
    // a real path to work with.
    writeFile(image.toQString(), "x");
    ThumbnailStore store;
    QString text;
    OpenThumbnailStore(store, cache, File::Bound::held(cache.parent_path()), true, text);
    const File::Bound within = File::Bound::held(image.parent_path());
    int n = 0;
    for (auto _ : state) {
        const fos::wpath_class folder(u"/c/_Paint/A");
        // The names wrap after 500 images: n = 0 and n = 500 both give a0.png. However many
        // iterations run, there are at most 500 x 5 = 2,500 thumbnail names, and later passes
        // store under names already used.
        const fos::wpath_class name(QStringLiteral("a%1.png").arg(n++ % 500));
        ThumbnailPng pngs[5];
        // Encoding comes before the lock is taken, so the write hold covers only the five stores.
        // It is still inside the timed loop, which is why BM_BareEncodeFive is the figure to
        // compare with.
        for (int s = 4; s >= 0; --s)
            EncodeThumbnail(bitmaps[s], pngs[s], text);
        LockStoreForWrite(store, storeLockTimeoutMs, text);
        for (int s = 4; s >= 0; --s)
            StoreThumbnail(store, pngs[s], image, ImageStreamName(folder, 1, name, sizes[s]),
                           TimeStreamName(folder, 1, name), s == 0, text, within);
        UnlockStore(store);
    }
    CloseThumbnailStore(store);
}
BENCHMARK(BM_StoreFive)->Unit(benchmark::kMicrosecond);

// A first open's store fill: state.range(0) drawings' five thumbnails and
// time into a new store, each drawing under its own hold inside the job's
// hold, which commits after 16 drawings, then 32, 64 and so on, as the
// worker does; the PNGs encoded once beforehand.
void BM_StoreFill(benchmark::State& state)
{
    const int drawings = int(state.range(0));
    CImage bitmaps[5];
    renderFive(bitmaps);
    QString text;
    ThumbnailPng pngs[5];
    // Done ahead of the loop so that the fill measures storing alone, with the same five PNGs used
    // for every drawing.
    for (int s = 4; s >= 0; --s)
        EncodeThumbnail(bitmaps[s], pngs[s], text);
    QTemporaryDir dir;
    const fos::wpath_class cache(dir.filePath(QStringLiteral("96dpi.dat")));
    const fos::wpath_class image(dir.filePath(QStringLiteral("a.png")));
    writeFile(image.toQString(), "x");
    const fos::wpath_class folder(u"/c/_Paint/A");
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration must start with no store, or the second would write over the first one's
        // streams. On the first pass there is nothing to remove and the call just returns false.
        QFile::remove(cache.toQString());
        state.ResumeTiming();
        ThumbnailStore store;
        OpenThumbnailStore(store, cache, File::Bound::held(cache.parent_path()), true, text);
        const File::Bound within = File::Bound::held(image.parent_path());
        // The outer hold is released after 16, 48, 112, 240, 496 and 1,008 drawings, as span
        // doubles each time. With 2,000 drawings the next release would come at 2,032, so the last
        // 992 are left to the unlock after the loop.
        int span = 16, inHold = 0;
        LockStoreForWrite(store, storeLockTimeoutMs, text);
        for (int n = 0; n < drawings; ++n) {
            const fos::wpath_class name(QStringLiteral("a%1.png").arg(n, 4, 10, QChar(u'0')));
            // This hold nests inside the outer one, so each lock here needs its own unlock below
            // before the outer hold can be released.
            LockStoreForWrite(store, storeLockTimeoutMs, text);
            for (int s = 4; s >= 0; --s)
                StoreThumbnail(store, pngs[s], image, ImageStreamName(folder, 1, name, sizes[s]),
                               TimeStreamName(folder, 1, name), s == 0, text, within);
            UnlockStore(store);
            if (++inHold >= span) {
                // Releases the outer hold and takes it again at once. The loop therefore always
                // runs, and always ends, with one outer hold for the final unlock to release, even
                // when the last drawing completes a span.
                UnlockStore(store);
                inHold = 0;
                span *= 2;
                LockStoreForWrite(store, storeLockTimeoutMs, text);
            }
        }
        UnlockStore(store);
        CloseThumbnailStore(store);
    }
    state.counters["drawings"] = drawings;
    // Read while dir still exists; it is the size of the file left by the last iteration.
    state.counters["bytes"] = double(QFileInfo(cache.toQString()).size());
}
BENCHMARK(BM_StoreFill)->Arg(2000)->Arg(6000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_BareEncodeFive(benchmark::State& state)
{
    CImage bitmaps[5];
    renderFive(bitmaps);
    for (auto _ : state) {
        for (int s = 4; s >= 0; --s) {
            std::vector<std::uint8_t> png;
            bitmaps[s].Save(png);
            benchmark::DoNotOptimize(png.data());
        }
    }
}
BENCHMARK(BM_BareEncodeFive)->Unit(benchmark::kMicrosecond);

// 2,000 tiny images of 20 sub-folders, all with current thumbnails.
struct BigCut {
    // Writes folders A to T with a0000.png to a0099.png in each, 20 x 100 = 2,000 files, and only
    // then starts the cache update.
    BigCut()
    {
        CImage small;
        small.Create(32, 18, 32, CImage::createAlphaChannel);
        std::vector<std::uint8_t> png;
        small.Save(png);
        const QByteArray bytes(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
        for (int f = 0; f < 20; ++f)
            for (int i = 0; i < 100; ++i)
                writeFile(dir.filePath(
                              QStringLiteral("cut/_Paint/%1/a%2.png").arg(QChar(u'A' + f)).arg(i, 4, 10, QChar(u'0'))),
                          bytes);
        cutPath.setDir(dir.filePath(QStringLiteral("cut")));
        thumbnail = std::make_unique<Thumbnail>(&cutPath);
        thumbnail->Create(nullptr);
        thumbnail->UpdateCache(1, u"A");
        // The constructor returns only when the worker is gone, so the benchmarks sharing this cut
        // do not time its leftover work. Events are pumped meanwhile instead of blocking the
        // thread.
        while (thumbnail->hasWorker())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The member order is deliberate to keep: thumbnail holds the address of cutPath, and
    // destruction runs in reverse, so thumbnail goes first, then cutPath, then the folder on disk.
    QTemporaryDir dir;
    CutPath cutPath;
    std::unique_ptr<Thumbnail> thumbnail;
};

// Built by the first benchmark that asks and shared by the later ones. Callers fetch it before
// their timed loop, which keeps the costly set-up out of the figures.
BigCut& bigCut()
{
    static BigCut cut;
    return cut;
}

void BM_UpdateCacheCurrent2000(benchmark::State& state)
{
    BigCut& cut = bigCut();
    for (auto _ : state)
        cut.thumbnail->UpdateCache(1, u"A");
}
BENCHMARK(BM_UpdateCacheCurrent2000)->Unit(benchmark::kMillisecond);

void BM_StatAndRead8Bytes2000(benchmark::State& state)
{
    BigCut& cut = bigCut();
    // The paths are formatted beforehand so the loop times only the system calls. The pattern must
    // match the one BigCut writes.
    std::vector<std::string> files;
    for (int f = 0; f < 20; ++f)
        for (int i = 0; i < 100; ++i)
            files.push_back(
                cut.dir
                    .filePath(QStringLiteral("cut/_Paint/%1/a%2.png").arg(QChar(u'A' + f)).arg(i, 4, 10, QChar(u'0')))
                    .toStdString());
    for (auto _ : state) {
        for (const auto& file : files) {
            struct stat st {};
            ::stat(file.c_str(), &st);
            const int fd = ::open(file.c_str(), O_RDONLY);
            char bytes[8];
            benchmark::DoNotOptimize(::read(fd, bytes, 8));
            ::close(fd);
        }
    }
}
BENCHMARK(BM_StatAndRead8Bytes2000)->Unit(benchmark::kMillisecond);

void BM_LookupMemoryHit(benchmark::State& state)
{
    BigCut& cut = bigCut();
    const fos::wpath_class folder = cut.cutPath.paintDir(u"A");
    const fos::wpath_class path = folder / fos::wpath_class(u"a0001.png");
    std::int64_t time = 0;
    // Primes the memory with this thumbnail, so that even the first timed lookup is a hit whatever
    // ran before.
    cut.thumbnail->GetThumbnail(folder, 1, 1, u"a0001.png", path, 0, time);
    for (auto _ : state)
        benchmark::DoNotOptimize(cut.thumbnail->GetThumbnail(folder, 1, 1, u"a0001.png", path, 0, time));
}
BENCHMARK(BM_LookupMemoryHit);

void BM_LookupFileHit(benchmark::State& state)
{
    BigCut& cut = bigCut();
    const fos::wpath_class folder = cut.cutPath.paintDir(u"A");
    const fos::wpath_class path = folder / fos::wpath_class(u"a0001.png");
    std::int64_t time = 0;
    for (auto _ : state) {
        // Drops what the previous lookup left in memory. Without it every pass after the first
        // would measure the same as BM_LookupMemoryHit. The clearing itself is part of the
        // measured time.
        cut.thumbnail->ClearKind(1);
        benchmark::DoNotOptimize(cut.thumbnail->GetThumbnail(folder, 1, 1, u"a0001.png", path, 0, time));
    }
}
BENCHMARK(BM_LookupFileHit)->Unit(benchmark::kMicrosecond);

void BM_BarePngDecode(benchmark::State& state)
{
    BigCut& cut = bigCut();
    // The stream is read once before the loop, so the loop decodes from memory with no file
    // access. The name must be built from the same folder, number, file name and size as when it
    // was stored.
    auto store = OS::CompoundFile::openRead(cut.thumbnail->cacheFile().native());
    const auto bytes = store->readStream(
        ImageStreamName(cut.cutPath.paintDir(u"A"), 1, u"a0001.png", SIMD::Size(32, 18)).toStdU16String());
    for (auto _ : state) {
        CImage image;
        image.Load(bytes->data(), bytes->size());
        benchmark::DoNotOptimize(image.GetBits());
    }
}
BENCHMARK(BM_BarePngDecode)->Unit(benchmark::kMicrosecond);

// 240 paint images of 640 x 360 rendered from an empty cache, with one
// bucket or with as many as the setting allows (a thread each).
void BM_WorkerFromEmpty(benchmark::State& state)
{
    static const QByteArray png = [] {
        CImage image;
        image.Create(640, 360, 32, CImage::createAlphaChannel);
        for (int y = 0; y < 360; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image.GetBits()) + y * image.GetPitch());
            for (int x = 0; x < 640; ++x)
                row[x] = (x / 16 + y / 16) % 2 ? 0xFF0000FFu : 0xFFFFFFFFu;
        }
        std::vector<std::uint8_t> bytes;
        image.Save(bytes);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }();
    QTemporaryDir dir;
    for (int i = 0; i < 240; ++i)
        writeFile(dir.filePath(QStringLiteral("cut/_Paint/A/a%1.png").arg(i, 4, 10, QChar(u'0'))), png);
    auto& count = Property::theProp.mainSection.thumbnailThreadCount;
    // The setting is shared by the whole process, so its old value is kept and put back at the
    // end. An early return added in between would leave later benchmarks with the changed count.
    const int saved = count.get();
    count.set(state.range(0) == 1 ? 1 : count.maximum());
    CutPath cutPath(fos::wpath_class(dir.filePath(QStringLiteral("cut"))));
    Thumbnail thumbnail(&cutPath);
    thumbnail.Create(nullptr);
    for (auto _ : state) {
        QFile::remove(thumbnail.cacheFile().toQString());
        thumbnail.UpdateCache(1, u"A");
        while (thumbnail.hasWorker())
            QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    // Read before the setting is restored, so it reports the count this run used.
    state.counters["buckets"] = thumbnail.bucketCount();
    count.set(saved);
}
// Wall time is what counts here, because the main thread's CPU time would leave out the rendering
// done on other threads.
BENCHMARK(BM_WorkerFromEmpty)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A first open of paint drawings of 640 x 480 (1.2 MB each at 32 bits)
// with no cache file: the worker's peak beside the child's peak with the
// same files and no worker. peak_per_drawing is what the job adds over
// that, divided among the drawings; a bounded job holds about a drawing
// per thread, so its peak stays the same whatever the count.
void BM_FirstOpenPeak(benchmark::State& state)
{
    const int drawings = int(state.range(0));
    static const QByteArray png = [] {
        CImage image;
        image.Create(640, 480, 32, CImage::createAlphaChannel);
        for (int y = 0; y < 480; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image.GetBits()) + y * image.GetPitch());
            for (int x = 0; x < 640; ++x)
                row[x] = (x / 32 + y / 32) % 2 ? 0xFF00FF00u : 0xFFFFFFFFu;
        }
        std::vector<std::uint8_t> bytes;
        image.Save(bytes);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }();
    QTemporaryDir dir;
    // A new folder starts every 200 files: 500 drawings fill A, B and part of C, and 2,000 fill A
    // to J. The file number runs on across folders.
    for (int i = 0; i < drawings; ++i)
        writeFile(
            dir.filePath(QStringLiteral("cut/_Paint/%1/a%2.png").arg(QChar(u'A' + i / 200)).arg(i, 4, 10, QChar(u'0'))),
            png);
    const fos::wpath_class cut(dir.filePath(QStringLiteral("cut")));
    // Runs one open in a child process and returns its peak in MiB with a success flag. With work
    // false the child does the same set-up but no update, and succeeds without a cache file.
    const auto open = [&](bool work) {
        return peakInChild([&] {
            CutPath cutPath(cut);
            Thumbnail thumbnail(&cutPath);
            thumbnail.Create(nullptr);
            if (work) {
                thumbnail.UpdateCache(1, u"A");
                while (thumbnail.hasWorker())
                    QApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            return !work || QFileInfo(thumbnail.cacheFile().toQString()).size() > 0;
        });
    };
    double peak = 0;
    bool made = true;
    for (auto _ : state) {
        const auto [mib, ok] = open(true);
        peak = mib;
        made = made && ok;
    }
    // Measured after the loop, so the baseline child adds nothing to the reported time.
    const double base = open(false).first;
    if (!made)
        state.SkipWithError("no cache file was made");
    state.counters["drawings"] = drawings;
    state.counters["threads"] = Thumbnail(nullptr).bucketCount();
    state.counters["peak_MiB"] = peak;
    state.counters["base_MiB"] = base;
    // For example, a peak 100 MiB above the base gives 204.8 KiB per drawing for 500 drawings and
    // 51.2 KiB for 2,000. A bounded job thus shows as a figure that falls while the count grows.
    state.counters["peak_per_drawing_KiB"] = (peak - base) * 1024.0 / drawings;
}
// One iteration only: nothing in the loop removes the cache file, so a second pass would no longer
// be a first open.
BENCHMARK(BM_FirstOpenPeak)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RefreshFastPath(benchmark::State& state)
{
    BigCut& cut = bigCut();
    // Static, so the model survives if the library calls this function again with another
    // iteration count. It points into the shared cut, which is constructed earlier and therefore
    // destroyed later.
    static CutData data(nullptr, &cut.cutPath, nullptr);
    data.SetKindAndSubFolder(1, u"A");
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Refresh(false));
}
// Reported in the default nanoseconds, while BM_RefreshFull uses microseconds; allow for the
// factor of 1,000 when comparing them.
BENCHMARK(BM_RefreshFastPath);

void BM_RefreshFull(benchmark::State& state)
{
    BigCut& cut = bigCut();
    // A separate model from the one in BM_RefreshFastPath, so neither benchmark changes the state
    // the other starts from.
    static CutData data(nullptr, &cut.cutPath, nullptr);
    data.SetKindAndSubFolder(1, u"A");
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Refresh(true));
}
BENCHMARK(BM_RefreshFull)->Unit(benchmark::kMicrosecond);

} // namespace
