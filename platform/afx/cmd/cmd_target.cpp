/*
 * Runs commands, notifications and messages through the object's message map: a lookup finds the
 * row, its data is packed into a MessageCall, and the row's function runs the handler on this
 * object. The routing frame is a separate per-thread slot that RoutingFrameScope sets and puts
 * back, so nested scopes must end in reverse order.
 */
#include "afx/cmd/cmd_target.h"

#include "afx/app/winapp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

thread_local CCmdTarget* routingFrame = nullptr;

} // namespace

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    // The null base ends the chain that map lookups walk.
    static constexpr MessageMap map{nullptr, {}};
    return &map;
}

bool CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    const MessageMapEntry* entry = GetMessageMap()->findCommand(id, code);
    if (!entry)
        return false;
    // The query returns before the row is called, so a row whose handler might decline at run time
    // still counts as handled.
    if (info) {
        info->pTarget = this;
        info->entry = entry;
        return true;
    }
    MessageCall call;
    call.id = id;
    call.code = code;
    call.extra = extra;
    // Notification rows cast extra to a bare NMHDR, so the AFX_NOTIFY is unpacked here; update
    // rows need their CCmdUI pointer unchanged.
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) {
        auto* notify = static_cast<AFX_NOTIFY*>(extra);
        call.extra = notify ? notify->pNMHDR : nullptr;
        call.result = notify ? notify->pResult : nullptr;
    }
    return entry->call(*this, call);
}

bool CCmdTarget::dispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload,
                                    LRESULT& result)
{
    const MessageMapEntry* entry = GetMessageMap()->findMessage(message);
    if (!entry)
        return false;
    MessageCall call;
    call.id = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.payload = payload;
    call.result = &result;
    return entry->call(*this, call);
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}

CCmdTarget* AfxGetRoutingFrame() { return routingFrame; }

RoutingFrameScope::RoutingFrameScope(CCmdTarget* frame) : previous_(routingFrame) { routingFrame = frame; }

RoutingFrameScope::~RoutingFrameScope() { routingFrame = previous_; }
