// The import cell data file: any bytes read as an import settings file (its
// option section, cell keys and link lines) end in a model whose links,
// once tidied, all name existing items, or in a refused file; never a
// crash or an allocation for a count the file does not hold.
#include "import_harness.h"

#include "dialog/import/data/import_all_cell_data.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    static Kestrova::ImportAllCellData model{Kestrova::fos::wpath_class()};
    Fuzzing::runReader([&] {
        Kestrova::ImportAllCellData d(model);
        d.ReadSettingsFile(Kestrova::fos::wpath_class(path));
        d.Tidy();
        for (const Kestrova::ImportCell& c : d.cells)
            for (const Kestrova::ImportCellEntry& e : c.entries)
                for (const auto& [cell, values] : e.cellLinks)
                    for (const std::int32_t v : values)
                        if (cell < 0 || std::size_t(cell) >= d.cells.size() ||
                            std::size_t(v) >= d.cells[std::size_t(cell)].entries.size())
                            std::abort();
    });
    // The link lines alone, one per input line.
    Kestrova::ImportLinkMap map;
    for (const QString& line : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n'))
        Kestrova::ParseLinkLine(map, line);
    return 0;
}
