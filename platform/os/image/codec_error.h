// The one failure of the codec layer: a file that cannot be read or
// written. what() is "<name>: <reason>", reason() the part after the name
// ("not a PNG file", "truncated", "image too large").
#pragma once

#include <stdexcept>
#include <string>

namespace Kestrova::OS::Image {

class CodecError : public std::runtime_error {
public:
    CodecError(const std::string& name, const std::string& reason)
        : std::runtime_error(name.empty() ? reason : name + ": " + reason), name_(name), reason_(reason)
    {
    }
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

} // namespace Kestrova::OS::Image
