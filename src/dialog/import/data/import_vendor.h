// The decoder vendor of a source file's vendor index: none for a negative
// index, the table's entry, or the null GUID beyond the table.
#pragma once

#include "dialog/import/data/import_cell.h"

#include "common/wic/wic.h"

namespace Kestrova {

struct ImportVendorGuid {
    GUID guid{};
    bool given = false;

    explicit ImportVendorGuid(std::int32_t index)
    {
        if (index < 0)
            return;
        const QUuid id = ImportCodecVendors::At(index);
        guid.Data1 = id.data1;
        guid.Data2 = id.data2;
        guid.Data3 = id.data3;
        for (int i = 0; i < 8; ++i)
            guid.Data4[i] = id.data4[i];
        given = true;
    }
    const GUID* get() const { return given ? &guid : nullptr; }
};

} // namespace Kestrova
