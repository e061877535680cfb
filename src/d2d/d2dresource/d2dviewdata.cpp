/*
 * Carries out a window's image commands on its list of slots. Most commands run their work inside
 * RunInErrorLadder, which collects error text in a local string, and then hand that text to
 * theErrDlg under the operation's id. The outcome travels in a bool that starts false and is set
 * inside the lambda, so work that breaks off early counts as failed. Commands act on the slot at
 * currentIndex; those that add a slot push it first and take it back when the open fails.
 */
#include "d2d/d2dresource/d2dviewdata.h"

#include "d2d/d2dresource/d2dviewbitmap.h"

#include "common/cut/cut_path.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/strings/string_table.h"

#include "resource_ids.h"
#include <cassert>
#include <stdexcept>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\d2d\\d2dresource\\d2dviewdata";

// The empty path is tested first so that the file system is not asked about it. Callers that get
// false here return at once, without a message of their own.
bool existingFile(const fos::wpath_class& filePath) { return !filePath.empty() && fos::exists(fos::status(filePath)); }

} // namespace

D2DViewData::D2DViewData(const bool& compose, bool holdsFiles) : isCompose_(compose), holdsFiles_(holdsFiles)
{
    // One empty slot from the start makes currentContext() valid before anything is loaded.
    contexts.push_back(std::make_unique<D2DViewDataContext>(holdsFiles_));
}

D2DViewData::~D2DViewData() = default;

D2DViewDataContext& D2DViewData::currentContext()
{
    // currentIndex is a public member that other code can set, so the range is checked at each
    // access. With one slot, index 1 throws.
    if (currentIndex >= contexts.size())
        throw std::out_of_range("invalid vector subscript");
    return *contexts[currentIndex];
}

const D2DViewDataContext& D2DViewData::currentContext() const
{
    if (currentIndex >= contexts.size())
        throw std::out_of_range("invalid vector subscript");
    return *contexts[currentIndex];
}

void D2DViewData::Reset()
{
    currentIndex = 0;
    // Destroying the slots gives up their shares of the image sets, since each slot's destructor
    // releases its set.
    contexts.clear();
    contexts.push_back(std::make_unique<D2DViewDataContext>(holdsFiles_));
}

void D2DViewData::dropAddedSlot(std::uint32_t previousIndex)
{
    // Removes the last slot, so it fits only while the added slot is still at the end.
    // previousIndex was taken before the push and is therefore in range again afterwards.
    if (!contexts.empty())
        contexts.pop_back();
    currentIndex = previousIndex;
    if (contexts.empty()) {
        contexts.push_back(std::make_unique<D2DViewDataContext>(holdsFiles_));
        currentIndex = 0;
    }
}

bool D2DViewData::AddImage(const fos::wpath_class& filePath)
{
    if (!existingFile(filePath))
        return false;
    // Taken before the lambda runs, because the lambda moves currentIndex to the new slot.
    const std::uint32_t previous = currentIndex;
    QString errorText;
    bool added = false;
    bool slotAdded = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), filePath.toQString()}, [&] {
        if (currentSet().HasImage()) {
            // With slots 0 and 1 in the list and the current one loaded, the new slot gets index
            // 2. An empty current slot is filled in place and nothing is pushed. The push comes
            // before the index change, so a failed allocation leaves the index on an existing
            // slot.
            contexts.push_back(std::make_unique<D2DViewDataContext>(holdsFiles_));
            currentIndex = std::uint32_t(contexts.size() - 1);
            slotAdded = true;
        }
        added = currentContext().OpenImage(filePath, false) && currentSet().HasImage();
    });
    if (added)
        return true;
    // Only the slot made for this call goes; a failed open has already
    // released the share of a slot that was there before.
    if (slotAdded)
        dropAddedSlot(previous);
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_ADD, errorText);
    return false;
}

bool D2DViewData::LoadImage(const fos::wpath_class& filePath)
{
    QString errorText;
    bool loaded = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), filePath.toQString()}, [&] {
        if (currentSet().HasImage()) {
            // The refusal is only text: loaded stays false and the common Append below reports it.
            errorText += LoadStringToWstr(IDS_IMAGE_ALREADY_LOADED);
            return;
        }
        loaded = currentContext().OpenImage(filePath, false);
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return loaded;
}

bool D2DViewData::ReopenImage(const fos::wpath_class& filePath)
{
    QString errorText;
    bool loaded = false;
    // Passing true for reload makes the slot read the file even when its set holds an image. The
    // set is shared by path, so other slots that show this file get the new picture too. If the
    // read fails, the current slot ends up empty.
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), filePath.toQString()},
                     [&] { loaded = currentContext().OpenImage(filePath, true); });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return loaded;
}

bool D2DViewData::LoadImageFromBitmap(const ImgBase32& bitmap)
{
    QString errorText;
    bool loaded = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        if (currentSet().HasImage()) {
            errorText += LoadStringToWstr(IDS_IMAGE_ALREADY_LOADED);
            return;
        }
        // A bitmap has no path, so the slot makes up a registry key for it.
        loaded = currentContext().LoadFromBitmap(bitmap);
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return loaded;
}

bool D2DViewData::LoadImageCopy(const fos::wpath_class& filePath, const fos::wpath_class& copyPath, const bool& addSlot)
{
    if (!existingFile(filePath))
        return false;
    fos::wpath_class copy = copyPath;
    // For "cat.png" the default key is "cat$$$.png" in the same folder. It must differ from the
    // source path, or the slot would attach to the source's own set instead of a separate one.
    if (copy.empty())
        copy = filePath.parent_path() /
               fos::wpath_class(filePath.stem().toQString() + QStringLiteral("$$$") + filePath.extension().str());
    const std::uint32_t previous = currentIndex;
    QString errorText;
    bool loaded = false;
    bool slotAdded = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), filePath.toQString()}, [&] {
        // Without addSlot the current slot is used even when it shows an image; it then lets go of
        // that set if the copy has another path.
        if (addSlot && currentSet().HasImage()) {
            contexts.push_back(std::make_unique<D2DViewDataContext>(holdsFiles_));
            currentIndex = std::uint32_t(contexts.size() - 1);
            slotAdded = true;
        }
        // The source is only read for its copy.
        D2DViewDataContext source(false);
        // If some slot already shows the file, its set is shared and its present picture is
        // copied, not the one on disk. The local slot gives up its share when the lambda ends.
        if (source.OpenImage(filePath, false))
            loaded = currentContext().OpenImageFrom(source.current(), copy) && currentSet().HasImage();
    });
    if (loaded)
        return true;
    if (slotAdded)
        dropAddedSlot(previous);
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return false;
}

bool D2DViewData::RestoreImage(const fos::wpath_class& filePath)
{
    if (!existingFile(filePath))
        return false;
    QString errorText;
    bool restored = false;
    // The set is restored in place: no other path is attached, so the slot keeps its set.
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), filePath.toQString()},
                     [&] { restored = currentSet().RestoreFromFile(filePath); });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_RESTORE, errorText);
    return restored;
}

bool D2DViewData::SaveImage()
{
    QString errorText;
    bool saved = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        if (currentSet().CanSave())
            saved = currentSet().Save();
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE, errorText);
    return saved;
}

bool D2DViewData::SaveImageAs(const fos::wpath_class& filePath)
{
    QString errorText;
    bool saved = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), filePath.toQString()}, [&] {
        D2DViewBitmap& set = currentSet();
        // A target equal to the set's own path is not written here; the call returns false and
        // adds no text.
        if (set.HasImage() && !(filePath == set.path))
            saved = set.SaveAs(filePath);
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE_AS, errorText);
    return saved;
}

bool D2DViewData::ExportCurrentImage(const fos::wpath_class& filePath)
{
    D2DViewBitmap& set = currentSet();
    if (!set.HasImage() || !(set.isLine || set.isPaint))
        return false;
    SaveBitmap(&set.image, filePath, 0, nullptr, nullptr, nullptr, set.FileBound(filePath));
    return true;
}

void D2DViewData::GetImagePaths(std::vector<fos::wpath_class>& paths) const
{
    paths.clear();
    // Slots without a path are left out, so positions here need not match slot indexes: with slot
    // 1 of three empty, slot 2's path lands at position 1.
    for (const auto& context : contexts)
        if (!context->current().path.empty())
            paths.push_back(context->current().path);
}

void D2DViewData::GetImageTitles(QStringList& titles) const
{
    titles.clear();
    // Filtered by title alone, so this list can differ in length from the one GetImagePaths gives.
    for (const auto& context : contexts)
        if (!context->current().title.isEmpty())
            titles.push_back(context->current().title);
}

void D2DViewData::SetComposeSize(const SIMD::Size& size)
{
    assert(isCompose_ && "isCompose_");
    composeSize = size;
}

} // namespace Kestrova
