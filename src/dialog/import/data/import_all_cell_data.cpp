/*
 * Holds the plan of an image import into one cut folder: cells with numbered entries and parent
 * drawings, the links between them, and a pool of files not yet placed. Cells, entries and parents
 * are referred to by position, so each insertion or removal has to be followed by moving the links
 * in all cells, and nameIndex, keyed by upper-case name, has to follow the cell positions. Files
 * travel between the pool and the cells. Titles, slip texts, counts and target paths are worked
 * out from that state on demand, with the take number deciding the folder suffix.
 */
#include "dialog/import/data/import_all_cell_data.h"

#include "dialog/import/importoption/import_text.h"

#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/strings/text.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <stdexcept>

namespace Kestrova {

namespace {

constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_all_cell";

// Runs body in the error ladder under this file's source name. The line is a parameter so that
// __LINE__ is taken where the caller stands, not in this helper.
template <class Body>
bool ladder(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{kSource, line, QString(), QString()}, std::forward<Body>(body));
}

// Keys are upper case, so "a" and "A" name the same cell.
fos::wpath_class nameKey(const QString& name) { return fos::wpath_class(String::upper(name)); }

// Take 0 has no suffix and take 3 gives ".R3". SetCutDir relies on the empty string to match
// folders without an extension.
QString suffixOfTake(std::int32_t take) { return take <= 0 ? QString() : QStringLiteral(".R") + QString::number(take); }

// A regular file at path, or one whose name differs only in letter case
// (the prefix case of the file names may have changed since it was made).
bool targetExists(const fos::wpath_class& path)
{
    if (path.empty())
        return false;
    if (fos::is_regular(path))
        return true;
    const QString wanted = String::upper(path.leaf());
    std::error_code ec;
    // Errors go into ec instead of being thrown: a missing or unreadable folder ends the loop and
    // the answer is false.
    for (std::filesystem::directory_iterator it(path.parent_path().path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const fos::wpath_class entry(it->path());
        if (String::upper(entry.leaf()) == wanted && fos::is_regular(entry))
            return true;
    }
    return false;
}

const ImportFileRef& emptyFileRef()
{
    // Static, so that GetLinkSource can hand out a reference even when the code leads to no item.
    static const ImportFileRef empty;
    return empty;
}

} // namespace

// Packs an item into one number: the index in the low 12 bits, the cell in the 16 bits above, and
// a flag that tells entries from parents. Cell 2, index 5 gives 2 << 12 | 5 = 0x2005, plus the
// flag for an entry. Negative values are packed as 0, and an index of 4096 or more loses its upper
// bits.
std::int32_t MakeItemCode(bool entry, std::int32_t cell, std::int32_t index)
{
    std::uint32_t code =
        (cell < 0 ? 0u : (std::uint32_t(cell) & 0xFFFFu) << 12) | (index < 0 ? 0u : std::uint32_t(index) & 0xFFFu);
    if (entry)
        code |= importItemEntryBit;
    return std::int32_t(code);
}

// The reverse of MakeItemCode: 0x2005 gives cell 2 and index 5. The results are never negative,
// but nothing here tells whether such an item exists, so callers check them against the lists.
void SplitItemCode(std::int32_t code, bool& entry, std::int32_t& cell, std::int32_t& index)
{
    const std::uint32_t c = std::uint32_t(code);
    entry = (c & importItemEntryBit) != 0;
    cell = std::int32_t((c >> 12) & 0xFFFFu);
    index = std::int32_t(c & 0xFFFu);
}

// ------------------------------------------------------------- construction

ImportAllCellData::ImportAllCellData(const fos::wpath_class& cutFolder)
{
    // The switches are read before SetCutDir, because withLineImages decides there whether the
    // line folders and line files count when the newest take is looked for.
    takeSwitches(Property::theProp.importOption);
    switches.retake = 0;
    SetCutDir(cutFolder);
    LoadParentAlphabet();
    switches.options.ApplyLeadFlag(switches.withLineImages);
    switches.options.FromSettings(Property::theProp.importOption);
    LoadCellSection(Property::theProp.importOption);
    FillDefaultCells();
}

ImportAllCellData::ImportAllCellData(const ImportAllCellData& other)
    : CutPath(), settingsPath(other.settingsPath), loadedPath(other.loadedPath), showFilesPage(other.showFilesPage),
      showCellsPage(other.showCellsPage), overwriteAll(other.overwriteAll), cutIsEmpty(other.cutIsEmpty),
      existingTake(other.existingTake), switches(other.switches), cells(other.cells), nameIndex(other.nameIndex),
      unplacedFiles(other.unplacedFiles), takeSuffix(other.takeSuffix)
{
    // The copied cells still point at the switches of the other object; they are bound to this
    // one's, or they would follow, and could outlive, the source of the copy.
    for (ImportCell& c : cells)
        c.owner = &switches;
    // Reads the folder again. When it is accepted, the take, its suffix and cutIsEmpty come from
    // what is on disk now and replace the values copied above.
    SetCutDir(other.dir());
    LoadParentAlphabet();
    Tidy();
}

ImportAllCellData::~ImportAllCellData() = default;

// True for a position in the list whose cell has a name. A cell without a name is a free slot,
// which AddCell fills again and Tidy removes.
bool ImportAllCellData::usableCell(std::int32_t cell) const
{
    return cell >= 0 && std::size_t(cell) < cells.size() && !cells[std::size_t(cell)].name.isEmpty();
}

void ImportAllCellData::takeSwitches(const Property::ImportOptionSection& section)
{
    switches.withLineImages = section.withLineImages.get();
    switches.useCompositing = section.useCompositing.get();
    switches.compositeMissing = section.compositeMissing.get();
    switches.parentsOnly = section.parentsOnly.get();
}

// ------------------------------------------------------ cell lookup, flags

std::int32_t ImportAllCellData::AddCell(const QString& name)
{
    // Gives the position of the cell with this name, adding it when there is none. A name that
    // differs only in letter case finds the existing cell. An empty name or a full list gives -1.
    if (name.isEmpty())
        return -1;
    std::int32_t index = -1;
    ladder(__LINE__, [&] {
        const fos::wpath_class key = nameKey(name);
        if (const auto it = nameIndex.find(key); it != nameIndex.end()) {
            index = it->second;
            return;
        }
        // A free slot is used before the list grows, so the positions of the other cells, and with
        // them the links, stay as they are.
        const auto unnamed =
            std::find_if(cells.begin(), cells.end(), [](const ImportCell& c) { return c.name.isEmpty(); });
        if (unnamed == cells.end()) {
            if (cells.size() >= std::size_t(importCellLimit))
                return;
            cells.emplace_back(name, switches);
            index = std::int32_t(cells.size() - 1);
        } else {
            const QString cleaned = CleanCellName(name);
            if (!cleaned.isEmpty() && cleaned != unnamed->name)
                unnamed->name = cleaned;
            index = std::int32_t(unnamed - cells.begin());
        }
        nameIndex.emplace(key, index);
    });
    return index;
}

void ImportAllCellData::SetEntryFlags(std::int32_t cell, const std::set<std::int32_t>& entries, std::uint32_t value,
                                      std::uint32_t mask, QString& messages)
{
    ladder(__LINE__, [&] {
        if (!usableCell(cell))
            return;
        ImportCell& c = cells[std::size_t(cell)];
        for (const std::int32_t e : entries) {
            if (e < 0 || std::size_t(e) >= c.entries.size())
                continue;
            ImportCellEntry& entry = c.entries[std::size_t(e)];
            // Only the bits in mask change. With flags 0101, value 0010 and mask 0011 the result
            // is 0100 | 0010 = 0110.
            std::uint32_t flags = (entry.flags & ~mask) | (value & mask);
            // An entry without a drawing of its own has nothing to contribute as a composite
            // child, so the flag is dropped whatever the caller asked for.
            if (!entry.hasSource()) {
                flags &= ~std::uint32_t(ImportFlagComposite);
            } else if (!(flags & ImportFlagComposite) && entry.hasLinks()) {
                // The slip still uses the drawing as a composite child.
                messages += DescribeSlip(cell, e) + QStringLiteral("\n");
                flags |= ImportFlagComposite;
            }
            entry.flags = flags;
        }
        // Changing letter flags can lengthen or join runs of lettered entries, so the runs are
        // limited once, after all entries are done.
        if (mask & ImportFlagLetter)
            c.LimitSuffixRuns();
    });
}

bool ImportAllCellData::ClearEntryFlags()
{
    bool any = false;
    for (ImportCell& c : cells)
        for (ImportCellEntry& e : c.entries) {
            // Keeps the composite flag alone, since it belongs to the links and not to the choice
            // of what to import. The result tells whether there was an entry at all, not whether a
            // flag changed.
            e.flags &= ImportFlagComposite;
            any = true;
        }
    return any;
}

bool ImportAllCellData::ClearLineFlags()
{
    bool any = false;
    for (ImportCell& c : cells)
        for (ImportCellEntry& e : c.entries) {
            // As in ClearEntryFlags, true means that an entry was met, even if its line flag was
            // already off.
            e.flags &= ~std::uint32_t(ImportFlagLine);
            any = true;
        }
    return any;
}

// ------------------------------------------------------------------ links

namespace {

// fn(entry, isEntry, cell, index) for every listed entry of the cell (those
// outside it skipped) and every code, except an entry's own code; a false
// answer stops. A cell that is no position of the list throws.
template <class Cells, class Fn>
void forEachSlipPair(Cells& cells, std::int32_t cell, const std::set<std::int32_t>& entries,
                     const std::set<std::int32_t>& codes, Fn&& fn)
{
    for (const std::int32_t e : entries) {
        if (e < 0)
            continue;
        auto& c = cells.at(std::size_t(cell));
        if (std::size_t(e) >= c.entries.size())
            continue;
        auto& entry = c.entries[std::size_t(e)];
        for (const std::int32_t code : codes) {
            bool isEntry = false;
            std::int32_t lc = 0, li = 0;
            SplitItemCode(code, isEntry, lc, li);
            // An entry cannot be a child of itself, so its own code is passed over without ending
            // the walk.
            if (isEntry && lc == cell && li == e)
                continue;
            if (!fn(entry, isEntry, lc, li))
                return;
        }
    }
}

bool holds(const ImportLinkMap& links, std::int32_t cell, std::int32_t index)
{
    const auto it = links.find(cell);
    return it != links.end() && it->second.count(index);
}

} // namespace

void ImportAllCellData::AddLinks(std::int32_t cell, const std::set<std::int32_t>& entries,
                                 const std::set<std::int32_t>& codes)
{
    ladder(__LINE__, [&] {
        // The codes are taken as they come. Whether a target exists and is not linked yet is what
        // CanAddLinks answers, and Tidy drops links that point past a list.
        forEachSlipPair(cells, cell, entries, codes,
                        [](ImportCellEntry& entry, bool isEntry, std::int32_t c, std::int32_t i) {
                            if (isEntry)
                                entry.AddCellLink(c, i);
                            else
                                entry.AddParentLink(c, i);
                            return true;
                        });
    });
}

bool ImportAllCellData::CanAddLinks(std::int32_t cell, const std::set<std::int32_t>& entries,
                                    const std::set<std::int32_t>& codes) const
{
    bool can = false;
    ladder(__LINE__, [&] {
        forEachSlipPair(cells, cell, entries, codes,
                        [&](const ImportCellEntry& entry, bool isEntry, std::int32_t c, std::int32_t i) {
                            const ImportCell& target = cells.at(std::size_t(c));
                            const std::size_t count = isEntry ? target.entries.size() : target.parents.size();
                            // The walk stops at the first pair that could be linked, so true means
                            // that at least one new link is possible, not that all of them are. A
                            // target past its list or a link already held does not count.
                            can = std::size_t(i) < count && !holds(isEntry ? entry.cellLinks : entry.parentLinks, c, i);
                            return !can;
                        });
    });
    return can;
}

bool ImportAllCellData::HasLinks(std::int32_t cell, const std::set<std::int32_t>& entries,
                                 const std::set<std::int32_t>& codes) const
{
    bool has = false;
    ladder(__LINE__, [&] {
        forEachSlipPair(cells, cell, entries, codes,
                        [&](const ImportCellEntry& entry, bool isEntry, std::int32_t c, std::int32_t i) {
                            // True as soon as one entry holds one of the codes; the remaining
                            // pairs are not looked at.
                            has = holds(isEntry ? entry.cellLinks : entry.parentLinks, c, i);
                            return !has;
                        });
    });
    return has;
}

void ImportAllCellData::ClearAllLinks()
{
    for (ImportCell& c : cells)
        for (ImportCellEntry& e : c.entries) {
            // The links and composite flags go first. The parents removed below then have no links
            // left to renumber, and their files go back to the unplaced ones.
            e.cellLinks.clear();
            e.parentLinks.clear();
            e.flags &= ~std::uint32_t(ImportFlagComposite);
        }
    for (std::size_t p = 0; p < cells.size(); ++p) {
        const std::size_t n = cells[p].parents.size();
        if (n == 0)
            continue;
        std::vector<std::int32_t> all(n);
        // Filled through the reverse iterators, so the list is descending: 3 parents give 2, 1, 0.
        std::iota(all.rbegin(), all.rend(), 0);
        // A negative result means that the removal did not finish; the remaining cells are then
        // left alone.
        if (RemoveParents(std::int32_t(p), all) < 0)
            return;
    }
}

// The reference points into the cell lists, so it holds only until entries, parents or cells are
// added or removed. A code without an item gives the shared empty reference.
const ImportFileRef& ImportAllCellData::GetLinkSource(std::int32_t code) const
{
    const ImportFileRef* ref = &emptyFileRef();
    ladder(__LINE__, [&] {
        bool isEntry = false;
        std::int32_t c = 0, i = 0;
        SplitItemCode(code, isEntry, c, i);
        const ImportCell& cell = cells.at(std::size_t(c));
        if (isEntry && std::size_t(i) < cell.entries.size())
            ref = &cell.entries[std::size_t(i)].source;
        else if (!isEntry && std::size_t(i) < cell.parents.size())
            ref = &cell.parents[std::size_t(i)];
    });
    return *ref;
}

bool ImportAllCellData::CollectSourcePaths(std::vector<ImportFileRef>& files, std::int32_t cell,
                                           std::int32_t entry) const
{
    // Appends the entry's own drawing, then its linked parents, then its linked entries. Only one
    // level is followed: links of a linked entry are not walked. Links to unnamed cells, past a
    // list or to an item without a file are passed over.
    ladder(__LINE__, [&] {
        if (!usableCell(cell))
            return;
        const ImportCell& c = cells[std::size_t(cell)];
        if (entry < 0 || std::size_t(entry) >= c.entries.size())
            return;
        const ImportCellEntry& e = c.entries[std::size_t(entry)];
        if (e.hasSource())
            files.push_back(e.source);
        // Copies: the walk must not depend on the maps staying put.
        const ImportLinkMap parentLinks = e.parentLinks;
        const ImportLinkMap cellLinks = e.cellLinks;
        for (const auto& [k, values] : parentLinks) {
            if (!usableCell(k))
                continue;
            const ImportCell& linked = cells[std::size_t(k)];
            for (const std::int32_t i : values)
                if (i >= 0 && std::size_t(i) < linked.parents.size() && !linked.parents[std::size_t(i)].path.empty())
                    files.push_back(linked.parents[std::size_t(i)]);
        }
        for (const auto& [k, values] : cellLinks) {
            if (!usableCell(k))
                continue;
            const ImportCell& linked = cells[std::size_t(k)];
            for (const std::int32_t i : values)
                if (i >= 0 && std::size_t(i) < linked.entries.size() && linked.entries[std::size_t(i)].hasSource())
                    files.push_back(linked.entries[std::size_t(i)].source);
        }
    });
    // The answer looks at the whole vector, so a caller that passes one already filled gets true
    // in any case.
    return !files.empty();
}

// ---------------------------------------------------------- slip texts

QString ImportAllCellData::EntryTitle(std::int32_t cell, std::int32_t entry, bool withMark) const
{
    const ImportCell& c = cells.at(std::size_t(cell));
    const ImportCellEntry& e = c.entries.at(std::size_t(entry));
    // With "-" as the separator, the second entry of a run under drawing 3 of cell A reads "A-3"
    // followed by its letter. A position outside the lists throws, and the callers in this class
    // run inside a ladder.
    QString title =
        c.name + Property::theProp.mainSection.cellTitleSepChar.get() + QString::number(c.DrawingNumber(entry));
    // A run longer than the suffix letters keeps the number alone.
    if (const char16_t letter = c.DrawingLetter(entry); letter && letter <= LastSuffixLetter())
        title += QChar(letter);
    // The apostrophe marks a drawing that is used as a child of its own slip.
    if (withMark && e.hasSource() && (e.flags & ImportFlagComposite))
        title += u'\'';
    return title;
}

// Gives the same titles as EntryTitle for a whole cell in one pass, carrying the number and the
// start of the letter run along instead of working them out for each entry.
QStringList ImportAllCellData::EntryTitles(std::int32_t cell, bool withMark) const
{
    const ImportCell& c = cells.at(std::size_t(cell));
    const QString prefix = c.name + Property::theProp.mainSection.cellTitleSepChar.get();
    const char16_t first = FirstSuffixLetter(), last = LastSuffixLetter();
    QStringList titles;
    titles.reserve(qsizetype(c.entries.size()));
    std::int32_t number = 0, runStart = 0;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const ImportCellEntry& e = c.entries[i];
        const bool lettered = (e.flags & ImportFlagLetter) != 0;
        // Entry 0 has number 1 whatever its flag; a plain entry starts the
        // next number and ends a letter run.
        if (i == 0 || !lettered)
            ++number;
        // The next letter run starts after this plain entry. For plain, lettered, lettered, plain:
        // entry 0 gets number 1 and sets runStart to 1, entries 1 and 2 keep number 1 with the
        // first and second letters, and entry 3 gets number 2. If entry 0 itself is lettered,
        // runStart is still 0 and it takes the first letter.
        if (!lettered)
            runStart = std::int32_t(i) + 1;
        QString title = prefix + QString::number(number);
        // Past the last suffix letter the title keeps only the number, as in EntryTitle.
        if (lettered)
            if (const char16_t letter = char16_t(first + (std::int32_t(i) - runStart)); letter <= last)
                title += QChar(letter);
        if (withMark && e.hasSource() && (e.flags & ImportFlagComposite))
            title += u'\'';
        titles << title;
    }
    return titles;
}

QString ImportAllCellData::ParentTitle(std::int32_t cell, std::int32_t parent) const
{
    const ImportCell& c = cells.at(std::size_t(cell));
    // A parent is titled with the letter at its position in the parent alphabet, so the length of
    // that alphabet bounds the parents that can have a title.
    const QString& alphabet = ParentAlphabet();
    if (parent < 0 || parent >= alphabet.size())
        throw std::out_of_range("parent index beyond the parent letters");
    return c.name + Property::theProp.mainSection.cellTitleSepChar.get() + alphabet[parent];
}

QString ImportAllCellData::DescribeSlip(std::int32_t cell, std::int32_t entry) const
{
    QString text;
    ladder(__LINE__, [&] {
        const ImportCell& c = cells.at(std::size_t(cell));
        if (entry < 0 || std::size_t(entry) >= c.entries.size())
            return;
        const ImportCellEntry& e = c.entries[std::size_t(entry)];
        const bool own = e.hasSource() && (e.flags & ImportFlagComposite);
        // A slip has a text when its own drawing is a composite child, when it has links, or when
        // slips without a drawing are to be composited as well. Otherwise the text stays empty,
        // and ListSlipEntries leaves the entry out on that.
        if (!own && !e.hasLinks() && !(switches.compositeMissing && !e.hasSource()))
            return;
        QStringList items;
        ListSlipItems(items, cell, entry);
        // With "-" as the separator, entry 1 of cell A with its own drawing and a link to entry 2
        // of cell B, itself no composite child, reads "A-1", a tab, then " = (A-1') + B-2".
        // Without an own child the items follow the equals sign directly, joined by plus signs.
        QString out = EntryTitle(cell, entry, false) + QStringLiteral("\t = ");
        if (own) {
            out += u'(' + EntryTitle(cell, entry, true) + u')';
            for (const QString& item : items)
                out += QStringLiteral(" + ") + item;
        } else {
            out += items.join(QStringLiteral(" + "));
        }
        text = out;
    });
    return text;
}

void ImportAllCellData::ListSlipItems(QStringList& titles, std::int32_t cell, std::int32_t entry) const
{
    ladder(__LINE__, [&] {
        const ImportCellEntry& e = cells.at(std::size_t(cell)).entries.at(std::size_t(entry));
        const ImportLinkMap parentLinks = e.parentLinks;
        const ImportLinkMap cellLinks = e.cellLinks;
        // Parents come before entries, so the slip text lists them in that order. An item past the
        // end of its cell's list is left out, while a link to a cell that is not in the list
        // throws.
        for (const auto& [k, values] : parentLinks)
            for (const std::int32_t i : values)
                if (i >= 0 && std::size_t(i) < cells.at(std::size_t(k)).parents.size())
                    titles.push_back(ParentTitle(k, i));
        for (const auto& [k, values] : cellLinks)
            for (const std::int32_t i : values)
                if (i >= 0 && std::size_t(i) < cells.at(std::size_t(k)).entries.size())
                    titles.push_back(EntryTitle(k, i, true));
    });
}

void ImportAllCellData::ListSlipEntries(QStringList& texts, std::vector<std::int32_t>& indices, std::int32_t cell) const
{
    ladder(__LINE__, [&] {
        if (!usableCell(cell))
            return;
        for (std::size_t i = 0; i < cells[std::size_t(cell)].entries.size(); ++i) {
            const QString text = DescribeSlip(cell, std::int32_t(i));
            // Entries without a slip text are left out, so the row in the list is not the entry's
            // position; indices keeps it. With slips at entries 0 and 2, row 1 stands for entry 2.
            // Both lists grow together.
            if (!text.isEmpty()) {
                texts.push_back(text);
                indices.push_back(std::int32_t(i));
            }
        }
    });
}

void ImportAllCellData::ListLinkCandidates(QStringList& titles, std::vector<std::int32_t>& codes, std::int32_t cell,
                                           const std::set<std::int32_t>& excluded) const
{
    ladder(__LINE__, [&] {
        if (!usableCell(cell))
            return;
        const ImportCell& c = cells[std::size_t(cell)];
        // parentsOnly hides the entries but not the parents.
        if (!switches.parentsOnly)
            for (std::size_t i = 0; i < c.entries.size(); ++i) {
                const std::int32_t code = MakeItemCode(true, cell, std::int32_t(i));
                // Only items with a file are offered. Titles and codes are pushed in pairs, so
                // that the same row in both lists means the same item.
                if (c.entries[i].hasSource() && !excluded.count(code)) {
                    titles.push_back(EntryTitle(cell, std::int32_t(i), true));
                    codes.push_back(code);
                }
            }
        for (std::size_t n = 0; n < c.parents.size(); ++n) {
            const std::int32_t code = MakeItemCode(false, cell, std::int32_t(n));
            if (!c.parents[n].path.empty() && !excluded.count(code)) {
                titles.push_back(ParentTitle(cell, std::int32_t(n)));
                codes.push_back(code);
            }
        }
    });
}

void ImportAllCellData::ListCommonSlipItems(QStringList& titles, std::vector<std::int32_t>& codes, std::int32_t cell,
                                            const std::set<std::int32_t>& entries) const
{
    ladder(__LINE__, [&] {
        // Lists what the chosen entries have in common. The first valid entry fills the lists, and
        // each later one strikes out what it does not hold. If entry 0 links to B1 and C2 and
        // entry 1 only to C2, C2 is left.
        const bool single = entries.size() == 1;
        bool seeded = false;
        for (const std::int32_t e : entries) {
            const ImportCell& c = cells.at(std::size_t(cell));
            if (e < 0 || std::size_t(e) >= c.entries.size())
                continue;
            const ImportCellEntry& entry = c.entries[std::size_t(e)];
            if (!seeded) {
                seeded = true;
                if (entry.hasSource()) {
                    const QString own = EntryTitle(cell, e, true);
                    // Brackets mark the entry's own drawing, but only when one entry is chosen.
                    titles.push_back(single ? u'(' + own + u')' : own);
                    codes.push_back(MakeItemCode(true, cell, e));
                }
                for (const auto& [k, values] : entry.cellLinks)
                    for (const std::int32_t i : values) {
                        titles.push_back(EntryTitle(k, i, true));
                        codes.push_back(MakeItemCode(true, k, i));
                    }
                for (const auto& [k, values] : entry.parentLinks)
                    for (const std::int32_t i : values) {
                        titles.push_back(ParentTitle(k, i));
                        codes.push_back(MakeItemCode(false, k, i));
                    }
                continue;
            }
            // An entry holds its own drawing as well as its links, so the first entry's drawing
            // survives only if the others link to it.
            std::set<std::int32_t> held;
            if (entry.hasSource())
                held.insert(MakeItemCode(true, cell, e));
            for (const auto& [k, values] : entry.cellLinks)
                for (const std::int32_t i : values)
                    held.insert(MakeItemCode(true, k, i));
            for (const auto& [k, values] : entry.parentLinks)
                for (const std::int32_t i : values)
                    held.insert(MakeItemCode(false, k, i));
            // Walked from the back, so that erasing a row does not move the rows still to be
            // tested. The title goes with its code to keep both lists in step.
            for (std::size_t p = codes.size(); p-- > 0;)
                if (!held.count(codes[p])) {
                    codes.erase(codes.begin() + std::ptrdiff_t(p));
                    titles.removeAt(qsizetype(p));
                }
        }
    });
}

// -------------------------------------------------- file names and counts

QString ImportAllCellData::DrawingFileName(std::int32_t cell, std::int32_t entry) const
{
    const ImportCell& c = cells.at(std::size_t(cell));
    // The number has at least three digits: cell A, drawing 7 gives "A007.png", and drawing 1000
    // keeps all four.
    QString name = c.name + QStringLiteral("%1").arg(c.DrawingNumber(entry), 3, 10, QChar(u'0'));
    // A letter entry names its own file ("A001a.png"): without the letter
    // every drawing of a run would write the plain drawing's file.
    if (const char16_t letter = c.DrawingLetter(entry))
        name += QChar(letter);
    name = File::toValidFileName(name + QStringLiteral(".png"));
    // The case is applied to the whole name, extension included: case 2 turns "A007b.png" into
    // "A007B.PNG".
    switch (Property::theProp.mainSection.fileNamePrefixCase.get()) {
    case 1: return String::lower(name);
    case 2: return String::upper(name);
    default: return name;
    }
}

// Builds the target path of an entry in the line or the paint tree. An empty path means that the
// cell has no name, the path could not be built or it would leave the tree; a position outside the
// lists throws.
fos::wpath_class ImportAllCellData::imagePath(std::int32_t cell, std::int32_t entry, bool line) const
{
    const ImportCell& c = cells.at(std::size_t(cell));
    // Called for its range check alone; a bad entry throws before a name is made from it.
    c.entries.at(std::size_t(entry));
    if (c.name.isEmpty())
        return {};
    // The folder is the cell name with the current take: cell A under take 2 goes to "A.R2".
    const fos::wpath_class folder(File::toValidFileName(c.name) + takeSuffix);
    const fos::wpath_class file(DrawingFileName(cell, entry));
    // The kind's path with our own file name: the builder would put the
    // extension back into lower case.
    const fos::wpath_class probe = line ? linePath(folder, file) : paintPath(folder, file);
    if (probe.empty())
        return {};
    const fos::wpath_class path = probe.parent_path() / file;
    const fos::wpath_class tree = dir() / (line ? lineDirName() : paintDirName());
    // Names are cleaned before they reach here; a path outside the tree is
    // refused all the same.
    if (path.parent_path().parent_path() != tree)
        return {};
    return path;
}

fos::wpath_class ImportAllCellData::GetLinePath(std::int32_t cell, std::int32_t entry) const
{
    fos::wpath_class path;
    // A failure inside the ladder leaves the path empty, the same answer as for an entry without a
    // target.
    ladder(__LINE__, [&] { path = imagePath(cell, entry, true); });
    return path;
}

fos::wpath_class ImportAllCellData::GetPaintPath(std::int32_t cell, std::int32_t entry) const
{
    fos::wpath_class path;
    ladder(__LINE__, [&] { path = imagePath(cell, entry, false); });
    return path;
}

bool ImportAllCellData::EntryHasSource(std::int32_t cell, std::int32_t entry) const
{
    bool has = false;
    ladder(__LINE__, [&] {
        const ImportCell& c = cells.at(std::size_t(cell));
        if (entry < 0 || std::size_t(entry) >= c.entries.size())
            return;
        const ImportCellEntry& e = c.entries[std::size_t(entry)];
        // An entry counts as having a source through its own drawing or through one linked parent
        // or entry that has a file. As in CollectSourcePaths, the links of a linked entry are not
        // followed, but here the search ends at the first hit.
        if (e.hasSource()) {
            has = true;
            return;
        }
        for (const auto& [k, values] : e.parentLinks) {
            if (!usableCell(k))
                continue;
            const ImportCell& linked = cells[std::size_t(k)];
            for (const std::int32_t p : values)
                if (p >= 0 && std::size_t(p) < linked.parents.size() && !linked.parents[std::size_t(p)].path.empty()) {
                    has = true;
                    return;
                }
        }
        for (const auto& [k, values] : e.cellLinks) {
            if (!usableCell(k))
                continue;
            const ImportCell& linked = cells[std::size_t(k)];
            for (const std::int32_t i : values)
                if (i >= 0 && std::size_t(i) < linked.entries.size() && linked.entries[std::size_t(i)].hasSource()) {
                    has = true;
                    return;
                }
        }
    });
    return has;
}

std::int32_t ImportAllCellData::CountCellItems(std::int32_t cell) const
{
    if (!usableCell(cell))
        return 0;
    std::int32_t n = 0;
    const ImportCell& c = cells[std::size_t(cell)];
    for (std::size_t i = 0; i < c.entries.size(); ++i)
        if ((c.entries[i].flags & (ImportFlagLine | ImportFlagPaint)) && EntryHasSource(cell, std::int32_t(i)))
            ++n;
    return n;
}

std::int32_t ImportAllCellData::CountImportItems() const
{
    std::int32_t n = 0;
    for (std::size_t c = 0; c < cells.size(); ++c)
        n += CountCellItems(std::int32_t(c));
    return n;
}

void ImportAllCellData::GetCellCounts(std::int32_t& a, std::int32_t& b, std::int32_t cell, std::uint32_t mode) const
{
    // a and b are left as they are for an unusable cell or an unknown mode, and every mode but 0
    // writes only a, so the caller has to preset both.
    if (!usableCell(cell))
        return;
    const ImportCell& c = cells[std::size_t(cell)];
    const auto children = [&](bool withMissing) {
        std::int32_t n = 0;
        // Counts the drawings used as composite children and, for mode 4, the entries without a
        // drawing as well.
        for (const ImportCellEntry& e : c.entries)
            if ((e.hasSource() && (e.flags & ImportFlagComposite)) || (withMissing && !e.hasSource()))
                ++n;
        return n;
    };
    switch (mode) {
    case 0:
        a = std::int32_t(c.entries.size());
        b = std::int32_t(c.parents.size());
        break;
    case 1: a = std::int32_t(c.entries.size()); break;
    case 2: a = std::int32_t(c.parents.size()); break;
    case 3: a = children(false); break;
    case 4: a = children(true); break;
    case 5: a = CountCellItems(cell); break;
    default: break;
    }
}

// Deals the items out in turn and returns how many there are. lists must have room for workerCount
// vectors, and for one at the least: with a count of 1 or less all items go into the first.
std::int32_t ImportAllCellData::DistributeImportItems(std::vector<std::uint32_t>* lists, std::int32_t workerCount) const
{
    std::int32_t total = 0;
    ladder(__LINE__, [&] {
        // Usable cells by name (UTF-16 order), equal names by position, so
        // the total is what CountImportItems counts.
        std::vector<std::int32_t> order;
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (usableCell(std::int32_t(c)))
                order.push_back(std::int32_t(c));
        std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
            return QStringView(cells[std::size_t(x)].name).compare(QStringView(cells[std::size_t(y)].name)) < 0;
        });
        std::int32_t j = 0;
        for (const std::int32_t c : order) {
            const ImportCell& cell = cells[std::size_t(c)];
            for (std::size_t e = 0; e < cell.entries.size(); ++e) {
                // The same test as in CountCellItems, so that the number of jobs and the displayed
                // count agree.
                if (!(cell.entries[e].flags & (ImportFlagLine | ImportFlagPaint)) ||
                    !EntryHasSource(c, std::int32_t(e)))
                    continue;
                ++total;
                lists[j].push_back(MakeJobItemCode(c, std::int32_t(e)));
                // With 5 items and 2 workers the first list gets items 1, 3 and 5 and the second
                // gets 2 and 4.
                if (++j >= workerCount)
                    j = 0;
            }
        }
    });
    return total;
}

bool ImportAllCellData::CellHasImportItems(std::int32_t cell) const
{
    if (!usableCell(cell))
        return false;
    const ImportCell& c = cells[std::size_t(cell)];
    // Stops at the first item that CountCellItems would count, which spares the search through the
    // links of the others.
    for (std::size_t i = 0; i < c.entries.size(); ++i)
        if ((c.entries[i].flags & (ImportFlagLine | ImportFlagPaint)) && EntryHasSource(cell, std::int32_t(i)))
            return true;
    return false;
}

bool ImportAllCellData::CellHasLineItems(std::int32_t cell) const
{
    if (!usableCell(cell))
        return false;
    const ImportCell& c = cells[std::size_t(cell)];
    for (std::size_t i = 0; i < c.entries.size(); ++i)
        if ((c.entries[i].flags & ImportFlagLine) && EntryHasSource(cell, std::int32_t(i)))
            return true;
    return false;
}

// Mode 1 looks for composite children only, mode 2 for entries without a drawing only, and other
// modes for either.
bool ImportAllCellData::HasIncompleteEntry(std::int32_t mode) const
{
    for (const ImportCell& c : cells)
        for (const ImportCellEntry& e : c.entries) {
            if (mode != 1 && !e.hasSource())
                return true;
            if (mode != 2 && (e.flags & ImportFlagComposite))
                return true;
        }
    return false;
}

bool ImportAllCellData::GetExistingTargets(std::int32_t& kinds, std::int32_t cell, std::int32_t entry) const
{
    // A set of bits: 1 for an existing line file, 2 for a paint file. It is cleared first, so it
    // is valid whenever the answer is false.
    kinds = 0;
    ladder(__LINE__, [&] {
        const ImportCell& c = cells.at(std::size_t(cell));
        if (entry < 0 || std::size_t(entry) >= c.entries.size())
            return;
        const ImportCellEntry& e = c.entries[std::size_t(entry)];
        // An entry with neither a drawing nor links has nothing to write, so an old file under its
        // name does not count as a target.
        if (!e.hasSource() && !e.hasLinks())
            return;
        if (switches.withLineImages && (e.flags & ImportFlagLine) && targetExists(imagePath(cell, entry, true)))
            kinds |= 1;
        if ((e.flags & ImportFlagPaint) && targetExists(imagePath(cell, entry, false)))
            kinds |= 2;
    });
    return kinds != 0;
}

bool ImportAllCellData::AnyTargetExists() const
{
    for (std::size_t c = 0; c < cells.size(); ++c)
        for (std::size_t e = 0; e < cells[c].entries.size(); ++e) {
            std::int32_t kinds = 0;
            // The kinds do not matter here; the first entry with an existing target decides.
            if (GetExistingTargets(kinds, std::int32_t(c), std::int32_t(e)))
                return true;
        }
    return false;
}

bool ImportAllCellData::HasLineFiles() const
{
    NameSet subs;
    if (!enumLineSubDir(subs))
        return false;
    return std::any_of(subs.begin(), subs.end(), [&](const fos::wpath_class& s) { return hasLineFile(s); });
}

// ------------------------------------------------------------ placing files

namespace {

// The distinct valid positions of list among positions, in the given order.
std::vector<std::int32_t> validPositions(const std::vector<std::int32_t>& positions, std::size_t size)
{
    std::vector<std::int32_t> out;
    for (const std::int32_t p : positions)
        if (p >= 0 && std::size_t(p) < size && std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    return out;
}

void removePositions(std::vector<ImportFileRef>& list, std::vector<std::int32_t> positions)
{
    // The positions are a copy, so sorting leaves the caller's order alone. Erasing from the
    // highest down keeps the lower positions valid: for 1 and 4, taking 1 first would move the
    // file at 4 to 3.
    std::sort(positions.begin(), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        list.erase(list.begin() + *it);
}

} // namespace

// Moves files from the unplaced list into a cell, as entries or as parents, and returns how many
// were moved. Inserting comes first, then the links, then the files, and only at the end are the
// files taken out of the pool.
std::int32_t ImportAllCellData::placeFiles(std::int32_t cell, std::int32_t position,
                                           const std::vector<std::int32_t>& files, bool parents)
{
    std::int32_t placed = 0;
    ladder(__LINE__, [&] {
        ImportCell& target = cells.at(std::size_t(cell));
        const std::vector<std::int32_t> chosen = validPositions(files, unplacedFiles.size());
        const std::size_t size = parents ? target.parents.size() : target.entries.size();
        // The place where the new items land, worked out before the insertion because size changes
        // with it. A position past the end means appending.
        const std::int32_t at = std::min(position, std::int32_t(size));
        const std::int32_t count = std::int32_t(chosen.size());
        const std::int32_t n = parents ? target.InsertParents(position, count) : target.InsertEntries(position, count);
        if (n <= 0)
            return;
        // Links into the cell at or after the insertion follow their items.
        for (ImportCell& c : cells) {
            if (!parents) {
                // With 2 entries inserted at 3, a link to entry 4 has to name entry 6 to keep
                // meaning the same drawing. The target cell is among the cells walked, since its
                // own entries may link to each other.
                c.ShiftCellLinks(cell, at, n);
                continue;
            }
            for (ImportCellEntry& e : c.entries)
                e.ShiftParentLinks(cell, at, n);
        }
        // The insertion may make fewer places than asked for. The first n files are used, and the
        // others stay unplaced.
        const std::vector<std::int32_t> used(chosen.begin(), chosen.begin() + n);
        for (std::int32_t k = 0; k < n; ++k) {
            // A reference into unplacedFiles, which is why the files are removed from there only
            // after the loop.
            const ImportFileRef& file = unplacedFiles[std::size_t(used[std::size_t(k)])];
            if (parents)
                target.parents[std::size_t(at + k)] = file;
            else
                target.entries[std::size_t(at + k)].source = file;
        }
        removePositions(unplacedFiles, used);
        placed = n;
    });
    return placed;
}

std::int32_t ImportAllCellData::AddEntriesFromFiles(std::int32_t cell, std::int32_t position,
                                                    const std::vector<std::int32_t>& files)
{
    return placeFiles(cell, position, files, false);
}

std::int32_t ImportAllCellData::AddParentsFromFiles(std::int32_t cell, std::int32_t position,
                                                    const std::vector<std::int32_t>& files)
{
    return placeFiles(cell, position, files, true);
}

bool ImportAllCellData::BuildRenameMap(FolderMap& renames) const
{
    renames.clear();
    ladder(__LINE__, [&] {
        // Enters only files that exist. emplace keeps the first target, so a file used by several
        // entries is mapped to the first of them in cell and entry order.
        const auto enter = [&](const fos::wpath_class& from, const fos::wpath_class& to) {
            if (!from.empty() && !to.empty() && fos::is_regular(from))
                renames.emplace(from, to);
        };
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const ImportCell& cell = cells[c];
            if (cell.name.isEmpty())
                continue;
            const fos::wpath_class folder(File::toValidFileName(cell.name) + takeSuffix);
            for (std::size_t e = 0; e < cell.entries.size(); ++e) {
                const ImportCellEntry& entry = cell.entries[e];
                // Only an entry's own drawing is mapped; linked drawings are entered where they
                // are entries themselves.
                if (!entry.hasSource())
                    continue;
                const fos::wpath_class line = imagePath(std::int32_t(c), std::int32_t(e), true);
                const fos::wpath_class paint = imagePath(std::int32_t(c), std::int32_t(e), false);
                // The source may be a line or a paint file. Its counterpart in each tree is
                // derived from it, so that the files of one drawing get matching new names.
                enter(toLinePath(entry.source.path), line);
                enter(toPaintPath(entry.source.path), paint);
                if (!line.empty())
                    enter(toCellPath(entry.source.path), cellPath(folder, line.filename()));
            }
        }
    });
    return !renames.empty();
}

void ImportAllCellData::FindNewestTakeFolders(CutPath::NameSet& folders)
{
    // The cells and their index are emptied along with the result, so the caller starts from an
    // empty cell list. The unplaced files are not touched.
    cells.clear();
    nameIndex.clear();
    folders.clear();
    ladder(__LINE__, [&] {
        NameSet subs;
        enumLineSubDir(subs);
        enumPaintSubDir(subs);
        // The newest take comes in upper case; a folder of it written in
        // lower case ("A.r1") is no folder of that take.
        const fos::wpath_string newest = curExtension(subs);
        for (const fos::wpath_class& s : subs)
            if (takeExtension(s) == newest)
                folders.insert(s);
    });
}

// Checks or unchecks one folder and brings the cells and the unplaced files in line with it. False
// means that nothing was done: the folder is not in the map or already had that state.
bool ImportAllCellData::SetFolderChecked(std::map<fos::wpath_class, bool>& folders, const fos::wpath_class& folder,
                                         bool checked)
{
    const auto found = folders.find(folder);
    if (found == folders.end() || found->second == checked)
        return false;
    found->second = checked;
    ladder(__LINE__, [&] {
        // The stem drops the take suffix, so "A.R2" belongs to cell A.
        const QString name = folder.stem().toQString();
        const fos::wpath_class lineFolder = dir() / lineDirName() / folder;
        const fos::wpath_class paintFolder = dir() / paintDirName() / folder;
        const auto inFolder = [&](const fos::wpath_class& path) {
            const fos::wpath_class parent = path.parent_path();
            return !path.empty() && (parent == lineFolder || parent == paintFolder);
        };
        if (checked) {
            NameSet names;
            enumLineName(names, folder);
            enumPaintName(names, folder);
            // names holds each file name once even if it is in both trees. The paint file is
            // preferred and the line file stands in when there is none, so each drawing gives at
            // most one unplaced file.
            for (const fos::wpath_class& n : names) {
                const fos::wpath_class paint = paintFolder / n;
                const fos::wpath_class line = lineFolder / n;
                if (fos::is_regular(paint))
                    unplacedFiles.push_back(ImportFileRef{paint, -1});
                else if (fos::is_regular(line))
                    unplacedFiles.push_back(ImportFileRef{line, -1});
            }
            // A cell of that name is not added twice; AddCell then just finds it.
            AddCell(name);
            return;
        }
        const auto own = nameIndex.find(nameKey(name));
        if (own != nameIndex.end()) {
            const std::int32_t cell = own->second;
            // Entries and parents have to go before the cell, because RemoveCell refuses one that
            // still has any.
            std::vector<std::int32_t> all(cells[std::size_t(cell)].entries.size());
            std::iota(all.begin(), all.end(), 0);
            RemoveEntries(cell, all);
            std::vector<std::int32_t> parents(cells[std::size_t(cell)].parents.size());
            std::iota(parents.begin(), parents.end(), 0);
            RemoveParents(cell, parents);
            RemoveCell(cell);
        }
        // Files of this folder may have been placed in other cells. Those entries stay, without a
        // source, so that the numbering of the drawings does not change.
        for (ImportCell& c : cells)
            for (ImportCellEntry& e : c.entries)
                if (inFolder(e.source.path))
                    e.source = ImportFileRef{};
        // Comes last, because RemoveEntries and RemoveParents have just put the cell's files back
        // into this list. Files from other folders stay there as unplaced.
        std::erase_if(unplacedFiles, [&](const ImportFileRef& f) { return inFolder(f.path); });
    });
    return true;
}

// ------------------------------------------------------------- takes

bool ImportAllCellData::takeOfName(std::int32_t& take, const fos::wpath_class& name)
{
    // Reads the take from a folder name: "A" is 0, and "A.R3" or "A.r3" is 3. Names such as "A.R0"
    // or "A.R10" are no takes; they give false and leave take as it was.
    const QString ext = name.extension();
    if (ext.isEmpty()) {
        take = 0;
        return true;
    }
    if (ext.size() == 3 && (ext[1] == u'r' || ext[1] == u'R') && ext[2] >= u'1' && ext[2] <= u'9') {
        take = ext[2].unicode() - u'0';
        return true;
    }
    return false;
}

bool ImportAllCellData::SetCutDir(const fos::wpath_class& folder)
{
    // A refused folder leaves the take and cutIsEmpty as they were.
    if (!setDir(folder))
        return false;
    NameSet subs;
    if (switches.withLineImages)
        enumLineSubDir(subs);
    enumPaintSubDir(subs);
    // Back to take 0 before the search. SetTake refuses a take below existingTake or equal to the
    // current one, so values left from an earlier folder would get in its way.
    existingTake = 0;
    switches.retake = 0;
    takeSuffix.clear();
    if (subs.empty()) {
        cutIsEmpty = true;
        return true;
    }
    const int count = countPaintFile() + (switches.withLineImages ? countLineFile() : 0);
    // Folders without image files count as an empty cut, and the take then stays at 0 whatever the
    // folder names say.
    cutIsEmpty = count == 0;
    if (cutIsEmpty)
        return true;
    // Searched from the highest take down, so with folders "A" and "B.R2" take 2 is met first and
    // becomes existingTake. At 0 the mark is empty and matches a folder without an extension.
    for (std::int32_t t = 9; t >= 0; --t) {
        const fos::wpath_string mark = fos::wpath_string(suffixOfTake(t)).upper_string();
        for (const fos::wpath_class& s : subs) {
            if (s.extension().upper_compare(mark) == 0) {
                existingTake = t;
                // existingTake is set before this call because SetTake tests against it. For take
                // 0 the call is not made, as the take and the empty suffix are right already.
                if (switches.retake < t)
                    SetTake(t);
                return true;
            }
        }
    }
    return true;
}

bool ImportAllCellData::SetTake(std::int32_t take)
{
    // The take may go up to 9 but not below the newest one in the cut. One digit is the limit
    // because takeOfName reads just one. Asking for the current take gives false too.
    if (take == switches.retake || take < existingTake || take >= 10)
        return false;
    switches.retake = take;
    takeSuffix = suffixOfTake(take);
    return true;
}

bool ImportAllCellData::TakeFromPath(std::int32_t& take, const fos::wpath_class& path) const
{
    // A folder is judged by its own name and a file by the name of the folder it lies in.
    fos::wpath_class folder;
    if (fos::is_directory(path))
        folder = path;
    else if (fos::is_regular(path))
        folder = path.parent_path();
    else
        return false;
    if (folder.leaf().empty())
        return false;
    return takeOfName(take, folder.filename());
}

// -------------------------------------------------- cell list maintenance

void ImportAllCellData::Reset()
{
    showFilesPage = showCellsPage = overwriteAll = false;
    takeSwitches(Property::theProp.importOption);
    ladder(__LINE__, [&] {
        // Goes back to the newest take found in the cut, undoing a higher one chosen since.
        SetTake(existingTake);
        switches.options.ApplyLeadFlag(switches.withLineImages);
        switches.options.FromSettings(Property::theProp.importOption);
        // The cells and the index are emptied together, since the index holds positions in the
        // list. The unplaced files go as well, so none of the earlier choice is left when the
        // defaults are filled in.
        cells.clear();
        nameIndex.clear();
        unplacedFiles.clear();
        LoadCellSection(Property::theProp.importOption);
        FillDefaultCells();
    });
}

void ImportAllCellData::StoreOptionDefaults()
{
    // The counterpart of takeSwitches for the same four switches, with the other options added
    // through ToSettings. The take is not stored.
    Property::ImportOptionSection& section = Property::theProp.importOption;
    section.withLineImages.set(switches.withLineImages);
    section.useCompositing.set(switches.useCompositing);
    section.compositeMissing.set(switches.compositeMissing);
    section.parentsOnly.set(switches.parentsOnly);
    switches.options.ToSettings(section);
}

void ImportAllCellData::FillDefaultCells()
{
    ladder(__LINE__, [&] {
        // From the back, as RemoveCell moves later cells down. It refuses a cell with entries or
        // parents, so filled cells stay and AddCell finds them by name: with a filled A, an empty
        // B and the defaults A and C, the result is A and C.
        for (std::size_t p = cells.size(); p-- > 0;)
            if (!cells[p].name.isEmpty())
                RemoveCell(std::int32_t(p));
        for (const QString& name : Property::theProp.mainSection.defaultCellNames.get())
            AddCell(name);
    });
}

void ImportAllCellData::SaveCellsAsDefault()
{
    ladder(__LINE__, [&] {
        std::vector<QString> names;
        // Names are stored in list order, and free slots are left out.
        for (const ImportCell& c : cells)
            if (!c.name.isEmpty())
                names.push_back(c.name);
        Property::theProp.mainSection.defaultCellNames.set(std::move(names));
    });
}

// Links hold positions of cells, so each erase from cells has to be followed by this call with the
// same position, while the positions in the links are still the old ones.
void ImportAllCellData::dropCellFromLinks(std::int32_t cell)
{
    for (ImportCell& c : cells) {
        for (ImportCellEntry& e : c.entries)
            e.DropCellIndex(cell);
        for (ImportCellEntry& e : c.entries)
            e.DropParentIndex(cell);
    }
}

void ImportAllCellData::rebuildNameIndex()
{
    nameIndex.clear();
    // emplace keeps the first entry of a key, so if two cells share a name, lookups give the one
    // with the lower position.
    for (std::size_t i = 0; i < cells.size(); ++i)
        nameIndex.emplace(nameKey(cells[i].name), std::int32_t(i));
}

QString ImportAllCellData::RemoveCell(std::int32_t cell)
{
    QString removed;
    ladder(__LINE__, [&] {
        // Only an empty cell is removed; for any other the returned name is empty, which is how
        // the caller tells.
        const ImportCell& c = cells.at(std::size_t(cell));
        if (!c.entries.empty() || !c.parents.empty())
            return;
        // Copied before the erase, which ends the life of what c refers to.
        const QString name = c.name;
        cells.erase(cells.begin() + cell);
        // With A, B and C, removing position 1 moves C from 2 to 1. Both the links and the index
        // hold such positions, so both are brought up to date before returning.
        dropCellFromLinks(cell);
        rebuildNameIndex();
        removed = name;
    });
    return removed;
}

std::int32_t ImportAllCellData::RenameCell(std::int32_t cell, const QString& name)
{
    if (name.isEmpty() || !usableCell(cell))
        return -1;
    std::int32_t result = -1;
    ladder(__LINE__, [&] {
        const fos::wpath_class key = nameKey(name);
        // A name already in use, in whatever letter case, changes nothing and gives the position
        // of the cell that has it. The caller has to compare the result with cell to know whether
        // the name was free; -1 stands for an empty name or an unusable cell.
        if (const auto it = nameIndex.find(key); it != nameIndex.end()) {
            result = it->second;
            return;
        }
        ImportCell& c = cells[std::size_t(cell)];
        // The old key is derived from the name, so it is erased before the name changes.
        nameIndex.erase(nameKey(c.name));
        const QString cleaned = CleanCellName(name);
        if (!cleaned.isEmpty() && cleaned != c.name)
            c.name = cleaned;
        nameIndex.emplace(key, cell);
        result = cell;
    });
    return result;
}

void ImportAllCellData::Tidy()
{
    bool removed = false;
    for (std::size_t p = 0; p < cells.size();) {
        if (!cells[p].name.isEmpty()) {
            ++p;
            continue;
        }
        // p is not advanced: the next cell has moved into this position and has to be tested too.
        cells.erase(cells.begin() + std::ptrdiff_t(p));
        dropCellFromLinks(std::int32_t(p));
        removed = true;
    }
    if (removed)
        rebuildNameIndex();
    // All counts are gathered after the free slots are gone and before the first link is tested,
    // because a link may point to a later cell.
    std::vector<std::int32_t> entryCounts, parentCounts;
    for (const ImportCell& c : cells) {
        entryCounts.push_back(std::int32_t(c.entries.size()));
        parentCounts.push_back(std::int32_t(c.parents.size()));
    }
    for (ImportCell& c : cells) {
        for (ImportCellEntry& e : c.entries)
            e.DropDanglingLinks(entryCounts, parentCounts);
        c.LimitSuffixRuns();
    }
}

// --------------------------------------------------- matching file names

bool ImportAllCellData::FindCellByName(std::int32_t& cell, const QString& name, bool shorterPrefixes) const
{
    bool found = false;
    ladder(__LINE__, [&] {
        // Takes the part before the first digit as the cell name, first as given and then with a
        // hyphen in front: "A12" looks for "A". A name that starts with a digit has no such part,
        // so only the second form, "-", is looked up.
        for (const QString& candidate : {name, u'-' + name}) {
            qsizetype digit = 0;
            while (digit < candidate.size() && !(candidate[digit] >= u'0' && candidate[digit] <= u'9'))
                ++digit;
            QString part = candidate.left(digit);
            if (part.isEmpty())
                continue;
            for (;;) {
                if (const auto it = nameIndex.find(nameKey(part)); it != nameIndex.end()) {
                    cell = it->second;
                    found = true;
                    return;
                }
                // Without shorter prefixes the first part that is not empty decides, and the
                // hyphen form is reached only when the name began with a digit. With them, "AB12"
                // tries "AB" and "A", then "-AB", "-A" and "-".
                if (!shorterPrefixes)
                    return;
                if (part.size() <= 1)
                    break;
                part.chop(1);
            }
        }
    });
    return found;
}

bool ImportAllCellData::FindCellForPath(std::int32_t& cell, const fos::wpath_class& path, bool shorterPrefixes) const
{
    // The cell is found from the folder name, not the file name: a file is looked up by the folder
    // it lies in. A path that does not exist gives false.
    fos::wpath_class folder;
    if (fos::is_directory(path))
        folder = path;
    else if (fos::is_regular(path))
        folder = path.parent_path();
    else
        return false;
    const QString name = folder.leaf();
    return !name.isEmpty() && FindCellByName(cell, name, shorterPrefixes);
}

// Reads a drawing number and a suffix letter from a file name. "A012b" gives number 11, counted
// from 0, and letter 1. fromEnd picks the last group of digits instead of the first: "A1_023"
// gives 22 from the end and 0 from the front.
bool ImportAllCellData::ParseNumber(std::int32_t& number, std::int32_t& letter, const QString& name, bool fromEnd)
{
    const auto isDigit = [&](qsizetype i) { return name[i] >= u'0' && name[i] <= u'9'; };
    qsizetype start = -1;
    if (fromEnd) {
        qsizetype last = name.size() - 1;
        while (last >= 0 && !isDigit(last))
            --last;
        if (last < 0)
            return false;
        // From the last digit back to the first digit of its group, so that the number is read
        // from its beginning.
        start = last;
        while (start > 0 && isDigit(start - 1))
            --start;
    } else {
        start = 0;
        while (start < name.size() && !isDigit(start))
            ++start;
        if (start >= name.size())
            return false;
    }
    // The number "0" becomes -1, which PlaceFile refuses.
    number = leadingInt(QStringView(name).mid(start)) - 1;
    // Whatever character ends the name is taken, even when it does not follow the number. The
    // extension has to be gone already: "A012b.png" would give g, which is 6. Without a letter the
    // result is 0, the same as for a.
    const QChar lastChar = name.back();
    if (lastChar >= u'a' && lastChar <= u'z')
        letter = lastChar.unicode() - u'a';
    else if (lastChar >= u'A' && lastChar <= u'Z')
        letter = lastChar.unicode() - u'A';
    else
        letter = 0;
    return true;
}

bool ImportAllCellData::IrohaIndex(std::int32_t& position, QChar character)
{
    // The reverse of the letter that ParentTitle gives: the position in the alphabet is the
    // parent's index. An unknown character leaves position alone.
    const qsizetype at = ParentAlphabet().indexOf(character);
    if (at < 0)
        return false;
    position = std::int32_t(at);
    return true;
}

// Puts a file at a numbered drawing of a cell, making the rows that are missing. number counts
// from 0 and letter 0 means the plain drawing. There are three cases: the entry is found, its
// number exists without that letter, or the number lies past the end. entry is set only on
// success.
bool ImportAllCellData::PlaceFile(std::int32_t& entry, const ImportFileRef& file, std::int32_t cell,
                                  std::int32_t number, char16_t letter)
{
    bool placed = false;
    ladder(__LINE__, [&] {
        ImportCell& c = cells.at(std::size_t(cell));
        if (letter != 0 && (letter < FirstSuffixLetter() || letter > LastSuffixLetter()))
            return;
        if (number < 0)
            return;
        std::int32_t p = 0, reachedNumber = 0;
        char16_t reachedLetter = 0;
        // On success p is the entry's row; otherwise p and the reached values tell how far the
        // search came, and the cases below go on from there.
        if (c.FindNumberedEntry(p, reachedNumber, reachedLetter, number, letter)) {
            if (p < 0 || p >= key_CellNoMax)
                return;
            // If the row lies past the end, rows are added up to it: with 3 entries and p = 4, two
            // go in at the end.
            if (std::size_t(p) >= c.entries.size())
                c.InsertEntries(std::int32_t(c.entries.size()), p + 1 - std::int32_t(c.entries.size()));
            c.entries[std::size_t(p)].source = file;
            entry = p;
            placed = true;
            return;
        }
        const std::int32_t size = std::int32_t(c.entries.size());
        if (reachedLetter != 0 || p < size) {
            // The number is there without the wanted entry: the missing
            // letters go after its run, or, for no letter, the plain drawing
            // goes before a run that has none (a cell whose first row
            // carries a letter).
            const std::int32_t k = std::int32_t(letter) - std::int32_t(reachedLetter) + 1;
            if (k <= 0 || !c.CanAddEntries(k))
                return;
            const std::int32_t m = c.InsertEntries(p, k);
            // Rows after p have moved by m, so links to them from all cells, this one included,
            // have to move too.
            if (m > 0)
                for (ImportCell& other : cells)
                    other.ShiftCellLinks(cell, p, m);
            if (letter != 0)
                for (std::int32_t i = p; i < p + m; ++i)
                    c.entries[std::size_t(i)].flags |= ImportFlagLetter;
            // With fewer rows than asked for, the last one is not the wanted letter, so the file
            // is not put there.
            if (m != k)
                return;
            entry = p + m - 1;
            c.entries[std::size_t(entry)].source = file;
            placed = true;
            return;
        }
        // Beyond the last drawing: the missing numbers up to it, the number
        // itself, and for a letter its run, within the entry limit.
        const std::int32_t next = size == 0 ? 0 : c.DrawingNumber(size - 1);
        if (number < next)
            return;
        // A lettered drawing needs the plain one and all letters up to its own. With a as the
        // first suffix letter, b gives a run of 2.
        const std::int32_t run = letter == 0 ? 0 : std::int32_t(letter) - std::int32_t(FirstSuffixLetter()) + 1;
        // If the last drawing is 3 and number is 5, the sixth, the rows for 4, 5 and 6 are needed:
        // 5 - 3 + 1 = 3. For letter b two more follow, 5 in all. The sum is made in 64 bits
        // because a number read from a file name can come close to the 32-bit limit.
        const std::int64_t need = std::int64_t(number - next) + 1 + run;
        if (need > key_CellNoMax - size)
            return;
        // Rows are only appended here, so no existing row moves and no links have to be shifted.
        const std::int32_t m = c.InsertEntries(size, std::int32_t(need));
        if (m != need)
            return;
        // The last run rows of the new ones become the lettered ones; the row before them stays
        // plain and carries the number.
        for (std::int32_t i = size + m - run; i < size + m; ++i)
            c.entries[std::size_t(i)].flags |= ImportFlagLetter;
        entry = size + m - 1;
        c.entries[std::size_t(entry)].source = file;
        placed = true;
    });
    return placed;
}

// --------------------------------------------------------------- removing

std::int32_t ImportAllCellData::removeItems(std::int32_t cell, const std::vector<std::int32_t>& indexes, bool parents)
{
    std::int32_t at = -1;
    ladder(__LINE__, [&] {
        ImportCell& c = cells.at(std::size_t(cell));
        std::vector<ImportFileRef> removed;
        if (parents)
            c.RemoveParents(removed, indexes);
        else
            c.RemoveEntries(removed, indexes);
        // Links still name the positions from before the removal, so they are renumbered with the
        // same index list, and in all cells, since each may link into this one.
        for (ImportCell& other : cells)
            for (ImportCellEntry& e : other.entries) {
                if (parents)
                    e.RenumberParentLinks(cell, indexes);
                else
                    e.RenumberCellLinks(cell, indexes);
            }
        // Taken before the insertion, so that it points at the first of the returned files.
        at = std::int32_t(unplacedFiles.size());
        unplacedFiles.insert(unplacedFiles.end(), removed.begin(), removed.end());
    });
    return at;
}

std::int32_t ImportAllCellData::RemoveEntries(std::int32_t cell, const std::vector<std::int32_t>& indexes)
{
    return removeItems(cell, indexes, false);
}

std::int32_t ImportAllCellData::RemoveParents(std::int32_t cell, const std::vector<std::int32_t>& indexes)
{
    return removeItems(cell, indexes, true);
}

void ImportAllCellData::RemoveLinks(std::int32_t cell, const std::set<std::int32_t>& entries,
                                    const std::set<std::int32_t>& codes)
{
    ladder(__LINE__, [&] {
        // Called for its range check: forEachSlipPair looks at the cell only when it meets an
        // entry of 0 or more, so with an empty set a wrong cell would go unnoticed.
        cells.at(std::size_t(cell));
        forEachSlipPair(cells, cell, entries, codes,
                        [](ImportCellEntry& entry, bool isEntry, std::int32_t c, std::int32_t i) {
                            if (isEntry)
                                entry.RemoveCellLink(c, i);
                            else
                                entry.RemoveParentLink(c, i);
                            return true;
                        });
    });
}

// Takes a sub folder into the import or out of it and adjusts the cells and unplaced files. False
// means that the folder is not in the map or already had that state; then nothing is changed.
bool ImportAllCellData::UseSubFolder(std::map<fos::wpath_class, bool>& useMap, const fos::wpath_class& subFolder,
                                     bool use)
{
    const auto it = useMap.find(subFolder);
    if (it == useMap.end() || it->second == use)
        return false;
    // Set before the work starts, so the map shows the new choice even if the steps below end
    // early.
    it->second = use;
    ladder(__LINE__, [&] {
        const QString cellName = subFolder.stem().toQString();
        if (use) {
            NameSet names;
            enumLineName(names, subFolder);
            enumPaintName(names, subFolder);
            const fos::wpath_class lines = lineDir(subFolder);
            const fos::wpath_class paints = paintDir(subFolder);
            for (const fos::wpath_class& n : names) {
                // The paint file goes before the line file of the same name, so a drawing present
                // in both trees is offered once.
                if (!paints.empty() && fos::is_regular(paints / n))
                    unplacedFiles.push_back({paints / n, -1});
                else if (!lines.empty() && fos::is_regular(lines / n))
                    unplacedFiles.push_back({lines / n, -1});
            }
            AddCell(cellName);
            return;
        }
        std::int32_t cell = -1;
        if (FindCellByName(cell, cellName, false)) {
            std::vector<std::int32_t> all(cells[std::size_t(cell)].entries.size());
            std::iota(all.begin(), all.end(), 0);
            // The entries have to go first, because RemoveCell refuses a cell that has any. It
            // also refuses one with parents, which are not removed here, so such a cell stays in
            // the list without entries.
            RemoveEntries(cell, all);
            RemoveCell(cell);
        }
        // Exact folder names: another folder whose name differs in case is
        // another folder.
        const auto inFolder = [&](const fos::wpath_class& p) {
            // Only the name of the folder is compared, so files from its line folder and from its
            // paint folder both match.
            return p.parent_path().filename() == subFolder.filename();
        };
        // Entries of other cells that use a file of this folder lose their source but keep their
        // row, so the drawings after them keep their numbers.
        for (ImportCell& c : cells)
            for (ImportCellEntry& e : c.entries)
                if (inFolder(e.source.path))
                    e.source = ImportFileRef{};
        // Done after RemoveEntries, which has just returned the cell's files to this list; those
        // of this folder are dropped and files from elsewhere remain unplaced.
        std::erase_if(unplacedFiles, [&](const ImportFileRef& r) { return inFolder(r.path); });
    });
    return true;
}

} // namespace Kestrova
