// SignalColor: the channel through which an eyedropper reports a picked
// colour to the pane that owns its view. It holds the last colour (red in
// the low byte, top byte 0; at first the top byte 0xFF, no colour) and tells
// the owner only when a different colour arrives, so a pane follows each
// change once however often the same pixel is picked.
#pragma once

#include <cstdint>

namespace Kestrova {

class SignalColor {
public:
    virtual ~SignalColor() = default;

    // True at once for the held colour; otherwise stores it and answers the
    // owner's notification.
    bool SetColor(const std::uint32_t& colour)
    {
        if (colour == color_)
            return true;
        color_ = colour;
        return OnSignalColor(color_);
    }
    std::uint32_t GetColor() const { return color_; }

protected:
    virtual bool OnSignalColor(const std::uint32_t& colour) = 0;

private:
    std::uint32_t color_ = 0xFF000000u;
};

} // namespace Kestrova
