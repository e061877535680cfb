#include "lib/image/image_error.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/report.h"
#include "common/error/result.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace Kestrova::ImageError {

namespace {

// The names of the frames active on this thread, innermost last.
thread_local std::vector<const char*> activeFrames;

bool isActive(const char* name)
{
    for (const char* active : activeFrames)
        if (std::strcmp(active, name) == 0)
            return true;
    return false;
}

} // namespace

FrameScope::FrameScope(const char* name) : name_(name), outermost_(!isActive(name)) { activeFrames.push_back(name); }

FrameScope::~FrameScope() { activeFrames.pop_back(); }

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
