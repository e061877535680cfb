// CAboutDlg: the about box (dialog IDD_ABOUT): product and version line, legal
// notice, a link to the program's web site, where the settings file lies,
// and the application icon.
#pragma once

#include "common/ui/ui_dialog.h"

#include <QPixmap>
#include <QString>

namespace Kestrova {

class CAboutDlg : public UiDialog {
public:
    explicit CAboutDlg(CWnd* parent);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The link was clicked with this address: the site's own address opens
    // the web link of the keyword "top".
    void OnLinkClick(const QString& address);

    // The address of the site's top page, shown as the link.
    static QString siteAddress();

    QString productLine;
    QString legalNotice;
    QString settingsLabel;
    QString linkMarkup;
    QString settingsPath;

private:
    QPixmap icon_;
    // Before initialisation the exchange binds the icon control; afterwards
    // it writes the texts.
    bool initialised_ = false;
};

} // namespace Kestrova
