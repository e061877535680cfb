/*
 * Fills and reads one cut's thumbnail cache from two sides: an update turns the cut's listing into
 * a job for a worker thread, and a lookup fetches single images from memory or from the store.
 * Both sides go through store_, and mutex_ guards it together with the failure marks and the
 * collected error text. Sizes, bound and job files are read by the worker without the lock, so
 * they change only after StopWorker has joined it. The mutex is not recursive and the worker needs
 * it to finish, so StopWorker, ResetJob and appendError must be called without holding it. The
 * in-memory slots have no lock, since the worker does not touch them.
 */
#include "pane/dockable/cut/thumbnail.h"

#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "lib/thumb_bmp.h"
#include "main/celvane_app.h"

#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* source = "src\\pane\\dockable\\cut\\thumbnail";

// FNV-1a 64 of the listed folders, their kinds and names and the sizes:
// what a prune keeps.
std::uint64_t listingDigest(const FolderFiles& files, const FolderKinds& kinds, const ThumbnailSizes& sizes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto add = [&h](const void* data, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 0x100000001b3ull;
        }
    };
    // The terminating zero is hashed too, so that the names "ab", "c" and "a", "bc" give different
    // byte sequences.
    const auto addText = [&](const std::string& text) { add(text.data(), text.size() + 1); };
    // With the sizes in the digest, a changed display scale prunes the store again even when the
    // files are the same.
    for (const SIMD::Size& size : sizes) {
        const std::int32_t wh[2] = {size.width(), size.height()};
        add(wh, sizeof wh);
    }
    for (const auto& [folder, names] : files) {
        addText(folder.native());
        const auto kind = kinds.find(folder);
        const std::int32_t k = kind == kinds.end() ? -1 : kind->second;
        add(&k, sizeof k);
        for (const auto& name : names)
            addText(name.native());
        // One more zero byte closes the folder's names, so that a name cannot pass for the path of
        // the next folder.
        addText(std::string());
    }
    return h;
}

} // namespace

Thumbnail::Thumbnail(const CutPath* cutPath) : cutPath_(cutPath)
{
    UpdateSizesAndFile();
    ResetJob();
}

// A std::thread destroyed while still joinable ends the program, and the worker uses members of
// this object until it returns.
Thumbnail::~Thumbnail() { StopWorker(); }

const MessageMap* Thumbnail::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {onMessage<&Thumbnail::OnThumbnailsDone>(WM_THUMBNAILS_DONE)};
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

int Thumbnail::Create(CWnd* parent)
{
    if (destroyed_)
        return 0;
    // Becomes 1 only as the last step, so a failed CreateEx and an error caught by the ladder both
    // return 0.
    int result = 0;
    RunInErrorLadderBox({source, 429, {}, {}}, [&] {
        auto* widget = new QWidget(parent ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("Thumbnail"));
        widget->hide();
        if (!CreateEx(widget, parent, 0))
            return;
        ShowWindow(false);
        result = 1;
    });
    return result;
}

// The worker posts to this window, so it is joined before the window goes. destroyed_ is not set
// back: afterwards Create, UpdateCache, StartWorker and GetThumbnail all refuse.
bool Thumbnail::DestroyWindow()
{
    StopWorker();
    destroyed_ = true;
    return CWnd::DestroyWindow();
}

// Call it only with no worker running. cacheFile_ is emptied first and set last, so an invalid cut
// or a refused folder leaves it empty, which UpdateCache and GetThumbnail take as having no cache.
void Thumbnail::UpdateSizesAndFile()
{
    const float sx = OS::dpiMulX(), sy = OS::dpiMulY();
    // The smallest size is rounded once and the others are whole multiples of it. At a scale of
    // 1.25 the base is 40 x 23 (22.5 rounded up), the second size 80 x 46 and the fifth 200 x 115.
    const std::int32_t w = std::int32_t(32.0f * sx + 0.5f), h = std::int32_t(18.0f * sy + 0.5f);
    for (int i = 0; i < int(sizes_.size()); ++i)
        sizes_[std::size_t(i)] = SIMD::Size((i + 1) * w, (i + 1) * h);
    cacheFile_.clear();
    cutDir_.clear();
    cutBound_ = File::Bound::none();
    if (cutPath_ == nullptr || !cutPath_->isValid())
        return;
    // Made within the cut alone: a linked folder is refused.
    const fos::wpath_class folder = cutPath_->thumbnailDir();
    if (!File::makeFolder(folder, cutPath_->bound()))
        return;
    cutDir_ = cutPath_->dir();
    cutBound_ = cutPath_->bound();
    // The name comes from iconSizes[0], not from the scaled sizes_, so a change of scale keeps the
    // same file; the image streams are told apart by the size passed to ImageStreamName.
    cacheFile_ = folder / fos::wpath_class(ThumbnailCacheFileName(iconSizes[0]));
}

// Forgets the job but keeps the open store, the failure marks and the prune digests, which outlive
// a single job.
void Thumbnail::ResetJob()
{
    std::lock_guard lock(mutex_);
    jobFiles_.clear();
    folderKinds_.clear();
    shownFolder_.clear();
    cancel_ = false;
    // A count below 1 would leave every name without a bucket.
    bucketCount_ = std::clamp(int(Property::theProp.mainSection.thumbnailThreadCount.get()), 1, maxBuckets);
}

// Runs in a fixed order: leave a busy worker alone, join a finished one, refresh the paths, prune,
// collect the stale files and start a new worker. A request made while a job still has files is
// dropped, including its choice of shown folder.
void Thumbnail::UpdateCache(int kind, const fos::wpath_class& subFolder, const CutListing* listing)
{
    if (destroyed_)
        return;
    RunInErrorLadderBox({source, 620, {}, {}}, [&] {
        {
            // The lock ends with this block, because StopWorker below joins a thread that may be
            // waiting for it and then locks it again in ResetJob.
            std::lock_guard lock(mutex_);
            if (worker_ && !jobFiles_.empty())
                return;
        }
        StopWorker();
        UpdateSizesAndFile();
        if (cacheFile_.empty() || cutPath_ == nullptr || !cutPath_->isValid())
            return;
        QString dropped;
        FolderFiles todo;
        FolderKinds todoKinds;
        fos::wpath_class shown;
        {
            std::lock_guard lock(mutex_);
            // Without a writable store there is nowhere to put results, so no job is made.
            if (!openStore(true, dropped))
                return;
            ThumbnailStore& store = store_;
            // Declared outside the if because listing points to it for the rest of the block.
            CutListing ownListing;
            if (listing == nullptr) {
                ownListing.read(*cutPath_);
                listing = &ownListing;
            }
            FolderFiles all;
            FolderKinds kinds;
            for (int k = 0; k < kindCount; ++k) {
                for (const auto& sub : listing->subFolders(k)) {
                    const fos::wpath_class folder = listing->folder(k, sub);
                    const CutPath::NameSet& names = listing->names(k, sub);
                    // Noted before the test for names, so an empty shown folder still counts and
                    // the other folders are worked on. If no listed folder matches, shown stays
                    // empty and StartWorker starts nothing.
                    if (k == kind && sub == subFolder)
                        shown = folder;
                    if (!names.empty()) {
                        all[folder] = names;
                        kinds[folder] = k;
                    }
                }
            }
            // A store is pruned again only when its cut's listing changed
            // since: the worker writes none but listed files.
            const std::uint64_t listing = listingDigest(all, kinds, sizes_);
            if (const auto pruned = prunedListings_.find(cacheFile_);
                pruned == prunedListings_.end() || pruned->second != listing) {
                if (ThumbnailTestHooks::pruning)
                    ThumbnailTestHooks::pruning(cacheFile_);
                // The digest is kept only after a successful prune; a failed one is tried again at
                // the next update.
                if (PruneThumbnailStore(store, all, kinds, sizes_, dropped))
                    prunedListings_[cacheFile_] = listing;
            }
            // The format compares names ignoring case: of two files whose
            // streams would share a name, the later gets none.
            std::set<std::u16string> taken; // name keys
            for (const auto& [folder, names] : all) {
                const int k = kinds[folder];
                for (const auto& name : names) {
                    const fos::wpath_class file = folder / name;
                    const QString timeStream = TimeStreamName(folder, k, name);
                    if (!taken.insert(OS::CompoundFile::nameKey(timeStream.toStdU16String())).second) {
                        // Marked with its present write time, so HasFailed reports it to the list
                        // like a file that could not be rendered.
                        failed_[file] = File::lastWriteTime(file, cutBound_);
                        continue;
                    }
                    // Marks are not erased when a file changes; the differing write time alone
                    // makes them void, here and in HasFailed.
                    const auto failed = failed_.find(file);
                    if (failed != failed_.end() && failed->second == File::lastWriteTime(file, cutBound_))
                        continue;
                    if (NeedsThumbnail(store, file, timeStream, dropped, cutBound_)) {
                        todo[folder].insert(name);
                        todoKinds[folder] = k;
                    }
                }
            }
        }
        if (todo.empty())
            return;
        // No worker exists: the job is set without the lock.
        shownFolder_ = shown;
        jobFiles_ = std::move(todo);
        folderKinds_ = std::move(todoKinds);
        StartWorker();
    });
}

// Expects the job to be set already. An empty shownFolder_ also prevents the start.
void Thumbnail::StartWorker()
{
    if (destroyed_ || worker_ || jobFiles_.empty() || shownFolder_.empty())
        return;
    cancel_ = false;
    try {
        worker_ = std::make_unique<std::thread>([this] { WorkerMain(); });
    } catch (...) {
        // With worker_ null, the job files left behind do not hold up the next UpdateCache, whose
        // early return needs both.
        worker_.reset(); // no thread: nothing runs until the next update
    }
}

// Must not run on the worker itself, which would then join itself. The job is reset even when no
// worker exists, which also takes cancel_ back to false for the next start.
void Thumbnail::StopWorker()
{
    if (worker_) {
        cancel_ = true;
        if (worker_->joinable())
            worker_->join();
        worker_.reset();
    }
    ResetJob();
}

void Thumbnail::ReleaseStore()
{
    // The worker keeps a reference to store_ for its whole job, so it has to be gone before the
    // store is closed.
    StopWorker();
    std::lock_guard lock(mutex_);
    CloseThumbnailStore(store_);
    storeFile_.clear();
}

// Reuses the open store if it belongs to cacheFile_ and can do what is asked; a read-only one
// serves lookups but is closed and reopened for a write request. Since cacheFile_ changes only
// with the worker joined, a lookup during a job does not close the store under it.
bool Thumbnail::openStore(bool write, QString& text)
{
    if (store_ && storeFile_ == cacheFile_ && (!write || store_->isWritable()))
        return true;
    CloseThumbnailStore(store_);
    storeFile_.clear();
    // A cache file this program may not write (a cut on a read-only
    // medium) still shows what it holds.
    QString refused;
    // Writing is tried first in both cases. If it is refused, a write request fails with that
    // text, while a lookup goes on to open for reading and reports only the failure of that second
    // attempt.
    if (!OpenThumbnailStore(store_, cacheFile_, cutBound_, true, refused) &&
        (write || !OpenThumbnailStore(store_, cacheFile_, cutBound_, false, text))) {
        if (write)
            text += refused;
        return false;
    }
    storeFile_ = cacheFile_;
    return true;
}

// For callers without the lock; code that already holds it adds to errorText_ directly.
void Thumbnail::appendError(const QString& text)
{
    std::lock_guard lock(mutex_);
    errorText_ += text;
}

// With 100 files and every lock granted, the store is replaced after file 16, after file 48 (32
// more) and at the end of the job, as the remaining 52 do not fill the span of 64. If the new lock
// is refused, jobHold_ stays false and later calls return at once.
void Thumbnail::endJobHold(ThumbnailStore& store, bool again)
{
    if (!jobHold_)
        return;
    jobHold_ = false;
    if (!store->unlock())
        errorText_ += QString::fromStdString(store->lastError()) + u'\n';
    if (again) {
        storedInHold_ = 0;
        holdSpan_ *= 2;
        jobHold_ = store->lockForWrite(pruneLockTimeoutMs);
    }
}

void Thumbnail::markFailed(const fos::wpath_class& path)
{
    // The write time is read before locking, so that a slow disk does not hold up the other
    // threads.
    const std::int64_t time = File::lastWriteTime(path, cutBound_);
    std::lock_guard lock(mutex_);
    failed_[path] = time;
}

bool Thumbnail::HasFailed(const fos::wpath_class& path) const
{
    const std::int64_t time = File::lastWriteTime(path, cutBound_);
    std::lock_guard lock(mutex_);
    const auto found = failed_.find(path);
    return found != failed_.end() && found->second == time;
}

// Runs on the worker thread. Whether the job succeeds, fails or is cancelled, it ends by emptying
// the job and posting the message.
void Thumbnail::WorkerMain()
{
    QString local;
    RunInErrorLadder(local, {source, 935, {}, {}}, [&] {
        Property::theProp.mainSection.SetThumbnailThreadAffinity(bucketCount_);
        ThumbnailStore& store = store_;
        QString openText;
        bool opened;
        {
            std::lock_guard lock(mutex_);
            opened = openStore(true, openText);
        }
        if (!opened) {
            appendError(openText);
            return;
        }
        // Every writer session copies the store and puts the copy in its
        // place, so the job holds one session over many files: the copy
        // replaces the store after 16 files, 32 more, 64 more, ... and at
        // the end, which costs a few copies of the store per job, not one
        // per file. Held elsewhere, each file has a session of its own.
        {
            std::lock_guard lock(mutex_);
            jobHold_ = store->lockForWrite(pruneLockTimeoutMs);
            storedInHold_ = 0;
            holdSpan_ = firstHoldSpan;
        }
        QString jobText;
        // A ladder of its own, so that an error in the job still reaches endJobHold below and the
        // session on the store is closed.
        RunInErrorLadder(jobText, {source, 931, {}, {}}, [&] {
            // Round-robin over the buckets, across folders.
            std::vector<FolderFiles> buckets;
            buckets.resize(std::size_t(bucketCount_));
            int b = 0;
            // Read without the lock: while a worker exists, the other thread only asks whether
            // jobFiles_ is empty.
            for (const auto& [folder, names] : jobFiles_) {
                if (cancel_)
                    break;
                for (const auto& name : names) {
                    buckets[std::size_t(b)][folder].insert(name);
                    // b runs on from folder to folder. With 3 buckets and five files, bucket 0
                    // gets the first and fourth, bucket 1 the second and fifth, bucket 2 the
                    // third.
                    if (++b == bucketCount_)
                        b = 0;
                }
            }
            // Shared by all buckets, so ProcessBucket touches it only under mutex_.
            std::set<QString> reported;
#pragma omp parallel for schedule(static)
            for (int i = 0; i < bucketCount_; ++i)
                ProcessBucket(store, buckets[std::size_t(i)], reported);
        });
        if (!jobText.isEmpty())
            appendError(jobText);
        // The parallel loop has ended for all its threads here, so no bucket is still storing when
        // the session closes.
        std::lock_guard lock(mutex_);
        endJobHold(store, false);
    });
    if (!local.isEmpty())
        appendError(local);
    {
        std::lock_guard lock(mutex_);
        // An empty job lets UpdateCache pass its early return and join this thread, even before
        // the posted message is handled.
        jobFiles_.clear();
        folderKinds_.clear();
    }
    PostMessage(WM_THUMBNAILS_DONE);
}

// Works one bucket down to nothing, file by file, looking at cancel_ before each. The ladders keep
// exceptions inside, as none may leave an OpenMP region.
void Thumbnail::ProcessBucket(ThumbnailStore& store, FolderFiles& bucket, std::set<QString>& reported)
{
    QString bucketText;
    RunInErrorLadder(bucketText, {source, 923, {}, {}}, [&] {
        Property::theProp.mainSection.SetThumbnailThreadAffinity(bucketCount_);
        FolderKinds kinds;
        fos::wpath_class shown;
        {
            std::lock_guard lock(mutex_);
            kinds = folderKinds_;
            shown = shownFolder_;
        }
        while (!cancel_) {
            auto at = shown.empty() ? bucket.end() : bucket.find(shown);
            if (at == bucket.end())
                at = bucket.begin();
            if (at == bucket.end())
                break;
            if (at->second.empty()) {
                bucket.erase(at);
                continue;
            }
            // Folder and name are copied because the erase calls below destroy the originals.
            // Taking the name out before the work means that a skipped or failing file cannot come
            // round again.
            const fos::wpath_class folder = at->first;
            const fos::wpath_class name = *at->second.begin();
            at->second.erase(at->second.begin());
            if (at->second.empty())
                bucket.erase(at);
            const fos::wpath_class file = folder / name;
            // The held cut's file, whatever its name leads to now.
            struct stat status {};
            // Anything but a regular file within the bound is passed over without a failure mark.
            if (!OS::statWithin(file.native(), cutBound_, status) || !S_ISREG(status.st_mode))
                continue;
            const auto known = kinds.find(folder);
            const int kind = known != kinds.end() ? known->second : KindOfFolder(folder);
            QString fileText;
            RunInErrorLadder(fileText, {source, 916, {}, file.toQString()}, [&] {
                ThumbBmp picture;
                float divisor = 1.0f;
                std::array<CImage, 5> bitmaps;
                std::array<ThumbnailPng, 5> pngs;
                if (picture.Load(fileText, kind, file, cutBound_, sizes_[4], divisor)) {
                    for (int s = 4; s >= 0; --s)
                        if (!picture.Render(fileText, bitmaps[std::size_t(s)], divisor, sizes_[std::size_t(s)], true) ||
                            !EncodeThumbnail(bitmaps[std::size_t(s)], pngs[std::size_t(s)], fileText))
                            break;
                }
                // All five sizes are rendered and encoded before the store is touched, so a
                // failure here leaves the stored streams as they were.
                if (!fileText.isEmpty())
                    return;
                if (ThumbnailTestHooks::afterRender)
                    ThumbnailTestHooks::afterRender(file);
                // Held to the end of this lambda, as endJobHold requires; loading and rendering
                // above run in parallel without it.
                std::lock_guard lock(mutex_);
                // A stop between render and store drops the file unstored
                // (and unmarked: the next update queues it again).
                if (cancel_)
                    return;
                // One hold of the writer lock for the file's six streams.
                if (!LockStoreForWrite(store, storeLockTimeoutMs, fileText))
                    return;
                // Counts down so that the time goes with the last image, at s == 0. A break before
                // that leaves the time unwritten.
                for (int s = 4; s >= 0; --s) {
                    const SIMD::Size& size = sizes_[std::size_t(s)];
                    if (!StoreThumbnail(store, pngs[std::size_t(s)], file, ImageStreamName(folder, kind, name, size),
                                        TimeStreamName(folder, kind, name), s == 0, fileText, cutBound_))
                        break;
                }
                UnlockStore(store);
                if (jobHold_ && ++storedInHold_ >= holdSpan_)
                    endJobHold(store, true);
            });
            if (fileText.isEmpty())
                continue;
            // Stands outside the lambda because markFailed locks mutex_ itself.
            markFailed(file);
            std::lock_guard lock(mutex_);
            // The same text from several files or buckets is collected once per job.
            if (reported.insert(fileText).second)
                errorText_ += fileText;
        }
    });
    if (!bucketText.isEmpty())
        appendError(bucketText);
}

LRESULT Thumbnail::OnThumbnailsDone(WPARAM, LPARAM)
{
    if (!destroyed_ && cutPath_ != nullptr && cutPath_->isValid()) {
        StopWorker();
        std::lock_guard lock(mutex_);
        errorText_.clear();
    }
    return 1;
}

// Also fills the order, which starts out empty: the front is the slot used last, the back the one
// to be reused next. Image pointers handed out earlier for this kind are no longer usable
// afterwards.
void Thumbnail::ClearKind(int kind)
{
    if (kind < 0 || kind >= kindCount)
        return;
    const std::size_t k = std::size_t(kind);
    slotFolder_[k].clear();
    slotSizeIndex_[k] = 0;
    slotOrder_[k].clear();
    for (std::int32_t i = 0; i < slotCount; ++i)
        slotOrder_[k].push_back(i);
    for (ThumbnailSlot& slot : slots_[k])
        slot.reset();
}

// Looks in the slots first, then in the store. The result points into slots_ and holds only until
// its slot is reset or reused, so it is not to be kept across calls. time is written only when an
// image is returned.
const CImage* Thumbnail::GetThumbnail(const fos::wpath_class& folder, int kind, std::int32_t key,
                                      const fos::wpath_class& name, const fos::wpath_class& path, int sizeIndex,
                                      std::int64_t& time)
{
    if (folder.empty() || name.empty() || sizeIndex < 0 || sizeIndex > 4 || kind < 0 || kind >= kindCount ||
        destroyed_ || cacheFile_.empty() || cutPath_ == nullptr || !cutPath_->isValid())
        return nullptr;
    const std::size_t k = std::size_t(kind);
    auto& order = slotOrder_[k];
    auto& slots = slots_[k];
    const QString fileName = name.toQString();
    const CImage* found = nullptr;
    RunInErrorLadderBox({source, 682, {}, {}}, [&] {
        // True for the first lookup of a kind too, when the order is still empty. The second
        // ladder then reads the image from the store.
        if (order.empty() || !(slotFolder_[k] == folder) || slotSizeIndex_[k] != sizeIndex) {
            ClearKind(kind);
            slotFolder_[k] = folder;
            slotSizeIndex_[k] = sizeIndex;
            return;
        }
        const auto at =
            std::find_if(order.begin(), order.end(), [&](std::int32_t i) { return slots[std::size_t(i)].key == key; });
        if (at == order.end())
            return;
        // Copied because erasing from the order makes the iterator invalid.
        const std::int32_t index = *at;
        ThumbnailSlot& slot = slots[std::size_t(index)];
        // The key is only a row position, so the name is compared as well. If row 5 held one file
        // and after sorting holds another, the slot is emptied and moved to the back, where the
        // read below takes it up again.
        if (slot.name == fileName && !slot.bitmap.IsNull() && slot.time == File::lastWriteTime(path, cutBound_)) {
            order.erase(at);
            order.push_front(index);
            time = slot.time;
            found = &slot.bitmap;
            return;
        }
        order.erase(at);
        order.push_back(index);
        slot.reset();
    });
    if (found != nullptr)
        return found;
    RunInErrorLadderBox({source, 726, {}, {}}, [&] {
        if (order.empty())
            throw "cache_index_[type].empty()";
        QString dropped;
        std::lock_guard lock(mutex_);
        // The store stays open between lookups; it reloads only what
        // another program changed.
        if (!openStore(false, dropped))
            return;
        ThumbnailStore& store = store_;
        const std::int32_t index = order.back();
        ThumbnailSlot& slot = slots[std::size_t(index)];
        // Until the image is read the order stays as it is, so after a miss this slot remains at
        // the back, empty, and the next miss uses it again instead of giving up another image.
        slot.reset();
        if (!ReadThumbnailImage(store, ImageStreamName(folder, kind, name, sizes_[std::size_t(sizeIndex)]),
                                sizes_[std::size_t(sizeIndex)], slot.bitmap, dropped)) {
            slot.reset();
            return;
        }
        std::int64_t stored = 0;
        // The result is not tested: an image without a readable time is still returned. The stored
        // time is not compared with the file's here; the caller gets it and can tell whether the
        // image is out of date.
        ReadThumbnailTime(store, TimeStreamName(folder, kind, name), stored, dropped);
        slot.key = key;
        slot.name = fileName;
        slot.time = stored;
        order.pop_back();
        order.push_front(index);
        time = stored;
        found = &slot.bitmap;
    });
    return found;
}

} // namespace Kestrova
