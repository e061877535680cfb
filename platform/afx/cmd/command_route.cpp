/*
 * Passes a command along a fixed order of targets and stops at the first that returns true. A
 * route reads its own object's map directly, while the other targets get their virtual OnCmdMsg
 * and may route further.
 */
#include "afx/cmd/command_route.h"

namespace CommandRoute {

bool offer(std::initializer_list<CCmdTarget*> targets, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    for (CCmdTarget* target : targets)
        if (target && target->OnCmdMsg(id, code, extra, info))
            return true;
    return false;
}

bool ownMap(CCmdTarget& target, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The qualified call bypasses virtual dispatch; an override that uses a route would otherwise
    // re-enter itself without end.
    return target.CCmdTarget::OnCmdMsg(id, code, extra, info);
}

} // namespace CommandRoute

bool ViewRoute::route(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) const
{
    if (CommandRoute::ownMap(view, id, code, extra, info))
        return true;
    return document && document->OnCmdMsg(id, code, extra, info);
}

bool FrameRoute::route(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) const
{
    if (activeChild && activeChild->OnCmdMsg(id, code, extra, info))
        return true;
    // Set only after the child frame declined, so the child's routing still sees the earlier slot
    // value.
    RoutingFrameScope scope(&frame);
    if (activeView && activeView->OnCmdMsg(id, code, extra, info))
        return true;
    if (CommandRoute::ownMap(frame, id, code, extra, info))
        return true;
    return application && application->OnCmdMsg(id, code, extra, info);
}
