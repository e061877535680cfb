// The sections of a sheet file (".tolmi_ts", an INI settings file): one
// header, then one section per layer, "Layer<index>" from 0. The header's
// counts are limited to what a sheet can hold, so that a damaged file can
// never make the reader allocate beyond a full sheet.
//
// A layer's cells are one key: "frame=number[letter]" entries separated by
// blanks, in ascending frame order; frames without an entry are holds.
#pragma once

#include "common/property/section.h"
#include "time_sheet/movie_settings.h"
#include "time_sheet/time_sheet_rules.h"

#include <cstdint>
#include <vector>

namespace Kestrova::Property {

class TsDataSection : public Section {
public:
    TsDataSection();
    DataMinMaxT<std::int32_t> imageKind{this, QStringLiteral("imageKind"), 1, 0, 2};
    DataT<QString> title{this, QStringLiteral("title"), QString()};
    DataT<QString> cutName{this, QStringLiteral("cutName"), QString()};
    DataT<QString> memo{this, QStringLiteral("memo"), QString()};
    DataMinMaxT<std::uint32_t> pageSeconds{this, QStringLiteral("pageSeconds"), 6, 1, 60};
    DataMinMaxT<std::uint32_t> layerCount{this, QStringLiteral("layerCount"), 0, 0, kTimeSheetMaxLayers};
    DataMinMaxT<std::uint32_t> frameCount{this, QStringLiteral("frameCount"), 0, 0, kTimeSheetFrameCount};
    MovieItems movie{this, QString()};
};

class TsLayerSection : public Section {
public:
    struct Cell {
        std::int32_t frame;
        std::int32_t number;
        char letter;
    };
    // In ascending frame order, one cell a frame.
    using Cells = std::vector<Cell>;
    explicit TsLayerSection(std::int32_t index);
    DataT<fos::wpath_class> cutFolder{this, QStringLiteral("cutFolder"), fos::wpath_class()};
    DataT<QString> celName{this, QStringLiteral("celName"), QString()};
    _DataBool hidden{this, QStringLiteral("hidden"), false};
    // Adds or replaces the cell of a frame.
    void insertCell(const std::int32_t& frame, const std::int32_t& number, const char& letter);
    const Cells& cells() const { return cells_; }
    // The cells key is in another form (comma-separated, say: see
    // loadItems): the layer's cells are unknown, not empty.
    bool cellsUnreadable() const { return cellsUnreadable_; }

protected:
    void loadItems(const IO& io, const SettingsStoreINI& store) override;
    void saveItems(const IO& io, SettingsStoreINI& store) const override;

private:
    Cells cells_;
    bool cellsUnreadable_ = false;
};

} // namespace Kestrova::Property
