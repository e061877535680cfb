// The automatic cell numbering: the cell of each chosen drawing from its
// file name or folder (exact names first, then shorter ones), its number
// from its digits or after the cell's last one, a parent slot for a stem
// ending in a parent letter; placed one after another, so earlier drawings'
// new entries are there for later ones.
#include "dialog/import/data/import_data.h"

#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_auto_no_dlgs.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <algorithm>
#include <map>

namespace Kestrova {

namespace {

constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_cellno";

// Why a candidate stayed unplaced.
enum class Miss { None, NoCell, NoNumber, Taken, NoRoom };

// Pads the title to 20 characters before the tab; a longer title is kept whole, as leftJustified
// does not cut it unless told to.
QString reportLine(const QString& title, const fos::wpath_class& path)
{
    return title.leftJustified(20) + u'\t' + path.toQString();
}

// The suffix letter of a stem that ends in a letter right after a digit:
// the first suffix letter plus the letter's place in the alphabet; no
// letter for any other stem.
char16_t suffixOfStem(const QString& stem)
{
    if (stem.size() < 2)
        return 0;
    const QChar last = stem.back();
    const QChar before = stem[stem.size() - 2];
    if (!(before >= u'0' && before <= u'9'))
        return 0;
    // The ASCII letter test comes first, so ParseNumber runs only for a stem such as "A001b". Only
    // the letter position it sets is used; its number is dropped.
    std::int32_t number = 0, position = 0;
    if (!((last >= u'a' && last <= u'z') || (last >= u'A' && last <= u'Z')) ||
        !ImportAllCellData::ParseNumber(number, position, stem, true))
        return 0;
    return char16_t(FirstSuffixLetter() + position);
}

} // namespace

NumberingCandidate::NumberingCandidate(const ImportFileRef& file, std::int32_t at)
    : drawing(file), stem(file.path.stem().toQString()), position(at)
{
}

bool ImportData::AutoNumber(CListBox& drawingList, CComboBox& takeCombo, CComboBox& cellCombo, CListBox& numberList,
                            CListBox& parentList)
{
    if (drawingList.GetCount() == 0)
        return false;
    std::vector<NumberingCandidate> records;
    // With no row selected the run takes every row, so an empty selection means all and not
    // nothing.
    const bool all = drawingList.GetSelCount() == 0;
    for (int row = 0; row < drawingList.GetCount(); ++row) {
        if (!all && drawingList.GetSel(row) <= 0)
            continue;
        // The row data is an index into unplacedFiles. It is checked against the size here and
        // kept in the record, because the placed files are erased by it at the end.
        const std::int32_t d = rowData(drawingList, row);
        if (d >= 0 && std::size_t(d) < data.unplacedFiles.size())
            records.emplace_back(data.unplacedFiles[std::size_t(d)], d);
    }
    if (records.empty())
        return false;
    std::vector<fos::wpath_class> paths;
    for (const NumberingCandidate& r : records)
        paths.push_back(r.drawing.path);
    {
        // Cancelling leaves before any cell, list or file has changed. The method and the cell
        // source are read from the program settings after the dialog closes.
        ImportAutoNoSetting setting(paths, nullptr);
        if (setting.DoModal() != IDOK)
            return false;
    }

    std::map<std::int32_t, QString> placedLines;
    QStringList unplacedLines;
    bool parentPlaced = false;
    std::vector<Miss> misses(records.size(), Miss::None);
    std::vector<QString> takenTitles(records.size());
    // Set once a drawing really has its place: what leaves the unplaced
    // files even when a later step fails.
    std::vector<bool> done(records.size(), false);
    std::int32_t take = GetSelectedTake(takeCombo);
    const std::int32_t startTake = take;
    const ErrorSite site{kSource, __LINE__, QString(), QString()};
    const bool placing = RunInErrorLadderBox(site, [&] {
        const bool fromFolder = Property::theProp.mainSection.autoNumberCellSource.get() != 0;
        const std::int32_t method = Property::theProp.mainSection.autoNumberMethod.get();
        // The take only ever rises: the highest one found in the drawings' paths wins, whatever
        // their order in the list.
        const auto raiseTake = [&](const NumberingCandidate& r) {
            std::int32_t t = 0;
            if (data.TakeFromPath(t, r.drawing.path) && t > take)
                take = t;
        };
        // The first pass tries the exact match for all records before any looser one is tried;
        // false as the last argument asks for the exact match.
        for (NumberingCandidate& r : records) {
            if (!fromFolder) {
                if (!data.FindCellByName(r.cell, r.stem, false))
                    continue;
            } else {
                data.FindCellForPath(r.cell, r.drawing.path, false);
            }
            raiseTake(r);
        }
        // Only records still at -1 get the looser search, so it can't replace a cell found by the
        // exact match.
        for (NumberingCandidate& r : records) {
            if (r.cell != -1)
                continue;
            const bool found = fromFolder ? data.FindCellForPath(r.cell, r.drawing.path, true)
                                          : data.FindCellByName(r.cell, r.stem, true);
            if (found)
                raiseTake(r);
        }

        std::map<std::int32_t, std::int32_t> nextNumber;
        for (NumberingCandidate& r : records) {
            if (r.cell < 0 || !data.usableCell(r.cell))
                continue;
            std::int32_t slot = -1;
            // The parent letter is tested before any numbering, so such a drawing goes to a parent
            // slot whatever the method and uses up no running number.
            if (!r.stem.isEmpty() && ImportAllCellData::IrohaIndex(slot, r.stem.back())) {
                r.parentSlot = slot;
                r.placed = true;
                continue;
            }
            std::int32_t letterPosition = 0;
            // Method 2 ignores the digits in the name and counts on from the cell's last entry. If
            // DrawingNumber gives 12 for that entry, the cell's drawings in this run get 12, 13
            // and 14; in an empty cell they get 0, 1 and 2.
            if (method == 2) {
                const ImportCell& c = data.cells[std::size_t(r.cell)];
                auto it = nextNumber.find(r.cell);
                if (it == nextNumber.end()) {
                    r.number = c.entries.empty() ? 0 : c.DrawingNumber(std::int32_t(c.entries.size()) - 1);
                    nextNumber[r.cell] = r.number + 1;
                } else {
                    r.number = it->second++;
                }
            } else if (ImportAllCellData::ParseNumber(r.number, letterPosition, r.stem, method != 0)) {
                r.suffix = suffixOfStem(r.stem);
            } else {
                r.number = -1;
            }
            // This mark is provisional: the next loop clears it again when the place turns out to
            // be taken or there is no room.
            if (r.number >= 0)
                r.placed = true;
        }

        // Placing follows list order and changes the cells as it goes. When two drawings claim the
        // same number and suffix, the first gets the entry and the second finds it taken.
        for (std::size_t i = 0; i < records.size(); ++i) {
            NumberingCandidate& r = records[i];
            if (!r.placed)
                continue;
            ImportCell& c = data.cells[std::size_t(r.cell)];
            if (r.parentSlot >= 0) {
                // A slot with a file is never overwritten, while one with an empty path counts as
                // free and is filled below.
                if (std::size_t(r.parentSlot) < c.parents.size() &&
                    !c.parents[std::size_t(r.parentSlot)].path.empty()) {
                    r.placed = false;
                    misses[i] = Miss::Taken;
                    takenTitles[i] = data.ParentTitle(r.cell, r.parentSlot);
                    continue;
                }
                // Growing up to the slot leaves empty parents in between: slot 3 in a cell with
                // one parent makes four, with slots 1 and 2 empty.
                if (std::size_t(r.parentSlot) >= c.parents.size())
                    c.parents.resize(std::size_t(r.parentSlot) + 1);
                c.parents[std::size_t(r.parentSlot)] = r.drawing;
                done[i] = true;
                continue;
            }
            std::int32_t at = -1;
            if (c.HasNumberedEntry(at, r.number, r.suffix)) {
                // From here number holds the entry's index in the cell and no longer the drawing
                // number; the report looks up the title with it.
                r.number = at;
                ImportCellEntry& e = c.entries[std::size_t(at)];
                // An entry without a source is a gap waiting for its drawing, so it is filled in
                // place and the cell does not grow.
                if (e.hasSource()) {
                    r.placed = false;
                    misses[i] = Miss::Taken;
                    takenTitles[i] = data.EntryTitle(r.cell, at, true);
                } else {
                    e.source = r.drawing;
                    done[i] = true;
                }
                continue;
            }
            // Checked only when a new entry is needed, so a full cell can still have its gaps
            // filled. Both the insert position and the entry count must stay below key_CellNoMax.
            if (at >= key_CellNoMax || c.entries.size() >= std::size_t(key_CellNoMax)) {
                r.placed = false;
                r.noRoom = true;
                misses[i] = Miss::NoRoom;
                continue;
            }
            if (data.PlaceFile(at, r.drawing, r.cell, r.number, r.suffix)) {
                r.number = at;
                done[i] = true;
            } else {
                r.placed = false;
                misses[i] = Miss::NoNumber;
            }
        }
    });
    RunInErrorLadderBox(site, [&] {
        // Runs from the last record to the first. The placed lines are sorted by their map key
        // anyway, but the unplaced ones are listed in this reverse order.
        for (std::size_t k = records.size(); k-- > 0;) {
            const NumberingCandidate& r = records[k];
            if (done[k]) {
                if (r.parentSlot >= 0) {
                    // The key sorts by cell first, with parents offset by 1000 in the low 16 bits.
                    // Slot 3 of cell 2 gives 131072 + 1003 = 132075, while entry 5 of that cell
                    // gives 131077.
                    placedLines[(r.cell << 16) | (1000 + r.parentSlot)] =
                        reportLine(data.ParentTitle(r.cell, r.parentSlot), r.drawing.path);
                } else {
                    placedLines[(r.cell << 16) | r.number] =
                        reportLine(data.EntryTitle(r.cell, r.number, true), r.drawing.path);
                }
                continue;
            }
            QString note;
            // A missing cell outranks any recorded miss. A miss still at None, as when no number
            // could be read from the name, is reported as no number.
            switch (r.cell < 0 ? Miss::NoCell : misses[k] == Miss::None ? Miss::NoNumber : misses[k]) {
            case Miss::NoCell: note = LoadStringToWstr(IDS_AUTO_NUMBER_NO_CEL); break;
            case Miss::Taken:
                note = LoadStringToWstr(IDS_AUTO_NUMBER_TAKEN).replace(QStringLiteral("%1"), takenTitles[k]);
                break;
            case Miss::NoRoom: {
                const ImportCell& c = data.cells[std::size_t(r.cell)];
                note = u' ' +
                       LoadStringToWstr(IDS_CEL_COUNT_ADD).arg(c.name).arg(c.entries.size()).arg(1).arg(key_CellNoMax);
                break;
            }
            default: note = LoadStringToWstr(IDS_AUTO_NUMBER_NO_NUMBER); break;
            }
            unplacedLines << r.drawing.path.toQString() + note;
        }
    });
    // Built from done and not from placed, and outside the error-handled steps, so files already
    // put into cells leave the unplaced list in any case.
    std::vector<std::int32_t> placedIndices;
    for (std::size_t k = 0; k < records.size(); ++k)
        if (done[k]) {
            placedIndices.push_back(records[k].position);
            parentPlaced = parentPlaced || records[k].parentSlot >= 0;
        }
    // Erasing from the highest index down keeps the remaining indices valid. With 2 and 7, erasing
    // 2 first would move the file at 7 to 6.
    std::sort(placedIndices.begin(), placedIndices.end());
    for (auto it = placedIndices.rbegin(); it != placedIndices.rend(); ++it)
        data.unplacedFiles.erase(data.unplacedFiles.begin() + *it);
    const bool anyPlaced = !placedIndices.empty();

    // The drawing list must be rebuilt after the erase, since its old row data no longer matches
    // the indices of unplacedFiles.
    if (anyPlaced)
        RunInErrorLadderBox(site, [&] {
            if (data.cutIsEmpty) {
                takeCombo.SetCurSel(0);
                takeCombo.EnableWindow(false);
            } else {
                // The take never falls below the cut's existing one. The model must follow the
                // combo before the cell combo is filled, because that lists nothing when the two
                // takes differ.
                take = std::max(take, data.existingTake);
                if (take != startTake) {
                    selectComboItemByData(takeCombo, take);
                    takeCombo.EnableWindow(true);
                    data.SetTake(GetSelectedTake(takeCombo));
                }
            }
            drawingList.ResetContent();
            numberList.ResetContent();
            FillDrawingList(drawingList);
            // The cell combo comes before the number and parent lists, as both show the cell
            // selected in it. It prefers a cell that has items.
            FillCellCombo(cellCombo, 0, false, true, &takeCombo);
            FillNumberList(cellCombo, numberList, true, true);
            // A newly placed parent switches compositing on; without one the setting and the
            // parent list stay as they were.
            if (parentPlaced && HasParents()) {
                data.switches.useCompositing = true;
                FillParentList(cellCombo, parentList, true);
            }
        });

    QStringList placed;
    for (const auto& [key, line] : placedLines)
        placed << line;
    // The report is shown even when nothing was placed, so the reasons for the unplaced drawings
    // can be read.
    ImportAutoNoMessage report(placed, unplacedLines, nullptr);
    report.DoModal();
    // Needs a true answer from the placing step as well as one placed drawing; the outcome of the
    // report and refresh steps does not count.
    return placing && anyPlaced;
}

} // namespace Kestrova
