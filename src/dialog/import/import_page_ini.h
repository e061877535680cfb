// The settings-file panels of the import wizard's settings-file page and its
// save-as dialog. ImportPageIniCreate (template IDD_IMPORT_INI_CREATE) names a
// new settings file in the cut folder from a size class, its percentages and a
// description ("Import_w150_h150_B.ini"), and says whether the name can be
// used. ImportPageIniLoad (template IDD_IMPORT_INI_LOAD) lists the cut's
// settings files ("Import*.ini", then the old "Import*.dat"), sends one or all
// to the trash, and carries the two show-page switches. ImportPageIniSaveAsDlg
// (template IDD_IMPORT_INI_SAVE_AS) offers to keep settings that were read
// under another name, "Import" + a typed part + ".ini", in the same folder.
#pragma once

#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"

#include <QString>

#include <set>
#include <vector>

class CButton;
class CEdit;
class CListBox;

namespace Kestrova {

class ImportData;

class ImportPageIniCreate : public UiDialog {
public:
    explicit ImportPageIniCreate(ImportData& importData);

    // Makes the panel a child of parent; false without a parent.
    bool Create(CWnd* parent);
    void UpdateFileName();
    // False, path untouched, while no path is proposed.
    bool GetNewPath(fos::wpath_class& path) const;

    // The file name of a size class (0 standard, 1 wide, 2 tall, 3 large)
    // and a description already made a valid file name (empty: none).
    static QString FileNameFor(int sizeClass, int widthPercent, int heightPercent, const QString& validDescription);
    void ApplySizeClass();
    void ComputeFileName();
    void OnSizeClass();
    void OnTextChanged();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool PreTranslateMessage(MSG* msg) override;
    // Enter and Esc are the wizard's (Next, Cancel), through the page.
    void keyCommand(UINT id) override;

    ImportData& importData;
    bool firstExchange = true;
    int sizeClass = 0;
    int widthPercent = 100;
    int heightPercent = 100;
    fos::wpath_class newPath;
    QString description;
    QString statusText;
    CEdit* widthEdit = nullptr;
    CEdit* heightEdit = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void exchangeWithPage();
};

class ImportPageIniLoad : public UiDialog {
public:
    explicit ImportPageIniLoad(ImportData& importData);

    bool Create(CWnd* parent);
    void Refresh();
    void Rescan();
    void UpdateButtons();
    // The path of row index when it names an existing file (cleared when
    // it does not; untouched for an index outside the list).
    bool GetItemPath(int index, fos::wpath_class& path) const;
    bool GetAllPaths(std::vector<fos::wpath_class>& paths) const;
    bool IsQueued(const fos::wpath_class& path) const { return queued.count(path) != 0; }

    void OnSelChange();
    void OnCheck();
    void OnDeleteSelected();
    void OnDeleteAll();
    // Moves paths to the trash, reads the list again and names each file
    // that stays with the reason the system gave.
    void TrashFiles(const std::vector<fos::wpath_class>& paths);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void keyCommand(UINT id) override;

    ImportData& importData;
    bool firstExchange = true;
    bool showDrawingsPage = false;
    bool showCellNamesPage = false;
    fos::wpath_class listedFolder;
    // Files already queued for this cut by the batch import: not listed.
    std::set<fos::wpath_class> queued;
    CListBox* list = nullptr;
    CButton* deleteSelectedButton = nullptr;
    CButton* deleteAllButton = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void exchangeWithPage();
    bool rescanning_ = false;
};

class ImportPageIniSaveAsDlg : public UiDialog {
public:
    ImportPageIniSaveAsDlg(const fos::wpath_class& givenPath, CWnd* parent);

    // The stem without its first six characters ("Import"); empty for a
    // stem of six or fewer.
    static fos::wpath_class StripPrefix(const fos::wpath_class& path);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    fos::wpath_class givenPath;
    fos::wpath_class initialPart;
    bool firstExchange = true;
    // After OK the path settled on; after Cancel the given path.
    fos::wpath_class resultPath;
    CEdit* edit = nullptr;
};

} // namespace Kestrova
