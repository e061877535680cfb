// The error frame of the image wrappers and their region layer: every member
// runs its body through inErrorFrame, which adds the frame's trace name to
// an exception on its way out and rethrows it unchanged. Frames of the same
// name nest without repeating it, so one wrapper call leaves one trace name
// however many of its own members it runs. Region and GDI failures are
// reported through throwImageFailure: one line under string 4257 in the
// error window, then std::runtime_error with the failure's tag.
#pragma once

#include <QString>

#include <cstdint>
#include <utility>

namespace Kestrova::ImageError {

// Marks a frame of name as active on this thread while it lives; the frame
// is outermost when no frame of the same name encloses it. The active frames
// are a chain through the scopes themselves, so a frame costs no allocation
// and works at any time of a thread's life, thread-local and static
// destruction included.
class FrameScope {
public:
    explicit FrameScope(const char* name);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    // Adds the name to the exception being handled when this frame is the
    // outermost of its name (call it inside a catch block).
    void trace() const;

private:
    // True when a frame of name is active on this thread.
    static bool isActive(const char* name);

    const char* name_;
    const FrameScope* outer_;
    bool outermost_;
};

// Runs body; an exception leaving it gets the trace name and is rethrown.
template <class Body>
decltype(auto) inErrorFrame(const char* name, Body&& body)
{
    const FrameScope frame(name);
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        frame.trace();
        throw;
    }
}

// Appends "text" to the error window under string 4257 and throws
// std::runtime_error(tag).
[[noreturn]] void throwImageFailure(const QString& text, const char* tag);
// The same with the system's text for the thread's last error.
[[noreturn]] void throwLastErrorFailure(const char* tag);
// The same with the text of hr.
[[noreturn]] void throwResultFailure(std::int32_t hr, const char* tag);

// The string id of the failure line.
inline constexpr unsigned imageFailureId = 4257;

} // namespace Kestrova::ImageError
