// ViewScrollBars: the two scroll-bar widgets (QScrollBar) of a window that
// shows a view engine, standing over the window's bottom and right edges.
// They show the engine's scroll-bar values (ViewScrollBar: range, page and
// position, visibility) and turn the user's actions into the scroll codes of
// the engine's OnHScroll and OnVScroll (ScrollCode). The engine takes the
// bars' thickness from the client size while a bar is visible.
#pragma once

#include "d2d/d2dresource/d2dview.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace Kestrova {

class ViewScrollBars {
public:
    // A user's action on the horizontal (false) or vertical (true) bar.
    using ScrollHandler = std::function<void(bool vertical, std::uint32_t code, std::uint32_t position)>;

    // Makes both bars, hidden, as children of host; onScroll hears every
    // action of the user (none while Sync sets the values).
    void Attach(QWidget* host, ScrollHandler onScroll);
    // The same with owner's OnHScroll and OnVScroll (code, position)
    // hearing the actions.
    template <class Owner>
    void AttachTo(QWidget* host, Owner& owner)
    {
        Attach(host, [&owner](bool vertical, std::uint32_t code, std::uint32_t position) {
            if (vertical)
                owner.OnVScroll(code, position);
            else
                owner.OnHScroll(code, position);
        });
    }
    // Device pixels a shown bar takes from the host's client; 0 unattached.
    std::int32_t Thickness() const;
    // Places and fills the shown bars from the engine's values, hides the
    // others (both when values is null). A bar whose range holds no scroll
    // stays shown, disabled.
    void Sync(const std::array<ViewScrollBar, 2>* values);
    // The horizontal (0) or vertical (1) bar; null unattached or gone.
    QScrollBar* Bar(int index) const { return bars_[std::size_t(index)]; }

private:
    // Guarded: the host's widget and with it the bars may go first.
    QPointer<QWidget> host_;
    std::array<QPointer<QScrollBar>, 2> bars_;
    // Fills the square between two shown bars in the window's colour.
    QPointer<QWidget> corner_;
    ScrollHandler onScroll_;
    bool syncing_ = false;
};

} // namespace Kestrova
