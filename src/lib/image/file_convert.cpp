/*
 * Turns image files into other image files by loading them into wrappers, changing the pixels
 * where asked and writing the result. The single-file conversions and the AddPage calls go through
 * run, which resets the state, runs the steps inside an error ladder and resets the state again on
 * success. LoadSource, FillBackground, the inversions and Write set phase before they work, so the
 * value left by a failure tells the step. Pages collect in pages, with pageSources_ parallel to it
 * by index, until SavePages passes them to SaveBitmaps.
 */
#include "lib/image/file_convert.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"

namespace Kestrova::Image {

namespace {

constexpr const char* sourceName = "fileconvert";
constexpr std::uint32_t opaqueWhite = 0xFFFFFFFFu;

} // namespace

FileConvert::FileConvert() { loadOption.vendor = &GUID_VendorMicrosoft; }

FileConvert::~FileConvert() { ClearPages(); }

void FileConvert::start()
{
    path.clear();
    errorText.clear();
    // Phase 1 stands until a step sets its own number; AddPageFromDIB sets none, so its failures
    // are reported with 1.
    phase = 1;
}

void FileConvert::succeed()
{
    path.clear();
    errorText.clear();
    phase = 0;
}

template <class Body>
bool FileConvert::run(const fos::wpath_class& source, int line, Body&& body)
{
    start();
    // Stays false when body throws, because the assignment is then never reached; a step's own
    // false counts as a failure in the same way.
    bool done = false;
    RunInErrorLadder(errorText, {sourceName, line, QString(), source.toQString()}, [&] { done = body(); });
    if (done)
        succeed();
    return done;
}

bool FileConvert::LoadSource(ViewBitmap& bitmap, const fos::wpath_class& source)
{
    // Set before the read, so that a failure already finds the file and the step in place.
    phase = 3;
    path = source;
    WIC::Data data;
    if (!RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), source.toQString()},
                          [&] { WIC::GetFileInfo(data, source, 0, loadOption.vendor, loadOption.factory); }))
        return false;
    // Runs outside the ladder above: an exception from here goes on to the ladder of run, past the
    // rest of the caller's body.
    bitmap.LoadBitmapSource(data.source.get(), &loadOption, nullptr);
    // The multi-page writers store each page's name with the page.
    bitmap.SetPath(CutPath::toNumber(source));
    return true;
}

bool FileConvert::FillBackground(ViewBitmap& bitmap, const std::uint32_t& colour)
{
    phase = 6;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), path.toQString()},
                     [&] { bitmap.image.fillDstOver(colour); });
    // Success is read from errorText, so the text must be empty on entry; start and a successful
    // LoadSource see to that.
    return errorText.isEmpty();
}

bool FileConvert::InvertAlpha(ViewBitmap& bitmap)
{
    phase = 7;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), path.toQString()}, [&] { bitmap.InvertA(); });
    return errorText.isEmpty();
}

bool FileConvert::InvertMask(ViewBitmap8& mask)
{
    phase = 7;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), path.toQString()}, [&] { mask.Invert(); });
    return errorText.isEmpty();
}

bool FileConvert::MakeMask(ViewBitmap& bitmap, ViewBitmap8& mask, bool invert)
{
    // Sets no phase of its own, so a failure here is still reported with the 3 of LoadSource.
    SIMD::Raster::ImageARGB32::extractAlpha(bitmap.image, mask.image);
    return !invert || InvertMask(mask);
}

template <class Wrapper>
void FileConvert::Write(Wrapper& bitmap, const fos::wpath_class& target, const SaveStyle& style)
{
    // A failed write leaves by exception and not by a result, which is why the callers return true
    // straight after it.
    phase = 4;
    path = target;
    // These two values stay in encodeOption after the call, and a later SavePages uses them unless
    // the caller sets others.
    encodeOption.encodeType = style.encodeType;
    encodeOption.compressionType = style.compressionType;
    if constexpr (Wrapper::is32)
        SaveBitmap(&bitmap, target, style.bits, &encodeOption, nullptr, nullptr, within);
    else
        SaveBitmap8(&bitmap, target, style.bits, &encodeOption, nullptr, nullptr, within);
}

bool FileConvert::Convert(const fos::wpath_class& source, const fos::wpath_class& target, bool invertAlpha,
                          const SaveStyle& style)
{
    return run(source, __LINE__, [&] {
        ViewBitmap bitmap;
        // A plain conversion passes through phases 1, 3 and 4; with invertAlpha, 7 comes between 3
        // and 4.
        if (!LoadSource(bitmap, source) || (invertAlpha && !InvertAlpha(bitmap)))
            return false;
        Write(bitmap, target, style);
        return true;
    });
}

bool FileConvert::ConvertAlpha(const fos::wpath_class& source, const fos::wpath_class& target, bool invert,
                               const SaveStyle& style)
{
    return run(source, __LINE__, [&] {
        ViewBitmap bitmap;
        ViewBitmap8 mask;
        if (!LoadSource(bitmap, source) || !MakeMask(bitmap, mask, invert))
            return false;
        Write(mask, target, style);
        return true;
    });
}

bool FileConvert::ConvertWithMask(const fos::wpath_class& source, const fos::wpath_class& target,
                                  const fos::wpath_class& maskTarget, bool invert, const SaveStyle& style,
                                  const SaveStyle& maskStyle)
{
    return run(source, __LINE__, [&] {
        ViewBitmap bitmap;
        ViewBitmap8 mask;
        // The mask is complete before either file is written, and invert changes the mask alone,
        // not the image.
        if (!LoadSource(bitmap, source) || !MakeMask(bitmap, mask, invert))
            return false;
        Write(mask, maskTarget, maskStyle);
        Write(bitmap, target, style);
        return true;
    });
}

bool FileConvert::ConvertOnWhite(const fos::wpath_class& source, const fos::wpath_class& target, const SaveStyle& style)
{
    return ConvertOnColor(source, target, opaqueWhite, style);
}

bool FileConvert::ConvertOnColor(const fos::wpath_class& source, const fos::wpath_class& target,
                                 const std::uint32_t& colour, const SaveStyle& style)
{
    return run(source, __LINE__, [&] {
        ViewBitmap bitmap;
        if (!LoadSource(bitmap, source) || !FillBackground(bitmap, colour))
            return false;
        Write(bitmap, target, style);
        return true;
    });
}

bool FileConvert::ConvertLayers(const fos::wpath_class& source, const fos::wpath_class& target)
{
    start();
    bool written = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), source.toQString()}, [&] {
        // Pages gathered earlier by the AddPage calls are dropped here, so they never mix with the
        // layers. If a frame fails, the ones read before it stay in pages until the next
        // ClearPages.
        ClearPages();
        phase = 3;
        path = source;
        // Frame 0 is always read; it tells how many frames follow.
        for (std::uint32_t i = 0, n = 1; i < n; ++i) {
            // Both lists grow before the read, so an exception cannot leave them with different
            // lengths.
            ViewBitmap* page = pages.emplace_back(std::make_unique<ViewBitmap>()).get();
            pageSources_.push_back(source);
            WIC::Data data;
            WIC::GetFileInfo(data, source, i, loadOption.vendor, loadOption.factory);
            page->LoadBitmapSource(data.source.get(), &loadOption, nullptr);
            QString comment;
            page->SetPath(WIC::ReadComment(data, comment) ? comment : QStringLiteral("Layer %1").arg(i + 1));
            // With three frames, n starts at 1, becomes 3 after frame 0, and the loop goes on with
            // i = 1 and 2; frames without a comment are named from "Layer 1" to "Layer 3".
            if (i == 0)
                n = data.frameCount;
        }
        written = SavePages(target);
    });
    if (written)
        succeed();
    return written;
}

bool FileConvert::AddPageFrom(const fos::wpath_class& source, const std::uint32_t* colour)
{
    return run(source, __LINE__, [&] {
        ViewBitmap* page = pages.emplace_back(std::make_unique<ViewBitmap>()).get();
        pageSources_.push_back(source);
        // A null colour means no background step. A pointer is used because every 32-bit value, 0
        // included, can be a colour.
        return LoadSource(*page, source) && (!colour || FillBackground(*page, *colour));
    });
}

bool FileConvert::AddPage(const fos::wpath_class& source) { return AddPageFrom(source, nullptr); }

bool FileConvert::AddPageOnWhite(const fos::wpath_class& source) { return AddPageFrom(source, &opaqueWhite); }

bool FileConvert::AddPageOnColor(const fos::wpath_class& source, const std::uint32_t& colour)
{
    return AddPageFrom(source, &colour);
}

bool FileConvert::AddPageFromDIB(HGLOBAL hDIB)
{
    return run(fos::wpath_class(), __LINE__, [&] {
        ViewBitmap* page = pages.emplace_back(std::make_unique<ViewBitmap>()).get();
        // An empty path stands in for the missing file, to keep the indexes of both lists in step.
        pageSources_.emplace_back();
        page->LoadDIB(&hDIB);
        return true;
    });
}

bool FileConvert::SavePages(const fos::wpath_class& target)
{
    path.clear();
    errorText.clear();
    leftOutPages.clear();
    phase = 4;
    path = target;
    // Returns with phase 4 and path set to the target, although nothing was tried.
    if (pages.empty())
        return false;
    const bool ok = RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), target.toQString()}, [&] {
        std::vector<ImgBase32*> valid;
        const ViewBitmap* first = nullptr;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            ViewBitmap* page = pages[i].get();
            if (!page->HasBitmap())
                continue;
            if (!first)
                first = page;
            // The writer takes only the pages of the first page's size.
            if (page->image.source().width() != first->image.source().width() ||
                page->image.source().height() != first->image.source().height())
                leftOutPages.push_back(i < pageSources_.size() ? pageSources_[i] : fos::wpath_class(page->path));
            // A page of another size is passed on as well; SaveBitmaps skips it, and leftOutPages
            // only reports it. With pages of 800x600, 800x600 and 640x480, the third one's source
            // is listed.
            valid.push_back(page);
        }
        // Bits 0 lets the first page's view mode choose the depth. If no page holds an image, the
        // list is empty and SaveBitmaps throws, which ends here as false.
        SaveBitmaps(target, valid, 0, &encodeOption, nullptr, nullptr, within);
    });
    if (!ok)
        return false;
    // Reached only after a successful write; after a failure the pages stay and can be saved
    // again.
    ClearPages();
    succeed();
    return true;
}

void FileConvert::ClearPages()
{
    pages.clear();
    pageSources_.clear();
}

} // namespace Kestrova::Image
