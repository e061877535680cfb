// The import option archive: any bytes, read as an option file of every
// form (plain or embedded by the first byte), end in a record that keeps
// the invariants of validation or in an archive exception, never a crash
// or a read past the data.
#include "import_harness.h"

#include "dialog/import/importoption/import_option_file.h"

#include "common/property/main.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString path = Fuzzing::bytesAsFile(data + 1, size - 1);
    Fuzzing::runReader([&] {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        CArchive ar(&file, CArchive::load, 16 + (data[0] & 0x3F));
        Kestrova::ImportOption o;
        o.Serialize(ar, (data[0] & 0x80) != 0);
        const auto& s = Kestrova::Property::theProp.importOption;
        if (o.blackThreshold >= o.whiteThreshold || o.sourceLineColor > 0xFFFFFFu ||
            o.gapLength > s.gapLength.maximum() || o.lineWidth[0].width < s.lineWidth0.minimum())
            std::abort();
    });
    return 0;
}
