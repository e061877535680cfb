// The thumbnail cache file, worker and lookup on fixture cuts: stream
// names, the store's round trip and pruning (read back by python3-olefile
// where installed), another program's lock, the worker over the three
// kinds, a corrupt image tried once per write time, colliding names, the
// bucket count, the shown folder first, one completion message a job, a
// stop between render and store, the lookup's slots, the store the worker
// and the lookup share, and a cache file that cannot be written.
#include "pane/dockable/cut/thumbnail.h"
#include "support/file_time.h"

#include "common/property/main.h"
#include "support/held_lock.h"
#include "support/image_set_fixture.h"
#include "support/immutable_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Kestrova;

namespace {

// The cut fixture bound, with one image of each kind.
struct ThumbnailCut {
    ThumbnailCut()
    {
        Kestrova::Test::writeImage(fixture.line("a0001.png"), 0, 320, 180, 0xFF000000);
        Kestrova::Test::writeImage(fixture.paint("a0001.png"), 3, 320, 180, 0xFFFF0000);
        Kestrova::Test::writeImage(fixture.cel("a0001.tif"), 3, 320, 180, 0xFF00FF00);
        cut.setDir(fixture.dir().filePath(QStringLiteral("cut")));
    }
    Kestrova::Test::CutFixture fixture;
    CutPath cut;
};

void waitForWorker(Thumbnail& thumbnail)
{
    QElapsedTimer timer;
    timer.start();
    while (thumbnail.hasWorker() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::vector<std::u16string> streamsOf(const fos::wpath_class& file)
{
    auto store = OS::CompoundFile::openRead(file.native());
    return store ? store->streamNames() : std::vector<std::u16string>{};
}

void solidBitmap(CImage& image, int w, int h, std::uint32_t value)
{
    image.Create(w, h, 32, CImage::createAlphaChannel);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image.GetBits()) + y * image.GetPitch())[x] =
                value;
}

struct ThreadCountSetting {
    explicit ThreadCountSetting(int count) : saved(Property::theProp.mainSection.thumbnailThreadCount.get())
    {
        Property::theProp.mainSection.thumbnailThreadCount.set(count);
    }
    ~ThreadCountSetting() { Property::theProp.mainSection.thumbnailThreadCount.set(saved); }
    int saved;
};

} // namespace

TEST(ThumbnailStore, StreamNamesAndFileNames)
{
    EXPECT_EQ(ThumbnailCacheFileName(16), QStringLiteral("96dpi.dat"));
    EXPECT_EQ(ThumbnailCacheFileName(20), QStringLiteral("120dpi.dat"));
    EXPECT_EQ(ThumbnailCacheFileName(24), QStringLiteral("144dpi.dat"));
    EXPECT_EQ(ThumbnailCacheFileName(32), QStringLiteral("192dpi.dat"));
    // FNV-1a 64 over the UTF-16LE bytes: "A" is 0x41 0x00.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned byte : {0x41u, 0x00u})
        h = (h ^ byte) * 0x100000001b3ull;
    EXPECT_EQ(StreamNameHash(QStringLiteral("A")), h);

    const QString n31(31, u'x'), n32 = QString(31, u'x') + u'y';
    EXPECT_EQ(ShortStreamName(n31), n31);
    const QString shortened = ShortStreamName(n32);
    EXPECT_EQ(shortened.size(), 31);
    EXPECT_EQ(shortened, QString(10, u'x') + u'_' + QStringLiteral("%1").arg(StreamNameHash(n32), 20, 10, QChar(u'0')));
    EXPECT_TRUE(ShortStreamName(QStringLiteral("Li:a!b")).startsWith(QStringLiteral("Li_a_b_")));
    EXPECT_NE(ShortStreamName(n32), ShortStreamName(n31 + u'z'));

    const fos::wpath_class line(u"/c/_Line/A"), paint(u"/c/_Paint/A");
    EXPECT_EQ(TimeStreamName(line, 0, u"c1.png"), QStringLiteral("LiAc1.png"));
    EXPECT_EQ(TimeStreamName(paint, 1, u"c1.png"), QStringLiteral("PaAc1.png"));
    const std::pair<SIMD::Size, const char*> suffixes[] = {{SIMD::Size(32, 18), "3218"},
                                                           {SIMD::Size(64, 36), "6436"},
                                                           {SIMD::Size(96, 54), "9654"},
                                                           {SIMD::Size(128, 72), "12872"},
                                                           {SIMD::Size(160, 90), "16090"}};
    for (const auto& [size, digits] : suffixes)
        EXPECT_EQ(ImageStreamName(line, 0, u"c1.png", size), QStringLiteral("LiAc1.png") + QLatin1String(digits));
    const std::pair<const char16_t*, int> kinds[] = {{u"/c/_Line/A", 0}, {u"/c/_Paint/B.R1", 1}, {u"/c/_Cell/A", 2},
                                                     {u"/c/_line/A", 3}, {u"/c/Other/A", 3},     {u"A", 3}};
    for (const auto& [folder, kind] : kinds)
        EXPECT_EQ(KindOfFolder(folder), kind) << QString::fromUtf16(folder).toStdString();
}

TEST(ThumbnailStore, StoreReadPruneAndTheIndependentReader)
{
    Kestrova::Test::CutFixture fixture;
    const fos::wpath_class file = fixture.line("a0001.png"), cache = fixture.other("96dpi.dat");
    Kestrova::Test::writeImage(file, 0, 8, 8, 0xFF000000);
    const File::Bound within = File::Bound::held(file.parent_path());
    ThumbnailStore store;
    QString text;
    ASSERT_TRUE(OpenThumbnailStore(store, cache, File::Bound::held(cache.parent_path()), true, text))
        << text.toStdString();
    const QString timeStream = QStringLiteral("LiAa0001.png");
    EXPECT_TRUE(NeedsThumbnail(store, file, timeStream, text, within));
    CImage bitmap;
    solidBitmap(bitmap, 32, 18, 0x80402010);
    ThumbnailPng png;
    ASSERT_TRUE(EncodeThumbnail(bitmap, png, text));
    ASSERT_TRUE(StoreThumbnail(store, png, file, timeStream + QStringLiteral("3218"), timeStream, true, text, within))
        << text.toStdString();
    ASSERT_TRUE(StoreThumbnail(store, png, fixture.line("gone.png"), QStringLiteral("LiAgone.png3218"),
                               QStringLiteral("LiAgone.png"), false, text, within));
    EXPECT_FALSE(NeedsThumbnail(store, file, timeStream, text, within));
    CImage back;
    ASSERT_TRUE(ReadThumbnailImage(store, timeStream + QStringLiteral("3218"), SIMD::Size(32, 18), back, text));
    EXPECT_EQ(back.image(), bitmap.image());
    // Another size reads as missing.
    EXPECT_FALSE(ReadThumbnailImage(store, timeStream + QStringLiteral("3218"), SIMD::Size(64, 36), back, text));
    // A short time stream is stale.
    ASSERT_TRUE(LockStoreForWrite(store, 100, text));
    ASSERT_TRUE(store->writeStream(u"LiAshort.png", std::vector<std::uint8_t>(5)));
    UnlockStore(store);
    std::int64_t time = 1;
    QString shortText;
    EXPECT_FALSE(ReadThumbnailTime(store, QStringLiteral("LiAshort.png"), time, shortText));
    EXPECT_EQ(shortText, QStringLiteral("ca != cb\n"));
    EXPECT_EQ(time, 0);
    // The file rewritten: stale again.
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(file, fos::last_write_time(file) + 10000000));
    EXPECT_TRUE(NeedsThumbnail(store, file, timeStream, text, within));

    // Pruning keeps the streams of present files only.
    const fos::wpath_class folder = file.parent_path();
    const ThumbnailSizes sizes = {SIMD::Size(32, 18), SIMD::Size(64, 36), SIMD::Size(96, 54), SIMD::Size(128, 72),
                                  SIMD::Size(160, 90)};
    ASSERT_TRUE(PruneThumbnailStore(store, {{folder, {u"a0001.png"}}}, {{folder, 0}}, sizes, text));
    CloseThumbnailStore(store);
    EXPECT_EQ(streamsOf(cache), (std::vector<std::u16string>{u"LiAa0001.png", u"LiAa0001.png3218"}));

    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import olefile")}) == 0) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, olefile\n"
                                "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
                                "sys.stdout.buffer.write(ole.openstream('LiAa0001.png3218').read())"),
                 cache.toQString()});
        p.waitForFinished(60000);
        EXPECT_EQ(p.readAllStandardOutput(),
                  QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())));
    }

    ASSERT_TRUE(OpenThumbnailStore(store, cache, File::Bound::held(cache.parent_path()), true, text));
    ASSERT_TRUE(PruneThumbnailStore(store, {}, {}, sizes, text));
    CloseThumbnailStore(store);
    EXPECT_TRUE(streamsOf(cache).empty());
}

TEST(ThumbnailStore, AnotherProgramsLockTimesAStoreOutAndSkipsPruning)
{
    Kestrova::Test::CutFixture fixture;
    const fos::wpath_class file = fixture.line("a0001.png"), cache = fixture.other("96dpi.dat");
    Kestrova::Test::writeImage(file, 0, 8, 8, 0xFF000000);
    const File::Bound within = File::Bound::held(file.parent_path());
    ThumbnailStore store;
    QString text;
    ASSERT_TRUE(OpenThumbnailStore(store, cache, File::Bound::held(cache.parent_path()), true, text));
    CImage smallBitmap;
    solidBitmap(smallBitmap, 4, 4, 0);
    ThumbnailPng small;
    ASSERT_TRUE(EncodeThumbnail(smallBitmap, small, text));
    ASSERT_TRUE(
        StoreThumbnail(store, small, file, QStringLiteral("old"), QStringLiteral("oldtime"), true, text, within));
    {
        HeldLock lock(cache.native());
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(
            StoreThumbnail(store, small, file, QStringLiteral("new"), QStringLiteral("newtime"), true, text, within));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(PruneThumbnailStore(store, {}, {}, {}, text)) << "skipped";
    }
    CloseThumbnailStore(store);
    EXPECT_EQ(streamsOf(cache).size(), 2u);
}

TEST(Thumbnail, TheWorkerFillsTheCacheAndTheLookupReadsIt)
{
    ThumbnailCut cut;
    Thumbnail thumbnail(&cut.cut);
    ASSERT_EQ(thumbnail.Create(nullptr), 1);
    EXPECT_EQ(thumbnail.sizes()[0], SIMD::Size(32, 18));
    EXPECT_EQ(thumbnail.sizes()[4], SIMD::Size(160, 90));
    ASSERT_FALSE(thumbnail.cacheFile().empty());
    EXPECT_EQ(thumbnail.cacheFile().filename().toQString(), QStringLiteral("96dpi.dat"));

    // A corrupt image and a name that differs from another only in case.
    QFile corrupt(cut.fixture.line("a0002.png").toQString());
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("\x89PNG not really");
    corrupt.close();
    Kestrova::Test::writeImage(cut.fixture.line("A0001.png"), 0, 32, 18, 0xFF000000);

    // No folder of the kind is shown: the job is recorded but not started.
    thumbnail.UpdateCache(0, u"Z");
    EXPECT_FALSE(thumbnail.hasWorker());
    thumbnail.UpdateCache(0, u"A");
    EXPECT_TRUE(thumbnail.hasWorker());
    // While the job runs a second update does nothing.
    thumbnail.UpdateCache(0, u"A");
    waitForWorker(thumbnail);
    ASSERT_FALSE(thumbnail.hasWorker());
    // Three good files of three kinds, six streams each.
    EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 18u);
    EXPECT_TRUE(thumbnail.HasFailed(cut.fixture.line("a0002.png")));
    EXPECT_TRUE(thumbnail.HasFailed(cut.fixture.line("a0001.png")) !=
                thumbnail.HasFailed(cut.fixture.line("A0001.png")));
    EXPECT_FALSE(thumbnail.HasFailed(cut.fixture.paint("a0001.png")));

    // Nothing stale: no worker; the corrupt file is not tried again.
    thumbnail.UpdateCache(0, u"A");
    EXPECT_FALSE(thumbnail.hasWorker());
    // Until its time changes.
    const fos::wpath_class bad = cut.fixture.line("a0002.png");
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(bad, fos::last_write_time(bad) + 10000000));
    EXPECT_FALSE(thumbnail.HasFailed(bad));
    thumbnail.UpdateCache(0, u"A");
    EXPECT_TRUE(thumbnail.hasWorker());
    waitForWorker(thumbnail);

    // The lookup.
    const fos::wpath_class paintFolder = cut.fixture.paint("a0001.png").parent_path();
    std::int64_t time = 0;
    const CImage* got =
        thumbnail.GetThumbnail(paintFolder, 1, 0, u"a0001.png", cut.fixture.paint("a0001.png"), 0, time);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetWidth(), 32);
    EXPECT_EQ(got->GetHeight(), 18);
    EXPECT_EQ(time, fos::last_write_time(cut.fixture.paint("a0001.png")));
    // Served from memory: the same slot.
    EXPECT_EQ(thumbnail.GetThumbnail(paintFolder, 1, 0, u"a0001.png", cut.fixture.paint("a0001.png"), 0, time), got);
    EXPECT_EQ(
        thumbnail.GetThumbnail(paintFolder, 1, 0, u"a0001.png", cut.fixture.paint("a0001.png"), 4, time)->GetWidth(),
        160);
    for (const auto& [kind, size] : {std::pair{3, 0}, std::pair{1, 5}})
        EXPECT_EQ(
            thumbnail.GetThumbnail(paintFolder, kind, 0, u"a0001.png", cut.fixture.paint("a0001.png"), size, time),
            nullptr);

    // A file with no image file gives nothing; every stream of it is pruned.
    QFile::remove(cut.fixture.cel("a0001.tif").toQString());
    thumbnail.UpdateCache(0, u"A");
    waitForWorker(thumbnail);
    EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 12u);
}

// A reopen of a cut whose files are the ones the cache file was last pruned
// to leaves the cache file unpruned; a file added or taken away prunes it
// again, and a prune the busy lock skipped is tried at the next update.
TEST(Thumbnail, TheCacheIsPrunedOnlyWhenTheCutsFilesChanged)
{
    ThumbnailCut cut;
    Thumbnail thumbnail(&cut.cut);
    ASSERT_EQ(thumbnail.Create(nullptr), 1);
    int prunes = 0;
    ThumbnailTestHooks::pruning = [&](const fos::wpath_class&) { ++prunes; };
    const auto update = [&] {
        thumbnail.UpdateCache(0, u"A");
        waitForWorker(thumbnail);
        return std::exchange(prunes, 0);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int prunes;
        std::size_t streams;
    };
    const fos::wpath_class added = cut.fixture.line("a0002.png");
    const Step steps[] = {
        {"the first open", [] {}, 1, 18},
        {"unchanged", [] {}, 0, 18},
        {"unchanged again", [] {}, 0, 18},
        {"a file added", [&] { Kestrova::Test::writeImage(added, 0, 32, 18, 0xFF000000); }, 1, 24},
        {"a file taken away", [&] { QFile::remove(cut.fixture.cel("a0001.tif").toQString()); }, 1, 18},
        {"unchanged after", [] {}, 0, 18},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(update(), step.prunes) << step.what;
        EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), step.streams) << step.what;
    }
    // Another program holds the lock: the prune is skipped, and the next
    // update prunes what it left.
    QFile::remove(added.toQString());
    {
        HeldLock lock(thumbnail.cacheFile().native());
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(update(), 1);
    }
    EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 18u) << "skipped under the lock";
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 12u);
    ThumbnailTestHooks::pruning = nullptr;
}

TEST(Thumbnail, LookupSlotsAreReusedLeastRecentlyUsedFirst)
{
    ThumbnailCut cut;
    Kestrova::Test::writeImage(cut.fixture.paint("a0002.png"), 3, 64, 36, 0xFF0000FF);
    Thumbnail thumbnail(&cut.cut);
    ASSERT_EQ(thumbnail.Create(nullptr), 1);
    thumbnail.UpdateCache(1, u"A");
    waitForWorker(thumbnail);
    const fos::wpath_class folder = cut.fixture.paint("a0001.png").parent_path(), path = cut.fixture.paint("a0001.png");
    std::int64_t time = 0;
    // 300 rows fill the slots; the 301st takes the first row's.
    std::vector<const CImage*> filled;
    for (int key = 0; key < Thumbnail::slotCount; ++key)
        filled.push_back(thumbnail.GetThumbnail(folder, 1, key, u"a0001.png", path, 0, time));
    ASSERT_NE(filled[0], nullptr);
    EXPECT_EQ(thumbnail.GetThumbnail(folder, 1, 300, u"a0001.png", path, 0, time), filled[0]);
    // A row that now shows another file frees its slot and reads its own.
    const CImage* other = thumbnail.GetThumbnail(folder, 1, 5, u"a0002.png", cut.fixture.paint("a0002.png"), 0, time);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(time, fos::last_write_time(cut.fixture.paint("a0002.png")));
    // Another folder clears the kind.
    EXPECT_EQ(
        thumbnail.GetThumbnail(u"/elsewhere/_Paint/B", 1, 5, u"a0002.png", u"/elsewhere/_Paint/B/a0002.png", 0, time),
        nullptr);
}

TEST(Thumbnail, BucketCountIsOneToTwentyFour)
{
    ThumbnailCut cut;
    // The setting keeps its own limits (up to the processors); the buckets
    // stop at 24.
    for (int setting : {30, 1}) {
        ThreadCountSetting count(setting);
        Thumbnail thumbnail(&cut.cut);
        EXPECT_EQ(thumbnail.bucketCount(), std::min(24, int(Property::theProp.mainSection.thumbnailThreadCount.get())));
    }
    {
        ThreadCountSetting count(1);
        Thumbnail thumbnail(&cut.cut);
        ASSERT_EQ(thumbnail.Create(nullptr), 1);
        thumbnail.UpdateCache(2, u"A");
        waitForWorker(thumbnail);
        EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 18u);
        // Destroyed: nothing starts again.
        EXPECT_TRUE(thumbnail.DestroyWindow());
        EXPECT_EQ(thumbnail.Create(nullptr), 0);
    }
}

namespace {

// Counts the completion messages it receives.
class CountingThumbnail : public Thumbnail {
public:
    using Thumbnail::Thumbnail;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == WM_THUMBNAILS_DONE)
            ++done;
        return Thumbnail::WindowProc(message, wParam, lParam, payload);
    }
    int done = 0;
};

struct AfterRenderHook {
    explicit AfterRenderHook(std::function<void(const fos::wpath_class&)> hook)
    {
        ThumbnailTestHooks::afterRender = std::move(hook);
    }
    ~AfterRenderHook() { ThumbnailTestHooks::afterRender = nullptr; }
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(Thumbnail, TheShownFolderComesFirstAndAJobEndsWithOneMessage)
{
    ThumbnailCut cut;
    for (const char* name : {"a0002.png", "a0003.png"})
        Kestrova::Test::writeImage(cut.fixture.paint(QString::fromLatin1(name)), 3, 64, 36, 0xFF0000FF);
    for (const char* name : {"a0002.tif", "a0003.tif"})
        Kestrova::Test::writeImage(cut.fixture.cel(QString::fromLatin1(name)), 3, 64, 36, 0xFF0000FF);
    struct Case {
        int threads;
        int kind;
        const fos::wpath_class shown;
    };
    const Case cases[] = {
        {1, 1, cut.fixture.paint("a0001.png").parent_path()},
        {1, 0, cut.fixture.line("a0001.png").parent_path()},
        {8, 1, cut.fixture.paint("a0001.png").parent_path()},
    };
    for (const Case& c : cases) {
        QFile::remove(cut.cut.thumbnailDir().toQString() + QStringLiteral("/96dpi.dat"));
        ThreadCountSetting count(c.threads);
        std::mutex mutex;
        std::vector<fos::wpath_class> order;
        AfterRenderHook hook([&](const fos::wpath_class& file) {
            std::lock_guard lock(mutex);
            order.push_back(file);
        });
        CountingThumbnail thumbnail(&cut.cut);
        ASSERT_EQ(thumbnail.Create(nullptr), 1);
        thumbnail.UpdateCache(c.kind, u"A");
        waitForWorker(thumbnail);
        settle();
        EXPECT_EQ(thumbnail.done, 1) << c.threads;
        ASSERT_EQ(order.size(), 7u) << c.threads;
        if (c.threads == 1) {
            // One bucket: every file of the shown folder before any other.
            const std::size_t shownCount = c.kind == 1 ? 3 : 1;
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_EQ(order[i].parent_path() == c.shown, i < shownCount)
                    << i << ' ' << order[i].toQString().toStdString();
        }
        EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 42u);
    }
}

TEST(Thumbnail, AStopBetweenRenderAndStoreStoresNothingAndRetriesTheFile)
{
    ThumbnailCut cut;
    ThreadCountSetting count(1);
    CountingThumbnail thumbnail(&cut.cut);
    ASSERT_EQ(thumbnail.Create(nullptr), 1);
    std::promise<fos::wpath_class> rendered;
    bool first = true;
    AfterRenderHook hook([&](const fos::wpath_class& file) {
        if (!first)
            return;
        first = false;
        rendered.set_value(file);
        // Holds the worker between render and store until the stop asks.
        while (!thumbnail.stopping())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    thumbnail.UpdateCache(1, u"A");
    auto future = rendered.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const fos::wpath_class file = future.get();
    thumbnail.StopWorker();
    EXPECT_FALSE(thumbnail.hasWorker());
    EXPECT_TRUE(streamsOf(thumbnail.cacheFile()).empty());
    EXPECT_FALSE(thumbnail.HasFailed(file));
    // The message the stopped job posted joins nothing more.
    settle();
    EXPECT_EQ(thumbnail.done, 1);
    // The next update queues the file again and stores all three.
    thumbnail.UpdateCache(1, u"A");
    EXPECT_TRUE(thumbnail.hasWorker());
    waitForWorker(thumbnail);
    EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 18u);
}

// The worker and the lookup share the cache file's store: a thumbnail the
// worker stored is found while its session on the file still runs, before
// the copy is put in the file's place.
TEST(Thumbnail, ALookupSeesWhatTheWorkerStoredWhileItsSessionRuns)
{
    ThumbnailCut cut;
    for (const char* name : {"a0002.png", "a0003.png"})
        Kestrova::Test::writeImage(cut.fixture.paint(QString::fromLatin1(name)), 3, 64, 36, 0xFF0000FF);
    ThreadCountSetting count(1);
    Thumbnail thumbnail(&cut.cut);
    ASSERT_EQ(thumbnail.Create(nullptr), 1);
    std::promise<void> reached, go;
    std::shared_future<void> goFuture = go.get_future().share();
    int rendered = 0;
    AfterRenderHook hook([&](const fos::wpath_class&) {
        if (++rendered != 2)
            return;
        reached.set_value();
        goFuture.wait_for(std::chrono::seconds(30));
    });
    thumbnail.UpdateCache(1, u"A");
    ASSERT_TRUE(thumbnail.hasWorker());
    ASSERT_EQ(reached.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The shown folder's first file is stored; the job's session is open.
    const fos::wpath_class first = cut.fixture.paint("a0001.png");
    std::int64_t time = 0;
    const CImage* got = thumbnail.GetThumbnail(first.parent_path(), 1, 0, u"a0001.png", first, 1, time);
    go.set_value();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetWidth(), thumbnail.sizes()[1].width());
    EXPECT_EQ(time, fos::last_write_time(first));
    waitForWorker(thumbnail);
    // Every file's streams are in the file once the job ends.
    EXPECT_EQ(streamsOf(thumbnail.cacheFile()).size(), 30u);
}

// A cache file this program may not write still shows what it holds.
TEST(Thumbnail, ACacheFileThatCannotBeWrittenIsStillRead)
{
    ThumbnailCut cut;
    Thumbnail thumbnail(&cut.cut);
    ASSERT_EQ(thumbnail.Create(nullptr), 1);
    thumbnail.UpdateCache(1, u"A");
    waitForWorker(thumbnail);
    ASSERT_EQ(streamsOf(thumbnail.cacheFile()).size(), 18u);
    thumbnail.ReleaseStore();
    const ImmutableFile immutable(thumbnail.cacheFile().native());
    if (!immutable.set())
        GTEST_SKIP() << "the immutable attribute cannot be set here";
    const fos::wpath_class file = cut.fixture.paint("a0001.png");
    std::int64_t time = 0;
    const CImage* got = thumbnail.GetThumbnail(file.parent_path(), 1, 0, u"a0001.png", file, 2, time);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetWidth(), thumbnail.sizes()[2].width());
    EXPECT_EQ(time, fos::last_write_time(file));
}
