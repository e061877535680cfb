// Pen input as the framework's pointer messages. The one tablet road:
// every QTabletEvent aimed at a window becomes WM_POINTERENTER (the first
// time a pointer is seen), WM_POINTERDOWN, WM_POINTERUPDATE and
// WM_POINTERUP with the pointer id in the low 16 bits of wParam; the pen's
// state of the latest message is read back with GetPointerPenInfo. The
// tablet event is accepted, so Qt makes no mouse events of it.
#pragma once

#include "afx/cmd/message_types.h"

enum : UINT { PEN_FLAG_BARREL = 0x1, PEN_FLAG_INVERTED = 0x2, PEN_FLAG_ERASER = 0x4 };
enum : UINT { PEN_MASK_PRESSURE = 0x1, PEN_MASK_ROTATION = 0x2, PEN_MASK_TILT_X = 0x4, PEN_MASK_TILT_Y = 0x8 };

struct POINTER_PEN_INFO {
    UINT pointerId = 0;
    CPoint ptPixelLocation;  // in the window's client coordinates
    CPoint ptScreenLocation; // on the screen
    CPoint ptHimetricLocation; // on the screen in 0.01 mm (filled by common's UiAppEx)
    UINT pressure = 0;       // 0..1024
    int tiltX = 0;           // degrees, -90..90
    int tiltY = 0;
    UINT rotation = 0; // degrees, 0..359
    UINT penFlags = 0; // PEN_FLAG_ (the eraser end sets PEN_FLAG_ERASER and PEN_FLAG_INVERTED)
    UINT penMask = PEN_MASK_PRESSURE | PEN_MASK_ROTATION | PEN_MASK_TILT_X | PEN_MASK_TILT_Y;
    bool inContact = false;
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

class QObject;
class QTabletEvent;
namespace PointerInput {
// The pointer id of the event's device (its system id, 16 bits, never 0).
UINT pointerIdOf(const QTabletEvent& event);
// Delivers the tablet event as pointer messages to the window of receiver;
// false when no window takes it.
bool deliver(QObject* receiver, QTabletEvent* event, bool preTranslated);
} // namespace PointerInput
