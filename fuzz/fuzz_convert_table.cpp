// The conversion table file: any bytes, read as a table with or without
// its run options (by the first byte), end in a table whose rows keep its
// invariant (no two rows of one from colour, fromColors exactly theirs) or
// in a refusal, never a crash or a read past the data.
#include "import_harness.h"

#include "pane/dockable/convert/convertdata.h"

#include "lib/image/img_base.h"

#include "common/cut/cut_path.h"

#include "afx/file/file.h"

#include <cstdlib>
#include <set>

// The palette code the table links tests colours against the image
// library's transparent colour; the target links no image library.
thread_local Kestrova::PaletteColor Kestrova::transparentColor{0xFF000000u};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString path = Fuzzing::bytesAsFile(data + 1, size - 1);
    Fuzzing::runReader([&] {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        Kestrova::CutPath cut;
        Kestrova::ConvertData table(&cut, data[0] % 3);
        table.ReadArchive(file, (data[0] & 0x80) != 0);
        std::set<std::uint32_t> from;
        for (const Kestrova::ConvertRow& row : table.table.rows)
            if (row.hasFrom && !from.insert(row.fromColor).second)
                std::abort();
        if (from != table.table.fromColors)
            std::abort();
    });
    return 0;
}
