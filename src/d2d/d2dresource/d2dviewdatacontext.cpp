/*
 * Ties image slots to the shared image sets and keeps the sets' share counts. An open checks its
 * input, attaches the slot to a registered or new set, fills that set if it has no image or a
 * reload is asked, and releases it again when filling fails. The static calls work on the registry
 * directly and attach no slot. Attach and release must stay balanced, because the share count
 * alone decides when a set is deleted.
 */
#include "d2d/d2dresource/d2dviewdatacontext.h"

#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"

#include "resource_ids.h"
#include <random>

namespace Kestrova {

// Holds plain pointers, so an entry has to go together with its set; a later find would otherwise
// return a deleted one.
std::map<fos::wpath_class, D2DViewBitmap*> viewBitmapRegistry;

namespace {

constexpr const char* sourceName = "src\\d2d\\d2dresource\\d2dviewdatacontext";
constexpr unsigned idAttach = 6883;

ErrorSite siteAt(int line) { return {sourceName, line, QString(), QString()}; }

// An empty path or a missing file: the message goes out under 6832.
bool refusedPath(const fos::wpath_class& filePath)
{
    if (filePath.empty()) {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, LoadStringToWstr(IDS_IMAGE_PATH_NOT_SET));
        return true;
    }
    // A name no file system takes is not "missing": say what is wrong.
    if (File::hasNameTooLong(filePath)) {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD,
                         LoadStringToWstr(ErrorText::fileNameTooLong) + QLatin1Char('\n') + filePath.toQString());
        return true;
    }
    if (!fos::exists(fos::status(filePath))) {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD,
                         LoadStringToWstr(IDS_IMAGE_FILE_MISSING) + QLatin1Char('\n') + filePath.toQString());
        return true;
    }
    return false;
}

} // namespace

// currentSet points into this same object while no file is attached, so it is never null and
// current() needs no test. That address is also why a slot must not be copied.
D2DViewDataContext::D2DViewDataContext(bool holdsFile)
    : emptySet(fos::wpath_class()), currentSet(&emptySet), holdsFile(holdsFile)
{
}

// This is what lets a view data drop a slot simply by destroying it.
D2DViewDataContext::~D2DViewDataContext() { ReleaseImageSet(); }

bool D2DViewDataContext::AttachImageSet(const fos::wpath_class& filePath)
{
    if (currentSet != &emptySet) {
        // Attaching the same path again takes no second share. For another path the old set goes
        // first, so a failed attach leaves the slot empty, not on its former image.
        if (currentSet->path == filePath)
            return true;
        ReleaseImageSet();
    }
    if (const auto found = viewBitmapRegistry.find(filePath); found != viewBitmapRegistry.end()) {
        currentSet = found->second;
        // Only slots after the first are counted. With two slots on one file the count is 1: the
        // first release makes it 0 and keeps the set, the second makes it -1 and deletes it.
        ++currentSet->shareCount;
        currentSet->AddSlot(holdsFile);
        return true;
    }
    QString errorText;
    const bool ok = RunInErrorLadder(errorText, siteAt(__LINE__), [&] {
        // Stored in currentSet before it is registered, so that the failure branch can reach it.
        // If the constructor throws, currentSet still points to emptySet and there is nothing to
        // delete.
        currentSet = new D2DViewBitmap(filePath);
        viewBitmapRegistry.emplace(filePath, currentSet);
        currentSet->AddSlot(holdsFile);
    });
    if (!ok) {
        if (currentSet != &emptySet) {
            // The failure may have come before or after the registration, so the entry is erased
            // only if it is there and points to this set.
            if (const auto found = viewBitmapRegistry.find(filePath);
                found != viewBitmapRegistry.end() && found->second == currentSet)
                viewBitmapRegistry.erase(found);
            delete currentSet;
            currentSet = &emptySet;
        }
        theErrDlg.Append(idAttach, errorText);
    }
    return ok;
}

void D2DViewDataContext::ReleaseImageSet()
{
    if (currentSet == &emptySet)
        return;
    // Must come before the count, since the set may be deleted below. holdsFile is const, so this
    // call matches the AddSlot made on attaching.
    currentSet->DropSlot(holdsFile);
    for (auto it = viewBitmapRegistry.begin(); it != viewBitmapRegistry.end(); ++it) {
        // Searched by pointer, not by path, which finds the entry whatever path the set carries
        // now.
        if (it->second != currentSet)
            continue;
        if (--currentSet->shareCount < 0) {
            viewBitmapRegistry.erase(it);
            delete currentSet;
        }
        // Needed after an erase as well: the iterator is no longer valid then.
        break;
    }
    currentSet = &emptySet;
}

bool D2DViewDataContext::OpenImage(const fos::wpath_class& filePath, const bool& reload)
{
    if (refusedPath(filePath))
        return false;
    QString errorText;
    bool opened = false;
    RunInErrorLadder(errorText, siteAt(__LINE__), [&] {
        // A failed attach has already sent its own message, so nothing is added here.
        if (!AttachImageSet(filePath))
            return;
        if (!reload && currentSet->HasImage()) {
            opened = true;
            return;
        }
        // On failure only this slot lets go; other slots that share the set stay attached to it.
        if (currentSet->LoadFile())
            opened = true;
        else
            ReleaseImageSet();
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return opened;
}

bool D2DViewDataContext::OpenImageFrom(const D2DViewBitmap& source, const fos::wpath_class& filePath)
{
    // Unlike in OpenImage the file need not exist: the path serves as the key, and the picture
    // comes from source.
    if (filePath.empty()) {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, LoadStringToWstr(IDS_IMAGE_PATH_NOT_SET));
        return false;
    }
    if (!source.HasImage()) {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, LoadStringToWstr(IDS_NO_IMAGE_DATA));
        return false;
    }
    QString errorText;
    bool opened = false;
    RunInErrorLadder(errorText, siteAt(__LINE__), [&] {
        if (!AttachImageSet(filePath))
            return;
        // A second request for the same key shows the set as it is and copies nothing from source.
        if (currentSet->HasImage()) {
            opened = true;
            return;
        }
        if (currentSet->TakeOverImage(source))
            opened = true;
        else
            ReleaseImageSet();
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return opened;
}

bool D2DViewDataContext::LoadFromBitmap(const ImgBase32& bitmap)
{
    QString errorText;
    bool loaded = false;
    RunInErrorLadder(errorText, siteAt(__LINE__), [&] {
        // Static, so it is seeded once and later calls continue the same sequence.
        static std::minstd_rand draw(std::random_device{}());
        fos::wpath_class key;
        // A draw of 48271 gives the key "C:\48271.png". A key in use is drawn again, because
        // attaching to it would share that set instead of making a new one.
        do {
            key = fos::wpath_class(QStringLiteral("C:\\%1.png").arg(draw()));
        } while (viewBitmapRegistry.count(key) != 0);
        if (!AttachImageSet(key))
            return;
        if (currentSet->LoadFromImage(bitmap))
            loaded = true;
        else
            ReleaseImageSet();
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    return loaded;
}

bool D2DViewDataContext::GetOpenImageSize(const fos::wpath_class& filePath, SIMD::Size& size)
{
    const auto found = viewBitmapRegistry.find(filePath);
    // Nothing is loaded to answer: a file that no slot has open gives false and leaves size
    // untouched.
    if (found == viewBitmapRegistry.end() || !found->second->HasImage())
        return false;
    const SIMD::Rect rect = found->second->image.image.source().rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    size = SIMD::Size(rect.width(), rect.height());
    return true;
}

void D2DViewDataContext::ReloadImages(const std::set<fos::wpath_class>& paths)
{
    for (const fos::wpath_class& filePath : paths) {
        // Sets are reloaded in place, so the slots' pointers to them stay valid. Paths that no
        // slot shows are skipped.
        const auto found = viewBitmapRegistry.find(filePath);
        if (found == viewBitmapRegistry.end())
            continue;
        // A failed reload reports itself; the first active view re-creates
        // its tool after a successful one.
        found->second->LoadFile();
    }
}

void D2DViewDataContext::ReloadImage(const fos::wpath_class& filePath)
{
    if (filePath.empty())
        return;
    ReloadImages({filePath});
}

} // namespace Kestrova
