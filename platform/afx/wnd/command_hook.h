// A hook on CWnd::OnCommand: it sees each command that reaches a window's
// command handling, before the window asks its update pass or routes it,
// so a test learns which command a key or a menu item gave. A hook that
// answers true takes the command, which then runs nowhere.
#pragma once

#include "afx/cmd/message_types.h"

#include <functional>

class CWnd;

using AfxCommandHook = std::function<bool(CWnd& window, UINT id)>;
// Installs the hook (empty: none); answers the previous one. User-interface
// thread only.
AfxCommandHook AfxSetCommandHook(AfxCommandHook hook);
