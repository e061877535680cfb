/*
 * Edits, stores and restores a list of colour rows, each with a from colour, an optional to colour
 * and two check marks. The row type derives the marks from its colours, the table keeps a set of
 * from colours in step with its rows to refuse duplicates, and the outer class adds file, options
 * and undo history. A load appends the file's rows to the table before it takes the options, and a
 * save writes the same fields in the same order. Edits made straight on the table neither update
 * the modified flag nor record an undo step, so the caller has to do both.
 */
#include "pane/dockable/convert/convertdata.h"

#include "pane/dockable/palette/colordata.h"
#include "pane/toolbar/clamp_setting.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/text_file.h"
#include "common/property/convert_panel.h"

#include "afx/file/archive.h"
#include "afx/file/file.h"

#include <stdexcept>
#include <utility>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\pane\\dockable\\convert\\convertdata";

constexpr unsigned idNewFailed = 6368;
constexpr unsigned idOpenFailed = 6369;
constexpr unsigned idVersionFailed = 6370;
constexpr unsigned idSaveFailed = 6371;

constexpr std::uint16_t fileVersion = 1;
constexpr std::uint16_t fileTrailer = 1;
constexpr std::uint32_t storedNoColor = 0xFFFFFFFFu;
constexpr int newTableRows = 10;

// One hook for the whole program, shared by all ConvertData objects; Save calls it only when it is
// set.
ConvertData::SaveHook saveHook;

// Takes the line as an argument so that __LINE__ expands at the caller and each error ladder
// carries its own position.
ErrorSite site(int line) { return {sourceName, line, {}, {}}; }

// Any value with a top byte is written as the one stored mark: 0xFF000000 in memory becomes
// 0xFFFFFFFF in the file.
std::uint32_t storedColor(std::uint32_t color) { return IsTableColor(color) ? color : storedNoColor; }
// The stored mark must be tested before the mask, or 0xFFFFFFFF would turn into white
// (0x00FFFFFF). Other values lose their top byte, so 0x12345678 reads as 0x00345678 and the result
// is a table colour.
std::uint32_t readColor(std::uint32_t stored) { return stored == storedNoColor ? noTableColor : stored & 0x00FFFFFFu; }

void showPathError(const fos::wpath_class& path, unsigned id)
{
    ShowPathAndMessageBox(path.toQString(), id, MB_OK | MB_ICONERROR);
}

} // namespace

// ---- ConvertRow ----

ConvertRow::ConvertRow(std::uint32_t from, std::uint32_t to, bool fromCheck, bool pairCheck)
    : fromColor(from), toColor(to)
{
    // UpdateFlags turns on every mark the colours allow, so the arguments can only switch marks
    // off. With from 0x0000FF, no to colour and pairCheck true, hasPair is false and pairChecked
    // stays off.
    UpdateFlags();
    if (hasFrom)
        fromChecked = fromCheck;
    if (hasPair)
        pairChecked = pairCheck;
}

// Overwrites both marks along with the two has flags, so a mark the user turned off comes back on
// after a colour change. A pair needs both colours: a row with only a to colour has neither flag.
void ConvertRow::UpdateFlags()
{
    hasFrom = fromChecked = IsTableColor(fromColor);
    hasPair = pairChecked = hasFrom && IsTableColor(toColor);
}

bool ConvertRow::SetFromColor(const std::uint32_t& color)
{
    // The test against the other field keeps a colour from being replaced by itself.
    // IsReservedColor is asked only about real colours, so a no-colour value is not refused as
    // reserved.
    if (color == fromColor || color == toColor || (IsTableColor(color) && IsReservedColor(color)))
        return false;
    fromColor = color;
    UpdateFlags();
    return true;
}

bool ConvertRow::SetToColor(const std::uint32_t& color)
{
    if (color == fromColor || color == toColor || (IsTableColor(color) && IsReservedColor(color)))
        return false;
    toColor = color;
    UpdateFlags();
    return true;
}

bool ConvertRow::SetFromChecked(const bool& check)
{
    if (check == fromChecked)
        return false;
    if (!check) {
        fromChecked = false;
        return true;
    }
    // Recomputes the pair mark too: on a row with both colours and both marks off, turning this
    // one on turns on both. Without a from colour the mark stays off and the result is false.
    UpdateFlags();
    return fromChecked;
}

bool ConvertRow::SetPairChecked(const bool& check)
{
    if (check == pairChecked)
        return false;
    if (!check) {
        pairChecked = false;
        return true;
    }
    // Needs both colours to succeed. As the flags are recomputed together, a from mark that was
    // off also comes on with the pair mark.
    UpdateFlags();
    return pairChecked;
}

// ---- ConvertTable ----

std::int32_t ConvertTable::AddRow(std::uint32_t from, std::uint32_t to, bool fromCheck, bool pairCheck)
{
    // No colour never enters the set, so such rows are never refused.
    if (IsTableColor(from) && !fromColors.insert(from).second)
        return -1;
    // The test above has already put a real from colour into fromColors, so the set and the rows
    // grow together. Adding 0x0000FF a second time returns -1 and leaves both as they were.
    rows.emplace_back(from, to, fromCheck, pairCheck);
    return count() - 1;
}

void ConvertTable::AddEmptyRow() { rows.emplace_back(); }

bool ConvertTable::Clear()
{
    if (rows.empty() && fromColors.empty())
        return false;
    rows.clear();
    fromColors.clear();
    return true;
}

// Looks at from colours only: a row that holds just a to colour still counts as blank.
bool ConvertTable::IsBlank() const
{
    for (const ConvertRow& r : rows)
        if (r.hasFrom)
            return false;
    return true;
}

void ConvertTable::Read(CArchive& archive)
{
    // Nothing is reserved by the count: a count beyond the file ends at the
    // end of the file with the rows read so far.
    std::uint32_t n = 0;
    archive >> n;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t a = 0, b = 0, c = 0, d = 0;
        archive >> a >> b >> c >> d;
        const std::uint32_t from = readColor(a);
        const std::uint32_t to = readColor(b);
        // A row with only a to colour goes through AddRow and is kept. AddRow's -1 is ignored, so
        // a row whose from colour is already in the table is dropped: five stored rows with one
        // repeat add four.
        if (!IsTableColor(from) && !IsTableColor(to))
            AddEmptyRow();
        else
            AddRow(from, to, c == 1, d == 1);
    }
}

void ConvertTable::Write(CArchive& archive) const
{
    archive << std::uint32_t(rows.size());
    for (const ConvertRow& r : rows)
        archive << storedColor(r.fromColor) << storedColor(r.toColor) << std::uint32_t(r.fromChecked ? 1 : 0)
                << std::uint32_t(r.pairChecked ? 1 : 0);
}

const ConvertRow& ConvertTable::at(std::int32_t row) const
{
    if (row < 0 || row >= count())
        throw std::out_of_range("ConvertTable: row " + std::to_string(row) + " of " + std::to_string(count()));
    return rows[std::size_t(row)];
}

ConvertRow& ConvertTable::at(std::int32_t row)
{
    // Shares the range check of the const overload. The cast is allowed because this overload is
    // reached only through a non-const table.
    return const_cast<ConvertRow&>(static_cast<const ConvertTable*>(this)->at(row));
}

bool ConvertTable::SetFromColor(const std::int32_t& row, const std::uint32_t& color)
{
    // No-colour values are not in the set, so they pass this test and several rows may be without
    // a from colour.
    if (ContainsFrom(color))
        return false;
    ConvertRow& r = at(row);
    const std::uint32_t old = r.fromColor;
    if (!r.SetFromColor(color))
        return false;
    // The set is changed only after the row has accepted the colour. If the old colour stayed in
    // the set, it could not be given to another row later.
    if (IsTableColor(old))
        fromColors.erase(old);
    if (IsTableColor(color))
        fromColors.insert(color);
    return true;
}

bool ConvertTable::SetToColorAt(const std::int32_t& row, const std::uint32_t& color)
{
    return at(row).SetToColor(color);
}

bool ConvertTable::SetFromCheckedAt(const std::int32_t& row, const bool& check)
{
    return at(row).SetFromChecked(check);
}

bool ConvertTable::SetPairCheckedAt(const std::int32_t& row, const bool& check)
{
    return at(row).SetPairChecked(check);
}

bool ConvertTable::CanSwapRows(std::int32_t a, std::int32_t b) const
{
    return a >= 0 && b >= 0 && a < count() && b < count();
}

bool ConvertTable::SwapRows(const std::int32_t& a, const std::int32_t& b)
{
    if (!CanSwapRows(a, b))
        return false;
    // Both rows stay in the table, so fromColors needs no change. Equal indexes pass the test and
    // also return true.
    std::swap(rows[std::size_t(a)], rows[std::size_t(b)]);
    return true;
}

bool ConvertTable::DeleteRow(const std::int32_t& row)
{
    if (row < 0 || row >= count())
        return false;
    // Read before the row is erased, since the set must give up this colour for it to be added
    // again.
    const std::uint32_t from = rows[std::size_t(row)].fromColor;
    if (IsTableColor(from))
        fromColors.erase(from);
    rows.erase(rows.begin() + row);
    return true;
}

std::int32_t ConvertTable::IndexOfFrom(std::uint32_t color) const
{
    // The set answers for an absent colour without a scan. A no-colour value gives -1 here, even
    // when the table has empty rows.
    if (!ContainsFrom(color))
        return -1;
    for (std::int32_t i = 0; i < count(); ++i)
        if (rows[std::size_t(i)].fromColor == color)
            return i;
    return -1;
}

std::int32_t ConvertTable::AddColor(std::uint32_t color, bool check)
{
    if (ContainsFrom(color))
        return -1;
    ConvertRow r;
    r.fromColor = color;
    // With no to colour, only the from flags can come on. A no-colour value is not refused: it
    // appends an empty row and returns its index.
    r.UpdateFlags();
    if (r.hasFrom)
        r.fromChecked = check;
    rows.push_back(r);
    if (IsTableColor(color))
        fromColors.insert(color);
    return count() - 1;
}

void ConvertTable::InsertEmptyRow(std::int32_t row)
{
    if (row < 0 || row >= count())
        rows.emplace_back();
    else
        rows.insert(rows.begin() + row, ConvertRow());
}

bool ConvertTable::AnyPairChecked() const
{
    for (const ConvertRow& r : rows)
        if (r.pairChecked)
            return true;
    return false;
}

bool ConvertTable::AnyFromChecked() const
{
    for (const ConvertRow& r : rows)
        if (r.fromChecked)
            return true;
    return false;
}

// Clears the caller's map first, so a false result comes with an empty map and not with earlier
// pairs.
bool ConvertTable::GetReplaceMap(ReplaceMap& out) const
{
    out.clear();
    for (const ConvertRow& r : rows)
        if (r.pairChecked)
            out.emplace(r.fromColor, r.toColor);
    return !out.empty();
}

bool ConvertTable::GetPairCheckedColors(ColorSet& out) const
{
    out.clear();
    for (const ConvertRow& r : rows)
        if (r.pairChecked)
            out.insert(r.fromColor);
    return !out.empty();
}

bool ConvertTable::GetFromCheckedColors(ColorSet& out) const
{
    out.clear();
    for (const ConvertRow& r : rows)
        if (r.fromChecked)
            out.insert(r.fromColor);
    return !out.empty();
}

// ---- ConvertData: construction and files ----

ConvertData::ConvertData(CutPath* cutPath, int convertKind)
    : cut(cutPath), kind(convertKind), section(&SectionForKind(convertKind))
{
    targetMode = section->targetMode.get();
    borderWidth = section->borderWidth.get();
    outputToOtherCel = section->outputToOtherCel.get();
    saveAndCloseViews = section->saveAndCloseViews.get();
}

ConvertData::~ConvertData() = default;

Property::ConvertPanelSection& ConvertData::SectionForKind(int kind) { return Property::convertPanelSection(kind); }

// Hands back the previous hook so that the caller can restore it afterwards.
ConvertData::SaveHook ConvertData::setSaveHook(SaveHook hook) { return std::exchange(saveHook, std::move(hook)); }

bool ConvertData::NewTable()
{
    const bool done = RunInErrorLadderBox(site(__LINE__), [&] {
        if (!path.empty())
            ClearPath();
        Reset();
        for (int i = 0; i < newTableRows; ++i)
            table.AddEmptyRow();
    });
    if (!done)
        ShowMessageBox(idNewFailed, MB_OK | MB_ICONERROR);
    return done;
}

bool ConvertData::openForReading(CFile& file, const fos::wpath_class& filePath)
{
    // Read in place: a table in a folder this user cannot write to still
    // opens (a copy beside it could not be made there).
    if (file.Open(filePath.toQString(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return true;
    showPathError(filePath, idOpenFailed);
    return false;
}

bool ConvertData::Open(const fos::wpath_class& file)
{
    if (file.empty())
        return false;
    // Set only at the end of the block, so an early return and a thrown error both give false; the
    // ladder's own result is not needed.
    bool opened = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!path.empty())
            ClearPath();
        CFile f;
        if (!openForReading(f, file))
            return;
        const bool read = ReadArchive(f, false);
        f.Close();
        if (!read)
            return;
        // The old path was cleared at the start and the new one is taken only after a complete
        // read, so a failed open leaves the data untitled.
        path = file;
        RefreshCels();
        RebuildJobs();
        modified = false;
        opened = true;
    });
    return opened;
}

bool ConvertData::InsertTable(const fos::wpath_class& file)
{
    if (file.empty())
        return false;
    bool inserted = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        CFile f;
        if (!openForReading(f, file))
            return;
        const bool read = ReadArchive(f, true);
        f.Close();
        if (!read)
            return;
        // Rows whose from colour was already present are skipped without a message, and the insert
        // still counts as done.
        UpdateModified();
        inserted = true;
    });
    return inserted;
}

bool ConvertData::ReadArchive(CFile& file, bool tablesOnly)
{
    if (!file.isOpen())
        return false;
    bool read = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        CArchive archive(&file, CArchive::load, 4096);
        const bool body = RunInErrorLadderBox(site(__LINE__), [&] {
            std::uint16_t version = 0;
            archive >> version;
            // An unknown version leaves before any row is read, with read still false and the
            // table untouched.
            if (version != fileVersion) {
                showPathError(fos::wpath_class(file.GetFilePath()), idVersionFailed);
                return;
            }
            table.Read(archive);
            if (!tablesOnly) {
                // All six fields are read before any option is assigned, so a file that ends among
                // them leaves the options as they were. The rows read before that stay in the
                // table.
                std::uint16_t mode = 0, width = 0, toOther = 0, whenNoMatch = 0, saveClose = 0, trailer = 0;
                archive >> mode >> width >> toOther >> whenNoMatch >> saveClose >> trailer;
                const auto& modeItem = section->targetMode;
                // A mode outside the setting's range is skipped and the current one kept, as is a
                // width below.
                if (std::int32_t(mode) >= modeItem.minimum() && std::int32_t(mode) <= modeItem.maximum())
                    targetMode = mode;
                const auto& widthItem = section->borderWidth;
                if (width >= widthItem.minimum() && width <= widthItem.maximum())
                    borderWidth = width;
                outputToOtherCel = toOther == 1;
                outputWhenNoMatch = whenNoMatch == 1;
                // The two options exclude each other. When a file has both set to 1, output to
                // another cel wins and this one is off.
                saveAndCloseViews = outputToOtherCel ? false : saveClose == 1;
            }
            read = true;
        });
        // True means only that nothing was thrown: a refused version also ends here and closes
        // normally. The function therefore returns read and not body.
        if (body)
            archive.Close();
        else
            archive.Abort();
    });
    return read;
}

bool ConvertData::Save()
{
    if (path.empty())
        return false;
    bool saved = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        CFile file;
        if (!BinFileOpen(file, path, File::Bound::usersOwnFile())) {
            showPathError(path, idSaveFailed);
            return;
        }
        const bool written = RunInErrorLadderBox(site(__LINE__), [&] {
            CArchive archive(&file, CArchive::store, 4096);
            try {
                // The order and the widths must match ReadArchive field by field; a change to
                // either needs a new fileVersion.
                archive << fileVersion;
                table.Write(archive);
                archive << std::uint16_t(targetMode) << std::uint16_t(borderWidth)
                        << std::uint16_t(outputToOtherCel ? 1 : 0) << std::uint16_t(outputWhenNoMatch ? 1 : 0)
                        << std::uint16_t(saveAndCloseViews ? 1 : 0) << fileTrailer;
                // Closing flushes the archive's buffer, so a failing last write shows up here,
                // before BinFileClose replaces the old file.
                archive.Close();
                if (saveHook)
                    saveHook();
            } catch (...) {
                archive.Abort();
                // Rethrown so that the ladder around it yields false; swallowing it would let the
                // half-written copy replace the file.
                throw;
            }
        });
        // Without BinFileClose the copy goes and the old file stays whole.
        if (!written || !BinFileClose(file)) {
            file.Abort();
            showPathError(path, idSaveFailed);
            return;
        }
        modified = false;
        saved = true;
    });
    return saved;
}

bool ConvertData::SaveAs(const fos::wpath_class& file)
{
    if (file.empty())
        return false;
    path = file;
    return Save();
}

void ConvertData::Reset()
{
    if (!path.empty())
        ClearPath();
    table.Clear();
    history.Clear();
    modified = false;
}

void ConvertData::ClearPath() { path.clear(); }

// A new table of ten empty rows is unmodified, and becomes modified once a row has a from colour.
// With a path set the result is true whatever the table holds, so Open and Save clear the flag
// themselves.
void ConvertData::UpdateModified() { modified = !(path.empty() && table.IsBlank()); }

// ---- options ----

bool ConvertData::SetBorderWidth(const std::uint32_t& width)
{
    // Only kind 2 takes a border width. A width above the setting's maximum is refused and not cut
    // down to it.
    if (kind != 2 || width == borderWidth || width > section->borderWidth.maximum())
        return false;
    borderWidth = width;
    UpdateModified();
    section->borderWidth.set(width);
    ClampSettingValue(section->borderWidth);
    return true;
}

void ConvertData::SetOutputToOtherCel(const bool& value)
{
    if (kind == 0 || value == outputToOtherCel)
        return;
    outputToOtherCel = value;
    // Turning one option on turns the other off, while turning it off leaves the other alone. Both
    // settings are written below because either may have changed.
    if (value)
        saveAndCloseViews = false;
    UpdateModified();
    section->outputToOtherCel.set(outputToOtherCel);
    section->saveAndCloseViews.set(saveAndCloseViews);
}

void ConvertData::SetSaveAndCloseViews(const bool& value)
{
    if (kind == 0 || value == saveAndCloseViews)
        return;
    saveAndCloseViews = value;
    if (value)
        outputToOtherCel = false;
    UpdateModified();
    section->outputToOtherCel.set(outputToOtherCel);
    section->saveAndCloseViews.set(saveAndCloseViews);
}

void ConvertData::SetOutputWhenNoMatch(const bool& value)
{
    // The request counts only while output to another cel is on. With that off, true becomes
    // false, and if the option was already off nothing is changed or stored.
    const bool v = outputToOtherCel && value;
    if (kind == 0 || v == outputWhenNoMatch)
        return;
    outputWhenNoMatch = v;
    UpdateModified();
    section->outputWhenNoMatch.set(v);
}

void ConvertData::SetSecondSplit(const float& ratio)
{
    section->secondSplit.set(ratio);
    ClampSettingValueF(section->secondSplit);
}

bool ConvertData::SetRowCheck(const std::int32_t& row, const bool& check)
{
    // Turning a mark on may change the row's other mark as well, since the row recomputes all its
    // flags.
    const bool changed = kind == 1 ? table.SetPairCheckedAt(row, check) : table.SetFromCheckedAt(row, check);
    if (changed)
        UpdateModified();
    return changed;
}

// Gives direct access to the row's mark: a write through it skips the flag rules and
// UpdateModified, which SetRowCheck applies. An index outside the rows throws.
bool& ConvertData::RowCheck(std::int32_t row)
{
    return kind == 1 ? table.PairCheckedAt(row) : table.FromCheckedAt(row);
}

bool& ConvertData::RowUsable(std::int32_t row) { return kind == 1 ? table.HasPairAt(row) : table.HasFromAt(row); }

bool& ConvertData::OutputToOtherCelOption()
{
    // Applies only to kinds 1 and 2, and not in target modes 0 and 1. The stored option keeps its
    // value meanwhile and shows again when the mode changes.
    return kind != 0 && targetMode != 0 && targetMode != 1 ? outputToOtherCel : alwaysOff;
}

bool& ConvertData::SaveAndCloseOption() { return kind != 0 ? saveAndCloseViews : alwaysOff; }

bool& ConvertData::OutputWhenNoMatchOption() { return kind != 0 ? outputWhenNoMatch : alwaysOff; }

bool ConvertData::GetColorSet(ConvertTable::ColorSet& out) const
{
    return kind == 1 ? table.GetPairCheckedColors(out) : table.GetFromCheckedColors(out);
}

// ---- history ----

void ConvertData::RecordHistory(const std::set<std::int32_t>& selection, const bool& newStep)
{
    // The snapshot holds full copies of the table and the selection, so later edits cannot reach
    // into a recorded step.
    history.Push(std::make_unique<ConvertTableSnapshot>(ConvertTableSnapshot{table, selection}), newStep);
}

const std::set<std::int32_t>& ConvertData::UndoTable()
{
    const ConvertTableSnapshot& step = history.Undo();
    // Copied and not moved, so the step stays whole for a later undo or redo. The selection
    // returned below is a reference into that step and lasts only as long as the history keeps it.
    table = step.table;
    UpdateModified();
    return step.selection;
}

const std::set<std::int32_t>& ConvertData::RedoTable()
{
    const ConvertTableSnapshot& step = history.Redo();
    table = step.table;
    UpdateModified();
    return step.selection;
}

} // namespace Kestrova
