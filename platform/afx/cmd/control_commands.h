// Control notifications routed by a table; stands on no Qt class. A
// window's OnCommand splits its WM_COMMAND (code << 16 | id), then looks
// the pair up in a constant table of rows; a row names the notification
// code, the control ids it serves (one id or an inclusive range) and what
// it runs. The first row that serves a command decides, so an earlier row
// may shadow a later one.
//
//   using Row = ControlCommand<CImportPageFiles>;
//   static constexpr Row rows[] = {
//       {LBN_SELCHANGE, listId, [](auto& page, UINT) { page.OnListSelChanged(); }},
//       {BN_CLICKED, firstId, lastId, [](auto& page, UINT id) { page.OnPick(id); }},
//   };
//   return runControlCommand(*this, rows, commandId(wParam), commandCode(wParam));
//
// The rows' bodies are captureless lambdas declared inside a member, so
// they reach the owner's protected and private members. The form that runs
// a row under the error ladder is in common/error/control_command_ladder.h.
#pragma once

#include "afx/cmd/message_types.h"

#include <cstddef>
#include <span>

// The control id and notification code of a WM_COMMAND's wParam.
constexpr UINT commandId(WPARAM wParam) { return UINT(wParam & 0xFFFF); }
constexpr UINT commandCode(WPARAM wParam) { return UINT(wParam >> 16) & 0xFFFF; }

template <class Owner>
struct ControlCommand {
    using Run = void (*)(Owner& owner, UINT id);

    constexpr ControlCommand(UINT code, UINT id, Run run) : ControlCommand(code, id, id, run) {}
    constexpr ControlCommand(UINT code, UINT firstId, UINT lastId, Run run)
        : code(code), firstId(firstId), lastId(lastId), run(run)
    {
    }

    constexpr bool serves(UINT id, UINT notifyCode) const
    {
        return notifyCode == code && id >= firstId && id <= lastId;
    }

    UINT code;
    UINT firstId;
    UINT lastId;
    Run run;
};

// The first row that serves the command, or nullptr.
template <class Owner>
constexpr const ControlCommand<Owner>* findControlCommand(std::span<const ControlCommand<Owner>> rows, UINT id,
                                                          UINT code)
{
    for (const ControlCommand<Owner>& row : rows)
        if (row.serves(id, code))
            return &row;
    return nullptr;
}

// Runs the row that serves the command; false when none does. A throw
// leaves to the caller.
template <class Owner, std::size_t N>
bool runControlCommand(Owner& owner, const ControlCommand<Owner> (&rows)[N], UINT id, UINT code)
{
    const ControlCommand<Owner>* row = findControlCommand<Owner>(rows, id, code);
    if (!row)
        return false;
    row->run(owner, id);
    return true;
}
