// The import wizard's working pages between the settings file and the
// last page: the drawings, the cel names, the cell numbers, the
// compositing slips and the overwrite check. They work on the wizard's
// ImportData through its list helpers and keep only view state; each
// answers false from OnSetActive when it does not apply to the import.
#pragma once

#include "afx/dlg/property_sheet.h"
#include "common/fos/wpath.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class CButton;
class CComboBox;
class CEdit;
class CListBox;
class CSliderCtrl;
class CStatic;

namespace Kestrova {

class D2DBmpWnd;
class ImportData;
class ImportPreview;

// One image format of the drawings page: its place among the file
// dialog's filters, the text the combo shows and its extensions ("png").
struct ImportFormatEntry {
    std::uint32_t id = 0;
    QString text;
    QStringList extensions;
};
// The formats of file-dialog filters in the "name (*.png *.PNG)" form; a
// filter without a name ends the list, "*" and "*.*" are no extension.
std::vector<ImportFormatEntry> ParseImportFormats(const QStringList& filters);

// The preview check box of a page: the data are read (shown is the box's
// member), the preview shows or hides with it, is filled by fill once shown
// or emptied once hidden, and the page keeps the focus.
void ApplyPreviewCheck(CPropertyPage& page, ImportPreview& preview, const bool& shown,
                       const std::function<void()>& fill);
// The page's window takes the activation back from a preview window just
// shown or hidden, its focus staying on the page's control that had it.
void GiveFocusBack(CPropertyPage& page);
// Calls onActivate whenever the page's sheet window is activated again
// (the window's activation: Qt's WindowActivate, as the layer has no
// WM_ACTIVATE) while the page's window exists; the user may have closed
// the preview window meanwhile.
void WatchSheetActivation(CPropertyPage& page, std::function<void()> onActivate);
// A page's preview check box follows the preview window: the data are read,
// shown takes the window's visibility, the data are written.
void FollowPreviewWindow(CPropertyPage& page, const ImportPreview& preview, bool& shown);

// The scanned drawings the import adds, picked as files or gathered from a
// folder (and its sub-folders one level down) by format.
class CImportPageFiles : public CPropertyPage {
public:
    CImportPageFiles(ImportData& importData, ImportPreview& preview);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;

    // Adds the readable files (each once per call, in path order) with the
    // decoder vendor; the unreadable ones are reported and left out.
    void AddDrawingFiles(const std::set<fos::wpath_class>& files, const QString& vendor);
    void OnAddFiles();
    void OnAddFolder();
    void OnDeleteSelected();
    void OnClearList();
    void OnFormatChanged();
    void OnListSelChanged();
    void OnPreviewClicked();
    // The sheet's activation: the box follows a preview closed by hand.
    void OnActivate();
    void RefreshList();
    void UpdateButtons();
    void SelectCurrentFormat();
    void ShowSelectedPreview();

    ImportData& importData;
    ImportPreview& preview;
    bool active = false;
    bool includeSubFolders = false;
    bool showPreview = false;
    std::vector<ImportFormatEntry> formats;
    CComboBox* formatCombo = nullptr;
    CListBox* list = nullptr;
    CButton* deleteButton = nullptr;
    CButton* clearButton = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool bound_ = false;
};

// The cel list of the import: typed names, names of the drawings' folders,
// the defaults, and the case of the name in the written file names.
class CImportPageCell : public CPropertyPage {
public:
    CImportPageCell(ImportData& importData, ImportPreview& preview);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;
    bool PreTranslateMessage(MSG* msg) override;

    // The typed name without the characters a cel name may not hold;
    // empty for a device name.
    static QString CleanCellName(const QString& typed);
    void CollectFolderNames();
    void OnCelNameChanged();
    void OnPrefixCase(std::int32_t prefixCase);
    void OnAddCel();
    void OnRenameCel();
    void OnAddFromFolders();
    void OnDeleteCels();
    void OnRestoreDefaults();
    void OnSaveDefaults();
    void UpdateExample();
    void UpdateCelButtons();
    void LoadSelectedCelName();
    void AfterCelChange(std::int32_t cell);
    void AfterCelsAdded(const std::set<std::int32_t>& cells);
    void AfterCelsRemoved(const std::set<QString>& names);
    void RefreshAll();

    ImportData& importData;
    ImportPreview& preview;
    QString celName;
    std::set<QString> folderNames;
    CEdit* nameEdit = nullptr;
    CEdit* exampleEdit = nullptr;
    CListBox* folderList = nullptr;
    CListBox* cellList = nullptr;
    CButton* buttons[6] = {};

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void fillCelList(const std::set<std::int32_t>& select);
    void fillFolderNameList(const std::set<QString>& select);
    bool bound_ = false;
};

// Every drawing gets a cell and a number (or becomes a composite parent);
// the take and the image mode of the import are chosen here.
class CImportPageCellNo : public CPropertyPage {
public:
    CImportPageCellNo(ImportData& importData, ImportPreview& preview);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;
    void OnTimer(UINT_PTR id) override;

    void RefreshLists(bool entering);
    void RefreshControls();
    void ShowPreview();
    void PostPendingMessage();
    void OnDrawingSelChanged();
    void OnNumberSelChanged();
    void OnParentSelChanged();
    void OnPreviewClicked();
    void OnActivate();
    void OnAddSelected(bool all);
    void OnRemoveSelected(bool all);
    void OnAddMissing();
    void OnAddParents();
    void OnRemoveParents();
    void OnAddMissingParents();
    void OnFlag(CButton* box, std::uint32_t flag);
    void OnClearCellFlags();
    void OnClearAllFlags();
    void OnCompositingClicked();
    void OnImageModeChanged();
    void OnTakeChanged();
    void OnCellChanged();
    void OnAutoNumber();
    // Keeps a count edit within 1..maximum as it is typed.
    void OnCountChanged(CEdit* edit, std::int32_t maximum);

    ImportData& importData;
    ImportPreview& preview;
    bool active = false;
    bool showPreview = false;
    fos::wpath_class previewPath;
    std::int32_t previewVendor = -1;
    QString entryCountText, parentCountText;
    QString pendingMessage;
    CListBox *drawingList = nullptr, *numberList = nullptr, *parentList = nullptr;
    CComboBox *takeCombo = nullptr, *cellCombo = nullptr, *modeCombo = nullptr;
    CButton *autoButton = nullptr, *addSelected = nullptr, *removeSelected = nullptr, *addAll = nullptr,
            *removeAll = nullptr, *addMissing = nullptr, *addParents = nullptr, *removeParents = nullptr,
            *addMissingParents = nullptr, *lineCheck = nullptr, *paintCheck = nullptr, *childCheck = nullptr,
            *letterCheck = nullptr, *clearCell = nullptr, *clearAll = nullptr, *compositingCheck = nullptr;
    CEdit *missingCount = nullptr, *missingParentCount = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void setPreview(const fos::wpath_class& path, std::int32_t vendor);
    bool bound_ = false;
    bool handling_ = false;
};

// The compositing slips: which drawings are composited into each target.
// Passed over unless the import uses compositing.
class CImportPageCombine : public CPropertyPage {
public:
    CImportPageCombine(ImportData& importData, ImportPreview& preview);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;

    void Refresh();
    void RenderPreview();
    void OnSlipCellChanged();
    void OnImageCellChanged();
    void OnOptionClicked();
    void OnSlipSelChanged();
    void OnItemSelChanged(std::int32_t source);
    void OnAdd();
    void OnRemove();
    void OnPreviewClicked();
    void OnActivate();
    void OnContrastReleased();

    ImportData& importData;
    ImportPreview& preview;
    bool active = false;
    bool showPreview = false;
    bool equalize = false;
    std::int32_t contrast = 0;
    std::int32_t previewSource = 0;
    CComboBox *slipCellCombo = nullptr, *imageCellCombo = nullptr;
    CListBox *slipList = nullptr, *composableList = nullptr, *compositeList = nullptr;
    CButton *addButton = nullptr, *removeButton = nullptr;
    CSliderCtrl* contrastSlider = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool bound_ = false;
    bool handling_ = false;
};

// The existing images the import would overwrite; Next waits for the
// overwrite-all tick, which a changed list takes back.
class CImportPageCheckWrite : public CPropertyPage {
public:
    CImportPageCheckWrite(ImportData& importData, ImportPreview& preview);
    ~CImportPageCheckWrite() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;

    void RefreshOverwriteList();
    void ShowImage();

    ImportData& importData;
    ImportPreview& preview;
    std::vector<std::uint32_t> lastKeys;
    CListBox* list = nullptr;
    CButton *lineRadio = nullptr, *paintRadio = nullptr;
    CEdit* pathEdit = nullptr;
    std::unique_ptr<D2DBmpWnd> previewWnd;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool bound_ = false;
};

} // namespace Kestrova
