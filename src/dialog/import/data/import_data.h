// ImportData: the job object of one scan import into one cut. It owns the
// cut's import data and the texts its lists show; the wizard's pages, the
// job dialog and the cut dialogs hand it around.
#pragma once

#include "dialog/import/data/import_all_cell_data.h"

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

class CButton;
class CComboBox;
class CWnd;
class CEdit;
class CListBox;
class CStatic;

namespace Kestrova {

class IWICImagingFactory;
class ImportProgress;
struct ImportRunImages;
struct ImportRunParams;
class D2DBmpWnd;
class ViewBitmap;
class ViewBitmap8;

// Adds path to files when it is a regular file.
void AddExistingFile(std::set<fos::wpath_class>& files, const fos::wpath_class& path);

// The item data of an overwrite-check row: the existing kinds (1 line, 2
// paint) in bits 0-1, the entry in bits 2-11, the cell in bits 20-31.
inline constexpr std::uint32_t PackOverwriteItem(std::int32_t cell, std::int32_t entry, std::int32_t kinds)
{
    return ((std::uint32_t(entry) << 2) & 0xFFFu) | (std::uint32_t(kinds) & 3u) | (std::uint32_t(cell) << 20);
}
inline constexpr void UnpackOverwriteItem(std::uint32_t value, std::int32_t& cell, std::int32_t& entry,
                                          std::int32_t& kinds)
{
    cell = std::int32_t(value >> 20);
    entry = std::int32_t((value >> 2) & 0x3FFu);
    kinds = std::int32_t(value & 3u);
}
static_assert(key_CellNoMax <= 0x400, "an entry index must fit the overwrite row's 10 bits");
static_assert(importCellLimit <= 0x1000, "a cell index must fit the overwrite row's 12 bits");

// One drawing of an automatic numbering run: its file, its stem, its row
// data in the drawing list, and what the run found for it (cell, number or
// entry position, suffix letter, parent slot) and whether it has a place.
struct NumberingCandidate {
    NumberingCandidate(const ImportFileRef& file, std::int32_t position);

    ImportFileRef drawing;
    QString stem;
    std::int32_t position = -1;
    std::int32_t cell = -1;
    std::int32_t number = -1;
    char16_t suffix = 0;
    std::int32_t parentSlot = -1;
    bool placed = false;
    bool noRoom = false;
};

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

    // The take and cell combos and the selection readers
    // (import_data_combos.cpp). Combo and list items carry a take, a cell
    // index, an unplaced-file index or an entry or parent index as item
    // data, and selections are read and restored by it.
    std::int32_t GetSelectedTake(const CComboBox& takeCombo) const;
    void SelectCurrentTake(CComboBox& takeCombo) const;
    void FillTakeCombo(CComboBox& takeCombo);
    // One item per named cell in name order: name, take suffix and the
    // counts of mode; onlyWithItems leaves out cells counting 0;
    // preferWithItems selects the first cell with items (the previous one
    // when it still has some) over the previous choice. A take combo whose
    // take is not the model's lists nothing.
    void FillCellCombo(CComboBox& cellCombo, std::uint32_t mode, bool onlyWithItems, bool preferWithItems,
                       const CComboBox* takeCombo) const;
    const ImportFileRef& GetSelectedDrawingPath(const CListBox& drawingList) const;
    std::int32_t GetSelectedCellIndex(const CListBox& cellList) const;
    // Some usable cell has an entry that makes an image and carries flag 1
    // or 2.
    bool HasImageEntries() const;
    bool HasParents() const;
    // Compositing on, and parents or composite children to composite.
    bool IsCompositingUsed() const;

    // The cell-number page and the move-cells dialog
    // (import_data_cellno.cpp). marks: show the [LP] image marks.
    void FillDrawingList(CListBox& drawingList) const;
    void FillNumberList(const CComboBox& cellCombo, CListBox& numberList, bool selectLast, bool marks) const;
    void FillParentList(const CComboBox& cellCombo, CListBox& parentList, bool selectLast) const;
    void GetCellCountTexts(const CComboBox& cellCombo, QString& entries, QString& parents) const;
    void GetEntryCountText(const CComboBox& cellCombo, QString& entries) const;
    void RefreshNumberAndParentLists(const CComboBox& cellCombo, CListBox& numberList, CListBox& parentList) const;
    void RefreshCellNoPage(CListBox& drawingList, const CComboBox& takeCombo, CComboBox& cellCombo,
                           CListBox& numberList, CListBox& parentList, bool preferWithItems) const;
    void RefreshMoveCellsLists(CListBox& drawingList, const CComboBox& takeCombo, CComboBox& cellCombo,
                               CListBox& numberList, bool preferWithItems) const;
    // The move-cells dialog's refresh: every named cell listed.
    void RefreshNumberPage(CListBox& drawingList, const CComboBox& takeCombo, CComboBox& cellCombo,
                           CListBox& numberList, bool preferWithItems) const;
    // The controls IDC_ACTION_1, IDC_ACTION_3, IDC_ACTION_5, IDC_ACTION_2,
    // IDC_ACTION_6, IDC_CHECK_3, IDC_CHECK_2, IDC_CHECK_5, IDC_CHECK_6,
    // IDC_BUTTON_3, IDC_BUTTON_4, IDC_ACTION_4, IDC_EDIT_4 of the page, then
    // its lists IDC_LIST_1 and IDC_LIST_2.
    struct CellNoControls {
        CButton* autoNumber = nullptr;
        CButton* addSelected = nullptr;
        CButton* removeSelected = nullptr;
        CButton* addAll = nullptr;
        CButton* removeAll = nullptr;
        CButton* lineCheck = nullptr;
        CButton* paintCheck = nullptr;
        CButton* childCheck = nullptr;
        CButton* letterCheck = nullptr;
        CButton* clearCell = nullptr;
        CButton* clearAll = nullptr;
        CButton* addMissing = nullptr;
        CEdit* missingCount = nullptr;
    };
    void UpdateCellNoControls(const CComboBox& cellCombo, const CellNoControls& controls, const CListBox& drawingList,
                              const CListBox& numberList) const;
    void UpdateParentButtons(const CComboBox& cellCombo, CButton& addSelected, CButton& removeSelected,
                             CButton& addMissing, CEdit& missingCount, const CListBox& drawingList,
                             const CListBox& parentList) const;
    // The move-cells dialog's controls: add selected, remove selected, add
    // all, remove all, the letter check, add missing, the missing count.
    struct MoveCellsControls {
        CButton* addSelected = nullptr;
        CButton* removeSelected = nullptr;
        CButton* addAll = nullptr;
        CButton* removeAll = nullptr;
        CButton* letterCheck = nullptr;
        CButton* addMissing = nullptr;
        CEdit* missingCount = nullptr;
    };
    void UpdateMoveCellsControls(const CComboBox& cellCombo, const MoveCellsControls& controls,
                                 const CListBox& drawingList, const CListBox& numberList) const;
    void UpdateNumberButtons(const CComboBox& cellCombo, const MoveCellsControls& controls, const CListBox& drawingList,
                             const CListBox& numberList) const;
    // Reduces a several-selection list to one selected row.
    static void ToggleListSelection(CListBox& list);
    bool RemoveSelectedParents(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList,
                               CListBox& parentList);
    static void InitCellNoNotice(CStatic& notice);

    // Adding and removing drawings. A refusal for lack of room is written
    // into message, which the window shows.
    bool AddDrawings(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList, CListBox& numberList,
                     QString& message, bool marks);
    bool AddMissingNumbers(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& numberList, std::int32_t count,
                           QString& message, bool marks);
    bool RemoveDrawings(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList, CListBox& numberList,
                        bool marks);
    bool AddParents(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList, CListBox& parentList,
                    QString& message);
    bool AddMissingParents(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& parentList, std::int32_t count,
                           QString& message);
    // The page's form: shows the slips that keep a composite-child flag.
    bool SetSelectedEntryFlags(const CComboBox& cellCombo, CListBox& numberList, CButton& childCheck, bool on,
                               std::uint32_t mask);
    // The move-cells dialog's form: no marks, no report.
    bool SetSelectedEntryFlags(const CComboBox& cellCombo, CListBox& numberList, bool on, std::uint32_t mask);
    bool ClearCellFlags(const CComboBox& cellCombo);
    const fos::wpath_class& GetSelectedNumberPath(const CComboBox& cellCombo, const CListBox& numberList) const;
    const fos::wpath_class& GetSelectedParentPath(const CComboBox& cellCombo, const CListBox& parentList) const;
    // The image file name of the one selected entry ("A001a.png" for a
    // letter entry), in the file-name case; empty otherwise.
    QString GetEntryFileName(const CComboBox& cellCombo, const CListBox& numberList) const;
    void MakeExampleName(QString& text, const CComboBox& cellCombo, const CListBox& numberList) const;

    // The drawings and cell-names pages (import_data_lists.cpp).
    // Removes the drawings of the selected rows; false without a selection.
    bool RemoveSelectedDrawings(CListBox& drawingList);
    // Full paths, item data the unplaced-file index.
    void RefreshDrawingList(CListBox& drawingList) const;
    // A cell for each selected non-empty row text; their indices.
    std::set<std::int32_t> AddCellsFromList(const CListBox& nameList);
    // Removes the selected cells that have no drawings; their names.
    std::set<QString> RemoveSelectedCells(const CListBox& cellList);
    // Add, change, add from folders, delete, restore, save; the folder-name
    // list, the cell list, and the cleaned name typed.
    void EnableCellButtons(CButton& add, CButton& change, CButton& addFromFolders, CButton& remove, CButton& restore,
                           CButton& save, const CListBox& folderList, const CListBox& cellList,
                           const QString& cleanedName) const;
    // "A", "A (12)", "A (12+3)"; selects the given cells, or when none are
    // given the rows whose texts were selected.
    void FillCellList(CListBox& cellList, const std::set<std::int32_t>& select) const;
    // The candidate names that are no cell yet.
    void FillEntryList(CListBox& folderList, const std::set<QString>& candidates,
                       const std::set<QString>& select) const;
    void GetSelectedCellName(QString& name, const CListBox& cellList) const;

    // The compositing page (import_data_gousei.cpp): the slip cell combo
    // with its slips, the source cell combo with the items that can join
    // them, and the items the selected slips share.
    void FillCombineCombos(CComboBox& slipCellCombo, CComboBox& sourceCellCombo) const;
    void SyncCombineCellCombo(const CComboBox& slipCellCombo, CComboBox& sourceCellCombo) const;
    void RefreshCombineLists(const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo, CListBox& slipList,
                             CListBox& composableList, CListBox& compositeList) const;
    void RefillCombineLists(const std::set<std::int32_t>& slips, const std::set<std::int32_t>& items,
                            const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo, CListBox& slipList,
                            CListBox& composableList, CListBox& compositeList) const;
    void FillSlipList(const CComboBox& slipCellCombo, CListBox& slipList) const;
    void FillCompositeList(const CComboBox& slipCellCombo, const CListBox& slipList, CListBox& compositeList) const;
    void FillComposableList(const CComboBox& sourceCellCombo, const CListBox& compositeList,
                            CListBox& composableList) const;
    void EnableCombineButtons(const CComboBox& slipCellCombo, const CListBox& slipList, const CListBox& composableList,
                              const CListBox& compositeList, CButton& addButton, CButton& removeButton) const;
    bool AddToComposite(const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo, CListBox& slipList,
                        CListBox& composableList, CListBox& compositeList);
    bool RemoveFromComposite(const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo, CListBox& slipList,
                             CListBox& composableList, CListBox& compositeList);
    void AdjustCombineOptions();
    // The composite of the one selected slip; its row text as name.
    bool LoadSlipPreview(ViewBitmap& image, QString& name, const CComboBox& slipCellCombo, const CListBox& slipList);
    // The file of the one selected item of a composable or composite list.
    bool LoadItemPreview(ViewBitmap& image, QString& name, const CListBox& list) const;

    // The overwrite-check page (import_data_checkwrite.cpp): one row per
    // entry whose target image exists, with its packed item data.
    void FillOverwriteList(CListBox& overwriteList, std::vector<std::uint32_t>& packed) const;
    void UpdateOverwriteKindRadios(CButton& lineRadio, CButton& paintRadio, const CListBox& overwriteList) const;
    bool ShowOverwritePreview(D2DBmpWnd& preview, CEdit& pathEdit, const CListBox& overwriteList,
                              const CButton& lineRadio, const CButton& paintRadio) const;
    // The digitalise page's drawings of the chosen cell.
    void FillPreviewDrawingCombo(const CComboBox& cellCombo, CListBox& drawingList) const;

    // Places the selected drawings (all when none is selected) by the cell
    // and number their file names or folders give, after the method
    // dialog; reports what was placed and what not. True when one was
    // placed (import_data_autono.cpp).
    bool AutoNumber(CListBox& drawingList, CComboBox& takeCombo, CComboBox& cellCombo, CListBox& numberList,
                    CListBox& parentList);

    ImportAllCellData data;
    // Shown for an entry or parent item without a source file.
    QString missingNumberText;
    // The labels of take 0 and of the retakes in the take combo; empty
    // until the combo is first filled.
    QString compositeName;
    QString retakeName;
};

} // namespace Kestrova
