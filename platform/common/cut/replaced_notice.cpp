/*
 * Counts the ReplacedNotice objects alive, so that nested ones form one action, and keeps one flag
 * for the box until the outermost ends.
 */
#include "common/cut/replaced_notice.h"

#include "common/error/error_ids.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"

namespace Kestrova {

namespace {

// Boxes are shown on the user-interface thread alone: no lock.
int actions = 0;
bool saidInAction = false;

} // namespace

ReplacedNotice::ReplacedNotice()
{
    // Only the count's step from 0 resets the flag; a nested notice keeps it.
    if (actions++ == 0)
        saidInAction = false;
}

ReplacedNotice::~ReplacedNotice()
{
    if (--actions == 0)
        saidInAction = false;
}

void ReplacedNotice::say(const fos::wpath_class& folder)
{
    if (actions > 0 && saidInAction)
        return;
    // Marked before the box opens: within an action, a say() reached meanwhile returns early.
    markSaid();
    ShowMessageBox(LoadStringToWstr(ErrorText::boundFolderReplaced) + QStringLiteral("\n\n") + folder.toQString(),
                   MB_OK | MB_ICONERROR, boxIconForType);
}

void ReplacedNotice::markSaid()
{
    if (actions > 0)
        saidInAction = true;
}

bool ReplacedNotice::said() { return actions > 0 && saidInAction; }

} // namespace Kestrova
