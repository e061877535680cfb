// Pen input as the framework's pointer messages. The one tablet road:
// every QTabletEvent aimed at a window becomes WM_POINTERENTER (when the
// pen comes over that window), WM_POINTERDOWN (the first of the pen's buttons
// goes down: its tip, or a side button while it hovers), WM_POINTERUPDATE
// and WM_POINTERUP (the last button goes up) with the pointer id in the low
// 16 bits of wParam and the POINTER_MESSAGE_FLAG_ bits in the high 16; the
// pen's state of the latest message is read back with GetPointerPenInfo.
// Each message is offered to pre-translation first, with the pen's state
// already recorded, and goes to the window only when pre-translation
// leaves it.
//
// A down, update or up message that neither pre-translation nor the
// window takes (the window's handler answers false and the message reaches
// CWnd::DefWindowProc) is left to the system, which makes mouse input of
// it: the tip is the left button, a side button the right one, hovering
// moves the mouse. The road makes that input itself, through Qt's own
// mouse path (the window under the pen, Qt's grab from press to release,
// popups, double clicks), so it is the same on X11, Wayland and offscreen:
// the tablet event is always accepted and Qt makes no mouse events of it.
// A pen over a widget of no framework window gives that mouse input alone.
//
// A WM_POINTERDOWN gives the focus as a mouse press there would (Qt's rule
// for a click), before the window has it and whether or not it takes it,
// so a press activates its window as a click does.
#pragma once

#include "afx/cmd/message_types.h"

#include <cstdint>
#include <functional>

enum : UINT { PEN_FLAG_BARREL = 0x1, PEN_FLAG_INVERTED = 0x2, PEN_FLAG_ERASER = 0x4 };
enum : UINT { PEN_MASK_PRESSURE = 0x1, PEN_MASK_ROTATION = 0x2, PEN_MASK_TILT_X = 0x4, PEN_MASK_TILT_Y = 0x8 };

// The pointer flags of a pointer message (high 16 bits of wParam). The pen
// is always the primary pointer; its tip is the first button (in contact
// while it is held), a side button the second.
enum : UINT {
    POINTER_MESSAGE_FLAG_NEW = 0x1,
    POINTER_MESSAGE_FLAG_INRANGE = 0x2,
    POINTER_MESSAGE_FLAG_INCONTACT = 0x4,
    POINTER_MESSAGE_FLAG_FIRSTBUTTON = 0x10,
    POINTER_MESSAGE_FLAG_SECONDBUTTON = 0x20,
    POINTER_MESSAGE_FLAG_PRIMARY = 0x2000,
};
inline UINT GET_POINTERID_WPARAM(WPARAM wParam) { return UINT(wParam & 0xFFFF); }
inline bool IS_POINTER_FLAG_SET_WPARAM(WPARAM wParam, UINT flag) { return (UINT(wParam >> 16) & flag) == flag; }

struct POINTER_PEN_INFO {
    UINT pointerId = 0;
    CPoint ptPixelLocation;    // in the window's client coordinates
    CPoint ptScreenLocation;   // on the screen, in whole pixels
    CPoint ptHimetricLocation; // on the screen in 0.01 mm (filled by common's UiAppEx from screenX, screenY)
    double screenX = 0.0;      // the position on the screen with its fraction
    double screenY = 0.0;
    UINT pressure = 0; // 0..1024
    int tiltX = 0;     // degrees, -90..90
    int tiltY = 0;
    UINT rotation = 0; // degrees, 0..359
    UINT penFlags = 0; // PEN_FLAG_ (the eraser end sets PEN_FLAG_ERASER and PEN_FLAG_INVERTED)
    UINT penMask = PEN_MASK_PRESSURE | PEN_MASK_ROTATION | PEN_MASK_TILT_X | PEN_MASK_TILT_Y;
    bool inContact = false; // the tip is down
};

// The pen's state of the latest pointer message of that id; false when the
// pointer was never seen.
bool GetPointerPenInfo(UINT pointerId, POINTER_PEN_INFO* info);
// The pen's states that the latest pointer message of that id stands for
// (the samples since the message before it, its own last), newest first:
// up to *count entries into infos, *count set to how many there are; with
// infos null only the count. False when the pointer was never seen.
// Samples with a position that is no finite number are dropped; pressure is
// kept within 0..1024.
bool GetPointerPenInfoHistory(UINT pointerId, UINT* count, POINTER_PEN_INFO* infos);

// The extra information of the latest mouse message: the system's pen
// signature, sign-extended, for one made from the pen; 0 for the mouse's
// own.
enum : std::uint32_t { MI_WP_SIGNATURE = 0xFF515700 };
LPARAM GetMessageExtraInfo();

class QObject;
class QTabletEvent;
namespace PointerInput {
// The pointer id of the event's device (its system id, 16 bits, never 0).
UINT pointerIdOf(const QTabletEvent& event);
// The pointer flags of the event (POINTER_MESSAGE_FLAG_).
UINT pointerFlagsOf(const QTabletEvent& event);
// The pointer message of the event: WM_POINTERDOWN, WM_POINTERUPDATE or
// WM_POINTERUP.
UINT pointerMessageOf(const QTabletEvent& event);
// Records the tablet event as the latest pointer message of its id, then
// offers WM_POINTERENTER (a pen that comes over that window) and the event's
// message, msg as messageOf made it, to preTranslate and delivers each it
// leaves to the window of receiver; what no one takes becomes mouse input.
// The event is accepted.
void deliver(QObject* receiver, QTabletEvent* event, const MSG& msg, const std::function<bool(MSG&)>& preTranslate);
// The run loop's note of each mouse message: made from the pen or not.
void setMouseFromPen(bool pen);
// Called by CWnd::DefWindowProc for a pointer message no handler took: the
// message being delivered is left to the system.
void leaveToSystem();
} // namespace PointerInput
