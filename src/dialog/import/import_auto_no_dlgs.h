// The two dialogs around the automatic cell numbering. ImportAutoNoSetting
// (template IDD_IMPORT_AUTO_NO_SETTING) lists the drawings about to be
// numbered and lets the user choose where the cell letter comes from (the file
// name's start, or its folder) and how the number is found (the first digits,
// the last digits, or after the cell's registered numbers); Start stores both
// choices in the program settings. ImportAutoNoMessage (template
// IDD_IMPORT_AUTO_NO_MESSAGE) reports the placed drawings and those that got
// no number.
#pragma once

#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"

#include <QStringList>

#include <vector>

namespace Kestrova {

class ImportAutoNoSetting : public UiDialog {
public:
    ImportAutoNoSetting(const std::vector<fos::wpath_class>& targetFiles, CWnd* parent);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    const std::vector<fos::wpath_class>& targetFiles;
    int cellSource = 0;
    int numberMethod = 0;
};

class ImportAutoNoMessage : public UiDialog {
public:
    ImportAutoNoMessage(const QStringList& placedLines, const QStringList& failedLines, CWnd* parent);

    bool OnInitDialog() override;

    const QStringList& placedLines;
    const QStringList& failedLines;
};

} // namespace Kestrova
