#include "lib/image/image_error.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/report.h"
#include "common/error/result.h"

#include <cstring>
#include <stdexcept>

namespace Kestrova::ImageError {

namespace {

// The innermost frame active on this thread. A plain pointer, constant
// initialised and never destroyed: frames opened while the thread's other
// thread-local objects or the statics are destroyed still find a valid chain.
thread_local const FrameScope* innermostFrame = nullptr;

} // namespace

bool FrameScope::isActive(const char* name)
{
    for (const FrameScope* frame = innermostFrame; frame; frame = frame->outer_)
        if (std::strcmp(frame->name_, name) == 0)
            return true;
    return false;
}

FrameScope::FrameScope(const char* name) : name_(name), outer_(innermostFrame), outermost_(!isActive(name))
{
    innermostFrame = this;
}

FrameScope::~FrameScope() { innermostFrame = outer_; }

void FrameScope::trace() const
{
    if (outermost_)
        AddErrorTraceFuncName(name_);
}

void throwImageFailure(const QString& text, const char* tag)
{
    theErrDlg.Append(imageFailureId, text);
    throw std::runtime_error(tag);
}

void throwLastErrorFailure(const char* tag) { throwImageFailure(GetLastErrorMessage(), tag); }

void throwResultFailure(std::int32_t hr, const char* tag) { throwImageFailure(GetErrorMessage(hr), tag); }

} // namespace Kestrova::ImageError
