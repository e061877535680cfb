/*
 * Keeps one ColorData for each named path and counts its users, so windows on the same palette
 * edit the same object. Find, OpenOrCreate and Load hand a list out, and Release takes it back,
 * saving and deleting it when the last user goes. ColorDataAccess pairs these calls for one
 * window: openWith closes the old list before it takes the next, and Close falls back to the
 * access's own empty list. The registry holds raw pointers that it owns, so a list must leave the
 * set when it is deleted.
 */
#include "pane/dockable/palette/colordatas.h"

#include "main/celvane_app.h"
#include "main/recent_file_lists.h"

#include "common/error/ladder.h"

#include "afx/doc/document.h"
#include "afx/doc/recent_file_list.h"
#include "afx/obj/exception.h"

#include "os/file/file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\pane\\dockable\\palette\\colordatas";

// Creates path when nothing is there, within its bound: true when it was
// made now, false when a file (or anything else, a link too) already had
// the name. Throws on other failures.
bool createExclusively(const fos::wpath_class& path, const fos::wpath_class& within)
{
    const ColorData::WritePlace place = ColorData::WritePlaceOf(path, within);
    // O_CREAT with O_EXCL makes the test and the creation one step, so a file that appears in
    // between is never truncated. The descriptor is closed at once because the content is written
    // later through SaveTo.
    try {
        ::close(OS::openWithin(place.path.native(), place.bound, O_WRONLY | O_CREAT | O_EXCL, 0666));
        return true;
    } catch (const OS::FileError& e) {
        if (e.error() == EEXIST)
            return false;
        AfxThrowFileException(CFileException::OsErrorToException(e.error()), e.error(), path.toQString());
    }
}

} // namespace

ColorDatas::~ColorDatas() { DeleteAll(); }

ColorData* ColorDatas::Find(const fos::wpath_class& path, const fos::wpath_class& within)
{
    // Lists without a path are never shared: each request with an empty path gets a list of its
    // own.
    if (path.empty())
        return nullptr;
    for (ColorData* list : lists_)
        if (list->path == path) {
            if (list->within.empty())
                list->within = within;
            ++list->useCount;
            AddToRecentFiles(path);
            return list;
        }
    return nullptr;
}

ColorData* ColorDatas::insert(std::unique_ptr<ColorData> list)
{
    // Inserted before the release, so that the unique_ptr still frees the list if the insertion
    // throws.
    lists_.insert(list.get());
    return list.release();
}

ColorData* ColorDatas::OpenOrCreate(const fos::wpath_class& path, const fos::wpath_class& within)
{
    ColorData* result = nullptr;
    bool existing = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        if (ColorData* found = Find(path, within)) {
            result = found;
            return;
        }
        if (!path.empty() && !createExclusively(path, within)) {
            // Only noted here; Load runs after this error box has ended, since it opens one of its
            // own.
            existing = true;
            return;
        }
        auto list = std::make_unique<ColorData>();
        list->within = within;
        list->SetPath(path);
        if (!path.empty()) {
            AddToRecentFiles(path);
            // Written, the new list is as its file; a refused write keeps
            // it marked for the next save.
            if (list->SaveTo(path))
                list->modified = false;
        }
        result = insert(std::move(list));
    });
    // A file that appeared since the caller looked is loaded, not replaced.
    return existing ? Load(path, nullptr, within) : result;
}

ColorData* ColorDatas::Load(const fos::wpath_class& path, QString* failure, const fos::wpath_class& within)
{
    ColorData* result = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        if (ColorData* found = Find(path, within)) {
            result = found;
            return;
        }
        auto list = std::make_unique<ColorData>();
        list->within = within;
        list->SetPath(path);
        if (!path.empty()) {
            // A failed read leaves the list out of the registry, and the unique_ptr frees it on
            // return.
            if (!list->Reload(failure)) {
                if (theApp.recentPalettes)
                    RemoveMissingRecentFiles(theApp.recentPalettes);
                return;
            }
            AddToRecentFiles(path);
            list->SaveIfModified();
        }
        result = insert(std::move(list));
    });
    return result;
}

void ColorDatas::Release(ColorData* list)
{
    // The lookup compares addresses without reading the list, so a pointer that is no longer
    // registered is ignored.
    const auto it = lists_.find(list);
    if (it == lists_.end())
        return;
    // The count holds the users beyond the first. With a new list at 0, one Find makes it 1; the
    // first Release then gives 0 and keeps the list, the second gives -1 and frees it.
    if (--list->useCount >= 0)
        return;
    list->SaveIfModified();
    lists_.erase(it);
    delete list;
}

void ColorDatas::DeleteAll()
{
    for (ColorData* list : lists_)
        delete list;
    lists_.clear();
}

void ColorDatas::SaveAllModified()
{
    for (ColorData* list : lists_)
        list->SaveIfModified();
}

bool ColorDatas::SaveModifiedAtExit()
{
    for (ColorData* list : lists_) {
        if (!list->modified || list->path.empty())
            continue;
        switch (AfxAskToSaveChanges(list->path.leaf().str())) {
        case IDYES:
            // The failed save has shown why; the program stays open.
            if (!list->SaveIfModified())
                return false;
            break;
        // Clearing the mark also keeps a later Release from writing the dropped edit.
        case IDNO: list->modified = false; break;
        default: return false;
        }
    }
    return true;
}

void ColorDatas::AddToRecentFiles(const fos::wpath_class& path)
{
    if (!path.empty() && theApp.recentPalettes)
        theApp.recentPalettes->Add(path.toQString());
}

ColorDataAccess::ColorDataAccess(ColorDatas& registry) : registry_(registry) {}

ColorDataAccess::ColorDataAccess() : ColorDataAccess(theApp.colorDatas) {}

ColorDataAccess::~ColorDataAccess() { Close(); }

template <class Take>
bool ColorDataAccess::openWith(const fos::wpath_class& path, Take take)
{
    // Reopening the path already shown takes no second use, which the single Release in Close
    // could not give back.
    if (isOpen() && current_->path == path)
        return true;
    Close();
    ColorData* list = take(path);
    // After a failure the previous list is already released, and current() refers to the empty own
    // list instead of null.
    current_ = list ? list : &own_;
    return list != nullptr;
}

bool ColorDataAccess::Open(const fos::wpath_class& path, QString* failure, const fos::wpath_class& within)
{
    return openWith(path, [&](const fos::wpath_class& p) { return registry_.Load(p, failure, within); });
}

bool ColorDataAccess::OpenNew(const fos::wpath_class& path, const fos::wpath_class& within)
{
    return openWith(path, [&](const fos::wpath_class& p) { return registry_.OpenOrCreate(p, within); });
}

void ColorDataAccess::Close()
{
    // The own list is never passed to the registry, so Close may be called repeatedly.
    if (isOpen())
        registry_.Release(current_);
    current_ = &own_;
}

} // namespace Kestrova
