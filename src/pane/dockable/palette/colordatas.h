// ColorDatas: the application's registry of the colour lists opened from
// files. Windows that show one palette file share one ColorData, handed
// out by exact path with a use count; the last release saves a modified
// list and frees it. ColorDataAccess is one window's handle: the list it
// shows, or an empty list of its own while no file is open.
#pragma once

#include "pane/dockable/palette/colordata.h"

#include <set>

namespace Kestrova {

class ColorDatas {
public:
    ColorDatas() = default;
    virtual ~ColorDatas();
    ColorDatas(const ColorDatas&) = delete;
    ColorDatas& operator=(const ColorDatas&) = delete;

    // The registered list of path with one user more; null when none.
    ColorData* Find(const fos::wpath_class& path, const fos::wpath_class& within = {});
    // within: the cut folder of a cut's palette, which the list's writes
    // stay within (ColorData::within); empty for one outside any cut. A list
    // already registered without one takes it.
    // The list of path, or a new empty one whose file is created; an
    // existing file is loaded instead of overwritten. Null after an error.
    ColorData* OpenOrCreate(const fos::wpath_class& path, const fos::wpath_class& within = {});
    // The list of path, or a new one read from its file; null when the
    // file cannot be read (why is shown, or appended to failure).
    ColorData* Load(const fos::wpath_class& path, QString* failure = nullptr, const fos::wpath_class& within = {});
    // One user less; the last one saves a modified list and frees it.
    void Release(ColorData* list);
    // Frees every list without saving.
    void DeleteAll();
    void SaveAllModified();
    // At exit, for every list whose last edit did not reach its file (a
    // refused write), the question a modified image gets: Yes saves it
    // again, No drops the edit, Cancel keeps the program open. False when
    // the program must stay open (Cancel, or a save that failed again).
    bool SaveModifiedAtExit();
    void AddToRecentFiles(const fos::wpath_class& path);

    std::size_t size() const { return lists_.size(); }

private:
    ColorData* insert(std::unique_ptr<ColorData> list);

    std::set<ColorData*> lists_;
};

class ColorDataAccess {
public:
    // The registry the access takes its lists from (the application's).
    explicit ColorDataAccess(ColorDatas& registry);
    ColorDataAccess();
    virtual ~ColorDataAccess();
    ColorDataAccess(const ColorDataAccess&) = delete;
    ColorDataAccess& operator=(const ColorDataAccess&) = delete;

    // An existing palette file; why it cannot be read is shown, or
    // appended to failure. within as the registry's.
    bool Open(const fos::wpath_class& path, QString* failure = nullptr, const fos::wpath_class& within = {});
    // A palette file that does not exist yet (created).
    bool OpenNew(const fos::wpath_class& path, const fos::wpath_class& within = {});
    void Close();

    bool isOpen() const { return current_ != &own_; }
    ColorData& current() const { return *current_; }

private:
    template <class Take>
    bool openWith(const fos::wpath_class& path, Take take);

    ColorDatas& registry_;
    ColorData own_;
    ColorData* current_ = &own_;
};

} // namespace Kestrova
