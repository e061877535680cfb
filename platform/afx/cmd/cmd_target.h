// CCmdTarget: an object that commands and messages are routed to; stands
// on no Qt class. It adds the message map (GetMessageMap, a typed table,
// see message_map.h) and OnCmdMsg, which looks a command up in that map.
// Classes that pass commands on (views, frames, the application) override
// OnCmdMsg with a CommandRoute (command_route.h).
#pragma once

#include "afx/cmd/message_map.h"
#include "afx/obj/object.h"

// The asking form of OnCmdMsg: the handler that would run, not run.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const MessageMapEntry* entry = nullptr;
};

// The extra data of a notification passed to OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

    // Runs the map's handler for the command (code CN_COMMAND), update
    // (CN_UPDATE_COMMAND_UI, extra the CCmdUI*) or notification
    // (notifyCode(code), extra an AFX_NOTIFY*); with info given only tells
    // which handler would run. True when handled.
    virtual bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

    // Runs the map's handler of an application or registered message;
    // false when the map has none.
    bool dispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload, LRESULT& result);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
};

// The frame that routes the command being handled, or nullptr. A frame
// sets it for the length of its routing with a RoutingFrameScope, which
// restores the previous one on every way out, exceptions included.
CCmdTarget* AfxGetRoutingFrame();

class RoutingFrameScope {
public:
    explicit RoutingFrameScope(CCmdTarget* frame);
    ~RoutingFrameScope();
    RoutingFrameScope(const RoutingFrameScope&) = delete;
    RoutingFrameScope& operator=(const RoutingFrameScope&) = delete;

private:
    CCmdTarget* previous_;
};
