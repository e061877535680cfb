// The cells of a scan import. An ImportCell is one cell (A, B, ...): a
// cleaned name, its numbered drawing entries and its parent items (source
// images any drawing can be composited with). An ImportCellEntry is one
// drawing: which images to make (flags), its scanned source and its
// compositing links into entries and parent items of other cells, by
// position. A drawing's number and letter are not stored: entry 0 has
// number 0, each later entry without the letter flag starts the next number,
// and a run of letter-flagged entries carries the suffix letters from
// fileNameFirstSuffix on after the number before it.
//
// Process-wide and shared by all cells: the decoder vendor table
// (ImportCodecVendors), the parent letter alphabet with the parent limit,
// and the entry limit key_CellNoMax.
#pragma once

#include "lib/simd/image/import/import_option.h"

#include "common/fos/wpath.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CWnd;

namespace Kestrova::Property {
class IO;
class SettingsStoreINI;
} // namespace Kestrova::Property

namespace Kestrova {

// Entry flags.
enum ImportEntryFlag : std::uint32_t {
    ImportFlagLine = 1,      // make the line image
    ImportFlagPaint = 2,     // make the paint image
    ImportFlagComposite = 4, // composite child: composited with what it links to
    ImportFlagLetter = 8,    // shares the number before it, with the next letter
};

// The most parent items of one cell: the letters of the parent alphabet.
inline constexpr int importParentLimit = 48;

// One source image: its path (empty: a missing number or parent) and its
// index in the decoder vendor table (-1: none).
struct ImportFileRef {
    fos::wpath_class path;
    std::int32_t vendor = -1;

    void WriteKeys(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix) const;
    void ReadKeys(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix);

    friend bool operator==(const ImportFileRef&, const ImportFileRef&) = default;
};

// The switch record of one import's cell data; every cell points to it.
struct ImportSwitches {
    bool withLineImages = true;
    bool useCompositing = false;
    bool compositeMissing = false;
    bool parentsOnly = false;
    std::int32_t retake = 0; // the take written into, 0..9
    ImportOption options;
};

// Cell position -> positions of entries (or parent items) of that cell.
using ImportLinkMap = std::map<std::int32_t, std::set<std::int32_t>>;

class ImportCellEntry {
public:
    std::uint32_t flags = ImportFlagPaint;
    ImportFileRef source;
    ImportLinkMap cellLinks;
    ImportLinkMap parentLinks;

    ImportCellEntry() = default;
    explicit ImportCellEntry(std::uint32_t f) : flags(f) {}

    bool hasSource() const { return !source.path.empty(); }
    bool hasLinks() const { return !cellLinks.empty() || !parentLinks.empty(); }

    void AddCellLink(std::int32_t cell, std::int32_t index) { cellLinks[cell].insert(index); }
    void AddParentLink(std::int32_t cell, std::int32_t index) { parentLinks[cell].insert(index); }
    // Erases the value, and the key when its set is then empty.
    void RemoveCellLink(std::int32_t cell, std::int32_t index);
    void RemoveParentLink(std::int32_t cell, std::int32_t index);
    // After count items were inserted at position of that cell.
    void ShiftCellLinks(std::int32_t cell, std::int32_t position, std::int32_t count);
    void ShiftParentLinks(std::int32_t cell, std::int32_t position, std::int32_t count);
    // After those items of that cell were removed.
    void RenumberCellLinks(std::int32_t cell, const std::vector<std::int32_t>& removedIndexes);
    void RenumberParentLinks(std::int32_t cell, const std::vector<std::int32_t>& removedIndexes);
    // After the cell was removed from the cell list.
    void DropCellIndex(std::int32_t cell);
    void DropParentIndex(std::int32_t cell);
    // Keeps only links to cells and items that exist; keys stay.
    void DropDanglingLinks(const std::vector<std::int32_t>& entryCounts, const std::vector<std::int32_t>& parentCounts);

    void WriteKeys(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix) const;
    void ReadKeys(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix);
};

class ImportCell {
public:
    ImportCell(const QString& name, const ImportSwitches& owner);

    // The switch record of the cell data that holds the cell (re-pointed by
    // the copy of that data).
    const ImportSwitches* owner;
    QString name;
    std::vector<ImportCellEntry> entries;
    std::vector<ImportFileRef> parents;

    // An entry as insertion makes it: paint, plus line with line images.
    ImportCellEntry emptyEntry() const;

    // Inserts empty items before position (appends beyond the end), as many
    // as the limit leaves room for; answers how many.
    std::int32_t InsertEntries(std::int32_t position, std::int32_t count);
    std::int32_t InsertParents(std::int32_t position, std::int32_t count);
    bool CanAddEntries(std::int32_t count) const;
    bool CanAddParents(std::int32_t count) const;
    // False with the message of string 9717 when the items do not fit.
    bool CheckEntryRoom(std::int32_t count, QString& message) const;
    bool CheckParentRoom(std::int32_t count, QString& message) const;

    // The entry of number (from 0) and letter (0: none). On false, index,
    // reachedNumber and reachedLetter say where that entry would go.
    bool FindNumberedEntry(std::int32_t& index, std::int32_t& reachedNumber, char16_t& reachedLetter,
                           std::int32_t number, char16_t letter) const;
    // The same, false for a letter outside the suffix range.
    bool HasNumberedEntry(std::int32_t& index, std::int32_t number, char16_t letter) const;
    // Cuts every letter run to the letters first..last suffix.
    void LimitSuffixRuns();

    // Removes the items at indexes (distinct; outside ones skipped), largest
    // first, appending the sources that had a path to removedFiles.
    void RemoveEntries(std::vector<ImportFileRef>& removedFiles, const std::vector<std::int32_t>& indexes);
    void RemoveParents(std::vector<ImportFileRef>& removedFiles, const std::vector<std::int32_t>& indexes);

    // Every parent item and entry whose file does not open is looked for
    // under the folder moves of folderMap, then with the user's help; false
    // when the user gave up (the items before keep their new paths).
    bool RelinkSourceFiles(std::map<fos::wpath_class, fos::wpath_class>& folderMap, CWnd* parent);
    bool LocateSourceFile(fos::wpath_class& path, std::map<fos::wpath_class, fos::wpath_class>& folderMap,
                          CWnd* parent);

    // Every entry moves its links into cell at or after position up by
    // count (after count entries were inserted there).
    void ShiftCellLinks(std::int32_t cell, std::int32_t position, std::int32_t count);

    // The 1-based drawing number of the entry at index ("A-1").
    std::int32_t DrawingNumber(std::int32_t index) const;
    // The letter of a letter-flagged entry, 0 for a plain one.
    char16_t DrawingLetter(std::int32_t index) const;

    void WriteKeys(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix) const;
    void ReadKeys(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix);
};

// A cell name after the cell-name rules: the characters of
// cellNameInvalidChars dropped, then leading dots and spaces; empty for a
// reserved device name.
QString CleanCellName(const QString& name);

// The suffix letters of letter runs.
char16_t FirstSuffixLetter();
char16_t LastSuffixLetter();

// The parent letter alphabet (string 8208), loaded once.
void LoadParentAlphabet();
const QString& ParentAlphabet();

// The decoder vendor table: process-wide, only ever grown or replaced by a
// read settings file.
class ImportCodecVendors {
public:
    // The index of the GUID, appended when new; -1 for the null GUID.
    static std::int32_t Enter(const QUuid& vendor);
    // The null GUID for an index outside the table.
    static QUuid At(std::int32_t index);
    static std::vector<QUuid> Table();
    static void Replace(std::vector<QUuid> table);
};

// The table's keys under prefix + ".guids".
void WriteVendorTable(const Property::IO& io, Property::SettingsStoreINI& store, const QString& prefix);
void ReadVendorTable(const Property::IO& io, const Property::SettingsStoreINI& store, const QString& prefix);
// A link map as a count under key and one line "k,v1,v2," per map key.
void WriteLinkMap(const Property::IO& io, Property::SettingsStoreINI& store, const QString& key,
                  const ImportLinkMap& map);
void ReadLinkMap(const Property::IO& io, const Property::SettingsStoreINI& store, ImportLinkMap& map,
                 const QString& key);
// One line into map; malformed lines and fields are skipped.
void ParseLinkLine(ImportLinkMap& map, const QString& line);

} // namespace Kestrova
