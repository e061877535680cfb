/*
 * Fills the about box through two data exchanges. OnInitDialog runs the first while initialised_
 * is false, then builds the strings, the link markup and the picture, sets the flag, and runs the
 * second, which copies the strings into the controls. The link's markup and the check in
 * OnLinkClick both take their address from siteAddress, so the two stay in step.
 */
#include "dialog/other/about_dlg.h"

#include "common/error/result.h"
#include "common/os/desktop.h"
#include "common/product/product.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "main/celvane_app.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "afx/res/resources.h"
#include "resource_ids.h"

#include <QLabel>
#include <QWidget>

namespace Kestrova {

namespace {

constexpr UINT iconControl = IDC_LABEL_1;
constexpr UINT productControl = IDC_LABEL_2;
constexpr UINT noticeControl = IDC_LABEL_3;
constexpr UINT labelControl = IDC_LABEL_4;
constexpr UINT pathControl = IDC_EDIT_2;
constexpr UINT linkControl = IDC_LINK;
constexpr int iconSize = 48;

QString text(const char16_t* value) { return QString::fromUtf16(value); }

// Null when the control is missing or is no CStatic, so callers test the result.
QLabel* labelOf(const CDialog& dialog, UINT id)
{
    auto* control = dynamic_cast<CStatic*>(dialog.GetDlgItem(id));
    return control ? control->label() : nullptr;
}

} // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : UiDialog(IDD_ABOUT, parent) {}

QString CAboutDlg::siteAddress() { return text(key_Celvane_WebBase) + u'/'; }

bool CAboutDlg::OnInitDialog()
{
    const bool result = UiDialog::OnInitDialog();
    UpdateData(false);
    if (QWidget* window = widget())
        window->setWindowTitle(window->windowTitle() + QStringLiteral(" (") + text(key_Celvane_Title) + u')');
    // One arg call fills all five places at once, so a value that itself contains %1 is left as it
    // is.
    productLine = QStringLiteral("%1 %2bit %3 ver.%4 (%5)")
                      .arg(text(key_Celvane_Title), QStringLiteral("64"), text(simdLevelName()),
                           text(key_Celvane_CodeVersion), theApp.buildDate);
    legalNotice = text(key_Celvane_LegalNotice);
    settingsLabel = LoadStringToWstr(IDS_SETTINGS_FOLDER_LABEL);
    settingsPath = Property::theProp.settingsFile().toQString();
    // Escaped for the markup only: an & is written as &amp; there, and Qt hands it back as & on a
    // click, which matches the plain siteAddress.
    const QString site = siteAddress().toHtmlEscaped();
    linkMarkup = QStringLiteral("<a href=\"%1\">%1</a>").arg(site);
    if (QLabel* link = labelOf(*this, linkControl)) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With this on, Qt would open the address itself and linkActivated would not be emitted.
        link->setOpenExternalLinks(false);
        QObject::connect(link, &QLabel::linkActivated, link, [this](const QString& address) { OnLinkClick(address); });
    }
    const QImage picture = AfxLoadBitmap(IDB_APP_ICON);
    if (IsTrueFunc(!picture.isNull(), "src\\dialog\\other\\AboutDlg", 82)) {
        // The longer side becomes 48: a 64x32 picture is scaled to 48x24.
        icon_ = QPixmap::fromImage(picture.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (QLabel* label = labelOf(*this, iconControl))
            label->setPixmap(icon_);
    }
    // Must come before the next exchange, which would otherwise return early and leave the texts
    // unset.
    initialised_ = true;
    UpdateData(false);
    return result;
}

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    if (!initialised_) {
        dx->PrepareCtrl(iconControl);
        return;
    }
    // Nothing is read back: the fields are display only.
    if (dx->m_bSaveAndValidate)
        return;
    SetDlgItemText(productControl, productLine);
    SetDlgItemText(noticeControl, legalNotice);
    SetDlgItemText(labelControl, settingsLabel);
    SetDlgItemText(linkControl, linkMarkup);
    SetDlgItemText(pathControl, settingsPath);
}

void CAboutDlg::OnLinkClick(const QString& address)
{
    if (address == siteAddress())
        OpenWebLink(QString());
}

} // namespace Kestrova
