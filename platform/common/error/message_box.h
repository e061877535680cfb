// Message boxes and the wait cursor of common. Global names, as callers of
// common write them.
//
// Every box goes through the framework's one box (AfxMessageBox, the
// application's DoMessageBox, AfxShowMessageBox with its test hook). Asked
// for on a worker thread, the box is shown on the user-interface thread
// while the worker waits for the answer. Without a display no box is shown:
// the text is logged and the answer is AfxUnattendedAnswer's (Cancel, else
// No, else Abort, else OK; never Yes).
#pragma once

#include "afx/app/winapp.h"

#include <QPoint>
#include <QString>
#include <QStringList>

// Where a box appears: centred on the active window (or the screen when
// none is active), or with its top-left corner at the given point (screen
// coordinates). Other values place it as CenterActive.
enum MessageBoxPos : int {
    MessageBoxPos_CenterActive = 0,
    MessageBoxPos_AtPoint = 2,
};

// The third value of ShowMessageBox: the icon, as MB_ICON... bits, or
// boxIconForType to take the one the type implies (the type's own icon
// bits; else the question icon for Yes/No types, none for the others).
inline constexpr int boxIconForType = -1;

// A box of type (MB_OK, MB_YESNO, ... with MB_ICON... bits) answering the
// button pressed (IDOK, IDCANCEL, IDYES, IDNO). Without an icon named, a
// question shows the question icon (boxIconForType); 0 shows none.
int ShowMessageBox(const QString& text, unsigned type, int icon = boxIconForType, int pos = MessageBoxPos_CenterActive,
                   QPoint point = {});
// The same with the text of a string id.
int ShowMessageBox(unsigned id, unsigned type, int icon = boxIconForType, int pos = MessageBoxPos_CenterActive,
                   QPoint point = {});

// The path, an empty line, then the text (or the text of the string id).
int ShowPathAndMessageBox(const QString& path, const QString& text, unsigned type, int icon = boxIconForType,
                          int pos = MessageBoxPos_CenterActive, QPoint point = {});
int ShowPathAndMessageBox(const QString& path, unsigned id, unsigned type, int icon = boxIconForType,
                          int pos = MessageBoxPos_CenterActive, QPoint point = {});

// The wait cursor while the object lives, through the application's
// DoWaitCursor (so nested ones count); false, no application, or a thread
// other than the user-interface thread shows nothing.
class WaitCursor {
public:
    explicit WaitCursor(bool show = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CWinApp* app_ = nullptr;
};

namespace Kestrova::MessageBox {

// The names one a line for a box that names what was not done: the first
// shown of them, then a line saying how many more there are.
QString nameList(const QStringList& names, int shown = 20);

// The box type with its icon bits as ShowMessageBox passes it on.
unsigned typeWithIcon(unsigned type, int icon);

// True on the thread that runs the Qt application (or before one exists).
bool onUserInterfaceThread();

// Makes, on the user-interface thread, the hidden window that shows the
// boxes of workers (the first box, the error window and the progress window
// make it too). Until it exists a worker's box answers as unattended.
void prepareWorkerBoxes();

} // namespace Kestrova::MessageBox
