/*
 * Translates between the BuildOptions and what the settings dialog shows. SettingsRows numbers the
 * files and records both directions, id to entry and path to id; the lookups are valid only for
 * the rows of its latest call. The remaining methods take an entry and work out its cells, name
 * and permitted commands, or change the options, after which the caller has to fetch the rows
 * again.
 */
#include "dialog/build/build_option_model.h"

#include "common/strings/string_table.h"
#include "resource_ids.h"

namespace Kestrova {

BuildOptionModel::BuildOptionModel(BuildOptions& options)
    : options(options), defaultLabel_(LoadStringToWstr(IDS_DEFAULT_VALUE))
{
}

// Take 0 has the bare label; take 2 has the retake text with 2 in place of %1, followed by the
// same label.
QString BuildOptionModel::DefaultLabel(std::size_t take) const
{
    if (take == 0)
        return defaultLabel_;
    return LoadStringToWstr(IDS_RETAKE_OF).replace(QStringLiteral("%1"), QString::number(take)) + defaultLabel_;
}

void BuildOptionModel::addRow(std::vector<ListRow>& rows, const fos::wpath_class& path, std::size_t take,
                              bool isDefault)
{
    // A missing path uses up no row id, so ids stay consecutive. A file whose targets cannot be
    // read is still listed, with an empty cell column.
    if (path.empty())
        return;
    QString name = path.leaf().str();
    if (isDefault)
        name += QStringLiteral(" \u2026 ") + DefaultLabel(take);
    BuildOptions::FolderSet targets;
    QStringList cells;
    if (options.GetTargets(targets, path))
        for (const auto& t : targets)
            cells << t.toQString();
    rows.push_back(ListRow{{name, cells.join(QStringLiteral(", "))}, true, nextRow_, true});
    entries_[nextRow_] = Entry{path, isDefault};
    rowsByPath_[path] = nextRow_;
    ++nextRow_;
}

// Invalidates every id and Entry pointer handed out before. Each take gives its default and then
// its named files: with two named files in take 0 and none in take 1, the defaults get ids 0 and
// 3.
std::vector<ListRow> BuildOptionModel::SettingsRows()
{
    entries_.clear();
    rowsByPath_.clear();
    nextRow_ = 0;
    std::vector<ListRow> rows;
    for (std::size_t take = 0; take <= options.latestTake(); ++take) {
        addRow(rows, options.defaultPath(take), take, true);
        for (const auto& path : options.namedPaths(take))
            addRow(rows, path, take, false);
    }
    return rows;
}

const BuildOptionModel::Entry* BuildOptionModel::EntryOf(std::uint64_t rowId) const
{
    const auto it = entries_.find(rowId);
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<std::uint64_t> BuildOptionModel::RowOf(const fos::wpath_class& path) const
{
    const auto it = rowsByPath_.find(path);
    if (it == rowsByPath_.end())
        return std::nullopt;
    return it->second;
}

// Offers a named file its own cells, ticked, and those its take's default still holds, unticked.
// If the default has A and B and the file has C, the rows are A and B unticked and C ticked.
std::vector<ListRow> BuildOptionModel::CellRows(const Entry& entry) const
{
    std::map<fos::wpath_class, bool, fos::upper_less> cells;
    BuildOptions::FolderSet targets;
    if (!entry.isDefault && options.GetTargets(targets, options.defaultPath(options.TakeOf(entry.path))))
        for (const auto& t : targets)
            cells[t] = false;
    targets.clear();
    // This pass comes second so that a cell found in both sets ends up ticked.
    if (options.GetTargets(targets, entry.path))
        for (const auto& t : targets)
            cells[t] = true;
    std::vector<ListRow> rows;
    for (const auto& [cell, ticked] : cells)
        rows.push_back(ListRow{{cell.toQString()}, ticked, std::uint64_t(-1), true});
    return rows;
}

BuildOptionModel::NameEdit BuildOptionModel::NameFor(const Entry* entry) const
{
    if (!entry)
        return {};
    const std::size_t take = options.TakeOf(entry->path);
    if (entry->isDefault)
        return {DefaultLabel(take), true};
    // Only names of the latest take can be edited; older ones are shown read-only.
    return {options.DisplayName(entry->path), take != options.latestTake()};
}

BuildOptionModel::Buttons BuildOptionModel::ButtonsFor(const Entry* entry, const QString& editText) const
{
    Buttons b;
    if (!entry) {
        b.addEnabled = !editText.isEmpty();
        return b;
    }
    b.addShown = false;
    b.basicEnabled = true;
    // Files of an older take can have their basic settings opened, but not be duplicated, renamed
    // or deleted.
    if (options.TakeOf(entry->path) < options.latestTake())
        return b;
    if (entry->isDefault) {
        b.duplicateEnabled = true;
        return b;
    }
    // Case is ignored, so changing "night" to "Night" enables neither button. An emptied field
    // counts as different, and OnDuplicate then falls back to "copy".
    const bool differs = editText.compare(options.DisplayName(entry->path), Qt::CaseInsensitive) != 0;
    b.duplicateEnabled = b.renameEnabled = differs;
    b.deleteEnabled = true;
    return b;
}

// Moves a cell between a named file and its take's default: ticking adds it to the file and takes
// it from the default, unticking does the reverse, so the cell stays on offer in CellRows. For a
// default entry both moves would hit the same path, hence the early return.
void BuildOptionModel::ToggleTarget(const Entry& entry, const QString& cell, bool ticked)
{
    if (entry.isDefault)
        return;
    const fos::wpath_class name(cell);
    const auto move = [&](const fos::wpath_class& path, bool add) {
        BuildOptions::FolderSet targets;
        if (!options.GetTargets(targets, path))
            return;
        if (add)
            targets.insert(name);
        else
            targets.erase(name);
        options.SetTargets(targets, path);
    };
    move(entry.path, ticked);
    move(options.defaultPath(options.TakeOf(entry.path)), !ticked);
}

// Tries the base name, then base1 to base100, moving on after any failure, so at most 101 attempts
// are made. path is meant to be used only when the result is true.
bool BuildOptionModel::Duplicate(fos::wpath_class& path, const QString& base, const fos::wpath_class& source)
{
    if (options.DuplicateSettings(path, base, source))
        return true;
    for (int n = 1; n <= 100; ++n)
        if (options.DuplicateSettings(path, base + QString::number(n), source))
            return true;
    return false;
}

} // namespace Kestrova
