// The program's fonts (on QFont): the settings of the regular, tooltip,
// dialog and panel fonts, the shared dialog and panel fonts built from them,
// and the class library's font set rebuilt from them and set per widget
// class (menus, menu bars, toolbars, status bars, tooltips), so that every
// window follows the program's font settings. Defaults come from the
// desktop's fonts (SetUpData::defaultFonts); a face without Japanese glyphs
// is replaced by the program's CJK font. Dialogs are built in the dialog
// font, or the one registered for that dialog object (SetDialogFont);
// property pages in the page font (GetPageFont). User-interface thread only.
#pragma once

#include <QFont>
#include <QString>

#include <string>

class CDialog;

namespace Kestrova::OS::Font {

extern std::wstring g_regularName; // face of the regular, tooltip and panel fonts
extern int g_regularPoint;
extern int g_toolTipPoint;
extern std::wstring g_dialogName;
extern int g_dialogPoint;
extern int g_panelPoint;
extern int g_regularHeight; // written by UpdateFonts: pixel height of the regular font (negative, as LOGFONT heights)
extern int g_panelHeight;
extern QFont g_dialog;
extern QFont g_panel;

// The class library's ten fonts and its image scale.
struct LibraryFonts {
    QFont regular, tooltip, bold, defaultGuiBold, underline, defaultGuiUnderline, vertical, verticalCaption, small,
        symbol;
    double imageScale = 1.0;
};
const LibraryFonts& libraryFonts();

// The settings from the desktop's fonts (names with Japanese glyphs, else
// the CJK font; 9 points where the desktop gives no size).
void SetDefaultFonts();
// A face with Japanese glyphs: the face itself when it has them, else the
// CJK font.
QString faceWithJapanese(const QString& face);
// Rebuilds g_dialog, g_panel and the library's fonts from the settings,
// sets them per widget class, as the dialogs' font and as the pages' font.
// Runs at start-up once the settings are loaded and at every settings
// change of the desktop.
void UpdateFonts();

// The font of one dialog object, before it is built; a second call
// overwrites, a null dialog does nothing.
void SetDialogFont(CDialog* dialog, const std::wstring& face, int point);
void ForgetDialogFont(CDialog* dialog);
// The font of property pages (wizard or sheet): the dialog font; false
// when its face is empty or its size 0 (the pages take the desktop's font).
bool GetPageFont(QString& face, int& point, bool wizard);

} // namespace Kestrova::OS::Font
