// The import wizard: a sheet in wizard mode over one ImportData that the
// caller keeps. Its pages read and write only that data; a page that does
// not apply answers false from OnSetActive and the sheet passes it over in
// the direction of travel. Finish writes the chosen settings file, which
// the caller then queues as an import job.
//
// The pages, in order: the new cut (only while the data name no cut
// folder), the settings file, the drawings, the cel names, the cell
// numbers, the compositing slips, the overwrite check, the binarisation
// settings and the last page.
#pragma once

#include "dialog/import/import_page_digitalize.h"
#include "dialog/import/import_page_ini.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/importpreviewdlg.h"

#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"

#include <QObject>
#include <QPointer>

class CButton;
class CEdit;
class CStatic;

namespace Kestrova::Property {
class BuildSection;
}

namespace Kestrova {

class ImportData;

// The cut folder into which the drawings go: typed, or chosen with Browse,
// which refuses a folder of configuration files and upgrades an old cut.
class CImportPageNew : public CPropertyPage {
public:
    explicit CImportPageNew(ImportData& importData);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    // A typed folder meets the guards of Browse here; a refused one keeps
    // the page.
    LRESULT OnWizardNext() override;
    bool PreTranslateMessage(MSG* msg) override;
    // Binds the data to a chosen folder after the guards; false (nothing
    // changed) when it is refused.
    bool ChooseFolder(const fos::wpath_class& chosen);
    void OnBrowse();
    void OnEditChange();
    void UpdateButtons();

    ImportData& importData;
    CEdit* pathEdit = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool initialised_ = false;
};

// New settings, or an existing settings file read again, in two panels.
class CImportPageIni : public CPropertyPage {
public:
    CImportPageIni(ImportData& importData, ImportPreview& preview);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;
    void OnModeRadio();

    ImportData& importData;
    // Hidden while this page is in front: it shows no drawing.
    ImportPreview& preview;
    const bool cutFolderGiven;
    bool firstExchange = true;
    int mode = 0; // 0 new settings, 1 read an existing file again, -1 none
    CButton* rereadRadio = nullptr;
    CStatic* newCutNote = nullptr;
    ImportPageIniCreate createPanel;
    ImportPageIniLoad loadPanel;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void refreshPanels();
};

// Shows the settings file and carries Finish: the options become the next
// import's defaults and the import data is written to that file.
class CImportPageLast : public CPropertyPage {
public:
    CImportPageLast(ImportData& importData, ImportPreview& preview);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    bool OnWizardFinish() override;
    void OnSaveNow();
    // Drawings already binary whose coloured lines become black: the
    // cut's build settings learn that line colour.
    void WriteLineColorToBuildSettings();

    ImportData& importData;
    ImportPreview& preview;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Gives the section's line effect the colour: the first enabled line
// effect whose colour is unset or the same, else a new line effect put
// before the first paint layer. Nothing for no section or no place.
void SeedLineSelectColor(Property::BuildSection* section, std::uint32_t color);

class ImportWizard : public UiPropertySheet {
public:
    ImportWizard(ImportData& importData, CWnd* parent = nullptr);
    ~ImportWizard() override;

    // Places the sheet where it stood last; its moves are kept from then on.
    std::intptr_t DoModal() override;
    void RestorePosition();
    void SavePosition();

    // The window's moves are stored only once the position is restored.
    bool positionReady = false;
    // The floating preview that the pages after the settings page share.
    ImportPreviewDlg previewDlg;
    CImportPageNew pageNew;
    CImportPageIni pageIni;
    CImportPageFiles pageFiles;
    CImportPageCell pageCell;
    CImportPageCellNo pageCellNo;
    CImportPageCombine pageCombine;
    CImportPageCheckWrite pageCheckWrite;
    CImportPageDigitalize pageDigitalize;
    CImportPageLast pageLast;

private:
    QPointer<QObject> moveWatcher_;
    // The context of the modal loop's first call, which goes with the
    // wizard.
    QObject loopContext_;
};

// The wizard's cancel question; true closes it.
bool AskCloseImportWizard();

} // namespace Kestrova
