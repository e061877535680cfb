// How Qt's input becomes the framework's message arguments: virtual-key
// codes of Qt keys, the MK_ flags of mouse messages, the character of
// WM_CHAR (also under Ctrl: Ctrl+letter gives its control code 1..26,
// Ctrl+digit the digit), and the key-state table behind GetKeyState and
// GetAsyncKeyState, kept from the input the application saw.
#pragma once

#include "afx/cmd/message_types.h"

#include <QString>
#include <Qt>

enum : UINT {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F24 = 0x87,
    VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
};

namespace InputKeys {

// 0 for a key without a virtual-key code. On the numeric pad (keypad:
// Qt's keypad modifier) digits and operators have codes of their own. The
// punctuation keys are those of a Japanese keyboard: ':' is VK_OEM_1,
// ';' (with '+' on it) VK_OEM_PLUS, '/' VK_OEM_2.
UINT virtualKey(int qtKey, bool keypad = false);
UINT mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The WM_CHAR character of a key press, 0 when it has none.
UINT charOf(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers);
// Arrows and Esc reach the focused window before any shortcut.
bool isNavigationKey(int qtKey);

// The tracked key table.
void setKeyDown(UINT vk, bool down);
void setModifiers(Qt::KeyboardModifiers modifiers);
void setMouseButtons(Qt::MouseButtons buttons);
void resetKeyTable();

} // namespace InputKeys

// High bit: the key is down; low bit: toggled (flips on each press).
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);
