// ImportData: the job object of one scan import into one cut. It owns the
// cut's import data and the texts its lists show; the wizard's pages, the
// job dialog and the cut dialogs hand it around.
#pragma once

#include "dialog/import/data/import_all_cell_data.h"

#include <QString>

namespace Kestrova {

class ImportData {
public:
    // The import data of the cut at cutFolder (none for an empty path),
    // from the program's import settings.
    explicit ImportData(const fos::wpath_class& cutFolder);
    ImportData(const ImportData& other);
    ImportData& operator=(const ImportData&) = delete;
    virtual ~ImportData();

    ImportAllCellData data;
    // Shown for an entry or parent item without a source file.
    QString missingNumberText;
    // The labels of take 0 and of the retakes in the take combo; empty
    // until the combo is first filled.
    QString compositeName;
    QString retakeName;
};

} // namespace Kestrova
