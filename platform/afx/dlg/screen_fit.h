// Dialogs that fit the screen they open on. A top-level dialog or property
// sheet whose size at its dialog font would not fit the available area of
// its screen (its parent's screen, else the primary), less the window
// manager's frame, takes the largest smaller font that makes it fit: the
// point size steps down by half a point (a pixel-sized font by a pixel) to
// a floor of 6 points (8 pixels); below that the window only keeps inside
// the area, its top-left corner first. Its layout, in dialog units of its
// own font, scales with the font (DialogUnits::scale), so that texts keep
// their room. A dialog that fits keeps its font and layout.
#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace ScreenFit {

// ---- plain rules ----

// The largest size of the steps from size down by step to floor (size
// itself first) at which fits holds; floor when none does (size when it is
// already at or below the floor).
qreal fittingSize(qreal size, qreal step, qreal floor, const std::function<bool(qreal)>& fits);

// Whether a window of size fits room.
inline bool fits(const QSize& size, const QSize& room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// The top-left corner that puts frame inside area, moved as little as
// possible; a frame wider or taller than the area starts at the area's left
// or top edge, so that its title bar and first controls show.
QPoint placeInside(const QRect& frame, const QRect& area);

// The font at size (points, or pixels for a pixel-sized font).
QFont sized(const QFont& font, qreal size);
// The font's size in its unit (points, or pixels for a pixel-sized font).
qreal sizeOf(const QFont& font);
// The steps for a font: half a point down to 6 points, or a pixel down to 8.
qreal stepOf(const QFont& font);
qreal floorOf(const QFont& font);
// The font at scale times its size; font itself at 1.
QFont scaled(const QFont& font, double scale);

// The scale (a step of font's size over that size) of the largest step at
// which sizeAt(scale), the window's size with its font and layout scaled,
// fits room; 1 when the window fits at its own font (or that font is at
// the floor already), the floor's when no step fits.
double fittingScale(const QFont& font, const QSize& room, const std::function<QSize(double scale)>& sizeAt);

// ---- the screen ----

// The available area of the screen a window near widget opens on: the
// screen of widget's window, else the primary screen; empty without one.
QRect availableArea(const QWidget* near);
// The window manager's frame around a window: window's own once it has
// one, else that of near's window, else that of another shown window or
// dialog (a window not yet shown will have the frame the others have);
// none while no window has one, nor for a frameless window.
QMargins frameMargins(const QWidget* window, const QWidget* near = nullptr);
// The room for a window near widget: the available area less the frame.
QSize room(const QWidget* near);
// Moves a top-level window so that its frame lies inside its screen's
// available area (placeInside); nothing for a window already inside.
void keepOnScreen(QWidget* window);

} // namespace ScreenFit
