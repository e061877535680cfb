// The rules of the options sheet's pages that need no window: the items of
// the priority and thread-count lists, the item a stored index shows, the
// edit page's "nothing changed" test, and where a player browse starts.
#pragma once

#include "common/fos/wpath.h"

#include <QString>
#include <QStringList>

namespace Kestrova::Property {

// The six thread levels (MainSection::niceForThreadPriority) and the five
// process levels (niceForProcessPriority), each named with its niceness;
// the default item carries "[*既定値]".
QStringList ThreadPriorityItems(int defaultIndex);
QStringList ProcessPriorityItems(int defaultIndex);
// "1" to processorCount (at least "1"): the index is the count minus 1.
QStringList ThreadCountItems(int processorCount);
// The item a stored index shows: the index inside 0..count-1, else the
// default item.
int ShownIndex(int stored, int count, int defaultIndex);

// What the edit page stores: the undo step count, memory (true) or files,
// the folder of the files and the time sheet layout.
struct UndoChoice {
    int count = 0;
    bool inMemory = true;
    fos::wpath_class folder;
    int layout = 0;
    // Equal, the folders compared ignoring letter case.
    bool sameAs(const UndoChoice& other) const;
};

// Where the file dialog of a player program starts: the folder of the
// current path, or the system's program folder when the path has none.
fos::wpath_class PlayerBrowseFolder(const fos::wpath_class& current);
inline constexpr const char16_t* programFolder = u"/usr/bin";

} // namespace Kestrova::Property
