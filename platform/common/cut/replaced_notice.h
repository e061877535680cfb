// The box that says a change was refused because the open cut's folder was
// moved or replaced (24638), naming the folder. One action of the user's (the
// cut's open, a delete, a build) may be refused in several of its steps; a
// ReplacedNotice alive for the action has it said once, by the first step
// refused. Outside every action each refusal says it, so that each later
// action the user starts on that cut is told once more.
#pragma once

#include "common/fos/wpath.h"

namespace Kestrova {

class ReplacedNotice {
public:
    ReplacedNotice();
    ~ReplacedNotice();
    ReplacedNotice(const ReplacedNotice&) = delete;
    ReplacedNotice& operator=(const ReplacedNotice&) = delete;

    // Shows the box for folder, unless the action in progress said it.
    static void say(const fos::wpath_class& folder);
    // The action's own box says it (a list of the files refused, each with
    // 24638's words): the steps after it say nothing more.
    static void markSaid();
    // The action in progress said it.
    static bool said();
};

} // namespace Kestrova
