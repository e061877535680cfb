// The order in which commands pass between command targets, as plain rules
// that need no window. A class that passes commands on overrides OnCmdMsg
// with one of these:
//   a view:       its own map, then its document (ViewRoute)
//   a frame:      the routing-frame slot set to itself, its active view,
//                 its own map, then the application (FrameRoute)
//   an MDI frame: its active child frame first, then as a frame
// A command handled anywhere ends the routing; an exception passes through
// after the routing-frame slot was restored.
#pragma once

#include "afx/cmd/cmd_target.h"

#include <initializer_list>

namespace CommandRoute {

// Offers the command to each target's OnCmdMsg in order (null targets are
// skipped); true from the first that handles it.
bool offer(std::initializer_list<CCmdTarget*> targets, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

// The target's own message map only (CCmdTarget::OnCmdMsg, no override).
bool ownMap(CCmdTarget& target, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

} // namespace CommandRoute

struct ViewRoute {
    CCmdTarget& view;
    CCmdTarget* document;
    bool route(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) const;
};

struct FrameRoute {
    CCmdTarget& frame;
    CCmdTarget* activeChild = nullptr; // an MDI frame's active child frame
    CCmdTarget* activeView = nullptr;
    CCmdTarget* application = nullptr;
    bool route(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) const;
};
