// The import-data archives of earlier versions, read only: the cells A to
// Z with their drawings, parent items and links (as texts "A12", "Bｲ"),
// the compositing switches and the embedded option record.
//
// Form 1 to 4: per letter, the paths, the flags, the parent paths and the
// links of the drawings in four lists; forms 2 to 4 end with the options.
// Form 5 to 8: a cell count, then per cell its drawing records (path,
// flags, links) and parent paths; then the three switches, a 16-bit value
// and the options.
//
// Every count is checked against the bytes left before anything is read or
// allocated for it.
#include "dialog/import/importoption/import_data_archive.h"

#include "dialog/import/data/import_all_cell_data.h"
#include "dialog/import/importoption/import_option_file.h"

#include "common/cut/cut_path.h"

#include <algorithm>

namespace Kestrova {

namespace {

fos::wpath_class archivePath(QString text)
{
    text.replace(u'\\', u'/');
    return fos::wpath_class(text);
}

// A count of items each at least itemBytes long.
std::int32_t readCount(CArchive& ar, std::uint64_t itemBytes)
{
    std::int32_t n = 0;
    ar >> n;
    if (n <= 0)
        return 0;
    ar.RequireBytes(std::uint64_t(n), itemBytes);
    return n;
}

ImportCellEntry& entryAt(ImportCell& cell, std::int32_t j)
{
    if (std::size_t(j) >= cell.entries.size())
        cell.InsertEntries(std::int32_t(cell.entries.size()), j + 1 - std::int32_t(cell.entries.size()));
    return cell.entries[std::size_t(j)];
}

void placeParent(ImportCell& cell, std::int32_t p, const QString& path)
{
    if (p >= importParentLimit)
        return;
    if (std::size_t(p) >= cell.parents.size())
        cell.InsertParents(std::int32_t(cell.parents.size()), p + 1 - std::int32_t(cell.parents.size()));
    cell.parents[std::size_t(p)] = {archivePath(path), -1};
}

void addLinkText(ImportCellEntry& entry, const QString& text)
{
    ArchiveLink link;
    if (!ParseLinkText(link, text))
        return;
    if (link.parent)
        entry.AddParentLink(link.cell, link.index);
    else
        entry.AddCellLink(link.cell, link.index);
}

// The link texts of one drawing: a count, then the texts.
QStringList readLinks(CArchive& ar)
{
    const std::int32_t k = readCount(ar, 1);
    QStringList texts;
    for (std::int32_t i = 0; i < k; ++i) {
        QString t;
        ar >> t;
        texts.push_back(t);
    }
    return texts;
}

// The archives kept no line-image switch: it is on when a drawing makes a
// line image.
void takeLineModeFromCells(ImportAllCellData& data)
{
    bool lines = false;
    for (std::size_t c = 0; c < data.cells.size(); ++c)
        lines = lines || data.CellHasLineItems(std::int32_t(c));
    data.switches.withLineImages = lines;
    data.switches.options.ApplyLeadFlag(lines);
}

} // namespace

bool ParseLinkText(ArchiveLink& link, const QString& text)
{
    // The stored texts are a letter and a number or parent letter ("A3").
    if (text.size() < 2 || text[0] < u'A' || text[0] > u'Z')
        return false;
    link.cell = text[0].unicode() - u'A';
    std::int32_t parent = 0;
    if (ImportAllCellData::IrohaIndex(parent, text[1])) {
        link.parent = true;
        link.index = parent;
        return true;
    }
    const auto digit = std::find_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digit == text.end())
        return false;
    long long number = 0;
    for (auto it = digit; it != text.end() && *it >= u'0' && *it <= u'9'; ++it)
        number = std::min<long long>(number * 10 + (it->unicode() - u'0'), 1LL << 31);
    if (number <= 0 || number > key_CellNoMax)
        return false;
    link.parent = false;
    link.index = std::int32_t(number - 1);
    return true;
}

bool ImportAllCellData::ReadArchive(CArchive& ar)
{
    if (!ar.IsLoading())
        return false;
    std::uint16_t form = 0;
    ar >> form;
    if (form >= 1 && form <= 4)
        ReadArchiveV1(ar, form);
    else if (form >= 5 && form <= 8)
        ReadArchiveV5(ar);
    else
        return false;
    return true;
}

void ImportAllCellData::ReadArchiveV1(CArchive& ar, int form)
{
    if (form < 3) {
        QString unused;
        ar >> unused;
    }
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const std::int32_t index = AddCell(QString(QChar(letter)));
        ImportCell* cell = usableCell(index) ? &cells[std::size_t(index)] : nullptr;
        std::int32_t n = readCount(ar, 1);
        for (std::int32_t j = 0; j < n; ++j) {
            QString path;
            ar >> path;
            if (cell && j < key_CellNoMax)
                entryAt(*cell, j).source = {archivePath(path), -1};
        }
        n = readCount(ar, 4);
        for (std::int32_t j = 0; j < n; ++j) {
            std::int32_t flags = 0;
            ar >> flags;
            if (cell && j < key_CellNoMax) {
                ImportCellEntry& e = entryAt(*cell, j);
                e.flags = e.hasSource() ? std::uint32_t(flags) : 0u;
            }
        }
        n = readCount(ar, 1);
        for (std::int32_t p = 0; p < n; ++p) {
            QString path;
            ar >> path;
            if (cell)
                placeParent(*cell, p, path);
        }
        n = readCount(ar, 4);
        for (std::int32_t j = 0; j < n; ++j) {
            std::int32_t has = 0;
            ar >> has;
            if (has == 0)
                continue;
            const QStringList links = readLinks(ar);
            if (!cell)
                continue;
            if (std::size_t(j) < cell->entries.size())
                for (const QString& t : links)
                    addLinkText(cell->entries[std::size_t(j)], t);
            if (!links.isEmpty())
                switches.useCompositing = true;
        }
    }
    switches.compositeMissing = true;
    switches.parentsOnly = true;
    takeLineModeFromCells(*this);
    if (form >= 2)
        switches.options.Serialize(ar, true);
}

void ImportAllCellData::ReadArchiveV5(CArchive& ar)
{
    // A cell section is at least its two counts.
    const std::int32_t count = readCount(ar, 8);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t index = -1;
        if (i < 26)
            index = AddCell(QString(QChar(char16_t(u'A' + i))));
        ImportCell* cell = usableCell(index) ? &cells[std::size_t(index)] : nullptr;
        // A drawing record is at least a string, the flags and a count.
        const std::int32_t n = readCount(ar, 9);
        for (std::int32_t j = 0; j < n; ++j) {
            QString path;
            std::int32_t flags = 0;
            ar >> path >> flags;
            const QStringList links = readLinks(ar);
            if (!cell || j >= key_CellNoMax)
                continue;
            ImportCellEntry& e = entryAt(*cell, j);
            e.source = {archivePath(path), -1};
            e.flags = std::uint32_t(flags);
            for (const QString& t : links)
                addLinkText(e, t);
        }
        const std::int32_t m = readCount(ar, 1);
        for (std::int32_t p = 0; p < m; ++p) {
            QString path;
            ar >> path;
            if (cell)
                placeParent(*cell, p, path);
        }
    }
    std::int32_t compositing = 0, missing = 0, parentsOnly = 0;
    ar >> compositing >> missing >> parentsOnly;
    switches.useCompositing = compositing == 1;
    switches.compositeMissing = missing == 1;
    switches.parentsOnly = parentsOnly == 1;
    std::uint16_t unused = 0;
    ar >> unused;
    takeLineModeFromCells(*this);
    switches.options.Serialize(ar, true);
}

} // namespace Kestrova
