/*
 * Gives the fallback answers used until a derived class overrides them: each question returns
 * false and leaves its output arguments untouched, so callers must not read results after a false.
 * Only the refresh does something, and it goes through the message queue.
 */
#include "pane/dockable/palette/color_edit_answers.h"

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "resource_ids.h"

namespace Kestrova {

// Without windows every question is declined.
bool ColorEditAnswers::RenameGroup(const QStringList&, const QString&, const QString&, QString&, CWnd*)
{
    return false;
}

bool ColorEditAnswers::AddColor(std::uint32_t, const QStringList&, QString&, QString&, const QString&, CWnd*)
{
    return false;
}

bool ColorEditAnswers::EditColor(std::uint32_t&, QString&, const QString&, CWnd*) { return false; }

bool ColorEditAnswers::MoveColors(const QStringList&, const QString&, QString&, bool&, const QString&, CWnd*)
{
    return false;
}

bool ColorEditAnswers::DeleteColor(std::uint32_t, const QString&, const QString&, bool&, const QString&, CWnd*)
{
    return false;
}

bool ColorEditAnswers::OpenPaletteFile(fos::wpath_class&, const QString&, CWnd*) { return false; }

bool ColorEditAnswers::SavePaletteFile(fos::wpath_class&, const QString&, CWnd*) { return false; }

void ColorEditAnswers::PostRefresh()
{
    // Without an application or a main window the request is dropped. Posting returns before the
    // command is handled, so the caller finishes its own work first.
    if (CWnd* main = AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr)
        main->PostMessage(WM_COMMAND, ID_PALETTE_REFRESH);
}

} // namespace Kestrova
