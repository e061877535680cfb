// ImportData: the job object of one scan import into one cut. It owns the
// cut's import data and the texts its lists show; the wizard's pages, the
// job dialog and the cut dialogs hand it around.
#pragma once

#include "dialog/import/data/import_all_cell_data.h"

#include <QString>

#include <cstdint>

namespace Kestrova {

class IWICImagingFactory;
class ImportProgress;
struct ImportRunImages;
struct ImportRunParams;
class ViewBitmap;
class ViewBitmap8;

class ImportData {
public:
    // The import data of the cut at cutFolder (none for an empty path),
    // from the program's import settings.
    explicit ImportData(const fos::wpath_class& cutFolder);
    ImportData(const ImportData& other);
    ImportData& operator=(const ImportData&) = delete;
    virtual ~ImportData();

    // The conversion of one drawing (import_data_run.cpp and the step
    // files beside it). Every step answers true when done; false after a
    // cancel (nothing reported) or a failure, whose message is appended to
    // the progress's error text.
    bool runImportImage(ImportRunImages& images, ImportRunParams& params, IWICImagingFactory* factory);

    bool LoadDrawingImage(ViewBitmap& image, const std::int32_t* cell, const std::int32_t* entry,
                          ImportProgress* progress, IWICImagingFactory* factory);
    bool SaveDrawingImage(ViewBitmap& image, const bool* line, ImportRunParams& params, IWICImagingFactory* factory);

    bool ScanRotateTrim(ViewBitmap& image, ImportProgress& progress);
    bool ScanWhiteBalance(ViewBitmap& image, ImportProgress& progress);
    bool ScanAdjustTone(ViewBitmap& image, ImportProgress& progress);
    bool ScanUnsharpMask(ViewBitmap& image, ImportProgress& progress);
    bool ScanStretchThreshold(ViewBitmap& image, ImportProgress& progress);
    bool ScanLineColor(ViewBitmap& image, ImportProgress& progress);

    bool ConvToCVP(ViewBitmap& paint, ViewBitmap& scan, ViewBitmap& workA, ViewBitmap& workB, ImportProgress& progress);
    bool ConvToRepairLine(ViewBitmap& repaired, ViewBitmap& work, ViewBitmap* intermediate, ImportProgress& progress);
    bool ConvToTLN(ViewBitmap& line, ViewBitmap& scan, ViewBitmap& paint, ViewBitmap8& lineWork, ViewBitmap8& scratch,
                   ImportProgress& progress);
    bool ConvToBlackLine(ViewBitmap& line, ViewBitmap& paint, ImportProgress& progress);

    std::int32_t CountLineSteps() const;
    std::int32_t CountPaintSteps() const;
    // The progress steps of converting one drawing from its loaded scan.
    std::int32_t CountConversionSteps(const ViewBitmap& scan) const;

    ImportAllCellData data;
    // Shown for an entry or parent item without a source file.
    QString missingNumberText;
    // The labels of take 0 and of the retakes in the take combo; empty
    // until the combo is first filled.
    QString compositeName;
    QString retakeName;
};

} // namespace Kestrova
