/*
 * Keeps the contents of one import cell, a list of drawing entries and a list of parent items, and
 * saves them to and restores them from prefixed settings keys. Drawing numbers and letters are not
 * stored: they follow from an entry's position and its letter flag, so inserting or removing
 * entries changes them. Entries link to items of other cells by position, and the caller must
 * shift or renumber those links after changing a list. Sources name their codec vendor by index
 * into one shared, locked table, which has to be saved and loaded along with the cells.
 */
#include "dialog/import/data/import_cell.h"

#include "dialog/import/importoption/import_text.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/property/property_io.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "common/wic/wic.h"

#include <QStringList>

#include "resource_ids.h"
#include <algorithm>
#include <mutex>
#include <unistd.h>

namespace Kestrova {

namespace {

constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_cells";

ErrorSite site(int line, const QString& detail = QString()) { return {kSource, line, QString(), detail}; }

// Takes just the first UTF-16 unit of the setting; an empty setting gives the fallback.
char16_t suffixSetting(const QString& text, char16_t fallback) { return text.isEmpty() ? fallback : text[0].unicode(); }

// A set after count items were inserted at position.
void shiftSet(std::set<std::int32_t>& values, std::int32_t position, std::int32_t count)
{
    // The item that stood at position moves too. With position 2 and count 2, {1, 2, 3} becomes
    // {1, 4, 5}.
    std::set<std::int32_t> out;
    for (const std::int32_t v : values)
        out.insert(v < position ? v : v + count);
    values = std::move(out);
}

// A set after the items at removed (ascending, distinct) went.
void renumberSet(std::set<std::int32_t>& values, const std::vector<std::int32_t>& removed)
{
    if (removed.empty())
        return;
    // Sorted and made distinct here because the binary search and the count taken from it below
    // depend on it, whatever order the caller passes.
    std::vector<std::int32_t> sorted = removed;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::set<std::int32_t> out;
    for (const std::int32_t v : values) {
        // The distance to below is the number of removed positions smaller than v, which is how
        // far v moves down. With 1 and 3 removed, 2 becomes 1, 3 is dropped and 4 becomes 2.
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), v);
        if (below != sorted.end() && *below == v)
            continue;
        out.insert(v - std::int32_t(below - sorted.begin()));
    }
    values = std::move(out);
}

// Takes one index out of the set under key, and the key itself once its set is empty. An unknown
// key or index changes nothing.
void removeLink(ImportLinkMap& map, std::int32_t key, std::int32_t index)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->second.erase(index))
        return;
    if (it->second.empty())
        map.erase(it);
}

// Forgets the links to cell key and moves the keys of later cells down by one, as the cell
// positions do when that cell goes. Dropping 2 from keys 1, 2, 4 leaves 1 and 3. The map is
// rebuilt because keys of a std::map cannot be changed in place.
void dropKey(ImportLinkMap& map, std::int32_t key)
{
    ImportLinkMap out;
    for (auto& [k, values] : map) {
        if (k < key)
            out.emplace(k, std::move(values));
        else if (k > key)
            out.emplace(k - 1, std::move(values));
    }
    map = std::move(out);
}

// Position i of counts holds the number of items in cell i. Keys that name no cell go, and so do
// values outside 0 to n - 1 in the remaining sets.
void dropDangling(ImportLinkMap& map, const std::vector<std::int32_t>& counts)
{
    for (auto it = map.begin(); it != map.end();) {
        if (it->first < 0 || std::size_t(it->first) >= counts.size()) {
            // Erasing yields the next iterator, so the loop must not advance again.
            it = map.erase(it);
            continue;
        }
        const std::int32_t n = counts[std::size_t(it->first)];
        std::erase_if(it->second, [n](std::int32_t v) { return v < 0 || v >= n; });
        ++it;
    }
}

// Removes the items at indexes of a list, largest first, collecting the
// sources that have a path.
template <class T, class Source>
void removeAt(std::vector<T>& list, std::vector<ImportFileRef>& removedFiles, const std::vector<std::int32_t>& indexes,
              Source source)
{
    // A repeated index would erase the neighbour that slid into its place, hence the distinct
    // copy. Going from the largest down keeps the smaller positions valid: {1, 3, 1} erases 3,
    // then 1.
    std::vector<std::int32_t> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const std::int32_t i = *it;
        if (i < 0 || std::size_t(i) >= list.size())
            continue;
        // The reference points into the list, so the source has to be copied out before the erase.
        const ImportFileRef& ref = source(list[std::size_t(i)]);
        if (!ref.path.empty())
            removedFiles.push_back(ref);
        list.erase(list.begin() + i);
    }
}

// Inserts as many copies of item as the limit leaves room for and returns that number. With a
// limit of 10, a size of 8 and a count of 5, two go in. A position past the end appends; a
// negative position or a count below 1 inserts nothing.
template <class T>
std::int32_t insertAt(std::vector<T>& list, std::int32_t position, std::int32_t count, std::int32_t limit,
                      const T& item)
{
    if (position < 0 || count < 1)
        return 0;
    const std::int32_t size = std::int32_t(list.size());
    const std::int32_t n = std::min(count, limit - size);
    if (n < 1)
        return 0;
    const auto at = position < size ? list.begin() + position : list.end();
    list.insert(at, std::size_t(n), item);
    return n;
}

// Filling the list exactly to the limit is allowed. The sum is taken in 64 bits so that a large
// count cannot overflow, and message is written only when there is no room.
bool roomMessage(const QString& name, std::int32_t have, std::int32_t count, std::int32_t limit, QString& message)
{
    if (std::int64_t(have) + count <= limit)
        return true;
    message = FormatString(LoadStringToWstr(IDS_CEL_COUNT_ADD),
                           {name, QString::number(have), QString::number(count), QString::number(limit)});
    return false;
}

// Asks only for read permission, without decoding, so a path that passes may still fail to open as
// an image.
bool readable(const fos::wpath_class& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

// True when the file opens as an image; the decoder's error text otherwise.
bool opensAsImage(const fos::wpath_class& path, QString& error)
{
    WIC::Data data;
    return WIC::GetFileInfo(data, path, error);
}

// Replaces the leading prefix old of text by new when old ends at a
// component boundary of text.
bool replaceLeadingFolder(QString& text, const QString& from, const QString& to)
{
    // An empty from would match every text, so it is turned away first.
    if (from.isEmpty() || to.isEmpty() || !text.startsWith(from))
        return false;
    // Without the boundary test, a move of "/a/cut1" would also rewrite "/a/cut10/x.png".
    if (text.size() != from.size() && !from.endsWith(u'/') && text[from.size()] != u'/')
        return false;
    text = to + text.mid(from.size());
    return true;
}

// The folder move that turned the file at found into moved: the leading
// folders where the two differ, after their equal trailing components.
void learnMove(std::map<fos::wpath_class, fos::wpath_class>& folderMap, const fos::wpath_class& missing,
               const fos::wpath_class& found)
{
    // Equal folders are stripped from the end until the two paths differ. From "/p/old/c1/x.png"
    // found at "/q/new/c1/x.png", c1 is stripped and "/p/old" to "/q/new" is learned, which then
    // serves the other folders below "/p/old" as well. If no difference turns up before one path
    // runs out, nothing is learned.
    QStringList from = missing.parent_path().toQString().split(u'/');
    QStringList to = found.parent_path().toQString().split(u'/');
    while (!from.isEmpty() && !to.isEmpty()) {
        if (from.back() != to.back()) {
            // An existing move for the same folder stays, since emplace does not overwrite.
            folderMap.emplace(fos::wpath_class(from.join(u'/')), fos::wpath_class(to.join(u'/')));
            return;
        }
        from.pop_back();
        to.pop_back();
    }
}

// Guards the table returned by vendorTable; take it before calling that function and hold it while
// using the reference.
std::mutex vendorLock;
std::vector<QUuid>& vendorTable()
{
    static std::vector<QUuid> table;
    return table;
}

// Filled on first use; empty means not loaded yet.
QString parentAlphabet;

} // namespace

// ------------------------------------------------------------ ImportFileRef

void ImportFileRef::WriteKeys(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix) const
{
    // The number under ".guid" is an index into the vendor table, not an identifier, so it has
    // meaning only together with the table that WriteVendorTable saves.
    io.write(store, prefix + QStringLiteral(".path"), path);
    io.write(store, prefix + QStringLiteral(".guid"), vendor);
}

void ImportFileRef::ReadKeys(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix)
{
    // The present value is handed over as the default, so a missing key leaves the field as it
    // was.
    const fos::wpath_class oldPath = path;
    io.read(store, prefix + QStringLiteral(".path"), path, oldPath);
    const std::int32_t oldVendor = vendor;
    io.read(store, prefix + QStringLiteral(".guid"), vendor, oldVendor);
}

// ---------------------------------------------------------- ImportCellEntry

void ImportCellEntry::RemoveCellLink(std::int32_t cell, std::int32_t index) { removeLink(cellLinks, cell, index); }
void ImportCellEntry::RemoveParentLink(std::int32_t cell, std::int32_t index) { removeLink(parentLinks, cell, index); }

void ImportCellEntry::ShiftCellLinks(std::int32_t cell, std::int32_t position, std::int32_t count)
{
    // Uses find rather than operator[], so that a cell without links does not gain an empty set.
    if (const auto it = cellLinks.find(cell); it != cellLinks.end())
        shiftSet(it->second, position, count);
}

void ImportCellEntry::ShiftParentLinks(std::int32_t cell, std::int32_t position, std::int32_t count)
{
    if (const auto it = parentLinks.find(cell); it != parentLinks.end())
        shiftSet(it->second, position, count);
}

void ImportCellEntry::RenumberCellLinks(std::int32_t cell, const std::vector<std::int32_t>& removedIndexes)
{
    if (const auto it = cellLinks.find(cell); it != cellLinks.end())
        renumberSet(it->second, removedIndexes);
}

void ImportCellEntry::RenumberParentLinks(std::int32_t cell, const std::vector<std::int32_t>& removedIndexes)
{
    if (const auto it = parentLinks.find(cell); it != parentLinks.end())
        renumberSet(it->second, removedIndexes);
}

void ImportCellEntry::DropCellIndex(std::int32_t cell) { dropKey(cellLinks, cell); }
void ImportCellEntry::DropParentIndex(std::int32_t cell) { dropKey(parentLinks, cell); }

void ImportCellEntry::DropDanglingLinks(const std::vector<std::int32_t>& entryCounts,
                                        const std::vector<std::int32_t>& parentCounts)
{
    // Links to entries are checked against the entry counts and links to parent items against the
    // parent counts; both vectors are indexed by cell position.
    dropDangling(cellLinks, entryCounts);
    dropDangling(parentLinks, parentCounts);
}

void ImportCellEntry::WriteKeys(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix) const
{
    source.WriteKeys(io, store, prefix);
    io.write(store, prefix + QStringLiteral(".update"), flags);
    WriteLinkMap(io, store, prefix + QStringLiteral(".cell_list"), cellLinks);
    WriteLinkMap(io, store, prefix + QStringLiteral(".parent_list"), parentLinks);
}

void ImportCellEntry::ReadKeys(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix)
{
    source.ReadKeys(io, store, prefix);
    const std::uint32_t oldFlags = flags;
    io.read(store, prefix + QStringLiteral(".update"), flags, oldFlags);
    ReadLinkMap(io, store, cellLinks, prefix + QStringLiteral(".cell_list"));
    ReadLinkMap(io, store, parentLinks, prefix + QStringLiteral(".parent_list"));
    // Links imply the composite flag, even if the stored flags lack it. The flag is only added
    // here: one read from the file stays when there are no links.
    if (hasLinks())
        flags |= ImportFlagComposite;
}

// --------------------------------------------------------------- ImportCell

ImportCell::ImportCell(const QString& cellName, const ImportSwitches& switches)
    : owner(&switches), name(CleanCellName(cellName))
{
}

// Reads the switches at the time of the call, so a later change of withLineImages affects new
// entries but not existing ones. The cell keeps only a pointer to the switches, which must
// therefore outlive it.
ImportCellEntry ImportCell::emptyEntry() const
{
    return ImportCellEntry(ImportFlagPaint | (owner->withLineImages ? ImportFlagLine : 0u));
}

// Returns how many entries went in, which can be fewer than count; n is still 0 if the insertion
// fails. Links are not touched here, so the caller has to run ShiftCellLinks on the cells with the
// number returned, not the number asked for.
std::int32_t ImportCell::InsertEntries(std::int32_t position, std::int32_t count)
{
    std::int32_t n = 0;
    RunInErrorLadderBox(site(__LINE__), [&] { n = insertAt(entries, position, count, key_CellNoMax, emptyEntry()); });
    return n;
}

std::int32_t ImportCell::InsertParents(std::int32_t position, std::int32_t count)
{
    std::int32_t n = 0;
    RunInErrorLadderBox(site(__LINE__),
                        [&] { n = insertAt(parents, position, count, importParentLimit, ImportFileRef{}); });
    return n;
}

bool ImportCell::CanAddEntries(std::int32_t count) const
{
    // Both sides are widened to 64 bits so that the sum cannot overflow.
    return std::int64_t(key_CellNoMax) >= std::int64_t(count) + std::int64_t(entries.size());
}

bool ImportCell::CanAddParents(std::int32_t count) const
{
    return std::int64_t(importParentLimit) >= std::int64_t(count) + std::int64_t(parents.size());
}

bool ImportCell::CheckEntryRoom(std::int32_t count, QString& message) const
{
    // Stays false if building the message fails, so an error counts as no room.
    bool ok = false;
    RunInErrorLadderBox(site(__LINE__),
                        [&] { ok = roomMessage(name, std::int32_t(entries.size()), count, key_CellNoMax, message); });
    return ok;
}

bool ImportCell::CheckParentRoom(std::int32_t count, QString& message) const
{
    bool ok = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        ok = roomMessage(name, std::int32_t(parents.size()), count, importParentLimit, message);
    });
    return ok;
}

// Looks up a drawing by a number counted from 0, unlike DrawingNumber, which counts from 1. With
// entries plain, letter, letter, plain and first suffix "a", number 0 with "b" gives index 2, and
// number 1 without a letter gives index 3. On a miss, index is a position reached in the list and
// may equal its size, so check the result before using it as an element.
bool ImportCell::FindNumberedEntry(std::int32_t& index, std::int32_t& reachedNumber, char16_t& reachedLetter,
                                   std::int32_t number, char16_t letter) const
{
    index = 0;
    reachedNumber = 0;
    reachedLetter = 0;
    const std::int32_t size = std::int32_t(entries.size());
    if (size == 0)
        return false;
    const auto letterAt = [&](std::int32_t i) { return (entries[std::size_t(i)].flags & ImportFlagLetter) != 0; };
    for (std::int32_t i = 0; i < size; ++i) {
        // Entry 0 has number 0 even if it carries the letter flag; after it, only an entry without
        // the flag starts a new number.
        if (i > 0 && !letterAt(i))
            ++reachedNumber;
        if (reachedNumber != number)
            continue;
        index = i;
        // This is false only when the list itself starts with a letter entry, as later numbers
        // begin at an entry without the flag.
        if (letter == 0)
            return !letterAt(i);
        if (!letterAt(index))
            ++index;
        // Letters are counted along the run, beginning with the first suffix letter, because
        // entries store only the flag.
        reachedLetter = FirstSuffixLetter();
        while (index < size && letterAt(index)) {
            if (reachedLetter == letter)
                return true;
            ++index;
            ++reachedLetter;
        }
        // The run ended before the wanted letter; index is now the position just after the run.
        return false;
    }
    index = size;
    reachedNumber += letterAt(size - 1) ? 1 : 0;
    reachedLetter = 0;
    return false;
}

bool ImportCell::HasNumberedEntry(std::int32_t& index, std::int32_t number, char16_t letter) const
{
    // A letter outside the configured range is refused before the search, and index is then left
    // unchanged.
    if (letter != 0 && (letter < FirstSuffixLetter() || letter > LastSuffixLetter()))
        return false;
    bool found = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        std::int32_t reachedNumber = 0;
        char16_t reachedLetter = 0;
        found = FindNumberedEntry(index, reachedNumber, reachedLetter, number, letter);
    });
    return found;
}

// Clears the letter flag of entries beyond the last suffix letter. With "a" to "z" the span is 25,
// so 26 letters in a row keep the flag and the 27th becomes a drawing with its own number. The run
// is not restarted there, so the letters that follow it directly lose the flag too.
void ImportCell::LimitSuffixRuns()
{
    const int span = int(LastSuffixLetter()) - int(FirstSuffixLetter());
    int run = -1; // position inside the current run
    for (ImportCellEntry& e : entries) {
        if (!(e.flags & ImportFlagLetter)) {
            run = -1;
            continue;
        }
        if (++run > span)
            e.flags &= ~std::uint32_t(ImportFlagLetter);
    }
}

// Adjusts what this cell's entries link to, not its own list. After an insertion into one cell it
// is needed on each cell whose entries may link there.
void ImportCell::ShiftCellLinks(std::int32_t cell, std::int32_t position, std::int32_t count)
{
    for (ImportCellEntry& e : entries)
        e.ShiftCellLinks(cell, position, count);
}

// Counts the entries without the letter flag after entry 0, which is number 1 whatever its flag.
// Plain, letter, plain give 1, 1, 2. An index past the end throws through at(), and the cost grows
// with the index.
std::int32_t ImportCell::DrawingNumber(std::int32_t index) const
{
    std::int32_t n = 1;
    for (std::int32_t k = 1; k <= index; ++k)
        if (!(entries.at(std::size_t(k)).flags & ImportFlagLetter))
            ++n;
    return n;
}

char16_t ImportCell::DrawingLetter(std::int32_t index) const
{
    if (!(entries.at(std::size_t(index)).flags & ImportFlagLetter))
        return 0;
    // Walks back to the first letter entry of the run; the distance to it picks the letter, so the
    // third in a row gets "c" when the first suffix is "a".
    std::int32_t start = index;
    while (start > 0 && (entries[std::size_t(start - 1)].flags & ImportFlagLetter))
        --start;
    return char16_t(FirstSuffixLetter() + (index - start));
}

// Appends the sources that have a path to removedFiles, highest index first. Links to the removed
// entries stay as they are until the caller renumbers them with the same indexes.
void ImportCell::RemoveEntries(std::vector<ImportFileRef>& removedFiles, const std::vector<std::int32_t>& indexes)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        removeAt(entries, removedFiles, indexes,
                 [](const ImportCellEntry& e) -> const ImportFileRef& { return e.source; });
    });
}

void ImportCell::RemoveParents(std::vector<ImportFileRef>& removedFiles, const std::vector<std::int32_t>& indexes)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        removeAt(parents, removedFiles, indexes, [](const ImportFileRef& r) -> const ImportFileRef& { return r; });
    });
}

// Makes sure that the sources of the parent items, then of the entries, can be opened, asking the
// user where needed. The folder map is shared by all lookups, so one answer can settle the
// following files. The first source left unresolved ends the run with false; paths already
// replaced before it stay replaced.
bool ImportCell::RelinkSourceFiles(std::map<fos::wpath_class, fos::wpath_class>& folderMap, CWnd* parent)
{
    bool ok = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        for (ImportFileRef& p : parents) {
            // Works on a copy because the search may change the path even when it fails; the
            // stored one is replaced only on success.
            fos::wpath_class path = p.path;
            if (!LocateSourceFile(path, folderMap, parent))
                return;
            p.path = path;
        }
        for (ImportCellEntry& e : entries) {
            fos::wpath_class path = e.source.path;
            if (!LocateSourceFile(path, folderMap, parent))
                return;
            e.source.path = path;
            // Looks the vendor up and enters it again to normalise the index: one outside the
            // table, or one that names a null vendor, becomes -1.
            e.source.vendor = ImportCodecVendors::Enter(ImportCodecVendors::At(e.source.vendor));
        }
        ok = true;
    });
    return ok;
}

// Tries the path itself, then the folder moves learned so far, and finally asks for a folder until
// the file there opens or the user cancels. Only a cancelled dialog or an error gives false.
bool ImportCell::LocateSourceFile(fos::wpath_class& path, std::map<fos::wpath_class, fos::wpath_class>& folderMap,
                                  CWnd* parent)
{
    bool found = false;
    RunInErrorLadderBox(site(__LINE__, path.toQString()), [&] {
        QString error;
        // An empty path counts as found: an item without a drawing needs no file.
        if (path.empty() || opensAsImage(path, error)) {
            found = true;
            return;
        }
        QString text = path.toQString();
        for (const auto& [from, to] : folderMap) {
            if (!replaceLeadingFolder(text, from.toQString(), to.toQString()) || !readable(text))
                continue;
            path = fos::wpath_class(text);
            error.clear();
            if (opensAsImage(path, error)) {
                found = true;
                return;
            }
            // The file is there but does not decode; the user is told and the remaining moves are
            // still tried.
            ShowMessageBox(error, MB_OK);
        }
        const fos::wpath_class missing(text);
        ShowMessageBox(text + QStringLiteral("\n") + LoadStringToWstr(IDS_BINARIZED_SCANS_NOT_FOUND), MB_OK);
        const QString name = missing.leaf();
        for (;;) {
            fos::wpath_class folder = Property::theProp.importFileDialog.folder.get();
            if (!Dialog::openFolder(folder, Property::theProp.importFileDialog,
                                    to_CString1(IDS_CHOOSE_MOVE_DESTINATION, text), parent))
                return;
            // Remembered before the folder is checked, so the next dialog opens there even if the
            // file turns out to be missing.
            Property::theProp.importFileDialog.folder.set(folder);
            if (name.isEmpty())
                continue;
            const fos::wpath_class candidate = folder / fos::wpath_class(name);
            if (!readable(candidate)) {
                ShowMessageBox(to_CString2(IDS_FOLDER_LACKS_FILES, folder.toQString(), name), MB_OK);
                continue;
            }
            error.clear();
            if (!opensAsImage(candidate, error)) {
                ShowMessageBox(error, MB_OK);
                continue;
            }
            // Learned only after the candidate has opened as an image, so a wrongly chosen folder
            // cannot redirect later files.
            learnMove(folderMap, missing, candidate);
            path = candidate;
            found = true;
            return;
        }
    });
    return found;
}

// Writes each list as a count under ".cell" or ".parent" and its items under the same key with the
// index appended, such as ".cell0.path". An empty list writes nothing, which ReadKeys takes as a
// count of 0.
void ImportCell::WriteKeys(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix) const
{
    if (!entries.empty()) {
        io.write(store, prefix + QStringLiteral(".cell"), std::uint32_t(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].WriteKeys(io, store, prefix + QStringLiteral(".cell") + QString::number(i));
    }
    if (!parents.empty()) {
        io.write(store, prefix + QStringLiteral(".parent"), std::uint32_t(parents.size()));
        for (std::size_t j = 0; j < parents.size(); ++j)
            parents[j].WriteKeys(io, store, prefix + QStringLiteral(".parent") + QString::number(j));
    }
}

void ImportCell::ReadKeys(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix)
{
    // A count is no more than the limit and the keys there are: a damaged
    // file must not make the reader allocate for billions of entries.
    const std::uint32_t keys = std::uint32_t(std::min<std::size_t>(io.keyCount(store), UINT32_MAX));
    entries.clear();
    std::uint32_t n = 0;
    io.read(store, prefix + QStringLiteral(".cell"), n, 0);
    n = std::min({n, std::uint32_t(key_CellNoMax), keys});
    // Entries start out as new ones because their ReadKeys keeps the present value for a missing
    // key; an entry without ".update" thus gets the default flags.
    entries.assign(n, emptyEntry());
    for (std::uint32_t i = 0; i < n; ++i)
        entries[i].ReadKeys(io, store, prefix + QStringLiteral(".cell") + QString::number(i));
    parents.clear();
    std::uint32_t m = 0;
    io.read(store, prefix + QStringLiteral(".parent"), m, 0);
    m = std::min({m, std::uint32_t(importParentLimit), keys});
    parents.assign(m, ImportFileRef{});
    for (std::uint32_t j = 0; j < m; ++j)
        parents[j].ReadKeys(io, store, prefix + QStringLiteral(".parent") + QString::number(j));
}

// ---------------------------------------------------------------- free parts

QString CleanCellName(const QString& name)
{
    // A device name gives an empty result, as does a name with nothing left after the cleaning, so
    // callers must expect an empty string.
    if (File::chkDeviceName(name))
        return QString();
    const QString& invalid = Property::theProp.mainSection.cellNameInvalidChars.get();
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (!invalid.contains(c))
            out.append(c);
    // A leading dot would hide the folder or name "." and "..".
    qsizetype lead = 0;
    // Runs after the invalid characters are gone, since removing one can bring a dot to the front:
    // with "*" invalid, "*.A" becomes ".A" and then "A".
    while (lead < out.size() && (out[lead] == u'.' || out[lead] == u' '))
        ++lead;
    return out.mid(lead);
}

char16_t FirstSuffixLetter() { return suffixSetting(Property::theProp.mainSection.fileNameFirstSuffix.get(), u'a'); }
char16_t LastSuffixLetter() { return suffixSetting(Property::theProp.mainSection.fileNameLastSuffix.get(), u'z'); }

void LoadParentAlphabet()
{
    // Cut to the parent item limit and loaded once; later calls find it filled and return.
    if (parentAlphabet.isEmpty())
        parentAlphabet = LoadStringToWstr(IDS_IROHA_KANA).left(importParentLimit);
}

const QString& ParentAlphabet()
{
    LoadParentAlphabet();
    return parentAlphabet;
}

// Returns the index of a vendor, adding it if it is new; a null vendor gives -1 and is not stored.
// The lock spans both search and insertion, so two threads cannot add the same vendor twice.
// Entries are only appended here, so indexes handed out earlier keep their meaning.
std::int32_t ImportCodecVendors::Enter(const QUuid& vendor)
{
    if (vendor.isNull())
        return -1;
    std::lock_guard guard(vendorLock);
    std::vector<QUuid>& table = vendorTable();
    const auto it = std::find(table.begin(), table.end(), vendor);
    if (it != table.end())
        return std::int32_t(it - table.begin());
    table.push_back(vendor);
    return std::int32_t(table.size() - 1);
}

// An index outside the table, including the -1 from Enter, gives a null vendor.
QUuid ImportCodecVendors::At(std::int32_t index)
{
    std::lock_guard guard(vendorLock);
    const std::vector<QUuid>& table = vendorTable();
    return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : QUuid();
}

// Returns a copy, so the caller can walk it without holding the lock.
std::vector<QUuid> ImportCodecVendors::Table()
{
    std::lock_guard guard(vendorLock);
    return vendorTable();
}

// Indexes handed out before this call refer to the old table and may now name other vendors.
void ImportCodecVendors::Replace(std::vector<QUuid> table)
{
    std::lock_guard guard(vendorLock);
    vendorTable() = std::move(table);
}

void WriteVendorTable(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix)
{
    const QString key = prefix + QStringLiteral(".guids");
    const std::vector<QUuid> table = ImportCodecVendors::Table();
    // Written in table order, as the position is the index that the sources have saved.
    for (std::size_t i = 0; i < table.size(); ++i)
        io.write(store, key + Property::IO::s_dot + QString::number(i), table[i]);
    io.write(store, key + Property::IO::s_size, std::uint32_t(table.size()));
}

void ReadVendorTable(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix)
{
    const QString key = prefix + QStringLiteral(".guids");
    std::uint32_t g = 0;
    io.read(store, key + Property::IO::s_size, g, 0);
    // Limited by the number of keys present, so a damaged count cannot cause a huge allocation.
    g = std::uint32_t(std::min<std::size_t>(g, io.keyCount(store)));
    // Without a stored table the current one is kept.
    if (g == 0)
        return;
    std::vector<QUuid> table(g);
    for (std::uint32_t i = 0; i < g; ++i)
        io.read(store, key + Property::IO::s_dot + QString::number(i), table[i], QUuid());
    // A vendor that could not be read stays null but keeps its place, so the indexes after it
    // still match.
    ImportCodecVendors::Replace(std::move(table));
}

// Writes the number of cells under key and one line for each under key plus a running index. Cell
// 3 with links 0 and 2 gives "3,0,2,"; ParseLinkLine needs that last comma.
void WriteLinkMap(const Property::IO& io, Property::SettingsStoreINI& store, const QString& key,
                  const ImportLinkMap& map)
{
    if (map.empty())
        return;
    io.write(store, key, std::uint32_t(map.size()));
    std::uint32_t i = 0;
    for (const auto& [cell, values] : map) {
        QString line = QString::number(cell) + u',';
        for (const std::int32_t v : values)
            line += QString::number(v) + u',';
        io.write(store, key + QString::number(i++), line);
    }
}

// Reads a line made by WriteLinkMap: the cell first, then its links. Lines without a usable,
// non-negative cell are ignored.
void ParseLinkLine(ImportLinkMap& map, const QString& line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma <= 0)
        return;
    const QStringView head = QStringView(line).left(comma);
    if (!hasDigit(head))
        return;
    const std::int32_t key = leadingInt(head);
    if (key < 0)
        return;
    // A second line for the same cell adds to its set instead of replacing it.
    std::set<std::int32_t>& values = map[key];
    for (qsizetype at = comma + 1;;) {
        const qsizetype next = line.indexOf(u',', at);
        // Only fields closed by a comma count, so "3,0,2" would yield just link 0.
        if (next < 0)
            break;
        const QStringView field = QStringView(line).mid(at, next - at);
        if (hasDigit(field)) {
            const std::int32_t v = leadingInt(field);
            // Negative links are dropped here; upper bounds are not known at this point and are
            // left to DropDanglingLinks.
            if (v >= 0)
                values.insert(v);
        }
        at = next + 1;
    }
}

void ReadLinkMap(const Property::IO& io, const Property::SettingsStoreINI& store, ImportLinkMap& map,
                 const QString& key)
{
    map.clear();
    std::uint32_t count = 0;
    io.read(store, key, count, 0);
    count = std::uint32_t(std::min<std::size_t>(count, io.keyCount(store)));
    for (std::uint32_t i = 0; i < count; ++i) {
        QString line;
        io.read(store, key + QString::number(i), line, QString());
        // A missing line is read as an empty string, which the parser ignores, so gaps in the
        // numbering do no harm.
        ParseLinkLine(map, line);
    }
}

} // namespace Kestrova
