/*
 * Turns the font settings held in globals into the QFont objects used by windows, dialogs and
 * property pages. SetDefaultFonts fills the settings from the desktop, and UpdateFonts builds the
 * shared fonts from them and hands them to Qt, CDialog and CPropertyPage. Changing a setting has
 * no effect on the built fonts until UpdateFonts runs again. Faces pass through faceWithJapanese
 * on the way, so a font is built only with a face that covers Japanese or with the CJK family.
 */
#include "common/os/font.h"

#include "afx/d2d/text_format.h"
#include "afx/dlg/dialog.h"
#include "afx/dlg/property_sheet.h"
#include "common/property/main.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

#include <cmath>

namespace Kestrova::OS::Font {

std::wstring g_regularName;
int g_regularPoint = 9;
int g_toolTipPoint = 9;
std::wstring g_dialogName;
int g_dialogPoint = 9;
int g_panelPoint = 9;
int g_regularHeight = 0;
int g_panelHeight = 0;
QFont g_dialog;
QFont g_panel;

namespace {

LibraryFonts& fonts()
{
    static LibraryFonts set;
    return set;
}

// Sizes below 1 are raised to 1, because QFont rejects a point size of 0 or less.
QFont pointFont(const std::wstring& face, int point)
{
    QFont f(faceWithJapanese(QString::fromStdWString(face)));
    f.setPointSize(std::max(1, point));
    return f;
}

// The LOGFONT height of a font: minus its pixel height at the screen's DPI.
int logHeight(const QFont& f)
{
    // Without a screen 96 DPI is assumed; 9 points then give 9 * 96 / 72 = 12 pixels, returned as
    // -12.
    const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    return -int(std::lround(f.pointSizeF() * dpi / 72.0));
}

} // namespace

const LibraryFonts& libraryFonts() { return fonts(); }

QString faceWithJapanese(const QString& face)
{
    // The family must be installed before its writing systems are asked for; an empty or unknown
    // face goes straight to the CJK family.
    if (!face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive) &&
        QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese))
        return face;
    return CD2DTextFormat::cjkFamily();
}

void SetDefaultFonts()
{
    const auto metrics = Property::SetUpData::defaultFonts();
    g_regularName = faceWithJapanese(metrics.lfMenuFont.lfFaceName).toStdWString();
    g_dialogName = faceWithJapanese(metrics.lfMessageFont.lfFaceName).toStdWString();
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // pointSize() is -1 for a font sized in pixels, hence the fallback to 9.
    const int point = general.pointSize() > 0 ? general.pointSize() : 9;
    g_regularPoint = g_dialogPoint = g_panelPoint = point;
    const QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    // The tooltip is at most one point smaller than the general font: with 10 general and 7
    // smallest it gets 9.
    g_toolTipPoint = small.pointSize() > 0 ? std::max(small.pointSize(), point - 1) : point;
}

void UpdateFonts()
{
    // One empty name is enough to reset both names and all the point sizes, so sizes set
    // beforehand survive only when both names are set.
    if (g_regularName.empty() || g_dialogName.empty())
        SetDefaultFonts();
    LibraryFonts& set = fonts();
    const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96;
    const float scale = float(dpi / 96.0);
    // Scales just above 1 are snapped to 1: 100 DPI (about 1.04) gives 1.0, while 120 DPI stays
    // 1.25.
    set.imageScale = scale > 1.0f && scale < 1.1f ? 1.0 : double(scale);

    set.regular = pointFont(g_regularName, g_regularPoint);
    g_regularHeight = logHeight(set.regular);
    set.small = set.regular;
    // Two thirds of the size plus one, cut to whole points: 9 gives 10 * 2 / 3 = 6.67, so 6.
    set.small.setPointSizeF(std::max(1.0, std::trunc((1 + std::abs(set.regular.pointSizeF())) * 2 / 3)));
    const auto menu = Property::SetUpData::defaultFonts().lfMenuFont;
    set.underline = set.regular;
    set.underline.setItalic(menu.lfItalic);
    // The clamp keeps an unset weight of 0 in range by making it 100.
    set.underline.setWeight(QFont::Weight(std::clamp(menu.lfWeight, 100, 900)));
    set.underline.setUnderline(true);
    set.bold = set.regular;
    set.bold.setBold(true);
    set.tooltip = pointFont(g_regularName, g_toolTipPoint);
    set.symbol = set.regular;
    set.vertical = set.regular;
    set.verticalCaption = set.regular;

    g_dialog = pointFont(g_dialogName, g_dialogPoint);
    set.defaultGuiUnderline = g_dialog;
    set.defaultGuiUnderline.setUnderline(true);
    set.defaultGuiBold = g_dialog;
    set.defaultGuiBold.setBold(true);
    g_panel = pointFont(g_regularName, g_panelPoint);
    g_panelHeight = logHeight(g_panel);

    // Every window of the program: bars and menus in the regular font,
    // tooltips in the tooltip font, dialogs in the dialog font.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Class fonts exist only with a QApplication; without one the font set is still built.
        for (const char* cls : {"QMenu", "QMenuBar", "QToolBar", "QStatusBar", "QTabBar", "QDockWidget"})
            QApplication::setFont(set.regular, cls);
        QToolTip::setFont(set.tooltip);
    }
    CDialog::setDefaultFont(g_dialog);
    // With g_dialogPoint at 0, pages take the application's font, although g_dialog itself was
    // built at 1 point.
    QString pageFace;
    int pagePoint = 0;
    if (GetPageFont(pageFace, pagePoint, false))
        CPropertyPage::setPageFont(pointFont(pageFace.toStdWString(), pagePoint));
    else
        CPropertyPage::setPageFont(QApplication::font());
}

void SetDialogFont(CDialog* dialog, const std::wstring& face, int point)
{
    if (!dialog)
        return;
    CDialog::registerDialogFont(dialog, pointFont(face, point));
}

void ForgetDialogFont(CDialog* dialog)
{
    if (dialog)
        CDialog::forgetDialogFont(dialog);
}

bool GetPageFont(QString& face, int& point, bool /*wizard*/)
{
    if (g_dialogName.empty() || g_dialogPoint == 0)
        return false;
    face = faceWithJapanese(QString::fromStdWString(g_dialogName));
    point = g_dialogPoint;
    return true;
}

} // namespace Kestrova::OS::Font
