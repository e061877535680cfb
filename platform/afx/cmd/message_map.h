// Message maps as typed tables. A class with a map defines, in its .cpp,
//
//   const MessageMap* MainFrame::GetThisMessageMap()
//   {
//       static constexpr MessageMapEntry entries[] = {
//           onCommand<&MainFrame::OnOptions>(36864),
//           onUpdate<&MainFrame::OnUpdateOptions>(36864),
//           onMessage<&MainFrame::OnStatusMessage>(1544),
//       };
//       static constexpr MessageMap map{&UiMDIFrameWndEx::GetThisMessageMap, entries};
//       return &map;
//   }
//
// and answers it from its GetMessageMap override. Each row names the ids it
// serves and the member that serves them; the row's kind comes from the
// function that made it. Lookup walks the class's rows in order, then its
// base's map, and the first row that matches decides (MessageMap::find).
//
// Handler forms:
//   onCommand<&C::f>(id)                  void f()
//   onCommandEx<&C::f>(id)                bool f(UINT id); false: not handled
//   onCommandRange<&C::f>(first, last)    void f(UINT id)
//   onCommandRangeEx<&C::f>(first, last)  bool f(UINT id)
//   onUpdate<&C::f>(id)                   void f(CCmdUI*)
//   onUpdateRange<&C::f>(first, last)     void f(CCmdUI*)
//   onNotify<&C::f>(code, id)             void f(NMHDR*, LRESULT*)
//   onNotifyRange<&C::f>(code, first, last) void f(UINT id, NMHDR*, LRESULT*)
//   onMessage<&C::f>(message)             LRESULT f(WPARAM, LPARAM)
//                                         or LRESULT f(WPARAM, LPARAM, const MessagePayload*)
// An update handler that calls CCmdUI::ContinueRouting lets the search go
// on to the next command target.
#pragma once

#include "afx/cmd/message_types.h"

#include <cstddef>
#include <span>
#include <type_traits>

class CCmdTarget;
class CCmdUI;

// What the handler of a row receives.
struct MessageCall {
    UINT id = 0;
    int code = CN_COMMAND;
    void* extra = nullptr; // CCmdUI* of an update, NMHDR* of a notification
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const MessagePayload* payload = nullptr;
    LRESULT* result = nullptr; // a notification's or message's answer
};

struct MessageMapEntry {
    enum class Kind : unsigned char {
        Command,
        CommandEx,
        CommandRange,
        CommandRangeEx,
        Update,
        UpdateRange,
        Notify,
        NotifyRange,
        Message,
    };
    Kind kind;
    UINT message; // Message: the message number; Notify: the notification code
    UINT firstId;
    UINT lastId;
    // Runs the handler on target; answers whether the call was handled.
    bool (*call)(CCmdTarget& target, const MessageCall& call);

    // Whether this row serves a command of this id and OnCmdMsg code.
    constexpr bool servesCommand(UINT id, int code) const
    {
        if (id < firstId || id > lastId)
            return false;
        switch (kind) {
        case Kind::Command:
        case Kind::CommandEx:
        case Kind::CommandRange:
        case Kind::CommandRangeEx: return code == CN_COMMAND;
        case Kind::Update:
        case Kind::UpdateRange: return code == CN_UPDATE_COMMAND_UI;
        case Kind::Notify:
        case Kind::NotifyRange: return code == notifyCode(message);
        case Kind::Message: return false;
        }
        return false;
    }
};

struct MessageMap {
    const MessageMap* (*base)(); // nullptr for the root
    std::span<const MessageMapEntry> entries;

    // The first row of this map or its bases that serves the command.
    const MessageMapEntry* findCommand(UINT id, int code) const;
    // The first row that serves the message (application and registered
    // messages).
    const MessageMapEntry* findMessage(UINT message) const;
};

namespace MessageMapDetail {

template <class M>
struct MemberOf;
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};

template <auto Method>
using ClassOf = typename MemberOf<decltype(Method)>::Class;

template <auto Method>
ClassOf<Method>& self(CCmdTarget& target)
{
    return static_cast<ClassOf<Method>&>(target);
}

bool runUpdate(CCmdUI* ui, void (*call)(CCmdTarget&, CCmdUI*), CCmdTarget& target);

} // namespace MessageMapDetail

template <auto Method>
constexpr MessageMapEntry onCommand(UINT id)
{
    return {MessageMapEntry::Kind::Command, 0, id, id, [](CCmdTarget& t, const MessageCall&) {
                (MessageMapDetail::self<Method>(t).*Method)();
                return true;
            }};
}

template <auto Method>
constexpr MessageMapEntry onCommandEx(UINT id)
{
    return {MessageMapEntry::Kind::CommandEx, 0, id, id, [](CCmdTarget& t, const MessageCall& c) {
                return bool((MessageMapDetail::self<Method>(t).*Method)(c.id));
            }};
}

template <auto Method>
constexpr MessageMapEntry onCommandRange(UINT first, UINT last)
{
    return {MessageMapEntry::Kind::CommandRange, 0, first, last, [](CCmdTarget& t, const MessageCall& c) {
                (MessageMapDetail::self<Method>(t).*Method)(c.id);
                return true;
            }};
}

template <auto Method>
constexpr MessageMapEntry onCommandRangeEx(UINT first, UINT last)
{
    return {MessageMapEntry::Kind::CommandRangeEx, 0, first, last, [](CCmdTarget& t, const MessageCall& c) {
                return bool((MessageMapDetail::self<Method>(t).*Method)(c.id));
            }};
}

template <auto Method>
constexpr MessageMapEntry onUpdateRange(UINT first, UINT last)
{
    return {MessageMapEntry::Kind::UpdateRange, 0, first, last, [](CCmdTarget& t, const MessageCall& c) {
                return MessageMapDetail::runUpdate(
                    static_cast<CCmdUI*>(c.extra),
                    [](CCmdTarget& target, CCmdUI* ui) { (MessageMapDetail::self<Method>(target).*Method)(ui); }, t);
            }};
}

template <auto Method>
constexpr MessageMapEntry onUpdate(UINT id)
{
    MessageMapEntry entry = onUpdateRange<Method>(id, id);
    entry.kind = MessageMapEntry::Kind::Update;
    return entry;
}

template <auto Method>
constexpr MessageMapEntry onNotify(UINT code, UINT id)
{
    return {MessageMapEntry::Kind::Notify, code, id, id, [](CCmdTarget& t, const MessageCall& c) {
                (MessageMapDetail::self<Method>(t).*Method)(static_cast<NMHDR*>(c.extra), c.result);
                return true;
            }};
}

template <auto Method>
constexpr MessageMapEntry onNotifyRange(UINT code, UINT first, UINT last)
{
    return {MessageMapEntry::Kind::NotifyRange, code, first, last, [](CCmdTarget& t, const MessageCall& c) {
                (MessageMapDetail::self<Method>(t).*Method)(c.id, static_cast<NMHDR*>(c.extra), c.result);
                return true;
            }};
}

template <auto Method>
constexpr MessageMapEntry onMessage(UINT message)
{
    return {MessageMapEntry::Kind::Message, message, 0, 0, [](CCmdTarget& t, const MessageCall& c) {
                auto& target = MessageMapDetail::self<Method>(t);
                LRESULT answer;
                if constexpr (std::is_invocable_v<decltype(Method), decltype(target), WPARAM, LPARAM,
                                                  const MessagePayload*>)
                    answer = (target.*Method)(c.wParam, c.lParam, c.payload);
                else
                    answer = (target.*Method)(c.wParam, c.lParam);
                if (c.result)
                    *c.result = answer;
                return true;
            }};
}
