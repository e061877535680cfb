// The rules of the build option dialog, without a window: the rows of its
// settings list (every take's default file, then its named files) and its
// cell list, the name edit and the buttons for the selected entry, and the
// moves of a cel folder between a named file and its take's default. All
// changes go straight into the cut's BuildOptions.
#pragma once

#include "dialog/build/build_options.h"
#include "lib/list/list_ctrl.h"

#include <map>
#include <optional>
#include <vector>

namespace Kestrova {

class BuildOptionModel {
public:
    struct Entry {
        fos::wpath_class path;
        bool isDefault = false;
    };
    struct NameEdit {
        QString text;
        bool readOnly = false;
    };
    struct Buttons {
        bool addShown = true, addEnabled = false;
        bool duplicateEnabled = false, renameEnabled = false, deleteEnabled = false, basicEnabled = false;
    };

    explicit BuildOptionModel(BuildOptions& options);

    // "規定値" for take 0, "リテイク(.R<n>)の規定値" for take n.
    QString DefaultLabel(std::size_t take) const;
    // The settings list's rows, the row ids given from 0 in fill order.
    std::vector<ListRow> SettingsRows();
    const Entry* EntryOf(std::uint64_t rowId) const;
    std::optional<std::uint64_t> RowOf(const fos::wpath_class& path) const;
    // A named entry lists its take's default cells unticked and its own
    // ticked; a default entry its own.
    std::vector<ListRow> CellRows(const Entry& entry) const;
    NameEdit NameFor(const Entry* entry) const;
    Buttons ButtonsFor(const Entry* entry, const QString& editText) const;
    // A ticked cell moves from the take's default into the named entry, an
    // unticked one back; a default entry ignores it.
    void ToggleTarget(const Entry& entry, const QString& cell, bool ticked);
    // base, then base + "1" .. base + "100"; false when all are refused.
    bool Duplicate(fos::wpath_class& path, const QString& base, const fos::wpath_class& source);

    BuildOptions& options;

private:
    void addRow(std::vector<ListRow>& rows, const fos::wpath_class& path, std::size_t take, bool isDefault);
    QString defaultLabel_;
    std::map<std::uint64_t, Entry> entries_;
    std::map<fos::wpath_class, std::uint64_t, fos::upper_less> rowsByPath_;
    std::uint64_t nextRow_ = 0;
};

} // namespace Kestrova
