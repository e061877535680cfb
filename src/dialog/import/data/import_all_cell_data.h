// ImportAllCellData: the import data of one cut. It is the cut folder (a
// CutPath), plus the import's settings file, the wizard's page switches,
// the take written into, the switches and options, the cells with their
// numbered drawing entries and parent items, and the drawing files not yet
// placed in a cell. The wizard changes it on the user-interface thread; an
// import job's workers only read it (paths, counts, sources), so nothing
// here locks.
//
// Cells are referred to by position everywhere (links, item codes, the name
// index), so every operation that inserts or removes cells, entries or
// parent items renumbers the links of every entry.
#pragma once

#include "dialog/import/data/import_cell.h"

#include "common/cut/cut_path.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CArchive;
class CWnd;

namespace Kestrova::Property {
class ImportOptionSection;
}

namespace Kestrova {

// The most cells of one import: what a 12-bit cell index names.
inline constexpr std::int32_t importCellLimit = 4095;

// The code by which a compositing slip names one item: bit 31 set for a
// drawing entry, clear for a parent item; the cell in bits 12..27, the
// entry or parent index in bits 0..11.
inline constexpr std::uint32_t importItemEntryBit = 0x80000000u;
std::int32_t MakeItemCode(bool entry, std::int32_t cell, std::int32_t index);
void SplitItemCode(std::int32_t code, bool& entry, std::int32_t& cell, std::int32_t& index);
// The code of a job item: the cell in bits 16..31, the entry in 0..15.
inline std::uint32_t MakeJobItemCode(std::int32_t cell, std::int32_t entry)
{
    return (std::uint32_t(cell) << 16) | (std::uint32_t(entry) & 0xFFFFu);
}

class ImportAllCellData : public CutPath {
public:
    using FolderMap = std::map<fos::wpath_class, fos::wpath_class>;

    // Takes the switches, options and default cells from theProp's import
    // settings, then binds the cut folder.
    explicit ImportAllCellData(const fos::wpath_class& cutFolder);
    // A deep copy, bound to the same folder again and tidied.
    ImportAllCellData(const ImportAllCellData& other);
    ImportAllCellData& operator=(const ImportAllCellData&) = delete;
    ~ImportAllCellData();

    fos::wpath_class settingsPath; // the import settings file ("Import... .ini")
    fos::wpath_class loadedPath;   // the file the data now hold; empty when none
    bool showFilesPage = false;
    bool showCellsPage = false;
    bool overwriteAll = false;
    bool cutIsEmpty = false;
    std::int32_t existingTake = 0; // the highest take in the cut; the lowest allowed
    ImportSwitches switches;
    std::vector<ImportCell> cells;
    // Upper-cased cell name -> cell position.
    std::map<fos::wpath_class, std::int32_t> nameIndex;
    std::vector<ImportFileRef> unplacedFiles;
    // The folder suffix of the current take: "" or ".R1" .. ".R9".
    QString takeSuffix;

    bool usableCell(std::int32_t cell) const;

    // Cell lookup and flags.
    std::int32_t AddCell(const QString& name);
    void SetEntryFlags(std::int32_t cell, const std::set<std::int32_t>& entries, std::uint32_t value,
                       std::uint32_t mask, QString& messages);
    bool ClearEntryFlags();
    bool ClearLineFlags();

    // Compositing slip links.
    void AddLinks(std::int32_t cell, const std::set<std::int32_t>& entries, const std::set<std::int32_t>& codes);
    bool CanAddLinks(std::int32_t cell, const std::set<std::int32_t>& entries,
                     const std::set<std::int32_t>& codes) const;
    bool HasLinks(std::int32_t cell, const std::set<std::int32_t>& entries, const std::set<std::int32_t>& codes) const;
    void ClearAllLinks();
    const ImportFileRef& GetLinkSource(std::int32_t code) const;
    bool CollectSourcePaths(std::vector<ImportFileRef>& files, std::int32_t cell, std::int32_t entry) const;

    // Slip texts and lists.
    QString EntryTitle(std::int32_t cell, std::int32_t entry, bool withMark) const;
    // EntryTitle of every entry of the cell, in one pass over the entries.
    QStringList EntryTitles(std::int32_t cell, bool withMark) const;
    QString ParentTitle(std::int32_t cell, std::int32_t parent) const;
    QString DescribeSlip(std::int32_t cell, std::int32_t entry) const;
    void ListSlipItems(QStringList& titles, std::int32_t cell, std::int32_t entry) const;
    void ListSlipEntries(QStringList& texts, std::vector<std::int32_t>& indices, std::int32_t cell) const;
    void ListLinkCandidates(QStringList& titles, std::vector<std::int32_t>& codes, std::int32_t cell,
                            const std::set<std::int32_t>& excluded) const;
    void ListCommonSlipItems(QStringList& titles, std::vector<std::int32_t>& codes, std::int32_t cell,
                             const std::set<std::int32_t>& entries) const;

    // File names, counts and checks.
    // The image file name of a drawing: name, number ("%03d"), the letter
    // of a letter entry, ".png", then the prefix case.
    QString DrawingFileName(std::int32_t cell, std::int32_t entry) const;
    fos::wpath_class GetLinePath(std::int32_t cell, std::int32_t entry) const;
    fos::wpath_class GetPaintPath(std::int32_t cell, std::int32_t entry) const;
    bool EntryHasSource(std::int32_t cell, std::int32_t entry) const;
    std::int32_t CountCellItems(std::int32_t cell) const;
    std::int32_t CountImportItems() const;
    void GetCellCounts(std::int32_t& a, std::int32_t& b, std::int32_t cell, std::uint32_t mode) const;
    std::int32_t DistributeImportItems(std::vector<std::uint32_t>* lists, std::int32_t workerCount) const;
    bool CellHasImportItems(std::int32_t cell) const;
    bool CellHasLineItems(std::int32_t cell) const;
    bool HasIncompleteEntry(std::int32_t mode) const;
    bool GetExistingTargets(std::int32_t& kinds, std::int32_t cell, std::int32_t entry) const;
    bool AnyTargetExists() const;
    bool HasLineFiles() const;

    // Placing files, rename plans, newest takes.
    std::int32_t AddEntriesFromFiles(std::int32_t cell, std::int32_t position, const std::vector<std::int32_t>& files);
    std::int32_t AddParentsFromFiles(std::int32_t cell, std::int32_t position, const std::vector<std::int32_t>& files);
    bool BuildRenameMap(FolderMap& renames) const;
    void FindNewestTakeFolders(CutPath::NameSet& folders);
    // The move dialog's target folders: checking one puts its drawings
    // (paint image, else line image) among the unplaced files and makes its
    // cell; unchecking removes that cell, turns entries of other cells from
    // the folder into missing numbers and takes its files back out. False
    // when the folder is no key or already has that flag.
    bool SetFolderChecked(std::map<fos::wpath_class, bool>& folders, const fos::wpath_class& folder, bool checked);

    // Loading.
    bool Load(bool tidy);
    bool LoadAndRelink(CWnd* owner);
    bool ReadArchive(CArchive& ar);
    void ReadArchiveV1(CArchive& ar, int form);
    void ReadArchiveV5(CArchive& ar);

    // The settings file.
    void ReadSettingsFile(const fos::wpath_class& path);
    void WriteSettingsFile(const fos::wpath_class& path);
    void LoadCellSection(const Property::ImportOptionSection& section);
    void StoreCellSection(Property::ImportOptionSection& section);
    bool Save();
    // The option record and the four leading switches become the program's
    // defaults for the next import.
    void StoreOptionDefaults();

    // Cut folder and takes.
    bool SetCutDir(const fos::wpath_class& folder);
    bool SetTake(std::int32_t take);
    bool TakeFromPath(std::int32_t& take, const fos::wpath_class& path) const;

    // Cell list maintenance.
    void Reset();
    void FillDefaultCells();
    void SaveCellsAsDefault();
    QString RemoveCell(std::int32_t cell);
    std::int32_t RenameCell(std::int32_t cell, const QString& name);
    void Tidy();

    // Matching files to cells and numbers.
    bool FindCellByName(std::int32_t& cell, const QString& name, bool shorterPrefixes) const;
    bool FindCellForPath(std::int32_t& cell, const fos::wpath_class& path, bool shorterPrefixes) const;
    static bool ParseNumber(std::int32_t& number, std::int32_t& letter, const QString& name, bool fromEnd);
    static bool IrohaIndex(std::int32_t& position, QChar character);
    bool PlaceFile(std::int32_t& entry, const ImportFileRef& file, std::int32_t cell, std::int32_t number,
                   char16_t letter);

    // Removing drawings, parent items, links, sub-folder cells.
    std::int32_t RemoveEntries(std::int32_t cell, const std::vector<std::int32_t>& indexes);
    std::int32_t RemoveParents(std::int32_t cell, const std::vector<std::int32_t>& indexes);
    void RemoveLinks(std::int32_t cell, const std::set<std::int32_t>& entries, const std::set<std::int32_t>& codes);
    bool UseSubFolder(std::map<fos::wpath_class, bool>& useMap, const fos::wpath_class& subFolder, bool use);

private:
    // The take of a folder name: 0 without extension, 1..9 for ".R1".. ".R9".
    static bool takeOfName(std::int32_t& take, const fos::wpath_class& name);
    std::int32_t placeFiles(std::int32_t cell, std::int32_t position, const std::vector<std::int32_t>& files,
                            bool parents);
    std::int32_t removeItems(std::int32_t cell, const std::vector<std::int32_t>& indexes, bool parents);
    fos::wpath_class imagePath(std::int32_t cell, std::int32_t entry, bool line) const;
    void rebuildNameIndex();
    void dropCellFromLinks(std::int32_t cell);
    void takeSwitches(const Property::ImportOptionSection& section);
};

} // namespace Kestrova
