/*
 * Stores one edit of a rectangle as the XOR of the edited and the previous image, so that the same
 * data both undoes and redoes it. Capture writes the difference through SaveShared, Save, SaveView
 * and WriteImage; Apply reads it back through LoadShared, LoadView and ApplyImage. After either
 * one the previous image matches the edited one under the rectangle, which the next step's
 * difference relies on. The storage is a memory section or a temporary file, and ConvertStorage
 * moves a step between them when the settings change. Failures are collected as text that TakeLog
 * hands out.
 */
#include "undo/undodata.h"

#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "lib/simd/image/base/raster_operation/combine/combine_at.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"
#include "os/memory/shared_memory.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace Kestrova {

using SIMD::Raster::RectList;

namespace {

constexpr const char* sourceFile = "src\\undo\\undodata";
constexpr std::uint32_t allChannels = 0xFFFFFFFFu;

// A step over fewer bytes runs its passes on the calling thread: shared
// out over every worker, a small rectangle's bands cost more than the pass.
constexpr std::int64_t parallelBytes = std::int64_t(256) << 10;

using SIMD::Raster::ImageARGB32;
using SIMD::Raster::ImageSource32;

// part becomes the rows top .. top + count - 1 of image (inside it) as an
// image of their own over the same memory.
void takeRows(std::optional<ImageARGB32>& part, const ImageSource32& image, std::int32_t top, std::int32_t count,
              bool parallel)
{
    // With a stride of 400 bytes, top 10 starts 4000 bytes in. The pixels are shared, not copied,
    // so writes to the part change the image itself.
    std::uint8_t* start = image.start() + std::ptrdiff_t(top) * image.strideBytes();
    part.emplace(start, start + std::ptrdiff_t(count) * image.strideBytes(), image.strideBytes(),
                 SIMD::Size(image.width(), count), parallel);
}

// Bottom edges are inclusive here. Only rows are checked: the parts made by takeRows keep the full
// width, so left and right need no shift.
bool holdsRows(const ImageSource32& image, const SIMD::Rect& rect)
{
    return rect.top() >= 0 && rect.bottom() <= image.bottom();
}

// Where a step's passes read and write the edited and the previous image:
// the rows of both under the rectangle, which work in parallel only for a
// large step; or, when either image lacks some of those rows, the whole
// images with their own parallel flags.
struct StepImages {
    StepImages(ViewBitmap& cur, ViewBitmap& old, const SIMD::Rect& rect, bool parallel)
    {
        if (holdsRows(cur.image.source(), rect) && holdsRows(old.image.source(), rect)) {
            takeRows(curRows, cur.image.source(), rect.top(), rect.height(), parallel);
            takeRows(oldRows, old.image.source(), rect.top(), rect.height(), parallel);
            this->cur = &curRows->source();
            this->old = &oldRows->source();
            // Rows 100 to 149 of the image become rows 0 to 49 of the part; the columns stay as
            // they were.
            area = SIMD::Rect(rect.left(), 0, rect.right(), rect.height() - 1);
        } else {
            // Taking rows outside an image would form pointers beyond its memory, so here the
            // passes get the whole images and the unshifted rectangle.
            this->cur = &cur.image.source();
            this->old = &old.image.source();
            area = rect;
        }
        at = SIMD::Point(area.left(), area.top());
    }
    // cur and old may point into these two members, so a copied or moved StepImages would still
    // point into the source object.
    std::optional<ImageARGB32> curRows, oldRows;
    ImageSource32* cur = nullptr;
    ImageSource32* old = nullptr;
    SIMD::Rect area; // the rectangle in the coordinates of cur and old
    SIMD::Point at;  // its top-left
};

// Runs body in the catch ladder; a throw is logged and gives E_FAIL.
template <class Body>
HRESULT inLadder(QString& caught, int line, Body&& body)
{
    HRESULT result = E_FAIL;
    if (!RunInErrorLadder(caught, {sourceFile, line, QString(), QString()}, [&] { result = body(); }))
        return E_FAIL;
    return result;
}

} // namespace

// The old change time is read before the body overwrites it with the current one, so the step
// holds the times on both sides of the edit. The bitmaps are kept as plain pointers and must
// outlive the step.
UndoData::UndoData(ViewBitmap* current, ViewBitmap* previous, std::int64_t* changeTime, const SIMD::Rect& rect)
    : timeBefore_(*changeTime), timeAfter_(std::int64_t(std::time(nullptr))), rect_(rect), cur_(current), old_(previous)
{
    *changeTime = timeAfter_;
}

UndoData::~UndoData() { Close(); }

void UndoData::AddLog(int line, const QString& text)
{
    // Empty text is ignored, so callers can pass on the caught text without testing whether
    // anything was thrown.
    if (text.isEmpty())
        return;
    if (!log_.isEmpty())
        log_ += QLatin1Char('\n');
    log_ += QStringLiteral("Undo Data (%1) : %2").arg(line).arg(text);
}

void UndoData::AddLog(int line, HRESULT hr) { AddLog(line, GetErrorMessage(hr)); }

QString UndoData::TakeLog()
{
    QString log;
    // The swap leaves the log empty, so each entry is handed out once.
    log.swap(log_);
    return log;
}

// Depends on bytesBitmap_, which SaveShared sets before any pass runs. A rectangle of 256 x 256 is
// 262144 bytes and just reaches the limit; 255 x 256 is 261120 and stays on the calling thread.
bool UndoData::parallelStep() const { return cur_->image.source().parallelFlag() && bytesBitmap_ >= parallelBytes; }

bool UndoData::UsePageFile()
{
    const auto& main = Property::theProp.mainSection;
    // Without an undo folder a temporary file has nowhere to go, so memory is used whatever the
    // other setting says.
    return main.undoInMemory.get() || main.undoFolder.get().empty();
}

bool UndoData::Capture()
{
    // A step is captured once: a second capture would compare images that the first has already
    // made equal. Close makes the object usable again.
    if (storage_ != UndoStorage::None)
        return false;
    if (!cur_->HasBitmap()) {
        AddLog(__LINE__, QStringLiteral("!cur_.HasBitmap()"));
        return false;
    }
    if (!old_->HasBitmap()) {
        AddLog(__LINE__, QStringLiteral("!old_.HasBitmap()"));
        return false;
    }
    const HRESULT hr = SaveShared(UsePageFile(), nullptr);
    if (FAILED(hr)) {
        AddLog(__LINE__, hr);
        return false;
    }
    return true;
}

// With a null source the difference is taken from the two images; otherwise source already holds a
// difference and is stored as it is. Either way storage_ changes only on success.
HRESULT UndoData::SaveShared(const bool& usePageFile, ViewBitmap* source)
{
    QString caught;
    const HRESULT result = inLadder(caught, __LINE__, [&]() -> HRESULT {
        if (shared_.IsOpen()) {
            AddLog(__LINE__, QStringLiteral("shared_.IsOpen()"));
            return E_FAIL;
        }
        // 64-bit products: a rectangle of 2^31 bytes or more is stored too.
        bytesPerLine_ = std::int64_t(rect_.width()) * 4;
        // A rectangle of 100 x 50 has 400 bytes a line and 20000 in all, so mem_size_ is 20004.
        bytesBitmap_ = bytesPerLine_ * std::int64_t(rect_.height());
        mem_size_ = std::uint64_t(bytesBitmap_) + 4;
        UndoStorage kind = UndoStorage::None;
        if (usePageFile) {
            const HRESULT hr = shared_.Create(mem_size_, PAGE_READWRITE);
            if (SUCCEEDED(hr))
                kind = UndoStorage::PageFile;
            else
                AddLog(__LINE__, hr);
        }
        // Reached when a file is wanted and also when the memory section could not be made, so the
        // kind stored may differ from the one asked for.
        if (kind == UndoStorage::None) {
            const fos::wpath_class tempFolder = Property::theProp.mainSection.undoFolder.get();
            if (tempFolder.empty()) {
                AddLog(__LINE__, QStringLiteral("tempFolder.empty()"));
                return E_FAIL;
            }
            if (!File::makeFolder(tempFolder, File::Bound::usersOwnFile())) {
                AddLog(__LINE__, QStringLiteral("!File::makeFolder(") + tempFolder.toQString() + QLatin1Char(')'));
                return E_FAIL;
            }
            OS::raiseDescriptorLimit();
            const int fd = OS::createTemporaryFile(tempFolder.native());
            if (fd < 0) {
                // Saved at once, because building the message may change errno.
                const int error = errno;
                AddLog(__LINE__,
                       tempFolder.toQString() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
                return E_FAIL;
            }
            // From here shared_ owns fd and closes it on failure too, so no path below may close
            // it again.
            const HRESULT hr = shared_.OpenFile(fd, mem_size_, PAGE_READWRITE);
            if (FAILED(hr)) {
                AddLog(__LINE__, QStringLiteral("shared_.OpenFile"));
                AddLog(__LINE__, hr);
                return hr;
            }
            kind = UndoStorage::TempFile;
        }
        const HRESULT hr = Save(shared_, source);
        if (FAILED(hr)) {
            // Left open, the storage would make every later SaveShared refuse at its first check.
            shared_.Close();
            AddLog(__LINE__, QStringLiteral("Save()"));
            return hr;
        }
        // Set last, so Apply never finds a step whose pixels were not fully written.
        storage_ = kind;
        return S_OK;
    });
    AddLog(__LINE__, caught);
    return result;
}

HRESULT UndoData::Save(SharedFile& shared, ViewBitmap* source)
{
    SharedView view(shared);
    HRESULT hr = view.Map(0, mem_size_, FILE_MAP_WRITE);
    if (FAILED(hr)) {
        AddLog(__LINE__, hr);
        return hr;
    }
    hr = SaveView(view, source);
    const HRESULT unmapped = view.Unmap();
    // An error from writing takes precedence; the unmapping error is reported only when the
    // writing itself succeeded.
    if (SUCCEEDED(hr) && FAILED(unmapped)) {
        AddLog(__LINE__, unmapped);
        return unmapped;
    }
    return hr;
}

HRESULT UndoData::SaveView(SharedView& view, ViewBitmap* source)
{
    QString caught;
    const HRESULT result = inLadder(caught, __LINE__, [&]() -> HRESULT {
        std::uint8_t* dst = view.GetData();
        if (!dst) {
            AddLog(__LINE__, QStringLiteral("!dst"));
            return E_FAIL;
        }
        // A reused section holds an earlier step's bytes: the 4 bytes after
        // the rows are cleared, and so are the rows when the copy cannot
        // reach all of them (a rectangle beyond the image), as they are in
        // a new section.
        std::memset(dst + bytesBitmap_, 0, std::size_t(mem_size_ - std::uint64_t(bytesBitmap_)));
        // When the rectangle lies inside the image the copy overwrites every row, so clearing them
        // first would be wasted work. A given source comes from ConvertStorage and has the
        // rectangle's size.
        if (!source && !cur_->image.source().rect().contains(rect_))
            std::memset(dst, 0, std::size_t(bytesBitmap_));
        // The image lies directly over the mapped memory, so the passes write straight into the
        // storage without a buffer between.
        SIMD::Raster::ImageARGB32 storage(dst, dst + bytesBitmap_, std::int32_t(bytesPerLine_), rect_.size(),
                                          parallelStep());
        return WriteImage(storage, source);
    });
    AddLog(__LINE__, caught);
    return result;
}

HRESULT UndoData::WriteImage(SIMD::Raster::ImageARGB32& storage, ViewBitmap* source)
{
    auto& out = storage.source();
    const RectList whole(out.rect());
    // The source has its own origin at 0, 0 and is not placed at rect_ as the two images are.
    if (source) {
        if (!SIMD::Raster::copyAt(out, allChannels, whole, source->image.source(), SIMD::Point(0, 0))) {
            AddLog(__LINE__, QStringLiteral("!Copy1"));
            return E_FAIL;
        }
        return S_OK;
    }
    StepImages images(*cur_, *old_, rect_, parallelStep());
    // The storage first takes the edited pixels, then is XORed with the previous ones. Edited
    // 0xFF112030 and previous 0xFF102030 leave 0x00010000; equal pixels leave 0.
    if (!SIMD::Raster::copyAt(out, allChannels, whole, *images.cur, images.at)) {
        AddLog(__LINE__, QStringLiteral("!Copy2"));
        return E_FAIL;
    }
    if (!SIMD::Raster::xorAt(out, allChannels, whole, *images.old, images.at)) {
        AddLog(__LINE__, QStringLiteral("!Xor"));
        return E_FAIL;
    }
    // INT_MIN means that no row holds a pixel other than 0, so the images are equal here and the
    // copy can be skipped.
    if (SIMD::Raster::findTop(out, 0, allChannels, whole) != INT_MIN) {
        // Brings the previous image up to date for the next step. It must follow the XOR, since it
        // overwrites the pixels the difference was made from.
        if (!SIMD::Raster::copyAt(*images.old, allChannels, RectList(images.area), *images.cur, images.at)) {
            AddLog(__LINE__, QStringLiteral("!Copy3"));
            return E_FAIL;
        }
        unchanged_ = false;
    } else {
        unchanged_ = true;
    }
    old_->image.changed() = true;
    return S_OK;
}

// Each call switches to the other state: the first undoes the edit, the next redoes it. It relies
// on the edited image still holding, under the rectangle, what the last capture or apply left
// there.
bool UndoData::Apply()
{
    if (storage_ == UndoStorage::None)
        return false;
    const HRESULT hr = LoadShared(nullptr);
    if (FAILED(hr)) {
        AddLog(__LINE__, hr);
        return false;
    }
    return true;
}

// Stops at the first check that fails and logs it, so nothing is mapped or changed for a step that
// does not fit.
bool UndoData::IsValid()
{
    if (!rect_.isValid()) {
        AddLog(__LINE__, QStringLiteral("!rect_.isValid()"));
        return false;
    }
    // The edited image may have been replaced by a smaller one since the capture; the rectangle
    // must still lie wholly inside it.
    if (!cur_->image.source().rect().contains(rect_)) {
        AddLog(__LINE__, QStringLiteral("!cur_.GetPixmap().isValid(rect_)"));
        return false;
    }
    if (mem_size_ == 0) {
        AddLog(__LINE__, QStringLiteral("mem_size_ <= 0"));
        return false;
    }
    if (bytesBitmap_ <= 0) {
        AddLog(__LINE__, QStringLiteral("bytesBitmap_ <= 0"));
        return false;
    }
    if (bytesPerLine_ <= 0) {
        AddLog(__LINE__, QStringLiteral("bytesPerLine_ <= 0"));
        return false;
    }
    // The sizes date from the saving, while the passes use rect_ for their extent; if the two
    // disagreed, they could run past the stored rows.
    if (std::int64_t(rect_.height()) * bytesPerLine_ != bytesBitmap_) {
        AddLog(__LINE__, QStringLiteral("rect_.height() * bytesPerLine_ != bytesBitmap_"));
        return false;
    }
    if (!shared_.IsOpen()) {
        AddLog(__LINE__, QStringLiteral("!shared_.IsOpen()"));
        return false;
    }
    return true;
}

HRESULT UndoData::LoadShared(ViewBitmap* target)
{
    QString caught;
    const HRESULT result = inLadder(caught, __LINE__, [&]() -> HRESULT {
        if (!IsValid())
            return E_FAIL;
        SharedView view(shared_);
        // The whole storage is mapped, so that LoadView can compare its real size with mem_size_.
        HRESULT hr = view.Map(0, shared_.size(), FILE_MAP_READ);
        if (SUCCEEDED(hr))
            hr = LoadView(view, target);
        // Called after a failed Map as well, where nothing is mapped and it returns S_OK, so the
        // first error is kept.
        const HRESULT unmapped = view.Unmap();
        if (SUCCEEDED(hr))
            hr = unmapped;
        if (FAILED(hr))
            AddLog(__LINE__, QStringLiteral("LoadShared()"));
        return hr;
    });
    AddLog(__LINE__, caught);
    return result;
}

HRESULT UndoData::LoadView(SharedView& view, ViewBitmap* target)
{
    QString caught;
    const HRESULT result = inLadder(caught, __LINE__, [&]() -> HRESULT {
        if (view.GetData() == nullptr) {
            AddLog(__LINE__, QStringLiteral("sharedView.GetData() == nullptr"));
            return E_FAIL;
        }
        if (mem_size_ != view.size()) {
            AddLog(__LINE__, QStringLiteral("mem_size_ != size"));
            return E_FAIL;
        }
        std::uint8_t* src = view.GetData();
        if (!src) {
            AddLog(__LINE__, QStringLiteral("!src"));
            return E_FAIL;
        }
        // The pages are mapped for reading only. The difference may be a source for the passes but
        // never their destination: a write to it would crash the process.
        SIMD::Raster::ImageARGB32 difference(src, src + bytesBitmap_, std::int32_t(bytesPerLine_), rect_.size(),
                                             parallelStep());
        return ApplyImage(difference, target);
    });
    AddLog(__LINE__, caught);
    return result;
}

HRESULT UndoData::ApplyImage(SIMD::Raster::ImageARGB32& difference, ViewBitmap* target)
{
    auto& diff = difference.source();
    // With a target the raw difference is copied out, not a picture, and neither of the step's
    // images is touched.
    if (target) {
        if (!SIMD::Raster::copyAt(target->image.source(), allChannels, RectList(diff.rect()), diff,
                                  SIMD::Point(0, 0))) {
            AddLog(__LINE__, QStringLiteral("!Copy1"));
            return E_FAIL;
        }
        target->image.changed() = true;
        return S_OK;
    }
    StepImages images(*cur_, *old_, rect_, parallelStep());
    // XOR with the difference turns one state into the other: 0xFF112030 with 0x00010000 gives
    // 0xFF102030, and once more gives 0xFF112030 back.
    if (!SIMD::Raster::xorAt(*images.cur, allChannels, RectList(images.area), diff, SIMD::Point(0, 0))) {
        AddLog(__LINE__, QStringLiteral("!Xor"));
        return E_FAIL;
    }
    // Marked before the next copy, so the edited image counts as changed even if that copy fails.
    cur_->image.changed() = true;
    // Makes both images equal again under the rectangle, as they were after the capture, so the
    // next step is measured against the state now shown.
    if (!SIMD::Raster::copyAt(*images.old, allChannels, RectList(images.area), *images.cur, images.at)) {
        AddLog(__LINE__, QStringLiteral("!Copy"));
        return E_FAIL;
    }
    old_->image.changed() = true;
    return S_OK;
}

// True when the step is in the wanted storage already or has been stored anew; false for a step
// that holds nothing or on a failure.
bool UndoData::ConvertStorage()
{
    bool done = false;
    QString caught;
    RunInErrorLadder(caught, {sourceFile, __LINE__, QString(), QString()}, [&] {
        if (storage_ == UndoStorage::None)
            return;
        const bool pageFile = UsePageFile();
        const UndoStorage wanted = pageFile ? UndoStorage::PageFile : UndoStorage::TempFile;
        if (wanted == storage_) {
            done = true;
            return;
        }
        // Carries the difference between the two storages; it has the rectangle's size, not the
        // image's.
        ViewBitmap temporary;
        ImgOption option;
        option.viewMode = cur_->viewMode;
        temporary.Create(rect_.size(), &option);
        HRESULT hr = LoadShared(&temporary);
        if (FAILED(hr)) {
            AddLog(__LINE__, QStringLiteral("LoadShared()"));
            AddLog(__LINE__, hr);
            return;
        }
        // Must come after the loading and before the saving, as SaveShared refuses an open
        // storage. From here the difference exists only in temporary: if the saving fails,
        // storage_ stays None and Apply returns false.
        Close();
        hr = SaveShared(pageFile, &temporary);
        if (FAILED(hr)) {
            AddLog(__LINE__, QStringLiteral("SaveShared()"));
            AddLog(__LINE__, hr);
            return;
        }
        temporary.Destroy(true);
        done = true;
    });
    AddLog(__LINE__, caught);
    return done;
}

void UndoData::Close()
{
    QString caught;
    RunInErrorLadder(caught, {sourceFile, __LINE__, QString(), QString()}, [&] {
        // Both kinds are unnamed: closing the descriptor frees the storage.
        if (shared_.IsOpen()) {
            const HRESULT hr = shared_.Close();
            if (FAILED(hr)) {
                AddLog(__LINE__, QStringLiteral("shared_.Close()"));
                AddLog(__LINE__, hr);
            }
        }
    });
    AddLog(__LINE__, caught);
    // Stands outside the ladder, so the step counts as empty even when closing failed. A repeated
    // Close, such as the destructor's, finds nothing open and does no harm.
    storage_ = UndoStorage::None;
}

} // namespace Kestrova
