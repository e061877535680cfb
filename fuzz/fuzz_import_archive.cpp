// The old import-data archives: any bytes read as an archive of forms 1 to
// 8 end in a model (then tidied and walked for its image paths) or an
// archive exception, never a crash, a read past the data or an allocation
// beyond what the file holds.
#include "import_harness.h"

#include "dialog/import/data/import_all_cell_data.h"

#include "afx/file/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    static Kestrova::ImportAllCellData model{Kestrova::fos::wpath_class()};
    Fuzzing::runReader([&] {
        Kestrova::ImportAllCellData d(model);
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        CArchive ar(&file, CArchive::load);
        if (!d.ReadArchive(ar))
            return;
        d.Tidy();
        for (std::size_t c = 0; c < d.cells.size(); ++c)
            for (std::size_t e = 0; e < d.cells[c].entries.size(); ++e) {
                std::vector<Kestrova::ImportFileRef> files;
                d.CollectSourcePaths(files, std::int32_t(c), std::int32_t(e));
                (void)d.DescribeSlip(std::int32_t(c), std::int32_t(e));
            }
    });
    return 0;
}
