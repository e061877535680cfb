// Thumbnail: the thumbnails of the open cut, on CWnd (a hidden child of the
// cut list, whose only use as a window is to receive the worker's
// completion message on the user-interface thread).
//
// UpdateCache lists the image files of the cut's line, paint and cel
// folders, prunes from the cache file what belongs to none of them (once a
// listing: a cache file already pruned to the same files is left), and
// hands the stale ones to a worker thread: one OpenMP region over at most
// 24 buckets of file names (dealt round-robin, the shown folder first in
// every bucket), each file loaded once and rendered in five sizes, its
// five images and then its time stored under one hold of the mutex and
// the cache file's writer lock. When the job ends the worker posts
// WM_THUMBNAILS_DONE, whose handler joins it; failure texts are collected
// and dropped unshown.
//
// A file that fails (load, render, store, or a stream name that another
// file of the cut already has, ignoring case) is remembered with its write
// time and not queued again until that time changes; HasFailed tells the
// list.
//
// GetThumbnail keeps up to 300 decoded thumbnails per kind in memory, for
// one folder and one size per kind, the least recently used reused first;
// what it lacks it reads from the cache file. It never renders.
//
// The update, the worker and the lookups share one open store of the cache
// file (under the mutex), so its tables are read and held once: the lookups
// see what the worker stored before its session puts the copy in the
// file's place. A cache file that cannot be opened for writing is read
// alone. ReleaseStore lets it go when the cut closes.
#pragma once

#include "afx/draw/image.h"
#include "afx/wnd/wnd.h"
#include "common/cut/cut_listing.h"
#include "common/cut/cut_path.h"
#include "common/product/messages.h"
#include "pane/dockable/cut/thumbnail_store.h"

#include <QString>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Kestrova {

namespace ThumbnailTestHooks {
// Called on a worker thread after a file's five thumbnails are rendered and
// before they are stored. Not for program use.
inline std::function<void(const fos::wpath_class& file)> afterRender;
// Called on the user-interface thread before a cache file is pruned. Not
// for program use.
inline std::function<void(const fos::wpath_class& cacheFile)> pruning;
} // namespace ThumbnailTestHooks

struct ThumbnailSlot {
    std::int32_t key = -1;
    QString name;
    std::int64_t time = 0;
    CImage bitmap;

    void reset()
    {
        key = -1;
        name.clear();
        time = 0;
        bitmap.Destroy();
    }
};

class Thumbnail : public CWnd {
public:
    static constexpr int kindCount = 3;
    static constexpr int slotCount = 300;
    static constexpr int maxBuckets = 24;

    explicit Thumbnail(const CutPath* cutPath);
    ~Thumbnail() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // A hidden child of parent (a window of its own without one); 0 once
    // destroyed or on failure.
    int Create(CWnd* parent);
    bool DestroyWindow() override;

    // listing: the cut's folders as the caller read them a moment ago;
    // without it they are read here.
    void UpdateCache(int kind, const fos::wpath_class& subFolder, const CutListing* listing = nullptr);
    // Cancels and joins the worker (the file it works on is finished or
    // dropped unstored), then resets the job.
    void StopWorker();
    void ClearKind(int kind);
    // Stops the worker and closes the shared store.
    void ReleaseStore();
    // The thumbnail of a row (key: its position in the list) and the file
    // time read with it; nullptr when it is not in memory or the cache.
    const CImage* GetThumbnail(const fos::wpath_class& folder, int kind, std::int32_t key, const fos::wpath_class& name,
                               const fos::wpath_class& path, int sizeIndex, std::int64_t& time);
    // The file failed at its present write time and is not tried again
    // until it changes.
    bool HasFailed(const fos::wpath_class& path) const;

    const ThumbnailSizes& sizes() const { return sizes_; }
    const fos::wpath_class& cacheFile() const { return cacheFile_; }
    // A worker exists (running, or finished and not yet joined).
    bool hasWorker() const { return worker_ != nullptr; }
    // StopWorker has asked the worker to end.
    bool stopping() const { return cancel_; }
    int bucketCount() const { return bucketCount_; }

    LRESULT OnThumbnailsDone(WPARAM wParam, LPARAM lParam);

private:
    void UpdateSizesAndFile();
    void ResetJob();
    void StartWorker();
    void WorkerMain();
    void ProcessBucket(ThumbnailStore& store, FolderFiles& bucket, std::set<QString>& reported);
    void appendError(const QString& text);
    void markFailed(const fos::wpath_class& path);
    // Under mutex_: ends the job's session on the store (its copy replaces
    // the store), and with again begins the next, twice as long.
    void endJobHold(ThumbnailStore& store, bool again);
    // Under mutex_: the shared store of cacheFile_, opened (for writing
    // with write, else for writing where it can be and for reading where
    // not); false with text when it cannot be.
    bool openStore(bool write, QString& text);

    const CutPath* cutPath_;
    bool destroyed_ = false;
    std::array<std::int32_t, kindCount> slotSizeIndex_{};
    std::array<fos::wpath_class, kindCount> slotFolder_;
    std::array<std::array<ThumbnailSlot, slotCount>, kindCount> slots_;
    std::array<std::deque<std::int32_t>, kindCount> slotOrder_;
    std::unique_ptr<std::thread> worker_;
    std::atomic<bool> cancel_{false};
    int bucketCount_ = maxBuckets;
    ThumbnailSizes sizes_;
    fos::wpath_class cacheFile_;
    fos::wpath_class cutDir_;                    // the cut folder the cache file is kept in
    File::Bound cutBound_ = File::Bound::none(); // the cut's hold
    fos::wpath_class shownFolder_;
    mutable std::mutex mutex_;
    FolderFiles jobFiles_;
    FolderKinds folderKinds_;
    QString errorText_;
    // The worker's session on the store over several files, under mutex_.
    static constexpr int firstHoldSpan = 16;
    bool jobHold_ = false;
    int storedInHold_ = 0;
    int holdSpan_ = firstHoldSpan;
    ThumbnailStore store_; // under mutex_
    fos::wpath_class storeFile_;
    std::map<fos::wpath_class, std::int64_t> failed_;
    // Per cache file, the digest of the listing it was last pruned to.
    std::map<fos::wpath_class, std::uint64_t> prunedListings_;
};

} // namespace Kestrova
