// The error ladder's form of runControlCommand (afx/cmd/control_commands.h):
// a throw from the serving row is shown in an error box and the command
// still counts as handled.
#pragma once

#include "afx/cmd/control_commands.h"
#include "common/error/ladder.h"

#include <cstddef>

// Runs the row that serves the command under the ladder; false when none
// does.
template <class Owner, std::size_t N>
bool runControlCommand(const ErrorSite& site, Owner& owner, const ControlCommand<Owner> (&rows)[N], UINT id, UINT code)
{
    const ControlCommand<Owner>* row = findControlCommand<Owner>(rows, id, code);
    if (!row)
        return false;
    RunInErrorLadderBox(site, [&] { row->run(owner, id); });
    return true;
}
